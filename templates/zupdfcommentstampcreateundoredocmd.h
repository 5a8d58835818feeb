#pragma once

#include <QByteArray>
#include <QPointF>

#include "commands/undocmds/zupdfannotationcreateundoredocmds.h"

class ZuPDFStampTemplate;

// The placing of a stamp. It keeps the template's name, kind and bytes, so the template may
// change or go afterwards; redo draws it again (its dynamic texts show the time of the redo).
class ZuPDFCommentStampCreateUndoRedoCmd : public ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd {
 public:
  ZuPDFCommentStampCreateUndoRedoCmd(int p_pageIndex,
                                     int p_annotId,
                                     const QUuid& p_uuid,
                                     const QString& p_author,
                                     const QDateTime& p_date,
                                     const QPointF& p_point,
                                     const ZuPDFStampTemplate* p_template);
  qint64 memoryCost() const override;

 protected:
  Created createAnnotation(FPDF_DOCUMENT,
                           int,
                           const QUuid&,
                           const QString&,
                           const QDateTime&) override;

 private:
  QPointF m_point;
  QString m_templateName;
  int m_templateKind = 0;
  QByteArray m_templateData;
};
