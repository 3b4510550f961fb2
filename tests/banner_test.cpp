// Banners, their gate and timers, and the sweeps over a whole list.
#include <gtest/gtest.h>

#include <string.h>

#include <string>
#include <vector>

#include "hosts/headless/headless.h"
#include "display/muldiv.h"
#include "effects/letters.h"
#include "shell/commands.h"
#include "tests/support/game_state.h"
#include "effects/banner.h"
#include "game/frame.h"
#include "world/motion.h"
#include "world/play.h"

namespace {

// Shows banners and sweeps whole lists on a headless game, then reads back what they leave:
// letters, timers, pixels and the pool's records. ReadBanner turns letterList into text by way of
// CharacterOf, so that a test compares words instead of outlines, and PutOpponents supplies the
// three objects the sweeps act on. SetUp runs again for each case in a table, because a banner
// still pending would block the next one.
class Banner : public ::testing::Test {
 protected:
  Surface* surface = nullptr;
  void SetUp() override {
    StartGameHeadless(1);
    surface = BeginDraw(HeadlessWindow());
  }

  // The character whose glyph at this scale the letter shows, or '?'.
  static char CharacterOf(const GameObject* letter, int32_t scale) {
    const char candidates[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.";
    for (const char* c = candidates; *c; c++) {
      // The two signs are tested first because they sort below '0' and would give a negative index
      // into glyphTable.
      const char* strokes = *c == '-'   ? "fh"
                            : *c == '.' ? "l"
                            : *c <= '9' ? glyphTable[*c - '0']
                                        : glyphTable[10 + (*c - 'A')];
      if (letter->pointCount != strlen(strokes)) continue;
      bool same = true;
      for (size_t i = 0; same && strokes[i]; i++) {
        const PolarPoint& p = glyphPoints[strokes[i] - 'a'];
        same = letter->shape[i].angle == p.angle &&
               letter->shape[i].radius == MulDiv(p.radius, scale, 256);
      }
      if (same) return *c;
    }
    return '?';
  }

  // Reads the letters back as text, a space for each empty cell, checking
  // that they sit centred on (0, 0) at the pitch and in the colour of a
  // banner of the given size.
  static std::string ReadBanner(int32_t size, int color) {
    std::vector<const GameObject*> letters;
    for (const GameObject* o = letterList.head; o; o = o->next) letters.push_back(o);
    if (letters.empty()) return "";
    int32_t pitch = size + size / 2;
    std::string text;
    int32_t cellX = letters.front()->x;
    for (const GameObject* o : letters) {
      // A space makes no letter object, only a gap: each pitch skipped before the next letter
      // becomes one space. A letter off the grid is overshot and fails the check below.
      while (cellX < o->x) {
        text += ' ';
        cellX += pitch;
      }
      EXPECT_EQ(o->x, cellX) << text;
      EXPECT_EQ(o->y, 0);
      EXPECT_EQ(o->vy, 0);
      EXPECT_EQ(o->color, color);
      text += CharacterOf(o, size / 2);
      cellX += pitch;
    }
    int32_t n = (int32_t)text.size();
    // The middle of the row is 0, so the last of n cells stands (n - 1) / 2 pitches to the right.
    // For SIZE 1 at size 550 the pitch is 825 and the last letter is at 5 * 825 / 2 = 2062,
    // truncated.
    EXPECT_EQ(letters.back()->x, ((n - 1) * pitch) / 2) << text << ": not centred";
    return text;
  }

  // Three opponents on the asteroid list, each drawn once on the field.
  void PutOpponents(const int32_t (&lives)[3]) {
    for (int i = 0; i < 3; i++) {
      GameObject* o = PopFront(&freeList);
      *o = GameObject{};
      o->x = 1000 * (i + 1);
      o->y = -500;
      o->life = lives[i];
      o->color = 3;
      o->pointCount = 5;
      for (int p = 0; p < 5; p++) o->shape[p] = shipShape[p];
      if (o->life > 0) StepObject(surface, o);
      // Pushing at the front reverses the order: the list runs from x = 3000 down to 1000, so an
      // opponent is best known by its x.
      PushFront(&asteroidList, o);
    }
  }
  static int LitPixels() {
    const uint8_t* pixels = HeadlessFramebuffer();
    int lit = 0;
    for (int i = 0; i < HeadlessClientWidth() * HeadlessClientHeight(); i++) lit += pixels[i] != 0;
    return lit;
  }
};

TEST_F(Banner, EachKindShowsItsTextColourSizeAndTimer) {
  struct Case {
    int kind;
    int32_t level, fieldScale;
    const char* text;
    int color;
    int32_t size;
    int timer, otherTimer;
    uint32_t period;
  };
  // Level banners show level + 1. The size shown is (12288 - fieldScale) / 1024, so 11264 gives 1
  // and 20480 gives -8. The letters grow with the field scale: 600 at 12288 becomes 600 * 4096 /
  // 12288 = 200 at 4096.
  const Case cases[] = {
      {GameOver, 3, 12288, "GAME OVER", 5, 600, 2, 3, 4000},
      {GetReady, 3, 12288, "GET READY", 9, 456, 2, 3, 4000},
      {LevelDone, 4, 12288, "LEVEL 5", 9, 456, 2, 3, 4000},
      {LevelDone, 0, 4096, "LEVEL 1", 9, 152, 2, 3, 4000},
      {LevelChosen, 11, 12288, "LEVEL 12", 9, 456, 3, 2, 2500},
      {SizeChanged, 0, 12288, "SIZE 0", 2, 600, 3, 2, 2500},
      {SizeChanged, 0, 11264, "SIZE 1", 2, 550, 3, 2, 2500},
      {SizeChanged, 0, 13312, "SIZE -1", 2, 650, 3, 2, 2500},
      {SizeChanged, 0, 15360, "SIZE -3", 2, 750, 3, 2, 2500},
      {SizeChanged, 0, 4096, "SIZE 8", 2, 200, 3, 2, 2500},
      {SizeChanged, 0, 20480, "SIZE -8", 2, 1000, 3, 2, 2500},
  };
  for (const Case& c : cases) {
    SetUp();
    level = c.level;
    SetFieldScale(c.fieldScale);
    // A clock that is not at zero tells a due time from a bare period: 1000 + 4000 = 5000.
    SetHeadlessTime(1000);
    ShowBanner(c.kind);
    EXPECT_EQ(bannerActive, 1);
    EXPECT_EQ(HeadlessTimerDue(c.timer), 1000u + c.period) << c.text;
    EXPECT_FALSE(HeadlessTimerRunning(c.otherTimer)) << c.text;
    EXPECT_EQ(ReadBanner(c.size, c.color), c.text);
    for (const GameObject* o = letterList.head; o; o = o->next) {
      EXPECT_EQ(o->life, 40);
      if (c.kind != GameOver) {
        EXPECT_EQ(o->spin, 0) << c.text;
      }
    }
  }
}

TEST_F(Banner, GameOverLettersDriftApartTurning) {
  ShowBanner(GameOver);
  // The drift rises by 32 a cell from -128; the space in the middle is the cell that would have
  // had 0. The spin is a sixteenth of it the other way, so a drift of -128 turns by 8.
  const int32_t drift[] = {-128, -96, -64, -32, 32, 64, 96, 128};
  int i = 0;
  for (const GameObject* o = letterList.head; o; o = o->next, i++) {
    ASSERT_LT(i, 8);
    EXPECT_EQ(o->vx, drift[i]);
    EXPECT_EQ(o->spin, -drift[i] / 16);
  }
  EXPECT_EQ(i, 8);
}

TEST_F(Banner, ABannerWhileOneIsPendingShowsNothingAndKeepsTheTimer) {
  ShowBanner(GetReady);
  ASSERT_EQ(HeadlessTimerDue(BANNER_TIMER), 4000u);
  // Restarting the timer from here would move its due time from 4000 to 5500.
  SetHeadlessTime(1500);
  const int kinds[] = {GameOver, GetReady, LevelDone, LevelChosen, SizeChanged};
  for (int kind : kinds) {
    ShowBanner(kind);
    EXPECT_EQ(ListLength(letterList), 8) << kind;
    EXPECT_EQ(HeadlessTimerDue(BANNER_TIMER), 4000u) << kind;
    EXPECT_FALSE(HeadlessTimerRunning(SHORT_BANNER_TIMER)) << kind;
    EXPECT_EQ(bannerActive, 1);
  }
}

TEST_F(Banner, DestroyAllCountsDownWithoutPointsAndRaisesTheLevelBanner) {
  struct Case {
    int32_t enemiesBefore, enemiesAfter;
    bool banner;
  };
  // The second and third destructions below zero raise no second banner.
  const Case cases[] = {{5, 2, false}, {3, 0, true}, {1, -2, true}};
  for (const Case& c : cases) {
    SetUp();
    score = 1234;
    level = 6;
    enemyCount = c.enemiesBefore;
    PutOpponents({300, 200, 100});
    // Without lit pixels now, the later check that the sweep erased them would prove nothing.
    ASSERT_GT(LitPixels(), 0);
    DestroyAll(surface, &asteroidList);
    EXPECT_EQ(asteroidList.head, nullptr);
    EXPECT_EQ(asteroidList.tail, nullptr);
    EXPECT_EQ(enemyCount, c.enemiesAfter);
    EXPECT_EQ(score, 1234);
    EXPECT_EQ(bannerActive, c.banner ? 1 : 0);
    EXPECT_EQ(HeadlessTimerRunning(BANNER_TIMER), c.banner ? 1 : 0);
    EXPECT_EQ(ReadBanner(456, 9), c.banner ? "LEVEL 7" : "");
    EXPECT_EQ(LitPixels(), 0) << "every opponent erased";
    // Each opponent left a spark ring, and no record went astray.
    int sparks = 0;
    for (const GameObject* o = debrisList.head; o; o = o->next) sparks += o->pointCount == 1;
    // Six for each of the three opponents; the single point tells a spark from other debris.
    EXPECT_EQ(sparks, 18);
    EXPECT_EQ(ListLength(freeList) + ListLength(debrisList) + ListLength(letterList), 149);
  }
}

TEST_F(Banner, ScatterAllSkipsObjectsWithLifeZero) {
  PutOpponents({3, 0, -1});
  GameObject before[3];
  int i = 0;
  for (const GameObject* o = asteroidList.head; o; o = o->next) before[i++] = *o;
  ScatterAll(surface, &asteroidList);
  // Sparks still stand at their opponent's x of 1000, 2000 or 3000, so x / 1000 tells whose they
  // are; slot 0 stays unused.
  int fromX[4] = {0, 0, 0, 0};
  for (const GameObject* o = debrisList.head; o; o = o->next) {
    ASSERT_EQ(o->x % 1000, 0);
    fromX[o->x / 1000]++;
  }
  EXPECT_EQ(fromX[1], 6);  // life 3
  EXPECT_EQ(fromX[2], 0);  // life 0
  EXPECT_EQ(fromX[3], 6);  // life -1
  i = 0;
  // Scattering must leave the opponents as they were, byte for byte and linked in the same order.
  for (const GameObject* o = asteroidList.head; o; o = o->next)
    EXPECT_EQ(memcmp(o, &before[i++], sizeof(GameObject)), 0);
}

}  // namespace
