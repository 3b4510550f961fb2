// korvanix, the Linux program: its command line (--record FILE, --play
// FILE, --help, --version), start-up with the settings file, the window at
// its stored placement, the loop (loop.cpp) and the end.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "hosts/files/input_file.h"
#include "hosts/files/record_file.h"
#include "hosts/sdl/host.h"
#include "hosts/sdl/settings_file.h"
#include "hosts/timers/timers.h"
#include "shell/host_kit.h"
#include "korvanix_version.h"

enum { PLATFORM_CHOICE = (int32_t)0x80000000, DEFAULT_WIDTH = 640, DEFAULT_HEIGHT = 480 };


// ---- Start and end

// A recording that cannot be written is cut short where it failed: the
// player is told once, and the program ends with status 1.
static void TellRecordingCut(const char* path, int error) {
  fprintf(stderr, "korvanix: the recording %s cannot be written (%s): it is cut short\n", path,
          strerror(error));
}

static int LoadRecording(const char* path) {
  static Recording recording;
  static InputText text;  // its events are read from it as it plays
  FILE* f = fopen(path, "rb");
  int got = f ? ReadInputFile(f, &text) : INPUT_UNREADABLE, reason = errno;
  if (f) fclose(f);
  char why[200];
  if (got == INPUT_UNREADABLE)
    snprintf(why, sizeof why, "cannot be read (%s)", strerror(reason));
  else if (got == INPUT_TOO_LARGE)
    snprintf(why, sizeof why, "larger than 64 MiB");
  else if (got == INPUT_NO_MEMORY)
    snprintf(why, sizeof why, "too large to be held in memory");
  if (got == INPUT_READ && ParseRecording(text.bytes, text.length, &recording, why, sizeof why)) {
    StartPlayback(&recording);
    return 1;
  }
  fprintf(stderr, "korvanix: the recording %s cannot be played: %s\n", path, why);
  return 0;
}

// The desktop of every display, for the stored placement.
static PlacementLimits Desktop() {
  // The limits grow to the smallest rectangle around all displays. With 1920x1080 at (0, 0) and
  // 1280x1024 at (-1280, 0), left is -1280, right 1920 and bottom 1080. Coordinates left of or
  // above the first display are therefore negative.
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
  // PLATFORM_CHOICE, the lowest 32-bit integer, marks a value with no stored setting. Each of the
  // four is tested by itself.
  int x = p.x == PLATFORM_CHOICE ? (int)SDL_WINDOWPOS_UNDEFINED : p.x;
  int y = p.y == PLATFORM_CHOICE ? (int)SDL_WINDOWPOS_UNDEFINED : p.y;
  int w = p.width == PLATFORM_CHOICE ? DEFAULT_WIDTH : p.width;
  // The default adds the strip's 16 pixels, so the field below it gets the full 480.
  int h = p.height == PLATFORM_CHOICE ? DEFAULT_HEIGHT + STRIP_HEIGHT : p.height;
  const char* title = PlaybackActive() ? playbackTitle : appName;
  if (!OpenGameWindow(title, x, y, w, h, p.maximized)) return 0;
  // The window manager tells its frame once the window is shown.
  int top = 0, left = 0, bottom = 0, right = 0;
  // Waits at most about 300 ms (30 tries of 10 ms). If no frame is reported the borders stay 0 and
  // the window keeps the size and position it was made with.
  for (int i = 0; i < 30; i++) {
    SDL_PumpEvents();
    if (SDL_GetWindowBordersSize(SdlWindow(), &top, &left, &bottom, &right) == 0 &&
        (top || left || bottom || right))
      break;
    SDL_Delay(10);
  }
  if (top || left || bottom || right) {
    // With a frame of 1 pixel at the sides and bottom and 30 on top, a stored 800x600 at (100,
    // 100) becomes a 798x569 client area at (101, 130). ClosingState adds the same borders back.
    // Default values are client sizes already and are left alone.
    if (p.x != PLATFORM_CHOICE) SDL_SetWindowPosition(SdlWindow(), x + left, y + top);
    if (p.width != PLATFORM_CHOICE)
      SDL_SetWindowSize(SdlWindow(), w - left - right, h - top - bottom);
    SDL_PumpEvents();
    // Takes up the new size at once, so the raster fits the window before the first frame is
    // shown.
    ResizeGameWindow();
  }
  return 1;
}

static ClosingWindow ClosingState() {
  ClosingWindow closing = {WINDOW_NORMAL, 0, 0, 0, 0};
  Uint32 flags = SDL_GetWindowFlags(SdlWindow());
  // Tested before the maximized flag, since a window can carry both. A full-screen window counts
  // as minimized too, so the size of the whole display does not replace the stored placement.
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

// The second help text names the settings file and its sections.
static void DescribeSettingsFile(const char* path) {
  static char where[PATH_MAX + 160];
  snprintf(where, sizeof where,
           "The settings of Korvanix can be changed in its settings file, \r\n%s, \r\n"
           "in its section [Korvanix]. \r\n",
           path);
  const SettingsStoreWords file = {where, "In the section [Palette]", "In the section [Keys]",
                                   "IMPORTANT: Each value is a line of its own: Name=value."};
  DescribeSettingsStore(&file);
}

static const char usage[] =
    "usage: korvanix [--seed N] [--record FILE] | --play FILE\n"
    "       korvanix --help | --version\n";
static const char options[] =
    "Plays Korvanix in a window of its own.\n"
    "\n"
    "  --seed N       starts the first game from seed N (0 to 4294967295),\n"
    "                 the daily game's among them\n"
    "  --record FILE  records the game into FILE as it is played\n"
    "  --play FILE    shows the game recorded in FILE, then ends\n"
    "  --help         prints these lines and ends\n"
    "  --version      prints the version and ends\n"
    "\n"
    "The settings live in $XDG_CONFIG_HOME/korvanix/settings.ini\n"
    "(else ~/.config/korvanix/settings.ini).\n";

// A command line the program cannot follow: one line that says why, then
// the usage, and status 2.
static int BadCommandLine(const char* why, const char* what) {
  fprintf(stderr, "korvanix: %s: %s\n%s", why, what, usage);
  return 2;
}

enum { RUN_GAME = -1 };

// Reads the command line into record, play and the seed. RUN_GAME when the
// game is to start, else the program's exit status.
static int ReadCommandLine(int argc, char** argv, const char** record, const char** play,
                           int* hasSeed, uint32_t* seed) {
  for (int i = 1; i < argc; i++) {
    const char* option = argv[i];
    if (strcmp(option, "--help") == 0) {
      printf("%s\n%s", usage, options);
      return 0;
    }
    if (strcmp(option, "--version") == 0) {
      printf("korvanix %s\n", KORVANIX_VERSION);
      return 0;
    }
    if (strcmp(option, "--seed") == 0) {
      if (i + 1 == argc) return BadCommandLine("a number must follow", option);
      const char* value = argv[++i];
      if (*hasSeed || !ParseSeed(value, seed))
        return BadCommandLine("a seed is one number of 0 to 4294967295", value);
      *hasSeed = 1;
      continue;
    }
    int isRecord = strcmp(option, "--record") == 0, isPlay = strcmp(option, "--play") == 0;
    if (!isRecord && !isPlay)
      return BadCommandLine(option[0] == '-' ? "unknown option" : "unexpected argument", option);
    if (i + 1 == argc) return BadCommandLine("a file must follow", option);
    if (*record || *play) return BadCommandLine("only one of --record and --play", option);
    *(isRecord ? record : play) = argv[++i];
  }
  if (*play && *hasSeed) return BadCommandLine("a recording plays from its own seed", "--seed");
  return RUN_GAME;
}

int main(int argc, char** argv) {
  const char* record = nullptr;
  const char* play = nullptr;
  int hasSeed = 0;
  uint32_t seed = 0;
  int status = ReadCommandLine(argc, argv, &record, &play, &hasSeed, &seed);
  if (status != RUN_GAME) return status;
  if (hasSeed) ChooseSeed(seed);
  if (play && !LoadRecording(play)) return 1;
  if (record) {
    if (!StartRecordingFile(record, TellRecordingCut))
      fprintf(stderr, "korvanix: the recording file %s cannot be written; playing without\n",
              record);
  }
  char path[PATH_MAX + 1];
  SettingsFilePath(path, sizeof path);
  DescribeSettingsFile(path);
  AlignHelpColumns();  // the boxes show the help in a fixed-width font
  // While a recording plays only the watcher's "Sound" is read, and nothing
  // is written.
  LoadSettingsFile(path);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    fprintf(stderr, "korvanix: no display: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  QuitOnHangUp();  // SDL's quit catches SIGINT and SIGTERM
  // Controllers are a bonus: the game plays without them.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  status = 1;
  if (InitGame() && CreateWindowAtPlacement()) {
    GameWindow* w = TheGameWindow();
    mainWindow = w;
    SetTimerClock((double)LoopClock());
    OnCreate(w);
    PresentGameWindow();
    ShowFirstRunNotice(w);
    RunLoop(nullptr);
    ClosingWindow closing = ClosingState();
    ShutDown(w, &closing);
    ReportPresentCost();
    status = 0;
  }
  if (!CloseRecordingFile()) status = 1;
  SDL_Quit();
  return status;
}
