// The machine services of the game on Windows USER and GDI: the game window
// is an HWND and a drawing surface is a client-area HDC, the window's own
// (its class has CS_OWNDC), which keeps the view mapping between frames.
// The polylines and pixels of a frame are held and drawn grouped by pen as
// the surface closes (held_drawing.h); whatever else draws on the surface,
// or changes its mapping, draws what is held first. Every GDI object used
// here was made once at start-up (graphics.cpp) or is a stock object;
// nothing is created per frame or per object drawn.
#include <windows.h>

#include "hosts/win32/graphics.h"
#include "hosts/win32/held_drawing.h"
#include "hosts/win32/main.h"

static_assert(sizeof(ScreenPoint) == sizeof(POINT), "ScreenPoint must be laid out as POINT");

static HWND Hwnd(GameWindow* window) { return reinterpret_cast<HWND>(window); }
static HDC Hdc(Surface* surface) { return reinterpret_cast<HDC>(surface); }

void GetClientSize(GameWindow* window, int32_t* width, int32_t* height) {
  RECT client = {0, 0, 0, 0};
  GetClientRect(Hwnd(window), &client);
  *width = client.right - client.left;
  *height = client.bottom - client.top;
}

// The window's own DC: taking and releasing it costs Wine no wine-server
// request (well under a microsecond), so it is taken for every frame as the
// platform means it to be.
Surface* OpenClientSurface(GameWindow* window) {
  return reinterpret_cast<Surface*>(GetDC(Hwnd(window)));
}

void CloseSurface(GameWindow* window, Surface* surface) {
  DrawHeld();
  ReleaseDC(Hwnd(window), Hdc(surface));
}

// The view mapping last set, and on which surface. The game window's class
// has a DC of its own, which keeps its mapping from frame to frame; setting
// the mapping again costs Wine about forty wine-server requests a frame (in
// isotropic mode every call that sets a part of it fixes the extents
// anew), so it is set only when the client or the field size changes, or
// the surface no longer holds it.
struct ViewMapping {
  HDC dc;
  int32_t extent, viewportX, viewportY, originX, originY;
};
static ViewMapping heldView;

static int HoldsView(const ViewMapping& v) {
  const ViewMapping& h = heldView;
  return h.dc == v.dc && h.extent == v.extent && h.viewportX == v.viewportX &&
         h.viewportY == v.viewportY && h.originX == v.originX && h.originY == v.originY &&
         GetMapMode(v.dc) == MM_ISOTROPIC;
}

void SetIsotropicView(Surface* surface, int32_t extent, int32_t viewportX, int32_t viewportY,
                      int32_t originX, int32_t originY) {
  HDC dc = Hdc(surface);
  ViewMapping wanted = {dc, extent, viewportX, viewportY, originX, originY};
  if (HoldsView(wanted)) return;
  DrawHeld();
  // The origin goes first, while the surface is still in its default
  // mode: the mapping mode does not touch it. The window extent goes before
  // the viewport extent: isotropic mode fixes the viewport against it.
  SetMapMode(dc, MM_TEXT);
  SetViewportOrgEx(dc, originX, originY, nullptr);
  SetMapMode(dc, MM_ISOTROPIC);
  SetWindowExtEx(dc, extent, extent, nullptr);
  SetViewportExtEx(dc, viewportX, viewportY, nullptr);
  heldView = wanted;
}

int UseDeviceUnits(HDC dc) {
  DrawHeld();
  int saved = SaveDC(dc);
  SetMapMode(dc, MM_TEXT);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  return saved;
}

void RestoreDeviceUnits(HDC dc, int saved) { RestoreDC(dc, saved); }

// The window's own DC keeps the palette selected from frame to frame;
// selecting it again would have the platform look up the foreground window
// every frame. Gaining the focus selects it anew (WM_QUERYNEWPALETTE).
void RealizeGamePalette(Surface* surface) {
  DrawHeld();
  HDC dc = Hdc(surface);
  if (GetCurrentObject(dc, OBJ_PAL) != gamePalette) SelectPalette(dc, gamePalette, FALSE);
  RealizePalette(dc);
}

// The pen last chosen, and on which surface: it is selected into the
// context when the held polylines are drawn.
static HDC penDc;
static int penColor;

void SelectPen(Surface* surface, int color) {
  HDC dc = Hdc(surface);
  if (penDc && penDc != dc) {
    // The other context is left with the pen last chosen for it, as when
    // every choice was selected at once.
    DrawHeld();
    SelectObject(penDc, gamePens[penColor]);
  }
  penDc = dc;
  penColor = color & 15;
}

void DrawPolyline(Surface* surface, const ScreenPoint* points, int count) {
  const POINT* p = reinterpret_cast<const POINT*>(points);
  if (Hdc(surface) == penDc) {
    HoldPolyline(penDc, penColor, p, count);
    return;
  }
  DrawHeld();  // no pen chosen here: drawn at once in the one the context has
  Polyline(Hdc(surface), p, count);
}

void DrawPixel(Surface* surface, ScreenPoint point, int color) {
  HoldPixel(Hdc(surface), color, POINT{point.x, point.y});
}

void ClearClientToBlack(GameWindow* window) {
  HWND hwnd = Hwnd(window);
  RECT client = {0, 0, 0, 0};
  GetClientRect(hwnd, &client);
  HDC dc = GetDC(hwnd);
  int saved = UseDeviceUnits(dc);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  PatBlt(dc, 0, 0, client.right, client.bottom, PATCOPY);
  RestoreDeviceUnits(dc, saved);
  ReleaseDC(hwnd, dc);
}

int KeyIsDown(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

// The asynchronous key state is the whole desktop's: only the game window,
// when it is the one the player works in (the foreground window), may read
// it. Asking costs Wine a wine-server request, so the answer is kept until
// the window's activation may have changed: the platform changes the
// foreground first and then tells the windows that lost or gained it
// (ForegroundMayHaveChanged), so the question asked after such a message
// gets the answer that holds until the next one.
static HWND foregroundAskedFor;  // none while the answer is unknown
static int isForeground;

void ForegroundMayHaveChanged() { foregroundAskedFor = nullptr; }

int GameIsActive(GameWindow* window) {
  if (!window) return 0;
  if (foregroundAskedFor != Hwnd(window)) {
    isForeground = GetForegroundWindow() == Hwnd(window);
    foregroundAskedFor = Hwnd(window);
  }
  return isForeground;
}

void StartTimer(GameWindow* window, int id, uint32_t periodMs) {
  SetTimer(Hwnd(window), (UINT_PTR)id, periodMs, nullptr);
}

void StopTimer(GameWindow* window, int id) { KillTimer(Hwnd(window), (UINT_PTR)id); }

uint32_t MillisecondTicks() { return GetTickCount(); }

// Where the platform shows a window's icon (the minimised window's caption,
// the task bar), the question mark goes with the title "Windows Help". The
// icons are shared resources: loading them again makes nothing new.
static void ShowBossIcon(HWND hwnd, int shown) {
  HICON big = nullptr, small = nullptr;
  if (shown) {
    big = LoadIconA(appInstance, MAKEINTRESOURCEA(BOSS_ICON));
    small = (HICON)LoadImageA(appInstance, MAKEINTRESOURCEA(BOSS_ICON), IMAGE_ICON,
                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                              LR_SHARED);
  }
  SendMessageA(hwnd, WM_SETICON, ICON_BIG, (LPARAM)big);
  SendMessageA(hwnd, WM_SETICON, ICON_SMALL, (LPARAM)small);
}

void HideGame(GameWindow* window, const char* title) {
  HWND hwnd = Hwnd(window);
  SetWindowTextA(hwnd, title);
  ShowBossIcon(hwnd, 1);
  ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
  InvalidateRect(hwnd, nullptr, TRUE);  // the disguise's client, erased anew
}

void UnhideGame(GameWindow* window, const char* title, int restore) {
  HWND hwnd = Hwnd(window);
  SetWindowTextA(hwnd, title);
  ShowBossIcon(hwnd, 0);
  if (restore) ShowWindow(hwnd, SW_RESTORE);
}

// Asked at every tick: Wine answers from the window's own record, with no
// wine-server request.
int WindowIsMinimized(GameWindow* window) { return IsIconic(Hwnd(window)) != 0; }

void CloseGameWindow(GameWindow* window) { DestroyWindow(Hwnd(window)); }
