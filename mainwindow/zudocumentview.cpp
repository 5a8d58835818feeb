/*
 * Holds the life cycle shared by document tabs: switching between active and inactive, announcing
 * the close once and deleting the document. Creating a view also installs the accessor through
 * which tab bars read titles, modified state and documents. Subclasses hook in through the empty
 * virtual methods at the end.
 */
#include "mainwindow/zudocumentview.h"

#include "model/zudocument.h"
#include "widgets/window/zudocumenttabbar.h"

namespace {

// How the tab bar reads a view: form 0 is the tab's title (file name with the read-only mark;
// the tab adds the modified mark itself), form 1 its tool tip (the full path).
class ViewTabAccess : public ZuDocumentTabViewAccess {
 public:
  QString titleText(ZuDocumentView* p_view, int p_form) const override {
    return p_view ? p_view->titleText(p_form == 1, false, true) : QString();
  }
  bool isModified(ZuDocumentView* p_view) const override {
    return p_view && p_view->document() && p_view->document()->isModified();
  }
  QObject* document(ZuDocumentView* p_view) const override {
    return p_view ? p_view->document() : nullptr;
  }
  QWidget* widget(ZuDocumentView* p_view) const override { return p_view; }
};

void installTabAccess() {
  // The static object lives until the program ends, so the installed pointer outlasts the views.
  // An accessor that is already installed is kept.
  static ViewTabAccess access;
  if (!ZuDocumentTabViewAccess::instance())
    ZuDocumentTabViewAccess::install(&access);
}

}  // namespace

ZuDocumentView::ZuDocumentView(QWidget* p_parent,
                               ZuDocument* p_document,
                               ZuCommandManager* p_parentCommandManager)
    : QWidget(p_parent), m_document(p_document), m_commandManager(p_parentCommandManager) {
  installTabAccess();
}

ZuDocumentView::~ZuDocumentView() {
  // Comes before the delete so that receivers of sClosed still find the document; it emits nothing
  // if the tab was closed earlier.
  markClosed();
  delete m_document;
  m_document = nullptr;
}

void ZuDocumentView::setActive(bool p_active) {
  if (m_active == p_active)
    return;
  // Flag and command manager change before the hook runs, so the hook sees the new state.
  m_active = p_active;
  m_commandManager.setEnabled(p_active);
  if (p_active)
    onActivated();
  else
    onDeactivated();
}

void ZuDocumentView::markClosed() {
  if (m_closed)
    return;
  // Set before the emit, so a receiver that calls back in cannot trigger a second signal.
  m_closed = true;
  emit sClosed();
}

void ZuDocumentView::onActivated() {}

void ZuDocumentView::onDeactivated() {}

void ZuDocumentView::afterFirstShown() {}

void ZuDocumentView::finishPendingEditing() {}

void ZuDocumentView::setFullScreenMode(bool) {}
