// Chasers: spawning, behaviour, collisions and scoring.
#pragma once

#include "display/platform.h"

// Frames to the next chaser; counts only while opponents are on the field.
extern int32_t chaserCountdown;

void SpawnChaser();
void UpdateChasers(Surface* surface);
