// The document's changed mark in the main window as the program wires it: one row per kind of
// change, each made as the user makes it. After the change the document is marked; after an
// unrelated change and its undo it is still marked (the change may be one no undo step holds);
// quitting asks; the unsaved-changes copy the termination keeps holds the change; Ctrl+S
// writes it, read back from the file, and clears the mark. Rows that change nothing (a page
// turn, a zoom, a shape dragged to no width, a box entered and left as it was) leave the
// document unmarked.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>
#include <memory>
#include <string>

#include "appcommands/zudocumentsettingcommands.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/framework/zupdftoolids.h"
#include "commands/undo/zucmdbasedundoredohistory.h"
#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfpagedeleteundoredocmd.h"
#include "commands/undocmds/zupdfpageinsertundoredocmd.h"
#include "commands/undocmds/zupdfpagemoveundoredocmd.h"
#include "commands/undocmds/zupdfpagerotateundoredocmd.h"
#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "fpdf_doc.h"
#include "interaction/zupdfimagetool.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftool.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "panels/zupdfactiontreeeditwidget.h"
#include "panels/zupdfbookmarkpropertiessidemenu.h"
#include "panels/zupdfbookmarkssidemenu.h"
#include "panels/zupdfcommentssidemenu.h"
#include "panels/zupdfformfieldactionseditor.h"
#include "panels/zupdfformfieldpropertiessidemenu.h"
#include "panels/zupdflinkpropertiessidemenu.h"
#include "panels/zupdflinkssidemenu.h"
#include "templates/zuaddeditdocumentwidetextcommand.h"
#include "templates/zupdfsigntemplate.h"
#include "templates/zupdfstamptemplate.h"
#include "templates/zupdftocoptionseditwidget.h"
#include "templates/zutemplateparts.h"
#include "tests/appcommands/boxscript.h"
#include "tests/program/actioneditordriver.h"
#include "tests/program/changemarksfixture.h"
#include "tests/program/documentwidetexts.h"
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

// Two pages of 612 x 792 points, a text field "name" and a link without target on the first,
// a note "Look here" on the first, the text "Secret" on the second, and a bookmark "One".
std::string formWithOutline() {
  // Objects point at each other by number, so a changed number has to change in each reference
  // too. Rectangles are in points from the page's lower left corner, and the tests click by them:
  // (150, 695) lies inside the field's 72 to 272 by 680 to 710. Moving an object here means moving
  // those clicks.
  testpdf::Builder b;
  b.Object(1,
           "<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R /AcroForm << /Fields [7 0 R] /DA "
           "(/Helv 10 Tf 0 g) /DR << /Font << /Helv 8 0 R >> >> >> >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [7 0 R 9 0 R 11 0 R] >>");
  // This page's content is the only text drawn on a page at the start, and it has no digit, which
  // the numbering row relies on when it looks for a "1".
  b.Object(4,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 10 0 R /Resources << "
           "/Font << /F1 8 0 R >> >> >>");
  b.Object(5, "<< /Type /Outlines /First 6 0 R /Last 6 0 R /Count 1 >>");
  b.Object(6, "<< /Title (One) /Parent 5 0 R /Dest [3 0 R /Fit] >>");
  // The field starts without /V and the link below without an action, so a value or a web address
  // found later comes from the row that set it.
  b.Object(7,
           "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [72 680 272 710] /P 3 0 R "
           "/F 4 /DA (/Helv 12 Tf 0 g) >>");
  b.Object(8, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  // The baseline is at y 600 and the first letter starts at x 72. The table of contents row drags
  // along y 608 from x 73 to cross these letters.
  b.Stream(10, "", "BT /F1 24 Tf 72 600 Td (Secret) Tj ET");
  b.Object(11,
           "<< /Type /Annot /Subtype /Text /Rect [500 740 520 760] /P 3 0 R /T (Alice) /Contents "
           "(Look here) /NM (n1) >>");
  // One link is there from the start, so the "link" row has to find two.
  b.Object(9, "<< /Type /Annot /Subtype /Link /Rect [72 100 272 130] /P 3 0 R /Border [0 0 0] >>");
  return b.Build();
}

using programtest::expanded;
using programtest::expandedHas;
using programtest::pageCountIs;
using programtest::pdftotext;
using programtest::qpdfJson;
using programtest::textHas;

// What a row's file must show: |p_text| in qpdf's JSON of it.
std::function<bool(const std::string&)> jsonHas(const std::string& p_text) {
  // The text is captured by value, because the returned function is kept in a row and runs long
  // after this call has ended.
  return [p_text](const std::string& p_path) {
    return qpdfJson(p_path).find(p_text) != std::string::npos;
  };
}

// Adds to the shared fixture the ways to make this test's changes. The steps that can fail are
// void functions giving their results through out parameters, since gtest's ASSERT macros return
// without a value. Such an ASSERT ends just the function it stands in, so callers wrap the step in
// ASSERT_NO_FATAL_FAILURE to stop as well.
class ChangeMarksWiring : public programtest::ChangeMarksTest {
 protected:
  ChangeMarksWiring()
      : ChangeMarksTest(QStringLiteral("Row approval"), QStringLiteral("Row initials")) {}

  std::string rowDocument() const override { return formWithOutline(); }

  // A page turned with its undo step, as the page commands run it.
  void rotatePage(int p_page, bool p_left) {
    // Pages count from 0 here: the unrelated change passes pageCount() - 1 for the last page. With
    // |p_left| false a page without rotation ends at /Rotate 90.
    runPageCommand(new ZuPDFPageRotateUndoRedoCmd({p_page}, p_left));
  }

  // Does the change first and records it second: the history entry is built and pushed after
  // firstRun has succeeded, so a command that failed leaves no step to undo. All the page rows and
  // the unrelated rotation go through here.
  void runPageCommand(ZuPDFPageUndoRedoCmdBase* p_command) {
    auto* command = p_command;
    ZuUndoRedoContext context = view->undoRedoContext();
    ASSERT_TRUE(command->firstRun(context));
    auto* entry = new ZuUndoRedoHistoryEntry();
    entry->addCmd(command);
    view->pushUndoRedoCmd(entry);
    settle();
  }

  // The first bookmark's properties page, opened by the bookmarks panel's "Properties".
  void openBookmarkProperties(ZuPDFBookmarkPropertiesSideMenu*& p_page) {
    // The tab is opened before its panel is looked up and asked for its rows.
    view->leftSideMenu()->setTabOpen(QStringLiteral("bookmarks"), true);
    settle();
    auto* panel =
        qobject_cast<ZuPDFBookmarksSideMenu*>(view->sidePanel(false, QStringLiteral("bookmarks")));
    ASSERT_TRUE(panel);
    // Waits for the bookmarks at most 50 times 20 ms, about a second, with events running
    // meanwhile. A panel still empty after that fails at the row count below instead of selecting
    // an invalid index.
    for (int i = 0; i < 50 && !panel->isLoaded(); ++i)
      QTest::qWait(20);
    ASSERT_GT(panel->model()->rowCount(), 0);
    // ClearAndSelect leaves the first row as the whole selection, whatever was selected before. It
    // comes before the action is looked at, which must be enabled for this selection.
    panel->treeView()->selectionModel()->select(panel->model()->index(0, 0),
                                                QItemSelectionModel::ClearAndSelect);
    QAction* properties = panel->action(QStringLiteral("properties"));
    ASSERT_TRUE(properties && properties->isEnabled());
    properties->trigger();
    settle();
    auto* stack = qobject_cast<QStackedWidget*>(view->sidePanel(true, QStringLiteral("props")));
    ASSERT_TRUE(stack);
    // The properties pages share one stack on the right. The cast gives null if another kind of
    // page is in front, so the check below also proves that "Properties" brought up the bookmark's
    // page.
    p_page = qobject_cast<ZuPDFBookmarkPropertiesSideMenu*>(stack->currentWidget());
    ASSERT_TRUE(p_page);
  }

  // Renames the first bookmark through its properties page and the page's Apply.
  void renameBookmark(const QString& p_title) {
    ZuPDFBookmarkPropertiesSideMenu* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(openBookmarkProperties(page));
    auto* label = page->findChild<QLineEdit*>(QStringLiteral("labelLineEdit"));
    ASSERT_TRUE(label);
    // setText replaces the old title as a whole and emits textChanged, but not textEdited. The
    // page has to offer Apply on that, which apply() checks.
    label->setText(p_title);
    settle();
    ASSERT_NO_FATAL_FAILURE(apply(page->applyButton()));
  }

  // The field chosen on the page with the form editing tool shows its properties.
  void openFieldProperties(ZuPDFAcroFormFieldPropertiesSideMenu*& p_props) {
    // The tool is set before the click, because with the Hand tool the same click at (150, 695)
    // starts typing into the field instead, as the row "field value typed" does.
    view->setActiveTool(ZuPDFToolId::HandEditor);
    view->rightSideMenu()->setTabOpen(QStringLiteral("props"), true);
    settle();
    click(QPointF(150, 695));
    auto* stack = qobject_cast<QStackedWidget*>(view->sidePanel(true, QStringLiteral("props")));
    ASSERT_TRUE(stack);
    p_props = nullptr;
    // Looks through the whole stack for the panel by its type, whichever page is in front. If
    // there were several, the last would be taken.
    for (int i = 0; i < stack->count(); ++i)
      if (auto* panel = qobject_cast<ZuPDFAcroFormFieldPropertiesSideMenu*>(stack->widget(i)))
        p_props = panel;
    ASSERT_TRUE(p_props);
    // The panel may exist without a field. A set widget shows that the click really chose one.
    ASSERT_TRUE(p_props->holder()->widget);
  }

  // What the chain editor's "New" menu does with its web address entry, the address typed.
  static void addWebAddress(ZuPDFActionTreeEditWidget* p_tree, const QString& p_address) {
    // Adds the action first, since the address line is looked up in the tree editor after it. The
    // bookmark, link and form field editors all use this same step.
    ASSERT_TRUE(programtest::addAction(p_tree, PDFACTION_URI));
    auto* line = p_tree->findChild<QLineEdit*>(QStringLiteral("uriLineEdit"));
    ASSERT_TRUE(line);
    line->setText(p_address);
    settle();
  }

  // A document-wide text of the ribbon's kind |p_kind| added, then a click away from it.
  void addDocumentWideText(int p_kind, ZuCommandArguments* p_arguments = nullptr) {
    // The kinds used in the rows are 0 for the header, 3 for the footer, 6 for page numbers, 10
    // for a text watermark and 11 for an image watermark. The caller keeps ownership of
    // |p_arguments|, which may be null. A result of 0 is success.
    ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::documentWideTextEdit(p_kind),
                                                     p_arguments),
              0);
    leaveSelection();
  }

  // A properties page's Apply, which must be offered after the edit.
  static void apply(QPushButton* p_button) {
    // click() on a disabled button does nothing, so without this check a page that missed the edit
    // would fail much later, at the mark or the file.
    ASSERT_TRUE(p_button->isEnabled());
    p_button->click();
    settle();
  }

  // Looked up anew at each call and not kept, because every row opens its own document. The cast
  // gives null if the item is absent or of another type; the rows ask for it right after
  // addDocumentWideText.
  ZuPDFDocumentPrivateData::TextDocumentsItem* texts() {
    return dynamic_cast<ZuPDFDocumentPrivateData::TextDocumentsItem*>(
        document->privateData()->item(ZuPDFDocumentPrivateData::TextDocumentsId));
  }

  // Holds one folder per row for the termination's copies and is deleted with the fixture.
  QTemporaryDir appData;
};

}  // namespace

// Takes each row through the same course: open a fresh file, change it, make and undo something
// unrelated, cancel a quit, write the termination's copies, save with Ctrl+S. The order matters,
// as the copy has to be compared with the file before the save makes both hold the change. A new
// kind of change needs just a new row.
TEST_F(ChangeMarksWiring, EveryKindOfChangeIsMarkedKeptAtQuitAndTerminationAndSaved) {
  // The functions reach the fixture through its members, so they see the document open when they
  // run, not the one open when the list is built. |holds| is asked three times per row: true for
  // the copy, false for the untouched file, true for the saved one. It must therefore be false for
  // the starting document and depend on nothing but the path.
  struct Row {
    const char* name;
    std::function<void()> change;
    // The change is in the file written at |p_path|.
    std::function<bool(const std::string& p_path)> holds;
  };
  const QList<Row> rows{
      {"numbering alone", [&] { ASSERT_NO_FATAL_FAILURE(addDocumentWideText(6)); },
       [](const std::string& p_path) {
         return QString::fromStdString(pdftotext(p_path)).trimmed().contains('1');
       }},
      {"watermark",
       [&] {
         // Kept in a local so that the arguments outlive the command that reads them through a
         // plain pointer.
         auto arguments = std::make_unique<ZuAddEditDocumentWideTextEditCommand::Arguments>(
             QStringLiteral("Draft"));
         ASSERT_NO_FATAL_FAILURE(addDocumentWideText(10, arguments.get()));
       },
       [](const std::string& p_path) {
         // pdftotext ends a page with a form feed, which trimmed() removes as white space, so text
         // without a visible character counts as empty.
         return !QString::fromStdString(pdftotext(p_path)).trimmed().isEmpty();
       }},
      {"sign placed by click",
       [&] {
         // Chosen from the ribbon's Sign menu, then a click on the page.
         ASSERT_NO_FATAL_FAILURE(chooseFromMenu<ZuSignCustomRibbonToolButton>(kSign));
         // Makes sure the menu entry switched the tool. Otherwise the click would go to another
         // tool, and the failure would show far from its cause.
         ASSERT_EQ(view->toolManager()->activeToolId(), int(ZuPDFToolId::PlaceSign));
         click(QPointF(300, 400));
       },
       [](const std::string& p_path) {
         // The sign's strokes are drawn in the page's content.
         const std::string file = expanded(p_path);
         // "m" is PDF's operator that starts a path. The starting page content is text alone and
         // has none, so one after a space, followed by a space or a line end, comes from the sign.
         return file.find(" m\n") != std::string::npos || file.find(" m ") != std::string::npos;
       }},
      {"stamp",
       [&] {
         ASSERT_NO_FATAL_FAILURE(chooseFromMenu<ZuStampCustomRibbonToolButton>(kStamp));
         ASSERT_EQ(view->toolManager()->activeToolId(), int(ZuPDFToolId::Stamp));
         click(QPointF(300, 400));
       },
       expandedHas("/Subtype /Stamp")},
      {"text box",
       [&] {
         useTool(ZuPDFToolId::TextBox);
         // Gives a box of 250 by 60 points, from the upper left to the lower right corner.
         drag(QPointF(100, 500), QPointF(350, 440));
         ASSERT_EQ(view->toolManager()->activeToolId(), int(ZuPDFToolId::HandEditor));
         // Editing starts with the first paint of the new box.
         single->repaint();
         settle();
         QTest::keyClicks(single, QStringLiteral("Boxed"));
         leaveSelection();
       },
       textHas("Boxed")},
      {"blackening",
       [&] {
         // The text tool comes first, then the selection, then the markup that works on that
         // selection.
         useTool(ZuPDFToolId::TextSelect);
         ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::SelectAllText), 0);
         settle();
         ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::textSelectToolbarMarkup(6)),
                   0);
         settle();
       },
       [](const std::string& p_path) {
         // Reads the second page, where "Secret" stands. pdftotext also finds text lying under a
         // black box, so this passes only if the text itself is gone from the content.
         return pdftotext(p_path, "2").find("Secret") == std::string::npos;
       }},
      {"field value typed",
       [&] {
         useTool(ZuPDFToolId::Hand);
         click(QPointF(150, 695));
         QTest::keyClicks(single, QStringLiteral("typed"));
         settle();
         // (400, 300) is outside the field and the link, so the click takes the focus out of the
         // field and ends the typing.
         click(QPointF(400, 300));
       },
       expandedHas("/V (typed)")},
      {"rectangle comment",
       [&] {
         useTool(ZuPDFToolId::Rectangle);
         // PDF calls this annotation Square, whatever its sides; here it is 150 by 100 points.
         drag(QPointF(100, 500), QPointF(250, 400));
       },
       expandedHas("/Subtype /Square")},
      {"header typed",
       [&] {
         // The header is created first through the ribbon's command, which gives texts() its item.
         // Then the text is set on that item and applied to the pages.
         ASSERT_NO_FATAL_FAILURE(addDocumentWideText(0));
         programtest::setDocumentWideText(view, texts()->header(),
                                          QStringLiteral("Quarterly figures"), 12, 1.0);
         ASSERT_TRUE(view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Header},
                                                 false, -1, -1, false, {}, -1));
         settle();
       },
       textHas("Quarterly figures")},
      {"footer typed",
       [&] {
         // The same path as the header, with the footer's kind and item. The two texts differ, so
         // neither row could pass on the other's text.
         ASSERT_NO_FATAL_FAILURE(addDocumentWideText(3));
         programtest::setDocumentWideText(view, texts()->footer(),
                                          QStringLiteral("Confidential draft"), 12, 1.0);
         ASSERT_TRUE(view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Footer},
                                                 false, -1, -1, false, {}, -1));
         settle();
       },
       textHas("Confidential draft")},
      {"image watermark",
       [&] {
         QImage picture(40, 20, QImage::Format_RGB32);
         picture.fill(QColor(200, 30, 30));
         const QString image = QString::fromStdString(dir.File("mark.png"));
         ASSERT_TRUE(picture.save(image));
         // The chooser is shared by the whole program, so the one in place is copied before it is
         // replaced.
         auto chooser = ZuAddEditDocumentWideTextEditCommand::imageChooser();
         ZuAddEditDocumentWideTextEditCommand::imageChooser() = [image](QWidget*) { return image; };
         const int done =
             view->commandManager()->executeCommand(ZuCommandIds::documentWideTextEdit(11));
         // Put back before the result is checked: a failing ASSERT returns at once and would leave
         // this row's chooser in place for later tests.
         ZuAddEditDocumentWideTextEditCommand::imageChooser() = chooser;
         ASSERT_EQ(done, 0);
         leaveSelection();
       },
       expandedHas("/Subtype /Image")},
      {"bookmark", [&] { renameBookmark(QStringLiteral("Renamed")); }, jsonHas("u:Renamed")},
      {"field action edit",
       [&] {
         ZuPDFAcroFormFieldPropertiesSideMenu* props = nullptr;
         ASSERT_NO_FATAL_FAILURE(openFieldProperties(props));
         // Counts the driver's calls. Without it, an editor that did not open would go unnoticed
         // until the file is read.
         int driven = 0;
         // The driver runs during the click on the actions button below, as the count checked
         // right after that click shows. It does the user's part in the editor and closes it with
         // OK.
         ZuPDFAcroFormFieldActionsEditWidget::setDriverForTests(
             [&](ZuPDFAcroFormFieldActionsEditWidget* p_editor) {
               ++driven;
               p_editor->triggerList()->setCurrentItem(p_editor->triggerItem(-1));
               // Emits what a click on the label's link would, so the editor's own handler adds
               // the empty actions that the address then goes into.
               emit p_editor->addActionsLabel()->linkActivated(QStringLiteral("add-empty-actions"));
               addWebAddress(p_editor->actionTreeEditor(), QStringLiteral("https://example.org/f"));
               p_editor->okButton()->click();
             });
         props->actionsButton()->click();
         // The driver holds references to this function's locals, so it is removed before they go
         // out of scope and before a check can return early.
         ZuPDFAcroFormFieldActionsEditWidget::setDriverForTests(nullptr);
         ASSERT_EQ(driven, 1);
         // OK in the editor hands the actions to the properties page; Apply there must then be
         // enabled and is pressed as a step of its own.
         ASSERT_NO_FATAL_FAILURE(apply(props->applyButton()));
       },
       expandedHas("/URI (https://example.org/f)")},
      {"bookmark action edit",
       [&] {
         ZuPDFBookmarkPropertiesSideMenu* page = nullptr;
         ASSERT_NO_FATAL_FAILURE(openBookmarkProperties(page));
         auto* type = page->findChild<QComboBox*>(QStringLiteral("linkTypeComboBox"));
         ASSERT_TRUE(type);
         type->setCurrentIndex(3);  // an action
         ASSERT_NO_FATAL_FAILURE(
             addWebAddress(page->actionEditor(), QStringLiteral("https://example.org/b")));
         ASSERT_NO_FATAL_FAILURE(apply(page->applyButton()));
       },
       expandedHas("/URI (https://example.org/b)")},
      {"link action edit",
       [&] {
         ZuPDFLinkPropertiesSideMenu* page = nullptr;
         ASSERT_NO_FATAL_FAILURE(programtest::openFirstLinkProperties(view, 60, &page));
         page->linkTypeComboBox()->setCurrentIndex(3);  // an action
         ASSERT_NO_FATAL_FAILURE(
             addWebAddress(page->actionEditor(), QStringLiteral("https://example.org/l")));
         ASSERT_NO_FATAL_FAILURE(apply(page->applyButton()));
       },
       expandedHas("/URI (https://example.org/l)")},
      {"review state", [&] { ASSERT_NO_FATAL_FAILURE(reviewNote()); }, expandedHas("/StateModel")},
      {"comment reply",
       [&] { ASSERT_NO_FATAL_FAILURE(replyToNote(QStringLiteral("Seen and agreed"))); },
       jsonHas("Seen and agreed")},
      {"field property",
       [&] {
         ZuPDFAcroFormFieldPropertiesSideMenu* props = nullptr;
         ASSERT_NO_FATAL_FAILURE(openFieldProperties(props));
         // Selects the old name so that the typed keys replace it; otherwise they would be added
         // to "name".
         props->nameEdit()->selectAll();
         QTest::keyClicks(props->nameEdit(), QStringLiteral("surname"));
         settle();
         ASSERT_NO_FATAL_FAILURE(apply(props->applyButton()));
       },
       jsonHas("surname")},
      {"link",
       [&] {
         useTool(ZuPDFToolId::LinkRect);
         drag(QPointF(300, 300), QPointF(450, 260));
       },
       [](const std::string& p_path) {
         const std::string file = expanded(p_path);
         const std::string link = "/Subtype /Link";
         // The starting document has one link already, so the search goes on one character past
         // the first hit. One hit means nothing was added, two mean the new link is in the file.
         const size_t first = file.find(link);
         return first != std::string::npos && file.find(link, first + 1) != std::string::npos;
       }},
      {"image",
       [&] {
         QImage picture(60, 40, QImage::Format_RGB32);
         picture.fill(QColor(30, 120, 30));
         const QString image = QString::fromStdString(dir.File("photo.png"));
         ASSERT_TRUE(picture.save(image));
         // The file the image tool's file dialog gives.
         struct Restore {
           ~Restore() { ZuPDFImageTool::setFileChooser(nullptr); }
         } restore;
         // Set before the tool is used, so that no real file dialog can stop the test. |restore|
         // clears it on any way out of this function.
         ZuPDFImageTool::setFileChooser([image](QWidget*) { return image; });
         useTool(ZuPDFToolId::Image);
         click(QPointF(306, 300));
       },
       expandedHas("/Subtype /Image")},
      {"table of contents",
       [&] {
         // "Secret" on the second page marked as a headline of the first level, then the
         // ribbon's table of contents generated with its options as offered.
         ZuTOCHeadlineTagCommand::Arguments level;
         level.headlineLevel = 1;
         ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::TOCHeadlineTag, &level), 0);
         view->setActiveTool(ZuPDFToolId::MarkHeadline);
         // The second page has to be on screen before the drag, since mouse events go to positions
         // in the view. The check below confirms that both ends of the drag are visible.
         single->goToPage(2, 1, true, false, true);
         settle();
         const QPointF from(73, 608), to(140, 608);
         ASSERT_TRUE(single->rect().contains(at(from, 1)) && single->rect().contains(at(to, 1)));
         // The last argument is the page counted from 0, so 1 is the second page.
         drag(from, to, 1);
         bool clicked = false;
         // The timer is started before the command, because the command returns after the options
         // window has been dealt with: |clicked| is checked right after it. The window's own event
         // loop lets the timer fire, which then finds the form and presses its button.
         QTimer poll;
         QObject::connect(&poll, &QTimer::timeout, [&] {
           for (QWidget* widget : QApplication::allWidgets()) {
             auto* form = qobject_cast<ZuPDFTOCOptionsEditWidget*>(widget);
             if (!form || !form->isVisible() || clicked)
               continue;
             // Set and the timer stopped before the click, because the click may run events
             // itself, and another timeout must not press the button again.
             clicked = true;
             poll.stop();
             form->findChild<QPushButton*>(QStringLiteral("generateButton"))->click();
             return;
           }
         });
         poll.start(20);
         ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::TOCGenerate), 0);
         ASSERT_TRUE(clicked) << "the options window showed";
         settle();
       },
       textHas("Secret")},
      {"page delete", [&] { runPageCommand(new ZuPDFPageDeleteUndoRedoCmd({1})); }, pageCountIs(1)},
      {"page insert",
       [&] {
         // The new page's size and count as the insert dialog's OK gives them.
         struct Restore {
           // Starts out with the dialog in place now and gives it back when the row's function
           // ends, also when an ASSERT in it ends it early.
           ZuPDFPageUndoRedoServices::InsertPagesDialog dialog;
           ~Restore() { ZuPDFPageUndoRedoServices::setInsertPagesDialog(dialog); }
         } restore{ZuPDFPageUndoRedoServices::insertPagesDialog()};
         // Stands in for the dialog: fills in the choice and returns true as OK does. One page
         // added to two gives the three that the row expects.
         ZuPDFPageUndoRedoServices::setInsertPagesDialog(
             [](QWidget*, const QSizeF&, ZuPDFInsertPagesChoice* p_choice) {
               p_choice->width = 612;
               p_choice->height = 792;
               p_choice->count = 1;
               return true;
             });
         runPageCommand(new ZuPDFPageInsertUndoRedoCmd(2));
       },
       pageCountIs(3)},
      {"page move", [&] { runPageCommand(new ZuPDFPageMoveUndoRedoCmd(0, false)); },
       [](const std::string& p_path) {
         // The page with the field is the second now.
         const QJsonArray fields =
             QJsonDocument::fromJson(
                 QByteArray::fromStdString(testpdf::RunCapture(
                     {"qpdf", "--json", "--json-key=acroform", p_path}, nullptr, false)))
                 .object()
                 .value(QStringLiteral("acroform"))
                 .toObject()
                 .value(QStringLiteral("fields"))
                 .toArray();
         // qpdf counts pageposfrom1 from 1. The field starts on page 1, so 2 shows that its page
         // moved back by one.
         return fields.size() == 1 &&
                fields.at(0).toObject().value(QStringLiteral("pageposfrom1")).toInt() == 2;
       }},
      {"page rotate", [&] { rotatePage(0, false); }, expandedHas("/Rotate 90")},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new file for each row, so no change or undo step of an earlier row can help or hurt a
    // later one.
    ASSERT_NO_FATAL_FAILURE(openFresh("row" + std::to_string(++n) + ".pdf"));
    ASSERT_NO_FATAL_FAILURE(row.change());
    EXPECT_TRUE(document->isModified()) << "marked after the change";
    EXPECT_TRUE(titleMarked()) << window->windowTitle().toStdString();

    // An unrelated change and its undo: the history is back where the file was, the change
    // is still there.
    ASSERT_NO_FATAL_FAILURE(rotatePage(document->pageCount() - 1, true));
    ASSERT_NO_FATAL_FAILURE(undo());
    EXPECT_TRUE(document->isModified()) << "still marked after the unrelated undo";

    {
      // Quitting asks; Cancel keeps the program and the change.
      EXPECT_EQ(cancelledQuestions(ZuCommandIds::Quit), 1) << "quit asks";
      EXPECT_TRUE(window->isVisible());
      EXPECT_TRUE(document->isModified());
    }

    // The copies the termination keeps: this document's holds the change.
    const QString copies = appData.filePath(QStringLiteral("copies-%1").arg(n));
    QDir().mkpath(copies);
    const QStringList kept = mainWidget->saveModifiedCopies(copies);
    // Fatal, because first() below needs a list that is not empty. Each row has one changed
    // document open, hence one copy.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(row.holds(kept.first().toStdString())) << "the copy holds the change";
    // Shows that keeping the copy did not write to the user's file. It also guards the row itself:
    // a |holds| that is true for any file would fail here.
    EXPECT_FALSE(row.holds(path)) << "the file is still as it was";

    // Ctrl+S writes it.
    window->activateWindow();
    single->setFocus();
    settle();
    QTest::keyClick(single, Qt::Key_S, Qt::ControlModifier);
    // The mark and the file are looked at after the save has finished; sooner, the old state could
    // still be there.
    waitForSave();
    EXPECT_FALSE(document->isModified()) << "the save clears the mark";
    EXPECT_TRUE(row.holds(path)) << "the saved file holds the change";
  }
}

// The counterpart of the test above: acts that must leave no mark, no star in the title and no
// copy at termination. Without it, marking the document on any act at all would pass.
TEST_F(ChangeMarksWiring, WhatChangesNothingLeavesTheDocumentUnmarked) {
  struct Row {
    const char* name;
    std::function<void()> act;
  };
  const QList<Row> rows{
      {"page turn", [&] { view->commandManager()->executeCommand(ZuCommandIds::JumpToNextPage); }},
      {"zoom", [&] { view->commandManager()->executeCommand(ZuCommandIds::ScaleViewLarger); }},
      {"rectangle dragged to no width",
       [&] {
         useTool(ZuPDFToolId::Rectangle);
         // Both ends are at x 100, so the shape is 200 points high and has no width.
         drag(QPointF(100, 500), QPointF(100, 300));
       }},
      {"rectangle dragged to no height",
       [&] {
         useTool(ZuPDFToolId::Rectangle);
         // Both ends are at y 500, so the shape is 200 points wide and has no height.
         drag(QPointF(100, 500), QPointF(300, 500));
       }},
      {"saved page numbers entered and left as they were",
       [&] {
         // Numbers are added and saved first, so that the row starts from an unmarked document
         // that has them. The checks between prove both halves, the mark set by adding and cleared
         // by saving; otherwise the final check would say nothing about entering the box.
         ASSERT_NO_FATAL_FAILURE(addDocumentWideText(6));
         ASSERT_TRUE(document->isModified());
         ASSERT_EQ(mainWidget->commandManager()->executeCommand(ZuCommandIds::savePDFDocument(0)),
                   0);
         settle();
         ASSERT_FALSE(document->isModified());
         // Edit -> Numbering opens the numbers that are there; a click away leaves them.
         ASSERT_NO_FATAL_FAILURE(addDocumentWideText(6));
       }},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NO_FATAL_FAILURE(openFresh("still" + std::to_string(++n) + ".pdf"));
    ASSERT_NO_FATAL_FAILURE(row.act());
    settle();
    EXPECT_FALSE(document->isModified());
    EXPECT_FALSE(window->windowTitle().contains('*')) << window->windowTitle().toStdString();
    // The termination keeps no copy of it.
    const QString copies = appData.filePath(QStringLiteral("none-%1").arg(n));
    QDir().mkpath(copies);
    // The same call returns one copy per changed document in the test above; here the list has to
    // be empty.
    EXPECT_TRUE(mainWidget->saveModifiedCopies(copies).isEmpty());
    // The row's name decides whether this check runs, so a shape row has to keep "rectangle" in
    // its name.
    if (std::string(row.name).find("rectangle") != std::string::npos) {
      EXPECT_EQ(expanded(path).find("/Subtype /Square"), std::string::npos);
    }
  }
}
