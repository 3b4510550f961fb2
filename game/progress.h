// The progress of play: restarts by command, the resumption of play when a
// banner ends, and the start of each game and level.
#pragma once

#include "display/platform.h"

// Clears the field for a new game, a chosen level or a new field size.
void ClearAndRestart(GameWindow* window, int kind);

// Puts the ship back and, when no opponents are left, starts the next level.
void StartPlay();

// A banner timer fired: stop it, clear the banner and resume play.
void ExpireBanner(GameWindow* window, int timerId);
