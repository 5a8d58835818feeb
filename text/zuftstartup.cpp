#include "text/zuftstartup.h"

#include "text/zupdfdocumentwidetextpainter.h"

#include "text/zuftfontfacesource.h"
#include "text/zuftfontinspector.h"
#include "text/zuftlibrary.h"
#include "text/zutextdocumentlayout.h"

namespace ZuFTStartup {

bool startFontLibrary(ZuProgressReportInterface* p_progress) {
  if (!ZuFTLibrary::instance()->init(p_progress))
    return false;
  ZuFTFontDatabaseFaceSource::install();
  // The texts the document model keeps as bytes are laid out by the rich-text model.
  ZuPDFTextLayout::install(ZuTextDocumentLayout::instance());
  // The document-wide texts reach the pages through the text-box page writer.
  ZuPDFDocumentWideTextPainter::install(ZuPDFDocumentWideTextPagePainter::instance());
  return true;
}

void stopFontLibrary() {
  // The font lists let go of the database's faces before they are freed.
  if (ZuPDFTextLayout::instance() == ZuTextDocumentLayout::instance())
    ZuPDFTextLayout::install(nullptr);
  if (ZuPDFDocumentWideTextPainter::instance() == ZuPDFDocumentWideTextPagePainter::instance())
    ZuPDFDocumentWideTextPainter::install(nullptr);
  if (ZuFTFontDatabaseFaceSource::installed())
    ZuFontFaceSource::setInstance(nullptr);
  ZuFTLibrary::instance()->deinit();
}

QWidget* createFontInspector(QWidget* p_parent) {
  return new ZuFTFontInspector(p_parent);
}

}  // namespace ZuFTStartup
