# Install layout and the Debian package.
#
#   cmake --install BUILD [--prefix DIR]   programs, desktop entry, icons,
#                                          AppStream metainfo, file type,
#                                          manual pages, copyright, examples
#   make package (cpack -G DEB in BUILD)   pelastrum_VERSION_ARCH.deb for /usr
#
# The package has no maintainer scripts: Debian's shared-mime-info,
# desktop-file-utils and the icon theme's cache update their databases by
# triggers when files land in share/mime/packages, share/applications and
# share/icons/hicolor.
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
# Icons: the program's (apps) and its file type's (mimetypes), drawn as SVG
# and rendered to PNG by tools/render-icon.sh.
set(PELASTRUM_MIME_ICON application-x-pelastrum)
foreach(pair "${PELASTRUM_APP_ID};apps" "${PELASTRUM_MIME_ICON};mimetypes")
  list(GET pair 0 icon)
  list(GET pair 1 context)
  install(FILES ${PELASTRUM_DATA_DIR}/icons/${icon}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/${context})
  foreach(size 16 32 48 64 128)
    install(FILES ${PELASTRUM_DATA_DIR}/icons/${icon}-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/${context}
            RENAME ${icon}.png)
  endforeach()
endforeach()
# The file type application/x-pelastrum (*.plm, or a first line
# "// Pelastrum save file").
install(FILES ${PELASTRUM_DATA_DIR}/${PELASTRUM_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${PELASTRUM_APP_ID}.xml)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/pelastrum/examples
        FILES_MATCHING PATTERN "*.plm")

# Manual pages, with the version put in and compressed as Debian installs
# them (gzip -9n: no name or time stamp inside, the same bytes every build).
find_program(PELASTRUM_GZIP gzip REQUIRED)
set(PELASTRUM_MAN_PAGES "")
foreach(page pelastrum pelastrum-batch)
  configure_file(${PELASTRUM_DATA_DIR}/man/${page}.1 ${PROJECT_BINARY_DIR}/man/${page}.1 @ONLY)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/man/${page}.1.gz
    COMMAND ${PELASTRUM_GZIP} -9nc ${PROJECT_BINARY_DIR}/man/${page}.1 > ${PROJECT_BINARY_DIR}/man/${page}.1.gz
    DEPENDS ${PROJECT_BINARY_DIR}/man/${page}.1
    COMMENT "Compressing the manual page ${page}.1")
  list(APPEND PELASTRUM_MAN_PAGES ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
endforeach()
add_custom_target(pelastrum-man ALL DEPENDS ${PELASTRUM_MAN_PAGES})
install(FILES ${PELASTRUM_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The licence, where Debian keeps every package's: share/doc/<package>/copyright
# (machine-readable; the MIT licence of LICENSE in full).
install(FILES ${PELASTRUM_DATA_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pelastrum)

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
files and opened again, also from the file manager. Example universes are
installed in /usr/share/pelastrum/examples; pelastrum-batch runs a universe
forward without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
