// Not a test: writing a text box of 2,000 characters into its page as on leaving the editor
// (the writer's glyph runs with their kerning, marks and the page's content regenerated),
// beside the raw engine making the same text objects from the same runs and regenerating.
//   bench_textbox_write [runs]
// Prints the median milliseconds of both; the goal for ours is under 50 ms.

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fpdf_edit.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "pdf/doc/fpdf_zu_text.h"
#include "tests/common/bench_util.h"
#include "tests/text/fonttestutil.h"
#include "text/zupdftextdocumentwriter.h"
#include "text/zutextdocument.h"
#include "text/zutextline.h"

namespace {

using benchutil::median;

QString twoThousandCharacters() {
  const QString words = QStringLiteral(
      "The quill was cut from a goose feather and dipped into oak gall ink; a good quill lasts a "
      "week "
      "of writing before it needs a fresh cut. Scribes kept several at hand and sharpened each "
      "often. ");
  QString text;
  while (text.size() < 2000)
    text += words;
  return text.left(2000);
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  startedFontLibrary();
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
  {
    ZuPDFDocument document(QStringLiteral("bench"), 595, 842, 1);
    QSharedPointer<ZuPDFPage> page = document.page(0, true);
    const ZuEngineLock lock;

    ZuTextDocument text;
    ZuTextCharFormat format;
    format.setFontFace(ZuFTLibrary::instance()->face(fileFace(dejaVuSans()), true));
    format.setSize(11);
    text.setDefaultCharFormat(format);
    text.setPlainText(twoThousandCharacters());
    text.setSizePt(QSizeF(500, 780));
    text.layout(true);
    ZuPDFTextDocumentWriter writer;
    int objects = 0;

    // Ours: as the text box does when the editor closes (the old objects were lifted before).
    std::vector<double> ours;
    for (int i = 0; i < runs; ++i) {
      writer.removeObjects(page.data(), 1, true);
      QElapsedTimer timer;
      timer.start();
      objects = writer.writeTextDocument(page.data(), 1, &text, QPointF(40, 810), 0, true,
                                         QSizeF(500, 780), false, nullptr, false, false, nullptr);
      ZuPDFTextDocumentWriter::regeneratePage(page.data());
      ours.push_back(timer.nsecsElapsed() / 1e6);
    }
    writer.removeObjects(page.data(), 1, true);

    // The raw engine: one text object per run of the same layout, its characters without
    // adjustments, in the same font, then the content regenerated.
    FPDF_FONT font = ZuPDFTextDocumentWriter::fontForFace(&document, format.fontFace(), true);
    struct Run {
      std::vector<std::u16string> segments;
      double x, y;
    };
    std::vector<Run> layoutRuns;
    for (const ZuTextBlock* block : text.blocks())
      for (const ZuTextLine* line : block->lines())
        for (const ZuTextLine::Run* run : line->runs()) {
          if (!run->glyphRun)
            continue;
          Run r{{}, 40 + run->originX, 810 - run->baselineY};
          for (const ZuFTLaidOutGlyph& glyph : run->glyphRun->glyphs())
            if (glyph.index.codePoint > 0 && glyph.index.codePoint < 0x10000)
              r.segments.push_back(std::u16string(1, char16_t(glyph.index.codePoint)));
          if (!r.segments.empty())
            layoutRuns.push_back(r);
        }
    std::vector<double> raw;
    for (int i = 0; i < runs; ++i) {
      for (int k = FPDFPage_CountObjects(page->handle()) - 1; k >= 0; --k) {
        FPDF_PAGEOBJECT object = FPDFPage_GetObject(page->handle(), k);
        FPDFPage_RemoveObject(page->handle(), object);
        FPDFPageObj_Destroy(object);
      }
      FPDFPage_GenerateContent(page->handle(), 1);
      QElapsedTimer timer;
      timer.start();
      for (const Run& r : layoutRuns) {
        FPDF_PAGEOBJECT object = FPDFPageObj_CreateTextObj(document.handle(), font, 11);
        std::vector<FPDF_WIDESTRING> pointers;
        for (const std::u16string& s : r.segments)
          pointers.push_back(reinterpret_cast<FPDF_WIDESTRING>(s.c_str()));
        FPDFTextObj_SetSegments(object, int(pointers.size()), pointers.data(), nullptr);
        FPDFPageObj_Transform(object, 1, 0, 0, 1, r.x, r.y);
        FPDFPageObj_SetFillColor(object, 0, 0, 0, 255);
        FPDFPage_InsertObject(page->handle(), object, 0);
      }
      FPDFPage_GenerateContent(page->handle(), 1);
      raw.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("text box of %d characters, %d text objects, %d runs\n", 2000, objects, runs);
    std::printf("ours (writer + regenerate + page text reset): median %.2f ms (goal < 50 ms)\n",
                median(ours));
    std::printf("raw engine (same runs as text objects + regenerate): median %.2f ms\n",
                median(raw));
  }
  ZuFTLibrary::instance()->deinit();
  ZuPDFLibrary::instance()->stop();
  return 0;
}
