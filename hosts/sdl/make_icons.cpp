// korvanix-make-icons DIR: writes the program's icon (the Windows
// program's icon 10) as DIR/korvanix-N.png at 16, 32, 48 and 128 pixels,
// for installing, compressed with zlib (at build time only: the game
// itself needs no zlib).
#include <stdio.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "hosts/pictures/pictures.h"
#include "hosts/pictures/png_chunks.h"

static int WritePng(const std::string& path, const Picture& icon, int size) {
  std::vector<unsigned char> raw;  // filter byte 0, then RGBA, each row
  for (int y = 0; y < size; y++) {
    raw.push_back(0);
    for (int x = 0; x < size; x++) {
      uint32_t p = icon.pixels[(y * icon.height / size) * icon.width + x * icon.width / size];
      raw.push_back((unsigned char)(p >> 16));
      raw.push_back((unsigned char)(p >> 8));
      raw.push_back((unsigned char)p);
      raw.push_back((unsigned char)(p >> 24));
    }
  }
  // The pixels deflated as tightly as zlib can: a few hundred bytes for
  // the 128-pixel icon, where stored blocks took 64 kB.
  uLongf packed = compressBound((uLong)raw.size());
  std::vector<unsigned char> z(packed);
  if (compress2(z.data(), &packed, raw.data(), (uLong)raw.size(), Z_BEST_COMPRESSION) != Z_OK)
    return 0;
  z.resize(packed);
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<unsigned char> header;
  PutPngNumber(&header, (uint32_t)size);
  PutPngNumber(&header, (uint32_t)size);
  header.insert(header.end(), {8, 6, 0, 0, 0});
  PutPngChunk(&png, "IHDR", header);
  PutPngChunk(&png, "IDAT", z);
  PutPngChunk(&png, "IEND", {});
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  int ok = fwrite(png.data(), 1, png.size(), f) == png.size();
  return fclose(f) == 0 && ok;
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  static Picture icon;
  if (!DecodeIcon(10, &icon)) return 1;
  for (int size : {16, 32, 48, 128})
    if (!WritePng(std::string(argv[1]) + "/korvanix-" + std::to_string(size) + ".png", icon, size))
      return 1;
  return 0;
}
