/*
 * Makes a text box record on a page from a dragged rectangle or from pasted text. Both ways run
 * the same path: the drag state gives page and rectangle, createTextBox fills and reports the
 * record, finishCreation ends the drag, and selectNewBox hands the box to the hand editor. Whether
 * the text is null, not just empty, tells the two ways apart throughout.
 */
#include "interaction/zupdftextedittool.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include "interaction/zupdftexteditinteractable.h"
#include "interaction/zupdftexteditundoredocmds.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftlibrary.h"
#include "text/zutextdocument.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

namespace S = ZuPDFViewCoordSpace;

ZuPDFTextEditTool::ZuPDFTextEditTool(ZuPDFDocumentView* p_view)
    : ZuPDFDragCreationTool(ZuPDFToolId::TextBox, p_view) {}

// A null box, from a creation that made nothing, returns early and leaves the text box tool
// active.
void ZuPDFTextEditTool::selectNewBox(ZuPDFPagePrivateData::TextDocument* p_box, int p_pageIndex) {
  ZuPDFDocumentView* view = documentView();
  if (!p_box || !view)
    return;
  view->toolManager()->setActiveTool(ZuPDFToolId::HandEditor);
  ZuChangeReport report(
      ZuChangeReportOrigin(ZuChangeReportOrigin::Tool, ZuPDFToolId::TextBox),
      ZuReportChangeSelection, ZuReportCategoryTextDocument,
      {new ZuPDFBasePrivateData::BaseTextDocumentReportEntity(p_box, p_pageIndex)});
  view->processChangeReport(&report);
}

void ZuPDFTextEditTool::mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  if (p_view != singleView() || !m_drawing)
    return;
  // Copied while the drag state still holds it, because selectNewBox runs after finishCreation has
  // ended the drag.
  const int page = m_pageIndex;
  ZuPDFPagePrivateData::TextDocument* box = createTextBox(p_view, QString());
  finishCreation(p_view);
  p_event->accept();
  selectNewBox(box, page);
}

bool ZuPDFTextEditTool::pasteMimeData(const QMimeData* p_data,
                                      ZuPDFDocumentSingleView* p_view,
                                      const QPoint& p_position) {
  // Data that carries URLs is refused even when it has text as well, so copied files or links
  // don't become text boxes.
  if (!p_data || p_view != singleView() || !p_data->hasText() || p_data->text().isEmpty() ||
      p_data->hasUrls())
    return false;
  const int page = p_view->pageIndexAt(p_position);
  if (page < 0)
    return false;
  startCreation(p_view, page, p_position);
  ZuPDFPagePrivateData::TextDocument* box = createTextBox(p_view, p_data->text());
  finishCreation(p_view);
  selectNewBox(box, page);
  return true;
}

ZuPDFPagePrivateData::TextDocument* ZuPDFTextEditTool::createTextBox(
    ZuPDFDocumentSingleView* p_view,
    const QString& p_text) {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  if (!p_view || !document || m_pageIndex < 0)
    return nullptr;
  // QString() is null and stands for a drag, which needs two different points; a text that is ""
  // but not null is an empty paste and makes no box either.
  if (p_text.isNull() ? m_first == m_second : p_text.isEmpty())
    return nullptr;
  const QSharedPointer<ZuPDFPage> page = document->page(m_pageIndex, true);
  ZuPDFPagePrivateData::TextDocumentsItem* item = ZuPDFTextEditInteractable::itemOf(page.data());
  if (!item)
    return nullptr;
  const QRectF rect = QRectF(m_first, m_second).normalized();
  QSizeF size = rect.size();
  int pageNr = m_pageIndex;
  // The y axis points up here, so the larger y, rect.bottom(), is the upper edge on the page. A
  // drag from (100, 700) to (300, 650) normalizes to top 650 and bottom 700, and the box is placed
  // by (100, 700).
  const QPointF position =
      p_view->mapPoint(QPointF(rect.left(), rect.bottom()), S::PagePtYUp, S::PdfPage, &pageNr);
  // The face text is typed or pasted in: the sans-serif face of the user's language (the
  // standard Helvetica where fontconfig gives none).
  ZuFTFontDatabase* database = ZuFTLibrary::instance()->database();
  const ZuFTFontDBFace* entry = database ? database->languageFace() : nullptr;
  ZuFTFace* face = entry ? ZuFTLibrary::instance()->face(entry, true) : nullptr;
  // Without a face a dragged box is still made, with no content; a pasted text has nothing to be
  // laid out with and is refused.
  if (!face && !p_text.isNull())
    return nullptr;
  QByteArray content;
  if (face) {
    ZuTextDocument text;
    text.setSizeMode(p_text.isNull() ? 0 : 1);
    ZuTextCharFormat format = text.defaultCharFormat();
    format.setFontFace(face);
    format.setSize(12);
    format.setColor(Qt::black);
    text.setDefaultCharFormat(format);
    text.setPlainText(p_text.isNull() ? QString() : p_text);
    text.setCharFormatForAll(format);
    // An empty text has no characters to carry the format, so the blocks get it too.
    for (ZuTextBlock* block : text.blocks())
      block->setCharFormat(format);
    text.setBlockFormatForAll(ZuTextBlockFormat());
    if (!p_text.isNull()) {
      text.layout(true);
      // A pasted text sets its own box size, one unit wider than its layout: 80 by 14 becomes 81
      // by 14.
      size = text.sizePt() + QSizeF(1, 0);
    }
    // An empty dragged box keeps the format, so that typing into it uses the face.
    content = text.toByteArray(true);
  }
  ZuPDFPagePrivateData::TextDocument* box = item->newTextDocument();
  box->setPosition(position);
  box->setSize(size);
  box->setContentSize(size);
  // The page counts quarter turns and the record takes degrees, so a page rotation of 1 gives 90.
  box->setRotation(page->rotation() * 90);
  if (!content.isEmpty())
    box->setContent(content);
  document->setModified(true);
  {
    // Sent once position, size, rotation and content are set, so that receivers see a finished
    // record.
    ZuChangeReport report(
        ZuChangeReportOrigin(ZuChangeReportOrigin::Tool, ZuPDFToolId::TextBox), ZuReportChangeNew,
        ZuReportCategoryTextDocument,
        {new ZuPDFBasePrivateData::BaseTextDocumentReportEntity(box, m_pageIndex)});
    view->processChangeReport(&report);
  }
  // The command needs only page and id: the record's bytes are stashed when it is undone.
  if (ZuPDFEditRecording::isUndoRecordingEnabled())
    ZuPDFEditRecording::push(view, new ZuPDFTextEditCreateUndoRedoCmd(m_pageIndex, box->id()));
  return box;
}

void ZuPDFTextEditTool::paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) {
  paintDraggedRect(p_view, p_painter,
                   QPen(QColor(48, 96, 255), 1, Qt::DashLine, Qt::FlatCap, Qt::MiterJoin),
                   Qt::NoBrush);
}
