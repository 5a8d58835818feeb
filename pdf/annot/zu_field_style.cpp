/*
 * Keeps the fonts and gradients of styled form fields once in the AcroForm's DR and wires them
 * into single appearance streams. FPDFForm_EnsureDefaultResources writes DA and has
 * ZuAddStyledFieldResources create what DR lacks; ZuSetStyledAPResources later fills one stream's
 * Resources from there. The two steps meet only through resource names, so DR has to be filled
 * first: a name not found there is left out of the stream's Resources without an error. The
 * painter kept here is separate from this and belongs to the process, not to a document.
 */
#include "pdf/annot/zu_field_style.h"

#include <string.h>

#include <iterator>
#include <sstream>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_boolean.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "core/fxcrt/fx_string_wrappers.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/annot/zu_styled_draw.h"
#include "public/fpdf_formfill.h"

namespace {

// One value for the whole process, zeroed until the first set and not guarded by a lock.
// ZuGetStyledFieldPainter returns a reference to this variable, so a reference taken earlier shows
// the value of a later set.
ZuStyledFieldPainter g_painter = {};

// The engine's standard-font indices.
const char* const kStandardFontNames[] = {
    "Courier",     "Courier-Bold",   "Courier-BoldOblique",   "Courier-Oblique",
    "Helvetica",   "Helvetica-Bold", "Helvetica-BoldOblique", "Helvetica-Oblique",
    "Times-Roman", "Times-Bold",     "Times-BoldItalic",      "Times-Italic",
    "Symbol",      "ZapfDingbats",
};
// Positions in kStandardFontNames, so they must move along when the table is reordered: 4 is
// Helvetica, 5 is Helvetica-Bold.
constexpr int kHelvetica = 4;
constexpr int kHelveticaBold = 5;

// The content writers in zu_styled_appearance.cpp spell out the push-button font and the shading
// prefixes as literals, so a change here must be made there too. A shading prefix is completed by
// the state letter: the rollover check box uses "ZuPDF_Sh_CB_" plus "R".
constexpr char kFontDefault[] = "ZuPDF_Fo_0";
constexpr char kFontPushButton[] = "ZuPDF_Fo_PB";
constexpr char kShadingPushButton[] = "ZuPDF_Sh_PB_";
constexpr char kShadingCheckBox[] = "ZuPDF_Sh_CB_";
constexpr char kShadingRadioDot[] = "ZuPDF_Sh_RB_";
// Prefix of the DR fonts that field text falls back to for characters the field's own
// font can't show; every styled appearance lists them.
constexpr char kFallbackFontPrefix[] = "ZuPDF_Fo_X";

// One state's gradient: the letter that ends the resource name, then the colours at the start and
// the end of the gradient. Both must be of the same colour type, or NewShading refuses them.
struct ShadingStops {
  const char* state;
  CFX_Color c0;
  CFX_Color c1;
};

// Push buttons and check boxes: N, R, D.
const ShadingStops kBoxStops[] = {
    {"N", CFX_Color(190, 203, 216), CFX_Color(242, 245, 247)},
    {"R", CFX_Color(174, 212, 248), CFX_Color(234, 246, 255)},
    {"D", CFX_Color(112, 186, 255), CFX_Color(178, 222, 255)},
};
// The radio dot: N, R, D.
const ShadingStops kDotStops[] = {
    {"N", CFX_Color(45, 51, 66), CFX_Color(90, 102, 132)},
    {"R", CFX_Color(52, 74, 124), CFX_Color(104, 148, 248)},
    {"D", CFX_Color(34, 54, 96), CFX_Color(68, 108, 192)},
};

// The sub-dictionary |key| of |dict|, replacing an entry of another kind.
CPDF_Dictionary* TakeOrMakeDict(CPDF_Dictionary* dict, const char* key) {
  CPDF_Dictionary* sub = dict->GetDictFor(key);
  return sub ? sub : dict->SetNewFor<CPDF_Dictionary>(key);
}

// A new indirect shading under |name| with everything but its Coords; null when the
// arguments don't allow one.
CPDF_Dictionary* NewShading(CPDF_Document* doc,
                            CPDF_Dictionary* shadings,
                            const ByteString& name,
                            int type,
                            const CFX_Color& c0,
                            const CFX_Color& c1) {
  // One ColorSpace entry has to describe both colours, so an RGB start with a gray end is refused,
  // as is a transparent one, which has no colour space. The test comes before NewIndirect, so a
  // refusal adds no object to the document.
  if (!doc || !shadings || name.IsEmpty() || c0.nColorType == CFX_Color::Type::kTransparent ||
      c0.nColorType != c1.nColorType) {
    return nullptr;
  }
  CPDF_Dictionary* shading = doc->NewIndirect<CPDF_Dictionary>();
  if (!shading)
    return nullptr;
  // The shading is an indirect object and the resource dictionary holds only a reference, which
  // lets appearance streams refer to the same object by number instead of carrying copies.
  shadings->SetNewFor<CPDF_Reference>(name, doc, shading->GetObjNum());
  shading->SetNewFor<CPDF_Number>("ShadingType", type);
  switch (c0.nColorType) {
    case CFX_Color::Type::kGray:
      shading->SetNewFor<CPDF_Name>("ColorSpace", "DeviceGray");
      break;
    case CFX_Color::Type::kRGB:
      shading->SetNewFor<CPDF_Name>("ColorSpace", "DeviceRGB");
      break;
    case CFX_Color::Type::kCMYK:
      shading->SetNewFor<CPDF_Name>("ColorSpace", "DeviceCMYK");
      break;
    case CFX_Color::Type::kTransparent:
      break;
  }
  return shading;
}

// Domain, Extend and Function after the Coords.
void FinishShading(CPDF_Dictionary* shading, const CFX_Color& c0, const CFX_Color& c1) {
  // A type 2 function with N 1 blends linearly from C0 at 0 to C1 at 1. Halfway through the push
  // button's N gradient, red is 190 + 0.5 * (242 - 190) = 216.
  CPDF_Array* domain = shading->SetNewFor<CPDF_Array>("Domain");
  domain->AppendNew<CPDF_Number>(0);
  domain->AppendNew<CPDF_Number>(1);
  // Extending both ends carries the end colours on past the Coords, so a shape that reaches beyond
  // them is still painted. For the radio dot that is the area outside the circle of radius 0.5.
  CPDF_Array* extend = shading->SetNewFor<CPDF_Array>("Extend");
  extend->AppendNew<CPDF_Boolean>(true);
  extend->AppendNew<CPDF_Boolean>(true);
  CPDF_Dictionary* function = shading->SetNewFor<CPDF_Dictionary>("Function");
  function->SetNewFor<CPDF_Number>("FunctionType", 2);
  CPDF_Array* function_domain = function->SetNewFor<CPDF_Array>("Domain");
  function_domain->AppendNew<CPDF_Number>(0);
  function_domain->AppendNew<CPDF_Number>(1);
  ZuSetColorArray(function->SetNewFor<CPDF_Array>("C0"), c0);
  ZuSetColorArray(function->SetNewFor<CPDF_Array>("C1"), c1);
  function->SetNewFor<CPDF_Number>("N", 1);
}

// Only looks and never creates: null as soon as the catalog, AcroForm or DR is missing, which
// callers take as "no such resource".
CPDF_Dictionary* DefaultResources(CPDF_Document* doc) {
  CPDF_Dictionary* root = doc ? doc->GetRoot() : nullptr;
  CPDF_Dictionary* form = root ? root->GetDictFor("AcroForm") : nullptr;
  return form ? form->GetDictFor("DR") : nullptr;
}

CPDF_Dictionary* DefaultResource(CPDF_Document* doc, const char* kind, const ByteString& name) {
  CPDF_Dictionary* dr = DefaultResources(doc);
  CPDF_Dictionary* resources = dr ? dr->GetDictFor(kind) : nullptr;
  return resources ? resources->GetDictFor(name) : nullptr;
}

// Sets |name| in |target| to the DR object |object|: a reference to it, or a copy of a
// direct dictionary, which has no number to refer to. Nothing for a null object.
void SetSharedResource(CPDF_Document* doc,
                       CPDF_Dictionary* target,
                       const ByteString& name,
                       CPDF_Dictionary* object) {
  if (!object)
    return;
  if (object->GetObjNum())
    target->SetNewFor<CPDF_Reference>(name, doc, object->GetObjNum());
  else
    target->SetFor(name, object->Clone());
}

// The fallback fonts of DR, which field text may name in any styled appearance.
void SetFallbackFonts(CPDF_Document* doc, CPDF_Dictionary* fonts) {
  CPDF_Dictionary* dr = DefaultResources(doc);
  CPDF_Dictionary* dr_fonts = dr ? dr->GetDictFor("Font") : nullptr;
  if (!dr_fonts)
    return;
  // The name must be longer than the prefix: "ZuPDF_Fo_X1" is taken, a bare "ZuPDF_Fo_X" is not.
  // An entry that is no dictionary comes back as null and SetSharedResource passes over it.
  for (const ByteString& key : dr_fonts->GetKeys()) {
    const size_t prefix_length = strlen(kFallbackFontPrefix);
    if (key.GetLength() > prefix_length && key.First(prefix_length) == kFallbackFontPrefix)
      SetSharedResource(doc, fonts, key, dr_fonts->GetDictFor(key));
  }
}

}  // namespace

// Size 0 asks the viewer to pick the font size itself. The colour components are fractions of 255,
// which is how 45 51 66 becomes 0.176471 0.2 0.258824.
ByteString ZuGetDefaultFieldDA() {
  const CFX_Color color = ZuGetDefaultFieldTextColor();
  fxcrt::ostringstream out;
  out << "/" << ZuGetDefaultFieldFontAlias() << " " << 0.0f << " Tf " << color.fColor1 << " "
      << color.fColor2 << " " << color.fColor3 << " rg\n";
  return ByteString(out);
}

ByteString ZuGetDefaultFieldFontAlias() {
  return kFontDefault;
}

// TextColor in zu_styled_appearance.cpp repeats these numbers for the normal state; keep the two
// equal so that DA and the drawn captions agree.
CFX_Color ZuGetDefaultFieldTextColor() {
  return CFX_Color(45, 51, 66);
}

int FPDFForm_EnsureDefaultResources(CPDF_Document* doc) {
  if (!doc)
    return 0;
  // Tested before the first write, so an XFA form is left exactly as it was.
  const int form_type = FPDF_GetFormType(FPDFDocumentFromCPDFDocument(doc));
  if (form_type == FORMTYPE_XFA_FULL || form_type == FORMTYPE_XFA_FOREGROUND)
    return 0;
  CPDF_Dictionary* root = doc->GetRoot();
  CPDF_Dictionary* form = root ? root->GetDictFor("AcroForm") : nullptr;
  if (!form)
    return 0;
  // Replaces whatever DA the form had, on each call. The string names the default font, which
  // resolves only once the resources below are in DR; DA stays written even when adding them gives
  // 0.
  form->SetNewFor<CPDF_String>("DA", ZuGetDefaultFieldDA(), false);
  CPDF_Dictionary* resources = TakeOrMakeDict(form, "DR");
  return ZuAddStyledFieldResources(doc, resources);
}

// Can be called repeatedly: an entry already present under one of the names is kept, whatever it
// holds, and only missing ones are created. Changed colours or fonts therefore don't reach a
// document that has the old entries.
int ZuAddStyledFieldResources(CPDF_Document* doc, CPDF_Dictionary* dr) {
  if (!doc || !dr)
    return 0;
  CPDF_Dictionary* fonts = TakeOrMakeDict(dr, "Font");
  CPDF_Dictionary* shadings = TakeOrMakeDict(dr, "Shading");
  if (!fonts || !shadings)
    return 0;
  if (!fonts->KeyExist(kFontDefault))
    ZuAddStandardFontResource(doc, fonts, kFontDefault, kHelvetica);
  if (!fonts->KeyExist(kFontPushButton))
    ZuAddStandardFontResource(doc, fonts, kFontPushButton, kHelveticaBold);
  for (const char* prefix : {kShadingPushButton, kShadingCheckBox}) {
    // Push buttons from bottom to top, check boxes from top left to bottom right.
    const bool push_button = prefix == kShadingPushButton;
    // Coordinates lie in the unit square with y pointing up, so (0, 1) is the top left corner and
    // (1, 0) the bottom right.
    const CFX_PointF start = push_button ? CFX_PointF(0, 0) : CFX_PointF(0, 1);
    const CFX_PointF end = push_button ? CFX_PointF(0, 1) : CFX_PointF(1, 0);
    for (const ShadingStops& stops : kBoxStops) {
      const ByteString name = ByteString(prefix) + stops.state;
      if (!shadings->KeyExist(name))
        ZuAddAxialShadingResource(doc, shadings, name, start, end, stops.c0, stops.c1);
    }
  }
  for (const ShadingStops& stops : kDotStops) {
    const ByteString name = ByteString(kShadingRadioDot) + stops.state;
    if (!shadings->KeyExist(name)) {
      // The first circle, radius 0.5 around the middle, carries c0 and the point at (0.3, 0.7)
      // carries c1. The dot is thus darkest at its rim and lightest up and to the left of its
      // centre.
      ZuAddRadialShadingResource(doc, shadings, name, CFX_PointF(0.5f, 0.5f), 0.5f,
                                 CFX_PointF(0.3f, 0.7f), 0, stops.c0, stops.c1);
    }
  }
  return 1;
}

bool ZuAddStandardFontResource(CPDF_Document* doc,
                               CPDF_Dictionary* fonts,
                               const ByteString& name,
                               int standard_font_index) {
  // Valid indices run from 0 to 13. A bad one is refused before the font object is made, so
  // nothing is left behind.
  if (!doc || !fonts || name.IsEmpty() || standard_font_index < 0 ||
      standard_font_index >= static_cast<int>(std::size(kStandardFontNames))) {
    return false;
  }
  const char* base_font = kStandardFontNames[standard_font_index];
  CPDF_Dictionary* font = doc->NewIndirect<CPDF_Dictionary>();
  if (!font)
    return false;
  // PDF lets the standard fonts go without widths and a descriptor, so the four names below make
  // up the whole font.
  fonts->SetNewFor<CPDF_Reference>(name, doc, font->GetObjNum());
  font->SetNewFor<CPDF_Name>("Type", "Font");
  font->SetNewFor<CPDF_Name>("Subtype", "Type1");
  font->SetNewFor<CPDF_Name>("Encoding", "WinAnsiEncoding");
  font->SetNewFor<CPDF_Name>("BaseFont", base_font);
  return true;
}

bool ZuAddAxialShadingResource(CPDF_Document* doc,
                               CPDF_Dictionary* shadings,
                               const ByteString& name,
                               const CFX_PointF& start,
                               const CFX_PointF& end,
                               const CFX_Color& c0,
                               const CFX_Color& c1) {
  // Type 2 is an axial shading, whose Coords are the start point followed by the end point.
  CPDF_Dictionary* shading = NewShading(doc, shadings, name, 2, c0, c1);
  if (!shading)
    return false;
  CPDF_Array* coords = shading->SetNewFor<CPDF_Array>("Coords");
  for (float v : {start.x, start.y, end.x, end.y})
    coords->AppendNew<CPDF_Number>(v);
  FinishShading(shading, c0, c1);
  return true;
}

bool ZuAddRadialShadingResource(CPDF_Document* doc,
                                CPDF_Dictionary* shadings,
                                const ByteString& name,
                                const CFX_PointF& start_centre,
                                float start_radius,
                                const CFX_PointF& end_centre,
                                float end_radius,
                                const CFX_Color& c0,
                                const CFX_Color& c1) {
  // Type 3 is a radial shading, whose Coords are two circles, each as x, y and radius; the first
  // takes c0 and the second c1.
  CPDF_Dictionary* shading = NewShading(doc, shadings, name, 3, c0, c1);
  if (!shading)
    return false;
  CPDF_Array* coords = shading->SetNewFor<CPDF_Array>("Coords");
  for (float v :
       {start_centre.x, start_centre.y, start_radius, end_centre.x, end_centre.y, end_radius}) {
    coords->AppendNew<CPDF_Number>(v);
  }
  FinishShading(shading, c0, c1);
  return true;
}

CPDF_Dictionary* ZuGetStyledFontResource(CPDF_Document* doc, const ByteString& name) {
  return DefaultResource(doc, "Font", name);
}

CPDF_Dictionary* ZuGetStyledShadingResource(CPDF_Document* doc, const ByteString& name) {
  return DefaultResource(doc, "Shading", name);
}

int ZuSetStyledAPResources(CPDF_Document* doc,
                           CPDF_Dictionary* resources,
                           const ByteString& state,
                           int kind) {
  if (!doc || !resources)
    return 0;
  // Emptying comes before the test of the kind, so a kind outside 1 to 6 ends with empty resources
  // and still gives 1.
  for (const ByteString& key : resources->GetKeys())
    resources->RemoveFor(key);
  if (kind < 1 || kind > 6)
    return 1;
  // Example: kind 3 in state "R" gets the default font, the fallback fonts, "ZuPDF_Sh_CB_R" for
  // the disc and "ZuPDF_Sh_RB_R" for the dot. Kinds 4 to 6 get fonts and no Shading dictionary.
  const bool push_button = kind == 1;
  const bool box = kind == 2 || kind == 3;
  CPDF_Dictionary* fonts = resources->SetNewFor<CPDF_Dictionary>("Font");
  CPDF_Dictionary* shadings =
      push_button || box ? resources->SetNewFor<CPDF_Dictionary>("Shading") : nullptr;
  if (!fonts || ((push_button || box) && !shadings))
    return 0;
  const ByteString font_name = push_button ? kFontPushButton : kFontDefault;
  SetSharedResource(doc, fonts, font_name, ZuGetStyledFontResource(doc, font_name));
  SetFallbackFonts(doc, fonts);
  std::vector<ByteString> shading_names;
  if (push_button)
    shading_names.push_back(kShadingPushButton + state);
  // Radio buttons share the check box gradient and differ only by the extra one for the dot.
  if (box)
    shading_names.push_back(kShadingCheckBox + state);
  if (kind == 3)
    shading_names.push_back(kShadingRadioDot + state);
  // A name that DR lacks, such as one built from a state other than N, R or D, is skipped and the
  // result stays 1.
  for (const ByteString& name : shading_names)
    SetSharedResource(doc, shadings, name, ZuGetStyledShadingResource(doc, name));
  return 1;
}

void ZuSetStyledFieldPainter(const ZuStyledFieldPainter& painter) {
  g_painter = painter;
}

const ZuStyledFieldPainter& ZuGetStyledFieldPainter() {
  return g_painter;
}
