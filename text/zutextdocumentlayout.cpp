/*
 * Measures stored text and builds watermark text by running it through a throwaway ZuTextDocument.
 * Each method gives that document a fallback face, fills it, sets its sizing options and calls
 * layout(), and only then reads the sizes, since they come from that pass. Nothing is kept between
 * calls, so the shared instance carries no state from one caller to the next.
 */
#include "text/zutextdocumentlayout.h"

#include "text/zuftlibrary.h"
#include "text/zutextdocument.h"

namespace {
// Text without a face of its own shows in the standard Helvetica.
void ensureFace(ZuTextDocument& p_document) {
  ZuTextCharFormat format = p_document.defaultCharFormat();
  if (format.fontFace())
    return;
  ZuFTLibrary* library = ZuFTLibrary::instance();
  // Without a font database the document keeps its faceless format and the callers carry on with
  // it.
  if (ZuFTFontDatabase* database = library->database()) {
    format.setFontFace(library->face(database->faceById(4), true));
    p_document.setDefaultCharFormat(format);
  }
}
}  // namespace

const ZuTextDocumentLayout* ZuTextDocumentLayout::instance() {
  static const ZuTextDocumentLayout s_layout;
  return &s_layout;
}

double ZuTextDocumentLayout::occupiedHeight(const QByteArray& p_content,
                                            double p_width,
                                            double p_tabStopDistance) const {
  ZuTextDocument document;
  ensureFace(document);
  document.fromByteArray(p_content, true, 0);
  document.setTabStopDistance(p_tabStopDistance);
  document.setSizeMode(0);
  document.setClipMode(0);
  // The width is the caller's; 1e6 pt is far more height than such text needs, so the height does
  // not limit the result.
  document.setSizePt(QSizeF(p_width, 1e6));
  document.layout(true);
  return qMax(0.0, document.occupiedSizePt().height());
}

QSizeF ZuTextDocumentLayout::occupiedSizeWithText(const QByteArray& p_content,
                                                  const QString& p_text,
                                                  double p_tabStopDistance) const {
  ZuTextDocument document;
  ensureFace(document);
  document.fromByteArray(p_content, true, 0);
  // Both formats must be read before setPlainText() replaces the content that holds them; the
  // block format goes back on afterwards, when the new blocks exist.
  const ZuTextCharFormat charFormat = document.firstCharFormat();
  const ZuTextBlockFormat blockFormat = document.firstBlockFormat();
  document.setDefaultCharFormat(charFormat);
  document.setPlainText(p_text);
  document.setBlockFormatForAll(blockFormat);
  document.setTabStopDistance(p_tabStopDistance);
  document.setSizeMode(1);
  document.layout(true);
  return document.occupiedSizePt();
}

ZuPDFTextLayout::LaidOutText ZuTextDocumentLayout::watermarkText(const QString& p_text) const {
  ZuTextDocument document;
  ensureFace(document);
  // Copied after ensureFace() so that the face survives: setDefaultCharFormat() below hands over
  // the whole format, not just size and opacity.
  ZuTextCharFormat format = document.defaultCharFormat();
  format.setSize(40);
  format.setOpacity(0.25);
  document.setDefaultCharFormat(format);
  document.setPlainText(p_text);
  ZuTextBlockFormat centred;
  centred.setAlignment(1);
  document.setBlockFormatForAll(centred);
  document.setVerticalTextAlignment(1);
  document.setSizeMode(1);
  document.layout(true);
  LaidOutText result;
  result.content = document.toByteArray(true);
  result.size = document.sizePt();
  result.occupiedSize = document.occupiedSizePt();
  return result;
}
