/*
 * Holds what is needed to draw a placed stamp again after an undo. The constructor copies the
 * template's name, kind and serialised bytes; createAnnotation builds a temporary template from
 * them and has the stamp drawn at the stored point. No pointer to the template is kept.
 */
#include "templates/zupdfcommentstampcreateundoredocmd.h"

#include "model/zupdfpage.h"
#include "templates/zupdfstampappearance.h"
#include "templates/zupdfstamptemplate.h"

ZuPDFCommentStampCreateUndoRedoCmd::ZuPDFCommentStampCreateUndoRedoCmd(
    int p_pageIndex,
    int p_annotId,
    const QUuid& p_uuid,
    const QString& p_author,
    const QDateTime& p_date,
    const QPointF& p_point,
    const ZuPDFStampTemplate* p_template)
    : ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd(p_pageIndex,
                                                 p_annotId,
                                                 13,
                                                 -1,
                                                 p_uuid,
                                                 p_author,
                                                 p_date),
      m_point(p_point) {
  if (p_template) {
    m_templateName = p_template->name();
    m_templateKind = p_template->kind();
    m_templateData = p_template->toByteArray();
  }
}

qint64 ZuPDFCommentStampCreateUndoRedoCmd::memoryCost() const {
  // A QString keeps two bytes per character, hence the doubled name length. A name of 5 characters
  // with 1000 bytes of data adds 1000 + 10 + 32 = 1042.
  return ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::memoryCost() + m_templateData.size() +
         2 * m_templateName.size() + 32;
}

ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd::Created
ZuPDFCommentStampCreateUndoRedoCmd::createAnnotation(FPDF_DOCUMENT p_document,
                                                     int p_pageIndex,
                                                     const QUuid& p_uuid,
                                                     const QString& p_author,
                                                     const QDateTime& p_date) {
  ZuPDFStampTemplate stamp(m_templateName, m_templateKind);
  // A null template in the constructor leaves the bytes empty, and redo then creates nothing.
  if (m_templateData.isEmpty() || !stamp.fromByteArray(m_templateData))
    return {};
  // The stamp is drawn through page(), so that must be the page asked for.
  if (!page() || !p_document || page()->index() != p_pageIndex)
    return {};
  return {ZuPDFStampAppearance::createStampFromTemplate(page(), p_uuid, p_author, p_date, m_point,
                                                        &stamp),
          nullptr};
}
