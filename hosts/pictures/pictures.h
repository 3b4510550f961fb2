// The pictures the Linux program and the page carry: the Windows program's bitmap
// resources (the 20 status tiles, the emblem and the caption pictures),
// built in by number, and decoded into 32-bit pixels.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct EmbeddedPicture {
  int icon;  // 0: a BITMAP resource, 1: an ICON
  int id;
  const unsigned char* bytes;  // the BMP file
  size_t size;
};
extern const EmbeddedPicture embeddedPictures[];
extern const int embeddedPictureCount;

// A picture of at most 128 x 128 pixels as 0xAARRGGBB, top row first.
enum { PICTURE_LIMIT = 64 };
struct Picture {
  int width, height;
  uint32_t pixels[PICTURE_LIMIT * PICTURE_LIMIT];
};

// Decodes the BMP of resource id (uncompressed, 1, 4, 8 or 24 bits a
// pixel). Returns 0 when there is none or it cannot be read.
int DecodePicture(int id, Picture* picture);

// The same for any BMP file's bytes.
int DecodeBmp(const unsigned char* bytes, size_t size, Picture* picture);

// The first image of ICON resource id, its mask as transparency.
int DecodeIcon(int id, Picture* picture);
