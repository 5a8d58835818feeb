#pragma once

#include <QPointer>

#include "commands/undocmds/zupdfpageundoredotarget.h"

class ZuPDFDocumentView;

// The page undo commands' target over a document view.
class ZuPDFViewPageUndoRedoTarget : public ZuPDFPageUndoRedoTarget {
 public:
  explicit ZuPDFViewPageUndoRedoTarget(ZuPDFDocumentView* p_view) : m_view(p_view) {}
  // The page change ends with the command's run, which holds its target until then.
  ~ZuPDFViewPageUndoRedoTarget() override;

  ZuPDFDocument* pdfDocument() const override;
  void prepareForPageChange() override;
  bool hasForm() const override;
  void applyDocumentWideText(const QSet<int>& p_kinds, int p_first, int p_last) override;
  void processChangeReport(const ZuChangeReport* p_report) override;
  void recreateFormFieldHandler() override;
  void relayoutViews() override;
  void updateViews(bool p_contentChanged, bool p_repaint) override;
  QWidget* dialogParent() const override;

  // Document views live now, so that a "docView" entry resolves only to one of them.
  static void registerView(ZuPDFDocumentView* p_view);
  static std::unique_ptr<ZuPDFPageUndoRedoTarget> resolve(qulonglong p_docView);

 private:
  QPointer<ZuPDFDocumentView> m_view;
  QPointer<ZuPDFDocument> m_changing;
};
