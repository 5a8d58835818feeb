// Every kind of edit the program offers, made as the user makes it in the main window as the
// program wires it, against the document's changed mark and the file: after the edit the
// document is marked and the title shows "*"; its undo steps, run through the Undo command,
// bring back the state of the file and clear the mark; Redo marks it again; closing asks; Save
// writes the change (read back from the file, the page rendered where it changes) and clears
// the mark; an Undo after the save marks it again and a Redo back to the saved place clears it.
// Edits that no undo step takes back stay marked until the save.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRectF>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <memory>
#include <string>

#include "appcommands/zucommentformattingcommands.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/framework/zupdftoolids.h"
#include "commands/undo/zucmdbasedundoredohistory.h"
#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "filetools/zupdfeditplannedsecuritywidget.h"
#include "filetools/zupdfsecuritycheckwidgets.h"
#include "fpdf_doc.h"
#include "interaction/zupdfinteractionmanager.h"
#include "model/zupdfdocument.h"
#include "panels/zupdfactiontreeeditwidget.h"
#include "panels/zupdfbookmarkpropertiessidemenu.h"
#include "panels/zupdfbookmarkssidemenu.h"
#include "panels/zupdfcommentssidemenu.h"
#include "panels/zupdfformfieldpropertiessidemenu.h"
#include "panels/zupdflinkpropertiessidemenu.h"
#include "panels/zupdfpagessidemenu.h"
#include "panels/zupdfpagesview.h"
#include "templates/zupdfstamptemplate.h"
#include "templates/zutemplateparts.h"
#include "tests/appcommands/boxscript.h"
#include "tests/program/actioneditordriver.h"
#include "tests/program/changemarksfixture.h"
#include "tests/program/mainwindowtest.h"
#include "tests/program/sidepanels.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewtypes.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessageinputbox.h"
#include "widgets/kit/zutreeview.h"
#include "widgets/ribbonitems/zutemplatebuttons.h"
#include "widgets/window/zusidemenu.h"

namespace {

using Edit = ZuPDFPageEditActionButtonGraphicItem;

// Two pages of 612 x 792 points: the first with the line "Mark these words please", a red
// rectangle comment, a note "Look here", a link without target, a text field "name" holding
// "old" and a button "clear" that resets the form; the second with
// "Second page"; the bookmarks "One" and "Two", which holds "Sub" folded.
std::string auditDocument() {
  // The positions and values here are repeated as numbers in the rows of the test: clicks aim at
  // these /Rect entries, and the checks count these annotations and fields. A change here has to
  // be carried through to the rows.
  testpdf::Builder b;
  b.Object(1,
           "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R /AcroForm << /Fields [8 0 R 16 0 R] /DA "
           "(/Helv 10 Tf 0 g) /DR << /Font << /Helv 9 0 R >> >> >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [8 0 R 12 0 R 13 0 R 15 0 "
           "R 16 0 R] "
           "/Contents 10 0 R /Resources << /Font << /F1 9 0 R >> >> >>");
  b.Object(4,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 11 0 R /Resources << "
           "/Font << /F1 9 0 R >> >> >>");
  b.Object(5, "<< /Type /Outlines /First 6 0 R /Last 7 0 R /Count 2 >>");
  b.Object(6, "<< /Title (One) /Parent 5 0 R /Next 7 0 R /Dest [3 0 R /Fit] >>");
  // The negative /Count marks the item as folded with one child. outlineIs() shows that as "Two+
  // .Sub", and the "bookmark unfolded" row turns it into "Two- .Sub".
  b.Object(7,
           "<< /Title (Two) /Parent 5 0 R /Prev 6 0 R /First 14 0 R /Last 14 0 R /Count -1 /Dest "
           "[4 0 R /Fit] >>");
  b.Object(14, "<< /Title (Sub) /Parent 7 0 R /Dest [4 0 R /Fit] >>");
  // The field has a value and no /DV, so a form reset has no default to bring back and "/V (old)"
  // goes from the file. Both reset rows rest on that.
  b.Object(8,
           "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (old) /Rect [72 680 272 710] "
           "/P 3 0 R /F 4 /DA (/Helv 12 Tf 0 g) >>");
  b.Object(9, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  // The baseline is at y = 600 with letters of 24 points, so the drags at y = 608 that start at x
  // = 75 run through the letters from within the first one.
  b.Stream(10, "", "BT /F1 24 Tf 72 600 Td (Mark these words please) Tj ET");
  b.Stream(11, "", "BT /F1 24 Tf 72 600 Td (Second page) Tj ET");
  // The /NM is how rectOf() finds this object again after a save. There is no /IC and the colour
  // begins with 1, so that a new fill and a blue stroke can both be told from this state.
  b.Object(12,
           "<< /Type /Annot /Subtype /Square /Rect [100 200 300 350] /P 3 0 R /C [1 0 0] /BS << "
           "/W 2 >> /F 4 /NM (box1) >>");
  b.Object(13,
           "<< /Type /Annot /Subtype /Text /Rect [500 740 520 760] /P 3 0 R /T (Alice) /Contents "
           "(Look here) /NM (note1) /F 4 >>");
  // Neither /Dest nor /A: the "link target" row gives it its first action.
  b.Object(15, "<< /Type /Annot /Subtype /Link /Rect [72 60 272 90] /P 3 0 R /Border [0 0 0] >>");
  b.Object(16,
           "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (clear) /Rect [400 680 500 710] "
           "/P 3 0 R /F 4 /MK << /BG [0.8 0.8 0.8] /CA (Clear) >> /A << /S /ResetForm >> >>");
  return b.Build();
}

using programtest::expanded;
using programtest::expandedHas;
using programtest::Holds;
using programtest::occurrences;
using programtest::pageCountIs;
using programtest::qpdfJson;
using programtest::textHas;

// The array |p_key| in the expanded file begins with the number |p_first|.
Holds arrayStarts(const std::string& p_key, const std::string& p_first) {
  // Looks at each occurrence of the key until one fits, and compares text, not numbers: "0" fits
  // [0 0 1] and also [0.5 0 0]. The search for the first number skips blanks and line breaks,
  // because the expanded file may put each number on its own line.
  return [p_key, p_first](const std::string& p_path) {
    const std::string file = expanded(p_path);
    for (size_t at = file.find(p_key + " ["); at != std::string::npos;
         at = file.find(p_key + " [", at + 1)) {
      const size_t first = file.find_first_not_of(" \n", at + p_key.size() + 2);
      if (first != std::string::npos && file.compare(first, p_first.size(), p_first) == 0)
        return true;
    }
    return false;
  };
}

// The /Rect of the object that holds |p_key| (its /NM) in the expanded file, empty if none.
QRectF rectOf(const std::string& p_path, const std::string& p_key) {
  // Goes from the key back to the " obj" that opens its object and from there forward to the next
  // "/Rect [". A miss at any step is handed on as npos and ends in an empty rectangle. The key
  // must first occur in the wanted object, and that object must have a /Rect, or the search runs
  // on into a later one.
  const std::string file = expanded(p_path);
  const size_t key = file.find(p_key);
  const size_t begin = key == std::string::npos ? key : file.rfind(" obj", key);
  const size_t rect = begin == std::string::npos ? begin : file.find("/Rect [", begin);
  if (rect == std::string::npos)
    return QRectF();
  // The 7 is the length of "/Rect [". For the untouched rectangle the four parts are 100, 200, 300
  // and 350.
  const QStringList numbers =
      QString::fromStdString(file.substr(rect + 7, file.find(']', rect) - rect - 7))
          .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  if (numbers.size() != 4)
    return QRectF();
  // PDF counts y upwards, so top() of the result is the lower edge on the page. left() and right()
  // mean what they say: 100 and 300 for the untouched rectangle.
  return QRectF(QPointF(numbers[0].toDouble(), numbers[1].toDouble()),
                QPointF(numbers[2].toDouble(), numbers[3].toDouble()));
}

// Proves a change by absence. That means something because the test first asserts that the same
// check fails on the original file, so the part was there before the edit.
Holds expandedLacks(const std::string& p_part) {
  return [p_part](const std::string& p_path) {
    return expanded(p_path).find(p_part) == std::string::npos;
  };
}

// The outline as mutool reads it: the titles in order, a "." before a title for each level
// below the top, "+" after a folded item with children, "-" after an unfolded one.
Holds outlineIs(const std::string& p_outline) {
  return [p_outline](const std::string& p_path) {
    const QStringList lines =
        QString::fromStdString(
            testpdf::RunCapture({"mutool", "show", p_path, "outline"}, nullptr, false))
            .split('\n', Qt::SkipEmptyParts);
    QStringList items;
    for (const QString& line : lines) {
      // Lines without a quoted title are skipped, and so is one that starts with the quote: the
      // first character has to be the fold mark that is read below.
      const int quote = line.indexOf('"');
      if (quote < 1)
        continue;
      const QString title = line.mid(quote + 1, line.indexOf('"', quote + 1) - quote - 1);
      const QString fold = line.at(0) == '+'   ? QStringLiteral("+")
                           : line.at(0) == '-' ? QStringLiteral("-")
                                               : QString();
      // The tabs before the title give its depth: one tab is the top level and gets no dot, two
      // tabs give one dot. The audit document as built reads "One Two+ .Sub".
      items << QString(line.left(quote).count('\t') - 1, '.') + title + fold;
    }
    return items.join(' ').toStdString() == p_outline;
  };
}

// The first page's text as pdftotext reads it.
Holds firstPageTextStarts(const std::string& p_start) {
  return [p_start](const std::string& p_path) {
    const std::string text =
        testpdf::RunCapture({"pdftotext", "-f", "1", "-l", "1", p_path, "-"}, nullptr, false);
    // rfind() with position 0 can match at the very start and nowhere else, so this is a test for
    // a prefix.
    return text.rfind(p_start, 0) == 0;
  };
}

// The first page rendered by pdftoppm at 36 dpi, as PPM bytes.
std::string rendered(const std::string& p_path) {
  // 36 dpi makes 306 x 396 pixels of the page, one for every two points: small enough to do for
  // many rows, and fine enough to show the edits made here. The bytes are compared as a whole.
  return testpdf::RunCapture({"pdftoppm", "-f", "1", "-l", "1", "-r", "36", p_path}, nullptr,
                             false);
}

// The fixture adds to its base the audit document, helpers that reach the pages and bookmarks
// panels, and copy(), which lets a row's check read the present state of the document from a file
// at any point.
class ChangeMarksAudit : public programtest::ChangeMarksTest {
 protected:
  // The drags go in six moves with a pause after each.
  ChangeMarksAudit() : ChangeMarksTest(QStringLiteral("Audit approval")) {
    dragSteps = 6;
    dragStepWaitMs = 10;
  }

  // Has to be the same document that SetUp() writes to the original file. The checks against that
  // file and its rendering stand for the state before the edit.
  std::string rowDocument() const override { return auditDocument(); }

  void SetUp() override {
    // The base comes first, and a fatal failure in it ends this method before the file is written.
    ASSERT_NO_FATAL_FAILURE(ChangeMarksTest::SetUp());
    original = dir.File("original.pdf");
    testpdf::WriteFile(original, auditDocument());
  }

  void TearDown() override {
    // The "page inserted" row puts its own function in the place of this dialog, through a setter
    // that belongs to no single test. TearDown() runs after a failed assertion too, so the dialog
    // is installed again in either case.
    ZuPDFPagesSideMenu::installInsertPagesDialog();
    ChangeMarksTest::TearDown();
  }

  // The rectangle comment chosen with the hand, as a click on its border chooses it.
  void chooseRectangle() {
    useTool(ZuPDFToolId::Hand);
    // The point is on the left edge, at x = 100 and halfway between y = 200 and y = 350, clear of
    // the corners.
    click(QPointF(100, 275));
  }

  // A formatting command of the comment ribbon run on the chosen comment.
  void format(int p_command, ZuCommandArguments* p_arguments) {
    // A row starts with a newly opened document, so the rectangle has to be chosen here before the
    // command has a comment to work on.
    ASSERT_NO_FATAL_FAILURE(chooseRectangle());
    ASSERT_EQ(view->commandManager()->executeCommand(p_command, p_arguments), 0);
    settle();
  }

  // The pages panel in its edit mode, as the user opens it, and a click on the edit button
  // |p_action| of page |p_page| (what the button's click sends to the panel).
  void pageButton(Edit::EditActionType p_action, int p_page) {
    auto* panel =
        qobject_cast<ZuPDFPagesSideMenu*>(view->sidePanel(false, QStringLiteral("pages")));
    ASSERT_TRUE(panel);
    view->leftSideMenu()->setTabOpen(QStringLiteral("pages"), true);
    settle();
    // The action is triggered when the panel is not yet in edit mode and left alone otherwise, so
    // the mode is on whichever state the panel was in.
    if (!panel->isEditMode())
      panel->editAction()->trigger();
    ASSERT_TRUE(panel->pagesView()->pagesScene());
    // With the selection cleared, the index sent with the signal is the one page named. It counts
    // from 0: 0 is the page with "Mark these words please".
    panel->pagesView()->pagesScene()->clearSelection(true);
    emit panel->pagesView()->pagesScene()->sPageEditActionButtonClicked(p_action, p_page);
    settle();
  }

  // Opens the bookmarks panel and selects the top-level row p_select; -1 leaves the selection as
  // it is. The checks are EXPECT because gtest's ASSERT needs a function that returns void. A
  // missing panel comes back as null, and each caller asserts on it.
  ZuPDFBookmarksSideMenu* bookmarks(int p_select) {
    view->leftSideMenu()->setTabOpen(QStringLiteral("bookmarks"), true);
    settle();
    auto* panel =
        qobject_cast<ZuPDFBookmarksSideMenu*>(view->sidePanel(false, QStringLiteral("bookmarks")));
    EXPECT_TRUE(panel);
    if (!panel)
      return nullptr;
    // Waits for the outline to load, at most 50 times 20 ms, which is one second. If it is still
    // not there, the row count below reports it.
    for (int i = 0; i < 50 && !panel->isLoaded(); ++i)
      QTest::qWait(20);
    // Two and not three: "Sub" is a child of "Two" and no top-level row.
    EXPECT_EQ(panel->model()->rowCount(), 2);
    if (p_select >= 0)
      panel->treeView()->selectionModel()->select(panel->model()->index(p_select, 0),
                                                  QItemSelectionModel::ClearAndSelect);
    return panel;
  }

  // The document as it stands written to a copy, which leaves the mark alone.
  std::string copy(const std::string& p_name) {
    const std::string file = dir.File(p_name);
    // A failed save is recorded as a failure but the name is returned all the same, so the check
    // that follows reads whatever is at that path.
    EXPECT_EQ(document->save(QString::fromStdString(file), 0, nullptr, true, false, 4),
              ZuPDFDocument::SaveResult::Saved);
    return file;
  }

  std::string original;
};

}  // namespace

// Each row works on a file of its own, so no edit builds on an earlier one. A failed EXPECT lets
// the row and the table go on; a failed ASSERT ends the whole test, and the rows after it do not
// run.
TEST_F(ChangeMarksAudit, EveryEditIsMarkedUndoneToTheFileRedoneAskedAtCloseAndSaved) {
  struct Row {
    const char* name;
    // An ASSERT inside such a function leaves that function and not the test. The loop calls it
    // within ASSERT_NO_FATAL_FAILURE, which ends the test at that point.
    std::function<void()> change;
    // The change is in the file written at |p_path|.
    Holds holds;
    // The first page looks different with the change.
    bool pageChanges;
    // The edit's undo steps take it back; false: no step holds it, the mark stays till a save.
    bool undoable = true;
    // Its undo leaves the mark: part of the edit reached the document in a later turn than
    // its undo steps, so it counts as a change no step holds (a stale "*", never a lost edit).
    bool markedWhenUndone = false;
  };
  // The values after the name are given by position: the edit, its check, pageChanges, undoable,
  // markedWhenUndone. A row that stops after pageChanges is undoable and comes back clean. The
  // text box ends in "true, true, true", so its undo is expected to leave the mark.
  const QList<Row> rows{
      // Comments made with their tools.
      {"note",
       [&] {
         // The document already has one text note, so the check asks for two. The rows for the
         // rectangle and the links count to two for the same reason.
         useTool(ZuPDFToolId::TextNote);
         click(QPointF(450, 450));
         leaveSelection();
       },
       expandedHas("/Subtype /Text", 2), true},
      {"highlight",
       [&] {
         useTool(ZuPDFToolId::Highlight);
         drag(QPointF(75, 608), QPointF(330, 608));
       },
       expandedHas("/Subtype /Highlight"), true},
      {"underline",
       [&] {
         useTool(ZuPDFToolId::Underline);
         drag(QPointF(75, 608), QPointF(330, 608));
       },
       expandedHas("/Subtype /Underline"), true},
      {"strike-out",
       [&] {
         useTool(ZuPDFToolId::StrikeOut);
         drag(QPointF(75, 608), QPointF(330, 608));
       },
       expandedHas("/Subtype /StrikeOut"), true},
      {"ink",
       [&] {
         // From (350, 500) to (500, 420) the page is empty: the text line is above, and the
         // rectangle ends at x = 300 and y = 350. The other drawing tools use the same place, so
         // that a drag does not pick up an object already there.
         useTool(ZuPDFToolId::InkPen);
         drag(QPointF(350, 500), QPointF(500, 420));
         leaveSelection();
       },
       expandedHas("/Subtype /Ink"), true},
      {"line",
       [&] {
         useTool(ZuPDFToolId::Line);
         drag(QPointF(350, 500), QPointF(500, 420));
       },
       expandedHas("/Subtype /Line"), true},
      {"ellipse",
       [&] {
         useTool(ZuPDFToolId::Ellipse);
         drag(QPointF(350, 500), QPointF(500, 420));
       },
       expandedHas("/Subtype /Circle"), true},
      {"highlight with comment",
       [&] {
         useTool(ZuPDFToolId::HighlightAndComment);
         drag(QPointF(75, 608), QPointF(330, 608));
         leaveSelection();
       },
       expandedHas("/Subtype /Highlight"), true},
      {"link on text",
       [&] {
         // The row is marked as not changing the page, so the rendering is not compared; the
         // second link in the file is the proof.
         useTool(ZuPDFToolId::TextLink);
         drag(QPointF(75, 608), QPointF(330, 608));
         leaveSelection();
       },
       expandedHas("/Subtype /Link", 2), false},
      {"bookmark from selected text",
       [&] {
         useTool(ZuPDFToolId::TextSelect);
         drag(QPointF(75, 608), QPointF(150, 608));
         ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::TextSelectToolbarBookmark),
                   0);
         settle();
         // The new bookmark opens with its title being edited. Escape goes to that editor if one
         // has the focus and leaves the title "Untitled", which the check expects.
         if (QWidget* editor = QApplication::focusWidget())
           QTest::keyClick(editor, Qt::Key_Escape);
         settle();
       },
       outlineIs("One Two+ .Sub Untitled"), false},
      {"rectangle",
       [&] {
         useTool(ZuPDFToolId::Rectangle);
         drag(QPointF(350, 500), QPointF(500, 420));
       },
       expandedHas("/Subtype /Square", 2), true},
      {"arrow",
       [&] {
         useTool(ZuPDFToolId::Arrow);
         drag(QPointF(350, 500), QPointF(500, 420));
       },
       expandedHas("/LE"), true},
      {"squiggly",
       [&] {
         useTool(ZuPDFToolId::Squiggly);
         drag(QPointF(75, 608), QPointF(330, 608));
       },
       expandedHas("/Subtype /Squiggly"), true},
      {"text box",
       [&] {
         useTool(ZuPDFToolId::TextBox);
         drag(QPointF(100, 500), QPointF(350, 440));
         // Editing starts with the first paint of the new box.
         single->repaint();
         settle();
         QTest::keyClicks(single, QStringLiteral("Boxed"));
         leaveSelection();
       },
       // The typed text goes into the page when the box closes, after its steps were taken.
       textHas("Boxed"), true, true, true},
      {"stamp",
       [&] {
         ASSERT_NO_FATAL_FAILURE(chooseFromMenu<ZuStampCustomRibbonToolButton>(kStamp));
         // The template has to have switched the tool. With another tool active, the click below
         // would do something else and the row would fail far from its cause.
         ASSERT_EQ(view->toolManager()->activeToolId(), int(ZuPDFToolId::Stamp));
         click(QPointF(400, 450));
         leaveSelection();
       },
       expandedHas("/Subtype /Stamp"), true},
      {"review state", [&] { ASSERT_NO_FATAL_FAILURE(reviewNote()); }, expandedHas("/StateModel"),
       false},
      {"comment marked",
       [&] {
         ZuPDFCommentsSideMenu* panel = nullptr;
         ASSERT_NO_FATAL_FAILURE(chooseNote(panel));
         // Calls the handler of the panel's action directly. The check asks for "/StateModel
         // (Marked)", which sets this state apart from the one the "review state" row writes.
         panel->onActionMarkedStateTriggered(true);
         settle();
       },
       expandedHas("/StateModel (Marked)"), false},
      {"comment deleted in the panel",
       [&] {
         ZuPDFCommentsSideMenu* panel = nullptr;
         ASSERT_NO_FATAL_FAILURE(chooseNote(panel));
         // The action is looked up by its name and has to be enabled, since a user could not
         // choose it otherwise.
         QAction* remove = panel->action(QStringLiteral("delete"));
         ASSERT_TRUE(remove && remove->isEnabled());
         remove->trigger();
         settle();
       },
       expandedLacks("(Look here)"), false},
      {"comment moved",
       [&] {
         ASSERT_NO_FATAL_FAILURE(chooseRectangle());
         // Taken by its upper edge away from the grips.
         drag(QPointF(150, 350), QPointF(190, 330));
         leaveSelection();
       },
       [](const std::string& p_path) {
         // The drag goes 40 points right and 20 down, so the edges should go from 100 to 140 and
         // from 300 to 340. The limits lie halfway, which leaves room for pixel rounding. Checking
         // both edges tells a move from a resize, which would shift one of them.
         const QRectF rect = rectOf(p_path, "(box1)");
         return rect.left() > 120 && rect.right() > 320;
       },
       true},
      {"polygon",
       [&] {
         useTool(ZuPDFToolId::Polygon);
         click(QPointF(350, 500));
         click(QPointF(500, 500));
         // Worked out once, so that the move, the click and the double click all hit the same
         // pixel. A double click made by hand also reaches the widget as a plain click first; here
         // it sets the last corner and ends the polygon.
         const QPoint last = at(QPointF(450, 420));
         QTest::mouseMove(single, last);
         QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, last);
         QTest::mouseDClick(single, Qt::LeftButton, Qt::NoModifier, last);
         settle();
         leaveSelection();
       },
       expandedHas("/Subtype /Polygon"), true},
      {"link target",
       [&] {
         ZuPDFLinkPropertiesSideMenu* page = nullptr;
         ASSERT_NO_FATAL_FAILURE(programtest::openFirstLinkProperties(view, 60, &page));
         page->linkTypeComboBox()->setCurrentIndex(3);  // an action
         // The line edit for the address is looked up after the action has been added, because it
         // is the editor of that action.
         ASSERT_TRUE(programtest::addAction(page->actionEditor(), PDFACTION_URI));
         auto* line = page->actionEditor()->findChild<QLineEdit*>(QStringLiteral("uriLineEdit"));
         ASSERT_TRUE(line);
         line->setText(QStringLiteral("https://example.org/l"));
         settle();
         // Apply has to have noticed the typed address; the change goes into the document with the
         // click on it.
         ASSERT_TRUE(page->applyButton()->isEnabled());
         page->applyButton()->click();
         settle();
       },
       // An applied action is no undo step.
       expandedHas("/URI (https://example.org/l)"), false, false},
      {"comment reply",
       [&] { ASSERT_NO_FATAL_FAILURE(replyToNote(QStringLiteral("Seen and agreed"))); },
       [](const std::string& p_path) {
         return qpdfJson(p_path, "qpdf").find("Seen and agreed") != std::string::npos;
       },
       false},
      {"link",
       [&] {
         // A link drawn as a rectangle on empty page, in contrast to the one made from text above.
         // It is the second link in the file.
         useTool(ZuPDFToolId::LinkRect);
         drag(QPointF(350, 500), QPointF(500, 420));
       },
       expandedHas("/Subtype /Link", 2), false},
      // Their properties, changed on the chosen rectangle.
      {"stroke colour",
       [&] {
         // The border is [1 0 0] in the file and becomes [0 0 1], so an array /C that starts with
         // 0 shows the new colour.
         ZuCommentStrokeColorCommand::Arguments blue;
         blue.color = QColor(0, 0, 255);
         format(ZuCommandIds::CommentStrokeColor, &blue);
       },
       arrayStarts("/C", "0"), true},
      {"fill colour",
       [&] {
         // The rectangle starts without a fill, so any /IC array in the file comes from this
         // command.
         ZuCommentFillColorCommand::Arguments green;
         green.color = QColor(0, 255, 0);
         format(ZuCommandIds::CommentFillColor, &green);
       },
       expandedHas("/IC ["), true},
      {"opacity",
       [&] {
         ZuCommentOpacityCommand::Arguments half;
         half.opacity = 0.5;
         format(ZuCommandIds::CommentOpacity, &half);
       },
       // The engine keeps the opacity as a byte: 0.5 is written as 128/255 or 127/255.
       expandedHas("/CA 0.49"), true},
      {"line width",
       [&] {
         ZuCommentStrokeWidthCommand::Arguments wide;
         wide.width = 6;
         format(ZuCommandIds::CommentStrokeWidth, &wide);
       },
       expandedHas("/W 6"), true},
      {"dash pattern",
       [&] {
         ZuCommentStrokeDashPatternCommand::Arguments dashes;
         dashes.pattern = {6, 3};
         format(ZuCommandIds::CommentStrokeDashPattern, &dashes);
       },
       // Undone, the border is solid again; the dash array it no longer uses may stay.
       [](const std::string& p_path) {
         return expandedHas("/S /D")(p_path) && arrayStarts("/D", "6")(p_path);
       },
       true},
      {"note icon",
       [&] {
         useTool(ZuPDFToolId::Hand);
         // The middle of the note, whose /Rect runs from 500 to 520 and from 740 to 760.
         click(QPointF(510, 750));
         ZuCommentIconCommand::Arguments icon;
         icon.icon = 2;
         ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::CommentIcon, &icon), 0);
         settle();
       },
       expandedHas("/Name /Comment"), true},
      {"comment deleted",
       [&] {
         ASSERT_NO_FATAL_FAILURE(chooseRectangle());
         QTest::keyClick(single, Qt::Key_Delete);
         settle();
       },
       expandedLacks("/Subtype /Square"), true},
      // Pages, through the pages panel's edit buttons.
      {"page rotated", [&] { pageButton(Edit::RotateRight, 0); }, expandedHas("/Rotate 90"), true},
      {"page deleted", [&] { pageButton(Edit::Delete, 0); }, pageCountIs(1), true},
      {"page moved", [&] { pageButton(Edit::MoveDown, 0); }, firstPageTextStarts("Second page"),
       true},
      {"page inserted",
       [&] {
         // Answers in the place of the dialog: one page of the document's own size, and true for a
         // confirmed choice. Two pages then become three. The function stays in place until
         // TearDown().
         ZuPDFPageUndoRedoServices::setInsertPagesDialog(
             [](QWidget*, const QSizeF&, ZuPDFInsertPagesChoice* p_choice) {
               p_choice->width = 612;
               p_choice->height = 792;
               p_choice->count = 1;
               return true;
             });
         pageButton(Edit::Insert, 0);
       },
       pageCountIs(3), false},
      // Bookmarks, through the bookmarks panel.
      {"bookmark added",
       [&] {
         // With "Two" selected, the new item is expected behind it on the top level and not as its
         // child: "Untitled" has no dot in the outline.
         ZuPDFBookmarksSideMenu* panel = bookmarks(1);
         ASSERT_TRUE(panel);
         panel->action(QStringLiteral("new"))->trigger();
         settle();
         // The new item's title is edited at once; Escape keeps "Untitled".
         if (QWidget* editor = QApplication::focusWidget())
           QTest::keyClick(editor, Qt::Key_Escape);
         settle();
       },
       outlineIs("One Two+ .Sub Untitled"), false},
      {"bookmark renamed",
       [&] {
         ZuPDFBookmarksSideMenu* panel = bookmarks(0);
         ASSERT_TRUE(panel);
         // setData() with its default role is the call an item view's inline editor makes when an
         // edit is committed, so the rename takes the same way as a typed one.
         panel->model()->setData(panel->model()->index(0, 0), QStringLiteral("First"));
         settle();
       },
       outlineIs("First Two+ .Sub"), false},
      {"bookmark deleted",
       [&] {
         ZuPDFBookmarksSideMenu* panel = bookmarks(0);
         ASSERT_TRUE(panel);
         panel->action(QStringLiteral("delete"))->trigger();
         settle();
       },
       outlineIs("Two+ .Sub"), false},
      {"bookmark moved",
       [&] {
         ZuPDFBookmarksSideMenu* panel = bookmarks(1);
         ASSERT_TRUE(panel);
         // Row 0 under the invalid index is the first place on the top level. "Two" takes "Sub"
         // along and stays folded, so the outline reads "Two+ .Sub One".
         panel->moveSelectionTo(0, QModelIndex());
         settle();
       },
       outlineIs("Two+ .Sub One"), false},
      {"bookmark unfolded",
       [&] {
         ZuPDFBookmarksSideMenu* panel = bookmarks(-1);
         ASSERT_TRUE(panel);
         // Whether an item is folded is stored in the file, in the sign of its /Count. Unfolding
         // in the panel is therefore an edit like the others, with an undo step and a mark.
         panel->treeView()->expand(panel->model()->index(1, 0));
         settle();
       },
       outlineIs("One Two- .Sub"), false},
      {"bookmark from the view",
       [&] {
         ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::CreateBookmarkFromView), 0);
         settle();
         if (QWidget* editor = QApplication::focusWidget())
           QTest::keyClick(editor, Qt::Key_Escape);
         settle();
       },
       outlineIs("One Two+ .Sub Untitled"), false},
      {"bookmark properties",
       [&] {
         ZuPDFBookmarksSideMenu* panel = bookmarks(0);
         ASSERT_TRUE(panel);
         QAction* properties = panel->action(QStringLiteral("properties"));
         ASSERT_TRUE(properties && properties->isEnabled());
         properties->trigger();
         settle();
         auto* stack =
             qobject_cast<QStackedWidget*>(view->sidePanel(true, QStringLiteral("props")));
         ASSERT_TRUE(stack);
         // The side panel is a stack with a page for each kind of object. The cast fails unless
         // the bookmark's page is the one in front, which shows that the action led there.
         auto* page = qobject_cast<ZuPDFBookmarkPropertiesSideMenu*>(stack->currentWidget());
         ASSERT_TRUE(page);
         auto* label = page->findChild<QLineEdit*>(QStringLiteral("labelLineEdit"));
         ASSERT_TRUE(label);
         label->setText(QStringLiteral("Applied"));
         settle();
         ASSERT_TRUE(page->applyButton()->isEnabled());
         page->applyButton()->click();
         settle();
       },
       outlineIs("Applied Two+ .Sub"), false},
      // Form design with the editing hand and the field tools.
      {"field added",
       [&] {
         // The place is free: the link ends at y = 90 below it and the rectangle starts at y = 200
         // above it. The form has the fields "name" and "clear", so a third full name is the new
         // one.
         useTool(ZuPDFToolId::TextField);
         drag(QPointF(350, 150), QPointF(500, 120));
         leaveSelection();
       },
       [](const std::string& p_path) {
         return occurrences(qpdfJson(p_path, "acroform"), "\"fullname\"") == 3;
       },
       false},
      {"check box added",
       [&] {
         useTool(ZuPDFToolId::CheckBoxField);
         drag(QPointF(350, 150), QPointF(380, 120));
         leaveSelection();
       },
       [](const std::string& p_path) {
         return occurrences(qpdfJson(p_path, "acroform"), "\"fullname\"") == 3;
       },
       false},
      {"field moved",
       [&] {
         useTool(ZuPDFToolId::HandEditor);
         click(QPointF(150, 695));
         // The click before selects the field and this drag moves it 200 points down. The lower
         // edge goes from 680 to 480 and the left one stays at 72, which are the two numbers the
         // check looks for at the start of the /Rect.
         drag(QPointF(150, 695), QPointF(150, 495));
         leaveSelection();
       },
       expandedHas("/Rect [\n    72\n    480"), false},
      {"field deleted",
       [&] {
         useTool(ZuPDFToolId::HandEditor);
         // The middle of the field "name" across its height. The check looks for that full name,
         // since the button "clear" stays in the form.
         click(QPointF(150, 695));
         QTest::keyClick(single, Qt::Key_Delete);
         settle();
       },
       [](const std::string& p_path) {
         return qpdfJson(p_path, "acroform").find("\"fullname\": \"name\"") == std::string::npos;
       },
       false},
      {"field property",
       [&] {
         useTool(ZuPDFToolId::HandEditor);
         view->rightSideMenu()->setTabOpen(QStringLiteral("props"), true);
         settle();
         click(QPointF(150, 695));
         auto* stack =
             qobject_cast<QStackedWidget*>(view->sidePanel(true, QStringLiteral("props")));
         ASSERT_TRUE(stack);
         ZuPDFAcroFormFieldPropertiesSideMenu* props = nullptr;
         // The stack holds panels for several kinds of object, so the one for form fields is found
         // by its type and not by its place.
         for (int i = 0; i < stack->count(); ++i)
           if (auto* panel = qobject_cast<ZuPDFAcroFormFieldPropertiesSideMenu*>(stack->widget(i)))
             props = panel;
         ASSERT_TRUE(props);
         // Selecting the old name first makes the typed text replace it. Otherwise "surname" would
         // be added to "name" and the check for the exact full name would fail.
         props->nameEdit()->selectAll();
         QTest::keyClicks(props->nameEdit(), QStringLiteral("surname"));
         settle();
         ASSERT_TRUE(props->applyButton()->isEnabled());
         props->applyButton()->click();
         settle();
       },
       [](const std::string& p_path) {
         return qpdfJson(p_path, "acroform").find("\"fullname\": \"surname\"") != std::string::npos;
       },
       false},
      {"fields reset",
       [&] {
         ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::formFieldsReset(0)), 0);
         settle();
       },
       // Like a typed value, a reset is no undo step.
       expandedLacks("/V (old)"), false, false},
      // Texts on the page.
      {"blackening",
       [&] {
         // The check wants the words gone from the text that can be extracted, and not merely
         // covered: "Mark" may no longer be found in the saved file.
         useTool(ZuPDFToolId::TextSelect);
         ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::SelectAllText), 0);
         settle();
         ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::textSelectToolbarMarkup(6)),
                   0);
         settle();
       },
       [](const std::string& p_path) { return !textHas("Mark")(p_path); }, true},
      {"page numbers",
       [&] {
         // The audit document has no digit in its page text, so a "1" in the extracted text can
         // come from the numbering alone.
         ASSERT_EQ(view->commandManager()->executeCommand(
                       ZuCommandIds::documentWideTextEdit(ZuCommandIds::PageNumbering)),
                   0);
         leaveSelection();
       },
       textHas("1"), true},
      {"reset button",
       [&] {
         // The action's security question answered with "Allow".
         bool allowed = false;
         QTimer poll;
         // The question appears while the click below is being handled, so the answer is prepared
         // before it: every 20 ms the timer looks through the top-level windows for the question.
         QObject::connect(&poll, &QTimer::timeout, [&] {
           for (QWidget* widget : QApplication::topLevelWidgets()) {
             auto* question = widget->findChild<ZuPDFActionSecurityCheckWidget*>();
             // findChild() also finds hidden widgets, so visibility is checked. The flag keeps a
             // later tick from answering a second time while the box is closing.
             if (!question || !question->isVisible() || allowed)
               continue;
             allowed = true;
             question->findChild<QRadioButton*>(QStringLiteral("allowRadioButton"))->click();
             question->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
             return;
           }
         });
         poll.start(20);
         useTool(ZuPDFToolId::Hand);
         // The middle of the button "clear", whose /Rect runs from 400 to 500 and from 680 to 710.
         click(QPointF(450, 695));
         poll.stop();
         ASSERT_TRUE(allowed) << "the reset action asked";
       },
       expandedLacks("/V (old)"), false, false},
      // The security the next save writes: no undo step holds it.
      {"security",
       [&] {
         bool driven = false;
         QTimer poll;
         QObject::connect(&poll, &QTimer::timeout, [&] {
           for (QWidget* widget : QApplication::topLevelWidgets()) {
             auto* form = widget->findChild<ZuPDFEditPlannedSecurityWidget*>();
             // findChild() searches below a widget and leaves out the widget itself, so a form
             // that is its own window needs this cast.
             if (!form)
               form = qobject_cast<ZuPDFEditPlannedSecurityWidget*>(widget);
             if (!form || !form->isVisible() || driven)
               continue;
             // Set before any input is sent. The clicks and keys may let events run, and another
             // tick must not start filling in the same form again.
             driven = true;
             poll.stop();
             form->findChild<QRadioButton*>(QStringLiteral("newPasswordRadioButton"))->click();
             // The password goes into both lines, as typed keys, and the repeat has to match. The
             // check opens the file with the same "secret12".
             for (const char* name : {"passwordLineEdit", "passwordRepeatLineEdit"}) {
               auto* line = form->findChild<QLineEdit*>(QLatin1String(name));
               line->setFocus();
               QTest::keyClicks(line, QStringLiteral("secret12"));
             }
             form->findChild<QPushButton*>(QStringLiteral("applyButton"))->click();
             return;
           }
         });
         poll.start(20);
         ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::EditPlannedSecurity), 0);
         ASSERT_TRUE(driven);
         settle();
       },
       [](const std::string& p_path) {
         // For an encrypted file qpdf lists the encryption's revision as "R = ", given a password
         // that opens it. A file without encryption has no such line, so the original fails the
         // check as it should.
         return testpdf::RunCapture({"qpdf", "--show-encryption", "--password=secret12", p_path},
                                    nullptr, false)
                    .find("R = ") != std::string::npos;
       },
       false, false},
  };
  // Rendered once, because each row starts from the same document.
  const std::string before = rendered(original);
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A check that already holds for the untouched file would prove nothing about the edit, so
    // such a row stops the test.
    ASSERT_FALSE(row.holds(original)) << "the file shows no change before the edit";
    // The number goes into the names of all files of the row, so a copy left by one row cannot be
    // read as the result of another.
    ASSERT_NO_FATAL_FAILURE(openFresh("audit" + std::to_string(++n) + ".pdf"));
    // The index is taken before the edit, and just the difference counts, whatever the history
    // held after opening.
    const int start = view->undoRedoHistory()->currentIndex();
    ASSERT_NO_FATAL_FAILURE(row.change());
    settle();
    EXPECT_TRUE(document->isModified()) << "marked after the change";
    EXPECT_TRUE(titleMarked()) << window->windowTitle().toStdString();
    EXPECT_TRUE(row.holds(copy("changed" + std::to_string(n) + ".pdf"))) << "the change is made";
    // One edit may take several steps: if the index goes from 0 to 2, Undo and Redo are each run
    // twice below. The number is reused after the save, so it has to be taken before the first
    // Undo.
    const int steps = view->undoRedoHistory()->currentIndex() - start;

    if (row.undoable) {
      EXPECT_GT(steps, 0) << "an undo step holds the change";
      ASSERT_NO_FATAL_FAILURE(run(ZuCommandIds::Undo, steps));
      // For most rows this expects a clean document. Where markedWhenUndone is set, the mark has
      // to stay, and the copy written next must still be without the change.
      EXPECT_EQ(document->isModified(), row.markedWhenUndone) << "undone to the file";
      EXPECT_EQ(titleMarked(), row.markedWhenUndone) << window->windowTitle().toStdString();
      EXPECT_FALSE(row.holds(copy("undone" + std::to_string(n) + ".pdf")));
      // Brings the edit back, so that the close and the save below work on the changed document
      // again.
      ASSERT_NO_FATAL_FAILURE(run(ZuCommandIds::Redo, steps));
      EXPECT_TRUE(document->isModified()) << "marked after the redo";
      EXPECT_TRUE(titleMarked()) << window->windowTitle().toStdString();
      EXPECT_TRUE(row.holds(copy("redone" + std::to_string(n) + ".pdf")));
    }

    // An unmarked document would close without a question and take the view along that the
    // following lines use. The row is therefore reported and left here, and the table goes on.
    if (!document->isModified()) {
      ADD_FAILURE() << "not marked before the close";
      continue;
    }
    {
      // Closing asks; Cancel keeps the document and the change.
      EXPECT_EQ(cancelledQuestions(ZuCommandIds::CloseCurrentDocument), 1) << "closing asks";
      // The same view has to be found under the path: the document was kept as it was, not closed
      // and opened anew.
      ASSERT_EQ(mainWidget->findPDFDocumentView(QString::fromStdString(path)), view);
      EXPECT_TRUE(document->isModified());
    }

    ASSERT_EQ(mainWidget->commandManager()->executeCommand(ZuCommandIds::savePDFDocument(0)), 0);
    // The results of the save are read after it has ended; the mark, the title and the file could
    // otherwise still show the state before.
    waitForSave();
    EXPECT_FALSE(document->isModified()) << "the save clears the mark";
    EXPECT_FALSE(titleMarked()) << window->windowTitle().toStdString();
    // This reads the document's own file, where the checks above read copies written beside it.
    EXPECT_TRUE(row.holds(path)) << "the saved file holds the change";
    if (row.pageChanges) {
      EXPECT_NE(rendered(path), before) << "the saved page shows the change";
    }

    if (row.undoable) {
      // The history goes on from the saved place: an undo is a change to the file now.
      ASSERT_NO_FATAL_FAILURE(run(ZuCommandIds::Undo, steps));
      // The save made the present index the clean place. Going back from it reaches the state the
      // file had when it was opened, which now differs from the file on disk.
      EXPECT_TRUE(document->isModified()) << "an undo after the save is a change";
      EXPECT_TRUE(titleMarked());
      ASSERT_NO_FATAL_FAILURE(run(ZuCommandIds::Redo, steps));
      // The mark follows the place in the history, so coming back to the saved index clears it
      // without another save.
      EXPECT_FALSE(document->isModified()) << "redone to the saved place";
      EXPECT_FALSE(titleMarked());
    }
  }
}
