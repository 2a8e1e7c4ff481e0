# Install layout and the Debian package.
#
#   cmake --install BUILD [--prefix DIR]   program, desktop entry, icons,
#                                          AppStream metainfo and examples
#   make package (cpack -G DEB in BUILD)   pelastrum_VERSION_ARCH.deb for /usr
#
# The package's dependencies are computed by dpkg-shlibdeps from the libraries
# the program really links (the wxWidgets 3.2 runtime among them), so they
# follow whatever toolkit build the package was made against.
include(GNUInstallDirs)

# Installing and packaging do not build: `make package` builds first, and the
# package test runs cpack from inside ctest, where a rebuild would replace
# test programs while they run. A missing program fails the install loudly.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(PELASTRUM_APP_ID org.pelastrum.pelastrum)
set(PELASTRUM_DATA_DIR ${PROJECT_SOURCE_DIR}/data)

install(TARGETS pelastrum RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PELASTRUM_DATA_DIR}/${PELASTRUM_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PELASTRUM_DATA_DIR}/${PELASTRUM_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PELASTRUM_DATA_DIR}/icons/${PELASTRUM_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PELASTRUM_DATA_DIR}/icons/${PELASTRUM_APP_ID}-64.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps
        RENAME ${PELASTRUM_APP_ID}.png)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/pelastrum/examples
        FILES_MATCHING PATTERN "*.plm")

set(PELASTRUM_PACKAGE_CONTACT "Pelastrum developers <pelastrum@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelastrum)
set(CPACK_PACKAGE_VENDOR "Pelastrum developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${PELASTRUM_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Point masses under Newtonian gravity, shown live")
set(CPACK_PACKAGE_DESCRIPTION
    "Pelastrum simulates point masses moving in a plane under Newtonian gravitation
and shows them live in a window, each body with a trail of dots. Bodies can be
added, listed and removed, time run or stepped, and universes saved to text
files. Example universes are installed in /usr/share/pelastrum/examples.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
