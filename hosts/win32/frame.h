// The game's own window frame on GDI: the sizing border, the caption bar
// with its emblem, its pictured buttons and the status area between them,
// and the client edge.
#pragma once

#include <windows.h>

#include "resources/resource_ids.h"

// Frame pictures: the emblem at the left of the caption bar, and the three
// caption buttons at the right, with restore or maximise in the middle.

// The part of the caption bar that receives the status tiles, in window
// coordinates; empty until the first frame paint.
extern RECT statusRect;

// One two-colour outline: the top and left edges with the top-left corner
// in the first pen, the other three corners and edges in the second.
void DrawBevel(HDC dc, int left, int top, int right, int bottom, HPEN first, HPEN second);

// Paints the whole frame unless the window is minimised, sets statusRect
// and has the next status line draw every tile again.
void PaintFrame(HWND window);
