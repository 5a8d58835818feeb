/*
 * Runs the qpdf command line program to rewrite PDF files, and turns its exit code and error text
 * into a result a caller can show. Control goes from a static step of a save through
 * rewriteInPlace, which finds the program and picks the input, into runInto, which starts the
 * process; run adds the replacement of the target on top of that. The steps differ mainly in the
 * argument list their builder returns, and the builder is called late, once the name of the output
 * file is known. rebuildCopy uses run directly, and dropsNameEscapes starts a process of its own.
 * The outcome stays in the run object, so failureText and the other getters describe the last run.
 */
#include "qpdf/zuqpdfrun.h"

#include "qpdf/zuqpdfargumentfile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "qpdf/zupdffilesizereduceroptions.h"
#include "qpdf/zupdfplannedsecurity.h"
#include "qpdf/zuqpdfasynctaskprogressimplementation.h"
#include "services/zuasynctask.h"
#include "services/zuoutputfile.h"
#include "services/zuownprograms.h"
#include "services/zuprogressreportinterface.h"
#include "services/zuwaitwatch.h"

QString ZuQPDFRun::programRelativePath() {
  return QStringLiteral("tools/qpdf/qpdf");
}

QString ZuQPDFRun::locateProgram() {
  // One that comes with the program, else the system's; never one of the working folder.
  const QString own = ZuOwnPrograms::findOwn({programRelativePath()});
  return own.isEmpty() ? ZuOwnPrograms::findSystem(QStringLiteral("qpdf")) : own;
}

ZuQPDFRun::ZuQPDFRun(const QString& p_program,
                     const QString& p_inputPath,
                     const QString& p_targetPath)
    : m_program(p_program), m_inputPath(p_inputPath), m_targetPath(p_targetPath) {}

bool ZuQPDFRun::run(const ArgumentBuilder& p_builder,
                    ZuProgressReportInterface* p_progress,
                    const OutputCheck& p_check) {
  // qpdf's output goes to a file of ours beside the target, so that the rename stays on one
  // file system and nothing touches the target before qpdf has finished.
  ZuOutputFile output(m_targetPath);
  // On failure the members already hold the reason, and the output is never committed, so the
  // target keeps its content.
  if (!runInto(output, p_builder, p_progress, p_check))
    return false;
  // runInto has just set this to true for a written output. It goes back to false until the
  // replacement is done too, so that hadWarnings() can't report a success when the commit fails.
  m_success = false;
  if (!output.commit(ZuOutputFile::Replace)) {
    qWarning() << "[ZuQPDFRun::run] Can't replace" << m_targetPath
               << "by qpdf's output:" << output.errorString();
    m_failureReason =
        QCoreApplication::translate("ZuQPDFRun", "Unable to replace %1.").arg(m_targetPath);
    return false;
  }
  m_success = true;
  return true;
}

bool ZuQPDFRun::runInto(ZuOutputFile& p_output,
                        const ArgumentBuilder& p_builder,
                        ZuProgressReportInterface* p_progress,
                        const OutputCheck& p_check) {
  // Everything a former run left is cleared first, so that an early return below can't be read
  // together with an old exit code or old error text. The exit code -1 means that no process has
  // ended, which makes failureText() fall back to m_failureReason.
  m_success = false;
  m_exitCode = -1;
  m_failureReason.clear();
  m_stderr.clear();
  if (m_program.isEmpty()) {
    m_failureReason = QCoreApplication::translate("ZuQPDFRun", "qpdf was not found.");
    return false;
  }
  if (!p_output.isValid()) {
    qWarning() << "[ZuQPDFRun::run] Can't create a file beside" << m_targetPath << ":"
               << p_output.errorString();
    m_failureReason =
        QCoreApplication::translate("ZuQPDFRun", "Unable to write into the folder of %1.")
            .arg(m_targetPath);
    return false;
  }
  // qpdf opens its output by name: the name of our open file, which no other account can
  // change.
  const QString outputPath = p_output.path();
  // The builder gets the name of the output file, not m_targetPath: arguments that named the
  // target would let qpdf write there directly and get round the checks below.
  const QStringList arguments = p_builder(m_inputPath, outputPath);

  ZuQPDFArgumentFile argumentFile;
  // The reason for a failed write goes straight into m_failureReason; no process has been started
  // at this point.
  if (!argumentFile.write(arguments, &m_failureReason))
    return false;

  // qpdf names its output file in its progress lines exactly as it was given.
  auto task = std::make_unique<ZuAsyncTask>(m_program, QStringList{argumentFile.argument()},
                                            QVariant(), outputPath);
  task->setSuccessExitCodes({0, 3});
  if (p_progress) {
    p_progress->addProgress(1);
    // Read after the step of 1, so that the process's share starts behind it. With a reporter at 0
    // the base is 1; a value of 0.5 then gives 1 + 49.5, cut to 50, and a value of 1 gives 100.
    const int base = p_progress->progress();
    task->setProgressInterface(new ZuQPDFAsyncTaskProgressImplementation());
    // Each report sets an absolute position computed from the fixed base. Adding to the current
    // position instead would count earlier reports again.
    QObject::connect(task.get(), &ZuAsyncTask::sProgressMade,
                     [p_progress, base](const ZuAsyncTask*, double p_value) {
                       p_progress->setProgress(static_cast<int>(base + p_value * 99));
                     });
  }
  // Connected before start(), so that an early end of the process isn't missed. The handler stores
  // the reason whatever the outcome, which is why the success path clears it at the end.
  QObject::connect(
      task.get(), &ZuAsyncTask::sFinished,
      [this](const ZuAsyncTask*, bool, QString p_reason, bool) { m_failureReason = p_reason; });
  task->start();
  task->waitForFinished();
  // Removed before the result is looked at, so that the failure returns below don't leave the
  // arguments, which may hold a password, on disk for longer.
  argumentFile.remove();

  // Copied out of the task, which is destroyed when this method returns, while failureText() and
  // rebuildCopy() read both values afterwards.
  m_exitCode = task->exitCode();
  m_stderr = task->stderrText();
  if (!task->isSuccess())
    return false;
  // A qpdf that "succeeds" without writing the file must not replace the target.
  if (p_output.size() <= 0 || (p_check && !p_check(outputPath))) {
    qWarning() << "[ZuQPDFRun::run] qpdf reported success but its output is no usable file.";
    // The exit code stays 0 or 3 here, so failureText() passes its tests for code 2 and returns
    // this text.
    m_failureReason = QCoreApplication::translate("ZuQPDFRun", "qpdf did not write a valid file.");
    return false;
  }
  m_success = true;
  m_failureReason.clear();
  return true;
}

// Prefers qpdf's own words to the general reason. The text is trimmed before it is split, since a
// closing line break would otherwise make the last section empty: "WARNING: x", then "qpdf: a.pdf:
// invalid password" and a line break give the second line.
QString ZuQPDFRun::failureText() const {
  // qpdf ends every failure with exit code 2 and its reason on the last line.
  const QString last = m_stderr.trimmed().section(QLatin1Char('\n'), -1);
  // Tested before the general case below, which would match the same line and show it raw.
  if (m_exitCode == 2 && last.endsWith(QLatin1String(": invalid password"))) {
    return QCoreApplication::translate(
        "ZuQPDFRun", "qpdf needs the file's password, and the file was opened without it.");
  }
  if (m_exitCode == 2 && !last.isEmpty())
    return QCoreApplication::translate("ZuQPDFRun", "qpdf could not read the file: %1").arg(last);
  // Reached when qpdf never ran, ended with another code, gave no error text, or when its output
  // was refused or could not be placed.
  return m_failureReason;
}

bool ZuQPDFRun::rewriteInPlace(const FileToRewrite& p_path,
                               const ArgumentBuilder& p_builder,
                               ZuProgressReportInterface* p_progress,
                               const OutputCheck& p_check,
                               QString* p_failure) {
  // Looked up again for each rewrite. A missing program is reported here, before any output file
  // is created.
  const QString program = locateProgram();
  if (program.isEmpty()) {
    if (p_failure)
      *p_failure = QCoreApplication::translate("ZuQPDFRun", "qpdf was not found.");
    return false;
  }
  if (!p_path.file) {
    // Input and target are the same path. That works because run() writes to a separate file and
    // replaces the target after qpdf has ended, so qpdf never writes to the file it is reading.
    ZuQPDFRun run(program, p_path.path, p_path.path);
    const bool written = run.run(p_builder, p_progress, p_check);
    if (!written && p_failure)
      *p_failure = run.failureText();
    return written;
  }
  // A file of ours not yet placed: qpdf reads it through its descriptor and writes a new one
  // beside its target, which takes its place.
  ZuOutputFile next(p_path.file->targetPath());
  // The input is the current content of the caller's file; the target path serves for messages. On
  // failure the caller's file object is left as it was, and the new output is dropped with the
  // local one.
  ZuQPDFRun run(program, p_path.file->path(), p_path.file->targetPath());
  if (!run.runInto(next, p_builder, p_progress, p_check)) {
    if (p_failure)
      *p_failure = run.failureText();
    return false;
  }
  *p_path.file = std::move(next);
  // The caller's object now stands for the rewritten file. Nothing has been committed to the
  // target, so further steps can follow on the same object before the caller places it.
  return true;
}

bool ZuQPDFRun::reduceFileSize(const FileToRewrite& p_path,
                               int p_profile,
                               const QString& p_password,
                               ZuProgressReportInterface* p_progress,
                               const OutputCheck& p_check) {
  // Refused before any lookup of the program: the custom code names no fixed profile from which
  // options could be made.
  if (p_profile == ZuPDFFileSizeReducerOptions::Custom)
    return false;
  const ZuPDFFileSizeReducerOptions options = ZuPDFFileSizeReducerOptions::forProfile(p_profile);
  // The flag and the reporter go together: without "--progress" qpdf prints no progress lines for
  // the reporter to follow.
  const QStringList leading =
      p_progress ? QStringList{QStringLiteral("--progress")} : QStringList();
  // The lambda captures by reference, which holds because rewriteInPlace calls it and waits for
  // the run before it returns. A builder kept for later would have to capture by value.
  return rewriteInPlace(
      p_path,
      [&](const QString& p_input, const QString& p_output) {
        return options.toQpdfArguments(leading, p_input,
                                       p_password.isEmpty() ? nullptr : &p_password, p_output);
      },
      p_progress, p_check);
}

// Builds the list without touching any file. With object streams, a password "pw" and progress,
// input "a" and output "b" give --progress, --compress-streams=y, --object-streams=generate, a,
// --password=pw, b. Without p_objectStreams the input's own object streams are kept as they are.
QStringList ZuQPDFRun::packArguments(bool p_objectStreams,
                                     const QString* p_password,
                                     bool p_progress,
                                     const QString& p_input,
                                     const QString& p_output) {
  QStringList args;
  if (p_progress)
    args << QStringLiteral("--progress");
  // The streams already compressed keep their data: a JPEG stays a JPEG, and nothing is
  // decoded only to be compressed again.
  args << QStringLiteral("--compress-streams=y")
       << (p_objectStreams ? QStringLiteral("--object-streams=generate")
                           : QStringLiteral("--object-streams=preserve"))
       << p_input;
  // A null pointer leaves the option out. Callers in this class turn an empty password into null,
  // so an unprotected file gets no password argument.
  if (p_password)
    args << QStringLiteral("--password=") + *p_password;
  args << p_output;
  return args;
}

bool ZuQPDFRun::packObjects(const FileToRewrite& p_path,
                            bool p_objectStreams,
                            const QString& p_password,
                            ZuProgressReportInterface* p_progress,
                            const OutputCheck& p_check,
                            QString* p_failure) {
  return rewriteInPlace(
      p_path,
      [&](const QString& p_input, const QString& p_output) {
        return packArguments(p_objectStreams, p_password.isEmpty() ? nullptr : &p_password,
                             p_progress != nullptr, p_input, p_output);
      },
      p_progress, p_check, p_failure);
}

// Finds the answer by experiment: builds a tiny PDF in memory, lets qpdf copy it and looks for the
// name in the copy. s_drops is -1 while unknown, then 0 or 1. A test that can't be completed
// returns false without storing it, so the next call tries again.
bool ZuQPDFRun::dropsNameEscapes() {
  static int s_drops = -1;
  if (s_drops >= 0)
    return s_drops == 1;
  const QString program = locateProgram();
  QTemporaryDir dir;
  if (program.isEmpty() || !dir.isValid())
    return false;
  // A page whose resources name a font "A#B".
  QByteArray pdf = "%PDF-1.4\n";
  QList<int> offsets;
  const QByteArray objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Resources << /Font << /A#23B 4 0 R "
      ">> >> >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  for (int i = 0; i < 4; ++i) {
    // The cross-reference table needs the byte position of each object, so it is noted before the
    // object is appended. The header line is 9 bytes long, so the first offset is 9.
    offsets << pdf.size();
    pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const int table = pdf.size();
  // Five entries: the free entry 0 and the four objects. An entry must be exactly 20 bytes, hence
  // the padding to ten digits and the space before the line break; offset 9 becomes "0000000009
  // 00000 n ".
  pdf += "xref\n0 5\n0000000000 65535 f \n";
  for (int offset : offsets)
    pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer << /Size 5 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
  const QString input = dir.filePath(QStringLiteral("name.pdf"));
  const QString output = dir.filePath(QStringLiteral("written.pdf"));
  QFile in(input);
  if (!in.open(QIODevice::WriteOnly) || in.write(pdf) != pdf.size())
    return false;
  // Closing flushes the buffer, so that qpdf finds the whole file.
  in.close();
  // A run of a few milliseconds, waited for without an event loop: the save that asks has
  // begun, and nothing may change the document before its pages are written.
  QProcess qpdf;
  qpdf.start(program, {input, output});
  if (!ZuWaitWatch::waitForFinished(qpdf, 30000) || qpdf.exitStatus() != QProcess::NormalExit ||
      (qpdf.exitCode() != 0 && qpdf.exitCode() != 3))
    return false;
  QFile out(output);
  if (!out.open(QIODevice::ReadOnly))
    return false;
  const QByteArray written = out.readAll();
  // A copy with neither spelling answers nothing and isn't remembered. The two can't be confused:
  // "/A#23B" doesn't contain "/A#B".
  if (!written.contains("/A#23B") && !written.contains("/A#B"))
    return false;
  s_drops = written.contains("/A#B") ? 1 : 0;
  return s_drops == 1;
}

QStringList ZuQPDFRun::rebuildArguments(const QString* p_password,
                                        bool p_progress,
                                        const QString& p_input,
                                        const QString& p_output) {
  QStringList args;
  if (p_progress)
    args << QStringLiteral("--progress");
  // No option on streams or object streams is given here, unlike in packArguments(), so qpdf's
  // defaults apply to them.
  args << QStringLiteral("--preserve-unreferenced") << p_input;
  if (p_password)
    args << QStringLiteral("--password=") + *p_password;
  args << p_output;
  return args;
}

bool ZuQPDFRun::rebuildCopy(const QString& p_input,
                            const QString& p_output,
                            const QString& p_password,
                            ZuProgressReportInterface* p_progress,
                            bool* p_passwordRefused) {
  // Cleared before the first return, so that a missing program or a failed replacement isn't taken
  // for a wrong password.
  if (p_passwordRefused)
    *p_passwordRefused = false;
  const QString program = locateProgram();
  if (program.isEmpty())
    return false;
  ZuQPDFRun run(program, p_input, p_output);
  // No output check is passed, so a copy counts as written when qpdf succeeds and its output isn't
  // empty. Whether its pages are complete is left to the caller.
  const bool rebuilt = run.run(
      [&](const QString& p_in, const QString& p_out) {
        return rebuildArguments(p_password.isEmpty() ? nullptr : &p_password, p_progress != nullptr,
                                p_in, p_out);
      },
      p_progress);
  // qpdf ends every failure with exit code 2; only its last line tells a refused password.
  if (!rebuilt && p_passwordRefused && run.exitCode() == 2)
    *p_passwordRefused = run.stderrText().trimmed().endsWith(QLatin1String(": invalid password"));
  return rebuilt;
}

bool ZuQPDFRun::applyPlannedSecurity(const FileToRewrite& p_path,
                                     const ZuPDFPlannedSecurity& p_security,
                                     const QString& p_password,
                                     ZuProgressReportInterface* p_progress,
                                     const OutputCheck& p_check) {
  // With nothing to apply, the file isn't touched and qpdf isn't even looked for, so this step
  // succeeds on a system without qpdf.
  if (!p_security.needsRun())
    return true;
  return rewriteInPlace(
      p_path,
      [&](const QString& p_input, const QString& p_output) {
        return p_security.toQpdfArguments(p_password.isEmpty() ? nullptr : &p_password,
                                          p_progress != nullptr, p_input, p_output);
      },
      p_progress, p_check);
}
