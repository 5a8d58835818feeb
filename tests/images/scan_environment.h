#pragma once

// A private SANE configuration with its test backend, the unattended scan options and a current
// folder with or without the scanning helper program, for the scans of one test.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "tests/images/image_fixtures.h"

namespace imagestest {

// The scanning environment of one test: the private SANE configuration, the unattended scan
// options and a current folder that holds the helper program (or a stand-in) or nothing.
class ScanEnvironment {
 public:
  ScanEnvironment(const QString& p_backends, const QString& p_options) {
    // SANE reads the folder's name once per process: one folder for every test, whose files
    // each test writes anew.
    static QTemporaryDir saneDir;
    const QString sane = saneDir.path();
    imagefixtures::writeFile(sane + "/dll.conf", p_backends.toUtf8());
    imagefixtures::writeFile(sane + "/test.conf", "number_of_devices 1\n");
    qputenv("SANE_CONFIG_DIR", sane.toUtf8());
    qputenv("ZU_SCAN_UNATTENDED", p_options.toUtf8());
    // The helper program allows one copy per user runtime folder: tests running side by side
    // each give theirs a folder of its own.
    m_runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    m_previous = QDir::currentPath();
    m_current = m_dir.filePath(QStringLiteral("cwd"));
    QDir().mkpath(m_current);
    QDir::setCurrent(m_current);
  }
  ~ScanEnvironment() {
    QDir::setCurrent(m_previous);
    qunsetenv("SANE_CONFIG_DIR");
    qunsetenv("ZU_SCAN_UNATTENDED");
    if (m_runtime.isEmpty())
      qunsetenv("XDG_RUNTIME_DIR");
    else
      qputenv("XDG_RUNTIME_DIR", m_runtime);
  }
  void setOptions(const QString& p_options) { qputenv("ZU_SCAN_UNATTENDED", p_options.toUtf8()); }
  // The real helper program as the one the dialog finds.
  void useHelper() {
    QFile::link(QStringLiteral(PDFQ_SCAN_HELPER), m_current + "/ZuTwainInterface_x86");
  }
  // A stand-in helper that ends by a signal.
  void useCrashingHelper() {
    const QString path = m_current + "/ZuTwainInterface_x86";
    imagefixtures::writeFile(path, "#!/bin/sh\nkill -SEGV $$\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
  }
  QString folder(const QString& p_name) const {
    const QString path = m_dir.filePath(p_name);
    QDir().mkpath(path);
    return path;
  }

 private:
  QTemporaryDir m_dir;
  QString m_previous;
  QString m_current;
  QByteArray m_runtime;
};

}  // namespace imagestest
