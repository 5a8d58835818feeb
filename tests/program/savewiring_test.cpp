// Saves through the program's save command (Ctrl+S's code path) of files that every reader
// opens and shows: blackened files whose streams or attachments are encrypted with their own
// crypt filters, and page trees that loop or list a branch twice. Each is written, qpdf finds
// it clean, and the blackened word is gone from it.

#include <QApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/framework/zupdftoolids.h"
#include "commands/undo/zucmdbasedundoredohistory.h"
#include "fpdf_text.h"
#include "interaction/zupdfinteractionmanager.h"
#include "mainwindow/zumainwidgetcommands.h"
#include "model/zuenginelock.h"
#include "model/zupdfpage.h"
#include "model/zupdfpagetext.h"
#include "tests/common/text_pdf.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentcommands.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfviewtypes.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessageinputbox.h"

namespace {

using programtest::MainWindowTest;

constexpr char kWord[] = "QXWORDZ";
constexpr char kAttachment[] = "The attachment's own text, kept as it came: AQZ31.";

// One page with a line that holds kWord between two kept words.
std::string textPage() {
  return texttest::TextDocument({texttest::Line(40, 700, std::string("Kept ") + kWord + " words")});
}

// RC4 of |p_data| with |p_key|.
QByteArray rc4(const QByteArray& p_key, const QByteArray& p_data) {
  unsigned char s[256];
  for (int i = 0; i < 256; ++i)
    s[i] = static_cast<unsigned char>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + static_cast<unsigned char>(p_key[i % p_key.size()])) & 255;
    std::swap(s[i], s[j]);
  }
  QByteArray out(p_data.size(), 0);
  for (int n = 0, i = 0, j = 0; n < p_data.size(); ++n) {
    i = (i + 1) & 255;
    j = (j + s[i]) & 255;
    std::swap(s[i], s[j]);
    out[n] = static_cast<char>(p_data[n] ^ s[(s[i] + s[j]) & 255]);
  }
  return out;
}

QByteArray md5(const QByteArray& p_data) {
  return QCryptographicHash::hash(p_data, QCryptographicHash::Md5);
}

// RC4 with each key byte xored with 1 to 19 after the first pass, as the standard handler's
// revision 3 and later do.
QByteArray rc4Rounds(const QByteArray& p_key, QByteArray p_data) {
  p_data = rc4(p_key, p_data);
  for (int round = 1; round < 20; ++round) {
    QByteArray key = p_key;
    for (char& c : key)
      c = static_cast<char>(c ^ round);
    p_data = rc4(key, p_data);
  }
  return p_data;
}

const QByteArray kPad =
    QByteArray::fromHex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A");
const QByteArray kFileId = "0123456789abcdef";
constexpr qint32 kPermissions = -4;

QByteArray padded(const QByteArray& p_password) {
  return (p_password + kPad).left(32);
}

// The owner entry /O of the standard handler's revision 4 for the passwords "owner" and "user".
QByteArray ownerEntry() {
  QByteArray ownerKey = md5(padded("owner"));
  for (int i = 0; i < 50; ++i)
    ownerKey = md5(ownerKey);
  return rc4Rounds(ownerKey.left(16), padded("user"));
}

// The file's key of 128 bits for the user password "user".
QByteArray fileKey() {
  QByteArray key = md5(padded("user") + ownerEntry() +
                       QByteArray(reinterpret_cast<const char*>(&kPermissions), 4) + kFileId);
  for (int i = 0; i < 50; ++i)
    key = md5(key.left(16));
  return key.left(16);
}

// The key of object 7, the attachment: the file's key, the number in three bytes and
// generation 0 in two.
QByteArray attachmentKey() {
  return md5(fileKey() + QByteArray("\x07\x00\x00\x00\x00", 5)).left(16);
}

// A file of the standard handler's revision 4 whose streams and strings are not encrypted
// (the /Identity filter) and whose one attachment is, with a crypt filter of its own (/EFF,
// RC4 of 128 bits, opened on the attachment's use), as a reader that asks for the password
// only to open an attachment has it. The user password is "user".
// With |p_compressed| the attachment is compressed (FlateDecode) before it is encrypted.
std::string attachmentOnlyEncrypted(bool p_compressed) {
  const QByteArray o = ownerEntry();
  const QByteArray u = rc4Rounds(fileKey(), md5(kPad + kFileId)) + QByteArray(16, 0);
  // qCompress puts the length in four bytes before the zlib data.
  const QByteArray data =
      rc4(attachmentKey(), p_compressed ? qCompress(QByteArray(kAttachment)).mid(4) : kAttachment);
  const std::string id = kFileId.toHex().toStdString();
  const qint32 permissions = kPermissions;
  testpdf::Builder b;
  b.Object(1,
           "<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles << /Names "
           "[(note.txt) 6 0 R] >> >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
           "/Resources << /Font << /F1 5 0 R >> >> >>");
  b.Stream(4, "", std::string("BT /F1 12 Tf 40 700 Td (Kept ") + kWord + " words) Tj ET");
  b.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  b.Object(6, "<< /Type /Filespec /F (note.txt) /UF (note.txt) /EF << /F 7 0 R >> >>");
  b.Stream(7, p_compressed ? "/Type /EmbeddedFile /Filter /FlateDecode" : "/Type /EmbeddedFile",
           data.toStdString());
  b.Object(8,
           "<< /Filter /Standard /V 4 /R 4 /Length 128 /CF << /ZuCF << /CFM /V2 /Length 16 "
           "/AuthEvent /EFOpen >> >> /StmF /Identity /StrF /Identity /EFF /ZuCF /O <" +
               o.toHex().toStdString() + "> /U <" + u.toHex().toStdString() + "> /P " +
               std::to_string(permissions) + " >>");
  b.Trailer("/Encrypt 8 0 R /ID [<" + id + "> <" + id + ">]");
  return b.Build();
}

// |p_file| (written by qpdf, uncompressed cross-reference table) with an update that stores its
// attachment, object |p_object|, unencrypted under a crypt filter of its own, /Identity, as a
// writer that leaves attachments readable to all does in a file whose streams are encrypted.
std::string withUnencryptedAttachment(const std::string& p_file,
                                      int p_object,
                                      const std::string& p_trailer) {
  const size_t at = p_file.rfind("startxref");
  if (at == std::string::npos)
    return std::string();
  const long previous = std::stol(p_file.substr(at + 9));
  std::string out = p_file;
  const size_t offset = out.size();
  out += std::to_string(p_object) +
         " 0 obj\n<< /Type /EmbeddedFile /Filter [/Crypt] /DecodeParms [<< /Type "
         "/CryptFilterDecodeParms /Name /Identity >>] /Length " +
         std::to_string(strlen(kAttachment)) + " >>\nstream\n" + kAttachment +
         "\nendstream\nendobj\n";
  const size_t xref = out.size();
  char entry[32];
  snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
  std::string trailer = p_trailer;
  const size_t end = trailer.rfind(">>");
  if (end == std::string::npos)
    return std::string();
  trailer.insert(end, "/Prev " + std::to_string(previous) + " ");
  out += "xref\n" + std::to_string(p_object) + " 1\n" + entry + "trailer\n" + trailer +
         "\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

class SaveWiring : public MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(900, 700)));
    closeMessageBoxes();
  }

  // Opens the file at |path| as a second start hands it over, waiting for its view and page.
  void openPath() {
    ASSERT_NO_FATAL_FAILURE(handOverPath());
    document = view->pdfDocument();
    ASSERT_TRUE(document);
    for (int i = 0; i < 100 && !document->page(0, false); ++i)
      QTest::qWait(20);
    ASSERT_TRUE(document->page(0, false));
  }

  // kWord on the first page selected with the text selection tool and blackened, or marked
  // with another of the tool's markups (|p_kind|).
  void blackenWord(ZuTextSelectType p_kind = ZuTextSelectType::Blacken) {
    QSharedPointer<ZuPDFPage> page = document->page(0);
    ASSERT_TRUE(page);
    ZuPDFPageText* text = page->pageText();
    ASSERT_TRUE(text);
    QString chars;
    {
      const ZuEngineLock locker;
      for (int i = 0; i < text->charCount(); ++i)
        chars.append(QChar(FPDFText_GetUnicode(text->textPage(), i)));
    }
    const int first = chars.indexOf(QLatin1String(kWord));
    ASSERT_GE(first, 0) << chars.toStdString();
    ZuActivateToolCommand::Arguments on(true);
    mainWidget->commandManager()->executeCommand(
        ZuCommandIds::activateTool(ZuPDFToolId::TextSelect), &on);
    text->setSelection(first, first + int(strlen(kWord)) - 1, false);
    ASSERT_TRUE(view->applyTextSelectionMarkup(single, p_kind));
  }

  // Ctrl+S's command; true when it reports the save done.
  bool saveWithCommand() {
    const int result =
        mainWidget->commandManager()->executeCommand(ZuCommandIds::savePDFDocument(0));
    QCoreApplication::processEvents();
    return result == 0;
  }

  // The file at |path| checked by qpdf (with |p_password| where it has one): its output and,
  // in |*p_code|, its exit code.
  std::string check(const std::string& p_password, int* p_code) const {
    std::vector<std::string> args = {"qpdf", "--check"};
    if (!p_password.empty())
      args.push_back("--password=" + p_password);
    args.push_back(path);
    return testpdf::RunCapture(args, p_code);
  }

  // The saved file at |path| decrypted, every object on its own and every stream decoded.
  std::string expanded(const std::string& p_password) const {
    const std::string out = dir.File("expanded.pdf");
    const int code = testpdf::Run({"qpdf", "--password=" + p_password, "--decrypt", "--qdf",
                                   "--object-streams=disable", path, out});
    return code == 0 || code == 3 ? testpdf::ReadFile(out) : std::string();
  }
};

// Blackened encrypted files with attachments: one whose attachment is encrypted with the file
// (AES-256, made by qpdf), two whose crypt filters are not the standard names (RC4 and AES),
// one whose attachment alone is encrypted, with a filter of its own opened on the
// attachment's use, and two AES-encrypted ones whose attachment is stored unencrypted under
// a crypt filter of its own. Each is saved, opens with its password, is clean to qpdf, keeps its
// attachment readable and holds the word no more; the last one unpacked, as the message says,
// since qpdf would encrypt its attachment anew under another number.
TEST_F(SaveWiring, ABlackenedFileWithEncryptedAttachmentsIsSavedWithThem) {
  const std::string plain = dir.File("plain.pdf");
  ASSERT_TRUE(testpdf::WriteFile(plain, textPage()));
  const std::string note = dir.File("note.txt");
  ASSERT_TRUE(testpdf::WriteFile(note, kAttachment));
  const std::string attached = dir.File("attached.pdf");
  ASSERT_EQ(testpdf::Run({"qpdf", plain, "--add-attachment", note, "--", attached}), 0);
  const struct {
    const char* name;
    // qpdf's encryption options; none for the file made here whose attachment alone is
    // encrypted.
    std::vector<std::string> encryption;
    // The name the standard crypt filter gets in the file ("" keeps it).
    std::string renamed;
    // The attachment stored unencrypted with a crypt filter of its own afterwards.
    bool ownCryptFilter;
    // The file made here has its attachment compressed before it was encrypted.
    bool compressed;
  } cases[] = {
      {"aes256", {"256"}, "", false, false},
      {"ownfilter-rc4", {"128", "--use-aes=n", "--force-V4"}, "/ZuCF", false, false},
      {"ownfilter-aes", {"128", "--use-aes=y"}, "/ZuCF", false, false},
      {"attachment-only", {}, "", false, false},
      {"attachment-only-compressed", {}, "", false, true},
      {"aes256-attachment-unencrypted", {"256"}, "", true, false},
      {"aes128-attachment-unencrypted", {"128", "--use-aes=y"}, "", true, false},
  };
  answerPasswordQuestions(QStringLiteral("user"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    path = dir.File(std::string(c.name) + ".pdf");
    if (c.encryption.empty()) {
      ASSERT_TRUE(testpdf::WriteFile(path, attachmentOnlyEncrypted(c.compressed)));
    } else {
      std::vector<std::string> args = {"qpdf",   "--allow-weak-crypto", "--object-streams=disable",
                                       attached, "--encrypt",           "user",
                                       "owner"};
      args.insert(args.end(), c.encryption.begin(), c.encryption.end());
      args.insert(args.end(), {"--", path});
      ASSERT_EQ(testpdf::Run(args), 0);
    }
    if (!c.renamed.empty()) {
      // The standard filter's name, which the encryption dictionary and the streams' and
      // the strings' filter name, in a name of the same length.
      std::string bytes = testpdf::ReadFile(path);
      int renamed = 0;
      for (size_t at = bytes.find("/StdCF"); at != std::string::npos;
           at = bytes.find("/StdCF", at)) {
        bytes.replace(at, 6, c.renamed + "1");
        ++renamed;
      }
      ASSERT_GE(renamed, 3);
      ASSERT_TRUE(testpdf::WriteFile(path, bytes));
      // qpdf reads the file so: the renamed filters are the file's own.
      ASSERT_EQ(testpdf::Run({"qpdf", "--check", "--password=user", path}), 0);
    }
    if (c.ownCryptFilter) {
      // The attachment's object, as qpdf lists it ("note.txt -> 4,0").
      const std::string listed = testpdf::RunCapture(
          {"qpdf", "--password=user", "--list-attachments", path}, nullptr, false);
      const size_t arrow = listed.find("-> ");
      ASSERT_NE(arrow, std::string::npos) << listed;
      const int object = std::stoi(listed.substr(arrow + 3));
      const std::string trailer = testpdf::RunCapture(
          {"qpdf", "--password=user", "--show-object=trailer", path}, nullptr, false);
      const std::string updated =
          withUnencryptedAttachment(testpdf::ReadFile(path), object, trailer);
      ASSERT_FALSE(updated.empty()) << trailer;
      ASSERT_TRUE(testpdf::WriteFile(path, updated));
      // Every reader reads it so: the attachment stored as it is, the rest encrypted.
      ASSERT_EQ(testpdf::Run({"qpdf", "--check", "--password=user", path}), 0);
      ASSERT_NE(testpdf::ReadFile(path).find(kAttachment), std::string::npos);
      ASSERT_EQ(testpdf::RunCapture({"qpdf", "--password=user", "--show-attachment=note.txt", path},
                                    nullptr, false),
                kAttachment);
    }
    ASSERT_NO_FATAL_FAILURE(openPath());
    ASSERT_NO_FATAL_FAILURE(blackenWord());
    EXPECT_TRUE(saveWithCommand()) << messages.join(QStringLiteral(" | ")).toStdString();
    if (c.encryption.empty()) {
      // qpdf would number the attachment anew and encrypt it again with the file's stream
      // filter: the file is saved unpacked, and the message says why.
      ASSERT_EQ(messages.size(), 1);
      EXPECT_TRUE(messages[0].contains(QStringLiteral("without packing")) &&
                  messages[0].contains(QStringLiteral("attachments are encrypted")))
          << messages[0].toStdString();
    } else {
      EXPECT_TRUE(messages.isEmpty()) << messages.join(QStringLiteral(" | ")).toStdString();
    }

    int code = -1;
    const std::string verdict = check("user", &code);
    EXPECT_EQ(code, 0) << verdict;
    EXPECT_EQ(testpdf::Run({"qpdf", "--requires-password", path}), 0) << "still encrypted";
    const std::string text = testpdf::RunCapture({"pdftotext", "-upw", "user", path, "-"});
    EXPECT_NE(text.find("Kept"), std::string::npos) << text;
    EXPECT_EQ(text.find(kWord), std::string::npos) << text;
    const std::string all = expanded("user");
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.find(kWord), std::string::npos) << "the blackened word left in the file";
    if (c.encryption.empty()) {
      // The attachment as it was stored, under its number, which its key is made of.
      const std::string stored = testpdf::RunCapture(
          {"qpdf", "--password=user", "--show-object=7", "--raw-stream-data", path}, nullptr,
          false);
      QByteArray data = rc4(attachmentKey(), QByteArray::fromStdString(stored));
      if (c.compressed) {
        const QByteArray length("\0\0\0\xff", 4);
        data = qUncompress(length + data);
      }
      EXPECT_EQ(data, QByteArray(kAttachment));
    } else {
      EXPECT_NE(all.find(kAttachment), std::string::npos) << "the attachment's text";
      EXPECT_EQ(testpdf::RunCapture({"qpdf", "--password=user", "--show-attachment=note.txt", path},
                                    nullptr, false),
                kAttachment);
    }
  }
}

// A blackened file saved where qpdf can't run (none on the search path): the file is saved
// as the engine writes it, without what nothing in it reaches any more, so the blackened word
// is gone all the same, and the message says that it was not packed and why.
TEST_F(SaveWiring, ABlackenedFileIsSavedUnpackedWhereQpdfCannotRun) {
  path = dir.File("plain.pdf");
  ASSERT_TRUE(testpdf::WriteFile(path, textPage()));
  ASSERT_NO_FATAL_FAILURE(openPath());
  ASSERT_NO_FATAL_FAILURE(blackenWord());
  const QByteArray searchPath = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString(dir.path()));
  const bool saved = saveWithCommand();
  qputenv("PATH", searchPath);
  EXPECT_TRUE(saved) << messages.join(QStringLiteral(" | ")).toStdString();
  ASSERT_EQ(messages.size(), 1) << messages.join(QStringLiteral(" | ")).toStdString();
  EXPECT_TRUE(messages[0].contains(QStringLiteral("without packing")) &&
              messages[0].contains(QStringLiteral("qpdf was not found")))
      << messages[0].toStdString();
  int code = -1;
  const std::string verdict = check("", &code);
  EXPECT_EQ(code, 0) << verdict;
  const std::string text = testpdf::RunCapture({"pdftotext", path, "-"});
  EXPECT_NE(text.find("Kept"), std::string::npos) << text;
  const std::string all = testpdf::ReadExpanded(path);
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.find(kWord), std::string::npos) << "the blackened word left in the file";
}

// Page trees every reader shows as two pages: one whose root lists itself among its kids, and
// one whose two branches share one /Kids array (its page shown twice). The open says it
// repaired the file and marks the document changed, so that Ctrl+S saves the repair. Saved without
// an edit and after a blackening of the first page, each is written with the tree rebuilt as the
// two pages the view shows, and the save says so.
TEST_F(SaveWiring, ALoopingOrSharedPageTreeIsSavedRepaired) {
  const std::string page =
      "<< /Type /Page /MediaBox [0 0 300 800] /Resources << /Font "
      "<< /F1 5 0 R >> >> /Contents ";
  auto tree = [&](bool p_shared) {
    testpdf::Builder b;
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    if (p_shared) {
      b.Object(2, "<< /Type /Pages /Kids [6 0 R 7 0 R] /Count 2 >>");
      b.Object(6, "<< /Type /Pages /Parent 2 0 R /Kids 8 0 R /Count 1 >>");
      b.Object(7, "<< /Type /Pages /Parent 2 0 R /Kids 8 0 R /Count 1 >>");
      b.Object(8, "[3 0 R]");
      b.Object(3, page + "10 0 R /Parent 6 0 R >>");
    } else {
      b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 2 0 R] /Count 2 >>");
      b.Object(3, page + "10 0 R /Parent 2 0 R >>");
      b.Object(4, page + "11 0 R /Parent 2 0 R >>");
    }
    b.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    b.Stream(10, "", std::string("BT /F1 12 Tf 40 700 Td (Kept ") + kWord + " words) Tj ET");
    b.Stream(11, "", "BT /F1 12 Tf 40 700 Td (Kept words) Tj ET");
    return b.Build();
  };
  auto occurrences = [](const std::string& p_text, const std::string& p_word) {
    int n = 0;
    for (size_t at = p_text.find(p_word); at != std::string::npos; at = p_text.find(p_word, at + 1))
      ++n;
    return n;
  };
  for (const bool shared : {false, true}) {
    for (const bool blacken : {false, true}) {
      SCOPED_TRACE(std::string(shared ? "shared kids" : "loop") +
                   (blacken ? ", blackened" : ", unchanged"));
      path = dir.File(std::string(shared ? "shared" : "loop") + (blacken ? "-b" : "") + ".pdf");
      ASSERT_TRUE(testpdf::WriteFile(path, tree(shared)));
      messages.clear();
      ASSERT_NO_FATAL_FAILURE(openPath());
      ASSERT_EQ(document->pageCount(), 2);
      // The open says the file was repaired, and the repair is a change that Ctrl+S saves.
      for (int i = 0; i < 100 && messages.isEmpty(); ++i)
        QTest::qWait(20);
      ASSERT_EQ(messages.size(), 1) << "cannot judge: the open showed no message";
      EXPECT_TRUE(messages[0].contains(QStringLiteral("repaired while opening")))
          << messages[0].toStdString();
      QCoreApplication::processEvents();
      EXPECT_TRUE(document->isModified());
      EXPECT_TRUE(window->windowTitle().contains(QLatin1Char('*')) ||
                  mainWidget->windowTitle().contains(QLatin1Char('*')))
          << window->windowTitle().toStdString();
      EXPECT_TRUE(mainWidget->commandManager()->isCommandEnabled(ZuCommandIds::savePDFDocument(0)));
      if (blacken) {
        ASSERT_NO_FATAL_FAILURE(blackenWord());
      }
      messages.clear();
      EXPECT_TRUE(saveWithCommand()) << messages.join(QStringLiteral(" | ")).toStdString();
      EXPECT_EQ(messages.size(), 1) << messages.join(QStringLiteral(" | ")).toStdString();
      EXPECT_TRUE(messages.join(QLatin1Char(' ')).contains(QStringLiteral("page tree")));
      EXPECT_FALSE(document->isModified()) << "the saved file holds the repair";
      int code = -1;
      const std::string verdict = check("", &code);
      EXPECT_EQ(code, 0) << verdict;
      EXPECT_EQ(testpdf::RunCapture({"qpdf", "--show-npages", path}), "2\n");
      // The word on the first page, and on the second where it is the same page.
      const std::string text = testpdf::RunCapture({"pdftotext", path, "-"});
      EXPECT_EQ(occurrences(text, "Kept"), 2) << text;
      EXPECT_EQ(occurrences(text, kWord), (shared ? 2 : 1) - (blacken ? 1 : 0)) << text;
    }
  }
}

// Text boxes typed into, saved, closed and opened again. A box whose letters the face's subset
// saved in the file already holds is written in that subset: a second box of the face, edited
// with letters of the first one, adds no font to the file; a letter the subset lacks brings a
// subset of its own.
class BoxSubsetWiring : public SaveWiring {
 protected:
  void SetUp() override {
    startFontLibrary();
    SaveWiring::SetUp();
  }

  QPoint at(const QPointF& p_pdf) const {
    int page = 0;
    return single->mapPoint(p_pdf, ZuPDFViewCoordSpace::PdfPage, ZuPDFViewCoordSpace::Widget, &page)
        .toPoint();
  }

  void settle() const {
    QTest::qWait(60);
    QCoreApplication::processEvents();
  }

  void drag(const QPointF& p_from, const QPointF& p_to) {
    const QPoint from = at(p_from), to = at(p_to);
    QTest::mouseMove(single, from);
    QTest::mousePress(single, Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 4; ++step) {
      const QPoint through = from + (to - from) * step / 4;
      QMouseEvent move(QEvent::MouseMove, through, single->mapToGlobal(through), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(single, &move);
    }
    QTest::mouseRelease(single, Qt::LeftButton, Qt::NoModifier, to);
    settle();
  }

  void leaveBox() {
    settle();
    view->interactionManager()->clearSelection();
    settle();
  }

  // A box drawn with the text box tool from |p_from| to |p_to| and |p_text| typed into it.
  void drawBox(const QPointF& p_from, const QPointF& p_to, const QString& p_text) {
    view->setActiveTool(ZuPDFToolId::TextBox);
    drag(p_from, p_to);
    // Editing starts with the first paint of the new box.
    single->repaint();
    settle();
    QTest::keyClicks(single, p_text);
    leaveBox();
  }

  // The box whose text starts at |p_at| clicked with Hand (Editor), Ctrl+End, |p_text| typed.
  void typeIntoBox(const QPointF& p_at, const QString& p_text) {
    view->setActiveTool(ZuPDFToolId::HandEditor);
    settle();
    QTest::mouseMove(single, at(p_at));
    QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, at(p_at));
    settle();
    QTest::keyClick(single, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(single, p_text);
    leaveBox();
  }

  // Ctrl+S, then the tab closed.
  void saveAndClose() {
    ASSERT_TRUE(document->isModified()) << "cannot judge: the typing made no change";
    ASSERT_TRUE(saveWithCommand()) << messages.join(QStringLiteral(" | ")).toStdString();
    ASSERT_FALSE(document->isModified());
    ASSERT_EQ(mainWidget->commandManager()->executeCommand(ZuCommandIds::CloseCurrentDocument), 0);
    for (int i = 0; i < 100 && mainWidget->findPDFDocumentView(QString::fromStdString(path)); ++i)
      QTest::qWait(20);
    ASSERT_EQ(mainWidget->findPDFDocumentView(QString::fromStdString(path)), nullptr);
    view = nullptr;
  }

  // The embedded font programs of the file at |path|.
  int fontPrograms() const {
    const std::string all = testpdf::ReadExpanded(path);
    int n = 0;
    for (const char* key : {"/FontFile2", "/FontFile3", "/FontFile "})
      for (size_t at = all.find(key); at != std::string::npos; at = all.find(key, at + 1))
        ++n;
    return n;
  }

  std::string pageText() const {
    std::string text = testpdf::RunCapture({"pdftotext", path, "-"});
    text.erase(
        std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }),
        text.end());
    return text;
  }
};

TEST_F(BoxSubsetWiring, ABoxTypedWithLettersOfTheSavedSubsetAddsNoFont) {
  path = dir.File("boxes.pdf");
  ASSERT_TRUE(testpdf::WriteFile(path, textPage()));
  ASSERT_NO_FATAL_FAILURE(openPath());
  const QPointF first(40, 300), second(40, 200);
  ASSERT_NO_FATAL_FAILURE(drawBox(first, first + QPointF(200, -40), QStringLiteral("Hello")));
  ASSERT_NO_FATAL_FAILURE(drawBox(second, second + QPointF(200, -40), QStringLiteral("He")));
  ASSERT_NO_FATAL_FAILURE(saveAndClose());
  const qint64 saved = QFileInfo(QString::fromStdString(path)).size();
  ASSERT_EQ(fontPrograms(), 1) << "cannot judge: the two boxes were not saved in one subset";
  ASSERT_NE(pageText().find("Hello"), std::string::npos) << pageText();

  const struct {
    const char* letters;
    // The subset saved holds them.
    bool covered;
    const char* reads;
  } rounds[] = {
      {"l", true, "Hel"},
      {"lo", true, "Hello"},
      {"x", false, "Hellox"},
  };
  for (const auto& round : rounds) {
    SCOPED_TRACE(round.letters);
    ASSERT_NO_FATAL_FAILURE(openPath());
    ASSERT_NO_FATAL_FAILURE(
        typeIntoBox(second + QPointF(8, -8), QString::fromLatin1(round.letters)));
    ASSERT_NO_FATAL_FAILURE(saveAndClose());
    const std::string text = pageText();
    EXPECT_NE(text.find(std::string("Hello") + round.reads), std::string::npos) << text;
    int code = -1;
    const std::string verdict = check("", &code);
    EXPECT_EQ(code, 0) << verdict;
    if (round.covered) {
      EXPECT_EQ(fontPrograms(), 1) << "a font added for letters the file's subset holds";
      EXPECT_LE(QFileInfo(QString::fromStdString(path)).size(), saved + 200);
    } else {
      EXPECT_EQ(fontPrograms(), 2) << "the letter the subset lacks comes with a subset";
    }
  }
}

// Ctrl+S's command on a long document: the engine writes the file on a thread of its own while
// the window's event loop runs, and the document stays as it is meanwhile. An edit's key
// pressed while the engine writes (Ctrl+Z of a highlight) waits for the save's end: the file
// holds the highlight whole, and the undo comes after the save, which leaves the document
// changed. A run that never saw the engine writing from the event loop can't judge.
TEST_F(SaveWiring, TheEngineWritesWithTheWindowAnsweringAndTheDocumentUnchanged) {
  std::vector<std::string> pages;
  for (int i = 0; i < 3000; ++i) {
    pages.push_back(texttest::Line(40, 700, std::string("Kept ") + kWord + " words", 12) +
                    texttest::Line(40, 680, "Page " + std::to_string(i + 1), 12));
  }
  path = dir.File("long.pdf");
  ASSERT_TRUE(testpdf::WriteFile(path, texttest::TextDocument(pages)));
  ASSERT_NO_FATAL_FAILURE(openPath());
  ASSERT_NO_FATAL_FAILURE(blackenWord(ZuTextSelectType::Highlight));
  ASSERT_TRUE(document->isModified());
  ZuCmdBasedUndoRedoHistory* history = view->undoRedoHistory();
  const int edited = history->currentIndex();
  ASSERT_GT(edited, 0);

  bool seenWriting = false;
  bool keyWhileWriting = false;
  int historyWhileWriting = -1;
  bool modifiedWhileWriting = false;
  QTimer tick;
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, [&]() {
    if (!document->isWriting() || seenWriting)
      return;
    seenWriting = true;
    QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    keyWhileWriting = document->isWriting();
    historyWhileWriting = history->currentIndex();
    modifiedWhileWriting = document->isModified();
  });
  tick.start();
  messages.clear();
  const bool saved = saveWithCommand();
  tick.stop();
  ASSERT_TRUE(seenWriting) << "cannot judge: the event loop never ran while the engine wrote";
  ASSERT_TRUE(keyWhileWriting) << "cannot judge: the write had ended when Ctrl+Z went in";
  EXPECT_TRUE(saved) << messages.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(historyWhileWriting, edited);
  EXPECT_TRUE(modifiedWhileWriting);

  // The kept key runs once the save is over.
  for (int i = 0; i < 200 && history->currentIndex() == edited; ++i)
    QTest::qWait(10);
  EXPECT_EQ(history->currentIndex(), edited - 1);
  EXPECT_TRUE(document->isModified());

  int code = -1;
  const std::string verdict = check("", &code);
  EXPECT_EQ(code, 0) << verdict;
  EXPECT_EQ(testpdf::RunCapture({"qpdf", "--show-npages", path}), "3000\n");
  const std::string whole = expanded("");
  EXPECT_NE(whole.find("/Subtype /Highlight"), std::string::npos);
}

}  // namespace
