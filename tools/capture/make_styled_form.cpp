// Writes two one-page forms. STYLED: fields of every kind in the styled look, each drawn
// by the PDF layer (push button, check boxes, radio buttons, text fields with Latin,
// Greek, Cyrillic and Chinese values, a comb field, a password field and a multi-line
// field). ENGINE: text, combo and list fields in the engine's look without appearances,
// which the engine draws when the page loads (rounded, square, dashed and beveled
// borders, a comb field, non-Latin values, a selected list item).
//   make_styled_form STYLED.pdf ENGINE.pdf

#include <stdio.h>

#include <string>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_boolean.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "fpdf_edit.h"
#include "fpdf_save.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfview.h"
#include "pdf/annot/fpdf_zu_field.h"

namespace {

// Copies unit by unit because char16_t and FPDF_WCHAR are different types. No terminating zero is
// added, so callers must pass the length along.
std::vector<FPDF_WCHAR> Utf16(const std::u16string& text) {
  return std::vector<FPDF_WCHAR>(text.begin(), text.end());
}

// Extends the library's callback struct with the open file, so that WriteBlock can find it from
// the pointer it is given.
struct FileWriter : FPDF_FILEWRITE {
  FILE* file;
};

// With an item size of 1, fwrite returns the number of bytes written; a short write therefore
// returns 0, which tells the library that saving failed. The cast holds only for a FileWriter,
// which is what Save() passes.
int WriteBlock(FPDF_FILEWRITE* self, const void* data, unsigned long size) {
  return fwrite(data, 1, size, static_cast<FileWriter*>(self)->file) == size;
}

// Creates a field on page 0. As used in main(), kind 1 is a push button, 2 a check box, 3 a radio
// button, 4 a combo box, 5 a list and 6 a text field.
FPDF_ZU_ACROFORM_FIELD Field(FPDF_DOCUMENT doc, int kind, float l, float b, float r, float t) {
  FPDF_ZU_ACROFORM_FIELD field = FPDFDoc_CreateField(doc, 0, kind);
  // FS_RECTF is ordered left, top, right, bottom, while the parameters come as left, bottom,
  // right, top. PDF's y axis points up, so top is the larger number: the button's 72, 700, 232,
  // 730 becomes {72, 730, 232, 700}, 160 wide and 30 high.
  const FS_RECTF rect = {l, t, r, b};
  if (field)
    FPDFField_SetRect(field, &rect);
  return field;
}

void Caption(FPDF_ZU_ACROFORM_FIELD field, const std::u16string& text) {
  std::vector<FPDF_WCHAR> t = Utf16(text);
  // The length is in bytes, two for each UTF-16 unit: "Yes" gives 6.
  FPDFField_SetCaption(field, 0, t.data(), t.size() * 2);
}

void Value(FPDF_ZU_ACROFORM_FIELD field, const std::u16string& text) {
  std::vector<FPDF_WCHAR> t = Utf16(text);
  FPDFField_SetTextValue(field, t.data(), t.size() * 2);
}

// Passes the same text for both of the option's strings.
void Option(FPDF_ZU_ACROFORM_FIELD field, const std::u16string& label) {
  std::vector<FPDF_WCHAR> t = Utf16(label);
  FPDFField_AddOption(field, t.data(), t.size() * 2, t.data(), t.size() * 2);
}

// Relies on the field handle being a pointer to the field's own dictionary, which lets
// EngineLook() edit its entries directly.
CPDF_Dictionary* Dict(FPDF_ZU_ACROFORM_FIELD field) {
  return reinterpret_cast<CPDF_Dictionary*>(field);
}

// A field in the engine's look with no appearance yet, its border from |border| (a
// Border array, or with |style| a BS dictionary of that style and width).
void EngineLook(FPDF_DOCUMENT doc,
                FPDF_ZU_ACROFORM_FIELD field,
                std::vector<float> border,
                const char* style = nullptr) {
  FPDFField_SetUIStyle(field, 0);
  FPDFField_RegenerateAP(doc, field, 1);
  CPDF_Dictionary* widget = Dict(field);
  // Removed after the regenerate call, so nothing it wrote under these three keys remains.
  // Regenerating the field later could bring an appearance back.
  widget->RemoveFor("AP");
  widget->RemoveFor("BS");
  widget->RemoveFor("Border");
  // With a style only the first number of border counts, as the width: {1} with "D" gives a dashed
  // border 1 wide, and an empty list also gives 1. Without one, the numbers are the two corner
  // radii and the width, so {6, 6, 1.5} is a rounded border 1.5 wide.
  if (style) {
    CPDF_Dictionary* bs = widget->SetNewFor<CPDF_Dictionary>("BS");
    bs->SetNewFor<CPDF_Name>("S", style);
    bs->SetNewFor<CPDF_Number>("W", border.empty() ? 1.0f : border[0]);
    return;
  }
  CPDF_Array* array = widget->SetNewFor<CPDF_Array>("Border");
  for (float v : border)
    array->AppendNew<CPDF_Number>(v);
}

bool Save(FPDF_DOCUMENT doc, const char* path) {
  FILE* out = fopen(path, "wb");
  if (!out)
    return false;
  FileWriter writer;
  writer.version = 1;
  writer.WriteBlock = WriteBlock;
  writer.file = out;
  const bool saved = FPDF_SaveAsCopy(doc, &writer, 0);
  // fclose stands first so that the file is closed even when saving failed. Its result matters as
  // well, because buffered data may only reach the disk here.
  return fclose(out) == 0 && saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: make_styled_form STYLED.pdf ENGINE.pdf\n");
    return 2;
  }
  FPDF_InitLibrary();
  FPDF_DOCUMENT doc = FPDF_CreateNewDocument();
  FPDF_PAGE page = FPDFPage_New(doc, 0, 612, 792);
  // The page can be closed at once: Field() works with the document and a page index, not with
  // this handle.
  FPDF_ClosePage(page);

  // Collects the fields so that their appearances are made in one pass, after captions, values and
  // flags are set.
  std::vector<FPDF_ZU_ACROFORM_FIELD> fields;
  FPDF_ZU_ACROFORM_FIELD button = Field(doc, 1, 72, 700, 232, 730);
  Caption(button, u"Send the form");
  fields.push_back(button);

  FPDF_ZU_ACROFORM_FIELD subscribe = Field(doc, 2, 72, 660, 272, 680);
  Caption(subscribe, u"Subscribe to the newsletter");
  FPDF_ZU_ACROFORM_FIELD remember = Field(doc, 2, 300, 660, 500, 680);
  Caption(remember, u"Remember me");
  FPDF_ZU_ACROFORM_FIELD yes = Field(doc, 3, 72, 625, 172, 645);
  Caption(yes, u"Yes");
  FPDF_ZU_ACROFORM_FIELD no = Field(doc, 3, 300, 625, 400, 645);
  Caption(no, u"No");
  fields.insert(fields.end(), {subscribe, remember, yes, no});

  const std::u16string values[] = {u"Ada Lovelace", u"Καλημέρα κόσμε", u"Привет, мир",
                                   u"你好，世界"};
  // Upper edge of the next row. Rows are 24 high and 34 apart, so the four values start at 600,
  // 566, 532 and 498, and the comb field at 464.
  float top = 600;
  for (const std::u16string& v : values) {
    FPDF_ZU_ACROFORM_FIELD text = Field(doc, 6, 72, top - 24, 372, top);
    Value(text, v);
    fields.push_back(text);
    top -= 34;
  }
  FPDF_ZU_ACROFORM_FIELD comb = Field(doc, 6, 72, top - 24, 252, top);
  FPDFField_SetTextFlag(comb, 5, 1);
  // A comb field splits its width into as many cells as the maximum length: 180 points make six
  // cells of 30.
  FPDFField_SetMaxLen(comb, 6);
  Value(comb, u"123456");
  fields.push_back(comb);
  top -= 34;
  // top has already moved down to 430, so adding 10 and 34 puts this field at 440 to 464, level
  // with the comb field on its left.
  FPDF_ZU_ACROFORM_FIELD password = Field(doc, 6, 300, top + 10, 480, top + 34);
  FPDFField_SetTextFlag(password, 1, 1);
  Value(password, u"secret");
  fields.push_back(password);
  FPDF_ZU_ACROFORM_FIELD multi = Field(doc, 6, 72, top - 70, 372, top);
  FPDFField_SetMultilineFlag(multi, 0, 1);
  Value(multi,
        u"A longer note that runs over several lines of the field, "
        u"wrapped at the field's right edge.");
  fields.push_back(multi);

  for (FPDF_ZU_ACROFORM_FIELD f : fields)
    FPDFField_RegenerateAP(doc, f, 1);
  // Each field is passed both as the group and as the kid to check in it; remember and no stay as
  // created.
  FPDFField_SetGroupCheckedKid(doc, subscribe, subscribe);
  FPDFField_SetGroupCheckedKid(doc, yes, yes);

  if (!Save(doc, argv[1]))
    return 1;
  FPDF_CloseDocument(doc);

  // The engine's look, drawn when the page loads.
  doc = FPDF_CreateNewDocument();
  page = FPDFPage_New(doc, 0, 612, 792);
  FPDF_ClosePage(page);
  top = 730;
  // A null style makes border a whole Border array; otherwise border holds just the width for the
  // BS dictionary.
  struct EngineField {
    std::u16string value;
    std::vector<float> border;
    const char* style;
  } engine_fields[] = {
      {u"Rounded corners", {6, 6, 1.5f}, nullptr},
      {u"Square, width 2", {0, 0, 2}, nullptr},
      {u"Dashed", {1}, "D"},
      {u"Beveled", {1}, "B"},
      {u"Καλημέρα κόσμε", {4, 4, 1}, nullptr},
      {u"你好，世界", {4, 4, 1}, nullptr},
  };
  for (const EngineField& e : engine_fields) {
    FPDF_ZU_ACROFORM_FIELD text = Field(doc, 6, 72, top - 26, 372, top);
    Value(text, e.value);
    FPDFField_SetFontSize(doc, text, 14);
    // Comes last for each field, because it drops the appearance that the file must not contain.
    EngineLook(doc, text, e.border, e.style);
    top -= 36;
  }
  FPDF_ZU_ACROFORM_FIELD engine_comb = Field(doc, 6, 72, top - 26, 252, top);
  FPDFField_SetTextFlag(engine_comb, 5, 1);
  FPDFField_SetMaxLen(engine_comb, 6);
  Value(engine_comb, u"987654");
  FPDFField_SetFontSize(doc, engine_comb, 14);
  EngineLook(doc, engine_comb, {0, 0, 1});
  top -= 36;
  FPDF_ZU_ACROFORM_FIELD combo = Field(doc, 4, 72, top - 22, 252, top);
  for (const char16_t* o : {u"Москва", u"Париж", u"Рим"})
    Option(combo, o);
  const int first = 0;
  // The options must exist before one is selected. Indexes start at 0, so this picks the first
  // city, and the list below picks "Pears" with 1.
  FPDFField_SetSelectedOptions(combo, 1, &first);
  FPDFField_SetFontSize(doc, combo, 12);
  EngineLook(doc, combo, {3, 3, 1});
  FPDF_ZU_ACROFORM_FIELD list = Field(doc, 5, 300, top - 70, 480, top);
  for (const char16_t* o : {u"Apples", u"Pears", u"Plums", u"Cherries"})
    Option(list, o);
  const int second = 1;
  FPDFField_SetSelectedOptions(list, 1, &second);
  FPDFField_SetFontSize(doc, list, 12);
  EngineLook(doc, list, {4, 4, 1});
  CPDF_Document* engine = CPDFDocumentFromFPDFDocument(doc);
  // Asks the reader to build the missing appearances. The AcroForm dictionary is looked up only
  // now, when the fields have been created.
  engine->GetRoot()->GetDictFor("AcroForm")->SetNewFor<CPDF_Boolean>("NeedAppearances", true);

  // The result is kept so that the document and the library are closed before the exit code is
  // returned.
  const bool saved = Save(doc, argv[2]);
  FPDF_CloseDocument(doc);
  FPDF_DestroyLibrary();
  return saved ? 0 : 1;
}
