// Letters on the field and their per-frame update.
#include "effects/letters.h"

void UpdateLetters(Surface*) {}
