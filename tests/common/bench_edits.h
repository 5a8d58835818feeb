#pragma once

// Edits the save benchmarks make before they save, the same in each.

#include <QSharedPointer>

#include <string>

#include "fpdf_annot.h"
#include "model/zuenginelock.h"
#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"

namespace benchutil {

// A note on the first page, as the note tool leaves one.
inline bool addComment(ZuPDFDocument* p_document) {
  QSharedPointer<ZuPDFPage> page = p_document->page(0);
  if (!page)
    return false;
  const ZuEngineLock locker;
  FPDF_ANNOTATION note = FPDFPage_CreateAnnot(page->handle(), FPDF_ANNOT_TEXT);
  if (!note)
    return false;
  const FS_RECTF rect{50, 80, 70, 60};
  FPDFAnnot_SetRect(note, &rect);
  const std::u16string text = u"One comment";
  FPDFAnnot_SetStringValue(note, "Contents", reinterpret_cast<FPDF_WIDESTRING>(text.c_str()));
  FPDFPage_CloseAnnot(note);
  p_document->setModified(true);
  return true;
}

}  // namespace benchutil
