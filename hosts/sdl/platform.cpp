// The Linux program's platform on SDL2: one window with the status strip
// above the field; the field drawn by the shared rasteriser and shown once
// a frame through a streaming texture and the palette; the tiles copied
// into the strip only when a cell changes; timers by id on the loop's
// clock; the keyboard state by virtual-key code; boss mode as the window
// allows; notices and the About box as message boxes on a thread of their
// own while the loop runs on.
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <vector>

#include "display/palette.h"
#include "display/status.h"
#include "hosts/raster/raster.h"
#include "hosts/sdl/gamepad.h"
#include "hosts/sdl/host.h"
#include "hosts/sdl/keys.h"
#include "hosts/sdl/pictures.h"
#include "shell/help.h"
#include "world/play.h"

struct GameWindow {
  SDL_Window* window;
  SDL_Renderer* renderer;
  SDL_Texture* field;
  SDL_Texture* strip;
  int width, height;  // the whole window's pixels; the field is below the strip
};

enum { TILE_PIXELS = 16, FIRST_TILE = 50, TILE_COUNT = 20, EMBLEM = 80, APP_ICON = 10,
       BOSS_PICTURE = 20, CELLS_FROM = TILE_PIXELS + 4, TIMER_SLOTS = 8 };

static GameWindow game;
static uint32_t palette[PALETTE_SIZE];
static Picture tiles[TILE_COUNT];
static Picture emblem;

GameWindow* TheGameWindow() { return &game; }
SDL_Window* SdlWindow() { return game.window; }

// ---- The window

static void FillStrip() {
  if (!game.strip) return;
  static uint32_t face[TILE_PIXELS * 4096];
  int w = game.width < 4096 ? game.width : 4096;
  for (int i = 0; i < TILE_PIXELS * w; i++) face[i] = 0xffc0c0c0u;  // the buttons' grey
  SDL_Rect all = {0, 0, w, TILE_PIXELS};
  SDL_UpdateTexture(game.strip, &all, face, w * 4);
  SDL_Rect at = {0, 0, emblem.width, emblem.height};
  if (emblem.width) SDL_UpdateTexture(game.strip, &at, emblem.pixels, emblem.width * 4);
  InvalidateStatusLine();
}

void ResizeGameWindow() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(game.renderer, &w, &h);
  if (w == game.width && h == game.height && game.field) return;
  game.width = w;
  game.height = h;
  int fieldHeight = h > STRIP_HEIGHT ? h - STRIP_HEIGHT : 0;
  SetRasterSize(w, fieldHeight);
  if (game.field) SDL_DestroyTexture(game.field);
  if (game.strip) SDL_DestroyTexture(game.strip);
  game.field = w > 0 && fieldHeight > 0
                   ? SDL_CreateTexture(game.renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, w, fieldHeight)
                   : nullptr;
  game.strip = w > 0 ? SDL_CreateTexture(game.renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, w, TILE_PIXELS)
                     : nullptr;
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
  // SDL's own drawing into the window's pixels unless the player asks for
  // the accelerated path: on a machine without a graphics card that path
  // costs several times the CPU.
  const char* path = SDL_getenv("KORVANIX_RENDERER");
  int accelerated = path && strcmp(path, "accelerated") == 0;
  game.renderer = SDL_CreateRenderer(game.window, -1,
                                     accelerated ? 0 : SDL_RENDERER_SOFTWARE);
  if (!game.renderer) return 0;
  DecodePicture(EMBLEM, &emblem);
  if (!DecodeIcon(APP_ICON, &appIcon)) appIcon = emblem;
  DecodeIcon(BOSS_PICTURE, &bossIcon);
  SetIcon(appIcon);
  ResizeGameWindow();
  return 1;
}

// What showing the frames costs, for KORVANIX_TIMING=1 (tools/measure-sdl.sh).
static uint64_t presents, presentTicks;

void ReportPresentCost() {
  if (!SDL_getenv("KORVANIX_TIMING") || !presents) return;
  double us = 1e6 * (double)presentTicks / (double)SDL_GetPerformanceFrequency() / (double)presents;
  fprintf(stderr, "korvanix: %llu frames shown, %.1f us each\n", (unsigned long long)presents, us);
}

void PresentGameWindow() {
  if (!game.renderer) return;
  uint64_t start = SDL_GetPerformanceCounter();
  SDL_SetRenderDrawColor(game.renderer, 0, 0, 0, 255);
  SDL_RenderClear(game.renderer);
  if (game.field) {
    void* target;
    int pitch;
    if (SDL_LockTexture(game.field, nullptr, &target, &pitch) == 0) {
      const uint8_t* source = RasterPixels();
      int32_t w = RasterWidth(), h = RasterHeight();
      for (int32_t y = 0; y < h; y++) {
        uint32_t* row = (uint32_t*)((uint8_t*)target + (size_t)y * (size_t)pitch);
        const uint8_t* indices = source + (size_t)y * (size_t)w;
        for (int32_t x = 0; x < w; x++) row[x] = palette[indices[x] & 15];
      }
      SDL_UnlockTexture(game.field);
    }
    SDL_Rect below = {0, STRIP_HEIGHT, RasterWidth(), RasterHeight()};
    SDL_RenderCopy(game.renderer, game.field, nullptr, &below);
  }
  if (game.strip) {
    SDL_Rect top = {0, 0, game.width, TILE_PIXELS};
    SDL_RenderCopy(game.renderer, game.strip, nullptr, &top);
  }
  SDL_RenderPresent(game.renderer);
  presents++;
  presentTicks += SDL_GetPerformanceCounter() - start;
}

void ToggleFullscreen() {
  Uint32 full = SDL_GetWindowFlags(game.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(game.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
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

int MakeGamePalette(const Rgb colors[16]) {
  for (int i = 0; i < PALETTE_SIZE; i++)
    palette[i] = 0xff000000u | (uint32_t)colors[i].r << 16 | (uint32_t)colors[i].g << 8 |
                 colors[i].b;
  return 1;
}

int LoadTiles() {
  for (int i = 0; i < TILE_COUNT; i++)
    if (!DecodePicture(FIRST_TILE + i, &tiles[i])) return 0;
  return 1;
}

void FreeGraphics() {}

void DrawStatusTiles(GameWindow*, const StatusTile* shown, int count) {
  if (!game.strip) return;
  for (int i = 0; i < count; i++) {
    int index = shown[i].code - FIRST_TILE;
    int x = CELLS_FROM + TILE_PIXELS * shown[i].cell;
    if (index < 0 || index >= TILE_COUNT || x + TILE_PIXELS > game.width) continue;
    SDL_Rect cell = {x, 0, TILE_PIXELS, TILE_PIXELS};
    SDL_UpdateTexture(game.strip, &cell, tiles[index].pixels, TILE_PIXELS * 4);
  }
}

// ---- Keys, timers and time

int KeyIsDown(int virtualKey) {
  return VirtualKeyIsDown(SDL_GetKeyboardState(nullptr), virtualKey) || GamepadHoldsKey(virtualKey);
}

int GameIsActive(GameWindow* w) {
  return w && w->window && (SDL_GetWindowFlags(w->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

struct Timer {
  int running;
  uint32_t period;
  uint64_t due;
};
static Timer timers[TIMER_SLOTS];

uint64_t LoopClock() { return SDL_GetTicks64(); }

void StartTimer(GameWindow*, int id, uint32_t periodMs) {
  if (id < 0 || id >= TIMER_SLOTS) return;
  timers[id] = Timer{1, periodMs ? periodMs : 1, LoopClock() + (periodMs ? periodMs : 1)};
}

void StopTimer(GameWindow*, int id) {
  if (id >= 0 && id < TIMER_SLOTS) timers[id].running = 0;
}

// A tick that comes late is one tick: the next falls a period later, and
// never in the past.
int TakeDueTimer(uint64_t now) {
  int best = 0;
  for (int id = 1; id < TIMER_SLOTS; id++)
    if (timers[id].running && timers[id].due <= now && (!best || timers[id].due < timers[best].due))
      best = id;
  if (!best) return 0;
  Timer& t = timers[best];
  t.due += t.period;
  if (t.due <= now) t.due = now + t.period;
  return best;
}

uint32_t TimeToNextTimer(uint64_t now) {
  uint64_t wait = 1000;
  for (int id = 1; id < TIMER_SLOTS; id++)
    if (timers[id].running) {
      uint64_t left = timers[id].due > now ? timers[id].due - now : 0;
      if (left < wait) wait = left;
    }
  return (uint32_t)wait;
}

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

// ---- Notices and the About box: each in a process of its own (this
// program again, with --message-box), while the loop runs on as a modal
// box's loop does on Windows. A box of SDL's own blocks the thread that
// shows it, and one left behind would outlive the game; a process group
// can be ended with it.

struct Box {
  pid_t pid;
  SDL_atomic_t done;
};

static int WaitForBox(void* data) {
  Box* box = static_cast<Box*>(data);
  int status;
  while (waitpid(box->pid, &status, 0) < 0 && errno == EINTR) {}
  SDL_AtomicSet(&box->done, 1);
  return 0;
}

static void ShowBox(const char* kind, const char* title, const char* text) {
  char* const args[] = {const_cast<char*>("korvanix"), const_cast<char*>("--message-box"),
                        const_cast<char*>(kind), const_cast<char*>(title),
                        const_cast<char*>(text), nullptr};
  Box box = {fork(), {0}};
  if (box.pid == 0) {
    setpgid(0, 0);
    execv("/proc/self/exe", args);
    _exit(127);
  }
  if (box.pid < 0) return;
  SDL_Thread* waiter = SDL_CreateThread(WaitForBox, "korvanix-box", &box);
  if (!waiter) {
    kill(-box.pid, SIGTERM);
    kill(box.pid, SIGTERM);
    waitpid(box.pid, nullptr, 0);
    return;
  }
  RunLoop(&box.done);
  if (!SDL_AtomicGet(&box.done)) {
    // The game is closing: the box goes with it.
    kill(-box.pid, SIGTERM);
    kill(box.pid, SIGTERM);
  }
  SDL_WaitThread(waiter, nullptr);
}

void ShowNotice(GameWindow*, const char* title, const char* text) { ShowBox("notice", title, text); }

void ShowAbout(GameWindow*) {
  static char text[512];
  text[0] = 0;
  for (int i = 0; i < ABOUT_LINE_COUNT; i++) {
    strcat(text, aboutLines[i]);
    strcat(text, "\n");
  }
  if (highScore != 0) {
    char line[40];
    snprintf(line, sizeof line, "\nHigh Score: %7.7lu", (unsigned long)(uint32_t)highScore);
    strcat(text, line);
  }
  ShowBox("about", "About", text);
}

int ShowMessageBoxProcess(const char* kind, const char* title, const char* text) {
  // SDL's own boxes on X; without a window to go by, SDL would look for
  // another program to show them.
  if (SDL_getenv("DISPLAY")) SDL_setenv("SDL_VIDEODRIVER", "x11", 1);
  int about = strcmp(kind, "about") == 0;
  SDL_MessageBoxButtonData buttons[2] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1,
       about ? "Ok!" : "OK"},
      {0, 2, "Help"}};
  SDL_MessageBoxData message = {SDL_MESSAGEBOX_INFORMATION, nullptr, title, text,
                                about ? 2 : 1, buttons, nullptr};
  int pressed = 0;
  if (SDL_ShowMessageBox(&message, &pressed) != 0) {
    fprintf(stderr, "korvanix: %s: %s\n", title, SDL_GetError());
    return 1;
  }
  if (about && pressed == 2)
    for (const HelpText& help : helpTexts)
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, help.title, help.text, nullptr);
  return 0;
}
