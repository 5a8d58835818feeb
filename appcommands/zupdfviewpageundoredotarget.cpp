/*
 * Gives page undo commands access to a document view that may be gone when they run. Views are
 * registered by address, and a stored number resolves to a target only while its address is
 * registered. The target holds the view weakly, so its calls do nothing, or return null or false,
 * once the view is destroyed. A page order change begun in prepareForPageChange() stays open until
 * the target's destructor.
 */
#include "appcommands/zupdfviewpageundoredotarget.h"

#include <QSet>

#include "appcommands/zuappcommandservices.h"
#include "fpdf_formfill.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"

namespace {
QSet<const QObject*>& liveViews() {
  static QSet<const QObject*> views;
  return views;
}
}  // namespace

void ZuPDFViewPageUndoRedoTarget::registerView(ZuPDFDocumentView* p_view) {
  if (!p_view || liveViews().contains(p_view))
    return;
  liveViews().insert(p_view);
  // Removing the address on destruction keeps a later resolve() from returning a dead view. The
  // check above keeps a repeated registration from connecting twice.
  QObject::connect(p_view, &QObject::destroyed,
                   [p_view]() { liveViews().remove(static_cast<QObject*>(p_view)); });
}

std::unique_ptr<ZuPDFPageUndoRedoTarget> ZuPDFViewPageUndoRedoTarget::resolve(
    qulonglong p_docView) {
  auto* view = reinterpret_cast<ZuPDFDocumentView*>(p_docView);
  // The number is only compared as an address here, so a stale one is never dereferenced.
  if (!liveViews().contains(static_cast<QObject*>(view)))
    return nullptr;
  return std::make_unique<ZuPDFViewPageUndoRedoTarget>(view);
}

ZuPDFDocument* ZuPDFViewPageUndoRedoTarget::pdfDocument() const {
  return m_view ? m_view->pdfDocument() : nullptr;
}

ZuPDFViewPageUndoRedoTarget::~ZuPDFViewPageUndoRedoTarget() {
  if (m_changing)
    m_changing->endPageOrderChange();
}

void ZuPDFViewPageUndoRedoTarget::prepareForPageChange() {
  if (!m_view)
    return;
  // Repeated calls begin the change once, matching the single end in the destructor. The document
  // is remembered because the view may go first.
  if (!m_changing) {
    m_changing = m_view->pdfDocument();
    if (m_changing)
      m_changing->beginPageOrderChange();
  }
  // Nothing may keep hold of a page the change removes or moves: the pop-up being edited,
  // the object under the mouse and the selection go.
  if (ZuPDFCommentPopupManagerBase* popups = m_view->commentPopupManager())
    popups->endPopupEditing();
  if (ZuPDFInteractionManagerBase* interaction = m_view->interactionManager()) {
    interaction->clearHovered();
    interaction->clearSelection();
  }
}

bool ZuPDFViewPageUndoRedoTarget::hasForm() const {
  ZuPDFDocument* document = pdfDocument();
  if (!document || !document->handle())
    return false;
  const ZuEngineLock locker;
  return FPDF_GetFormType(document->handle()) != FORMTYPE_NONE;
}

void ZuPDFViewPageUndoRedoTarget::applyDocumentWideText(const QSet<int>& p_kinds,
                                                        int p_first,
                                                        int p_last) {
  // This service is optional: while it is unset, the call does nothing.
  const auto& apply = ZuAppCommandServices::instance().applyDocumentWideText;
  if (m_view && apply)
    apply(m_view, p_kinds, p_first, p_last);
}

void ZuPDFViewPageUndoRedoTarget::processChangeReport(const ZuChangeReport* p_report) {
  if (m_view)
    m_view->processChangeReport(p_report);
}

void ZuPDFViewPageUndoRedoTarget::recreateFormFieldHandler() {
  if (m_view)
    m_view->recreateFormFieldHandler();
}

void ZuPDFViewPageUndoRedoTarget::relayoutViews() {
  if (m_view)
    m_view->relayoutViews();
}

void ZuPDFViewPageUndoRedoTarget::updateViews(bool p_contentChanged, bool p_repaint) {
  if (m_view)
    m_view->updateViews(p_contentChanged, p_repaint);
}

QWidget* ZuPDFViewPageUndoRedoTarget::dialogParent() const {
  return m_view ? m_view->window() : nullptr;
}
