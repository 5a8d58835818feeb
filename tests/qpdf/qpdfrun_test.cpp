/*
 * Runs the reduction and security steps on real files in a temporary folder and looks at what is
 * left on disk. Some tests use the installed qpdf and examine its results with a direct call;
 * others put a shell script in its place, to see what ZuQPDFRun hands over and how it treats exit
 * codes and outputs. A callback builds the arguments for the input and a temporary output, qpdf
 * gets them through an argument file, and the target is replaced once the output is accepted.
 * Tests of failing runs therefore compare the target's bytes and list the folder for leftovers.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

#include "qpdf/zupdffilesizereduceroptions.h"
#include "qpdf/zupdfplannedsecurity.h"
#include "qpdf/zuqpdfrun.h"
#include "services/zuownprograms.h"
#include "services/zuprogressreportinterface.h"
#include "tests/common/path_prefix.h"
#include "tests/common/unprivileged.h"
#include "tests/qpdf/testpdf.h"

namespace {

// qpdf as the tests call it themselves, to look at the files the runs wrote.
int qpdf(const QStringList& p_arguments) {
  QProcess process;
  process.start(QStandardPaths::findExecutable(QStringLiteral("qpdf")), p_arguments);
  // A timeout and a crash both give -1, which is different from the exit codes the tests compare
  // with.
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
    return -1;
  return process.exitCode();
}

bool checks(const QString& p_path, const QString& p_password = QString()) {
  QStringList args{QStringLiteral("--check")};
  if (!p_password.isEmpty())
    args << QStringLiteral("--password=") + p_password;
  // Stricter than the runs under test: qpdf exits with 3 for mere warnings, and that counts as a
  // failed check here.
  return qpdf(args << p_path) == 0;
}

// qpdf's own answer: 0 when the file needs a password, 2 when it isn't encrypted.
int requiresPassword(const QString& p_path) {
  return qpdf({QStringLiteral("--requires-password"), p_path});
}

QByteArray readAll(const QString& p_path) {
  QFile file(p_path);
  // A file that can't be opened gives the same empty array as an empty file.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& p_path, const QByteArray& p_bytes) {
  QFile file(p_path);
  // A partial write counts as a failure; the file is closed when the function returns.
  return file.open(QIODevice::WriteOnly) && file.write(p_bytes) == p_bytes.size();
}

bool writeScript(const QString& p_path, const QByteArray& p_body) {
  // The folder is made first because opening a file for writing doesn't create its parents.
  if (!QDir().mkpath(QFileInfo(p_path).absolutePath()) ||
      !writeFile(p_path, "#!/bin/sh\n" + p_body))
    return false;
  // The execute bit is what lets the program search accept the script and the system start it.
  return QFile::setPermissions(
      p_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

class Reporter : public ZuProgressReportInterface {
 public:
  Reporter() : ZuProgressReportInterface(1000) {}
};

// Every test gets a fixture object of its own and with it a fresh folder, which is deleted when
// the object goes. A failed assertion in SetUp() keeps the test body from running, so a machine
// without qpdf fails these tests at once.
class QpdfRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("qpdf")).isEmpty());
  }

  QString path(const QString& p_name) const { return m_dir.filePath(p_name); }
  // Hidden files are listed so that a leftover temporary file can't go unnoticed. Subfolders are
  // left out, which is why the folders for scripts and records don't show up in the expected
  // lists.
  QStringList entries() const {
    return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QTemporaryDir m_dir;
};

TEST_F(QpdfRun, EveryProfileGivesAValidSmallerFile) {
  const QString plain = path("plain.pdf");
  ASSERT_TRUE(writeTestPdf(plain, 3));
  ASSERT_TRUE(checks(plain));
  const qint64 plainSize = QFileInfo(plain).size();
  // Counts through the profiles, so it relies on their codes being consecutive from Minimal to
  // Maximal.
  for (int profile = ZuPDFFileSizeReducerOptions::Minimal;
       profile <= ZuPDFFileSizeReducerOptions::Maximal; ++profile) {
    const QString file = path(QStringLiteral("p%1.pdf").arg(profile));
    ASSERT_TRUE(QFile::copy(plain, file));
    Reporter progress;
    // Starting at 10 shows that a run adds to the caller's progress instead of resetting it: 10 +
    // 1 + 99 = 110.
    progress.setProgress(10);
    EXPECT_TRUE(ZuQPDFRun::reduceFileSize(file, profile, QString(), &progress)) << profile;
    EXPECT_TRUE(checks(file)) << profile;
    // Less or equal, because Minimal leaves the streams uncompressed and needn't save anything.
    EXPECT_LE(QFileInfo(file).size(), plainSize) << profile;
    // One step before the run and 99 while qpdf writes.
    EXPECT_EQ(progress.progress(), 110) << profile;
  }
  // Compressing the content streams makes this file much smaller.
  EXPECT_LT(QFileInfo(path("p1.pdf")).size(), plainSize / 4);
  // The plain file and one for each of the five profiles; a temporary file left behind would raise
  // the count.
  EXPECT_EQ(entries().size(), 6);
}

TEST_F(QpdfRun, CustomProfileFailsWithoutARun) {
  const QString file = path("a.pdf");
  ASSERT_TRUE(writeTestPdf(file, 1));
  const QByteArray before = readAll(file);
  // ZuPDFFileSizeReducerOptions::forProfile() turns Custom into the default arguments, so a run
  // would reduce the file with settings that nobody chose. The step refuses the code instead, and
  // the missing progress object does no harm.
  EXPECT_EQ(ZuQPDFRun::reduceFileSize(file, ZuPDFFileSizeReducerOptions::Custom, QString(), nullptr)
                .failure,
            ZuQPDFFailure::CustomProfile);
  EXPECT_EQ(readAll(file), before);
}

TEST_F(QpdfRun, ReductionIntoANewFile) {
  const QString input = path("in.pdf");
  const QString output = path("out.pdf");
  ASSERT_TRUE(writeTestPdf(input, 2));
  const QByteArray before = readAll(input);
  ZuQPDFRun run(ZuQPDFRun::locateProgram(), input, output);
  const ZuPDFFileSizeReducerOptions options =
      ZuPDFFileSizeReducerOptions::forProfile(ZuPDFFileSizeReducerOptions::Normal);
  EXPECT_TRUE(run.run(
      [&](const QString& p_in, const QString& p_out) {
        return options.toQpdfArguments({}, p_in, nullptr, p_out);
      },
      nullptr));
  EXPECT_EQ(readAll(input), before);
  EXPECT_TRUE(checks(output));
  EXPECT_EQ(qpdf({QStringLiteral("--show-npages"), output}), 0);
  // A new file gets the mode files are made with, not the temporary file's owner-only mode.
  const mode_t mask = umask(0);
  umask(mask);
  // Looks at the result only if the mask lets group and others read. With 022 the test 022 & 044
  // is 0 and the check runs; with 077 it is 044 and the check is skipped.
  if (!(mask & 0044)) {
    EXPECT_TRUE(QFile::permissions(output) & QFileDevice::ReadOther);
  }
  EXPECT_EQ(entries(), (QStringList{"in.pdf", "out.pdf"}));
}

TEST_F(QpdfRun, PlannedSecurityEncryptsAndItsRemovalDecrypts) {
  // The version is the revision of the security handler as --show-encryption prints it, which
  // tells the four algorithms apart.
  const struct {
    int algorithm;
    const char* version;
  } cases[] = {{ZuPDFPlannedSecurity::Aes256, "R = 6"},
               {ZuPDFPlannedSecurity::Aes128, "R = 4"},
               {ZuPDFPlannedSecurity::Rc4_128, "R = 3"},
               {ZuPDFPlannedSecurity::Rc4_40, "R = 2"}};
  for (const auto& c : cases) {
    const QString file = path(QStringLiteral("s%1.pdf").arg(c.algorithm));
    ASSERT_TRUE(writeTestPdf(file, 2));
    ZuPDFPlannedSecurity security;
    security.mode = ZuPDFPlannedSecurity::NewPassword;
    // A blank and a letter outside ASCII show that the password reaches qpdf unchanged, both when
    // it is set and when it opens the file again.
    security.password = QStringLiteral("Gr\u00fcn 42");
    security.algorithm = c.algorithm;
    Reporter progress;
    EXPECT_TRUE(ZuQPDFRun::applyPlannedSecurity(file, security, QString(), &progress));
    // From 0 a whole run adds 1 and then 99.
    EXPECT_EQ(progress.progress(), 100);
    EXPECT_EQ(requiresPassword(file), 0) << c.algorithm;
    EXPECT_FALSE(checks(file)) << c.algorithm;
    // The same password with a small first letter must not open the file.
    EXPECT_FALSE(checks(file, QStringLiteral("gr\u00fcn 42"))) << c.algorithm;
    EXPECT_TRUE(checks(file, security.password)) << c.algorithm;
    QProcess show;
    show.start(QStandardPaths::findExecutable(QStringLiteral("qpdf")),
               {QStringLiteral("--show-encryption"),
                QStringLiteral("--password=") + security.password, file});
    ASSERT_TRUE(show.waitForFinished(30000));
    EXPECT_TRUE(show.readAllStandardOutput().contains(c.version)) << c.algorithm;

    // Later saves open the file with its password; a size reduction keeps the encryption.
    EXPECT_TRUE(ZuQPDFRun::reduceFileSize(file, ZuPDFFileSizeReducerOptions::Normal,
                                          security.password, nullptr));
    EXPECT_EQ(requiresPassword(file), 0);

    ZuPDFPlannedSecurity removal;
    removal.mode = ZuPDFPlannedSecurity::Remove;
    // The password goes in as the one that opens the file; the removal object itself holds none.
    EXPECT_TRUE(ZuQPDFRun::applyPlannedSecurity(file, removal, security.password, nullptr));
    EXPECT_EQ(requiresPassword(file), 2) << c.algorithm;
    EXPECT_TRUE(checks(file));
  }
  // One file for each algorithm: three runs on each have left nothing else behind.
  EXPECT_EQ(entries().size(), 4);
}

TEST_F(QpdfRun, KeepRunsNothing) {
  const QString file = path("a.pdf");
  ASSERT_TRUE(writeTestPdf(file, 1));
  const QByteArray before = readAll(file);
  PathPrefix fake(path("missing-folder"));
  // Replaces the whole path, so that no qpdf can be found. A step that tried to start one would
  // fail, and its success proves that it returned before the lookup.
  qputenv("PATH", QFile::encodeName(path("missing-folder")));
  EXPECT_TRUE(ZuQPDFRun::applyPlannedSecurity(file, ZuPDFPlannedSecurity(), QString(), nullptr));
  EXPECT_EQ(readAll(file), before);
}

TEST_F(QpdfRun, BrokenInputLeavesTheTargetAsItWas) {
  const QString file = path("broken.pdf");
  // The header line alone looks like a PDF; qpdf finds no objects behind it and gives up with exit
  // code 2.
  const QByteArray broken = "%PDF-1.4\nthis is not a PDF file at all\n";
  ASSERT_TRUE(writeFile(file, broken));
  EXPECT_FALSE(
      ZuQPDFRun::reduceFileSize(file, ZuPDFFileSizeReducerOptions::Normal, QString(), nullptr));
  ZuPDFPlannedSecurity security;
  security.mode = ZuPDFPlannedSecurity::NewPassword;
  security.password = QStringLiteral("x");
  // Uses the class directly, because the exit code and the error text are read from the run
  // object.
  ZuQPDFRun run(ZuQPDFRun::locateProgram(), file, file);
  EXPECT_FALSE(run.run(
      [&](const QString& p_in, const QString& p_out) {
        return security.toQpdfArguments(nullptr, false, p_in, p_out);
      },
      nullptr));
  EXPECT_EQ(run.exitCode(), 2);
  EXPECT_FALSE(run.failureReason().isEmpty());
  EXPECT_FALSE(run.stderrText().isEmpty());
  EXPECT_EQ(readAll(file), broken);
  EXPECT_EQ(entries(), QStringList{"broken.pdf"});
}

TEST_F(QpdfRun, WrongPasswordLeavesTheTargetAsItWas) {
  const QString file = path("locked.pdf");
  ASSERT_TRUE(writeTestPdf(file, 1));
  ZuPDFPlannedSecurity security;
  security.mode = ZuPDFPlannedSecurity::NewPassword;
  security.password = QStringLiteral("right");
  // The file has no password yet, so the one for opening it is empty.
  ASSERT_TRUE(ZuQPDFRun::applyPlannedSecurity(file, security, QString(), nullptr));
  const QByteArray before = readAll(file);
  ZuPDFPlannedSecurity removal;
  removal.mode = ZuPDFPlannedSecurity::Remove;
  EXPECT_FALSE(ZuQPDFRun::applyPlannedSecurity(file, removal, QStringLiteral("wrong"), nullptr));
  EXPECT_EQ(readAll(file), before);
  EXPECT_EQ(entries(), QStringList{"locked.pdf"});
}

TEST_F(QpdfRun, TargetInAMissingFolderFailsWithoutARun) {
  const QString input = path("in.pdf");
  ASSERT_TRUE(writeTestPdf(input, 1));
  // Stays false only if the run gives up before it asks for the arguments.
  bool built = false;
  ZuQPDFRun run(ZuQPDFRun::locateProgram(), input, path("no/such/folder/out.pdf"));
  EXPECT_FALSE(run.run(
      [&](const QString&, const QString&) {
        built = true;
        return QStringList();
      },
      nullptr));
  EXPECT_FALSE(built);
  EXPECT_FALSE(run.failureReason().isEmpty());
  // The missing folders aren't created on the way either.
  EXPECT_FALSE(QFileInfo::exists(path("no")));
}

TEST_F(QpdfRun, UnwritableFolderLeavesTheTargetAsItWas) {
  const QString folder = path("ro");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString file = folder + "/a.pdf";
  ASSERT_TRUE(writeTestPdf(file, 1));
  const QByteArray before = readAll(file);
  const QFileDevice::Permissions readable =
      QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  // On a folder these bits allow entering it. Together with the read bits the folder can be listed
  // and its files opened, but nothing can be added, renamed or removed.
  const QFileDevice::Permissions enterable =
      QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
  // The file stays writable for its owner, so it is the folder that stops the replacement.
  ASSERT_TRUE(QFile::setPermissions(file, readable | QFileDevice::WriteOwner));
  ASSERT_TRUE(QFile::setPermissions(folder, readable | enterable));
  // QTemporaryDir makes its folder for the owner alone, and another user couldn't get to the file
  // below it.
  letOthersReach(m_dir.path());
  // The superuser writes into any folder: the run goes as an ordinary user, who can read the
  // file but not write beside it.
  EXPECT_EQ(runUnprivileged([&] {
              if (QFileInfo(folder).isWritable())
                return 1;
              if (readAll(file) != before)
                return 3;
              return ZuQPDFRun::reduceFileSize(file, ZuPDFFileSizeReducerOptions::Normal, QString(),
                                               nullptr)
                         ? 2
                         : 0;
            }),
            0);
  // Deleting a file needs write permission on its folder, so without this the temporary folder
  // couldn't be cleared.
  QFile::setPermissions(folder,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(readAll(file), before);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"a.pdf"});
}

// A stand-in for qpdf that records how it was called and what its argument file held, writes
// some bytes to its output (the last argument) and exits with the given code.
QByteArray fakeQpdf(const QString& p_recordFolder, int p_exitCode) {
  const QByteArray folder = QFile::encodeName(p_recordFolder);
  // The script gets a single argument, "@" and the name of the argument file; ${1#@} cuts off the
  // "@". That file holds one argument per line, so its last line is the output. The records have
  // to be made during the run, as the argument file is gone afterwards. The folder stands in
  // single quotes in the script and must not contain one itself.
  return "printf '%s\\n' \"$@\" > '" + folder +
         "/argv'\n"
         "f=\"${1#@}\"\n"
         "stat -c %a \"$f\" > '" +
         folder +
         "/mode'\n"
         "cp \"$f\" '" +
         folder +
         "/args'\n"
         "printf 'written by the stand-in' > \"$(tail -n 1 \"$f\")\"\n"
         "exit " +
         QByteArray::number(p_exitCode) + "\n";
}

// Writes the stand-in as bin/qpdf beside the record folder.
bool installFakeQpdf(const QString& p_recordFolder, int p_exitCode) {
  // The record folder has to be there before the script runs, since a shell redirection doesn't
  // create it. A record folder "x/record" gives the script "x/bin/qpdf".
  return QDir().mkpath(p_recordFolder) &&
         writeScript(QFileInfo(p_recordFolder).absolutePath() + "/bin/qpdf",
                     fakeQpdf(p_recordFolder, p_exitCode));
}

TEST_F(QpdfRun, FailingQpdfFirstOnThePathLeavesTheTargetAsItWas) {
  const QString record = path("record");
  ASSERT_TRUE(installFakeQpdf(record, 2));
  const QString file = path("doc.pdf");
  ASSERT_TRUE(writeTestPdf(file, 2));
  const QByteArray before = readAll(file);

  PathPrefix prefix(path("bin"));
  // Stops here if the lookup finds another qpdf, as the records read below would then be missing.
  ASSERT_EQ(ZuQPDFRun::locateProgram(), path("bin/qpdf"));
  ZuPDFPlannedSecurity security;
  security.mode = ZuPDFPlannedSecurity::NewPassword;
  security.password = QStringLiteral("TopSecret");
  EXPECT_FALSE(
      ZuQPDFRun::applyPlannedSecurity(file, security, QStringLiteral("OldSecret"), nullptr));
  EXPECT_EQ(readAll(file), before);
  EXPECT_EQ(entries(), QStringList{"doc.pdf"});

  // Nothing secret on the command line: one argument naming a file that only the user could
  // read, and which is gone after the run.
  const QList<QByteArray> argv = readAll(record + "/argv").split('\n');
  // The record "@name" and its line end split into two parts, the second of them empty.
  ASSERT_EQ(argv.size(), 2);
  EXPECT_TRUE(argv[0].startsWith('@'));
  EXPECT_FALSE(argv[0].contains("Secret"));
  EXPECT_FALSE(QFileInfo::exists(QFile::decodeName(argv[0].mid(1))));
  EXPECT_EQ(readAll(record + "/mode").trimmed(), QByteArray("600"));
  const QList<QByteArray> args = readAll(record + "/args").split('\n');
  // The old password, the six arguments compared below and the output name. Without a progress
  // object no --progress is among them, which would shift the positions.
  ASSERT_GE(args.size(), 8);
  EXPECT_EQ(args[0], QByteArray("--password=OldSecret"));
  EXPECT_EQ(args.mid(1, 6), (QList<QByteArray>{"--encrypt", "TopSecret", "TopSecret", "256", "--",
                                               QFile::encodeName(file)}));
}

TEST_F(QpdfRun, WarningsExitCountsAsSuccessAndKeepsTheFileMode) {
  const QString record = path("record");
  ASSERT_TRUE(installFakeQpdf(record, 3));
  const QString file = path("doc.pdf");
  ASSERT_TRUE(writeTestPdf(file, 1));
  const QFileDevice::Permissions mode =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
  // Owner read and write, group read: 640, which differs from the 600 of a temporary file and from
  // the usual mode of a new one.
  ASSERT_TRUE(QFile::setPermissions(file, mode));

  ZuQPDFRun run(path("bin/qpdf"), file, file);
  EXPECT_TRUE(run.run(
      [&](const QString& p_in, const QString& p_out) {
        return ZuPDFFileSizeReducerOptions().toQpdfArguments({}, p_in, nullptr, p_out);
      },
      nullptr));
  EXPECT_TRUE(run.hadWarnings());
  // These bytes are no PDF. A run without a check of the caller's accepts any output that isn't
  // empty.
  EXPECT_EQ(readAll(file), QByteArray("written by the stand-in"));
  // Owner, group and others; the "user" bits follow the owner's for the file's owner.
  const auto bits = [](QFileDevice::Permissions p_permissions) { return p_permissions & 0x7077; };
  // The mode is 0x6040 in Qt's flags. Read back by the owner it is 0x6640, and the mask takes the
  // 0x0600 away again.
  EXPECT_EQ(bits(QFile::permissions(file)), bits(mode));
  EXPECT_EQ(entries(), QStringList{"doc.pdf"});
}

// Exit code 0 or 3 alone isn't success: the output must be there and pass the caller's check.
TEST_F(QpdfRun, SuccessWithoutAUsableOutputLeavesTheTargetAsItWas) {
  struct Case {
    const char* name;
    QByteArray body;
    // Also the expectation at the end of the loop. The first two scripts leave no bytes, so the
    // check isn't called and its answer true doesn't matter; the third has to get as far as the
    // check, which refuses.
    bool passCheck;
  };
  const Case cases[] = {
      {"writes nothing", "exit 0\n", true},
      {"empties its output", ": > \"$(tail -n 1 \"${1#@}\")\"\nexit 3\n", true},
      {"output refused by the check", "printf x > \"$(tail -n 1 \"${1#@}\")\"\nexit 0\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(writeScript(path("bin/qpdf"), c.body));
    const QString file = path("doc.pdf");
    ASSERT_TRUE(writeTestPdf(file, 2));
    const QByteArray before = readAll(file);
    // Set by the check alone, so it stays empty when the check isn't reached.
    QString checked;
    ZuQPDFRun run(path("bin/qpdf"), file, file);
    EXPECT_FALSE(run.run(
        [&](const QString& p_in, const QString& p_out) {
          return ZuPDFFileSizeReducerOptions().toQpdfArguments({}, p_in, nullptr, p_out);
        },
        nullptr,
        [&](const QString& p_output) {
          checked = p_output;
          return c.passCheck;
        }));
    EXPECT_EQ(readAll(file), before);
    EXPECT_EQ(entries(), QStringList{"doc.pdf"});
    EXPECT_FALSE(run.failureReason().isEmpty());
    // The check sees only an output that has bytes.
    EXPECT_EQ(checked.isEmpty(), c.passCheck);
  }
}

TEST_F(QpdfRun, ProgramLookup) {
  // The one in tools/qpdf of the program's folder comes before the search path; one in the
  // working folder, or in a relative or empty entry of the search path, never counts.
  const QString saved = QDir::currentPath();
  const QByteArray savedPath = qgetenv("PATH");
  ASSERT_TRUE(writeScript(path("cwd/tools/qpdf/qpdf"), "exit 0\n"));
  ASSERT_TRUE(writeScript(path("cwd/qpdf"), "exit 0\n"));
  ASSERT_TRUE(writeScript(path("program/tools/qpdf/qpdf"), "exit 0\n"));
  ASSERT_TRUE(writeScript(path("system/qpdf"), "exit 0\n"));
  ASSERT_TRUE(QDir::setCurrent(path("cwd")));
  // In the first case both places have a qpdf and the program's folder wins. The folder "empty" is
  // never made, so the other two depend on the path: ".", "tools/qpdf" and the empty entries would
  // all lead to scripts in the working folder and are passed over, which leaves system/qpdf or
  // nothing.
  const struct {
    const char* programFolder;
    QByteArray searchPath;
    QString found;
  } cases[] = {
      {"program", QFile::encodeName(path("system")), path("program/tools/qpdf/qpdf")},
      {"empty", ".:tools/qpdf::" + QFile::encodeName(path("system")), path("system/qpdf")},
      {"empty", ".:tools/qpdf::", QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.searchPath.toStdString());
    ZuOwnPrograms::setProgramFolder(path(c.programFolder));
    qputenv("PATH", c.searchPath);
    EXPECT_EQ(ZuQPDFRun::locateProgram(), c.found);
  }
  // The program folder, the path and the working folder belong to the whole process, so they are
  // put back before anything else runs.
  ZuOwnPrograms::setProgramFolder(QString());
  qputenv("PATH", savedPath);
  ASSERT_TRUE(QDir::setCurrent(saved));

  // Nowhere to be found: the steps fail and leave the file alone.
  const QString file = path("a.pdf");
  ASSERT_TRUE(writeTestPdf(file, 1));
  const QByteArray before = readAll(file);
  PathPrefix prefix(path("empty"));
  qputenv("PATH", QFile::encodeName(path("empty")));
  EXPECT_TRUE(ZuQPDFRun::locateProgram().isEmpty());
  EXPECT_EQ(ZuQPDFRun::reduceFileSize(file, ZuPDFFileSizeReducerOptions::Basic, QString(), nullptr)
                .failure,
            ZuQPDFFailure::ProgramNotFound);
  ZuPDFPlannedSecurity removal;
  removal.mode = ZuPDFPlannedSecurity::Remove;
  EXPECT_EQ(ZuQPDFRun::applyPlannedSecurity(file, removal, QString(), nullptr).failure,
            ZuQPDFFailure::ProgramNotFound);
  EXPECT_EQ(readAll(file), before);
  // A run that is given no program reports the same cause itself, without the lookup in the static
  // steps.
  ZuQPDFRun run(QString(), file, file);
  EXPECT_FALSE(run.run([](const QString&, const QString&) { return QStringList(); }, nullptr));
  EXPECT_FALSE(run.failureReason().isEmpty());
  EXPECT_EQ(run.result().failure, ZuQPDFFailure::ProgramNotFound);
}

// Every cause a qpdf step fails with has words of its own, naming what it is given; a step
// that wrote its file has none.
TEST(QpdfResult, EveryCauseHasItsOwnWords) {
  const ZuQPDFFailure causes[] = {
      ZuQPDFFailure::ProgramNotFound, ZuQPDFFailure::FolderNotWritable,
      ZuQPDFFailure::InvalidArgument, ZuQPDFFailure::ArgumentsNotWritten,
      ZuQPDFFailure::PasswordNeeded,  ZuQPDFFailure::Unreadable,
      ZuQPDFFailure::RunFailed,       ZuQPDFFailure::InvalidOutput,
      ZuQPDFFailure::NotReplaced,     ZuQPDFFailure::CustomProfile,
  };
  QStringList seen;
  for (ZuQPDFFailure cause : causes) {
    // The detail is the same each time, so two texts can differ only through the cause.
    const ZuQPDFResult result(cause, QStringLiteral("/the/detail.pdf"));
    EXPECT_FALSE(result.ok());
    const QString text = result.message();
    EXPECT_FALSE(text.isEmpty()) << int(cause);
    EXPECT_FALSE(seen.contains(text)) << text.toStdString();
    seen << text;
  }
  // For these four causes the text must contain the detail it was given, so that the user learns
  // which file or folder is meant.
  for (ZuQPDFFailure named : {ZuQPDFFailure::FolderNotWritable, ZuQPDFFailure::Unreadable,
                              ZuQPDFFailure::NotReplaced, ZuQPDFFailure::RunFailed})
    EXPECT_TRUE(ZuQPDFResult(named, QStringLiteral("/the/detail.pdf"))
                    .message()
                    .contains(QStringLiteral("/the/detail.pdf")))
        << int(named);
  // The detail may be left out, and there is still a text.
  EXPECT_FALSE(ZuQPDFResult(ZuQPDFFailure::RunFailed).message().isEmpty());
  EXPECT_TRUE(ZuQPDFResult().ok());
  EXPECT_TRUE(ZuQPDFResult().message().isEmpty());
}

TEST_F(QpdfRun, LineBreakInAnArgumentIsRefused) {
  const QString file = path("a.pdf");
  ASSERT_TRUE(writeTestPdf(file, 1));
  const QByteArray before = readAll(file);
  ZuPDFPlannedSecurity security;
  security.mode = ZuPDFPlannedSecurity::NewPassword;
  // The argument file holds one argument per line, so this password would arrive as two arguments,
  // "two" and "lines". The step has to fail before the file is touched.
  security.password = QStringLiteral("two\nlines");
  EXPECT_FALSE(ZuQPDFRun::applyPlannedSecurity(file, security, QString(), nullptr));
  EXPECT_EQ(readAll(file), before);
  EXPECT_EQ(entries(), QStringList{"a.pdf"});
}

}  // namespace
