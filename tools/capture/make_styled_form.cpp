// Writes a one-page form with fields of every kind in the styled look, each drawn by the
// PDF layer (push button, check boxes, radio buttons, text fields with Latin, Greek,
// Cyrillic and Chinese values, a comb field, a password field and a multi-line field).
//   make_styled_form OUT.pdf

#include <stdio.h>

#include <string>
#include <vector>

#include "fpdf_edit.h"
#include "fpdf_save.h"
#include "fpdfview.h"
#include "pdf/annot/fpdf_zu_field.h"

namespace {

std::vector<FPDF_WCHAR> Utf16(const std::u16string& text) {
  return std::vector<FPDF_WCHAR>(text.begin(), text.end());
}

struct FileWriter : FPDF_FILEWRITE {
  FILE* file;
};

int WriteBlock(FPDF_FILEWRITE* self, const void* data, unsigned long size) {
  return fwrite(data, 1, size, static_cast<FileWriter*>(self)->file) == size;
}

FPDF_ZU_ACROFORM_FIELD Field(FPDF_DOCUMENT doc, int kind, float l, float b, float r, float t) {
  FPDF_ZU_ACROFORM_FIELD field = FPDFDoc_CreateField(doc, 0, kind);
  const FS_RECTF rect = {l, t, r, b};
  if (field)
    FPDFField_SetRect(field, &rect);
  return field;
}

void Caption(FPDF_ZU_ACROFORM_FIELD field, const std::u16string& text) {
  std::vector<FPDF_WCHAR> t = Utf16(text);
  FPDFField_SetCaption(field, 0, t.data(), t.size() * 2);
}

void Value(FPDF_ZU_ACROFORM_FIELD field, const std::u16string& text) {
  std::vector<FPDF_WCHAR> t = Utf16(text);
  FPDFField_SetTextValue(field, t.data(), t.size() * 2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: make_styled_form OUT.pdf\n");
    return 2;
  }
  FPDF_InitLibrary();
  FPDF_DOCUMENT doc = FPDF_CreateNewDocument();
  FPDF_PAGE page = FPDFPage_New(doc, 0, 612, 792);
  FPDF_ClosePage(page);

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
  float top = 600;
  for (const std::u16string& v : values) {
    FPDF_ZU_ACROFORM_FIELD text = Field(doc, 6, 72, top - 24, 372, top);
    Value(text, v);
    fields.push_back(text);
    top -= 34;
  }
  FPDF_ZU_ACROFORM_FIELD comb = Field(doc, 6, 72, top - 24, 252, top);
  FPDFField_SetTextFlag(comb, 5, 1);
  FPDFField_SetMaxLen(comb, 6);
  Value(comb, u"123456");
  fields.push_back(comb);
  top -= 34;
  FPDF_ZU_ACROFORM_FIELD password = Field(doc, 6, 300, top + 10, 480, top + 34);
  FPDFField_SetTextFlag(password, 1, 1);
  Value(password, u"secret");
  fields.push_back(password);
  FPDF_ZU_ACROFORM_FIELD multi = Field(doc, 6, 72, top - 70, 372, top);
  FPDFField_SetMultilineFlag(multi, 0, 1);
  Value(multi, u"A longer note that runs over several lines of the field, "
               u"wrapped at the field's right edge.");
  fields.push_back(multi);

  for (FPDF_ZU_ACROFORM_FIELD f : fields)
    FPDFField_RegenerateAP(doc, f, 1);
  FPDFField_SetGroupCheckedKid(doc, subscribe, subscribe);
  FPDFField_SetGroupCheckedKid(doc, yes, yes);

  FILE* out = fopen(argv[1], "wb");
  if (!out)
    return 1;
  FileWriter writer;
  writer.version = 1;
  writer.WriteBlock = WriteBlock;
  writer.file = out;
  const bool saved = FPDF_SaveAsCopy(doc, &writer, 0);
  fclose(out);
  FPDF_CloseDocument(doc);
  FPDF_DestroyLibrary();
  return saved ? 0 : 1;
}
