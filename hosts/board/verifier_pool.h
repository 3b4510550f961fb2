// Replays run in verifier processes, since the game is one set of globals a
// process: a bounded pool of threads, each owning one child (the board
// itself started as --verify-worker) that reads recordings on a pipe and
// answers one line each; a child that dies is started again.
#pragma once

#include <stdint.h>

#include <string>

#include "hosts/board/verify.h"

// The hidden mode: verifies each recording that comes on standard input
// ("LENGTH\n" then the bytes) and answers one line on standard output, until
// the input ends. Returns the exit status.
int RunVerifyWorker(uint64_t maxFrames);

enum { VERIFY_DONE = 1, VERIFY_BUSY = 0, VERIFY_FAILED = -1 };

// Starts workers threads (each with its child, started from program with
// maxFrames) and a queue of at most capacity waiting recordings.
int StartVerifierPool(const std::string& program, int workers, int capacity, uint64_t maxFrames);
void StopVerifierPool();

// Verifies the recording in a child: VERIFY_DONE with the run,
// VERIFY_BUSY at once when the queue is full, VERIFY_FAILED when the child
// died on it.
int VerifyInPool(const std::string& text, VerifiedRun* run);

// The children started so far, the first ones among them.
uint64_t VerifierStarts();
