// The object pool and lists, the random generator and the sine tables.
#include <gtest/gtest.h>

#include "tests/support/game_state.h"
#include "world/object.h"
#include "world/play.h"

// Checks the generator, the list links, the sine tables and the start-up state against exact
// numbers. The code under test works on globals, so each test first sets what it depends on: the
// seed, the tables through BuildTrigTables, or the whole start through StartGameHeadless. The list
// tests use a fixture with its own list and three records, which leaves the pool alone.
TEST(RandomBelow, SequencesFromSeedZero) {
  randomSeed = 0;
  const uint32_t wide[] = {38, 7719, 21238, 2437, 8855};
  for (uint32_t expected : wide) EXPECT_EQ(RandomBelow(32768), expected);
  randomSeed = 0;
  // The same draws as above scaled to 100: 7719 * 100 >> 15 gives 23.
  const uint32_t narrow[] = {0, 23, 64, 7, 27};
  for (uint32_t expected : narrow) EXPECT_EQ(RandomBelow(100), expected);
}

TEST(RandomBelow, ZeroAndOneGiveZeroAndStillAdvance) {
  randomSeed = 0;
  EXPECT_EQ(RandomBelow(0), 0u);
  EXPECT_EQ(randomSeed, 2531011u);
  EXPECT_EQ(RandomBelow(1), 0u);
  // The product exceeds 32 bits and wraps as unsigned arithmetic, just as it does in the
  // generator.
  EXPECT_EQ(randomSeed, 2531011u * 214013u + 2531011u);
}

TEST(RandomBelow, LargestRangeStaysBelowN) {
  // 131076 is the largest n whose product with the highest draw fits 32 bits: 32767 * 131076 =
  // 4294967292, four below 2^32.
  randomSeed = 12345;
  for (int i = 0; i < 10000; i++) EXPECT_LT(RandomBelow(131076), 131076u);
}

class Lists : public ::testing::Test {
 protected:
  ObjectList list = {nullptr, nullptr};
  GameObject a{}, b{}, c{};
  void Fill() {  // c, b, a from head to tail
    PushFront(&list, &a);
    PushFront(&list, &b);
    PushFront(&list, &c);
  }
  void ExpectOrder(std::initializer_list<GameObject*> order) {
    GameObject* o = list.head;
    GameObject* prev = nullptr;
    for (GameObject* expected : order) {
      // Leaves the helper on a mismatch, so a list that is too short is not followed through a
      // null pointer.
      ASSERT_EQ(o, expected);
      EXPECT_EQ(o->prev, prev);
      prev = o;
      o = o->next;
    }
    EXPECT_EQ(o, nullptr);
    EXPECT_EQ(list.tail, prev);
  }
};

TEST_F(Lists, PushFrontLinksBothWays) {
  Fill();
  ExpectOrder({&c, &b, &a});
}

TEST_F(Lists, PopFrontOfOneEmptiesTheList) {
  PushFront(&list, &a);
  EXPECT_EQ(PopFront(&list), &a);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
}

TEST_F(Lists, PopFrontOfEmptyChangesNothing) {
  EXPECT_EQ(PopFront(&list), nullptr);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
}

TEST_F(Lists, PopFrontMovesHeadOn) {
  Fill();
  EXPECT_EQ(PopFront(&list), &c);
  ExpectOrder({&b, &a});
}

TEST_F(Lists, UnlinkHeadMiddleTailAndOnly) {
  Fill();
  Unlink(&list, &b);
  ExpectOrder({&c, &a});
  Unlink(&list, &c);
  ExpectOrder({&a});
  Unlink(&list, &a);
  ExpectOrder({});
  // Refilling works without clearing the records, because PushFront overwrites both links.
  Fill();
  Unlink(&list, &a);
  ExpectOrder({&c, &b});
}

TEST(Trig, TellingEntries) {
  BuildTrigTables();
  struct Entry {
    int i, cos, sin;
  };
  // Besides the quarter turns, the entries show the truncation: only index 0 reaches 16384, the
  // other peaks stop at 16383.
  const Entry entries[] = {{0, 16384, 0},       {1, 16379, 402},     {2, 16364, 803},
                           {16, 15136, 6269},   {32, 11585, 11585},  {63, 402, 16379},
                           {64, 0, 16383},      {65, -402, 16379},   {96, -11585, 11585},
                           {128, -16383, 0},    {160, -11585, -11585}, {192, 0, -16383},
                           {224, 11585, -11585}, {255, 16379, -402}};
  for (const Entry& e : entries) {
    EXPECT_EQ(cosTable[e.i], e.cos) << "cos " << e.i;
    EXPECT_EQ(sinTable[e.i], e.sin) << "sin " << e.i;
  }
}

TEST(Trig, LengthsTruncateTowardZero) {
  BuildTrigTables();
  EXPECT_EQ(AlongX(128, 12), -11);  // -196596 / 16384, not -12
  EXPECT_EQ(AlongY(128, 12), 0);
  EXPECT_EQ(AlongX(0, 12), 12);
  EXPECT_EQ(AlongY(64, 12), 11);
  EXPECT_EQ(AlongX(128 + 256 * 3, 12), -11);  // only the low 8 bits of the angle count
}

TEST(InitGame, PoolLayoutAndShip) {
  StartGameHeadless(0);
  EXPECT_EQ(ListLength(freeList), 149);
  // Record 149 was pushed last and taken from the head as the ship, so 148 now leads.
  EXPECT_EQ(freeList.head, &objectPool[148]);
  EXPECT_EQ(freeList.tail, &objectPool[0]);
  EXPECT_EQ(ship, &objectPool[149]);
  EXPECT_EQ(ship->pointCount, 5);
  EXPECT_EQ(ship->mass, 256);
  EXPECT_EQ(ship->life, 0);
  EXPECT_EQ(ship->shape[2].angle, 0);
  EXPECT_EQ(ship->shape[2].radius, 250);
}

TEST(InitGame, SeedsFromTheTickCountAndReadsDefaults) {
  StartGameHeadless(777);
  // Holds only if start-up draws no random number after seeding.
  EXPECT_EQ(randomSeed, 777u);
  EXPECT_EQ(fieldScale, 12288);
  EXPECT_EQ(wrapLimit, 12588);
  EXPECT_EQ(frameDelay, 50);
}
