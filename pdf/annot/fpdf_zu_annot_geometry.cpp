#include "pdf/annot/fpdf_zu_annot_geometry.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "constants/annotation_common.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfdoc/cpdf_annot.h"
#include "fpdfsdk/cpdfsdk_helpers.h"

namespace {

using Subtype = CPDF_Annot::Subtype;

constexpr const char* kLineEndingNames[] = {"None",        "Square",     "Circle",
                                            "Diamond",     "OpenArrow",  "ClosedArrow",
                                            "ROpenArrow",  "RClosedArrow", "Butt",
                                            "Slash"};

// The growth of a line's Rect per unit of border width.
constexpr float kLineRectMargin = 1.0606601f;

CPDF_Dictionary* DictOf(FPDF_ZU_ANNOTATION annot, std::initializer_list<Subtype> subtypes) {
  CPDF_Dictionary* dict = annot ? reinterpret_cast<CPDF_Object*>(annot)->AsDictionary() : nullptr;
  if (!dict)
    return nullptr;
  const Subtype subtype =
      CPDF_Annot::StringToAnnotSubtype(dict->GetNameFor(pdfium::annotation::kSubtype));
  return std::find(subtypes.begin(), subtypes.end(), subtype) != subtypes.end() ? dict : nullptr;
}

CPDF_Dictionary* QuadDict(FPDF_ZU_ANNOTATION annot) {
  return DictOf(annot, {Subtype::LINK, Subtype::HIGHLIGHT, Subtype::UNDERLINE, Subtype::SQUIGGLY,
                        Subtype::STRIKEOUT});
}

CPDF_Dictionary* PolyDict(FPDF_ZU_ANNOTATION annot) {
  return DictOf(annot, {Subtype::POLYGON, Subtype::POLYLINE});
}

CPDF_Array* FreshArray(CPDF_Dictionary* dict, const char* key) {
  CPDF_Array* array = dict->GetArrayFor(key);
  if (array)
    array->Clear();
  else
    array = dict->SetNewFor<CPDF_Array>(key);
  return array;
}

float BorderWidth(const CPDF_Dictionary* dict, bool* has_width) {
  *has_width = true;
  if (const CPDF_Dictionary* bs = dict->GetDictFor("BS"))
    return bs->KeyExist("W") ? bs->GetNumberFor("W") : 1.0f;
  const CPDF_Array* border = dict->GetArrayFor(pdfium::annotation::kBorder);
  if (border && border->size() >= 3)
    return border->GetNumberAt(2);
  *has_width = false;
  return 0.0f;
}

void WriteEndings(CPDF_Dictionary* dict, int start_style, int end_style) {
  auto name = [](int style) {
    return style >= 0 && style < static_cast<int>(std::size(kLineEndingNames))
               ? kLineEndingNames[style]
               : kLineEndingNames[0];
  };
  CPDF_Array* le = FreshArray(dict, "LE");
  le->AppendNew<CPDF_Name>(name(start_style));
  le->AppendNew<CPDF_Name>(name(end_style));
}

FPDF_BOOL ReadEndings(const CPDF_Dictionary* dict, int* start_style, int* end_style) {
  if (!start_style || !end_style)
    return 0;
  *start_style = 0;
  *end_style = 0;
  const CPDF_Array* le = dict->GetArrayFor("LE");
  if (!le)
    return 1;
  int* out[] = {start_style, end_style};
  for (size_t i = 0; i < 2 && i < le->size(); ++i) {
    const ByteString name = le->GetStringAt(i);
    for (size_t code = 0; code < std::size(kLineEndingNames); ++code) {
      if (name == kLineEndingNames[code])
        *out[i] = static_cast<int>(code);
    }
  }
  return 1;
}

void AppendPoints(CPDF_Array* array, const FS_POINTF* points, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    array->AppendNew<CPDF_Number>(points[i].x);
    array->AppendNew<CPDF_Number>(points[i].y);
  }
}

}  // namespace

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV
FPDFAnnotDict_SetQuadPoints(FPDF_ZU_ANNOTATION annot, int count, const FS_QUADPOINTSF* quads) {
  CPDF_Dictionary* dict = QuadDict(annot);
  if (!dict || !quads || count <= 0)
    return 0;
  CPDF_Array* array = FreshArray(dict, "QuadPoints");
  for (int i = 0; i < count; ++i) {
    const FS_QUADPOINTSF& q = quads[i];
    for (float v : {q.x1, q.y1, q.x2, q.y2, q.x3, q.y3, q.x4, q.y4})
      array->AppendNew<CPDF_Number>(v);
  }
  return 1;
}

FPDF_EXPORT size_t FPDF_CALLCONV FPDFAnnotDict_CountQuadPoints(FPDF_ZU_ANNOTATION annot) {
  const CPDF_Dictionary* dict = QuadDict(annot);
  const CPDF_Array* array = dict ? dict->GetArrayFor("QuadPoints") : nullptr;
  return array ? array->size() / 8 : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetQuadPoints(FPDF_ZU_ANNOTATION annot,
                                                                        size_t index,
                                                                        FS_QUADPOINTSF* quad) {
  const CPDF_Dictionary* dict = QuadDict(annot);
  const CPDF_Array* array = dict ? dict->GetArrayFor("QuadPoints") : nullptr;
  if (!array || !quad || index >= array->size() / 8)
    return 0;
  float v[8];
  for (size_t i = 0; i < 8; ++i)
    v[i] = array->GetNumberAt(index * 8 + i);
  *quad = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
  return 1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_AddInkStroke(FPDF_ZU_ANNOTATION annot,
                                                                 const FS_POINTF* points,
                                                                 size_t count) {
  CPDF_Dictionary* dict = DictOf(annot, {Subtype::INK});
  if (!dict || !points || count == 0 ||
      count > static_cast<size_t>(std::numeric_limits<int>::max())) {
    return -1;
  }
  CPDF_Array* ink = dict->GetArrayFor("InkList");
  if (!ink)
    ink = dict->SetNewFor<CPDF_Array>("InkList");
  if (ink->size() >= static_cast<size_t>(std::numeric_limits<int>::max()))
    return -1;
  AppendPoints(ink->AppendNew<CPDF_Array>(), points, count);
  return static_cast<int>(ink->size()) - 1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetInkStrokeCount(FPDF_ZU_ANNOTATION annot) {
  const CPDF_Dictionary* dict = DictOf(annot, {Subtype::INK});
  const CPDF_Array* ink = dict ? dict->GetArrayFor("InkList") : nullptr;
  return ink ? static_cast<int>(ink->size()) : 0;
}

namespace {
const CPDF_Array* InkStroke(FPDF_ZU_ANNOTATION annot, int stroke) {
  const CPDF_Dictionary* dict = DictOf(annot, {Subtype::INK});
  const CPDF_Array* ink = dict ? dict->GetArrayFor("InkList") : nullptr;
  if (!ink || stroke < 0 || static_cast<size_t>(stroke) >= ink->size())
    return nullptr;
  return ink->GetArrayAt(stroke);
}
}  // namespace

FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetInkStrokePointCount(FPDF_ZU_ANNOTATION annot,
                                                                           int stroke) {
  const CPDF_Array* points = InkStroke(annot, stroke);
  return points ? static_cast<int>(points->size() / 2) : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV
FPDFAnnotDict_GetInkStrokePoints(FPDF_ZU_ANNOTATION annot, int stroke, FS_POINTF* points) {
  const CPDF_Array* array = InkStroke(annot, stroke);
  if (!array || !points)
    return 0;
  for (size_t i = 0; i + 1 < array->size(); i += 2)
    points[i / 2] = {array->GetNumberAt(i), array->GetNumberAt(i + 1)};
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_UpdateInkRect(FPDF_ZU_ANNOTATION annot) {
  CPDF_Dictionary* dict = DictOf(annot, {Subtype::INK});
  if (!dict)
    return 0;
  dict->SetRectFor(pdfium::annotation::kRect, CFX_FloatRect());
  bool has_width = false;
  const float width = BorderWidth(dict, &has_width);
  if (width < 0)
    return 1;
  const CPDF_Array* ink = dict->GetArrayFor("InkList");
  if (!ink)
    return 1;
  bool any = false;
  CFX_FloatRect box;
  for (size_t s = 0; s < ink->size(); ++s) {
    const CPDF_Array* stroke = ink->GetArrayAt(s);
    for (size_t i = 0; stroke && i + 1 < stroke->size(); i += 2) {
      const CFX_PointF pt(stroke->GetNumberAt(i), stroke->GetNumberAt(i + 1));
      if (!any)
        box = CFX_FloatRect(pt.x, pt.y, pt.x, pt.y);
      else
        box.UpdateRect(pt);
      any = true;
    }
  }
  if (!any)
    return 1;
  box.Inflate(width * 0.5f, width * 0.5f);
  dict->SetRectFor(pdfium::annotation::kRect, box);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetLine(FPDF_ZU_ANNOTATION annot,
                                                                  FS_POINTF* start,
                                                                  FS_POINTF* end) {
  const CPDF_Dictionary* dict = DictOf(annot, {Subtype::LINE});
  const CPDF_Array* line = dict ? dict->GetArrayFor("L") : nullptr;
  if (!line || line->size() < 4 || !start || !end)
    return 0;
  *start = {line->GetNumberAt(0), line->GetNumberAt(1)};
  *end = {line->GetNumberAt(2), line->GetNumberAt(3)};
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetLine(FPDF_ZU_ANNOTATION annot,
                                                                  FS_POINTF start,
                                                                  FS_POINTF end) {
  CPDF_Dictionary* dict = DictOf(annot, {Subtype::LINE});
  if (!dict)
    return 0;
  const FS_POINTF points[] = {start, end};
  AppendPoints(FreshArray(dict, "L"), points, 2);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetLineEndings(FPDF_ZU_ANNOTATION annot,
                                                                         int start_style,
                                                                         int end_style) {
  CPDF_Dictionary* dict = DictOf(annot, {Subtype::LINE});
  if (!dict)
    return 0;
  WriteEndings(dict, start_style, end_style);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetLineEndings(FPDF_ZU_ANNOTATION annot,
                                                                         int* start_style,
                                                                         int* end_style) {
  const CPDF_Dictionary* dict = DictOf(annot, {Subtype::LINE});
  return dict ? ReadEndings(dict, start_style, end_style) : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_UpdateLineRect(FPDF_DOCUMENT document,
                                                                         FPDF_ZU_ANNOTATION annot) {
  CPDF_Dictionary* dict = DictOf(annot, {Subtype::LINE});
  FS_POINTF start;
  FS_POINTF end;
  if (!CPDFDocumentFromFPDFDocument(document) || !dict ||
      !FPDFAnnotDict_GetLine(annot, &start, &end)) {
    return 0;
  }
  bool has_width = false;
  const float width = BorderWidth(dict, &has_width);
  if (has_width && width <= 0)
    return 0;
  CFX_FloatRect box(std::min(start.x, end.x), std::min(start.y, end.y), std::max(start.x, end.x),
                    std::max(start.y, end.y));
  const float margin = width * kLineRectMargin;
  box.Inflate(margin, margin);
  dict->SetRectFor(pdfium::annotation::kRect, box);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_AppendVertex(FPDF_ZU_ANNOTATION annot,
                                                                       FS_POINTF point) {
  CPDF_Dictionary* dict = PolyDict(annot);
  if (!dict)
    return 0;
  CPDF_Array* vertices = dict->GetArrayFor("Vertices");
  if (!vertices)
    vertices = dict->SetNewFor<CPDF_Array>("Vertices");
  AppendPoints(vertices, &point, 1);
  return 1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetVertexCount(FPDF_ZU_ANNOTATION annot) {
  const CPDF_Dictionary* dict = PolyDict(annot);
  const CPDF_Array* vertices = dict ? dict->GetArrayFor("Vertices") : nullptr;
  return vertices ? static_cast<int>(vertices->size() / 2) : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetVertices(FPDF_ZU_ANNOTATION annot,
                                                                      FS_POINTF* points) {
  const CPDF_Dictionary* dict = PolyDict(annot);
  const CPDF_Array* vertices = dict ? dict->GetArrayFor("Vertices") : nullptr;
  if (!vertices || !points)
    return 0;
  for (size_t i = 0; i + 1 < vertices->size(); i += 2)
    points[i / 2] = {vertices->GetNumberAt(i), vertices->GetNumberAt(i + 1)};
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV
FPDFAnnotDict_SetPolyLineEndings(FPDF_ZU_ANNOTATION annot, int start_style, int end_style) {
  CPDF_Dictionary* dict = PolyDict(annot);
  if (!dict)
    return 0;
  WriteEndings(dict, start_style, end_style);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV
FPDFAnnotDict_GetPolyLineEndings(FPDF_ZU_ANNOTATION annot, int* start_style, int* end_style) {
  const CPDF_Dictionary* dict = PolyDict(annot);
  return dict ? ReadEndings(dict, start_style, end_style) : 0;
}
