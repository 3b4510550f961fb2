# The platform-independent game code, shared by the native and the Windows
# builds. It never includes a Windows header.
set(GAME_SOURCES
  display/muldiv.cpp
  display/colors.cpp
  display/palette.cpp
  world/banner.cpp
  world/progress.cpp
  world/object.cpp
  world/init.cpp
  world/motion.cpp
  world/frame.cpp
  player/ship.cpp
  player/shots.cpp
  player/collide.cpp
  opponents/asteroids.cpp
  opponents/chasers.cpp
  opponents/splitters.cpp
  opponents/gunships.cpp
  opponents/prizes.cpp
  opponents/entry.cpp
  effects/debris.cpp
  effects/letters.cpp
  effects/glyphs.cpp
  shell/commands.cpp
  display/status.cpp
  shell/settings.cpp
)
list(TRANSFORM GAME_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)
