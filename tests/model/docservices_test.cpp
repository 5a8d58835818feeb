// Services of an open document: page geometry by index (also for full XFA forms, whose pages
// exist only once loaded), finding cached pages by their engine handle, the document
// information, and turning an opened document into an unsaved one.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <string>

#include "fpdf_formfill.h"
#include "model/zupdfdocument.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdfpage.h"
#include "tests/model/model_test_util.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

using modeltest::ToQ;

// A full XFA form of two letter-size pages over the usual dummy page of 100 x 100 points.
std::string XfaOnlyDocument() {
  // At 72 points to the inch, 8.5 x 11 inches are 612 x 792 points, the size the test expects.
  // Only the first subform ends with a page break, which puts the second on a page of its own.
  std::string body;
  for (int i = 1; i <= 2; ++i) {
    body += "<subform w=\"8.5in\" h=\"11in\" name=\"body" + std::to_string(i) +
            "\"><field name=\"Text" + std::to_string(i) +
            "\" x=\"1in\" y=\"1in\" w=\"3in\" h=\"0.5in\"><ui><textEdit/></ui>"
            "<value><text>Page</text></value></field>" +
            (i == 1 ? "<breakAfter targetType=\"pageArea\"/>" : "") + "</subform>\n";
  }
  // The dummy box differs from the form's pages, so a size taken from the page tree would show up
  // as 100 and not as 612 or 792.
  return testpdf::XfaDocument(body, "[0 0 100 100]");
}

// The least of a form environment that lets the engine lay out an XFA form.
class XfaEnvironment : public ZuPDFFormEnvironment, public FPDF_FORMFILLINFO {
 public:
  // Both structs are value-initialized, so a callback not set below is null and not garbage. The
  // lambdas capture nothing, which is what lets them convert to the plain function pointers of the
  // C interface.
  XfaEnvironment() : FPDF_FORMFILLINFO(), m_js() {
    // XFA runs on the JavaScript engine, which needs a platform.
    m_js.version = 3;
    // The engine keeps this pointer. m_js is a member, so it is still there when the destructor
    // body gives the form handle back.
    m_pJsPlatform = &m_js;
    // An engine built with XFA requires version 2 of the interface.
    version = 2;
    xfa_disabled = 0;
    // Hands out a timer number but never calls back, so nothing in the form runs on a timer.
    FFI_SetTimer = [](FPDF_FORMFILLINFO*, int, TimerCallback) { return 1; };
    FFI_KillTimer = [](FPDF_FORMFILLINFO*, int) {};
    FFI_GetLocalTime = [](FPDF_FORMFILLINFO*) { return FPDF_SYSTEMTIME(); };
    FFI_Invalidate = [](FPDF_FORMFILLINFO*, FPDF_PAGE, double, double, double, double) {};
    FFI_OnChange = [](FPDF_FORMFILLINFO*) {};
    FFI_SetCursor = [](FPDF_FORMFILLINFO*, int) {};
    FFI_GetPage = [](FPDF_FORMFILLINFO*, FPDF_DOCUMENT, int) -> FPDF_PAGE { return nullptr; };
    FFI_GetCurrentPage = [](FPDF_FORMFILLINFO*, FPDF_DOCUMENT) -> FPDF_PAGE { return nullptr; };
    FFI_GetRotation = [](FPDF_FORMFILLINFO*, FPDF_PAGE) { return 0; };
    FFI_PageEvent = [](FPDF_FORMFILLINFO*, int, FPDF_DWORD) {};
  }
  ~XfaEnvironment() override {
    // The handle is null when init() never ran or failed.
    if (m_form)
      FPDFDOC_ExitFormFillEnvironment(m_form);
  }
  void init(ZuPDFDocument* p_document) override {
    // Passing this converts it to the FPDF_FORMFILLINFO base, so the engine holds a pointer into
    // this object, which must not move or go away before the handle is released. The form
    // environment comes first, so that loading the XFA form finds its callbacks; if it fails, the
    // load is skipped and m_xfaLoaded stays false.
    m_form = FPDFDOC_InitFormFillEnvironment(p_document->handle(), this);
    m_xfaLoaded = m_form && FPDF_LoadXFA(p_document->handle());
  }
  FPDF_FORMHANDLE formHandle() const override { return m_form; }
  unsigned char formFieldHighlightAlpha() const override { return 0; }

  bool m_xfaLoaded = false;

 private:
  IPDF_JSPLATFORM m_js;
  FPDF_FORMHANDLE m_form = nullptr;
};

// Each test gets a new fixture and so a folder of its own, which is why two tests can both write
// "rich.pdf". The folder is a member and outlives the documents, which are locals of the test
// bodies.
class DocumentServicesTest : public ::testing::Test {
 protected:
  QString write(const std::string& p_name, const std::string& p_data) {
    const std::string path = dir_.File(p_name);
    // Not an ASSERT, which can't be used in a function that returns a value. A failed write is
    // recorded and the test goes on.
    EXPECT_TRUE(testpdf::WriteFile(path, p_data));
    return ToQ(path);
  }
  testpdf::TempDir dir_;
};

TEST_F(DocumentServicesTest, XfaPagesAreMeasuredByLoadingThem) {
  // Handed to the document and not deleted here; the plain pointer is kept only to look at
  // m_xfaLoaded.
  auto* environment = new XfaEnvironment;
  ZuPDFDocument doc(write("xfa.pdf", XfaOnlyDocument()), QString(), environment);
  ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
  ASSERT_TRUE(environment->m_xfaLoaded);
  ASSERT_EQ(doc.pageCount(), 2);
  // Connected after the open, so it counts only the loads that the queries below cause.
  QSignalSpy loaded(&doc, &ZuPDFDocument::sAfterPageLoaded);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // Starting from -1 shows up an output that was never written.
    double width = -1, height = -1;
    ASSERT_TRUE(doc.pageSize(i, &width, &height));
    EXPECT_DOUBLE_EQ(width, 612);
    EXPECT_DOUBLE_EQ(height, 792);
    int rotation = -1;
    EXPECT_TRUE(doc.pageRotation(i, &rotation));
    EXPECT_EQ(rotation, 0);
    double l = -1, t = -1, r = -1, b = -1;
    EXPECT_TRUE(doc.pageBox(i, &l, &t, &r, &b));
    // Only the extent is checked, not where the box starts. The height is taken without its sign,
    // so either direction of the vertical axis passes.
    EXPECT_DOUBLE_EQ(r - l, 612);
    EXPECT_DOUBLE_EQ(qAbs(b - t), 792);
  }
  // At least one load for each of the two pages; the exact number is left open.
  EXPECT_GE(loaded.count(), 2);
  const ZuPDFPageGeometry& geometry = doc.pageGeometry();
  ASSERT_EQ(geometry.pages.size(), 2);
  EXPECT_EQ(geometry.pages[1].size, QSizeF(612, 792));
}

TEST_F(DocumentServicesTest, GeometryByIndexReadsThePageTreeOnly) {
  ZuPDFDocument doc(
      write("rich.pdf", modeltest::RichDocument(3, "/Rotate 90 /CropBox [10 20 210 170]")),
      QString());
  ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
  QSignalSpy loaded(&doc, &ZuPDFDocument::sAfterPageLoaded);
  double width = 0, height = 0;
  ASSERT_TRUE(doc.pageSize(2, &width, &height));
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);
  int rotation = 0;
  ASSERT_TRUE(doc.pageRotation(1, &rotation));
  // Rotation is counted in quarter turns, so /Rotate 90 reads as 1.
  EXPECT_EQ(rotation, 1);
  double l = 0, t = 0, r = 0, b = 0;
  ASSERT_TRUE(doc.pageBox(0, &l, &t, &r, &b));
  EXPECT_DOUBLE_EQ(l, 10);
  EXPECT_DOUBLE_EQ(r, 210);
  // No signal and, below, no cached page: sizes, rotations and boxes were answered without loading
  // a page. The false argument asks only for a page that is already loaded.
  EXPECT_EQ(loaded.count(), 0);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(doc.page(i, false).isNull());

  // Bad indexes: zeroed outputs and false.
  for (int index : {-1, 3}) {
    // Set to 5 before each call, so a zero afterwards proves that the failed call wrote it. The
    // indexes -1 and 3 lie just outside the valid 0 to 2.
    width = height = 5;
    rotation = 5;
    l = t = r = b = 5;
    EXPECT_FALSE(doc.pageSize(index, &width, &height));
    EXPECT_FALSE(doc.pageRotation(index, &rotation));
    EXPECT_FALSE(doc.pageBox(index, &l, &t, &r, &b));
    EXPECT_EQ(width + height + rotation + l + t + r + b, 0);
  }
}

TEST_F(DocumentServicesTest, CachedPagesAreFoundByTheirHandle) {
  ZuPDFDocument doc(write("rich.pdf", modeltest::RichDocument(4)), QString());
  // A made-up handle, never used as a page: it shows that the list is replaced and not appended
  // to.
  QVector<FPDF_PAGE> handles{reinterpret_cast<FPDF_PAGE>(1)};
  doc.loadedPageHandles(handles);
  EXPECT_TRUE(handles.isEmpty());
  // Loaded in the order 3, 1, while the list below is expected in page order.
  QSharedPointer<ZuPDFPage> p3 = doc.page(3);
  QSharedPointer<ZuPDFPage> p1 = doc.page(1);
  doc.loadedPageHandles(handles);
  EXPECT_EQ(handles, QVector<FPDF_PAGE>({p1->handle(), p3->handle()}));
  EXPECT_EQ(doc.pageIndexOf(p3->handle()), 3);
  EXPECT_EQ(doc.pageIndexOf(p1->handle()), 1);
  EXPECT_EQ(doc.pageIndexOf(nullptr), -1);

  // An unloaded page is no page of the document any more.
  const FPDF_PAGE unloaded = p3->handle();
  ASSERT_TRUE(doc.unloadPage(3));
  EXPECT_EQ(doc.pageIndexOf(unloaded), -1);
  doc.loadedPageHandles(handles);
  EXPECT_EQ(handles, QVector<FPDF_PAGE>({p1->handle()}));
  ASSERT_TRUE(doc.movePage(1, 0));
  // The handle stays the same when a page moves; only the index found for it changes.
  EXPECT_EQ(doc.pageIndexOf(p1->handle()), 0);
}

TEST_F(DocumentServicesTest, DocumentInformation) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  // The title in UTF-16BE with its byte-order mark: "Größe €".
  b.Object(4,
           "<< /Title <FEFF0047007200F600DF0065002020AC> /Author (Ann Writer) "
           "/CreationDate (D:20240102030405Z) >>");
  // The engine finds the information dictionary through this trailer entry; object 4 alone would
  // go unnoticed.
  b.Trailer("/Info 4 0 R");
  ZuPDFDocument doc(write("info.pdf", b.Build()), QString());
  ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
  EXPECT_EQ(doc.documentInfo(0), QString::fromUtf8("Größe €"));
  EXPECT_EQ(doc.documentInfo(1), QStringLiteral("Ann Writer"));
  // The date comes back as the raw PDF text, not parsed.
  EXPECT_EQ(doc.documentInfo(6), QStringLiteral("D:20240102030405Z"));
  EXPECT_TRUE(doc.documentInfo(2).isEmpty());  // not there
  EXPECT_TRUE(doc.documentInfo(8).isEmpty());  // no such key
  EXPECT_TRUE(doc.documentInfo(-1).isEmpty());

  // A document that failed to open answers with empty text too.
  ZuPDFDocument missing(ToQ(dir_.File("nothing.pdf")), QString());
  EXPECT_TRUE(missing.documentInfo(0).isEmpty());
}

TEST_F(DocumentServicesTest, DetachForgetsTheFile) {
  // Loaded into memory: the source goes, the content stays.
  const QString memory = write("converted.pdf", modeltest::RichDocument(2));
  {
    ZuPDFDocument doc(memory, QString());
    ASSERT_EQ(doc.openMode(), ZuPDFDocument::MemoryLoad);
    // A title of blanks counts as none and becomes "Unnamed".
    ASSERT_TRUE(doc.detach(QStringLiteral("  ")));
    EXPECT_FALSE(QFileInfo::exists(memory));
    EXPECT_EQ(doc.title(), QStringLiteral("Unnamed"));
    EXPECT_EQ(doc.openMode(), ZuPDFDocument::NewDocument);
    EXPECT_EQ(doc.directReason(), ZuPDFDocument::NoReason);
    EXPECT_TRUE(doc.filePath().isEmpty());
    EXPECT_TRUE(doc.path().isEmpty());
    EXPECT_FALSE(doc.isSameFile(memory));
    // The page is asked for after the file was deleted, so it can come only from the copy in
    // memory.
    ASSERT_TRUE(doc.page(1));
    EXPECT_FALSE(doc.page(1)->render(0.5, 0, nullptr, true, false, false).isNull());
    // Once new, detach changes nothing.
    EXPECT_TRUE(doc.detach(QStringLiteral("Other")));
    EXPECT_EQ(doc.title(), QStringLiteral("Unnamed"));

    // Saved under a name, the new file is the document's and stays with it.
    const QString saved = ToQ(dir_.File("saved.pdf"));
    ASSERT_EQ(doc.save(saved, 0, nullptr, false, false, 0), ZuPDFDocument::SaveResult::Saved);
  }
  EXPECT_TRUE(QFileInfo::exists(ToQ(dir_.File("saved.pdf"))));

  // Read directly from its file: the engine still reads it, so it stays.
  const QString direct = write("a.pdf.001.bak", modeltest::RichDocument(1));
  {
    ZuPDFDocument doc(direct, QString());
    ASSERT_EQ(doc.openMode(), ZuPDFDocument::DirectLoad);
    ASSERT_TRUE(doc.detach(QStringLiteral("Converted")));
    EXPECT_EQ(doc.title(), QStringLiteral("Converted"));
    EXPECT_TRUE(QFileInfo::exists(direct));
  }
  // Checked again after closing, since the destructor must not delete the file either.
  EXPECT_TRUE(QFileInfo::exists(direct));

  ZuPDFDocument missing(ToQ(dir_.File("nothing.pdf")), QString());
  EXPECT_FALSE(missing.detach(QStringLiteral("x")));
}

}  // namespace
