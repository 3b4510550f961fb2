// Splitters and their per-frame update.
#include "opponents/splitters.h"

void UpdateSplitters(Surface*) {}
