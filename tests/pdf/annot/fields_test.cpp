// Form fields: creation of each kind with every property through save and reopen, filling
// through the form-fill environment, radio groups, choice options, removal with a way back
// and damaged field trees.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "fpdf_formfill.h"
#include "pdf/annot/fpdf_zu_field.h"
#include "tests/pdf/annot/annot_test_util.h"
#include "tests/pdf/common/qpdf_check.h"

namespace annottest {
namespace {

// A field handle is the address of the field's dictionary itself, so a cast is enough and no
// lookup happens. It lets the tests look at raw keys beside what the public getters report. The
// pointer is borrowed: it is good only while the document lives and the object has not been
// purged.
CPDF_Dictionary* D(FPDF_ZU_ACROFORM_FIELD f) {
  return reinterpret_cast<CPDF_Dictionary*>(f);
}

// The way back from D(), for dictionaries that a test reached by object number or through Kids and
// then hands to the public functions.
FPDF_ZU_ACROFORM_FIELD F(CPDF_Dictionary* d) {
  return reinterpret_cast<FPDF_ZU_ACROFORM_FIELD>(d);
}

// The getter is called as (buffer, length), so a lambda can bind the field, an option index or a
// document and leave only the two arguments that vary.
template <typename Getter>
std::u16string Text(Getter getter) {
  return ReadText(getter);
}

std::u16string Name(FPDF_ZU_ACROFORM_FIELD f) {
  return Text([&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetName(f, b, n); });
}

std::u16string FullName(FPDF_ZU_ACROFORM_FIELD f) {
  return Text([&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetFullName(f, b, n); });
}

// Reads in two calls: a null buffer asks for the size, then a buffer of that size is filled. The
// size counts the closing NUL, which is dropped so the result compares equal to plain literals.
// The newline that ends a written appearance string stays. A size of 0 gives an empty string, and
// the check keeps pop_back() off it.
std::string DA(FPDF_DOCUMENT doc, FPDF_ZU_ACROFORM_FIELD f) {
  const unsigned long n = FPDFField_GetDefaultAppearance(doc, f, nullptr, 0);
  std::string out(n, '\0');
  FPDFField_GetDefaultAppearance(doc, f, out.data(), n);
  if (!out.empty())
    out.pop_back();
  return out;
}

// The widgets of the document's field tree.
std::vector<FPDF_ZU_ACROFORM_FIELD> Fields(FPDF_DOCUMENT doc) {
  // The same two-step reading as DA(), but counted in handles, not bytes. The handles point into
  // the document, so a list taken before a removal can name widgets that are gone afterwards.
  std::vector<FPDF_ZU_ACROFORM_FIELD> out(FPDFForm_GetFields(doc, nullptr, 0));
  if (!out.empty())
    FPDFForm_GetFields(doc, out.data(), static_cast<int>(out.size()));
  return out;
}

CPDF_Dictionary* AcroForm(FPDF_DOCUMENT doc) {
  return reinterpret_cast<CPDF_Dictionary*>(FPDFDoc_GetAcroForm(doc));
}

// Needs a document that already has a form, since the dictionary is used unchecked. Creating a
// field makes one, so the tests call this after the first FPDFDoc_CreateField() or on a file that
// brings its own AcroForm.
CPDF_Array* FieldsArray(FPDF_DOCUMENT doc) {
  return AcroForm(doc)->GetArrayFor("Fields");
}

// Hands the setter UTF-16 text with its length in bytes without the terminator, so "Off" is 6. The
// assertion leaves only this helper: after a failed setter the test is marked as failed but goes
// on with its next statement.
void Set(FPDF_ZU_ACROFORM_FIELD,
         const std::function<FPDF_BOOL(const FPDF_WCHAR*, unsigned long)>& setter,
         const std::u16string& text) {
  const std::vector<FPDF_WCHAR> t = U16(text);
  ASSERT_TRUE(setter(t.data(), ByteLength(text)));
}

// A host with no callbacks of its own: the engine's form filler does the work.
struct Host : FPDF_FORMFILLINFO {
  // Value-initializing the base sets its callback pointers to null; only the version is then
  // filled in. The engine keeps the pointer it is given, so a Host has to outlive the form handle,
  // which is why it is declared before the handle wherever one is made.
  Host() : FPDF_FORMFILLINFO() { version = 2; }
};

// Fills the field on page 0 through the engine's form-fill environment.
void FillThroughEnvironment(FPDF_DOCUMENT doc, FPDF_ZU_ACROFORM_FIELD widget, int kind) {
  // The order is the engine's protocol: environment, page load, FORM_OnAfterLoadPage() so that the
  // page gets its view and widgets, then input, and the same steps undone in reverse. Without the
  // page view the mouse events would find no widget to act on.
  Host host;
  FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(doc, &host);
  ASSERT_TRUE(form);
  FPDF_PAGE page = FPDF_LoadPage(doc, 0);
  ASSERT_TRUE(page);
  FORM_OnAfterLoadPage(page, form);
  FS_RECTF r;
  ASSERT_TRUE(FPDFField_GetRect(widget, &r));
  // The middle of the widget in page coordinates. For the rect used by the kinds test, 20 to 180
  // by 100 to 120, the click lands at (100, 110).
  const double x = (r.left + r.right) / 2;
  const double y = (r.top + r.bottom) / 2;
  FORM_OnMouseMove(form, page, 0, x, y);
  FORM_OnLButtonDown(form, page, 0, x, y);
  // Press and release make one click. That alone turns on a check box or radio button, so kinds 2
  // and 3 need no step below; for the others it gives the widget the focus that the next calls
  // work on.
  FORM_OnLButtonUp(form, page, 0, x, y);
  // The field already holds a value from SetText(). Selecting all of it first makes the
  // replacement take its place; otherwise "typed" would be inserted into the old text.
  if (kind == 6) {
    FORM_SelectAllText(form, page);
    const std::vector<FPDF_WCHAR> text = U16(u"typed");
    FORM_ReplaceSelection(form, page, text.data());
  } else if (kind == 4 || kind == 5) {
    // Option 1 is Banana with export value "b", while the saved selection was option 0. The later
    // check for "b" therefore proves that filling changed the value.
    EXPECT_TRUE(FORM_SetIndexSelected(form, page, 1, true));
  }
  // Losing the focus makes the form filler commit an edit to the field's V. It has to come before
  // the page view goes, as the checks after this function read the dictionary.
  FORM_ForceToKillFocus(form);
  FORM_OnBeforeClosePage(page, form);
  FPDF_ClosePage(page);
  FPDFDOC_ExitFormFillEnvironment(form);
}

// One row per kind: what the kind adds to the common properties, and what filling does.
struct KindCase {
  // The number given to FPDFDoc_CreateField(). By the table in KindCases(): 1 push button, 2 check
  // box, 3 radio button, 4 combo box, 5 list box, 6 text field.
  int kind;
  // The name a field of this kind gets when no other has taken it. For kinds 2 and 3 it belongs to
  // the group, not to the widget.
  const char* base_name;
  // Runs on the new field before the save. What it sets has to match what check_more expects,
  // because check_more sees only the reopened file.
  std::function<void(FPDF_DOCUMENT, FPDF_ZU_ACROFORM_FIELD)> set_more;
  std::function<void(FPDF_DOCUMENT, FPDF_ZU_ACROFORM_FIELD)> check_more;
  // Runs after FillThroughEnvironment() on the same handle, so it reads what the engine wrote, not
  // what set_more stored.
  std::function<void(FPDF_ZU_ACROFORM_FIELD)> check_filled;
};

// Caption slots 0, 1 and 2 are the normal, hover and pressed texts. Three different strings show a
// mix-up between slots, which equal ones would hide.
void SetButtonCaptions(FPDF_DOCUMENT, FPDF_ZU_ACROFORM_FIELD f) {
  Set(
      f, [&](const FPDF_WCHAR* t, unsigned long n) { return FPDFField_SetCaption(f, 0, t, n); },
      u"Go");
  Set(
      f, [&](const FPDF_WCHAR* t, unsigned long n) { return FPDFField_SetCaption(f, 1, t, n); },
      u"Hover");
  Set(
      f, [&](const FPDF_WCHAR* t, unsigned long n) { return FPDFField_SetCaption(f, 2, t, n); },
      u"Pressed");
  ASSERT_TRUE(FPDFField_SetMultilineFlag(f, 0, 1));
}

void CheckButtonCaptions(FPDF_DOCUMENT, FPDF_ZU_ACROFORM_FIELD f) {
  const char16_t* expected[] = {u"Go", u"Hover", u"Pressed"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(
        Text([&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetCaption(f, i, b, n); }),
        expected[i]);
  }
  int on = 0;
  EXPECT_TRUE(FPDFField_GetMultilineFlag(f, 0, &on));
  EXPECT_EQ(on, 1);
}

// Leaves the creation style 1 for style 0 and picks check style 4. SetCheckStyle() is compared
// with 1 exactly, not just tested for being nonzero.
void SetCheckGlyph(FPDF_DOCUMENT, FPDF_ZU_ACROFORM_FIELD f) {
  ASSERT_TRUE(FPDFField_SetMultilineFlag(f, 0, 1));
  ASSERT_TRUE(FPDFField_SetUIStyle(f, 0));
  ASSERT_EQ(FPDFField_SetCheckStyle(f, 4), 1);
}

// Style 4 is kept in the file as the caption "u" in MK. Checking the raw key as well as the getter
// catches a setter and getter that agree with each other but write something else.
void CheckCheckGlyph(FPDF_DOCUMENT, FPDF_ZU_ACROFORM_FIELD f) {
  EXPECT_EQ(FPDFField_GetUIStyle(f), 0);
  EXPECT_EQ(FPDFField_GetCheckStyle(f), 4);
  EXPECT_EQ(D(f)->GetDictFor("MK")->GetStringFor("CA"), "u");
}

void SetRadioFlags(FPDF_DOCUMENT, FPDF_ZU_ACROFORM_FIELD f) {
  ASSERT_TRUE(FPDFField_SetNoToggleToOff(f, 0));
  ASSERT_TRUE(FPDFField_SetRadiosInUnison(f, 1));
}

void CheckRadioFlags(FPDF_DOCUMENT, FPDF_ZU_ACROFORM_FIELD f) {
  // Starts at -1 so that a getter that reports success without writing is noticed. The second read
  // then expects 1 where the first left 0, which serves the same end.
  int value = -1;
  EXPECT_TRUE(FPDFField_GetNoToggleToOff(f, &value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(FPDFField_GetRadiosInUnison(f, &value));
  EXPECT_EQ(value, 1);
  // Both flags live in the group, not in the kid.
  EXPECT_FALSE(D(f)->KeyExist("Ff"));
}

void SetChoice(FPDF_DOCUMENT, FPDF_ZU_ACROFORM_FIELD f) {
  // Gives one option of each form: Apple is a label without an export value, Banana has the
  // separate export value "b". The length 2 for "b" is one UTF-16 unit in bytes.
  const std::vector<FPDF_WCHAR> a = U16(u"Apple"), b = U16(u"Banana"), bx = U16(u"b");
  ASSERT_TRUE(FPDFField_AddOption(f, a.data(), ByteLength(u"Apple"), nullptr, 0));
  ASSERT_TRUE(FPDFField_AddOption(f, b.data(), ByteLength(u"Banana"), bx.data(), 2));
  // Selection and default name different options, 0 and 1, so that code reading V for DV or the
  // reverse fails in CheckChoice().
  const int selected[] = {0};
  ASSERT_TRUE(FPDFField_SetSelectedOptions(f, 1, selected));
  const int defaults[] = {1};
  ASSERT_TRUE(FPDFField_SetDefaultOptions(f, 1, defaults));
  ASSERT_TRUE(FPDFField_SetChoiceFlag(f, 3, 1));
}

void CheckChoice(FPDF_DOCUMENT, FPDF_ZU_ACROFORM_FIELD f) {
  EXPECT_EQ(FPDFField_GetOptionCount(f), 2);
  EXPECT_EQ(
      Text([&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetOptionLabel(f, 1, b, n); }),
      u"Banana");
  EXPECT_EQ(Text([&](FPDF_WCHAR* b, unsigned long n) {
              return FPDFField_GetOptionExportValue(f, 1, b, n);
            }),
            u"b");
  // 0 means the stored indices agree with V and decide what is selected.
  // FPDFField_SetSelectedOptions() writes both, so a saved selection should read this way; the
  // answer is then passed on to FPDFField_IsOptionSelected().
  const int by_value = FPDFField_IsSelectionByValue(f);
  EXPECT_EQ(by_value, 0);
  EXPECT_TRUE(FPDFField_IsOptionSelected(f, 0, by_value));
  EXPECT_FALSE(FPDFField_IsOptionSelected(f, 1, by_value));
  EXPECT_TRUE(FPDFField_IsOptionDefault(f, 1));
  int on = 0;
  EXPECT_TRUE(FPDFField_GetChoiceFlag(f, 3, &on));
  EXPECT_EQ(on, 1);
}

void SetText(FPDF_DOCUMENT, FPDF_ZU_ACROFORM_FIELD f) {
  ASSERT_TRUE(FPDFField_SetTextFlag(f, 3, 1));
  ASSERT_TRUE(FPDFField_SetMaxLen(f, 40));
  // The text goes beyond ASCII, and the euro sign beyond Latin-1 too, so the value survives only
  // if its encoding does. The default value is a different text, which keeps the two keys apart.
  Set(
      f, [&](const FPDF_WCHAR* t, unsigned long n) { return FPDFField_SetTextValue(f, t, n); },
      u"Grüße €");
  Set(
      f,
      [&](const FPDF_WCHAR* t, unsigned long n) { return FPDFField_SetTextDefaultValue(f, t, n); },
      u"default");
}

void CheckText(FPDF_DOCUMENT, FPDF_ZU_ACROFORM_FIELD f) {
  int value = 0;
  EXPECT_TRUE(FPDFField_GetTextFlag(f, 3, &value));
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(FPDFField_GetMaxLen(f, &value));
  EXPECT_EQ(value, 40);
  EXPECT_EQ(Text([&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetTextValue(f, b, n); }),
            u"Grüße €");
  EXPECT_EQ(
      Text([&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetTextDefaultValue(f, b, n); }),
      u"default");
}

std::vector<KindCase> KindCases() {
  // Builds the check for kinds whose value is shared: the engine has to write the state to V in
  // the group and to AS in the widget, since one without the other would show a state the form
  // does not hold. The state pointer is captured by value and points to a literal, so the returned
  // function may outlive this call.
  auto group_value = [](const char* state) {
    return [state](FPDF_ZU_ACROFORM_FIELD f) {
      EXPECT_EQ(D(f)->GetDictFor("Parent")->GetNameFor("V"), state);
      EXPECT_EQ(D(f)->GetNameFor("AS"), state);
    };
  };
  // A push button holds no value, so filling must leave it without V. Combo and list boxes store
  // the export value "b" and not the label "Banana".
  return {
      {1, "PushButton", SetButtonCaptions, CheckButtonCaptions,
       [](FPDF_ZU_ACROFORM_FIELD f) { EXPECT_FALSE(D(f)->KeyExist("V")); }},
      {2, "CheckBoxGroup", SetCheckGlyph, CheckCheckGlyph, group_value("CheckBox1")},
      {3, "RadioButtonGroup", SetRadioFlags, CheckRadioFlags, group_value("RadioButton1")},
      {4, "ComboBox", SetChoice, CheckChoice,
       [](FPDF_ZU_ACROFORM_FIELD f) { EXPECT_EQ(D(f)->GetUnicodeTextFor("V"), L"b"); }},
      {5, "ListBox", SetChoice, CheckChoice,
       [](FPDF_ZU_ACROFORM_FIELD f) { EXPECT_EQ(D(f)->GetUnicodeTextFor("V"), L"b"); }},
      {6, "TextField", SetText, CheckText,
       [](FPDF_ZU_ACROFORM_FIELD f) {
         EXPECT_EQ(
             Text([&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetTextValue(f, b, n); }),
             u"typed");
       }},
  };
}

// Takes a fresh document through the same path for each kind: defaults on creation, setters, save,
// qpdf, reopen, getters, a fill by the engine and a second save. Handle f belongs to the first
// document and g to the reopened one; they must not be mixed.
TEST(FieldKinds, EveryPropertySurvivesSaveReopenQpdfAndFilling) {
  for (const KindCase& c : KindCases()) {
    SCOPED_TRACE(c.kind);
    MemDoc doc(OnePage().Build());
    FPDF_ZU_ACROFORM_FIELD f = FPDFDoc_CreateField(doc.get(), 0, c.kind);
    ASSERT_TRUE(f);
    EXPECT_EQ(FPDFField_GetKind(f), c.kind);
    // The base name is plain ASCII, so widening it char by char gives the right UTF-16. For kinds
    // 2 and 3 the widget has no T of its own, and the name read here is the group's.
    EXPECT_EQ(Name(f), std::u16string(c.base_name, c.base_name + strlen(c.base_name)));
    EXPECT_EQ(FPDFField_GetUIStyle(f), 1);
    // Size 0 in a DA string means auto size. The font name and the three colour numbers are the
    // defaults that later comparisons expect to stay when only the size changes.
    EXPECT_EQ(DA(doc.get(), f), "/ZuPDF_Fo_0 0 Tf 0.176471 0.2 0.258824 rg\n");
    // Annotation flag 4 is Print. Push buttons are created without it, so by default they show on
    // screen but stay off paper.
    EXPECT_EQ(D(f)->GetIntegerFor("F"), c.kind == 1 ? 0 : 4);

    // FS_RECTF lists left, top, right, bottom, so this box is 160 wide and 20 high. The checks
    // after reopening go by member name and would show swapped corners.
    const FS_RECTF rect = {20, 120, 180, 100};
    ASSERT_TRUE(FPDFField_SetRect(f, &rect));
    Set(
        f,
        [&](const FPDF_WCHAR* t, unsigned long n) { return FPDFField_SetName(doc.get(), f, t, n); },
        u"field");
    Set(
        f,
        [&](const FPDF_WCHAR* t, unsigned long n) {
          return FPDFField_SetAlternateName(doc.get(), f, t, n);
        },
        u"Tool tip");
    Set(
        f,
        [&](const FPDF_WCHAR* t, unsigned long n) {
          return FPDFField_SetMappingName(doc.get(), f, t, n);
        },
        u"export");
    // Flags 1 and 2 go on while flag 0 is left alone. The reads after reopening expect 0, 1, 1, so
    // a setter that touches a neighbouring bit is found.
    ASSERT_TRUE(FPDFField_SetCommonFlag(f, 1, 1));
    ASSERT_TRUE(FPDFField_SetCommonFlag(f, 2, 1));
    // One and a quarter turns: 450 - 360 = 90, the value expected after reopening.
    ASSERT_TRUE(FPDFField_SetRotation(f, 450));
    ASSERT_TRUE(FPDFField_SetAlignment(f, 2));
    // 11.5 has an exact float and a short decimal form, so the DA string can be compared letter by
    // letter after the save.
    ASSERT_TRUE(FPDFField_SetFontSize(doc.get(), f, 11.5f));
    ASSERT_TRUE(FPDFField_CreateAction(f));
    ASSERT_TRUE(FPDFField_CreateAAction(f, 4));
    c.set_more(doc.get(), f);
    // Comes after the setters so that the appearance is built from the final values. The force
    // argument 1 asks for it whatever the field's present appearance is; HasGeneratedAP() must
    // still report it after reopening.
    ASSERT_TRUE(FPDFField_RegenerateAP(doc.get(), f, 1));

    const std::string saved = testpdf::SaveToString(doc.get());
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(testpdf::QpdfCheck(saved), 0);
    MemDoc reopened(saved);
    const std::vector<FPDF_ZU_ACROFORM_FIELD> fields = Fields(reopened.get());
    // One entry for the grouped kinds as well, as the list holds widgets and not the group
    // dictionaries above them. The assertion guards the access to fields[0].
    ASSERT_EQ(fields.size(), 1u);
    FPDF_ZU_ACROFORM_FIELD g = fields[0];
    EXPECT_EQ(FPDFField_GetKind(g), c.kind);
    EXPECT_EQ(FullName(g), u"field");
    EXPECT_EQ(
        Text([&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetAlternateName(g, b, n); }),
        u"Tool tip");
    EXPECT_EQ(
        Text([&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetMappingName(g, b, n); }),
        u"export");
    int flag = 0;
    EXPECT_TRUE(FPDFField_GetCommonFlag(g, 0, &flag));
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(FPDFField_GetCommonFlag(g, 1, &flag));
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(FPDFField_GetCommonFlag(g, 2, &flag));
    EXPECT_EQ(flag, 1);
    FS_RECTF back;
    EXPECT_TRUE(FPDFField_GetRect(g, &back));
    EXPECT_EQ(back.left, 20);
    EXPECT_EQ(back.bottom, 100);
    EXPECT_EQ(back.right, 180);
    EXPECT_EQ(back.top, 120);
    EXPECT_EQ(FPDFField_GetRotation(g), 90);
    EXPECT_EQ(FPDFField_GetAlignment(g), 2);
    EXPECT_FLOAT_EQ(FPDFField_GetFontSize(reopened.get(), g), 11.5f);
    EXPECT_EQ(DA(reopened.get(), g), "/ZuPDF_Fo_0 11.5 Tf 0.176471 0.2 0.258824 rg\n");
    EXPECT_TRUE(FPDFField_GetAction(g));
    EXPECT_TRUE(FPDFField_GetAAction(g, 4));
    EXPECT_TRUE(FPDFField_HasGeneratedAP(reopened.get(), g));
    c.check_more(reopened.get(), g);

    // The engine's own form filler takes the field and writes its value.
    if (c.kind == 1) {
      ASSERT_TRUE(FPDFField_SetCommonFlag(g, 0, 0));
    }
    FillThroughEnvironment(reopened.get(), g, c.kind);
    c.check_filled(g);
    // The second save covers what the form filler wrote; the first check saw only the work of the
    // setters.
    EXPECT_EQ(testpdf::QpdfCheck(testpdf::SaveToString(reopened.get())), 0);
  }
}

// Pins down which keys of a new check box go to the group and which to the widget. Value, type,
// name and alignment belong to the group; highlight, MK, the appearance and its current state
// belong to the widget.
TEST(FieldCreation, NewCheckBoxBuildsFormGroupAndWidget) {
  MemDoc doc(OnePage().Build());
  FPDF_ZU_ACROFORM_FIELD f = FPDFDoc_CreateField(doc.get(), 0, 2);
  ASSERT_TRUE(f);
  CPDF_Dictionary* root = doc.engine()->GetRoot();
  // The form dictionary and the entries of Fields are references to objects of their own, not
  // dictionaries written in place.
  ASSERT_TRUE(root->GetObjectFor("AcroForm")->IsReference());
  CPDF_Array* fields = FieldsArray(doc.get());
  ASSERT_EQ(fields->size(), 1u);
  ASSERT_TRUE(fields->GetObjectAt(0)->IsReference());
  CPDF_Dictionary* group = fields->GetDictAt(0);
  EXPECT_EQ(group->GetNameFor("FT"), "Btn");
  EXPECT_EQ(group->GetIntegerFor("Ff"), 0);
  EXPECT_EQ(group->GetStringFor("T"), "CheckBoxGroup");
  // Compares addresses: the reference in Kids has to resolve to the very dictionary the handle
  // stands for, and Parent below has to lead back to the group. Both links are needed, since walks
  // go down by Kids and up by Parent.
  EXPECT_EQ(group->GetArrayFor("Kids")->GetDictAt(0), D(f));
  EXPECT_EQ(group->GetIntegerFor("Q"), 0);
  EXPECT_EQ(group->GetNameFor("V"), "Off");
  EXPECT_EQ(group->GetNameFor("DV"), "Off");
  EXPECT_EQ(group->GetIntegerFor("ZUPDF_UIStyle"), 1);
  EXPECT_EQ(D(f)->GetDictFor("Parent"), group);
  EXPECT_EQ(D(f)->GetNameFor("H"), "P");
  EXPECT_EQ(D(f)->GetDictFor("MK")->GetIntegerFor("R"), 0);
  EXPECT_TRUE(D(f)->GetDictFor("MK")->KeyExist("CA"));
  // Agrees with V and DV in the group, which are also Off: a new box starts unchecked and resets
  // to unchecked.
  EXPECT_EQ(D(f)->GetNameFor("AS"), "Off");
  // The on state has a stream of its own, which PDF requires to be an indirect object. Its key,
  // CheckBox1, is the name that V and AS take once the box is checked.
  EXPECT_TRUE(D(f)->GetDictFor("AP")->GetDictFor("N")->GetObjectFor("CheckBox1")->IsReference());
  EXPECT_FALSE(D(f)->KeyExist("T"));
  EXPECT_EQ(AcroForm(doc.get())->GetStringFor("DA"), "/ZuPDF_Fo_0 0 Tf 0.176471 0.2 0.258824 rg\n");

  // A second push button takes the next free name; a kid's name does not count.
  D(f)->SetNewFor<CPDF_String>("T", "PushButton1", false);
  FPDF_ZU_ACROFORM_FIELD p1 = FPDFDoc_CreateField(doc.get(), 0, 1);
  FPDF_ZU_ACROFORM_FIELD p2 = FPDFDoc_CreateField(doc.get(), 0, 1);
  EXPECT_EQ(Name(p1), u"PushButton");
  EXPECT_EQ(Name(p2), u"PushButton1");
  // Kinds run from 1 to 6, so 7 and 0 are refused, and so is page 5 of a document with one page.
  // The count of 3 below, the group and two push buttons, shows that refused calls leave nothing
  // in Fields.
  EXPECT_FALSE(FPDFDoc_CreateField(doc.get(), 0, 7));
  EXPECT_FALSE(FPDFDoc_CreateField(doc.get(), 0, 0));
  EXPECT_FALSE(FPDFDoc_CreateField(doc.get(), 5, 6));
  EXPECT_EQ(FieldsArray(doc.get())->size(), 3u);
}

// Font sizes are written as plain decimals within the writer's bound: no exponent form
// (which reads back as another size), no infinity; sizes not above 0 become 0. The size
// survives a save and reopen.
TEST(FieldProperties, FontSizesAreWrittenAsPlainDecimals) {
  // Input, the exact text in DA and the size read back. The largest value is written as
  // 2147483647, which as a float is 2147483648. 123456789.123f is already 123456792 as a float,
  // because floats of that size lie 8 apart. One third is cut to six decimals, so it returns as
  // 0.333333.
  const struct {
    float size;
    const char* written;
    float read_back;
  } cases[] = {
      {1e-6f, "0.000001", 1e-6f},
      {1e30f, "2147483647", 2147483647.f},
      {-0.f, "0", 0},
      {std::numeric_limits<float>::quiet_NaN(), "0", 0},
      {std::numeric_limits<float>::infinity(), "2147483647", 2147483647.f},
      {-std::numeric_limits<float>::infinity(), "0", 0},
      {1.f / 3, "0.333333", 0.333333f},
      {123456789.123f, "123456792", 123456792.f},
      {11.5f, "11.5", 11.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    MemDoc doc(OnePage().Build());
    FPDF_ZU_ACROFORM_FIELD text = FPDFDoc_CreateField(doc.get(), 0, 6);
    ASSERT_TRUE(FPDFField_SetFontSize(doc.get(), text, c.size));
    EXPECT_EQ(D(text)->GetStringFor("DA"),
              ByteString("/ZuPDF_Fo_0 ") + c.written + " Tf 0.176471 0.2 0.258824 rg\n");
    MemDoc reopened(testpdf::SaveToString(doc.get()));
    const std::vector<FPDF_ZU_ACROFORM_FIELD> fields = Fields(reopened.get());
    ASSERT_EQ(fields.size(), 1u);
    // The tolerance is a millionth of the expected size: about 2147 for the largest case, and 0
    // where 0 is expected, so those must match exactly.
    EXPECT_NEAR(FPDFField_GetFontSize(reopened.get(), fields[0]), c.read_back, c.read_back * 1e-6f);
  }
}

TEST(FieldProperties, SettersWriteIntoTheFieldDictionary) {
  MemDoc doc(OnePage().Build());
  FPDF_ZU_ACROFORM_FIELD kid = FPDFDoc_CreateField(doc.get(), 0, 2);
  CPDF_Dictionary* group = D(kid)->GetDictFor("Parent");
  // Puts stray copies of Ff and DA on the widget. A kid's own entry overrides what it inherits, so
  // a setter that wrote only to the group would seem to have no effect. The checks below want the
  // value in the group and the copy gone.
  D(kid)->SetNewFor<CPDF_Number>("Ff", 0);
  D(kid)->SetNewFor<CPDF_String>("DA", "/Helv 3 Tf 0 g", false);
  ASSERT_TRUE(FPDFField_SetCommonFlag(kid, 0, 1));
  EXPECT_EQ(group->GetIntegerFor("Ff"), 1);
  EXPECT_FALSE(D(kid)->KeyExist("Ff"));
  ASSERT_TRUE(FPDFField_SetFontSize(doc.get(), kid, 12));
  // Only the size changes, 3 to 12. Font and colour are taken over from the string that stood on
  // the widget, and that string ends up in the group.
  EXPECT_EQ(group->GetStringFor("DA"), "/Helv 12 Tf 0 g\n");
  EXPECT_FALSE(D(kid)->KeyExist("DA"));

  FPDF_ZU_ACROFORM_FIELD text = FPDFDoc_CreateField(doc.get(), 0, 6);
  D(text)->SetNewFor<CPDF_String>("DA", "/Helv 0 Tf", false);
  ASSERT_TRUE(FPDFField_SetFontSize(doc.get(), text, -3));
  // Two corrections at once: size -3 becomes 0, and a string without a colour operator gets the
  // default colour added.
  EXPECT_EQ(D(text)->GetStringFor("DA"), "/Helv 0 Tf 0.176471 0.2 0.258824 rg\n");

  // Renaming to a sibling's name takes the first free suffix; the own name changes nothing.
  FPDF_ZU_ACROFORM_FIELD other = FPDFDoc_CreateField(doc.get(), 0, 6);
  // Takes the field off the name it received on creation, so that the next call is a real rename
  // to a name the first text field holds.
  Set(
      other,
      [&](const FPDF_WCHAR* t, unsigned long n) {
        return FPDFField_SetName(doc.get(), other, t, n);
      },
      u"mine");
  Set(
      other,
      [&](const FPDF_WCHAR* t, unsigned long n) {
        return FPDFField_SetName(doc.get(), other, t, n);
      },
      u"TextField");
  EXPECT_EQ(Name(other), u"TextField1");
  // Asks for the name the field already has. If the field counted as its own rival, the result
  // would move on to another suffix.
  Set(
      other,
      [&](const FPDF_WCHAR* t, unsigned long n) {
        return FPDFField_SetName(doc.get(), other, t, n);
      },
      u"TextField1");
  EXPECT_EQ(Name(other), u"TextField1");

  struct RotationCase {
    // The number put straight into MK, past the setter, as a foreign file might hold it.
    int stored;
    int read;
    bool settable;
  };
  // 450 reads as 90 and 720, two full turns, as 0. 45 is no quarter turn and reads as 0, yet the
  // setter accepts it; -90 reads as 0 and is refused. Reading and setting thus follow different
  // rules, and the table keeps both.
  for (const RotationCase& r : {RotationCase{450, 90, true}, RotationCase{-90, 0, false},
                                RotationCase{45, 0, true}, RotationCase{720, 0, true}}) {
    SCOPED_TRACE(r.stored);
    // Written anew for each case, before the read, so nothing the setter stored in the previous
    // round can reach the next one.
    D(text)->GetDictFor("MK")->SetNewFor<CPDF_Number>("R", r.stored);
    EXPECT_EQ(FPDFField_GetRotation(text), r.read);
    EXPECT_EQ(!!FPDFField_SetRotation(text, r.stored), r.settable);
  }

  // Rect of five numbers reads as zeros; reversed corners read as stored.
  SetNumbers(D(text), "Rect", {1, 2, 3, 4, 5});
  FS_RECTF rect;
  ASSERT_TRUE(FPDFField_GetRect(text, &rect));
  EXPECT_EQ(rect.left + rect.right + rect.top + rect.bottom, 0);
  // Left 50 and right 10 come back unswapped, so callers that need an ordered box have to order it
  // themselves.
  SetNumbers(D(text), "Rect", {50, 0, 10, 20});
  ASSERT_TRUE(FPDFField_GetRect(text, &rect));
  EXPECT_EQ(rect.left, 50);
  EXPECT_EQ(rect.right, 10);

  // A real-number Q reads as missing.
  D(text)->SetNewFor<CPDF_Number>("Q", 1.0f);
  EXPECT_EQ(FPDFField_GetAlignment(text), 0);
}

TEST(FieldActions, SlotsAndBackups) {
  MemDoc doc(OnePage().Build());
  FPDF_ZU_ACROFORM_FIELD f = FPDFDoc_CreateField(doc.get(), 0, 6);
  // Without A, switching off keeps an older backup.
  D(f)->SetNewFor<CPDF_Dictionary>("ZU_PDF_BKP_A");
  EXPECT_TRUE(FPDFField_DisableAction(f));
  EXPECT_TRUE(D(f)->KeyExist("ZU_PDF_BKP_A"));
  ASSERT_TRUE(FPDFField_CreateAction(f));
  EXPECT_EQ(D(f)->GetDictFor("A")->GetNameFor("Type"), "Action");
  // Switching off moves A into the backup slot and replaces the older backup there; the Type read
  // below proves that the new content won.
  ASSERT_TRUE(FPDFField_DisableAction(f));
  EXPECT_FALSE(D(f)->KeyExist("A"));
  EXPECT_EQ(D(f)->GetDictFor("ZU_PDF_BKP_A")->GetNameFor("Type"), "Action");
  ASSERT_TRUE(FPDFField_DropActionBackup(f));
  EXPECT_FALSE(D(f)->KeyExist("ZU_PDF_BKP_A"));
  // Triggers: the last one removed takes AA with it.
  ASSERT_TRUE(FPDFField_CreateAAction(f, 13));
  ASSERT_TRUE(FPDFField_CreateAAction(f, 14));
  EXPECT_TRUE(FPDFField_GetAAction(f, 13));
  // Trigger 13 is switched off and its backup dropped before 14 goes, so 14 is the last one left
  // when it is removed and AA has to vanish with it.
  ASSERT_TRUE(FPDFField_DisableAAction(f, 13));
  EXPECT_FALSE(FPDFField_GetAAction(f, 13));
  ASSERT_TRUE(FPDFField_DropAActionBackup(f, 13));
  ASSERT_TRUE(FPDFField_RemoveAAction(f, 14));
  EXPECT_FALSE(D(f)->KeyExist("AA"));
  // Removing a trigger that is already gone counts as success, even with no AA left. Creating one
  // for the unknown trigger 99 is refused.
  EXPECT_TRUE(FPDFField_RemoveAAction(f, 14));
  EXPECT_FALSE(FPDFField_CreateAAction(f, 99));
  // No DA anywhere reads the default's size 0.
  AcroForm(doc.get())->RemoveFor("DA");
  // The entry has to go from the form and from the field, as the field falls back on the form's
  // DA.
  D(f)->RemoveFor("DA");
  EXPECT_EQ(FPDFField_GetFontSize(doc.get(), f), 0);
}

TEST(FieldAppearance, EngineResetsOnlyFieldsDrawnTheEngineWay) {
  MemDoc doc(OnePage().Build());
  // Three fields for three outcomes: styled keeps the creation style 1, plain is set to style 0,
  // and combo also keeps style 1 but is a combo box, which the engine draws all the same.
  FPDF_ZU_ACROFORM_FIELD styled = FPDFDoc_CreateField(doc.get(), 0, 6);
  FPDF_ZU_ACROFORM_FIELD plain = FPDFDoc_CreateField(doc.get(), 0, 6);
  FPDF_ZU_ACROFORM_FIELD combo = FPDFDoc_CreateField(doc.get(), 0, 4);
  const FS_RECTF r = {10, 50, 110, 30};
  for (FPDF_ZU_ACROFORM_FIELD f : {styled, plain, combo})
    ASSERT_TRUE(FPDFField_SetRect(f, &r));
  ASSERT_TRUE(FPDFField_SetUIStyle(plain, 0));
  Set(
      plain,
      [&](const FPDF_WCHAR* t, unsigned long n) { return FPDFField_SetTextValue(plain, t, n); },
      u"value");
  // Without force, a field whose appearance the system did not make is left alone.
  D(plain)->RemoveFor("ZUPDF_HasGeneratedAP");
  EXPECT_TRUE(FPDFField_RegenerateAP(doc.get(), plain, 0));
  EXPECT_FALSE(FPDFField_HasGeneratedAP(doc.get(), plain));
  // The styled field keeps an appearance of its own.
  const std::vector<FPDF_WCHAR> mine = U16(u"% mine");
  // Gives the styled field recognizable content. If the reset redrew it, the text "% mine" would
  // be gone.
  ASSERT_TRUE(FPDFAnnotDict_SetAP(doc.get(), reinterpret_cast<FPDF_ZU_ANNOTATION>(styled),
                                  FPDF_ANNOT_APPEARANCEMODE_NORMAL, mine.data()));
  Host host;
  FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(doc.get(), &host);
  ASSERT_TRUE(form);
  // The engine's widgets live with the page views.
  FPDF_PAGE page = FPDF_LoadPage(doc.get(), 0);
  FORM_OnAfterLoadPage(page, form);
  // Removed only after the page view exists, so a stream found below can come from the reset and
  // not from what loading the page did.
  D(plain)->RemoveFor("AP");
  D(combo)->RemoveFor("AP");
  // Reports success although the appearance stays as it was: 1 means the field was found and
  // handled, not that it was redrawn.
  EXPECT_TRUE(FORM_ResetFieldAppearance(form, styled));
  EXPECT_EQ(NormalAP(reinterpret_cast<FPDF_ZU_ANNOTATION>(styled)), "% mine");
  EXPECT_TRUE(FORM_ResetFieldAppearance(form, plain));
  EXPECT_TRUE(NormalStream(reinterpret_cast<FPDF_ZU_ANNOTATION>(plain)));
  EXPECT_TRUE(FORM_ResetFieldAppearance(form, combo));
  EXPECT_TRUE(NormalStream(reinterpret_cast<FPDF_ZU_ANNOTATION>(combo)));
  EXPECT_FALSE(FORM_ResetFieldAppearance(form, nullptr));
  EXPECT_FALSE(FORM_ResetFieldAppearance(nullptr, plain));
  FORM_OnBeforeClosePage(page, form);
  FPDF_ClosePage(page);
  FPDFDOC_ExitFormFillEnvironment(form);
}

// The engine resets the field of the widget asked for, or reports 0: a field without a name
// is none of the engine's fields (its empty full name would mean the whole form), and a
// widget whose page has no view is not written.
TEST(FieldAppearance, EngineResetFindsTheWidgetsOwnField) {
  // The members after the name are: drop the field's T, open a page view, and the expected answer.
  // Only a named field on a page with a view gives true.
  struct Case {
    const char* name;
    bool nameless;
    bool page_view;
    bool result;
  } cases[] = {
      {"nameless field", true, true, false},
      {"field without a page view", false, false, false},
      {"normal field", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemDoc doc(OnePage().Build());
    // Another field first: the form's first field, which an empty name reached.
    FPDF_ZU_ACROFORM_FIELD first = FPDFDoc_CreateField(doc.get(), 0, 4);
    FPDF_ZU_ACROFORM_FIELD combo = FPDFDoc_CreateField(doc.get(), 0, 4);
    const FS_RECTF r1 = {10, 50, 110, 30};
    const FS_RECTF r2 = {10, 150, 110, 130};
    ASSERT_TRUE(FPDFField_SetRect(first, &r1));
    ASSERT_TRUE(FPDFField_SetRect(combo, &r2));
    // Done before the environment starts, so the engine never gets to know the field by a name.
    if (c.nameless)
      D(combo)->RemoveFor("T");
    Host host;
    FPDF_FORMHANDLE form = FPDFDOC_InitFormFillEnvironment(doc.get(), &host);
    ASSERT_TRUE(form);
    FPDF_PAGE page = nullptr;
    if (c.page_view) {
      page = FPDF_LoadPage(doc.get(), 0);
      FORM_OnAfterLoadPage(page, form);
    }
    const std::vector<FPDF_WCHAR> mark = U16(u"% first");
    ASSERT_TRUE(FPDFAnnotDict_SetAP(doc.get(), reinterpret_cast<FPDF_ZU_ANNOTATION>(first),
                                    FPDF_ANNOT_APPEARANCEMODE_NORMAL, mark.data()));
    // With no appearance to begin with, the presence of a stream afterwards shows exactly whether
    // the reset wrote one, and it has to agree with the returned value.
    D(combo)->RemoveFor("AP");
    EXPECT_EQ(FORM_ResetFieldAppearance(form, combo), c.result ? 1 : 0);
    EXPECT_EQ(NormalStream(reinterpret_cast<FPDF_ZU_ANNOTATION>(combo)) != nullptr, c.result);
    EXPECT_EQ(NormalAP(reinterpret_cast<FPDF_ZU_ANNOTATION>(first)), "% first");
    // The page is null in the case without a view, and then there is nothing to close. The form
    // handle exists in each case and is ended after the page.
    if (page) {
      FORM_OnBeforeClosePage(page, form);
      FPDF_ClosePage(page);
    }
    FPDFDOC_ExitFormFillEnvironment(form);
  }
}

// Radio groups --------------------------------------------------------------------------

// Kid |i| of a three-kid radio group made by creating three radio buttons and moving the
// second and third into the first's group.
struct RadioGroup {
  // Declared before the kids because the constructor creates them in it, and their handles point
  // into its objects.
  MemDoc doc{OnePage().Build()};
  std::vector<FPDF_ZU_ACROFORM_FIELD> kids;
  RadioGroup() {
    // The boxes are 30 wide and 40 apart, 20 to 50, 60 to 90 and 100 to 130, so the buttons do not
    // overlap.
    for (int i = 0; i < 3; ++i) {
      FPDF_ZU_ACROFORM_FIELD f = FPDFDoc_CreateField(doc.get(), 0, 3);
      const FS_RECTF r = {20.0f + 40 * i, 60, 50.0f + 40 * i, 30};
      FPDFField_SetRect(f, &r);
      kids.push_back(f);
    }
    // Expectations and not assertions, since an ASSERT returns from the function and cannot be
    // used in a constructor. Starts at 1: kid 0 stays where it is and its group takes the others
    // in.
    for (int i = 1; i < 3; ++i)
      EXPECT_TRUE(FPDFField_MoveToGroup(doc.get(), kids[i], kids[0]));
  }
  // Looked up on each call, because moving or splitting kids changes which dictionary is their
  // parent. It follows kid 0 only.
  CPDF_Dictionary* Group() { return D(kids[0])->GetDictFor("Parent"); }
  // Counts the three original kids by their own AS, wherever they are now. A kid split off into
  // another group still counts, while a button added later does not.
  int OnCount() {
    int on = 0;
    for (FPDF_ZU_ACROFORM_FIELD k : kids)
      on += D(k)->GetNameFor("AS") != "Off";
    return on;
  }
};

TEST(RadioGroups, MembersComeAndGoWithOneOn) {
  RadioGroup g;
  // Three groups were created and one remains: a group that loses its last kid to a move leaves
  // Fields as well.
  EXPECT_EQ(FieldsArray(g.doc.get())->size(), 1u);
  int count = 0;
  ASSERT_TRUE(FPDFField_GetGroupKidCount(g.kids[2], &count));
  EXPECT_EQ(count, 3);
  // Give the kids distinct on states, then check the middle one.
  const char16_t* names[] = {u"a", u"b", u"c"};
  for (int i = 0; i < 3; ++i) {
    Set(
        g.kids[i],
        [&](const FPDF_WCHAR* t, unsigned long n) {
          return FPDFField_SetOnStateName(g.doc.get(), g.kids[i], t, n);
        },
        names[i]);
  }
  // The first kid only says which group is meant; the second is the one to turn on.
  ASSERT_TRUE(FPDFField_SetGroupCheckedKid(g.doc.get(), g.kids[0], g.kids[1]));
  EXPECT_EQ(g.Group()->GetNameFor("V"), "b");
  EXPECT_EQ(g.OnCount(), 1);
  EXPECT_EQ(FPDFField_GetGroupCheckedKid(g.kids[0]), g.kids[1]);

  // Splitting the checked kid off: the new group keeps it on, the old one is all off.
  ASSERT_TRUE(FPDFField_RemoveFromGroup(g.doc.get(), g.kids[1]));
  CPDF_Dictionary* split = D(g.kids[1])->GetDictFor("Parent");
  EXPECT_NE(split, g.Group());
  EXPECT_EQ(split->GetNameFor("V"), "b");
  EXPECT_EQ(D(g.kids[1])->GetNameFor("AS"), "b");
  EXPECT_EQ(g.Group()->GetNameFor("V"), "Off");
  EXPECT_EQ(D(g.kids[0])->GetNameFor("AS"), "Off");
  // The old group still holds RadioButtonGroup, so the new one gets the first free suffix.
  EXPECT_EQ(split->GetStringFor("T"), "RadioButtonGroup1");

  // Moving it back into a group that is off turns the group on.
  ASSERT_TRUE(FPDFField_MoveToGroup(g.doc.get(), g.kids[1], g.kids[0]));
  EXPECT_EQ(g.Group()->GetNameFor("V"), "b");
  EXPECT_EQ(g.OnCount(), 1);
  EXPECT_EQ(FieldsArray(g.doc.get())->size(), 1u);

  // Checking another kid switches the first off; a kid of another group is refused.
  ASSERT_TRUE(FPDFField_SetGroupCheckedKid(g.doc.get(), g.kids[0], g.kids[2]));
  EXPECT_EQ(g.OnCount(), 1);
  // A new button sits in a group of its own and so is a stranger here. The refused call must leave
  // kid 2 on, as the count of 1 shows.
  FPDF_ZU_ACROFORM_FIELD stranger = FPDFDoc_CreateField(g.doc.get(), 0, 3);
  EXPECT_FALSE(FPDFField_SetGroupCheckedKid(g.doc.get(), g.kids[0], stranger));
  EXPECT_EQ(g.OnCount(), 1);
  // Moving an unchecked lone kid into the group keeps the group's value.
  ASSERT_TRUE(FPDFField_MoveToGroup(g.doc.get(), stranger, g.kids[0]));
  EXPECT_EQ(g.Group()->GetNameFor("V"), "c");
  EXPECT_EQ(D(stranger)->GetNameFor("AS"), "Off");
  // A kid of a group of several cannot move.
  EXPECT_FALSE(
      FPDFField_MoveToGroup(g.doc.get(), g.kids[0], FPDFDoc_CreateField(g.doc.get(), 0, 3)));
  // A null kid clears the group: no member stays on.
  ASSERT_TRUE(FPDFField_SetGroupCheckedKid(g.doc.get(), g.kids[0], nullptr));
  EXPECT_EQ(g.OnCount(), 0);
}

TEST(RadioGroups, ExportValuesSurviveSaveAndReopen) {
  RadioGroup g;
  // With 1 the group changes over to keeping its export values in Opt. This comes before the
  // values are set, so that they go into that array and the on states become index numbers.
  ASSERT_TRUE(FPDFField_ConvertOptToOnStates(g.doc.get(), g.kids[0], 1));
  const char16_t* values[] = {u"Small", u"Médium", u"Large"};
  for (int i = 0; i < 3; ++i) {
    Set(
        g.kids[i],
        [&](const FPDF_WCHAR* t, unsigned long n) {
          return FPDFField_SetExportValue(g.doc.get(), g.kids[i], t, n);
        },
        values[i]);
  }
  // On states are the indices while Opt holds the export values.
  EXPECT_EQ(Text([&](FPDF_WCHAR* b, unsigned long n) {
              return FPDFField_GetOnStateName(g.kids[2], b, n);
            }),
            u"2");
  const std::vector<FPDF_WCHAR> off = U16(u"Off");
  // Off is the name of the unchecked state, so a button may use it neither as export value nor as
  // on state. A box with that name could not be told from an unchecked one.
  EXPECT_FALSE(FPDFField_SetExportValue(g.doc.get(), g.kids[0], off.data(), 6));
  EXPECT_FALSE(FPDFField_SetOnStateName(g.doc.get(), g.kids[0], off.data(), 6));
  ASSERT_TRUE(FPDFField_SetGroupCheckedKid(g.doc.get(), g.kids[0], g.kids[1]));

  MemDoc reopened(testpdf::SaveToString(g.doc.get()));
  EXPECT_EQ(testpdf::QpdfCheck(testpdf::SaveToString(reopened.get())), 0);
  const std::vector<FPDF_ZU_ACROFORM_FIELD> kids = Fields(reopened.get());
  ASSERT_EQ(kids.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Text([&](FPDF_WCHAR* b, unsigned long n) {
                return FPDFField_GetExportValue(reopened.get(), kids[i], b, n);
              }),
              values[i]);
  }
  EXPECT_EQ(FPDFField_GetGroupCheckedKid(kids[0]), kids[1]);

  // Splitting a kid off a group with export values renumbers both groups.
  ASSERT_TRUE(FPDFField_RemoveFromGroup(reopened.get(), kids[0]));
  EXPECT_EQ(D(kids[0])->GetDictFor("Parent")->GetArrayFor("Opt")->size(), 1u);
  EXPECT_EQ(
      Text([&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetOnStateName(kids[0], b, n); }),
      u"0");
  EXPECT_EQ(
      Text([&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetOnStateName(kids[2], b, n); }),
      u"1");
  EXPECT_EQ(D(kids[1])->GetDictFor("Parent")->GetNameFor("V"), "0");
  EXPECT_EQ(D(kids[1])->GetNameFor("AS"), "0");

  // Back to on states named by the export values.
  ASSERT_TRUE(FPDFField_ConvertOptToOnStates(reopened.get(), kids[1], 0));
  EXPECT_EQ(
      Text([&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetOnStateName(kids[1], b, n); }),
      u"Médium");
  // The raw name holds é as the single byte E9. The literal is in two pieces because d is a hex
  // digit and would otherwise be read as part of the escape.
  EXPECT_EQ(D(kids[1])->GetNameFor("AS"),
            "M\xe9"
            "dium");
  EXPECT_FALSE(FPDFField_HasOptExportValues(kids[1]));
}

TEST(RadioGroups, LoneButtonsBecomeGroupsInPlace) {
  // The page lists the button first and Fields lists it second. The two orders differ so that a
  // group put at the page position instead of the place in Fields is noticed.
  testpdf::Builder b = OnePage("/Annots [10 0 R 11 0 R]");
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [11 0 R 10 0 R] >> >>");
  b.Object(10,
           "<< /Type /Annot /Subtype /Widget /FT /Btn /T (box) /V /Yes /Opt [(yes)] /AS /Yes "
           "/Rect [0 0 10 10] /AP << /N << /Yes 12 0 R /Off 12 0 R >> >> >>");
  b.Object(11, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (text) /Rect [0 20 10 30] >>");
  b.Stream(12, "", "");
  MemDoc doc(b.Build());
  FPDFForm_ConvertButtonsToGroups(doc.get());
  CPDF_Array* fields = FieldsArray(doc.get());
  // The new group stands at the button's old index 1, and the text field at index 0 is left as it
  // was.
  CPDF_Dictionary* group = fields->GetDictAt(1);
  ASSERT_TRUE(group);
  EXPECT_NE(group->GetObjNum(), 10u);
  EXPECT_EQ(group->GetStringFor("T"), "box");
  EXPECT_EQ(group->GetNameFor("V"), "Yes");
  EXPECT_TRUE(group->GetArrayFor("Opt"));
  CPDF_Dictionary* kid = group->GetArrayFor("Kids")->GetDictAt(0);
  // The widget keeps object number 10 and the group gets a new one. The page's Annots still refers
  // to 10, so it goes on pointing at a widget.
  EXPECT_EQ(kid->GetObjNum(), 10u);
  EXPECT_FALSE(kid->KeyExist("T"));
  EXPECT_EQ(kid->GetDictFor("Parent"), group);
  EXPECT_EQ(kid->GetNameFor("AS"), "Yes");
  EXPECT_EQ(fields->GetDictAt(0)->GetStringFor("T"), "text");
  // The on state is the first key in byte order that is not Off.
  kid->GetDictFor("AP")->GetDictFor("N")->SetNewFor<CPDF_Reference>("A", doc.engine(), 12);
  EXPECT_EQ(Text([&](FPDF_WCHAR* buf, unsigned long n) {
              return FPDFField_GetOnStateName(F(kid), buf, n);
            }),
            u"A");
}

// Choice fields --------------------------------------------------------------------------

TEST(ChoiceFields, OptionsSelectionAndFlags) {
  struct Case {
    const char* name;
    int kind;
    uint32_t extra_flags;       // set through the choice flags
    std::vector<int> select;    // indices given to the setter
    const char* v;              // V afterwards, as PDF text of an array or string
    std::vector<int> selected;  // options that read as selected
  };
  // Options are a, x shown as b, an empty one and c. Selecting 2, 1, 0 stores (a) (x): the entry
  // without a value is dropped and the rest follow option order. The list without multiple
  // selection stores both but reads only the first as selected. Choosing 3 twice stores c twice
  // and reads as one selected option. A combo box stores a plain string instead of an array.
  const std::vector<Case> cases = {
      {"list single", 5, 0, {2, 1, 0}, "[(a) (x)]", {0}},
      {"list multiple", 5, 0x200000, {2, 1, 0}, "[(a) (x)]", {0, 1}},
      {"combo sorted", 4, 0x80000, {1}, "(x)", {1}},
      {"combo editable", 4, 0x40000, {}, "", {}},
      {"list duplicates", 5, 0x200000, {3, 3}, "[(c) (c)]", {3}},
  };
  // The position is the index that the choice flag functions take, and the value is the matching
  // bit in a case's extra_flags.
  const int flag_index[] = {0x40000, 0x80000, 0x200000, 0x400000, 0x4000000};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemDoc doc(OnePage().Build());
    FPDF_ZU_ACROFORM_FIELD f = FPDFDoc_CreateField(doc.get(), 0, c.kind);
    // Built by hand to get shapes that AddOption() is not used for here: a plain string, an
    // [export label] pair and an empty array. The last option goes through the function and must
    // land at index 3.
    CPDF_Array* opt = D(f)->SetNewFor<CPDF_Array>("Opt");
    opt->AppendNew<CPDF_String>("a", false);
    CPDF_Array* pair = opt->AppendNew<CPDF_Array>();
    pair->AppendNew<CPDF_String>("x", false);
    pair->AppendNew<CPDF_String>("b", false);
    opt->AppendNew<CPDF_Array>();
    const std::vector<FPDF_WCHAR> label = U16(u"c");
    ASSERT_TRUE(FPDFField_AddOption(f, label.data(), 2, nullptr, 0));
    for (int i = 0; i < 5; ++i) {
      if (c.extra_flags & flag_index[i]) {
        ASSERT_TRUE(FPDFField_SetChoiceFlag(f, i, 1));
      }
    }
    ASSERT_TRUE(
        FPDFField_SetSelectedOptions(f, static_cast<int>(c.select.size()), c.select.data()));
    EXPECT_EQ(FPDFField_GetOptionCount(f), 4);
    EXPECT_EQ(
        Text([&](FPDF_WCHAR* b, unsigned long n) { return FPDFField_GetOptionLabel(f, 1, b, n); }),
        u"b");
    // 2 bytes is the terminator alone, an empty text. The option made from an empty array still
    // exists and counts, but has no label; option 0, a plain string, likewise reports no separate
    // export value.
    EXPECT_EQ(FPDFField_GetOptionLabel(f, 2, nullptr, 0), 2u);
    EXPECT_EQ(FPDFField_GetOptionExportValue(f, 0, nullptr, 0), 2u);

    MemDoc reopened(testpdf::SaveToString(doc.get()));
    FPDF_ZU_ACROFORM_FIELD g = Fields(reopened.get())[0];
    const CPDF_Object* v = D(g)->GetDirectObjectFor("V");
    if (!*c.v) {
      EXPECT_FALSE(v);
      EXPECT_FALSE(D(g)->KeyExist("I"));
    } else {
      ASSERT_TRUE(v);
      std::string text;
      // V may be an array or a single string, so both are written out in one PDF-like form that
      // keeps the type visible: [(a) (x)] against (x).
      if (const CPDF_Array* array = v->AsArray()) {
        text = "[";
        for (size_t i = 0; i < array->size(); ++i)
          text += std::string(i ? " (" : "(") + array->GetStringAt(i).c_str() + ")";
        text += "]";
      } else {
        text = std::string("(") + v->GetString().c_str() + ")";
      }
      EXPECT_EQ(text, c.v);
    }
    const int by_value = FPDFField_IsSelectionByValue(g);
    for (int i = 0; i < 4; ++i) {
      const bool expected = std::find(c.selected.begin(), c.selected.end(), i) != c.selected.end();
      EXPECT_EQ(!!FPDFField_IsOptionSelected(g, i, by_value), expected) << i;
    }
    for (int i = 0; i < 5; ++i) {
      int on = -1;
      ASSERT_TRUE(FPDFField_GetChoiceFlag(g, i, &on));
      // Checks all five flags, also those never set, so that one flag spilling over into another
      // shows up.
      EXPECT_EQ(on, (c.extra_flags & flag_index[i]) ? 1 : 0);
    }
  }
}

TEST(ChoiceFields, SelectionModeAndDefaults) {
  MemDoc doc(OnePage().Build());
  FPDF_ZU_ACROFORM_FIELD f = FPDFDoc_CreateField(doc.get(), 0, 5);
  for (const char16_t* label : {u"a", u"b", u"c"}) {
    const std::vector<FPDF_WCHAR> t = U16(label);
    FPDFField_AddOption(f, t.data(), 2, nullptr, 0);
  }
  D(f)->SetNewFor<CPDF_String>("V", "b", false);
  // Index 1 is "b" and V is "b". The two agree, so the indices are used and the answer is 0.
  D(f)->SetNewFor<CPDF_Array>("I")->AppendNew<CPDF_Number>(1);
  EXPECT_EQ(FPDFField_IsSelectionByValue(f), 0);
  D(f)->SetNewFor<CPDF_Array>("I")->AppendNew<CPDF_Number>(2);
  EXPECT_EQ(FPDFField_IsSelectionByValue(f), 1);
  D(f)->RemoveFor("I");
  EXPECT_EQ(FPDFField_IsSelectionByValue(f), 1);
  // Without MultiSelect only the first entry of V counts.
  CPDF_Array* v = D(f)->SetNewFor<CPDF_Array>("V");
  v->AppendNew<CPDF_String>("c", false);
  v->AppendNew<CPDF_String>("a", false);
  EXPECT_TRUE(FPDFField_IsOptionSelected(f, 2, 1));
  EXPECT_FALSE(FPDFField_IsOptionSelected(f, 0, 1));
  const int two[] = {2, 0};
  ASSERT_TRUE(FPDFField_SetDefaultOptions(f, 2, two));
  EXPECT_TRUE(FPDFField_IsOptionDefault(f, 0));
  // Zero options remove the key rather than store an empty array; the selection below behaves the
  // same way. A null pointer is fine here because the count is 0.
  ASSERT_TRUE(FPDFField_SetDefaultOptions(f, 0, nullptr));
  EXPECT_FALSE(D(f)->KeyExist("DV"));
  ASSERT_TRUE(FPDFField_SetSelectedOptions(f, 0, nullptr));
  EXPECT_FALSE(D(f)->KeyExist("V"));
  ASSERT_TRUE(FPDFField_RemoveOptions(f));
  EXPECT_EQ(FPDFField_GetOptionCount(f), 0);
  // Kinds other than choice fields are refused.
  FPDF_ZU_ACROFORM_FIELD text = FPDFDoc_CreateField(doc.get(), 0, 6);
  const std::vector<FPDF_WCHAR> t = U16(u"x");
  EXPECT_FALSE(FPDFField_AddOption(text, t.data(), 2, nullptr, 0));
}

// Removal with a way back ---------------------------------------------------------------

TEST(FieldRemoval, RestoreKeepsNumbersAndPlaces) {
  // Fields: [text, address] where address > street > the widget 24 (only kid of each).
  testpdf::Builder b = OnePage("/Annots [20 0 R 24 0 R 21 0 R]");
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 30 0 R >>");
  b.Object(30, "<< /Fields [20 0 R 22 0 R 21 0 R] >>");
  b.Object(20, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (a) /Rect [0 0 9 9] >>");
  b.Object(21, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (z) /Rect [0 0 9 9] >>");
  b.Object(22, "<< /FT /Tx /T (address) /Kids [23 0 R] >>");
  b.Object(23, "<< /T (street) /Parent 22 0 R /Kids [24 0 R] >>");
  b.Object(24, "<< /Type /Annot /Subtype /Widget /Parent 23 0 R /Rect [0 0 9 9] >>");
  MemDoc doc(b.Build());
  // Objects are parsed on demand, so the widget is fetched by number with a call that loads it if
  // needed.
  CPDF_Dictionary* widget = doc.engine()->GetOrParseIndirectObject(24)->AsDictionary();
  EXPECT_EQ(FullName(F(widget)), u"address.street");
  FPDF_REMOVEDFIELD record = nullptr;
  // The widget is the only kid of 23, and 23 the only kid of 22. Taking it away empties both, so
  // the whole chain goes and not just the widget.
  ASSERT_TRUE(FPDFDoc_RemoveFieldRestorable(doc.get(), 0, F(widget), &record));
  ASSERT_TRUE(record);
  // The size grows by 5 for each dictionary from the widget up to its root field: 24, 23 and 22
  // here give 31, while a kid and its group in the next test give 26.
  EXPECT_EQ(FPDFField_GetRemovalRecordSize(record), 12 + 4 + 3 * 5);
  EXPECT_EQ(FieldsArray(doc.get())->size(), 2u);
  EXPECT_EQ(FPDFDoc_GetPageAnnotCount(doc.get(), 0), 2);
  EXPECT_FALSE(doc.engine()->GetIndirectObject(22));
  EXPECT_TRUE(doc.engine()->IsDeletedObjNum(23));
  EXPECT_EQ(Fields(doc.get()).size(), 2u);

  // The saved file without the field is sound.
  EXPECT_EQ(testpdf::QpdfCheck(testpdf::SaveToString(doc.get())), 0);

  // A successful restore uses the record up and sets the pointer to null, so it can be neither
  // restored twice nor released afterwards.
  FPDF_ZU_ACROFORM_FIELD back = FPDFDoc_RestoreField(doc.get(), 0, &record);
  ASSERT_TRUE(back);
  EXPECT_FALSE(record);
  // Old object numbers return along with old places: 24 on the page at index 1, 22 in Fields at
  // index 1 and 23 below it. References from elsewhere to these numbers therefore hold again.
  EXPECT_EQ(D(back)->GetObjNum(), 24u);
  EXPECT_EQ(FPDFDoc_GetPageAnnotIndex(doc.get(), 0, reinterpret_cast<FPDF_ZU_ANNOTATION>(back)), 1);
  CPDF_Array* fields = FieldsArray(doc.get());
  ASSERT_EQ(fields->size(), 3u);
  EXPECT_EQ(fields->GetDictAt(1)->GetObjNum(), 22u);
  EXPECT_EQ(fields->GetDictAt(1)->GetArrayFor("Kids")->GetDictAt(0)->GetObjNum(), 23u);
  EXPECT_EQ(FullName(back), u"address.street");
  EXPECT_EQ(Fields(doc.get()).size(), 3u);
  MemDoc reopened(testpdf::SaveToString(doc.get()));
  EXPECT_EQ(Fields(reopened.get()).size(), 3u);
  EXPECT_EQ(testpdf::QpdfCheck(testpdf::SaveToString(reopened.get())), 0);
}

TEST(FieldRemoval, OneOfTwoKidsLeavesTheGroupAndReleasePurges) {
  RadioGroup g;
  // Leaves kids 0 and 1 in the group and gives kid 2 a group of its own, which the last part of
  // the test removes.
  ASSERT_TRUE(FPDFField_RemoveFromGroup(g.doc.get(), g.kids[2]));
  CPDF_Dictionary* group = g.Group();
  // The numbers are noted now because releasing the record purges the kid; its dictionary must not
  // be read after that.
  const uint32_t group_num = group->GetObjNum();
  const uint32_t kid_num = D(g.kids[1])->GetObjNum();
  FPDF_REMOVEDFIELD record = nullptr;
  ASSERT_TRUE(FPDFDoc_RemoveFieldRestorable(g.doc.get(), 0, g.kids[1], &record));
  EXPECT_EQ(FPDFField_GetRemovalRecordSize(record), 12 + 4 + 2 * 5);
  // Kid 0 still needs the group, so only the kid leaves and Kids shrinks to one entry.
  EXPECT_TRUE(g.doc.engine()->GetIndirectObject(group_num));
  EXPECT_EQ(group->GetArrayFor("Kids")->size(), 1u);
  // Gives up the way back: the removed object is now deleted for good and the pointer set to null.
  // A second release finds null and is refused.
  ASSERT_TRUE(FPDFField_ReleaseRemovalRecord(&record));
  EXPECT_FALSE(record);
  EXPECT_TRUE(g.doc.engine()->IsDeletedObjNum(kid_num));
  EXPECT_FALSE(FPDFField_ReleaseRemovalRecord(&record));

  // Removal for good of a lone field takes it out of Fields and off the page.
  ASSERT_TRUE(FPDFDoc_RemoveField(g.doc.get(), 0, g.kids[2]));
  EXPECT_EQ(FieldsArray(g.doc.get())->size(), 1u);
  EXPECT_EQ(Fields(g.doc.get()).size(), 1u);
  // (A field made afterwards keeps the highest object number live: the save writes the
  // trailer's Size from the store, deleted numbers at the end included.)
  ASSERT_TRUE(FPDFDoc_CreateField(g.doc.get(), 0, 6));
  EXPECT_EQ(testpdf::QpdfCheck(testpdf::SaveToString(g.doc.get())), 0);
}

TEST(FieldRemoval, RestoreBeyondTheEndAppendsAndBadRecordsAreRefused) {
  MemDoc doc(OnePage().Build());
  FPDF_ZU_ACROFORM_FIELD a = FPDFDoc_CreateField(doc.get(), 0, 6);
  FPDFDoc_CreateField(doc.get(), 0, 6);
  FPDF_ZU_ACROFORM_FIELD c = FPDFDoc_CreateField(doc.get(), 0, 6);
  FPDF_REMOVEDFIELD record = nullptr;
  ASSERT_TRUE(FPDFDoc_RemoveFieldRestorable(doc.get(), 0, c, &record));
  // Field c was at index 2 of three. With the first field gone too, only one is left, and the
  // stored place lies past the end of Fields.
  ASSERT_TRUE(FPDFDoc_RemoveField(doc.get(), 0, a));
  // A bad page or a null document must not use up the record; the restore that follows works with
  // the same one.
  EXPECT_FALSE(FPDFDoc_RestoreField(doc.get(), -1, &record));
  EXPECT_FALSE(FPDFDoc_RestoreField(nullptr, 0, &record));
  ASSERT_TRUE(record);
  FPDF_ZU_ACROFORM_FIELD back = FPDFDoc_RestoreField(doc.get(), 0, &record);
  ASSERT_TRUE(back);
  // The remaining field is at 0, so the restored one is appended at 1 instead of at its old index
  // 2.
  EXPECT_EQ(FieldsArray(doc.get())->GetDictAt(1), D(back));
  FPDF_REMOVEDFIELD none = nullptr;
  EXPECT_FALSE(FPDFDoc_RemoveFieldRestorable(doc.get(), 0, nullptr, &none));
  EXPECT_FALSE(FPDFDoc_RestoreField(doc.get(), 0, &none));
  EXPECT_EQ(FPDFField_GetRemovalRecordSize(nullptr), 0);
}

// Damaged field trees --------------------------------------------------------------------

TEST(DamagedFieldTrees, LoopsNonDictionaryKidsAndMissingTypesAreBounded) {
  testpdf::Builder b = OnePage("/Annots [12 0 R 13 0 R 16 0 R]");
  b.Object(
      1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 14 0 R 15 0 R 16 0 R] >> >>");
  // 10 and 11 are each other's parent and kid.
  b.Object(10, "<< /T (loop) /Parent 11 0 R /Kids [11 0 R 12 0 R] >>");
  b.Object(11, "<< /T (back) /Parent 10 0 R /Kids [10 0 R] >>");
  b.Object(12, "<< /Type /Annot /Subtype /Widget /Parent 10 0 R /Rect [0 0 9 9] >>");
  // Kids that are no dictionaries, a widget without Type, a widget without FT.
  b.Object(14, "<< /T (odd) /FT /Tx /Kids [1 (text) 5 null [1 2]] >>");
  b.Object(13, "<< /Subtype /Widget /FT /Tx /T (untyped) /Rect [0 0 9 9] >>");
  b.Object(15, "13 0 R");
  b.Object(16, "<< /Type /Annot /Subtype /Widget /T (noft) /Rect [0 0 9 9] >>");
  MemDoc doc(b.Build());
  const std::vector<FPDF_ZU_ACROFORM_FIELD> fields = Fields(doc.get());
  ASSERT_EQ(fields.size(), 2u);  // 12 once, 16; the untyped 13 is no widget
  // Here the count is 3 against 2 above: widgets of the page include object 13, which has no Type,
  // while the field tree leaves it out.
  EXPECT_EQ(FPDFDoc_GetPageWidgets(doc.get(), 0, nullptr, 0), 3);
  CPDF_Dictionary* untyped = doc.engine()->GetOrParseIndirectObject(13)->AsDictionary();
  EXPECT_FALSE(FPDFField_IsWidget(F(untyped)));
  // A setter refuses a dictionary that does not pass as a widget, even if it has FT and could hold
  // the flag.
  EXPECT_FALSE(FPDFField_SetCommonFlag(F(untyped), 0, 1));
  FPDF_ZU_ACROFORM_FIELD looped = fields[0];
  // With no FT on the field or above it the kind is 0. For the looped widget the search has to end
  // although 10 and 11 lead to each other without end.
  EXPECT_EQ(FPDFField_GetKind(fields[1]), 0);
  EXPECT_EQ(FPDFField_GetKind(looped), 0);
  std::u16string full = FullName(looped);
  // Only asks that the walk ends and finds a name; how often the loop is followed before it stops
  // is left open.
  EXPECT_FALSE(full.empty());
  int flag = 0;
  EXPECT_TRUE(FPDFField_GetCommonFlag(looped, 0, &flag));
  EXPECT_EQ(FPDFField_GetUIStyle(looped), -1);
  // Removal and restore walk a bounded chain.
  FPDF_REMOVEDFIELD record = nullptr;
  // The result is not checked. What counts is that the call returns, and the record tells the next
  // steps what there is to undo.
  FPDFDoc_RemoveFieldRestorable(doc.get(), 0, looped, &record);
  if (record)
    FPDFDoc_RestoreField(doc.get(), 0, &record);
  // Still set only if the restore was refused, as success clears it. Releasing it here keeps the
  // record from leaking.
  if (record)
    FPDFField_ReleaseRemovalRecord(&record);
  FPDFDoc_RemoveField(doc.get(), 0, looped);
  FPDFForm_ConvertButtonsToGroups(doc.get());
  EXPECT_FALSE(testpdf::SaveToString(doc.get()).empty());
}

}  // namespace
}  // namespace annottest
