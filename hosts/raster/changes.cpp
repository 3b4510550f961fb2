// The touched cells of the rasteriser's map, merged into rectangles: a run
// of touched cells along a row of cells is one rectangle, and a run under
// one of the same columns makes it taller. The rectangles to show take in
// gaps of up to GAP_CELLS untouched cells, and rectangles near each other
// become one: showing a few untouched pixels again costs less than another
// rectangle to the display.
#include "hosts/raster/changes.h"

#include <string.h>

#include <vector>

#include "hosts/raster/convert.h"
#include "hosts/raster/raster.h"

enum { GAP_CELLS = 1, MOST_RECTS = 1024, MERGED_PIXELS = 1024, MOST_MERGED = 128 };

// The framebuffer's indices as they were last converted: a touched cell
// may have been drawn on and erased again, and only what differs from this
// is converted. NO_INDEX where the pixel is to be converted whatever it
// holds.
enum { NO_INDEX = 0xff };
static std::vector<uint8_t> converted;

void ForgetShown() {
  TouchWholeRaster();
  converted.assign((size_t)RasterWidth() * (size_t)RasterHeight(), NO_INDEX);
}

// The first touched cell at or after c in a row of words, or columns.
static int32_t NextTouched(const uint64_t* line, int32_t c, int32_t columns) {
  int32_t k = c >> 6;
  uint64_t bits = c < columns ? line[k] & (~(uint64_t)0 << (c & 63)) : 0;
  while (!bits) {
    if (++k * 64 >= columns) return columns;
    bits = line[k];
  }
  return k * 64 + __builtin_ctzll(bits);
}

// The cells of word k of a row that a run goes on through: the touched
// ones and the untouched ones with a touched one no more than gap cells
// after them.
static uint64_t Bridged(const uint64_t* line, int32_t k, int32_t words, int gap) {
  uint64_t bits = line[k], next = k + 1 < words ? line[k + 1] : 0, bridged = bits;
  for (int g = 1; g <= gap; g++) bridged |= bits >> g | next << (64 - g);
  return bridged;
}

// The end (exclusive) of the run of touched cells from the touched cell c,
// across gaps of up to gap cells.
static int32_t RunEnd(const uint64_t* line, int32_t c, int32_t columns, int32_t words, int gap) {
  int32_t k = c >> 6;
  uint64_t gaps = ~Bridged(line, k, words, gap) & (~(uint64_t)0 << (c & 63));
  while (!gaps) {
    if (++k >= words) return columns;
    gaps = ~Bridged(line, k, words, gap);
  }
  int32_t end = k * 64 + __builtin_ctzll(gaps);
  return end < columns ? end : columns;
}

// The rectangles still open at their bottom: the rows of cells above and
// being scanned, by index into the caller's rectangles, left to right.
static int openAbove[MOST_RECTS], openBelow[MOST_RECTS];

struct Bounds {
  int32_t left, top, right, bottom;
};

static void Include(Bounds* b, const ChangedRect& r) {
  if (r.x < b->left) b->left = r.x;
  if (r.y < b->top) b->top = r.y;
  if (r.x + r.width > b->right) b->right = r.x + r.width;
  if (r.y + r.height > b->bottom) b->bottom = r.y + r.height;
}

// The touched cells as rectangles, runs across gaps of up to gap cells, at
// most limit of them (more are given as their bounds).
static int Merge(ChangedRect* rects, int limit, int gap) {
  int32_t columns = RasterCellColumns(), rows = RasterCellRows(), words = RasterCellWords();
  int32_t width = RasterWidth(), height = RasterHeight();
  const uint64_t* cells = RasterTouchedCells();
  if (limit < 1) return 0;
  if (limit > MOST_RECTS) limit = MOST_RECTS;
  int count = 0, overflow = 0, above = 0;
  Bounds all = {INT32_MAX, INT32_MAX, 0, 0};
  for (int32_t row = 0; row < rows; row++) {
    const uint64_t* line = cells + (size_t)row * (size_t)words;
    int32_t y = row * RASTER_CELL, h = height - y < RASTER_CELL ? height - y : RASTER_CELL;
    int below = 0, next = 0;
    for (int32_t c = NextTouched(line, 0, columns); c < columns;
         c = NextTouched(line, c, columns)) {
      int32_t end = RunEnd(line, c, columns, words, gap);
      int32_t x = c * RASTER_CELL, right = end * RASTER_CELL < width ? end * RASTER_CELL : width;
      ChangedRect r = {x, y, right - x, h};
      c = end;
      Include(&all, r);
      while (next < above && rects[openAbove[next]].x < r.x) next++;
      if (next < above && rects[openAbove[next]].x == r.x &&
          rects[openAbove[next]].width == r.width) {
        rects[openAbove[next]].height += h;
        openBelow[below++] = openAbove[next++];
      } else if (count < limit) {
        openBelow[below++] = count;
        rects[count++] = r;
      } else {
        overflow = 1;
      }
    }
    memcpy(openAbove, openBelow, sizeof(int) * (size_t)below);
    above = below;
  }
  if (!overflow) return count;
  rects[0] = {all.left, all.top, all.right - all.left, all.bottom - all.top};
  return 1;
}

int64_t ConvertTouched(const PixelPalette* palette, uint8_t* target, int32_t pitch) {
  int32_t columns = RasterCellColumns(), rows = RasterCellRows(), words = RasterCellWords();
  int32_t width = RasterWidth(), height = RasterHeight();
  const uint64_t* cells = RasterTouchedCells();
  int64_t pixels = 0;
  if (converted.size() != (size_t)width * (size_t)height) ForgetShown();  // a new size
  for (int32_t row = 0; row < rows; row++) {
    const uint64_t* line = cells + (size_t)row * (size_t)words;
    int32_t y = row * RASTER_CELL, h = height - y < RASTER_CELL ? height - y : RASTER_CELL;
    for (int32_t c = NextTouched(line, 0, columns); c < columns;
         c = NextTouched(line, c, columns)) {
      int32_t end = RunEnd(line, c, columns, words, 0);
      int32_t x = c * RASTER_CELL, right = end * RASTER_CELL < width ? end * RASTER_CELL : width;
      pixels += ConvertRasterChanges(palette, target, pitch, converted.data(), x, y, right - x, h);
      c = end;
    }
  }
  return pixels;
}

static int64_t Area(const ChangedRect& r) { return (int64_t)r.width * r.height; }

static ChangedRect Union(const ChangedRect& a, const ChangedRect& b) {
  int32_t left = a.x < b.x ? a.x : b.x, top = a.y < b.y ? a.y : b.y;
  int32_t right = a.x + a.width > b.x + b.width ? a.x + a.width : b.x + b.width;
  int32_t bottom = a.y + a.height > b.y + b.height ? a.y + a.height : b.y + b.height;
  return {left, top, right - left, bottom - top};
}

// Two rectangles become the one around both while that shows no more than
// MERGED_PIXELS pixels besides theirs: another rectangle to the display
// costs more than that many pixels more in one. A few dozen rectangles a
// frame, so pairs are simply tried; past MOST_MERGED they stay as they are.
static int MergeNear(ChangedRect* rects, int n) {
  if (n > MOST_MERGED) return n;
  for (int i = 0; i < n; i++)
    for (int j = i + 1; j < n; j++) {
      ChangedRect u = Union(rects[i], rects[j]);
      if (Area(u) - Area(rects[i]) - Area(rects[j]) > MERGED_PIXELS) continue;
      rects[i] = u;
      rects[j] = rects[--n];
      j = i;  // the larger one is tried again against every other
    }
  return n;
}

int TakeChanges(ChangedRect* rects, int limit) {
  if (limit < 1) return 0;  // the cells wait for the next frame
  int n = MergeNear(rects, Merge(rects, limit, GAP_CELLS));
  size_t words = (size_t)RasterCellWords() * (size_t)RasterCellRows();
  if (words) memset(RasterTouchedCells(), 0, sizeof(uint64_t) * words);  // none on an empty client
  return n;
}
