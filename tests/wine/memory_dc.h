// A memory DC over a 32-bit top-down DIB section, for the Wine tests that
// read back what GDI drew pixel by pixel.
#pragma once

#include <windows.h>
#include <stdint.h>

#include "hosts/win32/dib_header.h"

// width x height pixels as 0x00RRGGBB rows from the top; sets *bits.
// nullptr when either cannot be made.
inline HDC MakeMemoryDc(int width, int height, uint32_t** bits) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  BITMAPINFO info = TopDownDibInfo(width, height);
  void* dib = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &dib, nullptr, 0);
  if (!memory || !bitmap) return nullptr;
  SelectObject(memory, bitmap);
  *bits = static_cast<uint32_t*>(dib);
  return memory;
}
