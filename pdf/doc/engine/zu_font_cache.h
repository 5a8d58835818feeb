// Housekeeping of the engine's font cache.

#ifndef PDF_DOC_ENGINE_ZU_FONT_CACHE_H_
#define PDF_DOC_ENGINE_ZU_FONT_CACHE_H_

#include <map>

#include "core/fxcrt/observed_ptr.h"

class CFX_Face;
class CFX_GlyphCache;

// Erases the entries whose glyph cache no longer lives, so that the map holds no more
// entries than there are glyph caches in use (and the one about to be made).
void ZuEraseDeadGlyphCaches(std::map<CFX_Face*, ObservedPtr<CFX_GlyphCache>>* map);

#endif  // PDF_DOC_ENGINE_ZU_FONT_CACHE_H_
