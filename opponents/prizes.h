// Prizes: spawning, behaviour, collisions and scoring.
#pragma once

#include "display/platform.h"

void UpdatePrizes(Surface* surface);
