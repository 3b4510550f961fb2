// What happens when something hits the ship: the momentum exchange, the
// lives and their colour, and the extra lives.
#pragma once

#include "world/object.h"

// The ship's centre lies in the object's hit box. Returns 1 when the ship
// lost a life and has lives left, 0 otherwise (shield up, out of play, or
// the last life just lost).
int HitShip(Surface* surface, GameObject* object);

// One more life and the note "EXTRA LIFE" under the ship.
void AwardExtraLife();

// The extra life for every 100,000 points, tested once a frame.
void TestExtraLife();

