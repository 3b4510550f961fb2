// Chasers and their per-frame update.
#include "opponents/chasers.h"

void UpdateChasers(Surface*) {}
