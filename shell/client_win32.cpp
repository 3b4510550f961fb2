// The client area's painting and erasing on Windows, and the boss picture
// as the window's icon. Outside boss mode the paint draws nothing: the next
// frame draws the field on the erased black.
#include "shell/client_win32.h"

#include "display/graphics_win32.h"
#include "shell/commands.h"
#include "shell/winmain.h"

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
    SelectPalette(dc, gamePalette, FALSE);
    RealizePalette(dc);
    brush = CreateSolidBrush(PALETTEINDEX(0));
  }
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  RestoreDeviceUnits(dc, saved);
  return 1;
}

// Where the platform shows a window's icon (the minimised window's caption,
// the task bar), the question mark goes with the title "Windows Help". The
// icons are shared resources: loading them again makes nothing new.
void ShowBossIcon(GameWindow* window, int shown) {
  HICON big = nullptr, small = nullptr;
  if (shown) {
    big = LoadIconA(appInstance, MAKEINTRESOURCEA(BOSS_ICON));
    small = (HICON)LoadImageA(appInstance, MAKEINTRESOURCEA(BOSS_ICON), IMAGE_ICON,
                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                              LR_SHARED);
  }
  HWND hwnd = reinterpret_cast<HWND>(window);
  SendMessageA(hwnd, WM_SETICON, ICON_BIG, (LPARAM)big);
  SendMessageA(hwnd, WM_SETICON, ICON_SMALL, (LPARAM)small);
}
