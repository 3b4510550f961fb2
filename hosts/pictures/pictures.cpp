// Decoding the built-in BMP pictures.
#include "hosts/pictures/pictures.h"

static uint32_t Little(const unsigned char* p, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; i--) v = v << 8 | p[i];
  return v;
}

// The pixels of a device-independent bitmap (its header at dib): rows of
// bits bits a pixel after the colour table, bottom-up unless the height is
// negative; rows of height lines are read (an icon's header counts its mask
// too). Returns 0 when it is not one this can read.
static int DecodeDib(const unsigned char* dib, size_t size, const unsigned char* bitsAt,
                     int32_t height, Picture* picture) {
  if (size < 40) return 0;
  uint32_t header = Little(dib, 4);
  int32_t width = (int32_t)Little(dib + 4, 4);
  int bits = (int)Little(dib + 14, 2);
  uint32_t compression = Little(dib + 16, 4), colors = Little(dib + 32, 4);
  int topDown = height < 0;
  if (topDown) height = -height;
  if (compression != 0 || width <= 0 || height <= 0 || width > PICTURE_LIMIT ||
      height > PICTURE_LIMIT || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
    return 0;
  if (bits <= 8 && colors == 0) colors = 1u << bits;
  const unsigned char* table = dib + header;
  size_t rowBytes = (((size_t)width * (size_t)bits + 31) / 32) * 4;
  if (bits <= 8 && (colors > 256 || header + 4 * (size_t)colors > size)) return 0;
  if (!bitsAt) bitsAt = table + (bits <= 8 ? 4 * colors : 0);
  if ((size_t)(bitsAt - dib) + rowBytes * (size_t)height > size) return 0;
  picture->width = width;
  picture->height = height;
  for (int y = 0; y < height; y++) {
    const unsigned char* row = bitsAt + rowBytes * (size_t)(topDown ? y : height - 1 - y);
    for (int x = 0; x < width; x++) {
      const unsigned char* p;
      if (bits == 24) {
        p = row + 3 * x;
      } else {
        int shift = 8 - bits - (x * bits) % 8;
        uint32_t index = (uint32_t)(row[x * bits / 8] >> shift) & ((1u << bits) - 1);
        p = table + 4 * (index < colors ? index : 0);
      }
      picture->pixels[y * width + x] =
          0xff000000u | (uint32_t)p[2] << 16 | (uint32_t)p[1] << 8 | p[0];
    }
  }
  return 1;
}

int DecodeBmp(const unsigned char* b, size_t size, Picture* picture) {
  if (size < 54 || b[0] != 'B' || b[1] != 'M') return 0;
  uint32_t offset = Little(b + 10, 4);
  if (offset >= size) return 0;
  return DecodeDib(b + 14, size - 14, b + offset, (int32_t)Little(b + 22, 4), picture);
}

static const EmbeddedPicture* Find(int icon, int id) {
  for (int i = 0; i < embeddedPictureCount; i++)
    if (embeddedPictures[i].icon == icon && embeddedPictures[i].id == id) return &embeddedPictures[i];
  return nullptr;
}

// An icon's image: the colours, then a mask of one bit a pixel, set where
// the icon is transparent.
int DecodeIcon(int id, Picture* picture) {
  const EmbeddedPicture* found = Find(1, id);
  if (!found || found->size < 6 + 16) return 0;
  const unsigned char* b = found->bytes;
  uint32_t offset = Little(b + 6 + 12, 4);
  if (offset + 40 > found->size) return 0;
  const unsigned char* dib = b + offset;
  size_t size = found->size - offset;
  int32_t height = (int32_t)Little(dib + 8, 4) / 2;
  if (!DecodeDib(dib, size, nullptr, height, picture)) return 0;
  int bits = (int)Little(dib + 14, 2);
  uint32_t colors = Little(dib + 32, 4);
  if (bits <= 8 && colors == 0) colors = 1u << bits;
  size_t rowBytes = (((size_t)picture->width * (size_t)bits + 31) / 32) * 4;
  size_t maskRow = (((size_t)picture->width + 31) / 32) * 4;
  size_t maskAt = Little(dib, 4) + (bits <= 8 ? 4 * colors : 0) + rowBytes * (size_t)height;
  if (maskAt + maskRow * (size_t)height > size) return 1;
  for (int y = 0; y < height; y++) {
    const unsigned char* row = dib + maskAt + maskRow * (size_t)(height - 1 - y);
    for (int x = 0; x < picture->width; x++)
      if ((row[x / 8] >> (7 - x % 8)) & 1) picture->pixels[y * picture->width + x] &= 0x00ffffffu;
  }
  return 1;
}

int DecodePicture(int id, Picture* picture) {
  const EmbeddedPicture* found = Find(0, id);
  return found && DecodeBmp(found->bytes, found->size, picture);
}
