// The client area's painting and erasing on Windows. Outside boss mode the
// paint draws nothing: the next frame draws the field on the erased black.
#include "hosts/win32/client.h"

#include "hosts/win32/graphics.h"
#include "shell/commands.h"

enum { BOSS_ICON_X = 2, BOSS_ICON_Y = 2 };

void PaintClient(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (bossMode == 1) {
    HICON icon = LoadIconA(appInstance, MAKEINTRESOURCEA(BOSS_ICON));
    int saved = UseDeviceUnits(dc);
    if (icon) DrawIcon(dc, BOSS_ICON_X, BOSS_ICON_Y, icon);
    RestoreDeviceUnits(dc, saved);
  }
  EndPaint(window, &paint);
}

LRESULT EraseClient(HWND window, HDC dc) {
  RECT client = {0, 0, 0, 0};
  GetClientRect(window, &client);
  int saved = UseDeviceUnits(dc);
  HBRUSH brush;
  if (bossMode == 1) {
    SetBrushOrgEx(dc, 0, 0, nullptr);
    brush = CreateSolidBrush(GetSysColor(COLOR_BACKGROUND));
  } else {
    RealizePaletteIn(dc);
    brush = CreateSolidBrush(PALETTEINDEX(0));
  }
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  RestoreDeviceUnits(dc, saved);
  return 1;
}
