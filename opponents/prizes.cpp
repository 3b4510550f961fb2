// Prizes and their per-frame update.
#include "opponents/prizes.h"

int32_t prizeCountdown = 1000;

void UpdatePrizes(Surface*) {}
