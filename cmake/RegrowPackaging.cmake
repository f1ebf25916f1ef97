# Everything an installed game needs beyond its binary: icons, install rules
# and the Debian package.
include(${CMAKE_CURRENT_LIST_DIR}/RegrowIcons.cmake)

set(REGROW_ICON_SIZES 48 64 128 256 512)
if(REGROW_ICON_TOOL OR TARGET regrow_render_icon)
  regrow_icon_pngs(regrow_icons SVG "${REGROW_ICON_SVG}" OUTPUT_DIR "${CMAKE_BINARY_DIR}/icons" SIZES ${REGROW_ICON_SIZES})
endif()
