// What the enemy ships and the prizes share: the place where they come in
// on the bottom wrap edge, their launch, the homing pull of chasers and
// prizes, and the end of an opponent that counts towards the level.
#pragma once

#include "effects/banner.h"
#include "world/object.h"

// A random x on the bottom wrap edge, -wrapLimit .. wrapLimit - 1. One draw.
int32_t RandomEntryX();

// Adds the launch speed 2 x (level + 15) along angle to the velocity.
void Launch(GameObject* object, int32_t angle);

// Pulls the object towards the ship's centre, 8 to 16 per axis when far
// and the exact distance when near, against a drag of 1/16 of its velocity.
void HomeOnShip(GameObject* object);

// Takes an object off its list and returns it to the pool.
void Retire(ObjectList* list, GameObject* object);

// One kind's arrivals: its countdown, what comes in when the countdown has
// run out (arrive), and the countdown's new start (next), drawn after
// everything arrive draws. The countdown runs only while opponents are on
// the field, and restarts even when the pool had no record for the
// newcomer, which is stepped in the same update as the others. Inline, so
// that each kind's update calls its own functions directly.
struct Arrival {
  int32_t* countdown;
  void (*arrive)();
  int32_t (*next)();
};
inline void CountDownToArrival(const Arrival& arrival) {
  if (enemyCount == 0) return;
  if (--*arrival.countdown >= 0) return;
  arrival.arrive();
  *arrival.countdown = arrival.next();
}

// An opponent whose life the caller has run out: one enemy fewer (the level
// banner when none is left), shattered in its colour, back to the pool.
void DestroyOpponent(Surface* surface, ObjectList* list, GameObject* object);
