// Moving and drawing one object: turn, move, wrap, erase, redraw.
#pragma once

#include "world/object.h"

void StepObject(Surface* surface, GameObject* object);
