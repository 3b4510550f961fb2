// Explosions: spark rings, shattered outlines, and the ageing of debris.
#pragma once

#include "display/platform.h"

void UpdateDebris(Surface* surface);
