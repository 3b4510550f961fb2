// Splitters: their arrival, the hits they take, their splitting into
// halves, and what a short pool does to a split.
#include "opponents/splitters.h"

#include "effects/debris.h"
#include "tests/opponents_fixture.h"
#include "world/motion.h"

namespace {

// The tests call UpdateSplitters one frame at a time and then read the list, enemyCount, score and
// ship. Where a result depends on chance, they save randomSeed, make the same RandomBelow calls in
// the order the game makes them, and put the seed back, so a changed draw order fails even if the
// ranges stay right. In the expected counts enemyCount stands at 1 before a splitter is made, so 2
// means one splitter is alive.
class Splitters : public OpponentTest {
 protected:
  // A splitter of the given size at (x, y), at rest and not turning, with a
  // timer that does not run out during the test.
  static GameObject* MakeSplitter(int32_t x, int32_t y, int32_t size) {
    // A new splitter goes to the head of the list, which is how it is found again. Pin has to
    // follow the spawn, which sets a speed and a spin of its own.
    SpawnSplitter(x, y, 0, size);
    GameObject* splitter = splitterList.head;
    Pin(splitter, x, y);
    splitter->timer = 1000;
    return splitter;
  }
  // Counts the nonzero bytes of the framebuffer, one byte to a pixel, so 0 means that nothing
  // drawn is left on the screen.
  static int LitPixels() {
    const uint8_t* pixels = HeadlessFramebuffer();
    int lit = 0;
    for (int i = 0; i < HeadlessClientWidth() * HeadlessClientHeight(); i++) lit += pixels[i] != 0;
    return lit;
  }
};

TEST_F(Splitters, SpawnDrawsSpinThenTimerAndSizesTheSquare) {
  for (int32_t size : {1, 5, 10}) {
    level = 2;
    uint32_t seed = randomSeed;
    // Spin runs from -15 to 15 and the timer from 64 to 127.
    int32_t spin = (int32_t)RandomBelow(31) - 15;
    int32_t timer = (int32_t)RandomBelow(64) + 64;
    uint32_t after = randomSeed;
    randomSeed = seed;
    int32_t enemies = enemyCount;
    SpawnSplitter(-700, 300, 300, size);
    const GameObject* s = splitterList.head;
    EXPECT_EQ(randomSeed, after);
    EXPECT_EQ(s->x, -700);
    EXPECT_EQ(s->y, 300);
    EXPECT_EQ(s->angle, 300);
    EXPECT_EQ(s->spin, spin);
    EXPECT_EQ(s->life, size);
    EXPECT_EQ(s->timer, timer);
    EXPECT_EQ(s->mass, 32);
    EXPECT_EQ(s->color, 6);
    EXPECT_EQ(s->pointCount, 5);
    // The fifth point repeats the first to close the square.
    const int32_t corners[] = {0, 64, 128, 192, 0};
    for (int i = 0; i < 5; i++) {
      EXPECT_EQ(s->shape[i].angle, corners[i]);
      EXPECT_EQ(s->shape[i].radius, 100 + 10 * size);
    }
    // The heading is stored as given, 300, and masked only for the table lookup, where it becomes
    // 44. The division truncates toward zero.
    EXPECT_EQ(s->vx, cosTable[300 & 255] * 34 / 16384);
    EXPECT_EQ(s->vy, sinTable[300 & 255] * 34 / 16384);
    EXPECT_EQ(enemyCount, enemies + 1);
  }
}

TEST_F(Splitters, FirstComesInThe1001stFrameWithOpponentsOnTheBottomEdge) {
  level = 1;
  // With no opponents the countdown stands still, so these 30 frames leave it at 1000. The next
  // 1000 frames, with one opponent, bring it to 0, and the splitter comes in the frame after that.
  enemyCount = 0;
  for (int frame = 0; frame < 30; frame++) UpdateSplitters(surface);
  EXPECT_EQ(splitterCountdown, 1000);
  enemyCount = 1;
  for (int frame = 1; frame <= 1000; frame++) UpdateSplitters(surface);
  EXPECT_EQ(splitterList.head, nullptr);

  uint32_t seed = randomSeed;
  int32_t x = (int32_t)RandomBelow(2 * wrapLimit) - wrapLimit;
  int32_t angle = (int32_t)RandomBelow(256);
  int32_t spin = (int32_t)RandomBelow(31) - 15;
  int32_t timer = (int32_t)RandomBelow(64) + 64;
  // The new countdown is drawn last, after the splitter's own spin and timer. At level 1 it is 996
  // plus 0 to 499.
  int32_t countdown = (int32_t)RandomBelow(500) + 1000 - 4 * level;
  randomSeed = seed;
  UpdateSplitters(surface);
  const GameObject* s = splitterList.head;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->life, 10) << "2 x level + 8";
  EXPECT_EQ(s->shape[0].radius, 200);
  EXPECT_EQ(s->x, x + s->vx) << "stepped in the frame it came";
  EXPECT_EQ(s->angle, angle + spin);
  EXPECT_EQ(s->timer, timer - 1);
  EXPECT_EQ(splitterCountdown, countdown);
  EXPECT_GE(countdown, 996);
  EXPECT_LE(countdown, 1495);
}

TEST_F(Splitters, CountdownRestartsWithoutASplitterWhenThePoolIsEmpty) {
  level = 5;
  splitterCountdown = 0;
  LeaveFree(0);
  uint32_t seed = randomSeed;
  RandomBelow(2 * wrapLimit);  // the place and heading are drawn all the same
  RandomBelow(256);
  // Without an object no spin or timer is drawn, so the countdown is the third draw here and not
  // the fifth.
  int32_t expected = (int32_t)RandomBelow(500) + 1000 - 4 * level;
  randomSeed = seed;
  UpdateSplitters(surface);
  EXPECT_EQ(splitterList.head, nullptr);
  EXPECT_EQ(splitterCountdown, expected);
  EXPECT_EQ(enemyCount, 1);
}

// dx and dy are the offset of the ship or the shot from the splitter's centre.
struct SplitterBoxCase {
  int32_t size;
  int32_t dx, dy;
  bool inside;
};
// Half-size 150 + 10 x size, low edges in, high edges out.
const SplitterBoxCase splitterBox[] = {
    {10, -250, 0, true},  {10, 249, 0, true},  {10, 250, 0, false}, {10, -251, 0, false},
    {10, 0, -250, true},  {10, 0, 249, true},  {10, 0, 250, false}, {10, 0, -251, false},
    {1, -160, 159, true}, {1, 160, 0, false},  {1, 0, -161, false}, {4, 189, -190, true},
};

TEST_F(Splitters, RammingInsideTheBoxDestroysWithoutScore) {
  for (const SplitterBoxCase& c : splitterBox) {
    Restart();
    MakeSplitter(2000, 1000, c.size);
    PlaceShip(2000 + c.dx, 1000 + c.dy);
    UpdateSplitters(surface);
    EXPECT_EQ(splitterList.head == nullptr, c.inside) << c.size << ": " << c.dx << "," << c.dy;
    EXPECT_EQ(ship->life, c.inside ? 2 : 3);
    EXPECT_EQ(enemyCount, c.inside ? 1 : 2);
    EXPECT_EQ(score, 0);
  }
}

TEST_F(Splitters, AShotInsideTheBoxScores25TimesTheSize) {
  for (const SplitterBoxCase& c : splitterBox) {
    Restart();
    MakeSplitter(2000, 1000, c.size);
    GameObject* shot = AddShot(2000 + c.dx, 1000 + c.dy);
    UpdateSplitters(surface);
    EXPECT_EQ(splitterList.head == nullptr, c.inside) << c.size << ": " << c.dx << "," << c.dy;
    EXPECT_EQ(score, c.inside ? 25 * c.size : 0);
    // A hit leaves the shot in place with a life of 1; a miss leaves its 10 untouched.
    EXPECT_EQ(shot->life, c.inside ? 1 : 10);
  }
}

TEST_F(Splitters, RammingWithTheShieldUpStillDestroysIt) {
  MakeSplitter(0, 0, 6);
  PlaceShip(0, 0);
  shieldTime = 5;
  UpdateSplitters(surface);
  EXPECT_EQ(splitterList.head, nullptr);
  EXPECT_EQ(ship->life, 3);
  // Without this check the loop below would pass on an empty list.
  ASSERT_FALSE(Fragments().empty());
  for (GameObject* fragment : Fragments()) EXPECT_EQ(fragment->color, 7) << "bright green";
}

TEST_F(Splitters, AShotInTheFrameOfTheSplitWinsAndNoHalvesCome) {
  GameObject* splitter = MakeSplitter(0, 0, 10);
  // A timer of 1 would split the splitter in this very update. The hit takes precedence and pays
  // for the full size, 25 x 10.
  splitter->timer = 1;
  AddShot(0, 0);
  UpdateSplitters(surface);
  EXPECT_EQ(score, 250);
  EXPECT_EQ(splitterList.head, nullptr);
  EXPECT_EQ(enemyCount, 1);
}

TEST_F(Splitters, SplitMakesHalvesOnTheCentreFlyingApartAndErasesTheParent) {
  // The first half gets size / 2 rounded down and the second the rest, so 7 gives 3 and 4 and no
  // size is lost.
  const struct {
    int32_t size, first, second;
  } cases[] = {{10, 5, 5}, {7, 3, 4}, {2, 1, 1}, {5, 2, 3}};
  for (const auto& c : cases) {
    Restart();
    GameObject* parent = MakeSplitter(1500, -800, c.size);
    parent->vx = 40;
    // The first update takes the timer to 1 and draws the parent; the second splits it.
    parent->timer = 2;
    UpdateSplitters(surface);  // drawn once, at 1540
    ASSERT_GT(LitPixels(), 0);
    uint32_t seed = randomSeed;
    int32_t heading = (int32_t)RandomBelow(256);
    randomSeed = seed;
    UpdateSplitters(surface);
    EXPECT_EQ(LitPixels(), 0) << "the parent is erased and the halves wait";
    ASSERT_EQ(ListLength(splitterList), 3);
    // Each half is pushed on the front, so the order is second, first, parent.
    GameObject* second = splitterList.head;
    GameObject* first = second->next;
    EXPECT_EQ(first->next, parent);
    EXPECT_EQ(parent->life, 0);
    EXPECT_EQ(parent->x, 1580) << "the parent still moved";
    EXPECT_EQ(enemyCount, 4) << "the parent counts until it is destroyed";
    EXPECT_EQ(first->life, c.first);
    EXPECT_EQ(second->life, c.second);
    EXPECT_EQ(first->angle, heading);
    // 128 is half of the 256-step circle, added without wrapping.
    EXPECT_EQ(second->angle, heading + 128);
    for (GameObject* half : {first, second}) {
      EXPECT_EQ(half->x, 1540) << "from the parent's centre before its step";
      EXPECT_EQ(half->y, -800);
      EXPECT_EQ(half->vx, cosTable[half->angle & 255] * 32 / 16384) << "launch speed only";
      EXPECT_EQ(half->vy, sinTable[half->angle & 255] * 32 / 16384);
      EXPECT_EQ(half->shape[0].radius, 100 + 10 * half->life);
    }
    int32_t firstTimer = first->timer;
    UpdateSplitters(surface);
    EXPECT_EQ(ListLength(splitterList), 2) << "the erased parent is destroyed next";
    EXPECT_EQ(enemyCount, 3);
    EXPECT_EQ(splitterList.tail, first);
    // A half of size 1 cannot split, so its timer stands still.
    EXPECT_EQ(first->timer, c.first > 1 ? firstTimer - 1 : firstTimer);
    EXPECT_EQ(score, 0);
  }
}

TEST_F(Splitters, TheErasedParentCanStillRamTheShipAndUseUpAShot) {
  for (bool ram : {true, false}) {
    Restart();
    GameObject* parent = MakeSplitter(0, 0, 10);
    // The hit is tested where the last frame left the parent, so the ship and the shot are placed
    // from parent->x. Its size is 0 by then, which makes the score 25 x 0.
    parent->vx = 2000;  // far from its halves after the split
    parent->timer = 1;
    UpdateSplitters(surface);
    ASSERT_EQ(parent->life, 0);
    GameObject* shot = nullptr;
    if (ram)
      PlaceShip(parent->x + 149, 0);  // box half-size 150 at size 0
    else
      shot = AddShot(parent->x - 150, 149);
    UpdateSplitters(surface);
    EXPECT_EQ(ListLength(splitterList), 2);
    EXPECT_EQ(score, 0);
    EXPECT_EQ(ship->life, ram ? 2 : 3);
    if (shot) {
      EXPECT_EQ(shot->life, 1) << "used up for no points";
    }
  }
}

TEST_F(Splitters, SizeOneNeverSplits) {
  GameObject* splitter = MakeSplitter(-4000, 4000, 1);
  splitter->timer = 1;
  splitter->spin = 7;
  splitter->vx = 3;
  for (int frame = 0; frame < 300; frame++) UpdateSplitters(surface);
  EXPECT_EQ(ListLength(splitterList), 1);
  EXPECT_EQ(splitter->life, 1);
  EXPECT_EQ(splitter->timer, 1);
  // 300 frames of spin 7 from angle 0; the angle is not wrapped at 256.
  EXPECT_EQ(splitter->angle, 2100);
}

TEST_F(Splitters, AShortPoolMakesOneHalfOrNone) {
  for (int free : {1, 0}) {
    Restart();
    GameObject* parent = MakeSplitter(0, 0, 9);
    parent->timer = 1;
    // This has to come after MakeSplitter, which needs a free object itself.
    LeaveFree(free);
    UpdateSplitters(surface);
    EXPECT_EQ(parent->life, 0);
    ASSERT_EQ(ListLength(splitterList), 1 + free);
    if (free == 1) {
      EXPECT_EQ(splitterList.head->life, 4) << "the first half, size s/2";
    }
    // The parent still counts in the frame of the split, and leaves the list and the count in the
    // next, even when no half could be made.
    EXPECT_EQ(enemyCount, 2 + free);
    UpdateSplitters(surface);
    EXPECT_EQ(ListLength(splitterList), free);
    EXPECT_EQ(enemyCount, 1 + free);
  }
}

TEST_F(Splitters, AllThePiecesTogetherScore25TimesTheBirthSize) {
  splitterCountdown = 1000000;  // no newcomers
  SpawnSplitter(0, 0, 10, 10);
  PlaceShip(20000, 20000);  // beyond the wrap limit: never rammed
  for (int frame = 1; splitterList.head && frame < 5000; frame++) {
    while (GameObject* shot = PopFront(&shotList)) PushFront(&freeList, shot);
    // The shots were taken off the list by hand, so their box is reset by hand too, before AddShot
    // places a new one.
    shotBox = {32767, 32767, 32767, 32767};
    if (frame % 37 == 0) {
      // The search starts at the oldest splitter and passes over erased parents, which would use
      // up the shot for no points.
      GameObject* target = splitterList.tail;
      while (target && target->life <= 0) target = target->prev;
      if (target) AddShot(target->x, target->y);
    }
    UpdateDebris(surface);
    UpdateSplitters(surface);
  }
  // The loop also ends at 5000 frames, so this tells a finished run from one that ran out of time.
  EXPECT_EQ(splitterList.head, nullptr);
  EXPECT_EQ(score, 250);
  EXPECT_EQ(enemyCount, 1);
}

}  // namespace
