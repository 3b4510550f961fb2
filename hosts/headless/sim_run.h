// The headless simulator's run: start-up at time 0, then ticks of frame
// timer 1 on the virtual clock, with the script's events and the trace.
#pragma once

#include <stdio.h>

#include "hosts/headless/sim_options.h"
#include "hosts/headless/trace.h"

// Start-up as the game does it, with the options' settings, client and seed.
// Returns 0 when the game could not start.
int SimStartUp(const SimOptions& options);

// One tick k: banner timers due, the events of frame k (from *next on),
// then the frame unless boss mode is on.
void SimTick(uint64_t k, uint64_t frameDelayMs, const std::vector<SimEvent>& events,
             size_t* next);

// The run of a recording (--replay): its start-up, its lines and ticks, the
// trace and snapshots counted by the ticks that ran, each check compared.
// Returns the exit status: 3 when a check differs.
struct Recording;
int RunReplay(const SimOptions& options, const Recording& recording, FILE* trace);

// The whole run of the options and events; returns the exit status. Each
// run stops at the first output that cannot be written (the trace, a
// snapshot, the recording being made), with status 1.
int RunSimulation(const SimOptions& options, const std::vector<SimEvent>& events, FILE* trace);

// Says on standard error that an output (what, and its quoted name) could
// not be written; returns the exit status for it, 1.
int SimCannotWrite(const char* what, const std::string& name);
