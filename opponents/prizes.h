// Prizes: spawning, behaviour, collisions and scoring.
#pragma once

#include "display/platform.h"

// Frames to the next prize; counts only while opponents are on the field.
extern int32_t prizeCountdown;

void SpawnPrize();
void UpdatePrizes(Surface* surface);
