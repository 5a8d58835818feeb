#include "appcommands/zuappcommandservices.h"

#include "appcommands/zuapplicationcommands.h"
#include "appcommands/zudocumentsettingcommands.h"
#include "appcommands/zuopenpdfdocumentscommand.h"
#include "appcommands/zupdfconverterhelper.h"
#include "appcommands/zuprintpdfdocumentscommand.h"
#include "appcommands/zusavepdfdocumentcommand.h"
#include "commands/framework/zucommandids.h"
#include "filetools/zueditplannedsecuritycommand.h"
#include "filetools/zupdffilesizereducerwidget.h"
#include "filetools/zupdfsplitmergewidget.h"
#include "images/zupdfimagesscanstopdfwidget.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"

namespace Ids = ZuCommandIds;

namespace {
// The planned-security command's view of a document view; lives as long as the view.
class PlannedSecurityContext : public QObject,
                               public ZuCommandContext,
                               public ZuPlannedSecurityTarget {
 public:
  explicit PlannedSecurityContext(ZuPDFDocumentView* p_view) : QObject(p_view), m_view(p_view) {}
  QWidget* plannedSecurityWindow() const override { return m_view->window(); }
  ZuPDFDocument* plannedSecurityDocument() const override { return m_view->pdfDocument(); }

 private:
  ZuPDFDocumentView* m_view;
};
}  // namespace

ZuAppCommandServices& ZuAppCommandServices::instance() {
  static ZuAppCommandServices services;
  return services;
}

void ZuAppCommandServices::install() {
  ZuPDFDocumentView::installAsMainWidgetDocumentView();
  ZuMainWidgetServices::instance().createApplicationCommand =
      [](int p_id, ZuMainWidget* p_mainWidget) -> ZuCommand* {
    if (p_id == Ids::OpenPDFDocumentsFromArguments || p_id == Ids::OpenPDFDocumentsAsk)
      return new ZuOpenPDFDocumentsCommand(p_mainWidget, p_id == Ids::OpenPDFDocumentsAsk);
    if (p_id >= Ids::savePDFDocument(0) &&
        p_id < Ids::savePDFDocument(Ids::SavePDFDocumentVariantCount))
      return new ZuSavePDFDocumentCommand(p_mainWidget, p_id - Ids::savePDFDocument(0));
    if (p_id == Ids::PrintActiveDocument || p_id == Ids::PrintDocumentView)
      return new ZuPrintPDFDocumentsCommand(p_mainWidget, p_id - Ids::PrintActiveDocument);
    return zuCreateApplicationCommand(p_id, p_mainWidget);
  };

  ZuMainWidgetServices::instance().isCommandAvailable = [](int p_id) {
    const ZuAppCommandServices& services = instance();
    if (p_id == Ids::NewDocumentFromImageFiles || p_id == Ids::NewDocumentFromScannedPages)
      return bool(services.execImagesToPDFDialog);
    if (p_id >= Ids::ImportPDFDocumentBase &&
        p_id < Ids::ImportPDFDocumentBase + Ids::ImportFormatCount)
      return bool(services.importDocument);
    if (p_id >= Ids::ExportPDFDocumentBase &&
        p_id < Ids::ExportPDFDocumentBase + Ids::ExportFormatCount)
      return bool(services.exportDocument);
    if (p_id == Ids::OpenSplitMergeTool)
      return bool(services.execSplitMergeTool);
    if (p_id == Ids::OpenFileSizeReduceTool)
      return bool(services.execFileSizeReduceTool);
    if (p_id == Ids::FontInspector)
      return bool(services.createFontInspector);
    if (p_id == Ids::ShowMagnifyWindow)
      return bool(ZuMainWidgetServices::instance().createMagnifyWindow);
    return true;
  };

  auto& parts = ZuPDFDocumentViewParts::instance();
  auto earlier = parts.createDocumentCommands;
  parts.createDocumentCommands = [earlier](ZuPDFDocumentView* p_view) {
    QList<ZuCommand*> commands = earlier ? earlier(p_view) : QList<ZuCommand*>();
    commands << new ZuSaveSnapshotInClipboardToFileCommand(p_view)
             << new ZuCreateBookmarkFromViewCommand(p_view) << new ZuTOCGenerateCommand(p_view)
             << new ZuTOCHeadlineTagCommand(p_view)
             << new ZuEditPlannedSecurityCommand(new PlannedSecurityContext(p_view));
    return commands;
  };

  ZuAppCommandServices& services = instance();
  if (!services.exportDocument)
    services.exportDocument = [](ZuPDFDocument* p_document, ZuPDFDocumentView* p_view, int p_format,
                                 ZuMainWidget* p_mainWidget) {
      ZuPDFConverterHelper helper;
      return helper.exportDocument(p_document, p_view, p_format, p_mainWidget);
    };
  if (!services.execImagesToPDFDialog)
    services.execImagesToPDFDialog = &ZuPDFImagesScansToPDFWidget::execDialog;
  if (!services.execFileSizeReduceTool)
    services.execFileSizeReduceTool = &ZuPDFFileSizeReducerWidget::execDialog;
  if (!services.execSplitMergeTool)
    services.execSplitMergeTool = &ZuPDFSplitterMergerWidget::execDialog;
  if (!services.importDocument)
    services.importDocument = [](int p_format, ZuMainWidget* p_mainWidget, bool p_hasPath,
                                 const QString& p_path) {
      ZuPDFConverterHelper helper;
      return helper.importDocument(p_format, p_mainWidget, p_hasPath, p_path);
    };
}
