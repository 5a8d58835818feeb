// Outline edits on the engine's CPDF_BookmarkTree and CPDF_Bookmark, and the link
// targets of CPDF_Link. Damaged outlines ("Next", "First" or "Parent" leading back to an
// item already seen) are walked with a set of visited items, so every walk ends.

#include <set>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "core/fpdfdoc/cpdf_bookmark.h"
#include "core/fpdfdoc/cpdf_bookmarktree.h"
#include "core/fpdfdoc/cpdf_link.h"
#include "pdf/doc/engine/zu_action.h"
#include "pdf/doc/engine/zu_object_store.h"

namespace {

// The reference is made from the target's object number, so the target must be an indirect object.
// A direct dictionary has number 0 and can't be linked this way; LinkBookmark checks for that
// beforehand.
void SetRef(CPDF_Document* doc, CPDF_Dictionary* dict, const char* key, CPDF_Dictionary* target) {
  dict->SetNewFor<CPDF_Reference>(key, doc, target->GetObjNum());
}

// Puts |entry| under |key| of |dict|, or removes the key for a null entry.
void PutEntry(CPDF_Dictionary* dict, const char* key, RetainPtr<CPDF_Object> entry) {
  if (entry)
    dict->SetFor(key, std::move(entry));
  else
    dict->RemoveFor(key);
}

// Only a negative "Count" means closed. A null item, an item without "Count" and a count of 0 are
// all open.
bool IsOpenItem(const CPDF_Dictionary* item) {
  return !item || !item->KeyExist("Count") || item->GetIntegerFor("Count") >= 0;
}

// The number of visible descendants of |item|: every child counts 1, an open child adds
// its own visible descendants. Each item is counted once, whatever loops the file has.
int VisibleDescendants(CPDF_Dictionary* item) {
  // The item itself starts in the set, so a child chain that leads back to it stops there and
  // doesn't count it.
  std::set<const CPDF_Dictionary*> seen = {item};
  std::vector<CPDF_Dictionary*> open_items = {item};
  int count = 0;
  while (!open_items.empty()) {
    CPDF_Dictionary* parent = open_items.back();
    open_items.pop_back();
    for (CPDF_Dictionary* child = parent->GetDictFor("First"); child;
         child = child->GetDictFor("Next")) {
      // This leaves the current sibling chain only; open items still waiting in the list are
      // walked all the same.
      if (!seen.insert(child).second)
        break;
      ++count;
      // A closed child counts as 1 and hides what is below it. With a closed child holding three
      // items and an open child holding two leaves, the result is 1 + 1 + 2 = 4.
      if (IsOpenItem(child))
        open_items.push_back(child);
    }
  }
  return count;
}

}  // namespace

// --- CPDF_BookmarkTree ----------------------------------------------------------------

CPDF_Document* CPDF_BookmarkTree::GetMutableDocument() const {
  // The layer builds its trees over documents it may edit.
  return const_cast<CPDF_Document*>(document_.Get());
}

CPDF_Dictionary* CPDF_BookmarkTree::GetOutlineRoot() const {
  CPDF_Dictionary* catalog = GetMutableDocument()->GetRoot();
  return catalog ? catalog->GetDictFor("Outlines") : nullptr;
}

// Null stands for the top level as well as for a missing item, outline or "Parent". UpdateCount
// reads null as the outline root, so the result can be handed straight to it.
CPDF_Dictionary* CPDF_BookmarkTree::GetParent(const CPDF_Dictionary* item) const {
  if (!item)
    return nullptr;
  CPDF_Dictionary* root = GetOutlineRoot();
  if (!root)
    return nullptr;
  CPDF_Dictionary* parent = const_cast<CPDF_Dictionary*>(item)->GetDictFor("Parent");
  return parent == root ? nullptr : parent;
}

// Counts the descendants afresh instead of adjusting the old number. A null item means the outline
// root; without an outline nothing is written.
void CPDF_BookmarkTree::UpdateCount(CPDF_Dictionary* item) {
  CPDF_Dictionary* root = GetOutlineRoot();
  CPDF_Dictionary* target = item ? item : root;
  if (!target)
    return;
  const int visible = VisibleDescendants(target);
  // The old sign is read before "Count" is overwritten, so a closed item stays closed: three
  // visible descendants give -3. The root's count is written without a minus sign whatever it held
  // before.
  const bool open = target == root || IsOpenItem(target);
  target->SetNewFor<CPDF_Number>("Count", open ? visible : -visible);
}

// Puts an item that is in no list yet next to the sibling, or last under the parent when no
// sibling is given; a null parent means the outline root. Every check comes before the first
// write, so a false result leaves the outline unchanged.
bool CPDF_BookmarkTree::LinkBookmark(CPDF_Dictionary* item,
                                     CPDF_Dictionary* parent,
                                     CPDF_Dictionary* sibling,
                                     bool insert_after) {
  CPDF_Document* doc = GetMutableDocument();
  CPDF_Dictionary* root = GetOutlineRoot();
  if (!item || !root)
    return false;
  CPDF_Dictionary* p = parent ? parent : root;
  // Links between items are references: every item taking part must be indirect.
  if (!item->GetObjNum() || !p->GetObjNum() || item == p || item == sibling)
    return false;
  CPDF_Dictionary* s = sibling;
  if (!s) {
    s = p->GetDictFor("Last");
    if (!s) {
      // A "First" without a usable "Last" is a damaged list. Treating it as empty would overwrite
      // "First" and lose the children it leads to.
      if (p->KeyExist("First"))
        return false;
      SetRef(doc, p, "First", item);
      SetRef(doc, p, "Last", item);
      SetRef(doc, item, "Parent", p);
      UpdateCount(p == root ? nullptr : p);
      return true;
    }
    // The sibling is now the parent's last child, so the item goes behind it whatever the caller
    // passed.
    insert_after = true;
  }
  // Needed for both sources of the sibling: the caller's may belong to another parent, and the one
  // taken from "Last" may be the item itself or a direct object.
  if (s->GetDictFor("Parent") != p || !s->GetObjNum() || s == item)
    return false;

  // Swapping the key names lets one piece of code insert in both directions. Putting X after B in
  // A B C gives B.Next = X, C.Prev = X, X.Next = C and X.Prev = B; putting X before B runs the
  // same steps with "Prev" and "Next" exchanged.
  const char* forward = insert_after ? "Next" : "Prev";
  const char* backward = insert_after ? "Prev" : "Next";
  const char* end = insert_after ? "Last" : "First";
  // N is the neighbour on the far side of S. A damaged entry naming S or the item
  // itself, or leading on from the parent's last (first) child, counts as none: the
  // list ends at the new item.
  CPDF_Dictionary* n = s->GetDictFor(forward);
  // The entry is taken out of the sibling to be handed to the new item below. The neighbour has to
  // be looked up before this, as the key is gone afterwards.
  RetainPtr<CPDF_Object> old_entry = s->RemoveFor(forward);
  if (n == s || n == item || s == p->GetDictFor(end)) {
    n = nullptr;
    old_entry.Reset();
  }
  SetRef(doc, s, forward, item);
  // With no neighbour on that side the new item becomes the end of the list, and the parent's
  // "Last" or "First" has to name it.
  if (n)
    SetRef(doc, n, backward, item);
  else
    SetRef(doc, p, end, item);
  PutEntry(item, forward, std::move(old_entry));
  SetRef(doc, item, backward, s);
  SetRef(doc, item, "Parent", p);
  UpdateCount(p == root ? nullptr : p);
  return true;
}

// Takes the item out of its list by handing its own "Prev" and "Next" entries to its neighbours.
// The item keeps its title and its children, and its object stays in the document, so the caller
// can link it elsewhere or remove it. Without a "Parent" nothing changes.
bool CPDF_BookmarkTree::UnlinkBookmark(CPDF_Dictionary* item) {
  if (!item)
    return false;
  CPDF_Dictionary* p = item->GetDictFor("Parent");
  if (!p)
    return false;
  // Both neighbours are resolved while the item still has the entries; the removals below would
  // make these lookups return null.
  CPDF_Dictionary* v = item->GetDictFor("Prev");
  CPDF_Dictionary* n = item->GetDictFor("Next");
  RetainPtr<CPDF_Object> prev_entry = item->RemoveFor("Prev");
  RetainPtr<CPDF_Object> next_entry = item->RemoveFor("Next");
  item->RemoveFor("Parent");
  if (v == item)
    v = nullptr;
  if (n == item)
    n = nullptr;
  // Cloning a reference gives another reference to the same item, not a copy of the item. A
  // missing entry stays null, which makes PutEntry remove the key.
  auto clone = [](const RetainPtr<CPDF_Object>& entry) {
    return entry ? entry->Clone() : RetainPtr<CPDF_Object>();
  };
  // Taking B out of A B C gives A.Next = C and C.Prev = A. When the only child goes, both entries
  // are null and the parent loses "First" and "Last".
  if (!v)
    PutEntry(p, "First", clone(next_entry));
  else
    PutEntry(v, "Next", clone(next_entry));
  if (!n)
    PutEntry(p, "Last", clone(prev_entry));
  else
    PutEntry(n, "Prev", clone(prev_entry));
  UpdateCount(p == GetOutlineRoot() ? nullptr : p);
  return true;
}

CPDF_Dictionary* CPDF_BookmarkTree::CreateBookmark(const WideString& title,
                                                   CPDF_Dictionary* parent,
                                                   CPDF_Dictionary* sibling,
                                                   bool insert_after) {
  CPDF_Document* doc = GetMutableDocument();
  CPDF_Dictionary* catalog = doc->GetRoot();
  if (!catalog)
    return nullptr;
  // LinkBookmark refuses to work without an outline root, and needs it to be an indirect object,
  // so a missing one is made first.
  if (!GetOutlineRoot()) {
    CPDF_Dictionary* root = doc->NewIndirect<CPDF_Dictionary>();
    root->SetNewFor<CPDF_Name>("Type", "Outlines");
    catalog->SetNewFor<CPDF_Reference>("Outlines", doc, root->GetObjNum());
  }
  CPDF_Dictionary* item = doc->NewIndirect<CPDF_Dictionary>();
  item->SetNewFor<CPDF_String>("Title", title.AsStringView());
  // A refused place would leave the new item in the document with nothing leading to it, so it is
  // removed again.
  if (!LinkBookmark(item, parent, sibling, insert_after)) {
    doc->RemoveIndirectObject(item->GetObjNum(), /*mark_deleted=*/true,
                              /*keep_for_restore=*/false);
    return nullptr;
  }
  return item;
}

// By the time LinkBookmark runs, the item is already out of its old list, and a refusal there
// would leave it detached. That is why the parent and the sibling are tested here first.
bool CPDF_BookmarkTree::MoveBookmark(CPDF_Dictionary* item,
                                     CPDF_Dictionary* parent,
                                     CPDF_Dictionary* sibling,
                                     bool insert_after) {
  CPDF_Dictionary* root = GetOutlineRoot();
  if (!item || !root || !item->GetDictFor("Parent") || item == sibling)
    return false;
  CPDF_Dictionary* p = parent ? parent : root;
  // Refused before anything changes: a place under the item itself or one of its
  // descendants, and a sibling of another parent.
  std::set<const CPDF_Dictionary*> seen;
  // Climbs from the new parent towards the root. Meeting the item on the way means the target lies
  // inside it, and the move would cut that branch off in a loop. The set ends the climb when
  // "Parent" entries run in a circle.
  for (CPDF_Dictionary* up = p; up && seen.insert(up).second; up = up->GetDictFor("Parent")) {
    if (up == item)
      return false;
  }
  if (sibling && sibling->GetDictFor("Parent") != p)
    return false;
  // The same damaged list that LinkBookmark refuses when it has no sibling to go by.
  if (!sibling && !p->GetDictFor("Last") && p->KeyExist("First"))
    return false;
  if (!UnlinkBookmark(item))
    return false;
  return LinkBookmark(item, parent, sibling, insert_after);
}

// The object number is tested before UnlinkBookmark, so a refused direct item stays linked.
// Unlinking comes before the removal, while the item's entries can still be passed to its
// neighbours.
bool CPDF_BookmarkTree::DeleteBookmark(CPDF_Dictionary* item) {
  if (!item || !item->GetObjNum() || !UnlinkBookmark(item))
    return false;
  GetMutableDocument()->RemoveIndirectObject(item->GetObjNum(), /*mark_deleted=*/true,
                                             /*keep_for_restore=*/false);
  return true;
}

// The item has lost "Prev", "Next" and "Parent" when it is put into the record, so RestoreBookmark
// has to be told its place anew.
CPDF_RemovedObject* CPDF_BookmarkTree::DeleteBookmarkRestorable(CPDF_Dictionary* item) {
  if (!item || !item->GetObjNum() || !UnlinkBookmark(item))
    return nullptr;
  return ZuRemoveObjectForRestore(GetMutableDocument(), item->GetObjNum());
}

// A non-null result says that the object is back in the document as a dictionary; it doesn't
// report whether LinkBookmark accepted the place.
CPDF_Dictionary* CPDF_BookmarkTree::RestoreBookmark(CPDF_RemovedObject* record,
                                                    CPDF_Dictionary* parent,
                                                    CPDF_Dictionary* sibling,
                                                    bool insert_after) {
  if (!record)
    return nullptr;
  // Read ahead of the restore call, so that nothing here touches the record after it.
  const uint32_t objnum = record->objnum;
  // A record from another document is turned down before anything is restored, since its object
  // number means nothing here.
  if (record->store.Get() != document_.Get() || !ZuRestoreRemovedObject(record))
    return nullptr;
  CPDF_Object* object = GetMutableDocument()->GetIndirectObject(objnum);
  CPDF_Dictionary* item = object ? object->AsDictionary() : nullptr;
  if (item)
    LinkBookmark(item, parent, sibling, insert_after);
  return item;
}

void CPDF_BookmarkTree::SetOpen(CPDF_Dictionary* item, bool open) {
  if (!item || IsOpenItem(item) == open)
    return;
  // Only the sign changes: 5 becomes -5 and back. An item without "Count" gets none.
  if (item->KeyExist("Count")) {
    int count = item->GetIntegerFor("Count");
    count = count < 0 ? -count : count;
    item->SetNewFor<CPDF_Number>("Count", open ? count : -count);
  }
  // Opening or closing changes how many descendants show through the parent, so its count is
  // worked out again; for a top-level item that is the root's.
  UpdateCount(GetParent(item));
}

// --- CPDF_Bookmark --------------------------------------------------------------------

CPDF_Dictionary* CPDF_Bookmark::GetMutableDict() const {
  // The layer's item handles are dictionaries the document owns.
  return const_cast<CPDF_Dictionary*>(m_pDict.Get());
}

void CPDF_Bookmark::SetTitle(const WideString& title) {
  if (m_pDict)
    GetMutableDict()->SetNewFor<CPDF_String>("Title", title.AsStringView());
}

// False means a missing dictionary or output pointer. An item without "C" succeeds and gives 0, 0,
// 0.
bool CPDF_Bookmark::GetColor(float* red, float* green, float* blue) const {
  if (!m_pDict || !red || !green || !blue)
    return false;
  const CPDF_Array* color = m_pDict->GetArrayFor("C");
  *red = color ? color->GetNumberAt(0) : 0.0f;
  *green = color ? color->GetNumberAt(1) : 0.0f;
  *blue = color ? color->GetNumberAt(2) : 0.0f;
  return true;
}

void CPDF_Bookmark::SetColor(float red, float green, float blue) {
  if (!m_pDict)
    return;
  // A new array replaces any old one, so components never pile up. The values are stored as given,
  // without clamping.
  CPDF_Array* color = GetMutableDict()->SetNewFor<CPDF_Array>("C");
  color->AppendNew<CPDF_Number>(red);
  color->AppendNew<CPDF_Number>(green);
  color->AppendNew<CPDF_Number>(blue);
}

int CPDF_Bookmark::GetFlags() const {
  return m_pDict ? m_pDict->GetIntegerFor("F") : 0;
}

void CPDF_Bookmark::SetFlags(int flags) {
  // Only the two lowest bits are kept: 6 is stored as 2.
  if (m_pDict)
    GetMutableDict()->SetNewFor<CPDF_Number>("F", flags & 3);
}

// The outline root is open whatever its "Count" says.
bool CPDF_Bookmark::IsOpen() const {
  if (m_pDict && m_pDict->GetNameFor("Type") == "Outlines")
    return true;
  return IsOpenItem(m_pDict.Get());
}

// Returns 0 for no target, 1 for an explicit destination, 2 for a named one and 3 for an action.
// "Dest" wins when the item has "A" too.
int CPDF_Bookmark::GetTargetType() const {
  if (!m_pDict)
    return 0;
  const CPDF_Object* dest = m_pDict->GetDirectObjectFor("Dest");
  if (dest)
    return ZuIsNamedDest(dest) ? 2 : 1;
  return m_pDict->GetDictFor("A") ? 3 : 0;
}

WideString CPDF_Bookmark::GetNamedDest() const {
  if (GetTargetType() != 2)
    return WideString();
  return ZuNamedDestText(m_pDict->GetDirectObjectFor("Dest"));
}

// True means that there is a dictionary, even if it had no target. An action kept under
// kZuActionBackupKey stays.
bool CPDF_Bookmark::ClearTarget() {
  if (!m_pDict)
    return false;
  GetMutableDict()->RemoveFor("Dest");
  GetMutableDict()->RemoveFor("A");
  return true;
}

bool CPDF_Bookmark::SetNamedDest(const ByteString& name) {
  if (!m_pDict)
    return false;
  GetMutableDict()->SetNewFor<CPDF_Name>("Dest", name);
  GetMutableDict()->RemoveFor("A");
  return true;
}

bool CPDF_Bookmark::SetDest(CPDF_Document* pDoc,
                            int page_index,
                            int mode,
                            int declared_count,
                            const int* has_value,
                            const float* values) {
  // The action is dropped only once the destination is written, so a failed write doesn't cost the
  // item its action.
  if (!m_pDict || !ZuWriteDestination(pDoc, GetMutableDict(), "Dest", page_index, mode,
                                      declared_count, has_value, values)) {
    return false;
  }
  GetMutableDict()->RemoveFor("A");
  return true;
}

bool CPDF_Bookmark::SetNewAction() {
  if (!m_pDict)
    return false;
  GetMutableDict()->RemoveFor("Dest");
  // Replaces any action the item had. The new one holds nothing but its type until the caller
  // fills it.
  CPDF_Dictionary* action = GetMutableDict()->SetNewFor<CPDF_Dictionary>("A");
  action->SetNewFor<CPDF_Name>("Type", "Action");
  return true;
}

bool CPDF_Bookmark::DisableAction() {
  if (!m_pDict)
    return false;
  // A backup already under that key is overwritten. Without "A" the existing backup stays, and the
  // call still succeeds.
  if (m_pDict->KeyExist("A"))
    GetMutableDict()->ReplaceKey("A", kZuActionBackupKey);
  return true;
}

bool CPDF_Bookmark::DropActionBackup() {
  if (!m_pDict)
    return false;
  GetMutableDict()->RemoveFor(kZuActionBackupKey);
  return true;
}

// --- CPDF_Link ------------------------------------------------------------------------

int CPDF_Link::GetTargetType() const {
  // A link keeps its target under the same "Dest" and "A" keys as an outline item, so its
  // dictionary can be read through CPDF_Bookmark.
  return CPDF_Bookmark(m_pDict.Get()).GetTargetType();
}

WideString CPDF_Link::GetNamedDest() const {
  return CPDF_Bookmark(m_pDict.Get()).GetNamedDest();
}
