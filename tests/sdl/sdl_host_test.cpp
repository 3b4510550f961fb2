// The Linux program's own parts: the key table (every key the game reads
// has its code, and back), the pictures it carries, and the settings file
// (every kind of value round trip, the lines it does not own kept, a
// malformed file, one that cannot be read, lines it cannot take whole, a
// value too long for a line, a folder that cannot be written).
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "display/platform.h"
#include "hosts/raster/raster.h"
#include "hosts/raster/changes.h"
#include "hosts/sdl/gamepad.h"
#include "hosts/sdl/keys.h"
#include "hosts/pictures/pictures.h"
#include "hosts/sdl/settings_file.h"
#include "player/ship.h"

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

// A line the reader cannot take whole (one holding a zero byte, wherever
// it is, or one longer than 510 bytes) is dropped, the lines after it still
// read, and the file is never written over.
TEST_F(SettingsFile, ALineThatCannotBeTakenWholeLeavesTheFileAsItIs) {
  const std::string cases[] = {
      std::string("FieldSize=1\nab\0cd\nDrawDelay=20\n", 31),
      std::string("FieldSize=1\n\0junk\nDrawDelay=20\n", 31),
      "FieldSize=1\n" + std::string(511, 'x') + "\nDrawDelay=20\n",
  };
  for (const std::string& text : cases) {
    Write(text);
    testing::internal::CaptureStderr();
    LoadSettingsFile(path.c_str());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot be read whole"), std::string::npos);
    EXPECT_EQ(Text("", "FieldSize"), "1");
    EXPECT_EQ(Text("", "DrawDelay"), "20");
    SettingsKey* main = OpenSettingsKey("");
    WriteSettingText(main, "FieldSize", "2");
    CloseSettingsKey(main);
    EXPECT_EQ(Read(), text);
  }
}

// A value too long for a line is written cut to the longest line, too long
// for any read still, so that the next start reads the file whole and
// saves it again.
TEST_F(SettingsFile, AValueTooLongForALineLeavesAFileThatReadsWhole) {
  Write("[Keys]\nFire=9\n");
  LoadSettingsFile(path.c_str());
  SettingsKey* keys = OpenSettingsKey("Keys");
  WriteSettingText(keys, "Fire", std::string(600, 'w').c_str());
  CloseSettingsKey(keys);
  EXPECT_EQ(Read(), "[Keys]\nFire=" + std::string(505, 'w') + "\n");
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

// What the software path shows of a frame: the cells drawn on or erased,
// every changed pixel among them, and nothing more.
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
  const ScreenPoint line[] = {{-3000, 100}, {-1000, 900}};  // about 40 x 16 pixels
  DrawPolyline(s, line, 2);
  DrawPixel(s, {12000, -12000}, 7);
  int n = TakeChanges(rects, 64);
  ASSERT_GE(n, 2);
  int64_t area = 0;
  for (int i = 0; i < n; i++) area += (int64_t)rects[i].width * rects[i].height;
  EXPECT_LE(area, 6 * 32 * 32);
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
  DrawPixel(s, {0, 0}, 5);
  DrawPixel(s, {-12000, 12000}, 5);
  EXPECT_EQ(TakeChanges(rects, 1), 1);  // too many: their bounds
  EXPECT_GT(rects[0].width, 32);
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
