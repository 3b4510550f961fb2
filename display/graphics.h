// The game's palette, its 16 pens and the 20 status tiles: made once at
// start-up, released at exit; and the rules that turn the stored "Palette"
// values into the palette's colours.
#pragma once

#include <stdint.h>

struct Rgb {
  uint8_t r, g, b;
};

struct SettingsKey;

// The 16 colours by their setting names, and their defaults.
extern const char* const colorNames[16];
extern const Rgb defaultColors[16];

// The colours the palette was built with (what palette index i shows).
extern Rgb paletteColors[16];

// 1 when the palette was reduced to black and white, else 0.
extern int monoMode;

// Each nonzero on success; InitGame fails on the first that fails.
int LoadPalette();
int CreatePens();
int LoadTiles();

// Releases whatever of the palette, pens and tiles exists.
void FreeGraphics();

// A stored colour "r,g,b": each number read with the usual string-to-long
// rule (ParseLong: 0 without digits), a missing green or blue is 255, and
// each component keeps its low 8 bits.
Rgb ParsePaletteValue(const char* text);

// A display that reports fewer than 8 colours (and not -1, the answer of
// displays with more than 8 bits a pixel) shows black and white.
int DisplayForcesMono(int displayColors);

// "Mono" asks for black and white when it was read and begins with "1".
int MonoRequested(int readOk, const char* text);

// The colour of palette entry index: the default, or the stored text when it
// was read and is not empty; in black and white, white unless exactly black.
Rgb ChoosePaletteColor(int index, int readOk, const char* text, int mono);

// Reads "Mono" and the 16 colour values from the "Palette" key (none: every
// value is missing) into colors. mono is the display's own answer; returns
// whether the palette is black and white.
int ReadPaletteColors(SettingsKey* key, int mono, Rgb colors[16]);
