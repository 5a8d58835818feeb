// ID markings: small integer ids written into the document so that annotations, outline
// items and page objects can be found again by document, page and id after pages were
// closed, objects removed and restored, or content regenerated. Markings are value
// objects made for one use; every operation takes the engine lock.

#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "fpdf_doc.h"
#include "fpdfview.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/doc/fpdf_zu_edit.h"

// Ids in annotation dictionaries: XXZUPDF_Marks / <dictionary name> / <id key>.
class ZuPDFAnnotationIdMarking {
 public:
  ZuPDFAnnotationIdMarking(const QString& p_dictionaryName,
                           const QString& p_idKey,
                           int p_subtypeFilter,
                           bool p_dependentsOnly,
                           bool p_excludeReplies,
                           bool p_excludeGroupMembers,
                           bool p_excludeStates,
                           bool p_excludePopups);
  // Handed around by value; with virtual functions its destructor is virtual too, so a
  // marking of a derived kind (form fields) is destroyed whole however it is held.
  ZuPDFAnnotationIdMarking(const ZuPDFAnnotationIdMarking&) = default;
  ZuPDFAnnotationIdMarking& operator=(const ZuPDFAnnotationIdMarking&) = default;
  virtual ~ZuPDFAnnotationIdMarking() = default;

  // Annotations of the subtype (-1 any) that depend on no other.
  static ZuPDFAnnotationIdMarking topLevel(int p_subtype);
  // Every annotation of the subtype (-1 any).
  static ZuPDFAnnotationIdMarking any(int p_subtype);
  static ZuPDFAnnotationIdMarking popups();
  // Text annotations that carry a review or marked state.
  static ZuPDFAnnotationIdMarking stateReplies();
  // Text annotations that are replies.
  static ZuPDFAnnotationIdMarking responses();

  // True makes findById() give up at once.
  virtual bool isMarkingUnavailable(FPDF_DOCUMENT p_document, int p_pageIndex) const;
  // True skips one candidate of findById().
  virtual bool isAnnotationExcluded(FPDF_DOCUMENT p_document,
                                    int p_pageIndex,
                                    FPDF_ZU_ANNOTATION p_annotation) const;

  // Gives the annotation an id: an existing one stays unless |p_useGivenId| asks for
  // another; without one the given or a fresh id is written. True when it carries an id.
  bool assignId(FPDF_DOCUMENT p_document,
                int p_pageIndex,
                FPDF_ZU_ANNOTATION p_annotation,
                bool p_useGivenId,
                int p_id) const;
  // The first annotation of the page that passes the filters and carries |p_id|.
  FPDF_ZU_ANNOTATION findById(FPDF_DOCUMENT p_document, int p_pageIndex, int p_id) const;
  // The id, -1 when unmarked; the filters play no part.
  int idOf(FPDF_ZU_ANNOTATION p_annotation) const;
  // A fresh id for the page, never handed out before while the document is open; -1 for a
  // page without annotations.
  int nextFreeId(FPDF_DOCUMENT p_document, int p_pageIndex) const;
  // Drops the remembered ids of the document.
  static void forgetDocument(FPDF_DOCUMENT p_document);

  QByteArray dictionaryName() const { return m_dictionaryName; }
  QByteArray idKey() const { return m_idKey; }
  int subtypeFilter() const { return m_subtypeFilter; }
  bool dependentsOnly() const { return m_dependentsOnly; }
  bool excludeReplies() const { return m_excludeReplies; }
  bool excludeGroupMembers() const { return m_excludeGroupMembers; }
  bool excludeStates() const { return m_excludeStates; }
  bool excludePopups() const { return m_excludePopups; }

 private:
  bool passesFilters(FPDF_ZU_ANNOTATION p_annotation) const;

  QByteArray m_dictionaryName;
  QByteArray m_idKey;
  int m_subtypeFilter = -1;
  bool m_dependentsOnly = false;
  bool m_excludeReplies = false;
  bool m_excludeGroupMembers = false;
  bool m_excludeStates = false;
  bool m_excludePopups = false;
};

// Ids in outline items: XXZUPDF_Marks / XXZUPDF_Bookmark / BookmarkId.
class ZuPDFBookmarkIdMarking {
 public:
  ZuPDFBookmarkIdMarking();

  bool assignId(FPDF_DOCUMENT p_document,
                FPDF_BOOKMARK p_bookmark,
                bool p_useGivenId,
                int p_id) const;
  // Breadth first over the whole outline: a shallower item wins a tie.
  FPDF_BOOKMARK findById(FPDF_DOCUMENT p_document, int p_id) const;
  int idOf(FPDF_BOOKMARK p_bookmark) const;
  // A fresh id for the document; 0 for an outline without marked items.
  int nextFreeId(FPDF_DOCUMENT p_document) const;
  static void forgetDocument(FPDF_DOCUMENT p_document);

 private:
  QByteArray m_dictionaryName;
  QByteArray m_idKey;
};

// Where a page object lies: its holder (the page itself at top level) and, inside a form
// XObject, the form object and its holder.
struct ZuPDFPageObjectLocation {
  FPDF_PAGEOBJECT object = nullptr;
  int type = -1;
  FPDF_PAGE page = nullptr;
  FPDF_PAGEOBJECTHOLDER holder = nullptr;
  FPDF_PAGEOBJECT formObject = nullptr;
  FPDF_PAGEOBJECTHOLDER formHolder = nullptr;
};

// Calls |p_visit| for every object of the page, depth first, entering a form XObject after
// the form object's own visit; stops at the first visit that returns true (and returns true).
bool ZuPDFWalkPageObjects(FPDF_PAGE p_page,
                          const std::function<bool(const ZuPDFPageObjectLocation&)>& p_visit);

// Ids in content marks of page objects: the mark's tag and an integer parameter.
class ZuPDFPageObjectIdMarking {
 public:
  // |p_objectKind|: the page-object type that can match (FPDF_PAGEOBJ_*), -1 any.
  ZuPDFPageObjectIdMarking(const QString& p_markName, const QString& p_idKey, int p_objectKind);

  // Form XObjects: XXZUPDF_XForm / XFormId.
  static ZuPDFPageObjectIdMarking forXForms();

  bool assignId(FPDF_DOCUMENT p_document,
                FPDF_PAGE p_page,
                FPDF_PAGEOBJECT p_object,
                bool p_useGivenId,
                int p_id) const;
  // The first matching object, depth first through form XObjects, and its holder.
  FPDF_PAGEOBJECT findById(FPDF_PAGE p_page,
                           int p_id,
                           FPDF_PAGEOBJECTHOLDER* p_holder = nullptr) const;
  ZuPDFPageObjectLocation findWithLocation(FPDF_PAGE p_page, int p_id) const;
  int idOf(FPDF_PAGEOBJECT p_object) const;
  bool isMarked(FPDF_PAGEOBJECT p_object) const;
  // A fresh id for the page; 0 when nothing is marked, -1 without a page.
  int nextFreeId(FPDF_DOCUMENT p_document, FPDF_PAGE p_page) const;
  static void forgetDocument(FPDF_DOCUMENT p_document);

 private:
  QByteArray m_markName;
  QByteArray m_idKey;
  int m_objectKind = -1;
};
