// The yardstick of the Linux program's CPU share (tools/measure-sdl.sh): a
// window of the game's size made the same way, and an SDL timer of 50 ms
// whose ticks do nothing.
#include <SDL.h>

static Uint32 Tick(Uint32 interval, void*) {
  SDL_Event e = {};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
  return interval;
}

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return 1;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow("Empty timer", SDL_WINDOWPOS_UNDEFINED,
                                        SDL_WINDOWPOS_UNDEFINED, 640, 496, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!renderer) return 1;
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  SDL_AddTimer(50, Tick, nullptr);
  SDL_Event e;
  while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {}
  SDL_Quit();
  return 0;
}
