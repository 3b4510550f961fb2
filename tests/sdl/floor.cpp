// The floor of the Linux program's CPU share (tools/measure-floors.sh): what
// any program pays that keeps a window as korvanix keeps its own and shows
// a change on every 50 ms tick. SDL is started as the game starts it (the
// game controllers too), the window is made with the game's size and
// flags and drawn through its software surface, and the loop is the
// game's: the events first, then the tick when it is due, then a wait in
// SDL_WaitEventTimeout until the next due time. A tick moves one 32 x 32
// square of the field, shown with SDL_UpdateWindowSurfaceRects; with
// --still it shows nothing.
#include <SDL.h>
#include <string.h>

enum { WIDTH = 640, HEIGHT = 496, STRIP = 16, PERIOD_MS = 50, SQUARE = 32,
       COLUMNS = WIDTH / SQUARE, ROWS = (HEIGHT - STRIP) / SQUARE };

static SDL_Window* window;
static SDL_Surface* surface;
static int square;

static SDL_Rect SquareRect(int n) {
  return SDL_Rect{n % COLUMNS * SQUARE, STRIP + n / COLUMNS % ROWS * SQUARE, SQUARE, SQUARE};
}

static void ShowAll() {
  surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  SDL_Rect strip = {0, 0, surface->w, STRIP};
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_FillRect(surface, &strip, SDL_MapRGB(surface->format, 0xc0, 0xc0, 0xc0));
  SDL_UpdateWindowSurface(window);
}

static void Tick() {
  if (!surface) return;
  SDL_Rect shown[2] = {SquareRect(square), SquareRect(square + 1)};
  square++;
  SDL_FillRect(surface, &shown[0], SDL_MapRGB(surface->format, 0, 0, 0));
  SDL_FillRect(surface, &shown[1], SDL_MapRGB(surface->format, 0xff, 0xff, 0xff));
  SDL_UpdateWindowSurfaceRects(window, shown, 2);
}

// 0 when the program is to end.
static int Handle(const SDL_Event& e) {
  if (e.type == SDL_QUIT) return 0;
  if (e.type == SDL_WINDOWEVENT &&
      (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED))
    ShowAll();
  return 1;
}

int main(int argc, char** argv) {
  int still = argc > 1 && strcmp(argv[1], "--still") == 0;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  window = SDL_CreateWindow("Korvanix floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                            WIDTH, HEIGHT, SDL_WINDOW_RESIZABLE);
  if (!window) return 1;
  ShowAll();
  Uint64 due = SDL_GetTicks64() + PERIOD_MS;
  for (;;) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (!Handle(e)) return SDL_Quit(), 0;
    Uint64 now = SDL_GetTicks64();
    if (now >= due) {
      if (!still) Tick();
      due += PERIOD_MS;
      if (due <= now) due = now + PERIOD_MS;  // a late tick is one tick
    }
    now = SDL_GetTicks64();
    int wait = due > now ? (int)(due - now) : 0;
    if (SDL_WaitEventTimeout(&e, wait) && !Handle(e)) return SDL_Quit(), 0;
  }
}
