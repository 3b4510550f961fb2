// Asteroids and their per-frame update.
#include "opponents/asteroids.h"

void UpdateAsteroids(Surface*) {}
