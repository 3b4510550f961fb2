// Collisions with the ship, lives and extra lives.
#include "player/collide.h"
