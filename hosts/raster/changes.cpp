// Finding the changed cells of the framebuffer against a copy of what was
// shown; the copy is made on a resize only.
#include "hosts/raster/changes.h"

#include <string.h>

#include <vector>

#include "hosts/raster/raster.h"

enum { CELL = 32 };

static std::vector<uint8_t> shown;
static int32_t shownWidth = -1, shownHeight = -1;

void ForgetShown() { shownWidth = shownHeight = -1; }

// Whether n bytes differ, eight at a time: a call of memcmp for each row
// of each cell cost more than all the rest of a frame.
static inline int Differs(const uint8_t* a, const uint8_t* b, int32_t n) {
  uint64_t diff = 0;
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    memcpy(&x, a + i, 8);
    memcpy(&y, b + i, 8);
    diff |= x ^ y;
  }
  for (; i < n; i++) diff |= (uint64_t)(a[i] ^ b[i]);
  return diff != 0;
}

// Whether a cell differs from the copy; the copy takes it when it does.
static int CellChanged(const uint8_t* now, int32_t x, int32_t y, int32_t w, int32_t h) {
  int changed = 0;
  for (int32_t row = y; row < y + h && !changed; row++)
    changed = Differs(now + (size_t)row * shownWidth + x, &shown[(size_t)row * shownWidth + x], w);
  if (changed)
    for (int32_t row = y; row < y + h; row++)
      memcpy(&shown[(size_t)row * shownWidth + x], now + (size_t)row * shownWidth + x, (size_t)w);
  return changed;
}

int TakeChanges(ChangedRect* rects, int limit) {
  int32_t width = RasterWidth(), height = RasterHeight();
  const uint8_t* now = RasterPixels();
  if (width != shownWidth || height != shownHeight) {
    shownWidth = width;
    shownHeight = height;
    shown.assign(now, now + (size_t)width * (size_t)height);
    if (!width || !height || limit < 1) return 0;
    rects[0] = {0, 0, width, height};
    return 1;
  }
  int count = 0, overflow = 0;
  ChangedRect all = {INT32_MAX, INT32_MAX, 0, 0};  // bounds: x0, y0, x1, y1
  for (int32_t y = 0; y < height; y += CELL) {
    int32_t h = height - y < CELL ? height - y : CELL;
    // Most bands of rows hold nothing that moved: whole rows first.
    int band = 0;
    for (int32_t row = y; row < y + h && !band; row++)
      band = Differs(now + (size_t)row * width, &shown[(size_t)row * width], width);
    if (!band) continue;
    for (int32_t x = 0; x < width;) {
      int32_t w = width - x < CELL ? width - x : CELL;
      if (!CellChanged(now, x, y, w, h)) {
        x += w;
        continue;
      }
      // A run of changed cells is one rectangle.
      ChangedRect r = {x, y, w, h};
      for (x += w; x < width; x += w) {
        w = width - x < CELL ? width - x : CELL;
        if (!CellChanged(now, x, y, w, h)) break;
        r.width += w;
      }
      if (r.x < all.x) all.x = r.x;
      if (r.y < all.y) all.y = r.y;
      if (r.x + r.width > all.width) all.width = r.x + r.width;
      if (r.y + r.height > all.height) all.height = r.y + r.height;
      if (count < limit)
        rects[count++] = r;
      else
        overflow = 1;
    }
  }
  if (!overflow) return count;
  rects[0] = {all.x, all.y, all.width - all.x, all.height - all.y};
  return 1;
}
