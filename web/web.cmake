# The WebAssembly build of both programs, for the web page (web/build.sh
# configures it with emcmake into build-web/). No libpng, libjpeg, FreeType,
# libcgif or X11 here: PNG files are written, and PNG and JPEG files read,
# with stb, the dialog font comes baked from the native build
# (W16_BAKED_FONT, made by w16_bake_font), and recordings are left out
# (W16_RECORD says so when asked).
set(W16_BAKED_FONT "" CACHE FILEPATH "The baked dialog font source made by w16_bake_font")
if(NOT W16_BAKED_FONT OR NOT EXISTS "${W16_BAKED_FONT}")
  message(FATAL_ERROR "W16_BAKED_FONT must name the source w16_bake_font wrote (web/build.sh makes it)")
endif()

option(W16_WEB_LTO "Optimise the web build across its libraries at link time" ON)
if(W16_WEB_LTO)
  add_compile_options(-flto)
  add_link_options(-flto)
endif()

# The page's folder: the programs, and the tables the build writes for the
# page's scripts (js/).
set(W16_WEB_SITE ${CMAKE_BINARY_DIR}/site)

# The platform's layers, as natively; each picks its web parts itself.
add_subdirectory(platform)

# WebAssembly's bulk memory instructions (chromium has had them since
# version 75) for the drawing code: its memcpy and memmove become one
# memory.copy instead of a loop of loads and stores, which was half of
# Dripfall's time in the page. Not everywhere: this emscripten's linker
# then asks for atomics (shared memory) for the thread-local storage of the
# rest.
foreach(layer w16_core w16_gdi)
  target_compile_options(${layer} PRIVATE -mbulk-memory)
endforeach()

file(GLOB HOST_SOURCES CONFIGURE_DEPENDS host/*.cpp password/*.cpp)

# Function names in the .wasm, for the browser's profiler to show
# (web/bench/profile.mjs); the code is the same.
option(W16_WEB_PROFILING "Keep function names in the WebAssembly for profiles" OFF)

set(W16_WEB_LIBRARY ${CMAKE_SOURCE_DIR}/platform/display/web/web_library.js)

# Asyncify instruments every function that may reach the page's wait,
# through an indirect call too; operator new makes one (to a new handler,
# which nothing here installs), so without this each function that may
# allocate was instrumented, SetPixel and Screen::MarkPixel among them: a
# quarter of Lumiweave's time in the page was their saving and checking of
# state around calls. HandleTable::Add's indirect call is an object's
# virtual destructor; no platform object waits as it is destroyed (windows
# send their messages in DestroyWindow, before), and without it SetPixel,
# which makes the stock objects on first use, is not instrumented either.
set(W16_WEB_ASYNCIFY_REMOVE "-sASYNCIFY_REMOVE=['operator new(unsigned long)','w16::HandleTable::Add*']")

# Each program is a module the page instantiates as often as it likes (one
# for the preview, one for a full-screen run): create_sludger() for sludger.
function(add_web_program name saver_dir)
  file(GLOB saver_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${saver_dir}/*.cpp)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/platform/startup/main.cpp ${HOST_SOURCES} ${saver_sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE w16)
  target_link_options(${name} PRIVATE
    -sMODULARIZE=1 -sEXPORT_NAME=create_${name} -sENVIRONMENT=web
    -sINVOKE_RUN=0 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1
    -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['w16web_wait']" -sASYNCIFY_STACK_SIZE=262144
    ${W16_WEB_ASYNCIFY_REMOVE}
    "-sEXPORTED_RUNTIME_METHODS=['callMain','FS','ENV']"
    --js-library ${W16_WEB_LIBRARY} $<$<BOOL:${W16_WEB_PROFILING}>:--profiling-funcs>)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${W16_WEB_SITE} LINK_DEPENDS ${W16_WEB_LIBRARY})
endfunction()

# The savers savers/CMakeLists.txt declares, each a program of the page
# (cmake/savers.cmake calls add_web_program), and the page's table of them:
# js/programs.js, which web/build.sh copies beside the page's own scripts.
include(cmake/savers.cmake)
add_subdirectory(savers)
w16_savers(W16_WEB_SAVERS SHIPPED)
set(W16_WEB_PROGRAMS "")
set(W16_WEB_CARDS "")
foreach(saver ${W16_WEB_SAVERS})
  w16_saver_program(program ${saver})
  string(APPEND W16_WEB_PROGRAMS "  ${saver}: '${program}',\n")
  foreach(what TITLE SUMMARY PICTURE)
    w16_saver_property(${what} ${saver} ${what})
  endforeach()
  # The words go into a JavaScript string: a quote or backslash in them is escaped.
  foreach(what TITLE SUMMARY)
    string(REPLACE "\\" "\\\\" ${what} "${${what}}")
    string(REPLACE "'" "\\'" ${what} "${${what}}")
  endforeach()
  if(PICTURE)
    set(PICTURE true)
  else()
    set(PICTURE false)
  endif()
  string(APPEND W16_WEB_CARDS
    "  { name: '${saver}', title: '${TITLE}', summary: '${SUMMARY}', picture: ${PICTURE} },\n")
endforeach()
file(CONFIGURE OUTPUT ${W16_WEB_SITE}/js/programs.js CONTENT
"// Written by the build (web/web.cmake) from savers/CMakeLists.txt and each
// saver's folder: the program of each saver, and the gallery's card of each
// (its title, the summary under it, whether it works on a picture), in order.
export const PROGRAMS = {
@W16_WEB_PROGRAMS@};

export const CARDS = [
@W16_WEB_CARDS@];
" @ONLY)
