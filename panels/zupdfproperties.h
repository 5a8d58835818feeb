// The holders of a selected bookmark (kind 1) and link (kind 2). They carry handles only;
// an empty holder has null handles, page count 0 and page index -1.

#pragma once

#include "fpdf_doc.h"
#include "fpdf_formfill.h"
#include "fpdfview.h"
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
  FPDF_BOOKMARK bookmark() const { return m_bookmark; }
  void setBookmark(FPDF_BOOKMARK p_bookmark) { m_bookmark = p_bookmark; }

 private:
  FPDF_DOCUMENT m_document;
  int m_pageCount;
  FPDF_FORMHANDLE m_formHandle;
  FPDF_BOOKMARK m_bookmark;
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
  FPDF_ZU_ANNOTATION annotation() const { return m_annotation; }
  void setAnnotation(FPDF_ZU_ANNOTATION p_annotation) { m_annotation = p_annotation; }
  int pageIndex() const { return m_pageIndex; }
  void setPageIndex(int p_index) { m_pageIndex = p_index; }
  FPDF_LINK link() const { return m_link; }
  void setLink(FPDF_LINK p_link) { m_link = p_link; }

 private:
  FPDF_DOCUMENT m_document;
  int m_pageCount;
  FPDF_FORMHANDLE m_formHandle;
  FPDF_ZU_ANNOTATION m_annotation;
  int m_pageIndex;
  FPDF_LINK m_link;
};
