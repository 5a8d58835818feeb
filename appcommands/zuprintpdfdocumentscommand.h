#pragma once

#include "appcommands/zuapplicationcommands.h"
#include "print/zupdfprintsettings.h"
#include "print/zupdfprintsource.h"

class ZuMainWidget;
class ZuPDFDocumentView;

// What printing reads of a document view: its document, the page its active single view
// shows and the form environment that draws the fields.
class ZuPDFDocumentViewPrintSource : public ZuPDFPrintSource {
 public:
  explicit ZuPDFDocumentViewPrintSource(ZuPDFDocumentView* p_view) : m_view(p_view) {}
  ZuPDFDocument* pdfDocument() const override;
  int actualPageNr() const override;
  const ZuPDFFormEnvironment* formEnvironment() const override;

 private:
  ZuPDFDocumentView* m_view;
};

// Prints a document view's document (700 the active view, 701 the view of the arguments):
// the print settings window, then the print job with its progress window, both modal.
class ZuPrintPDFDocumentsCommand : public ZuMainWidgetCommandBase {
  Q_OBJECT

 public:
  class Arguments : public ZuCommandArguments {
   public:
    ZuPDFDocumentView* view = nullptr;
    bool usePreset = false;
    ZuPDFPrintSettings preset;
    bool printImmediately = false;
  };

  ZuPrintPDFDocumentsCommand(ZuMainWidget* p_mainWidget, int p_variant);

 protected:
  int exec() override;
};
