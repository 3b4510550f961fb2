// The ship's seven polled controls and its per-frame update: the shield, the
// smartbomb's flash and detonation, damped turning, thrust with its exhaust
// sparks, and firing with its delay.
#include "player/ship.h"

#include "display/virtual_keys.h"
#include "display/palette.h"
#include "effects/banner.h"
#include "effects/sounds.h"
#include "world/motion.h"
#include "world/object.h"

int32_t shields;
int32_t shieldTime;
int32_t bombs;
int32_t bombTime;
int32_t fireDelay;

// Set from the table below by the settings at start-up.
int32_t keyShield, keyClockwise, keyCtrClockwise, keyThrust, keyRevThrust, keyFire, keyBomb;
uint32_t heldControls;

const ControlBinding controlBindings[CONTROL_COUNT] = {
    {"Shield", &keyShield, KEY_TAB, 0},         {"Clockwise", &keyClockwise, KEY_LEFT, 1},
    {"CtrClockwise", &keyCtrClockwise, KEY_RIGHT, 0}, {"Thrust", &keyThrust, KEY_DOWN, 1},
    {"RevThrust", &keyRevThrust, KEY_UP, 0},    {"Fire", &keyFire, KEY_SPACE, 0},
    {"Bomb", &keyBomb, KEY_S, 0},
};

enum {
  SHIELD_FRAMES = 15,
  SHIELD_COLOR = GREEN,          // more charges left
  LAST_SHIELD_COLOR = DK_GREEN,  // the last charge is in use
  BOMB_FRAMES = 5,        // four frames of flashing, then the detonation
  TURN_STEP = 8,
  THRUST_FORCE = 12,
  REVERSE = 128,          // half a turn
  FIRE_PAUSE = 2,         // frames between shots while Fire is held
  EXHAUST_COLOR = YELLOW,
  SHOT_MASS = 8,
  SHOT_COLOR = CYAN,
  SHOT_HALF_LENGTH = 50,
  MUZZLE_SPEED = 200,     // plus the shot's life
};


int LivesColor(int32_t lives) {
  if (lives >= 3) return WHITE;
  if (lives <= 1) return DK_GREY;
  return GREY;
}

static int32_t Random(int32_t n) { return (int32_t)RandomBelow(n); }

// For each control, the first control bound to the same key (itself when
// it is the first), so that a key bound twice is asked once and both
// controls agree; worked out again only when a binding has changed.
static int32_t firstOfKeysFor[CONTROL_COUNT];
static int firstOfKey[CONTROL_COUNT];
static int firstOfKeyMade;

static int FirstOfKey(int i) {
  int same = firstOfKeyMade;
  for (int c = 0; c < CONTROL_COUNT; c++) same &= firstOfKeysFor[c] == *controlBindings[c].key;
  if (!same) {
    firstOfKeyMade = 1;
    for (int c = 0; c < CONTROL_COUNT; c++) {
      firstOfKeysFor[c] = *controlBindings[c].key;
      firstOfKey[c] = c;
      for (int j = c - 1; j >= 0; j--)
        if (*controlBindings[j].key == *controlBindings[c].key) firstOfKey[c] = j;
    }
  }
  return firstOfKey[i];
}

uint32_t KeyControls(GameWindow* window) {
  uint32_t held = 0;
  if (GameIsActive(window)) {
    FirstOfKey(0);  // the table up to date for the bindings of now
    for (int i = 0; i < CONTROL_COUNT; i++) {
      int first = firstOfKey[i];
      if (first < i ? (held >> first) & 1u : KeyIsDown(*controlBindings[i].key) != 0)
        held |= 1u << i;
    }
  }
  return held;
}

uint32_t ControlsOfKeys(const int32_t* keys, int count) {
  uint32_t held = 0;
  for (int i = 0; i < CONTROL_COUNT; i++)
    for (int k = 0; k < count; k++)
      if (keys[k] == *controlBindings[i].key) held |= 1u << i;
  return held;
}

int HeldControlKeys(int32_t* keys) {
  int count = 0;
  for (int i = 0; i < CONTROL_COUNT; i++)
    if ((heldControls >> i) & 1u && FirstOfKey(i) == i) keys[count++] = *controlBindings[i].key;
  return count;
}

static int Held(uint32_t control) { return (heldControls & control) != 0; }

// Counts a raised shield down, or raises one from the charges left.
static void ControlShield() {
  if (shieldTime > 0) {
    shieldTime--;
    if (shieldTime == 0) ship->color = (uint8_t)LivesColor(ship->life);
    return;
  }
  if (!Held(CONTROL_SHIELD) || shields <= 0) return;
  shields--;
  shieldTime = SHIELD_FRAMES;
  QueueSound(SOUND_SHIELD);
  ship->color = shields > 0 ? SHIELD_COLOR : LAST_SHIELD_COLOR;
}

// The enemy ships that a smartbomb reaches; asteroids, prizes and enemy
// shots are spared.
static ObjectList* const bombTargets[] = {&chaserList, &splitterList, &gunshipList};

// Counts a set-off smartbomb down, making the enemy ships flash until it
// destroys them, or sets one off.
static void ControlBomb(Surface* surface) {
  if (bombTime > 0) {
    bombTime--;
    if (bombTime == 0) QueueSound(SOUND_SMARTBOMB);
    for (ObjectList* list : bombTargets) {
      if (bombTime == 0)
        DestroyAll(surface, list);
      else
        ScatterAll(surface, list);
    }
    return;
  }
  if (bombs == 0 || !Held(CONTROL_BOMB)) return;
  bombTime = BOMB_FRAMES;
  bombs--;
}

static void ControlFire() {
  if (fireDelay != 0) {
    fireDelay--;
    return;
  }
  if (!Held(CONTROL_FIRE)) return;
  FireShot();
  fireDelay = FIRE_PAUSE;  // also when the pool had no record for the shot
}

void UpdateShip(Surface* surface) {
  if (ship->life <= 0) return;  // crashed or out of lives: nothing runs
  ControlShield();
  ControlBomb(surface);
  // The y axis points up, so a growing heading turns the nose to the left.
  if (Held(CONTROL_CLOCKWISE)) ship->spin += TURN_STEP;
  if (Held(CONTROL_CTR_CLOCKWISE)) ship->spin -= TURN_STEP;
  if (Held(CONTROL_THRUST)) ApplyThrust(0, THRUST_FORCE);
  if (Held(CONTROL_REV_THRUST)) ApplyThrust(REVERSE, THRUST_FORCE);
  // One thrust sound a frame, forwards, backwards or both.
  if (Held(CONTROL_THRUST | CONTROL_REV_THRUST)) QueueSound(SOUND_THRUST);
  ControlFire();
  StepObject(surface, ship);
  ship->spin /= 2;  // truncating, so both directions die away alike
}

void ApplyThrust(int32_t angleOffset, int32_t force) {
  int32_t direction = TurnAngle(ship->angle, angleOffset);
  if (force != 0) {
    ship->vx += AlongX(direction, force);
    ship->vy += AlongY(direction, force);
  }
  GameObject* spark = PopFront(&freeList);
  if (!spark) return;  // the ship has been pushed all the same
  spark->x = ship->x;
  spark->y = ship->y;
  spark->vx = ship->vx;
  spark->vy = ship->vy;
  // Straight back from the thrust, up to 28 units either side.
  spark->angle = TurnAngle(direction, Random(57) + 100);
  spark->spin = 0;
  spark->life = force + Random(7);
  spark->color = EXHAUST_COLOR;
  spark->pointCount = 1;
  spark->shape[0] = PolarPoint{0, 0};
  // Each axis draws its own burst speed, x first.
  spark->vx += AlongX(spark->angle, Random(10) + 50);
  spark->vy += AlongY(spark->angle, Random(10) + 50);
  PushFront(&debrisList, spark);
}

void FireShot() {
  GameObject* shot = PopFront(&freeList);
  if (!shot) return;
  QueueSound(SOUND_SHOT);
  shot->x = ship->x;
  shot->y = ship->y;
  shot->vx = ship->vx;
  shot->vy = ship->vy;
  shot->mass = SHOT_MASS;
  shot->angle = TurnAngle(ship->angle, Random(5) - 2);
  shot->spin = 0;
  shot->life = Random(8) + 16;
  shot->color = SHOT_COLOR;
  shot->pointCount = 2;
  // A line through the centre along the heading.
  shot->shape[0] = PolarPoint{128, SHOT_HALF_LENGTH};
  shot->shape[1] = PolarPoint{0, SHOT_HALF_LENGTH};
  // A shot that lives longer also flies a little faster.
  int32_t speed = shot->life + MUZZLE_SPEED;
  shot->vx += AlongX(shot->angle, speed);
  shot->vy += AlongY(shot->angle, speed);
  PushFront(&shotList, shot);
}
