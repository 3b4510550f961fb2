// The ship's controls: turning, thrust and its exhaust, firing, the shield,
// the smartbomb; and the shots with their box and the hit-box helpers.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "hosts/headless/headless.h"
#include "player/collide.h"
#include "player/ship.h"
#include "player/shots.h"
#include "tests/support/game_state.h"
#include "effects/banner.h"
#include "game/frame.h"
#include "world/motion.h"

namespace {

// Fixture for the tests below. Each test starts a headless game with one fixed argument and then
// calls UpdateShip, FireShot, ApplyThrust or UpdateShots directly, with no frame loop in between.
// Whatever a test does not call therefore stands still, so shots, for example, neither move nor
// age while only UpdateShip runs.
class Ship : public ::testing::Test {
 protected:
  Surface* surface = nullptr;
  // LeaveFree parks records here, so a test can run the pool dry without putting them on a list
  // the game walks.
  ObjectList held = {nullptr, nullptr};  // records kept out of the pool

  void SetUp() override {
    StartGameHeadless(1);
    surface = BeginDraw(HeadlessWindow());
    // In play as after a restart, but with the shield already down.
    ship->life = 3;
    ship->angle = 64;
    ship->color = 3;
    shields = 3;
    bombs = 3;
  }
  void TearDown() override { CloseSurface(HeadlessWindow(), surface); }

  // The keys held from the next frame on, as the frame reads them.
  static void Hold(std::initializer_list<int> keys) {
    // Letting everything go first makes each call replace the set before it, so Hold({}) releases
    // all keys.
    ReleaseAllKeys();
    for (int key : keys) SetKeyDown(key, 1);
    // No frame runs in these tests to read the keyboard, so the controls UpdateShip sees must be
    // refreshed here.
    heldControls = KeyControls(HeadlessWindow());
  }
  // Takes a record from the pool and puts it on a list as a live opponent.
  static GameObject* Spawn(ObjectList* list, int32_t x, int32_t y) {
    // The pool must still hold a record, since the result is used unchecked. Spawn before
    // LeaveFree(0), not after. enemyCount is not raised here; the caller sets it.
    GameObject* o = PopFront(&freeList);
    o->x = x;
    o->y = y;
    o->vx = o->vy = o->spin = 0;
    o->life = 300;
    o->color = 9;
    o->pointCount = 1;
    o->shape[0] = PolarPoint{0, 0};
    PushFront(list, o);
    return o;
  }
  // Only takes records out. With count or fewer already free it does nothing.
  void LeaveFree(int count) {
    while (ListLength(freeList) > count) PushFront(&held, PopFront(&freeList));
  }
  static int LitPixels() {
    const uint8_t* pixels = HeadlessFramebuffer();
    int lit = 0;
    // Each comparison adds 0 or 1, so the sum is the number of pixels that differ from colour 0.
    for (int i = 0; i < 640 * 480; i++) lit += pixels[i] != 0;
    return lit;
  }
};

TEST_F(Ship, TurnRateBuildsUpWhileHeldAndDiesAwayAfterRelease) {
  struct Case {
    const char* name;
    int32_t* key;
    int sign;
  };
  const Case cases[] = {{"Clockwise", &keyClockwise, 1}, {"CtrClockwise", &keyCtrClockwise, -1}};
  // Each held frame adds 8 to the spin, turns by it, then halves it: 8, 4 + 8 = 12, 6 + 8 = 14, 7
  // + 8 = 15, and 15 halves to 7 again, so the rate settles at 15.
  const int held[] = {8, 12, 14, 15, 15, 15};
  // The last held frame leaves a spin of 7, which halves without a new push: 7, 3, 1, 0.
  const int released[] = {7, 3, 1, 0, 0};
  for (const Case& c : cases) {
    ship->angle = 64;
    ship->spin = 0;
    Hold({*c.key});
    for (int expected : held) {
      // The plain difference relies on the angle not being wrapped to 8 bits. The
      // counter-clockwise run turns 79 + 11 = 90 units in all, from 64 down to -26.
      int32_t before = ship->angle;
      UpdateShip(surface);
      EXPECT_EQ(ship->angle - before, c.sign * expected) << c.name << " held";
    }
    Hold({});
    for (int expected : released) {
      int32_t before = ship->angle;
      UpdateShip(surface);
      EXPECT_EQ(ship->angle - before, c.sign * expected) << c.name << " released";
    }
    EXPECT_EQ(ship->spin, 0) << c.name;
  }
  ship->angle = 64;
  Hold({keyClockwise, keyCtrClockwise});
  UpdateShip(surface);
  EXPECT_EQ(ship->angle, 64) << "both turn keys cancel";
}

TEST_F(Ship, ThrustAddsTwelveAlongTheHeadingTruncated) {
  struct Case {
    int32_t angle;
    int32_t key;  // 0 thrust, 1 reverse thrust
    int32_t vx, vy;
  };
  // A full turn is 256 units, so heading 32 is 45 degrees: 12 * 0.707 = 8.49, kept as 8 on each
  // axis. The steps of 11 are also cut toward zero, whichever the sign.
  const Case cases[] = {{0, 0, 12, 0},   {64, 0, 0, 11},   {128, 0, -11, 0},
                        {64, 1, 0, -11}, {0, 1, -11, 0},   {32, 0, 8, 8},
                        {64 + 256 * 3, 0, 0, 11}};  // only the low 8 bits count
  for (const Case& c : cases) {
    ship->angle = c.angle;
    // Velocity adds up from update to update, so each case must start from rest.
    ship->vx = ship->vy = 0;
    Hold({c.key ? keyRevThrust : keyThrust});
    UpdateShip(surface);
    EXPECT_EQ(ship->vx, c.vx) << c.angle << " " << c.key;
    EXPECT_EQ(ship->vy, c.vy) << c.angle << " " << c.key;
  }
  // Both keys held: both pushes, two exhaust sparks.
  ship->angle = 0;
  ship->vx = ship->vy = 0;
  int debris = ListLength(debrisList);
  Hold({keyThrust, keyRevThrust});
  UpdateShip(surface);
  // Each push is truncated by itself before it is added, so opposite pushes do not cancel: 12
  // forward and 11 back leave 1.
  EXPECT_EQ(ship->vx, 12 - 11);
  EXPECT_EQ(ListLength(debrisList), debris + 2);
}

TEST_F(Ship, ExhaustSparkDrawsDirectionLifeThenEachAxisSpeed) {
  ship->x = 500;
  ship->y = -700;
  ship->vx = 3;
  ship->vy = 4;
  ship->angle = 64 + 256;  // unmasked heading
  for (uint32_t seed : {1u, 77u, 123456u}) {
    randomSeed = seed;
    // Predicts the spark by making the same draws from the same seed. Their order is part of what
    // is tested: swapping two of them in ApplyThrust changes the values even though the ranges
    // stay the same.
    int32_t direction = (int32_t)RandomBelow(57);
    int32_t life = (int32_t)RandomBelow(7);
    int32_t xSpeed = (int32_t)RandomBelow(10) + 50;
    int32_t ySpeed = (int32_t)RandomBelow(10) + 50;
    uint32_t after = randomSeed;
    // Rewinds the generator so that ApplyThrust meets the very numbers just drawn.
    randomSeed = seed;
    int32_t vx = ship->vx, vy = ship->vy;
    ApplyThrust(128, 12);
    EXPECT_EQ(ship->vx, vx);  // sinTable[192 & 255]: straight down
    EXPECT_EQ(ship->vy, vy - 11);
    EXPECT_EQ(randomSeed, after) << "four draws";
    GameObject* spark = debrisList.head;
    ASSERT_NE(spark, nullptr);
    // The draw of 0 to 56 plus 100 gives 100 to 156, a fan of 28 units either side of 128, which
    // is half a turn from the push. The sum is stored unmasked, here 548 or more.
    int32_t angle = 64 + 256 + 128 + direction + 100;
    EXPECT_EQ(spark->angle, angle);
    EXPECT_EQ(spark->life, 12 + life);
    EXPECT_EQ(spark->x, 500);
    EXPECT_EQ(spark->y, -700);
    EXPECT_EQ(spark->vx, ship->vx + AlongX(angle, xSpeed));
    // The ship's velocity is read after the push, so the spark inherits the new one. In the first
    // round vy has gone from 4 to -7 by now. The two axes use separately drawn speeds of 50 to 59.
    EXPECT_EQ(spark->vy, ship->vy + AlongY(angle, ySpeed));
    EXPECT_EQ(spark->spin, 0);
    EXPECT_EQ(spark->color, 11);
    EXPECT_EQ(spark->pointCount, 1);
    EXPECT_EQ(spark->shape[0].angle, 0);
    EXPECT_EQ(spark->shape[0].radius, 0);
  }
  // An empty pool costs the spark, not the push, and draws nothing.
  LeaveFree(0);
  int debris = ListLength(debrisList);
  uint32_t seed = randomSeed;
  ship->vx = ship->vy = 0;
  ship->angle = 0;
  ApplyThrust(0, 12);
  EXPECT_EQ(ship->vx, 12);
  EXPECT_EQ(ListLength(debrisList), debris);
  // An unchanged seed shows that the pool is tried before any random number is drawn.
  EXPECT_EQ(randomSeed, seed);
}

TEST_F(Ship, FireHeldShootsEveryThirdFrame) {
  Hold({keyFire});
  std::vector<int> shotFrames;
  for (int frame = 1; frame <= 13; frame++) {
    // UpdateShots is not called in this test, so no shot expires and the list can only grow.
    int before = ListLength(shotList);
    UpdateShip(surface);
    if (ListLength(shotList) > before) shotFrames.push_back(frame);
  }
  // A shot sets the delay to 2. The next two frames only count it down to 1 and 0, and the one
  // after fires again, hence 1, 4, 7 and so on.
  EXPECT_EQ(shotFrames, (std::vector<int>{1, 4, 7, 10, 13}));

  // The delay runs also when the pool had no record for the shot.
  fireDelay = 0;
  LeaveFree(0);
  UpdateShip(surface);
  EXPECT_EQ(fireDelay, 2);
  EXPECT_EQ(ListLength(shotList), 5);
}

TEST_F(Ship, ShotLeavesTheCentreAlongTheHeadingScatteredAtMuzzleSpeed) {
  ship->x = -300;
  ship->y = 200;
  ship->vx = 5;
  ship->vy = -6;
  ship->angle = 64;
  for (uint32_t seed : {1u, 2u, 3u, 99u, 4242u}) {
    randomSeed = seed;
    int32_t scatter = (int32_t)RandomBelow(5) - 2;
    // One draw serves twice: it is the shot's life, 16 to 23, and it also sets the muzzle speed,
    // life + 200, so 216 to 223.
    int32_t life = (int32_t)RandomBelow(8) + 16;
    randomSeed = seed;
    FireShot();
    GameObject* shot = shotList.head;
    ASSERT_NE(shot, nullptr);
    int32_t angle = 64 + scatter;
    EXPECT_EQ(shot->angle, angle);
    EXPECT_EQ(shot->life, life);
    EXPECT_EQ(shot->x, -300);
    EXPECT_EQ(shot->y, 200);
    EXPECT_EQ(shot->vx, 5 + AlongX(angle, life + 200));
    EXPECT_EQ(shot->vy, -6 + AlongY(angle, life + 200));
    EXPECT_EQ(shot->mass, 8);
    EXPECT_EQ(shot->spin, 0);
    EXPECT_EQ(shot->color, 13);
    EXPECT_EQ(shot->pointCount, 2);
    EXPECT_EQ(shot->shape[0].angle, 128);
    EXPECT_EQ(shot->shape[0].radius, 50);
    EXPECT_EQ(shot->shape[1].angle, 0);
    EXPECT_EQ(shot->shape[1].radius, 50);
  }
}

TEST_F(Ship, ShotFadesCyanDkCyanDkBlueAndIsErasedByItsSixteenthUpdate) {
  ship->life = 0;  // keep the ship out of the picture
  FireShot();
  GameObject* shot = shotList.head;
  // FireShot draws a life of 16 to 23, so it is pinned to make the number of updates exact.
  shot->life = 16;
  std::vector<int> colors;
  for (int update = 1; update <= 15; update++) {
    UpdateShots(surface);
    colors.push_back(shot->color);
    EXPECT_GT(LitPixels(), 0) << update;
  }
  std::vector<int> expected;
  // Life is 15 after the first update and 1 after the fifteenth, so the colours cover lives 15 to
  // 11, 10 to 6 and 5 to 1.
  for (int c : {13, 12, 8})
    for (int i = 0; i < 5; i++) expected.push_back(c);
  EXPECT_EQ(colors, expected);
  int free = ListLength(freeList);
  UpdateShots(surface);
  EXPECT_EQ(shotList.head, nullptr);
  EXPECT_EQ(ListLength(freeList), free + 1);
  EXPECT_EQ(LitPixels(), 0) << "its last drawing is erased";
}

TEST_F(Ship, ShotThatHitIsErasedAtTheNextUpdateWhateverItsLife) {
  ship->life = 0;
  FireShot();
  FireShot();
  GameObject* hit = shotList.head;
  // New shots go to the head of the list, so the one fired first comes second.
  GameObject* other = hit->next;
  UpdateShots(surface);
  // A life of 1 stands for a hit: the next update counts it down to 0, erases the shot and unlinks
  // it.
  hit->life = 1;
  UpdateShots(surface);
  EXPECT_EQ(shotList.head, other);
  EXPECT_EQ(other->next, nullptr);
  EXPECT_EQ(hit->life, 0);
  EXPECT_GT(LitPixels(), 0) << "the other shot flies on";
  // Once the other shot is gone too, nothing of either is left.
  other->life = 1;
  UpdateShots(surface);
  EXPECT_EQ(LitPixels(), 0);
}

TEST_F(Ship, ShotBoxHoldsEveryShotAndIsFarAwayWithoutShots) {
  // Starts from a box that could match, so the far-away values must come from the update itself.
  shotBox = {0, 0, 0, 0};
  UpdateShots(surface);
  EXPECT_EQ(shotBox.minX, 32767);
  EXPECT_EQ(shotBox.minY, 32767);
  EXPECT_EQ(shotBox.maxX, 32767);
  EXPECT_EQ(shotBox.maxY, 32767);

  struct Start {
    int32_t x, y, vx, vy;
  };
  const Start starts[] = {{100, 100, 200, 0}, {-1000, 50, -10, 30}, {0, 3000, 5, -400}};
  for (const Start& s : starts) {
    FireShot();
    GameObject* shot = shotList.head;
    shot->x = s.x;
    shot->y = s.y;
    shot->vx = s.vx;
    shot->vy = s.vy;
    shot->life = 20;
  }
  // The head (the last made) starts the box where it was before the update.
  UpdateShots(surface);
  // The update moves the shots to (300, 100), (-1010, 80) and (5, 2600). With the head's old place
  // (0, 3000) added, x spans -1010 to 300 and y spans 80 to 3000.
  EXPECT_EQ(shotBox.minX, -1010);
  EXPECT_EQ(shotBox.maxX, 300);
  EXPECT_EQ(shotBox.minY, 80);
  EXPECT_EQ(shotBox.maxY, 3000) << "the head's old place";
  // A shot that ends in this update still widens the box.
  for (GameObject* s = shotList.head; s; s = s->next) s->life = 1;
  UpdateShots(surface);
  EXPECT_EQ(shotList.head, nullptr);
  // The new places are (500, 100), (-1020, 110) and (10, 2200), and the head started from (5,
  // 2600), which gives the largest y.
  EXPECT_EQ(shotBox.minX, -1020);
  EXPECT_EQ(shotBox.maxX, 500);
  EXPECT_EQ(shotBox.minY, 100);
  EXPECT_EQ(shotBox.maxY, 2600);
}

TEST_F(Ship, HitBoxesAreHalfOpen) {
  struct Case {
    int32_t px, py;
    bool inside;
  };
  // Box of half-width 100 around (1000, -500): [900, 1100) x [-600, -400).
  const Case cases[] = {{900, -600, true},  {1099, -401, true}, {1100, -500, false},
                        {1000, -400, false}, {899, -500, false}, {1000, -601, false},
                        {1000, -500, true}};
  FireShot();
  GameObject* shot = shotList.head;
  for (const Case& c : cases) {
    ship->x = c.px;
    ship->y = c.py;
    EXPECT_EQ(ShipInBox(1000, -500, 100), c.inside ? 1 : 0) << c.px << "," << c.py;
    shot->x = c.px;
    shot->y = c.py;
    // The shot box must follow the shot, or it could reject the case before the shot is looked at.
    // At (1100, -500) it still lets the search through, since 1100 is not below 1100, so there the
    // shot's own half-open test decides.
    shotBox = {c.px, c.py, c.px, c.py};
    EXPECT_EQ(FindShotInBox(1000, -500, 100), c.inside ? shot : nullptr)
        << c.px << "," << c.py;
  }
}

TEST_F(Ship, ShotListIsNotWalkedWhenTheBoxLiesOutsideTheShotBox) {
  FireShot();
  GameObject* shot = shotList.head;
  shot->x = 0;
  shot->y = 0;
  // The shot lies in the box [-100, 100)^2, so only the shot box decides.
  struct Case {
    ShotBox box;
    bool walked;
  };
  // Each pair straddles one edge by a single unit. Touching counts as overlap here, unlike in the
  // half-open test of the shots themselves: with x + h = 100, a minX of 100 is walked and 101 is
  // not.
  const Case cases[] = {
      {{100, 0, 200, 0}, true},     {{101, 0, 200, 0}, false},   // x + h < minX
      {{-200, 0, -100, 0}, true},   {{-200, 0, -101, 0}, false}, // x - h > maxX
      {{0, 100, 0, 200}, true},     {{0, 101, 0, 200}, false},   // y + h < minY
      {{0, -200, 0, -100}, true},   {{0, -200, 0, -101}, false}, // y - h > maxY
      {{32767, 32767, 32767, 32767}, false},
  };
  for (const Case& c : cases) {
    shotBox = c.box;
    EXPECT_EQ(FindShotInBox(0, 0, 100), c.walked ? shot : nullptr)
        << c.box.minX << " " << c.box.minY << " " << c.box.maxX << " " << c.box.maxY;
  }
  // The first shot in the box wins, from the head of the list.
  FireShot();
  GameObject* newer = shotList.head;
  newer->x = 50;
  newer->y = 50;
  // Both shots now lie in the searched box, so only their order in the list can decide.
  shotBox = {0, 0, 50, 50};
  EXPECT_EQ(FindShotInBox(0, 0, 100), newer);
}

TEST_F(Ship, ShieldProtectsFifteenFramesAndTheNextComesAfterOneBare) {
  Hold({keyShield});
  // Frame A = 1. Collisions come after the ship's update in each frame, so
  // a frame is protected when shieldTime is not 0 after UpdateShip.
  std::vector<int> protectedFrames, raisedFrames;
  for (int frame = 1; frame <= 33; frame++) {
    int charges = shields;
    UpdateShip(surface);
    if (shields < charges) raisedFrames.push_back(frame);
    if (shieldTime != 0) protectedFrames.push_back(frame);
  }
  // A raise covers its own frame and the 14 after it. The sixteenth frame ends bare without
  // looking at the key, so raises are 16 frames apart: 1, 17, 33.
  EXPECT_EQ(raisedFrames, (std::vector<int>{1, 17, 33}));
  std::vector<int> expected;
  for (int f = 1; f <= 15; f++) expected.push_back(f);
  for (int f = 17; f <= 31; f++) expected.push_back(f);
  expected.push_back(33);
  EXPECT_EQ(protectedFrames, expected);
  // With no charges left the key does nothing.
  for (int frame = 0; frame < 15; frame++) UpdateShip(surface);
  // The third shield went up in frame 33 and is spent 15 updates later. The next update is the one
  // that would raise another if a charge were left.
  EXPECT_EQ(shieldTime, 0);
  UpdateShip(surface);
  EXPECT_EQ(shields, 0);
  EXPECT_EQ(shieldTime, 0);
}

TEST_F(Ship, ShieldShowsGreenThenDkGreenForTheLastChargeThenTheLivesColour) {
  struct Case {
    int32_t lives;
    int endColor;
  };
  // The colour after the shield equals the number of lives, capped at 3, so 5 lives show 3.
  const Case cases[] = {{5, 3}, {3, 3}, {2, 2}, {1, 1}};
  for (const Case& c : cases) {
    ship->life = c.lives;
    shields = 3;
    shieldTime = 0;
    std::vector<int> raised;
    for (int use = 0; use < 3; use++) {
      Hold({keyShield});
      UpdateShip(surface);
      raised.push_back(ship->color);
      Hold({});
      // The raising update plus these 14 make the fifteen protected frames. The single update
      // after the check ends the shield and restores the colour.
      for (int frame = 0; frame < 14; frame++) UpdateShip(surface);
      EXPECT_EQ(ship->color, raised.back()) << "still up";
      UpdateShip(surface);
      EXPECT_EQ(ship->color, c.endColor) << c.lives << " lives";
    }
    EXPECT_EQ(raised, (std::vector<int>{7, 7, 6}));
  }
}

TEST_F(Ship, SmartbombFlashesFourFramesThenDestroysTheEnemyShipsOnly) {
  GameObject* asteroid = Spawn(&asteroidList, 4000, 4000);
  Spawn(&chaserList, -3000, 0);
  Spawn(&splitterList, 0, -3000);
  Spawn(&gunshipList, 3000, 0);
  // Counts the three ships and the asteroid. The bomb lowers it by one for each ship, to 1, so the
  // field does not count as cleared and no banner starts.
  enemyCount = 4;
  Hold({keyBomb});
  UpdateShip(surface);  // frame F
  EXPECT_EQ(bombs, 2);
  EXPECT_EQ(bombTime, 5);
  Hold({});
  for (int frame = 1; frame <= 4; frame++) {
    int debris = ListLength(debrisList);
    UpdateShip(surface);
    // Three ships at six sparks each give 18. The asteroid adds none, and debris is not aged here,
    // so nothing is taken away.
    EXPECT_EQ(ListLength(debrisList), debris + 18) << "F + " << frame << ": six sparks each";
    EXPECT_EQ(ListLength(chaserList) + ListLength(splitterList) + ListLength(gunshipList), 3);
  }
  // The key goes down again in the frame the countdown runs out, to show that the frame which
  // destroys the ships cannot also drop the next bomb.
  Hold({keyBomb});
  UpdateShip(surface);  // F + 5
  EXPECT_EQ(chaserList.head, nullptr);
  EXPECT_EQ(splitterList.head, nullptr);
  EXPECT_EQ(gunshipList.head, nullptr);
  EXPECT_EQ(enemyCount, 1);
  EXPECT_EQ(bannerActive, 0);
  EXPECT_EQ(asteroidList.head, asteroid);
  EXPECT_EQ(asteroid->life, 300);
  EXPECT_EQ(bombs, 2) << "the key is not looked at until F + 6";
  UpdateShip(surface);  // F + 6
  EXPECT_EQ(bombs, 1);
  EXPECT_EQ(bombTime, 5);

  bombs = 0;
  bombTime = 0;
  UpdateShip(surface);
  EXPECT_EQ(bombTime, 0) << "no bombs: the key does nothing";
}

TEST_F(Ship, ShipOutOfPlayReadsNoKeysRunsNoCountdownAndIsNotDrawn) {
  for (int32_t life : {0, -2}) {
    ship->life = life;
    ship->x = 100;
    // Speed, spin and all three timers are nonzero, so any movement or countdown would show up
    // below.
    ship->vx = 40;
    ship->spin = 6;
    shieldTime = 7;
    bombTime = 3;
    fireDelay = 1;
    shields = bombs = 3;
    Hold({keyShield, keyClockwise, keyThrust, keyFire, keyBomb});
    uint32_t seed = randomSeed;
    GameObject before = *ship;
    UpdateShip(surface);
    // Comparing the whole record catches a change in any field, not just those set above.
    EXPECT_EQ(memcmp(&before, ship, sizeof before), 0) << life;
    EXPECT_EQ(shieldTime, 7);
    EXPECT_EQ(bombTime, 3);
    EXPECT_EQ(fireDelay, 1);
    EXPECT_EQ(randomSeed, seed);
    EXPECT_EQ(shotList.head, nullptr);
    EXPECT_EQ(LitPixels(), 0);
  }
}

TEST_F(Ship, UpdateMovesAndDrawsTheShipThenHalvesTheSpin) {
  ship->spin = -15;
  ship->vx = 30;
  ship->vy = -20;
  UpdateShip(surface);
  EXPECT_EQ(ship->angle, 64 - 15);
  EXPECT_EQ(ship->x, 30);
  EXPECT_EQ(ship->y, -20);
  // Halving rounds toward zero: -15 becomes -7, where an arithmetic shift would give -8 and a spin
  // to the left would never die out. The angle has already turned by the full -15.
  EXPECT_EQ(ship->spin, -7) << "toward zero";
  EXPECT_GT(LitPixels(), 0);
}

}  // namespace

// A key bound to two controls holds both, is asked once a frame, and is one
// key of a recording's held keys; the recorded key holds both again.
TEST(Controls, AKeyBoundTwiceHoldsBothAndIsRecordedOnce) {
  StartGameHeadless(0);
  keyFire = keyShield;
  SetKeyDown(keyShield, 1);
  heldControls = KeyControls(HeadlessWindow());
  EXPECT_EQ(heldControls, (uint32_t)(CONTROL_SHIELD | CONTROL_FIRE));
  // Room for one key per control is enough even when no two controls share a key.
  int32_t keys[CONTROL_COUNT];
  ASSERT_EQ(HeldControlKeys(keys), 1);
  EXPECT_EQ(keys[0], keyShield);
  heldControls = 0;
  heldControls = ControlsOfKeys(keys, 1);
  EXPECT_EQ(heldControls, (uint32_t)(CONTROL_SHIELD | CONTROL_FIRE));
  keyFire = 32;  // a binding changed: the pairs are worked out again
  // The shield key is still down from before and only the binding has changed, so the fire control
  // must drop out.
  heldControls = KeyControls(HeadlessWindow());
  EXPECT_EQ(heldControls, (uint32_t)CONTROL_SHIELD);
}
