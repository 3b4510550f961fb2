// A memory DC over a 32-bit top-down DIB section, for the Wine tests that
// read back what GDI drew pixel by pixel.
#pragma once

#include <windows.h>
#include <stdint.h>

// The header of a 32-bit DIB of width x height, its rows from the top.
inline BITMAPINFO TopDownDibInfo(int width, int height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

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
