// Chasers and their per-frame update.
#include "opponents/chasers.h"

int32_t chaserCountdown = 1000;

void UpdateChasers(Surface*) {}
