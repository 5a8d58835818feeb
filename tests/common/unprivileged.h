#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRecursiveMutex>
#include <QString>

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs p_body in a child process, as the unprivileged user "nobody" when this process runs as
// the superuser (who reads and writes any file whatever its mode), as this user otherwise.
// Files and folders the body must reach need modes that let others in. Returns the body's
// result (0 to 119), 120 and above when the user couldn't be changed, 128 + the signal number
// when the child was killed.
// A body that uses the engine while document views render on threads of their own passes the
// engine lock as p_heldAcrossFork: this thread holds it over the fork, so that the child does
// not start with a lock that a thread it does not have left taken.
// The PDF layer's wait for V8's start on its own thread, where the program links the layer.
extern "C" int ZUPDF_GetBackgroundV8(int p_wait, void** p_platform, void** p_isolate)
    __attribute__((weak));

// In a child process (forked, or a test program run anew): becomes the user and group given,
// with no supplementary groups and no way back to the superuser. False when any step fails.
inline bool becomeUser(uid_t p_uid, gid_t p_gid) {
  return setgroups(0, nullptr) == 0 && setgid(p_gid) == 0 && setuid(p_uid) == 0 &&
         (p_uid == 0 || setuid(0) != 0);
}

// Waits (up to two seconds) until every other thread of this process has been asleep at two
// looks a millisecond apart: a thread at work at a fork may be inside the allocator (the
// engine's script workers run tasks of their own after its start), and the child would find
// the allocator's lock taken for ever.
inline void waitForQuietThreads() {
  const pid_t self = static_cast<pid_t>(gettid());
  auto allAsleep = [self]() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
      return true;
    bool asleep = true;
    while (const dirent* entry = readdir(tasks)) {
      const long tid = strtol(entry->d_name, nullptr, 10);
      if (tid <= 0 || tid == self)
        continue;
      char path[64];
      snprintf(path, sizeof path, "/proc/self/task/%ld/stat", tid);
      FILE* stat = fopen(path, "r");
      if (!stat)
        continue;
      char line[512] = {};
      const size_t read = fread(line, 1, sizeof line - 1, stat);
      fclose(stat);
      // The state follows the name, which is in parentheses and may hold any character.
      const char* close = read > 0 ? strrchr(line, ')') : nullptr;
      if (close && close[1] == ' ' && close[2] != 'S')
        asleep = false;
    }
    closedir(tasks);
    return asleep;
  };
  int quietLooks = 0;
  for (int i = 0; i < 2000 && quietLooks < 2; ++i) {
    quietLooks = allAsleep() ? quietLooks + 1 : 0;
    if (quietLooks < 2)
      usleep(1000);
  }
}

template <typename F, typename Mutex = QRecursiveMutex>
int runUnprivileged(F p_body, Mutex* p_heldAcrossFork = nullptr) {
  // The body runs in a forked child and allocates: no other thread of this process may be
  // inside the allocator at the fork, so the start of V8 on its own thread is over first.
  if (ZUPDF_GetBackgroundV8)
    ZUPDF_GetBackgroundV8(1, nullptr, nullptr);
  const struct passwd* nobody = getpwnam("nobody");
  const uid_t uid = nobody ? nobody->pw_uid : 0;
  const gid_t gid = nobody ? nobody->pw_gid : 0;
  fflush(stdout);
  fflush(stderr);
  if (p_heldAcrossFork)
    p_heldAcrossFork->lock();
  waitForQuietThreads();
  const pid_t child = fork();
  if (p_heldAcrossFork)
    p_heldAcrossFork->unlock();
  if (child < 0)
    return 127;
  if (child == 0) {
    if (geteuid() == 0) {
      if (!nobody)
        _exit(120);
      if (!becomeUser(uid, gid))
        _exit(121);
    }
    // The run's own temporary folder belongs to the parent's user.
    setenv("TMPDIR", "/tmp", 1);
    _exit(p_body());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child)
    return 127;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Lets others pass through every folder from p_path up to /tmp, so that an unprivileged body
// reaches a folder made below the test run's own temporary folder.
inline void letOthersReach(const QString& p_path) {
  for (QDir dir(QFileInfo(p_path).absoluteFilePath());
       !dir.isRoot() && dir.path() != QLatin1String("/tmp"); dir.cdUp()) {
    const QFileDevice::Permissions permissions = QFile::permissions(dir.path());
    if (!(permissions & QFileDevice::ExeOther))
      QFile::setPermissions(dir.path(), permissions | QFileDevice::ExeOther);
  }
}
