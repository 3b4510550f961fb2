// What each platform call of a frame costs under Wine, for
// tools/wine-call-cost.sh: a window of the game's class styles (a DC of its
// own) with a 640 x 480 client, the game's palette and pens and its view
// mapping, and for each call the wall time of COUNT calls in a row, printed
// in microseconds a call, with the CPU time they took this thread and the
// wine server (the scheduler's counts of both, read through Wine's view of
// the Linux files, when their Linux process ids are given). Before and
// after each run of calls a marker atom is looked up, so that a trace of
// the wine server's requests tells how many requests each call makes. Not
// a test: a measuring program.
//
//   call_cost.exe [COUNT [OWN_PID SERVER_PID]]   COUNT calls of each
//                                                (default 2000)
#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "tests/wine/memory_dc.h"

enum { CLIENT_WIDTH = 640, CLIENT_HEIGHT = 480, CELL = 16 };

static HWND window;
static HDC dc;
static HPEN pens[16];
static HDC memory;
static HBITMAP tile;
static uint32_t* bits;
static int count = 2000;
// The schedstat files of this process's main thread, which measures, and
// of the wine server's; empty when not given.
static char ownStat[64], serverStat[64];

// The first number of a schedstat file: nanoseconds on the CPU so far.
static double CpuNanoseconds(const char* file) {
  if (!file[0]) return 0;
  FILE* f = fopen(file, "r");
  double ns = 0;
  if (f) {
    if (fscanf(f, "%lf", &ns) != 1) ns = 0;
    fclose(f);
  }
  return ns;
}

static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

static void MakeWindow() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass = {};
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  windowClass.lpfnWndProc = Proc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "CallCost";
  RegisterClassA(&windowClass);
  RECT r = {0, 0, CLIENT_WIDTH, CLIENT_HEIGHT};
  AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CLIENTEDGE);
  window = CreateWindowExA(WS_EX_CLIENTEDGE, "CallCost", "Call cost", WS_OVERLAPPEDWINDOW, 0, 0,
                           r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance,
                           nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  SetForegroundWindow(window);
}

// The game's 16 palette entries are of no matter here: any 16 colours.
static void MakeGraphics() {
  unsigned char store[sizeof(LOGPALETTE) + 15 * sizeof(PALETTEENTRY)];
  LOGPALETTE* logical = reinterpret_cast<LOGPALETTE*>(store);
  logical->palVersion = 0x300;
  logical->palNumEntries = 16;
  for (int i = 0; i < 16; i++)
    logical->palPalEntry[i] = {(BYTE)(i * 16), (BYTE)(255 - i * 16), (BYTE)(i * 8), 0};
  HPALETTE palette = CreatePalette(logical);
  for (int i = 0; i < 16; i++) pens[i] = CreatePen(PS_SOLID, 1, PALETTEINDEX(i));
  dc = GetDC(window);
  SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
  SetMapMode(dc, MM_TEXT);
  SetViewportOrgEx(dc, CLIENT_WIDTH / 2, CLIENT_HEIGHT / 2, nullptr);
  SetMapMode(dc, MM_ISOTROPIC);
  SetWindowExtEx(dc, 12288, 12288, nullptr);
  SetViewportExtEx(dc, CLIENT_WIDTH / 2, -(CLIENT_HEIGHT / 2), nullptr);
  BITMAPINFO info = TopDownDibInfo(CLIENT_WIDTH, CLIENT_HEIGHT);
  void* dib = nullptr;
  memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &dib, nullptr, 0);
  SelectObject(memory, bitmap);
  bits = static_cast<uint32_t*>(dib);
  tile = CreateCompatibleBitmap(dc, CELL, CELL);
}

// The marker the trace is cut at: a global atom looked up by name.
static void Marker(const char* name, const char* edge) {
  char text[96];
  snprintf(text, sizeof text, "cost %s %s", edge, name);
  GlobalFindAtomA(text);
}

static double Microseconds(LARGE_INTEGER a, LARGE_INTEGER b) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return (double)(b.QuadPart - a.QuadPart) * 1e6 / (double)f.QuadPart;
}

// Runs one call count times between its markers and prints its cost.
template <typename Call>
static void Measure(const char* name, Call call) {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  GdiFlush();
  double own0 = CpuNanoseconds(ownStat), server0 = CpuNanoseconds(serverStat);
  Marker(name, "begin");
  LARGE_INTEGER a, b;
  QueryPerformanceCounter(&a);
  for (int i = 0; i < count; i++) call(i);
  GdiFlush();
  QueryPerformanceCounter(&b);
  Marker(name, "end");
  double own1 = CpuNanoseconds(ownStat), server1 = CpuNanoseconds(serverStat);
  printf("%-34s %8.2f us %8.2f %8.2f\n", name, Microseconds(a, b) / count,
         (own1 - own0) / 1000 / count, (server1 - server0) / 1000 / count);
  fflush(stdout);
}

static void KeyEvent(WORD key, DWORD flags) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

// A short outline in world units, moved a little each call, as a ship's.
static void Outline(int i, POINT* p) {
  int d = (i % 64) * 40;
  const POINT shape[] = {{0, 500}, {-300, -300}, {0, -100}, {300, -300}, {0, 500}};
  for (int k = 0; k < 5; k++) p[k] = {shape[k].x + d, shape[k].y - d};
}

static void MeasureQueries() {
  Measure("GetAsyncKeyState (key up)", [](int) { GetAsyncKeyState(VK_LEFT); });
  Measure("GetAsyncKeyState x7 (keys up)", [](int) {
    static const int keys[] = {VK_TAB, VK_LEFT, VK_RIGHT, VK_DOWN, VK_UP, VK_SPACE, 'S'};
    for (int key : keys) GetAsyncKeyState(key);
  });
  KeyEvent(VK_F13, 0);
  Sleep(100);
  Measure("GetAsyncKeyState (key down)", [](int) { GetAsyncKeyState(VK_F13); });
  Measure("GetAsyncKeyState (other, one down)", [](int) { GetAsyncKeyState(VK_LEFT); });
  KeyEvent(VK_F13, KEYEVENTF_KEYUP);
  Sleep(100);
  Measure("GetKeyboardState", [](int) {
    BYTE state[256];
    GetKeyboardState(state);
  });
  Measure("GetForegroundWindow", [](int) { GetForegroundWindow(); });
  Measure("GetActiveWindow", [](int) { GetActiveWindow(); });
  Measure("IsIconic", [](int) { IsIconic(window); });
  Measure("GetClientRect", [](int) {
    RECT r;
    GetClientRect(window, &r);
  });
  Measure("GetTickCount", [](int) { GetTickCount(); });
  Measure("PeekMessage (empty queue)", [](int) {
    MSG m;
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
  });
}

static void MeasureDc() {
  Measure("GetDC + ReleaseDC (own DC)", [](int) { ReleaseDC(window, GetDC(window)); });
  Measure("GetWindowDC + ReleaseDC", [](int) { ReleaseDC(window, GetWindowDC(window)); });
  Measure("CreateCompatibleDC + DeleteDC", [](int) { DeleteDC(CreateCompatibleDC(dc)); });
  Measure("the same of a window DC", [](int) {
    HDC frame = GetWindowDC(window);
    DeleteDC(CreateCompatibleDC(frame));
    ReleaseDC(window, frame);
  });
  Measure("GetWindowRect", [](int) {
    RECT r;
    GetWindowRect(window, &r);
  });
  Measure("GetMapMode", [](int) { GetMapMode(dc); });
  Measure("GetCurrentObject", [](int) { GetCurrentObject(dc, OBJ_PAL); });
  Measure("RealizePalette", [](int) { RealizePalette(dc); });
}

static void MeasureDrawing() {
  Measure("SelectObject (pen)", [](int i) { SelectObject(dc, pens[i & 15]); });
  Measure("Polyline (5 points)", [](int i) {
    POINT p[5];
    Outline(i, p);
    Polyline(dc, p, 5);
  });
  Measure("SelectObject + Polyline", [](int i) {
    POINT p[5];
    Outline(i, p);
    SelectObject(dc, pens[i & 15]);
    Polyline(dc, p, 5);
  });
  Measure("PolyPolyline (4 x 5 points)", [](int i) {
    POINT p[20];
    for (int k = 0; k < 4; k++) Outline(i + 16 * k, p + 5 * k);
    static const DWORD counts[] = {5, 5, 5, 5};
    PolyPolyline(dc, p, counts, 4);
  });
  // A frame's 15 objects erased and drawn anew, call by call and by pen.
  Measure("15 x erase + draw, call by call", [](int i) {
    for (int k = 0; k < 15; k++) {
      POINT p[5];
      Outline(i + k * 7, p);
      SelectObject(dc, pens[0]);
      Polyline(dc, p, 5);
      Outline(i + k * 7 + 1, p);
      SelectObject(dc, pens[13]);
      Polyline(dc, p, 5);
    }
  });
  Measure("15 x erase + draw, by pen", [](int i) {
    POINT p[2][75];
    DWORD counts[15];
    for (int k = 0; k < 15; k++) {
      Outline(i + k * 7, p[0] + 5 * k);
      Outline(i + k * 7 + 1, p[1] + 5 * k);
      counts[k] = 5;
    }
    SelectObject(dc, pens[0]);
    PolyPolyline(dc, p[0], counts, 15);
    SelectObject(dc, pens[13]);
    PolyPolyline(dc, p[1], counts, 15);
  });
  Measure("SetPixel", [](int i) { SetPixel(dc, i * 7 % 9000, i * 3 % 9000, PALETTEINDEX(i & 15)); });
  Measure("BitBlt 16 x 16 from a DIB", [](int i) {
    int x = i % (CLIENT_WIDTH / CELL) * CELL, y = i / (CLIENT_WIDTH / CELL) % 30 * CELL;
    bits[y * CLIENT_WIDTH + x] ^= 0xffffff;
    int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    BitBlt(dc, x, y, CELL, CELL, memory, x, y, SRCCOPY);
    RestoreDC(dc, saved);
  });
  Measure("BitBlt 16 x 16 to the window DC", [](int i) {
    HDC frame = GetWindowDC(window);
    BitBlt(frame, 40 + 16 * (i % 20), 4, CELL, CELL, memory, 0, 0, SRCCOPY);
    ReleaseDC(window, frame);
  });
  Measure("IntersectClipRect (window DC)", [](int) {
    HDC frame = GetWindowDC(window);
    IntersectClipRect(frame, 40, 4, 400, 20);
    ReleaseDC(window, frame);
  });
  Measure("status tile, new memory DC", [](int i) {
    HDC frame = GetWindowDC(window);
    IntersectClipRect(frame, 40, 4, 400, 20);
    HDC tiles = CreateCompatibleDC(frame);
    HGDIOBJ old = SelectObject(tiles, tile);
    BitBlt(frame, 40 + 16 * (i % 20), 4, CELL, CELL, tiles, 0, 0, SRCCOPY);
    SelectObject(tiles, old);
    DeleteDC(tiles);
    ReleaseDC(window, frame);
  });
  static HDC kept = CreateCompatibleDC(nullptr);
  Measure("status tile, kept memory DC", [](int i) {
    HDC frame = GetWindowDC(window);
    IntersectClipRect(frame, 40, 4, 400, 20);
    HGDIOBJ old = SelectObject(kept, tile);
    BitBlt(frame, 40 + 16 * (i % 20), 4, CELL, CELL, kept, 0, 0, SRCCOPY);
    SelectObject(kept, old);
    ReleaseDC(window, frame);
  });
  SelectObject(kept, tile);
  Measure("BitBlt of a DDB to the window DC", [](int i) {
    HDC frame = GetWindowDC(window);
    BitBlt(frame, 40 + 16 * (i % 20), 4, CELL, CELL, kept, 0, 0, SRCCOPY);
    ReleaseDC(window, frame);
  });
  Measure("clipped BitBlt of a DDB", [](int i) {
    HDC frame = GetWindowDC(window);
    IntersectClipRect(frame, 40, 4, 400, 20);
    BitBlt(frame, 40 + 16 * (i % 20), 4, CELL, CELL, kept, 0, 0, SRCCOPY);
    ReleaseDC(window, frame);
  });
  static HBITMAP other = CreateCompatibleBitmap(dc, CELL, CELL);
  Measure("select a DDB after a DDB", [](int i) { SelectObject(kept, i & 1 ? tile : other); });
  static HDC fresh = CreateCompatibleDC(nullptr);
  static HGDIOBJ stock = GetCurrentObject(fresh, OBJ_BITMAP);
  Measure("select a DDB, then the stock one", [](int i) {
    SelectObject(fresh, i & 1 ? (HGDIOBJ)tile : stock);
  });
  Measure("BitBlt of a DDB to the client DC", [](int i) {
    int saved = SaveDC(dc);
    BitBlt(dc, 16 * (i % 20), 4, CELL, CELL, kept, 0, 0, SRCCOPY);
    RestoreDC(dc, saved);
  });
  Measure("tile by SetDIBitsToDevice", [](int i) {
    static uint32_t strip[16 * 320];
    BITMAPINFO info = TopDownDibInfo(320, 16);
    HDC frame = GetWindowDC(window);
    IntersectClipRect(frame, 40, 4, 400, 20);
    SetDIBitsToDevice(frame, 40 + 16 * (i % 20), 4, CELL, CELL, 16 * (i % 20), 0, 0, 16, strip,
                      &info, DIB_RGB_COLORS);
    ReleaseDC(window, frame);
  });
  Measure("SaveDC + device units + RestoreDC", [](int) {
    int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    RestoreDC(dc, saved);
  });
  Measure("BitBlt 640 x 480 from a DIB", [](int i) {
    bits[i % (CLIENT_WIDTH * CLIENT_HEIGHT)] ^= 0xffffff;
    int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    BitBlt(dc, 0, 0, CLIENT_WIDTH, CLIENT_HEIGHT, memory, 0, 0, SRCCOPY);
    RestoreDC(dc, saved);
  });
}

int main(int argc, char** argv) {
  if (argc > 1) count = atoi(argv[1]);
  if (argc > 3) {
    snprintf(ownStat, sizeof ownStat, "Z:\\proc\\%d\\schedstat", atoi(argv[2]));
    snprintf(serverStat, sizeof serverStat, "Z:\\proc\\%d\\schedstat", atoi(argv[3]));
  }
  if (count < 1) count = 1;
  MakeWindow();
  MakeGraphics();
  printf("foreground: %s; %d calls each\n", GetForegroundWindow() == window ? "yes" : "no",
         count);
  MeasureQueries();
  MeasureDc();
  MeasureDrawing();
  DestroyWindow(window);
  return 0;
}
