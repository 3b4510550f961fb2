// The board's command line: where it listens, its database, the page it
// serves, the daily seeds' key, and its limits.
#pragma once

#include <stdint.h>

#include <string>

struct BoardOptions {
  std::string host = "127.0.0.1";
  int port = 8190;
  std::string db;           // "sqlite:PATH" or "postgresql://..."
  std::string page;         // the game's page folder, served under /play/
  std::string secretFile;
  uint64_t maxFrames = 288000;
  uint64_t maxBytes = 4194304;
  int uploadsPerMinute = 30;
  int workers = 0;          // verifier processes; 0: one a core
  int queue = 0;            // uploads waiting for a verifier; 0: four a worker
  int readTimeout = 5;      // seconds a client may keep the board waiting for its bytes
  int verifyWorker = 0;     // the hidden mode of a verifier process
};

// Parses the options; 0 with a one-line message on a bad one. The secret
// file defaults to PATH.secret beside an SQLite file PATH.
int ParseBoardOptions(int argc, char** argv, BoardOptions* options, std::string* error);

// "sqlite:PATH" gives PATH; anything else an empty text.
std::string SqlitePath(const std::string& db);
int IsPostgresUri(const std::string& db);
