// The board's command line, read into a plain record; every value is
// checked here, before anything is opened.
#include "hosts/board/options.h"

#include <stdlib.h>

// A decimal number in [low, high]; 0 when the text is not one.
static int ReadNumber(const std::string& text, uint64_t low, uint64_t high, uint64_t* value) {
  // Nineteen digits at most, 9999999999999999999, stay below 2^64, so v cannot wrap before the
  // range test. Signs and spaces fail as non-digits.
  if (text.empty() || text.size() > 19) return 0;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (uint64_t)(c - '0');
  }
  if (v < low || v > high) return 0;
  *value = v;
  return 1;
}

static int ReadListen(const std::string& text, BoardOptions* o) {
  // The last colon divides, so "[::1]:8190" gives the host "[::1]" and port 8190. Port 0 is
  // accepted and lets the system choose.
  size_t colon = text.rfind(':');
  uint64_t port;
  if (colon == std::string::npos || colon == 0 || !ReadNumber(text.substr(colon + 1), 0, 65535, &port))
    return 0;
  o->host = text.substr(0, colon);
  o->port = (int)port;
  return 1;
}

std::string SqlitePath(const std::string& db) {
  // "sqlite:" with nothing after it also gives an empty path, which ParseBoardOptions refuses.
  return db.compare(0, 7, "sqlite:") == 0 ? db.substr(7) : std::string();
}

int IsPostgresUri(const std::string& db) {
  return db.compare(0, 13, "postgresql://") == 0 || db.compare(0, 11, "postgres://") == 0;
}

// One option with its value; 0 with the message when either is wrong.
static int ReadOption(const std::string& name, const std::string& value, BoardOptions* o,
                      std::string* error) {
  // The int fields are read through n. After a bad value they are set to 0, but the caller stops
  // on the failure.
  uint64_t n = 0;
  int ok = 1;
  if (name == "--listen") ok = ReadListen(value, o);
  else if (name == "--db") o->db = value;
  else if (name == "--page") o->page = value;
  else if (name == "--secret-file") o->secretFile = value;
  else if (name == "--max-frames") ok = ReadNumber(value, 1, 100000000, &o->maxFrames);
  else if (name == "--max-bytes") ok = ReadNumber(value, 64, 64u << 20, &o->maxBytes);
  else if (name == "--uploads-per-minute") ok = ReadNumber(value, 0, 1000000, &n), o->uploadsPerMinute = (int)n;
  else if (name == "--workers") ok = ReadNumber(value, 1, 256, &n), o->workers = (int)n;
  else if (name == "--queue") ok = ReadNumber(value, 1, 100000, &n), o->queue = (int)n;
  else if (name == "--read-timeout") ok = ReadNumber(value, 1, 3600, &n), o->readTimeout = (int)n;
  else {
    *error = "unknown option " + name.substr(0, 40);
    return 0;
  }
  if (!ok) *error = "option " + name + ": bad value '" + value.substr(0, 40) + "'";
  return ok;
}

int ParseBoardOptions(int argc, char** argv, BoardOptions* o, std::string* error) {
  for (int i = 1; i < argc; i++) {
    std::string name = argv[i];
    // The one option without a value; the others take the next argument whatever it looks like.
    if (name == "--verify-worker") {
      o->verifyWorker = 1;
      continue;
    }
    if (i + 1 >= argc) {
      *error = name.compare(0, 2, "--") == 0 ? "option " + name + " needs a value"
                                              : "unknown option " + name.substr(0, 40);
      return 0;
    }
    if (!ReadOption(name, argv[++i], o, error)) return 0;
  }
  // A verifier process opens no database and needs no key, so the checks below do not apply to it.
  if (o->verifyWorker) return 1;
  if (o->db.empty()) o->db = "sqlite:korvanix-board.db";
  std::string path = SqlitePath(o->db);
  if (path.empty() && !IsPostgresUri(o->db)) {
    *error = "option --db: neither sqlite:PATH nor a postgresql:// URI";
    return 0;
  }
  // The default key file stands beside the SQLite file, and a PostgreSQL URI has no such place.
  // "sqlite:runs.db" leads to "runs.db.secret".
  if (o->secretFile.empty() && path.empty()) {
    *error = "option --secret-file is needed with PostgreSQL";
    return 0;
  }
  if (o->secretFile.empty()) o->secretFile = path + ".secret";
  return 1;
}
