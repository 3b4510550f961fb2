// The window-message commands: system keys, boss mode and its frame timer,
// the F-keys and F10, and the simulator's skipping of frames while hidden.
#include <gtest/gtest.h>

#include "display/headless.h"
#include "shell/commands.h"
#include "shell/sim_run.h"
#include "tests/support/game_state.h"
#include "world/banner.h"
#include "world/frame.h"
#include "world/progress.h"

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
  struct Case {
    int keyDown;
    uint32_t code;
    int withAlt, consumed, boss;
  };
  const Case cases[] = {
      {1, 9, 0, 1, 0},   {0, 9, 0, 1, 0},  {1, 32, 0, 1, 0}, {1, 9, 1, 0, 0},   // Tab, Space; Alt+Tab
      {0, 27, 0, 1, 0},  {1, 27, 1, 0, 0},  {1, 121, 0, 0, 0},                  // Esc up; Alt+Esc; F10
      {1, 27, 0, 1, 1},                                                          // Esc down: boss
  };
  for (const Case& c : cases) {
    SetUp();
    EXPECT_EQ(OnSystemKey(mainWindow, c.keyDown, c.code, c.withAlt), c.consumed) << c.code;
    EXPECT_EQ(bossMode, c.boss) << c.code;
    EXPECT_EQ(level, 1) << "F10 as a system key chooses no level";
  }
}

TEST_F(Commands, EscTogglesBossModeAndTheFrameTimer) {
  ASSERT_EQ(HeadlessTimerRunning(FRAME_TIMER), 1);
  EXPECT_EQ(OnChar(mainWindow, 27), 1);
  EXPECT_EQ(bossMode, 1);
  EXPECT_STREQ(HeadlessWindowTitle(), "Windows Help");
  EXPECT_EQ(HeadlessWindowMinimized(), 1);
  EXPECT_EQ(HeadlessTimerRunning(FRAME_TIMER), 0);
  EXPECT_EQ(OnChar(mainWindow, 27), 1);
  EXPECT_EQ(bossMode, 0);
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
