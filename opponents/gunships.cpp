// Gunships, their shots and the per-frame updates of both.
#include "opponents/gunships.h"

void UpdateGunships(Surface*) {}
void UpdateEnemyShots(Surface*) {}
