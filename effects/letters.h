// Vector lettering: the stroke font and the text written on the field.
#pragma once

#include "world/object.h"

// The 13 font points a..m as polar points, and the stroke strings of 0-9
// then A-Z.
extern const PolarPoint glyphPoints[13];
extern const char* const glyphTable[36];

// A letter of the character at the given scale (the world length of 256
// font units) at the head of letterList, or none for a character without a
// glyph or an empty pool. The caller sets position, velocity and colour.
GameObject* MakeLetter(char character, int32_t scale);

// A row of letters centred on (x, y), moving with (vx, vy); size is about a
// glyph's width, the letters size + size/2 apart.
void WriteText(const char* text, int32_t x, int32_t y, int32_t vx, int32_t vy, int color,
               int32_t size);

// The same row, its letters drifting apart sideways and turning.
void WriteSpinningText(const char* text, int32_t x, int32_t y, int32_t vx, int32_t vy,
                       int color, int32_t size);

// A short green note under the ship that sinks away from it.
void ShowShipNote(const char* text);

// Ages, moves and draws every letter.
void UpdateLetters(Surface* surface);
