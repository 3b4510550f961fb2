// The parse rules of the stored setting texts, and the start-up read of the
// frame period, the field size and the key bindings.
#include <gtest/gtest.h>
#include <string.h>

#include "hosts/headless/headless.h"
#include "player/ship.h"
#include "shell/recording.h"
#include "shell/settings.h"
#include "shell/settings_store.h"
#include "tests/support/game_state.h"
#include "world/play.h"

TEST(ParseLong, TheStringToLongRule) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {{"42", 42},          {"  \t\n\v\f\r-17x", -17}, {"+3", 3},
                        {"abc", 0},          {"", 0},                  {"- 5", 0},
                        {"4294967296", 0},   {"2147483648", INT32_MIN}, {"4294967295", -1},
                        {"--1", 0},          {"007", 7}};
  for (const Case& c : cases) EXPECT_EQ(ParseLong(c.text), c.value) << '"' << c.text << '"';
}

TEST(FieldSizeSetting, ClampedToTheSeventeenScales) {
  struct Case {
    int ok;
    const char* text;
    int32_t scale;
  };
  const Case cases[] = {{1, "8", 4096},   {1, "-8", 20480}, {1, "12", 4096}, {1, "-20", 20480},
                        {1, " +3", 9216}, {1, "abc", 12288}, {1, "", 12288}, {0, "5", 12288},
                        {1, "0", 12288},  {1, "-1", 13312},
                        {1, "2147483647", 4096}};  // (12 - n) * 1024 does not wrap
  for (const Case& c : cases)
    EXPECT_EQ(FieldScaleFromSetting(c.ok, c.text), c.scale) << '"' << c.text << '"';
}

TEST(DrawDelaySetting, DefaultOnlyWhenMissingOrEmpty) {
  EXPECT_EQ(FrameDelayFromSetting(0, "20"), 50);
  EXPECT_EQ(FrameDelayFromSetting(1, ""), 50);
  EXPECT_EQ(FrameDelayFromSetting(1, "0"), 0);
  EXPECT_EQ(FrameDelayFromSetting(1, "20"), 20);
  EXPECT_EQ(FrameDelayFromSetting(1, "-5"), -5);  // no range check
}

TEST(KeySetting, EmptyAndZeroRules) {
  // Shield-like keys: empty text takes the default, "0" is no key.
  EXPECT_EQ(KeyFromSetting(1, "", 9, 0), 9);
  EXPECT_EQ(KeyFromSetting(1, "0", 9, 0), 0);
  EXPECT_EQ(KeyFromSetting(1, "65", 9, 0), 65);
  EXPECT_EQ(KeyFromSetting(0, "65", 9, 0), 9);
  // Clockwise and Thrust: a leading digit 0 takes the default, empty is no key.
  EXPECT_EQ(KeyFromSetting(1, "", 37, 1), 0);
  EXPECT_EQ(KeyFromSetting(1, "0", 37, 1), 37);
  EXPECT_EQ(KeyFromSetting(1, "037", 37, 1), 37);
  EXPECT_EQ(KeyFromSetting(1, "65", 37, 1), 65);
}

TEST(LoadSettings, DefaultsWithoutAnyStoredValue) {
  StartGameHeadless(0);
  ClearHeadlessSettings();
  LoadSettings();
  EXPECT_EQ(frameDelay, 50);
  EXPECT_EQ(fieldScale, 12288);
  EXPECT_EQ(wrapLimit, 12588);
  const int32_t keys[] = {keyShield, keyClockwise, keyCtrClockwise, keyThrust,
                          keyRevThrust, keyFire, keyBomb};
  const int32_t defaults[] = {9, 37, 39, 40, 38, 32, 83};
  for (int i = 0; i < 7; i++) EXPECT_EQ(keys[i], defaults[i]) << i;
}

TEST(LoadSettings, StoredTextsAndTheirReadRules) {
  StartGameHeadless(0);
  ClearHeadlessSettings();
  SetHeadlessSettingText("", "DrawDelay", "20");
  SetHeadlessSettingText("", "FieldSize", "3");
  SetHeadlessSettingText("Keys", "Clockwise", "");
  SetHeadlessSettingText("Keys", "Shield", "0");
  SetHeadlessSettingText("Keys", "Fire", "0123456789012345678901234567890");  // 31: fits
  SetHeadlessSettingText("Keys", "Bomb", "01234567890123456789012345678901");  // 32: too long
  LoadSettings();
  EXPECT_EQ(frameDelay, 20);
  EXPECT_EQ(fieldScale, 9216);
  EXPECT_EQ(wrapLimit, 9516);
  EXPECT_EQ(keyClockwise, 0);
  EXPECT_EQ(keyShield, 0);
  EXPECT_EQ(keyFire, 1312754386);  // 123456789012345678901234567890 wrapped to 32 bits
  EXPECT_EQ(keyBomb, 83);
}

TEST(SettingsStore, ReadsAsTheRegistryDoesAndNeverPastTheBuffer) {
  ClearHeadlessSettings();
  SettingsKey* key = OpenSettingsKey("");
  char text[SETTING_TEXT_SIZE + 1];
  text[SETTING_TEXT_SIZE] = 'z';  // a guard byte just past the buffer

  char raw[SETTING_TEXT_SIZE];
  memset(raw, '7', sizeof raw);
  SetHeadlessSettingBytes("", "Full", raw, sizeof raw);  // 32 bytes, no terminator
  EXPECT_FALSE(ReadSettingText(key, "Full", text));
  SetHeadlessSettingBytes("", "Nearly", raw, sizeof raw - 1);  // 31 bytes, no terminator
  ASSERT_TRUE(ReadSettingText(key, "Nearly", text));
  EXPECT_EQ(strlen(text), 31u);
  SetHeadlessSettingBytes("", "Empty", raw, 0);  // no data at all keeps the first byte
  text[0] = '0';
  ASSERT_TRUE(ReadSettingText(key, "Empty", text));
  EXPECT_STREQ(text, "0");
  EXPECT_EQ(text[SETTING_TEXT_SIZE], 'z');

  // A 32-bit number read as text is its raw bytes; a text read as a number
  // is its first bytes.
  SetHeadlessSettingNumber("", "Number", 0x00003531);
  ASSERT_TRUE(ReadSettingText(key, "Number", text));
  EXPECT_STREQ(text, "15");
  uint32_t n = 0;
  WriteSettingText(key, "One", "1");
  ASSERT_TRUE(ReadSettingNumber(key, "One", &n));
  EXPECT_EQ(n, 0x31u);
  EXPECT_FALSE(ReadSettingText(key, "Missing", text));
  EXPECT_FALSE(ReadSettingNumber(key, "Nearly", &n));  // more than four bytes
}

// The table of the values the game writes is the whole truth: a store that
// keeps room for them (the Linux settings file) keeps room for each, and
// for nothing it never writes.
TEST(SaveSettings, WritesTheTableOfWrittenValuesAndNothingElse) {
  ResetGameState();
  ClearHeadlessSettings();
  highScore = 1234;
  for (int state : {WINDOW_MINIMIZED, WINDOW_MAXIMIZED, WINDOW_NORMAL}) {
    const ClosingWindow closing = {state, 10, 20, 650, 500};
    SaveSettings(&closing);
  }
  SaveHighScore();
  SettingsKey* key = OpenGameSettings("");
  MarkLicenseRead(key);
  CloseGameSettings(key);
  const char* names[64];
  int count = HeadlessSettingNames("", names, 64);
  EXPECT_EQ(count, WRITTEN_SETTING_COUNT);
  for (int i = 0; i < count && i < 64; i++) {
    int listed = 0;
    for (const char* written : writtenSettings) listed |= strcmp(written, names[i]) == 0;
    EXPECT_TRUE(listed) << names[i];
  }
  EXPECT_EQ(HeadlessSettingNames("Keys", names, 64) + HeadlessSettingNames("Palette", names, 64), 0);
}
