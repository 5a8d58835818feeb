#include "appcommands/zuapplicationcommands.h"

#include <QEventLoop>
#include <QPointer>

#include <memory>

#include "appcommands/zuappcommandservices.h"
#include "commands/framework/zucommandids.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfdocument.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfmagnifywindow.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace Ids = ZuCommandIds;

namespace {
constexpr double kA4Width = 595.275590551181;
constexpr double kA4Height = 841.8897637795275;

// Runs a modal tool window of another folder while the nesting guards are held; false when
// the program has no such window.
bool runGuarded(const std::function<void(QWidget*)>& p_run, QWidget* p_window) {
  if (!p_run)
    return false;
  std::shared_ptr<void> guard = ZuWidgetServices::makeNestedLoopGuard();
  p_run(p_window);
  return true;
}
}  // namespace

ZuMainWidgetCommandBase::ZuMainWidgetCommandBase(int p_id, ZuMainWidget* p_mainWidget)
    : ZuCommand(p_id, p_mainWidget) {}

ZuMainWidget* ZuMainWidgetCommandBase::mainWidget() const {
  return contextAs<ZuMainWidget>();
}

ZuApplicationCommand::ZuApplicationCommand(int p_id, ZuMainWidget* p_mainWidget)
    : ZuMainWidgetCommandBase(p_id, p_mainWidget) {}

int ZuApplicationCommand::exec() {
  if (arguments())
    return ZuCommandResult::WrongArguments;
  ZuMainWidget* widget = mainWidget();
  return widget ? run(widget) : int(ZuCommandResult::WrongContext);
}

// ---- New documents ----

ZuNewEmptyDocumentCommand::ZuNewEmptyDocumentCommand(ZuMainWidget* p_mainWidget, bool p_ask)
    : ZuApplicationCommand(p_ask ? Ids::NewEmptyDocumentAsk : Ids::NewEmptyDocument, p_mainWidget) {
}

int ZuNewEmptyDocumentCommand::run(ZuMainWidget* p_mainWidget) {
  QString title = tr("Unnamed");
  QSizeF size(kA4Width, kA4Height);
  int count = 1;
  if (id() == Ids::NewEmptyDocumentAsk) {
    const auto& ask = ZuAppCommandServices::instance().execNewDocumentDialog;
    std::shared_ptr<void> guard = ZuWidgetServices::makeNestedLoopGuard();
    if (!ask || !ask(p_mainWidget->window(), &title, &size, &count))
      return ZuCommandResult::NothingToDoOrFailed;
  }
  if (title.trimmed().isEmpty() || size.width() <= 0 || size.height() <= 0 || count <= 0)
    return ZuCommandResult::NothingToDoOrFailed;
  auto document = std::make_unique<ZuPDFDocument>(title, size.width(), size.height(), count);
  if (document->status() != ZuPDFDocument::Loaded)
    return ZuCommandResult::NothingToDoOrFailed;
  auto* view = new ZuPDFDocumentView(p_mainWidget->documentViewParent(), document.release(),
                                     p_mainWidget->commandManager());
  if (!p_mainWidget->addDocumentView(view)) {
    delete view;
    return ZuCommandResult::NothingToDoOrFailed;
  }
  view->afterFirstShown();
  return ZuCommandResult::Done;
}

ZuNewDocumentFromImagesCommand::ZuNewDocumentFromImagesCommand(ZuMainWidget* p_mainWidget,
                                                               bool p_scans)
    : ZuApplicationCommand(
          p_scans ? Ids::NewDocumentFromScannedPages : Ids::NewDocumentFromImageFiles,
          p_mainWidget) {}

int ZuNewDocumentFromImagesCommand::run(ZuMainWidget* p_mainWidget) {
  const auto& dialog = ZuAppCommandServices::instance().execImagesToPDFDialog;
  // Without the window nothing can be made (the command shows disabled then).
  if (!dialog)
    return ZuCommandResult::NothingToDoOrFailed;
  std::shared_ptr<void> guard = ZuWidgetServices::makeNestedLoopGuard();
  dialog(p_mainWidget, id() == Ids::NewDocumentFromScannedPages);
  return ZuCommandResult::Done;
}

// ---- Tabs, magnify window, search ----

ZuCloseDocumentsCommand::ZuCloseDocumentsCommand(ZuMainWidget* p_mainWidget, int p_which)
    : ZuApplicationCommand(Ids::CloseCurrentDocument + p_which, p_mainWidget) {}

int ZuCloseDocumentsCommand::run(ZuMainWidget* p_mainWidget) {
  p_mainWidget->closeTabOfActiveGroup(id() - Ids::CloseCurrentDocument);
  return ZuCommandResult::Done;
}

ZuShowMagnifyWindowCommand::ZuShowMagnifyWindowCommand(ZuMainWidget* p_mainWidget, bool p_show)
    : ZuApplicationCommand(p_show ? Ids::ShowMagnifyWindow : Ids::HideMagnifyWindow, p_mainWidget) {
}

int ZuShowMagnifyWindowCommand::run(ZuMainWidget* p_mainWidget) {
  p_mainWidget->setMagnifyWindowVisible(id() == Ids::ShowMagnifyWindow);
  return ZuCommandResult::Done;
}

ZuGetMagnifyWindowCommand::ZuGetMagnifyWindowCommand(ZuMainWidget* p_mainWidget)
    : ZuApplicationCommand(Ids::GetMagnifyWindow, p_mainWidget) {}

int ZuGetMagnifyWindowCommand::run(ZuMainWidget* p_mainWidget) {
  auto* results = resultsAs<Results>();
  if (!results)
    return ZuCommandResult::WrongResults;
  results->window = qobject_cast<ZuPDFMagnifyWindow*>(p_mainWidget->magnifyWindow());
  return ZuCommandResult::Done;
}

ZuMainSearchTextCommand::ZuMainSearchTextCommand(ZuMainWidget* p_mainWidget, int p_variant)
    : ZuApplicationCommand(Ids::MainSearchFocus + p_variant, p_mainWidget) {}

int ZuMainSearchTextCommand::run(ZuMainWidget* p_mainWidget) {
  switch (id()) {
    case Ids::MainSearchGetText: {
      auto* results = resultsAs<Results>();
      if (!results)
        return ZuCommandResult::WrongResults;
      results->text = p_mainWidget->searchBoxText();
      break;
    }
    case Ids::MainSearchClear:
      p_mainWidget->clearSearchBox();
      break;
    default:
      p_mainWidget->focusSearchBox();
      break;
  }
  return ZuCommandResult::Done;
}

// ---- Export and import ----

ZuExportPDFDocumentCommand::ZuExportPDFDocumentCommand(ZuMainWidget* p_mainWidget, int p_format)
    : ZuApplicationCommand(Ids::ExportPDFDocumentBase + p_format, p_mainWidget) {}

int ZuExportPDFDocumentCommand::run(ZuMainWidget* p_mainWidget) {
  ZuPDFDocumentView* view = p_mainWidget->activePDFDocumentView();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  if (!document)
    return ZuCommandResult::NothingToDoOrFailed;
  const auto& exportDocument = ZuAppCommandServices::instance().exportDocument;
  const bool done = exportDocument &&
                    exportDocument(document, view, id() - Ids::ExportPDFDocumentBase, p_mainWidget);
  return done ? ZuCommandResult::Done : ZuCommandResult::NothingToDoOrFailed;
}

ZuImportPDFDocumentCommand::ZuImportPDFDocumentCommand(ZuMainWidget* p_mainWidget, int p_format)
    : ZuMainWidgetCommandBase(Ids::ImportPDFDocumentBase + p_format, p_mainWidget) {}

int ZuImportPDFDocumentCommand::exec() {
  Arguments* args = nullptr;
  ZuMainWidget* mainWidget = nullptr;
  if (const int refused = checkRun(&args, &mainWidget))
    return refused;
  const auto& importDocument = ZuAppCommandServices::instance().importDocument;
  const bool done =
      importDocument && importDocument(id() - Ids::ImportPDFDocumentBase, mainWidget,
                                       args != nullptr, args ? args->path : QString());
  return done ? ZuCommandResult::Done : ZuCommandResult::NothingToDoOrFailed;
}

// ---- One-call commands ----

ZuMainWidgetCallCommand::ZuMainWidgetCallCommand(int p_id, ZuMainWidget* p_mainWidget)
    : ZuApplicationCommand(p_id, p_mainWidget) {}

QWidget* ZuMainWidgetCallCommand::showDialogWindow(QWidget* p_parent,
                                                   const QString& p_title,
                                                   QWidget* p_content) {
  ZuCustomTitlebarWindow* window = ZuCustomTitlebarWindow::createDialog(p_parent, p_title);
  window->setCentralWidget(p_content ? p_content : new QWidget(window));
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
  return window;
}

int ZuMainWidgetCallCommand::run(ZuMainWidget* p_mainWidget) {
  const ZuAppCommandServices& services = ZuAppCommandServices::instance();
  QWidget* window = p_mainWidget->window();
  switch (id()) {
    case Ids::EditSettings:
      p_mainWidget->showSettingsDialog();
      break;
    case Ids::Quit:
      // An ordinary close: every modified document is asked about, and Cancel keeps the program.
      p_mainWidget->quit(false);
      break;
    case Ids::OpenHelpWebsite:
      if (!services.openHelpWebsite)
        return ZuCommandResult::NothingToDoOrFailed;
      services.openHelpWebsite();
      break;
    case Ids::OpenAboutDialog:
      showDialogWindow(window, tr("About"),
                       services.createAboutWidget ? services.createAboutWidget(nullptr) : nullptr);
      break;
    case Ids::OpenSplitMergeTool:
      if (!runGuarded(services.execSplitMergeTool, window))
        return ZuCommandResult::NothingToDoOrFailed;
      break;
    case Ids::OpenFileSizeReduceTool:
      if (!runGuarded(services.execFileSizeReduceTool, window))
        return ZuCommandResult::NothingToDoOrFailed;
      break;
    case Ids::Updates:
      p_mainWidget->showUpdateDialog();
      break;
    case Ids::FontInspector:
      showDialogWindow(
          window, tr("Font inspector"),
          services.createFontInspector ? services.createFontInspector(nullptr) : nullptr);
      break;
    default:
      return ZuCommandResult::NothingToDoOrFailed;
  }
  return ZuCommandResult::Done;
}

ZuEditSettingsCommand::ZuEditSettingsCommand(ZuMainWidget* p_mainWidget)
    : ZuMainWidgetCallCommand(Ids::EditSettings, p_mainWidget) {}

ZuQuitCommand::ZuQuitCommand(ZuMainWidget* p_mainWidget)
    : ZuMainWidgetCallCommand(Ids::Quit, p_mainWidget) {}

ZuOpenHelpWebsiteCommand::ZuOpenHelpWebsiteCommand(ZuMainWidget* p_mainWidget)
    : ZuMainWidgetCallCommand(Ids::OpenHelpWebsite, p_mainWidget) {}

ZuOpenAboutDialogCommand::ZuOpenAboutDialogCommand(ZuMainWidget* p_mainWidget)
    : ZuMainWidgetCallCommand(Ids::OpenAboutDialog, p_mainWidget) {}

ZuOpenPDFSplitMergeToolCommand::ZuOpenPDFSplitMergeToolCommand(ZuMainWidget* p_mainWidget)
    : ZuMainWidgetCallCommand(Ids::OpenSplitMergeTool, p_mainWidget) {}

ZuOpenPDFFileSizeReduceToolCommand::ZuOpenPDFFileSizeReduceToolCommand(ZuMainWidget* p_mainWidget)
    : ZuMainWidgetCallCommand(Ids::OpenFileSizeReduceTool, p_mainWidget) {}

ZuUpdatesCommand::ZuUpdatesCommand(ZuMainWidget* p_mainWidget)
    : ZuMainWidgetCallCommand(Ids::Updates, p_mainWidget) {}

ZuOpenFTFontInspector::ZuOpenFTFontInspector(ZuMainWidget* p_mainWidget)
    : ZuMainWidgetCallCommand(Ids::FontInspector, p_mainWidget) {}

ZuCommand* zuCreateApplicationCommand(int p_id, ZuMainWidget* p_mainWidget) {
  if (p_id == Ids::NewEmptyDocument || p_id == Ids::NewEmptyDocumentAsk)
    return new ZuNewEmptyDocumentCommand(p_mainWidget, p_id == Ids::NewEmptyDocumentAsk);
  if (p_id == Ids::NewDocumentFromImageFiles || p_id == Ids::NewDocumentFromScannedPages)
    return new ZuNewDocumentFromImagesCommand(p_mainWidget,
                                              p_id == Ids::NewDocumentFromScannedPages);
  if (p_id >= Ids::CloseCurrentDocument && p_id <= Ids::CloseOtherDocuments)
    return new ZuCloseDocumentsCommand(p_mainWidget, p_id - Ids::CloseCurrentDocument);
  if (p_id == Ids::ShowMagnifyWindow || p_id == Ids::HideMagnifyWindow)
    return new ZuShowMagnifyWindowCommand(p_mainWidget, p_id == Ids::ShowMagnifyWindow);
  if (p_id == Ids::GetMagnifyWindow)
    return new ZuGetMagnifyWindowCommand(p_mainWidget);
  if (p_id >= Ids::MainSearchFocus && p_id <= Ids::MainSearchClear)
    return new ZuMainSearchTextCommand(p_mainWidget, p_id - Ids::MainSearchFocus);
  if (p_id >= Ids::ExportPDFDocumentBase &&
      p_id < Ids::ExportPDFDocumentBase + Ids::ExportFormatCount)
    return new ZuExportPDFDocumentCommand(p_mainWidget, p_id - Ids::ExportPDFDocumentBase);
  if (p_id >= Ids::ImportPDFDocumentBase &&
      p_id < Ids::ImportPDFDocumentBase + Ids::ImportFormatCount)
    return new ZuImportPDFDocumentCommand(p_mainWidget, p_id - Ids::ImportPDFDocumentBase);
  switch (p_id) {
    case Ids::EditSettings:
      return new ZuEditSettingsCommand(p_mainWidget);
    case Ids::Quit:
      return new ZuQuitCommand(p_mainWidget);
    case Ids::OpenHelpWebsite:
      return new ZuOpenHelpWebsiteCommand(p_mainWidget);
    case Ids::OpenAboutDialog:
      return new ZuOpenAboutDialogCommand(p_mainWidget);
    case Ids::OpenSplitMergeTool:
      return new ZuOpenPDFSplitMergeToolCommand(p_mainWidget);
    case Ids::OpenFileSizeReduceTool:
      return new ZuOpenPDFFileSizeReduceToolCommand(p_mainWidget);
    case Ids::Updates:
      return new ZuUpdatesCommand(p_mainWidget);
    case Ids::FontInspector:
      return new ZuOpenFTFontInspector(p_mainWidget);
    default:
      return nullptr;
  }
}
