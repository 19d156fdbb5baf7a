// Loaded into the game by scripts/soak through LD_PRELOAD: the Nth call that makes written data
// durable (fsync or fdatasync, as every commit of the progress store makes one) kills the
// process with SIGKILL, just before the call or just after it. N comes from SOAK_KILL_AT_SYNC;
// SOAK_KILL_AFTER_SYNC set kills after the call. Without SOAK_KILL_AT_SYNC nothing changes.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>

static long syncs;
static long killAt = -1;
static int killAfter;

__attribute__((constructor)) static void readSettings(void) {
  const char* at = getenv("SOAK_KILL_AT_SYNC");
  killAt = at ? atol(at) : -1;
  killAfter = getenv("SOAK_KILL_AFTER_SYNC") != NULL;
}

static int synced(int (*real)(int), int fd) {
  long n = __atomic_add_fetch(&syncs, 1, __ATOMIC_SEQ_CST);
  if (n == killAt && !killAfter) {
    raise(SIGKILL);
  }
  int result = real(fd);
  if (n == killAt && killAfter) {
    raise(SIGKILL);
  }
  return result;
}

int fsync(int fd) {
  static int (*real)(int);
  if (!real) {
    real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  }
  return synced(real, fd);
}

int fdatasync(int fd) {
  static int (*real)(int);
  if (!real) {
    real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
  }
  return synced(real, fd);
}
