# The native build: the headless platform, the simulator, the unit tests and
# the benchmarks.
add_library(korvanix-headless STATIC
  ${CMAKE_SOURCE_DIR}/display/platform_headless.cpp
  ${CMAKE_SOURCE_DIR}/display/settings_headless.cpp
  ${CMAKE_SOURCE_DIR}/shell/about_headless.cpp)
target_link_libraries(korvanix-headless PUBLIC korvanix-game)
# The game calls into the platform, the platform reads the colour table.
target_link_libraries(korvanix-game INTERFACE korvanix-headless)

# The simulator's options, script and run, also used by the tests.
add_library(korvanix-simlib STATIC
  ${CMAKE_SOURCE_DIR}/shell/sim_options.cpp
  ${CMAKE_SOURCE_DIR}/shell/sim_run.cpp)
target_link_libraries(korvanix-simlib PUBLIC korvanix-headless)
# The fuzz build makes only the fuzz targets.
if(KORVANIX_FUZZ)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/fuzz ${CMAKE_BINARY_DIR}/fuzz)
  return()
endif()

add_executable(korvanix-sim ${CMAKE_SOURCE_DIR}/shell/sim_main.cpp)
target_link_libraries(korvanix-sim PRIVATE korvanix-simlib)

enable_testing()
add_subdirectory(${CMAKE_SOURCE_DIR}/tests ${CMAKE_BINARY_DIR}/tests)
if(NOT KORVANIX_SANITIZE)
  add_subdirectory(${CMAKE_SOURCE_DIR}/bench ${CMAKE_BINARY_DIR}/bench)
endif()
