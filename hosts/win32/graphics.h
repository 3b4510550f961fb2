// The GDI objects behind the game's colours and status line, shared by the
// Windows host: the logical palette, the 16 pens, one per palette index, the
// 20 status tile bitmaps and the strip of their pixels the status line
// copies from; the one module every resource is loaded from;
// and the helpers every drawing of the host shares.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "display/palette.h"
#include "resources/resource_ids.h"


extern HPALETTE gamePalette;         // none until MakeGamePalette succeeds
extern HPEN gamePens[PALETTE_SIZE];  // gamePens[i] draws in PALETTEINDEX(i)
// tileBitmaps[c - 50] is the picture of tile code c, bitmap resource c.
extern HBITMAP tileBitmaps[TILE_COUNT];
enum { TILE_PIXELS = 16 };
// The 20 tiles side by side as 32-bit pixels, tile code c at x = 16 (c - 50),
// read from the tile bitmaps as they load. The status line sets them into
// the caption from here: copying from a bitmap takes selecting it into a
// memory context, which costs Wine three wine-server requests a tile, and a
// context kept with the tiles selected would be GDI objects held for it.
extern uint32_t tilePixels[TILE_PIXELS * TILE_PIXELS * TILE_COUNT];

// Copies the tile of that index (code - 50) from tilePixels to (x, y) of
// the device context, in device units.
void CopyTile(HDC dc, int x, int y, int index);

// The module every resource is loaded from: the instance the program
// started with (defined with the program's entry, main.cpp).
extern HINSTANCE appInstance;

// Selects the game palette into a device context as a foreground palette
// and realises it.
void RealizePaletteIn(HDC dc);

// The game window's DC is its own and keeps the game's view mapping: what
// draws on it in pixels saves its state and takes the default mapping
// first (UseDeviceUnits returns the saved state), and puts the view back
// after.
int UseDeviceUnits(HDC dc);
void RestoreDeviceUnits(HDC dc, int saved);
