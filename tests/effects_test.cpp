// Spark rings, shattering and the ageing of debris.
#include <gtest/gtest.h>

#include <vector>

#include "hosts/headless/headless.h"
#include "effects/debris.h"
#include "tests/support/game_state.h"
#include "game/frame.h"
#include "world/motion.h"

namespace {

// Checks how debris is made by ScatterSparks and ShatterObject and how UpdateDebris ages it,
// through the debris list, the free pool and the headless framebuffer. SetUp starts a seeded game,
// opens a surface and prepares a moving source object. Tests fix randomSeed just before a call
// when they need exact draws, and park pool records in held when they need a shortage. Loops
// either return the debris to the pool or run SetUp again, so that one case's records are not
// counted in the next.
class Debris : public ::testing::Test {
 protected:
  Surface* surface = nullptr;
  GameObject source{};
  ObjectList held = {nullptr, nullptr};  // records taken out of the pool

  void SetUp() override {
    StartGameHeadless(1);
    // Some tests call SetUp again for each case, so the fixture's own members are cleared here
    // instead of relying on their initialisers.
    held = {nullptr, nullptr};
    source = GameObject{};
    surface = BeginDraw(HeadlessWindow());
    source.x = 1000;
    source.y = -2000;
    source.vx = 7;
    source.vy = -3;
    source.life = 1;
  }
  // Leaves exactly `count` records on freeList.
  void LeaveFree(int count) {
    while (ListLength(freeList) > count) PushFront(&held, PopFront(&freeList));
  }
  // The debris in the order it was made: from the tail of its list.
  static std::vector<GameObject*> DebrisInOrder() {
    std::vector<GameObject*> made;
    // New debris goes to the front of the list, so walking back from the tail gives the order of
    // creation.
    for (GameObject* o = debrisList.tail; o; o = o->prev) made.push_back(o);
    return made;
  }
  // A seed whose first RandomBelow(n) is the given value.
  static uint32_t SeedGiving(int32_t n, uint32_t value) {
    // The search has no upper bound, so value must be one that RandomBelow(n) can return. It also
    // overwrites randomSeed while trying; callers assign the returned seed again to start from
    // that draw.
    for (uint32_t seed = 0;; seed++) {
      randomSeed = seed;
      if (RandomBelow(n) == value) return seed;
    }
  }
  static int LitPixels() {
    const uint8_t* pixels = HeadlessFramebuffer();
    int lit = 0;
    // Background pixels are 0, so a count of 0 means that everything drawn has been erased.
    for (int i = 0; i < HeadlessClientWidth() * HeadlessClientHeight(); i++) lit += pixels[i] != 0;
    return lit;
  }
};

TEST_F(Debris, RingSparksFlyAtSixHeadingsAroundTheSource) {
  // A full turn is 256 units, and spark k is offset by 256 * k / 6 rounded down: 256 / 6 gives 42,
  // 512 / 6 gives 85.
  const int offsets[] = {0, 42, 85, 128, 170, 213};
  // The angle is stored without reduction to one turn, so 300 stays 300. The last heading
  // overflows from the fourth spark on: adding 128 wraps to INT32_MIN + 27, which is why the
  // expected sum is computed unsigned.
  const int32_t headings[] = {0, 300, INT32_MAX - 100};
  for (int32_t heading : headings) {
    source.angle = heading;
    ScatterSparks(surface, &source);
    std::vector<GameObject*> sparks = DebrisInOrder();
    ASSERT_EQ(sparks.size(), 6u);
    for (int k = 0; k < 6; k++) {
      const GameObject* s = sparks[k];
      EXPECT_EQ(s->angle, (int32_t)((uint32_t)heading + (uint32_t)offsets[k])) << heading;
      EXPECT_EQ(s->x, 1000);
      EXPECT_EQ(s->y, -2000);
      EXPECT_EQ(s->spin, 0);
      EXPECT_GE(s->life, 10);
      EXPECT_LE(s->life, 17);
      EXPECT_EQ(s->color, 11);
      EXPECT_EQ(s->pointCount, 1);
      EXPECT_EQ(s->shape[0].angle, 0);
      EXPECT_EQ(s->shape[0].radius, 0);
    }
    while (GameObject* s = PopFront(&debrisList)) PushFront(&freeList, s);
  }
}

TEST_F(Debris, RingBurstIsSlowerForLongerLife) {
  struct Case {
    int32_t life, burst;
  };
  // The burst speed is 50 minus the life: a spark living 10 updates leaves at 40, one living 17 at
  // 33.
  const Case cases[] = {{10, 40}, {13, 37}, {17, 33}};
  for (const Case& c : cases) {
    // Life is 10 plus a draw below 8, and the first spark's life is the ring's first draw. The
    // seed therefore fixes that spark alone; the others draw their own lives.
    randomSeed = SeedGiving(8, (uint32_t)(c.life - 10));
    ScatterSparks(surface, &source);
    std::vector<GameObject*> sparks = DebrisInOrder();
    ASSERT_EQ(sparks.size(), 6u);
    ASSERT_EQ(sparks[0]->life, c.life);
    // Sparks add the burst to the source's velocity. At heading 0 the whole burst falls on x, so
    // vy stays at the source's -3.
    EXPECT_EQ(sparks[0]->vx, 7 + c.burst);
    EXPECT_EQ(sparks[0]->vy, -3);
    // Backwards, cosTable[128] is -16383 and the quotient truncates toward
    // zero: one unit short of the full burst.
    EXPECT_EQ(sparks[3]->vx, 7 - (50 - sparks[3]->life) + 1) << "life " << sparks[3]->life;
    EXPECT_EQ(sparks[3]->vy, -3);
    while (GameObject* s = PopFront(&debrisList)) PushFront(&freeList, s);
  }
}

TEST_F(Debris, RingIsCutShortByAnEmptyPool) {
  LeaveFree(3);
  ScatterSparks(surface, &source);
  std::vector<GameObject*> sparks = DebrisInOrder();
  ASSERT_EQ(sparks.size(), 3u);
  // The sparks that do get a record keep their usual headings; the ring is not spread out again
  // over three.
  EXPECT_EQ(sparks[0]->angle, 0);
  EXPECT_EQ(sparks[1]->angle, 42);
  EXPECT_EQ(sparks[2]->angle, 85);
  EXPECT_EQ(freeList.head, nullptr);
}

// From seed 0 every edge of a five-point outline flies; the draws come in
// the order flight, offset, spin, life per edge, then the ring's lives.
TEST_F(Debris, ShatteringDrawsInOrderAndThrowsEveryEdgeIncludingTheClosingOne) {
  GameObject object{};
  object.x = 1000;
  object.y = -2000;
  object.vx = 7;
  object.vy = -3;
  object.angle = 10;
  object.color = 13;
  object.pointCount = 5;
  // Every point has its own angle and radius, so a fragment built from the wrong pair of points
  // would show.
  for (int i = 0; i < 5; i++) object.shape[i] = PolarPoint{20 * i, 100 * (i + 1)};
  object.life = 0;
  randomSeed = 0;
  ShatterObject(surface, &object);
  EXPECT_EQ(object.x, 1007);  // one last step before it breaks up
  EXPECT_EQ(object.y, -2003);

  struct Fragment {
    int edge, angle, spin, life, vx, vy;
  };
  // These values fit a speed of 60 minus the life, added to the object's velocity with each
  // component truncated toward zero. Edge 0 lives 26, so its speed is 34; at angle 17 that is 31
  // and 13, giving 7 + 31 = 38 and -3 + 13 = 10.
  const Fragment fragments[] = {{0, 17, 5, 26, 38, 10},
                                {1, 72, -8, 40, 4, 16},
                                {2, 141, -10, 38, -13, -9},
                                {3, 163, 4, 32, -11, -24},
                                {4, 239, -13, 32, 32, -14}};
  struct Spark {
    int angle, life, vx, vy;
  };
  // The ring is centred on the object's angle of 10. Spark 0 lives 15, so its burst is 35, which
  // splits into 33 and 8: 7 + 33 = 40 and -3 + 8 = 5.
  const Spark sparks[] = {{10, 15, 40, 5},     {52, 17, 16, 28},   {95, 15, -17, 22},
                          {138, 16, -25, -11}, {180, 14, -3, -37}, {223, 10, 34, -31}};
  std::vector<GameObject*> made = DebrisInOrder();
  // Five edges and six sparks; the fragments are made first, so the sparks start at index 5.
  ASSERT_EQ(made.size(), 11u);
  for (int f = 0; f < 5; f++) {
    const GameObject* o = made[f];
    const Fragment& e = fragments[f];
    EXPECT_EQ(o->angle, e.angle) << "edge " << e.edge;
    EXPECT_EQ(o->spin, e.spin) << "edge " << e.edge;
    EXPECT_EQ(o->life, e.life) << "edge " << e.edge;
    EXPECT_EQ(o->vx, e.vx) << "edge " << e.edge;
    EXPECT_EQ(o->vy, e.vy) << "edge " << e.edge;
    EXPECT_EQ(o->x, 1007);
    EXPECT_EQ(o->y, -2003);
    EXPECT_EQ(o->color, 13);
    EXPECT_EQ(o->pointCount, 2);
    int to = (e.edge + 1) % 5;  // the last edge joins shape[4] to shape[0]
    EXPECT_EQ(o->shape[0].angle, object.shape[e.edge].angle);
    EXPECT_EQ(o->shape[0].radius, object.shape[e.edge].radius);
    EXPECT_EQ(o->shape[1].angle, object.shape[to].angle);
    EXPECT_EQ(o->shape[1].radius, object.shape[to].radius);
  }
  for (int k = 0; k < 6; k++) {
    const GameObject* o = made[5 + k];
    EXPECT_EQ(o->pointCount, 1);
    EXPECT_EQ(o->angle, sparks[k].angle) << "spark " << k;
    EXPECT_EQ(o->life, sparks[k].life) << "spark " << k;
    EXPECT_EQ(o->vx, sparks[k].vx) << "spark " << k;
    EXPECT_EQ(o->vy, sparks[k].vy) << "spark " << k;
  }
}

TEST_F(Debris, OnePointObjectMakesAtMostOneFragmentWithBothEndsAtItsPoint) {
  GameObject object{};
  object.pointCount = 1;
  object.shape[0] = PolarPoint{7, 300};
  // A closing edge that read the next slot instead of wrapping to point 0 would pick up these
  // values.
  object.shape[1] = PolarPoint{99, 999};  // not part of the outline
  object.color = 3;
  // Whether the single edge flies depends on the draw, so several seeds are tried and the count
  // may be 0 or 1.
  for (uint32_t seed = 0; seed < 20; seed++) {
    randomSeed = seed;
    ShatterObject(surface, &object);
    std::vector<GameObject*> made = DebrisInOrder();
    int fragments = 0;
    for (GameObject* o : made) {
      if (o->pointCount != 2) continue;
      fragments++;
      EXPECT_EQ(o->shape[0].angle, 7);
      EXPECT_EQ(o->shape[1].angle, 7);
      EXPECT_EQ(o->shape[1].radius, 300);
    }
    EXPECT_LE(fragments, 1);
    EXPECT_EQ(made.size(), 6u + fragments);
    while (GameObject* s = PopFront(&debrisList)) PushFront(&freeList, s);
  }
}

TEST_F(Debris, ShatteringStopsAtTheFirstFlyingEdgeWithoutARecord) {
  struct Case {
    int freeRecords, expectedDebris;
  };
  // From seed 0 every edge flies: with two records, edges 0 and 1 fly and
  // edge 2 ends the shattering before its spark ring.
  const Case cases[] = {{0, 0}, {2, 2}};
  for (const Case& c : cases) {
    SetUp();
    GameObject object{};
    object.pointCount = 5;
    for (int i = 0; i < 5; i++) object.shape[i] = shipShape[i];
    object.color = 3;
    object.life = 1;
    // With life 1 this step leaves the outline on the surface, which gives the shattering below
    // something to erase.
    StepObject(surface, &object);
    ASSERT_GT(LitPixels(), 0);
    LeaveFree(c.freeRecords);
    object.life = 0;
    randomSeed = 0;
    ShatterObject(surface, &object);
    EXPECT_EQ(ListLength(debrisList), c.expectedDebris) << c.freeRecords << " free";
    // Two-point records alone show that no spark of the ring was made.
    for (const GameObject* o = debrisList.head; o; o = o->next) EXPECT_EQ(o->pointCount, 2);
    EXPECT_EQ(LitPixels(), 0) << "the object is still erased";
  }
}

TEST_F(Debris, FadesThroughRedAndDarkRedAndIsErasedAtTheEnd) {
  struct Case {
    int32_t life;
    uint8_t color, pointCount;
  };
  // The lives place the colour changes differently: 10 keeps its own colour for two updates, while
  // 8 drops to 7 at the first update and turns red at once.
  const Case cases[] = {{10, 11, 1}, {12, 13, 2}, {8, 3, 2}};
  for (const Case& c : cases) {
    SetUp();
    GameObject* o = PopFront(&freeList);
    *o = GameObject{};
    o->x = 2000;
    o->y = 1000;
    o->life = c.life;
    o->color = c.color;
    o->pointCount = c.pointCount;
    o->shape[0] = PolarPoint{0, 0};
    o->shape[1] = PolarPoint{0, 600};
    PushFront(&debrisList, o);
    // Stops one update short of the end, so the record must still be listed and visible on each
    // pass.
    for (int update = 1; update < c.life; update++) {
      UpdateDebris(surface);
      int32_t left = c.life - update;
      // With life 10, update 3 leaves 7 and gives colour 5, and update 7 leaves 3 and gives colour
      // 4.
      uint8_t expected = left > 7 ? c.color : left > 3 ? 5 : 4;
      EXPECT_EQ(o->color, expected) << "life " << c.life << ", update " << update;
      EXPECT_EQ(debrisList.head, o);
      EXPECT_GT(LitPixels(), 0);
    }
    UpdateDebris(surface);
    EXPECT_EQ(debrisList.head, nullptr);
    // The expired record goes back to the front of the pool, ready for the next PopFront.
    EXPECT_EQ(freeList.head, o);
    EXPECT_EQ(LitPixels(), 0) << "life " << c.life;
  }
}

}  // namespace
