// The page's platform: the field drawn by the shared rasteriser, the cells
// it touched through the palette into the frame as shown and from there to
// the canvas, one putImageData a rectangle of them; the status tiles into the strip when a cell
// changes, on as many lines as the page's width needs; key state and
// focus from the page's events; timers by id on the
// page's clock (hosts/timers); boss mode as the page's boss screen;
// notices and the About box as the page's dialogs, the game running on
// behind them; the settings in the page's local storage. The JavaScript
// side is page.js.
#include <emscripten.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "shell/host_kit.h"
#include "resources/resource_ids.h"
#include "hosts/pictures/pictures.h"
#include "hosts/raster/changes.h"
#include "hosts/raster/convert.h"
#include "hosts/raster/raster.h"
#include "hosts/web/held_controls.h"
#include "hosts/web/web.h"

struct GameWindow {
  int boss, tabHidden, focused;
};

enum { TILE_PIXELS = 16, MAX_RECTS = 64 };

static GameWindow window = {0, 0, 1};
static PixelPalette palette;            // RGBA as the canvas takes it, in memory order
static std::vector<uint32_t> shown;     // the frame as shown, remade on a resize only
static int drawn;                       // the game drew since the last present
static uint8_t keys[256];

// The strip: how many cells a line of it holds, and where each cell of the
// row shown last stands (redraw: everything is to be drawn anew).
struct StripLayout {
  int lineCells, lines, length, redraw;
  uint8_t cells[STATUS_CACHE_SIZE], line[STATUS_CACHE_SIZE], column[STATUS_CACHE_SIZE];
};
static StripLayout strip = {STATUS_CACHE_SIZE, 1, 0, 1, {}, {}, {}};

// The keys Windows reports by one code while either of two keys is down:
// Shift, Ctrl and Alt, each with its left and right key.
struct PairedKey {
  uint8_t either, left, right;
};
static const PairedKey pairedKeys[] = {{16, 160, 161}, {17, 162, 163}, {18, 164, 165}};

GameWindow* WebWindow() { return &window; }

EM_JS(void, JsPresent, (const uint32_t* pixels, int width, int height, const ChangedRect* rects,
                        int count), {
  Korvanix.present(HEAPU8, pixels, width, height, HEAP32, rects >> 2, count);
});
EM_JS(void, JsPicture, (int kind, int index, const uint32_t* pixels, int width, int height), {
  Korvanix.picture(HEAPU8, kind, index, pixels, width, height);
});
EM_JS(void, JsTile, (int line, int column, int index), { Korvanix.tile(line, column, index); });
EM_JS(int, JsStrip, (int lines, int32_t* size), { return Korvanix.stripLines(HEAP32, lines, size); });
EM_JS(void, JsBoss, (int on, const char* title), { Korvanix.boss(on, UTF8ToString(title)); });
EM_JS(void, JsNotice, (const char* title, const char* text, int about), {
  Korvanix.notice(UTF8ToString(title), UTF8ToString(text), about);
});
EM_JS(int, JsReadSetting, (const char* section, const char* name, uint8_t* bytes, int size,
                           uint32_t* length), {
  return Korvanix.readSetting(HEAPU8, UTF8ToString(section), UTF8ToString(name), bytes, size,
                              length);
});
EM_JS(void, JsStore, (const char* section, const char* name, const char* text, int isNumber,
                      uint32_t number), {
  Korvanix.store(UTF8ToString(section), UTF8ToString(name), UTF8ToString(text), isNumber,
                 number);
});
EM_JS(void, JsClose, (), { Korvanix.closed(); });
EM_JS(uint32_t, JsNow, (), { return Korvanix.ticks(); });

void ResizeWeb(int32_t width, int32_t height) {
  SetRasterSize(width, height);
  shown.assign((size_t)RasterWidth() * (size_t)RasterHeight(), 0xff000000u);
  ForgetShown();
  drawn = 1;
  InvalidateStatusLine();
}

void SetWebKey(int virtualKey, int down) {
  if (virtualKey <= 0 || virtualKey >= 256) return;
  keys[virtualKey] = down ? 1 : 0;
  for (const PairedKey& p : pairedKeys)
    if (virtualKey == p.left || virtualKey == p.right) keys[p.either] = keys[p.left] | keys[p.right];
}

int WebMessageKey(int virtualKey) {
  for (const PairedKey& p : pairedKeys)
    if (virtualKey == p.left || virtualKey == p.right) return p.either;
  return virtualKey;
}
void SetWebFocus(int hasFocus) {
  window.focused = hasFocus;
  if (!hasFocus) memset(keys, 0, sizeof keys);
}
void SetWebTabHidden(int hidden) { window.tabHidden = hidden; }

// ---- Drawing: the cells the rasteriser touched since the last present,
// through the palette, then each rectangle of them to the canvas.

void GetClientSize(GameWindow*, int32_t* width, int32_t* height) {
  *width = RasterWidth();
  *height = RasterHeight();
}
Surface* OpenClientSurface(GameWindow*) { return RasterSurface(); }
void CloseSurface(GameWindow*, Surface*) { drawn = 1; }
void ClearClientToBlack(GameWindow*) { ClearRaster(); }

static int counting;
static PresentCount counted;

void CountPresents(int on) {
  counting = on;
  counted = PresentCount{0, 0, 0, 0};
}
const PresentCount* PresentsCounted() { return &counted; }

// The touched cells through the palette into the frame as shown; then the
// rectangles that take them in to the canvas, all in one call to the page.
static void ShowChanges() {
  ChangedRect rects[MAX_RECTS];
  int32_t width = RasterWidth();
  int64_t converted = ConvertTouched(&palette, (uint8_t*)shown.data(), width * 4);
  if (counting) counted.pixels += (double)converted;
  int n = TakeChanges(rects, MAX_RECTS);
  if (n) JsPresent(shown.data(), width, RasterHeight(), rects, n);
  if (counting) counted.rects += n;
}

void PresentWeb() {
  if (!drawn || shown.empty()) return;
  drawn = 0;
  if (!counting) return ShowChanges();
  double start = emscripten_get_now();
  ShowChanges();
  counted.milliseconds += emscripten_get_now() - start;
  counted.frames++;
}

// ---- Palette, tiles and the page's pictures

int DisplayColorCount() { return -1; }

static uint32_t Rgba(uint32_t rgb, uint32_t alpha) {
  return alpha << 24 | (rgb & 0xff) << 16 | (rgb & 0xff00) | (rgb >> 16 & 0xff);
}

int MakeGamePalette(const Rgb colors[16]) {
  uint32_t rgba[PALETTE_SIZE];
  for (int i = 0; i < PALETTE_SIZE; i++)
    rgba[i] = Rgba((uint32_t)colors[i].r << 16 | (uint32_t)colors[i].g << 8 | colors[i].b, 255);
  MakePixelPalette(&palette, rgba);
  ForgetShown();  // every cell shows anew in the new colours
  drawn = 1;
  return 1;
}

enum { PICTURE_TILE = 0, PICTURE_EMBLEM = 1, PICTURE_ICON = 2, PICTURE_BOSS_ICON = 3 };

// A picture handed to the page once, as RGBA in memory order.
static int GivePicture(int kind, int index, Picture* p, int icon) {
  for (int i = 0; i < p->width * p->height; i++)
    p->pixels[i] = Rgba(p->pixels[i], icon ? p->pixels[i] >> 24 : 255);
  JsPicture(kind, index, p->pixels, p->width, p->height);
  return 1;
}

int LoadTiles() {
  static Picture picture;
  for (int i = 0; i < TILE_COUNT; i++)
    if (!DecodePicture(FIRST_TILE_RESOURCE + i, &picture) || !GivePicture(PICTURE_TILE, i, &picture, 0))
      return 0;
  // The strip's emblem and the tab's icons are the page's own: without them
  // it plays all the same.
  if (DecodePicture(EMBLEM_BITMAP, &picture)) GivePicture(PICTURE_EMBLEM, 0, &picture, 0);
  if (DecodeIcon(APP_ICON, &picture)) GivePicture(PICTURE_ICON, 0, &picture, 1);
  if (DecodeIcon(BOSS_ICON, &picture)) GivePicture(PICTURE_BOSS_ICON, 0, &picture, 1);
  return 1;
}

void FreeGraphics() {}

// Lays out the row of length cells: 1 when a cell stands elsewhere than
// where it stood, or the number of lines changed.
static int LayOutStrip(const uint8_t* cells, int length) {
  uint8_t line[STATUS_CACHE_SIZE], column[STATUS_CACHE_SIZE];
  int lines = LayOutStatusCells(cells, length, strip.lineCells, line, column);
  if (lines < 1) lines = 1;  // the emblem's line
  int moved = lines != strip.lines || length != strip.length ||
              memcmp(line, strip.line, (size_t)length) != 0 ||
              memcmp(column, strip.column, (size_t)length) != 0;
  memmove(strip.cells, cells, (size_t)length);
  memcpy(strip.line, line, (size_t)length);
  memcpy(strip.column, column, (size_t)length);
  strip.lines = lines;
  strip.length = length;
  return moved;
}

int LayOutWebStrip(int lineCells) {
  strip.lineCells = lineCells < 1 ? 1 : lineCells;
  LayOutStrip(strip.cells, strip.length);
  strip.redraw = 1;  // the page has cleared the strip
  return strip.lines;
}

static void PutTile(int cell, int code) {
  int index = code - FIRST_TILE_RESOURCE;
  if (index >= 0 && index < TILE_COUNT) JsTile(strip.line[cell], strip.column[cell], index);
}

// The tiles that changed go where the layout puts them. When the row is
// laid out otherwise, the whole strip is drawn anew, with the lines it now
// needs: the page gives the field the rest, before the frame draws it.
void DrawStatusTiles(GameWindow*, const StatusTile* cells, int count) {
  int length = statusLength < 0 ? 0 : (int)statusLength;
  if (length > STATUS_CACHE_SIZE) length = STATUS_CACHE_SIZE;
  if (count == 0 && !strip.redraw && length == strip.length) return;  // the row of the frame before
  if (LayOutStrip(statusCells, length) || strip.redraw) {
    int32_t size[2];
    int resized = JsStrip(strip.lines, size);
    for (int i = 0; i < length; i++) PutTile(i, strip.cells[i]);
    strip.redraw = 0;
    if (resized) ResizeWeb(size[0], size[1]);
    return;
  }
  for (int i = 0; i < count; i++)
    if (cells[i].cell < length) PutTile(cells[i].cell, cells[i].code);
}

// ---- Keys, timers and time

// A control the touch controls or a pad hold counts as its key held.
int KeyIsDown(int virtualKey) {
  return (virtualKey > 0 && virtualKey < 256 && keys[virtualKey]) || ControlsHoldKey(virtualKey);
}
int GameIsActive(GameWindow* w) { return w->focused; }

uint32_t MillisecondTicks() { return JsNow(); }

// ---- Boss mode, notices, the About box

void HideGame(GameWindow* w, const char* title) {
  w->boss = 1;
  JsBoss(1, title);
}
void UnhideGame(GameWindow* w, const char* title, int) {
  w->boss = 0;
  JsBoss(0, title);
}
int WindowIsMinimized(GameWindow* w) { return w->boss || w->tabHidden; }
void CloseGameWindow(GameWindow*) { JsClose(); }

// The page's dialogs do not hold the page: the notice counts as read when
// it is shown.
void ShowNotice(GameWindow*, const char* title, const char* text) { JsNotice(title, text, 0); }

void ShowAbout(GameWindow*) {
  static char text[600], keys[80];
  snprintf(keys, sizeof keys, "%s   %s   %s", shortcutLines[0], shortcutLines[1], shortcutLines[2]);
  FormatAboutText(text, sizeof text, keys);
  JsNotice("About", text, 1);
}

// ---- Settings: the page keeps them (page.js); reads take the stored
// bytes as the registry keeps them.

int OpenStoreKey(int key) { return key >= 0 && key < SETTINGS_KEY_COUNT; }
void CloseStoreKey(int) {}

int LoadSettingBytes(int key, const char* name, uint8_t* bytes, uint32_t room, uint32_t* length) {
  return OpenStoreKey(key) &&
         JsReadSetting(settingsSectionNames[key], name, bytes, (int)room, length);
}

// A text as itself, a number as the number (its four bytes).
void StoreSettingBytes(int key, const char* name, const uint8_t* bytes, uint32_t length,
                       int kind) {
  if (!OpenStoreKey(key)) return;
  uint32_t number = 0;
  if (kind == STORED_NUMBER) memcpy(&number, bytes, length < 4 ? length : 4);
  JsStore(settingsSectionNames[key], name, kind == STORED_TEXT ? (const char*)bytes : "",
          kind == STORED_NUMBER, number);
}
