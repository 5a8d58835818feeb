#include "appcommands/zusavepdfdocumentcommand.h"

#include <QFileDialog>

#include <memory>

#include "appcommands/zuappcommandservices.h"
#include "commands/framework/zucommandids.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfdocument.h"
#include "services/zugeneralprogressreporter.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessagechoicebox.h"

namespace {
// Runs the document's after-save step however the command returns.
class AfterSave {
 public:
  explicit AfterSave(ZuPDFDocument* p_document) : m_document(p_document) {
    m_document->prepareSave();
  }
  ~AfterSave() { m_document->finishSave(); }

 private:
  ZuPDFDocument* m_document;
};

// Saves without reduction pass the last profile, which the document ignores then.
constexpr int kNoReductionProfile = 4;
constexpr int kDefaultProfile = 2;
}  // namespace

ZuSavePDFDocumentCommand::ZuSavePDFDocumentCommand(ZuMainWidget* p_mainWidget, int p_variant)
    : ZuMainWidgetCommandBase(ZuCommandIds::savePDFDocument(p_variant), p_mainWidget),
      m_variant(p_variant) {}

QString ZuSavePDFDocumentCommand::proposedName(const QString& p_path, const QString& p_title) {
  if (p_path.isEmpty())
    return p_title + QStringLiteral(".pdf");
  if (ZuPDFDocument::isBackupFileName(p_path))
    return p_path.left(p_path.size() - 8);
  return p_path;
}

void ZuSavePDFDocumentCommand::showError(ZuMainWidget* p_mainWidget, const QString& p_text) {
  ZuMessageBox::showMessage(p_mainWidget->window(), tr("Error"), p_text, ZuMessageBox::Ok,
                            ZuMessageBox::Error);
}

int ZuSavePDFDocumentCommand::exec() {
  Arguments* args = nullptr;
  ZuMainWidget* mainWidget = nullptr;
  if (const int refused = checkRun(&args, &mainWidget))
    return refused;
  ZuPDFDocumentView* view = nullptr;
  if (m_variant <= 3)
    view = mainWidget->activePDFDocumentView();
  else if (args)
    view = dynamic_cast<ZuPDFDocumentView*>(args->view);
  if (!view || !view->pdfDocument())
    return ZuCommandResult::NothingToDoOrFailed;
  const bool withPath = m_variant == 1 || m_variant == 5;
  return save(mainWidget, view, withPath && args ? args->path : QString());
}

int ZuSavePDFDocumentCommand::save(ZuMainWidget* p_mainWidget,
                                   ZuPDFDocumentView* p_view,
                                   const QString& p_givenPath) {
  ZuPDFDocument* document = p_view->pdfDocument();
  // Text just typed into a pop-up goes into the file too.
  if (ZuPDFCommentPopupManagerBase* popups = p_view->commentPopupManager())
    popups->commitPendingText();
  if (ZuPDFInteractionManagerBase* interaction = p_view->interactionManager())
    interaction->clearSelection();
  p_view->updateViews(true, true);
  const AfterSave afterSave(document);

  const bool ownPath = m_variant == 0 || m_variant == 4;
  const bool givenPath = m_variant == 1 || m_variant == 5;
  const bool reduce = m_variant == 3;
  bool useDialog = m_variant == 2 || m_variant == 3 || m_variant == 6;
  if ((ownPath && document->filePath().isEmpty()) || (givenPath && p_givenPath.isEmpty()))
    useDialog = true;

  const bool security = document->plannedSecurity().needsRun();
  // Reduction and security rewrite the whole file, which breaks every signature in it.
  if ((security || reduce) && document->hasSignatures()) {
    const QString why = reduce && security ? tr("Reducing its size and applying security")
                        : reduce           ? tr("Reducing its size")
                                           : tr("Applying security");
    const int answer = ZuMessageBox::showMessage(
        p_mainWidget->window(), tr("Digital signatures"),
        tr("This document is digitally signed. %1 rewrites the whole file, and its signatures "
           "will no longer be valid.\n\nSave anyway?")
            .arg(why),
        ZuMessageBox::Yes | ZuMessageBox::No, ZuMessageBox::Warning);
    if (answer != ZuMessageBox::Yes)
      return ZuCommandResult::Done;
  }
  QString text = tr("Saving file ...");
  int steps = 1;
  if (security && reduce) {
    text = tr("Saving file, ") + QLatin1Char('\n') + tr("reducing size and") + QLatin1Char('\n') +
           tr("applying security ...");
    steps = 201;
  } else if (security) {
    text = tr("Saving file and") + QLatin1Char('\n') + tr("applying security ...");
    steps = 101;
  } else if (reduce) {
    text = tr("Saving file and") + QLatin1Char('\n') + tr("reducing size ...");
    steps = 101;
  }
  // The packing of a whole file is one more qpdf run.
  if (document->savesWholeFile(0, reduce))
    steps += 100;
  // The window is made only once it may show: a save that ends within the delay costs none.
  const auto newProgress = [&]() {
    auto made = std::make_unique<ZuGeneralProgressReporter>(
        p_mainWidget->window(), text, steps, 500, Qt::AlignCenter, true, tr("Please wait"));
    made->setWindowMadeOnlyToShow(true);
    // The document stays as it is while it is written: the user may page on meanwhile.
    made->setLettingViewKeysThrough(true);
    return made;
  };
  auto progress = newProgress();
  auto fail = [&](const QString& p_text) {
    progress.reset();
    showError(p_mainWidget, p_text);
    return ZuCommandResult::NothingToDoOrFailed;
  };
  const QString inUse = tr("File cannot be written because it is opened in this application.");

  QString target = ownPath && !useDialog ? document->filePath() : p_givenPath;
  int profile = kNoReductionProfile;
  if (useDialog) {
    const QString filter = QStringLiteral("%1 (*.pdf)").arg(tr("PDF Files"));
    const QString proposed = proposedName(document->filePath(), document->title());
    const auto& ask = ZuAppCommandServices::instance().getSaveFileName;
    const QString name =
        ask ? ask(p_mainWidget->window(), QString(), proposed, filter)
            : QFileDialog::getSaveFileName(p_mainWidget->window(), QString(), proposed, filter);
    if (name.isNull())
      return ZuCommandResult::Done;
    if (name.trimmed().isEmpty())
      return fail(tr("Invalid file path.") + QStringLiteral("\n\n") + name);
    if (p_mainWidget->isDocumentOpen(name, document))
      return fail(inUse + QStringLiteral("\n\n") + name);
    if (reduce) {
      const QStringList profiles{tr("Minimal"), tr("Basic"), tr("Normal"), tr("Full"),
                                 tr("Maximal")};
      progress.reset();
      const ZuMessageChoiceBox::ChoiceResult choice = ZuMessageChoiceBox::choose(
          p_mainWidget->window(), tr("Choose profile"),
          QStringLiteral("\n") + tr("Please choose a file size reduction profile to apply.") +
              QStringLiteral("\n"),
          profiles, kDefaultProfile, ZuMessageBox::Question);
      if (choice.cancelled)
        return ZuCommandResult::Done;
      if (choice.index < 0 || choice.index > 4)
        return fail(tr("Invalid file size reduction profile choosen.") + QStringLiteral("\n\n") +
                    name);
      profile = choice.index;
      progress = newProgress();
    }
    target = name;
  } else if (givenPath && p_mainWidget->isDocumentOpen(target, document)) {
    return fail(inUse + QStringLiteral("\n\n") + target);
  }

  const ZuPDFDocument::SaveResult result =
      document->save(target, 0, progress.get(), false, reduce, profile);
  progress.reset();
  // The page overlays, left out while the engine wrote, show again.
  p_view->updateViews(false, false);
  if (result != ZuPDFDocument::SaveResult::Saved) {
    // Also a failed security or reduction step: the target was left as it was and the
    // document still counts as modified. The message says what made the step fail.
    showError(p_mainWidget,
              ZuPDFDocument::saveResultText(result, target, document->saveFailureCause()));
    return ZuCommandResult::NothingToDoOrFailed;
  }
  if (const auto& addRecent = ZuAppCommandServices::instance().addRecentFile)
    addRecent(target);
  p_mainWidget->refreshTabsAndTitle();
  // Saved, with a repair or without a step that could not run: the user is told which.
  if (!document->saveNotice().isEmpty()) {
    ZuMessageBox::showMessage(p_mainWidget->window(), tr("Warning"),
                              document->saveNotice() + QStringLiteral("\n\n") + target,
                              ZuMessageBox::Ok, ZuMessageBox::Warning);
  }
  return ZuCommandResult::Done;
}
