# The game core: every source of the game that knows no host, built as one
# library that depends on nothing but the platform header (display/
# platform.h), whose calls each host's platform defines. The paths are taken
# from this file's place, so any build that includes it can use the list.
get_filename_component(KORVANIX_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# By floors, each above the folders it includes: display (the platform
# header and the host-free rules of drawing and settings), world (objects,
# motion, the game's state), effects, player, opponents, game (the frame and
# the progress of play), shell (commands, status line, settings, start-up,
# help, recordings).
set(KORVANIX_CORE_SOURCES
  display/muldiv.cpp
  display/setting_text.cpp
  display/colors.cpp
  display/palette.cpp
  world/object.cpp
  world/play.cpp
  effects/debris.cpp
  effects/letters.cpp
  effects/glyphs.cpp
  effects/banner.cpp
  effects/sounds.cpp
  player/ship.cpp
  player/shots.cpp
  player/collide.cpp
  opponents/entry.cpp
  opponents/asteroids.cpp
  opponents/prizes.cpp
  opponents/gunships.cpp
  opponents/splitters.cpp
  opponents/chasers.cpp
  game/frame.cpp
  game/progress.cpp
  shell/status.cpp
  shell/settings.cpp
  shell/settings_store.cpp
  shell/commands.cpp
  shell/startup.cpp
  shell/help.cpp
  shell/game_state.cpp
  shell/recording.cpp
  shell/recording_reader.cpp
  shell/playback.cpp
)
list(TRANSFORM KORVANIX_CORE_SOURCES PREPEND ${KORVANIX_ROOT}/)

# The version header, made from VERSION for the core and the Windows
# resources (KORVANIX_GENERATED is its folder).
set(KORVANIX_GENERATED ${CMAKE_BINARY_DIR}/generated)
configure_file(${KORVANIX_ROOT}/cmake/version.h.in ${KORVANIX_GENERATED}/korvanix_version.h @ONLY)

if(NOT TARGET korvanix-core)
  add_library(korvanix-core STATIC ${KORVANIX_CORE_SOURCES})
  target_include_directories(korvanix-core PUBLIC ${KORVANIX_ROOT} ${KORVANIX_GENERATED})
endif()
