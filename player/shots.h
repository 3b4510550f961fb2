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

// Whether (px, py) lies in the half-open box [x - half, x + half) x
// [y - half, y + half): the low edges belong to the box, the high edges do
// not.
inline int InBox(int32_t px, int32_t py, int32_t x, int32_t y, int32_t half) {
  return x - half <= px && px < x + half && y - half <= py && py < y + half;
}

// The first shot on shotList whose centre lies in that box, or none.
GameObject* FirstShotInBox(int32_t x, int32_t y, int32_t half);

// The same, without a walk of the shot list when the box lies wholly
// outside shotBox. Every opponent asks every frame: the test is inline.
inline GameObject* FindShotInBox(int32_t x, int32_t y, int32_t half) {
  if (x + half < shotBox.minX || x - half > shotBox.maxX || y + half < shotBox.minY ||
      y - half > shotBox.maxY)
    return nullptr;  // no shot can lie in the box
  return FirstShotInBox(x, y, half);
}

// Whether the ship's centre lies in that half-open box.
inline int ShipInBox(int32_t x, int32_t y, int32_t half) {
  return InBox(ship->x, ship->y, x, y, half);
}
