// The game's own window frame and the status tiles in its caption bar, on
// GDI. The platform's frame painting never runs: the border, the caption
// bar and the client edge are painted here in the system's button colours,
// the emblem and the pictured caption buttons are copied from the frame
// pictures, and the status line's tiles go between them.
#include "hosts/win32/frame.h"

#include "hosts/win32/graphics.h"
#include "hosts/win32/held_drawing.h"
#include "display/platform.h"
#include "shell/status.h"

RECT statusRect;

enum { MAXIMIZED_BAR_WIDTH = 10 };

void DrawBevel(HDC dc, int left, int top, int right, int bottom, HPEN first, HPEN second) {
  SelectObject(dc, first);
  MoveToEx(dc, right, top, nullptr);
  LineTo(dc, left, top);
  LineTo(dc, left, bottom);
  SelectObject(dc, second);
  LineTo(dc, right, bottom);
  LineTo(dc, right, top);
  // Lines leave out their end point: this puts the top-right corner in the
  // second pen.
  LineTo(dc, right, top + 2);
}

// The frame measures of the system and of this window.
struct FrameMetrics {
  int width, height;  // the window rectangle
  int frameX, frameY, caption;
  int maximized;
};

static FrameMetrics MeasureFrame(HWND window) {
  RECT bounds = {0, 0, 0, 0};
  GetWindowRect(window, &bounds);
  FrameMetrics m;
  m.width = bounds.right - bounds.left;
  m.height = bounds.bottom - bounds.top;
  m.frameX = GetSystemMetrics(SM_CXFRAME);
  m.frameY = GetSystemMetrics(SM_CYFRAME);
  m.caption = GetSystemMetrics(SM_CYCAPTION);
  m.maximized = IsZoomed(window) != 0;
  return m;
}

// The button-face ground: caption band, side strips and bottom band.
static void FillFrame(HDC dc, const FrameMetrics& m) {
  int F = m.frameX, Fy = m.frameY, Cy = m.caption, W = m.width, H = m.height;
  PatBlt(dc, 0, 0, W, Fy + Cy + 2, PATCOPY);
  PatBlt(dc, 0, Cy, F, H - Cy - Fy, PATCOPY);
  PatBlt(dc, W - F, Cy, F, H - Cy - Fy, PATCOPY);
  PatBlt(dc, 0, H - Fy, W, H, PATCOPY);
}

struct FramePens {
  HPEN highlight, light, shadow, black;
};

// The sunken client edge of a normal window.
static void DrawClientEdge(HDC dc, const FrameMetrics& m, const FramePens& pens) {
  int F = m.frameX, Fy = m.frameY, Cy = m.caption, W = m.width, H = m.height;
  DrawBevel(dc, F + 1, Fy + Cy + 1, W - 2 - F, H - 2 - Fy, pens.black, pens.light);
  DrawBevel(dc, F, Fy + Cy, W - 1 - F, H - 1 - Fy, pens.shadow, pens.highlight);
}

// A maximised window: a shadow line under the caption and two black bars
// down the sides.
static void DrawMaximizedEdge(HDC dc, const FrameMetrics& m, const FramePens& pens) {
  int F = m.frameX, Fy = m.frameY, Cy = m.caption, W = m.width, H = m.height;
  SelectObject(dc, pens.shadow);
  MoveToEx(dc, 0, Fy + Cy + 1, nullptr);
  LineTo(dc, W - 3, Fy + Cy + 1);
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  int top = Fy + Cy + Fy / 2;
  PatBlt(dc, W - 2 - 2 * F, top, MAXIMIZED_BAR_WIDTH, H - Cy - Fy, PATCOPY);
  PatBlt(dc, 0, top, MAXIMIZED_BAR_WIDTH, H - Cy - Fy, PATCOPY);
}

// Copies a picture at its own size to (x, y) through the memory context.
// Returns its width; 0 when the picture is missing.
static int CopyPicture(HDC dc, HDC memory, HBITMAP picture, int x, int y) {
  BITMAP info = {};
  if (!picture || !GetObjectA(picture, sizeof info, &info)) return 0;
  SelectObject(memory, picture);
  BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
  return info.bmWidth;
}

static HBITMAP LoadPicture(int resource) {
  return LoadBitmapA(appInstance, MAKEINTRESOURCEA(resource));
}

static HPEN MakePen(int systemColor) { return CreatePen(PS_SOLID, 1, GetSysColor(systemColor)); }

// Emblem and caption buttons, and the status area between them.
static void DrawCaptionPictures(HDC dc, const FrameMetrics& m) {
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ oldPicture = GetCurrentObject(memory, OBJ_BITMAP);
  HBITMAP emblem = LoadPicture(EMBLEM_BITMAP);
  HBITMAP buttons = LoadPicture(m.maximized ? BUTTONS_MAXIMIZED_BITMAP : BUTTONS_NORMAL_BITMAP);
  int emblemWidth = CopyPicture(dc, memory, emblem, m.frameX + 1, m.frameY + 2);
  BITMAP info = {};
  int buttonsWidth = buttons && GetObjectA(buttons, sizeof info, &info) ? info.bmWidth : 0;
  CopyPicture(dc, memory, buttons, m.width - m.frameY - buttonsWidth, m.frameY);
  statusRect.left = 2 * m.frameX + emblemWidth;
  statusRect.top = m.frameY + 1;
  statusRect.right = m.width - m.frameY - buttonsWidth;
  statusRect.bottom = m.frameY + m.caption;
  SelectObject(memory, oldPicture);
  if (emblem) DeleteObject(emblem);
  if (buttons) DeleteObject(buttons);
  DeleteDC(memory);
}

void PaintFrame(HWND window) {
  if (IsIconic(window)) return;
  DrawHeld();  // the window's context covers the client too: what is held goes first
  HDC dc = GetWindowDC(window);
  FrameMetrics m = MeasureFrame(window);
  RealizePaletteIn(dc);

  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FramePens pens = {MakePen(COLOR_BTNHIGHLIGHT), MakePen(COLOR_3DLIGHT),
                    MakePen(COLOR_BTNSHADOW), (HPEN)GetStockObject(BLACK_PEN)};
  HGDIOBJ oldBrush = SelectObject(dc, face);
  HGDIOBJ oldPen = GetCurrentObject(dc, OBJ_PEN);

  FillFrame(dc, m);
  DrawBevel(dc, 0, 0, m.width - 1, m.height - 1, pens.light, pens.black);
  DrawBevel(dc, 1, 1, m.width - 2, m.height - 2, pens.highlight, pens.shadow);
  if (m.maximized)
    DrawMaximizedEdge(dc, m, pens);
  else
    DrawClientEdge(dc, m, pens);
  DrawCaptionPictures(dc, m);

  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(face);
  DeleteObject(pens.highlight);
  DeleteObject(pens.light);
  DeleteObject(pens.shadow);
  ReleaseDC(window, dc);
  InvalidateStatusLine();
}

void DrawStatusTiles(GameWindow* window, const StatusTile* tiles, int count) {
  // Most frames change no tile: no device context is needed.
  if (count <= 0) return;
  HWND hwnd = reinterpret_cast<HWND>(window);
  HDC dc = GetWindowDC(hwnd);
  IntersectClipRect(dc, statusRect.left, statusRect.top, statusRect.right, statusRect.bottom);
  for (int i = 0; i < count; i++) {
    int index = tiles[i].code - FIRST_TILE_RESOURCE;
    if (index < 0 || index >= TILE_COUNT || !tileBitmaps[index]) continue;
    CopyTile(dc, statusRect.left + TILE_PIXELS * tiles[i].cell, statusRect.top, index);
  }
  ReleaseDC(hwnd, dc);
}
