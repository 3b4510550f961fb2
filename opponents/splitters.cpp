// Splitters and their per-frame update.
#include "opponents/splitters.h"

int32_t splitterCountdown = 1000;

void UpdateSplitters(Surface*) {}
