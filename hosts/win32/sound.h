// The Windows program's sound output: the multimedia wave output opened at
// start-up and closed at exit. Between the two the frames' hand-overs
// (display/platform.h PlayFrameSounds) keep it fed from the shared mixer.
#pragma once

// Makes the mixer's effects and opens the wave output with its buffers.
// A machine without a wave output it can open leaves the game silent; that
// is said once, to the debugger (OutputDebugString), never in a box.
void OpenSoundOutput();

// Drops what is still queued and closes the wave output; harmless when it
// never opened.
void CloseSoundOutput();

// Whether the wave output is open (for the tests).
int SoundOutputIsOpen();
