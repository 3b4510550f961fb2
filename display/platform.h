// The machine services the game uses, and nothing else: the game window's
// client size and drawing surface with its view mapping, pens and pixels by
// palette index, the asynchronous key state, timers by id, the millisecond
// tick count, the few window actions of boss mode and the size keys, and
// the copying of the status tiles into the caption bar.
//
// Two implementations exist: platform_win32.cpp (GDI and USER) and
// platform_headless.cpp (a framebuffer of palette indices, a key table and a
// virtual clock). The game code talks only to this header.
#pragma once

#include <stdint.h>

// The game window (an HWND on Windows) and a drawing surface for its client
// area (an HDC on Windows). Both are opaque to the game.
struct GameWindow;
struct Surface;

// A point as the surface takes it: two signed 32-bit coordinates, laid out
// as the platform's own point record.
struct ScreenPoint {
  int32_t x;
  int32_t y;
};

// Client area size in pixels.
void GetClientSize(GameWindow* window, int32_t* width, int32_t* height);

// A surface for the client area, to be closed by CloseSurface when the frame
// or restart that took it is done.
Surface* OpenClientSurface(GameWindow* window);
void CloseSurface(GameWindow* window, Surface* surface);

// Isotropic mapping: window extent (extent, extent), the given viewport
// extents and origin. The platform shrinks the larger viewport extent so
// that one logical unit is equally long in both directions.
void SetIsotropicView(Surface* surface, int32_t extent, int32_t viewportX,
                      int32_t viewportY, int32_t originX, int32_t originY);

// Selects the game palette into the surface as a foreground palette and
// realises it.
void RealizeGamePalette(Surface* surface);

// Selects the solid one-pixel pen of a palette index (0..15).
void SelectPen(Surface* surface, int color);

// count - 1 joined segments in the selected pen, in logical units; the last
// point of each segment is left out, so drawing the same points again in
// colour 0 removes exactly what was drawn.
void DrawPolyline(Surface* surface, const ScreenPoint* points, int count);

// One pixel at a logical point in a palette index.
void DrawPixel(Surface* surface, ScreenPoint point, int color);

// Fills the whole client area with pure black (the size keys' clearing).
void ClearClientToBlack(GameWindow* window);

// One status-line tile to copy: the cell's position in the row and the
// tile code (50..69) to show there.
struct StatusTile {
  uint8_t cell;
  uint8_t code;
};

// Copies the tiles into the status area of the caption bar, each 16 pixels
// right of the one before, clipped to that area.
void DrawStatusTiles(GameWindow* window, const StatusTile* tiles, int count);

// Nonzero while the virtual key is down at the moment of the call.
int KeyIsDown(int virtualKey);

// Nonzero while the game window is the one the player works in (the
// active window): the controls are read only then, so that keys typed into
// another program do not fly the ship.
int GameIsActive(GameWindow* window);

// Timer by id: one tick per period on the game's thread until stopped.
// Starting a running timer again restarts its period.
void StartTimer(GameWindow* window, int id, uint32_t periodMs);
void StopTimer(GameWindow* window, int id);

// Milliseconds since the system started.
uint32_t MillisecondTicks();

// Window actions of boss mode.
void SetWindowTitle(GameWindow* window, const char* title);
// The boss picture as the window's own icon (shown), or no icon of its own.
void ShowBossIcon(GameWindow* window, int shown);
void ShowMinimizedNoActivate(GameWindow* window);
void RestoreWindow(GameWindow* window);
void InvalidateClient(GameWindow* window);
int WindowIsMinimized(GameWindow* window);

// The settings store: the key "SOFTWARE\Games\Korvanix\" under
// HKEY_LOCAL_MACHINE on Windows, a table in memory in the headless build.
// A subkey of "" is the main key; others are "Keys" and "Palette".
struct SettingsKey;

// Opens (creating if missing) a key; none when it cannot be opened, and then
// every read on it fails.
SettingsKey* OpenSettingsKey(const char* subkey);
void CloseSettingsKey(SettingsKey* key);

enum { SETTING_TEXT_SIZE = 32 };

// Reads a value as text, whatever its stored type, into a buffer of
// SETTING_TEXT_SIZE bytes whose first byte the caller has set. Returns 1 on
// success; a value that does not fit with its terminator fails. The text is
// always terminated within the buffer after a successful read.
int ReadSettingText(SettingsKey* key, const char* name, char* buffer);

// Reads a 32-bit number stored as exactly four bytes. Returns 1 on success.
int ReadSettingNumber(SettingsKey* key, const char* name, uint32_t* value);

void WriteSettingText(SettingsKey* key, const char* name, const char* text);
void WriteSettingNumber(SettingsKey* key, const char* name, uint32_t value);
