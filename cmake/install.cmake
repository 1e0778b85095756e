# Installing: the game and the course tool in bin/, the built course in
# share/golvantrix (read-only; the game looks for courses there after the
# player's own game directory), the manual pages, the desktop entry, the
# software-centre description and the icons the game draws for itself.
# `cpack -G DEB` in the build folder makes a Debian package of the same files.
set(golv_app_id org.golvantrix.golvantrix)

install(TARGETS golvantrix golvantrix-course RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/game/ DESTINATION ${CMAKE_INSTALL_DATADIR}/golvantrix)
install(FILES data/desktop/${golv_app_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/desktop/${golv_app_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS GOLV_ICON_SIZES)
  install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/golvantrix.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The manual pages and the package's documents, compressed as Debian wants
# them (gzip -n: the same bytes on every build).
find_program(GOLV_GZIP gzip REQUIRED)
set(golv_docs)
foreach(page golvantrix.6 golvantrix-course.6)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${GOLV_GZIP} -9n -c ${CMAKE_SOURCE_DIR}/data/man/${page} > ${CMAKE_BINARY_DIR}/man/${page}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/data/man/${page}
    COMMENT "Compressing the manual page ${page}")
  list(APPEND golv_docs ${CMAKE_BINARY_DIR}/man/${page}.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND ${GOLV_GZIP} -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
list(APPEND golv_docs ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_target(golvantrix_docs ALL DEPENDS ${golv_docs})
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package. Its dependencies are found from the programs
# themselves by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME golvantrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "golvantrix maintainers <maintainers@users.noreply.c-seed-469d6205.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three-dimensional golf game for one to ten players")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A golf game on the course of Tessary Bay, eighteen holes by the sea. Each
player picks a club, aims, and swings with a three-tap meter; the ball flies
in perspective, curving with hook, slice and wind, and rolls on by the ground
it lands on. Near the pin the game turns to a close top view of the green.
At the end of the round everyone is ranked on the leader board.

The package holds the game, its course and golvantrix-course, the tool that
builds and checks courses of your own.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Debian keeps games in /usr/games: the package moves the programs there
# (the course stays at ../share/golvantrix from them).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/packaging/games_dir.cmake)
include(CPack)
