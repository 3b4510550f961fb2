// The simulator's trace: one block of text per traced frame with the game's
// state and every record in play, formatted by hand for long runs.
#pragma once

#include <stdint.h>
#include <stdio.h>

// Writes frame k's trace block to out: one fwrite for any block of a game
// whose lists hold each record once, more for a longer one.
void WriteTraceBlock(FILE* out, uint64_t k);

// Writes a field of the trace at p: a blank, then value in decimal with a
// '-' when negative. Returns the end; p needs room for 24 characters, of
// which at most 21 are the field's (no terminator).
char* FormatTraceField(char* p, int64_t value);
