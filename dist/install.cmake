# What `cmake --install` puts where (GNU layout), and the Debian package `cpack -G DEB` builds.
# Included from the top-level CMakeLists.txt for desktop builds.

set(FLAGRUNNER_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(FLAGRUNNER_DOC_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/flagrunner)
set(FLAGRUNNER_RELEASE_DATE "2026-12-25" CACHE STRING "Date of this release, for the metainfo")

install(TARGETS flagrunner RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${FLAGRUNNER_DATA_DESTINATION})

configure_file(${CMAKE_SOURCE_DIR}/dist/flagrunner.desktop.in
               ${CMAKE_BINARY_DIR}/dist/${FLAGRUNNER_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/flagrunner.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/${FLAGRUNNER_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/flagrunner.6.in ${CMAKE_BINARY_DIR}/dist/flagrunner.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${FLAGRUNNER_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${FLAGRUNNER_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/dist/flagrunner.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size IN LISTS FLAGRUNNER_ICON_SIZES)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/Icons/flagrunner-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME flagrunner.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/CHANGELOG.md
              ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${FLAGRUNNER_DOC_DESTINATION})

set(CPACK_PACKAGE_NAME flagrunner)
set(CPACK_PACKAGE_VENDOR "Flag Runner developers")
set(CPACK_PACKAGE_CONTACT "Flag Runner developers <flagrunner@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${FLAGRUNNER_HOMEPAGE}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the SDL libraries, found by dpkg-shlibdeps
set(CPACK_PACKAGE_DESCRIPTION "Steer a car through a tile maze, collect the ten flags of each \
round, dodge the red cars that hunt you and the rocks, and spend fuel on a smoke screen that \
stuns them. Plays with the keyboard, a gamepad, the mouse or a touch screen.")
include(CPack)
