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

// The ship's control and drawing, first of all updaters each frame.
void UpdateShip(Surface* surface);

// Accelerates the ship along its heading plus angleOffset, with an exhaust
// spark.
void ApplyThrust(int32_t angleOffset, int32_t force);

// One shot from the ship's centre along its heading.
void FireShot();
