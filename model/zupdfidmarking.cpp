/*
 * Gives annotations, outline items and page objects lasting integer ids, stored in the PDF itself
 * as a marking dictionary or a content mark, and finds them again by id. The three classes share
 * one path: assignId() runs assignRule(), which keeps, replaces or creates the id, and takes a
 * fresh one from nextFreeId(). That scans the stored ids and lets handOut() compare the largest
 * with a static table of the last id given per key. Ids are 0 or more, and -1 stands for none. The
 * tables are keyed by engine handles, so forgetDocument() has to drop a document's entries once
 * its handle is no longer used.
 */
#include "model/zupdfidmarking.h"

#include <QQueue>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

#include "fpdf_edit.h"
#include "model/zupdfannotationroles_p.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot_marks.h"

namespace {

using AnnotKey = std::tuple<FPDF_DOCUMENT, int, QByteArray, QByteArray>;
using PageObjectKey = std::tuple<FPDF_DOCUMENT, FPDF_PAGE, QByteArray, QByteArray>;

// The last id handed out per key; touched under the engine lock.
std::map<AnnotKey, int>& annotTable() {
  // The key holds the page index, so ids are counted for each page apart, and the dictionary name
  // and id key, so markings stored under other names have their own count.
  static std::map<AnnotKey, int> table;
  return table;
}

std::map<FPDF_DOCUMENT, int>& bookmarkTable() {
  static std::map<FPDF_DOCUMENT, int> table;
  return table;
}

std::map<PageObjectKey, int>& pageObjectTable() {
  static std::map<PageObjectKey, int> table;
  return table;
}

// For tables whose key is a tuple with the document first. erase() returns the next entry, so the
// loop steps on by itself only when it keeps one.
template <typename Map>
void forget(Map& p_table, FPDF_DOCUMENT p_document) {
  for (auto it = p_table.begin(); it != p_table.end();) {
    if (std::get<0>(it->first) == p_document)
      it = p_table.erase(it);
    else
      ++it;
  }
}

// Hands out max(largest stored, last handed out) + 1 and remembers it.
template <typename Map, typename Key>
int handOut(Map& p_table, const Key& p_key, int p_largestStored) {
  auto it = p_table.find(p_key);
  // With 4 the largest stored and 7 handed out last, the result is 8: the holder of 7 may be
  // deleted by now, and its id is not given to another. With nothing stored and no entry both are
  // -1, and the first id is 0.
  const int last = it == p_table.end() ? -1 : it->second;
  const int id = std::max(p_largestStored, last) + 1;
  p_table[p_key] = id;
  return id;
}

// The id stored in a marking dictionary, -1 when none of 0 or more.
int idInDict(FPDF_DICTIONARY p_dict, const QByteArray& p_key) {
  // A missing dictionary, a missing entry and a negative number all read as unmarked, so
  // assignRule() writes a new id over a negative one.
  int id = -1;
  if (!p_dict || !FPDFDict_GetIntegerValue(p_dict, p_key.constData(), &id) || id < 0)
    return -1;
  return id;
}

// An outline item handle is its dictionary, as an annotation handle is.
FPDF_ZU_ANNOTATION bookmarkDict(FPDF_BOOKMARK p_bookmark) {
  return reinterpret_cast<FPDF_ZU_ANNOTATION>(p_bookmark);
}

// Shared rule of the three assignId operations. |p_get| and |p_create| give the marking
// dictionary or mark, |p_read| its id (-1 none), |p_write| stores an id, |p_fresh| makes one.
template <typename Get, typename Create, typename Read, typename Write, typename Fresh>
bool assignRule(bool p_useGivenId,
                int p_id,
                Get p_get,
                Create p_create,
                Read p_read,
                Write p_write,
                Fresh p_fresh) {
  // Checked before the holder is fetched or created, so a refused id leaves no empty mark behind.
  if (p_useGivenId && p_id < 0)
    return false;
  auto holder = p_get();
  if (!holder)
    holder = p_create();
  if (!holder)
    return false;
  // An item holding 5 keeps it when no id is given or when 5 is given, both without a write; a
  // given 9 replaces it. An unmarked item takes the given id, else a fresh one. A given id does
  // not enter the tables, but the next scan finds it stored in the document.
  const int current = p_read(holder);
  int id = -1;
  if (current >= 0) {
    if (!p_useGivenId || p_id == current)
      return true;
    id = p_id;
  } else {
    id = p_useGivenId ? p_id : p_fresh();
  }
  // |p_fresh| answers -1 when it can make no id, for instance on a page without annotations.
  if (id < 0)
    return false;
  return p_write(holder, id);
}

// Calls |p_visit| for every object of the page, depth first, entering form XObjects after
// their own visit; stops when it returns true.
bool walkObjects(FPDF_PAGE p_page,
                 const std::function<bool(const ZuPDFPageObjectLocation&)>& p_visit) {
  std::function<bool(FPDF_PAGEOBJECTHOLDER, FPDF_PAGEOBJECT, FPDF_PAGEOBJECTHOLDER, int)> walk =
      [&](FPDF_PAGEOBJECTHOLDER p_holder, FPDF_PAGEOBJECT p_form,
          FPDF_PAGEOBJECTHOLDER p_formHolder, int p_depth) -> bool {
    // A null |p_form| means the top level, where the objects come from the page itself.
    const int count = p_form ? FPDFFormObj_CountObjects(p_form) : FPDFPage_CountObjects(p_page);
    for (int i = 0; i < count; ++i) {
      FPDF_PAGEOBJECT object = p_form ? FPDFFormObj_GetObject(p_form, static_cast<unsigned long>(i))
                                      : FPDFPage_GetObject(p_page, i);
      if (!object)
        continue;
      // For an object X inside form A on the page, |holder| is A's content, |formObject| is A and
      // |formHolder| is the page, which holds A. For an object directly on the page the last two
      // are null.
      ZuPDFPageObjectLocation location;
      location.object = object;
      location.type = FPDFPageObj_GetType(object);
      location.page = p_page;
      location.holder = p_holder;
      location.formObject = p_form;
      location.formHolder = p_formHolder;
      if (p_visit(location))
        return true;
      // Form XObjects that contain themselves end at a fixed depth.
      if (location.type == FPDF_PAGEOBJ_FORM && p_depth < 64 &&
          walk(FPDFFormObj_GetHolder(object), object, p_holder, p_depth + 1)) {
        // Passes the stop up through each enclosing level, so no further object is visited.
        return true;
      }
    }
    return false;
  };
  // The page is the outermost holder at depth 0. Forms at depths 0 to 63 are entered, so objects
  // at depth 64 are still visited but their contents are not.
  return walk(reinterpret_cast<FPDF_PAGEOBJECTHOLDER>(p_page), nullptr, nullptr, 0);
}

}  // namespace

// True only when |p_visit| stopped the walk; a null page and a walk that ran to its end both give
// false. The engine lock is held during the visits, so a slow visitor holds up other users of the
// engine.
bool ZuPDFWalkPageObjects(FPDF_PAGE p_page,
                          const std::function<bool(const ZuPDFPageObjectLocation&)>& p_visit) {
  if (!p_page)
    return false;
  const ZuEngineLock locker;
  return walkObjects(p_page, p_visit);
}

// Annotations -------------------------------------------------------------------------------

ZuPDFAnnotationIdMarking::ZuPDFAnnotationIdMarking(const QString& p_dictionaryName,
                                                   const QString& p_idKey,
                                                   int p_subtypeFilter,
                                                   bool p_dependentsOnly,
                                                   bool p_excludeReplies,
                                                   bool p_excludeGroupMembers,
                                                   bool p_excludeStates,
                                                   bool p_excludePopups)
    : m_dictionaryName(p_dictionaryName.toUtf8()),
      m_idKey(p_idKey.toUtf8()),
      m_subtypeFilter(p_subtypeFilter),
      m_dependentsOnly(p_dependentsOnly),
      m_excludeReplies(p_excludeReplies),
      m_excludeGroupMembers(p_excludeGroupMembers),
      m_excludeStates(p_excludeStates),
      m_excludePopups(p_excludePopups) {}

// Leaves out replies, group members, states and popups. A negative |p_subtype| takes annotations
// of every subtype. The five factories here use the same dictionary and key, so an id read through
// one of them is the same through the others.
ZuPDFAnnotationIdMarking ZuPDFAnnotationIdMarking::topLevel(int p_subtype) {
  return ZuPDFAnnotationIdMarking(QStringLiteral("XXZUPDF_Annot"), QStringLiteral("AnnotId"),
                                  p_subtype, false, true, true, true, true);
}

ZuPDFAnnotationIdMarking ZuPDFAnnotationIdMarking::any(int p_subtype) {
  return ZuPDFAnnotationIdMarking(QStringLiteral("XXZUPDF_Annot"), QStringLiteral("AnnotId"),
                                  p_subtype, false, false, false, false, false);
}

// Dependents only, with the other three roles excluded, leaves just the popups.
ZuPDFAnnotationIdMarking ZuPDFAnnotationIdMarking::popups() {
  return ZuPDFAnnotationIdMarking(QStringLiteral("XXZUPDF_Annot"), QStringLiteral("AnnotId"),
                                  ZuPDFAnnotationRoles::Popup, true, true, true, true, false);
}

// Keeps text annotations that isState() accepts and that none of the other three role tests match.
ZuPDFAnnotationIdMarking ZuPDFAnnotationIdMarking::stateReplies() {
  return ZuPDFAnnotationIdMarking(QStringLiteral("XXZUPDF_Annot"), QStringLiteral("AnnotId"),
                                  ZuPDFAnnotationRoles::Text, true, true, true, false, true);
}

// Keeps text annotations that are replies and nothing else: one that is also a state or a group
// member is excluded.
ZuPDFAnnotationIdMarking ZuPDFAnnotationIdMarking::responses() {
  return ZuPDFAnnotationIdMarking(QStringLiteral("XXZUPDF_Annot"), QStringLiteral("AnnotId"),
                                  ZuPDFAnnotationRoles::Text, true, false, true, true, true);
}

// findById() asks this once before its scan; true would make it return null at once.
bool ZuPDFAnnotationIdMarking::isMarkingUnavailable(FPDF_DOCUMENT, int) const {
  return false;
}

// findById() asks this for each annotation that passed the filters; true would make it skip that
// one.
bool ZuPDFAnnotationIdMarking::isAnnotationExcluded(FPDF_DOCUMENT, int, FPDF_ZU_ANNOTATION) const {
  return false;
}

// The filters play no part here, so an annotation can be marked that findById() of the same
// marking passes over. |p_pageIndex| has to be the annotation's own page, because a fresh id is
// counted there.
bool ZuPDFAnnotationIdMarking::assignId(FPDF_DOCUMENT p_document,
                                        int p_pageIndex,
                                        FPDF_ZU_ANNOTATION p_annotation,
                                        bool p_useGivenId,
                                        int p_id) const {
  if (!p_document || !p_annotation || p_pageIndex < 0)
    return false;
  // nextFreeId() and idOf() take the lock again further down on the same thread, so the engine
  // lock has to allow nesting.
  const ZuEngineLock locker;
  const char* name = m_dictionaryName.constData();
  return assignRule(
      p_useGivenId, p_id, [&] { return FPDFAnnotDict_GetIdMarkByName(p_annotation, name); },
      [&] { return FPDFAnnotDict_GetOrCreateIdMarkByName(p_annotation, name); },
      [&](FPDF_DICTIONARY p_dict) { return idInDict(p_dict, m_idKey); },
      [&](FPDF_DICTIONARY p_dict, int p_value) {
        return !!FPDFDict_SetIntegerValue(p_dict, m_idKey.constData(), p_value);
      },
      [&] { return nextFreeId(p_document, p_pageIndex); });
}

bool ZuPDFAnnotationIdMarking::passesFilters(FPDF_ZU_ANNOTATION p_annotation) const {
  using namespace ZuPDFAnnotationRoles;
  // A negative filter accepts every subtype.
  if (m_subtypeFilter >= 0 && FPDFAnnotDict_GetSubtype(p_annotation) != m_subtypeFilter)
    return false;
  const bool reply = isReply(p_annotation);
  const bool member = isGroupMember(p_annotation);
  const bool state = isState(p_annotation);
  const bool popup = isPopup(p_annotation);
  // An exclusion wins over |m_dependentsOnly|: an annotation that is both a reply and a state
  // fails in responses() because of its state. With |m_dependentsOnly| off, whatever is not
  // excluded passes, including annotations without any of the four roles.
  if ((m_excludeReplies && reply) || (m_excludeGroupMembers && member) ||
      (m_excludeStates && state) || (m_excludePopups && popup)) {
    return false;
  }
  return !m_dependentsOnly || reply || member || state || popup;
}

// When two annotations of the page hold the same id, the first in page order that passes the
// filters is returned.
FPDF_ZU_ANNOTATION ZuPDFAnnotationIdMarking::findById(FPDF_DOCUMENT p_document,
                                                      int p_pageIndex,
                                                      int p_id) const {
  if (!p_document || p_id < 0)
    return nullptr;
  const ZuEngineLock locker;
  if (isMarkingUnavailable(p_document, p_pageIndex))
    return nullptr;
  const int count = FPDFDoc_GetPageAnnotCount(p_document, p_pageIndex);
  for (int i = 0; i < count; ++i) {
    FPDF_ZU_ANNOTATION annot = FPDFDoc_GetPageAnnot(p_document, p_pageIndex, i);
    if (!annot || !passesFilters(annot) || isAnnotationExcluded(p_document, p_pageIndex, annot))
      continue;
    if (idOf(annot) == p_id)
      return annot;
  }
  return nullptr;
}

// Only looks the mark up and does not create one, so asking for an id leaves the annotation as it
// was.
int ZuPDFAnnotationIdMarking::idOf(FPDF_ZU_ANNOTATION p_annotation) const {
  if (!p_annotation)
    return -1;
  const ZuEngineLock locker;
  return idInDict(FPDFAnnotDict_GetIdMarkByName(p_annotation, m_dictionaryName.constData()),
                  m_idKey);
}

// Each call uses up a number, even if the caller stores nothing: two calls in a row on the same
// page give, say, 3 and then 4.
int ZuPDFAnnotationIdMarking::nextFreeId(FPDF_DOCUMENT p_document, int p_pageIndex) const {
  if (!p_document)
    return -1;
  const ZuEngineLock locker;
  const int count = FPDFDoc_GetPageAnnotCount(p_document, p_pageIndex);
  if (count <= 0)
    return -1;
  // The filters are left out on purpose of the count: if a popup holds 6, a top-level annotation
  // gets 7. Counting only filtered annotations could give one id to two annotations of the page.
  int largest = -1;
  for (int i = 0; i < count; ++i)
    largest = std::max(largest, idOf(FPDFDoc_GetPageAnnot(p_document, p_pageIndex, i)));
  return handOut(annotTable(), AnnotKey(p_document, p_pageIndex, m_dictionaryName, m_idKey),
                 largest);
}

void ZuPDFAnnotationIdMarking::forgetDocument(FPDF_DOCUMENT p_document) {
  // A later document may get the same handle value; with the old entries left in place its ids
  // would go on from the earlier document's numbers.
  forget(annotTable(), p_document);
}

// Outline items -----------------------------------------------------------------------------

ZuPDFBookmarkIdMarking::ZuPDFBookmarkIdMarking()
    : m_dictionaryName("XXZUPDF_Bookmark"), m_idKey("BookmarkId") {}

// Ids are counted over the whole outline, not per level. The root has no item of its own here, as
// a null |p_bookmark| is refused.
bool ZuPDFBookmarkIdMarking::assignId(FPDF_DOCUMENT p_document,
                                      FPDF_BOOKMARK p_bookmark,
                                      bool p_useGivenId,
                                      int p_id) const {
  if (!p_document || !p_bookmark)
    return false;
  const ZuEngineLock locker;
  // Lets the outline item use the same marking functions as an annotation.
  FPDF_ZU_ANNOTATION dict = bookmarkDict(p_bookmark);
  const char* name = m_dictionaryName.constData();
  return assignRule(
      p_useGivenId, p_id, [&] { return FPDFAnnotDict_GetIdMarkByName(dict, name); },
      [&] { return FPDFAnnotDict_GetOrCreateIdMarkByName(dict, name); },
      [&](FPDF_DICTIONARY p_dict) { return idInDict(p_dict, m_idKey); },
      [&](FPDF_DICTIONARY p_dict, int p_value) {
        return !!FPDFDict_SetIntegerValue(p_dict, m_idKey.constData(), p_value);
      },
      [&] { return nextFreeId(p_document); });
}

namespace {
// Visits the outline breadth first (the root itself is not visited); stops when |p_visit|
// returns true and returns that item.
FPDF_BOOKMARK walkOutline(FPDF_DOCUMENT p_document,
                          const std::function<bool(FPDF_BOOKMARK)>& p_visit) {
  QQueue<FPDF_BOOKMARK> queue;
  // A null item stands for the root: the engine answers its first child with the first top-level
  // item.
  queue.enqueue(nullptr);
  // An outline whose items name each other as children would never end.
  int budget = 1 << 20;
  // The budget counts items taken from the queue, the root included, and so ends a walk through
  // children that lead back to their parents.
  while (!queue.isEmpty() && budget-- > 0) {
    FPDF_BOOKMARK item = queue.dequeue();
    if (item && p_visit(item))
      return item;
    for (FPDF_BOOKMARK child = FPDFBookmark_GetFirstChild(p_document, item); child;
         child = FPDFBookmark_GetNextSibling(p_document, child)) {
      // Siblings that name each other in a ring would keep this inner loop running without ever
      // reaching the budget check, so the queue's length ends it.
      queue.enqueue(child);
      if (queue.size() > (1 << 20))
        break;
    }
  }
  return nullptr;
}
}  // namespace

FPDF_BOOKMARK ZuPDFBookmarkIdMarking::findById(FPDF_DOCUMENT p_document, int p_id) const {
  if (!p_document || p_id < 0)
    return nullptr;
  const ZuEngineLock locker;
  // The walk goes level by level, so of two items with the same id the one nearer the top is
  // found.
  return walkOutline(p_document, [&](FPDF_BOOKMARK p_item) { return idOf(p_item) == p_id; });
}

int ZuPDFBookmarkIdMarking::idOf(FPDF_BOOKMARK p_bookmark) const {
  if (!p_bookmark)
    return -1;
  const ZuEngineLock locker;
  return idInDict(
      FPDFAnnotDict_GetIdMarkByName(bookmarkDict(p_bookmark), m_dictionaryName.constData()),
      m_idKey);
}

int ZuPDFBookmarkIdMarking::nextFreeId(FPDF_DOCUMENT p_document) const {
  if (!p_document)
    return -1;
  const ZuEngineLock locker;
  int largest = -1;
  // The visitor returns false throughout, so the scan does not stop at the first marked item. An
  // outline with no ids and no table entry gives 0.
  walkOutline(p_document, [&](FPDF_BOOKMARK p_item) {
    largest = std::max(largest, idOf(p_item));
    return false;
  });
  return handOut(bookmarkTable(), p_document, largest);
}

void ZuPDFBookmarkIdMarking::forgetDocument(FPDF_DOCUMENT p_document) {
  // The document alone is the key, so there is at most one entry to drop and forget() is not
  // needed.
  bookmarkTable().erase(p_document);
}

// Page objects ------------------------------------------------------------------------------

ZuPDFPageObjectIdMarking::ZuPDFPageObjectIdMarking(const QString& p_markName,
                                                   const QString& p_idKey,
                                                   int p_objectKind)
    : m_markName(p_markName.toUtf8()), m_idKey(p_idKey.toUtf8()), m_objectKind(p_objectKind) {}

// Handles form XObjects only, both in the search and in the count for fresh ids.
ZuPDFPageObjectIdMarking ZuPDFPageObjectIdMarking::forXForms() {
  return ZuPDFPageObjectIdMarking(QStringLiteral("XXZUPDF_XForm"), QStringLiteral("XFormId"),
                                  FPDF_PAGEOBJ_FORM);
}

// |p_object| may lie inside a form XObject, but |p_page| is the page it is shown on, since fresh
// ids are counted over the page with all its nested forms.
bool ZuPDFPageObjectIdMarking::assignId(FPDF_DOCUMENT p_document,
                                        FPDF_PAGE p_page,
                                        FPDF_PAGEOBJECT p_object,
                                        bool p_useGivenId,
                                        int p_id) const {
  if (!p_document || !p_page || !p_object)
    return false;
  const ZuEngineLock locker;
  const char* name = m_markName.constData();
  return assignRule(
      p_useGivenId, p_id, [&] { return FPDFPageObj_FindMark(p_object, name); },
      [&] { return FPDFPageObj_AddMark(p_object, name); },
      [&](FPDF_PAGEOBJECTMARK p_mark) {
        int id = -1;
        // A mark without the number, or with a negative one, counts as having no id, so
        // assignRule() fills it in instead of adding a second mark.
        if (!FPDFPageObjMark_GetParamIntValue(p_mark, m_idKey.constData(), &id) || id < 0)
          return -1;
        return id;
      },
      [&](FPDF_PAGEOBJECTMARK p_mark, int p_value) {
        return !!FPDFPageObjMark_SetIntParam(p_document, p_object, p_mark, m_idKey.constData(),
                                             p_value);
      },
      [&] { return nextFreeId(p_document, p_page); });
}

// |p_holder| may be null. Otherwise it is written in either case: with the object's direct
// container, which is a form's content for a nested object, or with the holder of a default
// location when nothing was found.
FPDF_PAGEOBJECT ZuPDFPageObjectIdMarking::findById(FPDF_PAGE p_page,
                                                   int p_id,
                                                   FPDF_PAGEOBJECTHOLDER* p_holder) const {
  const ZuPDFPageObjectLocation location = findWithLocation(p_page, p_id);
  if (p_holder)
    *p_holder = location.holder;
  return location.object;
}

ZuPDFPageObjectLocation ZuPDFPageObjectIdMarking::findWithLocation(FPDF_PAGE p_page,
                                                                   int p_id) const {
  ZuPDFPageObjectLocation found;
  if (!p_page || p_id < 0)
    return found;
  const ZuEngineLock locker;
  walkObjects(p_page, [&](const ZuPDFPageObjectLocation& p_location) {
    // The type is compared first, so marks are read only on objects of the wanted kind; a negative
    // kind takes all of them.
    if ((m_objectKind >= 0 && p_location.type != m_objectKind) || idOf(p_location.object) != p_id)
      return false;
    // Copied before the walk stops, because the location lives only as long as the visit.
    found = p_location;
    return true;
  });
  return found;
}

int ZuPDFPageObjectIdMarking::idOf(FPDF_PAGEOBJECT p_object) const {
  if (!p_object)
    return -1;
  const ZuEngineLock locker;
  FPDF_PAGEOBJECTMARK mark = FPDFPageObj_FindMark(p_object, m_markName.constData());
  int id = -1;
  if (!mark || !FPDFPageObjMark_GetParamIntValue(mark, m_idKey.constData(), &id) || id < 0)
    return -1;
  return id;
}

bool ZuPDFPageObjectIdMarking::isMarked(FPDF_PAGEOBJECT p_object) const {
  // Goes by the id and not by the mark: an object whose mark holds no valid id counts as unmarked.
  return idOf(p_object) >= 0;
}

// The table key holds the page handle, not its index. A page loaded again under a new handle has
// no entry yet, so its count starts from the ids stored in its content: with 2 the largest there,
// the next is 3.
int ZuPDFPageObjectIdMarking::nextFreeId(FPDF_DOCUMENT p_document, FPDF_PAGE p_page) const {
  if (!p_document || !p_page)
    return -1;
  const ZuEngineLock locker;
  int largest = -1;
  walkObjects(p_page, [&](const ZuPDFPageObjectLocation& p_location) {
    if (m_objectKind < 0 || p_location.type == m_objectKind)
      largest = std::max(largest, idOf(p_location.object));
    return false;
  });
  return handOut(pageObjectTable(), PageObjectKey(p_document, p_page, m_markName, m_idKey),
                 largest);
}

void ZuPDFPageObjectIdMarking::forgetDocument(FPDF_DOCUMENT p_document) {
  // Drops the entries of all page handles of the document at once.
  forget(pageObjectTable(), p_document);
}
