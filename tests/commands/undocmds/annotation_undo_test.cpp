// The annotation undo commands, each run through its first application, undo, redo, undo and
// a save and reopen; the annotations are compared by their id markings as qpdf reads the
// saved files, every key and every appearance stream.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <functional>
#include <memory>

#include "commands/undocmds/zupdfannotationcreateundoredocmds.h"
#include "commands/undocmds/zupdfannotationsdeleteundoredocmd.h"
#include "commands/undocmds/zupdfannotationstransformundoredocmd.h"
#include "commands/undocmds/zupdfcommentformattingundoredocmds.h"
#include "commands/undocmds/zupdfcommentpopupundoredocmds.h"
#include "commands/undocmds/zupdfcommentreplyundoredocmds.h"
#include "commands/undocmds/zuundoredodocumenttarget.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdfidmarking.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"
#include "pdf/annot/fpdf_zu_annot_review.h"
#include "tests/commands/undocmds/annotation_state.h"
#include "tests/commands/undocmds/undo_test_targets.h"

// googletest finds PrintTo() by argument-dependent lookup, so it has to stand in the namespace of
// QString, which these macros open when Qt is built with one. With it a failed comparison shows
// the text of Difference() in readable form.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& p_text, std::ostream* p_os) {
  *p_os << p_text.toStdString();
}
QT_END_NAMESPACE

namespace {

// The document view as the commands see it; it records what they tell it.
class StubView : public ZuUndoRedoDocumentTarget {
 public:
  // The parts of a change report a test checks, copied out during the call so that nothing depends
  // on how long the report lives. bits stays -1 when the report carries no annotation details.
  struct Report {
    int kind;
    int origin;
    int originId;
    int bits;
    QList<void*> entities;
  };

  // Not owned; the fixture sets it to its own document and keeps that alive.
  ZuPDFDocument* document = nullptr;
  int handTool = 0;
  int cleared = 0;
  int updates = 0;
  int changedHooks = 0;
  QList<Report> reports;

  ZuPDFDocument* pdfDocument() const override { return document; }
  void activateHandTool() override { ++handTool; }
  void clearHoveredAndSelection() override { ++cleared; }
  void processChangeReport(const ZuChangeReport* p_report) override {
    Report report{p_report->kind(), p_report->origin().kind, p_report->origin().id, -1, {}};
    if (auto* infos = dynamic_cast<ZuAnnotationReportExtraInfos*>(p_report->extraInfos()))
      report.bits = int(infos->changes());
    // Entities of other types are passed over, so the size of the list counts annotations alone.
    for (ZuReportEntity* entity : p_report->entities()) {
      if (auto* annotation = dynamic_cast<ZuFPDFZuAnnotationReportEntity*>(entity))
        report.entities.append(annotation->annotation());
    }
    reports.append(report);
  }
  void updateViews(bool, bool) override { ++updates; }
  void annotationChanged(int, FPDF_ZU_ANNOTATION) override { ++changedHooks; }
};

const QString kAuthor = QStringLiteral("Ünïcode Author");
// Fixed times in UTC, independent of the machine's time zone. kChanged lies a day after kCreated,
// so a modification date that an undo fails to put back shows as a difference.
const QDateTime kCreated(QDate(2026, 12, 1), QTime(10, 0, 0), Qt::UTC);
const QDateTime kChanged(QDate(2026, 12, 2), QTime(11, 30, 0), Qt::UTC);

// The id markings of what SetUp() puts on page 0, eleven in all. Edits that create annotations
// take ids from 20 up, so a name such as "Square:20" can't meet one of these.
enum Ids {
  Ink = 1,
  Square = 2,
  Line = 3,
  Note = 4,
  NotePopup = 5,
  Link = 6,
  PolyLine = 7,
  Reply1 = 8,
  Reply2 = 9,
  Review = 10,
  Ink2 = 11
};

// In page coordinates, where y grows upwards: rect(300, 250, 400, 220) is 100 wide and 30 high,
// with its top at 250.
FS_RECTF rect(float l, float t, float r, float b) {
  return FS_RECTF{l, t, r, b};
}

class AnnotationUndo : public ::testing::Test {
 protected:
  // Builds the same page for each test by running the create commands themselves. The old values
  // in the edit table repeat the colors, widths, styles and texts given here, so a change here has
  // to be made there as well.
  void SetUp() override {
    m_document = std::make_unique<ZuPDFDocument>(QStringLiteral("undo"), 595, 842, 2);
    // A fatal failure in SetUp() keeps the test body from running on a document that didn't load.
    ASSERT_EQ(m_document->status(), ZuPDFDocument::Loaded);
    // The chain a command follows to the document: the context names m_targets, which hands out
    // m_view, which hands out m_document.
    m_view.document = m_document.get();
    m_targets.document = &m_view;
    m_context = m_targets.context();
    // One of each kind on page 0, made the way the tools make them.
    auto ink = std::make_unique<ZuPDFCommentInkCreateUndoRedoCmd>(
        0, Ink, QUuid::createUuid(), kAuthor, kCreated, QColor(200, 0, 0), 2.0);
    // One stroke of five points, from (100, 700) to (140, 680). The points have to be in before
    // make() runs the command. erase() later keeps the first three of them.
    for (int i = 0; i < 5; ++i)
      ink->appendPoint(QPointF(100 + 10 * i, 700 - 5 * i));
    auto ink2 = std::make_unique<ZuPDFCommentInkCreateUndoRedoCmd>(
        0, Ink2, QUuid::createUuid(), kAuthor, kCreated, QColor(0, 0, 200), 3.0);
    for (int i = 0; i < 4; ++i)
      ink2->appendPoint(QPointF(300 + 10 * i, 600 + 5 * i));
    make(std::move(ink));
    make(std::make_unique<ZuPDFCommentSquareEllipseCreateUndoRedoCmd>(
        0, Square, QUuid::createUuid(), kAuthor, kCreated, QColor(0, 120, 0), 1.5,
        QColor(255, 255, 0), QVector<float>{3, 2}, true, QRectF(50, 400, 120, 80)));
    make(std::make_unique<ZuPDFCommentLineCreateUndoRedoCmd>(
        0, Line, QUuid::createUuid(), kAuthor, kCreated, QColor(0, 0, 255), 1.0, QColor(),
        QVector<float>{}, 1, 2, QPointF(60, 300), QPointF(250, 320)));
    make(std::make_unique<ZuPDFCommentTextNoteCreateUndoRedoCmd>(
        0, Note, NotePopup, QUuid::createUuid(), kAuthor, kCreated, QColor(255, 200, 0), 0,
        QPointF(400, 500)));
    {
      // The block keeps the lock to this direct engine access. find() locks again while it is
      // held, so the lock has to allow nesting within a thread.
      const ZuEngineLock lock;
      ZuPDFAnnotationHelper::setContents(find(FPDF_ANNOT_TEXT, Note),
                                         QStringLiteral("Erste Notiz"));
    }
    // The single quad has the corners of the rectangle, in the order top left, top right, bottom
    // left, bottom right; moveThree() builds its quads in the same order.
    make(std::make_unique<ZuPDFLinkRectCreateUndoRedoCmd>(
        0, Link, QUuid::createUuid(), kAuthor, kCreated, rect(300, 250, 400, 220),
        QVector<FS_QUADPOINTSF>{FS_QUADPOINTSF{300, 250, 400, 250, 300, 220, 400, 220}}));
    make(std::make_unique<ZuPDFCommentPolyCreateUndoRedoCmd>(
        0, PolyLine, QUuid::createUuid(), kAuthor, kCreated, QColor(90, 90, 90), 1.0, QColor(),
        QVector<float>{}, 0, 3, false, QVector<QPointF>{{100, 150}, {150, 180}, {200, 120}}));
    make(std::move(ink2));
    // Two replies and a review state on the note, as the comments panel makes them.
    make(std::make_unique<ZuPDFCommentResponseCreateUndoRedoCmd>(
        0, Note, FPDF_ANNOT_TEXT, false, Reply1, QUuid::createUuid(), kAuthor, kCreated,
        QStringLiteral("first reply")));
    make(std::make_unique<ZuPDFCommentResponseCreateUndoRedoCmd>(
        0, Note, FPDF_ANNOT_TEXT, false, Reply2, QUuid::createUuid(), kAuthor, kCreated,
        QStringLiteral("second reply")));
    make(std::make_unique<ZuPDFCommentReviewStateCreateUndoRedoCmd>(
        0, Note, FPDF_ANNOT_TEXT, false, Review, QUuid::createUuid(), kAuthor, kCreated, kCreated,
        1));
    // Drops what the create commands reported, so a test sees the reports of its own edit.
    m_view.reports.clear();
  }
  void TearDown() override {
    // The commands go before the document, so that none of them outlives the document it worked
    // on. A command held by the test body is gone by then already.
    m_keep.clear();
    m_document.reset();
  }

  // For the starting page: runs the command and keeps it until TearDown(), so that whatever it
  // holds stays alive during the test. It isn't undone.
  void make(std::unique_ptr<ZuUndoRedoCmd> p_command) {
    p_command->redo(m_context);
    m_keep.push_back(std::move(p_command));
  }

 public:
  // The edits of the table: each applies the change as its maker would and returns the
  // command that records it.
  std::unique_ptr<ZuUndoRedoCmd> apply(std::unique_ptr<ZuUndoRedoCmd> p_command) {
    // Unlike make(), gives the command back to the caller, who goes on to undo and redo it. The
    // context is used as it stands; deleteNote() marks a copy of it as a first run instead.
    p_command->redo(m_context);
    return p_command;
  }
  // Public, like the edits around it, because the lambdas of the table call it from outside the
  // class.
  FPDF_ZU_ANNOTATION popupOfNote() const {
    const ZuEngineLock lock;
    return ZuPDFAnnotationHelper::popupOfAnnotation(doc(), 0, find(FPDF_ANNOT_TEXT, Note));
  }
  // Copies the points out stroke by stroke, each vector sized by the point count before the engine
  // fills it. Takes no lock itself; moveThree() and erase() hold one when they call it.
  QVector<ZuPDFCommentInkEraseUndoRedoCmd::Stroke> strokesOf(FPDF_ZU_ANNOTATION p_ink) const {
    QVector<ZuPDFCommentInkEraseUndoRedoCmd::Stroke> strokes;
    for (int i = 0; i < FPDFAnnotDict_GetInkStrokeCount(p_ink); ++i) {
      ZuPDFCommentInkEraseUndoRedoCmd::Stroke stroke(
          FPDFAnnotDict_GetInkStrokePointCount(p_ink, i));
      FPDFAnnotDict_GetInkStrokePoints(p_ink, i, stroke.data());
      strokes.append(stroke);
    }
    return strokes;
  }
  // The note with its pop-up, two replies and its review state, deleted from the interaction
  // layer.
  std::unique_ptr<ZuUndoRedoCmd> deleteNote() {
    const ZuEngineLock lock;
    FPDF_ZU_ANNOTATION note = find(FPDF_ANNOT_TEXT, Note);
    QSet<FPDF_ZU_ANNOTATION> all;
    ZuPDFAnnotationHelper::collectDependents(doc(), 0, note, true, all);
    // The note is added by hand to the annotations that depend on it. As a set, it can't hold the
    // note twice.
    all.insert(note);
    // The note, its pop-up, two replies and the review state make five.
    EXPECT_GE(all.size(), 5);
    auto command = std::make_unique<ZuPDFAnnotationsDeleteUndoRedoCmd>(0);
    command->addAnnotations(doc(), all, note);
    // An origin of its own tells the report of this first run from those of later undos and redos;
    // the check below looks for the same 3.
    command->setFirstRunReportOrigin(3, -1);
    // A copy, so that the first-run mark doesn't stay in m_context, which the test uses for the
    // undo and redo that follow.
    ZuUndoRedoContext first = m_context;
    first.setFirstTime(true);
    // Leaves the report of the coming redo() as the one to be counted.
    m_view.reports.clear();
    command->redo(first);
    // The first run reports with its maker's origin, naming only the note and its pop-up.
    EXPECT_EQ(m_view.reports.size(), 1);
    // EXPECT_EQ goes on after a failure, and ASSERT_EQ can't be used in a function that returns a
    // value, so the index needs this guard.
    if (!m_view.reports.isEmpty()) {
      EXPECT_EQ(m_view.reports[0].origin, 3);
      EXPECT_EQ(m_view.reports[0].kind, ZuReportChangeDeleted);
      // Two, although the command was given at least five annotations.
      EXPECT_EQ(m_view.reports[0].entities.size(), 2);
    }
    return command;
  }
  // An ink, a square and a link of a selection moved together.
  std::unique_ptr<ZuUndoRedoCmd> moveThree() {
    const ZuEngineLock lock;
    FPDF_ZU_ANNOTATION ink = find(FPDF_ANNOT_INK, Ink);
    // The old places are read from the document rather than repeated from SetUp(), so the recorded
    // old rectangles are the ones the annotations really have.
    FS_RECTF square{}, link{};
    FPDFAnnotDict_GetRect(find(FPDF_ANNOT_SQUARE, Square), &square);
    FPDFAnnotDict_GetRect(find(FPDF_ANNOT_LINK, Link), &link);
    // The same shift as the offset given for the ink: (300, 250, 400, 220) becomes (310, 245, 410,
    // 215).
    const auto moved = [](FS_RECTF p_rect) {
      return FS_RECTF{p_rect.left + 10, p_rect.top - 5, p_rect.right + 10, p_rect.bottom - 5};
    };
    auto command = std::make_unique<ZuPDFAnnotationsTransformUndoRedoCmd>(0, kChanged);
    // The ink is described by its old strokes and an offset, the other two by their old and new
    // rectangles.
    command->addInk(Ink, kCreated, strokesOf(ink), FS_POINTF{10, -5});
    command->addSquareEllipse(Square, true, kCreated, square, moved(square));
    const FS_RECTF to = moved(link);
    // A link carries its quads as well as its rectangle, and both have to move by the same amount.
    command->addLink(Link, kCreated,
                     {FS_QUADPOINTSF{link.left, link.top, link.right, link.top, link.left,
                                     link.bottom, link.right, link.bottom}},
                     {FS_QUADPOINTSF{to.left, to.top, to.right, to.top, to.left, to.bottom,
                                     to.right, to.bottom}},
                     link, to);
    return apply(std::move(command));
  }
  // A rubber stroke that takes the end of one ink and all of another.
  std::unique_ptr<ZuUndoRedoCmd> erase() {
    const ZuEngineLock lock;
    FPDF_ZU_ANNOTATION ink = find(FPDF_ANNOT_INK, Ink);
    FPDF_ZU_ANNOTATION gone = find(FPDF_ANNOT_INK, Ink2);
    // Taken before the ink list is cleared below, since the document no longer has the old points
    // afterwards.
    const auto before = strokesOf(ink);
    // Three of the five points stay, those at x 100, 110 and 120, as one shorter stroke.
    QVector<ZuPDFCommentInkEraseUndoRedoCmd::Stroke> after{before[0].mid(0, 3)};
    auto command = std::make_unique<ZuPDFCommentInkEraseUndoRedoCmd>(0, kChanged);
    command->recordInk(doc(), ink, kCreated, kChanged, before, after);
    // No strokes afterwards means that the whole ink is rubbed out, which is why it is also marked
    // for deletion.
    command->recordInk(doc(), gone, kCreated, kChanged, strokesOf(gone), {});
    command->markInkForDeletion(doc(), gone, kChanged);
    EXPECT_TRUE(command->isRecorded(doc(), ink));
    // The rubber changes the ink itself, then lets the command delete what it emptied.
    FPDFAnnotDict_ClearInkList(ink);
    // From here on the ink is brought by hand to the state recorded as its new one: points, then
    // the rectangle that follows from them, date and appearance. The test takes its "after" state
    // from this, so a redo of the command has to arrive at the same result.
    FPDFAnnotDict_AddInkStroke(ink, after[0].constData(), after[0].size());
    FPDFAnnotDict_UpdateInkRect(ink);
    ZuPDFAnnotationHelper::setModificationDate(ink, kChanged);
    ZuPDFAnnotationHelper::regenerateAppearance(doc(), ink, true);
    // Stands in for the first redo() of the other edits, as the remaining ink has been changed
    // already.
    command->applyToView(&m_view);
    return command;
  }

 protected:
  FPDF_DOCUMENT doc() const { return m_document->handle(); }
  // Looks on page 0, where SetUp() puts its annotations. It takes the lock itself, so callers with
  // and without one can use it.
  FPDF_ZU_ANNOTATION find(int p_subtype, int p_id) const {
    const ZuEngineLock lock;
    return ZuPDFAnnotationIdMarking::any(p_subtype).findById(doc(), 0, p_id);
  }
  // Compares what reaches the file, not what is in memory. The name becomes the file's name in
  // m_dir, and a file stays there for reopened() to load.
  undotest::DocumentAnnotations snapshot(const QString& p_name) {
    const QString path = m_dir.filePath(p_name + QStringLiteral(".pdf"));
    EXPECT_EQ(m_document->save(path, 0, nullptr, true, false, 0), ZuPDFDocument::SaveResult::Saved);
    return undotest::ReadAnnotations(path);
  }
  // The annotations of the file saved last, reopened and saved again.
  undotest::DocumentAnnotations reopened(const QString& p_name) {
    // Needs a snapshot() of the same name before it. The second save goes to a file of its own, so
    // the one this document was loaded from isn't written over.
    ZuPDFDocument again(m_dir.filePath(p_name + QStringLiteral(".pdf")), QString());
    EXPECT_EQ(again.status(), ZuPDFDocument::Loaded);
    const QString path = m_dir.filePath(p_name + QStringLiteral("-again.pdf"));
    EXPECT_EQ(again.save(path, 0, nullptr, true, false, 0), ZuPDFDocument::SaveResult::Saved);
    return undotest::ReadAnnotations(path);
  }

  // Removes itself and the saved files when the fixture is destroyed.
  QTemporaryDir m_dir;
  std::unique_ptr<ZuPDFDocument> m_document;
  StubView m_view;
  undotest::Targets m_targets;
  ZuUndoRedoContext m_context;
  // Owns the commands that built the starting page.
  std::vector<std::unique_ptr<ZuUndoRedoCmd>> m_keep;
};

struct EditCase {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters,
  // digits or underscores.
  const char* name;
  // Applies the edit as its maker would and returns the command that records it.
  std::function<std::unique_ptr<ZuUndoRedoCmd>(AnnotationUndo&)> edit;
};

// Each case runs in a fresh fixture with a document of its own, so no edit sees the result of
// another.
class AnnotationUndoTable : public AnnotationUndo,
                            public ::testing::WithParamInterface<EditCase> {};

// Checks that undo leads back to the state before the edit and redo to the state after it, and
// that a second undo still works after the redo. The states come from saved files, so what is
// compared has been written out and read by another program.
TEST_P(AnnotationUndoTable, UndoRedoUndoAndSaveGiveTheStatesBack) {
  const undotest::DocumentAnnotations before = snapshot(QStringLiteral("before"));
  // ReadAnnotations() gives nothing when qpdf fails, and the next line needs page 0.
  ASSERT_FALSE(before.isEmpty());
  // One for each value of Ids; the message lists the names that were found.
  ASSERT_GE(before[0].order.size(), 11) << before[0].order.join(QLatin1Char(' ')).toStdString();
  std::unique_ptr<ZuUndoRedoCmd> command = GetParam().edit(*this);
  ASSERT_TRUE(command);
  const undotest::DocumentAnnotations after = snapshot(QStringLiteral("after"));
  // An edit without effect would make "before" and "after" equal, and the comparisons below would
  // pass without testing anything.
  ASSERT_NE(undotest::Difference(before, after), QString()) << "the edit changed nothing";

  command->undo(m_context);
  EXPECT_EQ(undotest::Difference(before, snapshot(QStringLiteral("undo1"))), QString());
  command->redo(m_context);
  EXPECT_EQ(undotest::Difference(after, snapshot(QStringLiteral("redo"))), QString());
  command->undo(m_context);
  EXPECT_EQ(undotest::Difference(before, snapshot(QStringLiteral("undo2"))), QString());
  // Loads undo2.pdf, saved by the line above, and saves it again: the restored annotations have to
  // survive being parsed anew, not just being written.
  EXPECT_EQ(undotest::Difference(before, reopened(QStringLiteral("undo2"))), QString());
  EXPECT_GT(command->memoryCost(), 0);
  for (const StubView::Report& report : m_view.reports) {
    // Reports with another origin, such as the first run in deleteNote(), are passed over; one
    // from an undo or redo has to carry the id -1.
    if (report.origin != ZuChangeReportOrigin::UndoRedo)
      continue;
    EXPECT_EQ(report.originId, -1);
  }
}

// Where a case changes a value, it hands the command the old one and the new one. The old one has
// to be what SetUp() left, or the undo would be asked for a state the page never had.
INSTANTIATE_TEST_SUITE_P(
    Commands,
    AnnotationUndoTable,
    ::testing::Values(
        EditCase{"CreateSquare",
                 [](AnnotationUndo& undo) {
                   // No fill, no dashes and a new id, in contrast to the square of SetUp(), which
                   // has both.
                   auto c = std::make_unique<ZuPDFCommentSquareEllipseCreateUndoRedoCmd>(
                       0, 20, QUuid::createUuid(), kAuthor, kCreated, QColor(1, 2, 3), 2.0,
                       QColor(), QVector<float>{}, false, QRectF(200, 200, 50, 50));
                   return undo.apply(std::move(c));
                 }},
        EditCase{"CreateTextNoteWithPopup",
                 [](AnnotationUndo& undo) {
                   // Two ids, as the note and its pop-up are separate annotations made by one
                   // command.
                   return undo.apply(std::make_unique<ZuPDFCommentTextNoteCreateUndoRedoCmd>(
                       0, 21, 22, QUuid::createUuid(), kAuthor, kCreated, QColor(0, 200, 0), 3,
                       QPointF(500, 700)));
                 }},
        EditCase{"MarkupOverText",
                 [](AnnotationUndo& undo) {
                   auto c = std::make_unique<ZuPDFAnnotateSelectedTextCreateUndoRedoCmd>(
                       kAuthor, kCreated, ZuTextSelectType::Highlight, QColor(255, 255, 0), true);
                   // The command takes its annotations as entries, so this one has to be added
                   // before apply() runs it. The quad covers the same area as the rectangle.
                   c->addEntry(0, 23, 24, QUuid::createUuid(), rect(100, 800, 200, 780),
                               {FS_QUADPOINTSF{100, 800, 200, 800, 100, 780, 200, 780}});
                   return undo.apply(std::move(c));
                 }},
        EditCase{"DeleteNoteWithPopupAndReplies",
                 [](AnnotationUndo& undo) { return undo.deleteNote(); }},
        EditCase{"FillColor",
                 [](AnnotationUndo& undo) {
                   // From the yellow of SetUp() to a default QColor(), which Qt treats as no valid
                   // color.
                   return undo.apply(std::make_unique<ZuPDFCommentFillColorChangeUndoRedoCmd>(
                       0, Square, FPDF_ANNOT_SQUARE, kCreated, kChanged, true, QColor(255, 255, 0),
                       false, QColor()));
                 }},
        EditCase{"NoteIcon",
                 [](AnnotationUndo& undo) {
                   return undo.apply(std::make_unique<ZuPDFCommentIconChangeUndoRedoCmd>(
                       0, Note, FPDF_ANNOT_TEXT, kCreated, kChanged, 0, 4));
                 }},
        EditCase{"LineEnd",
                 [](AnnotationUndo& undo) {
                   // SetUp() made the line with the ends 1 and 2; the second goes from 2 to 5 and
                   // the first has to stay.
                   return undo.apply(
                       std::make_unique<ZuPDFCommentLineStartEndStyleChangeUndoRedoCmd>(
                           0, Line, FPDF_ANNOT_LINE, kCreated, kChanged, false, 2, 5));
                 }},
        EditCase{"StrokeColorAndWidthOfInk",
                 [](AnnotationUndo& undo) {
                   // Color and width change in one command, so one undo has to put both back.
                   return undo.apply(std::make_unique<ZuPDFCommentStrokeColorChangeUndoRedoCmd>(
                       0, Ink, FPDF_ANNOT_INK, kCreated, kChanged, true, QColor(200, 0, 0),
                       QColor(0, 0, 0), true, 2.0, 6.0));
                 }},
        EditCase{"DashPattern",
                 [](AnnotationUndo& undo) {
                   // The patterns differ in length, two entries against one, so an undo has to
                   // replace the whole array.
                   return undo.apply(
                       std::make_unique<ZuPDFCommentStrokeDashPatternChangeUndoRedoCmd>(
                           0, Square, FPDF_ANNOT_SQUARE, kCreated, kChanged, QVector<float>{3, 2},
                           QVector<float>{5}));
                 }},
        EditCase{"Opacity",
                 [](AnnotationUndo& undo) {
                   return undo.apply(std::make_unique<ZuPDFCommentStrokeOpacityChangeUndoRedoCmd>(
                       0, PolyLine, FPDF_ANNOT_POLYLINE, kCreated, kChanged, 1.0, 0.5));
                 }},
        EditCase{"StrokeWidthOfLine",
                 [](AnnotationUndo& undo) {
                   return undo.apply(std::make_unique<ZuPDFCommentStrokeWidthChangeUndoRedoCmd>(
                       0, Line, FPDF_ANNOT_LINE, kCreated, kChanged, 1.0, 4.0));
                 }},
        EditCase{"MoveInkSquareAndLink", [](AnnotationUndo& undo) { return undo.moveThree(); }},
        EditCase{"PopupText",
                 [](AnnotationUndo& undo) {
                   // The old text is the one SetUp() wrote into the note. The new one mixes Greek,
                   // Cyrillic and Japanese, which no single-byte encoding can hold together, so it
                   // has to be saved as Unicode.
                   return undo.apply(std::make_unique<ZuPDFCommentPopupContentChangeUndoRedoCmd>(
                       0, Note, FPDF_ANNOT_TEXT, kCreated, kChanged, true,
                       QStringLiteral("Erste Notiz"),
                       QStringLiteral("Zeile 1 — Ελληνικά, кириллица, 日本語"), false, QString(),
                       QString()));
                 }},
        EditCase{"PopupClose",
                 [](AnnotationUndo& undo) {
                   return undo.apply(std::make_unique<ZuPDFCommentPopupOpenCloseUndoRedoCmd>(
                       0, Note, FPDF_ANNOT_TEXT, kCreated, kChanged, true, false));
                 }},
        EditCase{"PopupMove",
                 [](AnnotationUndo& undo) {
                   // The old place is the pop-up's place before the move.
                   FS_RECTF old{};
                   // Read from the document, since SetUp() gives a place for the note but none for
                   // its pop-up.
                   FPDFAnnotDict_GetRect(undo.popupOfNote(), &old);
                   auto c = std::make_unique<ZuPDFCommentPopupTransformUndoRedoCmd>(
                       0, Note, FPDF_ANNOT_TEXT, kCreated, kChanged, old, rect(420, 480, 560, 400));
                   return undo.apply(std::move(c));
                 }},
        EditCase{"PopupCreate",
                 [](AnnotationUndo& undo) {
                   // Uses the square, which has no pop-up yet, unlike the note. The undo has to
                   // leave it without one again.
                   return undo.apply(std::make_unique<ZuPDFCommentPopupCreateUndoRedoCmd>(
                       0, Square, FPDF_ANNOT_SQUARE, 30, kCreated, kChanged));
                 }},
        EditCase{"Response",
                 [](AnnotationUndo& undo) {
                   return undo.apply(std::make_unique<ZuPDFCommentResponseCreateUndoRedoCmd>(
                       0, Square, FPDF_ANNOT_SQUARE, false, 31, QUuid::createUuid(), kAuthor,
                       kChanged, QStringLiteral("Agreed — d'accord")));
                 }},
        EditCase{"ReviewRejected",
                 [](AnnotationUndo& undo) {
                   return undo.apply(std::make_unique<ZuPDFCommentReviewStateCreateUndoRedoCmd>(
                       0, Line, FPDF_ANNOT_LINE, false, 32, QUuid::createUuid(), kAuthor, kCreated,
                       kChanged, 2));
                 }},
        EditCase{"FirstMarking",
                 [](AnnotationUndo& undo) {
                   // The first mark on the square, so the command brings an id for a new
                   // annotation, 33, and the undo has to take that annotation away again.
                   return undo.apply(std::make_unique<ZuPDFCommentMarkedStateChangeUndoRedoCmd>(
                       0, Square, FPDF_ANNOT_SQUARE, false, 33, QUuid::createUuid(), QString(),
                       kAuthor, kCreated, kChanged, true, false, true));
                 }},
        EditCase{"InkErase", [](AnnotationUndo& undo) { return undo.erase(); }}),
    [](const ::testing::TestParamInfo<EditCase>& p_info) {
      // Names the tests after their cases, where googletest would otherwise number them.
      return std::string(p_info.param.name);
    });

}  // namespace

// A review state undone and made again a second later is the reply it was, creation date
// and all (it was stamped anew, and the redo differed from the edit).
TEST_F(AnnotationUndo, ARedoneReviewStateKeepsItsCreationDate) {
  // The same edit as the "ReviewRejected" case, which undoes and redoes without a pause and so
  // could miss a date stamped anew within the same second.
  std::unique_ptr<ZuUndoRedoCmd> command =
      apply(std::make_unique<ZuPDFCommentReviewStateCreateUndoRedoCmd>(
          0, Line, FPDF_ANNOT_LINE, false, 32, QUuid::createUuid(), kAuthor, kCreated, kChanged,
          2));
  ASSERT_TRUE(command);
  const undotest::DocumentAnnotations after = snapshot(QStringLiteral("after"));
  command->undo(m_context);
  // PDF dates count whole seconds. A pause of 1.1 seconds makes sure that a date taken from the
  // clock during the redo would differ from one taken during the first run.
  QThread::msleep(1100);
  command->redo(m_context);
  // The dates are ordinary keys of the resolved dictionaries, so this comparison covers them.
  EXPECT_EQ(undotest::Difference(after, snapshot(QStringLiteral("redo"))), QString());
}
