/*
 * Builds and resolves the references behind the two holders. A setter makes its reference from the
 * document, and for a link also the page, stored at that moment, so those come first; a getter
 * resolves it anew on each call, so its result can turn null between calls.
 */
#include "panels/zupdfproperties.h"

ZuPDFBookmarkProperties::ZuPDFBookmarkProperties(FPDF_DOCUMENT p_document,
                                                 int p_pageCount,
                                                 FPDF_FORMHANDLE p_formHandle,
                                                 FPDF_BOOKMARK p_bookmark)
    : ZuPDFProperties(1),
      m_document(p_document),
      m_pageCount(p_pageCount),
      m_formHandle(p_formHandle) {
  setBookmark(p_bookmark);
}

FPDF_BOOKMARK ZuPDFBookmarkProperties::bookmark() const {
  return m_bookmark.resolve(m_document);
}

void ZuPDFBookmarkProperties::setBookmark(FPDF_BOOKMARK p_bookmark) {
  // Without a document or bookmark the reference is emptied, dropping the previous one.
  m_bookmark =
      p_bookmark && m_document ? ZuPDFBookmarkRef(m_document, p_bookmark) : ZuPDFBookmarkRef();
}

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
      m_pageIndex(p_pageIndex),
      m_link(p_link) {
  // Runs in the body because m_annotation is declared before m_pageIndex: in the initializer list
  // it would read the index before it is set.
  setAnnotation(p_annotation);
}

void ZuPDFLinkProperties::setAnnotation(FPDF_ZU_ANNOTATION p_annotation) {
  m_annotation = p_annotation && m_document
                     ? ZuPDFAnnotationRef(m_document, p_annotation, m_pageIndex)
                     : ZuPDFAnnotationRef();
}

void ZuPDFLinkProperties::setPageIndex(int p_index) {
  // Stored first, as setAnnotation reads it: going from page 3 to 5 rebuilds the reference for 5.
  m_pageIndex = p_index;
  // The reference names the annotation on its page.
  if (FPDF_ZU_ANNOTATION annotation = m_annotation.heldHandle())
    setAnnotation(annotation);
}

// setAnnotation leaves m_link alone, so a change of object needs setLink too.
FPDF_LINK ZuPDFLinkProperties::link() const {
  // The link is the annotation's own dictionary: it lives no longer than the annotation.
  return m_link && m_annotation.resolve(m_document) ? m_link : nullptr;
}
