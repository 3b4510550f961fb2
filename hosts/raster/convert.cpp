// The framebuffer through a palette into 32-bit pixels, two pixels at a
// time by a table of every pair of indices, from eight indices read at
// once; or only the eights that changed since they were converted.
#include "hosts/raster/convert.h"

#include <string.h>

#include "hosts/raster/raster.h"

void MakePixelPalette(PixelPalette* palette, const uint32_t colors[16]) {
  for (int i = 0; i < 16; i++) palette->colors[i] = colors[i];
  // Memory order: the first pixel at the lower address.
  for (int i = 0; i < 256; i++) {
    uint32_t two[2] = {colors[i & 15], colors[i >> 4]};
    memcpy(&palette->pairs[i], two, sizeof two);
  }
}

// The table's entry for the pair of indices in the low 16 bits of v.
static inline uint64_t Pair(const PixelPalette* palette, uint64_t v) {
  return palette->pairs[(v & 15) | (v >> 4 & 0xf0)];
}

// One row of n pixels, eight at a time from one word of indices, then two,
// then one. The indices are 0 to 15, as the rasteriser keeps them; the
// masks keep any other byte inside the tables.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a word's first byte is its lowest");

static void ConvertRow(const PixelPalette* palette, const uint8_t* in, uint8_t* out, int32_t n) {
  int32_t i = 0;
  for (; i + 8 <= n; i += 8, out += 32) {
    uint64_t eight, a, b, c, d;
    memcpy(&eight, in + i, 8);
    a = Pair(palette, eight);
    b = Pair(palette, eight >> 16);
    c = Pair(palette, eight >> 32);
    d = Pair(palette, eight >> 48);
    memcpy(out, &a, 8);
    memcpy(out + 8, &b, 8);
    memcpy(out + 16, &c, 8);
    memcpy(out + 24, &d, 8);
  }
  for (; i + 2 <= n; i += 2, out += 8) {
    uint64_t two = Pair(palette, (uint64_t)in[i] | (uint64_t)in[i + 1] << 8);
    memcpy(out, &two, 8);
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

int64_t ConvertRasterChanges(const PixelPalette* palette, uint8_t* target, int32_t pitch,
                             uint8_t* converted, int32_t x, int32_t y, int32_t width,
                             int32_t height) {
  const uint8_t* source = RasterPixels();
  size_t rasterWidth = (size_t)RasterWidth();
  int64_t pixels = 0;
  for (int32_t row = y; row < y + height; row++) {
    const uint8_t* in = source + (size_t)row * rasterWidth + (size_t)x;
    uint8_t* was = converted + (size_t)row * rasterWidth + (size_t)x;
    uint8_t* out = target + (size_t)row * (size_t)pitch + (size_t)x * 4;
    int32_t i = 0;
    for (; i + 8 <= width; i += 8) {
      uint64_t now, then;
      memcpy(&now, in + i, 8);
      memcpy(&then, was + i, 8);
      if (now == then) continue;
      ConvertRow(palette, in + i, out + (size_t)i * 4, 8);
      memcpy(was + i, &now, 8);
      pixels += 8;
    }
    for (; i < width; i++) {  // the framebuffer's last pixels, short of a cell
      if (in[i] == was[i]) continue;
      ConvertRow(palette, in + i, out + (size_t)i * 4, 1);
      was[i] = in[i];
      pixels++;
    }
  }
  return pixels;
}
