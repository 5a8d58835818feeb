// Links between annotations: replies, group members, pop-ups with their parents, and the
// review and marked states recorded by Text annotations.

#include <gtest/gtest.h>

#include <string>

#include "core/fpdfapi/parser/cpdf_boolean.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_name.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_string.h"
#include "pdf/annot/fpdf_zu_annot_review.h"
#include "tests/pdf/annot/annot_test_util.h"

namespace {

using annottest::Dict;
using annottest::MemDoc;
using annottest::ReadText;

// Page 0: 5 a note, 6 a Text with IRT 5 and RT R, 7 a Text with IRT 5 and no RT but State
// and StateModel strings, 8 a highlight in the group of 5, 9 a Text whose IRT is a direct
// dictionary, 10 a Text with State and StateModel as names, 11 a Link, 12 a Popup of 5.
std::string LinkedAnnotations() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] "
           "/Annots [5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R] >>");
  b.Object(5, "<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /Popup 12 0 R >>");
  b.Object(6, "<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /IRT 5 0 R /RT /R >>");
  b.Object(7,
           "<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /IRT 5 0 R "
           "/State (Accepted) /StateModel (Review) >>");
  b.Object(8, "<< /Type /Annot /Subtype /Highlight /Rect [0 0 9 9] /IRT 5 0 R /RT /Group >>");
  b.Object(9,
           "<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /RT /R /State (None) /StateModel "
           "(Review) /IRT << /Type /Annot /Subtype /Text >> >>");
  b.Object(10,
           "<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /IRT 5 0 R /State /Accepted "
           "/StateModel /Review >>");
  b.Object(11, "<< /Type /Annot /Subtype /Link /Rect [0 0 9 9] >>");
  b.Object(12, "<< /Type /Annot /Subtype /Popup /Rect [0 0 9 9] /Parent 5 0 R /Open true >>");
  return b.Build();
}

class ReviewTest : public ::testing::Test {
 protected:
  ReviewTest() : doc_(LinkedAnnotations()) {}
  FPDF_ZU_ANNOTATION At(int index) { return FPDFDoc_GetPageAnnot(doc_.get(), 0, index); }
  FPDF_ZU_ANNOTATION note() { return At(0); }
  MemDoc doc_;
};

TEST_F(ReviewTest, RecognisesEachRelationOnlyAsStored) {
  struct Case {
    int index;
    bool reply, member, state;
  };
  const Case cases[] = {
      {0, false, false, false},  // the note itself
      {1, true, false, false},   // IRT and RT R
      {2, false, false, true},   // no RT: not a reply, but a state
      {3, false, true, false},   // RT Group
      {4, false, false, false},  // IRT is a direct dictionary
      {5, false, false, false},  // State and StateModel are names
      {6, false, false, false},  // a Link
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    FPDF_ZU_ANNOTATION a = At(c.index);
    EXPECT_EQ(!!FPDFAnnotDict_IsReply(a), c.reply);
    EXPECT_EQ(FPDFAnnotDict_GetReplyTarget(a), c.reply ? note() : nullptr);
    EXPECT_EQ(!!FPDFAnnotDict_IsGroupMember(a), c.member);
    EXPECT_EQ(FPDFAnnotDict_GetGroupLeader(a), c.member ? note() : nullptr);
    EXPECT_EQ(!!FPDFAnnotDict_IsReviewState(a), c.state);
    EXPECT_EQ(FPDFAnnotDict_GetReviewStateTarget(a), c.state ? note() : nullptr);
  }
  EXPECT_EQ(FPDFAnnotDict_GetReviewState(At(2)), FPDF_REVIEW_STATE_ACCEPTED);
  EXPECT_EQ(FPDFAnnotDict_GetReviewStateModel(At(2)), FPDF_REVIEW_STATE_MODEL_REVIEW);
  EXPECT_EQ(FPDFAnnotDict_GetReviewState(At(5)), -1);
  EXPECT_EQ(FPDFAnnotDict_GetReviewState(note()), -1);
}

TEST_F(ReviewTest, PopupAndParentLinks) {
  FPDF_ZU_ANNOTATION popup = At(7);
  EXPECT_TRUE(FPDFAnnotDict_HasPopup(note()));
  EXPECT_EQ(FPDFAnnotDict_GetPopup(note()), popup);
  EXPECT_TRUE(FPDFAnnotDict_HasPopupParent(popup));
  EXPECT_EQ(FPDFAnnotDict_GetPopupParent(popup), note());
  EXPECT_TRUE(FPDFAnnotDict_GetPopupOpen(popup));
  EXPECT_FALSE(FPDFAnnotDict_GetPopupOpen(note()));  // not a Popup
  EXPECT_FALSE(FPDFAnnotDict_HasPopupParent(note()));

  EXPECT_TRUE(FPDFAnnotDict_SetPopupOpen(popup, 0));
  EXPECT_TRUE(Dict(popup)->GetObjectFor("Open")->IsBoolean());
  EXPECT_FALSE(FPDFAnnotDict_GetPopupOpen(popup));
  Dict(popup)->SetNewFor<CPDF_Name>("Open", "true");
  EXPECT_FALSE(FPDFAnnotDict_GetPopupOpen(popup));  // a name is no boolean
  EXPECT_FALSE(FPDFAnnotDict_SetPopupOpen(note(), 1));

  // The popup must be a Popup, the parent a markup annotation.
  EXPECT_FALSE(FPDFAnnotDict_SetPopup(doc_.get(), note(), At(1)));
  EXPECT_FALSE(FPDFAnnotDict_SetPopupParent(doc_.get(), popup, At(6)));
  EXPECT_FALSE(FPDFAnnotDict_SetPopup(doc_.get(), At(6), popup));  // a Link has no popup
  EXPECT_FALSE(FPDFAnnotDict_SetPopup(nullptr, note(), popup));

  FPDF_ZU_ANNOTATION highlight = At(3);
  EXPECT_TRUE(FPDFAnnotDict_SetPopup(doc_.get(), highlight, popup));
  EXPECT_TRUE(ToReference(Dict(highlight)->GetObjectFor("Popup")));
  EXPECT_TRUE(FPDFAnnotDict_SetPopupParent(doc_.get(), popup, highlight));
  EXPECT_EQ(FPDFAnnotDict_GetPopupParent(popup), highlight);

  EXPECT_TRUE(FPDFAnnotDict_RemovePopup(note()));
  EXPECT_FALSE(FPDFAnnotDict_HasPopup(note()));
  EXPECT_EQ(FPDFDoc_GetPageAnnotIndex(doc_.get(), 0, popup), 7);  // stays on the page
  EXPECT_FALSE(FPDFAnnotDict_RemovePopup(At(6)));
}

TEST_F(ReviewTest, ReplyTargetAndStateTargetReplaceEachOther) {
  FPDF_ZU_ANNOTATION text = FPDFDoc_CreatePageAnnot(doc_.get(), 0, 1);
  ASSERT_TRUE(FPDFAnnotDict_SetReplyTarget(doc_.get(), text, note()));
  EXPECT_TRUE(FPDFAnnotDict_IsReply(text));
  EXPECT_EQ(Dict(text)->GetNameFor("RT"), "R");

  // A former reply becomes a state annotation and stops being a reply.
  ASSERT_TRUE(FPDFAnnotDict_SetReviewStateTarget(doc_.get(), text, note()));
  EXPECT_FALSE(Dict(text)->KeyExist("RT"));
  EXPECT_FALSE(FPDFAnnotDict_IsReply(text));
  EXPECT_FALSE(FPDFAnnotDict_IsReviewState(text));  // no State yet
  ASSERT_TRUE(FPDFAnnotDict_SetReviewState(text, FPDF_REVIEW_STATE_MARKED));
  EXPECT_TRUE(FPDFAnnotDict_IsReviewState(text));
  EXPECT_EQ(FPDFAnnotDict_GetReviewStateModel(text), FPDF_REVIEW_STATE_MODEL_MARKED);

  // Only markup annotations reply; only Text annotations carry states; targets must be
  // indirect objects.
  FPDF_ZU_ANNOTATION link = At(6);
  EXPECT_FALSE(FPDFAnnotDict_SetReplyTarget(doc_.get(), link, note()));
  EXPECT_FALSE(FPDFAnnotDict_SetReviewStateTarget(doc_.get(), At(3), note()));
  EXPECT_FALSE(FPDFAnnotDict_SetReviewState(At(3), FPDF_REVIEW_STATE_NONE));
  FPDF_ZU_ANNOTATION direct = reinterpret_cast<FPDF_ZU_ANNOTATION>(Dict(At(4))->GetDictFor("IRT"));
  EXPECT_FALSE(FPDFAnnotDict_SetReplyTarget(doc_.get(), text, direct));
  EXPECT_FALSE(FPDFAnnotDict_SetReplyTarget(nullptr, text, note()));
  EXPECT_FALSE(FPDFAnnotDict_SetReplyTarget(doc_.get(), text, nullptr));
}

TEST_F(ReviewTest, StateCodesBothWays) {
  FPDF_ZU_ANNOTATION text = FPDFDoc_CreatePageAnnot(doc_.get(), 0, 1);
  ASSERT_TRUE(FPDFAnnotDict_SetReviewStateTarget(doc_.get(), text, note()));
  const char* const states[] = {"Unmarked",  "Marked",    "None",     "Accepted", "Rejected",
                                "Completed", "Cancelled", "Deferred", "Future"};
  for (int code = 0; code <= 8; ++code) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(FPDFAnnotDict_SetReviewState(text, code));
    EXPECT_TRUE(Dict(text)->GetObjectFor("State")->IsString());
    EXPECT_TRUE(Dict(text)->GetObjectFor("StateModel")->IsString());
    EXPECT_EQ(FPDFAnnotDict_GetReviewState(text), code);
    EXPECT_EQ(FPDFAnnotDict_GetReviewStateModel(text), code <= 1 ? 0 : 1);
    const std::u16string text16 = ReadText([&](FPDF_WCHAR* b, unsigned long n) {
      return FPDFAnnotDict_GetReviewStateText(text, b, n);
    });
    EXPECT_EQ(std::string(text16.begin(), text16.end()), states[code]);
  }
  // Code 9 and others are refused and write nothing.
  EXPECT_FALSE(FPDFAnnotDict_SetReviewState(text, 9));
  EXPECT_FALSE(FPDFAnnotDict_SetReviewState(text, -1));
  EXPECT_EQ(FPDFAnnotDict_GetReviewState(text), 8);

  // Another State: 9 in the Review model, -1 in the Marked model; other models -1.
  Dict(text)->SetNewFor<CPDF_String>("State", "Pending", false);
  EXPECT_EQ(FPDFAnnotDict_GetReviewState(text), FPDF_REVIEW_STATE_OTHER);
  Dict(text)->SetNewFor<CPDF_String>("StateModel", "Marked", false);
  EXPECT_EQ(FPDFAnnotDict_GetReviewState(text), -1);
  Dict(text)->SetNewFor<CPDF_String>("State", "None", false);
  EXPECT_EQ(FPDFAnnotDict_GetReviewState(text), -1);  // None belongs to Review
  Dict(text)->SetNewFor<CPDF_String>("StateModel", "Other", false);
  EXPECT_EQ(FPDFAnnotDict_GetReviewStateModel(text), -1);
  EXPECT_EQ(FPDFAnnotDict_GetReviewState(text), -1);
}

TEST(ReviewNullTest, NullArgumentsFail) {
  EXPECT_FALSE(FPDFAnnotDict_IsReply(nullptr));
  EXPECT_FALSE(FPDFAnnotDict_GetReplyTarget(nullptr));
  EXPECT_FALSE(FPDFAnnotDict_IsGroupMember(nullptr));
  EXPECT_FALSE(FPDFAnnotDict_HasPopup(nullptr));
  EXPECT_FALSE(FPDFAnnotDict_GetPopupParent(nullptr));
  EXPECT_FALSE(FPDFAnnotDict_SetPopupOpen(nullptr, 1));
  EXPECT_FALSE(FPDFAnnotDict_RemovePopup(nullptr));
  EXPECT_FALSE(FPDFAnnotDict_IsReviewState(nullptr));
  EXPECT_EQ(FPDFAnnotDict_GetReviewState(nullptr), -1);
  EXPECT_EQ(FPDFAnnotDict_GetReviewStateModel(nullptr), -1);
  EXPECT_EQ(FPDFAnnotDict_GetReviewStateText(nullptr, nullptr, 0), 0u);
  EXPECT_FALSE(FPDFAnnotDict_SetReviewState(nullptr, 2));
  EXPECT_FALSE(FPDFAnnotDict_SetReviewStateTarget(nullptr, nullptr, nullptr));
}

}  // namespace
