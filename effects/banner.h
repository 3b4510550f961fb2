// Banners across the field at the turning points of play, the count of live
// opponents, and the sweeps over a whole list.
#pragma once

#include "world/object.h"

enum BannerKind { GameOver = 0, GetReady = 1, LevelDone = 2, LevelChosen = 3, SizeChanged = 4 };

// Timer ids: 1 drives the frames, 2 and 3 end banners, 4 pushes what is
// recorded out to its file once a second.
enum { FRAME_TIMER = 1, BANNER_TIMER = 2, SHORT_BANNER_TIMER = 3, RECORD_FLUSH_TIMER = 4,
       RECORD_FLUSH_PERIOD = 1000,
       BANNER_PERIOD = 4000, SHORT_BANNER_PERIOD = 2500 };

extern int32_t bannerActive;  // 1 while a banner timer is pending
extern int32_t enemyCount;    // live asteroids, chasers, splitters, gunships

// Starts a banner and its timer unless one is pending.
void ShowBanner(int kind);

// A spark ring from every object of the list whose life is not 0.
void ScatterAll(Surface* surface, ObjectList* list);

// Destroys every object of an opponent list, without score.
void DestroyAll(Surface* surface, ObjectList* list);
