// Normal appearances of lines (with leader lines and line endings), polygons and
// polylines, and the points they draw.

#ifndef PDF_ANNOT_ENGINE_ZU_ANNOT_LINE_APPEARANCE_H_
#define PDF_ANNOT_ENGINE_ZU_ANNOT_LINE_APPEARANCE_H_

#include <vector>

#include "core/fxcrt/fx_coordinates.h"

class CPDF_Dictionary;
class CPDF_Document;

// Draws the line of L. Returns false, writing nothing, without two points or with a
// border width of 0 or less; with |bRegenerate| also when there is no normal appearance
// stream. Every path point drawn is appended to |pOutline| when given.
bool ZuWriteLineAP(CPDF_Document* pDoc,
                   CPDF_Dictionary* pAnnotDict,
                   bool bRegenerate,
                   std::vector<CFX_PointF>* pOutline);

// Draws the polygon or polyline of Vertices, the polyline with its line endings. Returns
// false, writing nothing, without two vertices, for a polyline with a border width of 0
// or less and for a polygon that is neither stroked nor filled.
bool ZuWritePolyAP(CPDF_Document* pDoc,
                   CPDF_Dictionary* pAnnotDict,
                   bool bPolygon,
                   bool bRegenerate,
                   std::vector<CFX_PointF>* pOutline);

#endif  // PDF_ANNOT_ENGINE_ZU_ANNOT_LINE_APPEARANCE_H_
