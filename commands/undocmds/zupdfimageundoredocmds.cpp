#include "commands/undocmds/zupdfimageundoredocmds.h"

#include <QMutexLocker>

#include "commands/undocmds/zuundoredodocumenttarget.h"
#include "fpdf_edit.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "pdf/doc/fpdf_zu_image.h"

ZuPDFPageObjectIdMarking ZuPDFImageIdMarking() {
  return ZuPDFPageObjectIdMarking(QStringLiteral("XXZUPDF_Img"), QStringLiteral("ImgId"), FPDF_PAGEOBJ_IMAGE);
}

ZuPDFImageCreateUndoRedoCmd::~ZuPDFImageCreateUndoRedoCmd() {
  QMutexLocker lock(ZuPDFLibrary::instance()->mutex());
  for (Entry& entry : m_entries)
    if (entry.detached)
      FPDFPageObj_Destroy(entry.detached);
}

void ZuPDFImageCreateUndoRedoCmd::addImage(int p_pageIndex, int p_imageId, const QTransform& p_placement) {
  Entry entry;
  entry.pageIndex = p_pageIndex;
  entry.imageId = p_imageId;
  entry.placement = p_placement;
  m_entries.append(entry);
}

void ZuPDFImageCreateUndoRedoCmd::undo(QVariantHash& p_context) {
  ZuUndoRedoDocumentTarget* target = ZuUndoRedoDocumentTargetFromContext(p_context);
  ZuPDFDocument* document = target ? target->pdfDocument() : nullptr;
  if (!document || !document->handle())
    return;
  target->clearHoveredAndSelection();
  const ZuPDFPageObjectIdMarking marking = ZuPDFImageIdMarking();
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1), ZuReportChangeDeleted,
                        ZuReportCategoryPageObject);
  QList<QSharedPointer<ZuPDFPage>> touched;
  {
    QMutexLocker lock(ZuPDFLibrary::instance()->mutex());
    for (Entry& entry : m_entries) {
      if (entry.detached)
        continue;
      QSharedPointer<ZuPDFPage> page = document->page(entry.pageIndex);
      if (!page || !page->handle())
        continue;
      FPDF_PAGEOBJECTHOLDER holder = nullptr;
      FPDF_PAGEOBJECT image = marking.findById(page->handle(), entry.imageId, &holder);
      if (!image)
        continue;
      report.addEntity(new ZuFPDFPageObjectReportEntity(image, quint64(quintptr(holder)), entry.pageIndex));
      QVector<FPDF_PAGE> pages;
      document->loadedPageHandles(pages);
      FPDFImageObj_ResetPageCaches(pages.data(), pages.size(), image);
      if (!FPDFPage_RemoveObjectFromHolder(page->handle(), holder, image))
        continue;
      entry.detached = image;
      FPDFPage_GenerateHolderContent(page->handle(), holder, true);
      touched.append(page);
    }
  }
  target->processChangeReport(&report);
  target->updateViews(true, false);
}

void ZuPDFImageCreateUndoRedoCmd::redo(QVariantHash& p_context) {
  ZuUndoRedoDocumentTarget* target = ZuUndoRedoDocumentTargetFromContext(p_context);
  ZuPDFDocument* document = target ? target->pdfDocument() : nullptr;
  if (!document || !document->handle())
    return;
  const ZuPDFPageObjectIdMarking marking = ZuPDFImageIdMarking();
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1), ZuReportChangeNew,
                        ZuReportCategoryPageObject);
  // The pages stay open until the report naming their objects has gone out.
  QList<QSharedPointer<ZuPDFPage>> touched;
  {
    QMutexLocker lock(ZuPDFLibrary::instance()->mutex());
    for (Entry& entry : m_entries) {
      if (!entry.detached)
        continue;
      QSharedPointer<ZuPDFPage> page = document->page(entry.pageIndex);
      if (!page || !page->handle())
        continue;
      const QTransform& t = entry.placement;
      FPDFImageObj_SetMatrix(entry.detached, t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy());
      FPDF_PAGEOBJECT image = entry.detached;
      entry.detached = nullptr;
      FPDFPage_InsertObject(page->handle(), image, false);
      marking.assignId(document->handle(), page->handle(), image, true, entry.imageId);
      FPDFPage_GenerateContent(page->handle(), true);
      touched.append(page);
      report.addEntity(new ZuFPDFPageObjectReportEntity(image, quint64(quintptr(page->handle())), entry.pageIndex));
    }
  }
  target->processChangeReport(&report);
  target->updateViews(true, false);
}

void ZuPDFImageTransformUndoRedoCmd::addTransform(int p_pageIndex, int p_imageId, const QTransform& p_before,
                                                  const QTransform& p_after) {
  m_entries.append(Entry{p_pageIndex, p_imageId, p_before, p_after});
}

void ZuPDFImageTransformUndoRedoCmd::apply(QVariantHash& p_context, bool p_undo) {
  ZuUndoRedoDocumentTarget* target = ZuUndoRedoDocumentTargetFromContext(p_context);
  ZuPDFDocument* document = target ? target->pdfDocument() : nullptr;
  if (!document || !document->handle())
    return;
  const ZuPDFPageObjectIdMarking marking = ZuPDFImageIdMarking();
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1), ZuReportChangeChanged,
                        ZuReportCategoryPageObject);
  // The pages stay open until the report naming their objects has gone out.
  QList<QSharedPointer<ZuPDFPage>> touched;
  {
    QMutexLocker lock(ZuPDFLibrary::instance()->mutex());
    for (const Entry& entry : m_entries) {
      QSharedPointer<ZuPDFPage> page = document->page(entry.pageIndex);
      if (!page || !page->handle())
        continue;
      FPDF_PAGEOBJECTHOLDER holder = nullptr;
      FPDF_PAGEOBJECT image = marking.findById(page->handle(), entry.imageId, &holder);
      if (!image)
        continue;
      const QTransform& t = p_undo ? entry.before : entry.after;
      FPDFImageObj_SetMatrix(image, t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy());
      FPDFPage_GenerateHolderContent(page->handle(), holder, true);
      touched.append(page);
      report.addEntity(new ZuFPDFPageObjectReportEntity(image, quint64(quintptr(holder)), entry.pageIndex));
    }
  }
  target->processChangeReport(&report);
  target->updateViews(true, false);
}
