// The footer of a document's document-wide texts given a text, for the benchmarks that write
// it on every page.
#pragma once

#include <QString>

#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftlibrary.h"
#include "text/zutextcharformat.h"
#include "text/zutextdocument.h"

namespace benchfooter {

// The footer holds |p_text| in 10-point text of the font database's face 4.
inline void setFooter(ZuPDFDocument* p_document, const QString& p_text) {
  using Private = ZuPDFDocumentPrivateData;
  auto* item = dynamic_cast<Private::TextDocumentsItem*>(
      p_document->privateData()->item(Private::TextDocumentsId));
  Private::HeaderFooterTextDocument* footer = item->footer();
  ZuTextDocument text;
  ZuTextCharFormat format = text.defaultCharFormat();
  ZuFTLibrary* library = ZuFTLibrary::instance();
  format.setFontFace(library->face(library->database()->faceById(4), true));
  format.setSize(10);
  text.setDefaultCharFormat(format);
  text.setPlainText(p_text);
  text.setCharFormatForAll(format);
  footer->setContent(text.toByteArray(true));
}

}  // namespace benchfooter
