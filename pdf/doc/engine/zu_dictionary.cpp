/*
 * Moves or clones a dictionary value to another key, replacing what was there; a missing old key
 * or two equal keys change nothing.
 */
#include "core/fpdfapi/parser/cpdf_dictionary.h"

#include <utility>

#include "third_party/base/check.h"

bool CPDF_Dictionary::ReplaceKey(const ByteString& oldkey, const ByteString& newkey, bool copy) {
  CHECK(!IsLocked());
  auto old_it = m_Map.find(oldkey);
  if (old_it == m_Map.end() || oldkey == newkey)
    return false;

  if (copy) {
    RetainPtr<CPDF_Object> clone = old_it->second ? old_it->second->Clone() : nullptr;
    m_Map[MaybeIntern(newkey)] = std::move(clone);
    return true;
  }
  // Taken out first, because erasing invalidates the iterator.
  RetainPtr<CPDF_Object> value = std::move(old_it->second);
  m_Map.erase(old_it);
  m_Map[MaybeIntern(newkey)] = std::move(value);
  return true;
}
