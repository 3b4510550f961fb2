// Proof that the game draws through GDI as it means to: the ship outline put
// through StepObject onto a 640 x 480 memory surface with the frame's own
// view mapping lands where the world says, is erased exactly when it moves
// or ends, and every palette index reads back as its colour; the mapping
// that a DC keeps from frame to frame draws exactly as one set afresh; the
// drawing held and drawn by pen leaves every pixel as the calls drawn one
// by one do. Also the game's MulDiv against the kernel's.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <vector>

#include "display/palette.h"
#include "shell/settings.h"
#include "hosts/win32/graphics.h"
#include "hosts/win32/held_drawing.h"
#include "tests/wine/check.h"
#include "tests/wine/memory_dc.h"
#include "tests/wine/muldiv_cases.h"
#include "world/motion.h"
#include "world/object.h"
#include "world/play.h"

enum { WIDTH = 640, HEIGHT = 480 };

static uint32_t* pixels;  // top-down 0x00RRGGBB rows of the memory surface

// A memory DC over a 32-bit top-down DIB of WIDTH x HEIGHT; sets *bits.
static HDC MakeMemoryDc(uint32_t** bits) { return MakeMemoryDc(WIDTH, HEIGHT, bits); }

// The memory DC that the checks below draw on.
static HDC MakeMemorySurface() { return MakeMemoryDc(&pixels); }

// Draws what the drawing calls hold, as a frame's closing surface does,
// and has GDI finish.
static void ShowDrawn() {
  DrawHeld();
  GdiFlush();
}

// Outlines and pixels across the whole field and beyond its edges, in
// several colours.
static void DrawTestScene(Surface* surface, int32_t scale) {
  const ScreenPoint outline[] = {{-scale, -scale}, {scale, -scale}, {scale, scale},
                                 {-scale, scale},  {-scale, -scale}, {scale, scale},
                                 {scale + 900, -scale - 700}, {-37, 5001}, {1, -1}};
  for (int color = 1; color < 16; color += 7) {
    SelectPen(surface, color);
    ScreenPoint moved[9];
    for (int i = 0; i < 9; i++) moved[i] = {outline[i].x / color, outline[i].y * color / 8};
    DrawPolyline(surface, moved, 9);
    for (int i = 0; i < 9; i++) DrawPixel(surface, {moved[i].y / 3, moved[i].x / 2}, color + 1);
  }
  ShowDrawn();
}

// One DC goes from view to view as the window's own DC does when the
// client or the field size changes, with a fill in device units (as the
// background erase and the size keys' clearing do) between them; each view
// must draw exactly what a fresh DC given that view once draws.
static void CheckKeptMapping() {
  struct View {
    int32_t scale, width, height;
  };
  const View views[] = {{12288, 640, 480}, {4096, 640, 480}, {20480, 300, 480},
                        {20480, 300, 480}, {12288, 640, 200}, {12288, 640, 480}};
  uint32_t* keptBits = nullptr;
  HDC kept = MakeMemoryDc(&keptBits);
  int same = 1, filled = 1, lit = 1, back = 1;
  for (const View& v : views) {
    uint32_t* freshBits = nullptr;
    HDC fresh = MakeMemoryDc(&freshBits);
    if (!kept || !fresh) {
      same = 0;
      break;
    }
    Surface* surfaces[] = {reinterpret_cast<Surface*>(kept), reinterpret_cast<Surface*>(fresh)};
    for (Surface* surface : surfaces) {
      SetIsotropicView(surface, v.scale, v.width / 2, -(v.height / 2), v.width / 2, v.height / 2);
      RealizeGamePalette(surface);
      DrawTestScene(surface, v.scale);
    }
    same = same && memcmp(keptBits, freshBits, WIDTH * HEIGHT * 4) == 0;
    int drawn = 0;
    for (int i = 0; i < WIDTH * HEIGHT; i++) drawn += (freshBits[i] & 0xffffff) != 0;
    lit = lit && drawn > 500;
    int saved = UseDeviceUnits(kept);
    RECT all = {0, 0, WIDTH, HEIGHT};
    FillRect(kept, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    RestoreDeviceUnits(kept, saved);
    GdiFlush();
    for (int i = 0; i < WIDTH * HEIGHT; i++) filled = filled && (keptBits[i] & 0xffffff) == 0;
    POINT a[2] = {{-v.scale, v.scale}, {777, -5}}, b[2] = {a[0], a[1]};
    LPtoDP(kept, a, 2);
    LPtoDP(fresh, b, 2);
    back = back && memcmp(a, b, sizeof a) == 0;
    DeleteDC(fresh);
  }
  CHECK(lit, "the test scene lights pixels in every view");
  CHECK(same, "a mapping kept in the DC and changed with the field draws as one set afresh");
  CHECK(filled, "a fill in device units on it covers the whole client");
  CHECK(back, "and the view mapping is back after it");
  if (kept) DeleteDC(kept);
}

// The mapping of BeginDraw for a 640 x 480 client.
static Surface* BeginMemoryDraw(HDC memory) {
  Surface* surface = reinterpret_cast<Surface*>(memory);
  SetIsotropicView(surface, fieldScale, WIDTH / 2, -(HEIGHT / 2), WIDTH / 2, HEIGHT / 2);
  RealizeGamePalette(surface);
  GdiFlush();
  return surface;
}

static uint32_t RgbOf(Rgb c) { return ((uint32_t)c.r << 16) | ((uint32_t)c.g << 8) | c.b; }
static uint32_t Pixel(int x, int y) { return pixels[y * WIDTH + x] & 0xffffff; }

static int CountColor(uint32_t rgb) {
  int n = 0;
  for (int i = 0; i < WIDTH * HEIGHT; i++) n += (pixels[i] & 0xffffff) == rgb;
  return n;
}

// Pixels of the colour outside the box x0..x1, y0..y1.
static int CountColorOutside(uint32_t rgb, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = 0; y < HEIGHT; y++)
    for (int x = 0; x < WIDTH; x++)
      n += Pixel(x, y) == rgb && (x < x0 || x > x1 || y < y0 || y > y1);
  return n;
}

static int TopRowOf(uint32_t rgb) {
  for (int y = 0; y < HEIGHT; y++)
    for (int x = 0; x < WIDTH; x++)
      if (Pixel(x, y) == rgb) return y;
  return -1;
}

static GameObject MakeShip() {
  GameObject object;
  memset(&object, 0, sizeof object);
  object.pointCount = 5;
  for (int i = 0; i < 5; i++) object.shape[i] = shipShape[i];
  object.angle = 64;  // nose up
  object.life = 3;
  object.color = 3;
  return object;
}

static void CheckShipDrawing(Surface* surface, GameObject* object) {
  const uint32_t white = RgbOf(paletteColors[3]);
  StepObject(surface, object);
  ShowDrawn();
  CHECK(CountColor(white) >= 10, "the ship outline is drawn in colour 3");
  CHECK(CountColorOutside(white, 316, 233, 324, 245) == 0, "the outline lies around (320, 240)");
  // 249 units up at 240 / 12288 pixels per unit: 4.86 pixels, to row 235.
  CHECK(Pixel(320, 235) == white, "the nose is at (320, 235)");
  CHECK(TopRowOf(white) == 235, "nothing is drawn above the nose");
  CHECK(Pixel(320, 240) == white, "the tail notch is at the centre");
}

static void CheckMoveErases(Surface* surface, GameObject* object) {
  const uint32_t white = RgbOf(paletteColors[3]);
  std::vector<uint32_t> before(pixels, pixels + WIDTH * HEIGHT);
  object->vx = 100;  // 1.95 pixels right: the two drawings overlap
  StepObject(surface, object);
  ShowDrawn();
  int left = 0, stray = 0;
  for (int i = 0; i < WIDTH * HEIGHT; i++) {
    uint32_t now = pixels[i] & 0xffffff;
    if ((before[i] & 0xffffff) == white && now != white) left += now != 0;
    stray += now != 0 && now != white;
  }
  CHECK(left == 0, "the first drawing is black where the new one does not cover it");
  CHECK(stray == 0, "only black and colour 3 are on the surface");
  CHECK(Pixel(322, 235) == white, "the moved nose is at (322, 235)");
  CHECK(Pixel(320, 235) == 0, "the old nose is erased");
}

static void CheckEndErases(Surface* surface, GameObject* object) {
  object->life = 0;
  StepObject(surface, object);
  ShowDrawn();
  CHECK(CountColor(0) == WIDTH * HEIGHT, "an ended object leaves the surface entirely black");
}

// floor(a / b) for b > 0.
static int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

// At 240 / 12288 pixels per unit every world point maps to the nearest
// pixel, exact halves rounding up, as the headless surface maps it.
static void CheckMappingRounds(Surface* surface) {
  HDC dc = reinterpret_cast<HDC>(surface);
  const int64_t e = DEFAULT_FIELD_SCALE, v = HEIGHT / 2;
  int wrong = 0;
  for (int32_t l = -DEFAULT_FIELD_SCALE - 400; l <= DEFAULT_FIELD_SCALE + 400; l++) {
    POINT p = {l, l};
    LPtoDP(dc, &p, 1);
    int64_t x = FloorDiv(2 * (l * v + (WIDTH / 2) * e) + e, 2 * e);
    int64_t y = FloorDiv(2 * (-l * v + (HEIGHT / 2) * e) + e, 2 * e);
    wrong += p.x != x || p.y != y;
  }
  CHECK(wrong == 0, "world points map to the nearest pixel, halves rounding up");
}

// Each palette index as one pixel, read back as the palette's colour.
static void CheckPaletteRoundTrip(Surface* surface) {
  for (int i = 0; i < 16; i++)
    DrawPixel(surface, ScreenPoint{(i - 8) * 1024, 4096}, i);
  ShowDrawn();
  int exact = 0;
  for (int i = 0; i < 16; i++) {
    int x = WIDTH / 2 + (i - 8) * 20;  // 1024 units are 20 pixels
    exact += Pixel(x, HEIGHT / 2 - 80) == RgbOf(paletteColors[i]);
  }
  CHECK(exact == 16, "every palette index reads back as its exact colour");
}

// Random frames drawn through the platform's calls, which hold them and
// draw them by pen, and straight to GDI call by call: crowded objects
// erased in colour 0 and drawn anew as the game steps them, sparks, and
// long lines of every colour across them, on views from the largest field
// to a client of a few pixels. Every frame must leave the two surfaces
// alike, and the holding must have saved pen selections and line calls.
static void CheckHeldDrawing() {
  struct View {
    int32_t scale, width, height;
  };
  const View views[] = {{12288, 640, 480}, {4096, 640, 480}, {20480, 640, 480},
                        {12288, 200, 480}, {4096, 640, 100}, {20480, 37, 29}};
  enum { OBJECTS = 90, FRAMES = 30, MOST_POINTS = 6 };
  struct Thing {
    ScreenPoint drawn[MOST_POINTS];
    int32_t count, color, x, y, vx, vy, radius;
  };
  static Thing things[OBJECTS];
  uint32_t* heldBits = nullptr;
  uint32_t* directBits = nullptr;
  HDC held = MakeMemoryDc(&heldBits);
  HDC direct = MakeMemoryDc(&directBits);
  CHECK(held && direct, "two memory surfaces for the held drawing");
  if (!held || !direct) return;
  uint32_t seed = 2024;
  auto next = [&seed](int32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (int32_t)((seed >> 8) % (uint32_t)n);
  };
  Surface* heldSurface = reinterpret_cast<Surface*>(held);
  HeldCounts before = heldCounts;
  uint64_t selections = 0;
  int frames = 0, alike = 0, lit = 1;
  for (const View& v : views) {
    memset(heldBits, 0, WIDTH * HEIGHT * 4);
    memset(directBits, 0, WIDTH * HEIGHT * 4);
    for (HDC dc : {held, direct}) {
      Surface* surface = reinterpret_cast<Surface*>(dc);
      SetIsotropicView(surface, v.scale, v.width / 2, -(v.height / 2), v.width / 2, v.height / 2);
      RealizeGamePalette(surface);
    }
    // Three colours for most, so that groups form; sparks are pixels.
    const int32_t common[] = {3, 13, 11};
    for (Thing& t : things) {
      t.count = next(4) == 0 ? 1 : 2 + next(MOST_POINTS - 1);
      t.color = next(3) ? common[next(3)] : 1 + next(15);
      t.x = next(v.scale) - v.scale / 2;
      t.y = next(v.scale) - v.scale / 2;
      t.vx = next(601) - 300;
      t.vy = next(601) - 300;
      t.radius = 100 + next(1500);
      for (ScreenPoint& p : t.drawn) p = {t.x, t.y};
    }
    for (int f = 0; f < FRAMES; f++) {
      for (Thing& t : things) {
        const POINT* points = reinterpret_cast<const POINT*>(t.drawn);  // as they now stand
        if (t.count == 1) {
          DrawPixel(heldSurface, t.drawn[0], 0);
          SetPixel(direct, points->x, points->y, PALETTEINDEX(0));
        } else {
          SelectPen(heldSurface, 0);
          DrawPolyline(heldSurface, t.drawn, t.count);
          SelectObject(direct, gamePens[0]);
          Polyline(direct, points, t.count);
        }
        t.x += t.vx;
        t.y += t.vy;
        for (int i = 0; i < t.count; i++)
          t.drawn[i] = {t.x + next(2 * t.radius) - t.radius, t.y + next(2 * t.radius) - t.radius};
        if (t.count == 1) {
          DrawPixel(heldSurface, t.drawn[0], t.color);
          SetPixel(direct, points->x, points->y, PALETTEINDEX(t.color));
        } else {
          SelectPen(heldSurface, t.color);
          DrawPolyline(heldSurface, t.drawn, t.count);
          SelectObject(direct, gamePens[t.color]);
          Polyline(direct, points, t.count);
        }
        selections += 2 * (t.count > 1);
        if (next(40) == 0) {  // a long line through the crowd
          int color = next(16);
          ScreenPoint across[2] = {{-v.scale, next(2 * v.scale) - v.scale},
                                   {v.scale, next(2 * v.scale) - v.scale}};
          SelectPen(heldSurface, color);
          DrawPolyline(heldSurface, across, 2);
          SelectObject(direct, gamePens[color]);
          Polyline(direct, reinterpret_cast<const POINT*>(across), 2);
          selections++;
        }
      }
      ShowDrawn();
      frames++;
      alike += memcmp(heldBits, directBits, WIDTH * HEIGHT * 4) == 0;
    }
    int drawn = 0;
    for (int i = 0; i < WIDTH * HEIGHT; i++) drawn += (directBits[i] & 0xffffff) != 0;
    lit = lit && drawn > 20;
  }
  uint64_t polylines = heldCounts.polylines - before.polylines;
  uint64_t chosen = heldCounts.penSelections - before.penSelections;
  uint64_t lineCalls = heldCounts.lineCalls - before.lineCalls;
  printf("held drawing: %llu polylines in %llu pen choices drawn with %llu selections and %llu "
         "line calls\n",
         (unsigned long long)polylines, (unsigned long long)selections,
         (unsigned long long)chosen, (unsigned long long)lineCalls);
  CHECK(lit, "the frames light pixels on every view");
  CHECK(alike == frames, "every frame drawn by pen leaves each pixel as the calls one by one do");
  CHECK(chosen < selections / 2 && lineCalls < polylines / 2,
        "and it took fewer than half the pen selections and line calls");
  DeleteDC(held);
  DeleteDC(direct);
}

int main() {
  HDC memory = MakeMemorySurface();
  CHECK(memory != nullptr, "a 640 x 480 memory surface");
  CHECK(LoadPalette() != 0, "the game palette and its 16 pens are made");
  if (!memory || checksFailed) return FinishChecks();
  BuildTrigTables();
  SetFieldScale(DEFAULT_FIELD_SCALE);
  Surface* surface = BeginMemoryDraw(memory);
  GameObject object = MakeShip();
  CheckMappingRounds(surface);
  CheckShipDrawing(surface, &object);
  CheckMoveErases(surface, &object);
  CheckEndErases(surface, &object);
  CheckPaletteRoundTrip(surface);
  CheckKeptMapping();
  CheckHeldDrawing();
  CheckMulDivAgainstKernel();
  DeleteDC(memory);
  FreeGraphics();
  return FinishChecks();
}
