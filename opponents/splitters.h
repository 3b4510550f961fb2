// Splitters: spawning, behaviour, collisions and scoring.
#pragma once

#include "display/platform.h"

// Frames to the next splitter; counts only while opponents are on the field.
extern int32_t splitterCountdown;

void UpdateSplitters(Surface* surface);
