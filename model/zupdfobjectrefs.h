// References to annotations and outline items that rows of lists keep for as long as the row
// lives. A reference holds the object's memory, so it never comes to name another object the
// engine later puts at the same address; resolve() asks the document whether the object is
// still in place and gives null once it is gone (deleted, taken out by an undo, the document
// replaced or closed). Copies share one hold, which is let go under the engine lock; a
// document lets go of all holds of its own before it closes, and its references name nothing
// from then on.

#pragma once

#include <QMetaType>

#include <memory>

#include "fpdfview.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/annot/fpdf_zu_field.h"

class ZuPDFObjectHold;

namespace ZuPDFObjectRefs {
// Lets go of every hold on objects of |p_document|; called before it closes.
void forgetDocument(FPDF_DOCUMENT p_document);
}  // namespace ZuPDFObjectRefs

// An annotation on a page.
class ZuPDFAnnotationRef {
 public:
  ZuPDFAnnotationRef() = default;
  ZuPDFAnnotationRef(FPDF_DOCUMENT p_document, FPDF_ZU_ANNOTATION p_annotation, int p_pageIndex);

  // The annotation while it is still on its page of |p_document|; null otherwise.
  FPDF_ZU_ANNOTATION resolve(FPDF_DOCUMENT p_document) const;
  // Whether this names |p_annotation| on |p_pageIndex|; no engine call. A live handle never
  // equals a gone one: the gone one's memory is still held.
  bool refersTo(FPDF_ZU_ANNOTATION p_annotation, int p_pageIndex) const;
  // The held handle, unchecked: reading it is memory-safe, acting on it needs resolve().
  // Null once the document closed.
  FPDF_ZU_ANNOTATION heldHandle() const;
  int pageIndex() const { return m_pageIndex; }
  bool isNull() const { return !m_annotation; }

 private:
  std::shared_ptr<ZuPDFObjectHold> m_hold;
  FPDF_ZU_ANNOTATION m_annotation = nullptr;
  int m_pageIndex = -1;
};

// An item of the document's outline.
class ZuPDFBookmarkRef {
 public:
  ZuPDFBookmarkRef() = default;
  ZuPDFBookmarkRef(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark);

  // The item while it is in the outline of |p_document|; null otherwise.
  FPDF_BOOKMARK resolve(FPDF_DOCUMENT p_document) const;
  // The held handle, unchecked: reading it is memory-safe, acting on it needs resolve().
  // Null once the document closed.
  FPDF_BOOKMARK heldHandle() const;
  bool isNull() const { return !m_bookmark; }

 private:
  std::shared_ptr<ZuPDFObjectHold> m_hold;
  FPDF_BOOKMARK m_bookmark = nullptr;
};

// A form field's widget, compared by identity only: a held widget never equals a live one
// that took its place.
class ZuPDFFieldWidgetRef {
 public:
  ZuPDFFieldWidgetRef() = default;
  ZuPDFFieldWidgetRef(FPDF_DOCUMENT p_document, FPDF_ZU_ACROFORM_FIELD p_widget);
  // The widget while it is on page |p_pageIndex| of |p_document|; null otherwise.
  FPDF_ZU_ACROFORM_FIELD resolve(FPDF_DOCUMENT p_document, int p_pageIndex) const;
  // The held handle, unchecked: reading it is memory-safe, acting on it needs resolve().
  // Null once the document closed.
  FPDF_ZU_ACROFORM_FIELD heldHandle() const;

 private:
  std::shared_ptr<ZuPDFObjectHold> m_hold;
  FPDF_ZU_ACROFORM_FIELD m_widget = nullptr;
};

// Streamed as nothing: see the .cpp.
class QDataStream;
QDataStream& operator<<(QDataStream& p_stream, const ZuPDFBookmarkRef& p_ref);
QDataStream& operator>>(QDataStream& p_stream, ZuPDFBookmarkRef& p_ref);

Q_DECLARE_METATYPE(ZuPDFAnnotationRef)
Q_DECLARE_METATYPE(ZuPDFFieldWidgetRef)
Q_DECLARE_METATYPE(ZuPDFBookmarkRef)
