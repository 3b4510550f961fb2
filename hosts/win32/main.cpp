// The Windows program: its entry, the window class, the game window at its
// stored placement with the two system-menu commands, the message loop and
// the window procedure, with one small function per message it answers.
// What start-up and shut-down do for the game is the core's (shell/
// startup.h); this file adds only what a Windows window needs.
#include "hosts/win32/main.h"

#include "hosts/win32/client.h"
#include "hosts/win32/frame.h"
#include "hosts/win32/graphics.h"
#include "hosts/win32/recording_file.h"
#include "hosts/win32/sound.h"
#include "shell/host_kit.h"

HINSTANCE appInstance;

enum { APP_NAME_STRING = 100, MENU_TEXT_SIZE = 40 };

static GameWindow* AsGameWindow(HWND window) { return reinterpret_cast<GameWindow*>(window); }

// Loads the program's name and registers the game window's class under it.
static ATOM RegisterWindowClass() {
  LoadStringA(appInstance, APP_NAME_STRING, appName, sizeof appName);
  WNDCLASSA windowClass = {};
  // A DC of its own keeps the view mapping from frame to frame.
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = appInstance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_CROSS);
  windowClass.hbrBackground = nullptr;  // the client is erased on WM_ERASEBKGND
  windowClass.lpszClassName = appName;
  return RegisterClassA(&windowClass);
}

// Appends one enabled system-menu command per id, its text the string
// resource of the same number, below the platform's own items.
static void AddSystemMenuItems(HWND window, int firstId, int lastId) {
  GetSystemMenu(window, TRUE);
  HMENU menu = GetSystemMenu(window, FALSE);
  if (!menu || lastId < firstId) return;
  for (int id = firstId; id <= lastId; id++) {
    char text[MENU_TEXT_SIZE] = "";
    LoadStringA(appInstance, (UINT)id, text, sizeof text);
    ChangeMenuA(menu, 0, text, (UINT)id, MF_APPEND | MF_STRING | MF_ENABLED);
  }
}

// The desktop (all monitors) and the frame measures a stored placement is
// checked against.
static PlacementLimits DesktopLimits() {
  PlacementLimits limits;
  limits.minWidth = GetSystemMetrics(SM_CXMIN);
  limits.minHeight = GetSystemMetrics(SM_CYMIN);
  limits.frameX = GetSystemMetrics(SM_CXFRAME);
  limits.frameY = GetSystemMetrics(SM_CYFRAME);
  limits.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  limits.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  limits.right = limits.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  limits.bottom = limits.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  return limits;
}

// The window at its stored placement, maximised or normal as stored: the
// show command the program was started with is not used. A placement that
// would hide the window gives way to the platform's own.
static HWND CreateMainWindow() {
  PlacementLimits limits = DesktopLimits();
  StartPlacement placement = ReadStartUpSettings(CW_USEDEFAULT, &limits);
  const char* title = PlaybackActive() ? playbackTitle : appName;
  HWND window = CreateWindowExA(WS_EX_CLIENTEDGE, appName, title, WS_OVERLAPPEDWINDOW,
                                placement.x, placement.y, placement.width, placement.height,
                                nullptr, nullptr, appInstance, nullptr);
  if (!window) return nullptr;
  mainWindow = AsGameWindow(window);
  ShowWindow(window, placement.maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  UpdateWindow(window);
  AddSystemMenuItems(window, CMD_NEW_GAME, CMD_ABOUT);
  ShowFirstRunNotice(mainWindow);
  return window;
}

static int RunMessageLoop() {
  MSG message = {};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return (int)message.wParam;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  appInstance = instance;
  if (!RegisterWindowClass()) return 0;
  int mode = ReadCommandLine(commandLine);
  if (mode == RUN_PLAY && !LoadRecordingFile()) return 0;
  if (mode == RUN_RECORD) BeginRecordingFile();
  int exitCode = 0;
  OpenSoundOutput();
  if (InitGame() && CreateMainWindow()) exitCode = RunMessageLoop();
  CloseSoundOutput();
  FreeGraphics();
  return exitCode;
}

// Play starts with the window: the name rises, frame timer 1 runs, and the
// frame is painted.
static LRESULT OnCreateMessage(HWND window) {
  OnCreate(AsGameWindow(window));
  PaintFrame(window);
  return 0;
}

// How the window stands as it closes, for the settings.
static ClosingWindow ClosingState(HWND window) {
  ClosingWindow closing = {WINDOW_NORMAL, 0, 0, 0, 0};
  if (IsIconic(window))
    closing.state = WINDOW_MINIMIZED;
  else if (IsZoomed(window))
    closing.state = WINDOW_MAXIMIZED;
  RECT bounds = {0, 0, 0, 0};
  GetWindowRect(window, &bounds);
  closing.left = bounds.left;
  closing.top = bounds.top;
  closing.right = bounds.right;
  closing.bottom = bounds.bottom;
  return closing;
}

static LRESULT OnDestroy(HWND window) {
  ClosingWindow closing = ClosingState(window);
  ShutDown(AsGameWindow(window), &closing);
  PostQuitMessage(EndRecordingFile() ? 0 : 1);
  return 0;
}

// Opening the minimised window ends boss mode first.
static LRESULT OnQueryOpen(HWND window, WPARAM wParam, LPARAM lParam) {
  OnOpenRequest();
  return DefWindowProcA(window, WM_QUERYOPEN, wParam, lParam);
}

// The game paints its own frame; a minimised window (the boss disguise
// among them) has the platform's own caption, title and icon, or the
// disguise would show the game's stale caption.
static LRESULT OnFramePaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCACTIVATE) ForegroundMayHaveChanged();
  if (IsIconic(window)) return DefWindowProcA(window, message, wParam, lParam);
  PaintFrame(window);
  return 1;
}

// About to get the focus: realise the palette into the client.
static LRESULT OnQueryNewPalette(HWND window) {
  HDC dc = GetDC(window);
  RealizePaletteIn(dc);
  ReleaseDC(window, dc);
  return 1;
}

static LRESULT OnKeyDownMessage(HWND window, WPARAM wParam, LPARAM lParam) {
  if (OnKeyDown(AsGameWindow(window), (uint32_t)wParam)) return 0;
  return DefWindowProcA(window, WM_KEYDOWN, wParam, lParam);
}

static LRESULT OnCharMessage(HWND window, WPARAM wParam, LPARAM lParam) {
  if (OnChar(AsGameWindow(window), (uint32_t)wParam)) return 0;
  return DefWindowProcA(window, WM_CHAR, wParam, lParam);
}

static LRESULT OnSystemKeyMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  int withAlt = (int)((lParam >> 29) & 1);
  int kind = message == WM_SYSKEYDOWN ? SYSTEM_KEY_DOWN
             : message == WM_SYSKEYUP ? SYSTEM_KEY_UP
                                      : SYSTEM_CHAR;
  if (OnSystemKey(AsGameWindow(window), kind, (uint32_t)wParam, withAlt)) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

// New Game and About; the whole wParam is compared.
static LRESULT OnSystemCommandMessage(HWND window, WPARAM wParam, LPARAM lParam) {
  if (OnSystemCommand(AsGameWindow(window), (uint32_t)wParam)) return 0;
  return DefWindowProcA(window, WM_SYSCOMMAND, wParam, lParam);
}

// The window gained or lost the activation or the focus: whether it is the
// foreground window is asked anew at the next frame.
static LRESULT OnActivationMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ForegroundMayHaveChanged();
  return DefWindowProcA(window, message, wParam, lParam);
}

static LRESULT OnTimerMessage(HWND window, WPARAM wParam) {
  OnTimer(AsGameWindow(window), (uint32_t)wParam);
  return 0;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreateMessage(window);
    case WM_DESTROY:
      return OnDestroy(window);
    case WM_PAINT:
      PaintClient(window);
      return 0;
    case WM_QUERYOPEN:
      return OnQueryOpen(window, wParam, lParam);
    case WM_ERASEBKGND:
      return EraseClient(window, reinterpret_cast<HDC>(wParam));
    case WM_NCPAINT:
    case WM_NCACTIVATE:
      return OnFramePaint(window, message, wParam, lParam);
    case WM_KEYDOWN:
      return OnKeyDownMessage(window, wParam, lParam);
    case WM_CHAR:
      return OnCharMessage(window, wParam, lParam);
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      return OnSystemKeyMessage(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
      return OnSystemCommandMessage(window, wParam, lParam);
    case WM_TIMER:
      return OnTimerMessage(window, wParam);
    case WM_QUERYNEWPALETTE:
      return OnQueryNewPalette(window);
    case WM_ACTIVATE:
    case WM_ACTIVATEAPP:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return OnActivationMessage(window, message, wParam, lParam);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
