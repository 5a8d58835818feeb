// Opening documents: statuses, password handling, the ways a file is loaded, backup copies,
// and new documents.

#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <string>
#include <vector>

#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"
#include "tests/common/unprivileged.h"
#include "tests/model/model_test_util.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

using modeltest::ToQ;

// Opens files written to a temporary folder and checks the status, the way each was loaded and
// what remains in the folder. The way depends on the file: small writable ones go into memory,
// those of MemoryLoadLimit bytes or more are read through a backup copy, and files with a backup
// name or without write permission are read in place. Permission tests run the open as an ordinary
// user, because file modes don't stop the superuser. Where the folder matters after closing, the
// document sits in an inner block that ends first.
std::string UnsupportedSecurity() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
  // The handler name is one the engine doesn't know, so the other entries only have to be present
  // and well formed.
  b.Object(3, "<< /Filter /NoSuchHandler /V 1 /R 2 /O (x) /U (y) /P -4 >>");
  // The trailer entry is what makes the file encrypted. Without it object 3 would be an ordinary
  // unused dictionary.
  b.Trailer(
      "/Encrypt 3 0 R /ID [<00112233445566778899aabbccddeeff> "
      "<00112233445566778899aabbccddeeff>]");
  return b.Build();
}

// A document of exactly |size| bytes: a stream of padding makes up the difference.
std::string DocumentOfSize(size_t size) {
  size_t pad = 0;
  // The padding can't be worked out in one step, because its length is itself written in the file.
  // Say an unpadded document has 500 bytes and 1000 are wanted: 500 bytes of padding turn the
  // length from one digit into three, giving 1002, and the next round takes 2 off again. Eight
  // rounds leave room for other numbers that grow a digit.
  for (int round = 0; round < 8; ++round) {
    testpdf::Builder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    b.Stream(4, "", std::string(pad, 'x'));
    const std::string pdf = b.Build();
    if (pdf.size() == size)
      return pdf;
    pad += size - pdf.size();  // wraps for a negative difference, and comes back
  }
  // No fit was found. The empty string then fails the size or mode checks of the tests that asked
  // for it.
  return std::string();
}

// The folder belongs to one test alone, so a look at its .bak files sees only what that test left
// there.
class DocumentTest : public ::testing::Test {
 protected:
  QString write(const std::string& name, const std::string& data) {
    const std::string path = dir_.File(name);
    EXPECT_TRUE(testpdf::WriteFile(path, data));
    return ToQ(path);
  }
  QStringList bakFiles() const {
    // Sorted by name, so the result can be compared with a fixed list.
    return QDir(ToQ(dir_.path())).entryList({"*.bak"}, QDir::Files, QDir::Name);
  }

  testpdf::TempDir dir_;
};

TEST_F(DocumentTest, FailedOpensGiveTheirStatus) {
  const QString good = write("good.pdf", testpdf::SimpleDocument(2));
  QDir(ToQ(dir_.path())).mkdir("folder.pdf");
  QFile::link(good, ToQ(dir_.File("link.pdf")));
  // A relative target, which the system resolves from the folder of the link and not from the
  // working directory.
  QFile::link(QStringLiteral("link.pdf"), ToQ(dir_.File("link2.pdf")));
  QFile::link(ToQ(dir_.File("folder.pdf")), ToQ(dir_.File("folderlink.pdf")));
  // Making a link doesn't need its target to exist; opening it has to report the missing target.
  QFile::link(ToQ(dir_.File("gone.pdf")), ToQ(dir_.File("dangling.pdf")));
  struct Case {
    const char* name;
    QString path;
    int status;
  };
  const std::vector<Case> cases = {
      {"missing", ToQ(dir_.File("missing.pdf")), ZuPDFDocument::FileNotFound},
      {"folder", ToQ(dir_.File("folder.pdf")), ZuPDFDocument::NotANormalFile},
      {"symbolic link", ToQ(dir_.File("link.pdf")), ZuPDFDocument::Loaded},
      {"link to a link", ToQ(dir_.File("link2.pdf")), ZuPDFDocument::Loaded},
      {"link to a folder", ToQ(dir_.File("folderlink.pdf")), ZuPDFDocument::NotANormalFile},
      {"dangling link", ToQ(dir_.File("dangling.pdf")), ZuPDFDocument::FileNotFound},
      {"not a pdf", write("text.pdf", "Just some text, not a PDF.\n"),
       ZuPDFDocument::InvalidFormat},
      {"empty", write("empty.pdf", ""), ZuPDFDocument::InvalidFormat},
      {"unsupported security", write("sec.pdf", UnsupportedSecurity()),
       ZuPDFDocument::UnsupportedSecurity},
      {"good", good, ZuPDFDocument::Loaded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZuPDFDocument doc(c.path, QString());
    EXPECT_EQ(doc.status(), c.status);
    // A handle exists exactly when the status is Loaded. This matters for callers that test only
    // one of the two.
    EXPECT_EQ(doc.handle() != nullptr, c.status == ZuPDFDocument::Loaded);
    // The cases that load all lead to good.pdf, directly or through links, hence the same two
    // pages.
    EXPECT_EQ(doc.pageCount(), c.status == ZuPDFDocument::Loaded ? 2 : 0);
    // Says that a failed open must give no page; for a loaded one it demands nothing.
    EXPECT_TRUE(doc.page(0).isNull() || c.status == ZuPDFDocument::Loaded);
  }
  // Nothing is left on disk by failed opens.
  EXPECT_TRUE(bakFiles().isEmpty());
}

// Others may look into the test's folder, as into any folder of a user's documents.
void openFolderToOthers(const testpdf::TempDir& p_dir) {
  // Others need the execute right to reach a file in the folder and the read right to list it. The
  // owner keeps all three, so the test can go on working there.
  QFile::setPermissions(ToQ(p_dir.path()), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther);
  // The run's own temporary folder may be closed to others (a private TMPDIR).
  letOthersReach(ToQ(p_dir.path()));
}

TEST_F(DocumentTest, UnreadableFileIsReported) {
  const QString path = write("locked.pdf", testpdf::SimpleDocument(1));
  // Takes away every read right, the owner's included.
  QFile::setPermissions(path, QFileDevice::WriteOwner);
  openFolderToOthers(dir_);
  // The superuser reads any file: the open runs as an ordinary user.
  EXPECT_EQ(runUnprivileged([&] {
              // Checks the setup first: if the file can still be read, the test would prove
              // nothing, and 1 is returned instead of a status.
              if (QFileInfo(path).isReadable())
                return 1;
              return ZuPDFDocument(path, QString()).status();
            }),
            ZuPDFDocument::FileNotReadable);
}

TEST_F(DocumentTest, EngineErrorsAndStatusTexts) {
  EXPECT_EQ(ZuPDFDocument::statusFromEngineError(FPDF_ERR_FILE), ZuPDFDocument::FileNotOpened);
  EXPECT_EQ(ZuPDFDocument::statusFromEngineError(FPDF_ERR_FORMAT), ZuPDFDocument::InvalidFormat);
  EXPECT_EQ(ZuPDFDocument::statusFromEngineError(FPDF_ERR_PASSWORD), ZuPDFDocument::PasswordWrong);
  EXPECT_EQ(ZuPDFDocument::statusFromEngineError(FPDF_ERR_SECURITY),
            ZuPDFDocument::UnsupportedSecurity);
  // Takes in 0, the engine's code for success: the function is meant for an open that has failed
  // and never answers Loaded.
  for (unsigned long other : {0ul, 1ul, 6ul, 99ul})
    EXPECT_EQ(ZuPDFDocument::statusFromEngineError(other), ZuPDFDocument::UnknownError);

  EXPECT_EQ(ZuPDFDocument::statusText(-2), "Document not loaded yet");
  EXPECT_EQ(ZuPDFDocument::statusText(-1), "Document is unloaded");
  EXPECT_EQ(ZuPDFDocument::statusText(0), "Document successfully loaded");
  EXPECT_EQ(ZuPDFDocument::statusText(4), "File is used by another process");
  EXPECT_EQ(ZuPDFDocument::statusText(5), "File could not be opened.");
  EXPECT_EQ(ZuPDFDocument::statusText(7), "Password wrong");
  EXPECT_EQ(ZuPDFDocument::statusText(9), "Unknown error");
  // The texts run from -2 to 9; the numbers next to either end give an empty string.
  EXPECT_EQ(ZuPDFDocument::statusText(10), QString());
  EXPECT_EQ(ZuPDFDocument::statusText(-3), QString());
}

TEST_F(DocumentTest, EncryptedFileNeedsItsPassword) {
  const QString plain = write("plain.pdf", testpdf::SimpleDocument(3));
  const std::string encrypted = dir_.File("secret.pdf");
  // Needs the qpdf program on the machine. The arguments are the user password, the owner password
  // and the key length; the first "--" ends the encryption options. The user password holds a
  // non-ASCII letter in UTF-8, so its encoding on the way to the engine is tested as well.
  ASSERT_EQ(testpdf::Run({"qpdf", "--encrypt", "p\xc3\xa4ss", "owner-pw", "256", "--",
                          plain.toStdString(), encrypted}),
            0);
  struct Case {
    const char* name;
    QString password;
    int status;
    const char* failure;  // what the user is told
  };
  const std::vector<Case> cases = {
      {"none", QString(), ZuPDFDocument::PasswordWrong,
       "The file is protected by a password, which is needed to open it."},
      {"wrong", "guess", ZuPDFDocument::PasswordWrong, "Password wrong"},
      {"user", QString::fromUtf8("p\xc3\xa4ss"), ZuPDFDocument::Loaded, ""},
      {"owner", "owner-pw", ZuPDFDocument::Loaded, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZuPDFDocument doc(ToQ(encrypted), c.password);
    EXPECT_EQ(doc.status(), c.status);
    EXPECT_EQ(ZuPDFDocument::statusText(doc.status()),
              c.status == 0 ? "Document successfully loaded" : "Password wrong");
    // The first two cases share one status, so only this text tells a missing password from a
    // wrong one.
    EXPECT_EQ(doc.failureText(), QString(c.failure));
    if (c.status == ZuPDFDocument::Loaded) {
      // The document keeps the password it was opened with, so this is the owner password in the
      // last case.
      EXPECT_EQ(doc.password(), c.password);
      EXPECT_EQ(doc.pageCount(), 3);
      ASSERT_TRUE(doc.page(2));
      EXPECT_EQ(doc.page(2)->loadState(), ZuPDFPage::Loaded);
    }
  }
}

TEST_F(DocumentTest, SmallFilesLoadFromMemoryLargeOnesFromABackupCopy) {
  // The two sizes stand on either side of the limit: one byte less still loads from memory, the
  // limit itself already takes the backup copy.
  const QString small = write("small.pdf", DocumentOfSize(ZuPDFDocument::MemoryLoadLimit - 1));
  const QString large = write("large.pdf", DocumentOfSize(ZuPDFDocument::MemoryLoadLimit));
  ASSERT_EQ(QFileInfo(small).size(), ZuPDFDocument::MemoryLoadLimit - 1);
  ASSERT_EQ(QFileInfo(large).size(), ZuPDFDocument::MemoryLoadLimit);
  {
    ZuPDFDocument doc(small, QString());
    ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
    EXPECT_EQ(doc.openMode(), ZuPDFDocument::MemoryLoad);
    EXPECT_FALSE(doc.isOpenedInPlace());
    EXPECT_TRUE(doc.isSameFile(small));
    EXPECT_TRUE(bakFiles().isEmpty());
  }
  // An earlier copy's name is taken: the next number is used, and given up at once: the copy
  // is read through open files only, so nothing of it stays in the folder when the program is
  // killed while the document is open.
  ASSERT_TRUE(QFile::copy(small, large + ".000.bak"));
  {
    ZuPDFDocument doc(large, QString());
    ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
    EXPECT_EQ(doc.openMode(), ZuPDFDocument::BackupLoad);
    // The path goes through an open file descriptor of this process, so it works without a name in
    // the folder but only inside this process and while the descriptor is open.
    EXPECT_TRUE(doc.backupPath().startsWith(QStringLiteral("/proc/self/fd/")))
        << doc.backupPath().toStdString();
    // Compares only the start, because Linux adds a remark to the target of such a link once the
    // file is deleted.
    EXPECT_TRUE(QFileInfo(QFileInfo(doc.backupPath()).symLinkTarget())
                    .fileName()
                    .startsWith(QStringLiteral("large.pdf.001.bak")));
    // The copy holds the file's bytes with the file's mode; the name taken kept its own.
    EXPECT_EQ(testpdf::ReadFile(doc.backupPath().toStdString()),
              testpdf::ReadFile(large.toStdString()));
    EXPECT_EQ(QFile::permissions(doc.backupPath()), QFile::permissions(large));
    EXPECT_EQ(QFileInfo(large + ".000.bak").size(), QFileInfo(small).size());
    // Checked while the document is still open: the copy's own name, with 001, is already gone.
    EXPECT_EQ(bakFiles(), QStringList({"large.pdf.000.bak"}));
    // The document stands for the file the user opened, not for the copy it reads.
    EXPECT_TRUE(doc.isSameFile(large));
    EXPECT_FALSE(doc.isSameFile(large + ".001.bak"));
    ASSERT_TRUE(doc.page(0));
    EXPECT_DOUBLE_EQ(doc.page(0)->width(), 200);
  }
  // The document's own copy goes with it.
  EXPECT_EQ(bakFiles(), QStringList({"large.pdf.000.bak"}));
}

TEST_F(DocumentTest, SameFileIsTheFileTheUserOpenedByAnyName) {
  // One small file (loaded from memory), one of 10 MiB (loaded from a backup copy) and one
  // loaded directly because it can't be written to.
  QDir(ToQ(dir_.path())).mkdir("a");
  QDir(ToQ(dir_.path())).mkdir("other");
  const QString small = write("a/small.pdf", DocumentOfSize(ZuPDFDocument::MemoryLoadLimit - 1));
  const QString large = write("a/large.pdf", DocumentOfSize(ZuPDFDocument::MemoryLoadLimit));
  const QString fixed = write("a/fixed.pdf", testpdf::SimpleDocument(1));
  ASSERT_TRUE(QFile::setPermissions(fixed, QFileDevice::ReadOwner | QFileDevice::ReadOther));
  // The write test behind the direct load succeeds for root whatever the file's mode, so the
  // expected way of loading depends on who runs the tests.
  const bool root = ::geteuid() == 0;  // root writes to any file: it loads from memory then
  struct Case {
    QString path;
    int mode;
  };
  for (const Case& c :
       {Case{small, ZuPDFDocument::MemoryLoad}, Case{large, ZuPDFDocument::BackupLoad},
        Case{fixed, root ? ZuPDFDocument::MemoryLoad : ZuPDFDocument::DirectLoad}}) {
    const QString name = QFileInfo(c.path).fileName();
    SCOPED_TRACE(name.toStdString());
    ZuPDFDocument doc(c.path, QString());
    ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
    EXPECT_EQ(doc.openMode(), c.mode);
    // Three other ways to the content: the links lead to the very same file, while the copy has
    // equal bytes but is a file of its own. Only the links may count as the same, so neither path
    // nor content alone can decide.
    const QString symlink = ToQ(dir_.File("other/symlink-" + name.toStdString()));
    const QString hardlink = ToQ(dir_.File("other/hardlink-" + name.toStdString()));
    const QString copy = ToQ(dir_.File("other/copy-" + name.toStdString()));
    ASSERT_TRUE(QFile::link(c.path, symlink));
    // Qt has no call for hard links, so the system's is used, with the names in the file system's
    // encoding.
    ASSERT_EQ(
        ::link(QFile::encodeName(c.path).constData(), QFile::encodeName(hardlink).constData()), 0);
    ASSERT_TRUE(QFile::copy(c.path, copy));
    EXPECT_TRUE(doc.isSameFile(c.path));
    EXPECT_TRUE(doc.isSameFile(symlink));
    EXPECT_TRUE(doc.isSameFile(hardlink));
    EXPECT_TRUE(doc.isSameFile(ToQ(dir_.File("a/../a/" + name.toStdString()))));
    EXPECT_TRUE(doc.isSameFile(ToQ(dir_.File("other/../a/./" + name.toStdString()))));
    EXPECT_FALSE(doc.isSameFile(copy));
    // Nothing exists at this path: an equal file name in another folder isn't enough.
    EXPECT_FALSE(doc.isSameFile(ToQ(dir_.File("other/" + name.toStdString()))));
    // Applies to the document read from a copy; the copy must not pass for the user's file.
    if (!doc.backupPath().isEmpty()) {
      EXPECT_FALSE(doc.isSameFile(doc.backupPath()));
    }
  }
  // A file that went away while open is still known by its name, not by another's.
  const QString gone = write("a/gone.pdf", testpdf::SimpleDocument(1));
  ZuPDFDocument doc(gone, QString());
  ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
  ASSERT_TRUE(QFile::remove(gone));
  // With the file gone there is nothing on disk to compare, so the path has to be tidied of its
  // ".." before the names can match.
  EXPECT_TRUE(doc.isSameFile(ToQ(dir_.File("a/../a/gone.pdf"))));
  EXPECT_FALSE(doc.isSameFile(small));
  EXPECT_FALSE(doc.isSameFile(ToQ(dir_.File("other/gone.pdf"))));
}

TEST_F(DocumentTest, BackupNamedFilesLoadDirectly) {
  const QString bak = write("a.pdf.007.bak", testpdf::SimpleDocument(1));
  {
    ZuPDFDocument doc(bak, QString());
    ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
    EXPECT_EQ(doc.openMode(), ZuPDFDocument::DirectLoad);
    EXPECT_EQ(doc.directReason(), ZuPDFDocument::HasBackupName);
    EXPECT_TRUE(doc.isOpenedInPlace());
    EXPECT_TRUE(doc.isSameFile(bak));
    // An empty path is no file, so it must not match.
    EXPECT_FALSE(doc.isSameFile(QString()));
  }
  // Here the .bak file is the user's own document and not a copy made for reading, so closing must
  // leave it alone.
  EXPECT_EQ(bakFiles(), QStringList({"a.pdf.007.bak"}));
}

TEST_F(DocumentTest, ReadOnlyFilesLoadDirectly) {
  const QString readOnly = write("read-only.pdf", testpdf::SimpleDocument(1));
  QFile::setPermissions(readOnly,
                        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  openFolderToOthers(dir_);
  // The superuser writes any file: the open runs as an ordinary user.
  EXPECT_EQ(runUnprivileged([&] {
              // Tries for real whether writing is refused. Append keeps the content from being cut
              // off should the open succeed.
              if (QFile(readOnly).open(QIODevice::ReadWrite | QIODevice::Append))
                return 1;
              ZuPDFDocument doc(readOnly, QString());
              if (doc.status() != ZuPDFDocument::Loaded)
                return 2;
              if (doc.openMode() != ZuPDFDocument::DirectLoad)
                return 3;
              if (doc.directReason() != ZuPDFDocument::NotWritable)
                return 4;
              // The numbers 1 to 5 tell which step failed, as the comparison outside sees nothing
              // else; 0 means that all went well.
              return doc.pageCount() == 1 ? 0 : 5;
            }),
            0);
}

TEST_F(DocumentTest, NonLatinFileNamesOpen) {
  // A backup name is loaded by path, where the name's encoding matters.
  const QString path =
      ToQ(dir_.File("")) + QString::fromUtf8("\xd0\xb4\xd0\xbe\xd0\xba.pdf.001.bak");
  // Written under the encoded name, the bytes that Qt itself uses on disk, so that the document
  // looks for the same file.
  ASSERT_TRUE(
      testpdf::WriteFile(QFile::encodeName(path).toStdString(), testpdf::SimpleDocument(1)));
  ZuPDFDocument doc(path, QString());
  EXPECT_EQ(doc.status(), ZuPDFDocument::Loaded);
  EXPECT_EQ(doc.openMode(), ZuPDFDocument::DirectLoad);
}

TEST(DocumentNamesTest, BackupFileNames) {
  struct Case {
    const char* path;
    bool backup;
    int number;
  };
  // A backup name has something before the number, then a dot, exactly three digits and .bak in
  // upper or lower case. So "b.007.Bak" counts with number 7, while "/x/.001.bak" has nothing in
  // front, 12 and 1234 have the wrong length, 0x1 isn't all digits and "a.pdf001.bak" lacks the
  // dot.
  const Case cases[] = {
      {"/x/a.pdf.000.bak", true, 0},    {"/x/a.pdf.123.BAK", true, 123},
      {"b.007.Bak", true, 7},           {"/x/a.001.bak", true, 1},
      {"/x/.001.bak", false, -1},       {"/x/a.pdf.12.bak", false, -1},
      {"/x/a.pdf.1234.bak", false, -1}, {"/x/a.pdf.001", false, -1},
      {"/x/a.pdf.0x1.bak", false, -1},  {"/x/a.pdf", false, -1},
      {"/x/a.pdf001.bak", false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    int number = -1;
    EXPECT_EQ(ZuPDFDocument::isBackupFileName(c.path, &number), c.backup);
    // For other names the number is still -1 afterwards, so callers can rely on what they put in.
    EXPECT_EQ(number, c.number);
  }
  // The number is optional and can be left out.
  EXPECT_TRUE(ZuPDFDocument::isBackupFileName("a.pdf.000.bak"));
}

TEST(NewDocumentTest, PagesTitleAndModifiedFlag) {
  {
    // An empty list of sizes still gives one page, since the document is never without any. It is
    // A4: 210 mm / 25.4 x 72 = 595.2756 points wide and 297 mm / 25.4 x 72 = 841.8898 high,
    // compared with a small tolerance for rounding.
    ZuPDFDocument doc("  ", QList<QSizeF>());
    ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
    EXPECT_EQ(doc.openMode(), ZuPDFDocument::NewDocument);
    EXPECT_EQ(doc.title(), "Unnamed");
    // A new document has never been saved, so it counts as modified from the start.
    EXPECT_TRUE(doc.isModified());
    ASSERT_EQ(doc.pageCount(), 1);
    // Asks the engine too, so the document's own count can't drift from the real one.
    EXPECT_EQ(FPDF_GetPageCount(doc.handle()), 1);
    EXPECT_NEAR(doc.page(0)->width(), 595.2756, 1e-3);
    EXPECT_NEAR(doc.page(0)->height(), 841.8898, 1e-3);
    EXPECT_FALSE(doc.isSameFile("anything.pdf"));
    EXPECT_FALSE(doc.isOpenedInPlace());
  }
  {
    // One page for each size, in the order of the list and in points.
    ZuPDFDocument doc("Scan", QList<QSizeF>({QSizeF(100, 200), QSizeF(300, 150)}));
    EXPECT_EQ(doc.title(), "Scan");
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_DOUBLE_EQ(doc.page(1)->width(), 300);
    EXPECT_DOUBLE_EQ(doc.page(1)->height(), 150);
  }
  for (int count : {0, 1, 4}) {
    SCOPED_TRACE(count);
    ZuPDFDocument doc("Equal", 200, 100, count);
    // A count of 0 is raised to 1, while 1 and 4 are taken as they are.
    EXPECT_EQ(doc.pageCount(), qMax(1, count));
    EXPECT_EQ(FPDF_GetPageCount(doc.handle()), qMax(1, count));
    EXPECT_TRUE(doc.isModified());
  }
}

}  // namespace
