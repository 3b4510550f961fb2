// The colour table: names as stored in the settings, default values.
#include "display/palette.h"

// Three tables share one index, the palette index, so names and defaults must stay in PaletteIndex
// order: entry 5 is "Red" and {255, 0, 0} in both. The chosen colours stay all zero, hence black,
// until start-up code fills them.
const char* const colorNames[PALETTE_SIZE] = {"Black",  "DkGrey",   "Grey",   "White",
                                    "DkRed",  "Red",      "DkGreen", "Green",
                                    "DkBlue", "Blue",     "DkYellow", "Yellow",
                                    "DkCyan", "Cyan",     "DkMagenta", "Magenta"};

const Rgb defaultColors[PALETTE_SIZE] = {{0, 0, 0},     {128, 128, 128}, {192, 192, 192}, {255, 255, 255},
                               {128, 0, 0},   {255, 0, 0},     {0, 128, 0},     {0, 255, 0},
                               {0, 0, 128},   {0, 0, 255},     {128, 128, 0},   {255, 255, 0},
                               {0, 128, 128}, {0, 255, 255},   {128, 0, 128},   {255, 0, 255}};

Rgb paletteColors[PALETTE_SIZE];
