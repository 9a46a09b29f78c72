# What `cmake --install` puts where, and the Debian package made from the
# same rules (`cpack -G DEB` in the build folder). The savers go where the
# screen saver daemon looks for its hacks, with a link in bin/ so they run
# from the PATH; their entries where its settings program reads them; the
# help file in a data folder the programs find from where they are.
include(GNUInstallDirs)

set(W16_HACK_DIR "${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver" CACHE STRING
    "Where the savers are installed: the screen saver daemon's folder of hacks")
set(W16_DATA_DIR "${CMAKE_INSTALL_DATADIR}/dripfall-lumiweave")
set(W16_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/dripfall-lumiweave")

# The data folder seen from the savers' folder, the same under any prefix.
function(w16_absolute out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "/prefix/${dir}" PARENT_SCOPE)
  endif()
endfunction()
w16_absolute(hack_abs "${W16_HACK_DIR}")
w16_absolute(data_abs "${W16_DATA_DIR}")
w16_absolute(bin_abs "${CMAKE_INSTALL_BINDIR}")
file(RELATIVE_PATH W16_DATA_FROM_PROGRAM "${hack_abs}" "${data_abs}")
file(RELATIVE_PATH hack_from_bin "${bin_abs}" "${hack_abs}")
# For platform/startup/data_folder.cpp, whichever target builds it: the
# startup library in its own folder, and any target of this folder and those
# added below it.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/startup/data_folder.cpp TARGET_DIRECTORY w16_startup APPEND PROPERTY
             COMPILE_DEFINITIONS W16_DATA_FROM_PROGRAM="${W16_DATA_FROM_PROGRAM}")
add_compile_definitions(W16_DATA_FROM_PROGRAM="${W16_DATA_FROM_PROGRAM}")

# Manual pages and the changelog go compressed, as Debian's policy has them
# (gzip -9n: no name or time in the header, so the same bytes every build);
# made when the build is configured, since packing builds nothing.
set(W16_PACKED_DIR "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${W16_PACKED_DIR}")
function(w16_gzip source packed)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
  execute_process(COMMAND gzip -9nc "${source}" OUTPUT_FILE "${W16_PACKED_DIR}/${packed}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${source}")
  endif()
endfunction()

# Each saver that savers/CMakeLists.txt declares (but the example): its
# program, the link to it, its manual page and its settings entry.
w16_savers(W16_INSTALLED_SAVERS SHIPPED)
foreach(name ${W16_INSTALLED_SAVERS})
  w16_saver_program(saver ${name})
  install(TARGETS ${saver} RUNTIME DESTINATION ${W16_HACK_DIR})
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${saver}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(REMOVE \"\${link}\")
    file(CREATE_LINK \"${hack_from_bin}/${saver}\" \"\${link}\" SYMBOLIC)
    message(STATUS \"Link: \${link} -> ${hack_from_bin}/${saver}\")")
  w16_gzip("${CMAKE_SOURCE_DIR}/savers/${name}/${saver}.6" "${saver}.6.gz")
  install(FILES ${W16_PACKED_DIR}/${saver}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES savers/${name}/${saver}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)
endforeach()
install(TARGETS saverctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# saverctl looks for the savers where they are installed, seen from bin/.
target_compile_definitions(saverctl PRIVATE W16_SAVERS_FROM_BIN="${hack_from_bin}")
w16_gzip("${CMAKE_SOURCE_DIR}/packaging/man/saverctl.1" "saverctl.1.gz")
w16_gzip("${CMAKE_SOURCE_DIR}/packaging/debian/changelog" "changelog.gz")
install(FILES ${W16_PACKED_DIR}/saverctl.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${W16_PACKED_DIR}/changelog.gz packaging/debian/copyright DESTINATION ${W16_DOC_DIR})
install(FILES docs/control.hlp DESTINATION ${W16_DATA_DIR})
install(FILES README.md docs/help-format.md DESTINATION ${W16_DOC_DIR})

# The Debian package. Its libraries come from dpkg-shlibdeps; the dialog
# font is read from one of these font packages at run time.
# Packing builds nothing: the package is made from what was built, so that
# a test can make one while others run.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "dripfall-lumiweave")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Dripfall and Lumiweave: a melting-screen and a ribbon screen saver")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Dripfall melts and smudges the picture on the screen; Lumiweave draws three\n"
    "bodies that attract one another as mirrored ribbons of flowing colour. Both\n"
    "run as hacks of the screen saver daemon and of lockers, full screen by\n"
    "themselves, or in a window.")
set(W16_PACKAGE_MAINTAINER "Dripfall and Lumiweave maintainers <maintainers@dripfall-lumiweave.example>"
    CACHE STRING "The Debian package's Maintainer field: a name and a mail address that reaches them")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${W16_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "x11")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core | fonts-liberation | fonts-freefont-ttf")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver, xsecurelock")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES TRUE)
include(CPack)
