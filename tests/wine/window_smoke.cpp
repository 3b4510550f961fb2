// Starts Korvanix.exe from beside this program, finds its window by class
// and process, checks that it is shown with the game's title, closes it with
// WM_CLOSE and checks that the program ends with exit code 0.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "tests/wine/check.h"

struct WindowSearch {
  DWORD processId;
  HWND found;
};

static BOOL CALLBACK MatchGameWindow(HWND window, LPARAM data) {
  WindowSearch* search = reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  char className[64] = "";
  GetClassNameA(window, className, sizeof className);
  if (owner != search->processId || strcmp(className, "Korvanix") != 0) return TRUE;
  search->found = window;
  return FALSE;
}

// Polls for the game's top-level window for up to ten seconds.
static HWND WaitForGameWindow(DWORD processId, HANDLE process) {
  WindowSearch search = {processId, nullptr};
  for (int i = 0; i < 200 && !search.found; i++) {
    if (WaitForSingleObject(process, 50) == WAIT_OBJECT_0) break;
    EnumWindows(MatchGameWindow, reinterpret_cast<LPARAM>(&search));
  }
  return search.found;
}

static int StartGame(PROCESS_INFORMATION* started) {
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  char* slash = strrchr(path, '\\');
  if (!length || !slash || (size_t)(slash - path) + 14 > sizeof path) return 0;
  strcpy(slash + 1, "Korvanix.exe");
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  return CreateProcessA(path, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        started) != 0;
}

int main() {
  PROCESS_INFORMATION game = {};
  int started = StartGame(&game);
  CHECK(started, "Korvanix.exe starts");
  if (!started) return FinishChecks();

  HWND window = WaitForGameWindow(game.dwProcessId, game.hProcess);
  CHECK(window != nullptr, "its window of class Korvanix exists");
  if (window) {
    char title[64] = "";
    GetWindowTextA(window, title, sizeof title);
    CHECK(IsWindowVisible(window) != 0, "the window is visible");
    CHECK(strcmp(title, "Korvanix") == 0, "the window title is Korvanix");
    RECT client = {0, 0, 0, 0};
    GetClientRect(window, &client);
    CHECK(client.right > 0 && client.bottom > 0, "the client area is not empty");
    PostMessageA(window, WM_CLOSE, 0, 0);
  }

  DWORD waited = WaitForSingleObject(game.hProcess, 5000);
  CHECK(waited == WAIT_OBJECT_0, "the program ends after WM_CLOSE");
  if (waited != WAIT_OBJECT_0) TerminateProcess(game.hProcess, 1);
  DWORD exitCode = 1;
  GetExitCodeProcess(game.hProcess, &exitCode);
  CHECK(exitCode == 0, "the exit code is 0");
  CloseHandle(game.hThread);
  CloseHandle(game.hProcess);
  return FinishChecks();
}
