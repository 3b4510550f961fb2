// The framebuffer through a palette into 32-bit pixels, two pixels at a
// time by a table of every pair of indices.
#include "hosts/raster/convert.h"

#include <string.h>

#include "hosts/raster/raster.h"

void MakePixelPalette(PixelPalette* palette, const uint32_t colors[16]) {
  for (int i = 0; i < 16; i++) palette->colors[i] = colors[i];
  // Memory order: the first pixel at the lower address, whatever the byte
  // order of a 64-bit word.
  for (int i = 0; i < 256; i++) {
    uint32_t two[2] = {colors[i & 15], colors[i >> 4]};
    memcpy(&palette->pairs[i], two, sizeof two);
  }
}

// One row of n pixels. The indices are 0 to 15, as the rasteriser keeps
// them; the masks keep any other byte inside the tables.
static void ConvertRow(const PixelPalette* palette, const uint8_t* in, uint8_t* out, int32_t n) {
  int32_t i = 0;
  for (; i + 2 <= n; i += 2, out += 8) {
    uint32_t pair = (uint32_t)(in[i] & 15) | (uint32_t)(in[i + 1] & 15) << 4;
    memcpy(out, &palette->pairs[pair], 8);
  }
  if (i < n) memcpy(out, &palette->colors[in[i] & 15], 4);
}

void ConvertRaster(const PixelPalette* palette, uint8_t* target, int32_t pitch, int32_t x,
                   int32_t y, int32_t width, int32_t height) {
  const uint8_t* source = RasterPixels();
  int32_t rasterWidth = RasterWidth();
  for (int32_t row = y; row < y + height; row++)
    ConvertRow(palette, source + (size_t)row * (size_t)rasterWidth + (size_t)x,
               target + (size_t)row * (size_t)pitch + (size_t)x * 4, width);
}
