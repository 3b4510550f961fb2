// Chasers: spawning, behaviour, collisions and scoring.
#pragma once

#include "display/platform.h"

void UpdateChasers(Surface* surface);
