// Whether the shared rasteriser (hosts/raster) draws what GDI draws, for
// tools/raster-vs-gdi.sh: the same random scenes of polylines and pixels in
// 15 colours, on the game's isotropic views, drawn by GDI on a 32-bit
// memory surface (built for Windows, run under Wine) and by the rasteriser
// (built natively). Each writes the palette index of every pixel of every
// scene to a file; the native build then compares the two files and prints,
// for each scene, the pixels lit and the pixels that differ. Not a test: a
// measuring program.
//
//   raster_vs_gdi.exe FILE          the scenes through GDI, into FILE
//   raster_vs_gdi FILE              the scenes through the rasteriser
//   raster_vs_gdi FILE GDI_FILE     the same, then the comparison
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>

#include "tests/wine/memory_dc.h"
#else
#include "hosts/raster/raster.h"
struct POINT {
  int32_t x, y;
};
#endif

enum { WIDTH = 640, HEIGHT = 480, PIXELS = WIDTH * HEIGHT, CALLS = 3000 };

struct Scene {
  int32_t extent, width, height, reach;  // reach: how far the points of a polyline spread
  const char* what;
};

static const Scene scenes[] = {
    {240, 640, 480, 6, "short lines at one pixel a unit"},
    {12288, 640, 480, 2000, "the normal field"},
    {4096, 640, 480, 2000, "the largest objects"},
    {20480, 640, 480, 2000, "the smallest objects"},
    {12288, 300, 480, 2000, "a narrow client"},
    {7168, 640, 200, 20000, "a low client, long lines"},
};

static uint8_t indices[PIXELS];
static uint32_t seed;

static int32_t Next(int32_t n) {
  seed = seed * 1103515245u + 12345u;
  return (int32_t)((seed >> 8) % (uint32_t)n);
}

#ifdef _WIN32
static HDC surface;
static uint32_t* bits;
static HPEN pens[16];
static uint32_t colors[16];  // 0x00RRGGBB, all distinct, 0 black

static COLORREF Ref(uint32_t c) { return RGB(c >> 16, (c >> 8) & 255, c & 255); }

static int Open() {
  for (int i = 0; i < 16; i++) {
    colors[i] = i == 0 ? 0 : (uint32_t)(i * 0x0f0b07 + 0x102030) & 0xffffff;
    pens[i] = CreatePen(PS_SOLID, 1, Ref(colors[i]));
  }
  surface = MakeMemoryDc(WIDTH, HEIGHT, &bits);
  return surface != nullptr;
}

// The game's view, set as its Windows platform sets it.
static void View(const Scene& s) {
  memset(bits, 0, PIXELS * 4);
  SetMapMode(surface, MM_TEXT);
  SetViewportOrgEx(surface, s.width / 2, s.height / 2, nullptr);
  SetMapMode(surface, MM_ISOTROPIC);
  SetWindowExtEx(surface, s.extent, s.extent, nullptr);
  SetViewportExtEx(surface, s.width / 2, -(s.height / 2), nullptr);
}

static void Line(const POINT* points, int count, int color) {
  SelectObject(surface, pens[color]);
  Polyline(surface, points, count);
}

static void Pixel(POINT p, int color) { SetPixel(surface, p.x, p.y, Ref(colors[color])); }

static void Take() {
  GdiFlush();
  for (int i = 0; i < PIXELS; i++) {
    uint32_t c = bits[i] & 0xffffff;
    int k = 0;
    while (k < 16 && colors[k] != c) k++;
    indices[i] = (uint8_t)k;  // 16: a colour no call drew
  }
}
#else
static Surface* surface;

static int Open() {
  SetRasterSize(WIDTH, HEIGHT);
  surface = RasterSurface();
  return 1;
}

static void View(const Scene& s) {
  ClearRaster();
  SetIsotropicView(surface, s.extent, s.width / 2, -(s.height / 2), s.width / 2, s.height / 2);
}

static void Line(const POINT* points, int count, int color) {
  SelectPen(surface, color);
  DrawPolyline(surface, reinterpret_cast<const ScreenPoint*>(points), count);
}

static void Pixel(POINT p, int color) { DrawPixel(surface, ScreenPoint{p.x, p.y}, color); }

static void Take() { memcpy(indices, RasterPixels(), PIXELS); }
#endif

// One scene: polylines of 2 to 7 points around random centres, a third of
// them long, and a pixel with every fifth.
static void Draw(const Scene& s) {
  View(s);
  for (int k = 0; k < CALLS; k++) {
    POINT p[7];
    int n = 2 + Next(6);
    int32_t cx = Next(2 * s.extent + 2000) - s.extent - 1000;
    int32_t cy = Next(2 * s.extent + 2000) - s.extent - 1000;
    int32_t r = k % 3 == 0 && s.reach > 100 ? 10 * s.reach : s.reach;
    for (int i = 0; i < n; i++) p[i] = {cx + Next(2 * r) - r, cy + Next(2 * r) - r};
    Line(p, n, 1 + Next(15));
    if (k % 5 == 0) Pixel(p[0], Next(16));
  }
  Take();
}

int main(int argc, char** argv) {
  if (argc < 2 || !Open()) {
    fprintf(stderr, "usage: raster_vs_gdi FILE [GDI_FILE]\n");
    return 2;
  }
  FILE* out = fopen(argv[1], "wb");
  if (!out) return 1;
  seed = 12345;
  for (const Scene& s : scenes) {
    Draw(s);
    fwrite(indices, 1, PIXELS, out);
  }
  fclose(out);
  if (argc < 3) return 0;
  FILE* ours = fopen(argv[1], "rb");
  FILE* gdi = fopen(argv[2], "rb");
  if (!ours || !gdi) return 1;
  static uint8_t a[PIXELS], b[PIXELS];
  long differ = 0;
  for (const Scene& s : scenes) {
    if (fread(a, 1, PIXELS, ours) != PIXELS || fread(b, 1, PIXELS, gdi) != PIXELS) return 1;
    long lit = 0, apart = 0;
    for (int i = 0; i < PIXELS; i++) {
      lit += b[i] != 0;
      apart += a[i] != b[i];
    }
    printf("%-32s %3dx%-3d extent %5d: %6ld pixels lit by GDI, %5ld drawn otherwise\n", s.what,
           s.width, s.height, s.extent, lit, apart);
    differ += apart;
  }
  printf("%s\n", differ ? "the rasteriser does not draw what GDI draws"
                        : "the rasteriser draws every scene as GDI does");
  return 0;
}
