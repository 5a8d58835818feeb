#include "appcommands/zuprintpdfdocumentscommand.h"

#include "commands/framework/zucommandids.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfdocument.h"
#include "print/zuprintmodule.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"

ZuPDFDocument* ZuPDFDocumentViewPrintSource::pdfDocument() const {
  return m_view ? m_view->pdfDocument() : nullptr;
}

int ZuPDFDocumentViewPrintSource::actualPageNr() const {
  ZuPDFDocumentSingleView* single = m_view ? m_view->activeSingleView() : nullptr;
  return single ? single->actualPageNr() : -1;
}

const ZuPDFFormEnvironment* ZuPDFDocumentViewPrintSource::formEnvironment() const {
  ZuPDFDocument* document = pdfDocument();
  return document ? document->formField() : nullptr;
}

ZuPrintPDFDocumentsCommand::ZuPrintPDFDocumentsCommand(ZuMainWidget* p_mainWidget, int p_variant)
    : ZuMainWidgetCommandBase(ZuCommandIds::PrintActiveDocument + p_variant, p_mainWidget) {}

int ZuPrintPDFDocumentsCommand::exec() {
  Arguments* args = nullptr;
  ZuMainWidget* mainWidget = nullptr;
  if (const int refused = checkRun(&args, &mainWidget))
    return refused;
  ZuPDFDocumentView* view = nullptr;
  if (id() == ZuCommandIds::PrintDocumentView) {
    if (!args)
      return ZuCommandResult::NothingToDoOrFailed;
    view = args->view;
  } else {
    view = mainWidget->activePDFDocumentView();
  }
  if (!view || !view->pdfDocument())
    return ZuCommandResult::NothingToDoOrFailed;

  if (ZuPDFInteractionManagerBase* interaction = view->interactionManager())
    interaction->clearSelection();
  view->updateViews(true, true);
  const ZuPDFDocumentViewPrintSource source(view);
  // The run holds the render and script guards, emits the document's before- and after-print
  // signals around the job and names a printer that refused it. It comes from the printing
  // module, loaded at the first print; without it a message says that nothing was printed.
  ZuPrintModule::runPrint(mainWidget->window(), &source,
                          args && args->usePreset ? &args->preset : nullptr,
                          args && args->printImmediately);
  return ZuCommandResult::Done;
}
