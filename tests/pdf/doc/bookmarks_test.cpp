// Outline editing: building, moving, deleting with a way back and restoring items with their
// subtrees, "Count" upkeep, item data and targets, and damaged outlines whose links loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_number.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "fpdf_doc.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_action.h"
#include "pdf/doc/fpdf_zu_bookmark.h"
#include "tests/pdf/common/numbered_pages.h"
#include "tests/pdf/common/qpdf_check.h"
#include "tests/pdf/common/saved_pdf.h"
#include "tests/pdf/common/test_pdf.h"
#include "tests/pdf/doc/utf16_text.h"

namespace {

using testpdf::Utf8;

CPDF_Dictionary* Dict(FPDF_BOOKMARK item) {
  return CPDFDictionaryFromFPDFBookmark(item);
}

std::u16string Title(FPDF_BOOKMARK item) {
  const unsigned long size = FPDFBookmark_GetTitle(item, nullptr, 0);
  std::u16string text(size / 2, u'\0');
  FPDFBookmark_GetTitle(item, &text[0], size);
  if (!text.empty())
    text.pop_back();
  return text;
}

FPDF_BOOKMARK Create(FPDF_DOCUMENT doc,
                     const std::u16string& title,
                     FPDF_BOOKMARK parent = nullptr,
                     FPDF_BOOKMARK sibling = nullptr,
                     int after = 1) {
  return FPDFBookmark_Create(doc, reinterpret_cast<FPDF_WIDESTRING>(title.data()), title.size() * 2,
                             parent, sibling, after);
}

// One line per item, depth first, every item once: title, the raw "Count", open state,
// colour, flags and target. Items met again (a damaged file) are written as "(again)".
std::string Dump(FPDF_DOCUMENT doc) {
  std::ostringstream out;
  std::set<FPDF_BOOKMARK> seen;
  std::vector<std::pair<FPDF_BOOKMARK, int>> stack;
  auto push_children = [&](FPDF_BOOKMARK parent, int depth) {
    std::vector<FPDF_BOOKMARK> kids;
    std::set<FPDF_BOOKMARK> local;
    for (FPDF_BOOKMARK c = FPDFBookmark_GetFirstChild(doc, parent); c && local.insert(c).second;
         c = FPDFBookmark_GetNextSibling(doc, c)) {
      kids.push_back(c);
    }
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      stack.push_back({*it, depth});
  };
  push_children(nullptr, 0);
  while (!stack.empty()) {
    auto [item, depth] = stack.back();
    stack.pop_back();
    out << std::string(depth * 2, ' ');
    if (!seen.insert(item).second) {
      out << "(again)\n";
      continue;
    }
    float r = -1, g = -1, b = -1;
    FPDFBookmark_GetColor(item, &r, &g, &b);
    out << Utf8(Title(item)) << " count=";
    const CPDF_Dictionary* d = Dict(item);
    out << (d->KeyExist("Count") ? std::to_string(d->GetIntegerFor("Count")) : "-");
    out << (FPDFBookmark_IsOpen(item) ? " open" : " closed") << " rgb=" << r << "," << g << "," << b
        << " flags=" << FPDFBookmark_GetFlags(item)
        << " target=" << FPDFBookmark_GetTargetType(item);
    if (FPDF_DEST dest = FPDFBookmark_GetDest(doc, item)) {
      unsigned long n = 0;
      float v[4];
      int has[4];
      out << " page=" << FPDFDest_GetDestPageIndex(doc, dest)
          << " view=" << FPDFDest_GetView(dest, &n, v, has);
      for (unsigned long i = 0; i < n; ++i)
        out << (has[i] ? " " + std::to_string(static_cast<int>(v[i])) : std::string(" null"));
    }
    const unsigned long named = FPDFBookmark_GetNamedDest(item, nullptr, 0);
    if (named) {
      std::u16string text(named / 2, u'\0');
      FPDFBookmark_GetNamedDest(item, &text[0], named);
      text.pop_back();
      out << " named=" << Utf8(text);
    }
    out << "\n";
    push_children(item, depth + 1);
  }
  const CPDF_Dictionary* root =
      CPDFDocumentFromFPDFDocument(doc)->GetRoot()->GetDictFor("Outlines");
  out << "root count=" << (root ? root->GetIntegerFor("Count") : -1) << "\n";
  return out.str();
}

class BookmarksTest : public ::testing::Test {
 protected:
  void Open(const std::string& pdf) {
    pdf_ = pdf;
    doc_ = FPDF_LoadMemDocument64(pdf_.data(), pdf_.size(), nullptr);
    ASSERT_TRUE(doc_);
  }
  void Reopen() {
    saved_ = testpdf::SaveToString(doc_);
    ASSERT_FALSE(saved_.empty());
    FPDF_CloseDocument(doc_);
    doc_ = FPDF_LoadMemDocument64(saved_.data(), saved_.size(), nullptr);
    ASSERT_TRUE(doc_);
  }
  void TearDown() override {
    if (doc_)
      FPDF_CloseDocument(doc_);
  }
  CPDF_Document* Store() { return CPDFDocumentFromFPDFDocument(doc_); }
  FPDF_BOOKMARK Top(int i) {
    FPDF_BOOKMARK b = FPDFBookmark_GetFirstChild(doc_, nullptr);
    while (b && i-- > 0)
      b = FPDFBookmark_GetNextSibling(doc_, b);
    return b;
  }

  std::string pdf_;
  std::string saved_;
  FPDF_DOCUMENT doc_ = nullptr;
};

TEST_F(BookmarksTest, ThreeLevelTreeSurvivesMoveDeleteRestoreAndReopen) {
  Open(testpdf::NumberedPages(3));
  FPDF_BOOKMARK intro = Create(doc_, u"Введение");
  FPDF_BOOKMARK part = Create(doc_, u"第二部 Teil");
  FPDF_BOOKMARK appendix = Create(doc_, u"Παράρτημα");
  FPDF_BOOKMARK branch = Create(doc_, u"Ветка", intro);
  FPDF_BOOKMARK leaf1 = Create(doc_, u"葉 1", branch);
  Create(doc_, u"葉 2", branch);
  FPDF_BOOKMARK after = Create(doc_, u"Après", intro);
  Create(doc_, u"Endnote", part);
  ASSERT_TRUE(intro && part && appendix && branch && leaf1 && after);
  EXPECT_EQ(FPDFBookmark_GetParent(doc_, leaf1), branch);
  EXPECT_EQ(FPDFBookmark_GetParent(doc_, branch), intro);
  EXPECT_EQ(FPDFBookmark_GetParent(doc_, intro), nullptr);

  FPDFBookmark_SetColor(intro, 1, 0, 0);
  FPDFBookmark_SetFlags(intro, 2);
  FPDFBookmark_SetColor(branch, 0, 0.5f, 1);
  FPDFBookmark_SetFlags(branch, 3);
  const int has[4] = {1, 0, 1, 1};
  const float values[4] = {10, 20, 300, 400};
  ASSERT_TRUE(FPDFBookmark_SetDest(doc_, leaf1, 2, PDFDEST_VIEW_FITR, 4, has, values));
  ASSERT_TRUE(FPDFBookmark_SetDest(doc_, branch, 1, PDFDEST_VIEW_XYZ, 3, has, values));
  ASSERT_TRUE(FPDFBookmark_SetNamedDest(part, "kapitel-ü", strlen("kapitel-ü")));
  ASSERT_TRUE(FPDFBookmark_SetNewAction(appendix));
  ASSERT_TRUE(FPDFAction_SetURI(FPDFBookmark_GetAction(appendix), "https://example.org/a", 21));
  // Closing the branch hides its two children from its open parent.
  FPDFBookmark_SetOpen(doc_, branch, 0);

  const std::string expected =
      "Введение count=2 open rgb=1,0,0 flags=2 target=0\n"
      "  Ветка count=-2 closed rgb=0,0.5,1 flags=3 target=1 page=1 view=1 10 null 300\n"
      "    葉 1 count=- open rgb=0,0,0 flags=0 target=1 page=2 view=5 10 null 300 400\n"
      "    葉 2 count=- open rgb=0,0,0 flags=0 target=0\n"
      "  Après count=- open rgb=0,0,0 flags=0 target=0\n"
      "第二部 Teil count=1 open rgb=0,0,0 flags=0 target=2 named=kapitel-ü\n"
      "  Endnote count=- open rgb=0,0,0 flags=0 target=0\n"
      "Παράρτημα count=- open rgb=0,0,0 flags=0 target=3\n"
      "root count=3\n";
  ASSERT_EQ(Dump(doc_), expected);

  // A branch moved under another parent and back: the same tree.
  ASSERT_TRUE(FPDFBookmark_Move(doc_, branch, part, nullptr, 0));
  EXPECT_EQ(FPDFBookmark_GetParent(doc_, branch), part);
  EXPECT_NE(Dump(doc_), expected);
  ASSERT_TRUE(FPDFBookmark_Move(doc_, branch, intro, after, 0));
  // Only the direct parents are recomputed: the part's count follows its children again.
  EXPECT_EQ(Dump(doc_), expected);

  // Deleted with a way back, the whole branch goes and comes back with its subtree.
  FPDF_REMOVEDOBJECT removed = nullptr;
  ASSERT_TRUE(FPDFBookmark_DeleteRestorable(doc_, branch, &removed));
  ASSERT_TRUE(removed);
  EXPECT_EQ(FPDFBookmark_GetRemovedObjectSize(removed), 12);
  EXPECT_EQ(FPDFBookmark_GetFirstChild(doc_, intro), after);
  EXPECT_EQ(Dict(intro)->GetIntegerFor("Count"), 1);
  EXPECT_EQ(FPDFBookmark_Restore(doc_, intro, after, 0, &removed), branch);
  EXPECT_EQ(removed, nullptr);
  EXPECT_EQ(Dump(doc_), expected);

  Reopen();
  EXPECT_EQ(Dump(doc_), expected);
  EXPECT_EQ(testpdf::QpdfCheck(saved_), 0);
}

TEST_F(BookmarksTest, FirstItemMakesTheOutlineRoot) {
  Open(testpdf::NumberedPages(1));
  FPDF_BOOKMARK item = Create(doc_, u"Only");
  ASSERT_TRUE(item);
  CPDF_Dictionary* catalog = Store()->GetRoot();
  ASSERT_TRUE(catalog->GetObjectFor("Outlines")->IsReference());
  CPDF_Dictionary* root = catalog->GetDictFor("Outlines");
  EXPECT_EQ(root->GetNameFor("Type"), "Outlines");
  EXPECT_EQ(root->GetDictFor("First"), Dict(item));
  EXPECT_EQ(root->GetDictFor("Last"), Dict(item));
  EXPECT_EQ(root->GetIntegerFor("Count"), 1);
  std::vector<ByteString> keys = Dict(item)->GetKeys();
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<ByteString>{"Parent", "Title"}));
  EXPECT_EQ(Dict(item)->GetDictFor("Parent"), root);
  EXPECT_EQ(testpdf::QpdfCheck(testpdf::SaveToString(doc_)), 0);
}

TEST_F(BookmarksTest, RefusedPlacesChangeNothing) {
  Open(testpdf::NumberedPages(1));
  FPDF_BOOKMARK a = Create(doc_, u"A");
  FPDF_BOOKMARK b = Create(doc_, u"B");
  FPDF_BOOKMARK a1 = Create(doc_, u"A1", a);
  FPDF_BOOKMARK a11 = Create(doc_, u"A11", a1);
  const std::string before = Dump(doc_);
  const uint32_t last = Store()->GetLastObjNum();

  // A sibling of another parent: no item, and no object left behind.
  EXPECT_EQ(Create(doc_, u"X", b, a1, 1), nullptr);
  EXPECT_EQ(Store()->GetIndirectObject(last + 1), nullptr);
  EXPECT_EQ(Create(doc_, u"", nullptr, nullptr, 1), nullptr);
  EXPECT_EQ(FPDFBookmark_Create(doc_, nullptr, 2, nullptr, nullptr, 1), nullptr);
  // Under itself, under a descendant, beside itself, beside a child of another parent.
  EXPECT_FALSE(FPDFBookmark_Move(doc_, a, a, nullptr, 1));
  EXPECT_FALSE(FPDFBookmark_Move(doc_, a, a11, nullptr, 1));
  EXPECT_FALSE(FPDFBookmark_Move(doc_, a, nullptr, a, 1));
  EXPECT_FALSE(FPDFBookmark_Move(doc_, b, nullptr, a1, 1));
  EXPECT_EQ(Dump(doc_), before);

  // A removed item is outside the tree: it can neither move nor be deleted again.
  FPDF_REMOVEDOBJECT removed = nullptr;
  ASSERT_TRUE(FPDFBookmark_DeleteRestorable(doc_, b, &removed));
  EXPECT_FALSE(FPDFBookmark_Move(doc_, b, a, nullptr, 1));
  EXPECT_FALSE(FPDFBookmark_Delete(doc_, b));
  FPDF_REMOVEDOBJECT none = nullptr;
  EXPECT_EQ(FPDFBookmark_Restore(doc_, nullptr, nullptr, 1, &none), nullptr);
  EXPECT_EQ(FPDFBookmark_Restore(doc_, nullptr, nullptr, 1, nullptr), nullptr);
  EXPECT_EQ(FPDFBookmark_GetRemovedObjectSize(nullptr), 0);
  EXPECT_TRUE(FPDF_ReleaseRemovedObject(&removed));
  EXPECT_EQ(Store()->GetIndirectObject(Dict(a)->GetObjNum()), Dict(a));
}

TEST_F(BookmarksTest, CountsFollowDeletionAndOpenState) {
  Open(testpdf::NumberedPages(1));
  FPDF_BOOKMARK top = Create(doc_, u"Top");
  FPDF_BOOKMARK closed = Create(doc_, u"Closed");
  FPDF_BOOKMARK only = Create(doc_, u"Only", top);
  FPDF_BOOKMARK hidden = Create(doc_, u"Hidden", closed);
  Create(doc_, u"Hidden 3", hidden);
  Create(doc_, u"Hidden 2", closed);
  FPDFBookmark_SetOpen(doc_, hidden, 1);  // already open: nothing happens
  EXPECT_EQ(Dict(closed)->GetIntegerFor("Count"), 3);
  FPDFBookmark_SetOpen(doc_, closed, 0);
  EXPECT_EQ(Dict(closed)->GetIntegerFor("Count"), -3);
  EXPECT_FALSE(FPDFBookmark_IsOpen(closed));
  // The root counts Top, Only and Closed; the closed item's three descendants are hidden.
  CPDF_Dictionary* root = Store()->GetRoot()->GetDictFor("Outlines");
  EXPECT_EQ(root->GetIntegerFor("Count"), 3);

  // Deleting the only child of an open item leaves it without First and Last, Count 0.
  const uint32_t only_number = Dict(only)->GetObjNum();
  ASSERT_TRUE(FPDFBookmark_Delete(doc_, only));
  EXPECT_FALSE(Dict(top)->KeyExist("First"));
  EXPECT_FALSE(Dict(top)->KeyExist("Last"));
  EXPECT_EQ(Dict(top)->GetIntegerFor("Count"), 0);
  EXPECT_TRUE(FPDFBookmark_IsOpen(top));
  EXPECT_TRUE(Store()->IsDeletedObjNum(only_number));
  EXPECT_EQ(Store()->GetOrParseIndirectObject(only_number), nullptr);

  // A closed item that loses its children reads as open.
  FPDF_BOOKMARK second = FPDFBookmark_GetNextSibling(doc_, hidden);
  ASSERT_TRUE(FPDFBookmark_Delete(doc_, hidden));
  EXPECT_EQ(Dict(closed)->GetIntegerFor("Count"), -1);
  ASSERT_TRUE(FPDFBookmark_Delete(doc_, second));
  EXPECT_EQ(Dict(closed)->GetIntegerFor("Count"), 0);
  EXPECT_TRUE(FPDFBookmark_IsOpen(closed));

  // Closing an item without Count changes only its parent's recomputation.
  FPDFBookmark_SetOpen(doc_, top, 0);
  Dict(top)->RemoveFor("Count");
  FPDFBookmark_SetOpen(doc_, top, 0);
  EXPECT_FALSE(Dict(top)->KeyExist("Count"));
  EXPECT_TRUE(FPDFBookmark_IsOpen(nullptr));
}

TEST_F(BookmarksTest, ItemDataAndTargets) {
  Open(testpdf::NumberedPages(2));
  FPDF_BOOKMARK item = Create(doc_, u"Item");
  CPDF_Dictionary* d = Dict(item);

  FPDFBookmark_SetFlags(item, 7);
  EXPECT_EQ(d->GetIntegerFor("F"), 3);
  d->SetNewFor<CPDF_Number>("F", 12);
  EXPECT_EQ(FPDFBookmark_GetFlags(item), 12);
  float r = 5, g = 5, b = 5;
  EXPECT_TRUE(FPDFBookmark_GetColor(item, &r, &g, &b));
  EXPECT_EQ(r + g + b, 0);
  EXPECT_FALSE(FPDFBookmark_GetColor(item, &r, nullptr, &b));
  FPDFBookmark_SetColor(item, 2, -1, 0.25f);  // no range check
  EXPECT_TRUE(FPDFBookmark_GetColor(item, &r, &g, &b));
  EXPECT_EQ(r, 2);
  EXPECT_EQ(g, -1);
  EXPECT_EQ(b, 0.25f);
  FPDFBookmark_SetTitle(item, nullptr, 0);
  EXPECT_EQ(Title(item), u"");
  const std::u16string title = u"Ü\u0001x";
  FPDFBookmark_SetTitle(item, reinterpret_cast<FPDF_WIDESTRING>(title.data()), 6);
  EXPECT_EQ(Title(item), u"Ü x");  // control characters read as spaces

  // "Dest" wins over "A"; a new action takes the place of both.
  const int has[1] = {0};
  const float values[1] = {0};
  ASSERT_TRUE(FPDFBookmark_SetNewAction(item));
  EXPECT_EQ(FPDFBookmark_GetTargetType(item), FPDF_TARGET_ACTION);
  d->SetNewFor<CPDF_Name>("Dest", "elsewhere");
  EXPECT_EQ(FPDFBookmark_GetTargetType(item), FPDF_TARGET_NAMEDDEST);
  ASSERT_TRUE(FPDFBookmark_SetNewAction(item));
  EXPECT_FALSE(d->KeyExist("Dest"));
  EXPECT_EQ(d->GetDictFor("A")->GetNameFor("Type"), "Action");
  EXPECT_EQ(d->GetDictFor("A")->size(), 1u);

  // A failed destination leaves the target as it was.
  EXPECT_FALSE(FPDFBookmark_SetDest(doc_, item, 0, PDFDEST_VIEW_XYZ, 2, has, values));
  EXPECT_FALSE(FPDFBookmark_SetDest(doc_, item, -1, PDFDEST_VIEW_FIT, 0, has, values));
  EXPECT_EQ(FPDFBookmark_GetTargetType(item), FPDF_TARGET_ACTION);
  ASSERT_TRUE(FPDFBookmark_SetDest(doc_, item, 1, PDFDEST_VIEW_FITH, 1, has, values));
  EXPECT_EQ(FPDFBookmark_GetTargetType(item), FPDF_TARGET_DEST);
  EXPECT_FALSE(d->KeyExist("A"));
  const CPDF_Array* dest = d->GetArrayFor("Dest");
  ASSERT_EQ(dest->size(), 3u);
  EXPECT_TRUE(dest->GetObjectAt(0)->IsReference());
  EXPECT_TRUE(dest->GetObjectAt(2)->IsNull());
  EXPECT_EQ(FPDFBookmark_GetNamedDest(item, nullptr, 0), 0u);

  // Switching an action off keeps it alive under the backup key until it is dropped.
  ASSERT_TRUE(FPDFBookmark_ClearTarget(item));
  EXPECT_EQ(FPDFBookmark_GetTargetType(item), FPDF_TARGET_NONE);
  EXPECT_TRUE(FPDFBookmark_DisableAction(item));
  EXPECT_FALSE(d->KeyExist("ZU_PDF_BKP_A"));
  ASSERT_TRUE(FPDFBookmark_SetNewAction(item));
  FPDF_ACTION old_action = FPDFBookmark_GetAction(item);
  ASSERT_TRUE(FPDFAction_SetNamed(old_action, "NextPage", 8));
  ASSERT_TRUE(FPDFBookmark_DisableAction(item));
  EXPECT_FALSE(d->KeyExist("A"));
  EXPECT_EQ(d->GetDictFor("ZU_PDF_BKP_A"), CPDFDictionaryFromFPDFAction(old_action));
  ASSERT_TRUE(FPDFBookmark_SetNewAction(item));
  ASSERT_TRUE(FPDFAction_CopyFrom(FPDFBookmark_GetAction(item), old_action));
  ASSERT_TRUE(FPDFBookmark_DropActionBackup(item));
  EXPECT_FALSE(d->KeyExist("ZU_PDF_BKP_A"));
  EXPECT_EQ(FPDFAction_GetType(FPDFBookmark_GetAction(item)), PDFACTION_NAMED);

  // Handles that are no dictionary are refused.
  CPDF_Array* not_item = d->SetNewFor<CPDF_Array>("Junk");
  FPDF_BOOKMARK wrong = reinterpret_cast<FPDF_BOOKMARK>(not_item);
  EXPECT_FALSE(FPDFBookmark_ClearTarget(wrong));
  EXPECT_EQ(Create(doc_, u"X", wrong), nullptr);
}

// Items whose "Next" leads back (A -> B -> C -> A) and an item whose "First" is its own
// parent: every walk ends, each item is counted once, edits still work and the saved file
// is sound.
TEST_F(BookmarksTest, LoopingOutlineIsReadInBoundedTime) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 10 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  b.Object(10, "<< /Type /Outlines /First 11 0 R /Last 13 0 R /Count 3 >>");
  b.Object(11, "<< /Title (A) /Parent 10 0 R /Next 12 0 R /First 14 0 R /Last 14 0 R /Count 1 >>");
  b.Object(12, "<< /Title (B) /Parent 10 0 R /Prev 11 0 R /Next 13 0 R >>");
  b.Object(13, "<< /Title (C) /Parent 10 0 R /Prev 12 0 R /Next 11 0 R >>");
  b.Object(14, "<< /Title (A1) /Parent 11 0 R /First 11 0 R /Last 11 0 R /Count 1 >>");
  Open(b.Build());

  // The visible items are A, A1 (open child of A), B and C; A1's child A is A itself.
  FPDF_BOOKMARK a = Top(0);
  FPDF_BOOKMARK a1 = FPDFBookmark_GetFirstChild(doc_, a);
  FPDFBookmark_SetOpen(doc_, a, 0);
  FPDFBookmark_SetOpen(doc_, a, 1);
  CPDF_Dictionary* root = Store()->GetRoot()->GetDictFor("Outlines");
  EXPECT_EQ(root->GetIntegerFor("Count"), 4);
  EXPECT_EQ(Dict(a)->GetIntegerFor("Count"), 1);
  EXPECT_FALSE(FPDFBookmark_Move(doc_, a, a1, nullptr, 1));

  // New items join the looping list, and the loop's last item can be removed.
  FPDF_BOOKMARK added = Create(doc_, u"D");
  ASSERT_TRUE(added);
  EXPECT_EQ(root->GetIntegerFor("Count"), 5);
  ASSERT_TRUE(FPDFBookmark_Delete(doc_, Top(2)));
  const std::string dump = Dump(doc_);
  EXPECT_NE(dump.find("B count=-"), std::string::npos) << dump;
  const std::string saved = testpdf::SaveToString(doc_);
  EXPECT_EQ(testpdf::QpdfCheck(saved), 0);
}

}  // namespace
