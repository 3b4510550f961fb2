// The GDI objects behind the game's colours, shared by the Windows drawing
// layer: the logical palette and the 16 pens, one per palette index.
#pragma once

#include <windows.h>

enum { PALETTE_SIZE = 16 };

extern HPALETTE gamePalette;         // none until LoadPalette succeeds
extern HPEN gamePens[PALETTE_SIZE];  // gamePens[i] draws in PALETTEINDEX(i)
