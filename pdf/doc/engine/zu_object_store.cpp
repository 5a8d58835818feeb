/*
 * Moves objects between the holder's live map and a map of kept ones, so that a removal can be
 * undone by object number. A set of deleted numbers records marked removals, and a restore clears
 * the number from it. The Zu functions tie this to one document through a record, which a
 * successful restore spends but does not free.
 */
#include "pdf/doc/engine/zu_object_store.h"

#include "core/fpdfapi/parser/cpdf_indirect_object_holder.h"
#include "core/fpdfapi/parser/cpdf_object.h"

namespace {

bool HasValidNumber(const RetainPtr<CPDF_Object>& obj) {
  return obj && obj->GetObjNum() != CPDF_Object::kInvalidObjNum;
}

}  // namespace

bool CPDF_IndirectObjectHolder::IsDeletedObjNum(uint32_t objnum) const {
  return m_DeletedObjNums.count(objnum) > 0;
}

bool CPDF_IndirectObjectHolder::RemoveIndirectObject(uint32_t objnum,
                                                     bool mark_deleted,
                                                     bool keep_for_restore) {
  if (objnum == CPDF_Object::kInvalidObjNum)
    return false;

  bool removed = false;
  auto live = m_IndirectObjs.find(objnum);
  if (live != m_IndirectObjs.end() && HasValidNumber(live->second)) {
    // Copied before the erase, which invalidates the iterator; an older kept object of this number
    // is replaced.
    if (keep_for_restore)
      m_RemovedObjs[objnum] = live->second;
    m_IndirectObjs.erase(live);
    if (mark_deleted)
      m_DeletedObjNums.insert(objnum);
    removed = true;
  }
  // Drops the kept object too: after 12 was removed for restore, a second call without keeping
  // returns true although 12 is no longer live.
  if (!keep_for_restore) {
    auto kept = m_RemovedObjs.find(objnum);
    if (kept != m_RemovedObjs.end() && HasValidNumber(kept->second)) {
      m_RemovedObjs.erase(kept);
      if (mark_deleted)
        m_DeletedObjNums.insert(objnum);
      return true;
    }
  }
  return removed;
}

bool CPDF_IndirectObjectHolder::RestoreIndirectObject(uint32_t objnum) {
  if (objnum == CPDF_Object::kInvalidObjNum)
    return false;
  auto kept = m_RemovedObjs.find(objnum);
  // A live object under the number blocks the restore, since the assignment below would overwrite
  // it.
  if (m_IndirectObjs.count(objnum) || kept == m_RemovedObjs.end() || !kept->second)
    return false;
  m_IndirectObjs[objnum] = std::move(kept->second);
  m_RemovedObjs.erase(kept);
  m_DeletedObjNums.erase(objnum);
  return true;
}

CPDF_RemovedObject* ZuRemoveObjectForRestore(CPDF_Document* doc, uint32_t objnum) {
  if (!doc || objnum == 0 || !doc->GetIndirectObject(objnum))
    return nullptr;
  if (!doc->RemoveIndirectObject(objnum, /*mark_deleted=*/true, /*keep_for_restore=*/true))
    return nullptr;
  auto* record = new CPDF_RemovedObject;
  record->store.Reset(doc);
  record->objnum = objnum;
  return record;
}

bool ZuRestoreRemovedObject(CPDF_RemovedObject* record) {
  if (!record || !record->objnum || !record->store)
    return false;
  if (!record->store->RestoreIndirectObject(record->objnum))
    return false;
  // A second restore with this record now fails at the first check.
  record->objnum = 0;
  return true;
}

void ZuFreeRemovedObjectRecord(CPDF_RemovedObject* record) {
  delete record;
}
