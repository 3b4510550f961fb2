// The Windows program's entry and its one window: the module instance every
// resource load uses, and the window procedure.
#pragma once

#include <windows.h>

extern HINSTANCE appInstance;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
