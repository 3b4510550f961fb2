// The headless platform: a framebuffer of palette indices with the same
// isotropic mapping as GDI, lines that leave out their last point, a key
// table, a virtual clock with its timers, and settings held in memory.
#include <stdio.h>
#include <string.h>

#include <vector>

#include "display/graphics.h"
#include "display/headless.h"

// Stands in for a window system with one static window and one static surface. SetIsotropicView
// stores a mapping in the surface; the drawing calls then turn logical points into pixels through
// it and write palette indices to the framebuffer. Keys and time change only when the driving code
// sets them. Timers merely record when they fall due, so the driver has to ask for due ones and
// deliver them itself.
struct GameWindow {
  int32_t width, height;
  char title[64];
  int minimized;
};

struct Surface {
  int32_t extent;        // window extent, both axes
  int32_t viewX, viewY;  // viewport extents after the isotropic fix
  int32_t originX, originY;
  uint8_t pen;
  int visible;           // 0 for an empty client or a rejected mapping
};

static GameWindow window = {640, 480, "Korvanix", 0};
static Surface surface;
// One byte per pixel, rows from the top without padding. Its size must equal width times height of
// the window, because the fast line path writes without checking the buffer.
static std::vector<uint8_t> framebuffer(640 * 480);
static uint8_t keys[256];
static uint32_t tickBase;
static uint64_t now;
DrawCounts headlessDrawCounts;

enum { TIMER_SLOTS = 8 };
struct HeadlessTimer {
  int running;
  // Absolute virtual time in milliseconds, comparable with now.
  uint64_t due;
};
static HeadlessTimer timers[TIMER_SLOTS];

GameWindow* HeadlessWindow() { return &window; }

void SetHeadlessClient(int32_t width, int32_t height) {
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  window.width = width;
  window.height = height;
  // Reallocates and blanks the picture, so a pointer taken earlier from HeadlessFramebuffer may no
  // longer be valid.
  framebuffer.assign((size_t)width * (size_t)height, 0);
}

int32_t HeadlessClientWidth() { return window.width; }
int32_t HeadlessClientHeight() { return window.height; }
const uint8_t* HeadlessFramebuffer() { return framebuffer.data(); }

uint8_t HeadlessPixel(int32_t x, int32_t y) {
  // Outside the client reads as 0, the same as background.
  if (x < 0 || y < 0 || x >= window.width || y >= window.height) return 0;
  return framebuffer[(size_t)y * (size_t)window.width + (size_t)x];
}

void GetClientSize(GameWindow* w, int32_t* width, int32_t* height) {
  *width = w->width;
  *height = w->height;
}

Surface* OpenClientSurface(GameWindow*) { return &surface; }
void CloseSurface(GameWindow*, Surface*) {}

static int32_t Magnitude(int32_t v) { return v < 0 ? -v : v; }

// The signs of the viewport extents survive the shrinking, since they give each axis its
// direction: 640 by -480 becomes 480 by -480.
void SetIsotropicView(Surface* s, int32_t extent, int32_t viewX, int32_t viewY, int32_t originX,
                      int32_t originY) {
  // Zero extents are refused by the platform; nothing can show then.
  s->visible = extent != 0 && viewX != 0 && viewY != 0 && window.width > 0 && window.height > 0;
  // Square pixels: the larger viewport extent shrinks to the smaller one.
  if (Magnitude(viewX) > Magnitude(viewY))
    viewX = viewX < 0 ? -Magnitude(viewY) : Magnitude(viewY);
  else
    viewY = viewY < 0 ? -Magnitude(viewX) : Magnitude(viewX);
  s->extent = extent;
  s->viewX = viewX;
  s->viewY = viewY;
  s->originX = originX;
  s->originY = originY;
}

void RealizeGamePalette(Surface*) {}

void SelectPen(Surface* s, int color) {
  // Keeps the index within the 16 palette entries.
  s->pen = (uint8_t)(color & 15);
  headlessDrawCounts.penSelections++;
}

// floor(a / b) for b > 0.
static int64_t FloorDiv(int64_t a, int64_t b) {
  // C++ division truncates towards zero, so a negative inexact quotient needs one less: -7 / 2
  // gives -3 and is corrected to -4.
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Logical to device, rounded to the nearest pixel as GDI does.
static int32_t MapAxis(int32_t logical, int32_t view, int32_t origin, int32_t extent) {
  // A negative extent flips the sign of both extent and view, which leaves the ratio alone and
  // gives FloorDiv its positive divisor.
  int64_t e = extent < 0 ? -(int64_t)extent : extent;
  int64_t v = extent < 0 ? -(int64_t)view : view;
  // Adds half a pixel before the floor, all scaled by 2 * e to stay in integers. With extent
  // 24000, view 480 and origin 240, logical 25 lies at 240.5 and maps to 241, while -25 lies at
  // 239.5 and maps to 240.
  return (int32_t)FloorDiv(2 * ((int64_t)logical * v + (int64_t)origin * e) + e, 2 * e);
}

static void Plot(int32_t x, int32_t y, uint8_t color) {
  if (x < 0 || y < 0 || x >= window.width || y >= window.height) return;
  framebuffer[(size_t)y * (size_t)window.width + (size_t)x] = color;
}

// Bresenham from (x0, y0) towards (x1, y1), the end point left out. A
// segment wholly inside the client skips the per-pixel bounds test.
static void Segment(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t color) {
  int32_t w = window.width, h = window.height;
  // With both ends beyond the same edge, no pixel can fall inside.
  if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 >= w && x1 >= w) || (y0 >= h && y1 >= h))
    return;
  // Widened first, as the difference of two 32-bit coordinates can overflow 32 bits.
  int64_t dx64 = x1 > x0 ? (int64_t)x1 - x0 : (int64_t)x0 - x1;
  int64_t dy64 = y1 > y0 ? (int64_t)y1 - y0 : (int64_t)y0 - y1;
  int inside = x0 >= 0 && x0 < w && x1 >= 0 && x1 < w && y0 >= 0 && y0 < h && y1 >= 0 && y1 < h;
  // The length limit keeps 2 * err within 32 bits on the fast path.
  if (!inside || dx64 > 0x3fffffff || dy64 > 0x3fffffff) {
    // Slow path for segments that leave the client.
    int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // As many steps as the longer axis has, each plotting before it moves, so the end point is
    // never plotted. From (0, 0) to (3, 1) the pixels are (0, 0), (1, 0) and (2, 1). Equal ends
    // give no steps and draw nothing.
    int64_t err = dx64 - dy64, steps = dx64 > dy64 ? dx64 : dy64;
    for (int64_t i = 0; i < steps; i++) {
      Plot(x0, y0, color);
      int64_t e2 = 2 * err;
      if (e2 > -dy64) err -= dy64, x0 += sx;
      if (e2 < dx64) err += dx64, y0 += sy;
    }
    return;
  }
  int32_t dx = (int32_t)dx64, dy = (int32_t)dy64;
  int32_t sx = x0 < x1 ? 1 : -1;
  // A vertical step is a whole row of the framebuffer, since p is moved instead of x and y. After
  // the last step p rests on the end pixel, which is still inside the buffer.
  int32_t sy = y0 < y1 ? w : -w;
  uint8_t* p = framebuffer.data() + (size_t)y0 * (size_t)w + (size_t)x0;
  int32_t err = dx - dy, steps = dx > dy ? dx : dy;
  for (int32_t i = 0; i < steps; i++) {
    *p = color;
    int32_t e2 = 2 * err;
    if (e2 > -dy) err -= dy, p += sx;
    if (e2 < dx) err += dx, p += sy;
  }
}

void DrawPolyline(Surface* s, const ScreenPoint* points, int count) {
  // Counted before the visibility test, so an empty client reports the same number of calls as a
  // visible one.
  headlessDrawCounts.polylines++;
  if (!s->visible || count < 2) return;
  int32_t px = MapAxis(points[0].x, s->viewX, s->originX, s->extent);
  int32_t py = MapAxis(points[0].y, s->viewY, s->originY, s->extent);
  for (int i = 1; i < count; i++) {
    int32_t nx = MapAxis(points[i].x, s->viewX, s->originX, s->extent);
    int32_t ny = MapAxis(points[i].y, s->viewY, s->originY, s->extent);
    Segment(px, py, nx, ny, s->pen);
    // Each mapped end becomes the next start, so every point is mapped once and a joint is plotted
    // by the segment that leaves it.
    px = nx;
    py = ny;
  }
}

void DrawPixel(Surface* s, ScreenPoint point, int color) {
  headlessDrawCounts.pixels++;
  if (!s->visible) return;
  Plot(MapAxis(point.x, s->viewX, s->originX, s->extent),
       MapAxis(point.y, s->viewY, s->originY, s->extent), (uint8_t)(color & 15));
}

void ClearClientToBlack(GameWindow*) { memset(framebuffer.data(), 0, framebuffer.size()); }

// No caption bar: the status line lives only in its cache.
void DrawStatusTiles(GameWindow*, const StatusTile*, int) {}

int KeyIsDown(int virtualKey) { return virtualKey >= 0 && virtualKey < 256 && keys[virtualKey]; }
void SetKeyDown(int virtualKey, int down) {
  if (virtualKey >= 0 && virtualKey < 256) keys[virtualKey] = down ? 1 : 0;
}
void ReleaseAllKeys() { memset(keys, 0, sizeof keys); }

// Wraps around at 32 bits.
uint32_t MillisecondTicks() { return tickBase + (uint32_t)now; }
void SetHeadlessTickBase(uint32_t base) { tickBase = base; }
void SetHeadlessTime(uint64_t nowMs) { now = nowMs; }
uint64_t HeadlessTime() { return now; }

void StartTimer(GameWindow*, int id, uint32_t periodMs) {
  if (id < 0 || id >= TIMER_SLOTS) return;
  timers[id].running = 1;
  // Overwriting the due time is what restarts the period of a timer already running.
  timers[id].due = now + periodMs;
}

void StopTimer(GameWindow*, int id) {
  if (id >= 0 && id < TIMER_SLOTS) timers[id].running = 0;
}

int HeadlessTimerRunning(int id) { return id >= 0 && id < TIMER_SLOTS && timers[id].running; }
uint64_t HeadlessTimerDue(int id) { return HeadlessTimerRunning(id) ? timers[id].due : 0; }

// Picks the earliest overdue timer with an id of 2 or more, the lowest id on a tie, or 0 for none.
// At time 100, with timer 2 due at 90 and timer 3 at 80, it returns 3. The timer stays running, so
// the caller must stop or restart it before asking again.
int NextDueBannerTimer() {
  int best = 0;
  for (int id = 2; id < TIMER_SLOTS; id++) {
    if (!timers[id].running || timers[id].due > now) continue;
    if (!best || timers[id].due < timers[best].due) best = id;
  }
  return best;
}

void SetWindowTitle(GameWindow* w, const char* title) {
  // Cuts a longer title to 63 characters and always terminates it.
  snprintf(w->title, sizeof w->title, "%s", title);
}
void ShowMinimizedNoActivate(GameWindow* w) { w->minimized = 1; }
void RestoreWindow(GameWindow* w) { w->minimized = 0; }
void InvalidateClient(GameWindow*) {}
int WindowIsMinimized(GameWindow* w) { return w->minimized; }
const char* HeadlessWindowTitle() { return window.title; }
int HeadlessWindowMinimized() { return window.minimized; }

// The palette, pens and tiles: the default colours; nothing else to make.
int LoadPalette() {
  memcpy(paletteColors, defaultColors, sizeof paletteColors);
  return 1;
}
int CreatePens() { return 1; }
int LoadTiles() { return 1; }
void FreeGraphics() {}

// Writes the low bytes first, whatever the byte order of the machine.
static void PutLittle(uint8_t* p, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; i++) p[i] = (uint8_t)(v >> (8 * i));
}

int WriteHeadlessBmp(const char* path) {
  FILE* file = fopen(path, "wb");
  if (!file) return 0;
  // BMP rows are padded to a multiple of four bytes: a width of 642 takes 644.
  uint32_t rowBytes = ((uint32_t)window.width + 3u) & ~3u;
  uint32_t imageBytes = rowBytes * (uint32_t)window.height;
  // The pixels follow the file header, the info header and 16 colour entries of four bytes, 118
  // bytes in all.
  uint32_t offset = 14 + 40 + 16 * 4;
  uint8_t header[14 + 40 + 16 * 4] = {'B', 'M'};
  PutLittle(header + 2, offset + imageBytes, 4);
  PutLittle(header + 10, offset, 4);
  PutLittle(header + 14, 40, 4);
  PutLittle(header + 18, (uint32_t)window.width, 4);
  PutLittle(header + 22, (uint32_t)window.height, 4);
  PutLittle(header + 26, 1, 2);
  PutLittle(header + 28, 8, 2);
  PutLittle(header + 34, imageBytes, 4);
  PutLittle(header + 38, 2835, 4);
  PutLittle(header + 42, 2835, 4);
  PutLittle(header + 46, 16, 4);
  for (int i = 0; i < 16; i++) {
    uint8_t* entry = header + 54 + 4 * i;
    // Colour entries are stored blue, green, red, with the fourth byte left zero.
    entry[0] = paletteColors[i].b;
    entry[1] = paletteColors[i].g;
    entry[2] = paletteColors[i].r;
  }
  int ok = fwrite(header, sizeof header, 1, file) == 1;
  std::vector<uint8_t> row(rowBytes, 0);
  // A positive height in the header means bottom row first, so the framebuffer is written from its
  // last row up.
  for (int32_t y = window.height - 1; ok && y >= 0; y--) {
    memcpy(row.data(), framebuffer.data() + (size_t)y * (size_t)window.width, (size_t)window.width);
    ok = fwrite(row.data(), 1, rowBytes, file) == rowBytes;
  }
  // Closes the file even after a failed write, and a failure to flush the last bytes also counts.
  return fclose(file) == 0 && ok;
}
