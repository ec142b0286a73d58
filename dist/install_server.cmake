# What `cmake --install` puts where for the leaderboard's server: the program, in sbin as a
# daemon's, and its manual page. Its service unit, system user and configuration are the
# distribution's part (debian/). Included from the top-level CMakeLists.txt.

install(TARGETS flagrunner-server RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR})
configure_file(${CMAKE_SOURCE_DIR}/dist/flagrunner-server.8.in
               ${CMAKE_BINARY_DIR}/dist/flagrunner-server.8 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/flagrunner-server.8 DESTINATION ${CMAKE_INSTALL_MANDIR}/man8)
