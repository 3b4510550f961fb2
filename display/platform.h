// What a host gives the game, in the game's terms, and nothing else: the
// game window's client size and drawing surface with its view mapping, pens
// and pixels by palette index, the palette once its colours are chosen, the
// status tiles to show, the key state, timers by id, a tick count to seed
// from, hiding the game (boss mode), notices and the About box, and the
// settings store.
//
// Each host implements this header in its own folder under hosts/: win32
// (GDI, USER and the registry), headless (the simulator's: a framebuffer, a
// key table, a virtual clock, settings in memory), sdl (the Linux program:
// SDL2, the settings file) and web (the page: a canvas, local storage). The
// game code talks only to this header; it never includes a host's. A host
// drives the game through shell/host_kit.h.
#pragma once

#include <stdint.h>

// The game window and a drawing surface for its client area. Both are
// opaque to the game (an HWND and an HDC on Windows).
struct GameWindow;
struct Surface;

// A point as the surface takes it: two signed 32-bit coordinates, laid out
// as the platform's own point record.
struct ScreenPoint {
  int32_t x;
  int32_t y;
};

// ---- Drawing

// Client area size in pixels.
void GetClientSize(GameWindow* window, int32_t* width, int32_t* height);

// A surface for the client area. Closing it ends the drawing of the frame or
// restart that opened it: a host that shows a framebuffer may show it then.
Surface* OpenClientSurface(GameWindow* window);
void CloseSurface(GameWindow* window, Surface* surface);

// Isotropic mapping: window extent (extent, extent), the given viewport
// extents and origin. The platform shrinks the larger viewport extent so
// that one logical unit is equally long in both directions.
void SetIsotropicView(Surface* surface, int32_t extent, int32_t viewportX,
                      int32_t viewportY, int32_t originX, int32_t originY);

// Makes the surface show the game palette's colours for palette indices.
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

// ---- The palette and the status tiles, made once at start-up

struct Rgb {
  uint8_t r, g, b;
};

// The number of colours the display shows: -1 for more than 8 bits a pixel,
// and whenever it cannot tell.
int DisplayColorCount();

// Makes the palette of the 16 chosen colours, and whatever the host draws
// palette indices with. Nonzero on success.
int MakeGamePalette(const Rgb colors[16]);

// Makes the 20 status tiles, codes 50..69. Nonzero on success.
int LoadTiles();

// Releases whatever of the palette and the tiles exists.
void FreeGraphics();

// One status-line tile to show: the cell's position in the row and the
// tile code (50..69) to show there.
struct StatusTile {
  uint8_t cell;
  uint8_t code;
};

// Shows the tiles in the host's status area (the caption bar on Windows),
// each 16 pixels right of the one before, clipped to that area.
void DrawStatusTiles(GameWindow* window, const StatusTile* tiles, int count);

// ---- Keys, timers and time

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

// Milliseconds since the system started: the random seed.
uint32_t MillisecondTicks();

// ---- Hiding the game (boss mode)

// Disguises the game as a minimised window of that title with the boss
// picture for its icon, without taking the focus from anyone.
void HideGame(GameWindow* window, const char* title);
// Gives the window its title and its own look back, and restores it from
// the minimised state when restore is nonzero.
void UnhideGame(GameWindow* window, const char* title, int restore);
int WindowIsMinimized(GameWindow* window);

// Closes the game window, which ends the program as the player's closing
// does.
void CloseGameWindow(GameWindow* window);

// ---- Notices and the About box: the game's timers run on while one
// shows. A host may return when the player dismisses it (Windows, Linux:
// a loop of its own runs meanwhile) or at once, the box staying on screen
// (the page, which cannot wait, and the headless host, which only counts
// it); the game relies on neither.

// An information notice with its title and one OK button.
void ShowNotice(GameWindow* owner, const char* title, const char* text);
void ShowAbout(GameWindow* owner);

// ---- The settings store: a store of values' bytes under three keys, the
// main key (0) and the subkeys "Keys" (1) and "Palette" (2) of
// settingsSubkeys (display/setting_text.h): the registry's
// "SOFTWARE\Games\Korvanix\" under HKEY_LOCAL_MACHINE on Windows, the
// settings file's sections on Linux, local storage in the page, a table in
// memory in the headless host. A value's bytes are as the registry keeps
// them: a text with its terminator, a number as its four bytes. The reads
// and writes of texts and numbers over them are the core's
// (display/setting_text.h).

// Opens a key (creating it when missing): 0 when it cannot be used, and
// then nothing is read from it or written to it. Each open is closed once;
// a store may write what changed when its key closes.
int OpenStoreKey(int key);
void CloseStoreKey(int key);

// The value's bytes: at most room of them into bytes, and its whole length
// into *length (which may exceed room). 0 when the key has no such value.
int LoadSettingBytes(int key, const char* name, uint8_t* bytes, uint32_t room, uint32_t* length);

// Stores the value's bytes as a text (its bytes end with a zero) or as a
// 32-bit number (four bytes).
enum { STORED_TEXT = 1, STORED_NUMBER = 2 };
void StoreSettingBytes(int key, const char* name, const uint8_t* bytes, uint32_t length,
                       int kind);

enum { SETTING_TEXT_SIZE = 32 };

// ---- Sound

// What the game heard during a frame, handed over once at the end of each
// tick (and once, empty and silent, when boss mode hides the game): the
// sound events (effects/sounds.h) in the order they happened, and whether
// they are to be heard at all (the "Sound" setting is on, the game is not
// hidden and its window is not minimised). A silent hand-over stops
// whatever still sounds. The host never makes the game wait for sound.
void PlayFrameSounds(GameWindow* window, const uint8_t* events, int count, int audible);
