// Where the board keeps its runs: an SQLite file (WAL, every commit synced)
// or a PostgreSQL database that several boards may share. The schema is
// the board's own: made, and upgraded, by the version it keeps in the
// database.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

struct StoredRun {
  int64_t id = 0;
  std::string name;
  int32_t score = 0, level = 0, fieldSize = 0;
  uint64_t frames = 0;
  uint32_t seed = 0;
  std::string daily;  // YYYY-MM-DD, or "" for none
};

// The runs of one board: a field size's, or a day's when daily is set.
struct RunQuery {
  int32_t fieldSize = 0;
  std::string daily;
  int64_t limit = 100, offset = 0;
};

enum { STORE_FOUND = 1, STORE_MISSING = 0, STORE_ERROR = -1 };

// Opens "sqlite:PATH" or a postgresql:// URI and brings its schema up to
// date: 0 with a one-line message when it cannot.
int OpenStore(const std::string& db, std::string* error);
void CloseStore();

// The schema version the database holds now.
int StoreSchemaVersion();

int FindRunByDigest(const std::string& sha256, StoredRun* run);
int FindRun(int64_t id, StoredRun* run);
int FindRecording(int64_t id, std::string* text);

// Stores the run, durably once it returns: STORE_FOUND when it was new
// (run->id set), STORE_MISSING when a run of the same digest was there
// (run is then that one), STORE_ERROR.
int InsertRun(StoredRun* run, const std::string& sha256, const std::string& client,
              int64_t submittedMs, const std::string& recording);

// The runs stored from the client address since the time (ms), or -1.
int64_t CountUploadsSince(const std::string& client, int64_t sinceMs);

int ListRuns(const RunQuery& query, std::vector<StoredRun>* runs);
