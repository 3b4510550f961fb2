// The Windows program's window procedure, which the window class names.
// The module instance it starts with is declared with the graphics
// (graphics.h): every resource is loaded from it.
#pragma once

#include <windows.h>

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
