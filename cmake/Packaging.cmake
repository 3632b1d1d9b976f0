# What an installed Tessivo brings besides the program, its lists, the command and the menu entry
# (those are installed with the program, src/ui): the icon at every size, the software centres'
# data, the manual page and the documentation. Then the Debian package, made by CPack:
#   cpack -G DEB --config <build>/CPackConfig.cmake     (scripts/package.sh does it all)

set(tessivo_resources ${PROJECT_SOURCE_DIR}/resources)
# The software centres' id of Tessivo (AppStream); the menu entry keeps the program's own name.
set(TESSIVO_APP_ID org.example.tessivo)

# The icon in the hicolor theme; its 48 x 48 picture is the program's own window icon (src/ui).
foreach(size 16 22 24 32 64 128 256)
  install(FILES ${tessivo_resources}/icons/${size}x${size}/tessivo.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${tessivo_resources}/icons/scalable/tessivo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${tessivo_resources}/${TESSIVO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page and the Debian changelog go compressed as Debian wants them: gzip -9, without
# the file's name and time, so that two builds give the same bytes.
set(tessivo_compressed)
foreach(pair "resources/tessivo.6;tessivo.6.gz" "resources/debian/changelog;changelog.Debian.gz")
  list(GET pair 0 source)
  list(GET pair 1 output)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${output}
                     COMMAND sh -c "gzip -9nc \"$1\" >\"$2\"" sh ${PROJECT_SOURCE_DIR}/${source}
                             ${CMAKE_BINARY_DIR}/packaging/${output}
                     DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND tessivo_compressed ${CMAKE_BINARY_DIR}/packaging/${output})
endforeach()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
add_custom_target(packaging_files ALL DEPENDS ${tessivo_compressed})
install(FILES ${CMAKE_BINARY_DIR}/packaging/tessivo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
              ${tessivo_resources}/debian/copyright ${PROJECT_SOURCE_DIR}/docs/guida-insegnanti.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Lintian tags that do not apply to Tessivo, each with its reason.
install(FILES ${tessivo_resources}/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME tessivo)

# The Debian package: tessivo_<version>-<release>_<architecture>.deb in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessivo)
set(CPACK_PACKAGE_VENDOR "Team Tessivo")
set(CPACK_PACKAGE_CONTACT "Team Tessivo <tessivo@example.org>")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "spelling game for children, in Italian")
set(CPACK_PACKAGE_DESCRIPTION
    "Tessivo shows a word with one letter left out; the player types the missing
letter or clicks it on the screen's letter keys, and every answer is judged at
once, with a running score. The words come from plain text lists that a teacher
can write: nine sample lists come with the game, three are drawn at random and
the player can switch between them. The game speaks Italian.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the program links come from dpkg-shlibdeps; what it loads or starts by name at
# run time is named here: Qt's X11 platform plugin, Qt's own texts in Italian, the fonts that
# stand in for the Windows ones, xdg-open for the mail link, the game sounds' theme and
# libcanberra's PulseAudio output (PipeWire's too), the one that plays a right answer's sound
# softer than the theme has it (the ALSA output plays every sound at the theme's volume), and
# Qt's SQLite driver for the pupils' results.
# speech-dispatcher's client library (libspeechd2) is linked, and found; the server and its
# free Italian voice are recommended: without them the game plays on, silent, and says so.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-dejavu-core, fonts-liberation, xdg-utils,\
 sound-theme-freedesktop, libcanberra-pulse, libqt6sql6-sqlite")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "speech-dispatcher, speech-dispatcher-espeak-ng")
include(CPack)
