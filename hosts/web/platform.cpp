// The page's platform: the field drawn by the shared rasteriser and shown
// through the palette into the canvas with one putImageData a frame; the
// status tiles into the strip canvas when a cell changes; key state and
// focus from the page's events; timers by id on the page's clock, run by
// the page's loop; boss mode as the page's boss screen; notices and the
// About box as the page's dialogs (the game runs on behind them); the
// settings in the page's local storage. The JavaScript side is page.js.
#include <emscripten.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "display/palette.h"
#include "display/setting_text.h"
#include "display/status.h"
#include "hosts/pictures/pictures.h"
#include "hosts/raster/raster.h"
#include "hosts/web/web.h"
#include "shell/help.h"
#include "world/play.h"

struct GameWindow {
  int minimized;
};

enum { TILE_PIXELS = 16, FIRST_TILE = 50, TILE_COUNT = 20 };

static GameWindow window;
static uint32_t palette[PALETTE_SIZE];  // RGBA as the canvas takes it, in memory order
static std::vector<uint32_t> shown;     // the frame in RGBA, remade on a resize only
static Picture tiles[TILE_COUNT];
static uint8_t keys[256];
static int focused = 1;

GameWindow* WebWindow() { return &window; }

EM_JS(void, JsPresent, (const uint32_t* pixels, int width, int height), {
  Korvanix.present(pixels, width, height);
});
EM_JS(void, JsTile, (int cell, const uint32_t* pixels), { Korvanix.tile(cell, pixels); });
EM_JS(void, JsHide, (const char* title), { Korvanix.hide(UTF8ToString(title)); });
EM_JS(void, JsUnhide, (const char* title), { Korvanix.unhide(UTF8ToString(title)); });
EM_JS(void, JsNotice, (const char* title, const char* text, int about), {
  Korvanix.notice(UTF8ToString(title), UTF8ToString(text), about);
});
EM_JS(void, JsStore, (const char* section, const char* name, const char* text, int isNumber,
                      uint32_t number), {
  Korvanix.store(UTF8ToString(section), UTF8ToString(name), UTF8ToString(text), isNumber, number);
});
EM_JS(void, JsClose, (), { Korvanix.close(); });
EM_JS(uint32_t, JsNow, (), { return Date.now() >>> 0; });

void ResizeWeb(int32_t width, int32_t height) {
  SetRasterSize(width, height);
  shown.assign((size_t)RasterWidth() * (size_t)RasterHeight(), 0);
  InvalidateStatusLine();
}

void SetWebKey(int virtualKey, int down) {
  if (virtualKey > 0 && virtualKey < 256) keys[virtualKey] = down ? 1 : 0;
}
void SetWebFocus(int hasFocus) {
  focused = hasFocus;
  if (!hasFocus) memset(keys, 0, sizeof keys);
}
void SetWebMinimized(int minimized) { window.minimized = minimized; }

// ---- Drawing

void GetClientSize(GameWindow*, int32_t* width, int32_t* height) {
  *width = RasterWidth();
  *height = RasterHeight();
}
Surface* OpenClientSurface(GameWindow*) { return RasterSurface(); }

void CloseSurface(GameWindow*, Surface*) {
  const uint8_t* indices = RasterPixels();
  size_t n = shown.size();
  for (size_t i = 0; i < n; i++) shown[i] = palette[indices[i] & 15];
  if (n) JsPresent(shown.data(), RasterWidth(), RasterHeight());
}

void ClearClientToBlack(GameWindow*) { ClearRaster(); }

// ---- Palette and tiles

int DisplayColorCount() { return -1; }

int MakeGamePalette(const Rgb colors[16]) {
  for (int i = 0; i < PALETTE_SIZE; i++)
    palette[i] = 0xff000000u | (uint32_t)colors[i].b << 16 | (uint32_t)colors[i].g << 8 |
                 colors[i].r;
  return 1;
}

// The tiles as RGBA in memory order, for the page.
int LoadTiles() {
  for (int i = 0; i < TILE_COUNT; i++) {
    if (!DecodePicture(FIRST_TILE + i, &tiles[i])) return 0;
    for (int p = 0; p < tiles[i].width * tiles[i].height; p++) {
      uint32_t c = tiles[i].pixels[p];
      tiles[i].pixels[p] = 0xff000000u | (c & 0xff) << 16 | (c & 0xff00) | (c >> 16 & 0xff);
    }
  }
  return 1;
}

void FreeGraphics() {}

void DrawStatusTiles(GameWindow*, const StatusTile* cells, int count) {
  for (int i = 0; i < count; i++) {
    int index = cells[i].code - FIRST_TILE;
    if (index >= 0 && index < TILE_COUNT) JsTile(cells[i].cell, tiles[index].pixels);
  }
}

// ---- Keys, timers and time

int KeyIsDown(int virtualKey) { return virtualKey > 0 && virtualKey < 256 && keys[virtualKey]; }
int GameIsActive(GameWindow*) { return focused; }

uint32_t MillisecondTicks() { return JsNow(); }

// ---- Boss mode, notices, the About box

void HideGame(GameWindow*, const char* title) { JsHide(title); }
void UnhideGame(GameWindow*, const char* title, int) { JsUnhide(title); }
int WindowIsMinimized(GameWindow* w) { return w->minimized; }
void CloseGameWindow(GameWindow*) { JsClose(); }

// The page's dialogs do not hold the page: the notice counts as read when
// it is shown.
void ShowNotice(GameWindow*, const char* title, const char* text) { JsNotice(title, text, 0); }

void ShowAbout(GameWindow*) {
  static char text[600];
  FormatAboutText(text, sizeof text, "Ctrl+N: New Game   Ctrl+A: About");
  JsNotice("About", text, 1);
}

// ---- Settings: what the page read from local storage at start, and each
// write handed back to it.

struct SettingsKey {
  const char* section;
};
static SettingsKey sections[] = {{"Korvanix"}, {"Keys"}, {"Palette"}};

enum { MAX_VALUES = 64 };
struct StoredValue {
  int section;
  char name[32];
  int isNumber;
  uint32_t number;
  char text[64];
};
static StoredValue values[MAX_VALUES];
static int valueCount;

static StoredValue* Find(int section, const char* name) {
  for (int i = 0; i < valueCount; i++)
    if (values[i].section == section && strcmp(values[i].name, name) == 0) return &values[i];
  return nullptr;
}

static int SectionIndex(SettingsKey* key) { return key ? (int)(key - sections) : -1; }

static StoredValue* Slot(int section, const char* name) {
  StoredValue* v = Find(section, name);
  if (v || valueCount == MAX_VALUES) return v;
  v = &values[valueCount++];
  v->section = section;
  snprintf(v->name, sizeof v->name, "%s", name);
  return v;
}

void LoadWebSetting(int section, const char* name, const char* text, int isNumber,
                    uint32_t number) {
  if (section < 0 || section > 2) return;
  StoredValue* v = Slot(section, name);
  if (!v) return;
  v->isNumber = isNumber;
  v->number = number;
  snprintf(v->text, sizeof v->text, "%s", text);
}

SettingsKey* OpenSettingsKey(const char* subkey) {
  if (!subkey[0]) return &sections[0];
  for (SettingsKey& k : sections)
    if (strcmp(k.section, subkey) == 0) return &k;
  return nullptr;
}

void CloseSettingsKey(SettingsKey*) {}

// As the registry reads them: a text with its terminator, a number as its
// four bytes.
int ReadSettingText(SettingsKey* key, const char* name, char* buffer) {
  StoredValue* v = key ? Find(SectionIndex(key), name) : nullptr;
  if (!v) return 0;
  if (v->isNumber) {
    memcpy(buffer, &v->number, 4);
    return TerminateSettingText(buffer, 4);
  }
  uint32_t length = (uint32_t)strlen(v->text) + 1;
  if (length > SETTING_TEXT_SIZE) return 0;
  memcpy(buffer, v->text, length);
  return 1;
}

int ReadSettingNumber(SettingsKey* key, const char* name, uint32_t* value) {
  StoredValue* v = key ? Find(SectionIndex(key), name) : nullptr;
  if (!v) return 0;
  if (v->isNumber) {
    *value = v->number;
    return 1;
  }
  uint32_t length = (uint32_t)strlen(v->text) + 1;
  if (length > 4) return 0;
  memcpy(value, v->text, length);
  return 1;
}

void WriteSettingText(SettingsKey* key, const char* name, const char* text) {
  StoredValue* v = key ? Slot(SectionIndex(key), name) : nullptr;
  if (!v) return;
  v->isNumber = 0;
  snprintf(v->text, sizeof v->text, "%s", text);
  JsStore(key->section, name, v->text, 0, 0);
}

void WriteSettingNumber(SettingsKey* key, const char* name, uint32_t value) {
  StoredValue* v = key ? Slot(SectionIndex(key), name) : nullptr;
  if (!v) return;
  v->isNumber = 1;
  v->number = value;
  JsStore(key->section, name, "", 1, value);
}
