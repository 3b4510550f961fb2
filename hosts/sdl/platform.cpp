// The Linux program's platform on SDL2: one window with the status strip
// above the field; the field drawn by the shared rasteriser and shown once
// a frame through a streaming texture and the palette; the tiles copied
// into the strip only when a cell changes; timers by id on the loop's
// clock; the keyboard state by virtual-key code; boss mode as the window
// allows (the notices and the About box are in boxes.cpp).
#include <stdio.h>
#include <string.h>
#include <time.h>

#include <vector>

#include "shell/host_kit.h"
#include "resources/resource_ids.h"
#include "hosts/raster/raster.h"
#include "hosts/raster/changes.h"
#include "hosts/raster/convert.h"
#include "hosts/sdl/gamepad.h"
#include "hosts/sdl/host.h"
#include "hosts/sdl/keys.h"
#include "hosts/pictures/pictures.h"

// The window is shown one of two ways. By default SDL's software path: the
// window's own surface, into which each frame converts only the part the
// game drew on and the tiles that changed, and only those rectangles go to
// the display. With KORVANIX_RENDERER=accelerated, SDL's renderer: the
// field through a streaming texture and the strip through a texture, the
// whole window every frame.
struct GameWindow {
  SDL_Window* window;
  SDL_Surface* surface;    // the software path
  SDL_Renderer* renderer;  // the accelerated path
  SDL_Texture* field;
  SDL_Texture* strip;
  int width, height;       // the whole window's pixels; the field is below the strip
  int stripHeight;         // a line of tiles for each line of the strip's layout
};

enum { TILE_PIXELS = 16,
       CELLS_FROM = TILE_PIXELS + 4, MAX_RECTS = 256,
       STRIP_GREY = 0xc0c0c0 };

static GameWindow game;
static int accelerated;
static Rgb colors[PALETTE_SIZE];
static PixelPalette palette;            // in the pixel format of what is drawn into
static Picture tiles[TILE_COUNT];
static Picture emblem;
static SDL_Rect changed[MAX_RECTS];      // the software path's rectangles to show
static int changedCount;
static int showAll;

// The strip's cells as they are laid out: on as many lines as the
// window's width needs (LayOutStatusCells), each line 16 pixels below the
// one before, the emblem at the left of the first. row holds the code each
// cell shows, as the game's copies left it.
struct StripLayout {
  int lines, length;
  uint8_t line[STATUS_CACHE_SIZE], column[STATUS_CACHE_SIZE];
};
static uint8_t row[STATUS_CACHE_SIZE];
static StripLayout laidOut;

GameWindow* TheGameWindow() { return &game; }
SDL_Window* SdlWindow() { return game.window; }

static uint32_t Pixel(uint32_t rgb) {
  if (!game.surface) return 0xff000000u | rgb;
  return SDL_MapRGB(game.surface->format, (Uint8)(rgb >> 16), (Uint8)(rgb >> 8), (Uint8)rgb);
}

static void MakePaletteTable() {
  uint32_t pixels[PALETTE_SIZE];
  for (int i = 0; i < PALETTE_SIZE; i++)
    pixels[i] = Pixel((uint32_t)colors[i].r << 16 | (uint32_t)colors[i].g << 8 | colors[i].b);
  MakePixelPalette(&palette, pixels);
}

static void Changed(int x, int y, int w, int h) {
  if (changedCount == MAX_RECTS) {
    showAll = 1;
    return;
  }
  changed[changedCount++] = SDL_Rect{x, y, w, h};
}

// A picture into the strip at (x, y) (clipped to the strip).
static void PutPicture(const Picture& p, int x, int y) {
  if (x + p.width > game.width || y + p.height > game.stripHeight) return;
  if (game.surface) {
    for (int r = 0; r < p.height; r++) {
      uint8_t* line = (uint8_t*)game.surface->pixels + (y + r) * game.surface->pitch;
      uint32_t* out = (uint32_t*)line + x;
      for (int i = 0; i < p.width; i++) out[i] = Pixel(p.pixels[r * p.width + i] & 0xffffffu);
    }
    Changed(x, y, p.width, p.height);
  } else if (game.strip) {
    SDL_Rect at = {x, y, p.width, p.height};
    SDL_UpdateTexture(game.strip, &at, p.pixels, p.width * 4);
  }
}

static void FillStrip() {
  if (game.surface) {
    SDL_Rect all = {0, 0, game.width, game.stripHeight};
    SDL_FillRect(game.surface, &all, Pixel(STRIP_GREY));
  } else if (game.strip) {
    static uint32_t face[TILE_PIXELS * 4096];
    int w = game.width < 4096 ? game.width : 4096;
    for (int i = 0; i < TILE_PIXELS * w; i++) face[i] = 0xff000000u | STRIP_GREY;
    for (int y = 0; y < game.stripHeight; y += TILE_PIXELS) {
      SDL_Rect line = {0, y, w, TILE_PIXELS};
      SDL_UpdateTexture(game.strip, &line, face, w * 4);
    }
  }
  if (emblem.width) PutPicture(emblem, 0, 0);
  InvalidateStatusLine();
  showAll = 1;
}

static StripLayout LayOutStrip(int width) {
  StripLayout layout;
  int lineCells = (width - CELLS_FROM) / TILE_PIXELS;
  if (lineCells < 1) lineCells = STATUS_CACHE_SIZE;  // no room for a cell: none is seen
  layout.length = statusLength < 0 ? 0 : statusLength > STATUS_CACHE_SIZE ? STATUS_CACHE_SIZE
                                                                          : (int)statusLength;
  layout.lines = LayOutStatusCells(row, layout.length, lineCells, layout.line, layout.column);
  if (layout.lines < 1) layout.lines = 1;
  return layout;
}

static int SameLayout(const StripLayout& a, const StripLayout& b) {
  return a.lines == b.lines && a.length == b.length &&
         memcmp(a.line, b.line, (size_t)a.length) == 0 &&
         memcmp(a.column, b.column, (size_t)a.length) == 0;
}

void ResizeGameWindow() {
  int w = 0, h = 0;
  if (accelerated) {
    SDL_GetRendererOutputSize(game.renderer, &w, &h);
  } else {
    game.surface = SDL_GetWindowSurface(game.window);  // made anew for a new size
    if (game.surface) w = game.surface->w, h = game.surface->h;
  }
  laidOut = LayOutStrip(w);
  game.stripHeight = laidOut.lines * TILE_PIXELS;
  int fieldHeight = h > game.stripHeight ? h - game.stripHeight : 0;
  if (w != game.width || h != game.height || RasterWidth() != w || RasterHeight() != fieldHeight)
    SetRasterSize(w, fieldHeight);
  game.width = w;
  game.height = h;
  ForgetShown();
  MakePaletteTable();
  if (accelerated) {
    if (game.field) SDL_DestroyTexture(game.field);
    if (game.strip) SDL_DestroyTexture(game.strip);
    game.field = w > 0 && fieldHeight > 0
                     ? SDL_CreateTexture(game.renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, w, fieldHeight)
                     : nullptr;
    game.strip = w > 0 ? SDL_CreateTexture(game.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, w, game.stripHeight)
                       : nullptr;
  }
  FillStrip();
}

static void SetIcon(const Picture& picture) {
  if (!picture.width) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(picture.pixels), picture.width, picture.height, 32,
      picture.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(game.window, icon);
  SDL_FreeSurface(icon);
}

static Picture appIcon, bossIcon;

int OpenGameWindow(const char* title, int x, int y, int width, int height, int maximized) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | (maximized ? SDL_WINDOW_MAXIMIZED : 0);
  game.window = SDL_CreateWindow(title, x, y, width, height, flags);
  if (!game.window) return 0;
  // The software path unless the player asks for the accelerated one: on a
  // machine without a graphics card that costs several times the CPU.
  const char* path = SDL_getenv("KORVANIX_RENDERER");
  accelerated = path && strcmp(path, "accelerated") == 0;
  if (!accelerated) {
    SDL_Surface* surface = SDL_GetWindowSurface(game.window);
    accelerated = !surface || surface->format->BytesPerPixel != 4;
  }
  if (accelerated) {
    game.renderer = SDL_CreateRenderer(game.window, -1, 0);
    if (!game.renderer) game.renderer = SDL_CreateRenderer(game.window, -1, SDL_RENDERER_SOFTWARE);
    if (!game.renderer) return 0;
  }
  DecodePicture(EMBLEM_BITMAP, &emblem);
  if (!DecodeIcon(APP_ICON, &appIcon)) appIcon = emblem;
  DecodeIcon(BOSS_ICON, &bossIcon);
  SetIcon(appIcon);
  ResizeGameWindow();
  return 1;
}

// What showing the frames costs, for KORVANIX_TIMING=1 (tools/measure-sdl.sh,
// tools/measure-present.sh): the time, and the field's rectangles shown and
// pixels converted on the software path.
static uint64_t presents, presentTicks, fieldRects, fieldPixels;

void ReportPresentCost() {
  if (!SDL_getenv("KORVANIX_TIMING") || !presents) return;
  double n = (double)presents;
  double us = 1e6 * (double)presentTicks / (double)SDL_GetPerformanceFrequency() / n;
  fprintf(stderr, "korvanix: %llu frames shown, %.1f us each (%s path), "
          "rectangles %.1f and pixels %.0f of the field a frame\n",
          (unsigned long long)presents, us, accelerated ? "accelerated" : "software",
          (double)fieldRects / n, (double)fieldPixels / n);
}

// The touched cells through the palette into the window's surface, which
// keeps the field as shown; then the rectangles that take them in to the
// display.
static void PresentSoftware() {
  ChangedRect drawn[MAX_RECTS];
  uint8_t* field = (uint8_t*)game.surface->pixels + game.stripHeight * game.surface->pitch;
  fieldPixels += (uint64_t)ConvertTouched(&palette, field, game.surface->pitch);
  int n = TakeChanges(drawn, MAX_RECTS - changedCount);
  for (int i = 0; i < n; i++) {
    const ChangedRect& r = drawn[i];
    Changed(r.x, r.y + game.stripHeight, r.width, r.height);
  }
  fieldRects += (uint64_t)n;
  if (showAll)
    SDL_UpdateWindowSurface(game.window);
  else if (changedCount)
    SDL_UpdateWindowSurfaceRects(game.window, changed, changedCount);
  changedCount = 0;
  showAll = 0;
}

static void PresentAccelerated() {
  SDL_SetRenderDrawColor(game.renderer, 0, 0, 0, 255);
  SDL_RenderClear(game.renderer);
  if (game.field) {
    void* target;
    int pitch;
    if (SDL_LockTexture(game.field, nullptr, &target, &pitch) == 0) {
      ConvertRaster(&palette, (uint8_t*)target, pitch, 0, 0, RasterWidth(), RasterHeight());
      SDL_UnlockTexture(game.field);
    }
    SDL_Rect below = {0, game.stripHeight, RasterWidth(), RasterHeight()};
    SDL_RenderCopy(game.renderer, game.field, nullptr, &below);
  }
  if (game.strip) {
    SDL_Rect top = {0, 0, game.width, game.stripHeight};
    SDL_RenderCopy(game.renderer, game.strip, nullptr, &top);
  }
  SDL_RenderPresent(game.renderer);
}

void PresentGameWindow() {
  uint64_t start = SDL_GetPerformanceCounter();
  if (game.surface && !accelerated)
    PresentSoftware();
  else if (game.renderer)
    PresentAccelerated();
  presents++;
  presentTicks += SDL_GetPerformanceCounter() - start;
}

// The window needs all its pixels shown again (it was uncovered).
void ShowWholeWindow() {
  showAll = 1;
  PresentGameWindow();
}

// Leaving fullscreen gives back the window it was: SDL and the window
// manager would make a maximised one normal.
static int maximizedBeforeFullscreen;

void ToggleFullscreen() {
  Uint32 flags = SDL_GetWindowFlags(game.window);
  if (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) {
    SDL_SetWindowFullscreen(game.window, 0);
    if (maximizedBeforeFullscreen) SDL_MaximizeWindow(game.window);
    return;
  }
  maximizedBeforeFullscreen = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  SDL_SetWindowFullscreen(game.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// ---- Drawing: the rasteriser draws, closing the surface shows the frame

void GetClientSize(GameWindow*, int32_t* width, int32_t* height) {
  *width = RasterWidth();
  *height = RasterHeight();
}

Surface* OpenClientSurface(GameWindow*) { return RasterSurface(); }
void CloseSurface(GameWindow*, Surface*) { PresentGameWindow(); }
void ClearClientToBlack(GameWindow*) { ClearRaster(); }

// ---- Palette and tiles

int DisplayColorCount() { return -1; }

int MakeGamePalette(const Rgb chosen[16]) {
  for (int i = 0; i < PALETTE_SIZE; i++) colors[i] = chosen[i];
  MakePaletteTable();
  ForgetShown();  // every cell shows anew in the new colours
  return 1;
}

int LoadTiles() {
  for (int i = 0; i < TILE_COUNT; i++)
    if (!DecodePicture(FIRST_TILE_RESOURCE + i, &tiles[i])) return 0;
  return 1;
}

void FreeGraphics() {}

static void PutTile(int cell) {
  int index = row[cell] - FIRST_TILE_RESOURCE;
  if (index >= 0 && index < TILE_COUNT)
    PutPicture(tiles[index], CELLS_FROM + TILE_PIXELS * laidOut.column[cell],
               TILE_PIXELS * laidOut.line[cell]);
}

// The tiles that changed go to their places; a row laid out anew (a
// longer number moved a group) is drawn whole, and one that needs another
// number of lines resizes the strip, and so the field below it.
void DrawStatusTiles(GameWindow*, const StatusTile* copies, int count) {
  if (count == 0) return;
  for (int i = 0; i < count; i++)
    if (copies[i].cell < STATUS_CACHE_SIZE) row[copies[i].cell] = copies[i].code;
  StripLayout now = LayOutStrip(game.width);
  if (SameLayout(now, laidOut)) {
    for (int i = 0; i < count; i++)
      if (copies[i].cell < laidOut.length) PutTile(copies[i].cell);
    return;
  }
  if (now.lines != laidOut.lines)
    ResizeGameWindow();
  else
    FillStrip();
  laidOut = now;
  for (int cell = 0; cell < laidOut.length; cell++) PutTile(cell);
}

// ---- Keys, timers and time

int KeyIsDown(int virtualKey) {
  return VirtualKeyIsDown(SDL_GetKeyboardState(nullptr), virtualKey) || GamepadHoldsKey(virtualKey);
}

int GameIsActive(GameWindow* w) {
  return w && w->window && (SDL_GetWindowFlags(w->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

uint64_t LoopClock() { return SDL_GetTicks64(); }

// Milliseconds since the machine started: SDL's own count starts with the
// program, which would give nearly the same seed every time.
uint32_t MillisecondTicks() {
  timespec now;
  clock_gettime(CLOCK_BOOTTIME, &now);
  return (uint32_t)((uint64_t)now.tv_sec * 1000u + (uint64_t)now.tv_nsec / 1000000u);
}

// ---- Boss mode

void HideGame(GameWindow* w, const char* title) {
  SDL_SetWindowTitle(w->window, title);
  SetIcon(bossIcon);
  SDL_MinimizeWindow(w->window);
}

void UnhideGame(GameWindow* w, const char* title, int restore) {
  SDL_SetWindowTitle(w->window, title);
  SetIcon(appIcon);
  if (restore) SDL_RestoreWindow(w->window);
}

int WindowIsMinimized(GameWindow* w) {
  return (SDL_GetWindowFlags(w->window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void CloseGameWindow(GameWindow*) {
  SDL_Event quit = {};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}
