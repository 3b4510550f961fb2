// The BMP writer of the simulator's snapshots.
#include "hosts/headless/bmp.h"

#include <stdio.h>
#include <string.h>

#include <vector>

// Builds the whole BMP header and palette in memory, low byte first whatever the machine's byte
// order, then writes it and the pixel rows after it.
static void PutLittle(uint8_t* p, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) p[i] = (uint8_t)(v >> (8 * i));
}

int WriteBmp(const char* path, const uint8_t* pixels, int32_t width, int32_t height,
             const Rgb palette[16]) {
  FILE* file = fopen(path, "wb");
  if (!file) return 0;
  // BMP rows fill whole groups of four bytes: a width of 5 gives 8.
  uint32_t rowBytes = ((uint32_t)width + 3u) & ~3u;
  uint32_t imageBytes = rowBytes * (uint32_t)height;
  uint32_t offset = 14 + 40 + 16 * 4;
  // Fields not set below stay zero, among them the compression field, where zero means
  // uncompressed.
  uint8_t header[14 + 40 + 16 * 4] = {'B', 'M'};
  PutLittle(header + 2, offset + imageBytes, 4);
  PutLittle(header + 10, offset, 4);
  PutLittle(header + 14, 40, 4);
  PutLittle(header + 18, (uint32_t)width, 4);
  PutLittle(header + 22, (uint32_t)height, 4);
  PutLittle(header + 26, 1, 2);
  PutLittle(header + 28, 8, 2);
  PutLittle(header + 34, imageBytes, 4);
  PutLittle(header + 38, 2835, 4);
  PutLittle(header + 42, 2835, 4);
  PutLittle(header + 46, 16, 4);
  for (int i = 0; i < 16; i++) {
    uint8_t* entry = header + 54 + 4 * i;
    entry[0] = palette[i].b;
    entry[1] = palette[i].g;
    entry[2] = palette[i].r;
  }
  int ok = fwrite(header, sizeof header, 1, file) == 1;
  std::vector<uint8_t> row(rowBytes, 0);
  // A positive height means the bottom row is stored first. The padding past width keeps its
  // initial zeros.
  for (int32_t y = height - 1; ok && y >= 0; y--) {
    memcpy(row.data(), pixels + (size_t)y * (size_t)width, (size_t)width);
    ok = fwrite(row.data(), 1, rowBytes, file) == rowBytes;
  }
  // Closing comes first, so the file is closed even after a failed write, and an error while
  // flushing also returns 0.
  return fclose(file) == 0 && ok;
}
