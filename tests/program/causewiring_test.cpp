// Failures told by their causes through the program's own commands: an export that could not
// make its temporary copy and one whose copy could not be written say two different things,
// a save whose qpdf step failed says what made qpdf fail, and a save that could not pack its
// file says why.

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

#include <string>

#include "appcommands/zuappcommandservices.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "qpdf/zupdfplannedsecurity.h"
#include "services/zuownprograms.h"
#include "tests/common/text_pdf.h"
#include "tests/program/mainwindowtest.h"

namespace {

using programtest::MainWindowTest;

const QString kConverter = QStringLiteral(ZU_CONVERTER);

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* p_name, const QByteArray& p_value)
      : m_name(p_name), m_had(qEnvironmentVariableIsSet(p_name)), m_old(qgetenv(p_name)) {
    qputenv(p_name, p_value);
  }
  ~ScopedEnvironment() {
    if (m_had)
      qputenv(m_name, m_old);
    else
      qunsetenv(m_name);
  }

 private:
  const char* m_name;
  bool m_had;
  QByteArray m_old;
};

class CauseWiring : public MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ZuAppCommandServices::instance().getSaveFileName =
        [this](QWidget*, const QString&, const QString&, const QString&) { return saveAnswer; };
    // The converter that the build made, in tools/ZuPDFConverter of the program's folder.
    ZuOwnPrograms::setProgramFolder(QFileInfo(kConverter).absolutePath() +
                                    QStringLiteral("/../.."));
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(900, 700)));
    closeMessageBoxes();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    ZuAppCommandServices::instance().getSaveFileName = nullptr;
    ZuOwnPrograms::setProgramFolder(QString());
  }

  int run(int p_id) {
    const int result = mainWidget->commandManager()->executeCommand(p_id);
    QCoreApplication::processEvents();
    return result;
  }

  // The one message the program showed since |messages| was emptied; empty when it showed
  // none or more.
  QString onlyMessage() const { return messages.size() == 1 ? messages.first() : QString(); }

  // A folder holding a "qpdf" that prints |p_stderr| and ends with |p_exit|, writing nothing.
  std::string fakeQpdf(const std::string& p_name, const std::string& p_stderr, int p_exit) {
    const std::string folder = dir.File(p_name);
    QDir().mkpath(QString::fromStdString(folder));
    const std::string program = folder + "/qpdf";
    EXPECT_TRUE(testpdf::WriteFile(
        program, "#!/bin/sh\necho '" + p_stderr + "' >&2\nexit " + std::to_string(p_exit) + "\n"));
    ::chmod(program.c_str(), 0755);
    return folder;
  }

  QString saveAnswer;
};

// A file encrypted by qpdf whose trailer names an encryption dictionary the file lacks: the
// engine opens it, its streams still encrypted, and no save can write them.
std::string unreadablyEncrypted(testpdf::TempDir& p_dir) {
  const std::string in = p_dir.File("clear.pdf");
  const std::string out = p_dir.File("encrypted.pdf");
  EXPECT_TRUE(testpdf::WriteFile(
      in, texttest::TextDocument({texttest::Line(40, 700, "Words of an encrypted page")})));
  EXPECT_EQ(testpdf::Run({"qpdf", "--object-streams=disable", "--compress-streams=n", "--encrypt",
                          "", "owner", "256", "--", in, out}),
            0);
  std::string bytes = testpdf::ReadFile(out);
  const size_t at = bytes.rfind("/Encrypt ");
  const size_t end = at == std::string::npos ? at : bytes.find(" R", at);
  EXPECT_NE(end, std::string::npos);
  if (end != std::string::npos)
    bytes.replace(at, end + 2 - at, "/Encrypt 9999 0 R");
  return bytes;
}

// The two causes the export had one message for: no temporary file for the document's copy
// (the program's temporary folder not private, and the system's one a file), and a copy
// that could not be written (an encryption the engine can't read). Each says its own cause.
TEST_F(CauseWiring, AnExportSaysWhyItsCopyWasNotMade) {
  ASSERT_NO_FATAL_FAILURE(openDocument("plain.pdf", testpdf::SimpleDocument(1), 0));
  saveAnswer = QString::fromStdString(dir.File("plain.txt"));
  QString noCopy;
  {
    const QByteArray temp = QFile::encodeName(app->tempFilePath(QString()));
    struct stat info = {};
    ASSERT_EQ(::stat(temp.constData(), &info), 0) << temp.toStdString();
    ASSERT_EQ(::chmod(temp.constData(), 0755), 0);
    const std::string blocker = dir.File("not-a-folder");
    ASSERT_TRUE(testpdf::WriteFile(blocker, "a file"));
    const ScopedEnvironment tmp("TMPDIR", QByteArray::fromStdString(blocker));
    messages.clear();
    run(ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportTxt));
    ::chmod(temp.constData(), info.st_mode & 07777);
    noCopy = onlyMessage();
  }
  EXPECT_TRUE(noCopy.contains(QStringLiteral("Export failed.")) &&
              noCopy.contains(QStringLiteral("temporary file")))
      << messages.join(QStringLiteral(" | ")).toStdString();
  EXPECT_FALSE(QFileInfo::exists(saveAnswer));

  path = dir.File("encrypted.pdf");
  ASSERT_TRUE(testpdf::WriteFile(path, unreadablyEncrypted(dir)));
  ASSERT_NO_FATAL_FAILURE(handOverPath());
  ASSERT_EQ(mainWidget->activePDFDocumentView(), view);
  saveAnswer = QString::fromStdString(dir.File("encrypted.txt"));
  messages.clear();
  run(ZuCommandIds::exportPDFDocument(ZuCommandIds::ExportTxt));
  const QString notWritten = onlyMessage();
  EXPECT_TRUE(notWritten.contains(QStringLiteral("Export failed.")) &&
              notWritten.contains(QStringLiteral("encryption cannot be read")))
      << messages.join(QStringLiteral(" | ")).toStdString();
  EXPECT_FALSE(QFileInfo::exists(saveAnswer));

  EXPECT_NE(noCopy, notWritten);
  for (const QString& text : {noCopy, notWritten})
    EXPECT_FALSE(text.contains(QStringLiteral("Error-1"))) << text.toStdString();
}

// A save whose packing qpdf refuses is written unpacked and says why; one whose security step
// qpdf refuses is not written and says why, after the step's own message.
TEST_F(CauseWiring, ASaveSaysWhatMadeQpdfFail) {
  const struct {
    const char* name;
    std::string stderrText;
    int exit;
    QString cause;
  } cases[] = {
      {"password", "plain.pdf: invalid password", 2,
       QStringLiteral("qpdf needs the file's password, and the file was opened without it.")},
      {"damaged", "plain.pdf: file is damaged", 2,
       QStringLiteral("qpdf could not read the file: plain.pdf: file is damaged")},
      {"nothing written", "", 0, QStringLiteral("qpdf did not write a valid file.")},
  };
  ASSERT_NO_FATAL_FAILURE(openDocument("plain.pdf", testpdf::SimpleDocument(1), 0));
  const QByteArray before = QByteArray::fromStdString(testpdf::ReadFile(path));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ScopedEnvironment searchPath(
        "PATH", QByteArray::fromStdString(fakeQpdf(c.name, c.stderrText, c.exit)));

    document->setPlannedSecurity(ZuPDFPlannedSecurity());
    messages.clear();
    EXPECT_EQ(run(ZuCommandIds::savePDFDocument(0)), 0);
    const QString unpacked = onlyMessage();
    EXPECT_TRUE(unpacked.contains(QStringLiteral("without packing")) && unpacked.contains(c.cause))
        << messages.join(QStringLiteral(" | ")).toStdString();

    ZuPDFPlannedSecurity security;
    security.mode = ZuPDFPlannedSecurity::NewPassword;
    security.password = QStringLiteral("pw");
    document->setPlannedSecurity(security);
    const QByteArray saved = QByteArray::fromStdString(testpdf::ReadFile(path));
    messages.clear();
    EXPECT_NE(run(ZuCommandIds::savePDFDocument(0)), 0);
    const QString refused = onlyMessage();
    EXPECT_TRUE(refused.contains(QStringLiteral(
                    "Failed to apply security settings (password protection and permission).")) &&
                refused.contains(c.cause))
        << messages.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(QByteArray::fromStdString(testpdf::ReadFile(path)), saved);
  }
  document->setPlannedSecurity(ZuPDFPlannedSecurity());
  EXPECT_FALSE(before.isEmpty());
}

}  // namespace
