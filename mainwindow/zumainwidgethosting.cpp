// The main widget's services to the window around it and to the ribbon inside it: title-bar
// quick access, full screen, the settings and update dialogs, the magnify window, the search box
// and the rotate menu.

#include <QEventLoop>
#include <QMenu>
#include <QSpacerItem>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "mainwindow/zudocumentgroupview.h"
#include "mainwindow/zudocumentview.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "mainwindow/zupdfdocumentviewinterface.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace Ids = ZuCommandIds;

namespace {
constexpr int kHandTool = 0;
// The base for updateRotateMenu, which subtracts it from a command id to index its four texts; the
// rotate ids must therefore stay consecutive.
constexpr int kRotateFirst = ZuCommandIds::RotateViewTo0;
constexpr int kUndo = ZuCommandIds::Undo;
constexpr int kRedo = ZuCommandIds::Redo;
}  // namespace

void ZuMainWidget::buildTitleBarQuickAccess() {
  ZuCustomTitlebarWindow* window = hostWindow();
  // The flag is set only once a title bar exists, so a call that comes too early does nothing and
  // can be repeated, while a later one cannot add the buttons twice.
  if (m_titleBarButtonsBuilt || !window || !window->titlebar())
    return;
  m_titleBarButtonsBuilt = true;
  // QT_TR_NOOP only marks the texts for translation; tr() looks them up in the loop below. An
  // empty name is passed on as an empty QString and not given to tr().
  const struct {
    const char* icon;
    const char* text;
    int id;
    QKeySequence::StandardKey shortcut;
    const char* whatsThis;
    const char* location;
    const char* name;
  } buttons[] = {
      {":img/mainmenu/open.svg", QT_TR_NOOP("Open"), Ids::OpenPDFDocumentsAsk, QKeySequence::Open,
       QT_TR_NOOP("Open a single or multiple PDF files."), QT_TR_NOOP("File"),
       QT_TR_NOOP("Open document")},
      {":img/mainmenu/save.svg", QT_TR_NOOP("Save"), Ids::savePDFDocument(0), QKeySequence::Save,
       QT_TR_NOOP("Save the current document."), QT_TR_NOOP("File"), QT_TR_NOOP("Save document")},
      {":img/mainmenu/print.svg", QT_TR_NOOP("Print"), Ids::PrintActiveDocument,
       QKeySequence::Print,
       QT_TR_NOOP("Print the current document. Settings can be changed in a dialog before the "
                  "final output."),
       QT_TR_NOOP("File"), ""},
      {":img/mainmenu/undo.svg", QT_TR_NOOP("Undo"), kUndo, QKeySequence::Undo,
       QT_TR_NOOP("Revert the last action."), QT_TR_NOOP("Undo / Redo"), ""},
      {":img/mainmenu/redo.svg", QT_TR_NOOP("Redo"), kRedo, QKeySequence::Redo,
       QT_TR_NOOP("Repeats the last action."), QT_TR_NOOP("Undo / Redo"), ""},
  };
  for (const auto& entry : buttons) {
    auto* button = new QToolButton();
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(24, 24);
    ZuCommandAction* action = m_commandManager.createCommandAction(
        entry.id, ZuWidgetServices::loadIcon(QString::fromLatin1(entry.icon)), tr(entry.text),
        false, 0);
    QList<QKeySequence> shortcuts = QKeySequence::keyBindings(entry.shortcut);
    // Redo answers Ctrl+Y and Ctrl+Shift+Z whatever the platform's own keys are.
    if (entry.id == kRedo)
      for (const QKeySequence& redo :
           {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)})
        if (!shortcuts.contains(redo))
          shortcuts.append(redo);
    action->setShortcuts(shortcuts);
    // The keys work whichever window of the application is active, not just while the title bar
    // has the focus.
    action->setShortcutContext(Qt::ApplicationShortcut);
    action->setApplicationShortcut(true);
    action->setWhatsThis(tr(entry.whatsThis));
    action->setRichToolTip(QString());
    action->setQuickPinInfo(true, tr(entry.location), *entry.name ? tr(entry.name) : QString());
    button->setDefaultAction(action);
    // setDefaultAction does not take ownership, so the action is made a child of its button and is
    // deleted with it.
    action->setParent(button);
    action->setEnabled(m_commandManager.isCommandEnabled(entry.id));
    window->titlebar()->addCustomToolbarWidget(button);
  }
}

void ZuMainWidget::onWindowStateChanged(ZuCustomWindowStates p_oldState,
                                        ZuCustomWindowStates p_newState) {
  // Only the full-screen bit is compared. A change that leaves it as it was, such as from normal
  // to minimized, does not touch the layout.
  const bool wasFull = p_oldState & ZuResizeableTitlebarlessWindow::FullScreen;
  const bool isFull = p_newState & ZuResizeableTitlebarlessWindow::FullScreen;
  if (isFull && !wasFull)
    setFullScreenMode(true);
  else if (wasFull && !isFull)
    setFullScreenMode(false);
}

void ZuMainWidget::setFullScreenMode(bool p_on) {
  m_fullScreenMode = p_on;
  m_ribbonArea->setVisible(!p_on);
  // indexOf gives -1 while the spacer is out of the layout, so calling this twice with the same
  // value neither removes nor inserts it twice. removeItem does not delete the spacer, which is
  // why the same object can go back in at index 0.
  const int spacerIndex = m_layout->indexOf(m_topSpacer);
  if (p_on && spacerIndex >= 0)
    m_layout->removeItem(m_topSpacer);
  else if (!p_on && spacerIndex < 0)
    m_layout->insertItem(0, m_topSpacer);
  for (ZuDocumentGroupView* group : documentGroupViews())
    group->setFullScreenMode(p_on);
}

void ZuMainWidget::showSettingsDialog() {
  // Held until the method returns, so it also covers the work on the views after the dialog has
  // closed.
  std::shared_ptr<void> guard = ZuWidgetServices::makeNestedLoopGuard();
  auto* window = ZuCustomTitlebarWindow::createDialog(this->window(), tr("Settings"));
  const auto& create = ZuMainWidgetServices::instance().createSettingsWidget;
  QWidget* page = create ? create(window) : nullptr;
  // Without a settings factory, or when it returns null, the dialog still opens with an empty
  // page.
  window->setCentralWidget(page ? page : new QWidget(window));
  QEventLoop loop;
  // The local loop makes this method wait until the dialog closes. The bool reference is left
  // alone, so this handler does not hold the closing up.
  connect(window, &ZuResizeableTitlebarlessWindow::sClosing, &loop,
          [&loop](bool&) { loop.quit(); });
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
  loop.exec();

  const auto& services = ZuMainWidgetServices::instance();
  if (services.recomputeUndoMemoryBudget)
    services.recomputeUndoMemoryBudget();
  // Read only after the loop has ended, so that a choice just made in the dialog counts at once.
  const bool undoDisabled =
      ZuMainWidgetServices::setting(QStringLiteral("undo_redo/disabled")).toBool();
  for (ZuDocumentGroupView* group : documentGroupViews()) {
    for (ZuPDFDocumentViewInterface* pdf : group->pdfViewInterfaces()) {
      // Every PDF view in every group is laid out again, whether or not a setting changed; the
      // undo history goes only when undo is switched off.
      pdf->relayoutViews();
      if (undoDisabled)
        pdf->clearUndoRedoHistory();
    }
  }
}

void ZuMainWidget::showUpdateDialog() {
  bool install = false;
  {
    std::shared_ptr<void> guard = ZuWidgetServices::makeNestedLoopGuard();
    const auto& run = ZuMainWidgetServices::instance().execUpdateDialog;
    install = run && run(window());
  }
  if (install) {
    // Set before close(), because onCustomTitlebarWindowWindowClosing reads it to decide whether
    // the window may go.
    m_quitRequested = true;
    if (ZuCustomTitlebarWindow* host = hostWindow())
      host->close();
  }
}

void ZuMainWidget::setMagnifyWindowVisible(bool p_visible) {
  if (p_visible) {
    // At most one magnify window exists. The QPointer also turns null if the window is destroyed
    // elsewhere, and a new one can then be made.
    if (m_magnifyWindow)
      return;
    const auto& create = ZuMainWidgetServices::instance().createMagnifyWindow;
    QWidget* window = create ? create(this) : nullptr;
    if (!window)
      return;
    m_magnifyWindow = window;
    // The factory returns a plain QWidget, so the signals are connected by name. A misspelt or
    // renamed signal compiles and shows up only as a warning at run time.
    connect(window, SIGNAL(sClosed()), this, SLOT(onMagnifyWindowClosed()));
    connect(window, SIGNAL(sRequestDocumentViewRepaint()), this,
            SLOT(onMagnifyWindowRequestDocumentGroupViewsRepaint()));
    // Placed at the splitter's top left corner in screen coordinates: with that corner at (100,
    // 200), the window covers 300 by 300 pixels from there.
    window->setGeometry(QRect(m_splitter->mapToGlobal(QPoint(0, 0)), QSize(300, 300)));
    window->show();
    return;
  }
  if (m_magnifyWindow) {
    QWidget* window = m_magnifyWindow;
    // Cleared before hide(), so that if hiding makes the window emit sClosed,
    // onMagnifyWindowClosed finds null and returns instead of deleting it a second time.
    m_magnifyWindow = nullptr;
    window->hide();
    delete window;
  }
}

void ZuMainWidget::onMagnifyWindowClosed() {
  if (!m_magnifyWindow)
    return;
  // This slot runs inside a signal of the window itself, so the deletion waits for the event loop;
  // a direct delete would destroy the sender while it is still emitting.
  m_magnifyWindow->deleteLater();
  m_magnifyWindow = nullptr;
  ZuDocumentGroupView* group = targetGroupView();
  // Closed from its own side, the window also leaves its tool behind, so the current view of the
  // target group goes back to the hand tool.
  if (ZuPDFDocumentViewInterface* pdf =
          ZuDocumentGroupView::pdfInterfaceOf(group ? group->currentDocumentView() : nullptr))
    pdf->setActiveTool(kHandTool);
}

void ZuMainWidget::onMagnifyWindowRequestDocumentGroupViewsRepaint() {
  // Asked for while the magnify window is being shown or resized: painting the main window
  // at once from inside that (its shadow effect paints over a store still in use) crashed, so
  // the repaint comes with the next paint pass.
  m_splitter->update();
}

QString ZuMainWidget::searchBoxText() const {
  // An empty result can mean an empty box or no box at all; callers cannot tell the two apart.
  return m_ribbon && m_ribbon->hasSearchBox() ? m_ribbon->searchBoxText() : QString();
}

void ZuMainWidget::clearSearchBox() {
  if (m_ribbon && m_ribbon->hasSearchBox())
    m_ribbon->clearAndFocusSearchBox();
}

void ZuMainWidget::focusSearchBox() {
  if (!m_ribbon || !m_ribbon->hasSearchBox())
    return;
  // The tab is switched before the box is focused, since a widget on a hidden page cannot take the
  // keyboard focus.
  if (m_ribbon->visibleTabName() != QLatin1String("start"))
    m_ribbon->activateTab(QStringLiteral("start"));
  m_ribbon->focusAndSelectAllSearchBox();
}

void ZuMainWidget::updateRotateMenu() {
  QMenu* menu = m_ribbon ? m_ribbon->rotateMenu() : nullptr;
  if (!menu)
    return;
  ZuPDFDocumentViewInterface* pdf = ZuDocumentGroupView::pdfInterfaceOf(m_activeDocumentView);
  // Without a PDF view the rotation counts as 0, so the 0° entry gets the mark.
  const int rotation = pdf ? pdf->activeViewRotation() : 0;
  static const char* const texts[] = {"0°%1", "90°%1", "180°%1", "-90°%1"};
  for (QAction* action : menu->actions()) {
    auto* command = qobject_cast<ZuCommandAction*>(action);
    if (!command)
      continue;
    const int index = command->commandId() - kRotateFirst;
    // Keeps other commands in the menu unchanged and the index inside the four texts.
    if (index < 0 || index > 3)
      continue;
    const QString mark = index == rotation ? QStringLiteral(" ") + tr("(active)") : QString();
    // The whole text is rebuilt for each entry, which also removes an old mark. With rotation 1,
    // the entry at index 1 reads "90° (active)" and the one at index 0 just "0°".
    command->setText(QString::fromUtf8(texts[index]).arg(mark));
  }
}
