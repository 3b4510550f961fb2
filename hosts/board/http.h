// The board's HTTP interface on cpp-httplib: the API, the board's page, the
// game's page under /play/, and the upload's way from the body through the
// limits, the store and a verifier to its answer.
#pragma once

#include <stdint.h>

#include "hosts/board/daily.h"
#include "hosts/board/options.h"

// Binds, says "listening on http://HOST:PORT/" and answers until
// StopServing; returns the exit status (2 when it cannot bind).
int ServeBoard(const BoardOptions& options, const uint8_t secret[SECRET_SIZE]);

// Stops accepting; the requests in progress are finished. Safe from any
// thread.
void StopServing();
