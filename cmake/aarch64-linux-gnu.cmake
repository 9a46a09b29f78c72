# Cross build for ARM64 Linux with Debian's cross compiler
# (g++-aarch64-linux-gnu). The libraries come from Debian's arm64 packages
# unpacked by scripts/arm64-deps.sh into W16_ARM64_DEPS, never installed
# over the native ones; programs and tests run under qemu-aarch64.
#
#   scripts/arm64-deps.sh build-arm64/deps
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)

if(NOT W16_ARM64_DEPS)
  get_filename_component(W16_ARM64_DEPS "${CMAKE_CURRENT_LIST_DIR}/../build-arm64/deps" ABSOLUTE)
endif()
set(W16_ARM64_DEPS "${W16_ARM64_DEPS}" CACHE PATH "Unpacked arm64 packages")
# The cross compiler's own C and C++ libraries live here.
set(W16_ARM64_RUNTIME /usr/aarch64-linux-gnu)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES W16_ARM64_DEPS)

set(CMAKE_FIND_ROOT_PATH ${W16_ARM64_RUNTIME} ${W16_ARM64_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${W16_ARM64_DEPS}/usr/lib/aarch64-linux-gnu/pkgconfig:${W16_ARM64_DEPS}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${W16_ARM64_DEPS}")

# Headers that differ by architecture (jconfig.h) sit in the multiarch
# folder, which the compiler searches by itself only under /usr/include.
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES "${W16_ARM64_DEPS}/usr/include/aarch64-linux-gnu")

# GCC 12 warns of overlapping copies inside libstdc++'s string concatenation
# when it inlines deeply (a known false positive, seen only here).
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

set(W16_ARM64_LIBRARY_PATH
    "${W16_ARM64_DEPS}/usr/lib/aarch64-linux-gnu:${W16_ARM64_DEPS}/lib/aarch64-linux-gnu")
# Libraries that the linked ones need in turn are found in the same folders.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${W16_ARM64_LIBRARY_PATH}")

# ctest, test discovery and the end-to-end tests run ARM64 programs through
# this. -L gives the emulated loader the cross C library, -E the rest.
find_program(W16_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${W16_QEMU_AARCH64} -L ${W16_ARM64_RUNTIME} -E LD_LIBRARY_PATH=${W16_ARM64_LIBRARY_PATH})
