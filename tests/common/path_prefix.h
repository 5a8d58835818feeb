#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Puts a folder first on PATH for the lifetime of the object (for fake outside programs).
class PathPrefix {
 public:
  explicit PathPrefix(const QString& p_folder) : m_saved(qgetenv("PATH")) {
    qputenv("PATH", QFile::encodeName(p_folder) + ':' + m_saved);
  }
  ~PathPrefix() { qputenv("PATH", m_saved); }
  PathPrefix(const PathPrefix&) = delete;
  PathPrefix& operator=(const PathPrefix&) = delete;

 private:
  QByteArray m_saved;
};
