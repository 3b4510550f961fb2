// The palette, the pens, the status tiles and their strip on GDI: made once
// at start-up, released at exit.
#include "hosts/win32/graphics.h"

#include "hosts/win32/held_drawing.h"

HPALETTE gamePalette;
HPEN gamePens[PALETTE_SIZE];
HBITMAP tileBitmaps[TILE_COUNT];
HBITMAP tileStrip;
HDC tileMemory;
static HGDIOBJ tileMemoryBitmap;  // the context's own, put back before it goes

// The number of colours the display reports; -1 for more than 8 bits a
// pixel, and also when the display cannot be asked.
int DisplayColorCount() {
  HDC info = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
  if (!info) return -1;
  int colors = GetDeviceCaps(info, NUMCOLORS);
  DeleteDC(info);
  return colors;
}

static HPALETTE MakePalette(const Rgb* colors) {
  // LOGPALETTE declares one entry; the other 15 follow it in the storage.
  alignas(LOGPALETTE) unsigned char store[sizeof(LOGPALETTE) +
                                          (PALETTE_SIZE - 1) * sizeof(PALETTEENTRY)];
  LOGPALETTE* logical = reinterpret_cast<LOGPALETTE*>(store);
  logical->palVersion = 0x300;
  logical->palNumEntries = PALETTE_SIZE;
  for (int i = 0; i < PALETTE_SIZE; i++) {
    PALETTEENTRY* entry = &logical->palPalEntry[i];
    entry->peRed = colors[i].r;
    entry->peGreen = colors[i].g;
    entry->peBlue = colors[i].b;
    entry->peFlags = 0;
  }
  return CreatePalette(logical);
}

// The logical palette, then a pen for each of its entries.
int MakeGamePalette(const Rgb colors[PALETTE_SIZE]) {
  gamePalette = MakePalette(colors);
  if (!gamePalette) return 0;
  for (int i = 0; i < PALETTE_SIZE; i++) {
    gamePens[i] = CreatePen(PS_SOLID, 1, PALETTEINDEX(i));
    if (!gamePens[i]) return 0;
  }
  return 1;
}

// The strip of all tiles in its memory context, each tile copied in once.
static int MakeTileStrip() {
  HDC screen = GetDC(nullptr);
  tileMemory = CreateCompatibleDC(screen);
  tileStrip = CreateCompatibleBitmap(screen, TILE_PIXELS * TILE_COUNT, TILE_PIXELS);
  ReleaseDC(nullptr, screen);
  if (!tileMemory || !tileStrip) return 0;
  tileMemoryBitmap = SelectObject(tileMemory, tileStrip);
  HDC source = CreateCompatibleDC(tileMemory);
  if (!source) return 0;
  HGDIOBJ sourceBitmap = GetCurrentObject(source, OBJ_BITMAP);
  for (int i = 0; i < TILE_COUNT; i++) {
    SelectObject(source, tileBitmaps[i]);
    BitBlt(tileMemory, TILE_PIXELS * i, 0, TILE_PIXELS, TILE_PIXELS, source, 0, 0, SRCCOPY);
  }
  SelectObject(source, sourceBitmap);
  DeleteDC(source);
  return 1;
}

int LoadTiles() {
  for (int i = 0; i < TILE_COUNT; i++) {
    tileBitmaps[i] = LoadBitmapA(appInstance, MAKEINTRESOURCEA(FIRST_TILE_RESOURCE + i));
    if (!tileBitmaps[i]) return 0;
  }
  return MakeTileStrip();
}

void RealizePaletteIn(HDC dc) {
  DrawHeld();
  SelectPalette(dc, gamePalette, FALSE);
  RealizePalette(dc);
}

// Entries never made are empty and skipped, so a start-up that stopped
// half-way is released as well.
void FreeGraphics() {
  if (gamePalette) DeleteObject(gamePalette);
  gamePalette = nullptr;
  for (HPEN& pen : gamePens) {
    if (pen) DeleteObject(pen);
    pen = nullptr;
  }
  for (HBITMAP& tile : tileBitmaps) {
    if (tile) DeleteObject(tile);
    tile = nullptr;
  }
  if (tileMemory) {
    if (tileMemoryBitmap) SelectObject(tileMemory, tileMemoryBitmap);
    DeleteDC(tileMemory);
  }
  if (tileStrip) DeleteObject(tileStrip);
  tileMemory = nullptr;
  tileStrip = nullptr;
  tileMemoryBitmap = nullptr;
}
