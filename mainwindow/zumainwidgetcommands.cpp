/*
 * Lists the application command ids and serves a part of them directly on the main widget. The
 * command manager ends up in exec(), which gets the main widget back from the command's context,
 * checks the argument record where a command needs one, and forwards to a method of the widget.
 * Saving is the exception: it runs here in save(), which works on the view's PDF document and
 * refreshes the tabs and the title afterwards. Callers learn the outcome from the returned
 * ZuCommandResult code alone.
 */
#include "mainwindow/zumainwidgetcommands.h"

#include <QFileDialog>

#include "commands/framework/zucommandids.h"
#include "mainwindow/zudocumentgroupview.h"
#include "mainwindow/zudocumentview.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zupdfdocumentviewinterface.h"
#include "model/zupdfdocument.h"
#include "widgets/kit/zumessagebox.h"

namespace Ids = ZuCommandIds;

QList<int> zuApplicationCommandIds() {
  // 1500 to 1502 are the import commands that importCommandFor picks for .docx, .rtf and .txt
  // paths. exec() has no case for them, so here they end in its default branch.
  QList<int> ids{Ids::NewEmptyDocumentAsk,
                 Ids::NewEmptyDocument,
                 Ids::NewDocumentFromImageFiles,
                 Ids::NewDocumentFromScannedPages,
                 Ids::OpenPDFDocumentsAsk,
                 Ids::OpenPDFDocumentsFromArguments,
                 1500,
                 1501,
                 1502};
  for (int variant = 0; variant < Ids::SavePDFDocumentVariantCount; ++variant)
    ids << Ids::savePDFDocument(variant);
  for (int format = 0; format < Ids::ExportFormatCount; ++format)
    ids << Ids::ExportPDFDocumentBase + format;
  ids << Ids::CloseCurrentDocument << Ids::CloseAllDocuments << Ids::CloseOtherDocuments
      << Ids::Quit << Ids::PrintActiveDocument << Ids::PrintDocumentView << Ids::ShowMagnifyWindow
      << Ids::HideMagnifyWindow << Ids::GetMagnifyWindow << Ids::EditSettings
      << Ids::MainSearchFocus << Ids::MainSearchGetText << Ids::MainSearchClear
      << Ids::OpenHelpWebsite << Ids::OpenAboutDialog << Ids::OpenSplitMergeTool
      << Ids::OpenFileSizeReduceTool << Ids::FontInspector << Ids::Updates;
  return ids;
}

ZuMainWidgetCommand::ZuMainWidgetCommand(int p_id, ZuMainWidget* p_mainWidget)
    : ZuCommand(p_id, p_mainWidget) {}

// An empty p_path means the document's own file. The file dialog appears when p_askPath is set or
// when no path is known, as for a new document that was never saved.
int ZuMainWidgetCommand::save(ZuDocumentView* p_view, bool p_askPath, const QString& p_path) {
  ZuPDFDocumentViewInterface* pdf = ZuDocumentGroupView::pdfInterfaceOf(p_view);
  ZuPDFDocument* document = pdf ? pdf->pdfDocument() : nullptr;
  if (!document)
    return ZuCommandResult::NothingToDoOrFailed;
  auto* mainWidget = contextAs<ZuMainWidget>();
  // Finished before the path is chosen and the file written, so that an edit still in progress is
  // not left behind.
  p_view->finishPendingEditing();
  QString path = p_path.isEmpty() ? document->filePath() : p_path;
  if (p_askPath || path.isEmpty()) {
    path = QFileDialog::getSaveFileName(mainWidget ? mainWidget->window() : nullptr, tr("Save as"),
                                        path, tr("PDF files (*.pdf)"));
    // A cancelled dialog gives an empty path. It returns the same code as a failed save, but
    // without a message box.
    if (path.isEmpty())
      return ZuCommandResult::NothingToDoOrFailed;
  }
  const ZuPDFDocument::SaveResult result = document->save(path, 0, nullptr, false, false, 0);
  if (result != ZuPDFDocument::SaveResult::Saved) {
    ZuMessageBox::showMessage(
        mainWidget ? mainWidget->window() : nullptr, tr("Error"),
        ZuPDFDocument::saveResultText(result, path, document->saveFailureCause()), ZuMessageBox::Ok,
        ZuMessageBox::Error);
    return ZuCommandResult::NothingToDoOrFailed;
  }
  if (mainWidget)
    mainWidget->refreshTabsAndTitle();
  return ZuCommandResult::Done;
}

int ZuMainWidgetCommand::exec() {
  auto* mainWidget = contextAs<ZuMainWidget>();
  if (!mainWidget)
    return ZuCommandResult::WrongContext;
  bool ok = true;
  switch (id()) {
    case Ids::OpenPDFDocumentsFromArguments: {
      auto* args = argumentsAs<ZuOpenDocumentsArguments>(&ok);
      // A record of the wrong type and a missing one are both refused, because the paths can come
      // from nowhere else.
      if (!ok || !args)
        return ZuCommandResult::WrongArguments;
      mainWidget->openDocumentFiles(args->paths);
      // Done is returned even if files failed: openDocumentFiles has reported them itself and its
      // count is not passed on.
      return ZuCommandResult::Done;
    }
    case Ids::SavePDFDocumentBase:
    case Ids::SavePDFDocumentBase + 1:
    case Ids::SavePDFDocumentBase + 2:
    case Ids::SavePDFDocumentBase + 4:
    case Ids::SavePDFDocumentBase + 5:
    case Ids::SavePDFDocumentBase + 6: {
      // The variant holds two choices. From 4 on, the view comes from the arguments instead of
      // being the active one; the remainder by 4 is 0 for a plain save, 1 for a given path and 2
      // for asking. Variant 6 thus saves the named view (6 >= 4) after a file dialog (6 % 4 = 2).
      const int variant = id() - Ids::SavePDFDocumentBase;
      auto* args = argumentsAs<ZuSaveDocumentViewArguments>(&ok);
      if (!ok)
        return ZuCommandResult::WrongArguments;
      ZuDocumentView* view = mainWidget->activeDocumentView();
      if (variant >= 4) {
        if (!args || !args->view)
          return ZuCommandResult::WrongArguments;
        view = args->view;
      }
      const bool withPath = variant % 4 == 1;
      // An empty path must be refused here, since save() would take it for the document's own file
      // and overwrite that.
      if (withPath && (!args || args->path.isEmpty()))
        return ZuCommandResult::WrongArguments;
      return save(view, variant % 4 == 2, withPath ? args->path : QString());
    }
    case Ids::CloseCurrentDocument:
    case Ids::CloseAllDocuments:
    case Ids::CloseOtherDocuments:
      // The distance from the first close id becomes the p_which argument of
      // closeTabOfActiveGroup, so the order of these ids matters.
      mainWidget->closeTabOfActiveGroup(id() - Ids::CloseCurrentDocument);
      return ZuCommandResult::Done;
    case Ids::Quit:
      mainWidget->quit(false);
      return ZuCommandResult::Done;
    case Ids::ShowMagnifyWindow:
    case Ids::HideMagnifyWindow:
      mainWidget->setMagnifyWindowVisible(id() == Ids::ShowMagnifyWindow);
      return ZuCommandResult::Done;
    case Ids::EditSettings:
      mainWidget->showSettingsDialog();
      return ZuCommandResult::Done;
    case 1700:
      mainWidget->showUpdateDialog();
      return ZuCommandResult::Done;
    case Ids::MainSearchFocus:
      mainWidget->focusSearchBox();
      return ZuCommandResult::Done;
    case Ids::MainSearchClear:
      mainWidget->clearSearchBox();
      return ZuCommandResult::Done;
    default:
      return ZuCommandResult::NothingToDoOrFailed;
  }
}
