# The browser build (emscripten). Its libraries come from
# scripts/web/build-libs.sh (Debian's source packages, built once per version
# into a cache outside the tree); the page, manifest and service worker from
# web/; assets and fonts are preloaded into regrow.data.

set(REGROW_WEB_PREFIX "" CACHE PATH "The wasm libraries (empty: scripts/web/build-libs.sh builds or finds them)")
set(REGROW_WEB_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where DejaVu Sans is (fonts-dejavu-core)")

if(NOT REGROW_WEB_PREFIX)
  execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../scripts/web/build-libs.sh"
                  OUTPUT_VARIABLE out RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "scripts/web/build-libs.sh failed (${rc})")
  endif()
  string(REGEX MATCH "[^\n]+$" prefix "${out}")
  set(REGROW_WEB_PREFIX "${prefix}" CACHE PATH "The wasm libraries" FORCE)
endif()
set(_p "${REGROW_WEB_PREFIX}")
foreach(lib sqlite3 z SDL2 SDL2_ttf SDL2_image SDL2_mixer freetype)
  if(NOT EXISTS "${_p}/lib/lib${lib}.a")
    message(FATAL_ERROR "${_p}/lib/lib${lib}.a is missing: run scripts/web/build-libs.sh")
  endif()
endforeach()

# The same target names the native build finds, so the rest reads alike.
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 INTERFACE "${_p}/include")
target_link_libraries(SQLite::SQLite3 INTERFACE "${_p}/lib/libsqlite3.a")
add_library(Threads::Threads INTERFACE IMPORTED)  # the browser build has no threads
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE "${_p}/include/SDL2" "${_p}/include")
target_link_libraries(PkgConfig::SDL2 INTERFACE
  "${_p}/lib/libSDL2_ttf.a" "${_p}/lib/libSDL2_image.a" "${_p}/lib/libSDL2_mixer.a"
  "${_p}/lib/libfreetype.a" "${_p}/lib/libSDL2.a" "${_p}/lib/libz.a")

# RapidJSON and stb_image_write are headers only: folders holding nothing
# but them, so no other host header reaches the wasm compile.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/host-headers")
if(NOT EXISTS "${CMAKE_BINARY_DIR}/host-headers/rapidjson")
  file(CREATE_LINK /usr/include/rapidjson "${CMAKE_BINARY_DIR}/host-headers/rapidjson" SYMBOLIC)
endif()
include_directories(SYSTEM "${CMAKE_BINARY_DIR}/host-headers")
set(STB_INCLUDE_DIR "${CMAKE_BINARY_DIR}/host-headers/stb")
file(MAKE_DIRECTORY "${STB_INCLUDE_DIR}")
file(CREATE_LINK /usr/include/stb/stb_image_write.h "${STB_INCLUDE_DIR}/stb_image_write.h" SYMBOLIC)

# Its clang finds the coroutine types under std::experimental (see
# src/platform/core/coroutine.h) and says so at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)

include(${CMAKE_CURRENT_LIST_DIR}/RegrowIcons.cmake)

# The deployable folder's step (scripts/web/dist.js) runs under node and
# precompresses with Debian's brotli.
find_program(REGROW_NODE NAMES node nodejs REQUIRED)
find_program(REGROW_BROTLI brotli REQUIRED)

# For profiling the start: the wasm keeps its functions' names, so that the
# browser's profiler names them (a larger wasm: never for the folder shipped).
option(REGROW_WEB_PROFILE_FUNCS "Keep function names in the wasm, for the browser's profiler" OFF)

# The page and what it loads, in one folder, and the game alone, ready to
# upload, in its dist/:
#   regrow_web_app(<target> <folder> <test hook ON|OFF> <sources>...)
# The test page (the hook for browser tests) is linked from the same objects
# into a folder of its own, so build/web/ never holds it.
function(regrow_web_app target dir hook)
  set(web "${CMAKE_SOURCE_DIR}/web")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME regrow SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${dir}")
  target_sources(${target} PRIVATE ${ARGN})
  # SDL's audio needs these two; a file, as make and the shell would each
  # take the dollar signs.
  file(WRITE "${CMAKE_BINARY_DIR}/library_funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  set(exports "['_main','_regrow_web_sync','_regrow_web_back']")
  # Only the test page also runs under node (the same session as natively);
  # the page players load carries no code for it.
  set(environment "web")
  if(hook)
    set(environment "web,node")
    target_compile_definitions(${target} PRIVATE REGROW_WEB_TEST_HOOK=1)
    set(exports "['_main','_regrow_web_sync','_regrow_web_back','_regrow_test_command']")
  endif()
  target_link_options(${target} PRIVATE
    "-sALLOW_MEMORY_GROWTH=1" "-sINITIAL_MEMORY=67108864" "-sENVIRONMENT=${environment}"
    "$<$<BOOL:${REGROW_WEB_PROFILE_FUNCS}>:--profiling-funcs>"
    # SDL's renderer enables what it needs itself; every extension enabled
    # at once costs the start a round of calls to the GPU.
    "-sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0"
    "-sEXPORTED_FUNCTIONS=${exports}"
    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','addRunDependency','removeRunDependency']"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library_funcs.json"
    "--pre-js=${web}/save_guard.js" "--pre-js=${web}/save_glue.js" "--pre-js=${web}/kept_pictures.js"
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets" "--exclude-file=*.md"
    "--preload-file=${REGROW_WEB_FONT_DIR}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "--preload-file=${REGROW_WEB_FONT_DIR}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
  set(outputs "")
  set(pagefiles "")
  foreach(f index.html manifest.webmanifest sw.js page.js)
    add_custom_command(OUTPUT "${dir}/${f}"
      COMMAND ${CMAKE_COMMAND} -E copy "${web}/${f}" "${dir}/${f}"
      DEPENDS "${web}/${f}" VERBATIM)
    list(APPEND outputs "${dir}/${f}")
    list(APPEND pagefiles "${web}/${f}")
  endforeach()
  # The page's files relink, so that the step after the link makes dist/ anew.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${web}/save_guard.js" "${web}/save_glue.js"
                                                             "${web}/kept_pictures.js" ${pagefiles}
                                                             "${CMAKE_SOURCE_DIR}/scripts/web/dist.js")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${REGROW_NODE}" "${CMAKE_SOURCE_DIR}/scripts/web/dist.js" "${dir}" "${dir}/dist" --brotli "${REGROW_BROTLI}"
    VERBATIM)
  if(REGROW_ICON_TOOL AND EXISTS "${REGROW_ICON_TOOL}")
    regrow_icon_pngs(${target}_icons SVG "${REGROW_ICON_SVG}" OUTPUT_DIR "${dir}/icons" SIZES 192 512)
    add_dependencies(${target} ${target}_icons)
  else()
    message(WARNING "No host icon tool (REGROW_ICON_TOOL): the manifest's PNG icons are not drawn")
  endif()
  add_custom_target(${target}_page DEPENDS ${outputs})
  add_dependencies(${target} ${target}_page)
endfunction()

# The late-game frame benchmark as a page of its own (scripts/web/bench.js).
function(regrow_web_bench target dir)
  add_executable(${target} EXCLUDE_FROM_ALL "${CMAKE_SOURCE_DIR}/bench/web/late_game_web.cpp")
  target_compile_options(${target} PRIVATE ${REGROW_WARNINGS})
  target_link_libraries(${target} PRIVATE regrow_core)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME late_game SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${dir}")
  target_link_options(${target} PRIVATE "-sALLOW_MEMORY_GROWTH=1" "-sINITIAL_MEMORY=67108864" "-sENVIRONMENT=web,node"
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/bench/web/index.html" "${dir}/index.html" VERBATIM)
endfunction()
