// The stroke font, making letters, the two text layouts, the ship note and
// the ageing of letters.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "hosts/headless/headless.h"
#include "display/muldiv.h"
#include "effects/letters.h"
#include "tests/support/game_state.h"
#include "game/frame.h"
#include "world/play.h"

namespace {

// Each fixture test starts a fresh headless game, makes letters through MakeLetter or one of the
// text writers, and reads the records back from letterList. The records are taken from freeList,
// so several tests also check which record was used, or what happens when none is left. Expected
// outlines are worked out from glyphTable and glyphPoints, scaled with MulDiv, and compared point
// by point. Tests that loop over cases or compare two rows call SetUp again, because letters of
// the earlier row would otherwise still be in the list. Only the ageing test draws, through
// UpdateLetters, and counts lit pixels.
class Letters : public ::testing::Test {
 protected:
  Surface* surface = nullptr;
  void SetUp() override {
    StartGameHeadless(1);
    surface = BeginDraw(HeadlessWindow());
  }
  // A new letter goes to the head of the list, so head to tail is reading order only because the
  // writers make the last character first.
  static std::vector<GameObject*> InReadingOrder() {
    std::vector<GameObject*> letters;
    for (GameObject* o = letterList.head; o; o = o->next) letters.push_back(o);
    return letters;
  }
  // The stroke string of a digit or capital.
  static const char* StrokesOf(char c) {
    // Takes digits and capitals only: '7' gives entry 7 and 'C' gives 10 + 2 = 12. Callers skip
    // blanks before asking.
    return c <= '9' ? glyphTable[c - '0'] : glyphTable[10 + (c - 'A')];
  }
  static void ExpectShape(const GameObject* letter, const char* strokes, int32_t scale) {
    // A failed ASSERT leaves only this helper, not the calling test; here it keeps the loop from
    // comparing points the letter does not have.
    ASSERT_EQ(letter->pointCount, strlen(strokes)) << strokes;
    for (size_t i = 0; i < strlen(strokes); i++) {
      const PolarPoint& p = glyphPoints[strokes[i] - 'a'];
      EXPECT_EQ(letter->shape[i].angle, p.angle) << strokes << " point " << i;
      // A scale of 256 is full size. MulDiv rounds to nearest, so plain integer division would
      // differ: 362 at scale 108 gives 153, not 152.
      EXPECT_EQ(letter->shape[i].radius, MulDiv(p.radius, scale, 256)) << strokes << " point " << i;
    }
  }
  static int LitPixels() {
    const uint8_t* pixels = HeadlessFramebuffer();
    int lit = 0;
    // Colour index 0 is the erased background, so any other index counts as lit.
    for (int i = 0; i < HeadlessClientWidth() * HeadlessClientHeight(); i++) lit += pixels[i] != 0;
    return lit;
  }
};

TEST(Font, PointsLieOnTheirGridPlaces) {
  // A plain TEST has no SetUp to start a game, so the tables are built here before AlongX and
  // AlongY are used.
  BuildTrigTables();
  // The points a to m run left to right and top to bottom with y upward: rows of three, two,
  // three, two and three, the rows of two having no middle point.
  const int32_t grid[13][2] = {{-256, 512}, {0, 512},    {256, 512},  {-256, 256}, {256, 256},
                               {-256, 0},   {0, 0},      {256, 0},    {-256, -256}, {256, -256},
                               {-256, -512}, {0, -512},  {256, -512}};
  for (int p = 0; p < 13; p++) {
    // The angles are the grid directions to the nearest 1/256 turn, which
    // puts the far corners up to about 7 units off their places.
    EXPECT_NEAR(AlongX(glyphPoints[p].angle, glyphPoints[p].radius), grid[p][0], 8) << (char)('a' + p);
    EXPECT_NEAR(AlongY(glyphPoints[p].angle, glyphPoints[p].radius), grid[p][1], 8) << (char)('a' + p);
  }
}

// The exact strings pin the ends of both runs: 0 and 9, then A at 10 and Z at 10 + 25 = 35.
TEST(Font, TableHoldsDigitsThenCapitalsAsStrokeStrings) {
  EXPECT_STREQ(glyphTable[0], "cakmck");
  EXPECT_STREQ(glyphTable[9], "ljebdge");
  EXPECT_STREQ(glyphTable[10], "kdbemhf");
  EXPECT_STREQ(glyphTable[35], "ackm");
  for (const char* strokes : glyphTable) {
    size_t n = strlen(strokes);
    EXPECT_GE(n, 1u);
    EXPECT_LE(n, 8u);
    for (size_t i = 0; i < n; i++) {
      // Staying within a to m keeps strokes[i] - 'a' a valid index into the 13 glyph points.
      EXPECT_GE(strokes[i], 'a') << strokes;
      EXPECT_LE(strokes[i], 'm') << strokes;
    }
  }
}

TEST_F(Letters, MakeLetterTurnsTheGlyphIntoARoundedShape) {
  struct Case {
    char character;
    int32_t scale;
    const char* strokes;
    int32_t firstRadius;  // written out to pin the rounding
  };
  const Case cases[] = {
      {'1', 108, "dbl", 153},  // 362 x 108 / 256 = 152.7
      {'1', 64, "dbl", 91},    // exactly 90.5: the half goes up
      {'V', 108, "alc", 241},  // 241.3
      {'v', 108, "alc", 241},  // lower case uses the capital
      {'z', 300, "ackm", 670},
      {'-', 108, "fh", 108},
      {'.', 108, "l", 216},
      {'8', 228, "bdjlieb", 456},
  };
  for (const Case& c : cases) {
    // Noted before the call, since MakeLetter takes this record off the free list.
    GameObject* expectedRecord = freeList.head;
    GameObject* letter = MakeLetter(c.character, c.scale);
    ASSERT_EQ(letter, expectedRecord) << c.character;
    // The cases share one game, so this also shows that each new letter goes in front of the
    // earlier ones.
    EXPECT_EQ(letterList.head, letter);
    EXPECT_EQ(letter->shape[0].radius, c.firstRadius) << c.character;
    ExpectShape(letter, c.strokes, c.scale);
    EXPECT_EQ(letter->mass, 1);
    EXPECT_EQ(letter->angle, 0);
    EXPECT_EQ(letter->spin, 0);
    EXPECT_EQ(letter->life, 40);
    EXPECT_EQ(letter->color, 3);
  }
}

TEST_F(Letters, CharactersWithoutAGlyphTakeNoRecord) {
  // The first characters sit just outside the accepted ranges: '/' and ':' around the digits, '@'
  // and '[' around the capitals, '`' and '{' around the small letters. Those with the top bit set
  // must not be taken for their 7-bit counterparts.
  const char none[] = {' ', '!', '/', ':', '@', '[', '`', '{', '\x7f', '\x01',
                       (char)('A' | 0x80), (char)('0' | 0x80), (char)('.' | 0x80), (char)0xff};
  for (char c : none) EXPECT_EQ(MakeLetter(c, 108), nullptr) << (int)(unsigned char)c;
  // A record taken from the pool but never linked into letterList would show up as a lower count
  // here.
  EXPECT_EQ(ListLength(freeList), 149);
  EXPECT_EQ(letterList.head, nullptr);

  // With the pool drained, even a character that has a glyph must give null.
  while (PopFront(&freeList)) {
  }
  EXPECT_EQ(MakeLetter('A', 108), nullptr);
  EXPECT_EQ(letterList.head, nullptr);
}

// A letter is as wide as its size and half a size separates it from the next, so 216 gives a pitch
// of 324. Blanks count towards the width: the ten cells of "EXTRA LIFE" span 9 x 324 = 2916, and
// the first lies 1458 left of x.
TEST_F(Letters, RowIsCentredWithEmptyCellsForMissingGlyphs) {
  struct Case {
    const char* text;
    int32_t x, y, size;
    int letters;
    int32_t firstX, pitch;
  };
  const Case cases[] = {
      {"EXTRA LIFE", 0, 0, 216, 9, -1458, 324},
      {"LEVEL 1", 1000, -500, 456, 6, 1000 - 3 * 684, 684},  // odd: middle at x
      {"GET READY", -300, 4000, 456, 8, -300 - 4 * 684, 684},
      {"AB", 0, 0, 217, 2, -163, 325},  // the last at (1 x 325) / 2 = 162
      {"", 0, 0, 456, 0, 0, 684},
  };
  for (const Case& c : cases) {
    SetUp();
    WriteText(c.text, c.x, c.y, 11, -22, 9, c.size);
    std::vector<GameObject*> letters = InReadingOrder();
    ASSERT_EQ((int)letters.size(), c.letters) << c.text;
    // Here i counts cells, blanks included, while next counts the letters really made.
    size_t next = 0;
    for (int i = 0; c.text[i]; i++) {
      if (c.text[i] == ' ') continue;  // an empty cell
      const GameObject* o = letters[next++];
      EXPECT_EQ(o->x, c.firstX + i * c.pitch) << c.text << " [" << i << "]";
      EXPECT_EQ(o->y, c.y);
      EXPECT_EQ(o->vx, 11);
      EXPECT_EQ(o->vy, -22);
      EXPECT_EQ(o->color, 9);
      EXPECT_EQ(o->spin, 0);
      ExpectShape(o, StrokesOf(c.text[i]), c.size / 2);
    }
  }
}

TEST_F(Letters, LowerCaseLooksExactlyLikeUpperCase) {
  WriteText("GET READY 42.-", 100, 200, 3, 4, 7, 216);
  std::vector<GameObject*> upper = InReadingOrder();
  SetUp();
  WriteText("get ready 42.-", 100, 200, 3, 4, 7, 216);
  std::vector<GameObject*> lower = InReadingOrder();
  // Fourteen characters less two blanks.
  ASSERT_EQ(upper.size(), 12u);
  ASSERT_EQ(lower.size(), upper.size());
  for (size_t i = 0; i < upper.size(); i++)
    EXPECT_EQ(memcmp(upper[i], lower[i], sizeof(GameObject)), 0) << i;
}

TEST_F(Letters, SpinningRowDriftsAndTurnsByDistanceFromTheMiddle) {
  struct Case {
    const char* text;
    int middle;  // n / 2
  };
  const Case cases[] = {{"GAME OVER", 4}, {"ABCD", 2}, {"KORVANIX", 4}};
  for (const Case& c : cases) {
    SetUp();
    WriteText(c.text, 50, 60, 10, -5, 5, 600);
    std::vector<GameObject*> plain = InReadingOrder();
    std::vector<GameObject> still;
    // Copied by value so that the plain row outlasts the SetUp that starts the next game.
    for (GameObject* o : plain) still.push_back(*o);
    SetUp();
    WriteSpinningText(c.text, 50, 60, 10, -5, 5, 600);
    std::vector<GameObject*> spinning = InReadingOrder();
    ASSERT_EQ(spinning.size(), still.size());
    size_t next = 0;
    for (int i = 0; c.text[i]; i++) {
      if (c.text[i] == ' ') continue;
      const GameObject* o = spinning[next];
      const GameObject& p = still[next++];
      // With an even count the middle is the cell right of centre: "ABCD" gives d = -2, -1, 0, 1,
      // so vx is -54, -22, 10, 42 and spin is 4, 2, 0, -2.
      int d = i - c.middle;
      EXPECT_EQ(o->x, p.x);
      EXPECT_EQ(o->y, p.y);
      EXPECT_EQ(o->vy, -5);
      EXPECT_EQ(o->color, 5);
      EXPECT_EQ(o->vx, 10 + 32 * d) << c.text << " [" << i << "]";
      EXPECT_EQ(o->spin, -2 * d) << c.text << " [" << i << "]";
    }
  }
  // "GAME OVER" spreads from -128 to 128 sideways, spinning 8 to -8.
  std::vector<GameObject*> gameOver;
  SetUp();
  WriteSpinningText("GAME OVER", 0, 0, 0, 0, 5, 600);
  gameOver = InReadingOrder();
  EXPECT_EQ(gameOver.front()->vx, -128);
  EXPECT_EQ(gameOver.front()->spin, 8);
  EXPECT_EQ(gameOver.back()->vx, 128);
  EXPECT_EQ(gameOver.back()->spin, -8);
}

TEST_F(Letters, ShipNoteSinksFromUnderTheShip) {
  struct Case {
    int32_t fieldScale, size;
  };
  // The size is 72 for each whole 4096 of field scale: 20480 gives 5 x 72 = 360, and 13000 still
  // counts as 3, giving 216.
  const Case cases[] = {{12288, 216}, {4096, 72}, {20480, 360}, {13000, 216}};
  for (const Case& c : cases) {
    SetUp();
    SetFieldScale(c.fieldScale);
    ship->x = 1000;
    ship->y = 2000;
    ShowShipNote("EXTRA LIFE");
    std::vector<GameObject*> letters = InReadingOrder();
    ASSERT_EQ(letters.size(), 9u);
    int32_t pitch = c.size + c.size / 2;
    EXPECT_EQ(letters[0]->x, 1000 - (9 * pitch) / 2) << c.fieldScale;
    EXPECT_EQ(letters[8]->x, 1000 + (9 * pitch) / 2) << c.fieldScale;
    for (const GameObject* o : letters) {
      // The note starts 400 units below the ship at every scale.
      EXPECT_EQ(o->y, 1600);
      EXPECT_EQ(o->vx, 0);
      EXPECT_EQ(o->vy, -50);
      EXPECT_EQ(o->color, 7);
    }
    ExpectShape(letters[0], "cafgfkm", c.size / 2);
  }
}

TEST_F(Letters, PoolRunningDryKeepsTheLastCharacters) {
  while (ListLength(freeList) > 3) PopFront(&freeList);
  WriteText("KORVANIX", 0, 0, 0, 0, 9, 456);
  std::vector<GameObject*> letters = InReadingOrder();
  ASSERT_EQ(letters.size(), 3u);
  const char* tail[] = {"kamc", "bl", "amgkc"};  // N, I, X
  for (int i = 0; i < 3; i++) {
    ExpectShape(letters[i], tail[i], 228);
    // The letters keep the places they have in the full row, 1026, 1710 and 2394, and are not
    // centred anew.
    EXPECT_EQ(letters[i]->x, (7 * 684) / 2 - (2 - i) * 684);
  }
}

TEST_F(Letters, DimForTheirLastThreeFramesAndVanishAfterForty) {
  const uint8_t colors[] = {7, 9, 5, 11, 2};
  for (uint8_t color : colors) {
    SetUp();
    WriteText("W", 0, 0, 0, 0, color, 456);
    GameObject* letter = letterList.head;
    ASSERT_NE(letter, nullptr);
    for (int update = 1; update < 40; update++) {
      UpdateLetters(surface);
      // The colour drops by one index once, at update 37, and stays there through 39; it does not
      // fall further each frame.
      uint8_t expected = update <= 36 ? color : (uint8_t)(color - 1);
      ASSERT_EQ(letter->color, expected) << "colour " << (int)color << ", update " << update;
      ASSERT_EQ(letterList.head, letter);
    }
    // Shows the letter was really drawn, so the zero count after the last update means it was
    // erased.
    EXPECT_GT(LitPixels(), 0);
    UpdateLetters(surface);
    EXPECT_EQ(letterList.head, nullptr);
    EXPECT_EQ(freeList.head, letter);
    EXPECT_EQ(LitPixels(), 0);
  }
}

}  // namespace
