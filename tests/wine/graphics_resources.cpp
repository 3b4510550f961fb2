// The palette built from the "Palette" values in Wine's real registry, the
// pens and the status tiles made and released, and the resources the program
// carries: tiles, caption pictures, icons, strings and the About box.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "display/palette.h"
#include "shell/settings.h"
#include "hosts/win32/graphics.h"
#include "tests/wine/check.h"

// Each check lets the program's own graphics code or Windows build an object, reads the result
// back through GDI or as raw resource bytes, and compares it with literal values through CHECK.
// The registry checks share one key under HKEY_LOCAL_MACHINE: they delete it, store the values
// they need and call LoadEntries, which builds the palette, copies its entries out and frees the
// graphics again. After that release they still read the globals paletteColors and monoMode.
// CheckMono deletes the key when it is done, so the tile checks that follow start from the default
// colours. The resource checks depend only on appInstance.
static const char paletteKey[] = "SOFTWARE\\Games\\Korvanix\\Palette";

// Opens the key without creating it, so that asking does not change the answer. A failure of any
// kind counts as absent.
static int PaletteKeyExists() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, paletteKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return 0;
  RegCloseKey(key);
  return 1;
}

// RegCreateKeyExA opens the key or makes it, so the first value stored after ForgetPalette brings
// the key back. Type and length go through unchanged, which lets a caller store text without its
// closing zero. If the key can't be opened nothing is stored, and that shows only in the checks
// that follow.
static void Store(const char* name, DWORD type, const void* bytes, DWORD length) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, paletteKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(bytes), length);
  RegCloseKey(key);
}

// The closing zero is stored too, so an empty text is a value of one byte and not of none.
static void StoreText(const char* name, const char* text) {
  Store(name, REG_SZ, text, (DWORD)strlen(text) + 1);
}

// Starts from no "Palette" key at all.
static void ForgetPalette() { RegDeleteKeyA(HKEY_LOCAL_MACHINE, paletteKey); }

// Gives 0 or 1, so that callers can add up the matches. An entry with the right colour but any
// flag set does not match.
static int SameColor(const PALETTEENTRY& entry, Rgb c) {
  return entry.peRed == c.r && entry.peGreen == c.g && entry.peBlue == c.b && entry.peFlags == 0;
}

// Loads the palette, reads its 16 entries back and releases it.
static int LoadEntries(PALETTEENTRY* entries) {
  if (!LoadPalette()) return 0;
  // With no buffer the call returns the size of the palette. The second call can never report more
  // than the 16 it asks for, so only this one would notice a larger palette.
  int count = (int)GetPaletteEntries(gamePalette, 0, 0, nullptr);
  int read = (int)GetPaletteEntries(gamePalette, 0, 16, entries);
  // The entries have to be copied out before this, because the palette handle is not usable
  // afterwards.
  FreeGraphics();
  return count == 16 && read == 16;
}

static void CheckNoPaletteKey() {
  ForgetPalette();
  CHECK(!PaletteKeyExists(), "no Palette key to begin with");
  PALETTEENTRY entries[16];
  CHECK(LoadEntries(entries), "a 16-entry palette without a Palette key");
  // This has to come after LoadEntries, as loading is what creates the key.
  CHECK(PaletteKeyExists(), "the Palette key is created when missing");
  int same = 0;
  for (int i = 0; i < 16; i++) same += SameColor(entries[i], defaultColors[i]);
  CHECK(same == 16 && monoMode == 0, "no values: the default colours, flags 0");
}

struct StoredColor {
  const char* name;
  // The text is parsed as up to three numbers separated by commas, for red, green and blue.
  const char* text;  // stored as a string value
  Rgb expected;
};

// A number that is absent counts as 255, so "7" gives 7,255,255, while an empty place before a
// comma gives 0, so ",,128" gives 0,0,128. Numbers keep their low byte: 300 - 256 = 44, and -1
// becomes 255. Blanks around a number are skipped, and "12;34" ends at the semicolon, which leaves
// green and blue absent. Every name here must also be in colorNames.
static const StoredColor storedColors[] = {
    {"Red", "255,128", {255, 128, 255}},
    {"Green", "0, 200 , 0", {0, 200, 0}},
    {"Blue", ",,128", {0, 0, 128}},
    {"DkBlue", "7", {7, 255, 255}},
    {"White", "300,300,300", {44, 44, 44}},
    {"Grey", "-1,-2,256", {255, 254, 0}},
    {"DkRed", "", {128, 0, 0}},                                  // empty: default
    {"Cyan", "0123456789012345678901234567890,1", {0, 255, 255}},  // too long: default
    {"DkCyan", "  12;34", {12, 255, 255}},
};

static void CheckStoredColors() {
  ForgetPalette();
  for (const StoredColor& c : storedColors) StoreText(c.name, c.text);
  // Any type is read as its text: three bytes without an end.
  Store("Magenta", REG_BINARY, "9,8", 3);
  PALETTEENTRY entries[16];
  CHECK(LoadEntries(entries), "the palette is made from stored values");
  for (const StoredColor& c : storedColors) {
    // The position in colorNames is also the index into the palette entries and paletteColors. The
    // search has no upper limit and relies on the name being found.
    int i = 0;
    while (strcmp(colorNames[i], c.name) != 0) i++;
    char what[96];
    snprintf(what, sizeof what, "%s \"%s\" gives %d,%d,%d", c.name, c.text, c.expected.r,
             c.expected.g, c.expected.b);
    // The colour is checked twice, in the GDI palette as read back and in the program's own table,
    // so the two cannot drift apart.
    CHECK(SameColor(entries[i], c.expected) && paletteColors[i].r == c.expected.r &&
              paletteColors[i].g == c.expected.g && paletteColors[i].b == c.expected.b,
          what);
  }
  // "9,8" has no third number, so blue becomes 255, just as for a string value.
  CHECK(SameColor(entries[15], Rgb{9, 8, 255}), "a binary value reads as text");
  // Entry 11 must belong to a colour that is not stored above; storing that one too would break
  // this check.
  CHECK(SameColor(entries[11], defaultColors[11]), "an unset colour keeps its default");
}

// Starts at 1 because entry 0 is black by default and is checked separately, so 15 is the highest
// count.
static int CountWhite(const PALETTEENTRY* entries) {
  int white = 0;
  for (int i = 1; i < 16; i++) white += SameColor(entries[i], Rgb{255, 255, 255});
  return white;
}

static void CheckMono() {
  PALETTEENTRY entries[16];
  ForgetPalette();
  StoreText("Mono", "1");
  CHECK(LoadEntries(entries) && monoMode == 1, "Mono 1 makes the palette black and white");
  CHECK(SameColor(entries[0], Rgb{0, 0, 0}) && CountWhite(entries) == 15,
        "Mono 1: black, then 15 white entries");
  // "Mono" is still stored from the step before, so these colours are read together with it. Red
  // at 0,0,0 must end up black, and Black at 1,0,0, only one step away from black, must end up
  // white.
  StoreText("Red", "0,0,0");
  StoreText("Black", "1,0,0");
  CHECK(LoadEntries(entries) && SameColor(entries[5], Rgb{0, 0, 0}) &&
            SameColor(entries[0], Rgb{255, 255, 255}),
        "in black and white only exact black stays black");
  // The blank in " 1" is enough to keep the mode off, although blanks before a colour's numbers
  // are skipped.
  const char* notMono[] = {"0", "yes", " 1"};
  for (const char* text : notMono) {
    // Removes the Red and Black values from above and the text of the previous round, so that only
    // this "Mono" value is in force.
    ForgetPalette();
    StoreText("Mono", text);
    char what[64];
    snprintf(what, sizeof what, "Mono \"%s\" changes nothing", text);
    int same = 0;
    if (LoadEntries(entries))
      for (int i = 0; i < 16; i++) same += SameColor(entries[i], defaultColors[i]);
    // monoMode was 1 after the earlier loads, so this also shows that it does not stay set from
    // one palette to the next.
    CHECK(same == 16 && monoMode == 0, what);
  }
  ForgetPalette();
}

// The colour of one pixel of a bitmap.
static COLORREF BitmapPixel(HBITMAP bitmap, int x, int y) {
  HDC memory = CreateCompatibleDC(nullptr);
  // A bitmap can be selected into only one device context at a time, so the caller must not have
  // this one selected elsewhere. Putting the old object back below frees it for the next use.
  HGDIOBJ old = SelectObject(memory, bitmap);
  COLORREF color = GetPixel(memory, x, y);
  SelectObject(memory, old);
  DeleteDC(memory);
  return color;
}

// Works on a 16 x 16 area, so the count runs from 0 to 256.
static int CountColor(HBITMAP bitmap, COLORREF color) {
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  int count = 0;
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 16; x++) count += GetPixel(memory, x, y) == color;
  SelectObject(memory, old);
  DeleteDC(memory);
  return count;
}

static int BitmapSize(HBITMAP bitmap, int width, int height) {
  BITMAP info = {};
  // GetObjectA returns the number of bytes it wrote, or 0 if it fails, so a bad handle gives 0
  // here whatever size is asked for.
  return GetObjectA(bitmap, sizeof info, &info) == sizeof info && info.bmWidth == width &&
         info.bmHeight == height;
}

// CheckTiles expects this colour in the four corners of every tile, and tile 50 must consist of
// nothing else.
static const COLORREF ground = RGB(192, 192, 192);

// Colours that show which picture a tile is.
struct TileMark {
  // The resource number, not the index; CheckTiles subtracts FIRST_TILE_RESOURCE to reach
  // tileBitmaps.
  int code;
  COLORREF color;
  int least;  // at least this many pixels of it
};

// A tile has two rows where it takes two colours to recognise it, as with 54, 63 and 68. The 256
// for tile 50 is 16 x 16, the whole tile; the other numbers are lower limits.
static const TileMark tileMarks[] = {
    {50, ground, 256},           {51, RGB(0, 0, 0), 60},     {52, RGB(0, 0, 0), 20},
    {53, RGB(255, 0, 0), 60},    {54, RGB(0, 255, 255), 6},  {54, RGB(255, 255, 0), 6},
    {63, RGB(0, 255, 255), 6},   {63, RGB(255, 255, 0), 6},  {64, RGB(255, 255, 0), 12},
    {65, RGB(0, 0, 0), 20},      {66, RGB(255, 255, 255), 20}, {67, RGB(0, 0, 0), 20},
    {68, RGB(0, 0, 255), 6},     {68, RGB(255, 255, 0), 6},  {69, RGB(0, 255, 255), 6},
};

// The pixels the status line copies from hold every tile at 16 times its
// index, and a tile set from them into a context leaves every pixel as a
// copy of the tile's bitmap does.
static void CheckTilePixels() {
  HDC screen = GetDC(nullptr);
  HDC one = CreateCompatibleDC(screen);
  HDC copied = CreateCompatibleDC(screen);
  HDC set = CreateCompatibleDC(screen);
  // Made from the screen's context and not from the memory ones: a new memory context holds a
  // monochrome bitmap, and a bitmap compatible with it would be monochrome too.
  HBITMAP copiedBitmap = CreateCompatibleBitmap(screen, 16, 16);
  HBITMAP setBitmap = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  HGDIOBJ oldCopied = SelectObject(copied, copiedBitmap);
  HGDIOBJ oldSet = SelectObject(set, setBitmap);
  int held = 0, alike = 0;
  for (int i = 0; i < TILE_COUNT; i++) {
    HGDIOBJ old = SelectObject(one, tileBitmaps[i]);
    BitBlt(copied, 0, 0, 16, 16, one, 0, 0, SRCCOPY);
    CopyTile(set, 0, 0, i);
    int same = 1, sameCopy = 1;
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) {
        COLORREF c = GetPixel(one, x, y);
        // A COLORREF keeps red in its lowest byte, while tilePixels has blue there, so the bytes
        // are put in the other order. Yellow is 0x00ffff as a COLORREF and 0xffff00 here.
        uint32_t rgb = ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c);
        // The tiles lie side by side in rows of 16 * TILE_COUNT pixels, which is 320 for 20 tiles.
        // Pixel 3,1 of tile 2 is therefore at 320 + 32 + 3 = 355. The mask leaves the top byte out
        // of the comparison.
        same = same && (tilePixels[y * 16 * TILE_COUNT + 16 * i + x] & 0xffffff) == rgb;
        // Both sides are read from bitmaps in the screen's format, so any rounding of colours at a
        // low screen depth affects them alike.
        sameCopy = sameCopy && GetPixel(copied, x, y) == GetPixel(set, x, y);
      }
    held += same;
    alike += sameCopy;
    // The tile must be let go in each round: CheckTiles goes on to have it deleted, and GDI does
    // not delete a bitmap that is still selected.
    SelectObject(one, old);
  }
  SelectObject(copied, oldCopied);
  SelectObject(set, oldSet);
  DeleteObject(copiedBitmap);
  DeleteObject(setBitmap);
  DeleteDC(one);
  DeleteDC(copied);
  DeleteDC(set);
  CHECK(held == TILE_COUNT, "the tiles' pixels hold each tile at 16 times its index");
  CHECK(alike == TILE_COUNT, "a tile set from them is pixel for pixel a copy of its bitmap");
}

static void CheckTiles() {
  CHECK(LoadPalette(), "palette and pens before the tiles");
  CHECK(LoadTiles() != 0, "the 20 tiles load from the program's resources");
  int sized = 0, grounded = 0;
  for (HBITMAP tile : tileBitmaps) {
    // The test of the handle comes first so that a tile that did not load counts as 0.
    sized += tile && BitmapSize(tile, 16, 16);
    grounded += tile && BitmapPixel(tile, 0, 0) == ground && BitmapPixel(tile, 15, 0) == ground &&
                BitmapPixel(tile, 0, 15) == ground && BitmapPixel(tile, 15, 15) == ground;
  }
  CHECK(sized == 20, "every tile is 16 x 16");
  CHECK(grounded == 20, "every tile stands on light grey 192,192,192");
  for (const TileMark& mark : tileMarks) {
    char what[80];
    snprintf(what, sizeof what, "tile %d shows colour %d,%d,%d", mark.code,
             GetRValue(mark.color), GetGValue(mark.color), GetBValue(mark.color));
    // The codes run from 50 to 69 for 20 tiles, so the first must be 50, and code 54 is
    // tileBitmaps[4].
    HBITMAP tile = tileBitmaps[mark.code - FIRST_TILE_RESOURCE];
    CHECK(tile && CountColor(tile, mark.color) >= mark.least, what);
  }
  int distinct = 1;
  // The digits are tileBitmaps[4] to [13], and each is compared with the one before it. The count
  // starts at 1 for the first digit, so nine pairs that differ make 10.
  for (int d = 1; d < 10; d++) {
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HGDIOBJ oldA = SelectObject(a, tileBitmaps[4 + d - 1]);
    HGDIOBJ oldB = SelectObject(b, tileBitmaps[4 + d]);
    int differ = 0;
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) differ += GetPixel(a, x, y) != GetPixel(b, x, y);
    distinct += differ > 0;
    SelectObject(a, oldA);
    SelectObject(b, oldB);
    DeleteDC(a);
    DeleteDC(b);
  }
  CHECK(distinct == 10, "the ten digit tiles differ");

  CheckTilePixels();
  // The handles are copied because FreeGraphics clears the program's own variables. There are 1 +
  // 16 + 20 = 37 of them.
  HGDIOBJ made[1 + PALETTE_SIZE + TILE_COUNT];
  int n = 0;
  made[n++] = gamePalette;
  for (HPEN pen : gamePens) made[n++] = pen;
  for (HBITMAP tile : tileBitmaps) made[n++] = tile;
  FreeGraphics();
  int gone = 0;
  // GetObjectType gives 0 for a handle that no longer exists. Nothing that makes GDI objects may
  // come between the release and this loop, since a new object could take over an old handle
  // value.
  for (HGDIOBJ object : made) gone += GetObjectType(object) == 0;
  CHECK(gone == n, "FreeGraphics deletes the palette, the 16 pens and the 20 tiles");
  // Counts the palette and the tiles, 1 + 20; the pen variables are not looked at.
  int cleared = !gamePalette;
  for (HBITMAP tile : tileBitmaps) cleared += !tile;
  CHECK(cleared == 1 + TILE_COUNT, "and forgets them");
}

// A start-up that stops at the tiles is released all the same.
static void CheckMissingTiles() {
  HINSTANCE program = appInstance;
  // LoadTiles looks for its bitmaps in appInstance. kernel32.dll is loaded in every Windows
  // process and serves as a module without these tiles. The real handle must be put back at the
  // end, because the later checks load their resources through it.
  appInstance = GetModuleHandleA("kernel32.dll");
  CHECK(LoadPalette(), "palette and pens");
  HPEN pens[PALETTE_SIZE];
  // Copied before the release, so that the old handles can still be asked about afterwards.
  memcpy(pens, gamePens, sizeof pens);
  CHECK(LoadTiles() == 0 && tileBitmaps[0] == nullptr, "a module without tiles fails LoadTiles");
  FreeGraphics();
  int gone = 0;
  for (HPEN pen : pens) gone += GetObjectType(pen) == 0;
  CHECK(gone == PALETTE_SIZE, "after a failed start-up the pens are released");
  appInstance = program;
}

// The depth as stored: loaded as a section, the bitmap keeps its format.
static int StoredBitmap(int id, int width, int height, int bits) {
  // Without LR_CREATEDIBSECTION the bitmap would be converted to the screen's format and its
  // stored depth lost. Width and height 0 ask for the size as stored.
  HANDLE image = LoadImageA(appInstance, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0,
                            LR_CREATEDIBSECTION);
  if (!image) return 0;
  DIBSECTION section = {};
  // Only a DIB section fills the whole DIBSECTION structure; for an ordinary bitmap GetObjectA
  // returns the smaller size of a BITMAP, and the check fails.
  int ok = GetObjectA(image, sizeof section, &section) == sizeof section &&
           section.dsBmih.biWidth == width && section.dsBmih.biHeight == height &&
           section.dsBmih.biBitCount == bits;
  DeleteObject(image);
  return ok;
}

static void CheckPictures() {
  CHECK(StoredBitmap(50, 16, 16, 4) && StoredBitmap(69, 16, 16, 4), "tiles: 16 x 16, 16 colours");
  CHECK(StoredBitmap(80, 16, 16, 4), "the caption emblem: 16 x 16, 16 colours");
  CHECK(StoredBitmap(90, 54, 18, 8) && StoredBitmap(91, 54, 18, 8),
        "the caption buttons: 54 x 18, 256 colours");
  HBITMAP maximised = LoadBitmapA(appInstance, MAKEINTRESOURCEA(90));
  HBITMAP normal = LoadBitmapA(appInstance, MAKEINTRESOURCEA(91));
  // The middle buttons differ: restore in one strip, maximise in the other.
  int middle = 0, sides = 0;
  HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
  HGDIOBJ oldA = SelectObject(a, maximised), oldB = SelectObject(b, normal);
  for (int y = 0; y < 18; y++)
    for (int x = 0; x < 54; x++) {
      int differ = GetPixel(a, x, y) != GetPixel(b, x, y);
      // Each strip holds three buttons 18 pixels wide, so columns 18 to 35 are the middle one.
      if (x >= 18 && x < 36)
        middle += differ;
      else
        sides += differ;
    }
  SelectObject(a, oldA);
  SelectObject(b, oldB);
  DeleteDC(a);
  DeleteDC(b);
  DeleteObject(maximised);
  DeleteObject(normal);
  CHECK(middle > 0 && sides == 0, "the strips share minimise and close, not the middle button");

  const int icons[] = {10, 20};
  for (int id : icons) {
    HICON icon = LoadIconA(appInstance, MAKEINTRESOURCEA(id));
    // GetIconInfo makes new bitmaps for the colours and the mask, which the caller has to delete.
    // Starting from zeros lets the clean-up at the end of the loop skip them if the call fails.
    ICONINFO info = {};
    int ok = icon && GetIconInfo(icon, &info) && BitmapSize(info.hbmColor, 32, 32);
    char what[48];
    snprintf(what, sizeof what, "icon %d is 32 x 32", id);
    CHECK(ok, what);
    if (id == 20 && ok) {
      // In an icon's mask white lets the background through and black is covered by the picture.
      // The corner must therefore be white, and 14,17, a point within the question mark, black.
      CHECK(BitmapPixel(info.hbmMask, 0, 0) == RGB(255, 255, 255) &&
                BitmapPixel(info.hbmMask, 14, 17) == RGB(0, 0, 0),
            "the question mark stands on a transparent ground");
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
  }
}

static void CheckStrings() {
  struct {
    int id;
    const char* text;
  } strings[] = {{100, "Korvanix"}, {200, "New Game&!"}, {201, "&About..."}};
  for (auto& s : strings) {
    // Cleared in each round, so a string that is not found compares as empty and fails instead of
    // matching the text of the round before.
    char buffer[40] = {};
    LoadStringA(appInstance, (UINT)s.id, buffer, sizeof buffer);
    char what[48];
    snprintf(what, sizeof what, "string %d is \"%s\"", s.id, s.text);
    CHECK(strcmp(buffer, s.text) == 0, what);
  }
}

// The About box template, read field by field as it is stored.
struct TemplateReader {
  // The next unread byte. Every read moves it on and nothing checks for the end, so the fields
  // must be read in their stored order and no further than the template goes.
  const BYTE* at;
};

// Copied byte by byte, so the position need not be aligned for the type.
static WORD Word(TemplateReader* r) {
  WORD w;
  memcpy(&w, r->at, 2);
  r->at += 2;
  return w;
}

static DWORD Dword(TemplateReader* r) {
  DWORD d;
  memcpy(&d, r->at, 4);
  r->at += 4;
  return d;
}

// A name or an ordinal, as text ("#10" for an ordinal).
static void NameOrOrdinal(TemplateReader* r, char* out, int size) {
  WORD first = Word(r);
  if (first == 0xffff) {
    snprintf(out, size, "#%u", (unsigned)Word(r));
    return;
  }
  int n = 0;
  // The first word is already read and may itself be the closing zero, so an empty name takes up
  // just one word. Text too long for the buffer is cut, but still read to its end, so that the
  // reader stands at the next field.
  for (WORD c = first; c; c = Word(r))
    if (n < size - 1) out[n++] = (char)c;
  out[n] = 0;
}

// Counts from the start of the template: a reader at offset 50 moves to 52, and one at 52 stays
// there.
static void Align4(TemplateReader* r, const BYTE* base) {
  while ((r->at - base) % 4) r->at++;
}

struct DialogItem {
  DWORD kind;  // class atom: 0x80 button, 0x82 static
  DWORD style;
  int id, x, y, cx, cy;
  // nullptr accepts any text that is not empty, whereas "" demands an empty one. "#10" is an
  // ordinal in the form NameOrOrdinal writes it.
  const char* text;
};

static const DWORD centredText = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER;
// In the order of the template, since CheckAboutTemplate compares by position. 0xffff is the id -1
// as a 16-bit word, shared by the controls that nothing looks up by id.
static const DialogItem aboutItems[12] = {
    {0x82, centredText, 0xffff, 0, 10, 150, 8, "Korvanix"},
    {0x82, centredText, 0xffff, 0, 20, 150, 8, "The classic game"},
    {0x82, centredText, 0xffff, 0, 30, 150, 8, nullptr},
    {0x82, centredText, 0xffff, 0, 40, 150, 8, "This program is freeware"},
    {0x82, centredText, 0xffff, 0, 50, 150, 8, nullptr},
    {0x82, centredText, 0xffff, 0, 60, 150, 8, nullptr},
    {0x82, centredText, 0xffff, 0, 75, 150, 8, "Version 1.95"},
    {0x82, centredText, 0xffff, 0, 85, 150, 8, nullptr},
    {0x82, centredText, 502, 0, 100, 135, 8, ""},
    {0x82, WS_CHILD | WS_VISIBLE | SS_ICON, 0xffff, 10, 10, 0, 0, "#10"},
    {0x80, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 1, 18, 117, 50, 15, "Ok!"},
    {0x80, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 501, 82, 117, 50, 15, "&Help"},
};

// Reads all of one control before it compares anything, so a mismatch still leaves the reader
// ready for the next control.
static int CheckItem(TemplateReader* r, const BYTE* base, const DialogItem& want) {
  Align4(r, base);
  DWORD style = Dword(r);
  Dword(r);  // extended style
  // Declared in stored order, because each initialiser moves the reader on. Coordinates are signed
  // words, while the id below stays unsigned to match 0xffff in the table.
  int x = (short)Word(r), y = (short)Word(r), cx = (short)Word(r), cy = (short)Word(r);
  int id = Word(r);
  char kind[16], text[64];
  NameOrOrdinal(r, kind, sizeof kind);
  NameOrOrdinal(r, text, sizeof text);
  r->at += Word(r);  // creation data
  char wantKind[16];
  snprintf(wantKind, sizeof wantKind, "#%u", (unsigned)want.kind);
  // Centred texts may also carry WS_GROUP; every control is a visible child.
  DWORD mask = want.kind == 0x82 && (want.style & SS_TYPEMASK) == SS_CENTER ? ~(DWORD)WS_GROUP
                                                                           : ~(DWORD)0;
  int textOk = want.text ? strcmp(text, want.text) == 0 : text[0] != 0;
  return (style & mask) == (want.style & mask) && x == want.x && y == want.y &&
         cx == want.cx && cy == want.cy && id == want.id && strcmp(kind, wantKind) == 0 &&
         textOk;
}

static void CheckAboutTemplate() {
  // Type 5 is RT_DIALOG. The locked bytes belong to the loaded module and are not freed here.
  HRSRC found = FindResourceA(appInstance, MAKEINTRESOURCEA(500), MAKEINTRESOURCEA(5));
  const BYTE* base = found ? static_cast<const BYTE*>(LockResource(LoadResource(appInstance, found)))
                           : nullptr;
  CHECK(base != nullptr, "dialog 500 is in the resources");
  if (!base) return;
  TemplateReader r = {base};
  DWORD style = Dword(&r);
  Dword(&r);
  int count = Word(&r);
  int x = (short)Word(&r), y = (short)Word(&r), cx = (short)Word(&r), cy = (short)Word(&r);
  char menu[16], kind[16], caption[32], face[32];
  NameOrOrdinal(&r, menu, sizeof menu);
  NameOrOrdinal(&r, kind, sizeof kind);
  NameOrOrdinal(&r, caption, sizeof caption);
  // The point size and font name are stored only if the style has DS_SETFONT, which the check of
  // the style below requires.
  int points = Word(&r);
  NameOrOrdinal(&r, face, sizeof face);
  CHECK(style == (WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT),
        "the About box is a modal pop-up with caption and system menu");
  CHECK(x == 30 && y == 30 && cx == 150 && cy == 140, "at 30,30, 150 x 140");
  CHECK(!menu[0] && !kind[0] && strcmp(caption, "About") == 0, "caption \"About\"");
  CHECK(points == 8 && strcmp(face, "MS Sans Serif") == 0, "font 8 \"MS Sans Serif\"");
  CHECK(count == 12, "twelve controls");
  // The loop reads exactly twelve controls; with fewer in the template it would run past the end.
  if (count != 12) return;
  for (int i = 0; i < 12; i++) {
    char what[64];
    snprintf(what, sizeof what, "control %d: %s", i + 1,
             aboutItems[i].text && aboutItems[i].text[0] ? aboutItems[i].text : "as laid out");
    CHECK(CheckItem(&r, base, aboutItems[i]), what);
  }
}

// Returns TRUE for WM_INITDIALOG, which lets Windows set the first focus, and FALSE for everything
// else, which leaves it to the default handling.
static INT_PTR CALLBACK QuietDialog(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG;
}

// The box can be made from its template, with the emblem in its icon.
static void CheckAboutBox() {
  // A modeless box returns at once, so it can be examined without a message loop or a user to
  // close it.
  HWND box = CreateDialogParamA(appInstance, MAKEINTRESOURCEA(500), nullptr, QuietDialog, 0);
  CHECK(box != nullptr, "the About box can be made");
  if (!box) return;
  int children = 0;
  HWND icon = nullptr;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children++;
    // The children of a new dialog come in template order, so the tenth is the icon control in
    // aboutItems[9]. It shares its id with other texts and could not be picked out by that.
    if (children == 10) icon = child;
  }
  CHECK(children == 12, "with its twelve controls");
  CHECK(icon && SendMessageA(icon, STM_GETICON, 0, 0) != 0, "the tenth shows icon 10");
  char text[64] = {};
  GetDlgItemTextA(box, 501, text, sizeof text);
  CHECK(strcmp(text, "&Help") == 0, "the Help button is control 501");
  DestroyWindow(box);
}

int main() {
  CheckNoPaletteKey();
  CheckStoredColors();
  CheckMono();
  CheckTiles();
  CheckMissingTiles();
  CheckPictures();
  CheckStrings();
  CheckAboutTemplate();
  CheckAboutBox();
  // The tile checks call LoadPalette, which creates the key again when it is missing, so it is
  // deleted once more at the end.
  ForgetPalette();
  return FinishChecks();
}
