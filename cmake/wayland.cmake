# The Wayland backend's libraries and protocol code. W16_WAYLAND_FOUND is set
# when everything is there: libwayland-client and libwayland-cursor,
# libxkbcommon, wayland-scanner,
# the wayland-protocols package and the wlr protocols that
# scripts/wayland-protocols.sh unpacks (into this build, or the default
# build folder shared by the other builds of the tree).
set(W16_WAYLAND_FOUND OFF)
if(CMAKE_DISABLE_FIND_PACKAGE_Wayland)
  return()
endif()
pkg_check_modules(WAYLAND_CLIENT QUIET IMPORTED_TARGET wayland-client)
pkg_check_modules(WAYLAND_CURSOR QUIET IMPORTED_TARGET wayland-cursor)
pkg_check_modules(XKBCOMMON QUIET IMPORTED_TARGET xkbcommon)
pkg_get_variable(W16_WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
find_program(W16_WAYLAND_SCANNER wayland-scanner)
find_path(W16_WLR_PROTOCOLS_DIR wlr-layer-shell-unstable-v1.xml
          PATHS ${CMAKE_BINARY_DIR}/wlr-protocols ${CMAKE_SOURCE_DIR}/build/wlr-protocols
          NO_DEFAULT_PATH)
if(NOT WAYLAND_CLIENT_FOUND OR NOT WAYLAND_CURSOR_FOUND OR NOT XKBCOMMON_FOUND
   OR NOT W16_WAYLAND_PROTOCOLS_DIR OR NOT W16_WAYLAND_SCANNER OR NOT W16_WLR_PROTOCOLS_DIR)
  message(STATUS "Wayland backend left out: needs libwayland-dev, libxkbcommon-dev, "
                 "wayland-protocols and scripts/wayland-protocols.sh")
  return()
endif()
set(W16_WAYLAND_FOUND ON)
# The generated protocol code is C: built as C++ its interface tables would
# get internal linkage and not link.
enable_language(C)

# w16_wayland_protocols(<target> <xml>...): the client header and code of
# each protocol, generated into the build, compiled into target (an object
# library of its own, so the C code gets none of the C++ flags).
function(w16_wayland_protocols target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(sources "")
  foreach(xml ${ARGN})
    get_filename_component(name ${xml} NAME_WE)
    add_custom_command(
      OUTPUT ${dir}/${name}-client.h ${dir}/${name}-protocol.c
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${W16_WAYLAND_SCANNER} client-header ${xml} ${dir}/${name}-client.h
      COMMAND ${W16_WAYLAND_SCANNER} private-code ${xml} ${dir}/${name}-protocol.c
      # The layer shell's header names an argument "namespace", which C++
      # cannot compile.
      COMMAND sed -i "s/\\bnamespace\\b/name_space/g" ${dir}/${name}-client.h
      DEPENDS ${xml} VERBATIM)
    list(APPEND sources ${dir}/${name}-protocol.c ${dir}/${name}-client.h)
  endforeach()
  add_library(${target} OBJECT ${sources})
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${target} SYSTEM PUBLIC ${dir})
  target_link_libraries(${target} PUBLIC PkgConfig::WAYLAND_CLIENT)
endfunction()
