// The board's verification of a run: the recording's own text replayed by
// the game's code, its rules checked, and the run's score, level and frames
// taken from the replay alone, never from a number the recording states.
#pragma once

#include <stddef.h>
#include <stdint.h>

enum { VERIFY_MESSAGE_SIZE = 200 };

struct VerifiedRun {
  int ok;            // 1: an accepted run; 0: refused, message says why
  int32_t score, level, fieldSize;
  uint64_t frames;   // the tick in which the first game ended
  uint32_t seed;
  char message[VERIFY_MESSAGE_SIZE];
};

// What can be told from the text alone, before anything is replayed: only
// the bytes 0x09, 0x0A, 0x0D and 0x20-0x7E, a last line "end F" with F at
// most maxFrames. Returns 1 when it may be replayed; otherwise 0 with the
// reason in message.
int PrecheckRecording(const char* text, size_t length, uint64_t maxFrames, char* message,
                      size_t size);

// The whole verification of one recording (the precheck among it). Runs the
// game in this process: one at a time, never from two threads.
VerifiedRun VerifyRecording(const char* text, size_t length, uint64_t maxFrames);
