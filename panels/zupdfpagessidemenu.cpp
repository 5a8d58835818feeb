/*
 * Shows the pages of a document as thumbnails and turns clicks, drops and tool bar actions into
 * zooming, printing and page edits. The first show event lays out the thumbnails and sets
 * m_initialised, which zooming, printing and the edit toggle wait for. An edit runs as a command
 * through firstRun and, when undo recording is on, goes to the view's history as an entry. Changes
 * come back through onChangeReport and pagesRedrawn, which lay out again just the pages named.
 * Printing goes through one runner shared by all menus, which must be set before the action can be
 * enabled.
 */
#include "panels/zupdfpagessidemenu.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfpagedeleteundoredocmd.h"
#include "commands/undocmds/zupdfpageinsertundoredocmd.h"
#include "commands/undocmds/zupdfpagemoveundoredocmd.h"
#include "commands/undocmds/zupdfpagerotateundoredocmd.h"
#include "commands/undocmds/zupdfpagesmoveundoredocmd.h"
#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "fpdf_formfill.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfnewdocumentpagesdialog.h"
#include "panels/zupdfsidepanelutils.h"
#include "services/zusettings.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zumessagebox.h"

namespace {

// The function-local static is built on first use, so the runner can be set before any menu
// exists. It is empty until then and tests as false, so callers check it before calling it.
ZuPDFPagesSideMenu::PrintRunner& printRunner() {
  static ZuPDFPagesSideMenu::PrintRunner s_runner;
  return s_runner;
}

using EditAction = ZuPDFPageEditActionButtonGraphicItem;

}  // namespace

// A menu reads the runner in its constructor and in updatePrintAction, so one that already exists
// keeps its action's state until the latter next runs.
void ZuPDFPagesSideMenu::setPrintRunner(const PrintRunner& p_runner) {
  printRunner() = p_runner;
}

// Registers the dialog with the page command services as a callback. It opens in mode 1 with the
// size passed in, a count of 1 and no title.
void ZuPDFPagesSideMenu::installInsertPagesDialog() {
  ZuPDFPageUndoRedoServices::setInsertPagesDialog(
      [](QWidget* p_parent, const QSizeF& p_size, ZuPDFInsertPagesChoice* p_choice) {
        const ZuPDFNewDocumentPagesDialog::Result result =
            ZuPDFNewDocumentPagesDialog::exec(p_parent, 1, p_size, 1, QString());
        // Returning false here leaves p_choice untouched, so its fields are filled only for an
        // accepted answer.
        if (result.cancelled || !p_choice)
          return false;
        // Both kinds of answer are copied over. fromFile tells whether the path, password and
        // ranges apply, or the size and count.
        p_choice->fromFile = result.importPdf;
        p_choice->path = result.filePath;
        p_choice->password = result.password;
        p_choice->useRanges = result.someSelection;
        p_choice->ranges = result.pageRanges;
        p_choice->width = result.pageSize.width();
        p_choice->height = result.pageSize.height();
        p_choice->count = result.pageCount;
        return true;
      });
}

ZuPDFPagesSideMenu::ZuPDFPagesSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view)
    : QWidget(p_parent), ZuPDFSideMenu(ZuPDFSideMenuIds::Pages, p_view) {
  m_zoomInAction = ZuSidePanelUtils::makeAction(this, tr("Zoom in"),
                                                QStringLiteral(":img/menu/view_scale_plus.svg"),
                                                tr("Increase thumbnail size."));
  m_zoomOutAction = ZuSidePanelUtils::makeAction(this, tr("Zoom out"),
                                                 QStringLiteral(":img/menu/view_scale_minus.svg"),
                                                 tr("Decrease thumbnail size."));
  m_printAction = ZuSidePanelUtils::makeAction(
      this, tr("Print"), QStringLiteral(":img/sidemenu/pages/print.svg"),
      tr("Print the selected pages.\nUse SHIFT and / or CTRL to select multiple pages at once."));
  m_editAction = ZuSidePanelUtils::makeAction(this, tr("Editing mode"),
                                              QStringLiteral(":img/sidemenu/pages/edit.svg"),
                                              tr("Toggle editing mode on or off.\n\nEditing mode "
                                                 "enables you to:\n- insert new pages\n- delete "
                                                 "pages\n- change page order\n- rotate pages"));
  // A checkable action flips its state before it emits triggered, so onActionEdit receives the new
  // state.
  m_editAction->setCheckable(true);
  connect(m_zoomInAction, &QAction::triggered, this,
          &ZuPDFPagesSideMenu::onActionThumbsSizeIncTriggered);
  connect(m_zoomOutAction, &QAction::triggered, this,
          &ZuPDFPagesSideMenu::onActionThumbsSizeDecTriggered);
  connect(m_printAction, &QAction::triggered, this, &ZuPDFPagesSideMenu::onActionPrint);
  connect(m_editAction, &QAction::triggered, this, &ZuPDFPagesSideMenu::onActionEdit);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);
  auto* toolBar = new QToolBar(this);
  toolBar->setIconSize(QSize(24, 24));
  toolBar->addAction(m_zoomInAction);
  toolBar->addAction(m_zoomOutAction);
  toolBar->addAction(m_printAction);
  toolBar->addAction(m_editAction);
  layout->addWidget(toolBar);
  m_pagesView = new ZuPDFPagesView(this);
  m_pagesView->addAction(m_zoomInAction);
  m_pagesView->addAction(m_zoomOutAction);
  auto* separator = new QAction(this);
  separator->setSeparator(true);
  m_pagesView->addAction(separator);
  m_pagesView->addAction(m_printAction);
  layout->addWidget(m_pagesView);
  connect(m_pagesView, &ZuPDFPagesView::sPageEditActionButtonClicked, this,
          &ZuPDFPagesSideMenu::onPageEditActionButtonClicked);
  // Without a printer of the program's own the entry stays off.
  m_printAction->setEnabled(bool(printRunner()));

  // The view may already have an active single view whose signal was emitted earlier, so the slot
  // is also called by hand. It accepts null.
  if (p_view) {
    connect(p_view, &ZuPDFDocumentView::sSingleViewActivated, this,
            &ZuPDFPagesSideMenu::onSingleViewActivated);
    connect(p_view, &ZuPDFDocumentView::sSingleViewDeactivated, this,
            &ZuPDFPagesSideMenu::onSingleViewDeactivated);
    onSingleViewActivated(p_view->activeSingleView());
  }
}

ZuPDFPagesSideMenu::~ZuPDFPagesSideMenu() = default;

// Gives false without a loaded document. The engine lock is held around the form type query
// because PDFium is not thread-safe.
bool ZuPDFPagesSideMenu::hasXfaForm() const {
  ZuPDFDocument* document = documentView() ? documentView()->pdfDocument() : nullptr;
  if (!document || !document->handle())
    return false;
  const ZuEngineLock locker;
  const int type = FPDF_GetFormType(document->handle());
  return type == FORMTYPE_XFA_FULL || type == FORMTYPE_XFA_FOREGROUND;
}

// The scene can still be missing before a relayout, so this is called again after several of them.
// The flag keeps a single connection, as a second one would run onPagesDropped twice for one drop.
void ZuPDFPagesSideMenu::connectScene() {
  if (m_sceneConnected || !m_pagesView->pagesScene())
    return;
  m_sceneConnected = true;
  connect(m_pagesView->pagesScene(), &ZuPDFPagesScene::sPagesDropped, this,
          &ZuPDFPagesSideMenu::onPagesDropped);
}

void ZuPDFPagesSideMenu::updatePrintAction() {
  if (!m_initialised)
    return;
  // Printing needs a document and the program's printer, not a selection: without one the
  // page the view shows is printed.
  ZuPDFPagesScene* scene = m_pagesView->pagesScene();
  ZuPDFDocumentView* view = documentView();
  m_printAction->setEnabled(printRunner() && scene && view && view->pdfDocument() &&
                            view->pdfDocument()->pageCount() > 0);
}

// The size index runs from 0 to 8. The two zoom slots check the same limits, so a change to the
// range must be made in all three places.
void ZuPDFPagesSideMenu::updateZoomActions() {
  m_zoomInAction->setEnabled(m_thumbnailSizeIndex < 8);
  m_zoomOutAction->setEnabled(m_thumbnailSizeIndex > 0);
}

void ZuPDFPagesSideMenu::onActionThumbsSizeIncTriggered() {
  if (!m_initialised || m_thumbnailSizeIndex >= 8)
    return;
  ++m_thumbnailSizeIndex;
  updateZoomActions();
  m_pagesView->relayout(nullptr);
  m_pagesView->ensureMainSelectedVisible();
}

void ZuPDFPagesSideMenu::onActionThumbsSizeDecTriggered() {
  if (!m_initialised || m_thumbnailSizeIndex <= 0)
    return;
  --m_thumbnailSizeIndex;
  updateZoomActions();
  m_pagesView->relayout(nullptr);
  m_pagesView->ensureMainSelectedVisible();
}

// The action has already toggled itself when this runs, so a refusal has to uncheck it again.
// setChecked does not emit triggered, so that does not call this slot a second time.
void ZuPDFPagesSideMenu::onActionEdit(bool p_checked) {
  if (!m_initialised || !documentView() || !documentView()->pdfDocument())
    return;
  if (p_checked && hasXfaForm()) {
    ZuMessageBox::showMessage(window(), tr("Warning"),
                              tr("Editing pages is not allowed for XFA form field documents."),
                              ZuMessageBox::Ok, ZuMessageBox::Warning);
    m_editAction->setChecked(false);
    return;
  }
  if (p_checked == m_editMode)
    return;
  m_editMode = p_checked;
  m_pagesView->relayout(nullptr);
  connectScene();
}

// Sorts its own copy of the list and joins neighbouring pages into inclusive ranges. For example
// 4, 1, 2, 2, 7 sorts to 1, 2, 2, 4, 7 and gives (1, 2), (4, 4), (7, 7).
QList<QPair<int, int>> ZuPDFPagesSideMenu::pageRanges(QList<int> p_pages) {
  std::sort(p_pages.begin(), p_pages.end());
  QList<QPair<int, int>> ranges;
  for (int page : p_pages) {
    // A repeated page must be skipped first, since it would otherwise fall through to the last
    // branch and open a range of its own.
    if (!ranges.isEmpty() && ranges.last().second == page)
      continue;
    if (!ranges.isEmpty() && ranges.last().second + 1 == page)
      ranges.last().second = page;
    else
      ranges.append({page, page});
  }
  return ranges;
}

void ZuPDFPagesSideMenu::onActionPrint() {
  ZuPDFDocumentView* view = documentView();
  ZuPDFPagesScene* scene = m_pagesView->pagesScene();
  if (!m_initialised || !view || !view->pdfDocument() || !scene || !printRunner())
    return;
  QList<QPair<int, int>> ranges = pageRanges(scene->selectedPageIndices());
  // With nothing selected, the shown page becomes a range of one page, provided its zero-based
  // number lies inside the document.
  if (ranges.isEmpty() && view->activeSingleView()) {
    const int shown = view->activeSingleView()->actualPageNr();
    if (shown >= 0 && shown < view->pdfDocument()->pageCount())
      ranges.append({shown, shown});
  }
  if (ranges.isEmpty())
    return;
  // The copy count lives in the document, so it is put back to 1 before each job reaches the
  // runner.
  view->pdfDocument()->printCopies()->setCount(1);
  printRunner()(view, ranges);
}

// Delete and rotate act on the selection plus the clicked page, while insert and move take the
// clicked page alone. Nothing happens outside editing mode.
void ZuPDFPagesSideMenu::onPageEditActionButtonClicked(EditAction::EditActionType p_editAction,
                                                       int p_pageNr) {
  ZuPDFDocumentView* view = documentView();
  ZuPDFPagesScene* scene = m_pagesView->pagesScene();
  if (!m_editMode || !view || !scene)
    return;
  ZuUndoRedoContext context = view->undoRedoContext();
  std::unique_ptr<ZuPDFPageUndoRedoCmdBase> command;
  QVector<int> pages;
  for (int page : scene->selectedPageIndices())
    pages.append(page);
  pages.append(p_pageNr);
  switch (p_editAction) {
    case EditAction::Insert: {
      command = std::make_unique<ZuPDFPageInsertUndoRedoCmd>(p_pageNr, scene->mainSelectedPage());
      break;
    }
    case EditAction::Delete:
      command = std::make_unique<ZuPDFPageDeleteUndoRedoCmd>(pages);
      break;
    case EditAction::RotateLeft:
    case EditAction::RotateRight:
      command = std::make_unique<ZuPDFPageRotateUndoRedoCmd>(
          pages, p_editAction == EditAction::RotateLeft);
      break;
    case EditAction::MoveUp:
    case EditAction::MoveDown:
      command =
          std::make_unique<ZuPDFPageMoveUndoRedoCmd>(p_pageNr, p_editAction == EditAction::MoveUp);
      break;
  }
  if (!command)
    return;
  // When firstRun fails, or recording is off, the command is not released and is destroyed on
  // return. A successful edit then stands without an undo step.
  const bool done = command->firstRun(context);
  if (done && ZuSidePanelUtils::isUndoRecordingEnabled()) {
    auto* entry = new ZuUndoRedoHistoryEntry;
    entry->addCmd(command.release());
    view->pushUndoRedoCmd(entry);
  }
  // After a move the mouse pointer is set on the first button found with the same direction, so
  // the next click can move on without aiming again.
  if (done && (p_editAction == EditAction::MoveUp || p_editAction == EditAction::MoveDown)) {
    for (QGraphicsItem* item : scene->items()) {
      // The type check is what makes the static_cast below valid, as the scene holds other items
      // too.
      if (item->type() != EditAction::Type)
        continue;
      auto* button = static_cast<EditAction*>(item);
      if (button->actionType() != p_editAction)
        continue;
      const QRectF rect = button->sceneBoundingRect();
      if (rect.isValid() && !rect.isEmpty())
        QCursor::setPos(
            m_pagesView->viewport()->mapToGlobal(m_pagesView->mapFromScene(rect.center())));
      break;
    }
  }
}

void ZuPDFPagesSideMenu::onPagesDropped(const QList<int>& p_pages, int p_insertAt) {
  if (m_editMode)
    movePages(p_pages, p_insertAt);
}

// Returns true only if the order really changed. With 5 pages, the input 7, 3, 3, -1 is reduced to
// page 3 alone, and p_insertAt may be 0 to 5, where 5 is behind the last page.
bool ZuPDFPagesSideMenu::movePages(const QList<int>& p_pages, int p_insertAt) {
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  if (!document)
    return false;
  const int n = document->pageCount();
  QList<int> moved = p_pages;
  std::sort(moved.begin(), moved.end());
  // std::unique drops only adjacent duplicates, so the list has to be sorted before this.
  moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
  moved.erase(std::remove_if(moved.begin(), moved.end(), [n](int p) { return p < 0 || p >= n; }),
              moved.end());
  if (moved.isEmpty() || p_insertAt < 0 || p_insertAt > n)
    return false;
  const QVector<int> pages(moved.cbegin(), moved.cend());
  // A move that would leave the pages in their present order ends here, so it adds no empty step
  // to the history.
  if (ZuPDFPagesMoveUndoRedoCmd::orderAfter(n, pages, p_insertAt) ==
      ZuPDFPageUndoRedoCmdBase::range(0, n - 1)) {
    return false;
  }
  // One command moves them all: one step to undo, one report and one refresh.
  auto command = std::make_unique<ZuPDFPagesMoveUndoRedoCmd>(pages, p_insertAt);
  ZuUndoRedoContext context = view->undoRedoContext();
  if (!command->firstRun(context))
    return false;
  // Must be read before release() below, which leaves command null.
  const int first = command->firstPlaceAfter();
  auto entry = std::make_unique<ZuUndoRedoHistoryEntry>();
  entry->addCmd(command.release());
  if (ZuSidePanelUtils::isUndoRecordingEnabled())
    view->pushUndoRedoCmd(entry.release());
  // The moved pages stay selected at their new places.
  if (ZuPDFPagesScene* scene = m_pagesView->pagesScene()) {
    scene->selectPage(first, true);
    // The moved pages now stand side by side, so three pages with first at 4 are selected as 4, 5
    // and 6.
    for (int k = 1; k < moved.size(); ++k)
      scene->setSelectionState(first + k, 2);
    if (m_editMode)
      m_pagesView->relayout(nullptr);
    updatePrintAction();
  }
  return true;
}

// Gathers redraw requests into one relayout. Calls with page 2 and then pages 2 and 5 before the
// event loop runs again give a single relayout of 2 and 5.
void ZuPDFPagesSideMenu::pagesRedrawn(const QVector<int>& p_pages) {
  // Has to be read before the inserts: a set that already holds pages means a timer is pending.
  const bool scheduled = !m_redrawn.isEmpty();
  for (int page : p_pages)
    m_redrawn.insert(page);
  if (scheduled || m_redrawn.isEmpty())
    return;
  // With this as context object, the timer call is dropped if the menu is destroyed first.
  QTimer::singleShot(0, this, [this]() {
    QSet<int> pages;
    // Emptying the member before the relayout lets a request that arrives during it start a new
    // timer. Before the first show the pages are simply dropped, since showEvent lays out
    // everything.
    pages.swap(m_redrawn);
    if (m_initialised)
      m_pagesView->relayout(&pages);
  });
}

// Handles two sorts of report: changed objects refresh the pages they lie on, and a changed page
// count or order also updates the selection.
void ZuPDFPagesSideMenu::onChangeReport(const ZuChangeReport* p_report) {
  if (!p_report)
    return;
  const int kind = p_report->kind();
  if (kind == ZuReportChangeNew || kind == ZuReportChangeChanged || kind == ZuReportChangeDeleted) {
    QSet<int> refresh;
    for (ZuReportEntity* entity : p_report->entities())
      if (auto* paged = dynamic_cast<ZuPageAssociatedReportEntity*>(entity))
        if (paged->pageIndex() >= 0)
          refresh.insert(paged->pageIndex());
    if (!refresh.isEmpty())
      m_pagesView->relayout(&refresh);
    return;
  }
  if (kind != ZuReportChangePages)
    return;
  auto* infos = dynamic_cast<ZuPDFPageCountOrOrderChangedReportExtraInfos*>(p_report->extraInfos());
  if (!infos)
    return;
  ZuPDFPagesScene* scene = m_pagesView->pagesScene();
  QSet<int> refresh;
  for (int page : infos->pages())
    refresh.insert(page);
  // A value of -1 leaves the selection alone. Otherwise it is the page to select, and the old
  // selection is cleared before the relayout and the new one made after it.
  const int select = infos->value();
  if (scene && select != -1)
    scene->clearSelection(true);
  m_pagesView->relayout(&refresh);
  connectScene();
  // Fetched again because the scene may not have existed before the relayout.
  scene = m_pagesView->pagesScene();
  if (scene && select != -1) {
    scene->selectPage(select, false);
    m_pagesView->ensureMainSelectedVisible();
  }
}

void ZuPDFPagesSideMenu::onSingleViewActivated(ZuPDFDocumentSingleView* p_singleView) {
  if (!p_singleView)
    return;
  // The unique connection keeps a view that is activated twice from delivering each change twice.
  connect(p_singleView, &ZuPDFDocumentSingleView::sViewChanged, this,
          &ZuPDFPagesSideMenu::onSingleViewViewChanged, Qt::UniqueConnection);
  if (m_initialised)
    m_pagesView->relayout(nullptr);
}

void ZuPDFPagesSideMenu::onSingleViewDeactivated(ZuPDFDocumentSingleView* p_singleView) {
  if (p_singleView)
    disconnect(p_singleView, &ZuPDFDocumentSingleView::sViewChanged, this,
               &ZuPDFPagesSideMenu::onSingleViewViewChanged);
}

void ZuPDFPagesSideMenu::onSingleViewViewChanged(ZuPDFViewChangeCauses p_causes) {
  if (!m_initialised)
    return;
  const int causes = int(p_causes);
  // A full relayout takes precedence, so the marks are updated separately only when the page
  // changed without a rotation or restored state.
  if (causes & (ZuPDFViewChangeCause::ViewRotation | ZuPDFViewChangeCause::ViewStateRestored))
    m_pagesView->relayout(nullptr);
  else if (causes & ZuPDFViewChangeCause::ActualPage)
    m_pagesView->updateActualPageMarks();
}

// Puts off the costly first layout until the menu is really visible, and does it once.
void ZuPDFPagesSideMenu::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  if (!isVisible() || m_initialised)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_pagesView->relayout(nullptr);
  connectScene();
  // Has to be set before the calls below, as updatePrintAction and onActionEdit return at once
  // without it.
  m_initialised = true;
  updateZoomActions();
  updatePrintAction();
  ZuSettings* settings = ZuPDFViewServices::settings();
  if (settings &&
      settings->value(QStringLiteral("sidemenu/pages/edit_mode_on_by_default")).toBool() &&
      !hasXfaForm()) {
    // setChecked does not emit triggered, so the mode is switched by the direct call.
    m_editAction->setChecked(true);
    onActionEdit(true);
  }
  QApplication::restoreOverrideCursor();
}

void ZuPDFPagesSideMenu::resizeEvent(QResizeEvent* p_event) {
  QWidget::resizeEvent(p_event);
  // Resizes before the first show are ignored, since showEvent does the initial layout.
  if (m_initialised)
    m_pagesView->relayout(nullptr);
}
