// The machine services of the game on Windows USER and GDI: the game window
// is an HWND and a drawing surface is a client-area HDC. Every GDI object
// used here was made once at start-up (graphics_win32.cpp) or is a stock
// object; nothing is created per frame or per object drawn.
#include <windows.h>

#include "display/graphics_win32.h"
#include "display/platform.h"

static_assert(sizeof(ScreenPoint) == sizeof(POINT), "ScreenPoint must be laid out as POINT");

static HWND Hwnd(GameWindow* window) { return reinterpret_cast<HWND>(window); }
static HDC Hdc(Surface* surface) { return reinterpret_cast<HDC>(surface); }

void GetClientSize(GameWindow* window, int32_t* width, int32_t* height) {
  RECT client = {0, 0, 0, 0};
  GetClientRect(Hwnd(window), &client);
  *width = client.right - client.left;
  *height = client.bottom - client.top;
}

Surface* OpenClientSurface(GameWindow* window) {
  return reinterpret_cast<Surface*>(GetDC(Hwnd(window)));
}

void CloseSurface(GameWindow* window, Surface* surface) { ReleaseDC(Hwnd(window), Hdc(surface)); }

void SetIsotropicView(Surface* surface, int32_t extent, int32_t viewportX, int32_t viewportY,
                      int32_t originX, int32_t originY) {
  HDC dc = Hdc(surface);
  // The origin goes first, while the surface is still in its default
  // mode: the mapping mode does not touch it, and in isotropic mode every
  // call that sets a part of the mapping fixes the extents again, which
  // Wine does at a cost of the order of 0.3 ms each time. The window
  // extent goes before the viewport extent: isotropic mode fixes the
  // viewport against it.
  SetViewportOrgEx(dc, originX, originY, nullptr);
  SetMapMode(dc, MM_ISOTROPIC);
  SetWindowExtEx(dc, extent, extent, nullptr);
  SetViewportExtEx(dc, viewportX, viewportY, nullptr);
}

void RealizeGamePalette(Surface* surface) {
  SelectPalette(Hdc(surface), gamePalette, FALSE);
  RealizePalette(Hdc(surface));
}

void SelectPen(Surface* surface, int color) { SelectObject(Hdc(surface), gamePens[color & 15]); }

void DrawPolyline(Surface* surface, const ScreenPoint* points, int count) {
  Polyline(Hdc(surface), reinterpret_cast<const POINT*>(points), count);
}

void DrawPixel(Surface* surface, ScreenPoint point, int color) {
  SetPixel(Hdc(surface), point.x, point.y, PALETTEINDEX(color & 15));
}

void ClearClientToBlack(GameWindow* window) {
  HWND hwnd = Hwnd(window);
  RECT client = {0, 0, 0, 0};
  GetClientRect(hwnd, &client);
  HDC dc = GetDC(hwnd);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  PatBlt(dc, 0, 0, client.right, client.bottom, PATCOPY);
  SelectObject(dc, oldBrush);
  ReleaseDC(hwnd, dc);
}

int KeyIsDown(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

// The asynchronous key state is the whole desktop's: only the active game
// window may read it.
int GameIsActive(GameWindow* window) { return window && GetForegroundWindow() == Hwnd(window); }

void StartTimer(GameWindow* window, int id, uint32_t periodMs) {
  SetTimer(Hwnd(window), (UINT_PTR)id, periodMs, nullptr);
}

void StopTimer(GameWindow* window, int id) { KillTimer(Hwnd(window), (UINT_PTR)id); }

uint32_t MillisecondTicks() { return GetTickCount(); }

void SetWindowTitle(GameWindow* window, const char* title) { SetWindowTextA(Hwnd(window), title); }


void ShowMinimizedNoActivate(GameWindow* window) { ShowWindow(Hwnd(window), SW_SHOWMINNOACTIVE); }

void RestoreWindow(GameWindow* window) { ShowWindow(Hwnd(window), SW_RESTORE); }

void InvalidateClient(GameWindow* window) { InvalidateRect(Hwnd(window), nullptr, TRUE); }

int WindowIsMinimized(GameWindow* window) { return IsIconic(Hwnd(window)) != 0; }
