// Watches a running Korvanix.exe from outside, for tools/measure-wine.sh:
// every few seconds one line with the time, how long the game's window
// took to answer a WM_NULL (or that it did not answer), its title and
// minimised state, and the number of GDI objects the process holds.
//
// The GDI count is read two ways. GetGuiResources is the documented call;
// Wine 8 implements it as a stub that always returns 0. Wine keeps every
// GDI handle of a process in a table in that process's own memory, as
// Windows did, and points the process environment block at it
// (GdiSharedHandleTable), so the table can be read from outside with
// ReadProcessMemory and its live entries counted. The program first
// checks on itself that the table reading sees objects come and go.
//
//   gdi_count.exe SECONDS INTERVAL_MS   watch the game's window
//   gdi_count.exe --self-test           only the check on itself
//   gdi_count.exe --close               post WM_CLOSE to the game's window
#include <windows.h>
#include <winternl.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

// Wine's layout of one handle table entry (24 bytes) and the table's size.
struct GdiEntry {
  unsigned long long object;
  unsigned long owner;
  unsigned short unique;
  unsigned char type;
  unsigned char flags;
  unsigned long long user;
};
static_assert(sizeof(GdiEntry) == 24, "Wine's GDI handle entry is 24 bytes");
enum { GDI_TABLE_ENTRIES = 0x10000, PEB_GDI_TABLE_OFFSET = 0x94, STOCK_FLAG = 0x80 };

// The address of the process's GDI handle table, or none.
static ULONG_PTR GdiTableAddress(HANDLE process) {
  PROCESS_BASIC_INFORMATION info = {};
  ULONG length = 0;
  if (NtQueryInformationProcess(process, ProcessBasicInformation, &info, sizeof info, &length) != 0)
    return 0;
  ULONG_PTR table = 0;
  SIZE_T read = 0;
  const char* field = reinterpret_cast<const char*>(info.PebBaseAddress) + PEB_GDI_TABLE_OFFSET;
  if (!ReadProcessMemory(process, field, &table, sizeof table, &read) || read != sizeof table)
    return 0;
  return table;
}

struct GdiCount {
  int ok;
  long live, stock;  // entries in use, and how many of them are stock objects
  long byType[256];  // by Wine's object type code
};

// "type:count" for every type in use, e.g. "1:3 5:24 48:17".
static void DescribeTypes(const GdiCount& count, char* text, size_t size) {
  size_t n = 0;
  text[0] = 0;
  for (int type = 1; type < 256 && n + 16 < size; type++) {
    if (!count.byType[type]) continue;
    n += snprintf(text + n, size - n, "%s%d:%ld", n ? " " : "", type, count.byType[type]);
  }
}

static GdiCount CountGdiObjects(HANDLE process, ULONG_PTR table) {
  static std::vector<GdiEntry> entries(GDI_TABLE_ENTRIES);
  GdiCount count = {};
  SIZE_T read = 0;
  if (!table || !ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(),
                                   entries.size() * sizeof(GdiEntry), &read) ||
      read != entries.size() * sizeof(GdiEntry))
    return count;
  count.ok = 1;
  for (const GdiEntry& e : entries) {
    if (!e.type) continue;
    count.live++;
    if (e.unique & STOCK_FLAG) count.stock++;
    count.byType[e.type]++;
  }
  return count;
}

// The type code under which one object of each kind shows in the table.
static int TypeOf(HANDLE self, ULONG_PTR table, HGDIOBJ (*make)(), const char* kind, char* names,
                  size_t size) {
  GdiCount before = CountGdiObjects(self, table);
  HGDIOBJ object = make();
  GdiCount after = CountGdiObjects(self, table);
  int type = 0;
  for (int t = 1; t < 256; t++)
    if (after.byType[t] == before.byType[t] + 1) type = t;
  if (object) {
    if (GetObjectType(object) == OBJ_MEMDC)
      DeleteDC((HDC)object);
    else
      DeleteObject(object);
  }
  size_t n = strlen(names);
  snprintf(names + n, size - n, "%s%d %s", n ? ", " : "", type, kind);
  return type;
}

static HGDIOBJ MakeDc() { return CreateCompatibleDC(nullptr); }
static HGDIOBJ MakeBitmap() { return CreateBitmap(4, 4, 1, 1, nullptr); }
static HGDIOBJ MakePen() { return CreatePen(PS_SOLID, 1, RGB(1, 2, 3)); }
static HGDIOBJ MakeBrush() { return CreateSolidBrush(RGB(1, 2, 3)); }
static HGDIOBJ MakeRegion() { return CreateRectRgn(0, 0, 4, 4); }
static HGDIOBJ MakeFont() { return CreateFontA(12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"); }
static HGDIOBJ MakePalette() {
  LOGPALETTE palette = {0x300, 1, {{1, 2, 3, 0}}};
  return CreatePalette(&palette);
}

// The check on itself: 100 pens made must show as 100 more live entries,
// and deleting them as 100 fewer. Also names the type codes.
static int SelfTest() {
  HANDLE self = GetCurrentProcess();
  ULONG_PTR table = GdiTableAddress(self);
  GdiCount before = CountGdiObjects(self, table);
  HPEN pens[100];
  for (HPEN& pen : pens) pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  GdiCount during = CountGdiObjects(self, table);
  for (HPEN pen : pens) DeleteObject(pen);
  GdiCount after = CountGdiObjects(self, table);
  DWORD gui = GetGuiResources(self, GR_GDIOBJECTS);
  int ok = before.ok && during.live == before.live + 100 && after.live == before.live;
  char names[256] = "";
  DeleteDC(CreateCompatibleDC(nullptr));  // the first memory DC also sets up the display's objects
  TypeOf(self, table, MakeDc, "DC", names, sizeof names);
  TypeOf(self, table, MakeBitmap, "bitmap", names, sizeof names);
  TypeOf(self, table, MakePen, "pen", names, sizeof names);
  TypeOf(self, table, MakeBrush, "brush", names, sizeof names);
  TypeOf(self, table, MakeRegion, "region", names, sizeof names);
  TypeOf(self, table, MakeFont, "font", names, sizeof names);
  TypeOf(self, table, MakePalette, "palette", names, sizeof names);
  printf("self-test: table %s, live %ld -> %ld with 100 pens -> %ld after deleting them; "
         "GetGuiResources says %lu: %s; type codes: %s\n",
         table ? "found" : "missing", before.live, during.live, after.live, gui,
         ok ? "table reading works" : "table reading FAILED", names);
  fflush(stdout);
  return ok;
}

static HWND FindGame() { return FindWindowA("Korvanix", nullptr); }

static double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return (double)(to.QuadPart - from.QuadPart) / (double)frequency.QuadPart;
}

// The process behind the game's window, opened for reading once found.
struct Watched {
  HANDLE process;
  ULONG_PTR table;
};

// One line about the game at time t. Returns 0 when its window did not
// answer.
static int WriteSample(double t, Watched* game) {
  HWND window = FindGame();
  if (window && !game->process) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    game->process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    game->table = game->process ? GdiTableAddress(game->process) : 0;
  }
  LARGE_INTEGER sent, answered;
  QueryPerformanceCounter(&sent);
  DWORD_PTR result = 0;
  LRESULT answer = window ? SendMessageTimeoutA(window, WM_NULL, 0, 0,
                                                SMTO_ABORTIFHUNG | SMTO_BLOCK, 2000, &result)
                          : 0;
  QueryPerformanceCounter(&answered);
  char title[64] = "";
  if (window) GetWindowTextA(window, title, sizeof title);
  static GdiCount count;
  count = game->process ? CountGdiObjects(game->process, game->table) : GdiCount{};
  DWORD gui = game->process ? GetGuiResources(game->process, GR_GDIOBJECTS) : 0;
  char types[256];
  DescribeTypes(count, types, sizeof types);
  printf("t %.1f window %s answer %s %.2f ms title \"%s\" iconic %d gdi %ld stock %ld "
         "GetGuiResources %lu types %s\n",
         t, window ? "yes" : "no", answer ? "yes" : "NO", 1000.0 * Seconds(sent, answered), title,
         window ? (IsIconic(window) ? 1 : 0) : -1, count.ok ? count.live : -1L, count.stock, gui,
         types);
  fflush(stdout);
  return answer != 0;
}

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "--self-test") == 0) return SelfTest() ? 0 : 1;
  if (argc == 2 && strcmp(argv[1], "--close") == 0) {
    HWND window = FindGame();
    if (window) PostMessageA(window, WM_CLOSE, 0, 0);
    return window ? 0 : 1;
  }
  if (argc != 3) {
    fprintf(stderr, "usage: gdi_count.exe SECONDS INTERVAL_MS | --self-test | --close\n");
    return 2;
  }
  if (!SelfTest()) return 1;
  double seconds = atof(argv[1]);
  DWORD interval = (DWORD)atol(argv[2]);
  LARGE_INTEGER start, now;
  QueryPerformanceCounter(&start);
  Watched game = {nullptr, 0};
  int missed = 0;
  for (;;) {
    QueryPerformanceCounter(&now);
    double t = Seconds(start, now);
    if (t > seconds) break;
    if (!WriteSample(t, &game)) missed++;
    Sleep(interval);
  }
  printf("unanswered %d\n", missed);
  if (game.process) CloseHandle(game.process);
  return 0;
}
