// Explosions: spark rings, shattered outlines, and the ageing of debris.
#pragma once

#include "world/object.h"

// Six sparks bursting from the object's centre around its heading; they
// show from their first update. The surface is not drawn on.
void ScatterSparks(Surface* surface, GameObject* object);

// Erases an object whose life the caller has set to 0 or less, throws about
// half its edges as turning fragments, then a spark ring. The caller
// unlinks the object afterwards (never the ship).
void ShatterObject(Surface* surface, GameObject* object);

// Ages, fades, moves and draws every spark and fragment.
void UpdateDebris(Surface* surface);
