// The shots' per-frame update and the shot box.
#include "player/shots.h"

ShotBox shotBox = {32767, 32767, 32767, 32767};

void UpdateShots(Surface*) {}
