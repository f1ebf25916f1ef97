# The layers of the game, each a library that links only those below it
# (docs/architecture.md draws them).
#
#   regrow_layer(<target> DIRS <folder under src>... [LINKS <lower layer>...]
#                [EXCLUDE <regex of sources built elsewhere>])
#
# Every .cpp below the folders is the layer's (new files join by themselves).
# A layer sees headers only through include roots of its own: a folder of
# links in the build tree to its source folders, handed on to the layers
# above. So an include of a higher layer's header finds no file and fails to
# build, where one shared root would let it pass.
function(regrow_layer target)
  cmake_parse_arguments(PARSE_ARGV 1 L "" "EXCLUDE" "DIRS;LINKS")
  regrow_include_root(root ${target} ${L_DIRS})
  set(sources "")
  set(headers "")
  foreach(dir ${L_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp")
    list(APPEND sources ${found})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.h")
    list(APPEND headers ${found})
  endforeach()
  if(L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${L_EXCLUDE}")
    list(FILTER headers EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  list(TRANSFORM headers REPLACE "^${CMAKE_SOURCE_DIR}/src/" "${root}/")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${root}")
  # Its headers, as the layers above see them: with
  # -DCMAKE_VERIFY_INTERFACE_HEADER_SETS=ON the target
  # all_verify_interface_header_sets builds each alone with only this layer's
  # roots and those below, so a header's include that runs up fails even where
  # only a higher layer includes the header.
  target_sources(${target} PUBLIC FILE_SET HEADERS BASE_DIRS "${root}" FILES ${headers})
  target_compile_options(${target} PRIVATE ${REGROW_WARNINGS})
  target_link_libraries(${target} PUBLIC ${L_LINKS})
endfunction()

# With the tests of an ordinary build (not the sanitizers'), each layer's
# headers are also built one by one: the `layers` test.
if(REGROW_TESTS AND NOT REGROW_SANITIZE AND NOT REGROW_TSAN AND NOT EMSCRIPTEN)
  set(CMAKE_VERIFY_INTERFACE_HEADER_SETS ON)
endif()

# The `layers` test: every header built alone above only the layers its own
# links, which is where an upward include in a header that only higher layers
# include shows (the ordinary build finds the header through them).
function(regrow_add_layer_test)
  if(CMAKE_VERIFY_INTERFACE_HEADER_SETS)
    set(name Layers.EveryHeaderBuildsAloneAboveOnlyTheLayersItLinks)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target all_verify_interface_header_sets
                                  -j 4)
    set_tests_properties(${name} PROPERTIES LABELS layers TIMEOUT 600)
  endif()
endfunction()

# A folder of links to the given source folders, for `name`'s includes.
function(regrow_include_root out name)
  set(root "${CMAKE_BINARY_DIR}/layers/${name}")
  foreach(dir ${ARGN})
    get_filename_component(parent "${root}/${dir}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT IS_SYMLINK "${root}/${dir}")
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${dir}" "${root}/${dir}" SYMBOLIC)
    endif()
  endforeach()
  set(${out} "${root}" PARENT_SCOPE)
endfunction()

# The folders directly below `base` but those named, as paths under src.
function(regrow_other_folders out base)
  file(GLOB entries RELATIVE "${CMAKE_SOURCE_DIR}/src/${base}" CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${base}/*")
  set(dirs "")
  foreach(e ${entries})
    if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/src/${base}/${e}" AND NOT e IN_LIST ARGN)
      list(APPEND dirs "${base}/${e}")
    endif()
  endforeach()
  string(REGEX REPLACE "(^|;)/" "\\1" dirs "${dirs}")
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# The engine, bottom up: plain helpers and services; the preferences store and
# record serializer; scenes and the frame loop; then input, UI, audio and the
# headless driver. The window driver (sdl/) and the page's loop (web/) build
# on the platform apart, with their libraries.
regrow_layer(regrow_platform_core DIRS platform/core platform/services platform/assets)
regrow_layer(regrow_platform_store DIRS platform/store LINKS regrow_platform_core)
regrow_layer(regrow_platform_scene DIRS platform/scene platform/loop LINKS regrow_platform_store)
regrow_other_folders(REGROW_PLATFORM_REST platform core services assets store scene loop sdl web)
regrow_layer(regrow_platform DIRS ${REGROW_PLATFORM_REST} LINKS regrow_platform_scene)

# The game: its records, the services its rules reach one another through,
# the rules folder by folder (each library sees only the folders it links),
# the scenes made of them, the built-in player, and the program.
regrow_layer(regrow_records DIRS records LINKS regrow_platform)
regrow_layer(regrow_services DIRS services LINKS regrow_records)
regrow_layer(regrow_economy DIRS economy LINKS regrow_services)
regrow_layer(regrow_environment DIRS environment LINKS regrow_economy)
regrow_layer(regrow_plants DIRS plants LINKS regrow_environment)
regrow_layer(regrow_tapping DIRS tapping LINKS regrow_plants)
regrow_layer(regrow_quests DIRS quests LINKS regrow_environment)
regrow_layer(regrow_stats DIRS stats LINKS regrow_tapping regrow_quests)
regrow_layer(regrow_shell DIRS shell LINKS regrow_services)
add_library(regrow_rules INTERFACE)
target_link_libraries(regrow_rules INTERFACE regrow_stats regrow_shell)
# A new game folder takes its place above: in no library, its includes would
# go unchecked.
regrow_other_folders(REGROW_UNPLACED "" platform records services economy environment plants tapping quests stats
                     shell content autoplay app)
if(REGROW_UNPLACED)
  message(FATAL_ERROR "src/${REGROW_UNPLACED} has no place among the game's layers (cmake/RegrowLayers.cmake)")
endif()
regrow_layer(regrow_content DIRS content LINKS regrow_rules)
regrow_layer(regrow_autoplay DIRS autoplay LINKS regrow_content)
# The program's entry points build with the driver they start.
regrow_layer(regrow_app DIRS app LINKS regrow_autoplay EXCLUDE "/src/app/(main\\.cpp|window_|web_|synth_clips)")
