# SPDX-License-Identifier: MIT
# Desktop integration (menu entry, icons) and the Debian package.
#
#   cmake --install <build> --prefix <dir>   bin/vardin, share/applications, share/icons/hicolor
#   cpack                                     (in <build>) vardin_<version>_<arch>.deb
#
# Without the window there is nothing to install or package.
if(NOT VARDIN_UI)
  return()
endif()

include(GNUInstallDirs)

set(VARDIN_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR}/../packaging)

install(FILES ${VARDIN_PACKAGING_DIR}/vardin.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VARDIN_PACKAGING_DIR}/icons/vardin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${VARDIN_PACKAGING_DIR}/icons/hicolor/${size}x${size}/apps/vardin.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vardin)
set(CPACK_PACKAGE_VENDOR "Vardin developers")
set(CPACK_PACKAGE_CONTACT "Vardin developers <vardin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "voltage divider calculator for standard resistor values")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Vardin dimensions a two-resistor voltage divider from the standard resistor series E6, E12 and E24: "
    "it lists every pair of resistors that gives the wanted voltage within an accepted error, and tunes "
    "a divider with a parallel resistor.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.example.org/vardin/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vardin developers <vardin@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: is what dpkg-shlibdeps finds for bin/vardin (libqt6widgets6, libc6, ...).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
