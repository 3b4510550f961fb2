// The player's ship: its seven polled controls, the shield and smartbomb
// state, thrust with its exhaust, firing, and the per-frame ship update.
#pragma once

#include "display/platform.h"

extern int32_t shields;     // shield charges left
extern int32_t shieldTime;  // frames of protection left
extern int32_t bombs;       // smartbombs left
extern int32_t bombTime;    // frames until a set-off smartbomb detonates
extern int32_t fireDelay;   // frames before Fire is looked at again

// Virtual-key codes of the seven controls, read from the settings.
extern int32_t keyShield, keyClockwise, keyCtrClockwise, keyThrust, keyRevThrust, keyFire,
    keyBomb;

// Each control's binding: its value under "Keys", the key in use, the
// default key, and whether a text that begins with the digit 0 takes the
// default ("Clockwise" and "Thrust"; the others take it for an empty
// text). In the order of the control bits below.
enum { CONTROL_COUNT = 7 };
struct ControlBinding {
  const char* setting;
  int32_t* key;
  int32_t defaultKey;
  int zeroMeansDefault;
};
extern const ControlBinding controlBindings[CONTROL_COUNT];

// The seven controls as this frame reads them, one bit each; the frame
// takes them once, before anything else runs, from its input (the keys,
// or the recording that plays).
enum {
  CONTROL_SHIELD = 1 << 0,
  CONTROL_CLOCKWISE = 1 << 1,
  CONTROL_CTR_CLOCKWISE = 1 << 2,
  CONTROL_THRUST = 1 << 3,
  CONTROL_REV_THRUST = 1 << 4,
  CONTROL_FIRE = 1 << 5,
  CONTROL_BOMB = 1 << 6,
};
extern uint32_t heldControls;

// The controls the keys hold now, while the game window is active; with
// another window active none.
uint32_t KeyControls(GameWindow* window);

// The controls held when exactly these keys are down (a recording's held
// keys), and the other way round: the keys of the held controls, each key
// once, in the order of the controls (room for CONTROL_COUNT). Returns the
// number of keys.
uint32_t ControlsOfKeys(const int32_t* keys, int count);
int HeldControlKeys(int32_t* keys);

// The colour that shows the ship's lives: 1, 2 or 3 for one, two, three or
// more.
int LivesColor(int32_t lives);

// The ship's control and drawing, first of all updaters each frame.
void UpdateShip(Surface* surface);

// Accelerates the ship along its heading plus angleOffset, with an exhaust
// spark.
void ApplyThrust(int32_t angleOffset, int32_t force);

// One shot from the ship's centre along its heading.
void FireShot();
