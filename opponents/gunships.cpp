// Gunships, their shots and the per-frame updates of both.
#include "opponents/gunships.h"

int32_t gunshipCountdown = 200;

void UpdateGunships(Surface*) {}
void UpdateEnemyShots(Surface*) {}
