// The annotation helper: every kind created through the model, saved, reopened and found
// again by its id; states, replies and pop-ups; removal with dependents; the hit test.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fpdf_edit.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdates.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdfpage.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"
#include "pdf/annot/fpdf_zu_annot_review.h"
#include "tests/model/model_test_util.h"
#include "tests/pdf/common/saved_pdf.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

using H = ZuPDFAnnotationHelper;
using modeltest::ToQ;

// The date has whole seconds and a fixed offset of 3600 seconds, so it doesn't depend on the time
// zone of the machine. PDF dates keep seconds but no milliseconds, so a part below one second here
// would make the comparison after reopening fail.
const QDateTime kDate(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::OffsetFromUTC, 3600);
// The ë makes the author a non-ASCII string, so each comparison with it also tests the text
// encoding in the annotation and in the saved file.
const QString kAuthor = QString::fromUtf8("Zoë Reviewer");

// Reads the string in two calls: the first gets the size in bytes, the second fills the buffer.
// The buffer has one zeroed unit more than asked for, because fromUtf16 without a length reads up
// to a zero; an absent value (size 0) then gives an empty string.
QString Nm(FPDF_ZU_ANNOTATION annot) {
  const unsigned long needed = FPDFAnnotDict_GetStringValue(annot, "NM", nullptr, 0);
  std::vector<FPDF_WCHAR> buf(needed / 2 + 1);
  FPDFAnnotDict_GetStringValue(annot, "NM", buf.data(), needed);
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(buf.data())).chopped(0);
}

// The content of the normal appearance stream, empty without one.
std::string NormalAP(FPDF_ZU_ANNOTATION annot) {
  const unsigned long needed =
      FPDFAnnotDict_GetAP(annot, FPDF_ANNOT_APPEARANCEMODE_NORMAL, nullptr, 0);
  // The size is in bytes, so less than 2 is not even room for the terminator. Without this return,
  // the end() - 1 below would step before the start of an empty buffer.
  if (needed < 2)
    return std::string();
  std::vector<FPDF_WCHAR> buf(needed / 2);
  FPDFAnnotDict_GetAP(annot, FPDF_ANNOT_APPEARANCEMODE_NORMAL, buf.data(), needed);
  // Drops the terminator and narrows each 16-bit unit to a char. That is enough for the ASCII
  // operators and numbers searched for in the tests, not for general text.
  return std::string(buf.begin(), buf.end() - 1);
}

// Takes left, bottom, right, top and gives the corners as upper left, upper right, lower left,
// lower right. Quad(10, 40, 90, 60) becomes (10,60) (90,60) (10,40) (90,40). Mind the different
// order of FS_RECTF, where the top comes second: the same area there is {10, 60, 90, 40}.
FS_QUADPOINTSF Quad(float l, float b, float r, float t) {
  return FS_QUADPOINTSF{l, t, r, t, l, b, r, b};
}

// The fixture gives each test its own empty document with one page, 400 wide and 500 high. Tests
// rely on that: counts start at 0, page index 0 is the valid one, and the pop-up test works with
// the width of 400.
class AnnotationHelperTest : public ::testing::Test {
 protected:
  AnnotationHelperTest() : doc_(std::make_unique<ZuPDFDocument>("t", 400.0, 500.0, 1)) {}
  FPDF_DOCUMENT doc() const { return doc_->handle(); }
  int count() const { return FPDFDoc_GetPageAnnotCount(doc(), 0); }
  // Adds a yellow note with a new UUID on each call. It gets no numeric id here; a test that looks
  // annotations up by id has to assign one first.
  FPDF_ZU_ANNOTATION note(const QPointF& p = QPointF(50, 400)) {
    return H::createNote(doc(), 0, QUuid::createUuid(), kAuthor, kDate, p, QColor(255, 255, 0), 2);
  }
  // Saves and opens the result through the model.
  std::unique_ptr<ZuPDFDocument> saveAndReopen() {
    // The file name is fixed, so a second call in one test would write over the file of the first
    // document. The checks are EXPECT, not ASSERT, because ASSERT can't be used in a function that
    // returns a value.
    const std::string path = dir_.File("saved.pdf");
    EXPECT_TRUE(testpdf::WriteFile(path, testpdf::SaveToString(doc())));
    auto reopened = std::make_unique<ZuPDFDocument>(ToQ(path), QString());
    EXPECT_EQ(reopened->status(), ZuPDFDocument::Loaded);
    return reopened;
  }
  // Declared before doc_, so it is destroyed after it. A reopened document is a local of the test
  // body and goes earlier still, so the directory outlives the documents opened from it.
  testpdf::TempDir dir_;
  std::unique_ptr<ZuPDFDocument> doc_;
};

// One row of the table in the next test. create runs on the new document, check on the annotation
// found again in the reopened one, so check must not use handles or state from creation.
struct Kind {
  const char* name;
  int subtype;
  // An empty subject means that the subject is not compared, not that it has to be empty.
  QString subject;
  bool appearance;  // the layer draws a generated appearance for it
  std::function<FPDF_ZU_ANNOTATION(FPDF_DOCUMENT, const QUuid&)> create;
  // Returns void so that ASSERT can be used in it. A failed ASSERT leaves just this function; the
  // test goes on with the steps after the call.
  std::function<void(FPDF_ZU_ANNOTATION)> check;
};

// Works in two passes: the first creates each kind and notes its id and UUID, the second finds it
// by that id in the saved file, checks it, then edits and redraws it.
TEST_F(AnnotationHelperTest, EveryKindSurvivesSavingAndIsFoundByItsId) {
  // Target of the response, the review state and the marked state. The lambdas capture it by
  // reference, so it has to exist before their create functions run.
  FPDF_ZU_ANNOTATION parent = note(QPointF(300, 480));
  ASSERT_TRUE(parent);
  const QColor blue(0, 0, 255, 200);
  const std::vector<Kind> kinds = {
      {"ink", 15, "Ink pen", true,
       [&](FPDF_DOCUMENT d, const QUuid& u) {
         FPDF_ZU_ANNOTATION a = H::createInk(d, 0, u, kAuthor, kDate, blue, 2);
         const FS_POINTF stroke[] = {{10, 20}, {30, 5}, {60, 40}};
         EXPECT_EQ(FPDFAnnotDict_AddInkStroke(a, stroke, 3), 0);
         // Comes after the stroke is added, since the rectangle is worked out from the points
         // already in the annotation.
         FPDFAnnotDict_UpdateInkRect(a);
         return a;
       },
       [](FPDF_ZU_ANNOTATION a) {
         ASSERT_EQ(FPDFAnnotDict_GetInkStrokeCount(a), 1);
         // ASSERT, because the reader below gets no buffer length: with more than 3 points it
         // could write past the array p.
         ASSERT_EQ(FPDFAnnotDict_GetInkStrokePointCount(a, 0), 3);
         FS_POINTF p[3];
         ASSERT_TRUE(FPDFAnnotDict_GetInkStrokePoints(a, 0, p));
         EXPECT_EQ(p[1].x, 30);
         EXPECT_EQ(p[1].y, 5);
         EXPECT_FLOAT_EQ(FPDFAnnotDict_GetBorderWidth(a), 2);
       }},
      {"line", 4, "Line", true,
       [&](FPDF_DOCUMENT d, const QUuid& u) {
         return H::createLine(d, 0, u, kAuthor, kDate, {10, 10}, {100, 50}, blue, 3,
                              QColor(255, 0, 0), {4, 2}, FPDF_ZU_LINEENDING_NONE,
                              FPDF_ZU_LINEENDING_OPENARROW);
       },
       [](FPDF_ZU_ANNOTATION a) {
         FS_POINTF s, e;
         ASSERT_TRUE(FPDFAnnotDict_GetLine(a, &s, &e));
         EXPECT_EQ(e.x, 100);
         int start = -1, end = -1;
         FPDFAnnotDict_GetLineEndings(a, &start, &end);
         EXPECT_EQ(end, FPDF_ZU_LINEENDING_OPENARROW);
         EXPECT_TRUE(FPDFAnnotDict_IsBorderDashed(a));
         FS_RECTF r;
         FPDFAnnotDict_GetRect(a, &r);
         // The rectangle has to be wider than the end points at x 10 and 100, because a stroke of
         // width 3 and the arrowhead reach beyond them.
         EXPECT_LT(r.left, 10);
         EXPECT_GT(r.right, 100);
       }},
      {"polygon", 7, "Polygon", true,
       [&](FPDF_DOCUMENT d, const QUuid& u) {
         // The flag true makes a polygon, false a polyline. The annotation starts without
         // vertices; they are appended afterwards, in drawing order.
         FPDF_ZU_ANNOTATION a = H::createPolygonOrPolyline(d, 0, u, kAuthor, kDate, true, blue, 1,
                                                           QColor(0, 255, 0), {}, 0, 0);
         for (FS_POINTF p : {FS_POINTF{0, 0}, FS_POINTF{50, 0}, FS_POINTF{25, 40}})
           FPDFAnnotDict_AppendVertex(a, p);
         return a;
       },
       [](FPDF_ZU_ANNOTATION a) {
         EXPECT_EQ(FPDFAnnotDict_GetVertexCount(a), 3);
         unsigned r, g, b, al;
         EXPECT_TRUE(FPDFAnnotDict_GetColor(a, FPDFANNOT_COLORTYPE_InteriorColor, &r, &g, &b, &al));
         EXPECT_EQ(g, 255u);
       }},
      {"polyline", 8, "Polyline", true,
       [&](FPDF_DOCUMENT d, const QUuid& u) {
         FPDF_ZU_ANNOTATION a = H::createPolygonOrPolyline(d, 0, u, kAuthor, kDate, false, blue, 1,
                                                           QColor(), {}, 2, 3);
         FPDFAnnotDict_AppendVertex(a, {1, 2});
         FPDFAnnotDict_AppendVertex(a, {3, 4});
         return a;
       },
       [](FPDF_ZU_ANNOTATION a) {
         EXPECT_EQ(FPDFAnnotDict_GetVertexCount(a), 2);
         // Starting at -1 makes a reader that writes nothing fail the comparisons with 2 and 3,
         // the endings passed at creation.
         int start = -1, end = -1;
         FPDFAnnotDict_GetPolyLineEndings(a, &start, &end);
         EXPECT_EQ(start, 2);
         EXPECT_EQ(end, 3);
       }},
      {"square", 5, "Square", true,
       [&](FPDF_DOCUMENT d, const QUuid& u) {
         // The negative height is on purpose: y runs from 200 to 200 - 30 = 170, and the
         // annotation must come out normalised with bottom 170 and top 200. The border width of 2
         // does not enlarge the rectangle.
         return H::createSquareOrCircle(d, 0, u, kAuthor, kDate, true, QRectF(100, 200, 50, -30),
                                        blue, 2, QColor(), {});
       },
       [](FPDF_ZU_ANNOTATION a) {
         FS_RECTF r;
         FPDFAnnotDict_GetRect(a, &r);
         EXPECT_EQ(r.left, 100);
         EXPECT_EQ(r.bottom, 170);
         EXPECT_EQ(r.top, 200);
       }},
      {"circle", 6, "Ellipse", true,
       [&](FPDF_DOCUMENT d, const QUuid& u) {
         // The stroke colour has alpha 0, so the width of 2 is stored as 0. The visible interior
         // is what makes this valid input; with neither stroke nor interior, creation is refused.
         return H::createSquareOrCircle(d, 0, u, kAuthor, kDate, false, QRectF(10, 10, 40, 40),
                                        QColor(0, 0, 0, 0), 2, QColor(9, 8, 7, 100), {3});
       },
       [](FPDF_ZU_ANNOTATION a) {
         EXPECT_FLOAT_EQ(FPDFAnnotDict_GetBorderWidth(a), 0);  // invisible stroke
         unsigned r, g, b, al;
         EXPECT_TRUE(FPDFAnnotDict_GetColor(a, FPDFANNOT_COLORTYPE_InteriorColor, &r, &g, &b, &al));
         EXPECT_EQ(al, 100u);  // CA from the interior's alpha
       }},
      {"link", 2, "", false,
       [&](FPDF_DOCUMENT d, const QUuid& u) {
         // The author is passed because creation refuses an empty one, though it is not stored:
         // after reopening, the author of a link is expected to be empty.
         return H::createLink(d, 0, u, kAuthor, kDate, FS_RECTF{10, 60, 90, 40},
                              {Quad(10, 40, 90, 60)});
       },
       [](FPDF_ZU_ANNOTATION a) { EXPECT_EQ(FPDFAnnotDict_CountQuadPoints(a), 1u); }},
      {"highlight", 9, "Highlight", true,
       [&](FPDF_DOCUMENT d, const QUuid& u) {
         // The markup index picks the subtype: 0 highlight, 1 underline, 2 squiggly, 3 strike out.
         // Two quads, as for a selection over two lines, stay one annotation.
         return H::createTextMarkup(d, 0, u, kAuthor, kDate, 0, FS_RECTF{10, 120, 200, 100},
                                    {Quad(10, 100, 200, 120), Quad(10, 80, 150, 100)},
                                    QColor(255, 255, 0));
       },
       [](FPDF_ZU_ANNOTATION a) { EXPECT_EQ(FPDFAnnotDict_CountQuadPoints(a), 2u); }},
      {"underline", 10, "Underline", true,
       [&](FPDF_DOCUMENT d, const QUuid& u) {
         return H::createTextMarkup(d, 0, u, kAuthor, kDate, 1, FS_RECTF{10, 120, 200, 100},
                                    {Quad(10, 100, 200, 120)}, QColor(255, 128, 64));
       },
       [](FPDF_ZU_ANNOTATION a) { EXPECT_EQ(FPDFAnnotDict_CountQuadPoints(a), 1u); }},
      {"squiggly", 11, "Zig-zag underline", true,
       [&](FPDF_DOCUMENT d, const QUuid& u) {
         return H::createTextMarkup(d, 0, u, kAuthor, kDate, 2, FS_RECTF{10, 120, 200, 100},
                                    {Quad(10, 100, 200, 120)}, QColor(0, 255, 0));
       },
       [](FPDF_ZU_ANNOTATION a) { EXPECT_EQ(FPDFAnnotDict_CountQuadPoints(a), 1u); }},
      {"strikeout", 12, "Strike out", true,
       [&](FPDF_DOCUMENT d, const QUuid& u) {
         return H::createTextMarkup(d, 0, u, kAuthor, kDate, 3, FS_RECTF{10, 120, 200, 100},
                                    {Quad(10, 100, 200, 120)}, QColor(255, 0, 0));
       },
       [](FPDF_ZU_ANNOTATION a) { EXPECT_EQ(FPDFAnnotDict_CountQuadPoints(a), 1u); }},
      {"note", 1, "Note", true,
       [&](FPDF_DOCUMENT d, const QUuid& u) {
         // The point is the upper left corner of a 20 by 20 icon that hangs down from it: (30,
         // 300) gives left 30, right 50, top 300 and bottom 280.
         return H::createNote(d, 0, u, kAuthor, kDate, {30, 300}, QColor(255, 255, 0), 13);
       },
       [](FPDF_ZU_ANNOTATION a) {
         EXPECT_EQ(H::iconIndex(a), 13);
         FS_RECTF r;
         FPDFAnnotDict_GetRect(a, &r);
         EXPECT_EQ(r.left, 30);
         EXPECT_EQ(r.right, 50);
         EXPECT_EQ(r.bottom, 280);
         EXPECT_EQ(r.top, 300);
       }},
      {"response", 1, "Response", false,
       [&](FPDF_DOCUMENT d, const QUuid& u) {
         return H::createResponse(d, parent, 0, u, kAuthor, kDate, "Agreed, ok.");
       },
       [](FPDF_ZU_ANNOTATION a) {
         EXPECT_TRUE(FPDFAnnotDict_IsReply(a));
         EXPECT_EQ(H::contents(a), "Agreed, ok.");
         EXPECT_EQ(H::richContents(a), "Agreed, ok.");
         EXPECT_EQ(FPDFAnnotDict_GetFlags(a), 58);
       }},
      {"review state", 1, "", false,
       [&](FPDF_DOCUMENT d, const QUuid& u) {
         // The state number 1 is "accepted". The text of the contents is built from the state and
         // the author, so a change to the wording shows up in the check below.
         return H::createReviewState(d, parent, 0, u, kAuthor, kDate, 1);
       },
       [](FPDF_ZU_ANNOTATION a) {
         EXPECT_EQ(FPDFAnnotDict_GetReviewState(a), FPDF_REVIEW_STATE_ACCEPTED);
         EXPECT_EQ(H::contents(a), QString("Set to \"accepted\" by ") + kAuthor);
         EXPECT_EQ(FPDFAnnotDict_GetFlags(a), 58);
       }},
      {"marked state", 1, "", false,
       [&](FPDF_DOCUMENT d, const QUuid& u) {
         return H::createMarkedState(d, parent, 0, u, kAuthor, kDate, true);
       },
       [](FPDF_ZU_ANNOTATION a) {
         EXPECT_EQ(FPDFAnnotDict_GetReviewState(a), FPDF_REVIEW_STATE_MARKED);
         EXPECT_EQ(H::contents(a), QString("Marking set by ") + kAuthor);
       }},
  };

  // Keeps two identities apart: the numeric id is used for the lookup, and the UUID, stored as NM,
  // then proves that the lookup found the right annotation.
  struct Made {
    int id;
    QUuid uuid;
  };
  std::vector<Made> made;
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    const QUuid uuid = QUuid::createUuid();
    FPDF_ZU_ANNOTATION a = k.create(doc(), uuid);
    ASSERT_TRUE(a);
    // With false the helper picks a free id itself and the last argument is not used as the id:
    // the annotations get 0, 1, 2 and so on. The marking test below passes true to force a given
    // id.
    ASSERT_TRUE(ZuPDFAnnotationIdMarking::any(k.subtype).assignId(doc(), 0, a, false, 0));
    made.push_back({ZuPDFAnnotationIdMarking::any(k.subtype).idOf(a), uuid});
    if (k.appearance) {
      EXPECT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc(), a));
    }
  }
  // Ids are fresh per page: the parent note holds none, the others 0, 1, 2, ...
  for (size_t i = 0; i < made.size(); ++i)
    EXPECT_EQ(made[i].id, static_cast<int>(i));

  std::unique_ptr<ZuPDFDocument> reopened = saveAndReopen();
  FPDF_DOCUMENT d = reopened->handle();
  // The 15 kinds plus the parent note make 16.
  EXPECT_EQ(FPDFDoc_GetPageAnnotCount(d, 0), static_cast<int>(kinds.size()) + 1);
  for (size_t i = 0; i < kinds.size(); ++i) {
    const Kind& k = kinds[i];
    SCOPED_TRACE(k.name);
    // The handles from creation belong to the first document, so the annotation has to be looked
    // up again by the id kept in the file.
    FPDF_ZU_ANNOTATION a = ZuPDFAnnotationIdMarking::any(k.subtype).findById(d, 0, made[i].id);
    ASSERT_TRUE(a);
    EXPECT_EQ(FPDFAnnotDict_GetSubtype(a), k.subtype);
    // QUuid::toString() puts braces around the UUID, so NM is expected with them.
    EXPECT_EQ(Nm(a), made[i].uuid.toString());
    // The fallback is an invalid date, so a missing or unreadable date can't pass for kDate.
    EXPECT_EQ(H::modificationDate(a, QDateTime()), kDate);
    EXPECT_EQ(H::author(a), k.subtype == 2 ? QString() : kAuthor);  // links keep no author
    if (!k.subject.isEmpty()) {
      EXPECT_EQ(H::subject(a), k.subject);
    }
    // Must come before the edits below: they change the contents, the colour and the border width,
    // which several of the checks read.
    k.check(a);
    // Still an annotation that can be changed and redrawn, not part of the page content.
    EXPECT_EQ(!!FPDFAnnotDict_HasGeneratedAP(d, a), k.appearance);
    EXPECT_TRUE(H::setContents(a, "edited"));
    EXPECT_EQ(H::contents(a), "edited");
    // A generated appearance follows a new colour and width when it is regenerated.
    const std::string before = NormalAP(a);
    EXPECT_TRUE(FPDFAnnotDict_SetColorIgnoringAP(a, FPDFANNOT_COLORTYPE_Color, 0, 128, 0, 255));
    // The circle was stored with width 0; it needs a real width here before a stroke in the new
    // colour can be expected.
    EXPECT_TRUE(FPDFAnnotDict_SetBorderWidth(a, 4));
    // Kinds without a generated appearance must report false. The two setters above change the
    // dictionary; the drawn stream follows in this call.
    EXPECT_EQ(!!FPDFAnnotDict_RegenerateAP(d, a), k.appearance);
    if (k.appearance) {
      const std::string after = NormalAP(a);
      EXPECT_NE(after, before);
      // Text markup fills or strokes in C; a note fills its icon in C.
      const bool fills = k.subtype == 1 || k.subtype == 9;
      // 128 / 255 = 0.501961, so the green 0, 128, 0 shows up with this number. In PDF content, rg
      // sets the fill colour and RG the stroke colour.
      EXPECT_NE(after.find(fills ? "0 0.501961 0 rg" : "0 0.501961 0 RG"), std::string::npos)
          << after;
    }
  }
  QSharedPointer<ZuPDFPage> page = reopened->page(0);
  ASSERT_TRUE(page);
  // Annotations belong to the page's annotation list, so the page content has to stay empty after
  // creating, saving and redrawing them.
  EXPECT_EQ(FPDFPage_CountObjects(page->handle()), 0);
}

// Each call spoils its input in one respect, so a failure points at one check: alpha 0, width 0,
// empty author, null document, or page 7 of a one-page document.
TEST_F(AnnotationHelperTest, CreationRefusesBadInputAndAddsNothing) {
  const QUuid u = QUuid::createUuid();
  const QColor c(0, 0, 255);
  EXPECT_FALSE(H::createInk(doc(), 0, u, kAuthor, kDate, QColor(0, 0, 255, 0), 2));
  EXPECT_FALSE(H::createInk(doc(), 0, u, kAuthor, kDate, c, 0));
  EXPECT_FALSE(H::createInk(doc(), 0, u, QString(), kDate, c, 2));
  EXPECT_FALSE(H::createInk(nullptr, 0, u, kAuthor, kDate, c, 2));
  EXPECT_FALSE(H::createInk(doc(), 7, u, kAuthor, kDate, c, 2));
  // An interior colour does not make up for width 0 in a polyline, since an open line has nothing
  // to fill.
  EXPECT_FALSE(H::createPolygonOrPolyline(doc(), 0, u, kAuthor, kDate, false, c, 0, c, {}, 0, 0));
  // Invalid colours for both the stroke and the interior leave nothing to draw, even with width 1.
  EXPECT_FALSE(H::createPolygonOrPolyline(doc(), 0, u, kAuthor, kDate, true, QColor(), 1, QColor(),
                                          {}, 0, 0));
  EXPECT_FALSE(H::createSquareOrCircle(doc(), 0, u, kAuthor, kDate, true, QRectF(0, 0, 9, 9), c, 0,
                                       QColor(), {}));
  // Index 4 is one past the last markup index, 3.
  EXPECT_FALSE(H::createTextMarkup(doc(), 0, u, kAuthor, kDate, 4, FS_RECTF{0, 9, 9, 0},
                                   {Quad(0, 0, 9, 9)}, c));
  EXPECT_FALSE(H::createTextMarkup(doc(), 0, u, kAuthor, kDate, 0, FS_RECTF{0, 9, 9, 0}, {}, c));
  EXPECT_FALSE(H::createNote(doc(), 0, u, kAuthor, kDate, {0, 0}, QColor(1, 2, 3, 0), 0));
  // Refused for the empty author alone: the call below succeeds with the same rectangle and the
  // same empty list of quads. A text markup, in contrast, is refused without quads.
  EXPECT_FALSE(H::createLink(doc(), 0, u, QString(), kDate, FS_RECTF{0, 9, 9, 0}, {}));
  EXPECT_EQ(count(), 0);
  FPDF_ZU_ANNOTATION link = H::createLink(doc(), 0, u, kAuthor, kDate, FS_RECTF{0, 9, 9, 0}, {});
  EXPECT_FALSE(H::createPopup(doc(), 0, link, kDate, true));  // a link is no markup
  EXPECT_FALSE(H::createResponse(doc(), nullptr, 0, u, kAuthor, kDate, "x"));
  // The one annotation is the link; the refused pop-up and response left nothing behind.
  EXPECT_EQ(count(), 1);
}

// Every text-select type reaches the annotation helper as it is: a markup makes the subtype
// the one table gives it (the same annotation as the markup's index 0 to 3 makes), every other
// type makes nothing and adds nothing to the page.
TEST_F(AnnotationHelperTest, EachTextSelectTypeMakesItsOwnSubtypeOrNothing) {
  using T = ZuTextSelectType;
  // Subtype 0 means that the type has no annotation, and index -1 that createTextMarkup must
  // refuse it. Link has a subtype but still -1, because links are made by createLink.
  const struct {
    T type;
    int subtype;
    int index;
  } cases[] = {
      {T::Select, 0, -1},
      {T::Highlight, FPDF_ANNOT_HIGHLIGHT, 0},
      {T::Underline, FPDF_ANNOT_UNDERLINE, 1},
      {T::Squiggly, FPDF_ANNOT_SQUIGGLY, 2},
      {T::StrikeOut, FPDF_ANNOT_STRIKEOUT, 3},
      {T::Link, FPDF_ANNOT_LINK, -1},
      {T::Blacken, 0, -1},
      {T::Reconstruct, 0, -1},
      {T::MarkHeadline, 0, -1},
      {T::EraseHeadline, 0, -1},
  };
  const FS_RECTF rect{10, 120, 200, 100};
  const QColor c(255, 255, 0);
  for (const auto& k : cases) {
    SCOPED_TRACE("type " + std::to_string(ZuTextSelectTypes::number(k.type)));
    EXPECT_EQ(ZuTextSelectTypes::annotationSubtype(k.type), k.subtype);
    // Read anew in each round, as the page keeps the annotations of earlier rounds: each markup
    // type adds two, so Highlight starts at 0, Underline at 2, StrikeOut at 6.
    const int before = count();
    FPDF_ZU_ANNOTATION typed = H::createTextMarkup(doc(), 0, QUuid::createUuid(), kAuthor, kDate,
                                                   k.type, rect, {Quad(10, 100, 200, 120)}, c);
    if (k.index < 0) {
      EXPECT_FALSE(typed);
      EXPECT_EQ(count(), before);
      continue;
    }
    ASSERT_TRUE(typed);
    EXPECT_EQ(FPDFAnnotDict_GetSubtype(typed), k.subtype);
    // Same call with the index in place of the type, which picks the other overload. Both must
    // agree in subtype and subject.
    FPDF_ZU_ANNOTATION numbered = H::createTextMarkup(doc(), 0, QUuid::createUuid(), kAuthor, kDate,
                                                      k.index, rect, {Quad(10, 100, 200, 120)}, c);
    ASSERT_TRUE(numbered);
    EXPECT_EQ(FPDFAnnotDict_GetSubtype(numbered), k.subtype);
    EXPECT_EQ(H::subject(typed), H::subject(numbered));
    EXPECT_EQ(count(), before + 2);
  }
}

TEST_F(AnnotationHelperTest, PopupIsPlacedBesideItsParentWithinThePage) {
  FPDF_ZU_ANNOTATION parent = note(QPointF(380, 300));  // right edge 400: the page width
  FPDF_ZU_ANNOTATION popup = H::createPopup(doc(), 0, parent, kDate.addDays(1), true);
  ASSERT_TRUE(popup);
  FS_RECTF r;
  FPDFAnnotDict_GetRect(popup, &r);
  EXPECT_EQ(r.left, 400);  // limited to the page width
  // The pop-up is 150 wide and 120 high: 400 + 150 = 550, and below 280 - 120 = 160. The limit
  // applies to the left edge, not to the right one.
  EXPECT_EQ(r.right, 550);
  EXPECT_EQ(r.top, 280);  // level with the parent's lower edge
  EXPECT_EQ(r.bottom, 160);
  // The link has to exist in both directions, and the two searches over the page below must give
  // the same result as the direct entries.
  EXPECT_EQ(FPDFAnnotDict_GetPopup(parent), popup);
  EXPECT_EQ(FPDFAnnotDict_GetPopupParent(popup), parent);
  EXPECT_TRUE(FPDFAnnotDict_GetPopupOpen(popup));
  // Creating a pop-up also sets the modification date of its parent.
  EXPECT_EQ(H::modificationDate(parent, QDateTime()), kDate.addDays(1));
  EXPECT_EQ(H::popupOfAnnotation(doc(), 0, parent), popup);
  EXPECT_EQ(H::annotationOfPopup(doc(), 0, popup), parent);

  // A rectangle that is passed in is used as it is, in the order left, top, right, bottom, instead
  // of a place worked out from the parent.
  FPDF_ZU_ANNOTATION placed =
      H::createPopup(doc(), 0, parent, kDate, false, FS_RECTF{1, 50, 60, 2});
  FPDFAnnotDict_GetRect(placed, &r);
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.top, 50);
}

TEST_F(AnnotationHelperTest, ReviewStatesChainPerAuthor) {
  FPDF_ZU_ANNOTATION target = note();
  // The dates differ from the order of creation on purpose: Ann at 10 seconds, Bob at 5, Ann again
  // at 20. An order by creation would put Ann first, while the list must start with Bob.
  FPDF_ZU_ANNOTATION first =
      H::createReviewState(doc(), target, 0, QUuid::createUuid(), "Ann", kDate.addSecs(10), 1);
  FPDF_ZU_ANNOTATION other =
      H::createReviewState(doc(), target, 0, QUuid::createUuid(), "Bob", kDate.addSecs(5), 2);
  FPDF_ZU_ANNOTATION second =
      H::createReviewState(doc(), target, 0, QUuid::createUuid(), "Ann", kDate.addSecs(20), 3);
  ASSERT_TRUE(first && other && second);
  EXPECT_EQ(FPDFAnnotDict_GetReviewStateTarget(first), target);
  EXPECT_EQ(FPDFAnnotDict_GetReviewStateTarget(other), target);
  EXPECT_EQ(FPDFAnnotDict_GetReviewStateTarget(second), first);  // answers Ann's previous one

  ZuPDFAnnotationReplyStates states;
  H::collectReplyStates(states, doc(), target, 0);
  ASSERT_EQ(states.states.size(), 3);
  EXPECT_EQ(states.states.at(0).first, other);  // oldest first
  EXPECT_EQ(states.states.at(2).first, second);
  // Ann set state 1 and later 3; the newest one counts, so she is listed under 3 and no longer
  // under 1.
  EXPECT_EQ(states.reviewStateByAuthor.value("Ann"), 3);
  EXPECT_EQ(states.reviewStateByAuthor.value("Bob"), 2);
  EXPECT_EQ(states.reviewAnnotationByAuthor.value("Ann"), second);
  EXPECT_EQ(states.authorsByReviewState.size(), 8);
  EXPECT_EQ(states.authorsByReviewState.value(3), QSet<QString>({"Ann"}));
  EXPECT_TRUE(states.authorsByReviewState.value(1).isEmpty());
  EXPECT_EQ(states.markedState, 0);

  // State 7 is none with no prefix.
  FPDF_ZU_ANNOTATION odd =
      H::createReviewState(doc(), target, 0, QUuid::createUuid(), "Cy", kDate, 7);
  EXPECT_EQ(FPDFAnnotDict_GetReviewState(odd), FPDF_REVIEW_STATE_NONE);
  EXPECT_EQ(H::contents(odd), "Cy");

  // One marked-state annotation per annotation; later changes update it.
  FPDF_ZU_ANNOTATION marked =
      H::createMarkedState(doc(), target, 0, QUuid::createUuid(), "Ann", kDate, true);
  ASSERT_TRUE(marked);
  // Refused although both the author and the value differ from the first one: the limit is one per
  // annotation, not one per author. A caller gets the existing one from markedStateAnnotation and
  // updates it.
  EXPECT_FALSE(H::createMarkedState(doc(), target, 0, QUuid::createUuid(), "Bob", kDate, false));
  EXPECT_EQ(H::markedStateAnnotation(doc(), target, 0), marked);
  H::updateMarkedState(target, marked, "Bob", kDate.addDays(2), false);
  // Collects into the same object as before, so the new results have to replace the old ones. A
  // removed marking still names its author.
  H::collectReplyStates(states, doc(), target, 0);
  EXPECT_EQ(states.markedState, 0);
  EXPECT_EQ(states.markedStateAuthor, "Bob");
  EXPECT_EQ(H::contents(marked), "Marking removed by Bob");
  // The new date is also written to the marked note itself, not just to the state annotation.
  EXPECT_EQ(H::modificationDate(target, QDateTime()), kDate.addDays(2));
}

TEST_F(AnnotationHelperTest, MarkingFiltersSortRoles) {
  FPDF_ZU_ANNOTATION n = note();
  FPDF_ZU_ANNOTATION popup = H::createPopup(doc(), 0, n, kDate, false);
  FPDF_ZU_ANNOTATION reply =
      H::createResponse(doc(), n, 0, QUuid::createUuid(), kAuthor, kDate, "r");
  FPDF_ZU_ANNOTATION state =
      H::createReviewState(doc(), n, 0, QUuid::createUuid(), kAuthor, kDate, 1);
  // The note, the reply and the state are all text annotations, so their subtype can't tell them
  // apart; the markings have to look at the reply and state entries. Subtype -1 puts no limit on
  // the subtype.
  for (FPDF_ZU_ANNOTATION a : {n, popup, reply, state})
    ASSERT_TRUE(ZuPDFAnnotationIdMarking::any(-1).assignId(doc(), 0, a, true, 4));
  // All carry id 4: each marking finds only its role.
  EXPECT_EQ(ZuPDFAnnotationIdMarking::topLevel(-1).findById(doc(), 0, 4), n);
  EXPECT_EQ(ZuPDFAnnotationIdMarking::popups().findById(doc(), 0, 4), popup);
  EXPECT_EQ(ZuPDFAnnotationIdMarking::responses().findById(doc(), 0, 4), reply);
  EXPECT_EQ(ZuPDFAnnotationIdMarking::stateReplies().findById(doc(), 0, 4), state);
  // 16 is the pop-up subtype, and just one of the four annotations has it.
  EXPECT_EQ(ZuPDFAnnotationIdMarking::any(16).findById(doc(), 0, 4), popup);
}

// Page 0: note 5 with popup 6, reply 7 to it, state 8 on the reply, group member 9 that
// holds popup 10 (no Parent); bystanders: note 11 with popup 12 and reply 13, highlight 14.
std::string Comments() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  // The order in Annots fixes the indexes used in the removal test: object 5 is a[0], object 9 is
  // a[4], object 14 is a[9].
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 500] /Annots [5 0 R 6 0 R 7 0 R "
           "8 0 R 9 0 R 10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] >>");
  b.Object(5, "<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /Popup 6 0 R >>");
  b.Object(6, "<< /Type /Annot /Subtype /Popup /Rect [0 0 9 9] /Parent 5 0 R >>");
  b.Object(7, "<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /IRT 5 0 R /RT /R >>");
  b.Object(8,
           "<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /IRT 7 0 R /State (Rejected) "
           "/StateModel (Review) >>");
  // Two entries matter here: the reply type Group makes it a group member of note 5, and its Popup
  // entry is the sole link to object 10, which names no parent.
  b.Object(9,
           "<< /Type /Annot /Subtype /Highlight /Rect [0 0 9 9] /IRT 5 0 R /RT /Group "
           "/Popup 10 0 R >>");
  b.Object(10, "<< /Type /Annot /Subtype /Popup /Rect [0 0 9 9] >>");
  b.Object(11, "<< /Type /Annot /Subtype /Text /Rect [50 50 70 70] /Popup 12 0 R >>");
  b.Object(12, "<< /Type /Annot /Subtype /Popup /Rect [0 0 9 9] /Parent 11 0 R >>");
  b.Object(13, "<< /Type /Annot /Subtype /Text /Rect [0 0 0 0] /IRT 11 0 R /RT /R >>");
  b.Object(14, "<< /Type /Annot /Subtype /Highlight /Rect [0 0 9 9] >>");
  return b.Build();
}

TEST(AnnotationRemovalTest, WithDependentsTakesOnlyThem) {
  testpdf::TempDir dir;
  const std::string path = dir.File("comments.pdf");
  ASSERT_TRUE(testpdf::WriteFile(path, Comments()));
  ZuPDFDocument document(ToQ(path), QString());
  ASSERT_EQ(document.status(), ZuPDFDocument::Loaded);
  FPDF_DOCUMENT doc = document.handle();
  std::vector<FPDF_ZU_ANNOTATION> a;
  // The handles are collected before the removals, because the indexes on the page shift with each
  // one. Later checks compare the remaining annotations with these handles.
  for (int i = 0; i < FPDFDoc_GetPageAnnotCount(doc, 0); ++i)
    a.push_back(FPDFDoc_GetPageAnnot(doc, 0, i));
  ASSERT_EQ(a.size(), 10u);
  FPDF_ZU_ANNOTATION n = a[0];

  QSet<FPDF_ZU_ANNOTATION> set;
  H::collectDependents(doc, 0, n, false, set);
  EXPECT_EQ(set, QSet<FPDF_ZU_ANNOTATION>({n}));
  // The set still holds the note from the call before. Collecting must not stop there, but go on
  // to its dependents and to theirs, such as the state on the reply.
  H::collectDependents(doc, 0, n, true, set);
  // The note, its popup, the reply and the state on it, the group member and the popup
  // that the member holds without a Parent.
  EXPECT_EQ(set, QSet<FPDF_ZU_ANNOTATION>({a[0], a[1], a[2], a[3], a[4], a[5]}));

  // Each pair is a pop-up and the annotation it belongs to. Object 10 appears twice: with the
  // member whose Popup entry names it, and with null because it has no Parent itself.
  QList<QPair<FPDF_ZU_ANNOTATION, FPDF_ZU_ANNOTATION>> pairs;
  H::popupPairs(doc, 0, pairs);
  EXPECT_TRUE(pairs.contains({a[5], a[4]}));
  EXPECT_TRUE(pairs.contains({a[5], nullptr}));
  EXPECT_EQ(H::annotationOfPopup(doc, 0, a[5]), a[4]);  // the member comes first
  EXPECT_EQ(H::popupOfAnnotation(doc, 0, a[6]), a[7]);

  H::removeAnnotationWithDependents(doc, n, 0, true);
  ASSERT_EQ(FPDFDoc_GetPageAnnotCount(doc, 0), 4);
  // Six of ten are gone. The bystanders must be the same handles in the same order: a[6] to a[9].
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(FPDFDoc_GetPageAnnot(doc, 0, i), a[6 + i]);

  // Without dependents only the annotation goes; its popup and reply stay.
  H::removeAnnotationWithDependents(doc, a[6], 0, false);
  ASSERT_EQ(FPDFDoc_GetPageAnnotCount(doc, 0), 3);
  EXPECT_EQ(FPDFDoc_GetPageAnnot(doc, 0, 0), a[7]);
  EXPECT_EQ(FPDFDoc_GetPageAnnot(doc, 0, 1), a[8]);

  // A reply of a removed note: with dependents it goes, and so does nothing else.
  H::removeAnnotationWithDependents(doc, a[8], 0, true);
  ASSERT_EQ(FPDFDoc_GetPageAnnotCount(doc, 0), 2);
  // A null annotation is accepted and removes nothing, so the count stays at 2.
  H::removeAnnotationWithDependents(doc, nullptr, 0, true);
  EXPECT_EQ(FPDFDoc_GetPageAnnotCount(doc, 0), 2);
}

// The last argument of annotationAt is a tolerance, and half of it counts on each side of a shape.
TEST_F(AnnotationHelperTest, HitTestFollowsTheDrawnShapes) {
  const QColor c(0, 0, 255);
  FPDF_ZU_ANNOTATION square =
      H::createSquareOrCircle(doc(), 0, QUuid::createUuid(), kAuthor, kDate, true,
                              QRectF(100, 100, 100, 100), c, 2, QColor(), {});
  FPDF_ZU_ANNOTATION ink = H::createInk(doc(), 0, QUuid::createUuid(), kAuthor, kDate, c, 1);
  const FS_POINTF stroke[] = {{10, 300}, {110, 300}};
  // The stroke is horizontal at y 300 with width 1. Tolerance 5 reaches 2.5 from it, so y 302.4
  // hits and 302.6 misses.
  FPDFAnnotDict_AddInkStroke(ink, stroke, 2);
  FPDFAnnotDict_UpdateInkRect(ink);
  FPDF_ZU_ANNOTATION hl =
      H::createTextMarkup(doc(), 0, QUuid::createUuid(), kAuthor, kDate, 0,
                          FS_RECTF{10, 420, 90, 400}, {Quad(10, 400, 90, 420)}, c);
  EXPECT_EQ(H::annotationAt(doc(), 0, {150, 150}, 1), nullptr);   // inside the unfilled square
  EXPECT_EQ(H::annotationAt(doc(), 0, {100.5, 150}, 1), square);  // on its border
  EXPECT_EQ(H::annotationAt(doc(), 0, {50, 302.4}, 5), ink);      // within 2.5
  EXPECT_EQ(H::annotationAt(doc(), 0, {50, 302.6}, 5), nullptr);
  // With tolerance 0 the inside of the quad still hits, unlike that of the unfilled square; x 95
  // lies beyond its right edge at 90.
  EXPECT_EQ(H::annotationAt(doc(), 0, {50, 410}, 0), hl);
  EXPECT_EQ(H::annotationAt(doc(), 0, {95, 410}, 0), nullptr);
}

TEST_F(AnnotationHelperTest, ReadersAndDefaults) {
  FPDF_ZU_ANNOTATION link =
      H::createLink(doc(), 0, QUuid::createUuid(), kAuthor, kDate, FS_RECTF{0, 9, 9, 0}, {});
  EXPECT_TRUE(H::author(link).isEmpty());
  FPDF_ZU_ANNOTATION n = note();
  // The name is written in lower case straight into the annotation, and iconIndex still has to
  // recognise it.
  FPDFAnnotDict_SetIcon(n, "comment");
  EXPECT_EQ(H::iconIndex(n), 9);
  // The text mixes Latin letters with a Chinese character, which PDFDocEncoding can't hold, so the
  // contents must also work in a Unicode encoding.
  H::setContents(n, QString::fromUtf8("Grüße \u4e16"));
  EXPECT_EQ(H::contents(n), QString::fromUtf8("Grüße \u4e16"));
  const QString words = "three words here";
  const std::u16string w(words.toStdU16String());
  // The length is in bytes, hence two for each UTF-16 unit.
  FPDFAnnotDict_SetModifiedDate(n, reinterpret_cast<const FPDF_WCHAR*>(w.data()),
                                static_cast<unsigned long>(w.size() * 2));
  const QDateTime fallback(QDate(2000, 1, 1), QTime(0, 0));
  // Text that is no date gives the fallback, while modificationDateString still returns it
  // unchanged, so it is not lost to the caller.
  EXPECT_EQ(H::modificationDate(n, fallback), fallback);
  EXPECT_EQ(H::modificationDateString(n), words);
  EXPECT_EQ(H::contents(nullptr), QString());
  EXPECT_FALSE(H::setContents(nullptr, "x"));

  // The argument is the annotation subtype: 9 highlight, 10 underline, 15 ink, 2 link.
  EXPECT_EQ(H::defaultColor(9), QColor(255, 255, 0));
  EXPECT_EQ(H::defaultColor(10), QColor(255, 128, 64));
  EXPECT_EQ(H::defaultColor(15), QColor(0, 255, 255));
  EXPECT_EQ(H::defaultColor(2), QColor(0, 0, 0));
  EXPECT_EQ(H::iconName(16), "Note");
  EXPECT_EQ(H::iconName(0), "Check");
  EXPECT_EQ(H::iconIndexFromName("UpLeftArrow"), 15);
}

TEST_F(AnnotationHelperTest, ForcedRegenerationReplacesAForeignAppearance) {
  FPDF_ZU_ANNOTATION square =
      H::createSquareOrCircle(doc(), 0, QUuid::createUuid(), kAuthor, kDate, true,
                              QRectF(10, 10, 50, 50), QColor(0, 0, 255), 2, QColor(), {});
  // Puts a hand-written stream in place of the generated one. Index 0 is the same appearance that
  // the reads below ask for.
  ASSERT_TRUE(H::setAppearanceStream(doc(), square, 0, true, "0 0 m 5 5 l S"));
  // Without force, an appearance that the layer did not generate is kept; forcing replaces it, and
  // the annotation then counts as having a generated appearance again.
  H::regenerateAppearance(doc(), square, false);
  EXPECT_EQ(H::appearanceStreamText(square, 0), "0 0 m 5 5 l S");
  H::regenerateAppearance(doc(), square, true);
  EXPECT_NE(H::appearanceStreamText(square, 0), "0 0 m 5 5 l S");
  EXPECT_TRUE(FPDFAnnotDict_HasGeneratedAP(doc(), square));
}

}  // namespace
