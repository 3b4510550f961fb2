// The core's start-up and shut-down as every host runs them, and the game
// state record that tests and benchmarks save and restore.
#include <gtest/gtest.h>
#include <stdio.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/headless/headless.h"
#include "hosts/headless/sim_run.h"
#include "display/setting_text.h"
#include "shell/commands.h"
#include "shell/game_state.h"
#include "shell/recording.h"
#include "shell/startup.h"
#include "tests/support/game_state.h"
#include "tests/support/random_script.h"
#include "effects/banner.h"
#include "world/object.h"
#include "world/play.h"
#include "game/progress.h"

static std::string StoredText(const char* name) {
  char text[SETTING_TEXT_SIZE];
  text[0] = 0;
  if (!ReadSettingText(OpenSettingsKey(""), name, text)) return "<missing>";
  return text;
}

// The first start shows the notice once and marks it read; a start after
// that shows none.
TEST(StartUp, FirstRunNoticeOnlyUntilItWasDismissed) {
  StartGameHeadless(0);
  int before = HeadlessNoticeCount();
  ShowFirstRunNotice(HeadlessWindow());
  EXPECT_EQ(HeadlessNoticeCount(), before + 1);
  uint32_t marker = 0;
  EXPECT_TRUE(ReadSettingNumber(OpenSettingsKey(""), "LicenseRead", &marker));
  EXPECT_EQ(marker, 1u);
  ShowFirstRunNotice(HeadlessWindow());
  EXPECT_EQ(HeadlessNoticeCount(), before + 1);
}

// A text's paragraphs: blank lines between them, the lines of each joined
// by spaces, "\r\n" read as "\n".
static std::vector<std::string> Paragraphs(const std::string& text) {
  std::vector<std::string> paragraphs;
  std::string current;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      if (!current.empty()) paragraphs.push_back(current);
      current.clear();
    } else {
      current += (current.empty() ? "" : " ") + line;
    }
  }
  if (!current.empty()) paragraphs.push_back(current);
  return paragraphs;
}

// LICENSE.txt, which every release carries, is the first-run notice: its
// title, then each of its paragraphs but the last, which only says that the
// notice shows once.
// A seed's text: a whole number within 32 bits, nothing more or less.
TEST(StartUp, ASeedIsOneWholeNumberOf32Bits) {
  struct Case {
    const char* text;
    int ok;
    uint32_t seed;
  } cases[] = {{"0", 1, 0},         {"4294967295", 1, 4294967295u}, {"007", 1, 7},
               {"4294967296", 0, 0}, {"99999999999", 0, 0},          {"", 0, 0},
               {"-1", 0, 0},         {"12a", 0, 0},                  {" 5", 0, 0}};
  for (const Case& c : cases) {
    uint32_t seed = 12345;
    EXPECT_EQ(ParseSeed(c.text, &seed), c.ok) << c.text;
    EXPECT_EQ(seed, c.ok ? c.seed : 12345u) << c.text;
  }
}

// A chosen seed starts the next start-up's game, and only that one; a
// recording that plays keeps its own.
TEST(StartUp, AChosenSeedStartsTheNextGameOnly) {
  ResetGameState();
  SetHeadlessTickBase(777);
  ChooseSeed(4294967295u);
  ASSERT_TRUE(InitGame());
  EXPECT_EQ(randomSeed, 4294967295u);
  ASSERT_TRUE(InitGame());
  EXPECT_EQ(randomSeed, 777u);  // the tick count again
  static const char text[] = "korvanix-recording 1\nseed 9\nhigh 0\nend 0\n";
  static Recording recording;
  char error[200];
  ASSERT_TRUE(ParseRecording(text, sizeof text - 1, &recording, error, sizeof error)) << error;
  StartPlayback(&recording);
  ChooseSeed(5);
  ASSERT_TRUE(InitGame());
  EXPECT_EQ(randomSeed, 9u);
  StopPlayback();
}

TEST(StartUp, LicenseFileSaysWhatTheFirstRunNoticeSays) {
  StartGameHeadless(0);
  ShowFirstRunNotice(HeadlessWindow());
  std::vector<std::string> expected = Paragraphs(HeadlessNoticeText());
  ASSERT_GE(expected.size(), 2u) << HeadlessNoticeText();
  expected.pop_back();
  expected.insert(expected.begin(), HeadlessNoticeTitle());
  std::ifstream file(std::string(KORVANIX_SOURCE_DIR) + "/LICENSE.txt");
  ASSERT_TRUE(file) << "no LICENSE.txt at the top of the source tree";
  std::stringstream license;
  license << file.rdbuf();
  EXPECT_EQ(Paragraphs(license.str()), expected);
}

// The high score and a usable placement are read; one that would put the
// caption off the desktop gives way to the host's own choice entirely.
TEST(StartUp, HighScoreAndPlacementBeforeTheWindow) {
  StartGameHeadless(0);
  SetHeadlessSettingNumber("", "HiScore", 4321);
  SetHeadlessSettingText("", "WindowX", "100");
  SetHeadlessSettingText("", "WindowY", "50");
  SetHeadlessSettingText("", "WindowW", "400");
  SetHeadlessSettingText("", "WindowH", "300");
  const PlacementLimits desktop = {100, 50, 4, 4, 0, 0, 1024, 768};
  StartPlacement p = ReadStartUpSettings(-1, &desktop);
  EXPECT_EQ(highScore, 4321);
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.height, 300);
  SetHeadlessSettingText("", "WindowX", "5000");
  p = ReadStartUpSettings(-1, &desktop);
  EXPECT_EQ(p.x, -1);
  EXPECT_EQ(p.y, -1);
  EXPECT_EQ(p.width, -1);
  EXPECT_EQ(p.height, -1);
}

// Closing stops the frame timer and both banner timers and writes the
// settings back as the window stands.
TEST(StartUp, ShutDownStopsTheTimersAndSaves) {
  StartGameHeadless(0);
  GameWindow* w = HeadlessWindow();
  OnCreate(w);
  ClearAndRestart(w, LevelChosen);
  ASSERT_TRUE(HeadlessTimerRunning(FRAME_TIMER));
  ASSERT_TRUE(HeadlessTimerRunning(SHORT_BANNER_TIMER));
  StartTimer(w, BANNER_TIMER, 10);
  SetFieldScale(MIN_FIELD_SCALE);
  const ClosingWindow closing = {WINDOW_NORMAL, 10, 20, 330, 260};
  ShutDown(w, &closing);
  for (int id : {FRAME_TIMER, BANNER_TIMER, SHORT_BANNER_TIMER})
    EXPECT_FALSE(HeadlessTimerRunning(id)) << id;
  EXPECT_EQ(StoredText("FieldSize"), "8");
  EXPECT_EQ(StoredText("WindowW"), "320");
  EXPECT_EQ(StoredText("Maximized"), "0");
}

static std::string Block(uint64_t k) {
  char buffer[64 * 1024];
  FILE* f = fmemopen(buffer, sizeof buffer, "w");
  WriteTraceBlock(f, k);
  long n = ftell(f);
  fclose(f);
  return std::string(buffer, (size_t)n);
}

// A game saved in the middle and restored later plays on exactly as it did
// from the save: the record holds everything a frame depends on. Cleared,
// it is the state of a program that has just started.
TEST(GameState, RestoredGamePlaysOnAsBefore) {
  ResetGameState();
  SimOptions options;
  options.hasSeed = 1;
  options.seed = 77;
  options.clientWidth = options.clientHeight = 0;
  ASSERT_TRUE(SimStartUp(options));
  std::vector<SimEvent> events = RandomScript(77, 3000);
  size_t next = 0;
  for (uint64_t k = 1; k <= 1500; k++) SimTick(k, 50, events, &next);
  static GameState saved;
  SaveGameState(&saved);
  size_t savedNext = next;
  int held[256];  // the key table is the host's, not the game's
  for (int key = 0; key < 256; key++) held[key] = KeyIsDown(key);
  std::string first;
  for (uint64_t k = 1501; k <= 3000; k++) {
    SimTick(k, 50, events, &next);
    if (k % 100 == 0) first += Block(k);
  }
  RestoreGameState(&saved);
  next = savedNext;
  for (int key = 0; key < 256; key++) SetKeyDown(key, held[key]);
  std::string again;
  for (uint64_t k = 1501; k <= 3000; k++) {
    SimTick(k, 50, events, &next);
    if (k % 100 == 0) again += Block(k);
  }
  EXPECT_EQ(first, again);

  ClearGameState();
  EXPECT_EQ(ship, nullptr);
  EXPECT_EQ(freeList.head, nullptr);
  EXPECT_EQ(fieldScale, DEFAULT_FIELD_SCALE);
  EXPECT_EQ(keyFire, 32);
  EXPECT_EQ(shotBox.minX, NO_SHOTS);
  EXPECT_EQ(statusLength, 0);
}
