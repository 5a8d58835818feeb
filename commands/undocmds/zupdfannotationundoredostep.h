#pragma once

#include "commands/undo/zuundoredocontext.h"

#include "fpdfview.h"
#include "model/zupdflibrary.h"

class ZuPDFDocument;
class ZuUndoRedoDocumentTarget;

// The start every annotation undo and redo step shares: the engine lock for the whole step,
// then the document view, its document and the engine document from the history context.
// ok() is false when any of them is missing; the step then changes nothing.
class ZuPDFAnnotationUndoRedoStep {
 public:
  explicit ZuPDFAnnotationUndoRedoStep(const ZuUndoRedoContext& p_context);

  bool ok() const { return m_document != nullptr; }
  ZuUndoRedoDocumentTarget* view() const { return m_view; }
  ZuPDFDocument* pdfDocument() const { return m_pdfDocument; }
  FPDF_DOCUMENT document() const { return m_document; }

 private:
  ZuEngineLock m_lock;
  ZuUndoRedoDocumentTarget* m_view = nullptr;
  ZuPDFDocument* m_pdfDocument = nullptr;
  FPDF_DOCUMENT m_document = nullptr;
};
