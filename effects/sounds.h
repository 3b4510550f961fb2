// The game's sound events: what happened that a player should hear, one
// event each time it happens, collected during a frame (or a key's or a
// banner timer's handling) and handed to the host at the end of the tick
// (display/platform.h PlayFrameSounds). The game never waits for sound and
// nothing it decides depends on it.
#pragma once

#include <stdint.h>

#include "display/platform.h"

// In a fixed order: recordings of the mixer's output and the tests' event
// logs name them by soundNames below.
enum SoundEvent {
  SOUND_NONE = 0,
  SOUND_SHOT,               // the ship fires
  SOUND_ASTEROID_LARGE,     // an asteroid breaks into pieces, by its size
  SOUND_ASTEROID_MEDIUM,
  SOUND_ASTEROID_SMALL,
  SOUND_ASTEROID_SHATTER,   // an asteroid too small for pieces shatters
  SOUND_GUNSHIP_HIT,
  SOUND_GUNSHIP_DESTROYED,
  SOUND_SPLITTER_HIT,
  SOUND_SPLITTER_DESTROYED,
  SOUND_CHASER_HIT,
  SOUND_CHASER_DESTROYED,
  SOUND_ENEMY_SHOT,         // a gunship fires
  SOUND_SHIP_LOST,
  SOUND_THRUST,             // every frame in which thrust is applied
  SOUND_SHIELD,             // the shield is raised
  SOUND_SMARTBOMB,          // a smartbomb detonates
  SOUND_PRIZE_POINTS,       // a prize taken, by kind
  SOUND_PRIZE_SHIELD,
  SOUND_PRIZE_BOMB,
  SOUND_PRIZE_LIFE,
  SOUND_EXTRA_LIFE,
  SOUND_BANNER_LEVEL,       // a level begins or is chosen
  SOUND_BANNER_GET_READY,
  SOUND_BANNER_GAME_OVER,
  SOUND_KIND_COUNT
};

// Each event's name, "shot", "asteroid-large", …: lower case and dashes,
// index SOUND_NONE is "".
extern const char* const soundNames[SOUND_KIND_COUNT];

// Room for a frame's events: the pool of 150 objects bounds what a frame
// can set off; any beyond this are dropped.
enum { FRAME_SOUND_ROOM = 512 };

// An event of the frame (or of a key's or a banner timer's handling)
// where it happens; the queue is handed over at the end of the tick.
void QueueSound(int event);

// Hands the queued events to the host, heard or not (audible), and
// empties the queue.
void HandOverSounds(GameWindow* window, int audible);

// An empty, silent hand-over (the game is hidden): whatever sounds stops
// at once; the queue is kept for the next hand-over.
void SilenceSounds(GameWindow* window);

// The events queued since the last hand-over, and how many.
const uint8_t* QueuedSounds(int* count);

// The queue emptied without a hand-over, as at the program's start.
void ClearQueuedSounds();

// The event of a name of soundNames, or SOUND_NONE for any other text.
int SoundByName(const char* name);
