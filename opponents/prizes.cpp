// Prizes and their per-frame update.
#include "opponents/prizes.h"

void UpdatePrizes(Surface*) {}
