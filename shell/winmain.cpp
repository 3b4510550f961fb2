// The Windows program: start-up, the game window, the message loop and the
// window procedure, with one small function per message it answers.
#include "shell/winmain.h"

#include "display/graphics.h"
#include "display/graphics_win32.h"
#include "shell/commands.h"
#include "world/banner.h"
#include "world/frame.h"
#include "world/object.h"
#include "world/progress.h"

// Runs the game as a Windows program. WinMain registers the class, prepares the game, makes the
// window and pumps messages until WM_QUIT; WindowProc hands each message to a small handler or to
// DefWindowProcA. The handlers rely on globals that InitGame has set, such as frameDelay and
// gamePalette, so it has to succeed before the window is created.
HINSTANCE appInstance;

// The portable code's GameWindow pointer is the HWND itself under another type; it must not be
// dereferenced.
static GameWindow* AsGameWindow(HWND window) { return reinterpret_cast<GameWindow*>(window); }

static ATOM RegisterWindowClass() {
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = appInstance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_CROSS);
  windowClass.hbrBackground = nullptr;  // the client is erased on WM_ERASEBKGND
  windowClass.lpszClassName = appName;
  return RegisterClassA(&windowClass);
}

static HWND CreateMainWindow() {
  // WM_CREATE is delivered inside this call, so OnCreate has already started play when the handle
  // comes back.
  HWND window = CreateWindowExA(WS_EX_CLIENTEDGE, appName, appName, WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                nullptr, nullptr, appInstance, nullptr);
  if (!window) return nullptr;
  mainWindow = AsGameWindow(window);
  ShowWindow(window, SW_SHOWNORMAL);
  // Sends any pending WM_PAINT at once instead of waiting for the message loop to run idle.
  UpdateWindow(window);
  return window;
}

static int RunMessageLoop() {
  MSG message = {};
  // GetMessageA gives 0 for WM_QUIT and -1 for an error; comparing with > 0 ends the loop on both.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Posts the WM_CHAR messages that WindowProc passes to OnChar; without it only the key-down
    // messages would arrive.
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return (int)message.wParam;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  appInstance = instance;
  if (!RegisterWindowClass()) return 0;
  int exitCode = 0;
  // The short circuit keeps a failed InitGame from opening a window; FreeGraphics runs on either
  // path.
  if (InitGame() && CreateMainWindow()) exitCode = RunMessageLoop();
  FreeGraphics();
  return exitCode;
}

// Play starts with the window: the name rises and the frames begin.
static LRESULT OnCreate(HWND window) {
  StartPlay();
  StartTimer(AsGameWindow(window), FRAME_TIMER, (uint32_t)frameDelay);
  return 0;
}

static LRESULT OnDestroy(HWND window) {
  StopTimer(AsGameWindow(window), FRAME_TIMER);
  StopTimer(AsGameWindow(window), SHORT_BANNER_TIMER);
  StopTimer(AsGameWindow(window), BANNER_TIMER);
  PostQuitMessage(0);
  return 0;
}

// The client is filled with palette colour 0 through the game palette.
static LRESULT OnEraseBackground(HWND window, HDC dc) {
  // PALETTEINDEX(0) refers to the palette selected in the DC, so selecting and realising it must
  // come before the fill.
  SelectPalette(dc, gamePalette, FALSE);
  RealizePalette(dc);
  RECT client = {0, 0, 0, 0};
  GetClientRect(window, &client);
  HBRUSH background = CreateSolidBrush(PALETTEINDEX(0));
  FillRect(dc, &client, background);
  DeleteObject(background);
  // Nonzero tells Windows that the background is done.
  return 1;
}

// About to get the focus: realise the palette into the client.
static LRESULT OnQueryNewPalette(HWND window) {
  HDC dc = GetDC(window);
  SelectPalette(dc, gamePalette, FALSE);
  RealizePalette(dc);
  ReleaseDC(window, dc);
  return 1;
}

static LRESULT OnSystemKeyMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Bit 29 of lParam is the context code, set while Alt is held: 0x20000001 gives 1, 0x00000001
  // gives 0.
  int withAlt = (int)((lParam >> 29) & 1);
  if (OnSystemKey(AsGameWindow(window), message == WM_SYSKEYDOWN, (uint32_t)wParam, withAlt))
    return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  GameWindow* game = AsGameWindow(window);
  // A handler that returns 0 for a key, character or system command declines it; the break then
  // leads to the default handling.
  switch (message) {
    case WM_CREATE:
      return OnCreate(window);
    case WM_DESTROY:
      return OnDestroy(window);
    case WM_ERASEBKGND:
      return OnEraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_KEYDOWN:
      if (OnKeyDown(game, (uint32_t)wParam)) return 0;
      break;
    case WM_CHAR:
      if (OnChar(game, (uint32_t)wParam)) return 0;
      break;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      return OnSystemKeyMessage(window, message, wParam, lParam);
    case WM_SYSCOMMAND:
      if (OnSystemCommand(game, (uint32_t)wParam)) return 0;
      break;
    case WM_TIMER:
      OnTimer(game, (uint32_t)wParam);
      return 0;
    case WM_QUERYNEWPALETTE:
      return OnQueryNewPalette(window);
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
