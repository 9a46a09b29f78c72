# How a saver declared in savers/CMakeLists.txt is built. w16_saver() is the
# one place a saver is named: the programs, their tests, the install rules,
# the Debian package, the cross tests and the web page all loop over the
# list it keeps (w16_savers() below).

# w16_saver_objects(<target> <saver_dir> [<definition>...]): a saver's code
# compiled once, for its program, tests and benchmarks. The definitions are
# PUBLIC: whoever links the objects must read the saver's headers the same way.
function(w16_saver_objects target saver_dir)
  file(GLOB saver_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${saver_dir}/*.cpp)
  if(NOT saver_sources)
    message(FATAL_ERROR "${saver_dir} holds no .cpp file")
  endif()
  add_library(${target} OBJECT ${saver_sources})
  target_link_libraries(${target} PUBLIC w16_host)
  target_compile_definitions(${target} PUBLIC ${ARGN})
endfunction()

# add_saver_sources(<target> <saver_dir> [SOFT_EXTENDED]): links the host's
# and the saver's objects into target. Object libraries hand their objects
# only to targets that link them directly, so both are linked here.
function(add_saver_sources target saver_dir)
  get_filename_component(saver ${saver_dir} NAME)
  set(objects w16_saver_${saver})
  if("SOFT_EXTENDED" IN_LIST ARGN)
    set(objects w16_saver_${saver}_soft)
  endif()
  target_link_libraries(${target} PRIVATE w16_host ${objects})
endfunction()

# w16_saver(NAME <name> PROGRAM <program> [EXAMPLE] [PICTURE]): the saver
# whose code is in savers/<name>/ (its .cpp files, its manual page
# <program>.6 and its XScreenSaver settings entry <program>.xml), built as
# the program <program>, with its tests in tests/<name>/. An EXAMPLE is
# built and tested but neither installed, packaged nor shown on the web
# page. A PICTURE saver works on the picture on the screen: the page offers
# one to choose for it. Its title is the entry's _label; the summary the
# page shows under it is its manual page's NAME line.
function(w16_saver)
  cmake_parse_arguments(PARSE_ARGV 0 arg "EXAMPLE;PICTURE" "NAME;PROGRAM" "")
  if(NOT arg_NAME OR NOT arg_PROGRAM OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "w16_saver(NAME <name> PROGRAM <program> [EXAMPLE] [PICTURE]), not: ${ARGV}")
  endif()
  set(dir savers/${arg_NAME})
  foreach(file ${arg_PROGRAM}.6 ${arg_PROGRAM}.xml)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${dir}/${file})
      message(FATAL_ERROR "${dir}/${file} is missing: every saver has its manual page and entry")
    endif()
  endforeach()
  w16_saver_words(${arg_NAME} ${arg_PROGRAM})
  set_property(GLOBAL APPEND PROPERTY W16_SAVERS ${arg_NAME})
  set_property(GLOBAL PROPERTY W16_SAVER_PROGRAM_${arg_NAME} ${arg_PROGRAM})
  set_property(GLOBAL PROPERTY W16_SAVER_PICTURE_${arg_NAME} ${arg_PICTURE})
  if(NOT arg_EXAMPLE)
    set_property(GLOBAL APPEND PROPERTY W16_SHIPPED_SAVERS ${arg_NAME})
  endif()

  if(EMSCRIPTEN)
    if(NOT arg_EXAMPLE)
      add_web_program(${arg_PROGRAM} ${dir})
    endif()
    return()
  endif()
  w16_saver_objects(w16_saver_${arg_NAME} ${dir})
  add_executable(${arg_PROGRAM})
  add_saver_sources(${arg_PROGRAM} ${dir})
  target_link_libraries(${arg_PROGRAM} PRIVATE w16_main)
  set_target_properties(${arg_PROGRAM} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  # Every saver program at once: `cmake --build build --target w16_saver_programs`.
  if(NOT TARGET w16_saver_programs)
    add_custom_target(w16_saver_programs)
  endif()
  add_dependencies(w16_saver_programs ${arg_PROGRAM})
endfunction()

# w16_saver_words(<name> <program>): the saver's title (its entry's _label)
# and one-line summary (its manual page's "program \- Title, summary"), read
# from its folder into W16_SAVER_TITLE_<name> and W16_SAVER_SUMMARY_<name>.
function(w16_saver_words name program)
  set(dir ${CMAKE_SOURCE_DIR}/savers/${name})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dir}/${program}.xml ${dir}/${program}.6)
  file(READ ${dir}/${program}.xml entry)
  if(NOT entry MATCHES "<screensaver name=\"${program}\" _label=\"([^\"]+)\"")
    message(FATAL_ERROR "savers/${name}/${program}.xml: no <screensaver name=\"${program}\" _label=\"...\">")
  endif()
  set(title ${CMAKE_MATCH_1})
  file(STRINGS ${dir}/${program}.6 lines REGEX "^${program} \\\\- ")
  list(GET lines 0 line)
  if(NOT line MATCHES "^${program} \\\\- ${title}, (.+)$")
    message(FATAL_ERROR "savers/${name}/${program}.6: its NAME line is not \"${program} \\- ${title}, <summary>\"")
  endif()
  string(SUBSTRING ${CMAKE_MATCH_1} 0 1 first)
  string(TOUPPER ${first} first)
  string(SUBSTRING ${CMAKE_MATCH_1} 1 -1 rest)
  set_property(GLOBAL PROPERTY W16_SAVER_TITLE_${name} ${title})
  set_property(GLOBAL PROPERTY W16_SAVER_SUMMARY_${name} "${first}${rest}.")
endfunction()

# w16_saver_property(<out> <name> PROGRAM|TITLE|SUMMARY|PICTURE): what
# w16_saver() and its folder declare of saver <name>.
function(w16_saver_property out name what)
  get_property(value GLOBAL PROPERTY W16_SAVER_${what}_${name})
  set(${out} ${value} PARENT_SCOPE)
endfunction()

# w16_savers(<names> [SHIPPED]): the savers declared so far, in their order;
# SHIPPED leaves out the examples.
function(w16_savers out)
  if("SHIPPED" IN_LIST ARGN)
    get_property(names GLOBAL PROPERTY W16_SHIPPED_SAVERS)
  else()
    get_property(names GLOBAL PROPERTY W16_SAVERS)
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# w16_saver_program(<out> <name>): the program saver <name> builds.
function(w16_saver_program out name)
  get_property(program GLOBAL PROPERTY W16_SAVER_PROGRAM_${name})
  set(${out} ${program} PARENT_SCOPE)
endfunction()

# w16_write_saver_list(<file>): the shipped savers, one "<name> <program>" a
# line, for the scripts that check what was installed
# (scripts/check-deb-install.sh reads <build>/savers.list).
function(w16_write_saver_list file)
  w16_savers(names SHIPPED)
  set(lines "")
  foreach(name ${names})
    w16_saver_program(program ${name})
    string(APPEND lines "${name} ${program}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${lines}" @ONLY)
endfunction()
