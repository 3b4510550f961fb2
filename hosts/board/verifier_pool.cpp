// The pool of verifier processes and the verifier's own loop.
#include "hosts/board/verifier_pool.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Hands recordings to child processes over pipes and holds both ends of that talk: RunVerifyWorker
// answers in the child, Ask puts the question in the parent. VerifyInPool queues a job and sleeps;
// a thread in Work takes it, starts a child if it has none, asks it, and wakes the caller through
// Finish. One mutex guards the queue, the stop flag and the count of starts, and one condition
// variable serves both workers and callers.
extern char** environ;

// ---- The verifier process

static int ReadRecording(FILE* in, std::string* text) {
  unsigned long long length;
  if (fscanf(in, "%llu", &length) != 1 || fgetc(in) != '\n' || length > (64u << 20)) return 0;
  text->resize(length);
  return fread(&(*text)[0], 1, length, in) == length;
}

int RunVerifyWorker(uint64_t maxFrames) {
  std::string text;
  while (ReadRecording(stdin, &text)) {
    VerifiedRun run = VerifyRecording(text.data(), text.size(), maxFrames);
    // The parent reads one line for each answer, so a line break inside the message would put
    // every later answer out of step.
    for (char* c = run.message; *c; c++)
      if (*c == '\n' || *c == '\r') *c = ' ';
    if (run.ok)
      printf("ok %d %d %llu %d %u\n", run.score, run.level, (unsigned long long)run.frames,
             run.fieldSize, run.seed);
    else
      printf("no %s\n", run.message);
    // Standard output is a pipe here and fully buffered: unflushed, the answer would stay in this
    // process while the parent waits for it.
    if (fflush(stdout) != 0) return 1;
  }
  return 0;
}

// ---- The pool

struct Child {
  pid_t pid = 0;
  FILE* toChild = nullptr;
  FILE* fromChild = nullptr;
};

struct Job {
  const std::string* text;
  VerifiedRun* run;
  int status;
  int done;
};

static std::mutex lock;
static std::condition_variable changed;
static std::deque<Job*> waiting;
static std::vector<std::thread> threads;
static size_t capacity;
static int stopping;
static std::string program;
static uint64_t maxFrames;
static uint64_t starts;

// The order matters: closing toChild ends the child's input, which lets its loop finish, and only
// then can waitpid return. The reset to pid 0 tells Work that a child must be started.
static void EndChild(Child* c) {
  if (c->toChild) fclose(c->toChild);
  if (c->fromChild) fclose(c->fromChild);
  if (c->pid > 0) waitpid(c->pid, nullptr, 0);
  *c = Child();
}

static int StartChild(Child* c) {
  int in[2], out[2];
  // Close-on-exec keeps these ends out of children started by other threads; a stray copy of the
  // write end would keep this child from seeing its input end. The dup2 copies on 0 and 1 stay
  // open.
  if (pipe2(in, O_CLOEXEC) != 0) return 0;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]), close(in[1]);
    return 0;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::string frames = std::to_string(maxFrames);
  char* argv[] = {(char*)program.c_str(), (char*)"--verify-worker", (char*)"--max-frames",
                  (char*)frames.c_str(), nullptr};
  // The child starts with no signal held back, as a program should.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  int failed = posix_spawn(&c->pid, program.c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // The child's ends are closed here so that its death shows as end of file in fgets or a failed
  // write.
  close(in[0]), close(out[1]);
  if (failed) {
    close(in[1]), close(out[0]);
    c->pid = 0;
    return 0;
  }
  c->toChild = fdopen(in[1], "w");
  c->fromChild = fdopen(out[0], "r");
  std::lock_guard<std::mutex> hold(lock);
  starts++;
  return 1;
}

// The child's answer into the run: 1, or 0 when it could not be had.
static int Ask(Child* c, const std::string& text, VerifiedRun* run) {
  if (fprintf(c->toChild, "%zu\n", text.size()) < 0 ||
      fwrite(text.data(), 1, text.size(), c->toChild) != text.size() || fflush(c->toChild) != 0)
    return 0;
  // Room for the longest refusal: 3 for the prefix, 199 of message and a line feed make 203 of the
  // 263 characters that fit.
  char line[VERIFY_MESSAGE_SIZE + 64];
  if (!fgets(line, sizeof line, c->fromChild)) return 0;
  line[strcspn(line, "\n")] = 0;
  *run = VerifiedRun();
  if (strncmp(line, "no ", 3) == 0) {
    snprintf(run->message, sizeof run->message, "%s", line + 3);
    return 1;
  }
  unsigned long long frames;
  if (sscanf(line, "ok %d %d %llu %d %u", &run->score, &run->level, &frames, &run->fieldSize,
             &run->seed) != 5)
    return 0;
  run->frames = frames;
  run->ok = 1;
  return 1;
}

static Job* NextJob() {
  std::unique_lock<std::mutex> hold(lock);
  changed.wait(hold, [] { return stopping || !waiting.empty(); });
  // Stopping alone does not end a worker: jobs already queued are still taken, so their callers
  // get an answer.
  if (waiting.empty()) return nullptr;
  Job* job = waiting.front();
  waiting.pop_front();
  return job;
}

// The job lives on its caller's stack and may be gone once the lock is released, so nothing may
// touch it afterwards. All are notified because a single wake-up could go to a thread waiting for
// something else.
static void Finish(Job* job, int status) {
  std::lock_guard<std::mutex> hold(lock);
  job->status = status;
  job->done = 1;
  changed.notify_all();
}

static void Work() {
  Child child;
  while (Job* job = NextJob()) {
    // The child is started at the first job, and again at the job after a failure; the failed job
    // itself is not retried.
    if (!child.pid && !StartChild(&child)) {
      Finish(job, VERIFY_FAILED);
      continue;
    }
    if (Ask(&child, *job->text, job->run)) {
      Finish(job, VERIFY_DONE);
      continue;
    }
    // The child died or said something else: it is replaced.
    kill(child.pid, SIGKILL);
    EndChild(&child);
    Finish(job, VERIFY_FAILED);
  }
  EndChild(&child);
}

int StartVerifierPool(const std::string& path, int workers, int queueSize, uint64_t frames) {
  program = path;
  maxFrames = frames;
  capacity = (size_t)queueSize;
  stopping = 0;
  // Writing to a dead child must fail with EPIPE, which Ask reports, rather than end the whole
  // process.
  signal(SIGPIPE, SIG_IGN);
  for (int i = 0; i < workers; i++) threads.emplace_back(Work);
  return 1;
}

void StopVerifierPool() {
  {
    std::lock_guard<std::mutex> hold(lock);
    stopping = 1;
    changed.notify_all();
  }
  // Joined without the lock, which the workers need to finish their jobs.
  for (std::thread& t : threads) t.join();
  threads.clear();
}

int VerifyInPool(const std::string& text, VerifiedRun* run) {
  Job job = {&text, run, VERIFY_FAILED, 0};
  std::unique_lock<std::mutex> hold(lock);
  // Only waiting jobs count: with 2 workers busy and a capacity of 4, the seventh caller is turned
  // away.
  if (stopping || waiting.size() >= capacity) return VERIFY_BUSY;
  waiting.push_back(&job);
  changed.notify_all();
  changed.wait(hold, [&] { return job.done; });
  return job.status;
}

uint64_t VerifierStarts() {
  std::lock_guard<std::mutex> hold(lock);
  return starts;
}
