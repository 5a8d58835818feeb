// The digital signatures panel over files this test signs itself with OpenSSL: a self-signed
// signer, a signer of a test CA installed in a private CA folder, files changed afterwards
// (later revisions with and without an end-of-file marker, a page drawn on, a second
// signature, a range that leaves bytes out), a changed signed byte, damaged blobs and an
// unsupported format.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <openssl/pem.h>
#include <openssl/x509.h>

#include "appcommands/zuappcommandservices.h"
#include "fpdfview.h"
#include "interaction/zupdftool.h"
#include "model/zuenginelock.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfsignaturehelper.h"
#include "panels/zupdfdigitalsignaturessidemenu.h"
#include "panels/zupdfpagessidemenu.h"
#include "panels/zupdfpagesview.h"
#include "panels/zupdfsignaturevalidator.h"
#include "tests/panels/panels_fixtures.h"
#include "tests/panels/panels_test_util.h"
#include "view/zupdfdocumentview.h"
#include "widgets/window/zusidemenu.h"

namespace {

using panelstest::Identity;
using panelstest::makeIdentity;
using panelstest::signedPdf;
using panelstest::Tab;
using panelstest::withIncrementalUpdate;
using panelstest::withPageChange;
using panelstest::withSecondSignature;

// Fixture that makes the three identities once for the suite and gives each test its own temporary
// folder. A test builds a signed file in memory and hands the bytes to panelRows or panelRow,
// which write them to disk, open them in a Tab and read back what the signatures panel lists.
class SignaturesPanelTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, so the keys are not made again for each test.
  // s_ca has to be made first, because s_issued is made with a pointer to it; s_selfSigned gets no
  // issuer.
  static void SetUpTestSuite() {
    makeIdentity(s_ca, "Panels Test CA", nullptr, true);
    makeIdentity(s_issued, "Carol Signer", &s_ca, false);
    makeIdentity(s_selfSigned, "Dave Himself", nullptr, false);
  }

  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    // The private CA folder holds the test CA and nothing else.
    const QString caFolder = m_dir.filePath(QStringLiteral("ca"));
    // fopen does not create folders, so the folder must exist before the certificate is written.
    QDir().mkpath(caFolder);
    FILE* file =
        fopen(QFile::encodeName(caFolder + QStringLiteral("/test-ca.pem")).constData(), "w");
    ASSERT_NE(file, nullptr);
    PEM_write_X509(file, s_ca.cert);
    fclose(file);
    // The variable belongs to the whole process, so it is set for each test after the certificate
    // is on disk, and TearDown takes it out again.
    qputenv("SSL_CERT_DIR", QFile::encodeName(caFolder));
  }
  void TearDown() override { qunsetenv("SSL_CERT_DIR"); }

  // The panel's rows for the file: state and text.
  QList<QPair<int, QString>> panelRows(const QByteArray& p_pdf) {
    // The counter gives each call its own file name, signed0.pdf, then signed1.pdf, so a test can
    // open many files without overwriting an earlier one.
    const QString path = m_dir.filePath(QStringLiteral("signed%1.pdf").arg(m_files++));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(p_pdf);
    // Closing flushes the buffered bytes, so the tab opens the complete file.
    file.close();
    Tab tab(path);
    auto* panel = qobject_cast<ZuPDFDigitalSignaturesSideMenu*>(
        tab.openLeftPanel(QStringLiteral("dsignatures")));
    // ASSERT_NE cannot be used in a function that returns a value. The check therefore goes on
    // after a failure, and the loop below tests panel again before using it.
    EXPECT_NE(panel, nullptr);
    QList<QPair<int, QString>> rows;
    for (int i = 0; panel && i < panel->listWidget()->count(); ++i) {
      // The item belongs to the list of a tab that ends with this function, so its state and text
      // are copied into the result.
      QListWidgetItem* item = panel->listWidget()->item(i);
      rows.append({item->data(ZuPDFDigitalSignaturesSideMenu::StateRole).toInt(),
                   item->data(ZuPDFDigitalSignaturesSideMenu::TextRole).toString()});
    }
    return rows;
  }
  // The panel's one row for the file.
  QPair<int, QString> panelRow(const QByteArray& p_pdf) {
    const QList<QPair<int, QString>> rows = panelRows(p_pdf);
    // With no row or several rows the result is -1 and an empty text, so a caller looking for a
    // piece of text in it fails instead of reading a wrong row.
    return rows.size() == 1 ? rows.first() : QPair<int, QString>(-1, QString());
  }

  static Identity s_ca;
  static Identity s_issued;
  static Identity s_selfSigned;
  QTemporaryDir m_dir;
  int m_files = 0;
};

// Static members need a definition outside the class; SetUpTestSuite fills them.
Identity SignaturesPanelTest::s_ca;
Identity SignaturesPanelTest::s_issued;
Identity SignaturesPanelTest::s_selfSigned;

// Runs a table of files through the panel. Most are derived from one signed file by appending to
// it or overwriting bytes of it, so each case differs from a file known to be Valid in one
// respect.
TEST_F(SignaturesPanelTest, EachFileShowsItsState) {
  const QByteArray issued = signedPdf(s_issued, &s_ca, "adbe.pkcs7.detached");
  QByteArray changedByte = issued;
  // The replacement has the same length, so no offset in the file moves and the signed range still
  // fits. Only the content covered by the signature differs, which must give Invalid and not
  // Error.
  changedByte.replace("/MediaBox [0 0 300 300]", "/MediaBox [0 0 300 301]");
  QByteArray damaged = issued;
  // "/Contents <" has 11 characters, so blob is the position of the first hex digit of the
  // signature.
  const int blob = damaged.indexOf("/Contents <") + 11;
  // Eight hex digits are the first four bytes of the signature blob. Overwriting them in place
  // spoils its header but leaves the file's length and offsets alone.
  damaged.replace(blob, 8, "00000000");
  QByteArray garbage = issued;
  // The letter f is a valid hex digit, so the string still decodes, to 32 bytes of 0xFF at the
  // start of the blob. The damage lies in the decoded data, not in the PDF syntax.
  garbage.replace(blob, 64, QByteArray(64, 'f'));
  const int valid = ZuPDFSignatureValidation::Valid;
  // The state expected where the signature itself holds but the file has bytes that it does not
  // cover and that matter.
  const int changed = ZuPDFSignatureValidation::Unsafe;
  const char* changedText = "changed after it was signed";
  const char* pageText = "A later revision changed a page.";
  const char* noMarkerText = "has no end-of-file marker";
  // A later revision of the signed form that gives its text field a value and an appearance,
  // or moves the field.
  const QByteArray form = panelstest::signedFormPdf(s_issued, &s_ca);
  const QByteArray widget =
      "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Anna Lee) /Rect [40 200 260 230] "
      "/F 4 /P 3 0 R /DA (/Helv 12 Tf 0 g) /MK << /BG [1 1 1] >> /AP << /N 9 0 R >> >>";
  // The widget's /AP refers to object 9, so the same revision carries both objects. The stream is
  // empty, in keeping with its /Length of 0.
  const QByteArray filled = panelstest::withRevision(
      form, {{6, widget},
             {9,
              "<< /Type /XObject /Subtype /Form /BBox [0 0 220 30] /Length 0 >>\n"
              "stream\n\nendstream"}});
  QByteArray movedWidget = widget;
  // Only the rectangle differs from the filled widget: it lies 100 points lower at the same size.
  // That is enough for the row to speak of changed annotations and no longer of filled form
  // fields.
  movedWidget.replace("/Rect [40 200 260 230]", "/Rect [40 100 260 130]");
  const QByteArray moved = panelstest::withRevision(form, {{6, movedWidget}});
  // Bytes after the range do not by themselves change the state: a line end or a comment leaves
  // Valid, while an appended object gives Unsafe. The text is only a part of the expected row,
  // which also holds the signer and the time.
  const struct {
    const char* name;
    QByteArray pdf;
    int state;
    const char* text;
  } cases[] = {
      {"an end-of-line after the range", issued + "\r\n", valid, "The signature is valid."},
      {"a comment after the range", issued + "% written by hand\n%%EOF\n", valid,
       "The signature is valid."},
      {"a page drawn on by a later revision", withPageChange(issued), changed, pageText},
      {"a later revision ended by %%eof", withPageChange(issued, "%%eof\n"), changed, noMarkerText},
      {"a later revision without an end-of-file marker", withPageChange(issued, ""), changed,
       pageText},
      {"a form field filled in by a later revision", filled, changed,
       "A later revision filled in form fields."},
      {"a form field moved by a later revision", moved, changed,
       "A later revision changed the annotations of a page."},
      {"objects after the range and nothing else", issued + "6 0 obj\n(x)\nendobj\n", changed,
       noMarkerText},
      {"a range that does not start at 0", signedPdf(s_issued, &s_ca, "adbe.pkcs7.detached", 9),
       changed, "The bytes before the signed range are not signed."},
      {"a range that stops before the end of its revision",
       signedPdf(s_issued, &s_ca, "adbe.pkcs7.detached", 0, 30), changed,
       "The signed range ends before the end of its revision."},
      {"issued by the installed CA", issued, ZuPDFSignatureValidation::Valid,
       "Signed by Carol Signer"},
      {"self-signed", signedPdf(s_selfSigned, nullptr, "adbe.pkcs7.detached"),
       ZuPDFSignatureValidation::Unknown, "identity is unknown"},
      {"CAdES", signedPdf(s_issued, &s_ca, "ETSI.CAdES.detached"), ZuPDFSignatureValidation::Valid,
       "The signature is valid."},
      {"changed by a later revision", withIncrementalUpdate(issued), changed, changedText},
      {"a signed byte changed", changedByte, ZuPDFSignatureValidation::Invalid, "invalid"},
      {"damaged blob", damaged, ZuPDFSignatureValidation::Error, "damaged"},
      {"garbage blob", garbage, ZuPDFSignatureValidation::Error, "damaged"},
      {"unsupported sub-filter", signedPdf(s_issued, &s_ca, "adbe.x509.rsa_sha1"),
       ZuPDFSignatureValidation::Error, "not supported"},
  };
  for (const auto& c : cases) {
    const QPair<int, QString> row = panelRow(c.pdf);
    // EXPECT lets the remaining cases run after a failure, and the message names the case and
    // shows the whole row.
    EXPECT_EQ(row.first, c.state) << c.name << ": " << row.second.toStdString();
    EXPECT_TRUE(row.second.contains(QString::fromLatin1(c.text)))
        << c.name << ": " << row.second.toStdString();
  }
}

// The second signature lies in a later revision, so the first no longer covers the whole file and
// becomes Unsafe. The second is Unknown because its signer is self-signed.
TEST_F(SignaturesPanelTest, ASecondSignatureLeavesTheFirstChangedAfterSigning) {
  const QByteArray twice =
      withSecondSignature(signedPdf(s_issued, &s_ca, "adbe.pkcs7.detached"), s_selfSigned, nullptr);
  const QList<QPair<int, QString>> rows = panelRows(twice);
  // Stops here on any other count, since rows.at below needs both entries.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows.at(0).first, int(ZuPDFSignatureValidation::Unsafe))
      << rows.at(0).second.toStdString();
  EXPECT_TRUE(rows.at(0).second.contains(QStringLiteral("A later revision added a signature.")))
      << rows.at(0).second.toStdString();
  // The reason has to name the added signature and must not also claim a page change.
  EXPECT_FALSE(rows.at(0).second.contains(QStringLiteral("changed a page")));
  EXPECT_EQ(rows.at(1).first, int(ZuPDFSignatureValidation::Unknown))
      << rows.at(1).second.toStdString();
  EXPECT_TRUE(rows.at(1).second.contains(QStringLiteral("Dave Himself")));
}

// What pdfsig says of the file's signatures.
QString pdfsig(const QString& p_path) {
  QProcess process;
  process.start(QStringLiteral("pdfsig"), {p_path});
  // Waits at most 30 seconds. The result is not checked: if the program cannot be started the text
  // is empty, and the caller's search for its verdict fails.
  process.waitForFinished(30000);
  // Both streams are joined so that a failing test also shows the tool's error messages.
  return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
}

// Edits a signed file through the user interface, saves it over itself and checks the result three
// ways: by its bytes, with pdfsig as an independent reader, and in the panel.
TEST_F(SignaturesPanelTest, SavingASignedDocumentKeepsItsSignature) {
  ZuAppCommandServices::install();
  const QByteArray original = signedPdf(s_issued, &s_ca, "adbe.pkcs7.detached");
  const struct {
    const char* name;
    // An ASSERT inside one of these functions leaves only that function, not the test. The check
    // for a modified document after the call stops the test if the edit did not happen.
    std::function<void(ZuPDFDocumentView*)> edit;
    const char* change;
  } cases[] = {
      {"a page turned in the pages panel",
       [](ZuPDFDocumentView* p_view) {
         ZuSideMenuTab* tab = p_view->leftSideMenu()->tab(QStringLiteral("pages"));
         // qobject_cast turns a null pointer into null, so a missing tab and a widget of another
         // type both end at the ASSERT below.
         auto* pages = qobject_cast<ZuPDFPagesSideMenu*>(tab ? tab->widget() : nullptr);
         ASSERT_NE(pages, nullptr);
         pages->editAction()->trigger();
         pages->onPageEditActionButtonClicked(ZuPDFPageEditActionButtonGraphicItem::RotateRight, 0);
       },
       "A later revision changed a page."},
      {"a rectangle drawn with the comment tool",
       [](ZuPDFDocumentView* p_view) {
         ASSERT_TRUE(panelstest::dragWithTool(p_view, ZuPDFToolId::Rectangle,
                                              {{50, 150}, {100, 120}, {150, 100}}));
       },
       "A later revision changed the annotations of a page."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = m_dir.filePath(QStringLiteral("edited%1.pdf").arg(m_files++));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(original);
    file.close();
    {
      // Opening it and showing its signatures reports no missing feature.
      QSignalSpy unsupported(ZuPDFLibrary::instance(), &ZuPDFLibrary::sUnsupportedFeatureReported);
      // The spy is made before the tab, so signals sent while the file is being opened are counted
      // too.
      Tab tab(path);
      tab.openLeftPanel(QStringLiteral("dsignatures"));
      tab.openLeftPanel(QStringLiteral("pages"));
      // Handles pending events first, so that work the panels have queued can still report before
      // the count is read.
      QCoreApplication::processEvents();
      EXPECT_EQ(unsupported.count(), 0);
      c.edit(tab.view());
      ASSERT_TRUE(tab.view()->pdfDocument()->isModified());
      // Saves to the path the document was opened from, which is the case where the signed bytes
      // could be lost.
      ASSERT_EQ(tab.view()->pdfDocument()->save(path, 0, nullptr, false, false, 4),
                ZuPDFDocument::SaveResult::Saved);
    }
    // The tab has gone out of scope, so the document is closed and the file is read as the save
    // left it.
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The signed bytes are kept as they were; the change follows them.
    EXPECT_TRUE(bytes.startsWith(original));
    // An unchanged file would pass the check above as well; the greater size shows that something
    // was appended.
    EXPECT_GT(bytes.size(), original.size());
    const QString report = pdfsig(path);
    EXPECT_TRUE(report.contains(QStringLiteral("Signature is Valid"))) << report.toStdString();
    // Opens the saved bytes as a new file in a new tab, so the row comes from the file and not
    // from the state of the edited document.
    const QPair<int, QString> row = panelRow(bytes);
    EXPECT_EQ(row.first, int(ZuPDFSignatureValidation::Unsafe)) << row.second.toStdString();
    EXPECT_TRUE(row.second.contains(QString::fromLatin1(c.change)))
        << row.second.toStdString() << bytes.mid(original.size()).left(3000).toStdString();
  }
}

TEST_F(SignaturesPanelTest, WithoutTheCaTheSignerIsUnknown) {
  // Nothing creates this folder, so no CA certificate is found. The same kind of file is Valid
  // with the folder from SetUp, which leaves the CA as the only difference.
  qputenv("SSL_CERT_DIR", QFile::encodeName(m_dir.filePath(QStringLiteral("empty"))));
  EXPECT_EQ(panelRow(signedPdf(s_issued, &s_ca, "adbe.pkcs7.detached")).first,
            int(ZuPDFSignatureValidation::Unknown));
}

TEST_F(SignaturesPanelTest, FillsOnceRefreshesAndShowsDetails) {
  const QString path = m_dir.filePath(QStringLiteral("once.pdf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(signedPdf(s_issued, &s_ca, "adbe.pkcs7.detached"));
  file.close();
  Tab tab(path);
  auto* panel = qobject_cast<ZuPDFDigitalSignaturesSideMenu*>(
      tab.openLeftPanel(QStringLiteral("dsignatures")));
  ASSERT_NE(panel, nullptr);
  // Opening the panel fills the list once; closing and reopening it must leave the count at 1, and
  // only the refresh action raises it to 2.
  EXPECT_EQ(panel->fillCount(), 1);
  tab.view()->leftSideMenu()->setTabOpen(QStringLiteral("dsignatures"), false);
  tab.openLeftPanel(QStringLiteral("dsignatures"));
  EXPECT_EQ(panel->fillCount(), 1);
  EXPECT_FALSE(panel->detailsAction()->isEnabled());
  // Triggering a disabled QAction does nothing, so the handler is called directly to show that it
  // opens no window by itself without a selected row.
  panel->onActionDetailsTriggered();
  EXPECT_EQ(panel->detailsWindow(), nullptr);
  panel->refreshAction()->trigger();
  EXPECT_EQ(panel->fillCount(), 2);
  ASSERT_EQ(panel->listWidget()->count(), 1);
  // Selecting a row is what enables the details action, and the trigger below depends on it.
  panel->listWidget()->setCurrentRow(0);
  EXPECT_TRUE(panel->detailsAction()->isEnabled());
  panel->detailsAction()->trigger();
  ASSERT_NE(panel->detailsWindow(), nullptr);
  EXPECT_TRUE(panel->listWidget()
                  ->item(0)
                  ->data(ZuPDFDigitalSignaturesSideMenu::DetailsRole)
                  .toString()
                  .contains(QStringLiteral("Panels Test CA")));
  // Rows are laid out for at least 150 pixels and are never lower than 24.
  panel->listWidget()->resize(100, 300);
  // The list is only 100 pixels wide here, so a width of 150 can only come from the minimum.
  const QSize size = panel->listWidget()->item(0)->sizeHint();
  EXPECT_EQ(size.width(), 150);
  EXPECT_GE(size.height(), 24);
}

// The signing time in the row and in the details is shown in the program's locale (the
// default locale start-up sets): month first in English, day first in German.
TEST_F(SignaturesPanelTest, SigningTimesFollowTheProgramsLocale) {
  const QByteArray pdf = signedPdf(s_issued, &s_ca, "adbe.pkcs7.detached");
  // A default-constructed QLocale takes the current default, so this keeps it for the end of the
  // test.
  const QLocale before;
  for (QLocale::Language language : {QLocale::English, QLocale::German}) {
    const QLocale locale(language,
                         language == QLocale::English ? QLocale::UnitedStates : QLocale::Germany);
    // Must come before panelRow, because the row's text is made when the new tab fills its panel.
    QLocale::setDefault(locale);
    const QPair<int, QString> row = panelRow(pdf);
    // The line under the signer: the date, then the time with its seconds and zone.
    const QString line = row.second.section(QLatin1Char('\n'), 1, 1);
    const QString date = line.section(QLatin1Char(' '), 0, 0);
    const QDate read = locale.toDate(date, QLocale::ShortFormat);
    EXPECT_TRUE(read.isValid()) << line.toStdString();
    // Printing the parsed date again must give the same text, which proves the locale's short
    // format. A two-digit year read into another century does no harm, as it prints the same two
    // digits.
    EXPECT_EQ(locale.toString(read, QLocale::ShortFormat), date);
    EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\d:\\d\\d:\\d\\d"))))
        << "with its seconds: " << line.toStdString();
    // Matches a form such as 05.03.2024, with a four-digit year, which neither locale may show.
    EXPECT_FALSE(line.contains(QRegularExpression(QStringLiteral("\\d\\d\\.\\d\\d\\.\\d{4}"))))
        << "the fixed day-first form: " << line.toStdString();
  }
  // The default is process-wide. The loop uses EXPECT and not ASSERT, so this line is reached
  // after a failed check too.
  QLocale::setDefault(before);
}

}  // namespace

#ifdef PDFQ_FUZZ_CORPUS_DIR
namespace {

// The seeds of the signature check's fuzz target (tools/fuzz.sh): signed files of each shape
// the panel tells apart, each checked first so that a seed reaches the whole check.
TEST(SignatureSeeds, SignedFilesOfEachShape) {
  // The macro must be a string literal, as it is joined with the folder name at compile time.
  const QString dir = QStringLiteral(PDFQ_FUZZ_CORPUS_DIR "/signature");
  ASSERT_TRUE(QDir().mkpath(dir));
  Identity ca;
  Identity signer;
  makeIdentity(ca, "Seeds CA", nullptr, true);
  makeIdentity(signer, "Erin Seed", &ca, false);
  const QByteArray detached = signedPdf(signer, &ca, "adbe.pkcs7.detached");
  const QList<QPair<const char*, QByteArray>> seeds = {
      {"detached", detached},
      {"cades", signedPdf(signer, nullptr, "ETSI.CAdES.detached")},
      {"range-short", signedPdf(signer, &ca, "adbe.pkcs7.detached", 7, 20)},
      {"updated", withIncrementalUpdate(detached)},
      {"page-changed", withPageChange(detached)},
      {"second", withSecondSignature(detached, signer, &ca)},
  };
  for (const auto& seed : seeds) {
    SCOPED_TRACE(seed.first);
    // Declared outside the block because the signatures are used after the document is closed and
    // the engine lock released.
    QList<ZuPDFSignatureData> signatures;
    {
      const ZuEngineLock locker;
      FPDF_DOCUMENT document =
          FPDF_LoadMemDocument64(seed.second.constData(), size_t(seed.second.size()), nullptr);
      ASSERT_NE(document, nullptr);
      signatures = ZuPDFSignatureHelper::readSignatures(document);
      FPDF_CloseDocument(document);
    }
    ASSERT_FALSE(signatures.isEmpty());
    // Only Error is ruled out, since several seeds are changed files and this test installs no CA.
    // For the file with two signatures just the first is checked.
    EXPECT_NE(ZuPDFSignatureValidator::validate(signatures.first(), seed.second).state,
              ZuPDFSignatureValidation::Error);
    QFile file(QStringLiteral("%1/%2.pdf").arg(dir, QString::fromLatin1(seed.first)));
    // WriteOnly truncates, so a new run replaces the seeds of the same names.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(seed.second);
  }
}

}  // namespace
#endif
