// The settings read around the window's creation (high score, placement,
// the first-run marker) and the write-back at exit, on the headless store.
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "hosts/headless/headless.h"
#include "shell/settings.h"
#include "tests/support/game_state.h"
#include "world/play.h"

enum { PLATFORM_CHOICE = (int32_t)0x80000000 };

// The stored text, or "<missing>".
static std::string StoredText(const char* name) {
  char text[SETTING_TEXT_SIZE];
  text[0] = 0;
  if (!ReadSettingText(OpenSettingsKey(""), name, text)) return "<missing>";
  return text;
}

static int64_t StoredNumber(const char* name) {
  uint32_t value = 0;
  if (!ReadSettingNumber(OpenSettingsKey(""), name, &value)) return -1;
  return value;
}

TEST(WindowSettings, ReadRules) {
  EXPECT_EQ(HighScoreFromSetting(1, 12345), 12345);
  EXPECT_EQ(HighScoreFromSetting(1, 0), 0);
  EXPECT_EQ(HighScoreFromSetting(1, 0x80000000u), 0);  // negative as signed: missing
  EXPECT_EQ(HighScoreFromSetting(1, 0xffffffffu), 0);
  EXPECT_EQ(HighScoreFromSetting(0, 12345), 0);

  EXPECT_EQ(PlacementFromSetting(1, "120", PLATFORM_CHOICE), 120);
  EXPECT_EQ(PlacementFromSetting(1, "-8", PLATFORM_CHOICE), -8);
  EXPECT_EQ(PlacementFromSetting(1, "", PLATFORM_CHOICE), PLATFORM_CHOICE);
  EXPECT_EQ(PlacementFromSetting(0, "120", PLATFORM_CHOICE), PLATFORM_CHOICE);
  EXPECT_EQ(PlacementFromSetting(1, "x", PLATFORM_CHOICE), 0);

  EXPECT_TRUE(MaximizedFromSetting(1, "1"));
  EXPECT_TRUE(MaximizedFromSetting(1, "12"));
  EXPECT_FALSE(MaximizedFromSetting(1, "0"));
  EXPECT_FALSE(MaximizedFromSetting(1, " 1"));
  EXPECT_FALSE(MaximizedFromSetting(0, "1"));

  EXPECT_FALSE(NoticeDueFromSetting(1, 1));
  EXPECT_TRUE(NoticeDueFromSetting(1, 0));
  EXPECT_TRUE(NoticeDueFromSetting(1, 2));
  EXPECT_TRUE(NoticeDueFromSetting(1, 0x31));  // the text "1" read as a number
  EXPECT_TRUE(NoticeDueFromSetting(0, 1));
}

// On a 1024 x 768 desktop with a 4-pixel frame and a 112 x 27 smallest
// window.
TEST(WindowSettings, PlacementsThatWouldHideTheWindowOpenItWhereANewOneOpens) {
  const int32_t C = PLATFORM_CHOICE;
  const PlacementLimits desk = {112, 27, 4, 4, 0, 0, 1024, 768};
  struct Case {
    StartPlacement stored;
    int kept;
  };
  const Case cases[] = {
      {{50, 60, 500, 400, 0}, 1},            // a good one is kept exactly
      {{-4, -4, 640, 480, 1}, 1},            // the caption's corner at the desktop's
      {{988, 748, 640, 480, 0}, 1},          // its 32 x 16 just inside at the far edges
      {{989, 60, 640, 480, 0}, 0},           // one pixel too far right
      {{60, 749, 640, 480, 0}, 0},           // one pixel too far down
      {{2147483647, 60, 640, 480, 0}, 0},    // overflows when the frame is added
      {{-100000, 60, 640, 480, 0}, 0},
      {{60, -100000, 640, 480, 0}, 0},
      {{60, C, 640, 480, 0}, 0},             // an unreadable "WindowY"
      {{C, -100000, 640, 480, 0}, 1},        // no x: the platform places it
      {{50, 60, 0, 0, 0}, 0},                // "WindowW" and "WindowH" not numbers
      {{50, 60, 111, 400, 0}, 0},
      {{50, 60, 112, 26, 0}, 0},
      {{50, 60, 112, 27, 0}, 1},
      {{50, 60, -640, 480, 0}, 0},
      {{50, 60, 500, C, 0}, 1},              // the platform chooses the height
      {{50, 60, C, 0, 0}, 1},                // no width: the platform sizes it
      {{C, C, C, C, 1}, 1},
  };
  for (const Case& c : cases) {
    StartPlacement p = c.stored;
    CheckStartPlacement(&p, C, &desk);
    StartPlacement expected = c.kept ? c.stored : StartPlacement{C, C, C, C, c.stored.maximized};
    EXPECT_EQ(p.x, expected.x) << c.stored.x << "," << c.stored.y << " " << c.stored.width;
    EXPECT_EQ(p.y, expected.y) << c.stored.x << "," << c.stored.y;
    EXPECT_EQ(p.width, expected.width) << c.stored.width << "x" << c.stored.height;
    EXPECT_EQ(p.height, expected.height) << c.stored.width << "x" << c.stored.height;
    EXPECT_EQ(p.maximized, c.stored.maximized);
  }
}

TEST(WindowSettings, StartReadsFromTheStore) {
  StartGameHeadless(0);
  ClearHeadlessSettings();
  SettingsKey* key = OpenSettingsKey("");
  // Nothing stored: the platform places the window, not maximised, no high
  // score, and the notice is due.
  ReadHighScore(key);
  StartPlacement p = ReadStartPlacement(key, PLATFORM_CHOICE);
  EXPECT_EQ(highScore, 0);
  EXPECT_EQ(p.x, PLATFORM_CHOICE);
  EXPECT_EQ(p.y, PLATFORM_CHOICE);
  EXPECT_EQ(p.width, PLATFORM_CHOICE);
  EXPECT_EQ(p.height, PLATFORM_CHOICE);
  EXPECT_FALSE(p.maximized);
  EXPECT_TRUE(LicenseNoticeDue(key));

  // Only some sides present; the text "1" is no marker.
  SetHeadlessSettingNumber("", "HiScore", 12345);
  SetHeadlessSettingText("", "WindowX", "40");
  SetHeadlessSettingText("", "WindowH", "300");
  SetHeadlessSettingText("", "WindowW", "");
  SetHeadlessSettingText("", "Maximized", "1");
  SetHeadlessSettingText("", "LicenseRead", "1");
  ReadHighScore(key);
  p = ReadStartPlacement(key, PLATFORM_CHOICE);
  EXPECT_EQ(highScore, 12345);
  EXPECT_EQ(p.x, 40);
  EXPECT_EQ(p.y, PLATFORM_CHOICE);
  EXPECT_EQ(p.width, PLATFORM_CHOICE);
  EXPECT_EQ(p.height, 300);
  EXPECT_TRUE(p.maximized);
  EXPECT_TRUE(LicenseNoticeDue(key));

  MarkLicenseRead(key);
  EXPECT_EQ(StoredNumber("LicenseRead"), 1);
  EXPECT_FALSE(LicenseNoticeDue(key));

  SetHeadlessSettingNumber("", "HiScore", 0x80000001u);
  ReadHighScore(key);
  EXPECT_EQ(highScore, 0);
  CloseSettingsKey(key);
}

TEST(SaveSettings, WhatEachWindowStateWrites) {
  struct Case {
    int state;
    const char* maximized;
    const char* x;
    const char* w;
  };
  const Case cases[] = {{WINDOW_NORMAL, "0", "-4", "640"},
                        {WINDOW_MAXIMIZED, "1", "100", "500"},
                        {WINDOW_MINIMIZED, "1", "100", "500"}};
  for (const Case& c : cases) {
    StartGameHeadless(0);
    ClearHeadlessSettings();
    // An earlier normal window, stored as maximised since.
    SetHeadlessSettingText("", "Maximized", "1");
    SetHeadlessSettingText("", "WindowX", "100");
    SetHeadlessSettingText("", "WindowW", "500");
    SetHeadlessSettingNumber("", "HiScore", 777);
    highScore = 0;
    SetFieldScale(9216);
    ClosingWindow closing = {c.state, -4, 10, 636, 490};
    SaveSettings(&closing);
    EXPECT_EQ(StoredNumber("HiScore"), 777) << c.state;  // a 0 high score writes nothing
    EXPECT_EQ(StoredText("FieldSize"), "3") << c.state;
    EXPECT_EQ(StoredText("Maximized"), c.maximized) << c.state;
    EXPECT_EQ(StoredText("WindowX"), c.x) << c.state;
    EXPECT_EQ(StoredText("WindowW"), c.w) << c.state;
    if (c.state == WINDOW_NORMAL) {
      EXPECT_EQ(StoredText("WindowY"), "10");
      EXPECT_EQ(StoredText("WindowH"), "480");
    } else {
      EXPECT_EQ(StoredText("WindowY"), "<missing>");
      EXPECT_EQ(StoredText("WindowH"), "<missing>");
    }
  }
}

TEST(SaveSettings, HighScoreAndFieldSizeTexts) {
  struct Case {
    int32_t scale;
    const char* text;
  };
  const Case cases[] = {{4096, "8"}, {20480, "-8"}, {12288, "0"}, {13312, "-1"}, {12289, "0"}};
  for (const Case& c : cases) {
    StartGameHeadless(0);
    ClearHeadlessSettings();
    highScore = 12345;
    SetFieldScale(c.scale);
    ClosingWindow closing = {WINDOW_MINIMIZED, 0, 0, 0, 0};
    SaveSettings(&closing);
    EXPECT_EQ(StoredText("FieldSize"), c.text) << c.scale;
    EXPECT_EQ(StoredNumber("HiScore"), 12345);
    EXPECT_EQ(StoredText("Maximized"), "<missing>");
  }
  // The size written is the one the next start reads back.
  StartGameHeadless(0);
  SetFieldScale(9216);
  ClosingWindow closing = {WINDOW_NORMAL, 0, 0, 100, 100};
  SaveSettings(&closing);
  LoadSettings();
  EXPECT_EQ(fieldScale, 9216);
}
