// The player's shots and the box around all of them that the opponents
// test against before they walk the shot list.
#pragma once

#include "display/platform.h"

struct ShotBox {
  int32_t minX, minY, maxX, maxY;
};

// Holds the centre of every shot on shotList; 32767 in all four members
// when there are no shots.
extern ShotBox shotBox;

void UpdateShots(Surface* surface);
