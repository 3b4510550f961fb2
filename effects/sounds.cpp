// The sound events' names, the queue of a frame's events and its hand-over
// to the host at the end of the tick.
#include "effects/sounds.h"

#include <string.h>

// Collects a tick's sound events as single bytes in the order they happen and passes them to the
// platform in one call. Handing over resets only the count, so later events overwrite the old
// bytes. The names follow the order of SoundEvent, because SoundByName returns the index it finds.
const char* const soundNames[SOUND_KIND_COUNT] = {
    "",
    "shot",
    "asteroid-large",
    "asteroid-medium",
    "asteroid-small",
    "asteroid-shatter",
    "gunship-hit",
    "gunship-destroyed",
    "splitter-hit",
    "splitter-destroyed",
    "chaser-hit",
    "chaser-destroyed",
    "enemy-shot",
    "ship-lost",
    "thrust",
    "shield",
    "smartbomb",
    "prize-points",
    "prize-shield",
    "prize-bomb",
    "prize-life",
    "extra-life",
    "banner-level",
    "banner-get-ready",
    "banner-game-over",
};

static uint8_t queued[FRAME_SOUND_ROOM];
static int queuedCount;

void QueueSound(int event) {
  // When 512 events are waiting, the newcomer is dropped and those already queued stay.
  if (event <= SOUND_NONE || event >= SOUND_KIND_COUNT || queuedCount == FRAME_SOUND_ROOM) return;
  queued[queuedCount++] = (uint8_t)event;
}

void HandOverSounds(GameWindow* window, int audible) {
  PlayFrameSounds(window, queued, queuedCount, audible ? 1 : 0);
  queuedCount = 0;
}

void SilenceSounds(GameWindow* window) { PlayFrameSounds(window, queued, 0, 0); }

const uint8_t* QueuedSounds(int* count) {
  *count = queuedCount;
  // This is the live array, not a copy, so events queued after a hand-over overwrite what the
  // caller sees.
  return queued;
}

void ClearQueuedSounds() { queuedCount = 0; }

int SoundByName(const char* name) {
  for (int i = SOUND_NONE + 1; i < SOUND_KIND_COUNT; i++)
    if (strcmp(soundNames[i], name) == 0) return i;
  return SOUND_NONE;
}
