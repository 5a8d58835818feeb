#pragma once

#include <QString>

// A file written into a folder, safe where another account may write that folder too (a
// shared folder, one open to a group): there, every name may be swapped for a link to any
// file of this user's at any moment, and a file opened by its name would write through it.
//
// So the file is made by us and written through its descriptor only: without a name
// (O_TMPFILE) where the file system allows it, else made with O_CREAT|O_EXCL|O_NOFOLLOW in a
// folder of ours (mode 0700, made beside the target) that nobody else may enter. Programs this
// one starts write it through path(), which names the open file itself and no name in the
// folder. When it is finished it takes its name in the folder: a new name that fails when the
// name is taken (by a file or a link), or in place of what the name holds, when that is asked
// for; a rename that replaces moves it from a folder of ours. The folder is held open from the
// start, so that renaming it or a folder above it changes nothing. An unfinished file goes
// with the object.
class ZuOutputFile {
 public:
  enum Placement {
    // The name must be free: a file or a link under it is left alone and the commit fails.
    NewName,
    // What the name holds is replaced (a link itself, never the file it leads to); a replaced
    // file's mode is kept.
    Replace,
  };

  // A new empty file for p_targetPath, in the folder of that path.
  explicit ZuOutputFile(const QString& p_targetPath);
  ~ZuOutputFile();
  ZuOutputFile(ZuOutputFile&& p_other) noexcept;
  ZuOutputFile& operator=(ZuOutputFile&& p_other) noexcept;
  ZuOutputFile(const ZuOutputFile&) = delete;
  ZuOutputFile& operator=(const ZuOutputFile&) = delete;

  bool isValid() const { return m_file >= 0; }
  QString errorString() const { return m_error; }
  QString targetPath() const { return m_target; }
  // The open file as a path ("/proc/PID/fd/N"), for this process and the programs it starts;
  // empty when the file could not be made.
  QString path() const;
  int handle() const { return m_file; }
  qint64 size() const;

  // Writes the file to the disk and gives it the target's name (p_name in place of the
  // target's file name when given: another name in the same folder). False when the flush
  // fails, when the name is taken with NewName, or when the name ends up holding another file
  // than this one (the folder was changed meanwhile); the file is not placed then. The file
  // gets the mode new files get, or the replaced file's mode.
  bool commit(Placement p_placement, const QString& p_name = QString());
  // After a commit: the name was taken (NewName).
  bool nameTaken() const { return m_nameTaken; }

 private:
  bool sameFile(const QByteArray& p_name) const;
  // A folder of ours beside the target, mode 0700, made and opened.
  bool makeOwnFolder();
  void dropOwnFolder();
  void release();

  QString m_target;
  QString m_error;
  QByteArray m_name;     // the target's file name in the folder
  QByteArray m_ownName;  // the name of the folder of ours, while there is one
  int m_folder = -1;
  int m_own = -1;
  int m_file = -1;
  bool m_named = false;  // the file has a name in the folder of ours
  bool m_nameTaken = false;
};
