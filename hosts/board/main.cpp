// korvanix-board: the score board that believes only recordings. It
// replays every upload with the game's own code in a verifier process (the
// same program started with --verify-worker) and stores the runs in SQLite
// or PostgreSQL. A bad option or an unusable database: one line on
// standard error and exit status 2; SIGTERM and SIGINT end it with 0 once
// the requests in progress are answered.
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <thread>

#include "hosts/board/daily.h"
#include "hosts/board/http.h"
#include "hosts/board/options.h"
#include "hosts/board/store.h"
#include "hosts/board/verifier_pool.h"

static int Fail(const std::string& message) {
  fprintf(stderr, "korvanix-board: %s\n", message.c_str());
  return 2;
}

// The program's own file, for the verifier processes.
static std::string ThisProgram() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, (size_t)n) : std::string();
}

static void Defaults(BoardOptions* o) {
  long cores = sysconf(_SC_NPROCESSORS_ONLN);
  if (o->workers == 0) o->workers = cores > 0 ? (int)cores : 1;
  if (o->queue == 0) o->queue = 4 * o->workers;
}

int main(int argc, char** argv) {
  BoardOptions options;
  std::string error;
  if (!ParseBoardOptions(argc, argv, &options, &error)) return Fail(error);
  if (options.verifyWorker) return RunVerifyWorker(options.maxFrames);
  Defaults(&options);
  uint8_t secret[SECRET_SIZE];
  if (!LoadSecret(options.secretFile, secret, &error)) return Fail(error);
  if (!OpenStore(options.db, &error)) return Fail(error);

  // The stopping signals are taken by one thread of their own; every other
  // thread is started with them held back.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  std::thread waiter([stops] {
    int got = 0;
    sigwait(&stops, &got);
    StopServing();
  });
  waiter.detach();

  StartVerifierPool(ThisProgram(), options.workers, options.queue, options.maxFrames);
  int status = ServeBoard(options, secret);
  StopVerifierPool();
  CloseStore();
  return status;
}
