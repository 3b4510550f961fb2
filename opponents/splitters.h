// Splitters: spawning, behaviour, collisions and scoring.
#pragma once

#include "display/platform.h"

// Frames to the next splitter; counts only while opponents are on the field.
enum { FIRST_SPLITTER_COUNTDOWN = 1000 };
extern int32_t splitterCountdown;

void SpawnSplitter(int32_t x, int32_t y, int32_t angle, int32_t size);
void UpdateSplitters(Surface* surface);
