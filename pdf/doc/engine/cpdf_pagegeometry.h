// Page geometry rules shared by loaded pages and page dictionaries.
//
// Only "CropBox", "MediaBox", "Resources" and "Rotate" are inherited from ancestor page-tree
// nodes; every other attribute is read from the page dictionary itself. Only the five page
// boxes can be read as boxes.

#ifndef PDF_DOC_ENGINE_CPDF_PAGEGEOMETRY_H_
#define PDF_DOC_ENGINE_CPDF_PAGEGEOMETRY_H_

#include "core/fxcrt/bytestring.h"
#include "core/fxcrt/fx_coordinates.h"

class CPDF_Dictionary;
class CPDF_Document;
class CPDF_Object;

struct CPDF_PageGeometry {
  float width = 100;
  float height = 100;
  CFX_FloatRect media_box;
  CFX_FloatRect crop_box;
  CFX_FloatRect bleed_box;
  CFX_FloatRect trim_box;
  CFX_FloatRect art_box;
  CFX_FloatRect bounding_box;
  CFX_Matrix page_matrix;
  int rotation = 0;
};

// True for keys whose first four characters are "Crop", "Medi", "Reso" or "Rota".
bool IsInheritablePageAttribute(const ByteString& key);
// True for keys whose first four characters are "ArtB", "Blee", "Crop", "Medi" or "Trim".
bool IsPageBoxKey(const ByteString& key);

// The attribute's direct object, inherited through "Parent" for inheritable keys; null
// when missing. A parent chain that loops ends the lookup.
CPDF_Object* GetInheritedPageAttr(const CPDF_Dictionary* page_dict, const ByteString& key);
// The box of a box key as a normalised rectangle; (0, 0, 0, 0) for anything but an array of
// exactly four numbers, and for keys that are not box keys.
CFX_FloatRect GetPageBoxFromDict(const CPDF_Dictionary* page_dict, const ByteString& key);
// Quarter turns 0 to 3 of the inherited "Rotate".
int GetPageRotationFromDict(const CPDF_Dictionary* page_dict);

void ComputePageGeometry(const CPDF_Dictionary* page_dict, CPDF_PageGeometry* geometry);
CFX_SizeF GetPageSizeFromDict(const CPDF_Dictionary* page_dict);
CFX_FloatRect GetPageBoundingBoxFromDict(const CPDF_Dictionary* page_dict);

// Writes the inherited "MediaBox", "CropBox", "Rotate" and "Resources" that the page
// dictionary lacks into the dictionary itself, so that it keeps its geometry and resources
// wherever it is linked into the page tree. Entries of its own are never changed.
void MaterializeInheritedPageAttributes(CPDF_Document* doc, CPDF_Dictionary* page_dict);

#endif  // PDF_DOC_ENGINE_CPDF_PAGEGEOMETRY_H_
