// The progress of play: levels, score, restarts by command and the
// resumption of play when a banner ends.
#pragma once

#include "display/platform.h"

extern int32_t level;          // level being played; 0 while leftovers are played out
extern int32_t score;
extern int32_t highScore;
extern int32_t lastLifeScore;  // score at which the last extra life was given
extern char appName[32];       // the program's name

// Clears the field for a new game, a chosen level or a new field size.
void ClearAndRestart(GameWindow* window, int kind);

// Puts the ship back and, when no opponents are left, starts the next level.
void StartPlay();

// A banner timer fired: stop it, clear the banner and resume play.
void ExpireBanner(GameWindow* window, int timerId);
