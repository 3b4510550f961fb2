// Prizes: spawning, behaviour, collisions and scoring.
#pragma once

#include "display/platform.h"

// Frames to the next prize; counts only while opponents are on the field.
enum { FIRST_PRIZE_COUNTDOWN = 1000 };
extern int32_t prizeCountdown;

void SpawnPrize();
void UpdatePrizes(Surface* surface);
