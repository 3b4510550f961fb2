// The board's HTTP interface. Built with exceptions, as cpp-httplib needs;
// nothing of the board's own throws.
#include "hosts/board/http.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <httplib.h>

#include "hosts/board/store.h"
#include "hosts/board/text.h"
#include "hosts/board/verifier_pool.h"
#include "hosts/board/verify.h"

// Answers the board's HTTP requests: JSON for runs and recordings, an HTML score page, and the
// game's files under /play/. ServeBoard sets the shared options and key, binds, and lets Route
// attach the handlers, which read those two from the library's threads. An upload goes from
// Upload's cheap checks through the store's digest lookup and rate count to Verify, which has it
// replayed in the verifier pool and inserts the run. StopServing, called from another thread,
// meets ServeBoard through the two atomics.
static const BoardOptions* options;
// A copy, unlike options, which points at the caller's record: that record must outlive the
// serving.
static uint8_t key[SECRET_SIZE];
static std::atomic<httplib::Server*> serving{nullptr};
static std::atomic<int> stopAsked{0};

static const char boardPolicy[] = "default-src 'self'";
static const char pagePolicy[] = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'";

static void Json(httplib::Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_content(body, "application/json");
}

static void Error(httplib::Response& res, int status, const std::string& message) {
  Json(res, status, JsonError(message));
}

// Wall-clock milliseconds, the unit of submitted_ms: 1700000000 s and 250000000 ns give
// 1700000000250. The cast comes first so that the product is 64-bit.
static int64_t NowMs() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return (int64_t)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// ---- Numbers in a query

// A decimal number in [low, high] from the query's parameter, or fallback
// when it is absent: 0 when it is there but not such a number.
static int QueryNumber(const httplib::Request& req, const char* name, int64_t low, int64_t high,
                       int64_t fallback, int64_t* value) {
  if (!req.has_param(name)) {
    *value = fallback;
    return 1;
  }
  std::string text = req.get_param_value(name);
  // A minus counts as a sign only with something after it: "-5" is checked from index 1, while "-"
  // alone is checked from 0 and fails as a non-digit.
  size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
  // Twelve characters at most keep atoll far from overflow, so the range test below sees the true
  // number.
  if (text.size() <= i || text.size() > 12) return 0;
  for (size_t j = i; j < text.size(); j++)
    if (text[j] < '0' || text[j] > '9') return 0;
  int64_t v = atoll(text.c_str());
  if (v < low || v > high) return 0;
  *value = v;
  return 1;
}

// A run's ID: a decimal number of at most 18 digits, not beginning with 0.
static int RunId(const std::string& text, int64_t* id) {
  // Eighteen digits fit in an int64_t. With leading zeros refused, "7" names a run but "07" does
  // not, so a run has one spelling.
  if (text.empty() || text.size() > 18 || text[0] == '0') return 0;
  for (char c : text)
    if (c < '0' || c > '9') return 0;
  *id = atoll(text.c_str());
  return 1;
}

// ---- The API

static void Daily(const httplib::Request&, httplib::Response& res) {
  // The date is taken once, so the date and seed in the answer agree even when midnight passes in
  // between.
  std::string today = UtcDate(time(nullptr));
  Json(res, 200, "{\"date\": \"" + today + "\", \"seed\": " + std::to_string(DailySeed(key, today)) + "}");
}

static void List(const httplib::Request& req, httplib::Response& res) {
  RunQuery q;
  int64_t field, limit, offset;
  if (!QueryNumber(req, "field_size", -8, 8, 0, &field)) return Error(res, 400, "field_size must be a number from -8 to 8");
  if (!QueryNumber(req, "limit", 0, 1000, 100, &limit)) return Error(res, 400, "limit must be a number from 0 to 1000");
  if (!QueryNumber(req, "offset", 0, 1000000000000, 0, &offset)) return Error(res, 400, "offset must be a number from 0");
  q.fieldSize = (int32_t)field, q.limit = limit, q.offset = offset;
  if (req.has_param("daily")) {
    // A daily that is present but empty must fail here: ListRuns takes an empty daily to mean a
    // listing by field size. With a valid day, ListRuns leaves field_size out of the selection.
    q.daily = req.get_param_value("daily");
    if (!ValidDate(q.daily)) return Error(res, 400, "daily must be a date written YYYY-MM-DD");
  }
  std::vector<StoredRun> runs;
  if (ListRuns(q, &runs) == STORE_ERROR) return Error(res, 500, "the database did not answer");
  Json(res, 200, RunsJson(runs));
}

static void Show(const httplib::Request& req, httplib::Response& res) {
  int64_t id;
  StoredRun run;
  // A malformed ID never reaches the store and gets the same 404 as an unknown one. id and run are
  // used only after a find, since neither need be set before it.
  int found = RunId(req.matches[1], &id) ? FindRun(id, &run) : STORE_MISSING;
  if (found == STORE_ERROR) return Error(res, 500, "the database did not answer");
  if (found == STORE_MISSING) return Error(res, 404, "no such run");
  Json(res, 200, RunJson(run));
}

static void Recording(const httplib::Request& req, httplib::Response& res) {
  int64_t id;
  std::string text;
  int found = RunId(req.matches[1], &id) ? FindRecording(id, &text) : STORE_MISSING;
  if (found == STORE_ERROR) return Error(res, 500, "the database did not answer");
  if (found == STORE_MISSING) return Error(res, 404, "no such run");
  res.set_header("Content-Disposition", "attachment; filename=\"korvanix-run-" + std::to_string(id) + ".txt\"");
  res.set_content(text, "text/plain; charset=us-ascii");
}

// The recording replayed and its run stored: the answer's status, with the
// run or the error's message.
static int Verify(const std::string& text, const std::string& name, const std::string& client,
                  const std::string& sha, StoredRun* run, std::string* message) {
  VerifiedRun verified;
  int status = VerifyInPool(text, &verified);
  // The comma sets the message first and then returns the status; the same form is used for each
  // failure below.
  if (status == VERIFY_BUSY) return *message = "the board is busy: try again in a moment", 503;
  if (status == VERIFY_FAILED) return *message = "the recording could not be verified", 500;
  if (!verified.ok) return *message = verified.message, 400;
  run->name = name;
  run->score = verified.score, run->level = verified.level, run->frames = verified.frames;
  run->fieldSize = verified.fieldSize, run->seed = verified.seed;
  run->daily = DailyOfSeed(key, verified.seed, time(nullptr));
  // STORE_FOUND means this call added the row (201). STORE_MISSING means the same recording was
  // stored by another request since Upload's lookup; run then holds that earlier run, name
  // included, and the answer is 200.
  int stored = InsertRun(run, sha, client, NowMs(), text);
  if (stored == STORE_ERROR) return *message = "the run could not be stored", 500;
  return stored == STORE_FOUND ? 201 : 200;
}

// The checks in their order: size (413), name, text (400), the same
// recording again (200), the client's rate (429), then the replay.
static void Upload(const httplib::Request& req, httplib::Response& res) {
  int form = req.is_multipart_form_data();
  if (form && !req.has_file("recording")) return Error(res, 400, "the form has no recording field");
  // The two branches differ in kind, so the conditional makes a string of its own, which the
  // reference keeps alive until the function returns.
  const std::string& text = form ? req.get_file_value("recording").content : req.body;
  std::string name = form ? req.get_file_value("name").content : req.get_param_value("name");
  if (text.size() > options->maxBytes)
    return Error(res, 413, "the recording is larger than " + std::to_string(options->maxBytes) + " bytes");
  if (!ValidName(name))
    return Error(res, 400, "a name is 1 to 16 of A-Z, a-z, 0-9, space, '-', '_' and '.', with no space at either end");
  char why[VERIFY_MESSAGE_SIZE];
  if (!PrecheckRecording(text.data(), text.size(), options->maxFrames, why, sizeof why))
    return Error(res, 400, why);
  std::string sha = Sha256Hex(text.data(), text.size());
  StoredRun run;
  // Looked up before the rate is counted, so sending a known recording again is answered with its
  // stored run even by a client at its limit.
  int found = FindRunByDigest(sha, &run);
  if (found == STORE_FOUND) return Json(res, 200, RunJson(run));
  // A failed lookup skips the count and shares its -1, so both database failures give the 500
  // below. The window slides: it is the last 60000 ms, not a clock minute.
  int64_t recent = found == STORE_ERROR ? -1 : CountUploadsSince(req.remote_addr, NowMs() - 60000);
  if (recent < 0) return Error(res, 500, "the database did not answer");
  // With a limit of 30, a client with 30 runs in the window is refused the next one. A limit of 0
  // refuses every new recording.
  if (recent >= options->uploadsPerMinute)
    return Error(res, 429, "at most " + std::to_string(options->uploadsPerMinute) +
                               " uploads a minute from one address: try again later");
  std::string message;
  int status = Verify(text, name, req.remote_addr, sha, &run, &message);
  if (status >= 400) return Error(res, status, message);
  Json(res, status, RunJson(run));
}

// ---- Pages

static void Board(const httplib::Request&, httplib::Response& res) {
  RunQuery daily, field;
  // The same date picks the runs and heads the page. The second query leaves daily unset and so
  // lists by field size, with RunQuery's defaults.
  daily.daily = UtcDate(time(nullptr));
  std::vector<StoredRun> dailyRuns, fieldRuns;
  if (ListRuns(daily, &dailyRuns) == STORE_ERROR || ListRuns(field, &fieldRuns) == STORE_ERROR)
    return Error(res, 500, "the database did not answer");
  res.set_content(BoardPage(daily.daily, dailyRuns, fieldRuns), "text/html; charset=utf-8");
}

struct FileType {
  const char* extension;
  const char* type;
};

static const FileType fileTypes[] = {
  {".html", "text/html; charset=utf-8"}, {".js", "text/javascript; charset=utf-8"},
  {".wasm", "application/wasm"}, {".png", "image/png"}, {".txt", "text/plain; charset=utf-8"},
  {".webmanifest", "application/manifest+json"}, {".json", "application/json"},
  {".css", "text/css; charset=utf-8"}, {".ico", "image/x-icon"}, {".svg", "image/svg+xml"},
};

static const char* TypeOf(const std::string& name) {
  for (const FileType& t : fileTypes) {
    size_t n = strlen(t.extension);
    // The dot is part of the comparison, so the table's order does not matter: "a.json" ends in
    // "son", not ".js", and goes on to its own entry.
    if (name.size() >= n && name.compare(name.size() - n, n, t.extension) == 0) return t.type;
  }
  return "application/octet-stream";
}

static int Hidden(const std::string& name) {
  return name[0] == '.' || name.find("/.") != std::string::npos;
}

// The bytes of the page folder's regular file at name: only a real path
// inside the folder, no part of it beginning with a dot, never a pipe or a
// device (looked at again once open, without waiting on it).
static int ReadPageFile(const std::string& name, std::string* bytes) {
  char top[PATH_MAX], real[PATH_MAX];
  // The folder is resolved too, since the prefix test below compares two real paths; a folder
  // reached through a symbolic link would otherwise never match.
  if (!realpath(options->page.c_str(), top)) return 0;
  std::string path = std::string(top) + "/" + name;
  if (!realpath(path.c_str(), real)) return 0;
  std::string inside = real;
  size_t n = strlen(top);
  // The character after the prefix must be a slash: with the folder /srv/page, the path
  // /srv/page2/x shares the first 9 characters but has '2' there. Hidden runs again on the
  // resolved path because a link with a plain name may lead to a dot file.
  if (inside.compare(0, n, top) != 0 || inside.size() <= n + 1 || inside[n] != '/' ||
      Hidden(inside.substr(n + 1)))
    return 0;
  // O_NONBLOCK keeps the open from waiting on a pipe with no writer, and O_NOFOLLOW refuses a last
  // component that has become a link since realpath.
  int fd = open(real, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  struct stat st;
  if (fd < 0) return 0;
  int ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    bytes->resize((size_t)st.st_size);
    // A read shorter than the size from fstat counts as failure, so a partly read file is not
    // served. An empty file succeeds with no bytes.
    ok = read(fd, &(*bytes)[0], bytes->size()) == (ssize_t)bytes->size();
  }
  close(fd);
  return ok;
}

static void PlayFile(const httplib::Request& req, httplib::Response& res) {
  // Set before any return, so the error answers under /play/ carry this policy too.
  res.set_header("Content-Security-Policy", pagePolicy);
  std::string name = req.matches[1];
  // realpath stops at a NUL while TypeOf looks at the whole string, so the file opened and the
  // type sent could differ.
  if (name.find('\0') != std::string::npos) return Error(res, 400, "a name cannot hold a NUL");
  // "" becomes "index.html" and "a/" becomes "a/index.html"; "a" without the slash, if a folder,
  // is not a regular file and gets 404.
  if (name.empty() || name.back() == '/') name += "index.html";
  std::string bytes;
  if (options->page.empty() || Hidden(name) || !ReadPageFile(name, &bytes))
    return Error(res, 404, "not found");
  res.set_header("Cache-Control", "no-cache");
  res.set_content(bytes, TypeOf(name));
}

// ---- The server

static const char* StatusMessage(int status) {
  switch (status) {
    case 400: return "bad request";
    case 404: return "not found";
    case 405: return "method not allowed";
    case 413: return "the body is too large";
    case 414: return "the address is too long";
  }
  return "the request could not be answered";
}

static void Route(httplib::Server& s) {
  s.Get("/api/health", [](const httplib::Request&, httplib::Response& res) { Json(res, 200, "{\"ok\": true}"); });
  s.Get("/api/daily", Daily);
  s.Get("/api/runs", List);
  s.Post("/api/runs", Upload);
  s.Get("/api/runs/([^/]*)", Show);
  s.Get("/api/runs/([^/]*)/recording", Recording);
  s.Get("/", Board);
  // The final slash matters to the browser: relative links in the page resolve under /play/ only
  // with it.
  s.Get("/play", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/play/"); });
  s.Get("/play/(.*)", PlayFile);
  s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // Handlers that failed through Error already have a body, which must stay; this fills in
    // answers the library made itself, such as an unknown path.
    if (res.body.empty()) Error(res, res.status, StatusMessage(res.status));
  });
  s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    Error(res, 500, "the request could not be answered");
  });
  s.set_default_headers({{"X-Content-Type-Options", "nosniff"}, {"Content-Security-Policy", boardPolicy}});
}

// The answer's headers, whatever made it: a policy of its own under /play/
// replaces the board's.
static void OneHeaderEach(httplib::Response& res) {
  auto range = res.headers.equal_range("Content-Security-Policy");
  // The headers are a multimap, so PlayFile's policy joins the default one instead of replacing
  // it. The last is kept.
  if (std::distance(range.first, range.second) < 2) return;
  // Copied before the erase, which destroys the entry it is read from.
  std::string last = std::prev(range.second)->second;
  res.headers.erase("Content-Security-Policy");
  res.headers.emplace("Content-Security-Policy", last);
}

int ServeBoard(const BoardOptions& o, const uint8_t secret[SECRET_SIZE]) {
  options = &o;
  memcpy(key, secret, SECRET_SIZE);
  httplib::Server server;
  // An upload holds its thread while it waits for a verifier, so there are threads for the workers
  // and the queue and 16 more for other requests: 4 workers and a queue of 16 give 36.
  size_t threads = (size_t)(o.workers + o.queue + 16);
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  server.set_read_timeout(o.readTimeout, 0);
  server.set_write_timeout(10, 0);
  server.set_keep_alive_timeout(2);
  // The extra 64 KiB leaves room for the form's framing and the name, so a recording slightly over
  // maxBytes still reaches Upload and gets its exact message.
  server.set_payload_max_length(o.maxBytes + 65536);
  server.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) { OneHeaderEach(res); });
  Route(server);
  std::string host = o.host;
  // The socket call wants an IPv6 address bare: "[::1]" becomes "::1", and the brackets are put
  // back for the printed address.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  int port = o.port;
  if (port == 0) port = server.bind_to_any_port(host);
  else if (!server.bind_to_port(host, port)) port = -1;
  if (port <= 0) {
    fprintf(stderr, "korvanix-board: cannot listen on %s:%d\n", o.host.c_str(), o.port);
    return 2;
  }
  std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  printf("listening on http://%s:%d/\n", shown.c_str(), port);
  // Standard output to a pipe or file is buffered, and the next call blocks, so without the flush
  // a waiting parent process would not see the line.
  fflush(stdout);
  serving = &server;
  // Covers a stop asked for before serving was set, when StopServing found no server to stop.
  if (!stopAsked) server.listen_after_bind();
  serving = nullptr;
  return 0;
}

void StopServing() {
  // Set before serving is read, the reverse of ServeBoard's order, so at least one side sees the
  // other.
  stopAsked = 1;
  httplib::Server* s = serving;
  if (s) s->stop();
}
