// The run store on SQLite or PostgreSQL: the same statements on both
// (written with $1, $2, … and given to SQLite as ?1, ?2, …), a few
// connections shared by the request threads, and the schema's steps in a
// table by version.
#include "hosts/board/store.h"

#include <stdlib.h>

#include <condition_variable>
#include <mutex>

#include <libpq-fe.h>
#include <sqlite3.h>

#include "hosts/board/options.h"

// Stores verified runs with their recordings and answers the board's lookups, listings and upload
// counts. OpenStore picks the database, fills a fixed set of connections and upgrades the schema
// on the first; it must succeed before the other calls, since Take waits for an idle connection. A
// call takes a connection, sends its SQL through Query, gives the connection back and turns the
// rows, held as text whichever the database, into its result. CloseStore ends the connections that
// are idle, so it belongs after the last request.
typedef std::vector<std::string> Row;

// At most one of the two is set, and Query chooses the database by it. Copies share the handle, so
// whoever took a connection is its one user until Give.
struct Connection {
  sqlite3* lite = nullptr;
  PGconn* pg = nullptr;
};

enum { CONNECTIONS = 8 };

static int postgres;
static std::string address;
// Guarded by lock once requests run; a connection in use is not in it.
static std::vector<Connection> idle;
static int open_;
static std::mutex lock;
static std::condition_variable freed;

// ---- The schema, step by step: step n brings version n-1 to n

struct SchemaStep {
  const char* sqlite;
  const char* postgres;
};

// A step's place in the table is its version, so a change to the schema goes at the end: databases
// already past a step never run it again. PostgreSQL's INTEGER has 32 signed bits, so seeds, which
// reach 4294967295, are BIGINT there.
static const SchemaStep schemaSteps[] = {
  {"CREATE TABLE runs (id INTEGER PRIMARY KEY AUTOINCREMENT, sha256 TEXT NOT NULL UNIQUE,"
   " name TEXT NOT NULL, score INTEGER NOT NULL, level INTEGER NOT NULL, frames INTEGER NOT NULL,"
   " field_size INTEGER NOT NULL, seed INTEGER NOT NULL, daily TEXT, client TEXT NOT NULL,"
   " submitted_ms INTEGER NOT NULL, recording TEXT NOT NULL)",
   "CREATE TABLE runs (id BIGSERIAL PRIMARY KEY, sha256 TEXT NOT NULL UNIQUE,"
   " name TEXT NOT NULL, score INTEGER NOT NULL, level INTEGER NOT NULL, frames BIGINT NOT NULL,"
   " field_size INTEGER NOT NULL, seed BIGINT NOT NULL, daily TEXT, client TEXT NOT NULL,"
   " submitted_ms BIGINT NOT NULL, recording TEXT NOT NULL)"},
  {"CREATE INDEX runs_by_field ON runs (field_size, score DESC, id)",
   "CREATE INDEX runs_by_field ON runs (field_size, score DESC, id)"},
  {"CREATE INDEX runs_by_day ON runs (daily, score DESC, id)",
   "CREATE INDEX runs_by_day ON runs (daily, score DESC, id)"},
  {"CREATE INDEX runs_by_client ON runs (client, submitted_ms)",
   "CREATE INDEX runs_by_client ON runs (client, submitted_ms)"},
};
static const int schemaVersion = sizeof schemaSteps / sizeof schemaSteps[0];

// ---- One statement on one connection

static std::string ForSqlite(const char* sql) {
  // Every '$' is changed, even inside a quoted literal, so a statement may use it only for
  // parameters. The values are bound separately and keep theirs.
  std::string text = sql;
  for (char& c : text)
    if (c == '$') c = '?';
  return text;
}

static int SqliteQuery(sqlite3* db, const char* sql, const Row& params, std::vector<Row>* rows) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, ForSqlite(sql).c_str(), -1, &statement, nullptr) != SQLITE_OK) return 0;
  // Parameters count from 1. All are bound as text; compared with or stored in an INTEGER column,
  // SQLite turns "12" into 12.
  for (size_t i = 0; i < params.size(); i++)
    sqlite3_bind_text(statement, (int)i + 1, params[i].data(), (int)params[i].size(), SQLITE_TRANSIENT);
  int step;
  while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
    if (!rows) continue;
    Row row;
    for (int c = 0; c < sqlite3_column_count(statement); c++) {
      const unsigned char* text = sqlite3_column_text(statement, c);
      // A NULL column becomes an empty string, which is how a run without a day reads back as
      // daily "".
      row.push_back(text ? std::string((const char*)text, (size_t)sqlite3_column_bytes(statement, c))
                         : std::string());
    }
    rows->push_back(row);
  }
  sqlite3_finalize(statement);
  // The loop also ends on an error or a lock held too long, so only SQLITE_DONE is success.
  return step == SQLITE_DONE;
}

static int PostgresQuery(PGconn* db, const char* sql, const Row& params, std::vector<Row>* rows) {
  std::vector<const char*> values;
  // These pointers borrow the strings in params, which outlive the call.
  for (const std::string& p : params) values.push_back(p.c_str());
  PGresult* result = PQexecParams(db, sql, (int)params.size(), nullptr, values.data(), nullptr,
                                  nullptr, 0);
  ExecStatusType status = PQresultStatus(result);
  int ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
  for (int r = 0; ok && rows && r < PQntuples(result); r++) {
    Row row;
    // PQgetvalue gives an empty string for NULL, the same as the SQLite side.
    for (int c = 0; c < PQnfields(result); c++) row.push_back(PQgetvalue(result, r, c));
    rows->push_back(row);
  }
  PQclear(result);
  return ok;
}

static int Query(Connection* c, const char* sql, const Row& params = Row(),
                 std::vector<Row>* rows = nullptr) {
  return c->lite ? SqliteQuery(c->lite, sql, params, rows) : PostgresQuery(c->pg, sql, params, rows);
}

// ---- Connections

static int Connect(Connection* c, std::string* error) {
  if (postgres) {
    c->pg = PQconnectdb(address.c_str());
    if (PQstatus(c->pg) == CONNECTION_OK) return 1;
    *error = PQerrorMessage(c->pg);
    // libpq hands back an object even when connecting failed, and it must be freed; its message is
    // copied first because it belongs to that object.
    PQfinish(c->pg);
    c->pg = nullptr;
    return 0;
  }
  if (sqlite3_open_v2(address.c_str(), &c->lite, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                      SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
      sqlite3_busy_timeout(c->lite, 10000) == SQLITE_OK &&
      Query(c, "PRAGMA journal_mode=WAL", Row(), nullptr) && Query(c, "PRAGMA synchronous=FULL"))
    return 1;
  *error = c->lite ? sqlite3_errmsg(c->lite) : "out of memory";
  sqlite3_close(c->lite);
  c->lite = nullptr;
  return 0;
}

static void Disconnect(Connection* c) {
  if (c->lite) sqlite3_close(c->lite);
  if (c->pg) PQfinish(c->pg);
  *c = Connection();
}

// A connection for one request; a PostgreSQL one that was lost is made
// again.
static Connection Take() {
  std::unique_lock<std::mutex> hold(lock);
  // Waits without a limit while all 8 connections are out, so a function must give its own back
  // before calling another that takes one.
  freed.wait(hold, [] { return !idle.empty(); });
  Connection c = idle.back();
  idle.pop_back();
  // Unlocked first because PQreset may take network time and would hold up the other threads. If
  // it fails, the query fails too, and the next Take of this connection tries again.
  hold.unlock();
  if (c.pg && PQstatus(c.pg) != CONNECTION_OK) PQreset(c.pg);
  return c;
}

static void Give(Connection c) {
  std::lock_guard<std::mutex> hold(lock);
  idle.push_back(c);
  freed.notify_one();
}

// ---- The schema

static int CurrentVersion(Connection* c) {
  std::vector<Row> rows;
  // -1 stands for a failed query and for an empty table alike; Upgrade meets the empty table when
  // it has just been created.
  if (!Query(c, "SELECT version FROM schema_version", Row(), &rows) || rows.empty()) return -1;
  return atoi(rows[0][0].c_str());
}

// Brings the schema to this board's version in one transaction (held
// against other boards starting at the same moment).
static int Upgrade(Connection* c, std::string* error) {
  // The lock comes before the version is read, so a second board waits and then sees the finished
  // schema. BEGIN IMMEDIATE takes SQLite's write lock at once; the advisory lock is released when
  // the transaction ends.
  int ok = Query(c, postgres ? "BEGIN" : "BEGIN IMMEDIATE") &&
           (!postgres || Query(c, "SELECT pg_advisory_xact_lock(2025061201)")) &&
           Query(c, "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
  int version = ok ? CurrentVersion(c) : -1;
  if (ok && version < 0) ok = Query(c, "INSERT INTO schema_version (version) VALUES (0)"), version = 0;
  if (ok && version > schemaVersion) {
    *error = "the database's schema (version " + std::to_string(version) + ") is newer than this board's";
    Query(c, "ROLLBACK");
    return 0;
  }
  // Version 2 runs schemaSteps[2], the third step, and records 3. Both databases roll back schema
  // changes too, so a failure leaves the old version whole.
  for (; ok && version < schemaVersion; version++) {
    const SchemaStep& step = schemaSteps[version];
    ok = Query(c, postgres ? step.postgres : step.sqlite) &&
         Query(c, "UPDATE schema_version SET version = $1", {std::to_string(version + 1)});
  }
  if (ok && Query(c, "COMMIT")) return 1;
  *error = "cannot make the database's schema";
  Query(c, "ROLLBACK");
  return 0;
}

int OpenStore(const std::string& db, std::string* error) {
  postgres = IsPostgresUri(db);
  address = postgres ? db : SqlitePath(db);
  std::string why;
  for (int i = 0; i < CONNECTIONS; i++) {
    Connection c;
    if (!Connect(&c, &why)) {
      // Driver messages can span lines, and the caller prints one line.
      for (char& c : why)
        if (c == '\n' || c == '\t') c = ' ';
      while (!why.empty() && why.back() == ' ') why.pop_back();
      *error = "cannot open the database: " + why;
      CloseStore();
      return 0;
    }
    // Put among the idle ones before the upgrade, so that CloseStore also ends this connection
    // when the upgrade fails.
    idle.push_back(c);
    if (i == 0 && !Upgrade(&c, error)) {
      CloseStore();
      return 0;
    }
  }
  open_ = 1;
  return 1;
}

void CloseStore() {
  for (Connection& c : idle) Disconnect(&c);
  idle.clear();
  open_ = 0;
}

int StoreSchemaVersion() {
  Connection c = Take();
  int version = CurrentVersion(&c);
  Give(c);
  return version;
}

// ---- Runs

static const char runColumns[] = "id, name, score, level, frames, field_size, seed, daily";

static StoredRun RunOfRow(const Row& r) {
  StoredRun run;
  // The indexes follow the order of runColumns; a change to one needs the same change in the
  // other.
  run.id = atoll(r[0].c_str());
  run.name = r[1];
  run.score = atoi(r[2].c_str());
  run.level = atoi(r[3].c_str());
  run.frames = strtoull(r[4].c_str(), nullptr, 10);
  run.fieldSize = atoi(r[5].c_str());
  // A seed above 2147483647 does not fit atoi's int, so it is read as 64 bits and narrowed.
  run.seed = (uint32_t)strtoull(r[6].c_str(), nullptr, 10);
  run.daily = r[7];
  return run;
}

// The runs a statement selects (runColumns first).
static int SelectRuns(const std::string& sql, const Row& params, std::vector<StoredRun>* runs) {
  Connection c = Take();
  std::vector<Row> rows;
  int ok = Query(&c, sql.c_str(), params, &rows);
  Give(c);
  if (!ok) return STORE_ERROR;
  for (const Row& r : rows) runs->push_back(RunOfRow(r));
  return rows.empty() ? STORE_MISSING : STORE_FOUND;
}

static int SelectRun(const std::string& where, const std::string& value, StoredRun* run) {
  std::vector<StoredRun> runs;
  int found = SelectRuns(std::string("SELECT ") + runColumns + " FROM runs WHERE " + where, {value}, &runs);
  // id and sha256 are unique, so there is at most one row; run is untouched unless one was found.
  if (found == STORE_FOUND) *run = runs[0];
  return found;
}

int FindRunByDigest(const std::string& sha256, StoredRun* run) {
  return SelectRun("sha256 = $1", sha256, run);
}

int FindRun(int64_t id, StoredRun* run) { return SelectRun("id = $1", std::to_string(id), run); }

int FindRecording(int64_t id, std::string* text) {
  Connection c = Take();
  std::vector<Row> rows;
  int ok = Query(&c, "SELECT recording FROM runs WHERE id = $1", {std::to_string(id)}, &rows);
  Give(c);
  if (!ok) return STORE_ERROR;
  if (rows.empty()) return STORE_MISSING;
  *text = rows[0][0];
  return STORE_FOUND;
}

int InsertRun(StoredRun* run, const std::string& sha256, const std::string& client,
              int64_t submittedMs, const std::string& recording) {
  Connection c = Take();
  std::vector<Row> rows;
  // A daily of NULL is bound as no text at all.
  const char* sql = run->daily.empty()
      ? "INSERT INTO runs (sha256, name, score, level, frames, field_size, seed, client, submitted_ms,"
        " recording) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10) ON CONFLICT (sha256) DO NOTHING RETURNING id"
      : "INSERT INTO runs (sha256, name, score, level, frames, field_size, seed, client, submitted_ms,"
        " recording, daily) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)"
        " ON CONFLICT (sha256) DO NOTHING RETURNING id";
  Row params = {sha256, run->name, std::to_string(run->score), std::to_string(run->level),
                std::to_string(run->frames), std::to_string(run->fieldSize),
                std::to_string(run->seed), client, std::to_string(submittedMs), recording};
  // Goes last to match $11 in the longer statement; the shorter one omits the column, which leaves
  // it NULL.
  if (!run->daily.empty()) params.push_back(run->daily);
  int ok = Query(&c, sql, params, &rows);
  // Given back before FindRunByDigest below takes a connection of its own.
  Give(c);
  if (!ok) return STORE_ERROR;
  // RETURNING gives a row only when the insert happened; on a digest already stored, DO NOTHING
  // leaves the result empty.
  if (!rows.empty()) {
    run->id = atoll(rows[0][0].c_str());
    return STORE_FOUND;
  }
  // The digest was there already: run is overwritten with the stored run, and STORE_MISSING tells
  // the caller that nothing was added.
  return FindRunByDigest(sha256, run) == STORE_FOUND ? STORE_MISSING : STORE_ERROR;
}

int64_t CountUploadsSince(const std::string& client, int64_t sinceMs) {
  Connection c = Take();
  std::vector<Row> rows;
  int ok = Query(&c, "SELECT COUNT(*) FROM runs WHERE client = $1 AND submitted_ms > $2",
                 {client, std::to_string(sinceMs)}, &rows);
  Give(c);
  // -1 keeps a failed query apart from a client with no runs, which gives 0.
  return ok && !rows.empty() ? atoll(rows[0][0].c_str()) : -1;
}

int ListRuns(const RunQuery& q, std::vector<StoredRun>* runs) {
  // Equal scores are ordered by id, so the run stored earlier ranks higher and pages split by
  // OFFSET keep a fixed order.
  std::string sql = std::string("SELECT ") + runColumns + " FROM runs WHERE " +
                    (q.daily.empty() ? "field_size = $1" : "daily = $1") +
                    " ORDER BY score DESC, id LIMIT $2 OFFSET $3";
  Row params = {q.daily.empty() ? std::to_string(q.fieldSize) : q.daily, std::to_string(q.limit),
                std::to_string(q.offset)};
  // An empty list is a proper answer here, so STORE_MISSING becomes STORE_FOUND.
  return SelectRuns(sql, params, runs) == STORE_ERROR ? STORE_ERROR : STORE_FOUND;
}
