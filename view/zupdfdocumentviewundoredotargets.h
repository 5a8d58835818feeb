#pragma once

#include <QPointer>

#include <memory>

#include "commands/undo/zuundoredocontext.h"
#include "commands/undocmds/zupdfacroformfieldundoredocmds.h"
#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "commands/undocmds/zuundoredodocumenttarget.h"

class ZuPDFDocumentView;

// The document view as its undo commands see it: the targets it hands out in the context of
// its history. The view owns it.
class ZuPDFDocumentViewUndoRedoTargets : public ZuUndoRedoTargets {
 public:
  explicit ZuPDFDocumentViewUndoRedoTargets(ZuPDFDocumentView* p_view);
  ~ZuPDFDocumentViewUndoRedoTargets() override;

  ZuUndoRedoDocumentTarget* documentTarget() override;
  std::unique_ptr<ZuPDFPageUndoRedoTarget> pageTarget() override;
  ZuPDFAcroFormFieldUndoRedoTarget* formFieldTarget() override;

 private:
  class DocumentTarget;
  class FormFieldTarget;

  std::unique_ptr<DocumentTarget> m_document;
  std::unique_ptr<FormFieldTarget> m_formField;
  ZuPDFDocumentView* m_view;
};

// The page commands' target over a document view, one for each run: the page change that
// prepareForPageChange begins on the document ends when it goes.
class ZuPDFDocumentViewPageUndoRedoTarget : public ZuPDFPageUndoRedoTarget {
 public:
  explicit ZuPDFDocumentViewPageUndoRedoTarget(ZuPDFDocumentView* p_view) : m_view(p_view) {}
  ~ZuPDFDocumentViewPageUndoRedoTarget() override;

  ZuPDFDocument* pdfDocument() const override;
  void prepareForPageChange() override;
  bool hasForm() const override;
  void applyDocumentWideText(const ZuPDFDocumentWideTextKindSet& p_kinds,
                             int p_first,
                             int p_last) override;
  void processChangeReport(const ZuChangeReport* p_report) override;
  void recreateFormFieldHandler() override;
  void relayoutViews() override;
  void updateViews(bool p_contentChanged, bool p_repaint) override;
  QWidget* dialogParent() const override;

 private:
  QPointer<ZuPDFDocumentView> m_view;
  QPointer<ZuPDFDocument> m_changing;
};
