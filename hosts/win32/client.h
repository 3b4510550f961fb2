// The client area's painting and erasing on Windows: black through the game
// palette while playing; the desktop colour and the question-mark icon in
// boss mode.
#pragma once

#include <windows.h>

// WM_PAINT: the icon at (2, 2) in boss mode, nothing otherwise (the frames
// draw the field).
void PaintClient(HWND window);

// WM_ERASEBKGND: fills the client with the desktop colour in boss mode, with
// palette colour 0 otherwise. Returns 1.
LRESULT EraseClient(HWND window, HDC dc);
