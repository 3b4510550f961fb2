// The yardstick of tools/measure-wine.sh: a program that does nothing but
// what every Windows program with a frame timer must, a window of the
// game's styles with a 640 x 480 client and a 50 ms timer whose ticks do
// nothing. The game's CPU share is measured against this one's.
//
//   empty_timer.exe              runs until its window is closed
//   empty_timer.exe --game-size  prints the window width and height that
//                                give the game a 640 x 480 client
#include <windows.h>

#include <stdio.h>
#include <string.h>

enum { CLIENT_WIDTH = 640, CLIENT_HEIGHT = 480, PERIOD_MS = 50 };
static const DWORD style = WS_OVERLAPPEDWINDOW, exStyle = WS_EX_CLIENTEDGE;

static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) return 0;
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

static RECT WindowForClient() {
  RECT r = {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  return r;
}

int main(int argc, char** argv) {
  RECT r = WindowForClient();
  if (argc > 1 && strcmp(argv[1], "--game-size") == 0) {
    printf("%ld %ld\n", r.right - r.left, r.bottom - r.top);
    return 0;
  }
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = Proc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "EmptyTimer";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(exStyle, "EmptyTimer", "Empty timer", style, 0, 0,
                                r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance,
                                nullptr);
  if (!window) return 1;
  ShowWindow(window, SW_SHOWNORMAL);
  SetTimer(window, 1, PERIOD_MS, nullptr);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
