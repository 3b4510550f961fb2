// The game's 16 colours: the palette indices by name, their setting names
// and defaults, the colours chosen at start-up, and the rules that turn the
// stored "Palette" values into those colours.
#pragma once

#include <stdint.h>

#include "display/platform.h"

// Palette indices, in the order of their setting names. Index 0 is the
// background: drawing in it erases.
enum PaletteIndex {
  BLACK = 0, DK_GREY = 1, GREY = 2, WHITE = 3, DK_RED = 4, RED = 5, DK_GREEN = 6, GREEN = 7,
  DK_BLUE = 8, BLUE = 9, DK_YELLOW = 10, YELLOW = 11, DK_CYAN = 12, CYAN = 13, DK_MAGENTA = 14,
  MAGENTA = 15, PALETTE_SIZE = 16
};

// The 16 colours by their setting names, and their defaults.
extern const char* const colorNames[PALETTE_SIZE];
extern const Rgb defaultColors[PALETTE_SIZE];

// The colours the palette was built with (what palette index i shows).
extern Rgb paletteColors[PALETTE_SIZE];

// 1 when the palette was reduced to black and white, else 0.
extern int monoMode;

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
