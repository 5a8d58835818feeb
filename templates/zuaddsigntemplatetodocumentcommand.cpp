#include "templates/zuaddsigntemplatetodocumentcommand.h"

#include <QSharedPointer>
#include <QTransform>

#include "commands/framework/zucommandids.h"
#include "commands/undo/zuundoredohistoryentry.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpageprivatedata.h"
#include "templates/zupdfsigntemplate.h"
#include "templates/zupdfsignundoredocmds.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

ZuAddSignTemplateToDocumentCommand::ZuAddSignTemplateToDocumentCommand(ZuCommandContext* p_context,
                                                                       ZuPDFSignTemplateManager* (*p_managers)())
    : ZuCommand(ZuCommandIds::AddSignTemplateToDocument, p_context), m_managers(p_managers) {}

int ZuAddSignTemplateToDocumentCommand::exec() {
  auto* args = dynamic_cast<Arguments*>(arguments());
  if (!args || args->name.isEmpty())
    return ZuCommandResult::WrongArguments;
  auto* view = dynamic_cast<ZuPDFDocumentView*>(context());
  if (!view)
    return ZuCommandResult::WrongContext;
  // The sign goes onto the page the user looks at: without an active view there is none.
  ZuPDFDocumentSingleView* single = view->activeSingleView();
  if (!single)
    return ZuCommandResult::NothingToDoOrFailed;
  const int page = single->actualPageNr();
  return addSign(view, m_managers ? m_managers() : nullptr, args->name, page) >= 0 ? ZuCommandResult::Done
                                                                                   : ZuCommandResult::NothingToDoOrFailed;
}

int ZuAddSignTemplateToDocumentCommand::addSign(ZuPDFDocumentView* p_view, ZuPDFSignTemplateManager* p_manager,
                                                const QString& p_name, int p_pageIndex) {
  ZuPDFSignTemplate* stamp = p_manager ? p_manager->templateByName(p_name) : nullptr;
  ZuPDFDocument* document = p_view ? p_view->pdfDocument() : nullptr;
  if (!stamp || !document)
    return -1;
  ZuEngineLock lock;
  const QSharedPointer<ZuPDFPage> page = document->page(qMax(0, p_pageIndex), true);
  auto* data = page ? dynamic_cast<ZuPDFPagePrivateData*>(page->privateData()) : nullptr;
  ZuPDFPagePrivateData::SignsItem* signs = data ? data->signsItem() : nullptr;
  if (!signs || !page->handle())
    return -1;
  ZuPDFPagePrivateData::Sign* sign = signs->newSign();
  sign->setData(stamp->toByteArray());
  sign->setSize(stamp->size());
  // Centred on the page and upright on the page as it is shown.
  const double rotation = 90.0 * page->rotation();
  const QSizeF size = stamp->size();
  QTransform turn;
  turn.rotate(rotation);
  const QPointF centre = page->box().center();
  sign->setPosition(centre + turn.map(QPointF(-size.width() / 2, size.height() / 2)));
  sign->setRotation(rotation);
  if (!ZuPDFSignTemplate::placeOnPage(page.data(), sign->id(), stamp, sign->position(), sign->rotation(), true,
                                      sign->size(), false, nullptr, true)) {
    signs->take(sign);
    delete sign;
    return -1;
  }
  // The record goes into the page dictionary at once: the page may be closed before the save.
  page->writePrivateData();
  const int id = sign->id();
  const int pageIndex = page->index();
  lock.unlock();
  if (ZuPDFEditRecording::isUndoRecordingEnabled())
    ZuPDFEditRecording::push(p_view, new ZuPDFSignCreateUndoRedoCmd(pageIndex, id));
  // The new sign is selected in the hand editor, ready to be moved.
  p_view->setActiveTool(ZuPDFToolId::HandEditor);
  ZuChangeReport report(
      ZuChangeReportOrigin(ZuChangeReportOrigin::Command, ZuCommandIds::AddSignTemplateToDocument),
      ZuReportChangeSelection, ZuReportCategorySign,
      {new ZuPDFPagePrivateData::SignReportEntity(sign, pageIndex)});
  p_view->processChangeReport(&report);
  if (ZuPDFDocumentSingleView* single = p_view->activeSingleView())
    single->setFocus();
  p_view->updateViews(true, false);
  return id;
}
