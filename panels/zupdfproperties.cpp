#include "panels/zupdfproperties.h"

ZuPDFBookmarkProperties::ZuPDFBookmarkProperties(FPDF_DOCUMENT p_document,
                                                 int p_pageCount,
                                                 FPDF_FORMHANDLE p_formHandle,
                                                 FPDF_BOOKMARK p_bookmark)
    : ZuPDFProperties(1),
      m_document(p_document),
      m_pageCount(p_pageCount),
      m_formHandle(p_formHandle),
      m_bookmark(p_bookmark) {}

ZuPDFLinkProperties::ZuPDFLinkProperties(FPDF_DOCUMENT p_document,
                                         int p_pageCount,
                                         FPDF_FORMHANDLE p_formHandle,
                                         FPDF_ZU_ANNOTATION p_annotation,
                                         int p_pageIndex,
                                         FPDF_LINK p_link)
    : ZuPDFProperties(2),
      m_document(p_document),
      m_pageCount(p_pageCount),
      m_formHandle(p_formHandle),
      m_annotation(p_annotation),
      m_pageIndex(p_pageIndex),
      m_link(p_link) {}
