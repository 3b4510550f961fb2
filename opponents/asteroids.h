// Asteroids: spawning, behaviour, collisions and scoring.
#pragma once

#include "world/object.h"

// One asteroid of size 1..13 (corners) at (x, y) with the base velocity
// (vx, vy) plus speed along angle; a random turn is added to spin. Nothing
// when the pool is empty.
void SpawnAsteroid(int32_t x, int32_t y, int32_t vx, int32_t vy, int32_t size, int color,
                   int32_t angle, int32_t speed, int32_t spin);

// Scores and destroys an asteroid hit by a shot (or by the ship when shot is
// none), making its pieces or its fragments.
void BreakAsteroid(Surface* surface, GameObject* asteroid, GameObject* shot);

void UpdateAsteroids(Surface* surface);
