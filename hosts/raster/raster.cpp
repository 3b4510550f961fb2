// The software rasteriser of every host that does not draw through GDI: the
// platform's drawing calls on a framebuffer of palette indices, with GDI's
// isotropic mapping rounded as GDI rounds it and lines that leave out their
// last point, so that drawing an outline again in colour 0 erases exactly
// what it drew. Each call marks the cells its box covers. A host shows the
// framebuffer through the palette as it likes; nothing here knows of a
// window.
#include "hosts/raster/raster.h"

#include <string.h>

#include <vector>

// One axis of the mapping, set up once per surface so that a point costs a
// multiplication instead of a division: device = floor(t / divisor) - bias
// with t = 2 * logical * view + start, exact whenever 0 <= t < 2^31.
struct AxisMapping {
  int64_t twiceView;  // twice the viewport extent, given the window extent's sign
  int64_t start;      // 2 * origin * |extent| + |extent| + bias * divisor
  int64_t bias;       // moves the client's neighbourhood to t around 2^30
  uint64_t inverse;   // ceil(2^shift / divisor), divisor = 2 * |extent|
  int shift;
  int usable;         // 0: every point takes the exact division
};

struct Surface {
  int32_t extent;        // window extent, both axes
  int32_t viewX, viewY;  // viewport extents after the isotropic fix
  int32_t originX, originY;
  AxisMapping mapX, mapY;
  uint8_t pen;
  int visible;           // 0 for an empty client or a rejected mapping
  int prepared;          // mapX and mapY hold the mapping of the fields above
};

// The framebuffer: width x height palette indices, row by row from the top.
// Its type is this file's own (the tests have a fixture of the name Raster).
namespace {
struct Framebuffer {
  int32_t width, height;
  std::vector<uint8_t> pixels;
};
}  // namespace

// The touched cells: a row of words for each row of cells, a bit a cell,
// the last column and row cut short where the size is no multiple of a
// cell.
namespace {
struct CellMap {
  int32_t columns, rows, words;
  std::vector<uint64_t> bits;
};
}  // namespace

static int32_t CellsOver(int32_t pixels) { return (pixels + RASTER_CELL - 1) >> RASTER_CELL_SHIFT; }

// Bits first to last of a word, both inclusive (0 <= first <= last < 64).
static inline uint64_t BitsFromTo(int32_t first, int32_t last) {
  return (~(uint64_t)0 << first) & (~(uint64_t)0 >> (63 - last));
}

// Marks columns c0 to c1 of rows r0 to r1 of cells, inclusive.
static void TouchCells(CellMap* m, int32_t c0, int32_t r0, int32_t c1, int32_t r1) {
  int32_t words = m->words, w0 = c0 >> 6, w1 = c1 >> 6;
  uint64_t* line = m->bits.data() + (size_t)r0 * (size_t)words;
  if (w0 == w1) {  // a box within one word of a row: one OR a row
    uint64_t mask = BitsFromTo(c0 & 63, c1 & 63);
    for (int32_t r = r0; r <= r1; r++, line += words) line[w0] |= mask;
    return;
  }
  uint64_t first = BitsFromTo(c0 & 63, 63), last = BitsFromTo(0, c1 & 63);
  for (int32_t r = r0; r <= r1; r++, line += words) {
    line[w0] |= first;
    for (int32_t k = w0 + 1; k < w1; k++) line[k] = ~(uint64_t)0;
    line[w1] |= last;
  }
}

static void TouchAll(CellMap* m) {
  if (m->columns > 0 && m->rows > 0) TouchCells(m, 0, 0, m->columns - 1, m->rows - 1);
}

// The cells over a framebuffer of the given size, every one touched (this
// allocates).
static CellMap CellsFor(int32_t width, int32_t height) {
  CellMap m;
  m.columns = CellsOver(width);
  m.rows = CellsOver(height);
  m.words = (m.columns + 63) / 64;
  m.bits.assign((size_t)m.words * (size_t)m.rows, 0);
  TouchAll(&m);
  return m;
}

static Framebuffer raster = {640, 480, std::vector<uint8_t>(640 * 480)};
static CellMap touched = CellsFor(640, 480);
static Surface surface;
DrawCounts rasterDrawCounts;

void SetRasterSize(int32_t width, int32_t height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  raster.width = width;
  raster.height = height;
  raster.pixels.assign((size_t)width * (size_t)height, 0);
  touched = CellsFor(width, height);
}

int32_t RasterCellColumns() { return touched.columns; }
int32_t RasterCellRows() { return touched.rows; }
int32_t RasterCellWords() { return touched.words; }
uint64_t* RasterTouchedCells() { return touched.bits.data(); }
void TouchWholeRaster() { TouchAll(&touched); }

// Marks the cells of a box of pixels, its corners inclusive, clipped to
// the framebuffer (which must not be empty).
static void TouchBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (x1 < 0 || y1 < 0 || x0 >= raster.width || y0 >= raster.height) return;
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 >= raster.width) x1 = raster.width - 1;
  if (y1 >= raster.height) y1 = raster.height - 1;
  TouchCells(&touched, x0 >> RASTER_CELL_SHIFT, y0 >> RASTER_CELL_SHIFT, x1 >> RASTER_CELL_SHIFT,
             y1 >> RASTER_CELL_SHIFT);
}

int32_t RasterWidth() { return raster.width; }
int32_t RasterHeight() { return raster.height; }
const uint8_t* RasterPixels() { return raster.pixels.data(); }

uint8_t RasterPixel(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= raster.width || y >= raster.height) return 0;
  return raster.pixels[(size_t)y * (size_t)raster.width + (size_t)x];
}

Surface* RasterSurface() { return &surface; }

void ClearRaster() {
  memset(raster.pixels.data(), 0, raster.pixels.size());
  TouchWholeRaster();
}

// The palette is applied when the framebuffer is shown.
void RealizeGamePalette(Surface*) {}

static int32_t Magnitude(int32_t v) { return v < 0 ? -v : v; }

// floor(a / b) for b > 0.
static int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Logical to device, rounded to the nearest pixel as GDI does.
static int32_t MapAxis(int32_t logical, int32_t view, int32_t origin, int32_t extent) {
  int64_t e = extent < 0 ? -(int64_t)extent : extent;
  int64_t v = extent < 0 ? -(int64_t)view : view;
  return (int32_t)FloorDiv(2 * ((int64_t)logical * v + (int64_t)origin * e) + e, 2 * e);
}

// The quick form of MapAxis. For 0 <= t < 2^31 and a divisor d of L bits,
// floor(t / d) = (t * c) >> (31 + L) with c = ceil(2^(31 + L) / d): the
// product overshoots t / d by less than 1 / d, which never reaches the next
// whole number, and c <= 2^32 keeps it within 64 bits. Adding bias * d to
// the numerator adds exactly bias to the floor. The bounds on view, origin
// and extent keep every product far inside 64 bits, so the exact division
// gives the same value wherever it is used.
enum { AXIS_LIMIT = 1 << 24, EXTENT_LIMIT = 1 << 29, QUICK_BITS = 31 };

static void PrepareAxis(AxisMapping* m, int32_t view, int32_t origin, int32_t extent) {
  int64_t e = extent < 0 ? -(int64_t)extent : extent;
  int64_t v = extent < 0 ? -(int64_t)view : view;
  m->usable = e > 0 && e <= EXTENT_LIMIT && v >= -AXIS_LIMIT && v <= AXIS_LIMIT &&
              origin >= -AXIS_LIMIT && origin <= AXIS_LIMIT;
  if (!m->usable) return;
  int64_t divisor = 2 * e;
  int bits = 0;  // the fewest with 2^bits >= divisor, found by halving steps
  for (int step = 16; step; step /= 2)
    if (((int64_t)1 << (bits + step)) < divisor) bits += step;
  if (((int64_t)1 << bits) < divisor) bits++;
  m->twiceView = 2 * v;
  m->shift = QUICK_BITS + bits;
  m->inverse = ((uint64_t)1 << m->shift) / (uint64_t)divisor;
  if (m->inverse * (uint64_t)divisor != (uint64_t)1 << m->shift) m->inverse++;
  // floor(2^30 / divisor) by the inverse itself: 2^30 is one of the t above.
  m->bias = (int64_t)(((uint64_t)1 << (QUICK_BITS - 1)) * m->inverse >> m->shift) - origin;
  m->start = 2 * (int64_t)origin * e + e + m->bias * divisor;
}

static inline int32_t MapPoint(const AxisMapping& m, int32_t logical, int32_t view,
                               int32_t origin, int32_t extent) {
  if (m.usable) {
    uint64_t t = (uint64_t)(logical * m.twiceView + m.start);
    if (t < (uint64_t)1 << QUICK_BITS)
      return (int32_t)((int64_t)((t * m.inverse) >> m.shift) - m.bias);
  }
  return MapAxis(logical, view, origin, extent);
}

static inline int32_t MapX(const Surface* s, int32_t x) {
  return MapPoint(s->mapX, x, s->viewX, s->originX, s->extent);
}
static inline int32_t MapY(const Surface* s, int32_t y) {
  return MapPoint(s->mapY, y, s->viewY, s->originY, s->extent);
}

void SetIsotropicView(Surface* s, int32_t extent, int32_t viewX, int32_t viewY, int32_t originX,
                      int32_t originY) {
  // Zero extents are refused by the platform; nothing can show then.
  s->visible = extent != 0 && viewX != 0 && viewY != 0 && raster.width > 0 && raster.height > 0;
  // Square pixels: the larger viewport extent shrinks to the smaller one.
  if (Magnitude(viewX) > Magnitude(viewY))
    viewX = viewX < 0 ? -Magnitude(viewY) : Magnitude(viewY);
  else
    viewY = viewY < 0 ? -Magnitude(viewX) : Magnitude(viewX);
  // Every frame sets the same mapping: its divisions are made only when it
  // changes.
  if (s->prepared && s->extent == extent && s->viewX == viewX && s->viewY == viewY &&
      s->originX == originX && s->originY == originY)
    return;
  s->extent = extent;
  s->viewX = viewX;
  s->viewY = viewY;
  s->originX = originX;
  s->originY = originY;
  PrepareAxis(&s->mapX, viewX, originX, extent);
  PrepareAxis(&s->mapY, viewY, originY, extent);
  s->prepared = 1;
}

void SelectPen(Surface* s, int color) {
  s->pen = (uint8_t)(color & 15);
  rasterDrawCounts.penSelections++;
}

static void Plot(int32_t x, int32_t y, uint8_t color) {
  if (x < 0 || y < 0 || x >= raster.width || y >= raster.height) return;
  raster.pixels[(size_t)y * (size_t)raster.width + (size_t)x] = color;
}

// Bresenham from the pixel at p by (dx, dy), the end point left out, for a
// segment whose ends both lie in the client (rows w bytes apart): no pixel
// needs a bounds test. Returns the end point's pixel. It draws the pixels
// of the loop in Segment below. When |dx| >= |dy| the test for an x step
// there always holds (2 * err > -dy is true at the start and stays true
// after either update), so x steps every time; when |dy| > |dx|, likewise
// y. What is left is the test for the minor step, kept here as
// u = 2 * err - dx (x major) or -(2 * err + dy) (y major): the minor step
// is taken while u < 0. A row, a column or a diagonal needs no test. On a
// long segment the minor steps come in a pattern that the processor's
// branch prediction learns, and a branch costs least; on a short one they
// would be guessed wrong, and the sign bit of u, as a mask, picks the
// updates instead.
enum { LONG_SEGMENT = 16 };

static inline uint8_t* InsideSegment(uint8_t* p, int64_t w, int64_t dx, int64_t dy,
                                     uint8_t color) {
  int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -w : w;
  int xMajor = ax >= ay;
  int64_t major = xMajor ? ax : ay, minor = xMajor ? ay : ax;
  int64_t majorStep = xMajor ? sx : sy, minorStep = xMajor ? sy : sx;
  if (minor == 0 || minor == major) {  // along a row, a column or a diagonal
    int64_t step = minor ? majorStep + minorStep : majorStep;
    for (int64_t i = 0; i < major; i++, p += step) *p = color;
    return p;
  }
  int64_t u = major - 2 * minor;
  if (major >= LONG_SEGMENT) {
    for (int64_t i = 0; i < major; i++) {
      *p = color;
      p += majorStep;
      if (u < 0) {
        p += minorStep;
        u += 2 * major;
      }
      u -= 2 * minor;
    }
    return p;
  }
  for (int64_t i = 0; i < major; i++) {
    *p = color;
    int64_t takeMinor = -(int64_t)(u < 0);  // all ones or none
    p += majorStep + (minorStep & takeMinor);
    u = u - 2 * minor + (2 * major & takeMinor);
  }
  return p;
}

// Any segment: none when it lies wholly beyond one edge, each pixel tested
// against the client when it crosses an edge.
static void Segment(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t color) {
  int32_t w = raster.width, h = raster.height;
  if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= w && x1 >= w) || (y0 >= h && y1 >= h))
    return;
  int inside = x0 >= 0 && x0 < w && x1 >= 0 && x1 < w && y0 >= 0 && y0 < h && y1 >= 0 && y1 < h;
  if (inside) {
    InsideSegment(raster.pixels.data() + (size_t)y0 * (size_t)w + (size_t)x0, w,
                  (int64_t)x1 - x0, (int64_t)y1 - y0, color);
    return;
  }
  int64_t dx64 = x1 > x0 ? (int64_t)x1 - x0 : (int64_t)x0 - x1;
  int64_t dy64 = y1 > y0 ? (int64_t)y1 - y0 : (int64_t)y0 - y1;
  int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int64_t err = dx64 - dy64, steps = dx64 > dy64 ? dx64 : dy64;
  for (int64_t i = 0; i < steps; i++) {
    Plot(x0, y0, color);
    int64_t e2 = 2 * err;
    if (e2 > -dy64) err -= dy64, x0 += sx;
    if (e2 < dx64) err += dx64, y0 += sy;
  }
}

// The drawing itself, apart from DrawPolyline so that a call on an empty
// client returns at once (with no jump: most calls of a simulation on an
// empty client are that). The points are mapped first, a piece of the
// polyline at a time, into locals: the compiler must assume that every
// pixel written may change anything reachable through a pointer. Every
// pixel of a segment lies in the box of its ends, so the box of a piece's
// points covers the piece: when it lies in the client no segment needs a
// test, when it lies beyond an edge there is nothing to draw, and its
// cells are the ones marked.
enum { PIECE_POINTS = 32 };

static void DrawPiece(const Surface* s, const ScreenPoint* points, int count) {
  int32_t xs[PIECE_POINTS], ys[PIECE_POINTS];
  const AxisMapping mapX = s->mapX, mapY = s->mapY;
  int32_t left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
  for (int i = 0; i < count; i++) {
    int32_t x = MapPoint(mapX, points[i].x, s->viewX, s->originX, s->extent);
    int32_t y = MapPoint(mapY, points[i].y, s->viewY, s->originY, s->extent);
    xs[i] = x;
    ys[i] = y;
    left = x < left ? x : left;
    right = x > right ? x : right;
    top = y < top ? y : top;
    bottom = y > bottom ? y : bottom;
  }
  const int32_t w = raster.width, h = raster.height;
  if (right < 0 || bottom < 0 || left >= w || top >= h) return;
  const uint8_t color = s->pen;
  uint8_t* const pixels = raster.pixels.data();
  if (left >= 0 && top >= 0 && right < w && bottom < h) {
    for (int i = 1; i < count; i++)
      InsideSegment(pixels + (size_t)ys[i - 1] * (size_t)w + (size_t)xs[i - 1], w,
                    (int64_t)xs[i] - xs[i - 1], (int64_t)ys[i] - ys[i - 1], color);
  } else {
    for (int i = 1; i < count; i++) Segment(xs[i - 1], ys[i - 1], xs[i], ys[i], color);
  }
  TouchBox(left, top, right, bottom);
}

[[gnu::noinline]] static void DrawVisiblePolyline(const Surface* s, const ScreenPoint* points,
                                                  int count) {
  for (int first = 0; first + 1 < count; first += PIECE_POINTS - 1) {
    int n = count - first < PIECE_POINTS ? count - first : PIECE_POINTS;
    DrawPiece(s, points + first, n);
  }
}

void DrawPolyline(Surface* s, const ScreenPoint* points, int count) {
  rasterDrawCounts.polylines++;
  if (s->visible) DrawVisiblePolyline(s, points, count);
}

// Apart from DrawPixel for the same reason.
[[gnu::noinline]] static void DrawVisiblePixel(const Surface* s, ScreenPoint point, int color) {
  int32_t x = MapX(s, point.x), y = MapY(s, point.y);
  if (x < 0 || y < 0 || x >= raster.width || y >= raster.height) return;
  raster.pixels[(size_t)y * (size_t)raster.width + (size_t)x] = (uint8_t)(color & 15);
  int32_t column = x >> RASTER_CELL_SHIFT;
  touched.bits[(size_t)(y >> RASTER_CELL_SHIFT) * (size_t)touched.words + (size_t)(column >> 6)] |=
      (uint64_t)1 << (column & 63);
}

void DrawPixel(Surface* s, ScreenPoint point, int color) {
  rasterDrawCounts.pixels++;
  if (s->visible) DrawVisiblePixel(s, point, color);
}

