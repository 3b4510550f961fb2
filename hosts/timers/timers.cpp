// The timer table of the hosts with a loop of their own.
#include "hosts/timers/timers.h"

#include "display/platform.h"

// A fixed table of timers indexed by id, all measured against one clock that the loop sets;
// nothing fires by itself, the loop takes due timers one by one until it gets 0.
enum { TIMER_SLOTS = 8 };

struct Timer {
  int running;
  uint32_t period;
  double due;
};

static Timer timers[TIMER_SLOTS];
static double clockNow;

void SetTimerClock(double nowMs) { clockNow = nowMs; }

void StartTimer(GameWindow*, int id, uint32_t periodMs) {
  if (id < 0 || id >= TIMER_SLOTS) return;
  // With a period of 0 a timer would be due again at once, and a loop taking timers until none is
  // due would never end.
  uint32_t period = periodMs ? periodMs : 1;
  timers[id] = Timer{1, period, clockNow + period};
}

void StopTimer(GameWindow*, int id) {
  if (id >= 0 && id < TIMER_SLOTS) timers[id].running = 0;
}

int TakeDueTimer() { return TakeDueTimerFrom(1); }

int TakeDueTimerFrom(int firstId) {
  int best = 0;
  // Starts at 1 because 0 means none; of two due at the same time, the lower id goes first.
  for (int id = firstId < 1 ? 1 : firstId; id < TIMER_SLOTS; id++)
    if (timers[id].running && timers[id].due <= clockNow &&
        (!best || timers[id].due < timers[best].due))
      best = id;
  if (!best) return 0;
  Timer& t = timers[best];
  t.due += t.period;
  // With period 50 and due 100, a clock of 130 gives 150, keeping the beat; a clock of 170 gives
  // 220, dropping the missed tick.
  if (t.due <= clockNow) t.due = clockNow + t.period;
  return best;
}

double TimeToNextTimer() {
  double wait = 1000;
  for (int id = 1; id < TIMER_SLOTS; id++)
    if (timers[id].running) {
      double left = timers[id].due - clockNow;
      if (left < wait) wait = left < 0 ? 0 : left;
    }
  return wait;
}

int TimerRunning(int id) { return id > 0 && id < TIMER_SLOTS && timers[id].running; }
double TimerDue(int id) { return TimerRunning(id) ? timers[id].due : 0; }

void StopAllTimers() {
  for (Timer& t : timers) t.running = 0;
}
