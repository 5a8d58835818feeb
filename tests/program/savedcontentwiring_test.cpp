// Pages of uncommon content, each edited elsewhere in the main window as the program wires it
// (a word blackened, a text box drawn) and saved by the program's save command (Ctrl+S): the
// saved page, rendered by poppler, shows what the original showed outside the edit.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/framework/zupdftoolids.h"
#include "fpdfview.h"
#include "interaction/zupdfinteractionmanager.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpagetext.h"
#include "tests/pdf/common/poppler_pixels.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/pdf/doc/system_fonts.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewtypes.h"

namespace {

// The engine's drawing of page |p_page| (from 0) of |p_pdf|, at 72 dpi without smoothing.
popplerpixels::Pixels engineRender(const std::string& p_pdf, int p_page) {
  // Held until the function returns, so loading, drawing and closing all happen under the one
  // lock.
  const ZuEngineLock lock;
  popplerpixels::Pixels pixels;
  // PDFium reads from this buffer without copying it, so p_pdf has to outlive the document; it
  // does, as the document is closed before returning. A file that fails to load gives a result
  // without pixels.
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument64(p_pdf.data(), p_pdf.size(), nullptr);
  FPDF_PAGE page = doc ? FPDF_LoadPage(doc, p_page) : nullptr;
  if (page) {
    // One pixel per point: a page 200 points wide becomes 200 pixels. Fractions of a point are cut
    // off.
    pixels.width = static_cast<int>(FPDF_GetPageWidthF(page));
    pixels.height = static_cast<int>(FPDF_GetPageHeightF(page));
    FPDF_BITMAP bitmap = FPDFBitmap_Create(pixels.width, pixels.height, 0);
    // Rendering draws over what the bitmap holds and does not clear it, so the white paper has to
    // be filled in first.
    FPDFBitmap_FillRect(bitmap, 0, 0, pixels.width, pixels.height, 0xFFFFFFFF);
    FPDF_RenderPageBitmap(bitmap, page, 0, 0, pixels.width, pixels.height, 0,
                          FPDF_RENDER_NO_SMOOTHTEXT | FPDF_RENDER_NO_SMOOTHPATH);
    const auto* row0 = static_cast<const uint8_t*>(FPDFBitmap_GetBuffer(bitmap));
    for (int y = 0; y < pixels.height; ++y) {
      // A row may be longer than width * 4 bytes, so each row's start is computed from the stride.
      const uint8_t* p = row0 + y * FPDFBitmap_GetStride(bitmap);
      // The bytes of a pixel are blue, green, red and an unused one. A pure red pixel, 00 00 FF,
      // becomes 0xFF0000; the fourth byte is skipped.
      for (int x = 0; x < pixels.width; ++x, p += 4)
        pixels.rgb.push_back(p[0] | p[1] << 8 | p[2] << 16);
    }
    // The order matters to PDFium: the page is closed before its document.
    FPDFBitmap_Destroy(bitmap);
    FPDF_ClosePage(page);
  }
  if (doc)
    FPDF_CloseDocument(doc);
  return pixels;
}

// Every page is 200 x 200 points; the word blackened stands first in its content.
constexpr char kWord[] = "BT /F1 12 Tf 20 20 Td (XQZW) Tj ET\n";
// Helvetica is one of the standard 14 fonts, so no font file or widths are needed. It is object 3
// in the files built below.
constexpr char kHelvetica[] =
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";

enum class Edit { kBlackening, kTextBox };

// The name labels failures, pdf holds the bytes of the whole file, and the edits are made in their
// order on the first page.
struct Shape {
  const char* name;
  std::string pdf;
  std::vector<Edit> edits;
};

// One page (or the page listed twice) drawing the word and |p_content|, with |p_resources|
// beside the word's font and |p_objects| as objects 10 and up.
std::string shapeFile(const std::string& p_content,
                      const std::string& p_resources = "",
                      const std::vector<std::string>& p_objects = {},
                      bool p_twice = false) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  // Listed twice, both pages are the same object 4 with the same content stream, so a change
  // written into either object would show on both pages.
  b.Object(2, p_twice ? "<< /Type /Pages /Kids [4 0 R 4 0 R] /Count 2 >>"
                      : "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
  b.Object(3, kHelvetica);
  // p_resources lands inside the /Font dictionary, which is still open. It can add a font, as "/FC
  // 10 0 R" does, or close /Font with ">>" and open another dictionary, leaving that one open: the
  // three ">>" at the end close it, the resources and the page.
  b.Object(4,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 5 0 R /Resources << "
           "/Font << /F1 3 0 R " +
               p_resources + " >> >> >>");
  b.Stream(5, "", kWord + p_content);
  // Objects 1 to 5 are taken above; the first extra object is 10, the second 11, and the rows'
  // references count on that.
  for (size_t i = 0; i < p_objects.size(); ++i)
    b.Object(static_cast<int>(10 + i), p_objects[i]);
  return b.Build();
}

// The vertical runs of text of the first file.
constexpr char kVerticalRuns[] =
    "BT /FV 16 Tf 150 180 Td <00240025002600270028> Tj ET\n"
    "q 0.5 0 0 0.5 0 0 cm BT /FV 24 Tf 200 360 Td 2 Tc <0029002A002B> Tj ET Q\n"
    "BT /FV 14 Tf 60 170 Td [<0030> 300 <00310032> -200 <0033>] TJ 3 Ts <0034> Tj ET\n";

// A Type 0 font written top to bottom, its glyphs those of an embedded TrueType face, drawing
// |p_content| after the word.
std::string verticalFile(const std::string& p_content = kVerticalRuns) {
  const std::string face = systemfonts::FontData("DejaVu Sans");
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
  b.Object(3, kHelvetica);
  b.Object(4,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 5 0 R /Resources << "
           "/Font << /F1 3 0 R /FV 10 0 R >> >> >>");
  b.Stream(5, "", std::string(kWord) + p_content);
  // Identity-V reads the codes as two-byte CIDs and sets the writing mode to vertical.
  b.Object(10,
           "<< /Type /Font /Subtype /Type0 /BaseFont /DejaVuSans /Encoding /Identity-V "
           "/DescendantFonts [11 0 R] >>");
  // CIDs are glyph numbers of the embedded face, so <0024> draws glyph 36. /W gives CIDs 48 to 50
  // their own widths. By default a glyph advances 1000 units down; /W2 makes that 900 for CID 49
  // and 1100 for CID 51, each with its own origin. The third line of kVerticalRuns draws these as
  // <0030> to <0033>.
  b.Object(11,
           "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /DejaVuSans /CIDSystemInfo << "
           "/Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 12 0 R "
           "/CIDToGIDMap /Identity /DW 600 /DW2 [880 -1000] /W [48 [700 650 620]] /W2 [49 [-900 "
           "300 700] 51 51 -1100 250 760] >>");
  b.Object(12,
           "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 4 /FontBBox [-1021 -463 1793 "
           "1232] /ItalicAngle 0 /Ascent 928 /Descent -236 /CapHeight 700 /StemV 80 "
           "/FontFile2 13 0 R >>");
  // Length1 is the size of the font program before any stream filter, which a TrueType FontFile2
  // has to state.
  b.Stream(13, "/Length1 " + std::to_string(face.size()), face);
  return b.Build();
}

// Each row is a file whose content a saved page could easily get wrong. What a row draws should
// lie clear of its edits, since the edited area is left out of the comparison.
std::vector<Shape> shapes() {
  std::vector<Shape> rows;
  // Line width and render mode are set before the q, the matrix after it. Under the factor 0.25
  // the 200 unit text is 50 points high and its 4 unit outline 1 point wide, so the width must
  // keep being scaled with the text.
  rows.push_back({"outlined text under a scaling matrix",
                  shapeFile("4 w 2 Tr q 0.25 0 0 0.25 0 0 cm BT /F1 200 Tf 100 400 Td (Thin) Tj "
                            "ET Q 0 Tr\n"),
                  {Edit::kBlackening}});
  // Rise and spacing scale with the matrix: at 0.5, 6 Ts lifts the text by 3 points and 3 Tc adds
  // 1.5 points after each character. These values outlast ET, so the second text object starts
  // with those of the first until it sets its own.
  rows.push_back({"text rise and spacing under a scaling matrix",
                  shapeFile("q 0.5 0 0 0.5 0 0 cm BT /F1 20 Tf 6 Ts 3 Tc 12 Tw 20 200 Td (Spaced "
                            "words here) Tj -4 Ts (low) Tj ET 2 w 1 Tr BT /F1 24 Tf 110 Tz 2 Ts 2 "
                            "Tc 9 Tw 20 120 Td (Outlined words) Tj ET Q\n"),
                  {Edit::kBlackening}});
  // At 0.5 the dash [12 6] is 6 points on and 3 off. The second cm doubles x alone, so [10 4]
  // along the horizontal line is 10 on and 4 off while its 3 unit width is 1.5 points.
  rows.push_back(
      {"dashed lines under a scaling matrix",
       shapeFile("q 0.5 0 0 0.5 0 0 cm 4 w [12 6] 3 d 20 300 m 380 300 l S 2 0 0 1 0 "
                 "0 cm 3 w [10 4] 0 d 10 220 m 190 220 l S Q q 0.5 0 0 0.5 0 0 cm [8 3] 2 d 3 w "
                 "1 Tr BT /F1 60 Tf 30 120 Td (Dash) Tj ET Q\n"),
       {Edit::kBlackening}});
  // The text has no Tf of its own: Courier at size 18 comes from the /Font entry of the graphics
  // state.
  rows.push_back({"a font set by a graphics state",
                  shapeFile("/GS1 gs BT 20 120 Td (Courier here) Tj ET\n",
                            ">> /ExtGState << /GS1 << /Type /ExtGState /Font [10 0 R 18] >>",
                            {"<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"}),
                  {Edit::kBlackening}});
  // In a PDF name #23 stands for "#" and #20 for a space, so the names are "#SqtPy" and "Im one"
  // and must be escaped again when written. The image is one red and one blue pixel; its 12 hex
  // digits and the ">" make the length 13.
  rows.push_back({"names with escapes",
                  shapeFile("BT /#23SqtPy 14 Tf 20 120 Td (Hash named) Tj ET q 40 0 0 20 20 60 "
                            "cm /Im#20one Do Q\n",
                            "/#23SqtPy 10 0 R >> /XObject << /Im#20one 11 0 R",
                            {"<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>",
                             "<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace "
                             "/DeviceRGB /BitsPerComponent 8 /Filter /ASCIIHexDecode /Length 13 "
                             ">>\nstream\nFF00000000FF>\nendstream"}),
                  {Edit::kBlackening}});
  rows.push_back({"vertical text", verticalFile(), {Edit::kBlackening}});
  // In vertical writing the advance runs along y, which Tz does not scale. The double quote
  // operator also sets word spacing 4 and character spacing 1, and both stay in force for the
  // strings after it.
  rows.push_back(
      {"vertical text moved by Td, TD, T* and quotes, with Tz, TL and a slanted Tm",
       verticalFile("BT /FV 12 Tf 16 TL 80 Tz 180 190 Td <00240025> Tj 0 -40 TD <0026> Tj T* "
                    "<0027> Tj -20 30 Td <0028> ' 4 1 <0029002A> \" 150 Tz 1 0.2 -0.3 1 120 160 "
                    "Tm <002B002C> Tj 2 Tr 1 w T* <002D> Tj ET\n"
                    "q 1.5 0 0 0.75 0 0 cm BT /FV 10 Tf 20 TL 120 Tz 30 240 Td 3 Ts <0031> Tj T* "
                    "-2 Tc <00320033> Tj 0 12 TD [<0034> -400 <0035>] TJ ET Q\n"),
       {Edit::kBlackening}});
  // A CJK font the file names but does not hold, through a predefined vertical encoding.
  rows.push_back(
      {"vertical CJK text in a font the file does not embed",
       shapeFile("BT /FC 18 Tf 170 185 Td <6C495B577F168F91> Tj ET\n"
                 "q 0.8 0 0 0.8 0 0 cm BT /FC 20 Tf 16 TL 120 230 Td 90 Tz <65875B57> Tj T* 2 Tc "
                 "<7AD663924E66> Tj ET Q\n",
                 "/FC 10 0 R",
                 {"<< /Type /Font /Subtype /Type0 /BaseFont /STSong-Light /Encoding /UniGB-UCS2-V "
                  "/DescendantFonts [11 0 R] >>",
                  "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /STSong-Light /CIDSystemInfo "
                  "<< /Registry (Adobe) /Ordering (GB1) /Supplement 4 >> /FontDescriptor 12 0 R "
                  "/DW 1000 /DW2 [900 -1100] /W2 [814 [-1200 500 900]] >>",
                  "<< /Type /FontDescriptor /FontName /STSong-Light /Flags 6 /FontBBox [-25 -254 "
                  "1000 880] /ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 880 /StemV 93 "
                  ">>"}),
       {Edit::kBlackening}});
  // The red square spans 120 to 170 both ways, clear of the word at 20, 20 and of the text box
  // area.
  rows.push_back({"a page listed twice, blackened",
                  shapeFile("1 0 0 rg 120 120 50 50 re f\n", "", {}, true),
                  {Edit::kBlackening}});
  rows.push_back({"a page listed twice, with a text box",
                  shapeFile("1 0 0 rg 120 120 50 50 re f\n", "", {}, true),
                  {Edit::kTextBox}});
  return rows;
}

// The program starts here without a document; the test hands over one file per row. at() and
// drag() turn page points into mouse input for the edits, and each edit returns its area in page
// coordinates for the mask.
class SavedContentWiring : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    startFontLibrary();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1000, 900)));
  }

  QPoint at(const QPointF& p_pdf) const {
    int page = 0;
    return single->mapPoint(p_pdf, ZuPDFViewCoordSpace::PdfPage, ZuPDFViewCoordSpace::Widget, &page)
        .toPoint();
  }

  void drag(const QPoint& p_from, const QPoint& p_to) {
    QTest::mouseMove(single, p_from);
    QTest::mousePress(single, Qt::LeftButton, Qt::NoModifier, p_from);
    // Four moves lead from press to release: from x 20 to 60 they pass 30, 40, 50 and 60, so the
    // last one is already at the end point.
    for (int step = 1; step <= 4; ++step) {
      const QPoint through = p_from + (p_to - p_from) * step / 4;
      // Built by hand so that the event reports the left button as held; as in any move event, the
      // button that caused it is none.
      QMouseEvent move(QEvent::MouseMove, through, single->mapToGlobal(through), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(single, &move);
    }
    QTest::mouseRelease(single, Qt::LeftButton, Qt::NoModifier, p_to);
    QCoreApplication::processEvents();
  }

  // The word's four characters selected with the text select tool and blackened through the
  // selection toolbar; returns the page area the box covers.
  QRectF blackenWord() {
    view->setActiveTool(ZuPDFToolId::TextSelect);
    ZuPDFPageText* text = document->page(0)->pageText();
    ZuPDFPageText::CharQuad first, last;
    // Characters 0 to 3 are XQZW because the word stands first in the content. These are
    // expectations, not assertions, because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(text->charQuad(0, &first) && text->charQuad(3, &last));
    const QRectF area = first.bounds.united(last.bounds);
    // One point inside the outer edges, so that the drag begins and ends on the first and the last
    // character.
    drag(at(QPointF(first.bounds.left() + 1, first.bounds.center().y())),
         at(QPointF(last.bounds.right() - 1, last.bounds.center().y())));
    EXPECT_TRUE(text->hasSelection());
    EXPECT_EQ(view->commandManager()->executeCommand(ZuCommandIds::textSelectToolbarMarkup(6)), 0);
    return area;
  }

  // A text box drawn with the text box tool low on the page and typed into.
  QRectF addTextBox() {
    view->setActiveTool(ZuPDFToolId::TextBox);
    // Page coordinates run upwards, so topLeft() is the lower left corner on the page. The box is
    // 80 x 30 points.
    const QRectF area(QPointF(30, 40), QPointF(110, 70));
    drag(at(area.topLeft()), at(area.bottomRight()));
    // Editing starts with the first paint of the new box.
    single->repaint();
    QCoreApplication::processEvents();
    QTest::keyClicks(single, QStringLiteral("Boxed"));
    view->interactionManager()->clearSelection();
    QCoreApplication::processEvents();
    // This is the area as drawn, not the finished box's own, so the box with its text has to stay
    // within it for the comparison to hold.
    return area;
  }
};

// The row's page, edited elsewhere and saved with the save command: every page of the saved
// file draws, by poppler, what it drew before outside the edited area, and qpdf finds the
// file clean.
TEST_F(SavedContentWiring, EachShapeEditedElsewhereIsSavedAsItWasDrawn) {
  int row = 0;
  for (const Shape& shape : shapes()) {
    SCOPED_TRACE(shape.name);
    // From the second row on, the previous document is closed first. Its view goes away with some
    // delay, awaited for up to 2 seconds, and the pointer is cleared so that it does not dangle.
    if (view) {
      ASSERT_EQ(mainWidget->commandManager()->executeCommand(ZuCommandIds::CloseCurrentDocument),
                0);
      for (int i = 0; i < 100 && mainWidget->findChild<ZuPDFDocumentView*>(); ++i)
        QTest::qWait(20);
      view = nullptr;
    }
    path = dir.File("shape" + std::to_string(++row) + ".pdf");
    testpdf::WriteFile(path, shape.pdf);
    ASSERT_NO_FATAL_FAILURE(handOverPath());
    document = view->pdfDocument();
    ASSERT_TRUE(document);
    const int pages = document->pageCount();
    // Rendered from the bytes in memory, since saving overwrites the file at path.
    std::vector<popplerpixels::Pixels> before;
    for (int p = 1; p <= pages; ++p)
      before.push_back(popplerpixels::Render(dir, shape.pdf, p));

    std::vector<QRectF> areas;
    for (Edit edit : shape.edits)
      areas.push_back(edit == Edit::kBlackening ? blackenWord() : addTextBox());
    // Without this an edit that did nothing would pass, as the unchanged file matches itself.
    ASSERT_TRUE(document->isModified());
    ASSERT_EQ(mainWidget->commandManager()->executeCommand(ZuCommandIds::savePDFDocument(0)), 0);
    ASSERT_FALSE(document->isModified());

    const std::string saved = testpdf::ReadFile(path);
    int code = 0;
    const std::string check = testpdf::RunCapture({"qpdf", "--check", path}, &code);
    // qpdf exits with 0 when it finds neither errors nor warnings; its output is shown if not.
    EXPECT_EQ(code, 0) << check;
    EXPECT_EQ(check.find("WARNING"), std::string::npos) << check;
    for (int p = 1; p <= pages; ++p) {
      SCOPED_TRACE(p);
      const popplerpixels::Pixels after = popplerpixels::Render(dir, saved, p);
      // Two empty renderings would count as equal, so a page that poppler could not draw has to
      // fail here.
      ASSERT_FALSE(before[p - 1].empty());
      ASSERT_EQ(after.size(), before[p - 1].size());
      std::vector<bool> mask(before[p - 1].size(), false);
      // Edits are made on the first page alone. The second listing of the same page gets no mask
      // and has to match in each pixel.
      if (p == 1) {
        for (const QRectF& area : areas)
          popplerpixels::MaskArea(&mask, before[0].width, before[0].height, area.left(), area.top(),
                                  area.right(), area.bottom());
      }
      EXPECT_EQ(popplerpixels::Differing(after, before[p - 1], mask), 0);
      // PDFium is compared with itself, before and after, so differences between the two renderers
      // do not matter. Its pages count from 0, those of poppler from 1.
      EXPECT_EQ(popplerpixels::Differing(engineRender(saved, p - 1), engineRender(shape.pdf, p - 1),
                                         mask),
                0)
          << "the engine's drawing";
    }
  }
}

}  // namespace
