# What `cmake --install` puts where (GNU layout). Included from the top-level CMakeLists.txt for
# desktop builds; scripts/package.sh splits the install into the Debian packages (debian/).

set(FLAGRUNNER_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(FLAGRUNNER_DOC_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/flagrunner)

install(TARGETS flagrunner RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS flagrunner_http LIBRARY DESTINATION ${FLAGRUNNER_MODULE_DESTINATION})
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
# The pictures and pages the README links, in Markdown or HTML, so that its links work where it
# is installed.
file(READ ${CMAKE_SOURCE_DIR}/README.md FLAGRUNNER_README)
string(REGEX MATCHALL "[(\"]docs/[^)\"#]+" FLAGRUNNER_README_LINKS "${FLAGRUNNER_README}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/README.md)
list(REMOVE_DUPLICATES FLAGRUNNER_README_LINKS)
foreach(link IN LISTS FLAGRUNNER_README_LINKS)
  string(SUBSTRING "${link}" 1 -1 linked)
  get_filename_component(linked_dir "${linked}" DIRECTORY)
  install(FILES ${CMAKE_SOURCE_DIR}/${linked} DESTINATION ${FLAGRUNNER_DOC_DESTINATION}/${linked_dir})
endforeach()
