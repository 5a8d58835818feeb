/*
 * Resolves the view, its document and the engine handle in turn, stopping at the first that is
 * missing.
 */
#include "commands/undocmds/zupdfannotationundoredostep.h"

#include "commands/undocmds/zuundoredodocumenttarget.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"

ZuPDFAnnotationUndoRedoStep::ZuPDFAnnotationUndoRedoStep(const ZuUndoRedoContext& p_context) {
  m_view = p_context.documentTarget();
  if (!m_view)
    return;
  m_pdfDocument = m_view->pdfDocument();
  if (m_pdfDocument && m_pdfDocument->status() == ZuPDFDocument::Loaded)
    m_document = m_pdfDocument->handle();
  // Drops a document that isn't loaded, so pdfDocument() and document() are either both set or
  // both null; view() may still be set.
  if (!m_document)
    m_pdfDocument = nullptr;
}
