/*
 * Gives the form environment of a document its user interface: engine callbacks for alerts,
 * prompts, navigation, cursors and redraws are carried out on the bound ZuPDFDocumentView. setView
 * binds the view and runs the opening actions; before that, callbacks that need a view do nothing
 * or return 0 or null. View signals then drive the page tracking, which turns page turns and
 * scrolling into the close, open and visibility actions of pages and widgets. While the view's
 * editor hand tool is active, these actions and the form operations are held back, but the page
 * state is still recorded. prepareClose runs the closing actions in turn.
 */
#include "forms/zupdfdocumentviewformfield.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <cstring>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "fpdf_annot.h"
#include "fpdf_doc.h"
#include "fpdf_formfill.h"
#include "model/zupdfdestination.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfscopedhandles.h"
#include "pdf/doc/fpdf_zu_action.h"
#include "services/zusettings.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewoverlaymessagewidget.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessageinputbox.h"

namespace {

// Asks twice: the first call without a buffer gives the size, the second fills it. The size
// includes the ending zero byte, so "a.pdf" comes as 6 bytes and is chopped to 5 before it is
// decoded as UTF-8. An action without a file path gives an empty string.
QString actionFilePath(FPDF_ACTION p_action) {
  const unsigned long size = FPDFAction_GetFilePath(p_action, nullptr, 0);
  if (size == 0)
    return QString();
  QByteArray bytes(static_cast<int>(size), '\0');
  FPDFAction_GetFilePath(p_action, bytes.data(), size);
  while (bytes.endsWith('\0'))
    bytes.chop(1);
  return QString::fromUtf8(bytes);
}

}  // namespace

ZuPDFDocumentViewFormField::ZuPDFDocumentViewFormField() = default;

ZuPDFDocumentViewFormField::~ZuPDFDocumentViewFormField() = default;

// Without a view this is false, so a handler not yet bound isn't held back by the editor.
bool ZuPDFDocumentViewFormField::editorActive() const {
  return m_view && m_view->isEditorHandToolActive();
}

// Null without a view or without an active single view; callers must check it each time and not
// keep it, as the active one can change.
ZuPDFDocumentSingleView* ZuPDFDocumentViewFormField::singleView() const {
  return m_view ? m_view->activeSingleView() : nullptr;
}

bool ZuPDFDocumentViewFormField::timersPaused() const {
  return editorActive();
}

// ---- Binding ----

void ZuPDFDocumentViewFormField::setView(ZuPDFDocumentView* p_view, bool p_keepState) {
  // Binding happens once: a second call would connect the signals again and repeat the document's
  // opening actions.
  if (m_boundView || !p_view)
    return;
  m_view = p_view;
  m_boundView = p_view;
  connect(p_view, &ZuPDFDocumentView::sSingleView_ViewChanged, this,
          &ZuPDFDocumentViewFormField::onSingleView_ViewChanged);
  connect(p_view, &ZuPDFDocumentView::sSingleViewActualPageNrChanged, this,
          &ZuPDFDocumentViewFormField::onSingleViewActualPageNrChanged);
  applyHighlight();
  if (p_keepState) {
    // A handler made anew carries the settled page over; a page the view turned to since
    // follows as any page turn does.
    if (ZuPDFDocumentSingleView* single = singleView())
      if (single->actualPageNr() != m_currentFormPage)
        followPageWhenSettled(single->actualPageNr());
    return;
  }
  // The open action runs first, then the document scripts, then the open actions of page 0. This
  // order decides what a page script finds already set up.
  runDocumentAction(1);
  runDocumentAction(0);
  setCurrentFormPage(0, false, true);
  // A prompt or alert of these actions blanked the renders made meanwhile; the pages are drawn
  // again now that every such guard has ended.
  p_view->updateViews(true, true);
  // The hints below tell the user about filling in the form, which isn't possible while the editor
  // is active.
  if (editorActive())
    return;
  if (ZuPDFDocumentFormField::hasAcroForm())
    ZuPDFDocumentViewOverlayMessageWidget::showMessage(
        p_view, tr("Information"),
        tr("This document contains form fields that are currently highlighted. You can turn "
           "the highlighting on or off in the menu (Start -> Forms)."),
        ZuOverlayInfo,
        QStringLiteral("msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show"));
  if (hasXfaForm())
    ZuPDFDocumentViewOverlayMessageWidget::showMessage(
        p_view, tr("Warning"),
        tr("This document contains an XFA form. You can visualize and print the document, but "
           "interaction is disabled for security reasons."),
        ZuOverlayWarning, QStringLiteral("msg_overlay/doc_view_msg/xfa_only_visualize/show"));
}

void ZuPDFDocumentViewFormField::applyHighlight() {
  const ZuEngineLock locker;
  if (!formHandle())
    return;
  // Field type 0 addresses the fields of every type at once.
  FPDF_SetFormFieldHighlightColor(formHandle(), 0, 0xFFA060);
  // Switching the highlight off sets only its alpha to 0; the colour stays set, so switching it on
  // again needs no more than the alpha.
  FPDF_SetFormFieldHighlightAlpha(formHandle(), m_highlightFields ? 80 : 0);
}

void ZuPDFDocumentViewFormField::setHighlightFields(bool p_on) {
  if (p_on == m_highlightFields)
    return;
  m_highlightFields = p_on;
  applyHighlight();
  if (m_view)
    m_view->updateViews(true, true);
}

// Only the visible pages are carried to the next handler. The key must match the one
// restoreFocusStates reads.
QVariantHash ZuPDFDocumentViewFormField::focusStates() const {
  QVariantList pages;
  for (int page : m_visiblePages)
    pages.append(page);
  return {{QStringLiteral("visiblePages"), pages}};
}

void ZuPDFDocumentViewFormField::restoreFocusStates(const QVariantHash& p_states) {
  std::set<int> pages;
  for (const QVariant& page : p_states.value(QStringLiteral("visiblePages")).toList())
    pages.insert(page.toInt());
  // Quiet, because the widgets of these pages had their visible actions under the previous
  // handler. A missing key gives an empty set.
  updateVisiblePages(pages, true);
}

void ZuPDFDocumentViewFormField::prepareClose(bool p_keepState) {
  // A page turn not followed yet is left to the handler that comes next, or to none.
  m_settlingPage = -1;
  if (m_settleTimer)
    m_settleTimer->stop();
  // With the state kept, the document stays open under another handler, so neither the page nor
  // the document may see closing actions.
  if (p_keepState)
    return;
  // Focus goes first, so that text still being typed is committed to its field before the closing
  // scripts read the values. After it come the page's close actions, the invisible actions and
  // last the document's will-close action.
  killFocus(false);
  m_pressedPage.reset();
  // No page is loaded just to be closed: if the current page is no longer loaded, its close
  // actions are left out.
  setCurrentFormPage(-1, false, false);
  updateVisiblePages({}, false);
  runDocumentAction(2);
}

// p_force reaches the engine even while the editor is active; otherwise the focus is left alone
// then.
void ZuPDFDocumentViewFormField::killFocus(bool p_force) {
  if (!p_force && editorActive())
    return;
  const ZuEngineLock locker;
  if (formHandle())
    FORM_ForceToKillFocus(formHandle());
}

// ---- Page tracking ----

void ZuPDFDocumentViewFormField::setCurrentFormPage(int p_page, bool p_quiet, bool p_load) {
  if (p_page == m_currentFormPage)
    return;
  // Every negative page means "no page" and is stored as -1.
  const int page = p_page < 0 ? -1 : p_page;
  ZuPDFDocument* doc = document();
  // Here the outgoing page gets no close actions: the call is quiet, there is no outgoing page or
  // no document, or the editor is active.
  if (p_quiet || m_currentFormPage < 0 || !doc || editorActive()) {
    const int old = m_currentFormPage;
    m_currentFormPage = page;
    // Only a change from "no page" goes on to the open actions. Going from -1 to 0 opens page 0,
    // while going from 2 to 5 with the editor active just records 5.
    if (p_quiet || old >= 0)
      return;
  } else {
    const ZuEngineLock locker;
    // p_load decides whether an outgoing page that isn't loaded is loaded for its close actions or
    // leaves without them.
    QSharedPointer<ZuPDFPage> old = doc->page(m_currentFormPage, p_load);
    if (old && old->isLoaded()) {
      runPageAction(1, old->handle());
      runWidgetPageActions(1, m_currentFormPage);
    }
    // Set after the close actions and before the open actions, so the scripts of each page run
    // while that page is the current one.
    m_currentFormPage = page;
  }
  if (page < 0 || !doc || editorActive())
    return;
  const ZuEngineLock locker;
  // The incoming page is loaded whatever p_load says, since its open action needs a page handle.
  QSharedPointer<ZuPDFPage> current = doc->page(page, true);
  if (current && current->isLoaded()) {
    runPageAction(0, current->handle());
    runWidgetPageActions(0, page);
  }
}

void ZuPDFDocumentViewFormField::updateVisiblePages(const std::set<int>& p_pages, bool p_quiet) {
  if (p_pages == m_visiblePages)
    return;
  // When quiet or in the editor, the new set is recorded without running actions; pages that
  // changed meanwhile don't get them later.
  if (!p_quiet && !editorActive()) {
    // The union of both sets is walked in ascending page order. Going from {1, 2} to {2, 3}, page
    // 1 gets type 3 (invisible), page 2 nothing and page 3 type 2 (visible).
    std::set<int> all = m_visiblePages;
    all.insert(p_pages.begin(), p_pages.end());
    for (int page : all) {
      const bool wasVisible = m_visiblePages.count(page) > 0;
      const bool isVisible = p_pages.count(page) > 0;
      if (wasVisible && !isVisible)
        runWidgetPageActions(3, page);
      else if (!wasVisible && isVisible)
        runWidgetPageActions(2, page);
    }
  }
  // Replaced only after the loop, which compares each page with the old set.
  m_visiblePages = p_pages;
}

void ZuPDFDocumentViewFormField::onSingleViewActualPageNrChanged(ZuPDFDocumentSingleView*,
                                                                 bool p_isActiveSingleView,
                                                                 int p_previousPageNr,
                                                                 int p_currentPageNr) {
  // Page turns in a view that isn't the active one don't move the form's current page.
  if (p_isActiveSingleView && p_previousPageNr != p_currentPageNr)
    followPageWhenSettled(p_currentPageNr);
}

void ZuPDFDocumentViewFormField::followPageWhenSettled(int p_page) {
  // Pages turned in a quick run are passed, not opened: the close and open actions run once,
  // for the page the view stays on, and no page is loaded for each step of the way.
  m_settlingPage = p_page;
  // Made at the first page turn and kept as a child of this object, which deletes it.
  if (!m_settleTimer) {
    m_settleTimer = new QTimer(this);
    m_settleTimer->setSingleShot(true);
    m_settleTimer->setInterval(kPageSettleMs);
    connect(m_settleTimer, &QTimer::timeout, this, [this]() {
      // Taken and cleared before the actions run. They may run scripts that turn the page again,
      // and clearing afterwards would lose that newer request.
      const int page = m_settlingPage;
      m_settlingPage = -1;
      if (page >= 0)
        setCurrentFormPage(page, false, false);
    });
  }
  // Starting a running timer begins its interval anew, so quick turns to 3, 4 and 5 end in one
  // call for page 5.
  m_settleTimer->start();
}

void ZuPDFDocumentViewFormField::onSingleView_ViewChanged(ZuPDFDocumentSingleView* p_singleView,
                                                          bool p_isActiveSingleView,
                                                          ZuPDFViewChangeCauses) {
  if (!p_isActiveSingleView || !p_singleView)
    return;
  const ZuEngineLock locker;
  const QList<int>& visible = p_singleView->visiblePages();
  // Must come before the focus check below, which reads the updated set.
  updateVisiblePages(std::set<int>(visible.begin(), visible.end()), false);
  if (editorActive())
    return;
  synthesizeMouseMove();
  // A field scrolled out of sight loses the focus, so keys don't go on changing a field the user
  // can't see.
  const int focused = reportedFocusPage();
  if (focused >= 0 && !m_visiblePages.count(focused))
    killFocus(false);
}

// Returns the page of the focused annotation, or -1 without a form handle or a focus.
int ZuPDFDocumentViewFormField::focusedPageIndex() const {
  if (!formHandle())
    return -1;
  int pageIndex = -1;
  FPDF_ANNOTATION annot = nullptr;
  if (!FORM_GetFocusedAnnot(formHandle(), &pageIndex, &annot))
    return -1;
  // The engine hands over an annotation handle that the caller must close; this closes it on both
  // ways out.
  const ZuScopedAnnotation owned(annot);
  return owned ? pageIndex : -1;
}

// ---- Document events and form operations ----

void ZuPDFDocumentViewFormField::onBeforeSave() {
  // Commits text still being typed, so both the will-save script and the saved file have it.
  killFocus(false);
  runDocumentAction(3);
}

void ZuPDFDocumentViewFormField::onAfterSave() {
  runDocumentAction(4);
}

void ZuPDFDocumentViewFormField::onBeforePrint() {
  // As before saving, the value being typed must be in its field before the script runs and the
  // pages are printed.
  killFocus(false);
  runDocumentAction(5);
}

void ZuPDFDocumentViewFormField::onAfterPrint() {
  runDocumentAction(6);
}

// The single gate for document actions, so opening, closing, saving and printing run no document
// scripts while the editor is active.
void ZuPDFDocumentViewFormField::runDocumentAction(int p_type) {
  if (editorActive())
    return;
  ZuPDFDocumentFormField::runDocumentAction(p_type);
}

namespace {

// Frame for the form operations: commits the focused field, runs p_run and redraws the views. A
// refused operation returns Result(), that is false or an empty string, which a caller can't tell
// from a failure. With p_needsView false it also works on a document without a view.
template <typename Result, typename Run>
Result formOperation(ZuPDFDocumentViewFormField* p_self, bool p_needsView, Run p_run) {
  if (!p_self->view() && p_needsView)
    return Result();
  if (p_self->view() && p_self->view()->isEditorHandToolActive())
    return Result();
  p_self->killFocus(false);
  Result result = p_run();
  if (p_self->view())
    p_self->view()->updateViews(true, true);
  return result;
}

}  // namespace

// The engine resets the values without reporting a change of any field, so a reset marks the
// document itself: the values it cleared are in the next save, and closing asks for them.
bool ZuPDFDocumentViewFormField::resetForm() {
  const bool reset =
      formOperation<bool>(this, true, [this] { return ZuPDFDocumentFormField::resetForm(); });
  if (reset)
    formChanged();
  return reset;
}

bool ZuPDFDocumentViewFormField::doResetFormAction(FPDF_ACTION p_action) {
  const bool reset = formOperation<bool>(
      this, true, [this, p_action] { return ZuPDFDocumentFormField::doResetFormAction(p_action); });
  if (reset)
    formChanged();
  return reset;
}

bool ZuPDFDocumentViewFormField::resetFields(const ZuPDFAcroFormFieldSelection& p_selection) {
  // Capturing the selection by reference is fine, because formOperation runs the lambda before it
  // returns.
  const bool reset = formOperation<bool>(this, true, [this, &p_selection] {
    return ZuPDFDocumentFormField::resetFields(p_selection);
  });
  if (reset)
    formChanged();
  return reset;
}

bool ZuPDFDocumentViewFormField::checkRequiredFields() {
  // Checking and exporting need no view, unlike the resets; with a view, the editor still blocks
  // them.
  return formOperation<bool>(this, false,
                             [this] { return ZuPDFDocumentFormField::checkRequiredFields(); });
}

bool ZuPDFDocumentViewFormField::checkRequiredFieldsOf(
    const ZuPDFAcroFormFieldSelection& p_selection) {
  return formOperation<bool>(this, false, [this, &p_selection] {
    return ZuPDFDocumentFormField::checkRequiredFieldsOf(p_selection);
  });
}

QString ZuPDFDocumentViewFormField::exportFormToFDF() {
  return formOperation<QString>(this, false,
                                [this] { return ZuPDFDocumentFormField::exportFormToFDF(); });
}

QString ZuPDFDocumentViewFormField::exportFieldsToFDF(
    const ZuPDFAcroFormFieldSelection& p_selection) {
  return formOperation<QString>(this, false, [this, &p_selection] {
    return ZuPDFDocumentFormField::exportFieldsToFDF(p_selection);
  });
}

// ---- JavaScript platform ----

int ZuPDFDocumentViewFormField::appAlert(FPDF_WIDESTRING p_message,
                                         FPDF_WIDESTRING p_title,
                                         int p_type,
                                         int p_icon) {
  if (!m_view)
    return 0;
  // Type 0 and unknown types show a lone OK button.
  int buttons = ZuMessageBox::Ok;
  switch (p_type) {
    case 1:
      buttons = ZuMessageBox::Ok | ZuMessageBox::Cancel;
      break;
    case 2:
      buttons = ZuMessageBox::Yes | ZuMessageBox::No;
      break;
    case 3:
      buttons = ZuMessageBox::Yes | ZuMessageBox::No | ZuMessageBox::Cancel;
      break;
    default:
      break;
  }
  // Indexed by the script's icon number, 0 to 3, so the order of the entries matters; other
  // numbers show no icon.
  static const int icons[] = {ZuMessageBox::Error, ZuMessageBox::Warning, ZuMessageBox::Question,
                              ZuMessageBox::Information};
  const int icon = p_icon >= 0 && p_icon < 4 ? icons[p_icon] : ZuMessageBox::NoIcon;
  // The message box runs an event loop of its own in the middle of an engine callback; the guards
  // must live until it has returned.
  const ZuPDFLibrary::NestedLoopGuards guards;
  const int answer = ZuMessageBox::showMessage(m_view->window(), fromWide(p_title),
                                               fromWide(p_message), buttons, icon);
  // Translated to the values a script gets from app.alert: 1 OK, 2 Cancel, 3 No, 4 Yes. An answer
  // of 0 counts as Cancel.
  switch (answer) {
    case ZuMessageBox::Ok:
      return 1;
    case ZuMessageBox::Yes:
      return 4;
    case ZuMessageBox::No:
      return 3;
    case ZuMessageBox::Cancel:
    case 0:
      return 2;
    default:
      return 0;
  }
}

// Types 0 to 4 all give the same system beep; other types are silent.
void ZuPDFDocumentViewFormField::appBeep(int p_type) {
  if (p_type >= 0 && p_type <= 4)
    QApplication::beep();
}

int ZuPDFDocumentViewFormField::appResponse(FPDF_WIDESTRING p_question,
                                            FPDF_WIDESTRING p_title,
                                            FPDF_WIDESTRING p_default,
                                            FPDF_WIDESTRING p_label,
                                            FPDF_BOOL p_password,
                                            void* p_buffer,
                                            int p_length) {
  if (!m_view)
    return 0;
  QString text = fromWide(p_question);
  const QString label = fromWide(p_label);
  // The label goes below the question: "Who?" with the label "Name" is shown as "Who?", a blank
  // line and "Name:".
  if (!label.isEmpty())
    text += QStringLiteral("\n\n") + label + QStringLiteral(":");
  const ZuPDFLibrary::NestedLoopGuards guards;
  const ZuMessageInputBox::InputResult result = ZuMessageInputBox::getText(
      m_view->window(), fromWide(p_title), text, fromWide(p_default), ZuMessageBox::Question, false,
      3, 2048, Qt::AutoText, p_password != 0);
  // Cancelling returns 0, the same as confirming an empty text.
  if (result.cancelled)
    return 0;
  // The engine takes UTF-16, two bytes for each code unit and no ending zero.
  const QByteArray bytes(reinterpret_cast<const char*>(result.text.utf16()),
                         result.text.size() * 2);
  if (p_buffer && p_length > 0)
    std::memcpy(p_buffer, bytes.constData(), std::min(bytes.size(), p_length));
  // The full size is returned even if less was copied, which tells the engine how much room the
  // answer needs. "abc" with a buffer of 4 bytes copies 4 and returns 6.
  return bytes.size();
}

namespace {

// One runner shared by all handlers, created at first use so that it exists however early it is
// set.
ZuPDFDocumentViewFormField::ScriptPrintRunner& scriptPrintRunner() {
  static ZuPDFDocumentViewFormField::ScriptPrintRunner runner;
  return runner;
}

}  // namespace

// Setting an empty runner brings back the plain print command in printDocument.
void ZuPDFDocumentViewFormField::setScriptPrintRunner(ScriptPrintRunner p_runner) {
  scriptPrintRunner() = std::move(p_runner);
}

ZuPDFPrintSettings ZuPDFDocumentViewFormField::scriptPrintSettings(
    const ZuPDFPrintSettings& p_stored,
    int p_start,
    int p_end,
    bool p_shrinkToFit,
    bool p_reverse,
    bool p_annotations) {
  // Starts from the stored settings, so whatever isn't set below stays as the user left it.
  ZuPDFPrintSettings settings = p_stored;
  settings.setPageRangeType(ZuPDFPrintSettings::CustomPages);
  settings.setCustomPageRanges({ZuPDFPrintSettings::PageRange(p_start, p_end)});
  // A stored page subset would otherwise leave out pages of the range the script asked for.
  settings.setPageSubset(ZuPDFPrintSettings::EveryPage);
  settings.setPageOrderReversed(p_reverse);
  // Form fields are printed in either case; the script decides only about the other annotations.
  settings.setContents(p_annotations
                           ? ZuPDFPrintSettings::PageContent | ZuPDFPrintSettings::FormFields |
                                 ZuPDFPrintSettings::Annotations
                           : ZuPDFPrintSettings::PageContent | ZuPDFPrintSettings::FormFields);
  settings.setScaleMode(p_shrinkToFit ? ZuPDFPrintSettings::ShrinkToPrintArea
                                      : ZuPDFPrintSettings::NoScaling);
  return settings;
}

// The unnamed parameters, silent and print-as-image, are not followed.
void ZuPDFDocumentViewFormField::printDocument(FPDF_BOOL p_ui,
                                               int p_start,
                                               int p_end,
                                               FPDF_BOOL,
                                               FPDF_BOOL p_shrinkToFit,
                                               FPDF_BOOL,
                                               FPDF_BOOL p_reverse,
                                               FPDF_BOOL p_annotations) {
  // A script may ask for a print; the print dialog always opens, so nothing prints unasked.
  if (!m_view)
    return;
  const ZuPDFLibrary::NestedLoopGuards guards;
  const ScriptPrintRunner& runner = scriptPrintRunner();
  // Without a runner the ordinary print command is used, and the script's page range and options
  // are not passed on.
  if (!runner) {
    m_view->commandManager()->executeCommand(ZuCommandIds::PrintActiveDocument);
    return;
  }
  ZuPDFPrintSettings stored;
  int pageCount = document() ? document()->pageCount() : 0;
  stored.loadFromSettings(ZuPDFViewServices::settings(), &pageCount);
  // The document's copy count is set back to 1, so a number chosen for an earlier print doesn't
  // apply to the script's.
  if (document())
    document()->printCopies()->setCount(1);
  runner(m_view,
         scriptPrintSettings(stored, p_start, p_end, p_shrinkToFit != 0, p_reverse != 0,
                             p_annotations != 0),
         p_ui == 0);
}

void ZuPDFDocumentViewFormField::gotoPage(int p_pageIndex) {
  if (ZuPDFDocumentSingleView* view = singleView())
    view->goToPage(2, p_pageIndex, p_pageIndex != view->actualPageNr(), false, true);
}

int ZuPDFDocumentViewFormField::browseFile(void* p_buffer, int p_length) {
  if (!m_view)
    return 0;
  QString path;
  {
    // The inner block ends the guards as soon as the dialog closes, before the path is converted.
    const ZuPDFLibrary::NestedLoopGuards guards;
    path = QFileDialog::getOpenFileName(m_view->window(), QString(), QString(), QString());
  }
  // The size counts the ending zero, so a path of 8 bytes returns 9. A cancelled dialog gives an
  // empty path and returns 1.
  return copyOutWithZero(path.toUtf8(), p_buffer, p_length);
}

// ---- Form-fill info ----

void ZuPDFDocumentViewFormField::invalidate(FPDF_PAGE p_page,
                                            double p_left,
                                            double p_top,
                                            double p_right,
                                            double p_bottom) {
  ZuPDFDocumentSingleView* view = singleView();
  ZuPDFDocument* doc = document();
  if (!view || !doc)
    return;
  const ZuEngineLock locker;
  int pageIndex = -1;
  // The engine names the page only by its handle, so the index is searched for among the loaded
  // pages. Passing false avoids loading pages during a redraw request.
  for (int i = 0; i < doc->pageCount(); ++i) {
    QSharedPointer<ZuPDFPage> page = doc->page(i, false);
    if (page && page->handle() == p_page) {
      pageIndex = i;
      break;
    }
  }
  if (pageIndex < 0)
    return;
  // Only the field's rectangle is drawn again.
  int a = pageIndex;
  // Each corner has its own copy, since mapPoint takes the page index by pointer.
  int b = pageIndex;
  const QPointF p1 = view->mapPoint(QPointF(p_left, p_top), ZuPDFViewCoordSpace::PdfPage,
                                    ZuPDFViewCoordSpace::Widget, &a);
  const QPointF p2 = view->mapPoint(QPointF(p_right, p_bottom), ZuPDFViewCoordSpace::PdfPage,
                                    ZuPDFViewCoordSpace::Widget, &b);
  // Mapping can swap the corners, as PDF coordinates grow upwards and the view may be rotated, so
  // the rectangle is normalized. The margin of 2 covers its edges: (10, 20)-(110, 40) becomes (8,
  // 18)-(112, 42).
  const QList<QRectF> rects{QRectF(p1, p2).normalized().adjusted(-2, -2, 2, 2)};
  view->updateView(true, true, &rects);
}

void ZuPDFDocumentViewFormField::setCursor(int p_type) {
  ZuPDFDocumentSingleView* view = singleView();
  if (!view)
    return;
  // Diagonal resize shapes are shown as an arrow. A type not listed passes on the default
  // ZuCursor.
  ZuCursor cursor;
  if (p_type == FXCT_ARROW || p_type == FXCT_NESW || p_type == FXCT_NWSE)
    cursor = ZuCursor::shaped(Qt::ArrowCursor);
  else if (p_type == FXCT_VBEAM || p_type == FXCT_HBEAM)
    cursor = ZuCursor::shaped(Qt::IBeamCursor);
  else if (p_type == FXCT_HAND)
    cursor = ZuCursor::shaped(Qt::PointingHandCursor);
  view->setRequiredCursor(3, cursor);
}

// Also called after a successful reset, which the engine doesn't report itself.
void ZuPDFDocumentViewFormField::formChanged() {
  if (document())
    document()->setModified(true);
}

FPDF_PAGE ZuPDFDocumentViewFormField::currentPage(FPDF_DOCUMENT p_document) {
  ZuPDFDocumentSingleView* view = singleView();
  // A handle of another document gets no page, because the view's page number means nothing there.
  if (!view || !document() || p_document != document()->handle())
    return nullptr;
  return page(p_document, view->actualPageNr());
}

int ZuPDFDocumentViewFormField::currentPageIndex(FPDF_DOCUMENT p_document) {
  ZuPDFDocumentSingleView* view = singleView();
  if (!view || !document() || p_document != document()->handle())
    return 0;
  return view->actualPageNr();
}

int ZuPDFDocumentViewFormField::rotation(FPDF_PAGE) {
  ZuPDFDocumentSingleView* view = singleView();
  // Brings any angle to 0 to 3 quarter turns, negative ones too: -90 gives -1, then 3; 450 gives
  // 5, then 1.
  const int quarter = view ? ((view->viewRotation() / 90) % 4 + 4) % 4 : 0;
  return quarter;
}

void ZuPDFDocumentViewFormField::setCurrentPage(FPDF_DOCUMENT p_document, int p_page) {
  if (document() && p_document == document()->handle())
    gotoPage(p_page);
}

void ZuPDFDocumentViewFormField::executeNamedAction(FPDF_BYTESTRING p_name) {
  if (ZuPDFDocumentSingleView* view = singleView())
    view->executeNamedAction(QString::fromLatin1(p_name ? p_name : ""), ZuPDFActionSource(),
                             nullptr);
}

void ZuPDFDocumentViewFormField::doURIAction(FPDF_BYTESTRING p_uri) {
  ZuPDFDocumentSingleView* view = singleView();
  if (!view)
    return;
  QString error;
  // A failure without an error text stays silent.
  if (!view->executeUriAction(QString::fromLatin1(p_uri ? p_uri : ""), ZuPDFActionSource(),
                              &error) &&
      !error.isEmpty())
    showWarning(error);
}

// The keyboard modifier is ignored; the link opens as with a plain click.
void ZuPDFDocumentViewFormField::doURIActionWithKeyboardModifier(FPDF_BYTESTRING p_uri, int) {
  doURIAction(p_uri);
}

void ZuPDFDocumentViewFormField::gotoURL(FPDF_DOCUMENT p_document, FPDF_WIDESTRING p_url) {
  if (!document() || p_document != document()->handle())
    return;
  ZuPDFDocumentSingleView* view = singleView();
  if (!view)
    return;
  QString error;
  if (!view->executeUriAction(fromWide(p_url), ZuPDFActionSource(), &error) && !error.isEmpty())
    showWarning(error);
}

void ZuPDFDocumentViewFormField::doGoToAction(int p_page,
                                              int p_zoomMode,
                                              float* p_params,
                                              int p_count) {
  ZuPDFDocumentSingleView* view = singleView();
  if (!view)
    return;
  QList<float> params;
  // A null array counts as empty, whatever p_count says. The values are copied because the array
  // belongs to the engine.
  for (int i = 0; p_params && i < p_count; ++i)
    params.append(p_params[i]);
  // Modes 1 to 8 are the engine's destination view modes; anything else becomes 0, the unknown
  // mode.
  view->goToDestination(ZuPDFDestination::fromValues(
      p_page, p_zoomMode >= 1 && p_zoomMode <= 8 ? p_zoomMode : 0, params));
}

void ZuPDFDocumentViewFormField::doGoToActionDict(FPDF_ACTION p_action) {
  ZuPDFDocumentSingleView* view = singleView();
  // The lock is held from the type check through the execution, as p_action points into engine
  // data. An action of another type is ignored.
  const ZuEngineLock locker;
  if (!view || FPDFAction_GetType(p_action) != PDFACTION_GOTO)
    return;
  QString error;
  if (!view->executeGoToAction(p_action, ZuPDFActionSource(), &error) && !error.isEmpty())
    showWarning(error);
}

void ZuPDFDocumentViewFormField::doRemoteGoToActionDict(FPDF_ACTION p_action) {
  ZuPDFDocumentSingleView* view = singleView();
  const ZuEngineLock locker;
  if (!view || FPDFAction_GetType(p_action) != PDFACTION_REMOTEGOTO)
    return;
  QString error;
  if (!view->executeRemoteGoToAction(actionFilePath(p_action), p_action, ZuPDFActionSource(),
                                     &error) &&
      !error.isEmpty())
    showWarning(error);
}

void ZuPDFDocumentViewFormField::doLaunchActionDict(FPDF_ACTION p_action) {
  ZuPDFDocumentSingleView* view = singleView();
  const ZuEngineLock locker;
  if (!view || FPDFAction_GetType(p_action) != PDFACTION_LAUNCH)
    return;
  QString error;
  if (!view->executeLaunchAction(actionFilePath(p_action), ZuPDFActionSource(), &error) &&
      !error.isEmpty())
    showWarning(error);
}

void ZuPDFDocumentViewFormField::doResetFormActionDict(FPDF_ACTION p_action) {
  ZuPDFDocumentSingleView* view = singleView();
  const ZuEngineLock locker;
  if (!view || FPDFAction_GetType(p_action) != PDFACTION_RESETFORM)
    return;
  QString error;
  if (!view->executeResetFormAction(p_action, ZuPDFActionSource(), &error) && !error.isEmpty())
    showWarning(error);
}

bool ZuPDFDocumentViewFormField::mayRunJavaScript() {
  // Tested before the prompt, so the user isn't asked about scripts that are stopped anyway.
  if (!m_view || ZuPDFLibrary::instance()->areDocumentScriptsStopped())
    return false;
  const auto& ask = ZuPDFDocumentViewParts::instance().askJavaScriptPermission;
  // Without the prompt no document script runs.
  return ask && ask(m_view->window(), m_view);
}

void ZuPDFDocumentViewFormField::showWarning(const QString& p_text) {
  if (!m_view)
    return;
  // Warnings are shown from within engine callbacks, so this dialog needs the guards as well.
  const ZuPDFLibrary::NestedLoopGuards guards;
  ZuMessageBox::showMessage(m_view->window(), tr("Warning"), p_text, ZuMessageBox::Ok,
                            ZuMessageBox::Warning);
}

// Registers a factory by which the view code can get a new form environment without depending on
// this class. The new handler has no view until setView binds it.
void ZuPDFDocumentViewFormField::installRecreation() {
  ZuPDFDocumentViewParts::instance().recreateFormEnvironment =
      [](ZuPDFDocument* p_document) -> ZuPDFViewFormEnvironment* {
    // A document without an engine handle has nothing to fill in, so no handler is made.
    if (!p_document || !p_document->handle())
      return nullptr;
    auto* environment = new ZuPDFDocumentViewFormField;
    p_document->replaceFormField(environment);
    // Pages open now were announced to the old form only.
    for (int page : p_document->loadedPageIndexes())
      environment->onAfterPageLoaded(page);
    return environment;
  };
}
