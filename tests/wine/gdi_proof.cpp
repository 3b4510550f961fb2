// Proof that the game draws through GDI as it means to: the ship outline put
// through StepObject onto a 640 x 480 memory surface with the frame's own
// view mapping lands where the world says, is erased exactly when it moves
// or ends, and every palette index reads back as its colour; the mapping
// that a DC keeps from frame to frame draws exactly as one set afresh.
// Also the game's MulDiv against the kernel's.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <vector>

#include "display/palette.h"
#include "shell/settings.h"
#include "hosts/win32/graphics.h"
#include "tests/wine/check.h"
#include "tests/wine/muldiv_cases.h"
#include "world/motion.h"
#include "world/object.h"
#include "world/play.h"

enum { WIDTH = 640, HEIGHT = 480 };

static uint32_t* pixels;  // top-down 0x00RRGGBB rows of the memory surface

// A memory DC over a 32-bit top-down DIB of WIDTH x HEIGHT; sets *bits.
static HDC MakeMemoryDc(uint32_t** bits) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = WIDTH;
  info.bmiHeader.biHeight = -HEIGHT;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* dib = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &dib, nullptr, 0);
  if (!memory || !bitmap) return nullptr;
  SelectObject(memory, bitmap);
  *bits = static_cast<uint32_t*>(dib);
  return memory;
}

// The memory DC that the checks below draw on.
static HDC MakeMemorySurface() { return MakeMemoryDc(&pixels); }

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
  GdiFlush();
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
  GdiFlush();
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
  GdiFlush();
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
  GdiFlush();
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
  GdiFlush();
  int exact = 0;
  for (int i = 0; i < 16; i++) {
    int x = WIDTH / 2 + (i - 8) * 20;  // 1024 units are 20 pixels
    exact += Pixel(x, HEIGHT / 2 - 80) == RgbOf(paletteColors[i]);
  }
  CHECK(exact == 16, "every palette index reads back as its exact colour");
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
  CheckMulDivAgainstKernel();
  DeleteDC(memory);
  FreeGraphics();
  return FinishChecks();
}
