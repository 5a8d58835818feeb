#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "qpdf/zuqpdfresult.h"

class ZuOutputFile;
class ZuProgressReportInterface;
struct ZuPDFPlannedSecurity;

// One qpdf run that writes a PDF file.
//
// qpdf writes into a file of ours beside the target, made without a name or under a random one
// and handed to qpdf as its open descriptor (ZuOutputFile), so that no name in the folder,
// which another account may write, is ever opened by name; that file replaces the target only
// when qpdf succeeded (exit code 0, or 3 for success with warnings), so a failed run leaves the
// target as it was. The arguments reach qpdf through an argument file that only the user can
// read and that is removed after the run, so that no password shows in the process list.
class ZuQPDFRun {
 public:
  // Builds the arguments of a run that reads p_inputPath and writes p_outputPath.
  using ArgumentBuilder =
      std::function<QStringList(const QString& p_inputPath, const QString& p_outputPath)>;
  // Looks at what qpdf wrote before it replaces the target: true when it is the file asked for.
  using OutputCheck = std::function<bool(const QString& p_outputPath)>;
  // The file an in-place step rewrites: a file by its path, which the result replaces, or a
  // file of ours not yet placed (ZuOutputFile), which the result takes the place of.
  struct FileToRewrite {
    FileToRewrite(const QString& p_path) : path(p_path) {}
    FileToRewrite(ZuOutputFile& p_file) : file(&p_file) {}
    QString path;
    ZuOutputFile* file = nullptr;
  };

  // The program's path under a folder: "tools/qpdf/qpdf".
  static QString programRelativePath();
  // The qpdf that comes with the program (tools/qpdf/qpdf of its folder), else the system's
  // from an absolute folder of the search path (ZuOwnPrograms); never one of the working
  // folder. Empty when it can't be found.
  static QString locateProgram();

  ZuQPDFRun(const QString& p_program, const QString& p_inputPath, const QString& p_targetPath);

  // Runs qpdf and waits for it in a local event loop. With p_progress, the reporter is advanced
  // by 1 before the run and then by up to 99 with qpdf's write progress (p_builder must then
  // ask qpdf for "--progress"). A run whose output is missing or empty, or fails p_check,
  // failed whatever qpdf's exit code said. True when the target was written.
  bool run(const ArgumentBuilder& p_builder,
           ZuProgressReportInterface* p_progress,
           const OutputCheck& p_check = OutputCheck());
  // The same run into p_output, a file of ours that the caller places; the target path only
  // names the run then.
  bool runInto(ZuOutputFile& p_output,
               const ArgumentBuilder& p_builder,
               ZuProgressReportInterface* p_progress,
               const OutputCheck& p_check = OutputCheck());

  int exitCode() const { return m_exitCode; }
  // qpdf succeeded but reported warnings (exit code 3).
  bool hadWarnings() const { return m_success && m_exitCode == 3; }
  // What made the last run fail; None after a run that wrote the target.
  ZuQPDFResult result() const { return m_result; }
  QString failureReason() const { return m_result.message(); }
  QString stderrText() const { return m_stderr; }

  // The size-reduction step of a save: rewrites p_path with a reduction profile (0 to 4; the
  // custom code -1 fails at once). p_password is the password the file opens with, or empty.
  static ZuQPDFResult reduceFileSize(const FileToRewrite& p_path,
                                     int p_profile,
                                     const QString& p_password,
                                     ZuProgressReportInterface* p_progress,
                                     const OutputCheck& p_check = OutputCheck());
  // The packing step of a full save: rewrites p_path with every stream compressed, without the
  // objects nothing refers to, and with p_objectStreams its objects in object streams behind a
  // cross-reference stream. The engine writes every object on its own and each one it ever
  // held, so its full save of a large file is twice the size and still holds what an edit
  // removed. p_password is the password the file opens with, or empty.
  static ZuQPDFResult packObjects(const FileToRewrite& p_path,
                                  bool p_objectStreams,
                                  const QString& p_password,
                                  ZuProgressReportInterface* p_progress,
                                  const OutputCheck& p_check = OutputCheck());
  // Whether the qpdf that comes with the program writes the '#' of a name without its escape
  // (/A#23B read, /A#B written), which turns the name into another: a file handed to the
  // packing step then has the '#' of its names escaped twice. Asked of qpdf once, with a
  // file of one such name; false when qpdf can't be run.
  static bool dropsNameEscapes();
  // The arguments of that step for a run that reads p_input and writes p_output.
  static QStringList packArguments(bool p_objectStreams,
                                   const QString* p_password,
                                   bool p_progress,
                                   const QString& p_input,
                                   const QString& p_output);
  // The reconstruction of a damaged file: qpdf reads p_input (rebuilding its cross-reference
  // table where it is broken) and writes it whole to p_output, with the objects nothing refers
  // to kept, so that pages a broken page tree lost can still be found. p_password is the
  // password the file opens with, or empty; the copy keeps the file's encryption. A run that
  // failed because the file needs another password fails with PasswordNeeded.
  static ZuQPDFResult rebuildCopy(const QString& p_input,
                                  const QString& p_output,
                                  const QString& p_password,
                                  ZuProgressReportInterface* p_progress);
  // The arguments of that run.
  static QStringList rebuildArguments(const QString* p_password,
                                      bool p_progress,
                                      const QString& p_input,
                                      const QString& p_output);
  // The security step of a save: applies p_security to p_path. Done at once for Keep.
  static ZuQPDFResult applyPlannedSecurity(const FileToRewrite& p_path,
                                           const ZuPDFPlannedSecurity& p_security,
                                           const QString& p_password,
                                           ZuProgressReportInterface* p_progress,
                                           const OutputCheck& p_check = OutputCheck());

 private:
  // The steps of a save: one run of the qpdf that comes with the program that rewrites p_path
  // in place; ProgramNotFound when there is no qpdf.
  static ZuQPDFResult rewriteInPlace(const FileToRewrite& p_path,
                                     const ArgumentBuilder& p_builder,
                                     ZuProgressReportInterface* p_progress,
                                     const OutputCheck& p_check);
  // What made this failed run fail: qpdf's own word on the file where it gave one.
  ZuQPDFResult failure() const;

  QString m_program;
  QString m_inputPath;
  QString m_targetPath;
  bool m_success = false;
  int m_exitCode = -1;
  ZuQPDFResult m_result;
  QString m_stderr;
};
