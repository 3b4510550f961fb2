// The palette, the pens and the status tiles on GDI: made once at start-up,
// released at exit; the tiles' pixels, read as they load.
#include "hosts/win32/graphics.h"

#include "hosts/win32/dib_header.h"
#include "hosts/win32/held_drawing.h"

HPALETTE gamePalette;
HPEN gamePens[PALETTE_SIZE];
HBITMAP tileBitmaps[TILE_COUNT];
uint32_t tilePixels[TILE_PIXELS * TILE_PIXELS * TILE_COUNT];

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

// Each tile's pixels into its place in tilePixels.
static int ReadTilePixels() {
  HDC memory = CreateCompatibleDC(nullptr);
  if (!memory) return 0;
  BITMAPINFO info = TopDownDibInfo(TILE_PIXELS, TILE_PIXELS);
  uint32_t one[TILE_PIXELS * TILE_PIXELS];
  int read = 1;
  for (int i = 0; i < TILE_COUNT && read; i++) {
    read = GetDIBits(memory, tileBitmaps[i], 0, TILE_PIXELS, one, &info, DIB_RGB_COLORS) ==
           TILE_PIXELS;
    if (!read) break;
    for (int y = 0; y < TILE_PIXELS; y++)
      for (int x = 0; x < TILE_PIXELS; x++)
        tilePixels[y * TILE_PIXELS * TILE_COUNT + i * TILE_PIXELS + x] = one[y * TILE_PIXELS + x];
  }
  DeleteDC(memory);
  return read;
}

void CopyTile(HDC dc, int x, int y, int index) {
  static const BITMAPINFO strip = TopDownDibInfo(TILE_PIXELS * TILE_COUNT, TILE_PIXELS);
  SetDIBitsToDevice(dc, x, y, TILE_PIXELS, TILE_PIXELS, TILE_PIXELS * index, 0, 0, TILE_PIXELS,
                    tilePixels, &strip, DIB_RGB_COLORS);
}

int LoadTiles() {
  for (int i = 0; i < TILE_COUNT; i++) {
    tileBitmaps[i] = LoadBitmapA(appInstance, MAKEINTRESOURCEA(FIRST_TILE_RESOURCE + i));
    if (!tileBitmaps[i]) return 0;
  }
  return ReadTilePixels();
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
}
