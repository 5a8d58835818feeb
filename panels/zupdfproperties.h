// The holders of a selected bookmark (kind 1) and link (kind 2). The object is held by a
// reference for as long as its page is open, so one removed meanwhile (deleted, taken out by
// an undo) reads as null and is never written through its old handle; an empty holder has
// null handles, page count 0 and page index -1.

#pragma once

#include "fpdf_doc.h"
#include "fpdf_formfill.h"
#include "fpdfview.h"
#include "model/zupdfobjectrefs.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "view/zupdfdocumentviewparts.h"

class ZuPDFBookmarkProperties : public ZuPDFProperties {
  Q_OBJECT

 public:
  ZuPDFBookmarkProperties(FPDF_DOCUMENT p_document = nullptr,
                          int p_pageCount = 0,
                          FPDF_FORMHANDLE p_formHandle = nullptr,
                          FPDF_BOOKMARK p_bookmark = nullptr);

  FPDF_DOCUMENT document() const { return m_document; }
  void setDocument(FPDF_DOCUMENT p_document) { m_document = p_document; }
  int pageCount() const { return m_pageCount; }
  void setPageCount(int p_count) { m_pageCount = p_count; }
  FPDF_FORMHANDLE formHandle() const { return m_formHandle; }
  void setFormHandle(FPDF_FORMHANDLE p_handle) { m_formHandle = p_handle; }
  // The bookmark while it is in the document's outline; null once it is gone.
  FPDF_BOOKMARK bookmark() const;
  // Held in the document set before.
  void setBookmark(FPDF_BOOKMARK p_bookmark);

 private:
  FPDF_DOCUMENT m_document;
  int m_pageCount;
  FPDF_FORMHANDLE m_formHandle;
  ZuPDFBookmarkRef m_bookmark;
};

class ZuPDFLinkProperties : public ZuPDFProperties {
  Q_OBJECT

 public:
  ZuPDFLinkProperties(FPDF_DOCUMENT p_document = nullptr,
                      int p_pageCount = 0,
                      FPDF_FORMHANDLE p_formHandle = nullptr,
                      FPDF_ZU_ANNOTATION p_annotation = nullptr,
                      int p_pageIndex = -1,
                      FPDF_LINK p_link = nullptr);

  FPDF_DOCUMENT document() const { return m_document; }
  void setDocument(FPDF_DOCUMENT p_document) { m_document = p_document; }
  int pageCount() const { return m_pageCount; }
  void setPageCount(int p_count) { m_pageCount = p_count; }
  FPDF_FORMHANDLE formHandle() const { return m_formHandle; }
  void setFormHandle(FPDF_FORMHANDLE p_handle) { m_formHandle = p_handle; }
  // The link annotation as it was given, unchecked: for finding its row again.
  FPDF_ZU_ANNOTATION annotation() const { return m_annotation.heldHandle(); }
  // Held in the document and on the page set before.
  void setAnnotation(FPDF_ZU_ANNOTATION p_annotation);
  int pageIndex() const { return m_pageIndex; }
  void setPageIndex(int p_index);
  // The link while its annotation is still on its page; null once it is gone.
  FPDF_LINK link() const;
  void setLink(FPDF_LINK p_link) { m_link = p_link; }

 private:
  FPDF_DOCUMENT m_document;
  int m_pageCount;
  FPDF_FORMHANDLE m_formHandle;
  ZuPDFAnnotationRef m_annotation;
  int m_pageIndex;
  FPDF_LINK m_link;
};
