// Makes the document of the header, footer and watermark screenshot: three pages of text with
// a header, a footer "Page {n} of {N}" and the built-in "Draft" watermark, written into the
// pages by the program's own run and saved; the real program then opens it
// (capture_documentwidetext.sh).
//   zu_capture_documentwidetext <output.pdf>

#include <QApplication>
#include <QTextStream>

#include <memory>

#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdflibrary.h"
#include "templates/zupdfwatermarktemplate.h"
#include "tests/common/text_pdf.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftlibrary.h"
#include "text/zuftstartup.h"
#include "text/zutextblock.h"
#include "text/zutextcharformat.h"
#include "text/zutextdocument.h"

using Private = ZuPDFDocumentPrivateData;

namespace {

QByteArray richText(const QString& p_text, double p_size, const QColor& p_color, int p_alignment) {
  ZuTextDocument text;
  ZuTextCharFormat format = text.defaultCharFormat();
  ZuFTLibrary* library = ZuFTLibrary::instance();
  format.setFontFace(library->face(library->database()->faceById(4), true));
  format.setSize(p_size);
  format.setColor(p_color);
  text.setDefaultCharFormat(format);
  text.setPlainText(p_text);
  text.setCharFormatForAll(format);
  ZuTextBlockFormat block;
  block.setAlignment(p_alignment);
  text.setBlockFormatForAll(block);
  return text.toByteArray(true);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    QTextStream(stderr) << "usage: zu_capture_documentwidetext <output.pdf>\n";
    return 2;
  }
  const QString output = QString::fromLocal8Bit(argv[1]);
  if (!ZuPDFLibrary::instance()->start() || !ZuFTStartup::startFontLibrary(nullptr))
    return 3;
  const std::string source = output.toStdString() + ".source.pdf";
  std::vector<std::string> pages;
  for (int i = 0; i < 3; ++i) {
    std::string content;
    for (int line = 0; line < 30; ++line)
      content +=
          texttest::Line(72, 700 - line * 20,
                         "Sheet " + std::to_string(i + 1) + ", line " + std::to_string(line + 1) +
                             ": the body text of the document stays readable.",
                         11);
    pages.push_back(content);
  }
  if (!testpdf::WriteFile(source, texttest::TextDocument(pages)))
    return 4;
  int result = 0;
  {
    ZuPDFDocument document(QString::fromStdString(source), QString());
    auto* item = dynamic_cast<Private::TextDocumentsItem*>(
        document.privateData()->item(Private::TextDocumentsId));
    if (!item)
      return 5;
    item->header()->setContent(
        richText(QStringLiteral("Quarterly report - internal"), 12, QColor(40, 40, 120), 1));
    item->footer()->setContent(richText(QStringLiteral("Page {n} of {N}"), 10, Qt::black, 2));
    ZuPDFWatermarkTemplateManager templates{QString()};
    item->setWatermark(templates.createWatermarkDocument(QStringLiteral("Draft")));
    document.applyDocumentWideText(nullptr, 0, false, nullptr, false, -1, -1, false, nullptr, -1);
    // As the save command does: the texts' own data goes into the file with them.
    document.prepareSave();
    result = document.save(output, 0, nullptr, true, false, 4) == ZuPDFDocument::SaveResult::Saved
                 ? 0
                 : 6;
  }
  ZuFTStartup::stopFontLibrary();
  ZuPDFLibrary::instance()->stop();
  return result;
}
