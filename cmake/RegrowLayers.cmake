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
  foreach(dir ${L_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  if(L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${root}")
  target_compile_options(${target} PRIVATE ${REGROW_WARNINGS})
  target_link_libraries(${target} PUBLIC ${L_LINKS})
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

# The game: its records, its rules (every other game folder: a new one joins
# here), the scenes made of them, the built-in player, and the program.
# A save's travel (records/travel/) carries the play statistics (stats/), so
# its sources build with the rules.
regrow_layer(regrow_records DIRS records LINKS regrow_platform EXCLUDE "/src/records/travel/")
regrow_other_folders(REGROW_RULE_DIRS "" platform records content autoplay app)
regrow_layer(regrow_rules DIRS ${REGROW_RULE_DIRS} LINKS regrow_records)
file(GLOB_RECURSE REGROW_TRAVEL_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/records/travel/*.cpp")
target_sources(regrow_rules PRIVATE ${REGROW_TRAVEL_SOURCES})
regrow_layer(regrow_content DIRS content LINKS regrow_rules)
regrow_layer(regrow_autoplay DIRS autoplay LINKS regrow_content)
# The program's entry points build with the driver they start.
regrow_layer(regrow_app DIRS app LINKS regrow_autoplay EXCLUDE "/src/app/(main\\.cpp|window_|web_)")
