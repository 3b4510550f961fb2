// The About box of the system menu, the two help texts behind its Help
// button, and the notices. Each box is modal, but its loop keeps
// dispatching the game window's timer messages, so the game runs on behind
// it.
#include "hosts/win32/about.h"

#include "hosts/win32/graphics.h"
#include "resources/resource_ids.h"
#include "shell/help.h"
#include "world/play.h"

enum { HELP_BUTTON = 501, HIGH_SCORE_LINE = 502, HIGH_SCORE_LINE_SIZE = 40 };

void ShowHelp(HWND owner) {
  for (const HelpText& help : helpTexts)
    MessageBoxA(owner, help.text, help.title, MB_OK | MB_ICONINFORMATION);
}

// The high-score line under the version, once there is a high score.
static INT_PTR OnInitAbout(HWND dialog) {
  if (highScore != 0) {
    char line[HIGH_SCORE_LINE_SIZE];
    wsprintfA(line, "High Score: %7.7lu", (unsigned long)(uint32_t)highScore);
    SetDlgItemTextA(dialog, HIGH_SCORE_LINE, line);
  }
  return 1;
}

// Only a plain click counts: the whole wParam is compared, and the Esc
// key's cancel command (2) is not handled, so Esc leaves the box open.
static INT_PTR OnAboutCommand(HWND dialog, WPARAM wParam) {
  if (wParam == IDOK) {
    EndDialog(dialog, 0);
    return 1;
  }
  if (wParam == HELP_BUTTON) {
    ShowHelp(dialog);
    EndDialog(dialog, 0);
    return 1;
  }
  return 0;
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitAbout(dialog);
    case WM_COMMAND:
      return OnAboutCommand(dialog, wParam);
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return 1;
  }
  return 0;
}

void ShowAbout(GameWindow* owner) {
  DialogBoxParamA(appInstance, MAKEINTRESOURCEA(ABOUT_DIALOG), reinterpret_cast<HWND>(owner),
                  AboutDialogProc, 0);
}

// With the information sound before the box, as the platform's own notices.
void ShowNotice(GameWindow* owner, const char* title, const char* text) {
  MessageBeep(MB_ICONINFORMATION);
  MessageBoxA(reinterpret_cast<HWND>(owner), text, title, MB_OK | MB_ICONINFORMATION);
}
