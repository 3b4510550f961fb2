// The About box and the help texts on Windows. ShowAbout and ShowNotice
// themselves are platform calls (display/platform.h).
#pragma once

#include <windows.h>

// The About box's dialog procedure: 1 for a message it handled, else 0.
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The two help message boxes, one after the other, owned by owner.
void ShowHelp(HWND owner);
