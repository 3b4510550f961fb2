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

// The touched cells: columns x rows bytes over the framebuffer, the last
// column and row cut short where the size is no multiple of a cell.
namespace {
struct CellMap {
  int32_t columns, rows;
  std::vector<uint8_t> cells;
};
}  // namespace

static Framebuffer raster = {640, 480, std::vector<uint8_t>(640 * 480)};
static CellMap touched = {640 / RASTER_CELL, 480 / RASTER_CELL,
                          std::vector<uint8_t>(640 / RASTER_CELL * 480 / RASTER_CELL, 1)};
static Surface surface;
DrawCounts rasterDrawCounts;

static int32_t CellsOver(int32_t pixels) { return (pixels + RASTER_CELL - 1) >> RASTER_CELL_SHIFT; }

void SetRasterSize(int32_t width, int32_t height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  raster.width = width;
  raster.height = height;
  raster.pixels.assign((size_t)width * (size_t)height, 0);
  touched.columns = CellsOver(width);
  touched.rows = CellsOver(height);
  touched.cells.assign((size_t)touched.columns * (size_t)touched.rows, 1);
}

int32_t RasterCellColumns() { return touched.columns; }
int32_t RasterCellRows() { return touched.rows; }
uint8_t* RasterTouchedCells() { return touched.cells.data(); }
void TouchWholeRaster() { memset(touched.cells.data(), 1, touched.cells.size()); }

// Marks the cells of a box of pixels, its corners inclusive, clipped to
// the framebuffer (which must not be empty).
static void TouchBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (x1 < 0 || y1 < 0 || x0 >= raster.width || y0 >= raster.height) return;
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 >= raster.width) x1 = raster.width - 1;
  if (y1 >= raster.height) y1 = raster.height - 1;
  int32_t c0 = x0 >> RASTER_CELL_SHIFT, c1 = x1 >> RASTER_CELL_SHIFT;
  int32_t r1 = y1 >> RASTER_CELL_SHIFT;
  uint8_t* line = touched.cells.data() + (size_t)(y0 >> RASTER_CELL_SHIFT) * (size_t)touched.columns;
  for (int32_t r = y0 >> RASTER_CELL_SHIFT; r <= r1; r++, line += touched.columns)
    for (int32_t c = c0; c <= c1; c++) line[c] = 1;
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

// Bresenham from (x0, y0) towards (x1, y1), the end point left out, for a
// segment whose ends both lie in the client: no pixel needs a bounds test.
// It draws the pixels of the loop in Segment below. When dx >= dy the test
// for an x step there always holds (2 * err > -dy is true at the start and
// stays true after either update), so x steps every time; when dy > dx,
// likewise y. What is left is the test for the minor step, kept here as
// u = 2 * err - dx (x major) or -(2 * err + dy) (y major): the minor step is
// taken while u < 0, and its sign bit, as a mask, picks the updates without
// a branch.
static inline void InsideSegment(uint8_t* pixels, int32_t w, int32_t x0, int32_t y0, int32_t x1,
                                 int32_t y1, uint8_t color) {
  int64_t dx = x1 > x0 ? (int64_t)x1 - x0 : (int64_t)x0 - x1;
  int64_t dy = y1 > y0 ? (int64_t)y1 - y0 : (int64_t)y0 - y1;
  int64_t sx = x0 < x1 ? 1 : -1;
  int64_t sy = y0 < y1 ? w : -w;
  int xMajor = dx >= dy;
  int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  int64_t majorStep = xMajor ? sx : sy, minorStep = xMajor ? sy : sx;
  uint8_t* p = pixels + (size_t)y0 * (size_t)w + (size_t)x0;
  int64_t u = major - 2 * minor;
  for (int64_t i = 0; i < major; i++) {
    *p = color;
    int64_t takeMinor = -(int64_t)(u < 0);  // all ones or none
    u += (2 * major & takeMinor) - 2 * minor;
    p += majorStep + (minorStep & takeMinor);
  }
}

// Any segment: none when it lies wholly beyond one edge, each pixel tested
// against the client when it crosses an edge.
static void Segment(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t color) {
  int32_t w = raster.width, h = raster.height;
  if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= w && x1 >= w) || (y0 >= h && y1 >= h))
    return;
  int inside = x0 >= 0 && x0 < w && x1 >= 0 && x1 < w && y0 >= 0 && y0 < h && y1 >= 0 && y1 < h;
  if (inside) {
    InsideSegment(raster.pixels.data(), w, x0, y0, x1, y1, color);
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
// empty client are that). The mapping and the client are copied into
// locals: the compiler must assume that every pixel written may change
// anything reachable through a pointer. Every pixel of a segment lies in
// the box of its ends, so the box of all the points covers the polyline.
[[gnu::noinline]] static void DrawVisiblePolyline(const Surface* s, const ScreenPoint* points,
                                                  int count) {
  if (count < 2) return;
  const AxisMapping mapX = s->mapX, mapY = s->mapY;
  const int32_t extent = s->extent, viewX = s->viewX, viewY = s->viewY;
  const int32_t originX = s->originX, originY = s->originY;
  const uint32_t w = (uint32_t)raster.width, h = (uint32_t)raster.height;
  uint8_t* const pixels = raster.pixels.data();
  const uint8_t color = s->pen;
  int32_t px = MapPoint(mapX, points[0].x, viewX, originX, extent);
  int32_t py = MapPoint(mapY, points[0].y, viewY, originY, extent);
  int in = (uint32_t)px < w && (uint32_t)py < h;
  int32_t left = px, right = px, top = py, bottom = py;
  for (int i = 1; i < count; i++) {
    int32_t nx = MapPoint(mapX, points[i].x, viewX, originX, extent);
    int32_t ny = MapPoint(mapY, points[i].y, viewY, originY, extent);
    left = nx < left ? nx : left;
    right = nx > right ? nx : right;
    top = ny < top ? ny : top;
    bottom = ny > bottom ? ny : bottom;
    int nextIn = (uint32_t)nx < w && (uint32_t)ny < h;
    if (in && nextIn)
      InsideSegment(pixels, (int32_t)w, px, py, nx, ny, color);
    else
      Segment(px, py, nx, ny, color);
    px = nx;
    py = ny;
    in = nextIn;
  }
  TouchBox(left, top, right, bottom);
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
  touched.cells[(size_t)(y >> RASTER_CELL_SHIFT) * (size_t)touched.columns +
                (size_t)(x >> RASTER_CELL_SHIFT)] = 1;
}

void DrawPixel(Surface* s, ScreenPoint point, int color) {
  rasterDrawCounts.pixels++;
  if (s->visible) DrawVisiblePixel(s, point, color);
}

