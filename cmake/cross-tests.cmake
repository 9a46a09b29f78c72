# Tests of a cross build against the native build beside it: configure the
# cross build with -DW16_NATIVE_BUILD=/path/to/native/build, whose saver
# programs the tests run next to this build's own.
set(W16_NATIVE_BUILD "" CACHE PATH "A native build to compare a cross build with")
if(CMAKE_CROSSCOMPILING AND W16_NATIVE_BUILD)
  add_executable(cross_tests ${CMAKE_SOURCE_DIR}/tests/cross/snapshot_test.cpp)
  w16_add_tests(cross_tests)
  # The shipped savers' programs, one case each (savers/CMakeLists.txt).
  w16_savers(names SHIPPED)
  set(programs "")
  foreach(name ${names})
    w16_saver_program(program ${name})
    list(APPEND programs ${program})
  endforeach()
  list(JOIN programs "," programs)
  target_compile_definitions(cross_tests PRIVATE W16_NATIVE_BUILD_DIR="${W16_NATIVE_BUILD}"
                                                 W16_CROSS_PROGRAMS="${programs}")
  add_dependencies(cross_tests w16_saver_programs)
endif()
