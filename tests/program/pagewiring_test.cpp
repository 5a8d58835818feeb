// The page commands in the main window as the program wires them: pages rotated, deleted,
// moved and inserted through the pages side panel's edit buttons (the signal their clicks send),
// each undone and redone through the document view's history, then saved and read back by the
// engine: page count, order (told apart by their text) and rotation after every step.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/undo/zucmdbasedundoredohistory.h"
#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "fpdfview.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "panels/zupdfpagessidemenu.h"
#include "panels/zupdfpagesview.h"
#include "services/zusettings.h"
#include "tests/appcommands/boxscript.h"
#include "tests/common/enginelock.h"
#include "tests/common/text_pdf.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/ribbonitems/zusearchtextitem.h"
#include "widgets/window/zusidemenu.h"

using testengine::locked;

using texttest::Line;
using Edit = ZuPDFPageEditActionButtonGraphicItem;

namespace {

// Five pages "Sheet A" to "Sheet E"; the third is turned by 180 degrees already.
std::string fivePages() {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [10 0 R 12 0 R 14 0 R 16 0 R 18 0 R] /Count 5 >>");
  b.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  for (int p = 0; p < 5; ++p) {
    const int obj = 10 + 2 * p;
    b.Object(obj, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                      std::to_string(obj + 1) + " 0 R /Resources << /Font << /F1 3 0 R >> >>" +
                      (p == 2 ? " /Rotate 180" : "") + " >>");
    b.Stream(obj + 1, "", Line(60, 700, std::string("Sheet ") + char('A' + p)));
  }
  return b.Build();
}

// The letter of a page's "Sheet X" text, '-' for a page without one.
char letterOf(FPDF_PAGE p_page) {
  FPDF_TEXTPAGE text = locked([&] { return FPDFText_LoadPage(p_page); });
  const int count = locked([&] { return FPDFText_CountChars(text); });
  QVector<unsigned short> units(count + 1, 0);
  const int written = locked([&] { return FPDFText_GetText(text, 0, count, units.data()); });
  locked([&] { return FPDFText_ClosePage(text); });
  const QString all = QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData()),
                                         std::max(written - 1, 0));
  const int at = all.indexOf(QStringLiteral("Sheet "));
  return at >= 0 && at + 6 < all.size() ? all.at(at + 6).toLatin1() : '-';
}

// "A0 B90 ..." : the pages' letters and rotations in degrees.
std::string describe(FPDF_DOCUMENT p_document) {
  std::string out;
  for (int i = 0; i < locked([&] { return FPDF_GetPageCount(p_document); }); ++i) {
    FPDF_PAGE page = locked([&] { return FPDF_LoadPage(p_document, i); });
    out += (out.empty() ? "" : " ") + std::string(1, letterOf(page)) +
           std::to_string(locked([&] { return FPDFPage_GetRotation(page); }) * 90);
    locked([&] { return FPDF_ClosePage(page); });
  }
  return out;
}

class PageWiring : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1000, 800)));
  }

  void TearDown() override {
    // The program's own insert-pages dialog again.
    ZuPDFPagesSideMenu::installInsertPagesDialog();
    MainWindowTest::TearDown();
  }

  // The document in the view as it stands.
  std::string shown() {
    std::string out;
    for (int i = 0; i < document->pageCount(); ++i) {
      const QSharedPointer<ZuPDFPage> page = document->page(i, true);
      if (!page)
        return out + " <no page " + std::to_string(i) + ">";
      const ZuEngineLock locker;
      out += (out.empty() ? "" : " ") + std::string(1, letterOf(page->handle())) +
             std::to_string(locked([&] { return FPDFPage_GetRotation(page->handle()); }) * 90);
    }
    return out;
  }

  // Saved to |p_name| and read back by the engine.
  std::string savedAndReopened(const std::string& p_name) {
    const QString file = QString::fromStdString(dir.File(p_name));
    EXPECT_EQ(document->save(file, 0, nullptr, true, false, 4), ZuPDFDocument::SaveResult::Saved);
    const ZuEngineLock locker;
    FPDF_DOCUMENT reopened =
        locked([&] { return FPDF_LoadDocument(dir.File(p_name).c_str(), nullptr); });
    if (!reopened)
      return "<not reopened>";
    const std::string out = describe(reopened);
    locked([&] { return FPDF_CloseDocument(reopened); });
    return out;
  }

  // The pages panel in its edit mode, as the user opens it.
  ZuPDFPagesSideMenu* pagesPanel() {
    auto* panel =
        qobject_cast<ZuPDFPagesSideMenu*>(view->sidePanel(false, QStringLiteral("pages")));
    if (!panel)
      panel = qobject_cast<ZuPDFPagesSideMenu*>(view->sidePanel(true, QStringLiteral("pages")));
    if (!panel)
      return nullptr;
    if (!panel->isVisible()) {
      view->leftSideMenu()->setTabOpen(QStringLiteral("pages"), true);
      QTest::qWait(50);
    }
    if (!panel->isEditMode())
      panel->editAction()->trigger();
    return panel;
  }

  // A click on an edit button of the page |p_page| with no other page selected, or with the
  // pages |p_selected| selected.
  void click(Edit::EditActionType p_action, int p_page, const QList<int>& p_selected = {}) {
    ZuPDFPagesSideMenu* panel = pagesPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->isEditMode());
    ASSERT_TRUE(panel->pagesView()->pagesScene());
    ZuPDFPagesScene* scene = panel->pagesView()->pagesScene();
    scene->clearSelection(true);
    // Selected as the user does: a click on the first, Ctrl+clicks on the others.
    for (int selected : p_selected) {
      ZuPDFPageGraphicItem* item = scene->pageItem(selected);
      ASSERT_TRUE(item);
      panel->pagesView()->ensureVisible(item);
      QTest::qWait(20);
      const QPoint at = panel->pagesView()->mapFromScene(item->sceneBoundingRect().center());
      QTest::mouseClick(panel->pagesView()->viewport(), Qt::LeftButton,
                        selected == p_selected.first() ? Qt::NoModifier : Qt::ControlModifier, at);
    }
    ASSERT_EQ(scene->selectedPageIndices().size(), p_selected.size());
    const int entries = view->undoRedoHistory()->entryCount();
    // What the button's click sends to the panel.
    emit scene->sPageEditActionButtonClicked(p_action, p_page);
    (void)QTest::qWaitFor([&] { return view->undoRedoHistory()->entryCount() > entries; }, 5000);
    EXPECT_EQ(view->undoRedoHistory()->entryCount(), entries + 1) << "one undo step";
  }

  // Undo gives |p_before|, redo |p_after| again, as the view shows it.
  void undoRedo(const std::string& p_before, const std::string& p_after) {
    view->undo();
    (void)QTest::qWaitFor([&] { return shown() == p_before; }, 5000);
    EXPECT_EQ(shown(), p_before) << "undone";
    view->redo();
    (void)QTest::qWaitFor([&] { return shown() == p_after; }, 5000);
    EXPECT_EQ(shown(), p_after) << "redone";
  }
};

TEST_F(PageWiring, RotateDeleteMoveInsertUndoneRedoneSavedAndReopened) {
  ASSERT_NO_FATAL_FAILURE(openDocument("pages.pdf", fivePages(), 200));
  const std::string original = "A0 B0 C180 D0 E0";
  ASSERT_EQ(shown(), original);

  // B turned right, C (already upside down) turned left.
  click(Edit::RotateRight, 1);
  EXPECT_EQ(shown(), "A0 B90 C180 D0 E0");
  undoRedo(original, "A0 B90 C180 D0 E0");
  click(Edit::RotateLeft, 2);
  EXPECT_EQ(shown(), "A0 B90 C90 D0 E0");
  undoRedo("A0 B90 C180 D0 E0", "A0 B90 C90 D0 E0");
  EXPECT_EQ(savedAndReopened("rotated.pdf"), "A0 B90 C90 D0 E0");

  // D deleted.
  click(Edit::Delete, 3);
  EXPECT_EQ(shown(), "A0 B90 C90 E0");
  undoRedo("A0 B90 C90 D0 E0", "A0 B90 C90 E0");
  EXPECT_EQ(savedAndReopened("deleted.pdf"), "A0 B90 C90 E0");

  // C one place up, then E one place down at the end does nothing, A one down.
  click(Edit::MoveUp, 2);
  EXPECT_EQ(shown(), "A0 C90 B90 E0");
  undoRedo("A0 B90 C90 E0", "A0 C90 B90 E0");
  click(Edit::MoveDown, 0);
  EXPECT_EQ(shown(), "C90 A0 B90 E0");
  undoRedo("A0 C90 B90 E0", "C90 A0 B90 E0");
  EXPECT_EQ(savedAndReopened("moved.pdf"), "C90 A0 B90 E0");

  // Two blank pages before B (the dialog's answer given here).
  QSizeF offered;
  ZuPDFPageUndoRedoServices::setInsertPagesDialog(
      [&offered](QWidget*, const QSizeF& p_size, ZuPDFInsertPagesChoice* p_choice) {
        offered = p_size;
        p_choice->width = 300;
        p_choice->height = 400;
        p_choice->count = 2;
        return true;
      });
  click(Edit::Insert, 2);
  // No page selected: the dialog proposes the size of the page before, a Letter page.
  EXPECT_EQ(offered, QSizeF(612, 792));
  EXPECT_EQ(shown(), "C90 A0 -0 -0 B90 E0");
  undoRedo("C90 A0 B90 E0", "C90 A0 -0 -0 B90 E0");
  ASSERT_EQ(document->pageCount(), 6);
  double width = 0, height = 0;
  EXPECT_TRUE(document->pageSize(2, &width, &height));
  EXPECT_NEAR(width, 300, 1);
  EXPECT_NEAR(height, 400, 1);
  EXPECT_EQ(savedAndReopened("inserted.pdf"), "C90 A0 -0 -0 B90 E0");

  // Everything undone step by step gives the document as it was opened.
  for (int i = 0; i < 7; ++i) {
    view->undo();
    QTest::qWait(30);
  }
  EXPECT_EQ(shown(), original);
  EXPECT_EQ(savedAndReopened("undone.pdf"), original);
}

TEST_F(PageWiring, SelectedPagesGoWithTheClickedOneInOneStep) {
  ASSERT_NO_FATAL_FAILURE(openDocument("pages.pdf", fivePages(), 200));
  const std::string original = "A0 B0 C180 D0 E0";
  ASSERT_EQ(shown(), original);

  // A and C selected, the button of E clicked: all three turned, then all three deleted.
  click(Edit::RotateRight, 4, {0, 2});
  EXPECT_EQ(shown(), "A90 B0 C270 D0 E90");
  undoRedo(original, "A90 B0 C270 D0 E90");
  click(Edit::Delete, 4, {0, 2});
  EXPECT_EQ(shown(), "B0 D0");
  undoRedo("A90 B0 C270 D0 E90", "B0 D0");
  EXPECT_EQ(savedAndReopened("two.pdf"), "B0 D0");
  view->undo();
  (void)QTest::qWaitFor([&] { return shown() == "A90 B0 C270 D0 E90"; }, 5000);
  EXPECT_EQ(savedAndReopened("five.pdf"), "A90 B0 C270 D0 E90");
}

// A missing file handed over together with a good one: the box about the missing one comes
// while the good one opens; right after the box, its pages panel shows every thumbnail in
// sight.
TEST_F(PageWiring, ThumbnailsAreDrawnRightAfterABoxAtOpen) {
  const std::string good = dir.File("good.pdf");
  testpdf::WriteFile(good, texttest::TextDocument({Line(20, 700, "one"), Line(20, 700, "two"),
                                                   Line(20, 700, "three")}));
  bool boxClosed = false;
  apptest::BoxScript boxes({[&](QWidget* p_box, const QString& p_text) {
    // The user reads the box a while.
    QTest::qWait(400);
    apptest::clickOk()(p_box, p_text);
    boxClosed = true;
  }});
  app->queueHandOver({QStringLiteral("PDFQuillmark2"),
                      QString::fromStdString(dir.File("missing.pdf")),
                      QString::fromStdString(good)});
  for (int i = 0; i < 300 && !boxClosed; ++i)
    QTest::qWait(10);
  ASSERT_TRUE(boxClosed) << "the box about the missing file";
  view = mainWidget->findChild<ZuPDFDocumentView*>();
  ASSERT_TRUE(view);
  auto* panel = qobject_cast<ZuPDFPagesSideMenu*>(view->sidePanel(false, QStringLiteral("pages")));
  ASSERT_TRUE(panel && panel->isVisible()) << "the pages panel open at start";
  const auto drawn = [&] {
    ZuPDFPagesScene* scene = panel->pagesView()->pagesScene();
    if (!scene || scene->pageItems().size() != 3)
      return false;
    for (ZuPDFPageGraphicItem* item : scene->pageItems())
      if (!item->thumbnail()->hasImage())
        return false;
    return true;
  };
  for (int i = 0; i < 100 && !drawn(); ++i)
    QTest::qWait(10);
  EXPECT_TRUE(drawn()) << "every thumbnail drawn within a second";
}

// The ribbon's search goes on where its last hit stood when pages are deleted: the page that
// moved into the place of the hit's deleted page is searched from its start, a hit whose page
// moved keeps its place on it, and so does the search's start. Deleted through the pages
// panel's button, searched with the search command's next (F3) and previous (Shift+F3).
TEST_F(PageWiring, SearchGoesOnFromTheHitsPlaceWhenPagesAreDeleted) {
  ASSERT_NO_FATAL_FAILURE(openDocument(
      "zebras.pdf",
      texttest::TextDocument({Line(20, 700, "zebra one"), Line(20, 700, "the long text zebra"),
                              Line(20, 700, "zebra two"), Line(20, 700, "no animal"),
                              Line(20, 700, "last zebra")}),
      200));
  ZuSettings::application()->setValue(QStringLiteral("search/search_doc_text"), true);
  ZuSettings::application()->setValue(QStringLiteral("search/search_annot_text"), false);
  ZuSettings::application()->setValue(QStringLiteral("search/match_case"), false);
  ZuSettings::application()->setValue(QStringLiteral("search/match_whole_words"), false);
  auto* box = mainWidget->findChild<ZuSearchTextCustomRibbonToolButton*>();
  ASSERT_TRUE(box);
  QLineEdit* edit = box->findChild<QLineEdit*>();
  ASSERT_TRUE(edit);
  ZuCommandManager* root = mainWidget->commandManager();
  struct Hit {
    int page, first;  // page -1: the end message
  };
  // One press of the search command's |p_variant| (1 next, 2 previous), which must end in the
  // end message when |p_endMessage| is set.
  const auto search = [&](int p_variant, bool p_endMessage) {
    apptest::BoxScript boxes(p_endMessage ? QList<apptest::BoxScript::Step>{apptest::clickOk()}
                                          : QList<apptest::BoxScript::Step>{});
    EXPECT_EQ(root->executeCommand(ZuCommandIds::searchText(p_variant)), 0);
    QTest::qWait(30);
    if (!boxes.texts.isEmpty()) {
      EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("No more matches were found.")))
          << boxes.texts.first().toStdString();
      return Hit{-1, -1};
    }
    const ZuPDFDocumentTextSearch::SearchState& state = document->textSearchState();
    return Hit{state.matchPage, state.matchFirst};
  };
  struct Case {
    const char* name;
    int hits;     // F3 pressed this often from the first page before the delete
    int deleted;  // the page deleted then
    std::vector<std::pair<int, Hit>> after;  // search variant (1 next, 2 previous) and its hit
  } cases[] = {
      // "the long text zebra" deleted: "zebra two" moved into its place, its zebra comes next,
      // then the last page's, then the search has come round to its start.
      {"hit's page deleted, next", 2, 1, {{1, {1, 0}}, {1, {3, 5}}, {1, {-1, -1}}}},
      {"hit's page deleted, previous", 2, 1, {{2, {0, 0}}}},
      // A page before the hit deleted: the hit moved with its page.
      {"page before the hit deleted", 2, 0, {{1, {1, 0}}, {2, {0, 14}}}},
      // The last page deleted with its hit: nothing after it, the search has come round.
      {"last page deleted with its hit", 4, 4, {{1, {-1, -1}}}},
      // The first page, where the search started, deleted with the first hit: the page that
      // moved in is searched from its start, and the search ends once it has come round to
      // where the deleted page stood.
      {"start page deleted with its hit",
       1,
       0,
       {{1, {0, 14}}, {1, {1, 0}}, {1, {3, 5}}, {1, {-1, -1}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(root->executeCommand(ZuCommandIds::searchText(3)), 0);
    single->goToPage(0, 0, true, false, false);
    edit->setText(QStringLiteral("zebra"));
    Hit hit{};
    for (int i = 0; i < c.hits; ++i)
      hit = search(1, false);
    ASSERT_GE(hit.page, 0);
    click(Edit::Delete, c.deleted);
    ASSERT_EQ(document->pageCount(), 4);
    for (const auto& step : c.after) {
      hit = search(step.first, step.second.page < 0);
      EXPECT_EQ(hit.page, step.second.page);
      EXPECT_EQ(hit.first, step.second.first);
    }
    view->undo();
    (void)QTest::qWaitFor([&] { return document->pageCount() == 5; }, 5000);
    ASSERT_EQ(document->pageCount(), 5);
    // The next case's delete is the history's one step again.
    view->undoRedoHistory()->clear();
  }
}

}  // namespace
