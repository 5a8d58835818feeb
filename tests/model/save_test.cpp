// Saving: what a save writes survives reopening, the qpdf steps make the file smaller and
// apply or remove encryption, and a failing step leaves the target as it was.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>

#include <memory>
#include <string>
#include <vector>

#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdffilewriter.h"
#include "model/zupdfpage.h"
#include "qpdf/zupdffilesizereduceroptions.h"
#include "qpdf/zupdfplannedsecurity.h"
#include "services/zuprogressreportinterface.h"
#include "tests/common/path_prefix.h"
#include "tests/common/unprivileged.h"
#include "tests/model/model_test_util.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/qpdf/testpdf.h"

namespace {

using Data = ZuPDFDocumentPrivateData;
using modeltest::ToQ;

QByteArray readAll(const QString& p_path) {
  QFile file(p_path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int qpdfCheck(const QString& p_path, const QString& p_password = QString()) {
  std::vector<std::string> argv = {"qpdf", "--check"};
  if (!p_password.isEmpty())
    argv.push_back("--password=" + p_password.toStdString());
  argv.push_back(p_path.toStdString());
  return testpdf::Run(argv);
}

// Puts a folder first on the search path for the length of a test.
class Progress : public ZuProgressReportInterface {
 public:
  Progress() : ZuProgressReportInterface(-1) {}
};

class SaveTest : public ::testing::Test {
 protected:
  QString path(const char* p_name) const { return ToQ(dir_.File(p_name)); }

  // A folder whose "qpdf" fails with exit code 2.
  QString brokenQpdfFolder() {
    const QString folder = path("broken");
    QDir().mkpath(folder);
    const QString program = folder + QStringLiteral("/qpdf");
    testpdf::WriteFile(program.toStdString(), "#!/bin/sh\nexit 2\n");
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    return folder;
  }

  QStringList leftovers() const {
    return QDir(ToQ(dir_.path()))
        .entryList(QStringList{QStringLiteral("*.~zusave"), QStringLiteral("*.tmp")},
                   QDir::Files | QDir::Hidden);
  }

  testpdf::TempDir dir_;
};

TEST_F(SaveTest, PrivateDataPageOrderAndRotationSurviveReopening) {
  const QString original = path("orig.pdf");
  ASSERT_TRUE(
      testpdf::WriteFile(original.toStdString(), testpdf::SimpleDocument(1, "[0 0 300 400]")));
  {
    ZuPDFDocument doc(original, QString());
    ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
    ASSERT_TRUE(doc.insertPage(1, 500, 600));
    ASSERT_TRUE(doc.insertPage(2, 700, 800));
    ASSERT_TRUE(doc.movePage(2, 0));  // 700, 300, 500
    doc.page(2)->setRotation(3);
    auto* item = static_cast<Data::TextDocumentsItem*>(doc.privateData()->item(0));
    item->header()->setContent(QByteArray("header\0bytes", 12));
    item->pageNumbering()->setAnchor(Data::LeftTop);
    item->watermark(QStringLiteral("Draft"))->setOpacity(0.75);
    doc.setModified(true);

    QSignalSpy before(&doc, &ZuPDFDocument::sBeforeSave);
    QSignalSpy after(&doc, &ZuPDFDocument::sAfterSave);
    doc.prepareSave();
    Progress progress;
    // Over the open file itself, which the engine doesn't read.
    EXPECT_EQ(doc.save(original, 0, &progress, false, false, -1), ZuPDFDocument::SaveResult::Saved);
    doc.finishSave();
    EXPECT_EQ(before.count(), 1);
    EXPECT_EQ(after.count(), 1);
    // The engine's write, then the packing run.
    EXPECT_EQ(progress.progress(), 101);
    EXPECT_FALSE(doc.isModified());
    EXPECT_EQ(doc.filePath(), original);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
  }
  EXPECT_EQ(qpdfCheck(original), 0);

  ZuPDFDocument reopened(original, QString());
  ASSERT_EQ(reopened.status(), ZuPDFDocument::Loaded);
  ASSERT_EQ(reopened.pageCount(), 3);
  const ZuPDFPageGeometry& geometry = reopened.pageGeometry();
  EXPECT_EQ(geometry.pages[0].size, QSizeF(700, 800));
  EXPECT_EQ(geometry.pages[1].size, QSizeF(300, 400));
  EXPECT_EQ(geometry.pages[2].rotation, 3);
  EXPECT_EQ(geometry.pages[0].rotation, 0);
  auto* item = static_cast<Data::TextDocumentsItem*>(reopened.privateData()->item(0));
  ASSERT_NE(item->textDocument(-1), nullptr);
  EXPECT_EQ(item->textDocument(-1)->content(), QByteArray("header\0bytes", 12));
  EXPECT_EQ(item->textDocument(-2), nullptr);
  ASSERT_NE(item->textDocument(-3), nullptr);
  EXPECT_EQ(static_cast<Data::AutoPageNumberingTextDocument*>(item->textDocument(-3))->anchor,
            Data::LeftTop);
  ASSERT_NE(item->textDocument(-4), nullptr);
  EXPECT_DOUBLE_EQ(static_cast<Data::WatermarkTextDocument*>(item->textDocument(-4))->opacity,
                   0.75);
}

// Files whose cross-reference table is broken. Where the objects are all there, the engine
// rebuilds the table and a plain save writes a file qpdf finds clean with every page; where
// the page itself is missing, the engine can't write what a reader shows, and the save says
// so and leaves the file as it was, instead of writing a file that names an object it lacks.
TEST_F(SaveTest, DamagedCrossReferenceIsSavedWholeOrNotAtAll) {
  const std::string text = "BT /F1 12 Tf 20 100 Td (Rebuilt WQPD text) Tj ET";
  const std::string page =
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font "
      "<< /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>";
  auto file = [&](bool with_page) {
    std::string pdf =
        "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n";
    if (with_page)
      pdf += "3 0 obj " + page + " endobj\n";
    pdf += "4 0 obj << /Length " + std::to_string(text.size()) + " >> stream\n" + text +
           "\nendstream endobj\n";
    // Every offset is wrong, and the table's start too.
    pdf +=
        "xref\n0 5\n0000000000 65535 f \n0000000999 00000 n \n0000000998 00000 n \n"
        "0000000997 00000 n \n0000000996 00000 n \ntrailer << /Size 5 /Root 1 0 R >>\n"
        "startxref\n12345\n%%EOF\n";
    return pdf;
  };
  {
    const QString original = path("rebuilt.pdf");
    ASSERT_TRUE(testpdf::WriteFile(original.toStdString(), file(true)));
    ZuPDFDocument doc(original, QString());
    ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString saved = path("rebuilt-saved.pdf");
    EXPECT_EQ(doc.save(saved, 0, nullptr, true, false, 0), ZuPDFDocument::SaveResult::Saved);
    EXPECT_EQ(qpdfCheck(saved), 0);
    EXPECT_NE(testpdf::RunCapture({"pdftotext", saved.toStdString(), "-"}).find("WQPD"),
              std::string::npos);
  }
  {
    const QString original = path("lost.pdf");
    const std::string bytes = file(false);
    ASSERT_TRUE(testpdf::WriteFile(original.toStdString(), bytes));
    ZuPDFDocument doc(original, QString());
    ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
    EXPECT_EQ(doc.save(original, 0, nullptr, false, false, 0),
              ZuPDFDocument::SaveResult::IncompleteFile);
    EXPECT_EQ(testpdf::ReadFile(original.toStdString()), bytes);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
    const QString message =
        ZuPDFDocument::saveResultText(ZuPDFDocument::SaveResult::IncompleteFile, original);
    EXPECT_TRUE(message.endsWith(original)) << message.toStdString();
  }
}

// A save is packed already: a reduction gives a file no larger than that.
TEST_F(SaveTest, EveryReductionProfileGivesAValidFileNoLargerThanASave) {
  const QString original = path("big.pdf");
  ASSERT_TRUE(writeTestPdf(original, 3));
  ZuPDFDocument doc(original, QString());
  ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
  const QString plain = path("plain.pdf");
  ASSERT_EQ(doc.save(plain, 0, nullptr, true, false, -1), ZuPDFDocument::SaveResult::Saved);
  const qint64 plainSize = QFileInfo(plain).size();
  for (int profile = ZuPDFFileSizeReducerOptions::Minimal;
       profile <= ZuPDFFileSizeReducerOptions::Maximal; ++profile) {
    SCOPED_TRACE(profile);
    const QString reduced = path("reduced.pdf");
    Progress progress;
    ASSERT_EQ(doc.save(reduced, 0, &progress, true, true, profile),
              ZuPDFDocument::SaveResult::Saved);
    EXPECT_EQ(qpdfCheck(reduced), 0);
    EXPECT_LE(QFileInfo(reduced).size(), plainSize);
    EXPECT_GE(progress.progress(), 2);
    EXPECT_LE(progress.progress(), 201);
    ZuPDFDocument check(reduced, QString());
    EXPECT_EQ(check.status(), ZuPDFDocument::Loaded);
    EXPECT_EQ(check.pageCount(), 3);
  }
  // A copy leaves the document bound to its file.
  EXPECT_EQ(doc.filePath(), original);
  // The custom profile can't be run from a save.
  EXPECT_EQ(doc.save(path("custom.pdf"), 0, nullptr, true, true, -1),
            ZuPDFDocument::SaveResult::ReductionFailed);
  EXPECT_FALSE(QFileInfo::exists(path("custom.pdf")));
}

TEST_F(SaveTest, PlannedSecurityEncryptsAndItsRemovalDecrypts) {
  const QString original = path("open.pdf");
  ASSERT_TRUE(testpdf::WriteFile(original.toStdString(), testpdf::SimpleDocument(2)));
  const QString locked = path("locked.pdf");
  {
    ZuPDFDocument doc(original, QString());
    ZuPDFPlannedSecurity security;
    security.mode = ZuPDFPlannedSecurity::NewPassword;
    security.password = QStringLiteral("s3cret pass");
    doc.setPlannedSecurity(security);
    EXPECT_EQ(doc.plannedSecurity(), security);
    EXPECT_EQ(doc.save(locked, 0, nullptr, false, true, ZuPDFFileSizeReducerOptions::Normal),
              ZuPDFDocument::SaveResult::Saved);
  }
  EXPECT_EQ(ZuPDFDocument(locked, QString()).status(), ZuPDFDocument::PasswordWrong);
  EXPECT_EQ(qpdfCheck(locked, QStringLiteral("s3cret pass")), 0);

  const QString unlocked = path("unlocked.pdf");
  {
    ZuPDFDocument doc(locked, QStringLiteral("s3cret pass"));
    ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
    ZuPDFPlannedSecurity removal;
    removal.mode = ZuPDFPlannedSecurity::Remove;
    doc.setPlannedSecurity(removal);
    // Reduced with the password the document was opened with, then decrypted.
    EXPECT_EQ(doc.save(unlocked, 0, nullptr, true, true, ZuPDFFileSizeReducerOptions::Basic),
              ZuPDFDocument::SaveResult::Saved);
  }
  ZuPDFDocument plain(unlocked, QString());
  EXPECT_EQ(plain.status(), ZuPDFDocument::Loaded);
  EXPECT_EQ(plain.pageCount(), 2);
}

// A whole save packs the file: object streams behind a cross-reference stream where the file
// had one or its version knows them, every stream compressed either way, nothing unreferenced
// kept; the file checks clean and holds the same pages.
TEST_F(SaveTest, AWholeSaveIsPacked) {
  std::string old14 = testpdf::SimpleDocument(3);
  old14.replace(old14.find("%PDF-1.7"), 8, "%PDF-1.4");
  const QString plain14 = path("plain14.pdf");
  const QString plain17 = path("plain17.pdf");
  const QString streams14 = path("streams14.pdf");
  ASSERT_TRUE(testpdf::WriteFile(plain14.toStdString(), old14));
  ASSERT_TRUE(testpdf::WriteFile(plain17.toStdString(), testpdf::SimpleDocument(3)));
  // Object streams in a file that calls itself 1.4: the file's own cross-reference stream says
  // that it keeps them.
  ASSERT_EQ(testpdf::Run({"qpdf", "--object-streams=generate", plain14.toStdString(),
                          streams14.toStdString()}),
            0);
  std::string streams = testpdf::ReadFile(streams14.toStdString());
  ASSERT_EQ(streams.substr(0, 8), "%PDF-1.5");
  streams.replace(0, 8, "%PDF-1.4");
  ASSERT_NE(streams.find("/ObjStm"), std::string::npos);
  ASSERT_TRUE(testpdf::WriteFile(streams14.toStdString(), streams));
  struct Case {
    QString input;
    bool objectStreams;
  };
  const Case cases[] = {{plain14, false}, {plain17, true}, {streams14, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.toStdString());
    ZuPDFDocument doc(c.input, QString());
    ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
    // An object that nothing refers to once saved: the first page's content stream.
    ASSERT_TRUE(doc.deletePage(0));
    const QString saved = path("saved.pdf");
    ASSERT_EQ(doc.save(saved, 0, nullptr, true, false, -1), ZuPDFDocument::SaveResult::Saved);
    EXPECT_EQ(qpdfCheck(saved), 0);
    const QByteArray bytes = readAll(saved);
    EXPECT_EQ(bytes.contains("/ObjStm"), c.objectStreams);
    EXPECT_EQ(bytes.contains("/XRef"), c.objectStreams);
    // The three content streams, written plain by the engine, are compressed; the one of the
    // deleted page is gone.
    EXPECT_FALSE(bytes.contains("re f"));
    EXPECT_EQ(bytes.count("/FlateDecode"), c.objectStreams ? 4 : 2);
    EXPECT_EQ(ZuPDFDocument(saved, QString()).pageCount(), 2);
  }
}

TEST_F(SaveTest, FailingQpdfStepLeavesTheTargetUntouched) {
  const QString original = path("keep.pdf");
  ASSERT_TRUE(testpdf::WriteFile(original.toStdString(), testpdf::SimpleDocument(2)));
  const QByteArray before = readAll(original);
  const PathPrefix broken(brokenQpdfFolder());

  ZuPDFDocument doc(original, QString());
  ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
  ASSERT_TRUE(doc.deletePage(0));
  doc.setModified(true);
  ZuPDFPlannedSecurity security;
  security.mode = ZuPDFPlannedSecurity::NewPassword;
  security.password = QStringLiteral("pw");

  struct Case {
    bool reduce;
    bool secure;
    ZuPDFDocument::SaveResult expected;
  };
  const Case cases[] = {
      {true, false, ZuPDFDocument::SaveResult::ReductionFailed},
      {false, true, ZuPDFDocument::SaveResult::SecurityFailed},
      {true, true, ZuPDFDocument::SaveResult::ReductionAndSecurityFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.expected));
    doc.setPlannedSecurity(c.secure ? security : ZuPDFPlannedSecurity());
    EXPECT_EQ(doc.save(original, 0, nullptr, false, c.reduce, ZuPDFFileSizeReducerOptions::Full),
              c.expected);
    // The message says what made qpdf fail.
    EXPECT_FALSE(doc.saveFailureCause().isEmpty());
    EXPECT_EQ(readAll(original), before);
    EXPECT_TRUE(doc.isModified());
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    // A new file isn't made either.
    EXPECT_EQ(doc.save(path("new.pdf"), 0, nullptr, false, c.reduce, 2), c.expected);
    EXPECT_FALSE(QFileInfo::exists(path("new.pdf")));
  }
  EXPECT_EQ(doc.filePath(), original);

  // Without the failing steps the save goes through.
  doc.setPlannedSecurity(ZuPDFPlannedSecurity());
  EXPECT_EQ(doc.saveInPlace(0, nullptr), ZuPDFDocument::SaveResult::Saved);
  EXPECT_FALSE(doc.isModified());
  EXPECT_EQ(ZuPDFDocument(original, QString()).pageCount(), 1);
}

// qpdf steps that report success without writing the document asked for: the saved file keeps
// what it held and the document stays modified.
TEST_F(SaveTest, QpdfStepWithoutAUsableOutputFails) {
  const QString other = path("other.pdf");
  ASSERT_TRUE(testpdf::WriteFile(other.toStdString(), testpdf::SimpleDocument(5)));
  struct Case {
    const char* name;
    const char* body;  // "$out" is qpdf's output file
  };
  const Case cases[] = {
      {"exits 0, writes nothing", "exit 0"},
      {"exits 3, writes nothing", "exit 3"},
      {"empties its output", ": > \"$out\"; exit 0"},
      {"writes no PDF", "printf 'not a pdf' > \"$out\"; exit 0"},
      {"writes another document", "cp '@OTHER@' \"$out\"; exit 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = path("fake");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    QByteArray body = QByteArray("#!/bin/sh\nout=\"$(tail -n 1 \"${1#@}\")\"\n") + c.body + "\n";
    body.replace("@OTHER@", QFile::encodeName(other));
    ASSERT_TRUE(testpdf::WriteFile((folder + "/qpdf").toStdString(), body.toStdString()));
    QFile::setPermissions(folder + "/qpdf", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const PathPrefix fake(folder);

    const QString original = path("keep.pdf");
    ASSERT_TRUE(testpdf::WriteFile(original.toStdString(), testpdf::SimpleDocument(2)));
    const QByteArray before = readAll(original);
    ZuPDFDocument doc(original, QString());
    ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
    doc.setModified(true);
    EXPECT_EQ(doc.save(original, 0, nullptr, false, true, ZuPDFFileSizeReducerOptions::Normal),
              ZuPDFDocument::SaveResult::ReductionFailed);
    EXPECT_EQ(readAll(original), before);
    EXPECT_TRUE(doc.isModified());

    ZuPDFPlannedSecurity security;
    security.mode = ZuPDFPlannedSecurity::Remove;
    doc.setPlannedSecurity(security);
    EXPECT_EQ(doc.save(original, 0, nullptr, false, false, 0),
              ZuPDFDocument::SaveResult::SecurityFailed);
    EXPECT_EQ(readAll(original), before);
    EXPECT_TRUE(doc.isModified());
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
  }
}

TEST_F(SaveTest, RefusedTargets) {
  const QString original = path("doc.pdf");
  ASSERT_TRUE(testpdf::WriteFile(original.toStdString(), testpdf::SimpleDocument(1)));
  ZuPDFDocument doc(original, QString());
  EXPECT_EQ(doc.save(QString(), 0, nullptr, false, false, 0),
            ZuPDFDocument::SaveResult::InvalidPath);
  EXPECT_EQ(doc.save(path("doc.pdf.001.bak"), 0, nullptr, false, false, 0),
            ZuPDFDocument::SaveResult::BackupName);
  EXPECT_FALSE(QFileInfo::exists(path("doc.pdf.001.bak")));
  EXPECT_EQ(doc.save(path("missing/folder/x.pdf"), 0, nullptr, false, false, 0),
            ZuPDFDocument::SaveResult::IOError);

  // The file that the engine reads directly (here: by its backup-like name) can't be replaced.
  const QString direct = path("direct.pdf.002.bak");
  ASSERT_TRUE(QFile::copy(original, direct));
  ZuPDFDocument directDoc(direct, QString());
  ASSERT_EQ(directDoc.openMode(), ZuPDFDocument::DirectLoad);
  EXPECT_EQ(directDoc.save(direct, 0, nullptr, false, false, 0),
            ZuPDFDocument::SaveResult::WriteProtected);

  // Saving through a link replaces the file it points to and keeps the link.
  const QString link = path("link.pdf");
  ASSERT_TRUE(QFile::link(original, link));
  EXPECT_EQ(doc.save(link, 0, nullptr, true, false, 0), ZuPDFDocument::SaveResult::Saved);
  EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// A document opened through a link, and through a link to a link (relative, as package
// documentation has them): saved and saved as through the links, the links stay links and
// the file at the end of the chain gets the new content.
TEST(Saving, ThroughLinksTheLinksStayAndTheTargetChanges) {
  testpdf::TempDir dir;
  const QString target = ToQ(dir.File("target.pdf"));
  ASSERT_TRUE(testpdf::WriteFile(target.toStdString(), testpdf::SimpleDocument(1)));
  const QString link = ToQ(dir.File("link.pdf"));
  const QString chain = ToQ(dir.File("chain.pdf"));
  ASSERT_TRUE(QFile::link(target, link));
  ASSERT_TRUE(QFile::link(QStringLiteral("link.pdf"), chain));
  for (const QString& through : {link, chain}) {
    SCOPED_TRACE(through.toStdString());
    const qint64 before = QFileInfo(target).size();
    ZuPDFDocument doc(through, QString());
    ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
    ASSERT_TRUE(doc.insertPage(1, 300, 300));
    EXPECT_EQ(doc.save(through, 0, nullptr, false, false, 0), ZuPDFDocument::SaveResult::Saved);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(chain).isSymLink());
    EXPECT_EQ(QFileInfo(chain).symLinkTarget(), link);
    EXPECT_NE(QFileInfo(target).size(), before) << "the file at the end of the links changed";
    ZuPDFDocument reread(target, QString());
    EXPECT_EQ(reread.pageCount(), through == link ? 2 : 3);
  }
  // Save as onto a link: the same.
  ZuPDFDocument doc(target, QString());
  ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
  const QString other = ToQ(dir.File("other.pdf"));
  ASSERT_TRUE(testpdf::WriteFile(other.toStdString(), testpdf::SimpleDocument(1)));
  const QString otherLink = ToQ(dir.File("other-link.pdf"));
  ASSERT_TRUE(QFile::link(QStringLiteral("other.pdf"), otherLink));
  EXPECT_EQ(doc.save(otherLink, 0, nullptr, true, false, 0), ZuPDFDocument::SaveResult::Saved);
  EXPECT_TRUE(QFileInfo(otherLink).isSymLink());
  EXPECT_EQ(ZuPDFDocument(other, QString()).pageCount(), 3);
}

// A read-only file is refused for its protection, not said to be used by another process:
// saved over in place (the engine reads it directly) and as the target of another document.
// Nothing is written and the file keeps its bytes.
TEST_F(SaveTest, ReadOnlyFileIsReportedWriteProtected) {
  const QString readOnly = path("read-only.pdf");
  ASSERT_TRUE(testpdf::WriteFile(readOnly.toStdString(), testpdf::SimpleDocument(1)));
  const QString other = path("other.pdf");
  ASSERT_TRUE(testpdf::WriteFile(other.toStdString(), testpdf::SimpleDocument(2)));
  QFile::setPermissions(readOnly,
                        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  QFile::setPermissions(other,
                        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  const QByteArray bytes = readAll(readOnly);
  QFile::setPermissions(ToQ(dir_.path()), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                              QFileDevice::WriteOther | QFileDevice::ExeOther);
  letOthersReach(ToQ(dir_.path()));
  // The superuser writes any file: the saves run as an ordinary user.
  EXPECT_EQ(
      runUnprivileged([&] {
        ZuPDFDocument doc(readOnly, QString());
        if (doc.status() != ZuPDFDocument::Loaded || doc.openMode() != ZuPDFDocument::DirectLoad)
          return 1;
        if (doc.save(readOnly, 0, nullptr, false, false, 0) !=
            ZuPDFDocument::SaveResult::WriteProtected)
          return 2;
        ZuPDFDocument second(other, QString());
        if (second.save(readOnly, 0, nullptr, true, false, 0) !=
            ZuPDFDocument::SaveResult::WriteProtected)
          return 3;
        const QString text =
            ZuPDFDocument::saveResultText(ZuPDFDocument::SaveResult::WriteProtected, readOnly);
        return text.contains(QLatin1String("another process")) ? 4 : 0;
      }),
      0);
  EXPECT_EQ(readAll(readOnly), bytes);
  EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
}

}  // namespace

namespace modeltest {

// The child's part of the full-disk test, in a program run anew: 0 when the save onto the
// memory disk mounted at |p_disk| failed as a full disk, said so and left nothing there.
int saveOnFullDiskChild(const char* p_original, const char* p_disk) {
  const QString original = QFile::decodeName(p_original);
  const QString disk = QFile::decodeName(p_disk);
  ZuPDFDocument doc(original, QString());
  if (doc.status() != ZuPDFDocument::Loaded)
    return 1;
  const QString target = disk + QStringLiteral("/saved.pdf");
  const ZuPDFDocument::SaveResult code = doc.save(target, 0, nullptr, false, false, 0);
  if (code != ZuPDFDocument::SaveResult::DiskFull)
    return 10 + int(code);
  if (!QDir(disk).entryList(QDir::Files | QDir::Hidden).isEmpty())
    return 2;
  if (doc.filePath() != original)
    return 3;
  const QString text = ZuPDFDocument::saveResultText(code, target);
  return text.contains(QLatin1String("disk is full")) && text.endsWith(target) ? 0 : 4;
}

}  // namespace modeltest

namespace {

// A save onto a full disk says so and leaves neither the target nor a half-written file. The
// disk is a small memory file system in a mount namespace of a child of its own. The save
// runs as this account and, run as the superuser (as CI does), as an ordinary user too.
TEST_F(SaveTest, FullDiskIsNamedAndLeavesNothing) {
  const QString original = path("big.pdf");
  const std::string big = testpdf::SimpleDocument(200);
  ASSERT_TRUE(testpdf::WriteFile(original.toStdString(), big));
  QFile::setPermissions(original, QFile::permissions(original) | QFileDevice::ReadOther);
  const QString disk = path("disk");
  ASSERT_TRUE(QDir().mkpath(disk));
  letOthersReach(disk);
  QTemporaryDir sharedMemory(QStringLiteral("/dev/shm/pdfq-fulldisk-XXXXXX"));
  ASSERT_TRUE(sharedMemory.isValid());
  QFile::setPermissions(sharedMemory.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ExeOther);
  const struct passwd* nobody = getpwnam("nobody");
  ASSERT_TRUE(nobody);
  const uid_t ordinaryUid = nobody->pw_uid;
  const gid_t ordinaryGid = nobody->pw_gid;
  // The child only makes its mounts and then runs this program anew for the save: a forked
  // copy of a process with threads (the engine's, the sanitizer's) may find a lock of the
  // allocator held by a thread it does not have, and wait for ever. So everything the child
  // needs is made here, before the fork.
  const QByteArray self =
      QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
  const QByteArray rootDisk = QFile::encodeName(disk);
  const QByteArray shmDisk = QFile::encodeName(sharedMemory.path());
  const QByteArray originalName = QFile::encodeName(original);
  const auto saveOnFullDisk = [&](bool p_asOrdinaryUser) {
    const uid_t uid = p_asOrdinaryUser ? ordinaryUid : getuid();
    const gid_t gid = p_asOrdinaryUser ? ordinaryGid : getgid();
    // The superuser mounts the disk for the user who saves; an ordinary account mounts it as
    // the superuser of a user namespace of its own, mapped to itself (not in a chroot, where
    // the kernel makes none).
    const bool superuser = geteuid() == 0;
    const QByteArray options =
        "size=8k,uid=" + QByteArray::number(uid) + ",gid=" + QByteArray::number(gid);
    const QByteArray uidMap = "0 " + QByteArray::number(uid) + " 1";
    const QByteArray gidMap = "0 " + QByteArray::number(gid) + " 1";
    // The program run anew changes to the ordinary user itself, first thing: the superuser's
    // folders on the way to the program (a home of mode 0700) need not let others in.
    const QByteArray userArg = p_asOrdinaryUser ? QByteArray::number(uid) : QByteArray("-");
    const QByteArray groupArg = p_asOrdinaryUser ? QByteArray::number(gid) : QByteArray("-");
    const char* const rootArgv[] = {self.constData(),
                                    "--save-on-full-disk",
                                    originalName.constData(),
                                    rootDisk.constData(),
                                    userArg.constData(),
                                    groupArg.constData(),
                                    nullptr};
    const char* const shmArgv[] = {self.constData(),
                                   "--save-on-full-disk",
                                   originalName.constData(),
                                   shmDisk.constData(),
                                   userArg.constData(),
                                   groupArg.constData(),
                                   nullptr};
    fflush(stdout);
    fflush(stderr);
    const pid_t child = fork();
    if (child < 0)
      return -1;
    if (child == 0) {
      auto writeFile = [](const char* p_file, const QByteArray& p_text) {
        const int fd = open(p_file, O_WRONLY);
        const bool written =
            fd >= 0 && write(fd, p_text.constData(), size_t(p_text.size())) == p_text.size();
        if (fd >= 0)
          close(fd);
        return written;
      };
      if (superuser ? unshare(CLONE_NEWNS) != 0
                    : (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
                       !writeFile("/proc/self/setgroups", QByteArrayLiteral("deny")) ||
                       !writeFile("/proc/self/uid_map", uidMap) ||
                       !writeFile("/proc/self/gid_map", gidMap)))
        _exit(100);
      // A mount made in a namespace of its own stays there only under a private mount: the
      // root's, else (in a chroot, whose root is no mount point) the shared-memory folder's,
      // with the disk in a folder of its own there.
      const char* const* argv = rootArgv;
      if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        if (mount("none", "/dev/shm", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
          _exit(100);
        argv = shmArgv;
      }
      if (mount("tmpfs", argv[3], "tmpfs", 0, superuser ? options.constData() : "size=8k") != 0)
        _exit(100);
      execv(argv[0], const_cast<char* const*>(argv));
      _exit(101);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
      return -1;
    return WEXITSTATUS(status);
  };
  for (const bool asOrdinaryUser : {false, true}) {
    if (asOrdinaryUser && geteuid() != 0)
      break;  // the first run was an ordinary user's already
    SCOPED_TRACE(asOrdinaryUser ? "as an ordinary user" : "as this account");
    EXPECT_EQ(saveOnFullDisk(asOrdinaryUser), 0)
        << "100: the memory file system could not be mounted; 101: the program could not run; "
           "102: the user could not be changed";
  }
}

TEST(SaveResultText, CodesAndTexts) {
  EXPECT_TRUE(ZuPDFDocument::saveResultText(0, QStringLiteral("/a.pdf")).isEmpty());
  EXPECT_TRUE(ZuPDFDocument::saveResultText(15, QStringLiteral("/a.pdf")).isEmpty());
  EXPECT_EQ(ZuPDFDocument::saveResultText(14, QStringLiteral("/a.pdf")),
            QStringLiteral("The document could not be written whole: the written file lacks "
                           "pages or parts of the document. The file was not changed.\n\n/a.pdf"));
  EXPECT_EQ(ZuPDFDocument::saveResultText(2, QStringLiteral("/a.pdf")),
            QStringLiteral("IO Error.\n\n/a.pdf"));
  EXPECT_EQ(ZuPDFDocument::saveResultText(1, QStringLiteral("p")),
            QStringLiteral("Internal error. (FNSL)\n\np"));
  EXPECT_EQ(ZuPDFDocument::saveResultText(11, QStringLiteral("p")),
            ZuPDFDocument::saveResultText(9, QString()).chopped(2) + QLatin1Char('\n') +
                QStringLiteral("Failed to reduce file size.\n\np"));
  // A failed qpdf step's cause follows the step's own text.
  EXPECT_EQ(
      ZuPDFDocument::saveResultText(ZuPDFDocument::SaveResult::ReductionFailed, QStringLiteral("p"),
                                    QStringLiteral("qpdf was not found.")),
      QStringLiteral("Failed to reduce file size. qpdf was not found.\n\np"));
  EXPECT_EQ(ZuPDFDocument::saveResultMessage(ZuPDFDocument::SaveResult::EngineFailed),
            QStringLiteral("Failed to write file."));
  EXPECT_TRUE(ZuPDFDocument::saveResultMessage(ZuPDFDocument::SaveResult::Saved).isEmpty());
}

TEST(FileWriters, CollectWhatTheEngineWrites) {
  ZuPDFDocument doc(QStringLiteral("mem"), 200, 300, 2);
  ZuPDFMemWriter memory;
  ASSERT_TRUE(FPDF_SaveAsCopy(doc.handle(), &memory, 0));
  EXPECT_TRUE(memory.data().startsWith("%PDF-"));
  EXPECT_FALSE(memory.hasWriteError());

  testpdf::TempDir dir;
  const QString target = ToQ(dir.File("w.pdf"));
  {
    ZuPDFFileWriter writer(target);
    ASSERT_TRUE(writer.isValid());
    ASSERT_TRUE(FPDF_SaveAsCopy(doc.handle(), &writer, 0));
    EXPECT_TRUE(writer.finish());
  }
  // The same bytes, but for the file identifier, which the engine makes from the clock.
  const auto withoutId = [](QByteArray p_pdf) {
    const int id = p_pdf.lastIndexOf("/ID[");
    const int end = id < 0 ? -1 : p_pdf.indexOf(']', id);
    return end < 0 ? p_pdf : p_pdf.remove(id, end + 1 - id);
  };
  EXPECT_EQ(withoutId(readAll(target)), withoutId(memory.data()));
  ZuPDFFileWriter invalid(ToQ(dir.File("no/such/folder.pdf")));
  EXPECT_FALSE(invalid.isValid());
  // The engine goes on after a refused block; the writer remembers the refusal.
  FPDF_SaveAsCopy(doc.handle(), &invalid, 0);
  EXPECT_TRUE(invalid.hasWriteError());
  EXPECT_FALSE(invalid.finish());
}

TEST(SaveHooks, PrintSignals) {
  ZuPDFDocument doc(QStringLiteral("print"), 200, 300, 1);
  QSignalSpy before(&doc, &ZuPDFDocument::sBeforePrint);
  QSignalSpy after(&doc, &ZuPDFDocument::sAfterPrint);
  doc.beforePrint();
  doc.afterPrint();
  EXPECT_EQ(before.count(), 1);
  EXPECT_EQ(after.count(), 1);
}

}  // namespace

// A trailer whose "Encrypt" names no dictionary the engine can read: the document opens with
// its streams as they are in the file. Streams that read as plain data were never encrypted:
// the save writes them as they are, without the broken entry. Streams still encrypted (qpdf
// encrypted them, compressed or not, and the entry was broken afterwards) would be written
// into a file without encryption: that save is refused with its own text.
TEST(SaveUnreadableEncryption, SavesPlainStreamsAndRefusesEncryptedOnes) {
  testpdf::TempDir dir;
  const std::string content =
      "0 0 1 rg 20 20 100 100 re f BT /F1 12 Tf 20 150 Td (Plain words here) Tj ET";
  const auto plain = [&](const std::string& p_trailer) {
    testpdf::Builder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R"
             " /Resources << /Font << /F1 5 0 R >> >> >>");
    b.Stream(4, "", content);
    b.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    if (!p_trailer.empty())
      b.Trailer(p_trailer);
    return b.Build();
  };
  // qpdf's encryption of the plain file, its trailer's entry then pointing at no object.
  const auto encrypted = [&](bool p_compressed) {
    const std::string in = dir.File("clear.pdf");
    const std::string out = dir.File("encrypted.pdf");
    EXPECT_TRUE(testpdf::WriteFile(in, plain("")));
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"),
               {QStringLiteral("--object-streams=disable"),
                p_compressed ? QStringLiteral("--compress-streams=y")
                             : QStringLiteral("--compress-streams=n"),
                QStringLiteral("--encrypt"), QString(), QStringLiteral("owner"),
                QStringLiteral("256"), QStringLiteral("--"), ToQ(in), ToQ(out)});
    EXPECT_TRUE(qpdf.waitForFinished(30000));
    QFile file(ToQ(out));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // The trailer's entry: the last one of the file.
    const int at = bytes.lastIndexOf("/Encrypt ");
    const int end = at >= 0 ? bytes.indexOf(" R", at) : -1;
    EXPECT_GT(end, at);
    bytes.replace(at, end + 2 - at, "/Encrypt 9999 0 R");
    return bytes.toStdString();
  };
  struct Case {
    const char* name;
    std::string pdf;
    bool saved;
  } cases[] = {
      {"missing object", plain("/Encrypt 9 0 R"), true},
      {"array", plain("/Encrypt [1 2]"), true},
      {"no entry", plain(""), true},
      {"encrypted, compressed", encrypted(true), false},
      {"encrypted, stored", encrypted(false), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = dir.File("in.pdf");
    ASSERT_TRUE(testpdf::WriteFile(in, c.pdf));
    ZuPDFDocument document(ToQ(in), QString());
    ASSERT_EQ(document.status(), ZuPDFDocument::Loaded);
    const QString out = ToQ(dir.File("out.pdf"));
    QFile::remove(out);
    const ZuPDFDocument::SaveResult code = document.save(out, 0, nullptr, true, false, 4);
    if (c.saved) {
      ASSERT_EQ(code, ZuPDFDocument::SaveResult::Saved);
      QFile file(out);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QByteArray bytes = file.readAll();
      EXPECT_FALSE(bytes.contains("/Encrypt"));
      QProcess pdftotext;
      pdftotext.start(QStringLiteral("pdftotext"), {out, QStringLiteral("-")});
      ASSERT_TRUE(pdftotext.waitForFinished(30000));
      EXPECT_TRUE(pdftotext.readAllStandardOutput().contains("Plain words here"));
      continue;
    }
    EXPECT_EQ(code, ZuPDFDocument::SaveResult::UnreadableEncryption);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_TRUE(ZuPDFDocument::saveResultText(code, out).startsWith(QStringLiteral(
        "The document's encryption cannot be read, and its contents are still encrypted")));
  }
}
