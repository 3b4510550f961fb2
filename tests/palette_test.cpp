// The stored colour format "r,g,b", the choice of each palette entry's
// colour, and black and white, asked for or forced by the display.
#include <gtest/gtest.h>
#include <string.h>

#include "display/palette.h"
#include "shell/settings.h"
#include "hosts/headless/headless.h"
#include "display/platform.h"

// Follows a colour from its stored text to the finished table of 16 entries. ParsePaletteValue
// turns text into a colour, ChoosePaletteColor picks the stored or the default colour and then
// applies black and white, and ReadPaletteColors does this for the values of a settings key. It
// fills the caller's array and returns whether black and white is in force, which either the Mono
// value or the display can bring about. The first tests call the steps directly with plain
// arguments; the fixture at the end goes through the headless settings, which it clears before and
// after each test.
static bool Same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Returns a result instead of asserting, so a failure shows both colours and the caller can still
// add the case's name. The casts print the channels as numbers, not characters.
static ::testing::AssertionResult Is(Rgb got, Rgb want) {
  if (Same(got, want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << int(got.r) << ',' << int(got.g) << ','
                                       << int(got.b) << ", want " << int(want.r) << ','
                                       << int(want.g) << ',' << int(want.b);
}

TEST(ParsePaletteValue, TextToColour) {
  struct Case {
    const char* text;
    Rgb color;
  };
  // Each number is read from the start of the text or from just after a comma, and whatever
  // follows its digits is skipped up to the next comma. A channel whose comma is missing is 255,
  // but one with a comma and no digits is 0. The low 8 bits are kept: 300 gives 300 - 256 = 44, -1
  // gives 255, and 4294967301, which is 2^32 + 5, gives 5.
  const Case cases[] = {
      {"255,128", {255, 128, 255}},        // a missing blue is 255, not 0
      {"0, 200 , 0", {0, 200, 0}},         // blanks before and after the numbers
      {",,128", {0, 0, 128}},              // no digits read as 0
      {"7", {7, 255, 255}},                // no comma: green and blue 255
      {"300,300,300", {44, 44, 44}},       // low 8 bits
      {"256,-1,-256", {0, 255, 0}},        // negative numbers wrap too
      {"-1", {255, 255, 255}},
      {"", {0, 255, 255}},
      {"red", {0, 255, 255}},
      {"x,y,z", {0, 0, 0}},
      {" \t12,+34,-0", {12, 34, 0}},
      {"1,2,3,4", {1, 2, 3}},              // a fourth number is ignored
      {"1 2,3", {1, 3, 255}},              // digits end at the blank
      {"9,", {9, 0, 255}},                 // a comma with nothing after it
      {"4294967301,0,0", {5, 0, 0}},       // beyond 32 bits the number wraps
      {"12;34,56", {12, 56, 255}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Is(ParsePaletteValue(c.text), c.color)) << '"' << c.text << '"';
}

TEST(PaletteChoice, DefaultStoredAndBlackAndWhite) {
  EXPECT_TRUE(Is(ChoosePaletteColor(5, 0, "0,0,0", 0), defaultColors[5])) << "not read: default";
  // Empty text has to be caught before parsing, which would turn it into {0, 255, 255}.
  EXPECT_TRUE(Is(ChoosePaletteColor(5, 1, "", 0), defaultColors[5])) << "empty: default";
  EXPECT_TRUE(Is(ChoosePaletteColor(5, 1, "1,2,3", 0), Rgb{1, 2, 3})) << "read: stored";
  EXPECT_TRUE(Is(ChoosePaletteColor(0, 0, "", 1), Rgb{0, 0, 0})) << "mono keeps black";
  for (int i = 1; i < 16; i++)
    EXPECT_TRUE(Is(ChoosePaletteColor(i, 0, "", 1), Rgb{255, 255, 255})) << "mono index " << i;
  // Black and white works on the colour already chosen, not on the index: exact black stays black
  // and everything else becomes white. So entry 9 can turn black and entry 0 can turn white.
  EXPECT_TRUE(Is(ChoosePaletteColor(9, 1, "0,0,0", 1), Rgb{0, 0, 0})) << "stored black stays";
  EXPECT_TRUE(Is(ChoosePaletteColor(9, 1, "0,0,1", 1), Rgb{255, 255, 255}));
  EXPECT_TRUE(Is(ChoosePaletteColor(0, 1, "1,0,0", 1), Rgb{255, 255, 255}));
  // 256 and 512 both have zero low bytes, so the text counts as black although its numbers are not
  // zero.
  EXPECT_TRUE(Is(ChoosePaletteColor(0, 1, "256,512,0", 1), Rgb{0, 0, 0}))
      << "black after the low 8 bits";
}

TEST(PaletteChoice, DisplayColourCount) {
  struct Case {
    int colors, mono;
  };
  // Fewer than 8 colours force black and white. The exception is -1, which does not count as few,
  // although 0 and -2 do.
  const Case cases[] = {{-1, 0}, {2, 1}, {7, 1}, {8, 0}, {16, 0}, {256, 0}, {0, 1}, {-2, 1}};
  for (const Case& c : cases) EXPECT_EQ(DisplayForcesMono(c.colors), c.mono) << c.colors;
}

// The text must begin with 1, so "10" asks for black and white too. Unlike in a colour, a leading
// blank is not skipped. A first argument of 0 means the value was not read, and its text is then
// ignored.
TEST(PaletteChoice, MonoSetting) {
  EXPECT_EQ(MonoRequested(1, "1"), 1);
  EXPECT_EQ(MonoRequested(1, "10"), 1);
  EXPECT_EQ(MonoRequested(1, "0"), 0);
  EXPECT_EQ(MonoRequested(1, " 1"), 0);
  EXPECT_EQ(MonoRequested(1, "yes"), 0);
  EXPECT_EQ(MonoRequested(1, ""), 0);
  EXPECT_EQ(MonoRequested(0, "1"), 0);
}

class ReadPaletteColorsTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearHeadlessSettings(); }
  void TearDown() override { ClearHeadlessSettings(); }
  // Reads through a freshly opened key and closes it again, so a test can change settings between
  // two calls. The result is the mode in force, which can be 1 even when displayMono is 0.
  int Read(int displayMono) {
    SettingsKey* key = OpenSettingsKey("Palette");
    int mono = ReadPaletteColors(key, displayMono, colors);
    CloseSettingsKey(key);
    return mono;
  }
  Rgb colors[16];
};

TEST_F(ReadPaletteColorsTest, NoValuesGiveTheDefaults) {
  EXPECT_EQ(Read(0), 0);
  for (int i = 0; i < 16; i++) EXPECT_TRUE(Is(colors[i], defaultColors[i])) << colorNames[i];
  // A null key is accepted and handled like a key without values.
  EXPECT_EQ(ReadPaletteColors(nullptr, 0, colors), 0) << "no key: every value missing";
  for (int i = 0; i < 16; i++) EXPECT_TRUE(Is(colors[i], defaultColors[i])) << colorNames[i];
}

TEST_F(ReadPaletteColorsTest, StoredValuesByName) {
  SetHeadlessSettingText("Palette", "Red", "255,128");
  SetHeadlessSettingText("Palette", "White", "300,300,300");
  SetHeadlessSettingText("Palette", "Magenta", "1,2,3");
  // An empty text and a value with no data at all both fall back to the default.
  SetHeadlessSettingText("Palette", "DkRed", "");
  SetHeadlessSettingBytes("Palette", "Green", "", 0);  // no data at all
  // A value of 33 characters is dropped whole, not cut short and parsed, so Blue keeps its
  // default.
  SetHeadlessSettingText("Palette", "Blue", "0123456789012345678901234567890,9");  // too long
  SetHeadlessSettingText("", "Cyan", "1,1,1");  // not in the Palette key
  EXPECT_EQ(Read(0), 0);
  EXPECT_TRUE(Is(colors[5], Rgb{255, 128, 255}));
  EXPECT_TRUE(Is(colors[3], Rgb{44, 44, 44}));
  EXPECT_TRUE(Is(colors[15], Rgb{1, 2, 3}));
  EXPECT_TRUE(Is(colors[4], defaultColors[4]));
  EXPECT_TRUE(Is(colors[7], defaultColors[7]));
  EXPECT_TRUE(Is(colors[9], defaultColors[9]));
  EXPECT_TRUE(Is(colors[13], defaultColors[13]));
}

TEST_F(ReadPaletteColorsTest, BlackAndWhite) {
  SetHeadlessSettingText("Palette", "Mono", "1");
  SetHeadlessSettingText("Palette", "Red", "0,0,0");
  EXPECT_EQ(Read(0), 1);
  int white = 0;
  for (int i = 1; i < 16; i++) white += Same(colors[i], Rgb{255, 255, 255});
  EXPECT_TRUE(Is(colors[0], Rgb{0, 0, 0}));
  EXPECT_TRUE(Is(colors[5], Rgb{0, 0, 0})) << "a colour stored as black is invisible";
  // Entries 1 to 15 less Red, whose stored black stays black.
  EXPECT_EQ(white, 14);

  SetHeadlessSettingText("Palette", "Mono", "0");
  EXPECT_EQ(Read(0), 0) << "Mono 0 changes nothing";
  EXPECT_TRUE(Is(colors[3], defaultColors[3]));
  // The display's demand wins: Mono is still stored as 0 here, yet the result is 1 and the
  // coloured entries turn white.
  EXPECT_EQ(Read(1), 1) << "nothing switches black and white off on a 2-colour display";
  EXPECT_TRUE(Is(colors[1], Rgb{255, 255, 255}));
}
