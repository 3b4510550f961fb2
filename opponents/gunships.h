// Gunships and the shots they fire.
#pragma once

#include "display/platform.h"

void UpdateGunships(Surface* surface);
void UpdateEnemyShots(Surface* surface);
