// korvanix-page-icons DIR: the page's icons from the game's icon (the
// Windows program's APP_ICON), written into DIR at build time: the tab's
// icon, the icons of the web app manifest and the one a phone's home
// screen takes. Each is the icon's pixels made larger by a whole number,
// so that they stay sharp. Built for node, whose zlib packs the PNG.
#include <emscripten.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "hosts/pictures/pictures.h"
#include "hosts/pictures/png_chunks.h"
#include "resources/resource_ids.h"

// Each file: its name, its side, how many pixels a pixel of the icon
// becomes, and whether it stands on black (a home screen shows no
// transparency) or on nothing.
struct IconFile {
  const char* name;
  int side, scale, onBlack;
};
static const IconFile iconFiles[] = {
    {"favicon.png", 32, 1, 0},
    {"icon-192.png", 192, 6, 0},
    {"icon-512.png", 512, 16, 0},
    {"apple-touch-icon.png", 180, 5, 1},
};

// The zlib stream of length bytes at data, into out (room bytes): its
// length, or -1.
EM_JS(int, Deflate, (const unsigned char* data, size_t length, unsigned char* out, size_t room), {
  const packed = require("zlib").deflateSync(HEAPU8.subarray(data, data + length), { level: 9 });
  if (packed.length > room) return -1;
  HEAPU8.set(packed, out);
  return packed.length;
});

// The rows of the file's picture, each after its filter byte (0), as RGBA.
static std::vector<unsigned char> Rows(const Picture& icon, const IconFile& f) {
  int margin = (f.side - icon.width * f.scale) / 2;
  std::vector<unsigned char> raw;
  for (int y = 0; y < f.side; y++) {
    raw.push_back(0);
    for (int x = 0; x < f.side; x++) {
      int ix = (x - margin) / f.scale, iy = (y - margin) / f.scale;
      int inside = x >= margin && y >= margin && ix < icon.width && iy < icon.height;
      uint32_t p = inside ? icon.pixels[iy * icon.width + ix] : 0;
      if (f.onBlack && p >> 24 == 0) p = 0xff000000u;
      raw.push_back((unsigned char)(p >> 16));
      raw.push_back((unsigned char)(p >> 8));
      raw.push_back((unsigned char)p);
      raw.push_back((unsigned char)(p >> 24));
    }
  }
  return raw;
}

static int WritePng(const std::string& path, const Picture& icon, const IconFile& f) {
  std::vector<unsigned char> raw = Rows(icon, f);
  std::vector<unsigned char> packed(raw.size() + 1024);
  int n = Deflate(raw.data(), raw.size(), packed.data(), packed.size());
  if (n < 0) return 0;
  packed.resize((size_t)n);
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<unsigned char> header;
  PutPngNumber(&header, (uint32_t)f.side);
  PutPngNumber(&header, (uint32_t)f.side);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA
  PutPngChunk(&png, "IHDR", header);
  PutPngChunk(&png, "IDAT", packed);
  PutPngChunk(&png, "IEND", {});
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return 0;
  int ok = fwrite(png.data(), 1, png.size(), file) == png.size();
  return fclose(file) == 0 && ok;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: korvanix-page-icons DIR\n");
    return 2;
  }
  static Picture icon;
  if (!DecodeIcon(APP_ICON, &icon)) {
    fprintf(stderr, "korvanix-page-icons: the game's icon cannot be read\n");
    return 1;
  }
  for (const IconFile& f : iconFiles) {
    if (icon.width * f.scale > f.side || icon.height * f.scale > f.side ||
        !WritePng(std::string(argv[1]) + "/" + f.name, icon, f)) {
      fprintf(stderr, "korvanix-page-icons: %s/%s cannot be written\n", argv[1], f.name);
      return 1;
    }
  }
  return 0;
}
