# The Windows build: Korvanix.exe, a 32-bit GUI program linked fully
# statically, and the test programs that run under Wine.
add_link_options(-static -static-libgcc -static-libstdc++)

set(WIN32_LIBRARIES gdi32 user32 advapi32 kernel32)

# The platform layer on GDI, USER and the registry, the painted frame and
# status line, the client painting and the About box.
add_library(korvanix-win32 STATIC
  ${CMAKE_SOURCE_DIR}/display/platform_win32.cpp
  ${CMAKE_SOURCE_DIR}/display/graphics_win32.cpp
  ${CMAKE_SOURCE_DIR}/display/settings_win32.cpp
  ${CMAKE_SOURCE_DIR}/display/frame_win32.cpp
  ${CMAKE_SOURCE_DIR}/shell/client_win32.cpp
  ${CMAKE_SOURCE_DIR}/shell/about_win32.cpp)
target_link_libraries(korvanix-win32 PUBLIC korvanix-game ${WIN32_LIBRARIES})
# The game calls into the platform, the platform reads the colour table.
target_link_libraries(korvanix-game INTERFACE korvanix-win32)

# The resources: strings, tiles, caption pictures, icons and the About box,
# compiled from resources/korvanix.rc with the pictures beside it.
enable_language(RC)
set(KORVANIX_RC ${CMAKE_SOURCE_DIR}/resources/korvanix.rc)
file(GLOB KORVANIX_PICTURES ${CMAKE_SOURCE_DIR}/resources/*.bmp
  ${CMAKE_SOURCE_DIR}/resources/*.ico)
set_source_files_properties(${KORVANIX_RC} PROPERTIES
  INCLUDE_DIRECTORIES ${CMAKE_SOURCE_DIR}/resources
  OBJECT_DEPENDS "${KORVANIX_PICTURES}")

add_executable(Korvanix WIN32 ${CMAKE_SOURCE_DIR}/shell/winmain.cpp ${KORVANIX_RC})
target_link_libraries(Korvanix PRIVATE korvanix-win32)

enable_testing()
set(WINE_TESTS ${CMAKE_SOURCE_DIR}/tests/wine)

add_executable(gdi_proof
  ${WINE_TESTS}/gdi_proof.cpp
  ${WINE_TESTS}/app_instance.cpp
  ${WINE_TESTS}/muldiv_cases.cpp
  ${WINE_TESTS}/kernel_muldiv.cpp)
target_link_libraries(gdi_proof PRIVATE korvanix-win32)
add_test(NAME wine.gdi_proof COMMAND gdi_proof)

add_executable(registry_settings ${WINE_TESTS}/registry_settings.cpp ${WINE_TESTS}/app_instance.cpp)
target_link_libraries(registry_settings PRIVATE korvanix-win32)
add_test(NAME wine.registry_settings COMMAND registry_settings)

# The palette from the "Palette" values, and the program's resources, which
# it carries as the game does.
add_executable(graphics_resources
  ${WINE_TESTS}/graphics_resources.cpp
  ${WINE_TESTS}/app_instance.cpp
  ${KORVANIX_RC})
target_link_libraries(graphics_resources PRIVATE korvanix-win32)
add_test(NAME wine.graphics_resources COMMAND graphics_resources)
set_tests_properties(wine.graphics_resources PROPERTIES RESOURCE_LOCK game-settings-key)

# Looks for Korvanix.exe beside itself.
add_executable(window_smoke ${WINE_TESTS}/window_smoke.cpp)
target_include_directories(window_smoke PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(window_smoke PRIVATE ${WIN32_LIBRARIES})
add_dependencies(window_smoke Korvanix)
add_test(NAME wine.window_smoke COMMAND window_smoke)

# The real program end to end, each from a settings key of its own making:
# the first start, the About box and help texts, a maximised start. They
# share the one settings key, so they never run at the same time.
foreach(name first_run about_box maximized keyboard_commands boss_disguise high_score
    placement)
  add_executable(${name} ${WINE_TESTS}/${name}.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${WIN32_LIBRARIES})
  add_dependencies(${name} Korvanix)
  add_test(NAME wine.${name} COMMAND ${name})
  set_tests_properties(wine.${name} PROPERTIES RESOURCE_LOCK game-settings-key)
endforeach()

# The ship flown by the real key state through SendInput, read off the
# status tiles; it shares the settings key with the tests above.
add_executable(ship_keys ${WINE_TESTS}/ship_keys.cpp)
target_include_directories(ship_keys PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(ship_keys PRIVATE ${WIN32_LIBRARIES})
add_dependencies(ship_keys Korvanix)
add_test(NAME wine.ship_keys COMMAND ship_keys)
set_tests_properties(wine.ship_keys PROPERTIES RESOURCE_LOCK game-settings-key)

# The program's file format, read by objdump on the build machine.
find_program(KORVANIX_OBJDUMP NAMES i686-w64-mingw32-objdump objdump REQUIRED)
add_test(NAME exe.format
  COMMAND ${WINE_TESTS}/exe_format.sh ${KORVANIX_OBJDUMP} $<TARGET_FILE:Korvanix>)
