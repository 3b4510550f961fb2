// The ship's controls and its per-frame update.
#include "player/ship.h"

int32_t shields;
int32_t shieldTime;
int32_t bombs;
int32_t bombTime;
int32_t fireDelay;

int32_t keyShield = 9, keyClockwise = 37, keyCtrClockwise = 39, keyThrust = 40,
        keyRevThrust = 38, keyFire = 32, keyBomb = 83;

void UpdateShip(Surface*) {}
