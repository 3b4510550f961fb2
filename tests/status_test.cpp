// The status line: the tile codes built from the counters, the count
// groups, and the cache that copies only changed tiles and blanks the
// cells a shorter row leaves behind.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "hosts/headless/headless.h"
#include "shell/status.h"
#include "player/ship.h"
#include "shell/commands.h"
#include "tests/support/game_state.h"
#include "world/play.h"

static std::vector<int> Row(int32_t level, int32_t scale, int32_t score, int32_t lives,
                            int32_t shields, int32_t bombs) {
  uint8_t cells[STATUS_CACHE_SIZE];
  memset(cells, 0xee, sizeof cells);
  int n = BuildStatusCells(cells, level, scale, score, lives, shields, bombs);
  for (int i = n; i < STATUS_CACHE_SIZE; i++) EXPECT_EQ(cells[i], 0xee) << "written past " << n;
  return std::vector<int>(cells, cells + n);
}

// The cells of a three-of-each group.
static void AppendGroup(std::vector<int>* row, int code, int count) {
  for (int i = 0; i < 5; i++) row->push_back(i < count ? code : 50);
}

TEST(StatusCells, LevelThreeNormalFieldScore4250) {
  std::vector<int> expected = {52, 54, 57, 50, 67, 50, 54, 50, 65, 54, 54, 54, 58, 56, 59, 54, 50};
  AppendGroup(&expected, 53, 3);
  AppendGroup(&expected, 66, 3);
  AppendGroup(&expected, 51, 3);
  EXPECT_EQ(Row(3, 12288, 4250, 3, 3, 3), expected);
  EXPECT_EQ(expected.size(), 32u);
}

TEST(StatusCells, SizeSignAndDigit) {
  struct Case {
    int32_t scale;
    int sign, digit;
  };
  const Case cases[] = {{4096, 69, 62},  {20480, 68, 62}, {12288, 50, 54},
                        {11264, 69, 55}, {13312, 68, 55}, {12287, 50, 54},
                        {13311, 50, 54}};  // (12288 - scale) / 1024 truncates toward zero
  for (const Case& c : cases) {
    std::vector<int> row = Row(1, c.scale, 0, 3, 3, 3);
    EXPECT_EQ(row[5], c.sign) << c.scale;
    EXPECT_EQ(row[6], c.digit) << c.scale;
  }
}

TEST(StatusCells, CountGroups) {
  struct Case {
    int32_t count;
    std::vector<int> cells;
  };
  const Case cases[] = {{7, {53, 53, 53, 53, 64}},  {6, {53, 53, 53, 53, 64}},
                        {5, {53, 53, 53, 53, 53}},  {1, {53, 50, 50, 50, 50}},
                        {0, {50, 50, 50, 50, 50}},  {-2, {50, 50, 50, 50, 50}}};
  for (const Case& c : cases) {
    uint8_t cells[8];
    memset(cells, 0xee, sizeof cells);
    EXPECT_EQ(PutCount(cells, 53, c.count), 5);
    EXPECT_EQ(std::vector<int>(cells, cells + 5), c.cells) << c.count;
    EXPECT_EQ(cells[5], 0xee) << c.count;
  }
}

TEST(StatusCells, LongNumbersShiftTheRowAndAreCutAtForty) {
  // An eight-digit score: 33 cells, the lives one cell later.
  std::vector<int> row = Row(3, 12288, 12345678, 3, 3, 3);
  ASSERT_EQ(row.size(), 33u);
  EXPECT_EQ(std::vector<int>(row.begin() + 9, row.begin() + 17),
            (std::vector<int>{55, 56, 57, 58, 59, 60, 61, 62}));
  EXPECT_EQ(row[17], 50);
  EXPECT_EQ(row[18], 53);
  // Level and score are shown unsigned; the level has at least two digits.
  row = Row(123, 12288, -1, 0, 0, 0);  // 4294967295
  ASSERT_EQ(row.size(), 36u);
  EXPECT_EQ(std::vector<int>(row.begin() + 1, row.begin() + 4), (std::vector<int>{55, 56, 57}));
  EXPECT_EQ(row[10], 58);
  // Ten digits each would make 43 cells: the row stops at 40.
  EXPECT_EQ(Row(-1, 12288, -1, 3, 3, 3).size(), 40u);
}

// A strip narrower than the row keeps every counter: the groups go on
// further lines, none cut, each placed by its first cell. The row is the
// normal field's (its size sign a blank, which ends no group) with a
// ten-digit score.
TEST(StatusLayout, GroupsWrapWholeOntoFurtherLines) {
  uint8_t cells[STATUS_CACHE_SIZE];
  int n = BuildStatusCells(cells, 3, 12288, 4250, 3, 3, 3);
  struct Case {
    int lineCells, lines;
    int where[6][2];  // line and column of the level, size, score, lives, shields, bombs
  } cases[] = {
      {32, 1, {{0, 0}, {0, 4}, {0, 8}, {0, 17}, {0, 22}, {0, 27}}},
      {31, 2, {{0, 0}, {0, 4}, {0, 8}, {0, 17}, {0, 22}, {1, 0}}},
      {23, 2, {{0, 0}, {0, 4}, {0, 8}, {0, 17}, {1, 0}, {1, 5}}},
      {17, 2, {{0, 0}, {0, 4}, {0, 8}, {1, 0}, {1, 5}, {1, 10}}},
      {8, 5, {{0, 0}, {0, 4}, {1, 0}, {2, 1}, {3, 0}, {4, 0}}},  // the score split
      {0, 32, {{0, 0}, {4, 0}, {8, 0}, {17, 0}, {22, 0}, {27, 0}}},
  };
  const int firsts[6] = {0, 4, 8, 17, 22, 27};
  for (const Case& c : cases) {
    uint8_t line[STATUS_CACHE_SIZE], column[STATUS_CACHE_SIZE];
    EXPECT_EQ(LayOutStatusCells(cells, n, c.lineCells, line, column), c.lines) << c.lineCells;
    for (int g = 0; g < 6; g++) {
      EXPECT_EQ(line[firsts[g]], c.where[g][0]) << c.lineCells << " group " << g;
      EXPECT_EQ(column[firsts[g]], c.where[g][1]) << c.lineCells << " group " << g;
    }
    for (int i = 1; i < n; i++)  // every cell right after the one before, or first on a line
      EXPECT_TRUE((line[i] == line[i - 1] && column[i] == column[i - 1] + 1) ||
                  (line[i] == line[i - 1] + 1 && column[i] == 0))
          << c.lineCells << " cell " << i;
  }
  uint8_t line[STATUS_CACHE_SIZE], column[STATUS_CACHE_SIZE];
  n = BuildStatusCells(cells, 3, 12288, 1234567890, 3, 3, 3);  // three digits more
  EXPECT_EQ(LayOutStatusCells(cells, n, 23, line, column), 2);
  EXPECT_EQ(line[20] * 100 + column[20], 100);   // the lives now first on the next line
  EXPECT_EQ(line[25] * 100 + column[25], 105);   // the shields after them
}

TEST(StatusCache, CopiesOnlyChangesAndBlanksWhatAShorterRowLeaves) {
  ResetGameState();
  memset(statusCells, 0, sizeof statusCells);
  statusLength = 0;
  StatusTile copies[STATUS_CACHE_SIZE];
  uint8_t cells[STATUS_CELL_LIMIT];

  // Five bombs, so that the last cell of the longer row is not blank.
  int n = BuildStatusCells(cells, 3, 12288, 12345678, 3, 3, 5);
  EXPECT_EQ(UpdateStatusCache(cells, n, copies), 33);  // all new
  EXPECT_EQ(copies[32].cell, 32);
  EXPECT_EQ(copies[32].code, 51);
  EXPECT_EQ(UpdateStatusCache(cells, n, copies), 0);  // nothing changed

  // Back to seven digits: 17 cells change, and the 33rd is blanked.
  n = BuildStatusCells(cells, 3, 12288, 4250, 3, 3, 5);
  int count = UpdateStatusCache(cells, n, copies);
  ASSERT_EQ(n, 32);
  EXPECT_EQ(statusLength, 32);
  ASSERT_GE(count, 1);
  EXPECT_EQ(copies[count - 1].cell, 32);
  EXPECT_EQ(copies[count - 1].code, 50);
  EXPECT_EQ(statusCells[32], 50);
  for (int i = 0; i + 1 < count; i++) EXPECT_LT(copies[i].cell, copies[i + 1].cell);

  // A blank left behind is not blanked again.
  statusLength = 33;
  EXPECT_EQ(UpdateStatusCache(cells, n, copies), 0);

  // A frame paint makes every cell of the last row draw again.
  InvalidateStatusLine();
  for (int i = 0; i < 32; i++) EXPECT_EQ(statusCells[i], 0) << i;
  EXPECT_EQ(UpdateStatusCache(cells, n, copies), 32);
}

TEST(DrawStatusLine, WaitsWhileMinimisedAndTestsTheExtraLifeFirst) {
  StartGameHeadless(1);
  memset(statusCells, 0, sizeof statusCells);
  statusLength = 0;
  ship->life = 3;
  shields = 2;
  bombs = 7;
  score = 100001;
  lastLifeScore = 0;

  SetHeadlessMinimized(1);
  DrawStatusLine(HeadlessWindow());
  EXPECT_EQ(statusLength, 0);
  EXPECT_EQ(ship->life, 3);  // the extra-life test waits too

  SetHeadlessMinimized(0);
  DrawStatusLine(HeadlessWindow());
  EXPECT_EQ(ship->life, 4);
  EXPECT_EQ(lastLifeScore, 100001);
  EXPECT_EQ(statusLength, 32);
  EXPECT_EQ(std::vector<int>(statusCells + 17, statusCells + 32),
            (std::vector<int>{53, 53, 53, 53, 50, 66, 66, 50, 50, 50, 51, 51, 51, 51, 64}));

  // A crashed ship's lives are shown by their magnitude.
  ship->life = -2;
  DrawStatusLine(HeadlessWindow());
  EXPECT_EQ(std::vector<int>(statusCells + 17, statusCells + 22),
            (std::vector<int>{53, 53, 50, 50, 50}));
}

// The row is made again only when a counter has changed: each counter in
// turn changes between two frames, and the cells then shown are those of
// the new counters. So are they after the cache is invalidated or a game
// is started anew with the same counters.
TEST(DrawStatusLine, FollowsEveryCounterFromFrameToFrame) {
  StartGameHeadless(1);
  SetHeadlessMinimized(0);
  lastLifeScore = 0;
  auto expectShown = [](const char* what) {
    std::vector<int> row = Row(level, fieldScale, score, ship->life, shields, bombs);
    ASSERT_EQ(statusLength, (int32_t)row.size()) << what;
    EXPECT_EQ(std::vector<int>(statusCells, statusCells + statusLength), row) << what;
  };
  struct Change {
    const char* what;
    void (*apply)();
  };
  const Change changes[] = {
      {"level", [] { level = 12; }},
      {"field", [] { SetFieldScale(MIN_FIELD_SCALE); }},
      {"score", [] { score = 4321; }},
      {"lives", [] { ship->life = 5; }},
      {"shields", [] { shields = 1; }},
      {"bombs", [] { bombs = 6; }},
  };
  DrawStatusLine(HeadlessWindow());
  expectShown("first frame");
  for (const Change& c : changes) {
    c.apply();
    DrawStatusLine(HeadlessWindow());
    expectShown(c.what);
  }
  InvalidateStatusLine();
  StatusTile copies[STATUS_CACHE_SIZE];
  DrawStatusLine(HeadlessWindow());
  expectShown("after the cache was invalidated");
  EXPECT_EQ(UpdateStatusCache(statusCells, statusLength, copies), 0);
  memset(statusCells, 0, sizeof statusCells);  // as a new program's
  DrawStatusLine(HeadlessWindow());
  expectShown("with the cache cleared");
}
