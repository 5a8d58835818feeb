#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

#include "tests/common/unprivileged.h"

// Another account at work in a folder it may write, as the test's own works there: a child
// process, as "nobody" when the test runs as the superuser, that plants links to p_target
// under names of that folder. Under the names it is given at once when told (the names a run
// will write that can be known in advance), and in place of every new name that holds one of
// p_parts as soon as it appears (the names a run makes as it goes). The folder must let others
// in and write.
class LinkPlanter {
 public:
  LinkPlanter(const QString& p_folder, const QString& p_target, const QStringList& p_parts) {
    // Everything the child needs is ready before the fork: it runs no allocator.
    const QByteArray folder = QFile::encodeName(p_folder);
    const QByteArray target = QFile::encodeName(p_target);
    if (folder.size() >= int(sizeof m_folder) || target.size() >= int(sizeof m_target))
      return;
    memcpy(m_folder, folder.constData(), size_t(folder.size()) + 1);
    memcpy(m_target, target.constData(), size_t(target.size()) + 1);
    for (const QString& part : p_parts) {
      const QByteArray bytes = part.toUtf8();
      if (m_partCount < kMaxParts && bytes.size() < kPartSize)
        memcpy(m_parts[m_partCount++], bytes.constData(), size_t(bytes.size()) + 1);
    }
    int commands[2];
    int reports[2];
    if (pipe2(commands, O_CLOEXEC) != 0)
      return;
    if (pipe2(reports, O_CLOEXEC) != 0) {
      close(commands[0]);
      close(commands[1]);
      return;
    }
    const struct passwd* nobody = getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 0;
    const gid_t gid = nobody ? nobody->pw_gid : 0;
    fflush(stdout);
    fflush(stderr);
    waitForQuietThreads();
    m_child = fork();
    if (m_child == 0) {
      close(commands[1]);
      close(reports[0]);
      if (geteuid() == 0 && (!nobody || !becomeUser(uid, gid)))
        _exit(121);
      _exit(childMain(commands[0], reports[1]));
    }
    close(commands[0]);
    close(reports[1]);
    m_commands = commands[1];
    m_reports = reports[0];
    fcntl(m_reports, F_SETFL, O_NONBLOCK);
    // The child is ready once it watches the folder.
    m_running = m_child > 0 && waitForReport('r');
  }
  ~LinkPlanter() { stop(); }
  LinkPlanter(const LinkPlanter&) = delete;
  LinkPlanter& operator=(const LinkPlanter&) = delete;

  // The child runs as another account and watches the folder.
  bool isRunning() const { return m_running; }
  // Plants links under p_names (in place of what they hold); true once the child has done so.
  bool plant(const QStringList& p_names) {
    if (!m_running)
      return false;
    QByteArray batch;
    for (const QString& name : p_names)
      batch += QFile::encodeName(name) + '\n';
    batch += '\0';
    if (write(m_commands, batch.constData(), size_t(batch.size())) != batch.size())
      return false;
    return waitForReport('a');
  }
  // How many links the child has planted so far.
  int planted() {
    readReports();
    return m_planted;
  }
  // Ends the child; the count of links stays readable.
  void stop() {
    if (m_commands >= 0) {
      close(m_commands);
      m_commands = -1;
    }
    if (m_child > 0) {
      int status = 0;
      waitpid(m_child, &status, 0);
      m_child = -1;
    }
    if (m_reports >= 0) {
      readReports();
      close(m_reports);
      m_reports = -1;
    }
    m_running = false;
  }

 private:
  static constexpr int kMaxParts = 8;
  static constexpr int kPartSize = 64;

  void readReports(char p_wanted = 0, bool* p_seen = nullptr) {
    char buffer[256];
    for (;;) {
      const ssize_t got = read(m_reports, buffer, sizeof buffer);
      if (got <= 0)
        return;
      for (ssize_t i = 0; i < got; ++i) {
        if (buffer[i] == 'p')
          ++m_planted;
        if (p_seen && buffer[i] == p_wanted)
          *p_seen = true;
      }
    }
  }
  bool waitForReport(char p_wanted) {
    bool seen = false;
    for (int i = 0; i < 1000 && !seen; ++i) {
      struct pollfd wait = {m_reports, POLLIN, 0};
      if (poll(&wait, 1, 20) < 0 && errno != EINTR)
        return false;
      readReports(p_wanted, &seen);
    }
    return seen;
  }

  // Puts a link to the target in place of |p_name|; true when it was made.
  bool plantOne(int p_folder, const char* p_name) const {
    unlinkat(p_folder, p_name, 0);
    return symlinkat(m_target, p_folder, p_name) == 0;
  }
  bool wanted(const char* p_name) const {
    for (int i = 0; i < m_partCount; ++i)
      if (strstr(p_name, m_parts[i]))
        return true;
    return false;
  }

  int childMain(int p_commands, int p_reports) const {
    const int folder = open(m_folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (folder < 0 || watch < 0 || inotify_add_watch(watch, m_folder, IN_CREATE | IN_MOVED_TO) < 0)
      return 2;
    (void)!write(p_reports, "r", 1);
    char commands[8192];
    size_t filled = 0;
    alignas(struct inotify_event) char events[8192];
    for (;;) {
      struct pollfd waits[2] = {{p_commands, POLLIN, 0}, {watch, POLLIN, 0}};
      if (poll(waits, 2, -1) < 0) {
        if (errno == EINTR)
          continue;
        return 3;
      }
      if (waits[1].revents & POLLIN) {
        const ssize_t got = read(watch, events, sizeof events);
        for (ssize_t at = 0; got > 0 && at < got;) {
          const auto* event = reinterpret_cast<const struct inotify_event*>(events + at);
          at += ssize_t(sizeof(struct inotify_event) + event->len);
          if (event->len == 0 || !wanted(event->name))
            continue;
          struct stat info;
          // The links are ours: the new names of the other account are what we replace.
          if (fstatat(folder, event->name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
              !S_ISLNK(info.st_mode) && plantOne(folder, event->name)) {
            (void)!write(p_reports, "p", 1);
          }
        }
      }
      if (waits[0].revents & (POLLIN | POLLHUP)) {
        const ssize_t got = read(p_commands, commands + filled, sizeof commands - filled - 1);
        if (got <= 0)
          return 0;
        filled += size_t(got);
        // A batch ends with a zero byte; its names end with a line feed.
        char* end = static_cast<char*>(memchr(commands, '\0', filled));
        if (!end)
          continue;
        for (char* name = commands; name < end;) {
          char* stop = static_cast<char*>(memchr(name, '\n', size_t(end - name)));
          if (!stop)
            break;
          *stop = '\0';
          if (*name && plantOne(folder, name))
            (void)!write(p_reports, "p", 1);
          name = stop + 1;
        }
        const size_t rest = filled - size_t(end + 1 - commands);
        memmove(commands, end + 1, rest);
        filled = rest;
        (void)!write(p_reports, "a", 1);
      }
    }
  }

  char m_folder[1024] = {};
  char m_target[1024] = {};
  char m_parts[kMaxParts][kPartSize] = {};
  int m_partCount = 0;
  pid_t m_child = -1;
  int m_commands = -1;
  int m_reports = -1;
  int m_planted = 0;
  bool m_running = false;
};
