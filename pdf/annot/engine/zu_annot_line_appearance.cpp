/*
 * Builds content-stream text for line, polygon and polyline annotations and passes it to
 * WriteAppearanceStream. Both writers check the coordinates and border width first, then write
 * graphics state and colours, width and dashes, the path and last the line endings. Endings are
 * placed by a unit vector along the segment and a normal to it, so one routine serves both ends at
 * whatever angle. Path points are recorded in the optional outline vector as they are written.
 * Asking for an outline is therefore a normal drawing pass, which also writes a new appearance
 * stream.
 */
#include "pdf/annot/engine/zu_annot_line_appearance.h"

#include <math.h>

#include "constants/annotation_common.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfdoc/cpdf_annot.h"
#include "core/fpdfdoc/cpdf_generateap.h"
#include "core/fxcrt/bytestring.h"
#include "pdf/annot/engine/zu_annot_appearance_util.h"

namespace {

using zu_annot_ap::BeginContent;
using zu_annot_ap::GetBorderWidth;
using zu_annot_ap::MakeResources;
using zu_annot_ap::PaintOperation;
using zu_annot_ap::PaintOperator;
using zu_annot_ap::WriteAppearanceStream;
using zu_annot_ap::WriteColorWithDefault;
using zu_annot_ap::WriteDashPattern;
using zu_annot_ap::WritePoint;

// Moves |p| by |k| times |v|. Nested calls give a corner in the line's own frame: with p (100,
// 50), d (1, 0), n (0, -1) and s 3, Add(Add(p, d, s), n, s) is (103, 47).
CFX_PointF Add(const CFX_PointF& p, const CFX_VectorF& v, float k) {
  return CFX_PointF(p.x + k * v.x, p.y + k * v.y);
}

// From |from| to |to|, of length 1 unless the points nearly coincide.
CFX_VectorF UnitVector(const CFX_PointF& from, const CFX_PointF& to) {
  CFX_VectorF d(to.x - from.x, to.y - from.y);
  const float len = hypotf(d.x, d.y);
  // Nearly equal points would mean dividing by about zero, so the tiny difference is returned
  // unscaled. Endings built on it shrink to almost a point instead of getting huge coordinates.
  if (len >= 0.0001f)
    d = CFX_VectorF(d.x / len, d.y / len);
  return d;
}

// The normal to the left of |u| and the one to its right.
CFX_VectorF LeftNormal(const CFX_VectorF& u) {
  // With y pointing up, u (1, 0) gives (0, 1) here and (0, -1) from RightNormal.
  return CFX_VectorF(-u.y, u.x);
}
CFX_VectorF RightNormal(const CFX_VectorF& u) {
  return CFX_VectorF(u.y, -u.x);
}

// A null |pOutline| means that the caller wants just the drawing.
void AddOutline(std::vector<CFX_PointF>* pOutline, const CFX_PointF& pt) {
  if (pOutline)
    pOutline->push_back(pt);
}

// Writes |pt| followed by |op| and records it as an outline point.
void PathPoint(fxcrt::ostringstream* out,
               std::vector<CFX_PointF>* pOutline,
               const CFX_PointF& pt,
               const char* op) {
  WritePoint(out, pt);
  *out << op;
  AddOutline(pOutline, pt);
}

// Entry |index| of LE when it is a name, else the empty name.
ByteString LineEndingName(const CPDF_Dictionary& annot, size_t index) {
  const CPDF_Array* pEndings = annot.GetArrayFor("LE");
  if (!pEndings || index >= pEndings->size())
    return ByteString();
  // Resolves a reference, so a name stored as an indirect object counts too.
  const CPDF_Object* pEntry = pEndings->GetDirectObjectAt(index);
  return pEntry && pEntry->IsName() ? pEntry->GetString() : ByteString();
}

// An empty IC array means a transparent interior, so it must not select a filling operator.
bool HasEntries(const CPDF_Array* pArray) {
  return pArray && !pArray->IsEmpty();
}

// One line ending at |p|, with |d| pointing away from the line and |n| a normal to it.
void DrawLineEnding(fxcrt::ostringstream* out,
                    const ByteString& style,
                    const CFX_PointF& p,
                    const CFX_VectorF& d,
                    const CFX_VectorF& n,
                    float width,
                    bool bStroke,
                    bool bFill,
                    std::vector<CFX_PointF>* pOutline) {
  // Half the size of an ending: a width of 2 gives s 3 and a square 6 across. A style that matches
  // none of the branches, such as "None" or the empty name, draws nothing and records no points.
  const float s = 1.5f * width;
  if (style == "Square") {
    // The fourth side is not written: the operators "b" and "s" close the path before painting it.
    PathPoint(out, pOutline, Add(Add(p, d, s), n, s), " m ");
    PathPoint(out, pOutline, Add(Add(p, d, -s), n, s), " l ");
    PathPoint(out, pOutline, Add(Add(p, d, -s), n, -s), " l ");
    PathPoint(out, pOutline, Add(Add(p, d, s), n, -s), " l ");
    *out << PaintOperator(bStroke, bFill) << "\n";
  } else if (style == "Diamond") {
    // The square root of 2 times |s| is half the diagonal of the square above, so the diamond is
    // that square turned by 45 degrees, with equal sides.
    const float k = 1.4142135f * s;
    PathPoint(out, pOutline, Add(p, d, k), " m ");
    PathPoint(out, pOutline, Add(p, n, k), " l ");
    PathPoint(out, pOutline, Add(p, d, -k), " l ");
    PathPoint(out, pOutline, Add(p, n, -k), " l ");
    *out << PaintOperator(bStroke, bFill) << "\n";
  } else if (style == "ClosedArrow" || style == "RClosedArrow" || style == "OpenArrow" ||
             style == "ROpenArrow") {
    const bool bClosed = style == "ClosedArrow" || style == "RClosedArrow";
    // The tip is at |p| in both directions. With f 1 the base lies 2 * s back along the line and
    // the arrow points outwards; with -1, for the R styles, the base lies beyond the end and the
    // arrow points back at the line. For width 2 the base is 6 away and 6 wide.
    const float f = style == "ClosedArrow" || style == "OpenArrow" ? 1.0f : -1.0f;
    const CFX_PointF base = Add(p, d, -2 * f * s);
    PathPoint(out, pOutline, Add(base, n, -s), " m ");
    PathPoint(out, pOutline, p, " l ");
    PathPoint(out, pOutline, Add(base, n, s), " l ");
    // "S" strokes without closing, which leaves the base of an open arrow undrawn and ignores the
    // interior colour.
    if (bClosed)
      *out << PaintOperator(bStroke, bFill) << "\n";
    else
      *out << " S\n";
  } else if (style == "Butt") {
    PathPoint(out, pOutline, Add(p, n, s), " m ");
    PathPoint(out, pOutline, Add(p, n, -s), " l ");
    *out << " S\n";
  } else if (style == "Slash") {
    // 0.57735 is the tangent of 30 degrees, so the slash leans 30 degrees from the normal. For
    // width 2 it runs 3 to either side along |n| and about 1.73 along |d|.
    const float k = 0.57735f * s;
    PathPoint(out, pOutline, Add(Add(p, n, s), d, -k), " m ");
    PathPoint(out, pOutline, Add(Add(p, n, -s), d, k), " l ");
    *out << " S\n";
  } else if (style == "Circle") {
    // 0.5523 times the radius places the control points of a quarter arc.
    const float c = 0.5523f * s;
    *out << p.x << " " << p.y + s << " m\n";
    *out << p.x + c << " " << p.y + s << " " << p.x + s << " " << p.y + c << " " << p.x + s << " "
         << p.y << " c\n";
    *out << p.x + s << " " << p.y - c << " " << p.x + c << " " << p.y - s << " " << p.x << " "
         << p.y - s << " c\n";
    *out << p.x - c << " " << p.y - s << " " << p.x - s << " " << p.y - c << " " << p.x - s << " "
         << p.y << " c\n";
    *out << p.x - s << " " << p.y + c << " " << p.x - c << " " << p.y + s << " " << p.x << " "
         << p.y + s << " c\n";
    *out << PaintOperator(bStroke, bFill) << "\n";
    // The curves above bypass PathPoint, so the circle's four extreme points are recorded here.
    // The curve control points lie off the circle and are left out.
    AddOutline(pOutline, CFX_PointF(p.x + s, p.y));
    AddOutline(pOutline, CFX_PointF(p.x, p.y + s));
    AddOutline(pOutline, CFX_PointF(p.x - s, p.y));
    AddOutline(pOutline, CFX_PointF(p.x, p.y - s));
  }
}

// Graphics state, interior fill colour (none by default) and stroke colour (black by
// default).
void BeginLineContent(fxcrt::ostringstream* out, const CPDF_Dictionary& annot) {
  // Selects the "GS" state, which must exist in the stream's resources; WriteStream supplies it
  // through MakeResources.
  BeginContent(out);
  WriteColorWithDefault(out, annot.GetArrayFor("IC"), CFX_Color(CFX_Color::Type::kTransparent),
                        PaintOperation::kFill);
  WriteColorWithDefault(out, annot.GetArrayFor(pdfium::annotation::kC),
                        CFX_Color(CFX_Color::Type::kRGB, 0, 0, 0), PaintOperation::kStroke);
}

bool WriteStream(CPDF_Document* pDoc,
                 CPDF_Dictionary* pAnnotDict,
                 fxcrt::ostringstream* out,
                 bool bRegenerate) {
  // The false makes Rect the BBox. Neither writer changes Rect, so the drawing is clipped to the
  // rectangle that the annotation already has.
  return WriteAppearanceStream(pDoc, pAnnotDict, out, MakeResources(pDoc, *pAnnotDict, "Normal"),
                               false, bRegenerate);
}

}  // namespace

bool ZuWriteLineAP(CPDF_Document* pDoc,
                   CPDF_Dictionary* pAnnotDict,
                   bool bRegenerate,
                   std::vector<CFX_PointF>* pOutline) {
  const CPDF_Array* pLine = pAnnotDict->GetArrayFor("L");
  if (!pLine || pLine->size() < 4)
    return false;
  // This check and the one above come before anything is drawn, so |pOutline| is untouched when
  // they fail.
  const float width = GetBorderWidth(*pAnnotDict);
  if (width <= 0)
    return false;

  const CFX_PointF p1(pLine->GetNumberAt(0), pLine->GetNumberAt(1));
  const CFX_PointF p2(pLine->GetNumberAt(2), pLine->GetNumberAt(3));
  const CFX_VectorF u = UnitVector(p1, p2);
  const float leader = pAnnotDict->GetNumberFor("LL");
  const float offset = pAnnotDict->GetNumberFor("LLO");
  const float extension = pAnnotDict->GetNumberFor("LLE");
  // The sign of LL picks the side of the line and its size is used through fabsf below. Zero
  // counts as positive.
  const CFX_VectorF n = leader >= 0 ? LeftNormal(u) : RightNormal(u);
  const bool bLeaders = pAnnotDict->KeyExist("LL") || pAnnotDict->KeyExist("LLE");
  // LLO counts just when LL or LLE is present. Example: L from (0, 0) to (100, 0) with LL -20, LLO
  // 5 and LLE 3 takes the right normal (0, -1) and a shift of 25, so the line is drawn at y -25
  // and the leaders run from y -5 to y -28.
  const float shift = bLeaders ? fabsf(leader) + offset : 0;
  const CFX_PointF start = Add(p1, n, shift);
  const CFX_PointF end = Add(p2, n, shift);

  fxcrt::ostringstream out;
  BeginLineContent(&out, *pAnnotDict);
  out << width << " w ";
  WriteDashPattern(&out, *pAnnotDict);
  // Butt caps and mitre joins. No state is saved or restored here, so width, dashes and these
  // settings also hold for the leaders and the endings.
  out << " 0 J 0 j ";
  if (bLeaders) {
    // Leaders start at the points of L, not at the shifted line, leaving a gap of |offset|. They
    // go past the line by |extension|.
    for (const CFX_PointF& p : {p1, p2}) {
      PathPoint(&out, pOutline, Add(p, n, offset), " m ");
      PathPoint(&out, pOutline, Add(p, n, offset + fabsf(leader) + extension), " l ");
      out << " S\n";
    }
  }
  PathPoint(&out, pOutline, start, " m ");
  PathPoint(&out, pOutline, end, " l ");
  out << " S ";

  const ByteString start_style = LineEndingName(*pAnnotDict, 0);
  const ByteString end_style = LineEndingName(*pAnnotDict, 1);
  if (!start_style.IsEmpty() || !end_style.IsEmpty()) {
    const bool bFill = HasEntries(pAnnotDict->GetArrayFor("IC"));
    // The first direction is reversed because |d| must point away from the line. In both calls the
    // normal lies to the right of |d|, which makes one ending the other turned by 180 degrees, so
    // two slashes come out parallel.
    DrawLineEnding(&out, start_style, start, CFX_VectorF(-u.x, -u.y), LeftNormal(u), width, true,
                   bFill, pOutline);
    DrawLineEnding(&out, end_style, end, u, RightNormal(u), width, true, bFill, pOutline);
  }
  // The outline points have been appended by now, so a false result caused by a missing stream
  // under |bRegenerate| still leaves them in |pOutline|.
  return WriteStream(pDoc, pAnnotDict, &out, bRegenerate);
}

bool ZuWritePolyAP(CPDF_Document* pDoc,
                   CPDF_Dictionary* pAnnotDict,
                   bool bPolygon,
                   bool bRegenerate,
                   std::vector<CFX_PointF>* pOutline) {
  const CPDF_Array* pVertices = pAnnotDict->GetArrayFor("Vertices");
  // Four numbers guarantee two points, which the segment lookups points[1] and points[last - 1]
  // below rely on.
  if (!pVertices || pVertices->size() < 4)
    return false;
  const float width = GetBorderWidth(*pAnnotDict);
  const bool bStroke = width > 0;
  const bool bFill = HasEntries(pAnnotDict->GetArrayFor("IC"));
  // A polygon may be filled without a border, but a polyline is nothing but strokes and needs a
  // width above 0.
  if (bPolygon ? !bStroke && !bFill : !bStroke)
    return false;

  std::vector<CFX_PointF> points;
  // An odd last number has no partner and is dropped: five numbers give two points.
  for (size_t i = 0; i + 1 < pVertices->size(); i += 2)
    points.emplace_back(pVertices->GetNumberAt(i), pVertices->GetNumberAt(i + 1));

  fxcrt::ostringstream out;
  BeginLineContent(&out, *pAnnotDict);
  if (bStroke) {
    out << width << " w ";
    WriteDashPattern(&out, *pAnnotDict);
  }
  out << " 0 J 0 j ";
  for (size_t i = 0; i < points.size(); ++i)
    PathPoint(&out, pOutline, points[i], i == 0 ? " m " : " l ");

  if (bPolygon) {
    // A stroking operator here closes the path itself, so the first vertex is not repeated at the
    // end.
    out << PaintOperator(bStroke, bFill) << "\n";
  } else {
    // "S" leaves the polyline open and unfilled; its interior colour shows in closed endings
    // alone.
    out << " S\n";
    const size_t last = points.size() - 1;
    const ByteString start_style = LineEndingName(*pAnnotDict, 0);
    if (!start_style.IsEmpty()) {
      // The direction comes from the first segment here and from the last one below, so each
      // ending follows its neighbouring segment. If those two vertices coincide, the endings that
      // depend on a direction collapse, while a circle keeps its size.
      const CFX_VectorF u = UnitVector(points[0], points[1]);
      DrawLineEnding(&out, start_style, points[0], CFX_VectorF(-u.x, -u.y), LeftNormal(u), width,
                     true, bFill, pOutline);
    }
    const ByteString end_style = LineEndingName(*pAnnotDict, 1);
    if (!end_style.IsEmpty()) {
      const CFX_VectorF u = UnitVector(points[last - 1], points[last]);
      DrawLineEnding(&out, end_style, points[last], u, RightNormal(u), width, true, bFill,
                     pOutline);
    }
  }
  return WriteStream(pDoc, pAnnotDict, &out, bRegenerate);
}

// static
bool CPDF_GenerateAP::GetAnnotOutline(CPDF_Document* pDoc,
                                      CPDF_Dictionary* pAnnotDict,
                                      CPDF_Annot::Subtype subtype,
                                      std::vector<CFX_PointF>* pPoints) {
  if (!pDoc || !pAnnotDict || !pPoints)
    return false;
  switch (subtype) {
    case CPDF_Annot::Subtype::LINE:
      // The false asks for a new normal appearance stream, so no existing one is needed to get the
      // points.
      return ZuWriteLineAP(pDoc, pAnnotDict, false, pPoints);
    case CPDF_Annot::Subtype::POLYGON:
    case CPDF_Annot::Subtype::POLYLINE:
      return ZuWritePolyAP(pDoc, pAnnotDict, subtype == CPDF_Annot::Subtype::POLYGON, false,
                           pPoints);
    default:
      return false;
  }
}

bool CPDF_Annot::GetOutline(std::vector<CFX_PointF>* pPoints) {
  if (!pPoints)
    return false;
  // The call below writes a new appearance stream, so forms cached from the previous one must go
  // first. Points are appended to what |pPoints| already holds.
  ClearCachedAP();
  return CPDF_GenerateAP::GetAnnotOutline(m_pDocument.Get(), m_pAnnotDict.Get(), m_nSubtype,
                                          pPoints);
}
