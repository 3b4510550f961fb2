// The player's shots and the box around all of them that the opponents
// test against before they walk the shot list.
#pragma once

#include "world/object.h"

struct ShotBox {
  int32_t minX, minY, maxX, maxY;
};

// Holds the centre of every shot on shotList; NO_SHOTS, beyond every hit
// box on the field, in all four members when there are no shots.
enum { NO_SHOTS = 32767 };
extern ShotBox shotBox;

// Ages, moves and draws the shots and recomputes shotBox.
void UpdateShots(Surface* surface);

// The first shot whose centre lies in the half-open box
// [x - half, x + half) x [y - half, y + half), or none; the shot list is not
// walked when the box lies wholly outside shotBox.
GameObject* FindShotInBox(int32_t x, int32_t y, int32_t half);

// Whether the ship's centre lies in that half-open box.
int ShipInBox(int32_t x, int32_t y, int32_t half);
