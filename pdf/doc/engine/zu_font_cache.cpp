/*
 * Drops map entries whose observed glyph cache has died, and counts the entries of both font cache
 * maps for tests.
 */
#include "pdf/doc/engine/zu_font_cache.h"

#include "core/fxge/cfx_fontcache.h"
#include "core/fxge/cfx_glyphcache.h"

void ZuEraseDeadGlyphCaches(std::map<CFX_Face*, ObservedPtr<CFX_GlyphCache>>* map) {
  for (auto it = map->begin(); it != map->end();) {
    if (it->second)
      ++it;
    else
      it = map->erase(it);
  }
}

size_t CFX_FontCache::CountGlyphCachesForTesting() const {
  return m_GlyphCacheMap.size() + m_ExtGlyphCacheMap.size();
}
