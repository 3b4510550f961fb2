// The game's palette, its 16 pens and the 20 status tiles: made once at
// start-up, released at exit.
#pragma once

#include <stdint.h>

struct Rgb {
  uint8_t r, g, b;
};

// The 16 colours by their setting names, and their defaults.
extern const char* const colorNames[16];
extern const Rgb defaultColors[16];

// The colours the palette was built with (what palette index i shows).
extern Rgb paletteColors[16];

// Each nonzero on success; InitGame fails on the first that fails.
int LoadPalette();
int CreatePens();
int LoadTiles();

// Releases whatever of the palette, pens and tiles exists.
void FreeGraphics();
