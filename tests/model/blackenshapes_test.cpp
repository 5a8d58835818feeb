// Blackening text drawn in the less common ways of a page's content: with the ' and "
// operators, in a TJ array, in a text object that one content stream begins and the next
// ends, in a form XObject (also one inside another), in a Type3 font, and in marked content
// whose properties spell the word. The word goes from every byte of the saved file, its
// streams decoded; the text beside it stays.

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <vector>

#include "fpdf_text.h"
#include "model/zuenginelock.h"
#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"
#include "model/zupdfpagetext.h"
#include "model/zupdftextblackener.h"
#include "tests/model/model_test_util.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

using modeltest::ToQ;

// Helvetica is one of the standard 14 fonts, so the file needs neither widths nor an embedded font
// program.
const char kHelvetica[] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

// A Type3 font whose glyphs are filled squares, for the codes 32 to 126.
std::string type3Font() {
  // One width for each of the 95 codes from 32 to 126; the count has to agree with /FirstChar and
  // /LastChar below. With the font matrix's 0.001, a width of 600 is 7.2 points at size 12.
  std::string widths;
  for (int c = 32; c <= 126; ++c)
    widths += "600 ";
  // The one glyph procedure, /sq, is named as object 9, so a shape using this font has to add that
  // object itself.
  return "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 600 700] /FontMatrix [0.001 0 0 0.001 0 "
         "0] /CharProcs << /sq 9 0 R >> /Encoding << /Type /Encoding /Differences [32 " +
         [] {
           // /Differences gives the first name to code 32 and each further name to the next code,
           // so 95 names reach code 126.
           std::string names;
           for (int c = 32; c <= 126; ++c)
             names += "/sq ";
           return names;
         }() +
         "] >> /FirstChar 32 /LastChar 126 /Widths [" + widths + "] >>";
}

struct Shape {
  const char* name;
  // The page's content streams (objects 4, 5, ...), the page's resources and extra objects.
  std::vector<std::string> contents;
  // A whole dictionary with its << >>, written after /Resources as it stands.
  std::string resources;
  // Their numbers must stay clear of 1 to 3 and of the content streams counted from 4. A body that
  // starts with "stream:" becomes a stream, its dictionary entries and its data parted by a '|'.
  std::vector<std::pair<int, std::string>> objects;
};

// Makes a one-page file of a shape: catalog, page tree and page are objects 1 to 3, and the
// content streams follow from 4.
std::string build(const Shape& p_shape) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  // Two content streams give "4 0 R 5 0 R ", which a reader takes as one content in that order.
  std::string refs;
  for (size_t i = 0; i < p_shape.contents.size(); ++i)
    refs += std::to_string(4 + i) + " 0 R ";
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents [" + refs +
                  "] /Resources " + p_shape.resources + " >>");
  for (size_t i = 0; i < p_shape.contents.size(); ++i)
    b.Stream(static_cast<int>(4 + i), "", p_shape.contents[i]);
  for (const auto& object : p_shape.objects) {
    if (object.second.rfind("stream:", 0) == 0) {
      // The first '|' ends the dictionary entries, so they can't hold one themselves. 7 is the
      // length of "stream:"; for "stream:|600 0 ..." the split is at 7, the entries are empty and
      // the data starts at 8.
      const size_t split = object.second.find('|');
      b.Stream(object.first, object.second.substr(7, split - 7), object.second.substr(split + 1));
    } else {
      b.Object(object.first, object.second);
    }
  }
  return b.Build();
}

std::vector<Shape> shapes() {
  const std::string fonts = std::string("<< /Font << /F1 ") + kHelvetica + " >> >>";
  // Shared by both form shapes as object 10. Its box is as large as the page, so it clips nothing
  // of the line.
  const std::string form = "stream:/Type /XObject /Subtype /Form /BBox [0 0 300 200] /Resources " +
                           fonts + "|BT /F1 12 Tf 20 150 Td (open Hushword open) Tj ET";
  // The ' and " operators first move down by the leading, from 164 to 150, where the other shapes
  // draw directly. The TJ shapes cut the word into "Hu" and "shword"; -20 widens the gap by only
  // 0.24 points at size 12, too little to part the word.
  return {
      {"quote operator",
       {"BT /F1 12 Tf 14 TL 20 164 Td (line before) Tj (open Hushword open) ' ET"},
       fonts,
       {}},
      {"double quote operator",
       {"BT /F1 12 Tf 14 TL 20 164 Td (line before) Tj 0 0 (open Hushword open) \" ET"},
       fonts,
       {}},
      {"marked content with the word as its replacement text",
       {"BT /F1 12 Tf 20 150 Td (open ) Tj /Span << /ActualText (Hushword) /Alt (Hushword) /E "
        "(Hushword) >> BDC (Hushword) Tj EMC ( open) Tj ET"},
       fonts,
       {}},
      {"TJ array", {"BT /F1 12 Tf 20 150 Td [(open Hu) -20 (shword open)] TJ ET"}, fonts, {}},
      {"text object over two streams",
       {"BT /F1 12 Tf 20 150 Td", "(open Hushword open) Tj ET"},
       fonts,
       {}},
      {"TJ array over two streams",
       {"BT /F1 12 Tf 20 150 Td [(open Hu) -20", "(shword open)] TJ ET"},
       fonts,
       {}},
      {"form XObject", {"/X1 Do"}, "<< /XObject << /X1 10 0 R >> >>", {{10, form}}},
      {"form in a form",
       {"/X2 Do"},
       "<< /XObject << /X2 11 0 R >> >>",
       {{10, form},
        {11,
         "stream:/Type /XObject /Subtype /Form /BBox [0 0 300 200] /Resources << /XObject << /X1 "
         "10 0 R >> >>|/X1 Do"}}},
      {"Type3 font",
       {"BT /F3 12 Tf 20 150 Td (open Hushword open) Tj ET"},
       "<< /Font << /F3 8 0 R >> >>",
       {{8, type3Font()}, {9, "stream:|600 0 0 0 600 700 d1 0 0 600 700 re f"}}},
  };
}

class BlackenShapesTest : public ::testing::Test {
 protected:
  // Both files in it are written anew for each shape.
  testpdf::TempDir dir_;
};

TEST_F(BlackenShapesTest, TheBlackenedWordLeavesTheSavedFile) {
  for (const Shape& shape : shapes()) {
    SCOPED_TRACE(shape.name);
    const QString source = ToQ(dir_.File("shape.pdf"));
    ASSERT_TRUE(testpdf::WriteFile(source.toStdString(), build(shape)));
    // Without this, a word that never stood in the source would pass the checks below. "shword" is
    // looked for because the TJ shapes never spell the word in one string.
    ASSERT_NE(testpdf::ReadExpanded(source.toStdString()).find("shword"), std::string::npos);
    const QString saved = ToQ(dir_.File("saved.pdf"));
    {
      ZuPDFDocument document(source, QString());
      ASSERT_EQ(document.status(), ZuPDFDocument::Loaded);
      QSharedPointer<ZuPDFPage> page = document.page(0);
      ASSERT_TRUE(page);
      ZuPDFTextBlackenResult result;
      {
        // Held for the direct engine call and the blackening, and released before the save.
        const ZuEngineLock locker;
        ZuPDFPageText* text = page->pageText();
        // One QChar per engine character keeps a position in the string equal to the engine's
        // character index, which the selection takes.
        QString chars;
        for (int i = 0; i < text->charCount(); ++i)
          chars.append(QChar(FPDFText_GetUnicode(text->textPage(), i)));
        const int first = chars.indexOf(QLatin1String("Hushword"));
        ASSERT_GE(first, 0) << chars.toStdString();
        // The word has 8 letters, so first + 7 is the index of its last one.
        text->setSelection(first, first + 7, false);
        result = page->blackenSelection(false, false);
      }
      // A word drawn in two pieces still counts as one box.
      EXPECT_EQ(result.boxCount, 1);
      ASSERT_EQ(document.save(saved, 0, nullptr, true, false, 0), ZuPDFDocument::SaveResult::Saved);
    }
    const std::string expanded = testpdf::ReadExpanded(saved.toStdString());
    // An empty text would pass both searches for the word's absence.
    ASSERT_FALSE(expanded.empty());
    EXPECT_EQ(expanded.find("Hush"), std::string::npos);
    EXPECT_EQ(expanded.find("shword"), std::string::npos);
    // The words beside it stay, as a reader finds them.
    EXPECT_NE(testpdf::RunCapture({"pdftotext", saved.toStdString(), "-"}).find("open"),
              std::string::npos);
  }
}

}  // namespace
