// The palette and the pens on GDI: made once at start-up, released at exit.
// The status tiles come later; for now there are none to load.
#include "display/graphics_win32.h"

#include "display/graphics.h"

HPALETTE gamePalette;
HPEN gamePens[PALETTE_SIZE];

// The colour of palette entry i. For now always the default table.
static Rgb PaletteEntryColor(int i) { return defaultColors[i]; }

int LoadPalette() {
  // LOGPALETTE declares one entry; the other 15 follow it in the storage.
  alignas(LOGPALETTE) unsigned char store[sizeof(LOGPALETTE) +
                                          (PALETTE_SIZE - 1) * sizeof(PALETTEENTRY)];
  LOGPALETTE* logical = reinterpret_cast<LOGPALETTE*>(store);
  logical->palVersion = 0x300;
  logical->palNumEntries = PALETTE_SIZE;
  for (int i = 0; i < PALETTE_SIZE; i++) {
    Rgb c = PaletteEntryColor(i);
    paletteColors[i] = c;
    PALETTEENTRY* entry = &logical->palPalEntry[i];
    entry->peRed = c.r;
    entry->peGreen = c.g;
    entry->peBlue = c.b;
    entry->peFlags = 0;
  }
  gamePalette = CreatePalette(logical);
  return gamePalette != nullptr;
}

int CreatePens() {
  for (int i = 0; i < PALETTE_SIZE; i++) {
    gamePens[i] = CreatePen(PS_SOLID, 1, PALETTEINDEX(i));
    if (!gamePens[i]) return 0;
  }
  return 1;
}

int LoadTiles() { return 1; }

void FreeGraphics() {
  if (gamePalette) DeleteObject(gamePalette);
  gamePalette = nullptr;
  for (HPEN& pen : gamePens) {
    if (pen) DeleteObject(pen);
    pen = nullptr;
  }
}
