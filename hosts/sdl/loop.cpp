// The Linux program's loop: SDL's events first, then the timers that are
// due, then a wait until the next event or timer; it hands every key,
// character, command and timer tick to the game's own handlers, as the
// Windows program's window procedure does. A hang-up (the terminal closed)
// ends the loop as SDL's quit does.
#include <signal.h>

#include "hosts/sdl/boxes.h"
#include "hosts/sdl/gamepad.h"
#include "hosts/sdl/host.h"
#include "hosts/timers/timers.h"
#include "hosts/sdl/keys.h"
#include "shell/host_kit.h"

enum { LONGEST_WAIT_MS = 50 };

static int quitRequested;
static volatile sig_atomic_t hungUp;

static void OnHangUp(int) { hungUp = 1; }

void QuitOnHangUp() {
  struct sigaction old;
  // Left alone when it is ignored (nohup) or already taken.
  if (sigaction(SIGHUP, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
  struct sigaction action = {};
  action.sa_handler = OnHangUp;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // a save or a recording's write goes on undisturbed
  sigaction(SIGHUP, &action, nullptr);
}

static void OnKey(const SDL_KeyboardEvent& key) {
  GameWindow* w = TheGameWindow();
  SDL_Keymod mods = (SDL_Keymod)key.keysym.mod;
  int ctrl = (mods & KMOD_CTRL) != 0, alt = (mods & KMOD_ALT) != 0;
  // The Windows program's system menu and Alt+Enter, as Linux players
  // expect them.
  if (alt && key.keysym.sym == SDLK_RETURN) {
    if (!key.repeat) ToggleFullscreen();
    return;
  }
  if (ctrl && !alt && (key.keysym.sym == SDLK_n || key.keysym.sym == SDLK_a)) {
    if (!key.repeat) OnSystemCommand(w, key.keysym.sym == SDLK_n ? CMD_NEW_GAME : CMD_ABOUT);
    return;
  }
  int virtualKey = VirtualKeyOf(key.keysym.scancode);
  if (virtualKey) OnKeyDown(w, (uint32_t)virtualKey);
  // The characters of keys that make no text, as Windows makes them.
  switch (key.keysym.sym) {
    case SDLK_ESCAPE: OnChar(w, KEY_ESCAPE); break;
    case SDLK_TAB: OnChar(w, KEY_TAB); break;
    case SDLK_RETURN: OnChar(w, KEY_RETURN); break;
    case SDLK_BACKSPACE: OnChar(w, KEY_BACKSPACE); break;
    default: break;
  }
}

static void OnText(const SDL_TextInputEvent& text) {
  for (const unsigned char* p = (const unsigned char*)text.text; *p; p++)
    if (*p < 128) OnChar(TheGameWindow(), *p);
}

static void OnWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      ResizeGameWindow();
      PresentGameWindow();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      ShowWholeWindow();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      // With a box open the game window is not the last one, and SDL
      // would not quit by itself.
      quitRequested = 1;
      break;
    case SDL_WINDOWEVENT_RESTORED:
      // Opening the minimised window ends boss mode, as on Windows.
      if (bossMode) OnOpenRequest();
      break;
  }
}

static void HandleEvent(const SDL_Event& e) {
  SetTimerClock((double)LoopClock());  // timers the event starts count from now
  if (BoxTakesEvent(e)) return;
  switch (e.type) {
    case SDL_QUIT: quitRequested = 1; break;
    case SDL_KEYDOWN: OnKey(e.key); break;
    case SDL_TEXTINPUT: OnText(e.text); break;
    case SDL_WINDOWEVENT: OnWindowEvent(e.window); break;
    case SDL_CONTROLLERDEVICEADDED: OpenGamepad(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: CloseGamepad(e.cdevice.which); break;
  }
}

static void FireTimers() {
  SetTimerClock((double)LoopClock());
  for (int id = TakeDueTimer(); id; id = TakeDueTimer()) OnTimer(TheGameWindow(), (uint32_t)id);
}

static int LoopEnds(const int* done) {
  if (hungUp) quitRequested = 1;
  return quitRequested || (done && *done);
}

void RunLoop(const int* done) {
  while (!LoopEnds(done)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    FireTimers();
    if (LoopEnds(done)) break;
    SetTimerClock((double)LoopClock());
    uint32_t wait = (uint32_t)TimeToNextTimer();
    // A hang-up comes without an event.
    if (wait > LONGEST_WAIT_MS) wait = LONGEST_WAIT_MS;
    if (SDL_WaitEventTimeout(&e, (int)wait)) HandleEvent(e);
  }
}

