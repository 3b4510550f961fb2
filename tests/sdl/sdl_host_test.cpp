// The Linux program's own parts: the key table (every key the game reads
// has its code, and back), the pictures it carries, the boxes' lines
// (wrapped at word boundaries to fit, in fonts that are there, the help
// texts' of one width), and the settings file
// (every kind of value round trip, the lines it does not own kept, a
// malformed file, one that cannot be read or not read whole, a full one,
// odd bytes and line breaks kept, a value too long for a line, a read-only
// file or folder, missing folders, a link, long paths, saves killed at
// random moments and the temporary files they leave).
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "display/palette.h"
#include "display/platform.h"
#include "display/setting_text.h"
#include "hosts/raster/raster.h"
#include "hosts/raster/changes.h"
#include "hosts/sdl/boxes.h"
#include "hosts/sdl/gamepad.h"
#include "hosts/sdl/keys.h"
#include "hosts/pictures/pictures.h"
#include "hosts/sdl/settings_file.h"
#include "player/ship.h"
#include "shell/help.h"

#include <SDL_ttf.h>

TEST(KeyTable, EveryKeyTheGameReadsHasItsCode) {
  struct Case {
    SDL_Scancode key;
    int code;
  };
  const Case cases[] = {
      {SDL_SCANCODE_TAB, 9},     {SDL_SCANCODE_LEFT, 37},  {SDL_SCANCODE_RIGHT, 39},
      {SDL_SCANCODE_DOWN, 40},   {SDL_SCANCODE_UP, 38},    {SDL_SCANCODE_SPACE, 32},
      {SDL_SCANCODE_S, 83},      {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_F1, 112},
      {SDL_SCANCODE_F10, 121},   {SDL_SCANCODE_F12, 123},  {SDL_SCANCODE_A, 65},
      {SDL_SCANCODE_0, 48},      {SDL_SCANCODE_KP_PLUS, 107}, {SDL_SCANCODE_EQUALS, 187},
      {SDL_SCANCODE_MINUS, 189}, {SDL_SCANCODE_RSHIFT, 16}, {SDL_SCANCODE_LCTRL, 17},
      {SDL_SCANCODE_F13, 124},   {SDL_SCANCODE_F24, 135},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyOf(c.key), c.code) << c.code;
  EXPECT_EQ(VirtualKeyOf(SDL_SCANCODE_UNKNOWN), 0);
  // Each default binding is a key of the table, down when its key is.
  Uint8 state[SDL_NUM_SCANCODES] = {};
  for (const ControlBinding& b : controlBindings) {
    int found = 0;
    for (int i = 0; i < keyNameCount; i++) {
      if (keyNames[i].virtualKey != b.defaultKey) continue;
      found = 1;
      EXPECT_FALSE(VirtualKeyIsDown(state, b.defaultKey));
      state[keyNames[i].first] = 1;
      EXPECT_TRUE(VirtualKeyIsDown(state, b.defaultKey)) << b.setting;
      state[keyNames[i].first] = 0;
      break;
    }
    EXPECT_TRUE(found) << b.setting;
  }
  state[SDL_SCANCODE_RSHIFT] = 1;  // either Shift is Shift
  EXPECT_TRUE(VirtualKeyIsDown(state, 16));
  EXPECT_TRUE(VirtualKeyIsDown(state, 161));
  EXPECT_FALSE(VirtualKeyIsDown(state, 160));
  EXPECT_FALSE(VirtualKeyIsDown(state, 1000));
  state[SDL_SCANCODE_F20] = 1;  // the keys past F12
  EXPECT_TRUE(VirtualKeyIsDown(state, 131));
}

// A controller through SDL's virtual joystick: its buttons and stick hold
// the controls' bound keys, the stored bindings as well as the defaults.
TEST(Gamepad, ButtonsAndStickHoldTheBoundKeys) {
  ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                         SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  for (const ControlBinding& b : controlBindings) *b.key = b.defaultKey;
  OpenGamepad(device);
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(joystick, nullptr);
  auto update = [] { SDL_GameControllerUpdate(); };
  update();
  for (const ControlBinding& b : controlBindings) EXPECT_FALSE(GamepadHoldsKey(b.defaultKey));
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  update();
  EXPECT_TRUE(GamepadHoldsKey(keyFire));
  EXPECT_TRUE(GamepadHoldsKey(keyClockwise));  // stick left: the Left arrow's control
  EXPECT_FALSE(GamepadHoldsKey(keyCtrClockwise));
  EXPECT_FALSE(GamepadHoldsKey(keyThrust));
  keyFire = 70;  // a stored binding: the button holds that key now
  EXPECT_TRUE(GamepadHoldsKey(70));
  EXPECT_FALSE(GamepadHoldsKey(32));
  keyFire = 32;
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_Y, 1);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
  update();
  EXPECT_TRUE(GamepadHoldsKey(keyBomb));
  EXPECT_TRUE(GamepadHoldsKey(keyThrust));
  EXPECT_FALSE(GamepadHoldsKey(keyFire));
  CloseGamepad(SDL_JoystickInstanceID(joystick));
  EXPECT_FALSE(GamepadHoldsKey(keyBomb));  // pulled out
  SDL_JoystickDetachVirtual(device);
  SDL_Quit();
}

TEST(Pictures, TheTilesAndIconsAreBuiltIn) {
  static Picture p;
  for (int id = 50; id <= 69; id++) {
    ASSERT_TRUE(DecodePicture(id, &p)) << id;
    EXPECT_EQ(p.width, 16);
    EXPECT_EQ(p.height, 16);
  }
  ASSERT_TRUE(DecodePicture(80, &p));  // the emblem
  ASSERT_TRUE(DecodeIcon(20, &p));     // the boss picture
  int clear = 0, solid = 0;
  for (int i = 0; i < p.width * p.height; i++) (p.pixels[i] >> 24 ? solid : clear)++;
  EXPECT_GT(clear, 0);
  EXPECT_GT(solid, 0);
  EXPECT_FALSE(DecodePicture(51 - 50, &p));
  const unsigned char notBmp[60] = {'B', 'X'};
  EXPECT_FALSE(DecodeBmp(notBmp, sizeof notBmp, &p));
}

// The words of each help text and of a path longer than any line, wrapped
// to the widths of the boxes: each line fits, breaks only where a space or
// a line break was (but inside a word longer than a line), and the lines
// hold every word in its order.
TEST(BoxLines, WrapAtWordBoundariesAndFit) {
  TTF_Font* words = OpenBoxFont(0, 13);
  TTF_Font* fixed = OpenBoxFont(1, 13);
  ASSERT_NE(words, nullptr) << "no DejaVu Sans (fonts-dejavu-core)";
  ASSERT_NE(fixed, nullptr) << "no DejaVu Sans Mono (fonts-dejavu-core)";
  EXPECT_TRUE(TTF_FontFaceIsFixedWidth(fixed));
  int dots = 0, letters = 0, h = 0;
  TTF_SizeUTF8(fixed, "........", &dots, &h);
  TTF_SizeUTF8(fixed, "MMMMWWWW", &letters, &h);
  EXPECT_EQ(dots, letters) << "the help texts' columns would not line up";
  const std::string path = "/home/player/" + std::string(300, 'p') + "/korvanix/settings.ini";
  struct Case {
    const char* what;
    TTF_Font* font;
    std::string text;
    int width;
  } cases[] = {
      {"the first help text", fixed, helpTexts[0].text, 600},
      {"the second help text", fixed, helpTexts[1].text, 600},
      {"the first help text, narrow", fixed, helpTexts[0].text, 250},
      {"a long path in words", words, "The file is\r\n" + path + " and no other.", 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    static int starts[400], lengths[400];
    int n = WrapText(c.font, c.text.c_str(), c.width, 400, starts, lengths);
    ASSERT_LT(n, 400);
    std::string joined, original;
    for (int i = 0; i < n; i++) {
      std::string line = c.text.substr((size_t)starts[i], (size_t)lengths[i]);
      int w = 0;
      TTF_SizeUTF8(c.font, line.c_str(), &w, &h);
      EXPECT_LE(w, c.width) << line;
      size_t end = (size_t)(starts[i] + lengths[i]);
      bool atBoundary = end == c.text.size() || strchr(" \r\n", c.text[end]);
      bool longWord = line.find(' ') == std::string::npos && !line.empty();
      EXPECT_TRUE(atBoundary || longWord) << "broken inside a word: " << line;
      joined += line + (atBoundary ? " " : "");
    }
    for (char ch : c.text) original += strchr("\r\n", ch) ? ' ' : ch;
    std::istringstream a(joined), b(original);
    std::vector<std::string> got{std::istream_iterator<std::string>(a), {}};
    std::vector<std::string> want{std::istream_iterator<std::string>(b), {}};
    EXPECT_EQ(got, want) << "a word was lost or changed";
  }
  // Indentation stays: the help texts' tables keep their columns.
  static int starts[400], lengths[400];
  WrapText(fixed, "    Tab ..... shields", 600, 400, starts, lengths);
  EXPECT_EQ(starts[0], 0);
  EXPECT_EQ(lengths[0], 21);
  TTF_CloseFont(words);
  TTF_CloseFont(fixed);
}

class SettingsFile : public ::testing::Test {
 protected:
  std::string dir, path;
  void SetUp() override {
    char folder[] = "/tmp/korvanix-settings-XXXXXX";
    dir = mkdtemp(folder);
    path = dir + "/korvanix/settings.ini";
  }
  void TearDown() override { system(("rm -rf " + dir).c_str()); }
  void Write(const std::string& text) {
    mkdir((dir + "/korvanix").c_str(), 0755);
    std::ofstream(path) << text;
  }
  std::string Read() {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  static std::string Text(const char* subkey, const char* name) {
    char buffer[SETTING_TEXT_SIZE];
    buffer[0] = 0;
    SettingsKey* key = OpenSettingsKey(subkey);
    int ok = ReadSettingText(key, name, buffer);
    CloseSettingsKey(key);
    return ok ? buffer : "<missing>";
  }
};

TEST_F(SettingsFile, EveryKindOfValueRoundTripsAndOtherLinesStay) {
  Write("# my settings\n[Korvanix]\nFieldSize=-3\nMine=keep me\n\n[Other]\nX=1\n");
  LoadSettingsFile(path.c_str());
  EXPECT_EQ(Text("", "FieldSize"), "-3");
  SettingsKey* main = OpenSettingsKey("");
  WriteSettingNumber(main, "HiScore", 123456);
  WriteSettingText(main, "FieldSize", "2");
  WriteSettingText(main, "WindowX", " 40");
  CloseSettingsKey(main);
  SettingsKey* keys = OpenSettingsKey("Keys");
  WriteSettingText(keys, "Fire", "17");
  CloseSettingsKey(keys);
  LoadSettingsFile(path.c_str());  // as the next start reads it
  uint32_t high = 0;
  EXPECT_TRUE(ReadSettingNumber(OpenSettingsKey(""), "HiScore", &high));
  EXPECT_EQ(high, 123456u);
  EXPECT_EQ(Text("", "FieldSize"), "2");
  EXPECT_EQ(Text("", "WindowX"), " 40");
  EXPECT_EQ(Text("Keys", "Fire"), "17");
  EXPECT_EQ(Text("Palette", "Red"), "<missing>");
  // A number read as text gives its four bytes, as the registry does.
  char buffer[SETTING_TEXT_SIZE] = "";
  EXPECT_TRUE(ReadSettingText(OpenSettingsKey(""), "HiScore", buffer));
  EXPECT_EQ(memcmp(buffer, "\x40\xe2\x01", 4), 0);
  std::string text = Read();
  EXPECT_NE(text.find("# my settings\n[Korvanix]\nFieldSize=2\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Mine=keep me\n"), std::string::npos);
  EXPECT_NE(text.find("HiScore=dword:0001e240\n"), std::string::npos);
  EXPECT_NE(text.find("[Other]\nX=1\n"), std::string::npos);
  EXPECT_NE(text.find("[Keys]\nFire=17\n"), std::string::npos);
  EXPECT_EQ(access((path + "." + std::to_string(getpid()) + ".tmp").c_str(), F_OK), -1);
}

TEST_F(SettingsFile, MissingMalformedAndUnreadableFiles) {
  LoadSettingsFile(path.c_str());  // none yet: every value missing
  EXPECT_EQ(Text("", "DrawDelay"), "<missing>");
  Write("DrawDelay=20\nthis is no setting\n[Keys\nFire=9\n");
  testing::internal::CaptureStderr();
  LoadSettingsFile(path.c_str());
  std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find("not settings"), std::string::npos) << warning;
  EXPECT_EQ(Text("", "DrawDelay"), "20");
  SettingsKey* main = OpenSettingsKey("");
  WriteSettingText(main, "FieldSize", "1");
  CloseSettingsKey(main);
  EXPECT_NE(Read().find("this is no setting\n"), std::string::npos);  // kept as it was

  // A path that cannot be read as a file: defaults, and nothing written.
  std::string folder = dir + "/folder.ini";
  mkdir(folder.c_str(), 0755);
  testing::internal::CaptureStderr();
  LoadSettingsFile(folder.c_str());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be read"), std::string::npos);
  main = OpenSettingsKey("");
  WriteSettingText(main, "FieldSize", "1");
  CloseSettingsKey(main);
  struct stat info;
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
}

// A value too long for a line is written cut to the longest line the
// reader takes (too long for any read of a value still), so that the next
// start reads the file whole and saves it again.
TEST_F(SettingsFile, AValueTooLongForALineLeavesAFileThatReadsWhole) {
  Write("[Keys]\nFire=9\n");
  LoadSettingsFile(path.c_str());
  SettingsKey* keys = OpenSettingsKey("Keys");
  WriteSettingText(keys, "Fire", std::string(600, 'w').c_str());
  CloseSettingsKey(keys);
  EXPECT_EQ(Read(), "[Keys]\nFire=" + std::string(511 - 5, 'w') + "\n");
  testing::internal::CaptureStderr();
  LoadSettingsFile(path.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Text("Keys", "Fire"), "<missing>");
  keys = OpenSettingsKey("Keys");
  WriteSettingText(keys, "Fire", "17");
  CloseSettingsKey(keys);
  EXPECT_EQ(Read(), "[Keys]\nFire=17\n");
}

TEST_F(SettingsFile, AFolderThatCannotBeWrittenLeavesTheGameAndTheOldFile) {
  std::string blocked = dir + "/file-not-folder";
  std::ofstream(blocked) << "x";
  std::string inside = blocked + "/settings.ini";  // its folder is a file
  LoadSettingsFile(inside.c_str());
  testing::internal::CaptureStderr();
  SettingsKey* main = OpenSettingsKey("");
  WriteSettingText(main, "FieldSize", "1");
  CloseSettingsKey(main);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("settings file"), std::string::npos);
  std::ifstream f(blocked);
  std::string kept;
  f >> kept;
  EXPECT_EQ(kept, "x");
}

// What the software path shows of a frame: the cells the rasteriser drew
// on or erased, every changed pixel among them, and no more than the cells
// of each call's box; a cleared field is one rectangle.
TEST(Changes, CoverEveryPixelDrawnAndNoMore) {
  SetRasterSize(640, 480);
  ForgetShown();
  ChangedRect rects[64];
  ASSERT_EQ(TakeChanges(rects, 64), 1);  // all is new
  EXPECT_EQ(rects[0].width, 640);
  EXPECT_EQ(TakeChanges(rects, 64), 0);
  Surface* s = RasterSurface();
  SetIsotropicView(s, 12288, 320, -240, 320, 240);
  SelectPen(s, 4);
  const ScreenPoint line[] = {{-3000, 100}, {-1000, 900}};  // 40 x 17 pixels
  DrawPolyline(s, line, 2);
  DrawPixel(s, {12000, -12000}, 7);
  int n = TakeChanges(rects, 64);
  ASSERT_GE(n, 2);
  int64_t area = 0;
  for (int i = 0; i < n; i++) area += (int64_t)rects[i].width * rects[i].height;
  // The line's ends map to (261, 238) and (300, 222): the cells of that
  // box, and the pixel's one.
  auto cells = [](int32_t from, int32_t to) { return to / RASTER_CELL - from / RASTER_CELL + 1; };
  EXPECT_LE(area, (cells(261, 300) * cells(222, 238) + 1) * RASTER_CELL * RASTER_CELL);
  for (int y = 0; y < 480; y++)
    for (int x = 0; x < 640; x++) {
      if (!RasterPixel(x, y)) continue;
      int covered = 0;
      for (int i = 0; i < n; i++)
        covered |= x >= rects[i].x && x < rects[i].x + rects[i].width && y >= rects[i].y &&
                   y < rects[i].y + rects[i].height;
      ASSERT_TRUE(covered) << x << "," << y;
    }
  EXPECT_EQ(TakeChanges(rects, 64), 0);
  SelectPen(s, 0);
  DrawPolyline(s, line, 2);  // erasing is a change too
  EXPECT_GE(TakeChanges(rects, 64), 1);
  ClearRaster();
  ASSERT_EQ(TakeChanges(rects, 64), 1);
  EXPECT_TRUE(rects[0].x == 0 && rects[0].y == 0 && rects[0].width == 640 && rects[0].height == 480);
  DrawPixel(s, {0, 0}, 5);
  DrawPixel(s, {-12000, 12000}, 5);
  EXPECT_EQ(TakeChanges(rects, 1), 1);  // too many: their bounds
  EXPECT_GT(rects[0].width, 2 * RASTER_CELL);
}

// New colours change every pixel shown, drawn on this frame or not: the
// whole field is shown again.
TEST(Changes, ANewPaletteShowsTheWholeFieldAgain) {
  SetRasterSize(640, 480);
  ChangedRect rects[64];
  TakeChanges(rects, 64);
  ASSERT_EQ(TakeChanges(rects, 64), 0);
  Rgb colors[PALETTE_SIZE] = {};
  colors[1] = {255, 0, 0};
  ASSERT_TRUE(MakeGamePalette(colors));
  ASSERT_EQ(TakeChanges(rects, 64), 1);
  EXPECT_TRUE(rects[0].x == 0 && rects[0].y == 0 && rects[0].width == 640 && rects[0].height == 480)
      << rects[0].x << "," << rects[0].y << " " << rects[0].width << "x" << rects[0].height;
}

// Saving replaces the file at once: a reader never sees half of one file
// and half of another, however often a writer saves meanwhile.
TEST_F(SettingsFile, AReaderSeesTheOldFileOrTheNewOneNeverAMixture) {
  std::string padding;
  for (int i = 0; i < 300; i++) padding += "# " + std::string(100, 'a' + i % 26) + "\n";
  Write(padding + "[Korvanix]\nFieldSize=0\n");
  pid_t writer = fork();
  if (writer == 0) {
    LoadSettingsFile(path.c_str());
    for (int i = 0; i < 300; i++) {
      SettingsKey* key = OpenSettingsKey("");
      WriteSettingText(key, "FieldSize", i % 2 ? "1" : "2");
      CloseSettingsKey(key);
    }
    _exit(0);
  }
  const std::string ones = padding + "[Korvanix]\nFieldSize=1\n";
  const std::string twos = padding + "[Korvanix]\nFieldSize=2\n";
  const std::string first = padding + "[Korvanix]\nFieldSize=0\n";
  int reads = 0, whole = 0, status = 0;
  while (waitpid(writer, &status, WNOHANG) == 0) {
    std::string text = Read();
    reads++;
    whole += text == ones || text == twos || text == first;
  }
  EXPECT_EQ(status, 0);
  EXPECT_GT(reads, 10);
  EXPECT_EQ(whole, reads);
}

// How often the settings file warned in what standard error caught.
static int Warnings(const std::string& caught) {
  int n = 0;
  for (size_t at = 0; (at = caught.find("korvanix: settings file", at)) != std::string::npos; at++)
    n++;
  return n;
}

using namespace std::string_literals;

// Files the store cannot hold whole: the values it can read are read, one
// warning says so, and no save ever writes over the file.
TEST_F(SettingsFile, AFileThatCannotBeReadWholeIsReadAsFarAsItGoesAndNeverWrittenOver) {
  std::string binary = "FieldSize=2\n";
  for (int i = 0; i < 4096; i++) binary += (char)((i * 7919 + i / 13) & 0xff);
  std::string manyLines = "FieldSize=2\n";
  for (int i = 0; i < 600; i++) manyLines += "# line " + std::to_string(i) + "\n";
  manyLines += "WindowX=40\n";  // beyond the lines the store holds
  struct Case {
    const char* what;
    std::string text;
    const char* drawDelay;
    const char* windowX;
  } cases[] = {
      {"a zero byte: the line up to it", "FieldSize=2\nDrawDelay=3\0junk\nWindowX=40\n"s, "3",
       "40"},
      {"a line longer than 511 bytes: dropped",
       "FieldSize=2\nDrawDelay=" + std::string(600, '7') + "\nWindowX=40\n", "<missing>", "40"},
      {"more than 512 lines", manyLines, "<missing>", "<missing>"},
      {"binary bytes", binary, "<missing>", "<missing>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.text);
    testing::internal::CaptureStderr();
    LoadSettingsFile(path.c_str());
    std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("cannot be read whole"), std::string::npos) << warning;
    EXPECT_EQ(Warnings(warning), 1) << warning;
    EXPECT_EQ(Text("", "FieldSize"), "2");
    EXPECT_EQ(Text("", "DrawDelay"), c.drawDelay);
    EXPECT_EQ(Text("", "WindowX"), c.windowX);
    SettingsKey* main = OpenSettingsKey("");
    WriteSettingText(main, "FieldSize", "5");
    WriteSettingNumber(main, "HiScore", 100);
    CloseSettingsKey(main);
    EXPECT_TRUE(Read() == c.text) << "the file was written over";
  }
}

// A file of 512 lines of the player's own: every value the game writes
// back is added and every line kept, and the next start reads the file
// whole and saves it again. A new value the game never writes takes only
// the room left besides them: here none, so it is not stored, with one
// warning, and the rest is saved.
TEST_F(SettingsFile, AFullFileHasRoomForEveryValueTheGameWritesBack) {
  std::string mine;
  for (int i = 0; i < 512; i++) mine += "# line " + std::to_string(i) + "\n";
  Write(mine);
  testing::internal::CaptureStderr();
  LoadSettingsFile(path.c_str());
  SettingsKey* main = OpenSettingsKey("");
  WriteSettingNumber(main, "HiScore", 5000);
  for (const char* name : {"FieldSize", "Maximized", "WindowX", "WindowY", "WindowW", "WindowH"})
    WriteSettingText(main, name, "1");
  WriteSettingNumber(main, "LicenseRead", 1);
  CloseSettingsKey(main);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const std::string saved = mine + "HiScore=dword:00001388\nFieldSize=1\nMaximized=1\nWindowX=1\n"
                            "WindowY=1\nWindowW=1\nWindowH=1\nLicenseRead=dword:00000001\n";
  EXPECT_TRUE(Read() == saved) << "a value or a line was lost";

  testing::internal::CaptureStderr();
  LoadSettingsFile(path.c_str());  // as the next start reads it
  EXPECT_EQ(Text("", "Maximized"), "1");
  SettingsKey* keys = OpenSettingsKey("Keys");
  WriteSettingText(keys, "Fire", "17");
  CloseSettingsKey(keys);
  main = OpenSettingsKey("");
  WriteSettingText(main, "WindowX", "2");
  CloseSettingsKey(main);
  std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find("no room"), std::string::npos) << warning;
  EXPECT_EQ(Warnings(warning), 1) << warning;
  EXPECT_EQ(Text("Keys", "Fire"), "<missing>");
  EXPECT_TRUE(Read() == mine + "HiScore=dword:00001388\nFieldSize=1\nMaximized=1\nWindowX=2\n"
                           "WindowY=1\nWindowW=1\nWindowH=1\nLicenseRead=dword:00000001\n");
}

// Files that are odd but whole: read, and written back with every byte the
// game does not own as it was.
TEST_F(SettingsFile, OddFilesThatAreWholeKeepEveryByteTheGameDoesNotOwn) {
  const std::string longest = "Mine=" + std::string(506, 'a');  // 511 bytes, the most a line holds
  struct Case {
    const char* what;
    std::string text;
    const char* windowX;
    std::string saved;  // after "FieldSize" is written as 5
  } cases[] = {
      {"a line of 511 bytes", "FieldSize=2\n" + longest + "\nWindowX=40\n", "40",
       "FieldSize=5\n" + longest + "\nWindowX=40\n"},
      {"bytes that are not UTF-8", "FieldSize=2\nMine=\xff\xfe\xc3(\n\xc0\xaf=1\nWindowX=\xe9\n",
       "\xe9", "FieldSize=5\nMine=\xff\xfe\xc3(\n\xc0\xaf=1\nWindowX=\xe9\n"},
      {"line breaks of CR LF", "[Korvanix]\r\nFieldSize=2\r\n\r\nWindowX=40\r\n# mine\r\n", "40",
       "[Korvanix]\r\nFieldSize=5\r\n\r\nWindowX=40\r\n# mine\r\n"},
      {"a last line without its line feed", "FieldSize=2\nWindowX=40", "40",
       "FieldSize=5\nWindowX=40\n"},
      {"cut in the middle of a number", "FieldSize=2\nWindowX=4\nHiScore=dword:0001", "4",
       "FieldSize=5\nWindowX=4\nHiScore=dword:0001\n"},
      {"cut in a section's name", "FieldSize=2\nWindowX=1\n[Pal", "1",
       "FieldSize=5\nWindowX=1\n[Pal\n"},
      {"an empty file", "", "<missing>", "[Korvanix]\nFieldSize=5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.text);
    testing::internal::CaptureStderr();
    LoadSettingsFile(path.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Text("", "WindowX"), c.windowX);
    uint32_t high = 7;
    EXPECT_FALSE(ReadSettingNumber(OpenSettingsKey(""), "HiScore", &high));  // cut: too long
    EXPECT_EQ(high, 7u);
    SettingsKey* main = OpenSettingsKey("");
    WriteSettingText(main, "FieldSize", "5");
    CloseSettingsKey(main);
    EXPECT_TRUE(Read() == c.saved) << Read();
  }
}

// Runs body in a child process that permissions bind: as root, the child
// becomes the user nobody (65534), owning the test's folder. Whether every
// expectation in it held.
template <typename Body>
static bool Unprivileged(const std::string& dir, Body body) {
  fflush(stdout);
  pid_t child = fork();
  if (child == 0) {
    if (getuid() == 0) {
      if (system(("chown -R 65534:65534 " + dir).c_str()) != 0 || setgid(65534) != 0 ||
          setuid(65534) != 0)
        _exit(2);
    }
    body();
    fflush(stdout);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file or folder that may not be written: the save fails with one
// warning, however often the game saves, and the file stays as it was.
TEST_F(SettingsFile, AReadOnlyFileOrFolderIsLeftAsItWasWithOneWarning) {
  const std::string old = "# mine\nFieldSize=2\n";
  struct Case {
    const char* what;
    mode_t fileMode, folderMode;
  } cases[] = {{"a read-only file", 0444, 0755}, {"a read-only folder", 0644, 0555}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Write(old);
    chmod(path.c_str(), c.fileMode);
    chmod((dir + "/korvanix").c_str(), c.folderMode);
    bool held = Unprivileged(dir, [&] {
      LoadSettingsFile(path.c_str());
      testing::internal::CaptureStderr();
      for (int i = 0; i < 3; i++) {
        SettingsKey* main = OpenSettingsKey("");
        WriteSettingText(main, "FieldSize", i % 2 ? "5" : "6");
        CloseSettingsKey(main);
      }
      std::string warning = testing::internal::GetCapturedStderr();
      EXPECT_NE(warning.find("cannot be written"), std::string::npos) << warning;
      EXPECT_EQ(Warnings(warning), 1) << warning;
      EXPECT_EQ(Text("", "FieldSize"), "6");  // the game goes on with what it wrote last
    });
    EXPECT_TRUE(held) << "an expectation in the child failed";
    EXPECT_EQ(Read(), old);
    struct stat info;
    EXPECT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, c.fileMode);
    chmod((dir + "/korvanix").c_str(), 0755);
    std::string left = dir + "/korvanix";
    EXPECT_EQ(system(("test $(ls -A " + left + " | wc -l) = 1").c_str()), 0) << "a file left";
  }
}

// A save makes the folders that are missing, keeps a private file private
// and writes through a link to the file where it leads.
TEST_F(SettingsFile, ASaveMakesItsFoldersKeepsThePermissionsAndFollowsALink) {
  std::string deep = dir + "/a/b/korvanix/settings.ini";
  LoadSettingsFile(deep.c_str());
  SettingsKey* main = OpenSettingsKey("");
  WriteSettingText(main, "FieldSize", "3");
  CloseSettingsKey(main);
  LoadSettingsFile(deep.c_str());
  EXPECT_EQ(Text("", "FieldSize"), "3");

  Write("FieldSize=2\n");
  chmod(path.c_str(), 0600);
  std::string link = dir + "/link.ini";
  ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
  LoadSettingsFile(link.c_str());
  main = OpenSettingsKey("");
  WriteSettingText(main, "FieldSize", "4");
  CloseSettingsKey(main);
  struct stat info;
  ASSERT_EQ(lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced by a file";
  EXPECT_EQ(Read(), "FieldSize=4\n");
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// How many files (not folders) are under a folder.
static int FilesUnder(const std::string& folder) {
  FILE* found = popen(("find " + folder + " ! -type d | wc -l").c_str(), "r");
  int n = -1;
  if (found && fscanf(found, "%d", &n) != 1) n = -1;
  if (found) pclose(found);
  return n;
}

// The path from the environment, up to the longest the system takes, is
// the file read and written; one longer is neither read nor written, with
// one warning, and never cut to the path of another file.
TEST_F(SettingsFile, ALongPathIsTheFileItNamesNeverACutOne) {
  const char* before = getenv("XDG_CONFIG_HOME");
  const std::string kept = before ? before : "";
  const std::string tail = "/korvanix/settings.ini";
  std::string config = dir;  // so that the file's path is PATH_MAX - 1 bytes long
  while (PATH_MAX - 1 - tail.size() - config.size() > 250) config += "/" + std::string(200, 'd');
  config += "/" + std::string(PATH_MAX - 2 - tail.size() - config.size(), 'e');
  ASSERT_EQ(system(("mkdir -p " + config + "/korvanix").c_str()), 0);
  std::ofstream(config + tail) << "FieldSize=2\n";
  char found[PATH_MAX + 1];
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  SettingsFilePath(found, sizeof found);
  ASSERT_EQ(strlen(found), (size_t)PATH_MAX - 1);
  testing::internal::CaptureStderr();
  LoadSettingsFile(found);
  EXPECT_EQ(Text("", "FieldSize"), "2");
  SettingsKey* main = OpenSettingsKey("");
  WriteSettingText(main, "FieldSize", "5");
  CloseSettingsKey(main);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  std::ifstream f(config + tail);
  std::string text;
  f >> text;
  EXPECT_EQ(text, "FieldSize=5");

  setenv("XDG_CONFIG_HOME", (config + "/x").c_str(), 1);  // one directory deeper: too long
  SettingsFilePath(found, sizeof found);
  testing::internal::CaptureStderr();
  LoadSettingsFile(found);
  for (int i = 0; i < 2; i++) {
    main = OpenSettingsKey("");
    WriteSettingText(main, "FieldSize", "6");
    CloseSettingsKey(main);
  }
  std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find("longer than"), std::string::npos) << warning;
  EXPECT_EQ(Warnings(warning), 1) << warning;
  EXPECT_EQ(FilesUnder(dir), 1) << "a file was written elsewhere";
  if (before) setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

// A pipe where the file should be, or a link to one: read as no settings
// at once (never waited on), with a warning, and never replaced.
TEST_F(SettingsFile, APipeInPlaceOfTheFileIsNeitherWaitedOnNorReplaced) {
  std::string pipePath = dir + "/pipe.ini", link = dir + "/link.ini";
  ASSERT_EQ(mkfifo(pipePath.c_str(), 0644), 0);
  ASSERT_EQ(symlink(pipePath.c_str(), link.c_str()), 0);
  for (const std::string& p : {pipePath, link}) {
    SCOPED_TRACE(p);
    testing::internal::CaptureStderr();
    LoadSettingsFile(p.c_str());
    SettingsKey* main = OpenSettingsKey("");
    WriteSettingText(main, "FieldSize", "1");
    CloseSettingsKey(main);
    std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("cannot be read"), std::string::npos) << warning;
    EXPECT_EQ(Warnings(warning), 1) << warning;
    struct stat info;
    ASSERT_EQ(stat(pipePath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
  }
}

// Saves killed at random moments, 200 times: the file is always the old
// one or the new one, whole, and a save that was complete is never
// undone. Each saver goes on from the values it reads and saves them one
// higher again and again; it says so after its first save, and is killed
// a random moment later.
TEST_F(SettingsFile, ASaveKilledAtAnyMomentLeavesTheOldValuesOrTheNewWhole) {
  std::string padding;
  for (int i = 0; i < 40; i++) padding += "# " + std::string(70, (char)('a' + i % 26)) + "\n";
  static const char* const names[] = {"FieldSize", "WindowX", "WindowY", "WindowW", "WindowH"};
  auto fileOf = [&](long n) {
    std::string v = std::to_string(n), text = padding + "[Korvanix]\n";
    for (const char* name : names) text += std::string(name) + "=" + v + "\n";
    return text + "[Keys]\nFire=" + v + "\n";
  };
  Write(fileOf(0));
  std::mt19937 random(2718);
  long last = 0;
  int cut = 0, whole = 0;
  for (int round = 0; round < 200; round++) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t saver = fork();
    if (saver == 0) {
      LoadSettingsFile(path.c_str());
      long n = atol(Text("", "FieldSize").c_str());
      for (int saves = 0;; saves++) {
        std::string v = std::to_string(++n);
        SettingsKey* main = OpenSettingsKey("");
        SettingsKey* keys = OpenSettingsKey("Keys");
        for (const char* name : names) WriteSettingText(main, name, v.c_str());
        WriteSettingText(keys, "Fire", v.c_str());
        CloseSettingsKey(main);
        CloseSettingsKey(keys);
        if (saves == 0 && write(ready[1], "s", 1) != 1) _exit(1);
      }
    }
    close(ready[1]);
    char byte;
    EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the saver did not save";
    close(ready[0]);
    usleep((useconds_t)(random() % 3000));
    kill(saver, SIGKILL);
    waitpid(saver, nullptr, 0);
    std::string text = Read();
    testing::internal::CaptureStderr();
    LoadSettingsFile(path.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    long n = atol(Text("", "FieldSize").c_str());
    whole += text == fileOf(n);
    EXPECT_GT(n, last) << "a complete save was undone";
    last = n;
    std::string temporary = path + "." + std::to_string(saver) + ".tmp";
    if (remove(temporary.c_str()) == 0) cut++;
  }
  EXPECT_EQ(whole, 200);
  EXPECT_GT(cut, 0) << "no kill fell inside a save";
  printf("200 savers killed: %d inside a save, the values saved %ld times\n", cut, last);
}

// The temporary files that saves killed midway left are removed by the
// next save: of the file's own name, regular files of processes that are
// gone. Nothing else is touched: not a file of a process alive, a name of
// another form, a folder or a link (nor where it leads), nor a file in
// another folder.
TEST_F(SettingsFile, ASaveRemovesTheTemporaryFilesOfKilledSavesAndNothingElse) {
  Write("FieldSize=2\n");
  std::string gone[5];
  for (std::string& pid : gone) {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    pid = std::to_string(child);
  }
  pid_t alive = fork();
  if (alive == 0) {
    pause();
    _exit(0);
  }
  const std::string here = dir + "/korvanix/", outside = dir + "/outside";
  std::ofstream(outside) << "x";
  struct Case {
    std::string path;
    char kind;  // 'f' a file, 'd' a folder, 'l' a link to the file outside
    bool removed;
  } cases[] = {
      {here + "settings.ini." + gone[0] + ".tmp", 'f', true},
      {here + "settings.ini." + gone[1] + ".tmp", 'f', true},
      {here + "settings.ini." + std::to_string(alive) + ".tmp", 'f', false},
      {here + "settings.ini." + gone[2] + ".tmp", 'd', false},
      {here + "settings.ini." + gone[3] + ".tmp", 'l', false},
      {here + "settings.ini.0" + gone[4] + ".tmp", 'f', false},
      {here + "settings.ini." + gone[4] + ".tmp.old", 'f', false},
      {here + "settings.ini." + gone[4] + "tmp", 'f', false},
      {here + "settings.ini.-" + gone[4] + ".tmp", 'f', false},
      {here + "settings.ini" + gone[4] + ".tmp", 'f', false},
      {here + "other.ini." + gone[4] + ".tmp", 'f', false},
      {dir + "/settings.ini." + gone[4] + ".tmp", 'f', false},
  };
  for (const Case& c : cases) {
    if (c.kind == 'f') std::ofstream(c.path) << "cut";
    if (c.kind == 'd') mkdir(c.path.c_str(), 0755);
    if (c.kind == 'l') {
      ASSERT_EQ(symlink(outside.c_str(), c.path.c_str()), 0);
    }
  }
  LoadSettingsFile(path.c_str());
  SettingsKey* main = OpenSettingsKey("");
  WriteSettingText(main, "FieldSize", "3");
  CloseSettingsKey(main);
  kill(alive, SIGKILL);
  waitpid(alive, nullptr, 0);
  EXPECT_EQ(Read(), "FieldSize=3\n");
  for (const Case& c : cases) {
    struct stat info = {};
    int there = lstat(c.path.c_str(), &info) == 0;
    EXPECT_EQ(there, !c.removed) << c.path;
    mode_t type = c.kind == 'd' ? S_IFDIR : c.kind == 'l' ? S_IFLNK : S_IFREG;
    if (there) {
      EXPECT_EQ(info.st_mode & S_IFMT, type) << c.path;
    }
  }
  EXPECT_EQ(access(outside.c_str(), F_OK), 0);
}
