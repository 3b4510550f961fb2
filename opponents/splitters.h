// Splitters: spawning, behaviour, collisions and scoring.
#pragma once

#include "display/platform.h"

void UpdateSplitters(Surface* surface);
