// Rewritten page content keeps everything the page draws and touches no other page: inline
// images (on the page and inside a form) survive a regeneration as images, an operand that
// starts in one content stream and ends in the next is not cut in half, pages that share a
// content stream, a "Contents" array or a form XObject get their own copies before one of
// them is written, and a page tree without /Type is edited like any other. Each saved file
// is read back by qpdf, pdftotext, pdfimages and pdftoppm.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "pdf/doc/fpdf_zu_snapshot.h"
#include "tests/pdf/common/qpdf_check.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/pdf/doc/page_content_util.h"

namespace {

const char kFont[] = "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";

std::string Text(int x, int y, const std::string& text) {
  return "BT /F1 12 Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (" + text +
         ") Tj ET\n";
}

// What the readers say of a saved file.
struct Readers {
  explicit Readers(const std::string& pdf) {
    path = dir.File("saved.pdf");
    EXPECT_TRUE(testpdf::WriteFile(path, pdf));
  }
  std::string PageText(int page) const {
    return testpdf::RunCapture(
        {"pdftotext", "-f", std::to_string(page), "-l", std::to_string(page), path, "-"}, nullptr,
        false);
  }
  // pdfimages' lines of the images, without its two header lines.
  std::vector<std::string> Images() const {
    const std::string list = testpdf::RunCapture({"pdfimages", "-list", path}, nullptr, false);
    std::vector<std::string> lines;
    size_t start = 0;
    for (int line = 0; start < list.size(); ++line) {
      size_t end = list.find('\n', start);
      if (end == std::string::npos)
        end = list.size();
      if (line >= 2 && end > start)
        lines.push_back(list.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
  // What poppler reports while it renders every page (nothing for a sound file).
  std::string RenderErrors() const {
    return testpdf::RunCapture({"pdftoppm", "-r", "10", "-png", path, dir.File("page")}, nullptr,
                               true);
  }
  int Check() const { return testpdf::Run({"qpdf", "--check", path}); }

  testpdf::TempDir dir;
  std::string path;
};

// The width and height columns of a pdfimages line.
std::string SizeOf(const std::string& line) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < line.size()) {
    size_t start = line.find_first_not_of(' ', pos);
    if (start == std::string::npos)
      break;
    size_t end = line.find(' ', start);
    if (end == std::string::npos)
      end = line.size();
    words.push_back(line.substr(start, end - start));
    pos = end;
  }
  return words.size() > 4 ? words[3] + "x" + words[4] : "";
}

// The first text object of |holder| (the page when null) whose text contains |word|.
FPDF_PAGEOBJECT FindText(FPDF_PAGE page, FPDF_PAGEOBJECTHOLDER holder, const std::string& word) {
  FPDF_TEXTPAGE text = FPDFText_LoadPage(page);
  FPDF_PAGEOBJECT found = nullptr;
  FPDF_PAGEOBJECT object = nullptr;
  for (int i = 0; !found && (object = FPDFPage_GetObjectFromHolder(page, holder, i)); ++i) {
    if (FPDFPageObj_GetType(object) != FPDF_PAGEOBJ_TEXT)
      continue;
    unsigned short buffer[256] = {};
    const unsigned long length = FPDFTextObj_GetText(object, text, buffer, sizeof(buffer));
    std::string ascii;
    for (unsigned long k = 0; k + 1 < length / 2; ++k)
      ascii.push_back(static_cast<char>(buffer[k]));
    if (ascii.find(word) != std::string::npos)
      found = object;
  }
  FPDFText_ClosePage(text);
  return found;
}

// Takes the text object with |word| out of |holder| and writes the page's content again.
void RemoveWord(FPDF_PAGE page, FPDF_PAGEOBJECTHOLDER holder, const std::string& word) {
  FPDF_PAGEOBJECT object = FindText(page, holder, word);
  ASSERT_TRUE(object) << word;
  ASSERT_TRUE(FPDFPage_RemoveObjectFromHolder(page, holder, object));
  FPDFPageObj_Destroy(object);
  ASSERT_TRUE(FPDFPage_GenerateContent(page, 1));
}

// Adds |text| at |y| (the foot of the page by default), into the page's last stream as the
// footer writer does.
void AddText(FPDF_DOCUMENT doc, FPDF_PAGE page, const std::string& text, int y = 10) {
  FPDF_PAGEOBJECT object = FPDFPageObj_NewTextObj(doc, "Helvetica", 10);
  ASSERT_TRUE(object);
  const std::u16string units(text.begin(), text.end());
  ASSERT_TRUE(FPDFText_SetText(object, reinterpret_cast<FPDF_WIDESTRING>(units.c_str())));
  FPDFPageObj_Transform(object, 1, 0, 0, 1, 20, y);
  FPDFPage_InsertObject(page, object, 0);
  ASSERT_TRUE(FPDFPage_GenerateContent(page, 1));
}

// How the pages of SharedPages draw their content.
enum class Sharing {
  kStream,        // "Contents" is stream 4 on every page
  kArray,         // "Contents" is the indirect array 6 of streams 4 and 5 on every page
  kDirectArrays,  // each page has a direct array of streams 4 and 5
};

// |count| pages that draw the same content streams: stream 4 (their words) and, in arrays,
// stream 5 (a tail).
std::string SharedPages(int count, Sharing sharing) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (int i = 0; i < count; ++i)
    kids += std::to_string(10 + i) + " 0 R ";
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) +
                  " /Resources << " + kFont + " >> >>");
  b.Stream(4, "", Text(20, 150, "Shared WQXJ words") + Text(20, 120, "Second KLMV line"));
  b.Stream(5, "", Text(20, 90, "Tail ZPRT stream"));
  b.Object(6, "[4 0 R 5 0 R]");
  const char* contents = sharing == Sharing::kStream  ? "4 0 R"
                         : sharing == Sharing::kArray ? "6 0 R"
                                                      : "[4 0 R 5 0 R]";
  for (int i = 0; i < count; ++i) {
    b.Object(10 + i,
             std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents ") +
                 contents + " >>");
  }
  return b.Build();
}

struct Opened {
  explicit Opened(const std::string& pdf) : data(pdf) {
    doc = FPDF_LoadMemDocument64(data.data(), data.size(), nullptr);
  }
  ~Opened() {
    for (FPDF_PAGE page : pages)
      if (page)
        FPDF_ClosePage(page);
    FPDF_CloseDocument(doc);
  }
  FPDF_PAGE Page(int index) {
    if (pages.size() <= static_cast<size_t>(index))
      pages.resize(index + 1, nullptr);
    if (!pages[index])
      pages[index] = FPDF_LoadPage(doc, index);
    return pages[index];
  }
  std::string data;
  FPDF_DOCUMENT doc = nullptr;
  std::vector<FPDF_PAGE> pages;
};

bool Has(const std::string& text, const std::string& word) {
  return text.find(word) != std::string::npos;
}

}  // namespace

// Five pages drawn by one content stream, and by one "Contents" array: a word removed from
// page 1 (as blackening does), a footer on every page (as the document-wide texts do) and a
// text added to page 2 change only their own page; every other page reads as before.
TEST(SharedContent, PagesSharingStreamsOrArrayChangeOnlyTheEditedPage) {
  const struct {
    const char* name;
    Sharing sharing;
  } cases[] = {{"shared content stream", Sharing::kStream},
               {"shared Contents array", Sharing::kArray},
               {"direct arrays of shared streams", Sharing::kDirectArrays}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool array = c.sharing != Sharing::kStream;
    Opened opened(SharedPages(5, c.sharing));
    ASSERT_TRUE(opened.doc);
    RemoveWord(opened.Page(0), nullptr, "WQXJ");
    for (int i = 0; i < 5; ++i)
      AddText(opened.doc, opened.Page(i), "Page " + std::to_string(i + 1) + " of 5");
    AddText(opened.doc, opened.Page(1), "Boxed YHNT text", 40);

    const std::string saved = pagecontent::Save(opened.doc);
    Readers readers(saved);
    EXPECT_EQ(readers.Check(), 0);
    EXPECT_EQ(readers.RenderErrors(), "");
    // Above the footer, a page draws what it drew before unless it was edited there.
    Opened before(SharedPages(5, c.sharing));
    Opened after(saved);
    for (int page = 1; page <= 5; ++page) {
      SCOPED_TRACE(page);
      const std::vector<uint32_t> old_pixels = pagecontent::Render(before.Page(page - 1));
      const std::vector<uint32_t> new_pixels = pagecontent::Render(after.Page(page - 1));
      bool same_above_footer = true;
      for (int y = 30; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
          same_above_footer &=
              pagecontent::Pixel(old_pixels, x, y) == pagecontent::Pixel(new_pixels, x, y);
      EXPECT_EQ(same_above_footer, page != 1 && page != 2);
      const std::string text = readers.PageText(page);
      EXPECT_EQ(Has(text, "WQXJ"), page != 1) << text;
      EXPECT_TRUE(Has(text, "KLMV")) << text;
      EXPECT_EQ(Has(text, "ZPRT"), array) << text;
      EXPECT_EQ(Has(text, "YHNT"), page == 2) << text;
      for (int other = 1; other <= 5; ++other)
        EXPECT_EQ(Has(text, "Page " + std::to_string(other) + " of 5"), other == page) << text;
    }
  }
}

// Three pages that draw one form XObject (a letterhead) through resources they inherit: a word
// removed inside the form on page 1 stays on pages 2 and 3, and the copy names nothing
// the pages' resources lack.
TEST(SharedContent, FormDrawnByThreePagesIsCopiedForTheEditedPage) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, std::string("<< /Type /Pages /Kids [10 0 R 11 0 R 12 0 R] /Count 3 /Resources << ") +
                  kFont + " /XObject << /Head 5 0 R >> >> >>");
  b.Stream(4, "", "q /Head Do Q\n" + Text(20, 60, "Body GHTY text"));
  b.Stream(5,
           std::string("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << ") + kFont +
               " >>",
           Text(20, 170, "Letter BNMQ head") + Text(20, 150, "Street RTYU road"));
  for (int i = 0; i < 3; ++i)
    b.Object(10 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>");
  Opened opened(b.Build());
  FPDF_PAGE page = opened.Page(0);
  FPDF_PAGEOBJECT form = nullptr;
  for (int i = 0; i < FPDFPage_CountObjects(page); ++i) {
    if (FPDFPageObj_GetType(FPDFPage_GetObject(page, i)) == FPDF_PAGEOBJ_FORM)
      form = FPDFPage_GetObject(page, i);
  }
  ASSERT_TRUE(form);
  RemoveWord(page, FPDFFormObj_GetHolder(form), "BNMQ");
  // The form's own regeneration, as the image tools write a form they changed.
  FPDF_PAGEOBJECT street = FindText(page, FPDFFormObj_GetHolder(form), "RTYU");
  ASSERT_TRUE(street);
  FPDFPageObj_Transform(street, 1, 0, 0, 1, 0, -5);
  ASSERT_TRUE(FPDFPage_GenerateHolderContent(page, FPDFFormObj_GetHolder(form), 1));
  RemoveWord(opened.Page(2), nullptr, "GHTY");

  Readers readers(pagecontent::Save(opened.doc));
  EXPECT_EQ(readers.Check(), 0);
  EXPECT_EQ(readers.RenderErrors(), "");
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const std::string text = readers.PageText(i);
    EXPECT_EQ(Has(text, "BNMQ"), i != 1) << text;
    EXPECT_TRUE(Has(text, "RTYU")) << text;
    EXPECT_EQ(Has(text, "GHTY"), i != 3) << text;
  }
}

// A form drawn inside a letterhead form that two pages draw: a word removed from the inner
// form on page 1 stays on page 2, whose letterhead and inner form keep their bytes.
TEST(SharedContent, NestedFormsAreCopiedAtEveryLevel) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, std::string("<< /Type /Pages /Kids [10 0 R 11 0 R] /Count 2 /Resources << ") + kFont +
                  " /XObject << /Head 5 0 R >> >> >>");
  b.Stream(4, "", "q /Head Do Q\n");
  b.Stream(5,
           std::string("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << ") + kFont +
               " /XObject << /Logo 6 0 R >> >>",
           "q /Logo Do Q\n" + Text(20, 150, "Outer TGBY text"));
  b.Stream(6,
           std::string("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << ") + kFont +
               " >>",
           Text(20, 170, "Inner UJMK logo") + Text(20, 130, "Inner EDCR rest"));
  for (int i = 0; i < 2; ++i)
    b.Object(10 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>");
  Opened opened(b.Build());
  FPDF_PAGE page = opened.Page(0);
  FPDF_PAGEOBJECT outer = FPDFPage_GetObject(page, 0);
  ASSERT_EQ(FPDFPageObj_GetType(outer), FPDF_PAGEOBJ_FORM);
  FPDF_PAGEOBJECTHOLDER head = FPDFFormObj_GetHolder(outer);
  FPDF_PAGEOBJECT inner = FPDFPage_GetObjectFromHolder(page, head, 0);
  ASSERT_EQ(FPDFPageObj_GetType(inner), FPDF_PAGEOBJ_FORM);
  RemoveWord(page, FPDFFormObj_GetHolder(inner), "UJMK");

  Readers readers(pagecontent::Save(opened.doc));
  EXPECT_EQ(readers.Check(), 0);
  EXPECT_EQ(readers.RenderErrors(), "");
  const std::string first = readers.PageText(1);
  const std::string second = readers.PageText(2);
  EXPECT_FALSE(Has(first, "UJMK")) << first;
  EXPECT_TRUE(Has(first, "EDCR") && Has(first, "TGBY")) << first;
  EXPECT_TRUE(Has(second, "UJMK") && Has(second, "EDCR") && Has(second, "TGBY")) << second;
}

// Undo of a page that shares its stream writes the page's own copy back: the snapshot
// taken before the edit restores page 1, and page 2 never changes.
TEST(SharedContent, SnapshotRestoreTouchesOnlyThePage) {
  Opened opened(SharedPages(2, Sharing::kStream));
  FPDF_PAGE page = opened.Page(0);
  FPDF_CONTENTSNAPSHOT before = FPDFPage_SaveContentSnapshot(page, 0);
  RemoveWord(page, nullptr, "WQXJ");
  FPDF_CONTENTSNAPSHOT after = FPDFPage_SaveContentSnapshot(page, 0);
  ASSERT_TRUE(FPDFPage_RestoreContentSnapshot(page, before));
  ASSERT_TRUE(FPDFPage_RestoreContentSnapshot(opened.Page(1), after));
  FPDF_ReleaseContentSnapshot(&before);
  FPDF_ReleaseContentSnapshot(&after);
  Readers readers(pagecontent::Save(opened.doc));
  EXPECT_TRUE(Has(readers.PageText(1), "WQXJ"));
  EXPECT_FALSE(Has(readers.PageText(2), "WQXJ")) << "the redo wrote page 2's own stream";
}

// Inline images, one on the page and one inside a form XObject (with a colour space the
// resources name), stay images of their size when the content around them is written again.
TEST(InlineImages, RegenerationKeepsEveryInlineImage) {
  const std::string inline_gray =
      "q 40 0 0 40 20 20 cm BI /W 2 /H 2 /CS /G /BPC 8 ID \x10\x80\xF0\x40 EI Q\n";
  const std::string inline_named =
      "q 30 0 0 30 100 20 cm BI /W 3 /H 2 /CS /Cal /BPC 8 /F /AHx ID 00FF80 FF0040 > EI Q\n";
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
                          "/Resources << ") +
                  kFont + " /ColorSpace << /Cal 6 0 R >> /XObject << /Fm 5 0 R >> >> >>");
  b.Stream(4, "", inline_gray + Text(20, 150, "Pixel QWPO words") + "q /Fm Do Q\n");
  b.Stream(5,
           std::string("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << ") + kFont +
               " /ColorSpace << /Cal 6 0 R >> >>",
           inline_named + Text(100, 100, "Formed LKJH words"));
  b.Object(6, "[/CalGray << /WhitePoint [0.9505 1 1.089] >>]");
  Opened opened(b.Build());
  FPDF_PAGE page = opened.Page(0);
  ASSERT_TRUE(page);
  RemoveWord(page, nullptr, "QWPO");
  FPDF_PAGEOBJECT form = nullptr;
  for (int i = 0; i < FPDFPage_CountObjects(page); ++i) {
    if (FPDFPageObj_GetType(FPDFPage_GetObject(page, i)) == FPDF_PAGEOBJ_FORM)
      form = FPDFPage_GetObject(page, i);
  }
  ASSERT_TRUE(form);
  RemoveWord(page, FPDFFormObj_GetHolder(form), "LKJH");
  AddText(opened.doc, page, "Page 1 of 1");
  // A second regeneration writes the images that the first one made XObjects.
  AddText(opened.doc, page, "Again", 40);

  Readers readers(pagecontent::Save(opened.doc));
  EXPECT_EQ(readers.Check(), 0);
  EXPECT_EQ(readers.RenderErrors(), "");
  const std::vector<std::string> images = readers.Images();
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(SizeOf(images[0]), "2x2") << images[0];
  EXPECT_EQ(SizeOf(images[1]), "3x2") << images[1];
  const std::string text = readers.PageText(1);
  EXPECT_FALSE(Has(text, "QWPO"));
  EXPECT_FALSE(Has(text, "LKJH"));
  EXPECT_TRUE(Has(text, "Page 1 of 1"));
}

// An array operand that begins in one content stream and ends in the next binds the two
// streams, inside a text object or outside any: removing a word from the first rewrites
// both, and no half operand stays behind.
TEST(SpanningOperands, ArrayCutByTheEndOfAStreamIsWrittenWhole) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"TJ array in a text object",
       "BT /F1 12 Tf 20 150 Td (Cut TYUI word) Tj ET\nBT /F1 12 Tf 20 120 Td [(Split ",
       "ACROSS) -250 (streams)] TJ ET\nBT /F1 12 Tf 20 90 Td (Last OPLK line) Tj ET\n"},
      {"dash array outside any span",
       "q BT /F1 12 Tf 20 150 Td (Cut TYUI word) Tj ET Q\n20 70 m 180 70 l S [3",
       " 2] 0 d 20 60 m 180 60 l S\nBT /F1 12 Tf 20 120 Td (Kept ACROSS) Tj ET\n"
       "BT /F1 12 Tf 20 90 Td (Last OPLK line) Tj ET\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pdf = pagecontent::PageWithStreams(
        {c.first, c.second}, std::string("/Resources << ") + kFont + " >>");
    Opened opened(pdf);
    FPDF_PAGE page = opened.Page(0);
    ASSERT_TRUE(page);
    // The word alone, then a footer into the last stream.
    for (bool footer : {false, true}) {
      SCOPED_TRACE(footer ? "with a footer" : "word removed");
      if (footer)
        AddText(opened.doc, page, "Page 1 of 1");
      else
        RemoveWord(page, nullptr, "TYUI");
      Readers readers(pagecontent::Save(opened.doc));
      EXPECT_EQ(readers.Check(), 0);
      EXPECT_EQ(readers.RenderErrors(), "");
      const std::string text = readers.PageText(1);
      EXPECT_FALSE(Has(text, "TYUI")) << text;
      EXPECT_TRUE(Has(text, "ACROSS")) << text;
      EXPECT_TRUE(Has(text, "OPLK")) << text;
      EXPECT_EQ(Has(text, "Page 1 of 1"), footer) << text;
    }
  }
}

// A page tree whose dictionaries have no /Type: the page's objects are there, a word can be
// taken out and a text added, as on any page.
TEST(PageTreeWithoutType, PagesAreEditable) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           std::string("<< /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << ") +
               kFont + " >> >>");
  b.Stream(4, "", Text(20, 150, "Untyped ERTY page") + Text(20, 120, "Other CVBN line"));
  const std::string original = b.Build();
  Opened opened(original);
  FPDF_PAGE page = opened.Page(0);
  ASSERT_TRUE(page);
  EXPECT_EQ(FPDFPage_CountObjects(page), 2);
  RemoveWord(page, nullptr, "ERTY");
  AddText(opened.doc, page, "Page 1 of 1");
  Readers readers(pagecontent::Save(opened.doc));
  // qpdf warns of the missing /Type in the original already; the edit adds nothing to it.
  auto warnings = [](const std::string& path) {
    const std::string report = testpdf::RunCapture({"qpdf", "--check", path});
    int count = 0;
    for (size_t at = report.find("WARNING"); at != std::string::npos;
         at = report.find("WARNING", at + 1))
      ++count;
    return count;
  };
  Readers before(original);
  EXPECT_EQ(warnings(readers.path), warnings(before.path));
  const std::string text = readers.PageText(1);
  EXPECT_FALSE(Has(text, "ERTY")) << text;
  EXPECT_TRUE(Has(text, "CVBN")) << text;
  EXPECT_TRUE(Has(text, "Page 1 of 1")) << text;
}
