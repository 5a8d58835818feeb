#pragma once

#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <mutex>
#include <thread>

class ZuMessageBox;

// Answers every message box that opens while it lives: records its title and text and
// presses the button of the flag that p_answer gives for it (0: close the box without one).
class MessageBoxAnswerer : public QObject {
  Q_OBJECT

 public:
  explicit MessageBoxAnswerer(std::function<int(ZuMessageBox*)> p_answer);
  explicit MessageBoxAnswerer(int p_button);

  QStringList texts() const { return m_texts; }
  QStringList titles() const { return m_titles; }
  int count() const { return m_texts.size(); }

 private:
  void poll();

  std::function<int(ZuMessageBox*)> m_answer;
  QTimer m_timer;
  QStringList m_texts;
  QStringList m_titles;
};

// Processes events until p_done is true or p_timeoutMs have passed; returns p_done().
bool waitFor(const std::function<bool()>& p_done, int p_timeoutMs = 5000);

// A copy of the test updater as "tools/updater/updater" under p_folder, with its exit code
// and run time.
QString installTestUpdater(const QString& p_folder, int p_exitCode, int p_sleepMs = 0);
// The argument lists the test updater under p_folder was started with, in order.
QList<QStringList> testUpdaterCalls(const QString& p_folder);

// A tiny HTTP server on 127.0.0.1, on a thread of its own (the GUI thread waits for the
// updater while it downloads), that answers a GET of p_path with p_body and anything else
// with 404.
class LocalHttpServer {
 public:
  LocalHttpServer(const QString& p_path, const QByteArray& p_body);
  ~LocalHttpServer();
  QString address() const;  // http://127.0.0.1:port
  QStringList requestedPaths() const;

 private:
  void serve();

  int m_socket = -1;
  int m_port = 0;
  QString m_path;
  QByteArray m_body;
  mutable std::mutex m_mutex;
  QStringList m_paths;
  std::thread m_thread;
};
