// The About box of the system menu, on a second start: no notice once the
// marker is stored, the window at its stored placement, the About box with
// the version and the stored high score while the game runs on behind it,
// Esc leaving it open, Help showing both help texts and then closing it,
// the two commands at the end of the system menu, and the settings written
// back at exit.
#include "tests/wine/game_process.h"

enum { ABOUT_COMMAND = 201, HELP_BUTTON = 501, HIGH_SCORE_LINE = 502 };

static const char expectedKeysHelp[] =
    "The following keys control your ship:\r\n"
    "\r\n"
    "    Left, Right Arrow .... spin left or right\r\n"
    "    Down, Up Arrow ..... forward or reverse thrust\r\n"
    "    Space Bar .............. fire!\r\n"
    "    Tab ........................ shields\r\n"
    "    S ............................ smartbomb\r\n"
    "\r\n"
    "The following keys control the game:\r\n"
    "\r\n"
    "    Esc ......................... pause/boss key\r\n"
    "    F1-F12 .................... restart game at level 1-12\r\n"
    "    -,+ ........................... shrink or expand all objects\r\n"
    "    n, N ........................ restore object size to normal\r\n"
    "    m, M ....................... sound on or off\r\n"
    "\r\n"
    "Note: You have 3 lives, unlimited fuel and firepower, 3 shields and 3 smartbombs. "
    "Your ship gets darker when you lose a life, but you keep on playing (unless you hit "
    "an asteroid). You get an extra life every 100,000 points. When you lose the game, "
    "you start over immediately and can finish off the current level (which should now "
    "be 0) before starting over at level 1 (There is no waiting around between games).\r\n"
    "\r\n"
    "New features in version 1.95: You can choose a level to play (1-12). You can also "
    "choose the size of the playing field, either compressing it, making all objects "
    "smaller, or expand it, bringing everything up close.";

static const char expectedSettingsHelp[] =
    "The Register keys for Korvanix can be modified to change the default settings. \r\n"
    "The basic key is found at HKEY_LOCAL_MACHINE\\SOFTWARE\\Games\\Korvanix\\. \r\n"
    "\r\n"
    "Here are some of the items you can set:\r\n"
    "     FieldSize = <sz> ; -8 (very small) < 0 (normal) < 8 (very large)\r\n"
    "     Maximized = <0/1>\r\n"
    "     Sound = <0/1> ; 0 is silent\r\n"
    "     {WindowX,WindowY,WindowW,WindowH} = <n>\r\n"
    "     DrawDelay = <ms> ;microseconds/frame\r\n"
    "\r\n"
    "Under the subkey Palette, you may set the following values:\r\n"
    "     Mono = <0/1>\r\n"
    "     {Black,DkGrey,Grey,White,\r\n"
    "      DkRed,Red,DkGreen,Green,DkBlue,Blue,\r\n"
    "      DkYellow,Yellow,DkCyan,Cyan,\r\n"
    "      DkMagenta,Magenta} = <r,g,b>\r\n"
    "\r\n"
    "Under the subkey Keys, you may set the following values:\r\n"
    "     {Shield,Clockwise,CtrClockwise,\r\n"
    "      Thrust,RevThrust,Fire,Bomb} = <virtual keycode>\r\n"
    "\r\n"
    "Virtual keycodes usually match the key's ASCII value.\r\n"
    "\r\n"
    "IMPORTANT: All keys should be created as string values.";

static HWND OpenAbout(const PROCESS_INFORMATION& game, HWND window) {
  PostMessageA(window, WM_SYSCOMMAND, ABOUT_COMMAND, 0);
  return WaitForBox(game, "About");
}

// Help shows both texts, one after the other, then the About box closes.
static void CheckHelp(const PROCESS_INFORMATION& game, HWND about) {
  PressButton(about, HELP_BUTTON);
  HWND keys = WaitForBox(game, "Korvanix help");
  CHECK(keys != nullptr, "Help shows \"Korvanix help\"");
  if (!keys) return;
  CHECK(BoxShowsText(keys, expectedKeysHelp), "with the keys and the rules, word for word");
  CHECK(IsWindowVisible(about), "the About box stays open behind it");
  PressButton(keys, IDOK);
  HWND settings = WaitForBox(game, "Korvanix.ini help");
  CHECK(settings != nullptr, "then \"Korvanix.ini help\"");
  if (!settings) return;
  CHECK(BoxShowsText(settings, expectedSettingsHelp), "with the settings, word for word");
  PressButton(settings, IDOK);
  CHECK(WaitUntilGone(about), "and then the About box closes by itself");
}

static void Key(WORD key, int up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

static void Press(WORD key, int times) {
  for (int i = 0; i < times; i++) {
    Key(key, 0);
    Key(key, 1);
  }
}

// Opens the system menu with Alt+Space, goes up from the top (round to the
// bottom) the given number of items and chooses that one. Returns the box
// it opens, if any.
static HWND ChooseFromSystemMenu(const PROCESS_INFORMATION& game, int upwards) {
  Key(VK_MENU, 0);
  Press(VK_SPACE, 1);
  Key(VK_MENU, 1);
  if (!WaitForWindow(game, "#32768", nullptr)) return nullptr;
  Press(VK_UP, upwards);
  Press(VK_RETURN, 1);
  return WaitForBox(game, nullptr);
}

// The last item of the system menu is About; two items further up is
// Wine's own last item, so New Game and About follow the platform's items.
static void CheckSystemMenu(const PROCESS_INFORMATION& game, HWND window) {
  CHECK(WaitFor(5000, [window] { return GetForegroundWindow() == window; }),
        "the game window has the keyboard");
  HWND box = ChooseFromSystemMenu(game, 1);
  char caption[64] = "";
  if (box) GetWindowTextA(box, caption, sizeof caption);
  CHECK(box && strcmp(caption, "About") == 0, "the system menu's last item opens the About box");
  if (box) PressButton(box, IDOK);
  CHECK(box && WaitUntilGone(box), "which closes again");
  box = ChooseFromSystemMenu(game, 3);
  caption[0] = 0;
  if (box) GetWindowTextA(box, caption, sizeof caption);
  CHECK(box && strncmp(caption, "About Wine", 10) == 0,
        "the item two above it is the platform's last one");
  if (box) PressButton(box, IDOK);
  CHECK(box && WaitUntilGone(box), "which closes again");
}

int main() {
  DeleteGameSettings();
  StoreGameNumber("LicenseRead", 1);
  StoreGameNumber("HiScore", 12345);
  StoreGameText("WindowX", "40");
  StoreGameText("WindowY", "30");
  StoreGameText("WindowW", "600");
  StoreGameText("WindowH", "420");

  PROCESS_INFORMATION game = {};
  int started = StartGame(&game);
  CHECK(started, "Korvanix.exe starts");
  if (!started) return FinishChecks();
  HWND window = WaitForGameWindow(game);
  CHECK(window != nullptr, "its window opens");
  if (!window) {
    CloseGame(game, nullptr);
    return FinishChecks();
  }
  RECT bounds = {0, 0, 0, 0};
  GetWindowRect(window, &bounds);
  CHECK(bounds.left == 40 && bounds.top == 30 && bounds.right == 640 && bounds.bottom == 450,
        "at the stored place and size");

  HWND about = OpenAbout(game, window);
  CHECK(about != nullptr, "system command 201 opens the About box");
  if (about) {
    // The notice would have come up before any posted command was handled.
    CHECK(!FindGameWindow(game.dwProcessId, "#32770", "Korvanix License"),
          "no first-run notice once \"LicenseRead\" is 1");
    CHECK(BoxShowsText(about, "Korvanix") && BoxShowsText(about, "Version 1.95"),
          "the box names the game and its version 1.95");
    CHECK(ItemText(about, HIGH_SCORE_LINE) == "High Score: 0012345",
          "the stored high score reads High Score: 0012345");
    int tiles = 0;
    RepaintFrame(window);
    Picture shown = WaitForTiles(window, fixedCells, fixedCodes,
                                 (int)(sizeof fixedCells / sizeof fixedCells[0]), &tiles);
    CHECK(tiles, "the status line is drawn again behind the About box");
    SaveBmp(shown, "about_box_window.bmp");
    // Esc's cancel command is not handled: the Help press after it still
    // finds the box.
    PressButton(about, IDCANCEL);
    CheckHelp(game, about);
  }

  about = OpenAbout(game, window);
  CHECK(about != nullptr, "the About box opens again");
  if (about) {
    PostMessageA(about, WM_CLOSE, 0, 0);
    CHECK(WaitUntilGone(about), "the close box ends it");
  }
  about = OpenAbout(game, window);
  if (about) {
    PressButton(about, IDOK);
    CHECK(WaitUntilGone(about), "\"Ok!\" ends it");
  }

  CheckSystemMenu(game, window);

  CHECK(CloseGame(game, window) == 0, "closing the window ends the program with 0");
  CHECK(ReadGameValue("HiScore").IsNumber(12345), "the high score is written back");
  CHECK(ReadGameValue("WindowX").IsText("40") && ReadGameValue("WindowY").IsText("30") &&
            ReadGameValue("WindowW").IsText("600") && ReadGameValue("WindowH").IsText("420"),
        "the unchanged placement is written back");
  CHECK(ReadGameValue("Maximized").IsText("0"), "\"Maximized\" is 0");
  CHECK(ReadGameValue("Sound").IsText("1"), "\"Sound\", never stored, is written back as 1");
  return FinishChecks();
}
