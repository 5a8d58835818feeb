#include "model/zupdfobjectrefs.h"

#include <QDataStream>

#include "model/zupdflibrary.h"
#include "pdf/doc/fpdf_zu_bookmark.h"

// One hold of the layer, let go under the engine lock when the last copy goes.
class ZuPDFObjectHold {
 public:
  explicit ZuPDFObjectHold(FPDF_ZU_HOLD p_hold) : m_hold(p_hold) {}
  ~ZuPDFObjectHold() {
    const ZuEngineLock lock;
    FPDF_ZuReleaseHold(m_hold);
  }
  ZuPDFObjectHold(const ZuPDFObjectHold&) = delete;
  ZuPDFObjectHold& operator=(const ZuPDFObjectHold&) = delete;

 private:
  FPDF_ZU_HOLD m_hold;
};

ZuPDFAnnotationRef::ZuPDFAnnotationRef(FPDF_ZU_ANNOTATION p_annotation, int p_pageIndex)
    : m_pageIndex(p_pageIndex) {
  if (!p_annotation)
    return;
  const ZuEngineLock lock;
  if (FPDF_ZU_HOLD hold = FPDFAnnotDict_Hold(p_annotation)) {
    m_hold = std::make_shared<ZuPDFObjectHold>(hold);
    m_annotation = p_annotation;
  }
}

FPDF_ZU_ANNOTATION ZuPDFAnnotationRef::resolve(FPDF_DOCUMENT p_document) const {
  if (!m_annotation || !p_document || m_pageIndex < 0)
    return nullptr;
  const ZuEngineLock lock;
  return FPDFDoc_GetPageAnnotIndex(p_document, m_pageIndex, m_annotation) >= 0 ? m_annotation
                                                                               : nullptr;
}

bool ZuPDFAnnotationRef::refersTo(FPDF_ZU_ANNOTATION p_annotation, int p_pageIndex) const {
  return m_annotation && m_annotation == p_annotation && m_pageIndex == p_pageIndex;
}

// A list model copies its items through a stream when they are dragged; a hold can't cross
// one, so the copy names nothing and the list is filled from the outline again after a drop.
QDataStream& operator<<(QDataStream& p_stream, const ZuPDFBookmarkRef&) {
  return p_stream;
}
QDataStream& operator>>(QDataStream& p_stream, ZuPDFBookmarkRef& p_ref) {
  p_ref = ZuPDFBookmarkRef();
  return p_stream;
}

ZuPDFBookmarkRef::ZuPDFBookmarkRef(FPDF_BOOKMARK p_bookmark) {
  static const bool streamable =
      (qRegisterMetaTypeStreamOperators<ZuPDFBookmarkRef>("ZuPDFBookmarkRef"), true);
  Q_UNUSED(streamable);
  if (!p_bookmark)
    return;
  const ZuEngineLock lock;
  if (FPDF_ZU_HOLD hold = FPDFBookmark_Hold(p_bookmark)) {
    m_hold = std::make_shared<ZuPDFObjectHold>(hold);
    m_bookmark = p_bookmark;
  }
}

FPDF_BOOKMARK ZuPDFBookmarkRef::resolve(FPDF_DOCUMENT p_document) const {
  if (!m_bookmark || !p_document)
    return nullptr;
  const ZuEngineLock lock;
  return FPDFBookmark_IsInOutline(p_document, m_bookmark) ? m_bookmark : nullptr;
}

ZuPDFFieldWidgetRef::ZuPDFFieldWidgetRef(FPDF_ZU_ACROFORM_FIELD p_widget) {
  if (!p_widget)
    return;
  const ZuEngineLock lock;
  if (FPDF_ZU_HOLD hold = FPDFField_Hold(p_widget)) {
    m_hold = std::make_shared<ZuPDFObjectHold>(hold);
    m_widget = p_widget;
  }
}

FPDF_ZU_ACROFORM_FIELD ZuPDFFieldWidgetRef::resolve(FPDF_DOCUMENT p_document,
                                                    int p_pageIndex) const {
  if (!m_widget || !p_document || p_pageIndex < 0)
    return nullptr;
  const ZuEngineLock lock;
  return FPDFField_IsOnPage(p_document, p_pageIndex, m_widget) ? m_widget : nullptr;
}
