/*
 * Supplies the answers a single view gets from a host that overrides nothing: no input handlers,
 * no split, empty drag and paint steps, and false from the requests that report success. A derived
 * host can therefore replace them one at a time. The permission check is the one body here that
 * looks at its argument.
 */
#include "view/zupdfdocumentviewhost.h"

#include "view/zupdfviewinputhandler.h"

ZuPDFDocumentViewHost::~ZuPDFDocumentViewHost() = default;

ZuPDFViewInputHandler* ZuPDFDocumentViewHost::activeToolHandler() const {
  return nullptr;
}

bool ZuPDFDocumentViewHost::isHandToolActive() const {
  return false;
}

ZuPDFViewInputHandler* ZuPDFDocumentViewHost::commentPopupHandler() const {
  return nullptr;
}

// With no split reported, the three drag steps below have no handle to move and stay empty.
int ZuPDFDocumentViewHost::splitMode() const {
  return 0;
}

void ZuPDFDocumentViewHost::beginSplitDrag(bool) {}
void ZuPDFDocumentViewHost::moveSplitDrag(bool) {}
void ZuPDFDocumentViewHost::endSplitDrag(bool) {}
void ZuPDFDocumentViewHost::addBookmarkViaSideMenu() {}

void ZuPDFDocumentViewHost::paintPageOverlays(ZuPDFDocumentSingleView*,
                                              QPainter*,
                                              int,
                                              const QPointF&,
                                              double,
                                              int,
                                              const QRectF&) {}

bool ZuPDFDocumentViewHost::applyTextSelectionMarkup(ZuPDFDocumentSingleView*, ZuTextSelectType) {
  return false;
}

void ZuPDFDocumentViewHost::copySelectedText() {}

// The test lists what may run, so a kind added to the enum later is refused until it is named
// here. GoTo (1) and Named (5) pass, while Uri (3) and ResetForm (6) do not.
bool ZuPDFDocumentViewHost::askActionPermission(QWidget*,
                                                ZuPDFActionPermission p_kind,
                                                const QString&) {
  // Without the permission prompt only moves inside the open document run; nothing leaves it
  // (other files, programs, web sites) and no form is reset unasked.
  return p_kind == ZuPDFActionPermission::GoTo || p_kind == ZuPDFActionPermission::Named;
}

bool ZuPDFDocumentViewHost::resetForm(FPDF_ACTION) {
  return false;
}

bool ZuPDFDocumentViewHost::openRemoteDocument(const QString&, FPDF_ACTION) {
  return false;
}
