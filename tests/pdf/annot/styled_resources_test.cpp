// The resources of the styled field appearances: the form's default appearance, the two
// fonts and nine shadings in the AcroForm's DR with all their values, and the Resources of
// one appearance stream that refer to them.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/fpdf_parser_utility.h"
#include "fpdf_formfill.h"
#include "pdf/annot/zu_field_style.h"
#include "tests/pdf/annot/annot_test_util.h"

namespace annottest {
namespace {

// One page and an AcroForm (direct, in the catalog) with the entries |form_entries|;
// objects 8 and 9 are a font and a plain dictionary for the fixtures to refer to.
std::string FormDoc(const std::string& form_entries) {
  testpdf::Builder b = OnePage();
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] " + form_entries + " >> >>");
  b.Object(8, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
  b.Object(9, "<< /Kind /Other >>");
  return b.Build();
}

CPDF_Dictionary* Form(const MemDoc& doc) {
  return doc.engine()->GetRoot()->GetDictFor("AcroForm");
}

CPDF_Dictionary* DR(const MemDoc& doc) {
  return Form(doc)->GetDictFor("DR");
}

std::string Text(const CPDF_Object* object) {
  std::ostringstream out;
  out << object;
  // The engine's writer puts a blank after every "[".
  std::string text = out.str();
  for (size_t at = text.find("[ "); at != std::string::npos; at = text.find("[ ", at))
    text.erase(at + 1, 1);
  return text;
}

// "Font[a b] Shading[c]": the entries of |resources|, each checked to refer to the DR
// object of the same name.
std::string Describe(CPDF_Document* doc, CPDF_Dictionary* resources) {
  std::string out;
  for (const char* kind : {"Font", "Shading"}) {
    CPDF_Dictionary* sub = resources->GetDictFor(kind);
    if (!sub)
      continue;
    if (!out.empty())
      out += " ";
    out += std::string(kind) + "[";
    bool first = true;
    for (const ByteString& key : sub->GetKeys()) {
      out += (first ? "" : " ") + std::string(key.c_str());
      first = false;
      CPDF_Dictionary* shared = std::string(kind) == "Font" ? ZuGetStyledFontResource(doc, key)
                                                            : ZuGetStyledShadingResource(doc, key);
      const CPDF_Object* entry = sub->GetObjectFor(key);
      if (!shared || !entry->IsReference() ||
          entry->AsReference()->GetRefObjNum() != shared->GetObjNum())
        out += "(not shared)";
    }
    out += "]";
  }
  for (const ByteString& key : resources->GetKeys()) {
    if (key != "Font" && key != "Shading")
      out += " " + std::string(key.c_str());
  }
  return out;
}

TEST(StyledResourcesTest, DefaultAppearanceValues) {
  EXPECT_EQ(ZuGetDefaultFieldDA(), "/ZuPDF_Fo_0 0 Tf 0.176471 0.2 0.258824 rg\n");
  EXPECT_EQ(ZuGetDefaultFieldFontAlias(), "ZuPDF_Fo_0");
  const CFX_Color color = ZuGetDefaultFieldTextColor();
  EXPECT_EQ(color.nColorType, CFX_Color::Type::kRGB);
  EXPECT_EQ(color.fColor1, 45 / 255.0f);
  EXPECT_EQ(color.fColor2, 51 / 255.0f);
  EXPECT_EQ(color.fColor3, 66 / 255.0f);
  EXPECT_EQ(color.fColor4, 0.0f);
}

TEST(StyledResourcesTest, EnsureWritesDefaultAppearanceAndAddsElevenObjectsOnce) {
  MemDoc doc(FormDoc("/DA (/Helv 12 Tf 0 g)"));
  ASSERT_TRUE(doc.get());
  CPDF_Document* engine = doc.engine();
  const uint32_t before = engine->GetLastObjNum();
  ASSERT_EQ(FPDFForm_EnsureDefaultResources(engine), 1);
  EXPECT_EQ(Form(doc)->GetStringFor("DA"), ZuGetDefaultFieldDA());
  const CPDF_Object* dr = Form(doc)->GetObjectFor("DR");
  ASSERT_TRUE(dr && dr->IsDictionary());
  EXPECT_EQ(dr->GetObjNum(), 0u);
  EXPECT_EQ(engine->GetLastObjNum(), before + 11);
  EXPECT_EQ(DR(doc)->GetDictFor("Font")->size(), 2u);
  EXPECT_EQ(DR(doc)->GetDictFor("Shading")->size(), 9u);

  // Again: the DA is written anew, nothing else is added.
  Form(doc)->SetNewFor<CPDF_Name>("DA", "Other");
  ASSERT_EQ(FPDFForm_EnsureDefaultResources(engine), 1);
  EXPECT_EQ(Form(doc)->GetStringFor("DA"), ZuGetDefaultFieldDA());
  EXPECT_EQ(engine->GetLastObjNum(), before + 11);
  ASSERT_EQ(ZuAddStyledFieldResources(engine, DR(doc)), 1);
  EXPECT_EQ(engine->GetLastObjNum(), before + 11);
}

TEST(StyledResourcesTest, EnsureFailsWithoutAnAcroFormOrForXfa) {
  EXPECT_EQ(FPDFForm_EnsureDefaultResources(nullptr), 0);

  MemDoc plain(OnePage().Build());
  ASSERT_TRUE(plain.get());
  const uint32_t before = plain.engine()->GetLastObjNum();
  EXPECT_EQ(FPDFForm_EnsureDefaultResources(plain.engine()), 0);
  EXPECT_FALSE(plain.engine()->GetRoot()->KeyExist("AcroForm"));
  EXPECT_EQ(plain.engine()->GetLastObjNum(), before);

  MemDoc xfa(testpdf::XfaDocument(""));
  ASSERT_TRUE(xfa.get());
  ASSERT_EQ(FPDF_GetFormType(xfa.get()), FORMTYPE_XFA_FULL);
  EXPECT_EQ(FPDFForm_EnsureDefaultResources(xfa.engine()), 0);
  EXPECT_FALSE(xfa.engine()->GetRoot()->GetDictFor("AcroForm")->KeyExist("DR"));
}

TEST(StyledResourcesTest, ResourceObjectsHoldTheirValues) {
  MemDoc doc(FormDoc(""));
  ASSERT_TRUE(doc.get());
  ASSERT_EQ(FPDFForm_EnsureDefaultResources(doc.engine()), 1);
  const std::string font = "<</BaseFont/%s/Encoding/WinAnsiEncoding/Subtype/Type1/Type/Font>>";
  const std::string axial =
      "<</ColorSpace/DeviceRGB/Coords[%s]/Domain[0 1]/Extend[true true]"
      "/Function<</C0[%s]/C1[%s]/Domain[0 1]/FunctionType 2/N 1>>/ShadingType 2>>";
  const std::string radial =
      "<</ColorSpace/DeviceRGB/Coords[0.5 0.5 0.5 0.3 0.7 0]/Domain[0 1]/Extend[true true]"
      "/Function<</C0[%s]/C1[%s]/Domain[0 1]/FunctionType 2/N 1>>/ShadingType 3>>";
  struct Case {
    const char* kind;
    const char* name;
    std::string text;
  };
  auto fill = [](std::string pattern, std::vector<std::string> args) {
    for (const std::string& a : args)
      pattern.replace(pattern.find("%s"), 2, a);
    return pattern;
  };
  const std::string pb_n0 = "0.745098 0.796078 0.847059", pb_n1 = "0.94902 0.960784 0.968627";
  const std::string pb_r0 = "0.682353 0.831373 0.972549", pb_r1 = "0.917647 0.964706 1";
  const std::string pb_d0 = "0.439216 0.729412 1", pb_d1 = "0.698039 0.870588 1";
  const Case cases[] = {
      {"Font", "ZuPDF_Fo_0", fill(font, {"Helvetica"})},
      {"Font", "ZuPDF_Fo_PB", fill(font, {"Helvetica-Bold"})},
      {"Shading", "ZuPDF_Sh_PB_N", fill(axial, {"0 0 0 1", pb_n0, pb_n1})},
      {"Shading", "ZuPDF_Sh_PB_R", fill(axial, {"0 0 0 1", pb_r0, pb_r1})},
      {"Shading", "ZuPDF_Sh_PB_D", fill(axial, {"0 0 0 1", pb_d0, pb_d1})},
      {"Shading", "ZuPDF_Sh_CB_N", fill(axial, {"0 1 1 0", pb_n0, pb_n1})},
      {"Shading", "ZuPDF_Sh_CB_R", fill(axial, {"0 1 1 0", pb_r0, pb_r1})},
      {"Shading", "ZuPDF_Sh_CB_D", fill(axial, {"0 1 1 0", pb_d0, pb_d1})},
      {"Shading", "ZuPDF_Sh_RB_N",
       fill(radial, {"0.176471 0.2 0.258824", "0.352941 0.4 0.517647"})},
      {"Shading", "ZuPDF_Sh_RB_R",
       fill(radial, {"0.203922 0.290196 0.486275", "0.407843 0.580392 0.972549"})},
      {"Shading", "ZuPDF_Sh_RB_D",
       fill(radial, {"0.133333 0.211765 0.376471", "0.266667 0.423529 0.752941"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CPDF_Object* entry = DR(doc)->GetDictFor(c.kind)->GetObjectFor(c.name);
    ASSERT_TRUE(entry && entry->IsReference());
    const CPDF_Object* object = entry->GetDirect();
    ASSERT_TRUE(object && object->IsDictionary());
    EXPECT_NE(object->GetObjNum(), 0u);
    EXPECT_EQ(Text(object), c.text);
    // The Function is direct.
    if (const CPDF_Object* function = object->AsDictionary()->GetObjectFor("Function")) {
      EXPECT_TRUE(function->IsDictionary());
    }
  }
  // The components are exactly the single-precision n/255 and integers stay integers.
  CPDF_Dictionary* function =
      ZuGetStyledShadingResource(doc.engine(), "ZuPDF_Sh_RB_N")->GetDictFor("Function");
  EXPECT_EQ(function->GetArrayFor("C0")->GetNumberAt(0), 45 / 255.0f);
  EXPECT_EQ(function->GetArrayFor("C1")->GetNumberAt(2), 132 / 255.0f);
  EXPECT_TRUE(function->GetArrayFor("Domain")->GetObjectAt(1)->AsNumber()->IsInteger());
  EXPECT_TRUE(function->GetObjectFor("N")->AsNumber()->IsInteger());
}

TEST(StyledResourcesTest, DamagedOrPartialResourceDictionaries) {
  struct Case {
    const char* dr;
    uint32_t added;
    const char* kept;  // entry left as it was, "" for none
  };
  const Case cases[] = {
      // A Font array and a Shading number give way to dictionaries.
      {"/DR << /Font [8 0 R] /Shading 3 >>", 11, ""},
      // A DR that is no dictionary is made anew.
      {"/DR [1 2]", 11, ""},
      // Existing names stay as they are, whatever they hold.
      {"/DR << /Font << /ZuPDF_Fo_0 5 /Helv 8 0 R >> >>", 10, "ZuPDF_Fo_0"},
      {"/DR << /Shading << /ZuPDF_Sh_RB_D 9 0 R >> >>", 10, "ZuPDF_Sh_RB_D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dr);
    MemDoc doc(FormDoc(c.dr));
    ASSERT_TRUE(doc.get());
    const uint32_t before = doc.engine()->GetLastObjNum();
    ASSERT_EQ(FPDFForm_EnsureDefaultResources(doc.engine()), 1);
    EXPECT_EQ(doc.engine()->GetLastObjNum(), before + c.added);
    CPDF_Dictionary* fonts = DR(doc)->GetDictFor("Font");
    CPDF_Dictionary* shadings = DR(doc)->GetDictFor("Shading");
    ASSERT_TRUE(fonts && shadings);
    EXPECT_TRUE(fonts->KeyExist("ZuPDF_Fo_0") && fonts->KeyExist("ZuPDF_Fo_PB"));
    EXPECT_EQ(shadings->size(), 9u);
    if (std::string(c.kept) == "ZuPDF_Fo_0") {
      EXPECT_EQ(fonts->GetIntegerFor("ZuPDF_Fo_0"), 5);
      EXPECT_TRUE(fonts->KeyExist("Helv"));
    } else if (std::string(c.kept) == "ZuPDF_Sh_RB_D") {
      EXPECT_EQ(shadings->GetDictFor("ZuPDF_Sh_RB_D")->GetObjNum(), 9u);
    }
  }
}

TEST(StyledResourcesTest, SingleResourceMakersCheckTheirArguments) {
  MemDoc doc(FormDoc("/DR << >>"));
  ASSERT_TRUE(doc.get());
  CPDF_Document* engine = doc.engine();
  CPDF_Dictionary* dict = DR(doc);
  const CFX_Color rgb(1, 2, 3);
  const CFX_Color gray(CFX_Color::Type::kGray, 0.5f);
  const CFX_Color cmyk(CFX_Color::Type::kCMYK, 0.1f, 0.2f, 0.3f, 0.4f);
  const CFX_Color none;
  const CFX_PointF p0(0, 0), p1(1, 1);
  const uint32_t before = engine->GetLastObjNum();
  EXPECT_FALSE(ZuAddStandardFontResource(nullptr, dict, "F", 4));
  EXPECT_FALSE(ZuAddStandardFontResource(engine, nullptr, "F", 4));
  EXPECT_FALSE(ZuAddStandardFontResource(engine, dict, "", 4));
  EXPECT_FALSE(ZuAddStandardFontResource(engine, dict, "F", 14));
  EXPECT_FALSE(ZuAddStandardFontResource(engine, dict, "F", -1));
  EXPECT_FALSE(ZuAddAxialShadingResource(engine, dict, "S", p0, p1, none, none));
  EXPECT_FALSE(ZuAddAxialShadingResource(engine, dict, "S", p0, p1, rgb, gray));
  EXPECT_FALSE(ZuAddAxialShadingResource(engine, dict, "", p0, p1, rgb, rgb));
  EXPECT_FALSE(ZuAddRadialShadingResource(engine, dict, "S", p0, 1, p1, 0, cmyk, rgb));
  EXPECT_FALSE(ZuAddRadialShadingResource(nullptr, dict, "S", p0, 1, p1, 0, rgb, rgb));
  EXPECT_EQ(engine->GetLastObjNum(), before);
  EXPECT_EQ(dict->size(), 0u);
  EXPECT_EQ(ZuAddStyledFieldResources(nullptr, dict), 0);
  EXPECT_EQ(ZuAddStyledFieldResources(engine, nullptr), 0);

  ASSERT_TRUE(ZuAddStandardFontResource(engine, dict, "Z", 13));
  EXPECT_EQ(dict->GetDictFor("Z")->GetNameFor("BaseFont"), "ZapfDingbats");
  ASSERT_TRUE(ZuAddStandardFontResource(engine, dict, "C", 0));
  EXPECT_EQ(dict->GetDictFor("C")->GetNameFor("BaseFont"), "Courier");
  ASSERT_TRUE(ZuAddAxialShadingResource(engine, dict, "G", p0, p1, gray, gray));
  EXPECT_EQ(Text(dict->GetDictFor("G")),
            "<</ColorSpace/DeviceGray/Coords[0 0 1 1]/Domain[0 1]/Extend[true true]"
            "/Function<</C0[0.5]/C1[0.5]/Domain[0 1]/FunctionType 2/N 1>>/ShadingType 2>>");
  ASSERT_TRUE(ZuAddRadialShadingResource(engine, dict, "K", p0, 1, p1, 0, cmyk, cmyk));
  EXPECT_EQ(Text(dict->GetDictFor("K")),
            "<</ColorSpace/DeviceCMYK/Coords[0 0 1 1 1 0]/Domain[0 1]/Extend[true true]"
            "/Function<</C0[0.1 0.2 0.3 0.4]/C1[0.1 0.2 0.3 0.4]/Domain[0 1]/FunctionType 2/N 1>>"
            "/ShadingType 3>>");
  EXPECT_EQ(engine->GetLastObjNum(), before + 4);
}

TEST(StyledResourcesTest, LookupFollowsOnlyDictionaries) {
  struct Case {
    const char* form;
    bool found;
  };
  const Case cases[] = {
      {"/DR << /Font << /ZuPDF_Fo_0 8 0 R >> /Shading << /ZuPDF_Fo_0 9 0 R >> >>", true},
      {"/DR << /Font << /ZuPDF_Fo_0 << /Type /Font >> >> /Shading << /ZuPDF_Fo_0 << >> >> >>",
       true},
      {"/DR << /Font << /ZuPDF_Fo_0 5 >> /Shading << /ZuPDF_Fo_0 [] >> >>", false},
      {"/DR << /Font [8 0 R] /Shading 9 >>", false},
      {"/DR 8", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    MemDoc doc(FormDoc(c.form));
    ASSERT_TRUE(doc.get());
    EXPECT_EQ(ZuGetStyledFontResource(doc.engine(), "ZuPDF_Fo_0") != nullptr, c.found);
    EXPECT_EQ(ZuGetStyledShadingResource(doc.engine(), "ZuPDF_Fo_0") != nullptr, c.found);
    EXPECT_FALSE(ZuGetStyledFontResource(doc.engine(), "Other"));
  }
  EXPECT_FALSE(ZuGetStyledFontResource(nullptr, "ZuPDF_Fo_0"));
  MemDoc no_form(OnePage().Build());
  EXPECT_FALSE(ZuGetStyledShadingResource(no_form.engine(), "ZuPDF_Sh_PB_N"));
}

TEST(StyledResourcesTest, AppearanceResourcesPerKindAndState) {
  MemDoc doc(FormDoc(""));
  ASSERT_TRUE(doc.get());
  CPDF_Document* engine = doc.engine();
  ASSERT_EQ(FPDFForm_EnsureDefaultResources(engine), 1);
  struct Case {
    int kind;
    const char* state;
    const char* expected;
  };
  const Case cases[] = {
      {1, "N", "Font[ZuPDF_Fo_PB] Shading[ZuPDF_Sh_PB_N]"},
      {1, "R", "Font[ZuPDF_Fo_PB] Shading[ZuPDF_Sh_PB_R]"},
      {1, "D", "Font[ZuPDF_Fo_PB] Shading[ZuPDF_Sh_PB_D]"},
      {2, "N", "Font[ZuPDF_Fo_0] Shading[ZuPDF_Sh_CB_N]"},
      {2, "D", "Font[ZuPDF_Fo_0] Shading[ZuPDF_Sh_CB_D]"},
      {3, "R", "Font[ZuPDF_Fo_0] Shading[ZuPDF_Sh_CB_R ZuPDF_Sh_RB_R]"},
      {3, "D", "Font[ZuPDF_Fo_0] Shading[ZuPDF_Sh_CB_D ZuPDF_Sh_RB_D]"},
      {4, "N", "Font[ZuPDF_Fo_0]"},
      {5, "N", "Font[ZuPDF_Fo_0]"},
      {6, "N", "Font[ZuPDF_Fo_0]"},
      // An unknown state names a shading that DR doesn't have.
      {1, "X", "Font[ZuPDF_Fo_PB] Shading[]"},
      {0, "N", ""},
      {7, "N", ""},
  };
  // One dictionary filled again and again: nothing of an earlier fill stays.
  CPDF_Dictionary* resources = engine->NewIndirect<CPDF_Dictionary>();
  resources->SetNewFor<CPDF_Dictionary>("XObject");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.state);
    ASSERT_EQ(ZuSetStyledAPResources(engine, resources, c.state, c.kind), 1);
    EXPECT_EQ(Describe(engine, resources), c.expected);
  }
  EXPECT_EQ(ZuSetStyledAPResources(nullptr, resources, "N", 1), 0);
  EXPECT_EQ(ZuSetStyledAPResources(engine, nullptr, "N", 1), 0);
}

TEST(StyledResourcesTest, AppearanceResourcesWithMissingOrForeignEntries) {
  // A number under a font name is left out; a direct dictionary, which has no number of
  // its own, is copied.
  MemDoc doc(
      FormDoc("/DR << /Font << /ZuPDF_Fo_0 5 /ZuPDF_Fo_PB << /Type /Font /Subtype "
              "/Type1 /BaseFont /Helvetica-Bold >> >> >>"));
  ASSERT_TRUE(doc.get());
  CPDF_Document* engine = doc.engine();
  ASSERT_EQ(FPDFForm_EnsureDefaultResources(engine), 1);
  RetainPtr<CPDF_Dictionary> resources = engine->New<CPDF_Dictionary>();
  ASSERT_EQ(ZuSetStyledAPResources(engine, resources.Get(), "N", 6), 1);
  EXPECT_EQ(Text(resources.Get()), "<</Font<<>>>>");
  ASSERT_EQ(ZuSetStyledAPResources(engine, resources.Get(), "N", 1), 1);
  const CPDF_Object* bold = resources->GetDictFor("Font")->GetObjectFor("ZuPDF_Fo_PB");
  ASSERT_TRUE(bold && bold->IsDictionary());
  EXPECT_EQ(bold->AsDictionary()->GetNameFor("BaseFont"), "Helvetica-Bold");

  // Without any DR: empty sub-dictionaries.
  MemDoc bare(FormDoc(""));
  CPDF_Dictionary* r2 = bare.engine()->NewIndirect<CPDF_Dictionary>();
  ASSERT_EQ(ZuSetStyledAPResources(bare.engine(), r2, "N", 3), 1);
  EXPECT_EQ(Text(r2), "<</Font<<>>/Shading<<>>>>");
}

TEST(StyledResourcesTest, AppearanceResourcesListTheFallbackFonts) {
  MemDoc doc(
      FormDoc("/DR << /Font << /ZuPDF_Fo_X1 8 0 R /ZuPDF_Fo_X2 8 0 R /ZuPDF_Fo_Xb 9 0 R "
              "/ZuPDF_Fo_X 8 0 R /ZuPDF_Fo_X3 7 /Helv 8 0 R >> >>"));
  ASSERT_TRUE(doc.get());
  CPDF_Document* engine = doc.engine();
  ASSERT_EQ(FPDFForm_EnsureDefaultResources(engine), 1);
  CPDF_Dictionary* resources = engine->NewIndirect<CPDF_Dictionary>();
  for (int kind = 1; kind <= 6; ++kind) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(ZuSetStyledAPResources(engine, resources, "N", kind), 1);
    const std::string own = kind == 1 ? "ZuPDF_Fo_PB" : "ZuPDF_Fo_0";
    const std::string description = Describe(engine, resources);
    EXPECT_EQ(description.substr(0, description.find(']') + 1),
              "Font[" + own + " ZuPDF_Fo_X1 ZuPDF_Fo_X2 ZuPDF_Fo_Xb]");
  }
}

}  // namespace
}  // namespace annottest
