/*
 * Undo and redo commands reach the document view through the adapters built here, which forward
 * their calls to the view or its document. The annotation and form-field targets are made once,
 * together with the owning object, and lent out as plain pointers, while a page target is made for
 * each request and handed over. The page target also brackets its work: preparing begins a page
 * order change on the document, and destruction ends it. Once the view is gone, its calls do
 * nothing or return null or false.
 */
#include "view/zupdfdocumentviewundoredotargets.h"

#include <QSet>

#include "commands/framework/zupdftoolids.h"
#include "fpdf_formfill.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdflibrary.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"

namespace {

// Used by all three targets. A view may have no interaction manager, and then there is nothing to
// clear.
void clearHoveredAndSelectionOf(ZuPDFDocumentView* p_view) {
  if (ZuPDFInteractionManagerBase* interaction = p_view->interactionManager()) {
    interaction->clearHovered();
    interaction->clearSelection();
  }
}

}  // namespace

// The annotation, bookmark and image commands' target.
class ZuPDFDocumentViewUndoRedoTargets::DocumentTarget : public ZuUndoRedoDocumentTarget {
 public:
  explicit DocumentTarget(ZuPDFDocumentView* p_view) : m_view(p_view) {}
  ZuPDFDocument* pdfDocument() const override { return m_view->pdfDocument(); }
  void activateHandTool() override { m_view->setActiveTool(ZuPDFToolId::Hand); }
  void activateTool(int p_toolId) override { m_view->setActiveTool(p_toolId); }
  void clearHoveredAndSelection() override { clearHoveredAndSelectionOf(m_view); }
  void processChangeReport(const ZuChangeReport* p_report) override {
    m_view->processChangeReport(p_report);
  }
  void updateViews(bool p_contentChanged, bool p_repaint) override {
    m_view->updateViews(p_contentChanged, p_repaint);
  }
  void annotationChanged(int p_pageIndex, FPDF_ZU_ANNOTATION p_annotation) override {
    if (ZuPDFInteractionManagerBase* interaction = m_view->interactionManager())
      interaction->annotationChanged(p_pageIndex, p_annotation);
  }
  // The active page view is preferred as parent; without one the document view itself serves.
  QWidget* progressParent() const override {
    QWidget* single = m_view->activeSingleView();
    return single ? single : m_view;
  }

 private:
  ZuPDFDocumentView* m_view;
};

// The form-field commands' target.
class ZuPDFDocumentViewUndoRedoTargets::FormFieldTarget : public ZuPDFAcroFormFieldUndoRedoTarget {
 public:
  explicit FormFieldTarget(ZuPDFDocumentView* p_view) : m_view(p_view) {}
  FPDF_DOCUMENT pdfHandle() const override {
    ZuPDFDocument* document = m_view->pdfDocument();
    return document ? document->handle() : nullptr;
  }
  void activateHandEditor() override { m_view->setActiveTool(ZuPDFToolId::HandEditor); }
  void clearHoveredAndSelection() override { clearHoveredAndSelectionOf(m_view); }
  void processChangeReport(const ZuChangeReport* p_report) override {
    m_view->processChangeReport(p_report);
  }
  void recreateFormFieldHandler() override { m_view->recreateFormFieldHandler(); }
  FPDF_FORMHANDLE formHandle() const override {
    return ZuPDFFormEnvironment::formHandleOf(m_view->pdfDocument());
  }
  void updateViews() override { m_view->updateViews(true, true); }

 private:
  ZuPDFDocumentView* m_view;
};

ZuPDFDocumentViewUndoRedoTargets::ZuPDFDocumentViewUndoRedoTargets(ZuPDFDocumentView* p_view)
    : m_document(std::make_unique<DocumentTarget>(p_view)),
      m_formField(std::make_unique<FormFieldTarget>(p_view)),
      m_view(p_view) {}

// Defaulted here and not in the header, where the two target classes are only declared: unique_ptr
// needs their full definitions to delete them.
ZuPDFDocumentViewUndoRedoTargets::~ZuPDFDocumentViewUndoRedoTargets() = default;

ZuUndoRedoDocumentTarget* ZuPDFDocumentViewUndoRedoTargets::documentTarget() {
  return m_document.get();
}

// The caller owns the result and has to keep it until its page work is over, since destroying it
// ends the page order change.
std::unique_ptr<ZuPDFPageUndoRedoTarget> ZuPDFDocumentViewUndoRedoTargets::pageTarget() {
  return std::make_unique<ZuPDFDocumentViewPageUndoRedoTarget>(m_view);
}

ZuPDFAcroFormFieldUndoRedoTarget* ZuPDFDocumentViewUndoRedoTargets::formFieldTarget() {
  return m_formField.get();
}

// ---- Pages ----

ZuPDFDocumentViewPageUndoRedoTarget::~ZuPDFDocumentViewPageUndoRedoTarget() {
  // Null when no change was begun or the document has been destroyed since, so an end is sent only
  // after a begin.
  if (m_changing)
    m_changing->endPageOrderChange();
}

ZuPDFDocument* ZuPDFDocumentViewPageUndoRedoTarget::pdfDocument() const {
  return m_view ? m_view->pdfDocument() : nullptr;
}

void ZuPDFDocumentViewPageUndoRedoTarget::prepareForPageChange() {
  if (!m_view)
    return;
  // A second call must not begin again, because the destructor ends the change only once. The
  // document is remembered so that the end reaches the one that was begun, even if the view shows
  // another by then.
  if (!m_changing) {
    m_changing = m_view->pdfDocument();
    if (m_changing)
      m_changing->beginPageOrderChange();
  }
  // Nothing may keep hold of a page the change removes or moves: the pop-up being edited,
  // the object under the mouse and the selection go.
  if (ZuPDFCommentPopupManagerBase* popups = m_view->commentPopupManager())
    popups->endPopupEditing();
  clearHoveredAndSelectionOf(m_view);
}

bool ZuPDFDocumentViewPageUndoRedoTarget::hasForm() const {
  ZuPDFDocument* document = pdfDocument();
  if (!document || !document->handle())
    return false;
  // Taken after the null checks and held until the return, so that it covers the engine call.
  const ZuEngineLock locker;
  return FPDF_GetFormType(document->handle()) != FORMTYPE_NONE;
}

void ZuPDFDocumentViewPageUndoRedoTarget::applyDocumentWideText(
    const ZuPDFDocumentWideTextKindSet& p_kinds,
    int p_first,
    int p_last) {
  if (!m_view)
    return;
  // Writes only the given kinds, limited by the range: with p_first 2 and p_last 5 those numbers
  // go through unchanged, and the page list is switched off and left empty.
  m_view->applyDocumentWideText(false, true, p_kinds, true, p_first, p_last, false, {}, -1);
  // The page numbers followed the pages: so do the number fields of header and footer.
  if (p_kinds.contains(ZuPDFDocumentWideTextKind::PageNumbering))
    m_view->refreshDocumentWideTextNumberFields();
}

void ZuPDFDocumentViewPageUndoRedoTarget::processChangeReport(const ZuChangeReport* p_report) {
  if (m_view)
    m_view->processChangeReport(p_report);
}

void ZuPDFDocumentViewPageUndoRedoTarget::recreateFormFieldHandler() {
  if (m_view)
    m_view->recreateFormFieldHandler();
}

void ZuPDFDocumentViewPageUndoRedoTarget::relayoutViews() {
  if (m_view)
    m_view->relayoutViews();
}

void ZuPDFDocumentViewPageUndoRedoTarget::updateViews(bool p_contentChanged, bool p_repaint) {
  if (m_view)
    m_view->updateViews(p_contentChanged, p_repaint);
}

// Without a view the parent is null, which gives a dialog with no parent.
QWidget* ZuPDFDocumentViewPageUndoRedoTarget::dialogParent() const {
  return m_view ? m_view->window() : nullptr;
}
