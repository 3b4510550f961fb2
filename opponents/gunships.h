// Gunships and the shots they fire.
#pragma once

#include "display/platform.h"

// Frames to the next gunship; counts only while opponents are on the field.
extern int32_t gunshipCountdown;

void UpdateGunships(Surface* surface);
void UpdateEnemyShots(Surface* surface);
