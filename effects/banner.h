// Banners across the field at the turning points of play, the count of live
// opponents, and the sweeps over a whole list.
#pragma once

#include "world/object.h"
#include "world/play.h"

enum BannerKind { GameOver = 0, GetReady = 1, LevelDone = 2, LevelChosen = 3, SizeChanged = 4 };

// The banner timers' periods (their ids are in world/play.h).
enum { BANNER_PERIOD = 4000, SHORT_BANNER_PERIOD = 2500 };

extern int32_t bannerActive;  // 1 while a banner timer is pending
extern int32_t enemyCount;    // live asteroids, chasers, splitters, gunships

// Starts a banner and its timer unless one is pending.
void ShowBanner(int kind);

// A spark ring from every object of the list whose life is not 0.
void ScatterAll(Surface* surface, ObjectList* list);

// Destroys every object of an opponent list, without score.
void DestroyAll(Surface* surface, ObjectList* list);
