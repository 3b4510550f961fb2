// Timers by id for the hosts whose loop keeps its own clock (the Linux
// program, the page, the simulator): the platform's StartTimer and
// StopTimer, and what the loop asks of them. A tick that comes late is one tick: the next one
// falls a period later and never in the past, so a busy or throttled host
// slows the game down and never runs a burst of frames.
#pragma once

#include <stdint.h>

// The loop's clock in milliseconds, set before it hands anything to the
// game: timers started meanwhile count from it.
void SetTimerClock(double nowMs);

// The earliest timer due at the clock, rescheduled for its next tick: its
// id, or 0; and the milliseconds until the next one is due (at most 1000).
int TakeDueTimer();
double TimeToNextTimer();

// The same among the ids from firstId on: the simulator takes its banner
// timers' ticks before the events of its tick and runs the frame after
// them, whenever the frame timer runs.
int TakeDueTimerFrom(int firstId);

// Whether the timer runs, and when its next tick is due (0 when it does
// not run); every timer stopped.
int TimerRunning(int id);
double TimerDue(int id);
void StopAllTimers();
