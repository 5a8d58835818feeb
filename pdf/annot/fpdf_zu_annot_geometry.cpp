/*
 * Reads and writes the coordinate arrays of PDF annotation dictionaries, and refits Rect to them
 * on request. An exported call first turns its handle into a dictionary through a subtype gate
 * such as InkDict, which yields null for a wrong subtype, and then works on the array through
 * small shared helpers. Nothing is cached here: the state is the dictionary itself, so a later
 * call sees what an earlier one wrote. Setting coordinates does not refit Rect, so a caller that
 * changes ink, line or vertex points follows up with the matching Update...Rect call. Ink is
 * fitted straight from its stored points, whereas lines and polygons go through a temporary engine
 * annotation that decides whether anything is drawn.
 */
#include "pdf/annot/fpdf_zu_annot_geometry.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <vector>

#include "constants/annotation_common.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfdoc/cpdf_annot.h"
#include "core/fxcrt/fx_coordinates.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/doc/zu_handles.h"

namespace {

using Subtype = CPDF_Annot::Subtype;

constexpr char kQuadPoints[] = "QuadPoints";
constexpr char kInkList[] = "InkList";
constexpr char kLine[] = "L";
constexpr char kVertices[] = "Vertices";
constexpr char kLineEndings[] = "LE";

// Indexed by the FPDF_ZU_LINEENDING_* codes.
constexpr const char* kLineEndingNames[] = {
    "None",        "Square",     "Circle",       "Diamond", "OpenArrow",
    "ClosedArrow", "ROpenArrow", "RClosedArrow", "Butt",    "Slash"};
// Taken from the table, so ValidEnding and EndingCode follow its length. With ten names the valid
// codes are 0 to 9, and a new name must sit at the index equal to its code.
constexpr int kLineEndingCount = static_cast<int>(std::size(kLineEndingNames));

// The growth of a line's or polygon's Rect per unit of border width beyond its outline.
constexpr float kOutlineRectMargin = 1.0606601f;

// Largest count that fits the int results. Getters clamp to it before casting, and the ink calls
// refuse larger input.
constexpr size_t kMaxCount = static_cast<size_t>(std::numeric_limits<int>::max());

// Returns the dictionary behind the handle when its Subtype is one of the listed ones, else null.
// Callers treat null as the one failure signal, so a null dictionary and a wrong subtype look the
// same to them.
CPDF_Dictionary* DictOf(FPDF_ZU_ANNOTATION annot, std::initializer_list<Subtype> subtypes) {
  CPDF_Dictionary* dict = ZuDictFromHandle(annot);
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

CPDF_Dictionary* InkDict(FPDF_ZU_ANNOTATION annot) {
  return DictOf(annot, {Subtype::INK});
}

CPDF_Dictionary* LineDict(FPDF_ZU_ANNOTATION annot) {
  return DictOf(annot, {Subtype::LINE});
}

CPDF_Dictionary* PolyDict(FPDF_ZU_ANNOTATION annot) {
  return DictOf(annot, {Subtype::POLYGON, Subtype::POLYLINE});
}

// Accepts a null dictionary so that a gate can be nested directly, as in ArrayOf(InkDict(annot),
// kInkList). A null result covers a failed gate, a missing key and a value that is no array.
CPDF_Array* ArrayOf(CPDF_Dictionary* dict, const char* key) {
  return dict ? dict->GetArrayFor(key) : nullptr;
}

// Needs a non-null dictionary, unlike ArrayOf. A value under the key that is no array is replaced
// by the new empty array, so callers validate their other arguments first to keep a refused call
// from changing the dictionary.
CPDF_Array* ArrayOrNew(CPDF_Dictionary* dict, const char* key) {
  CPDF_Array* array = dict->GetArrayFor(key);
  return array ? array : dict->SetNewFor<CPDF_Array>(key);
}

// Writes |value| at |index| of |array|, appending when |index| is its size.
void PutNumber(CPDF_Array* array, size_t index, float value) {
  // An index beyond the size would also append and so land at the wrong position; callers must
  // fill from low to high without gaps.
  if (index < array->size())
    array->SetNewAt<CPDF_Number>(index, value);
  else
    array->AppendNew<CPDF_Number>(value);
}

void AppendPoints(CPDF_Array* array, const FS_POINTF* points, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    array->AppendNew<CPDF_Number>(points[i].x);
    array->AppendNew<CPDF_Number>(points[i].y);
  }
}

// Copies the whole x, y pairs of |array| into |out|.
void ReadPoints(const CPDF_Array* array, FS_POINTF* out) {
  // Testing i + 1 stops before a lone trailing number and also handles an empty array without
  // unsigned wraparound. Five numbers give two points, from entries 0, 1 and 2, 3, and entry 4 is
  // ignored. The buffer length is not checked here, so |out| must hold size / 2 points.
  for (size_t i = 0; i + 1 < array->size(); i += 2)
    out[i / 2] = {array->GetNumberAt(i), array->GetNumberAt(i + 1)};
}

// Overwrites the whole x, y pairs of |array| from |in|; the pair count stays.
void OverwritePoints(CPDF_Array* array, const FS_POINTF* in) {
  // Same pairing as ReadPoints, so a buffer filled by one can be passed to the other. A lone
  // trailing number is left untouched.
  for (size_t i = 0; i + 1 < array->size(); i += 2) {
    array->SetNewAt<CPDF_Number>(i, in[i / 2].x);
    array->SetNewAt<CPDF_Number>(i + 1, in[i / 2].y);
  }
}

// Guards the lookup in kLineEndingNames, which is indexed directly by the style; the negative test
// matters because the codes arrive as plain int.
bool ValidEnding(int style) {
  return style >= 0 && style < kLineEndingCount;
}

// LE of an existing array of fewer than three entries is overwritten in place; any other
// is replaced by a new [start end].
FPDF_BOOL WriteEndings(CPDF_Dictionary* dict, int start_style, int end_style) {
  // Both codes are checked before anything is written, so one bad code leaves LE fully unchanged.
  if (!dict || !ValidEnding(start_style) || !ValidEnding(end_style))
    return 0;
  CPDF_Array* le = dict->GetArrayFor(kLineEndings);
  if (!le || le->size() >= 3)
    le = dict->SetNewFor<CPDF_Array>(kLineEndings);
  const int styles[] = {start_style, end_style};
  for (size_t i = 0; i < 2; ++i) {
    // The size is read again on each pass because appending changes it. With one entry present,
    // pass 0 replaces it and pass 1 appends; with an empty array both passes append.
    if (i < le->size())
      le->SetNewAt<CPDF_Name>(i, kLineEndingNames[styles[i]]);
    else
      le->AppendNew<CPDF_Name>(kLineEndingNames[styles[i]]);
  }
  return 1;
}

// Inverse of the table lookup in WriteEndings. A name that is not in the table maps to the same
// code as "None", so a caller cannot tell the two apart.
int EndingCode(const ByteString& name) {
  for (int code = 0; code < kLineEndingCount; ++code) {
    if (name == kLineEndingNames[code])
      return code;
  }
  return FPDF_ZU_LINEENDING_NONE;
}

FPDF_BOOL ReadEndings(const CPDF_Dictionary* dict, int* start_style, int* end_style) {
  if (!dict || !start_style || !end_style)
    return 0;
  *start_style = FPDF_ZU_LINEENDING_NONE;
  *end_style = FPDF_ZU_LINEENDING_NONE;
  // Both outputs already hold the default, so a missing or short LE still counts as success. An LE
  // with a single name sets the start style and leaves the end style at none.
  const CPDF_Array* le = dict->GetArrayFor(kLineEndings);
  if (le && le->size() > 0)
    *start_style = EndingCode(le->GetStringAt(0));
  if (le && le->size() > 1)
    *end_style = EndingCode(le->GetStringAt(1));
  return 1;
}

// The stroke |stroke| of InkList when it is an array.
CPDF_Array* InkStroke(FPDF_ZU_ANNOTATION annot, int stroke) {
  CPDF_Array* ink = ArrayOf(InkDict(annot), kInkList);
  if (!ink || stroke < 0 || static_cast<size_t>(stroke) >= ink->size())
    return nullptr;
  // An entry that is no array comes back as null, which callers handle like a bad index.
  return ink->GetArrayAt(stroke);
}

// The smallest rectangle holding every point, or false without points.
bool Bounds(const std::vector<CFX_PointF>& points, CFX_FloatRect* box) {
  if (points.empty())
    return false;
  *box = CFX_FloatRect(points.front().x, points.front().y, points.front().x, points.front().y);
  // The box starts as a zero-size rectangle at the first point, not at the origin; otherwise 0, 0
  // would be included in the result. Points (10, 20) and (30, 5) give left 10, bottom 5, right 30,
  // top 20.
  for (const CFX_PointF& pt : points)
    box->UpdateRect(pt);
  return true;
}

// Rect of 0 0 0 0, then, with a border width of 0 or more and points to fit, the bounds of
// |points| grown by |margin_per_width| times that width. Rect is written through the
// layer's rectangle setter, which keeps a contained appearance BBox in step.
FPDF_BOOL FitRect(FPDF_ZU_ANNOTATION annot,
                  const std::vector<CFX_PointF>& points,
                  float margin_per_width) {
  // The reset comes first so that the early return below leaves a zero Rect rather than an
  // outdated one. That outcome is still reported as 1.
  FPDFAnnotDict_ResetRect(annot);
  const float width = FPDFAnnotDict_GetBorderWidth(annot);
  CFX_FloatRect box;
  if (width < 0 || !Bounds(points, &box))
    return 1;
  // For the box 10, 5, 30, 20 (left, bottom, right, top), a width of 2 and a factor of 0.5, the
  // margin is 1 and Rect becomes 9, 4, 31, 21. FS_RECTF lists top before bottom, hence the order
  // of the initializer.
  const float margin = width * margin_per_width;
  const FS_RECTF rect = {box.left - margin, box.top + margin, box.right + margin,
                         box.bottom - margin};
  FPDFAnnotDict_SetRect(annot, &rect);
  return 1;
}

// The width the appearance generator strokes with: BS/W when BS has W, else element 2 of a
// Border of at least three entries, else 1.
float DrawnBorderWidth(const CPDF_Dictionary* dict) {
  const CPDF_Dictionary* bs = dict->GetDictFor("BS");
  // Presence of W decides, not its value: a W of 0 returns 0 and does not fall through to Border.
  // CollectOutline relies on this to see that no stroke is drawn.
  if (bs && bs->KeyExist("W"))
    return bs->GetNumberFor("W");
  const CPDF_Array* border = dict->GetArrayFor(pdfium::annotation::kBorder);
  if (border && border->size() >= 3)
    return border->GetNumberAt(2);
  return 1.0f;
}

void CollectPairs(const CPDF_Array* array, std::vector<CFX_PointF>* points) {
  // The null test sits in the loop condition, so a null array adds nothing.
  // FPDFAnnotDict_UpdateInkRect depends on this for InkList entries that are not arrays. Points
  // are added to those already in the vector.
  for (size_t i = 0; array && i + 1 < array->size(); i += 2)
    points->emplace_back(array->GetNumberAt(i), array->GetNumberAt(i + 1));
}

// The points of what the appearance generator draws for a line, polygon or polyline; false
// when it draws nothing. The engine's annotation class does not hand out the outline of its
// line and polygon generators yet, so this takes the points the generators draw through:
// the end points of L and the vertices. Leader lines and line endings are not included, and
// no new appearance is written.
bool CollectOutline(CPDF_Annot& annot, std::vector<CFX_PointF>* points) {
  const CPDF_Dictionary* dict = annot.GetAnnotDict();
  const float width = DrawnBorderWidth(dict);
  switch (annot.GetSubtype()) {
    case Subtype::LINE: {
      const CPDF_Array* line = dict->GetArrayFor(kLine);
      // Four numbers make the two end points; further entries are ignored. A line has no interior,
      // so without a positive width there is nothing to fit.
      if (!line || line->size() < 4 || width <= 0)
        return false;
      points->emplace_back(line->GetNumberAt(0), line->GetNumberAt(1));
      points->emplace_back(line->GetNumberAt(2), line->GetNumberAt(3));
      return true;
    }
    case Subtype::POLYGON:
    case Subtype::POLYLINE: {
      const CPDF_Array* vertices = dict->GetArrayFor(kVertices);
      // Fewer than four numbers means fewer than two whole vertices.
      if (!vertices || vertices->size() < 4)
        return false;
      const CPDF_Array* interior = dict->GetArrayFor("IC");
      // A non-empty IC lets a polygon count as drawn even without a stroke. A polyline with an IC
      // does not qualify, so it still needs a positive width.
      const bool filled =
          annot.GetSubtype() == Subtype::POLYGON && interior && !interior->IsEmpty();
      if (width <= 0 && !filled)
        return false;
      CollectPairs(vertices, points);
      return true;
    }
    default:
      return false;
  }
}

// Builds the engine's annotation over the dictionary for the call (which generates a
// missing normal appearance of an annotation that is not hidden), takes its outline and
// fits Rect around it.
FPDF_BOOL FitRectToOutline(FPDF_DOCUMENT document,
                           FPDF_ZU_ANNOTATION annot,
                           CPDF_Dictionary* dict) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc || !dict)
    return 0;
  std::vector<CFX_PointF> outline;
  {
    // The annotation lives only inside this block, so it is gone before FitRect changes the
    // dictionary. The points were copied into |outline| and outlive it.
    CPDF_Annot engine_annot(dict, doc);
    // Returning here, ahead of FitRect and its reset, is what keeps the old Rect when nothing is
    // drawn.
    if (!CollectOutline(engine_annot, &outline))
      return 0;
  }
  return FitRect(annot, outline, kOutlineRectMargin);
}

}  // namespace

// Quadrilaterals --------------------------------------------------------------------------

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetQuadPoints(FPDF_ZU_ANNOTATION annot,
                                                                int count,
                                                                const FS_QUADPOINTSF* quads) {
  CPDF_Dictionary* dict = QuadDict(annot);
  // Checked before ArrayOrNew and Clear, so a refused call neither creates nor empties QuadPoints.
  if (!dict || !quads || count <= 0)
    return 0;
  CPDF_Array* array = ArrayOrNew(dict, kQuadPoints);
  array->Clear();
  for (int i = 0; i < count; ++i) {
    const FS_QUADPOINTSF& q = quads[i];
    // Eight numbers per quadrilateral, in the field order that FPDFAnnotDict_GetQuadPoints reads
    // back.
    for (float v : {q.x1, q.y1, q.x2, q.y2, q.x3, q.y3, q.x4, q.y4})
      array->AppendNew<CPDF_Number>(v);
  }
  // Must follow the loop above, since the bounding rectangle is computed from the QuadPoints now
  // in the dictionary. With bounds 0, 0, 100, 20 a BBox of 10, 5, 50, 15 is widened to the bounds,
  // while one that reaches x = 120 is left alone.
  if (CPDF_Stream* normal = GetAnnotAPNoFallback(dict, CPDF_Annot::AppearanceMode::kNormal)) {
    const CFX_FloatRect bounds = CPDF_Annot::BoundingRectFromQuadPoints(dict);
    CFX_FloatRect bbox = normal->GetDict()->GetRectFor("BBox");
    bbox.Normalize();
    if (bounds.Contains(bbox))
      normal->GetDict()->SetRectFor("BBox", bounds);
  }
  return 1;
}

FPDF_EXPORT size_t FPDF_CALLCONV FPDFAnnotDict_CountQuadPoints(FPDF_ZU_ANNOTATION annot) {
  const CPDF_Array* array = ArrayOf(QuadDict(annot), kQuadPoints);
  // Integer division drops an incomplete tail: 17 numbers count as two quadrilaterals.
  return array ? array->size() / 8 : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetQuadPoints(FPDF_ZU_ANNOTATION annot,
                                                                size_t index,
                                                                FS_QUADPOINTSF* quad) {
  const CPDF_Array* array = ArrayOf(QuadDict(annot), kQuadPoints);
  // Comparing with size / 8 keeps index * 8 + 7 inside the array and avoids multiplying an
  // unchecked index. Index 1 reads entries 8 to 15.
  if (!array || !quad || index >= array->size() / 8)
    return 0;
  float v[8];
  for (size_t i = 0; i < 8; ++i)
    v[i] = array->GetNumberAt(index * 8 + i);
  *quad = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
  return 1;
}

// Ink strokes -----------------------------------------------------------------------------

FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_AddInkStroke(FPDF_ZU_ANNOTATION annot,
                                                         const FS_POINTF* points,
                                                         size_t count) {
  CPDF_Dictionary* dict = InkDict(annot);
  if (!dict || !points || count == 0 || count > kMaxCount)
    return -1;
  CPDF_Array* ink = ArrayOrNew(dict, kInkList);
  // Keeps the index returned below within int once the new stroke has been added.
  if (ink->size() >= kMaxCount)
    return -1;
  AppendPoints(ink->AppendNew<CPDF_Array>(), points, count);
  // The size is read after the append, so the last position is the new stroke: the first stroke in
  // an empty list returns 0.
  return static_cast<int>(ink->size()) - 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_ClearInkList(FPDF_ZU_ANNOTATION annot) {
  CPDF_Array* ink = ArrayOf(InkDict(annot), kInkList);
  if (!ink)
    return 0;
  ink->Clear();
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_AppendInkStrokePoints(FPDF_ZU_ANNOTATION annot,
                                                                        int stroke,
                                                                        const FS_POINTF* points,
                                                                        size_t count) {
  // The stroke must already exist; unlike FPDFAnnotDict_AddInkStroke, this call creates neither
  // InkList nor a stroke.
  CPDF_Array* array = InkStroke(annot, stroke);
  if (!array || !points || count == 0 || count > kMaxCount)
    return 0;
  AppendPoints(array, points, count);
  return 1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetInkStrokeCount(FPDF_ZU_ANNOTATION annot) {
  const CPDF_Array* ink = ArrayOf(InkDict(annot), kInkList);
  // Counts entries of any type, so a loop over this count can still meet a stroke index that the
  // other calls refuse because its entry is no array.
  return ink ? static_cast<int>(std::min(ink->size(), kMaxCount)) : 0;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetInkStrokePointCount(FPDF_ZU_ANNOTATION annot,
                                                                   int stroke) {
  const CPDF_Array* points = InkStroke(annot, stroke);
  // An empty stroke and a bad one both give 0; FPDFAnnotDict_GetInkStrokePoints tells them apart,
  // as it succeeds on the empty one.
  return points ? static_cast<int>(std::min(points->size() / 2, kMaxCount)) : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetInkStrokePoints(FPDF_ZU_ANNOTATION annot,
                                                                     int stroke,
                                                                     FS_POINTF* points) {
  const CPDF_Array* array = InkStroke(annot, stroke);
  if (!array || !points)
    return 0;
  // No capacity is passed, so the caller sizes |points| with FPDFAnnotDict_GetInkStrokePointCount
  // and must not append to the stroke in between.
  ReadPoints(array, points);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetInkStrokePoints(FPDF_ZU_ANNOTATION annot,
                                                                     int stroke,
                                                                     const FS_POINTF* points) {
  CPDF_Array* array = InkStroke(annot, stroke);
  if (!array || !points)
    return 0;
  // To change the number of points, strokes have to be appended to or rebuilt; this only replaces
  // existing pairs.
  OverwritePoints(array, points);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_UpdateInkRect(FPDF_ZU_ANNOTATION annot) {
  CPDF_Dictionary* dict = InkDict(annot);
  if (!dict)
    return 0;
  std::vector<CFX_PointF> points;
  // All strokes are pooled into one list, so Rect covers them together. A missing InkList leaves
  // the list empty, and FitRect then sets a zero Rect and the call still returns 1.
  if (const CPDF_Array* ink = dict->GetArrayFor(kInkList)) {
    for (size_t s = 0; s < ink->size(); ++s)
      CollectPairs(ink->GetArrayAt(s), &points);
  }
  // Half the width, because a stroke is centred on its path and extends that far to either side.
  return FitRect(annot, points, 0.5f);
}

// Lines -----------------------------------------------------------------------------------

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetLine(FPDF_ZU_ANNOTATION annot,
                                                          FS_POINTF* start,
                                                          FS_POINTF* end) {
  const CPDF_Array* line = ArrayOf(LineDict(annot), kLine);
  // Checked before either output is written, so a failed call leaves both points as they were.
  if (!line || line->size() < 4 || !start || !end)
    return 0;
  *start = {line->GetNumberAt(0), line->GetNumberAt(1)};
  *end = {line->GetNumberAt(2), line->GetNumberAt(3)};
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetLine(FPDF_ZU_ANNOTATION annot,
                                                          FS_POINTF start,
                                                          FS_POINTF end) {
  CPDF_Dictionary* dict = LineDict(annot);
  if (!dict)
    return 0;
  CPDF_Array* line = dict->GetArrayFor(kLine);
  // An array longer than four is replaced so that no surplus entries remain after the new
  // coordinates.
  if (!line || line->size() > 4)
    line = dict->SetNewFor<CPDF_Array>(kLine);
  const float values[] = {start.x, start.y, end.x, end.y};
  // Ascending order meets the precondition of PutNumber. With two entries present, indexes 0 and 1
  // are replaced and 2 and 3 are appended.
  for (size_t i = 0; i < std::size(values); ++i)
    PutNumber(line, i, values[i]);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetLineEndings(FPDF_ZU_ANNOTATION annot,
                                                                 int start_style,
                                                                 int end_style) {
  // A failed gate passes null on, and WriteEndings turns that into the 0 result.
  return WriteEndings(LineDict(annot), start_style, end_style);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetLineEndings(FPDF_ZU_ANNOTATION annot,
                                                                 int* start_style,
                                                                 int* end_style) {
  return ReadEndings(LineDict(annot), start_style, end_style);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_UpdateLineRect(FPDF_DOCUMENT document,
                                                                 FPDF_ZU_ANNOTATION annot) {
  // The gate result is passed along with the handle: the dictionary feeds the engine annotation,
  // while the handle is what the Rect and border calls in FitRect take.
  return FitRectToOutline(document, annot, LineDict(annot));
}

// Polygons and polylines ------------------------------------------------------------------

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_AppendVertex(FPDF_ZU_ANNOTATION annot,
                                                               FS_POINTF point) {
  CPDF_Dictionary* dict = PolyDict(annot);
  if (!dict)
    return 0;
  // |point| is a by-value parameter, so its address serves as an array of one for the duration of
  // the call.
  AppendPoints(ArrayOrNew(dict, kVertices), &point, 1);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetVertex(FPDF_ZU_ANNOTATION annot,
                                                            int index,
                                                            FS_POINTF point) {
  CPDF_Array* vertices = ArrayOf(PolyDict(annot), kVertices);
  // The second number of the pair must exist. With five entries, index 1 needs entry 3 and passes,
  // while index 2 needs entry 5 and is refused. Widening to size_t before doubling avoids int
  // overflow for large indexes.
  if (!vertices || index < 0 || 2 * static_cast<size_t>(index) + 1 >= vertices->size())
    return 0;
  vertices->SetNewAt<CPDF_Number>(2 * static_cast<size_t>(index), point.x);
  vertices->SetNewAt<CPDF_Number>(2 * static_cast<size_t>(index) + 1, point.y);
  return 1;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetVertexCount(FPDF_ZU_ANNOTATION annot) {
  const CPDF_Array* vertices = ArrayOf(PolyDict(annot), kVertices);
  // A trailing single number is not a vertex, which matches the bounds tests in the vertex getter
  // and setter.
  return vertices ? static_cast<int>(std::min(vertices->size() / 2, kMaxCount)) : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetVertex(FPDF_ZU_ANNOTATION annot,
                                                            int index,
                                                            FS_POINTF* point) {
  const CPDF_Array* vertices = ArrayOf(PolyDict(annot), kVertices);
  if (!vertices || !point || index < 0 || static_cast<size_t>(index) >= vertices->size() / 2)
    return 0;
  // Vertex n occupies entries 2n and 2n + 1, so index 3 reads entries 6 and 7. The test above
  // ensures that both exist.
  const size_t at = 2 * static_cast<size_t>(index);
  *point = {vertices->GetNumberAt(at), vertices->GetNumberAt(at + 1)};
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetVertices(FPDF_ZU_ANNOTATION annot,
                                                              FS_POINTF* points) {
  const CPDF_Array* vertices = ArrayOf(PolyDict(annot), kVertices);
  if (!vertices || !points)
    return 0;
  // An empty Vertices array succeeds and writes nothing; only a missing one fails. The buffer is
  // sized from FPDFAnnotDict_GetVertexCount.
  ReadPoints(vertices, points);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetVertices(FPDF_ZU_ANNOTATION annot,
                                                              const FS_POINTF* points) {
  CPDF_Array* vertices = ArrayOf(PolyDict(annot), kVertices);
  if (!vertices || !points)
    return 0;
  // The array length decides how many points are read from |points|, so a shorter buffer would be
  // read past its end. FPDFAnnotDict_AppendVertex is the call that adds vertices.
  OverwritePoints(vertices, points);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetPolyLineEndings(FPDF_ZU_ANNOTATION annot,
                                                                     int start_style,
                                                                     int end_style) {
  // Shares LE handling with lines; only the gate differs, so the line call refuses a polyline and
  // this one refuses a line.
  return WriteEndings(PolyDict(annot), start_style, end_style);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetPolyLineEndings(FPDF_ZU_ANNOTATION annot,
                                                                     int* start_style,
                                                                     int* end_style) {
  return ReadEndings(PolyDict(annot), start_style, end_style);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_UpdatePolyRect(FPDF_DOCUMENT document,
                                                                 FPDF_ZU_ANNOTATION annot) {
  // The subtype test here admits both kinds; CollectOutline later separates them, since only a
  // polygon may qualify through its interior colour.
  return FitRectToOutline(document, annot, PolyDict(annot));
}
