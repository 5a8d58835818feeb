/*
 * Gives the replaceable parts of a document view base bodies that mostly do nothing: lookups
 * return null or empty values, requests return false and notifications are dropped. The exceptions
 * are the tool manager, which tracks an active tool id and signals its changes, and the pop-up
 * manager, which disables its text commands. The registry at the end is one shared object that
 * also hands out the undo limiter.
 */
#include "view/zupdfdocumentviewparts.h"

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/undo/zuundoredogloballimiter.h"
#include "view/zupdfdocumentview.h"

ZuPDFToolManagerBase::ZuPDFToolManagerBase(ZuPDFDocumentView* p_view) : m_view(p_view) {}

ZuPDFToolManagerBase::~ZuPDFToolManagerBase() = default;

// An id that hasTool() rejects turns into -1 instead of being ignored: setActiveTool(-5) while
// tool 3 is active emits sActiveToolChanged(3, -1) and then sToolActivated(-1). Setting the active
// tool again emits only the second signal.
void ZuPDFToolManagerBase::setActiveTool(int p_toolId) {
  const int old = m_activeToolId;
  m_activeToolId = hasTool(p_toolId) ? p_toolId : -1;
  // The new id is stored before either signal, so slots that ask activeToolId() already see it. If
  // a slot switches the tool again, the signal below reports that newest id.
  if (old != m_activeToolId)
    emit sActiveToolChanged(old, m_activeToolId);
  emit sToolActivated(m_activeToolId);
}

// setActiveTool() calls this virtually, so a derived manager that accepts fewer ids here also
// narrows what can be activated.
bool ZuPDFToolManagerBase::hasTool(int p_toolId) const {
  return p_toolId >= 0 && p_toolId < kToolCount;
}

QObject* ZuPDFToolManagerBase::toolObject(int) {
  return nullptr;
}

QList<QAction*> ZuPDFToolManagerBase::toolActions(int) const {
  return {};
}

ZuPDFViewInputHandler* ZuPDFToolManagerBase::activeToolHandler() const {
  return nullptr;
}

void ZuPDFToolManagerBase::setSingleView(ZuPDFDocumentSingleView*) {}

void ZuPDFToolManagerBase::releaseSingleView(ZuPDFDocumentSingleView*) {}

ZuPDFCommentToolFormattingBase::~ZuPDFCommentToolFormattingBase() = default;

// On false the state is left unwritten, so the caller must test the result before reading it;
// headlineTag() treats its tag the same way.
bool ZuPDFToolManagerBase::commentFormatting(ZuPDFCommentFormattingState*) const {
  return false;
}

bool ZuPDFToolManagerBase::headlineTag(int*) const {
  return false;
}

bool ZuPDFToolManagerBase::pasteMimeData(const QMimeData*,
                                         ZuPDFDocumentSingleView*,
                                         const QPoint&) {
  return false;
}

bool ZuPDFToolManagerBase::applyTextSelectionMarkup(ZuTextSelectType) {
  return false;
}

bool ZuPDFToolManagerBase::selectAllWithTextTool(bool) {
  return false;
}

// The view is not kept, unlike in the tool and pop-up managers; a derived manager that needs it
// has to store it itself.
ZuPDFInteractionManagerBase::ZuPDFInteractionManagerBase(ZuPDFDocumentView*) {}

ZuPDFInteractionManagerBase::~ZuPDFInteractionManagerBase() = default;

void ZuPDFInteractionManagerBase::setSingleView(ZuPDFDocumentSingleView*) {}

void ZuPDFInteractionManagerBase::releaseSingleView(ZuPDFDocumentSingleView*) {}

void ZuPDFInteractionManagerBase::processChangeReport(const ZuChangeReport*) {}

void ZuPDFInteractionManagerBase::clearSelection() {}

void ZuPDFInteractionManagerBase::clearHovered() {}

bool ZuPDFInteractionManagerBase::currentTextEditPermissions(int*) const {
  return false;
}

ZuPDFCommentPopupManagerBase::ZuPDFCommentPopupManagerBase(ZuPDFDocumentView* p_view)
    : m_view(p_view) {}

ZuPDFCommentPopupManagerBase::~ZuPDFCommentPopupManagerBase() = default;

void ZuPDFCommentPopupManagerBase::setSingleView(ZuPDFDocumentSingleView*) {}

void ZuPDFCommentPopupManagerBase::releaseSingleView(ZuPDFDocumentSingleView*) {}

void ZuPDFCommentPopupManagerBase::processChangeReport(const ZuChangeReport*) {}

void ZuPDFCommentPopupManagerBase::endPopupEditing() {}
void ZuPDFCommentPopupManagerBase::commitPendingText() {}

void ZuPDFCommentPopupManagerBase::showSearchMatch(ZuPDFDocumentSingleView*,
                                                   FPDF_ZU_ANNOTATION,
                                                   int,
                                                   int,
                                                   int) {}

void ZuPDFCommentPopupManagerBase::clearSearchMatch() {}

// Switches off font, size, the four text styles 0 to 3 and colour. It reaches the commands through
// m_view, so the view and its command manager must exist when this is called.
void ZuPDFCommentPopupManagerBase::updatePopupTextCommands() {
  ZuCommandManager* manager = m_view->commandManager();
  for (int id : {ZuCommandIds::CommentPopupTextFont, ZuCommandIds::CommentPopupTextSize,
                 ZuCommandIds::commentPopupTextStyle(0), ZuCommandIds::commentPopupTextStyle(1),
                 ZuCommandIds::commentPopupTextStyle(2), ZuCommandIds::commentPopupTextStyle(3),
                 ZuCommandIds::CommentPopupTextColor})
    manager->setCommandEnabled(id, false);
}

ZuPDFViewInputHandler* ZuPDFCommentPopupManagerBase::inputHandler() const {
  return nullptr;
}

ZuPDFSideMenuPanel::~ZuPDFSideMenuPanel() = default;

// Real panel ids start at 0, so -1 cannot be mistaken for one.
int ZuPDFSideMenuPanel::sideMenuId() const {
  return -1;
}

QString ZuPDFSideMenuPanel::title() const {
  return QString();
}

void ZuPDFSideMenuPanel::processChangeReport(const ZuChangeReport*) {}

void ZuPDFSideMenuPanel::loadQuickPinFunctionsFromSettings() {}

void ZuPDFSideMenuPanel::createBookmarkFromView() {}

void ZuPDFSideMenuPanel::pagesRedrawn(const QVector<int>&) {}

ZuPDFPropertiesEditedInfos::~ZuPDFPropertiesEditedInfos() = default;

ZuPDFProperties::ZuPDFProperties(int p_kind) : m_kind(p_kind) {}

ZuPDFProperties::~ZuPDFProperties() = default;

ZuPDFViewFormEnvironment::~ZuPDFViewFormEnvironment() = default;

bool ZuPDFViewFormEnvironment::doResetFormAction(FPDF_ACTION) {
  return false;
}

ZuPDFViewInputHandler* ZuPDFViewFormEnvironment::inputHandler() {
  return nullptr;
}

// The registry is built on the first call, so start-up code can register parts without depending
// on the order in which static objects are initialised.
ZuPDFDocumentViewParts& ZuPDFDocumentViewParts::instance() {
  static ZuPDFDocumentViewParts parts;
  return parts;
}

// The registered limiter is looked up on each call, so one set later serves only later callers;
// pointers already handed out do not change.
ZuUndoRedoGlobalLimiter* ZuPDFDocumentViewParts::globalLimiter() const {
  if (undoRedoGlobalLimiter)
    return undoRedoGlobalLimiter;
  // Being static, the fallback is one budget shared by all callers that get it, and it lives until
  // the program ends. The callers must not delete it.
  static ZuUndoRedoGlobalLimiter limiter;
  return &limiter;
}
