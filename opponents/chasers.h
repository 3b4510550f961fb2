// Chasers: spawning, behaviour, collisions and scoring.
#pragma once

#include "display/platform.h"

// Frames to the next chaser; counts only while opponents are on the field.
enum { FIRST_CHASER_COUNTDOWN = 1000 };
extern int32_t chaserCountdown;

void SpawnChaser();
void UpdateChasers(Surface* surface);
