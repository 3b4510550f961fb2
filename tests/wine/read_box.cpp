// read_box.exe CAPTION [SECONDS]: waits (default 60 s) for a message box of
// that caption, prints its texts on one line and presses its OK button.
// Exit 1 when none came. For the shell tests of the real program.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>

static BOOL CALLBACK Collect(HWND child, LPARAM data) {
  char text[2048];
  if (GetWindowTextA(child, text, sizeof text) > 0) {
    std::string* all = reinterpret_cast<std::string*>(data);
    *all += text;
    *all += ' ';
  }
  return TRUE;
}

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  DWORD limit = (argc > 2 ? (DWORD)atoi(argv[2]) : 60) * 1000;
  DWORD start = GetTickCount();
  HWND box = nullptr;
  while (!box && GetTickCount() - start < limit) {
    box = FindWindowA("#32770", argv[1]);
    if (!box) Sleep(100);
  }
  if (!box) return 1;
  // The box's texts are set as it is made, after its window exists: on a
  // busy machine well after. Read them once they are there, and once more
  // a moment later so that no text still being set is missed.
  std::string texts;
  DWORD found = GetTickCount();
  do {
    Sleep(100);
    texts.clear();
    EnumChildWindows(box, Collect, reinterpret_cast<LPARAM>(&texts));
  } while (texts.find_first_not_of(' ') == std::string::npos && GetTickCount() - found < 30000);
  Sleep(200);
  texts.clear();
  EnumChildWindows(box, Collect, reinterpret_cast<LPARAM>(&texts));
  printf("%s\n", texts.c_str());
  fflush(stdout);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  return 0;
}
