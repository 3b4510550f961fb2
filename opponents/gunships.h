// Gunships and the shots they fire.
#pragma once

#include "world/object.h"

// Frames to the next gunship; counts only while opponents are on the field.
enum { FIRST_GUNSHIP_COUNTDOWN = 200 };
extern int32_t gunshipCountdown;

void SpawnGunship();
void UpdateGunships(Surface* surface);

// One enemy shot from the gunship along its heading.
void FireEnemyShot(GameObject* gunship);
void UpdateEnemyShots(Surface* surface);
