#pragma once

#include "pdf/annot/fpdf_zu_annot.h"

class QWidget;
class ZuChangeReport;
class ZuPDFDocument;

// What the annotation undo commands need of the document view that owns their history. The
// document view implements it and hands it out through the history's context.
class ZuUndoRedoDocumentTarget {
 public:
  virtual ~ZuUndoRedoDocumentTarget();

  // The view's PDF document; null when it shows none.
  virtual ZuPDFDocument* pdfDocument() const = 0;
  // Makes the hand tool the active tool.
  virtual void activateHandTool() = 0;
  // Makes tool |p_toolId| the active tool; nothing where the view has no tools.
  virtual void activateTool(int p_toolId) { (void)p_toolId; }
  // Forgets the hovered on-page object and the selection.
  virtual void clearHoveredAndSelection() = 0;
  // Marks the document modified as the report says and hands it to every listener.
  virtual void processChangeReport(const ZuChangeReport* p_report) = 0;
  virtual void updateViews(bool p_contentChanged, bool p_repaint) = 0;
  // The selected on-page object showing this annotation rebuilds itself from it.
  virtual void annotationChanged(int p_pageIndex, FPDF_ZU_ANNOTATION p_annotation) = 0;
  // The widget a progress window of a long undo or redo shows over (the active single view);
  // null for none.
  virtual QWidget* progressParent() const { return nullptr; }
};
