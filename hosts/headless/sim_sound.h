// The simulator's sound outputs on its virtual clock: the log of the sounds
// handed over (--sound-log) and the shared mixer's output as a WAV file
// (--audio), sample 0 at time 0 and a tick's hand-overs heard from the
// tick's time; --sound-sample mixes one event at tick 1 and empty
// hand-overs after it, and nothing of the game's.
#pragma once

#include <stdint.h>

#include <string>

#include "hosts/headless/sim_options.h"

// Opens the files the options name, before anything runs: 0 with the
// message when one cannot be made (exit status 2).
int OpenSimSound(const SimOptions& options, std::string* error);

// Once the frame period is known: the audio runs to frames ticks of it.
// 0 with the message when a WAV file cannot hold that (exit status 2).
int PlanSimAudio(uint64_t frames, uint64_t periodMs, std::string* error);

// Tick `frame` (as the trace counts it) begins: the hand-overs from now on
// are its own.
void StartSimSoundTick(uint64_t frame);

// Tick `frame` is over: 0, or 1 (said on standard error) once an output
// could not be written.
int EndSimSoundTick(const SimOptions& options);

// The end of a run of `frames` ticks: the audio mixed up to its end, every
// file completed and closed. Returns status, or 1 when it was 0 and an
// output could not be written.
int FinishSimSound(const SimOptions& options, uint64_t frames, int status);
