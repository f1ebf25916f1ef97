# The application icon's PNG sizes, drawn at build time from our own SVG by a
# small tool on the sdl driver, so no picture is committed twice.
#
#   regrow_icon_pngs(<target> SVG <file> OUTPUT_DIR <dir> SIZES <n>...)
#
# adds <target>, which writes <dir>/<n>.png for each size. Other builds (the
# browser's manifest icons) call it with their own sizes; a build that cannot
# run its own tool (a cross build) names a host-built one in REGROW_ICON_TOOL.

set(REGROW_ICON_SVG "${CMAKE_CURRENT_LIST_DIR}/../packaging/icons/regrow.svg" CACHE FILEPATH "The application icon")
set(REGROW_ICON_TOOL "" CACHE FILEPATH "A host-built regrow_render_icon (empty: build it)")

if(NOT REGROW_ICON_TOOL AND TARGET regrow_sdl AND NOT TARGET regrow_render_icon)
  add_executable(regrow_render_icon "${CMAKE_CURRENT_LIST_DIR}/../packaging/render_icon.cpp")
  target_compile_options(regrow_render_icon PRIVATE ${REGROW_WARNINGS})
  target_link_libraries(regrow_render_icon PRIVATE regrow_sdl)
endif()

function(regrow_icon_pngs target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "SVG;OUTPUT_DIR" "SIZES")
  if(REGROW_ICON_TOOL)
    set(tool "${REGROW_ICON_TOOL}")
  elseif(TARGET regrow_render_icon)
    set(tool "$<TARGET_FILE:regrow_render_icon>")
    set(tool_dep regrow_render_icon)
  else()
    message(WARNING "No icon tool (build with the sdl driver or set REGROW_ICON_TOOL): ${target} is skipped")
    return()
  endif()
  set(outputs "")
  set(pairs "")
  foreach(size IN LISTS ARG_SIZES)
    list(APPEND outputs "${ARG_OUTPUT_DIR}/${size}.png")
    list(APPEND pairs ${size} "${ARG_OUTPUT_DIR}/${size}.png")
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory "${ARG_OUTPUT_DIR}"
    COMMAND ${tool} "${ARG_SVG}" ${pairs}
    DEPENDS "${ARG_SVG}" ${tool_dep}
    COMMENT "Drawing the icon at ${ARG_SIZES} px"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()
