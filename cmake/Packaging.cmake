# SPDX-License-Identifier: MIT
# The window's desktop integration (menu entry, icons, AppStream metainfo), the documentation a
# Debian package carries (copyright, changelog, the window's manual page) and the Debian package.
#
#   cmake --install <build> --prefix <dir>   bin/vardin, share/applications, share/icons/hicolor,
#                                             share/metainfo, share/man/man1, share/doc/vardin
#                                             (and bin/vardin-cli, its manual page and bash
#                                             completion: src/cli/CMakeLists.txt)
#   cpack                                     (in <build>) vardin_<version>_<arch>.deb
#
# Without the window only vardin-cli installs (src/cli/CMakeLists.txt) and there is no package.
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
install(FILES ${VARDIN_PACKAGING_DIR}/org.example.vardin.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the changelog go in compressed (cmake/GzipDocs.cmake).
vardin_gzip_docs(vardin_gzipped_docs vardin.1 changelog)
install(FILES ${VARDIN_GZIP_DIR}/vardin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VARDIN_PACKAGING_DIR}/copyright ${VARDIN_GZIP_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vardin)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vardin)
set(CPACK_PACKAGE_VENDOR "Vardin developers")
set(CPACK_PACKAGE_CONTACT "Vardin developers <vardin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "voltage divider calculator for standard resistor values")
# The extended description, one string per line (Debian wants lines of at most 80 columns).
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Vardin dimensions a two-resistor voltage divider from standard resistor"
    "values."
    ""
    "The window, vardin, searches the series E6 to E192. On its AutoFit page"
    "it lists every pair of resistors that gives the wanted voltage within an"
    "accepted error, with their sum, the deviation, the voltage they give and the"
    "spread that the resistor tolerance causes. The Tune page puts a parallel"
    "resistor across one of them and shows the voltage the divider then gives."
    ""
    "The command line program, vardin-cli, runs the same search over E6 to E24"
    "and the E48, E96 and E192 series, or over a list of stocked values, ranks"
    "and limits the pairs, and writes them as text, CSV or JSON. It also lists,"
    "rounds and steps through the members of a series.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://www.example.org/vardin/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The members as Debian's own packages have them.
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebXzControl.cmake)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vardin developers <vardin@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends: is what dpkg-shlibdeps finds for bin/vardin (libqt6widgets6, libc6, ...).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window runs on X11 (libqt6gui6 holds Qt's X11 platform plugin), through XWayland on a Wayland
# desktop; Qt's Wayland plugin lets it start on a Wayland desktop without XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)

# cpack stamps every member of the package with SOURCE_DATE_EPOCH: the one of the configure step
# (cmake/Reproducible.cmake) unless cpack's own environment has one.
if(VARDIN_SOURCE_DATE_EPOCH)
  set(VARDIN_CPACK_PROJECT_CONFIG ${CMAKE_CURRENT_BINARY_DIR}/packaging/CPackProjectConfig.cmake)
  file(CONFIGURE OUTPUT ${VARDIN_CPACK_PROJECT_CONFIG} @ONLY CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} @VARDIN_SOURCE_DATE_EPOCH@)
endif()
]])
  set(CPACK_PROJECT_CONFIG_FILE ${VARDIN_CPACK_PROJECT_CONFIG})
endif()

include(CPack)
