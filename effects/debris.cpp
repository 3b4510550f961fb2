// Spark rings, shattering and the per-frame update of all debris.
#include "effects/debris.h"

void UpdateDebris(Surface*) {}
