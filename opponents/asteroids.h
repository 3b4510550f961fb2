// Asteroids: spawning, behaviour, collisions and scoring.
#pragma once

#include "display/platform.h"

void UpdateAsteroids(Surface* surface);
