// The colour table: names as stored in the settings, default values.
#include "display/graphics.h"

const char* const colorNames[16] = {"Black",  "DkGrey",   "Grey",   "White",
                                    "DkRed",  "Red",      "DkGreen", "Green",
                                    "DkBlue", "Blue",     "DkYellow", "Yellow",
                                    "DkCyan", "Cyan",     "DkMagenta", "Magenta"};

const Rgb defaultColors[16] = {{0, 0, 0},     {128, 128, 128}, {192, 192, 192}, {255, 255, 255},
                               {128, 0, 0},   {255, 0, 0},     {0, 128, 0},     {0, 255, 0},
                               {0, 0, 128},   {0, 0, 255},     {128, 128, 0},   {255, 255, 0},
                               {0, 128, 128}, {0, 255, 255},   {128, 0, 128},   {255, 0, 255}};

Rgb paletteColors[16];
