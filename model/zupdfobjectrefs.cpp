/*
 * Keeps PDF objects in memory for list rows and tells whether they are still in place. A non-null
 * reference shares a ZuPDFObjectHold, which makeHold() creates and which enters itself in a static
 * table keyed by document. resolve() checks that hold first, then asks the engine about the
 * object. forgetDocument() must run before the document closes: it releases the document's holds
 * through the table, while the emptied hold objects live on until their last reference goes.
 */
#include "model/zupdfobjectrefs.h"

#include <QDataStream>
#include <QHash>
#include <QSet>

#include "model/zupdflibrary.h"
#include "pdf/doc/fpdf_zu_bookmark.h"

// One hold of the layer on an object of a document. The document lets go of every hold of its
// own before it closes (forgetDocument()): a dictionary kept past its document would, when it
// finally goes, touch the document it referred to. Touched under the engine lock.
class ZuPDFObjectHold {
 public:
  // Takes no lock of its own: makeHold() constructs it with the engine lock held, which guards the
  // table too.
  ZuPDFObjectHold(FPDF_DOCUMENT p_document, FPDF_ZU_HOLD p_hold)
      : m_document(p_document), m_hold(p_hold) {
    holds()[m_document].insert(this);
  }
  ~ZuPDFObjectHold() {
    const ZuEngineLock lock;
    // Null after releaseAll(): the engine's hold is already released, and operator[] here would
    // put an entry for the closed document back into the table.
    if (m_hold) {
      holds()[m_document].remove(this);
      FPDF_ZuReleaseHold(m_hold);
    }
  }
  ZuPDFObjectHold(const ZuPDFObjectHold&) = delete;
  ZuPDFObjectHold& operator=(const ZuPDFObjectHold&) = delete;

  // Whether the object is held, in |p_document|.
  bool holdsIn(FPDF_DOCUMENT p_document) const { return m_hold && m_document == p_document; }
  bool isHeld() const { return m_hold; }

  static void releaseAll(FPDF_DOCUMENT p_document) {
    const auto found = holds().find(p_document);
    if (found == holds().end())
      return;
    for (ZuPDFObjectHold* hold : qAsConst(found.value())) {
      FPDF_ZuReleaseHold(hold->m_hold);
      // Emptied so that the destructor doesn't release it twice, and so that holdsIn() stays false
      // even if a later document gets the same handle value.
      hold->m_hold = nullptr;
    }
    holds().erase(found);
  }

 private:
  static QHash<FPDF_DOCUMENT, QSet<ZuPDFObjectHold*>>& holds() {
    static QHash<FPDF_DOCUMENT, QSet<ZuPDFObjectHold*>> table;
    return table;
  }

  FPDF_DOCUMENT m_document;
  FPDF_ZU_HOLD m_hold;
};

namespace {

// |p_hold| is the engine function that takes a hold on this type of handle. A null document or
// handle, or no hold from the engine, gives a null pointer, and the reference built on it is null
// too.
template <typename Handle, typename Hold>
std::shared_ptr<ZuPDFObjectHold> makeHold(FPDF_DOCUMENT p_document, Handle p_handle, Hold p_hold) {
  if (!p_document || !p_handle)
    return nullptr;
  const ZuEngineLock lock;
  FPDF_ZU_HOLD hold = p_hold(p_handle);
  return hold ? std::make_shared<ZuPDFObjectHold>(p_document, hold) : nullptr;
}

}  // namespace

void ZuPDFObjectRefs::forgetDocument(FPDF_DOCUMENT p_document) {
  const ZuEngineLock lock;
  ZuPDFObjectHold::releaseAll(p_document);
}

// m_hold is declared before m_annotation, so it is ready when the handle's initialiser tests it;
// the declarations must keep that order.
ZuPDFAnnotationRef::ZuPDFAnnotationRef(FPDF_DOCUMENT p_document,
                                       FPDF_ZU_ANNOTATION p_annotation,
                                       int p_pageIndex)
    : m_hold(makeHold(p_document, p_annotation, FPDFAnnotDict_Hold)),
      m_annotation(m_hold ? p_annotation : nullptr),
      m_pageIndex(p_pageIndex) {}

FPDF_ZU_ANNOTATION ZuPDFAnnotationRef::resolve(FPDF_DOCUMENT p_document) const {
  if (!m_hold || !p_document || m_pageIndex < 0)
    return nullptr;
  const ZuEngineLock lock;
  // The hold is tested first, so the engine isn't asked about a handle already released with its
  // document. An annotation referenced on page 3 gives null once page 3 no longer lists it, even
  // if another page does.
  return m_hold->holdsIn(p_document) &&
                 FPDFDoc_GetPageAnnotIndex(p_document, m_pageIndex, m_annotation) >= 0
             ? m_annotation
             : nullptr;
}

bool ZuPDFAnnotationRef::refersTo(FPDF_ZU_ANNOTATION p_annotation, int p_pageIndex) const {
  if (!m_hold || m_annotation != p_annotation || m_pageIndex != p_pageIndex)
    return false;
  const ZuEngineLock lock;
  return m_hold->isHeld();
}

// A list model copies its items through a stream when they are dragged; a hold can't cross
// one, so the copy names nothing and the list is filled from the outline again after a drop.
QDataStream& operator<<(QDataStream& p_stream, const ZuPDFBookmarkRef&) {
  return p_stream;
}
QDataStream& operator>>(QDataStream& p_stream, ZuPDFBookmarkRef& p_ref) {
  // No bytes are read, matching the none written, so whatever follows in the stream is still read
  // from the right place.
  p_ref = ZuPDFBookmarkRef();
  return p_stream;
}

ZuPDFBookmarkRef::ZuPDFBookmarkRef(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark)
    : m_hold(makeHold(p_document, p_bookmark, FPDFBookmark_Hold)),
      m_bookmark(m_hold ? p_bookmark : nullptr) {
  // Runs once, when the first reference is built from a handle; the comma expression only gives
  // the static a value to hold.
  static const bool streamable =
      (qRegisterMetaTypeStreamOperators<ZuPDFBookmarkRef>("ZuPDFBookmarkRef"), true);
  Q_UNUSED(streamable);
}

FPDF_BOOKMARK ZuPDFBookmarkRef::resolve(FPDF_DOCUMENT p_document) const {
  if (!m_hold || !p_document)
    return nullptr;
  const ZuEngineLock lock;
  return m_hold->holdsIn(p_document) && FPDFBookmark_IsInOutline(p_document, m_bookmark)
             ? m_bookmark
             : nullptr;
}

FPDF_BOOKMARK ZuPDFBookmarkRef::heldHandle() const {
  if (!m_hold)
    return nullptr;
  const ZuEngineLock lock;
  return m_hold->isHeld() ? m_bookmark : nullptr;
}

ZuPDFFieldWidgetRef::ZuPDFFieldWidgetRef(FPDF_DOCUMENT p_document, FPDF_ZU_ACROFORM_FIELD p_widget)
    : m_hold(makeHold(p_document, p_widget, FPDFField_Hold)),
      m_widget(m_hold ? p_widget : nullptr) {}

FPDF_ZU_ACROFORM_FIELD ZuPDFFieldWidgetRef::resolve(FPDF_DOCUMENT p_document,
                                                    int p_pageIndex) const {
  if (!m_hold || !p_document || p_pageIndex < 0)
    return nullptr;
  const ZuEngineLock lock;
  return m_hold->holdsIn(p_document) && FPDFField_IsOnPage(p_document, p_pageIndex, m_widget)
             ? m_widget
             : nullptr;
}

FPDF_ZU_ACROFORM_FIELD ZuPDFFieldWidgetRef::heldHandle() const {
  if (!m_hold)
    return nullptr;
  const ZuEngineLock lock;
  return m_hold->isHeld() ? m_widget : nullptr;
}

// Leaves out the page test: an annotation deleted from its page still gives its handle here, while
// resolve() gives null.
FPDF_ZU_ANNOTATION ZuPDFAnnotationRef::heldHandle() const {
  if (!m_hold)
    return nullptr;
  const ZuEngineLock lock;
  return m_hold->isHeld() ? m_annotation : nullptr;
}
