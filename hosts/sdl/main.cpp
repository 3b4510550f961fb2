// korvanix, the Linux program: its command line (--record FILE, --play
// FILE), start-up with the settings file, the window at its stored
// placement, and the loop that hands every key, character, command and
// timer tick to the game's own handlers, as the Windows program's window
// procedure does.
#include <stdio.h>
#include <string.h>

#include <vector>

#include "hosts/sdl/host.h"
#include "hosts/sdl/keys.h"
#include "hosts/sdl/settings_file.h"
#include "shell/commands.h"
#include "shell/recording.h"
#include "shell/startup.h"
#include "world/banner.h"
#include "world/play.h"

enum { PLATFORM_CHOICE = (int32_t)0x80000000, DEFAULT_WIDTH = 640, DEFAULT_HEIGHT = 480,
       FLUSH_MS = 1000, ESC = 27, TAB = 9, RETURN = 13, BACKSPACE = 8 };

static const char playbackTitle[] = "Korvanix - playing a recording";
static int quitRequested;
static FILE* recordFile;
static uint64_t lastFlush;

// ---- Events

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
    case SDLK_ESCAPE: OnChar(w, ESC); break;
    case SDLK_TAB: OnChar(w, TAB); break;
    case SDLK_RETURN: OnChar(w, RETURN); break;
    case SDLK_BACKSPACE: OnChar(w, BACKSPACE); break;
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
      PresentGameWindow();
      break;
    case SDL_WINDOWEVENT_RESTORED:
      // Opening the minimised window ends boss mode, as on Windows.
      if (bossMode) OnOpenRequest();
      break;
  }
}

static void HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: quitRequested = 1; break;
    case SDL_KEYDOWN: OnKey(e.key); break;
    case SDL_TEXTINPUT: OnText(e.text); break;
    case SDL_WINDOWEVENT: OnWindowEvent(e.window); break;
  }
}

static void FireTimers() {
  uint64_t now = LoopClock();
  GameWindow* w = TheGameWindow();
  for (int id = TakeDueTimer(now); id; id = TakeDueTimer(now)) {
    if (PlaybackActive() && id == FRAME_TIMER)
      PlayRecordingInWindow(w);
    else
      OnTimer(w, (uint32_t)id);
  }
  if (RecordingActive() && now - lastFlush >= FLUSH_MS) {
    FlushRecording();
    lastFlush = now;
  }
}

void RunLoop(SDL_atomic_t* done) {
  while (!quitRequested && !(done && SDL_AtomicGet(done))) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    FireTimers();
    if (quitRequested || (done && SDL_AtomicGet(done))) break;
    uint32_t wait = TimeToNextTimer(LoopClock());
    if (done && wait > 50) wait = 50;  // the box's thread ends without an event
    if (SDL_WaitEventTimeout(&e, (int)wait)) HandleEvent(e);
  }
}

// ---- Start and end

static int WriteRecord(const char* bytes, size_t length) {
  return fwrite(bytes, 1, length, recordFile) == length;
}
static int FlushRecord() { return fflush(recordFile) == 0; }
static const RecordingSink recordSink = {WriteRecord, FlushRecord};

static int LoadRecording(const char* path) {
  static Recording recording;
  static std::vector<char> text;
  FILE* f = fopen(path, "rb");
  int ok = f != nullptr;
  char chunk[65536];
  size_t n;
  while (ok && (n = fread(chunk, 1, sizeof chunk, f)) > 0) {
    text.insert(text.end(), chunk, chunk + n);
    if (text.size() > RECORDING_LIMIT) ok = 0;
  }
  if (f) fclose(f);
  char why[200] = "cannot be read";
  if (ok && ParseRecording(text.data(), text.size(), &recording, why, sizeof why)) {
    StartPlayback(&recording);
    return 1;
  }
  fprintf(stderr, "korvanix: the recording %s cannot be played: %s\n", path, why);
  return 0;
}

// The desktop of every display, for the stored placement.
static PlacementLimits Desktop() {
  PlacementLimits limits = {100, 50, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); i++) {
    SDL_Rect b;
    if (SDL_GetDisplayBounds(i, &b) != 0) continue;
    if (i == 0 || b.x < limits.left) limits.left = b.x;
    if (i == 0 || b.y < limits.top) limits.top = b.y;
    if (i == 0 || b.x + b.w > limits.right) limits.right = b.x + b.w;
    if (i == 0 || b.y + b.h > limits.bottom) limits.bottom = b.y + b.h;
  }
  return limits;
}

// The placement stored is the outer window, as on Windows: the window
// manager's frame is taken off when the window is made and added when it
// closes, so nothing moves from one start to the next.
static int CreateWindowAtPlacement() {
  PlacementLimits limits = Desktop();
  StartPlacement p = ReadStartUpSettings(PLATFORM_CHOICE, &limits);
  int x = p.x == PLATFORM_CHOICE ? (int)SDL_WINDOWPOS_UNDEFINED : p.x;
  int y = p.y == PLATFORM_CHOICE ? (int)SDL_WINDOWPOS_UNDEFINED : p.y;
  int w = p.width == PLATFORM_CHOICE ? DEFAULT_WIDTH : p.width;
  int h = p.height == PLATFORM_CHOICE ? DEFAULT_HEIGHT + STRIP_HEIGHT : p.height;
  const char* title = PlaybackActive() ? playbackTitle : appName;
  if (!OpenGameWindow(title, x, y, w, h, p.maximized)) return 0;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(SdlWindow(), &top, &left, &bottom, &right) == 0 &&
      (top || left || bottom || right)) {
    if (p.x != PLATFORM_CHOICE) SDL_SetWindowPosition(SdlWindow(), x + left, y + top);
    if (p.width != PLATFORM_CHOICE)
      SDL_SetWindowSize(SdlWindow(), w - left - right, h - top - bottom);
    ResizeGameWindow();
  }
  return 1;
}

static ClosingWindow ClosingState() {
  ClosingWindow closing = {WINDOW_NORMAL, 0, 0, 0, 0};
  Uint32 flags = SDL_GetWindowFlags(SdlWindow());
  if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN | SDL_WINDOW_FULLSCREEN_DESKTOP))
    closing.state = WINDOW_MINIMIZED;  // keeps what is stored
  else if (flags & SDL_WINDOW_MAXIMIZED)
    closing.state = WINDOW_MAXIMIZED;
  int x = 0, y = 0, w = 0, h = 0, top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowPosition(SdlWindow(), &x, &y);
  SDL_GetWindowSize(SdlWindow(), &w, &h);
  SDL_GetWindowBordersSize(SdlWindow(), &top, &left, &bottom, &right);
  closing.left = x - left;
  closing.top = y - top;
  closing.right = x + w + right;
  closing.bottom = y + h + bottom;
  return closing;
}

static int Usage() {
  fprintf(stderr, "usage: korvanix [--record FILE | --play FILE]\n");
  return 2;
}

int main(int argc, char** argv) {
  if (argc == 5 && strcmp(argv[1], "--message-box") == 0)
    return ShowMessageBoxProcess(argv[2], argv[3], argv[4]);
  const char* record = nullptr;
  const char* play = nullptr;
  if (argc == 3 && strcmp(argv[1], "--record") == 0) record = argv[2];
  else if (argc == 3 && strcmp(argv[1], "--play") == 0) play = argv[2];
  else if (argc != 1) return Usage();
  if (play && !LoadRecording(play)) return 1;
  if (record) {
    recordFile = fopen(record, "wb");
    if (recordFile)
      StartRecording(&recordSink);
    else
      fprintf(stderr, "korvanix: the recording file %s cannot be written; playing without\n",
              record);
  }
  if (!play) {
    char path[1024];
    SettingsFilePath(path, sizeof path);
    LoadSettingsFile(path);
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    fprintf(stderr, "korvanix: no display: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  int status = 1;
  if (InitGame() && CreateWindowAtPlacement()) {
    GameWindow* w = TheGameWindow();
    mainWindow = w;
    OnCreate(w);
    PresentGameWindow();
    ShowFirstRunNotice(w);
    RunLoop(nullptr);
    ClosingWindow closing = ClosingState();
    ShutDown(w, &closing);
    status = 0;
  }
  if (recordFile) fclose(recordFile);
  SDL_Quit();
  return status;
}
