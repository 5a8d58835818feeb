/*
 * Turns the box, rotation and resource entries of a page dictionary into usable geometry. Lookups
 * climb the parent chain for inheritable keys, box reading turns malformed values into a zero
 * rectangle, and the geometry computation replaces empty boxes with fallbacks before deriving size
 * and matrix. The size and bounding-box getters rerun that whole computation, so nothing is cached
 * between calls. Materializing writes the computed values back into a page, which must still be
 * linked to its ancestors at that moment.
 */
#include "pdf/doc/engine/cpdf_pagegeometry.h"

#include <string.h>
#include <set>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "third_party/base/containers/contains.h"

namespace {

// Compares four bytes and ignores the rest, so "CropBox" and "Cropped" both match "Crop". |prefix|
// must hold at least four characters.
bool HasPrefix4(const ByteString& key, const char* prefix) {
  return key.GetLength() >= 4 && memcmp(key.c_str(), prefix, 4) == 0;
}

// Zero width or height already counts as empty, which is what makes the fallbacks in
// ComputePageGeometry apply.
bool IsEmptyRect(const CFX_FloatRect& r) {
  return r.left >= r.right || r.bottom >= r.top;
}

// Boxes that merely touch keep their position: (0, 0, 10, 10) and (10, 0, 20, 10) give (10, 0, 10,
// 10). A real gap between them gives (0, 0, 0, 0).
CFX_FloatRect IntersectOrZero(const CFX_FloatRect& a, const CFX_FloatRect& b) {
  CFX_FloatRect r(std::max(a.left, b.left), std::max(a.bottom, b.bottom),
                  std::min(a.right, b.right), std::min(a.top, b.top));
  if (r.left > r.right || r.bottom > r.top)
    return CFX_FloatRect();
  return r;
}

// True when the dictionary has an entry of its own for |key| that leads to an object.
bool HasOwnEntry(const CPDF_Dictionary* dict, const ByteString& key) {
  return dict->GetDirectObjectFor(key) != nullptr;
}

CPDF_Array* NewRectArray(CPDF_Dictionary* dict, const ByteString& key, const CFX_FloatRect& r) {
  CPDF_Array* array = dict->SetNewFor<CPDF_Array>(key);
  array->AppendNew<CPDF_Number>(r.left);
  array->AppendNew<CPDF_Number>(r.bottom);
  array->AppendNew<CPDF_Number>(r.right);
  array->AppendNew<CPDF_Number>(r.top);
  return array;
}

}  // namespace

bool IsInheritablePageAttribute(const ByteString& key) {
  return HasPrefix4(key, "Crop") || HasPrefix4(key, "Medi") || HasPrefix4(key, "Reso") ||
         HasPrefix4(key, "Rota");
}

bool IsPageBoxKey(const ByteString& key) {
  return HasPrefix4(key, "ArtB") || HasPrefix4(key, "Blee") || HasPrefix4(key, "Crop") ||
         HasPrefix4(key, "Medi") || HasPrefix4(key, "Trim");
}

CPDF_Object* GetInheritedPageAttr(const CPDF_Dictionary* page_dict, const ByteString& key) {
  if (!page_dict)
    return nullptr;
  CPDF_Dictionary* dict = const_cast<CPDF_Dictionary*>(page_dict);
  if (!IsInheritablePageAttribute(key))
    return dict->GetDirectObjectFor(key);

  // Remembers the visited nodes so that a "Parent" entry pointing back down the chain ends the
  // loop.
  std::set<const CPDF_Dictionary*> visited;
  while (dict) {
    visited.insert(dict);
    if (CPDF_Object* obj = dict->GetDirectObjectFor(key))
      return obj;
    dict = dict->GetDictFor("Parent");
    if (dict && pdfium::Contains(visited, dict))
      break;
  }
  return nullptr;
}

CFX_FloatRect GetPageBoxFromDict(const CPDF_Dictionary* page_dict, const ByteString& key) {
  if (!IsPageBoxKey(key))
    return CFX_FloatRect();
  const CPDF_Array* array = ToArray(GetInheritedPageAttr(page_dict, key));
  if (!array || array->size() != 4)
    return CFX_FloatRect();
  float v[4];
  for (size_t i = 0; i < 4; ++i) {
    const CPDF_Object* item = array->GetDirectObjectAt(i);
    if (!item || !item->IsNumber())
      return CFX_FloatRect();
    v[i] = item->GetNumber();
  }
  // The array order is left, bottom, right, top. Normalizing swaps reversed corners, so [612 792 0
  // 0] becomes (0, 0, 612, 792).
  CFX_FloatRect box(v[0], v[1], v[2], v[3]);
  box.Normalize();
  return box;
}

int GetPageRotationFromDict(const CPDF_Dictionary* page_dict) {
  const CPDF_Object* rotate = GetInheritedPageAttr(page_dict, "Rotate");
  // Division truncates and the remainder keeps its sign: 450 gives 5 and then 1, 45 gives 0, and
  // -90 gives -1, which the next line turns into 3.
  int quarter = rotate ? (rotate->GetInteger() / 90) % 4 : 0;
  return quarter < 0 ? quarter + 4 : quarter;
}

void ComputePageGeometry(const CPDF_Dictionary* page_dict, CPDF_PageGeometry* g) {
  *g = CPDF_PageGeometry();
  g->media_box = GetPageBoxFromDict(page_dict, "MediaBox");
  if (IsEmptyRect(g->media_box))
    g->media_box = CFX_FloatRect(0, 0, 612, 792);

  CFX_FloatRect crop = GetPageBoxFromDict(page_dict, "CropBox");
  // The media box must be settled first, since it is both the fallback and the clipping limit
  // here.
  g->crop_box = IsEmptyRect(crop) ? g->media_box : IntersectOrZero(crop, g->media_box);

  const char* const kOtherBoxes[] = {"BleedBox", "TrimBox", "ArtBox"};
  CFX_FloatRect* const targets[] = {&g->bleed_box, &g->trim_box, &g->art_box};
  for (size_t i = 0; i < 3; ++i) {
    // An absent box falls back to the crop box, but a present one is clipped to the media box and
    // may therefore reach beyond the crop box.
    CFX_FloatRect box = GetPageBoxFromDict(page_dict, kOtherBoxes[i]);
    *targets[i] = IsEmptyRect(box) ? g->crop_box : IntersectOrZero(box, g->media_box);
  }

  const CFX_FloatRect& bb = g->crop_box;
  g->bounding_box = bb;
  g->width = bb.right - bb.left;
  g->height = bb.top - bb.bottom;
  g->rotation = GetPageRotationFromDict(page_dict);
  // Each matrix moves the rotated crop box to the origin. For crop box (10, 20, 110, 220) and
  // rotation 1, the size becomes 200 by 100, and the corner (10, 20) maps to (20 - 20, 110 - 10) =
  // (0, 100).
  switch (g->rotation) {
    case 0:
      g->page_matrix = CFX_Matrix(1, 0, 0, 1, -bb.left, -bb.bottom);
      break;
    case 1:
      std::swap(g->width, g->height);
      g->page_matrix = CFX_Matrix(0, -1, 1, 0, -bb.bottom, bb.right);
      break;
    case 2:
      g->page_matrix = CFX_Matrix(-1, 0, 0, -1, bb.right, bb.top);
      break;
    case 3:
      std::swap(g->width, g->height);
      g->page_matrix = CFX_Matrix(0, 1, -1, 0, bb.top, -bb.left);
      break;
  }
}

CFX_SizeF GetPageSizeFromDict(const CPDF_Dictionary* page_dict) {
  CPDF_PageGeometry g;
  ComputePageGeometry(page_dict, &g);
  return CFX_SizeF(g.width, g.height);
}

CFX_FloatRect GetPageBoundingBoxFromDict(const CPDF_Dictionary* page_dict) {
  CPDF_PageGeometry g;
  ComputePageGeometry(page_dict, &g);
  return g.bounding_box;
}

void MaterializeInheritedPageAttributes(CPDF_Document* doc, CPDF_Dictionary* page_dict) {
  if (!doc || !page_dict)
    return;
  CPDF_PageGeometry g;
  // Computed before the first write, so the values come from the untouched page and its ancestors.
  // A CropBox written below is the clipped one, and an inherited Rotate of -90 is stored as 270.
  ComputePageGeometry(page_dict, &g);
  if (!HasOwnEntry(page_dict, "MediaBox"))
    NewRectArray(page_dict, "MediaBox", g.media_box);
  if (!HasOwnEntry(page_dict, "CropBox"))
    NewRectArray(page_dict, "CropBox", g.crop_box);
  if (!HasOwnEntry(page_dict, "Rotate"))
    page_dict->SetNewFor<CPDF_Number>("Rotate", g.rotation * 90);
  if (!HasOwnEntry(page_dict, "Resources")) {
    CPDF_Object* inherited = GetInheritedPageAttr(page_dict, "Resources");
    const CPDF_Dictionary* source = inherited ? inherited->GetDict() : nullptr;
    CPDF_Object* target = nullptr;
    // The page gets its own copy as a new indirect object, so later changes to its resource
    // dictionary don't alter the ancestor's. Without a source, an empty dictionary is registered
    // instead. Either way the object has a number for the reference below.
    if (source)
      target = doc->AddIndirectObject(source->Clone());
    else
      target = doc->NewIndirect<CPDF_Dictionary>();
    page_dict->SetNewFor<CPDF_Reference>("Resources", doc, target->GetObjNum());
  }
}
