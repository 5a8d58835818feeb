/*
 * Turns the entries of an annotation dictionary into PDF content operators and stores them as the
 * annotation's normal appearance. ZuWriteAnnotAppearance() picks a writer by subtype. The writers
 * in this file collect operators in a string stream that starts with BeginContent(), then pass it
 * to WriteAppearanceStream() together with the resources from MakeResources(). That last step
 * either rewrites the existing stream in place or creates a new one and links it to the
 * annotation. Coordinates stay in page space throughout.
 */
#include "pdf/annot/engine/zu_annot_appearance.h"

#include <math.h>

#include <algorithm>
#include <sstream>

#include <utility>

#include "constants/annotation_common.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_boolean.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/fpdf_parser_utility.h"
#include "core/fpdfdoc/cpdf_color_utils.h"
#include "core/fpdfdoc/cpdf_generateap.h"
#include "core/fxcrt/fx_string_wrappers.h"
#include "core/fxge/cfx_color.h"
#include "pdf/annot/engine/zu_annot_appearance_util.h"
#include "pdf/annot/engine/zu_annot_line_appearance.h"
#include "pdf/annot/engine/zu_annot_text_appearance.h"

namespace zu_annot_ap {

// Ties the gs operator of BeginContent() to the entry MakeResources() stores; if the two names
// differed, opacity and blend mode would be lost.
constexpr char kGSName[] = "GS";

// Upper-case operators set the stroke colour, lower-case ones the fill colour. Transparent writes
// no operator, so the current colour stays in force: leaving out the painting is up to the
// caller's choice of paint operator.
void WriteColor(fxcrt::ostringstream* out, const CFX_Color& color, PaintOperation op) {
  const bool stroke = op == PaintOperation::kStroke;
  switch (color.nColorType) {
    case CFX_Color::Type::kRGB:
      *out << color.fColor1 << " " << color.fColor2 << " " << color.fColor3 << " "
           << (stroke ? "RG" : "rg") << "\n";
      break;
    case CFX_Color::Type::kGray:
      *out << color.fColor1 << " " << (stroke ? "G" : "g") << "\n";
      break;
    case CFX_Color::Type::kCMYK:
      *out << color.fColor1 << " " << color.fColor2 << " " << color.fColor3 << " " << color.fColor4
           << " " << (stroke ? "K" : "k") << "\n";
      break;
    case CFX_Color::Type::kTransparent:
      break;
  }
}

void WriteColorWithDefault(fxcrt::ostringstream* out,
                           const CPDF_Array* pColor,
                           const CFX_Color& crDefault,
                           PaintOperation op) {
  // Only a missing array gets the default; an empty one is still converted as a colour of its own.
  WriteColor(out, pColor ? fpdfdoc::CFXColorFromArray(*pColor) : crDefault, op);
}

// W of the border style wins over the third entry of Border, and 1 is the default when neither is
// there. With Border [0 0 3] and a BS that lacks W, the result is 3. The number is returned as
// stored, so callers test for zero and negative widths themselves.
float GetBorderWidth(const CPDF_Dictionary& annot) {
  if (const CPDF_Dictionary* pBS = annot.GetDictFor("BS")) {
    if (pBS->KeyExist("W"))
      return pBS->GetNumberFor("W");
  }
  if (const CPDF_Array* pBorder = annot.GetArrayFor(pdfium::annotation::kBorder)) {
    if (pBorder->size() > 2)
      return pBorder->GetNumberAt(2);
  }
  return 1;
}

const CPDF_Array* GetDashArray(const CPDF_Dictionary& annot) {
  if (const CPDF_Dictionary* pBS = annot.GetDictFor("BS")) {
    if (pBS->GetNameFor("S") == "D")
      return pBS->GetArrayFor("D");
  }
  if (const CPDF_Array* pBorder = annot.GetArrayFor(pdfium::annotation::kBorder)) {
    // The dash array is the fourth entry, as in [0 0 1 [3 2]]; a shorter Border has none.
    if (pBorder->size() == 4)
      return pBorder->GetArrayAt(3);
  }
  return nullptr;
}

void WriteDashPattern(fxcrt::ostringstream* out, const CPDF_Dictionary& annot) {
  const CPDF_Array* pDash = GetDashArray(annot);
  if (!pDash || pDash->IsEmpty())
    return;
  // At most ten entries are copied, which bounds the output for arrays from the file. [3 2]
  // becomes "[3 2 ] 0 d"; with no entries nothing is written and the line stays solid.
  const size_t count = std::min<size_t>(pDash->size(), 10);
  *out << "[";
  for (size_t i = 0; i < count; ++i)
    *out << pDash->GetNumberAt(i) << " ";
  *out << "] 0 d\n";
}

// The stroking operators "b" and "s" also close the path, so callers need no "h" before them. "n"
// ends a path without painting, since a path may not be left open in the content.
const char* PaintOperator(bool bStroke, bool bFill) {
  if (bStroke)
    return bFill ? "b" : "s";
  return bFill ? "f" : "n";
}

RetainPtr<CPDF_Dictionary> MakeResources(CPDF_Document* pDoc,
                                         const CPDF_Dictionary& annot,
                                         const char* blend_mode) {
  auto pGS = pDoc->New<CPDF_Dictionary>();
  pGS->SetNewFor<CPDF_Name>("Type", "ExtGState");
  // One annotation opacity feeds both the stroke entry CA and the fill entry ca: 0.4 makes the
  // border and the interior equally translucent. Without CA the annotation is opaque.
  const float opacity = annot.KeyExist("CA") ? annot.GetNumberFor("CA") : 1;
  pGS->SetNewFor<CPDF_Number>("CA", opacity);
  pGS->SetNewFor<CPDF_Number>("ca", opacity);
  pGS->SetNewFor<CPDF_Boolean>("AIS", false);
  pGS->SetNewFor<CPDF_Name>("BM", blend_mode);
  auto pExtGState = pDoc->New<CPDF_Dictionary>();
  pExtGState->SetFor(kGSName, pGS);
  auto pResources = pDoc->New<CPDF_Dictionary>();
  pResources->SetFor("ExtGState", pExtGState);
  return pResources;
}

// The normal appearance stream that regeneration rewrites, or null.
CPDF_Stream* GetNormalStream(CPDF_Dictionary* pAnnotDict) {
  CPDF_Dictionary* pAP = pAnnotDict->GetDictFor(pdfium::annotation::kAP);
  if (!pAP)
    return nullptr;
  // N may also be a dictionary of appearance states. That is no stream, so the result is null and
  // regeneration gives up.
  CPDF_Object* pN = pAP->GetDirectObjectFor("N");
  return pN ? pN->AsStream() : nullptr;
}

// Regeneration keeps the stream object, so references to it stay valid, and fails without touching
// the dictionary when there is no stream. Otherwise a new indirect stream is made and N points to
// it.
bool WriteAppearanceStream(CPDF_Document* pDoc,
                           CPDF_Dictionary* pAnnotDict,
                           fxcrt::ostringstream* content,
                           RetainPtr<CPDF_Dictionary> pResources,
                           bool bTextMarkup,
                           bool bRegenerate) {
  CPDF_Stream* pStream = nullptr;
  if (bRegenerate) {
    pStream = GetNormalStream(pAnnotDict);
    if (!pStream)
      return false;
    // The old data may have been compressed. The new data is plain text, so the filter entry must
    // go too, or readers would try to decode it.
    pStream->SetDataFromStringstreamAndRemoveFilter(content);
  } else {
    pStream = pDoc->NewIndirect<CPDF_Stream>();
    pStream->SetDataFromStringstream(content);
    CPDF_Dictionary* pAP = GetOrCreateDict(pAnnotDict, pdfium::annotation::kAP);
    pAP->SetNewFor<CPDF_Reference>("N", pDoc, pStream->GetObjNum());
  }
  CPDF_Dictionary* pStreamDict = pStream->GetDict();
  pStreamDict->SetNewFor<CPDF_Number>("FormType", 1);
  pStreamDict->SetNewFor<CPDF_Name>("Type", "XObject");
  pStreamDict->SetNewFor<CPDF_Name>("Subtype", "Form");
  // An identity matrix and a BBox in page coordinates let the writers use the annotation's own
  // coordinates unshifted. Text markup takes its box from the quadrilaterals because its marks
  // follow them and not Rect.
  pStreamDict->SetMatrixFor("Matrix", CFX_Matrix());
  CFX_FloatRect bbox = bTextMarkup ? CPDF_Annot::BoundingRectFromQuadPoints(pAnnotDict)
                                   : pAnnotDict->GetRectFor(pdfium::annotation::kRect);
  bbox.Normalize();
  pStreamDict->SetRectFor("BBox", bbox);
  pStreamDict->SetFor("Resources", std::move(pResources));
  return true;
}

void BeginContent(fxcrt::ostringstream* out) {
  *out << "/" << kGSName << " gs ";
}

void WritePoint(fxcrt::ostringstream* out, const CFX_PointF& pt) {
  *out << pt.x << " " << pt.y;
}

// |rx| and |ry| are the distances from a corner to the ends of its curve, |kx| and |ky| those to
// the control points. The path runs clockwise from the top edge. For the rectangle 0 0 100 50 with
// radii 10 and control distances 5 it starts "90 50 m 95 50 100 45 100 40 c".
ByteString GetCornerPath(const CFX_FloatRect& r, float rx, float ry, float kx, float ky) {
  const float l = r.left, b = r.bottom, rt = r.right, t = r.top;
  fxcrt::ostringstream out;
  auto curve = [&out](float x1, float y1, float x2, float y2, float x3, float y3) {
    out << x1 << " " << y1 << " " << x2 << " " << y2 << " " << x3 << " " << y3 << " c ";
  };
  out << rt - rx << " " << t << " m ";
  curve(rt - kx, t, rt, t - ky, rt, t - ry);
  out << rt << " " << b + ry << " l ";
  curve(rt, b + ky, rt - kx, b, rt - rx, b);
  out << l + rx << " " << b << " l ";
  curve(l + kx, b, l, b + ky, l, b + ry);
  out << l << " " << t - ry << " l ";
  curve(l, t - ky, l + kx, t, l + rx, t);
  out << "h ";
  return ByteString(out);
}

ByteString GetRoundedRectanglePath(const CFX_FloatRect& rect, float radius_x, float radius_y) {
  CFX_FloatRect r = rect;
  r.Normalize();
  // Capping each radius at half the side lets opposite curves meet but never overlap: a width of
  // 20 with a radius of 15 uses 10.
  const float rx = std::min(r.Width() / 2, radius_x);
  const float ry = std::min(r.Height() / 2, radius_y);
  return GetCornerPath(r, rx, ry, rx / 2, ry / 2);
}

ByteString GetRoundedOutlinePath(const CFX_FloatRect& rect,
                                 float width,
                                 float radius_x,
                                 float radius_y) {
  CFX_FloatRect r = rect;
  r.Normalize();
  // Half the line width keeps the outer edge of the stroke inside the rectangle. The cap at half
  // of each side stops the deflated rectangle from turning inside out: 100 by 4 with a line width
  // of 10 is inset by 2, not 5.
  const float inset = std::min({r.Height() / 2, r.Width() / 2, width / 2});
  r.Deflate(inset, inset);
  return GetRoundedRectanglePath(r, radius_x, radius_y);
}

bool DrawsCombDividers(int cells, float width) {
  // Each cell needs at least half a unit, so a width of 50 allows up to 100 cells. This also
  // bounds the number of dividers when the cell count is huge.
  return cells >= 2 && width > 0 && static_cast<double>(cells) <= 2.0 * width;
}

}  // namespace zu_annot_ap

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

CFX_PointF Offset(const CFX_PointF& pt, float dx, float dy) {
  return CFX_PointF(pt.x + dx, pt.y + dy);
}

// Points 1 to 4 of quadrilateral |index| in the order stored.
void GetQuad(const CPDF_Array* pQuads, size_t index, CFX_PointF pts[4]) {
  // Each quadrilateral takes eight numbers, so index 2 starts at entry 16. Callers keep |index|
  // below QuadPointCount().
  for (size_t i = 0; i < 4; ++i) {
    pts[i] = CFX_PointF(pQuads->GetNumberAt(index * 8 + i * 2),
                        pQuads->GetNumberAt(index * 8 + i * 2 + 1));
  }
}

// The direction of a quadrilateral's base line from point 3 to point 4, of length 1
// unless the points nearly coincide.
CFX_VectorF BaseDirection(const CFX_PointF pts[4]) {
  CFX_VectorF d(pts[3].x - pts[2].x, pts[3].y - pts[2].y);
  const float len = hypotf(d.x, d.y);
  // Avoids a division by zero. For nearly coincident points the tiny vector is returned as it is,
  // and offsets built from it practically vanish.
  if (len >= 0.0001f)
    d = CFX_VectorF(d.x / len, d.y / len);
  return d;
}

bool WriteShapeAP(CPDF_Document* pDoc,
                  CPDF_Dictionary* pAnnotDict,
                  bool bEllipse,
                  bool bRegenerate) {
  fxcrt::ostringstream out;
  BeginContent(&out);
  const CPDF_Array* pInterior = pAnnotDict->GetArrayFor("IC");
  WriteColorWithDefault(&out, pInterior, CFX_Color(CFX_Color::Type::kTransparent),
                        PaintOperation::kFill);
  WriteColorWithDefault(&out, pAnnotDict->GetArrayFor(pdfium::annotation::kC),
                        CFX_Color(CFX_Color::Type::kRGB, 0, 0, 0), PaintOperation::kStroke);
  const float width = GetBorderWidth(*pAnnotDict);
  const bool bStroke = width > 0;
  if (bStroke) {
    out << width << " w ";
    WriteDashPattern(&out, *pAnnotDict);
  }
  CFX_FloatRect rect = pAnnotDict->GetRectFor(pdfium::annotation::kRect);
  rect.Normalize();
  // A stroke is centred on its path, so the path moves in by half the width to stay inside Rect.
  // The rectangle 0 0 100 50 with width 4 gives "2 2 96 46 re".
  if (bStroke)
    rect.Deflate(width / 2, width / 2);
  const bool bFill = pInterior && !pInterior->IsEmpty();
  if (!bEllipse) {
    out << rect.left << " " << rect.bottom << " " << rect.Width() << " " << rect.Height() << " re "
        << PaintOperator(bStroke, bFill) << "\n";
  } else {
    // 0.5523 times the radius places the control points of a quarter arc.
    const float kL = 0.5523f;
    const float mx = (rect.left + rect.right) / 2;
    const float my = (rect.top + rect.bottom) / 2;
    // Offsets of the control points from the centre: 100 by 50 gives 27.615 and 13.8075. The four
    // arcs run clockwise from the top, through right, bottom and left, and end where they began.
    const float dx = kL * rect.Width() / 2.0f;
    const float dy = kL * rect.Height() / 2.0f;
    out << mx << " " << rect.top << " m\n";
    out << mx + dx << " " << rect.top << " " << rect.right << " " << my + dy << " " << rect.right
        << " " << my << " c\n";
    out << rect.right << " " << my - dy << " " << mx + dx << " " << rect.bottom << " " << mx << " "
        << rect.bottom << " c\n";
    out << mx - dx << " " << rect.bottom << " " << rect.left << " " << my - dy << " " << rect.left
        << " " << my << " c\n";
    out << rect.left << " " << my + dy << " " << mx - dx << " " << rect.top << " " << mx << " "
        << rect.top << " c\n";
    out << PaintOperator(bStroke, bFill) << "\n";
  }
  return WriteAppearanceStream(pDoc, pAnnotDict, &out, MakeResources(pDoc, *pAnnotDict, "Normal"),
                               false, bRegenerate);
}

// The wave of a squiggly line has a point every 2 units of its length. Quadrilaterals
// come from outside, so the wave stops after far more points than the largest page can
// show (14,400 units a side), and a length that is no number has none.
constexpr int kMaxSquiggleSteps = 1 << 16;

int SquiggleSteps(float length) {
  // Written as a negation so that NaN, for which every comparison is false, is caught along with
  // negative lengths.
  if (!(length >= 0))
    return 0;
  // The limit is tested before the cast because converting a float beyond the range of int is
  // undefined. A length of 25 gives 12 steps, which cover 24 units.
  return length / 2 >= kMaxSquiggleSteps ? kMaxSquiggleSteps : static_cast<int>(length / 2);
}

bool WriteHighlightAP(CPDF_Document* pDoc, CPDF_Dictionary* pAnnotDict, bool bRegenerate) {
  fxcrt::ostringstream out;
  BeginContent(&out);
  WriteColorWithDefault(&out, pAnnotDict->GetArrayFor(pdfium::annotation::kC),
                        CFX_Color(CFX_Color::Type::kRGB, 1, 1, 0), PaintOperation::kFill);
  if (const CPDF_Array* pQuads = pAnnotDict->GetArrayFor("QuadPoints")) {
    const size_t count = CPDF_Annot::QuadPointCount(pQuads);
    for (size_t i = 0; i < count; ++i) {
      CFX_PointF p[4];
      GetQuad(pQuads, i, p);
      // The corners are visited as 3, 4, 2, 1. Points 1 and 2 run in the same direction as 3 and
      // 4, so following the stored order would cross the outline into a bow tie.
      WritePoint(&out, p[2]);
      out << " m ";
      WritePoint(&out, p[3]);
      out << " l ";
      WritePoint(&out, p[1]);
      out << " l ";
      WritePoint(&out, p[0]);
      out << " l h f\n";
    }
  }
  // Multiply darkens what lies beneath instead of covering it, so highlighted text stays readable.
  // The box comes from the quadrilaterals, as the true argument asks.
  return WriteAppearanceStream(pDoc, pAnnotDict, &out, MakeResources(pDoc, *pAnnotDict, "Multiply"),
                               true, bRegenerate);
}

// Underline, StrikeOut and Squiggly: one stroked line per quadrilateral.
bool WriteTextLineAP(CPDF_Document* pDoc,
                     CPDF_Dictionary* pAnnotDict,
                     CPDF_Annot::Subtype subtype,
                     bool bRegenerate) {
  fxcrt::ostringstream out;
  BeginContent(&out);
  WriteColorWithDefault(&out, pAnnotDict->GetArrayFor(pdfium::annotation::kC),
                        CFX_Color(CFX_Color::Type::kRGB, 0, 0, 0), PaintOperation::kStroke);
  if (const CPDF_Array* pQuads = pAnnotDict->GetArrayFor("QuadPoints")) {
    out << 1 << " w ";
    const size_t count = CPDF_Annot::QuadPointCount(pQuads);
    for (size_t i = 0; i < count; ++i) {
      CFX_PointF p[4];
      GetQuad(pQuads, i, p);
      const CFX_VectorF u = BaseDirection(p);
      if (subtype == CPDF_Annot::Subtype::UNDERLINE) {
        // The base direction turned by 90 degrees and halved: (1, 0) gives (0, 0.5). With the line
        // width of 1, the lower edge of the underline then lies on the base line.
        const CFX_VectorF o(-0.5f * u.y, 0.5f * u.x);
        WritePoint(&out, Offset(p[2], o.x, o.y));
        out << " m ";
        WritePoint(&out, Offset(p[3], o.x, o.y));
        out << " l ";
      } else if (subtype == CPDF_Annot::Subtype::STRIKEOUT) {
        // Averaging points 1 and 3, and below 2 and 4, gives the middle of the two ends, which
        // also works for slanted text. Ends at heights 712 and 700 put the line at 706.
        WritePoint(&out, CFX_PointF((p[0].x + p[2].x) / 2, (p[0].y + p[2].y) / 2));
        out << " m ";
        WritePoint(&out, CFX_PointF((p[1].x + p[3].x) / 2, (p[1].y + p[3].y) / 2));
        out << " l ";
      } else {
        const CFX_VectorF d(p[3].x - p[2].x, p[3].y - p[2].y);
        const float length = hypotf(d.x, d.y);
        const CFX_VectorF perp(-u.y, u.x);
        const int steps = SquiggleSteps(length);
        CFX_PointF pt = Offset(p[2], 0.5f * perp.x, 0.5f * perp.y);
        WritePoint(&out, pt);
        out << " m ";
        for (int k = 1; k <= steps; ++k) {
          // Odd steps go up by 2 and even ones down by 2, each moving 2 along the line, so the
          // wave swings between 0.5 and 2.5 units above the base line.
          const float sign = (k % 2) ? 2.0f : -2.0f;
          pt = Offset(pt, 2 * u.x + sign * perp.x, 2 * u.y + sign * perp.y);
          WritePoint(&out, pt);
          out << " l ";
        }
      }
      // "S" strokes without closing; a closing operator would draw a line from the end of the wave
      // back to its start.
      out << "S\n";
    }
  }
  return WriteAppearanceStream(pDoc, pAnnotDict, &out, MakeResources(pDoc, *pAnnotDict, "Normal"),
                               true, bRegenerate);
}

bool WriteInkAP(CPDF_Document* pDoc, CPDF_Dictionary* pAnnotDict, bool bRegenerate) {
  const float width = GetBorderWidth(*pAnnotDict);
  // These exits come before Rect is changed, so an annotation with nothing to draw is left as it
  // was.
  if (width <= 0)
    return false;
  const CPDF_Array* pInkList = pAnnotDict->GetArrayFor("InkList");
  if (!pInkList || pInkList->IsEmpty())
    return false;

  fxcrt::ostringstream out;
  BeginContent(&out);
  WriteColorWithDefault(&out, pAnnotDict->GetArrayFor(pdfium::annotation::kC),
                        CFX_Color(CFX_Color::Type::kRGB, 0, 0, 0), PaintOperation::kStroke);
  // Round caps and round joins: they smooth the bends between points and make a stroke of a single
  // point visible.
  out << width << " w "
      << "1 J 1 j ";
  WriteDashPattern(&out, *pAnnotDict);

  // Strokes near the border must not be clipped by the rectangle: it grows to hold every
  // stroke with half the width around it. A rectangle that holds them already stays, so
  // that regenerating again changes nothing.
  CFX_FloatRect rect = pAnnotDict->GetRectFor(pdfium::annotation::kRect);
  rect.Normalize();
  CFX_FloatRect strokes;
  bool has_points = false;
  for (size_t i = 0; i < pInkList->size(); ++i) {
    const CPDF_Array* pStroke = pInkList->GetArrayAt(i);
    for (size_t j = 0; pStroke && j + 1 < pStroke->size(); j += 2) {
      const CFX_PointF point(pStroke->GetNumberAt(j), pStroke->GetNumberAt(j + 1));
      // The first point starts the bounds. Growing them from the default rectangle would pull in
      // the origin and stretch Rect to the page corner.
      if (!has_points)
        strokes = CFX_FloatRect(point.x, point.y, point.x, point.y);
      strokes.UpdateRect(point);
      has_points = true;
    }
  }
  if (has_points) {
    // With width 4, a point at x = 60 needs room up to 62, so a Rect ending at 50 grows to 62. The
    // next run finds 62 already there and changes nothing.
    strokes.Inflate(width / 2, width / 2);
    rect.Union(strokes);
  }
  // Must come before WriteAppearanceStream(), which reads Rect again for the BBox; with the old
  // one the strokes would be clipped.
  pAnnotDict->SetRectFor(pdfium::annotation::kRect, rect);

  for (size_t i = 0; i < pInkList->size(); ++i) {
    const CPDF_Array* pStroke = pInkList->GetArrayAt(i);
    if (!pStroke || pStroke->size() < 2)
      continue;
    out << pStroke->GetNumberAt(0) << " " << pStroke->GetNumberAt(1) << " m ";
    // Starts at the first point again, so a stroke of one point still gets a segment of no length,
    // which the round caps show as a dot. An odd number at the end has no partner and is left out.
    for (size_t j = 0; j + 1 < pStroke->size(); j += 2)
      out << pStroke->GetNumberAt(j) << " " << pStroke->GetNumberAt(j + 1) << " l ";
    out << "S\n";
  }
  return WriteAppearanceStream(pDoc, pAnnotDict, &out, MakeResources(pDoc, *pAnnotDict, "Normal"),
                               false, bRegenerate);
}

}  // namespace

// Two answers: the return value tells whether the subtype is handled here, |*pWritten| whether its
// appearance was written. An ink annotation without strokes gives true and false. For other
// subtypes |*pWritten| is not touched, so the caller must set it beforehand.
bool ZuWriteAnnotAppearance(CPDF_Document* pDoc,
                            CPDF_Dictionary* pAnnotDict,
                            CPDF_Annot::Subtype subtype,
                            bool bRegenerate,
                            bool* pWritten) {
  switch (subtype) {
    case CPDF_Annot::Subtype::SQUARE:
      *pWritten = WriteShapeAP(pDoc, pAnnotDict, false, bRegenerate);
      return true;
    case CPDF_Annot::Subtype::CIRCLE:
      *pWritten = WriteShapeAP(pDoc, pAnnotDict, true, bRegenerate);
      return true;
    case CPDF_Annot::Subtype::HIGHLIGHT:
      *pWritten = WriteHighlightAP(pDoc, pAnnotDict, bRegenerate);
      return true;
    case CPDF_Annot::Subtype::UNDERLINE:
    case CPDF_Annot::Subtype::SQUIGGLY:
    case CPDF_Annot::Subtype::STRIKEOUT:
      *pWritten = WriteTextLineAP(pDoc, pAnnotDict, subtype, bRegenerate);
      return true;
    case CPDF_Annot::Subtype::INK:
      *pWritten = WriteInkAP(pDoc, pAnnotDict, bRegenerate);
      return true;
    case CPDF_Annot::Subtype::LINE:
      *pWritten = ZuWriteLineAP(pDoc, pAnnotDict, bRegenerate, nullptr);
      return true;
    case CPDF_Annot::Subtype::POLYGON:
    case CPDF_Annot::Subtype::POLYLINE:
      *pWritten = ZuWritePolyAP(pDoc, pAnnotDict, subtype == CPDF_Annot::Subtype::POLYGON,
                                bRegenerate, nullptr);
      return true;
    case CPDF_Annot::Subtype::TEXT:
      *pWritten = ZuWriteTextAP(pDoc, pAnnotDict, bRegenerate);
      return true;
    default:
      return false;
  }
}

// static
bool CPDF_GenerateAP::RegenerateAnnotAP(CPDF_Document* pDoc,
                                        CPDF_Dictionary* pAnnotDict,
                                        CPDF_Annot::Subtype subtype) {
  bool bWritten = false;
  if (!pDoc || !pAnnotDict)
    return false;
  // Success needs both answers: an unhandled subtype and a failed write look the same to the
  // caller.
  return ZuWriteAnnotAppearance(pDoc, pAnnotDict, subtype, true, &bWritten) && bWritten;
}
