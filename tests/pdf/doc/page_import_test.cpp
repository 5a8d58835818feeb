// Page import: page ranges, pages and their form fields carried into another document,
// the destination's "Producer", and refused imports that leave the destination as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "fpdf_annot.h"
#include "fpdf_doc.h"
#include "fpdf_edit.h"
#include "fpdf_formfill.h"
#include "fpdf_ppo.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfsdk/fpdfxfa/cpdfxfa_page.h"
#include "fpdfview.h"
#include "tests/pdf/common/numbered_pages.h"
#include "tests/pdf/common/saved_pdf.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

// Expected as "Producer" after a successful import, and also as "Creator" in a new document. It
// has to match, character for character, the text the library writes.
const char kProductTitle[] = "PDF Quillmark Plus 2";

using testpdf::NumberedPages;

using testpdf::PageOrder;

// Two pages inheriting their box, rotation and resources from the tree. Page 1 holds the
// text fields "name" and "city", one widget of the check box "agree", a link to page 2 and
// a link to itself; page 2 holds the other widget of "agree" and the text field "other".
std::string FormSource() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 20 0 R >>");
  // Both pages lack a box, rotation and resources of their own, so an import has to carry these
  // over from this node; the pages of FormDestination inherit none of them.
  b.Object(2,
           "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 300 200] /Rotate 90 "
           "/Resources 30 0 R >>");
  // The order matters to the tests, which index the copied array: 0 is "name", 1 "city", 2 the
  // check box, 3 the link to page 2 and 4 the link to the page itself.
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /Contents 5 0 R "
           "/Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] >>");
  b.Object(4, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R /Annots [15 0 R 16 0 R] >>");
  b.Stream(5, "", "0 0 1 rg 20 20 100 40 re f BT /F1 12 Tf 30 150 Td (Hello) Tj ET");
  b.Stream(6, "", "1 0 0 rg 10 10 50 50 re f");
  const std::string widget = "/Type /Annot /Subtype /Widget /F 4 ";
  // Field and widget share one dictionary here, as they do for "city" and "other"; "name" has no
  // appearance stream while "city" has one.
  b.Object(10, "<< " + widget +
                   "/FT /Tx /T (name) /V (Bob) /Rect [20 100 120 120] /P 3 0 R "
                   "/DA (/Helv 10 Tf 0 g) >>");
  b.Object(11, "<< " + widget +
                   "/FT /Tx /T (city) /V (Paris) /Rect [20 70 120 90] /P 3 0 R "
                   "/DA (/Helv 10 Tf 0 g) /AP << /N 40 0 R >> >>");
  // This field is in no page's Annots. It is reached from a page only by going up the Parent of a
  // widget, and its Kids then lead to a widget on the other page.
  b.Object(17, "<< /FT /Btn /T (agree) /Kids [12 0 R 15 0 R] /V /Off >>");
  const std::string box_ap = "/AS /Off /AP << /N << /Yes 41 0 R /Off 42 0 R >> >> ";
  // The click at (160, 110) in FieldsComeAlongAndKeepWorking aims at the centre of this rectangle,
  // so the two must change together.
  b.Object(12, "<< " + widget + box_ap + "/Parent 17 0 R /Rect [150 100 170 120] /P 3 0 R >>");
  b.Object(15, "<< " + widget + box_ap + "/Parent 17 0 R /Rect [150 100 170 120] /P 4 0 R >>");
  b.Object(13, "<< /Type /Annot /Subtype /Link /Rect [200 20 250 40] /Dest [4 0 R /Fit] >>");
  b.Object(14, "<< /Type /Annot /Subtype /Link /Rect [200 50 250 70] /Dest [3 0 R /Fit] >>");
  b.Object(16, "<< " + widget + "/FT /Tx /T (other) /Rect [20 20 120 40] /P 4 0 R >>");
  // Besides Fields, this form has DA, DR and NeedAppearances, which FormDestination lacks; finding
  // them there after an import shows that they came from here.
  b.Object(20,
           "<< /Fields [10 0 R 11 0 R 17 0 R 16 0 R] /DA (/Helv 0 Tf 0 g) /NeedAppearances "
           "false /DR << /Font << /Helv 32 0 R >> >> >>");
  b.Object(30, "<< /Font << /F1 31 0 R >> >>");
  b.Object(31, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  b.Object(32, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  b.Stream(40, "/Type /XObject /Subtype /Form /BBox [0 0 100 20]", "0 1 0 rg 0 0 100 20 re f");
  b.Stream(41, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 0 0 rg 4 4 12 12 re f");
  b.Stream(42, "/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "0 0 0 RG 1 1 18 18 re S");
  b.Object(50, "<< /Producer (Source) >>");
  b.Trailer("/Info 50 0 R");
  return b.Build();
}

// One page with the text field "name" and its own form.
std::string FormDestination() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 5 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R] >>");
  // The name clashes with a source field on purpose, and the differing value, "Alice" against
  // "Bob", tells the two apart.
  b.Object(4,
           "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Alice) /Rect [10 10 90 30] "
           "/P 3 0 R /DA (/Helv 10 Tf 0 g) >>");
  b.Object(5, "<< /Fields [4 0 R] >>");
  b.Object(6, "<< /Producer (Other) >>");
  // The information dictionary is needed, not decoration: an import into a document without one is
  // refused.
  b.Trailer("/Info 6 0 R");
  return b.Build();
}

// The saved bytes without the file identifier, which every save makes anew.
std::string Saved(FPDF_DOCUMENT doc) {
  std::string bytes = testpdf::SaveToString(doc);
  // Searching from the end finds the identifier in the trailer and not the same characters earlier
  // in the file.
  const size_t id = bytes.rfind("/ID[");
  // The erased length takes in the closing bracket: with "/ID[<aa><bb>]" at 100 the bracket is at
  // 112, and 112 + 1 - 100 removes all 13 characters. Without this step, two saves of an unchanged
  // document would compare as different.
  if (id != std::string::npos)
    bytes.erase(id, bytes.find(']', id) + 1 - id);
  return bytes;
}

CPDF_Dictionary* Root(FPDF_DOCUMENT doc) {
  return CPDFDocumentFromFPDFDocument(doc)->GetRoot();
}

// Null when the document has no AcroForm. The array belongs to the document and is the live one,
// not a copy.
CPDF_Array* Fields(FPDF_DOCUMENT doc) {
  CPDF_Dictionary* form = Root(doc)->GetDictFor("AcroForm");
  return form ? form->GetArrayFor("Fields") : nullptr;
}

uint32_t PageObjNum(FPDF_DOCUMENT doc, int index) {
  return CPDFDocumentFromFPDFDocument(doc)->GetPageDictionary(index)->GetObjNum();
}

// Returns 0 for an object that is not a reference; no real PDF object has that number, so the
// result cannot equal a page's number.
uint32_t RefNum(const CPDF_Object* obj) {
  const CPDF_Reference* ref = ToReference(obj);
  return ref ? ref->GetRefObjNum() : 0;
}

// ASCII text of a UTF-16LE copy-out call |fetch|(buffer, byte size) → bytes needed.
template <typename Fetch>
std::string Ascii(Fetch fetch) {
  // The buffer holds 256 UTF-16 units, and its size is passed in bytes, hence the factor of 2.
  std::vector<unsigned short> buf(256);
  const unsigned long len = fetch(buf.data(), buf.size() * 2);
  std::string text;
  // The returned length is in bytes and counts the terminating zero: "Bob" gives 8, so 4 units,
  // and the loop takes 3. A length of 0 gives an empty string, and the second bound keeps longer
  // texts from being read past the buffer.
  for (unsigned long i = 0; i + 1 < len / 2 && i < buf.size(); ++i)
    text += static_cast<char>(buf[i]);
  return text;
}

std::string Meta(FPDF_DOCUMENT doc, const char* tag) {
  return Ascii(
      [&](unsigned short* b, unsigned long n) { return FPDF_GetMetaText(doc, tag, b, n); });
}

std::string AnnotFieldName(FPDF_FORMHANDLE form, FPDF_ANNOTATION annot) {
  return Ascii([&](unsigned short* b, unsigned long n) {
    return FPDFAnnot_GetFormFieldName(form, annot, b, n);
  });
}

std::string AnnotFieldValue(FPDF_FORMHANDLE form, FPDF_ANNOTATION annot) {
  return Ascii([&](unsigned short* b, unsigned long n) {
    return FPDFAnnot_GetFormFieldValue(form, annot, b, n);
  });
}

// The page drawn with its annotations, as raw pixels; empty when nothing was drawn.
std::string Render(FPDF_DOCUMENT doc, int index) {
  FPDF_PAGE page = FPDF_LoadPage(doc, index);
  if (!page)
    return std::string();
  // Width and height are those of the displayed page, so a 300 x 200 page turned by 90 degrees
  // gets a 200 x 300 bitmap.
  const int w = static_cast<int>(FPDF_GetPageWidthF(page));
  const int h = static_cast<int>(FPDF_GetPageHeightF(page));
  FPDF_BITMAP bmp = FPDFBitmap_Create(w, h, 0);
  FPDFBitmap_FillRect(bmp, 0, 0, w, h, 0xFFFFFFFF);
  // FPDF_ANNOT draws the annotations as well; without it a comparison would miss lost widget
  // appearances.
  FPDF_RenderPageBitmap(bmp, page, 0, 0, w, h, 0, FPDF_ANNOT);
  const char* bytes = static_cast<const char*>(FPDFBitmap_GetBuffer(bmp));
  std::string pixels(bytes, FPDFBitmap_GetStride(bmp) * h);
  FPDFBitmap_Destroy(bmp);
  FPDF_ClosePage(page);
  // A bitmap still wholly white counts as not drawn. Callers assert that the result is not empty,
  // so that two blank pages cannot pass as a match.
  if (pixels.find_first_not_of('\xff') == std::string::npos)
    return std::string();
  // The size goes in front because the same bytes could belong to bitmaps of different shapes.
  return std::to_string(w) + "x" + std::to_string(h) + ":" + pixels;
}

// An open document from bytes that it keeps alive, with an optional form-fill environment.
class Doc {
 public:
  // The document reads from `bytes_` for as long as it is open, so the bytes are moved into the
  // member first and the load points there, not at the parameter.
  explicit Doc(std::string bytes) : bytes_(std::move(bytes)) {
    doc = FPDF_LoadMemDocument64(bytes_.data(), bytes_.size(), nullptr);
  }
  // The order is page, form environment, document, since each depends on the next. Members are
  // destroyed after this body, so `bytes_` and `info_` outlast the handles that use them.
  ~Doc() {
    if (page)
      ClosePage();
    if (form)
      FPDFDOC_ExitFormFillEnvironment(form);
    if (doc)
      FPDF_CloseDocument(doc);
  }
  // The environment keeps the pointer to `info_`, so the structure has to be a member and not a
  // local. It is otherwise zeroed, which leaves every callback unset.
  void StartForm() {
    info_.version = 2;
    form = FPDFDOC_InitFormFillEnvironment(doc, &info_);
  }
  // Call StartForm first, and close the current page before opening another: only one handle is
  // held and it is overwritten here.
  void OpenPage(int index) {
    page = FPDF_LoadPage(doc, index);
    FORM_OnAfterLoadPage(page, form);
  }
  // The form must hear of the closing while the page still exists. Setting `page` to null keeps
  // the destructor from closing it a second time.
  void ClosePage() {
    FORM_OnBeforeClosePage(page, form);
    FPDF_ClosePage(page);
    page = nullptr;
  }
  // The page's widget of the field |name|; the caller closes it.
  FPDF_ANNOTATION Widget(const std::string& name) {
    // Needs StartForm and OpenPage before it, since names are read through the form. Annotations
    // that do not match are closed on the way; the first match is returned open, and null means
    // that there is none.
    for (int i = 0; i < FPDFPage_GetAnnotCount(page); ++i) {
      FPDF_ANNOTATION annot = FPDFPage_GetAnnot(page, i);
      if (FPDFAnnot_GetSubtype(annot) == FPDF_ANNOT_WIDGET && AnnotFieldName(form, annot) == name)
        return annot;
      FPDFPage_CloseAnnot(annot);
    }
    return nullptr;
  }

  FPDF_DOCUMENT doc = nullptr;
  FPDF_FORMHANDLE form = nullptr;
  FPDF_PAGE page = nullptr;

 private:
  std::string bytes_;
  FPDF_FORMFILLINFO info_ = {};
};

TEST(PageImport, PageRanges) {
  // Ranges count from 1 and the expected orders from 0. A descending range reverses the pages,
  // repeats are kept, and empty parts between commas are skipped. The ends of a span are limited
  // to the five pages, so "9-3" runs from 5 to 3 and gives {4, 3, 2}; a span wholly outside, such
  // as "7-9" or "0-0", is refused, as is a single page out of range. In "3-4-5" the third number
  // has no effect.
  struct Case {
    // Null, empty and blank all select every page.
    const char* range;
    std::vector<int> order;  // source page indices; empty: the import is refused
  } cases[] = {
      {nullptr, {0, 1, 2, 3, 4}},
      {"", {0, 1, 2, 3, 4}},
      {"  ", {0, 1, 2, 3, 4}},
      {"3-1", {2, 1, 0}},
      {"0-2", {0, 1}},
      {"-2", {0, 1}},
      {"2-99", {1, 2, 3, 4}},
      {"9-3", {4, 3, 2}},
      {"5-0", {4, 3, 2, 1, 0}},
      {"1,,2", {0, 1}},
      {"1 - 3", {0, 1, 2}},
      {"2,2,1", {1, 1, 0}},
      {"3-4-5", {2, 3}},
      {"2-99999999999", {1, 2, 3, 4}},
      {"7", {}},
      {"7-9", {}},
      {"0", {}},
      {"0-0", {}},
      {"4-", {}},
      {"1;2", {}},
      {"1--3", {}},
      {"a", {}},
      {"99999999999", {}},
  };
  const std::string source = NumberedPages(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range ? c.range : "(null)");
    // Source and destination are made anew for each case, so the order found is the work of that
    // one import.
    Doc src(source);
    FPDF_DOCUMENT dest = FPDF_CreateNewDocument();
    // Starting from -1 shows that a refused import also writes its outputs, setting both to 0.
    int created = -1, added = -1;
    EXPECT_EQ(FPDF_ImportPages(dest, src.doc, c.range, 0, &created, &added),
              c.order.empty() ? 0 : 1);
    EXPECT_EQ(created, static_cast<int>(c.order.size()));
    EXPECT_EQ(added, 0);
    // For a refused range the expected order is empty, so this also checks that no page was added.
    EXPECT_EQ(PageOrder(dest), c.order);
    FPDF_CloseDocument(dest);
  }
}

TEST(PageImport, InsertsAtTheIndexAndMovesTheContextCache) {
  Doc src(NumberedPages(3));
  // The Info entry lets the import through; NumberedPages without it makes the refused destination
  // in ProducerIsTheProductTitle.
  Doc dest(NumberedPages(2, "/Info 90 0 R"));
  // This stands before FPDF_LoadPage because the cast below needs the page to be a CPDFXFA_Page.
  dest.StartForm();
  FPDF_PAGE open = FPDF_LoadPage(dest.doc, 1);
  ASSERT_TRUE(open);
  int created = 0;
  ASSERT_TRUE(FPDF_ImportPages(dest.doc, src.doc, "3,1", 1, &created, nullptr));
  EXPECT_EQ(created, 2);
  // Read as destination page 0, source pages 2 and 0, destination page 1. Both documents use the
  // same numbers, so the second 0 is the source's page.
  EXPECT_EQ(PageOrder(dest.doc), (std::vector<int>{0, 2, 0, 1}));
  // The open page stood at 1 and now stands behind the two new ones.
  EXPECT_EQ(static_cast<CPDFXFA_Page*>(IPDFPageFromFPDFPage(open))->GetPageIndex(), 3);
  // This handle is not in `dest.page`, so the destructor of `dest` would not close it.
  FPDF_ClosePage(open);
  // At the page count the pages go to the end.
  ASSERT_TRUE(FPDF_ImportPages(dest.doc, src.doc, "2", 4, &created, nullptr));
  EXPECT_EQ(PageOrder(dest.doc), (std::vector<int>{0, 2, 0, 1, 1}));
}

TEST(PageImport, FieldsComeAlongAndKeepWorking) {
  Doc src(FormSource());
  Doc dest(FormDestination());
  ASSERT_TRUE(src.doc && dest.doc);
  // Taken before the import and compared at the very end, after the copy was edited too, so
  // anything shared between the documents would show up.
  const std::string source_before = Saved(src.doc);
  const std::string source_page = Render(src.doc, 0);
  ASSERT_FALSE(source_page.empty());

  int created = -1, added = -1;
  ASSERT_TRUE(FPDF_ImportPages(dest.doc, src.doc, "1", 1, &created, &added));
  EXPECT_EQ(created, 1);
  // Three fields join the form here, yet the value is 1, so it tells whether fields were added and
  // not how many.
  EXPECT_EQ(added, 1);
  ASSERT_EQ(FPDF_GetPageCount(dest.doc), 2);
  // The destination's page tree has no rotation or resources, so the pixels match only if the
  // inherited values came along with the page.
  EXPECT_EQ(Render(dest.doc, 1), source_page);

  // The destination's field stays first; the top-level fields reached from the page follow
  // in the order they were copied, the clashing "name" keeping its name and value.
  CPDF_Array* fields = Fields(dest.doc);
  ASSERT_TRUE(fields);
  // One field of the destination and three from the page. "other" has its only widget on source
  // page 2 and is not reached.
  ASSERT_EQ(fields->size(), 4u);
  std::vector<std::string> names;
  for (size_t i = 0; i < fields->size(); ++i)
    names.push_back(fields->GetDictAt(i)->GetUnicodeTextFor("T").ToUTF8().c_str());
  EXPECT_EQ(names, (std::vector<std::string>{"name", "name", "city", "agree"}));
  EXPECT_EQ(fields->GetDictAt(1)->GetUnicodeTextFor("V"), L"Bob");
  // Rising object numbers show that "name" was copied before "city".
  EXPECT_LT(RefNum(fields->GetObjectAt(1)), RefNum(fields->GetObjectAt(2)));
  const CPDF_Dictionary* acro_form = Root(dest.doc)->GetDictFor("AcroForm");
  EXPECT_EQ(acro_form->GetStringFor("DA"), "/Helv 0 Tf 0 g");
  EXPECT_TRUE(acro_form->GetDictFor("DR")->GetDictFor("Font")->GetDictFor("Helv"));
  // Only presence is tested: the source's value is false, which a plain read could not tell from a
  // missing key.
  EXPECT_TRUE(acro_form->KeyExist("NeedAppearances"));

  // References: the widgets' "P" names the new page; the check box brought its widget on the
  // page that stayed behind, without "P"; the link to that page lost its destination.
  const uint32_t new_page = PageObjNum(dest.doc, 1);
  const CPDF_Array* annots =
      CPDFDocumentFromFPDFDocument(dest.doc)->GetPageDictionary(1)->GetArrayFor("Annots");
  ASSERT_TRUE(annots);
  // All five annotations are kept; the link to the page left behind loses its "Dest", not its
  // place.
  ASSERT_EQ(annots->size(), 5u);
  EXPECT_EQ(RefNum(annots->GetDictAt(0)->GetObjectFor("P")), new_page);
  const CPDF_Array* kids = fields->GetDictAt(3)->GetArrayFor("Kids");
  ASSERT_TRUE(kids && kids->size() == 2);
  EXPECT_EQ(RefNum(kids->GetDictAt(0)->GetObjectFor("P")), new_page);
  EXPECT_FALSE(kids->GetDictAt(1)->KeyExist("P"));
  // This compares pointers: the widget's Parent resolves to the very dictionary listed in Fields,
  // so the check box was copied once and not once for each widget.
  EXPECT_EQ(kids->GetDictAt(1)->GetDictFor("Parent"), fields->GetDictAt(3));
  EXPECT_FALSE(annots->GetDictAt(3)->KeyExist("Dest"));
  // The source page is object 3, and in the destination 3 is its own first page. A number carried
  // over unchanged would send the link there.
  EXPECT_EQ(RefNum(annots->GetDictAt(4)->GetArrayFor("Dest")->GetObjectAt(0)), new_page);

  // Saved and reopened, the page looks the same and its fields are there.
  const std::string copied = testpdf::SaveToString(dest.doc);
  {
    Doc reopened(copied);
    ASSERT_TRUE(reopened.doc);
    EXPECT_EQ(FPDF_GetPageCount(reopened.doc), 2);
    EXPECT_EQ(Render(reopened.doc, 1), source_page);
    EXPECT_EQ(Fields(reopened.doc)->size(), 4u);
  }

  // Filled in through the form, the copied fields take values; the clashing name is one
  // field of the form with a widget on each page.
  dest.StartForm();
  ASSERT_TRUE(dest.form);
  dest.OpenPage(1);
  FPDF_ANNOTATION city = dest.Widget("city");
  ASSERT_TRUE(city);
  EXPECT_EQ(AnnotFieldValue(dest.form, city), "Paris");
  // The order of the next steps matters: focus opens the field for editing, selecting all makes
  // the new text replace "Paris" instead of joining it, and losing the focus commits the value.
  ASSERT_TRUE(FORM_SetFocusedAnnot(dest.form, city));
  FORM_SelectAllText(dest.form, dest.page);
  const unsigned short rome[] = {'R', 'o', 'm', 'e', 0};
  FORM_ReplaceSelection(dest.form, dest.page, rome);
  FORM_ForceToKillFocus(dest.form);
  EXPECT_EQ(AnnotFieldValue(dest.form, city), "Rome");
  FPDFPage_CloseAnnot(city);

  FPDF_ANNOTATION agree = dest.Widget("agree");
  ASSERT_TRUE(agree);
  EXPECT_FALSE(FPDFAnnot_IsChecked(dest.form, agree));
  // Both widgets count, although one belongs to a page that was not imported.
  EXPECT_EQ(FPDFAnnot_GetFormControlCount(dest.form, agree), 2);
  FORM_OnLButtonDown(dest.form, dest.page, 0, 160, 110);
  FORM_OnLButtonUp(dest.form, dest.page, 0, 160, 110);
  EXPECT_TRUE(FPDFAnnot_IsChecked(dest.form, agree));
  FPDFPage_CloseAnnot(agree);

  FPDF_ANNOTATION name = dest.Widget("name");
  ASSERT_TRUE(name);
  // Fields holds two entries called "name", but the form joins them under that full name: the
  // widget that came with "Alice" and the one that came with "Bob".
  EXPECT_EQ(FPDFAnnot_GetFormControlCount(dest.form, name), 2);
  FPDFPage_CloseAnnot(name);
  dest.ClosePage();

  const std::string filled = testpdf::SaveToString(dest.doc);
  {
    // A fresh load proves that the values are in the saved file and not just in the state of the
    // first form environment.
    Doc reopened(filled);
    reopened.StartForm();
    reopened.OpenPage(1);
    FPDF_ANNOTATION c = reopened.Widget("city");
    FPDF_ANNOTATION a = reopened.Widget("agree");
    ASSERT_TRUE(c && a);
    EXPECT_EQ(AnnotFieldValue(reopened.form, c), "Rome");
    EXPECT_TRUE(FPDFAnnot_IsChecked(reopened.form, a));
    // The annotations are closed here because the page closes when `reopened` goes out of scope.
    FPDFPage_CloseAnnot(c);
    FPDFPage_CloseAnnot(a);
  }

  // The source is as it was.
  EXPECT_EQ(Saved(src.doc), source_before);
  EXPECT_EQ(FPDF_GetPageCount(src.doc), 2);
}

TEST(PageImport, FieldsMakeAFormWhereThereWasNone) {
  Doc src(FormSource());
  FPDF_DOCUMENT dest = FPDF_CreateNewDocument();
  int created = 0, added = 0;
  // Source page 2 has one widget of "agree" and the field "other"; `added` is again 1 for two
  // fields.
  ASSERT_TRUE(FPDF_ImportPages(dest, src.doc, "2", 0, &created, &added));
  EXPECT_EQ(added, 1);
  CPDF_Dictionary* root = Root(dest);
  // The new form must be an indirect object that the catalog refers to, not a dictionary written
  // into the catalog.
  ASSERT_TRUE(ToReference(root->GetObjectFor("AcroForm")));
  CPDF_Array* fields = Fields(dest);
  ASSERT_TRUE(fields);
  ASSERT_EQ(fields->size(), 2u);  // "agree" through its widget, and "other"
  EXPECT_EQ(fields->GetDictAt(0)->GetUnicodeTextFor("T"), L"agree");
  EXPECT_EQ(fields->GetDictAt(1)->GetUnicodeTextFor("T"), L"other");
  EXPECT_EQ(root->GetDictFor("AcroForm")->GetStringFor("DA"), "/Helv 0 Tf 0 g");

  // Pages without widgets add no fields and leave the form alone.
  Doc plain(NumberedPages(2));
  ASSERT_TRUE(FPDF_ImportPages(dest, plain.doc, nullptr, 0, &created, &added));
  EXPECT_EQ(created, 2);
  EXPECT_EQ(added, 0);
  EXPECT_EQ(Fields(dest)->size(), 2u);
  FPDF_CloseDocument(dest);
}

TEST(PageImport, ProducerIsTheProductTitle) {
  Doc src(NumberedPages(2));
  Doc dest(FormDestination());
  EXPECT_EQ(Meta(dest.doc, "Producer"), "Other");
  // A refused range stops before the destination is touched.
  EXPECT_FALSE(FPDF_ImportPages(dest.doc, src.doc, "5", 0, nullptr, nullptr));
  EXPECT_EQ(Meta(dest.doc, "Producer"), "Other");
  ASSERT_TRUE(FPDF_ImportPages(dest.doc, src.doc, "1", 0, nullptr, nullptr));
  EXPECT_EQ(Meta(dest.doc, "Producer"), kProductTitle);
  {
    // Saving and reopening shows that the title is stored in the file.
    Doc reopened(testpdf::SaveToString(dest.doc));
    EXPECT_EQ(Meta(reopened.doc, "Producer"), kProductTitle);
  }

  FPDF_DOCUMENT created = FPDF_CreateNewDocument();
  // In a document made from nothing both entries carry the title; for the existing destination
  // above, just "Producer" is checked.
  ASSERT_TRUE(FPDF_ImportPages(created, src.doc, nullptr, 0, nullptr, nullptr));
  EXPECT_EQ(Meta(created, "Producer"), kProductTitle);
  EXPECT_EQ(Meta(created, "Creator"), kProductTitle);
  FPDF_CloseDocument(created);

  // Without a document information dictionary nothing can be imported.
  Doc bare(NumberedPages(1));
  const std::string before = Saved(bare.doc);
  int pages = -1;
  // The range and index are fine here, so the missing dictionary is the reason for the refusal;
  // the count is still set to 0 and the saved bytes stay the same.
  EXPECT_FALSE(FPDF_ImportPages(bare.doc, src.doc, nullptr, 0, &pages, nullptr));
  EXPECT_EQ(pages, 0);
  EXPECT_EQ(Saved(bare.doc), before);
}

TEST(PageImport, RefusedImportsChangeNothing) {
  Doc src(FormSource());
  Doc dest(FormDestination());
  const std::string source_before = Saved(src.doc);
  const std::string dest_before = Saved(dest.doc);
  // If saving failed, both sides of the later comparisons would be empty and equal, so this guards
  // their meaning.
  ASSERT_FALSE(dest_before.empty());
  // Each row has one thing wrong. The destination has one page, so index 1 would append and 2 is
  // the first bad index; the source has two, so "3" is the first bad page.
  struct Case {
    const char* what;
    FPDF_DOCUMENT dest;
    FPDF_DOCUMENT src;
    const char* range;
    int index;
  } cases[] = {
      {"no destination", nullptr, src.doc, "1", 0},
      {"no source", dest.doc, nullptr, "1", 0},
      {"into itself", dest.doc, dest.doc, "1", 0},
      {"negative index", dest.doc, src.doc, "1", -1},
      {"index past the end", dest.doc, src.doc, "1", 2},
      {"page past the end", dest.doc, src.doc, "3", 0},
      {"open range", dest.doc, src.doc, "2-", 0},
      {"bad character", dest.doc, src.doc, "1;2", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int created = -1, added = -1;
    EXPECT_EQ(FPDF_ImportPages(c.dest, c.src, c.range, c.index, &created, &added), 0);
    EXPECT_EQ(created, 0);
    EXPECT_EQ(added, 0);
    // The checks look at `dest` even in the row that passes no destination. All rows share it, so
    // a change made by one would also fail those after it.
    EXPECT_EQ(FPDF_GetPageCount(dest.doc), 1);
    EXPECT_EQ(Fields(dest.doc)->size(), 1u);
    EXPECT_EQ(Meta(dest.doc, "Producer"), "Other");
    // Comparing the whole file finds changes that the checks above do not name, such as leftover
    // objects.
    EXPECT_EQ(Saved(dest.doc), dest_before);
  }
  EXPECT_EQ(Saved(src.doc), source_before);
}

TEST(PageImport, AMissingSourcePageEndsTheImport) {
  // The tree counts three pages but holds two.
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  // Im0 is found only through this node's Resources, so the first page draws nothing if the import
  // loses the inherited entry.
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 /Resources 7 0 R >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 120 100] /Contents 5 0 R >>");
  b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 130 100] /Contents 6 0 R >>");
  b.Stream(5, "", "q 1 0 0 1 10 10 cm /Im0 Do Q");
  b.Stream(6, "", "0 0 1 rg 5 5 60 60 re f");
  b.Object(7, "<< /XObject << /Im0 8 0 R >> >>");
  b.Stream(8, "/Type /XObject /Subtype /Form /BBox [0 0 50 50]", "1 0 0 rg 0 0 50 50 re f");
  Doc src(b.Build());
  // The page count follows the tree's Count, which lets "1-3" pass the range check; the gap
  // appears when the third page is fetched.
  ASSERT_EQ(FPDF_GetPageCount(src.doc), 3);
  const std::string first = Render(src.doc, 0);
  ASSERT_FALSE(first.empty());

  FPDF_DOCUMENT dest = FPDF_CreateNewDocument();
  int created = -1;
  // Unlike a refused range, this failure comes midway: the call returns false while `created`
  // gives the pages already in place, so callers cannot take false to mean that nothing changed.
  EXPECT_FALSE(FPDF_ImportPages(dest, src.doc, "1-3", 0, &created, nullptr));
  // The pages made before the missing one stay, complete and pointing at their own copies.
  EXPECT_EQ(created, 2);
  ASSERT_EQ(FPDF_GetPageCount(dest), 2);
  // The saved bytes are loaded into a document of their own, so `dest` can be closed at once and
  // the pages must draw from what the file holds.
  Doc reopened(testpdf::SaveToString(dest));
  FPDF_CloseDocument(dest);
  ASSERT_EQ(FPDF_GetPageCount(reopened.doc), 2);
  EXPECT_EQ(Render(reopened.doc, 0), first);
  EXPECT_FALSE(Render(reopened.doc, 1).empty());
}

}  // namespace
