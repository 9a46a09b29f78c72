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

foreach(saver sludger loomer)
  if(TARGET ${saver})
    install(TARGETS ${saver} RUNTIME DESTINATION ${W16_HACK_DIR})
    install(CODE "
      set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${saver}\")
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
      file(REMOVE \"\${link}\")
      file(CREATE_LINK \"${hack_from_bin}/${saver}\" \"\${link}\" SYMBOLIC)
      message(STATUS \"Link: \${link} -> ${hack_from_bin}/${saver}\")")
  endif()
endforeach()
install(TARGETS saverctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# saverctl looks for the savers where they are installed, seen from bin/.
target_compile_definitions(saverctl PRIVATE W16_SAVERS_FROM_BIN="${hack_from_bin}")
install(FILES packaging/man/sludger.6 packaging/man/loomer.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/man/saverctl.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES docs/control.hlp DESTINATION ${W16_DATA_DIR})
install(FILES README.md docs/help-format.md DESTINATION ${W16_DOC_DIR})
file(GLOB W16_HOST_ENTRIES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/xscreensaver/*.xml)
install(FILES ${W16_HOST_ENTRIES} DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config)

# The Debian package. Its libraries come from dpkg-shlibdeps; the dialog
# font is read from one of these font packages at run time.
# Packing builds nothing: the package is made from what was built, so that
# a test can make one while others run.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "dripfall-lumiweave")
set(CPACK_PACKAGE_VERSION "1.0.0")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Dripfall and Lumiweave: a melting-screen and a ribbon screen saver")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Dripfall melts and smudges the picture on the screen; Lumiweave draws three\n"
    "bodies that attract one another as mirrored ribbons of flowing colour. Both\n"
    "run as hacks of the screen saver daemon and of lockers, full screen by\n"
    "themselves, or in a window.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Dripfall and Lumiweave maintainers <savers@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION "x11")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core | fonts-liberation | fonts-freefont-ttf")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver, xsecurelock")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES TRUE)
include(CPack)
