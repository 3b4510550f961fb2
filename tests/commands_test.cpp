// The window-message commands: system keys, boss mode and its frame timer,
// the F-keys and F10, and the simulator's skipping of frames while hidden.
#include <gtest/gtest.h>

#include "hosts/headless/headless.h"
#include "player/ship.h"
#include "display/setting_text.h"
#include "shell/commands.h"
#include "hosts/headless/sim_run.h"
#include "tests/support/game_state.h"
#include "effects/banner.h"
#include "world/play.h"

class Commands : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    SimOptions options;
    options.hasSeed = 1;
    options.seed = 21;
    ASSERT_TRUE(SimStartUp(options));
  }
};

TEST_F(Commands, SystemKeysWithoutAlt) {
  enum { DOWN = SYSTEM_KEY_DOWN, UP = SYSTEM_KEY_UP, CHAR = SYSTEM_CHAR };
  struct Case {
    int message;
    uint32_t code;
    int withAlt, consumed, boss, level;  // level 1 unless F10 chose level 10
  };
  const Case cases[] = {
      {DOWN, 9, 0, 1, 0, 1},   {UP, 9, 0, 1, 0, 1},   {DOWN, 32, 0, 1, 0, 1},  // Tab, Space
      {DOWN, 9, 1, 0, 0, 1},   {CHAR, 32, 0, 1, 0, 1},                         // Alt+Tab
      {UP, 27, 0, 1, 0, 1},    {CHAR, 27, 0, 1, 0, 1},  {DOWN, 27, 1, 0, 0, 1},  // Alt+Esc
      {DOWN, 27, 0, 1, 1, 1},                                                   // Esc: boss
      {DOWN, 121, 0, 1, 0, 10}, {UP, 121, 0, 1, 0, 1},                          // F10
      {DOWN, 121, 1, 0, 0, 1}, {UP, 121, 1, 0, 0, 1},                           // Alt+F10
      {CHAR, 121, 0, 0, 0, 1},                                                  // "y"
      {DOWN, 120, 0, 0, 0, 1}, {DOWN, 65, 0, 0, 0, 1},                          // F9, A
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(OnSystemKey(mainWindow, c.message, c.code, c.withAlt), c.consumed) << c.code;
    EXPECT_EQ(bossMode, c.boss) << c.code;
    // level is the chosen one minus 1 until the banner ends
    EXPECT_EQ(level + (c.level == 10 ? 1 : 0), c.level) << c.code;
    EXPECT_EQ(bannerActive, c.level == 10 ? 1 : 0) << c.code;
  }
}

TEST_F(Commands, SystemF10WaitsForAPendingBanner) {
  ASSERT_EQ(OnKeyDown(mainWindow, 116), 1);  // F5: its banner is pending
  EXPECT_EQ(OnSystemKey(mainWindow, SYSTEM_KEY_DOWN, 121, 0), 1);
  EXPECT_EQ(level, 4);
}

TEST_F(Commands, EscTogglesBossModeAndTheFrameTimer) {
  ASSERT_EQ(HeadlessTimerRunning(FRAME_TIMER), 1);
  EXPECT_EQ(OnChar(mainWindow, 27), 1);
  EXPECT_EQ(bossMode, 1);
  EXPECT_STREQ(HeadlessWindowTitle(), "Windows Help");
  EXPECT_EQ(HeadlessWindowMinimized(), 1);
  EXPECT_EQ(HeadlessBossIcon(), 1);
  EXPECT_EQ(HeadlessTimerRunning(FRAME_TIMER), 0);
  EXPECT_EQ(OnChar(mainWindow, 27), 1);
  EXPECT_EQ(bossMode, 0);
  EXPECT_EQ(HeadlessBossIcon(), 0);
  EXPECT_STREQ(HeadlessWindowTitle(), "Korvanix");
  EXPECT_EQ(HeadlessWindowMinimized(), 0);
  EXPECT_EQ(HeadlessTimerRunning(FRAME_TIMER), 1);
}

TEST_F(Commands, OpeningTheWindowLeavesBossModeWithoutRestoring) {
  SetBossMode(0);  // not in boss mode: nothing happens
  EXPECT_EQ(bossMode, 0);
  EXPECT_EQ(HeadlessTimerRunning(FRAME_TIMER), 1);
  SetBossMode(1);
  SetBossMode(0);  // as when the user opens the minimised window
  EXPECT_EQ(bossMode, 0);
  EXPECT_EQ(HeadlessBossIcon(), 0);
  EXPECT_STREQ(HeadlessWindowTitle(), "Korvanix");
  EXPECT_EQ(HeadlessWindowMinimized(), 1);  // the platform's own opening restores it
  EXPECT_EQ(HeadlessTimerRunning(FRAME_TIMER), 1);
}

TEST_F(Commands, FunctionKeysChooseLevelsOneToTwelve) {
  for (uint32_t key = 112; key <= 123; key++) {
    SetUp();
    EXPECT_EQ(OnKeyDown(mainWindow, key), 1);
    EXPECT_EQ(level, (int32_t)(key - 112));
    EXPECT_EQ(bannerActive, 1);
  }
  SetUp();
  EXPECT_EQ(OnKeyDown(mainWindow, 65), 0);  // other keys: default handling
  EXPECT_EQ(OnKeyDown(mainWindow, 124), 0);
  EXPECT_EQ(OnChar(mainWindow, 'a'), 0);
  EXPECT_EQ(OnSystemCommand(mainWindow, 202), 0);
  EXPECT_EQ(OnSystemCommand(mainWindow, CMD_NEW_GAME | 0x10000), 0);  // the whole id counts
}

TEST_F(Commands, FramesStopInBossModeWhileBannerTimersGoOn) {
  std::vector<SimEvent> events = {{1, EVENT_KEYDOWN, 116, {}}, {2, EVENT_CHAR, 27, {}}};
  size_t next = 0;
  SimTick(1, 50, events, &next);
  SimTick(2, 50, events, &next);
  ASSERT_EQ(bossMode, 1);
  GameObject* letter = letterList.head;
  int32_t y = letter->y, life = letter->life;
  for (uint64_t k = 3; k <= 60; k++) SimTick(k, 50, events, &next);
  EXPECT_EQ(letter->life, life);  // nothing moved
  EXPECT_EQ(letter->y, y);
  EXPECT_EQ(bannerActive, 0);     // but the banner's timer fired
  EXPECT_EQ(level, 5);
  EXPECT_EQ(enemyCount, 10);
}

TEST_F(Commands, TimersOtherThanTheGamesDoNothing) {
  int32_t life = letterList.head->life;
  OnTimer(mainWindow, 7);
  OnTimer(mainWindow, 0);
  EXPECT_EQ(letterList.head->life, life);
  OnTimer(mainWindow, FRAME_TIMER);
  EXPECT_EQ(letterList.head->life, life - 1);
}

// Keys typed into another program are no controls: the frames run on, but
// the ship reads none of its keys until the game window is active again.
TEST_F(Commands, ControlsAreReadOnlyWhileTheWindowIsActive) {
  SetKeyDown(9, 1);   // Shield
  SetKeyDown(83, 1);  // Bomb
  SetKeyDown(32, 1);  // Fire
  SetHeadlessActive(0);
  int32_t life = letterList.head->life;
  for (int frame = 0; frame < 31; frame++) OnTimer(mainWindow, FRAME_TIMER);
  EXPECT_EQ(letterList.head->life, life - 31) << "the frames ran";
  EXPECT_EQ(heldControls, 0u);
  EXPECT_EQ(shieldTime, 0);  // the start's protection ran out: the key could act
  EXPECT_EQ(shields, 3);
  EXPECT_EQ(bombs, 3);
  EXPECT_EQ(shotList.head, nullptr);

  SetHeadlessActive(1);
  OnTimer(mainWindow, FRAME_TIMER);
  EXPECT_EQ(heldControls, (uint32_t)(CONTROL_SHIELD | CONTROL_BOMB | CONTROL_FIRE));
  EXPECT_EQ(shields, 2);
  EXPECT_EQ(bombs, 2);
  EXPECT_NE(shotList.head, nullptr);
}

// A better score is stored the moment the next game begins, not only at
// exit; a worse one, or one abandoned by a level key, is not.
TEST_F(Commands, ABetterScoreIsStoredWhenTheNextGameBegins) {
  struct Case {
    int32_t stored, score;
    int command;  // 200 New Game, or an F-key
    int32_t expected;  // 0: no "HiScore" written
  };
  const Case cases[] = {{0, 6400, CMD_NEW_GAME, 6400}, {9000, 6400, CMD_NEW_GAME, 0},
                        {0, 6400, 116, 0}};
  for (const Case& c : cases) {
    SetUp();
    highScore = c.stored;
    score = c.score;
    if (c.command == CMD_NEW_GAME)
      OnSystemCommand(mainWindow, CMD_NEW_GAME);
    else
      OnKeyDown(mainWindow, (uint32_t)c.command);
    int id = HeadlessTimerRunning(BANNER_TIMER) ? BANNER_TIMER : SHORT_BANNER_TIMER;
    OnTimer(mainWindow, (uint32_t)id);
    uint32_t written = 0;
    int found = ReadSettingNumber(OpenSettingsKey(""), "HiScore", &written);
    EXPECT_EQ(found ? (int32_t)written : 0, c.expected) << c.score << " after " << c.stored;
    EXPECT_EQ(score, 0);
  }
}
