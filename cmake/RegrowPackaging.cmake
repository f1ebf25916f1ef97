# Everything an installed game needs beyond its binary: icons, install rules
# and the Debian package. One application id names the desktop entry, the
# icons and the AppStream metadata.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/RegrowIcons.cmake)

set(REGROW_APP_ID org.regrow.Regrow)
set(REGROW_HOMEPAGE "https://example.com/regrow" CACHE STRING "The game's web page (metadata and package)")
set(REGROW_MAINTAINER "The regrow developers <packaging@regrow.example>" CACHE STRING "The package's maintainer")
set(REGROW_RELEASE_DATE 2026-12-24)
set(REGROW_RELEASE_DATE_RFC "Thu, 24 Dec 2026 00:00:00 +0000")
set(REGROW_ICON_SIZES 48 64 128 256 512)

set(pkg "${CMAKE_CURRENT_LIST_DIR}/../packaging")
set(out "${CMAKE_BINARY_DIR}/packaging")
configure_file("${pkg}/${REGROW_APP_ID}.metainfo.xml.in" "${out}/${REGROW_APP_ID}.metainfo.xml" @ONLY)
configure_file("${pkg}/regrow.6" "${out}/regrow.6" @ONLY)
configure_file("${pkg}/changelog" "${out}/changelog" @ONLY)

# Debian wants the man page and the changelog compressed, reproducibly (-n).
find_program(REGROW_GZIP gzip REQUIRED)
add_custom_command(OUTPUT "${out}/regrow.6.gz" "${out}/changelog.gz"
  COMMAND ${REGROW_GZIP} -9nkf "${out}/regrow.6" "${out}/changelog"
  DEPENDS "${out}/regrow.6" "${out}/changelog" VERBATIM)
add_custom_target(regrow_docs ALL DEPENDS "${out}/regrow.6.gz" "${out}/changelog.gz")

if(REGROW_ICON_TOOL OR TARGET regrow_render_icon)
  regrow_icon_pngs(regrow_icons SVG "${REGROW_ICON_SVG}" OUTPUT_DIR "${CMAKE_BINARY_DIR}/icons" SIZES ${REGROW_ICON_SIZES})
endif()

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(data "${CMAKE_INSTALL_DATADIR}")
install(TARGETS regrow RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
# The package keeps the game in games/ as Debian wants, and a link in bin/
# so that it is on every PATH, root's too.
if(NOT CMAKE_INSTALL_BINDIR STREQUAL "bin")
  file(CREATE_LINK "../${CMAKE_INSTALL_BINDIR}/regrow" "${out}/regrow" SYMBOLIC)
  install(FILES "${out}/regrow" DESTINATION bin)
endif()
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${data}/regrow" PATTERN "*.md" EXCLUDE)
install(FILES "${pkg}/regrow.ini" DESTINATION "${data}/regrow")
install(FILES "${pkg}/${REGROW_APP_ID}.desktop" DESTINATION "${data}/applications")
install(FILES "${out}/${REGROW_APP_ID}.metainfo.xml" DESTINATION "${data}/metainfo")
install(FILES "${REGROW_ICON_SVG}" DESTINATION "${data}/icons/hicolor/scalable/apps" RENAME "${REGROW_APP_ID}.svg")
if(TARGET regrow_icons)
  foreach(size IN LISTS REGROW_ICON_SIZES)
    install(FILES "${CMAKE_BINARY_DIR}/icons/${size}.png"
            DESTINATION "${data}/icons/hicolor/${size}x${size}/apps" RENAME "${REGROW_APP_ID}.png")
  endforeach()
endif()
install(FILES "${out}/regrow.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${CMAKE_SOURCE_DIR}/README.md" "${CMAKE_SOURCE_DIR}/LICENSE" "${pkg}/copyright" "${out}/changelog.gz"
        DESTINATION "${data}/doc/regrow")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME regrow)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The regrow developers")
set(CPACK_PACKAGE_CONTACT "${REGROW_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${REGROW_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${REGROW_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not seen by the shared-library scan: the labels' font, and the opener of
# the menu's links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "idle and tapping game about restoring a polluted world
Tap the grey, littered world for cash; buy income upgrades, seeds of three
tree species and more seed areas; plant trees that grow on timers and, once
adult, raise the oxygen rate. The oxygen bar turns the world from
Unproductive through Balanced and Standart to Productive, with new artwork,
music, lore and side quests at every step; a full bar wins the game.")
include(CPack)
