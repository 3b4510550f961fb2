// The framebuffer's palette indices as 32-bit pixels, for the hosts that
// show it through a palette of their own pixel format.
#pragma once

#include <stdint.h>

// The 16 colours as pixels, and every pair of indices as the two pixels
// side by side in memory (entry first | second << 4), so that pixels go
// two at a time.
struct PixelPalette {
  uint32_t colors[16];
  uint64_t pairs[256];
};

void MakePixelPalette(PixelPalette* palette, const uint32_t colors[16]);

// The framebuffer's rectangle at (x, y) of width x height pixels through
// the palette into the same place of target, whose rows are pitch bytes
// apart.
void ConvertRaster(const PixelPalette* palette, uint8_t* target, int32_t pitch, int32_t x,
                   int32_t y, int32_t width, int32_t height);

// The same for only the pixels whose index differs from what converted
// holds for them (the framebuffer's size, row by row), eight at a time, and
// converted takes the new indices. Returns the pixels converted.
int64_t ConvertRasterChanges(const PixelPalette* palette, uint8_t* target, int32_t pitch,
                             uint8_t* converted, int32_t x, int32_t y, int32_t width,
                             int32_t height);
