// The bookmark and link properties pages of the right side menu in the main window as the
// program wires it: a bookmark selected in the bookmarks panel, its label and target page
// changed in the properties page and applied as one undo step, undone, redone, saved and read
// back; a link opened for editing from the links panel given a target, saved and read back.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

#include <string>

#include "commands/undo/zucmdbasedundoredohistory.h"
#include "fpdf_annot.h"
#include "fpdf_doc.h"
#include "fpdfview.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "panels/zupdfbookmarkpropertiessidemenu.h"
#include "panels/zupdfbookmarkssidemenu.h"
#include "panels/zupdfdestinationeditwidget.h"
#include "panels/zupdflinkpropertiessidemenu.h"
#include "panels/zupdflinkssidemenu.h"
#include "tests/common/enginelock.h"
#include "tests/program/mainwindowtest.h"
#include "tests/program/outlines.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zutreeview.h"
#include "widgets/window/zusidemenu.h"

using testengine::locked;

namespace {

// "title>page" of the first bookmark of the file, as the engine reads it.
std::string firstBookmark(const std::string& p_file) {
  // The page stays -1 unless the helper fills it in. It counts from zero, so a bookmark to the
  // third page gives 2.
  int page = -1;
  const QString title = programtest::firstBookmarkTitle(p_file, &page);
  // A title that begins with '<' is passed on as it is, without ">page", so it shows up unchanged
  // in a failed comparison.
  if (title.startsWith(QLatin1Char('<')))
    return title.toStdString();
  return title.toStdString() + ">" + std::to_string(page);
}

// Three pages; a link without a target on the first.
std::string linkedDocument() {
  // The object numbers must agree with the references: the catalog names 2, the page tree names 3
  // to 5, and the first page's /Annots names 6. Object 6 has neither /Dest nor /A, which is what
  // makes it a link without a target.
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Annots [6 0 R] >>");
  b.Object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>");
  b.Object(5, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>");
  b.Object(6, "<< /Type /Annot /Subtype /Link /Rect [20 300 120 320] >>");
  return b.Build();
}

// The target page of the first page's first link in the file; -1 without one.
int firstLinkTarget(const std::string& p_file) {
  // Held until the function returns, so loading, reading and closing run as one sequence under the
  // engine lock.
  const ZuEngineLock locker;
  FPDF_DOCUMENT document = locked([&] { return FPDF_LoadDocument(p_file.c_str(), nullptr); });
  // -2 keeps a file that could not be loaded apart from one whose link has no target, so a check
  // for -1 also proves that the file opens.
  if (!document)
    return -2;
  int target = -1;
  FPDF_PAGE page = locked([&] { return FPDF_LoadPage(document, 0); });
  // Only annotation 0 is looked at. The target stays -1 if the page has no annotation.
  if (FPDF_ANNOTATION annotation = locked([&] { return FPDFPage_GetAnnot(page, 0); })) {
    FPDF_LINK link = locked([&] { return FPDFAnnot_GetLink(annotation); });
    // A PDF link can hold its target directly as /Dest or within a /A action. The action is tried
    // only when the direct way gives nothing, so either form of saving is read.
    FPDF_DEST dest = link ? locked([&] { return FPDFLink_GetDest(document, link); }) : nullptr;
    if (!dest && link)
      if (FPDF_ACTION action = locked([&] { return FPDFLink_GetAction(link); }))
        dest = locked([&] { return FPDFAction_GetDest(document, action); });
    target = dest ? locked([&] { return FPDFDest_GetDestPageIndex(document, dest); }) : -1;
    // Handles are closed from the inside out: annotation, page, then document. The link,
    // destination and action handles are not closed, as they belong to the document.
    locked([&] { return FPDFPage_CloseAnnot(annotation); });
  }
  locked([&] { return FPDF_ClosePage(page); });
  locked([&] { return FPDF_CloseDocument(document); });
  return target;
}

class PropertyPanelsWiring : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    // Runs before the program starts. A fatal failure in startProgram ends only that helper, so
    // the macro is needed to stop the setup here too.
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1000, 800)));
  }

  // Reads the first top-level row of the panel's model. An empty model gives a null string, so the
  // wait conditions can poll this at any time and simply find no match.
  QString firstTitle(ZuPDFBookmarksSideMenu* p_panel) {
    return p_panel->model()->rowCount() ? p_panel->model()->index(0, 0).data().toString()
                                        : QString();
  }
};

TEST_F(PropertyPanelsWiring, BookmarkLabelAndPageAppliedUndoneRedoneSaved) {
  ASSERT_NO_FATAL_FAILURE(openDocument("outline.pdf", programtest::outlinedDocument(3), 200));
  // The bookmarks tab of the left side menu opened as a click on it does.
  view->leftSideMenu()->setTabOpen(QStringLiteral("bookmarks"), true);
  QTest::qWait(50);
  auto* panel =
      qobject_cast<ZuPDFBookmarksSideMenu*>(view->sidePanel(false, QStringLiteral("bookmarks")));
  ASSERT_TRUE(panel);
  // Loading goes on in the event loop, so it is polled for up to 50 times 20 ms, about one second.
  // Running out of time is not reported here but by the title check that follows.
  for (int i = 0; i < 50 && !panel->isLoaded(); ++i)
    QTest::qWait(20);
  ASSERT_EQ(firstTitle(panel), QStringLiteral("One"));
  panel->treeView()->selectionModel()->select(panel->model()->index(0, 0),
                                              QItemSelectionModel::ClearAndSelect);
  QAction* properties = panel->action(QStringLiteral("properties"));
  ASSERT_TRUE(properties);
  ASSERT_TRUE(properties->isEnabled());
  properties->trigger();
  // The first argument of sidePanel picks the side: false gave the bookmarks panel on the left,
  // true gives the right. The current widget is read only after the trigger, because the action is
  // what brings up the bookmark page.
  auto* stack = qobject_cast<QStackedWidget*>(view->sidePanel(true, QStringLiteral("props")));
  ASSERT_TRUE(stack);
  auto* page = qobject_cast<ZuPDFBookmarkPropertiesSideMenu*>(stack->currentWidget());
  ASSERT_TRUE(page);
  ASSERT_TRUE(page->bookmarkProperties());
  auto* label = page->findChild<QLineEdit*>(QStringLiteral("labelLineEdit"));
  auto* pageBox = page->destinationEditor()->findChild<QSpinBox*>(QStringLiteral("pageSpinBox"));
  ASSERT_TRUE(label && pageBox);
  EXPECT_EQ(label->text(), QStringLiteral("One"));
  // The spin box counts from one, while the file check counts from zero: 1 here is page index 0
  // there.
  EXPECT_EQ(pageBox->value(), 1);
  EXPECT_FALSE(page->applyButton()->isEnabled());

  // Taken before the edits, so the later check measures the growth and does not depend on what the
  // history already holds.
  const int entries = view->undoRedoHistory()->entryCount();
  label->setText(QStringLiteral("Third page"));
  pageBox->setValue(3);
  (void)QTest::qWaitFor([&] { return page->applyButton()->isEnabled(); }, 5000);
  // The result of the wait is discarded, so a timeout becomes a failure here, before a disabled
  // button is clicked.
  ASSERT_TRUE(page->applyButton()->isEnabled());
  page->applyButton()->click();
  (void)QTest::qWaitFor([&] { return view->undoRedoHistory()->entryCount() > entries; }, 5000);
  // The wait ends once the count has grown at all; the exact comparison rejects a separate step
  // for each of the two changes.
  EXPECT_EQ(view->undoRedoHistory()->entryCount(), entries + 1) << "label and target in one step";
  EXPECT_EQ(firstTitle(panel), QStringLiteral("Third page"));
  EXPECT_FALSE(page->applyButton()->isEnabled());

  // Each state is saved under a name of its own, so the three checks read independent files.
  const std::string saved = dir.File("applied.pdf");
  ASSERT_EQ(document->save(QString::fromStdString(saved), 0, nullptr, true, false, 4),
            ZuPDFDocument::SaveResult::Saved);
  // Page 3 in the spin box is index 2 in the file.
  EXPECT_EQ(firstBookmark(saved), "Third page>2");

  view->undo();
  (void)QTest::qWaitFor([&] { return firstTitle(panel) == QStringLiteral("One"); }, 5000);
  EXPECT_EQ(firstTitle(panel), QStringLiteral("One"));
  const std::string undone = dir.File("undone.pdf");
  ASSERT_EQ(document->save(QString::fromStdString(undone), 0, nullptr, true, false, 4),
            ZuPDFDocument::SaveResult::Saved);
  // A single undo has to bring back both values, the label "One" and page index 0, in the saved
  // file as well as in the panel.
  EXPECT_EQ(firstBookmark(undone), "One>0");

  view->redo();
  (void)QTest::qWaitFor([&] { return firstTitle(panel) == QStringLiteral("Third page"); }, 5000);
  EXPECT_EQ(firstTitle(panel), QStringLiteral("Third page"));
  const std::string redone = dir.File("redone.pdf");
  ASSERT_EQ(document->save(QString::fromStdString(redone), 0, nullptr, true, false, 4),
            ZuPDFDocument::SaveResult::Saved);
  EXPECT_EQ(firstBookmark(redone), "Third page>2");
}

TEST_F(PropertyPanelsWiring, LinkTargetAppliedSavedAndReadBack) {
  ASSERT_NO_FATAL_FAILURE(openDocument("links.pdf", linkedDocument(), 200));
  view->leftSideMenu()->setTabOpen(QStringLiteral("links"), true);
  QTest::qWait(50);
  auto* panel = qobject_cast<ZuPDFLinksSideMenu*>(view->sidePanel(false, QStringLiteral("links")));
  ASSERT_TRUE(panel);
  QTreeWidget* tree = panel->treeWidget();
  for (int i = 0; i < 50 && tree->topLevelItemCount() == 0; ++i)
    QTest::qWait(20);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  // The one top-level item stands for the only page with a link, and its child is that link. The
  // two pages without links add no items.
  ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  QAction* edit = panel->action(QStringLiteral("edit"));
  ASSERT_TRUE(edit);
  ASSERT_TRUE(edit->isEnabled());
  edit->trigger();
  auto* stack = qobject_cast<QStackedWidget*>(view->sidePanel(true, QStringLiteral("props")));
  ASSERT_TRUE(stack);
  auto* page = qobject_cast<ZuPDFLinkPropertiesSideMenu*>(stack->currentWidget());
  ASSERT_TRUE(page);
  ASSERT_TRUE(page->linkProperties());
  EXPECT_EQ(page->linkTypeComboBox()->currentIndex(), 0) << "no target";

  // A destination on page 3.
  const int entries = view->undoRedoHistory()->entryCount();
  // Index 0 was the type without a target; index 1 is the destination type, which uses the page
  // number set next.
  page->linkTypeComboBox()->setCurrentIndex(1);
  page->destinationEditor()->findChild<QSpinBox*>(QStringLiteral("pageSpinBox"))->setValue(3);
  (void)QTest::qWaitFor([&] { return page->applyButton()->isEnabled(); }, 5000);
  ASSERT_TRUE(page->applyButton()->isEnabled());
  page->applyButton()->click();
  (void)QTest::qWaitFor([&] { return document->isModified(); }, 5000);
  // The modified flag is what shows that the change was applied, since the undo count does not
  // move for link targets.
  EXPECT_TRUE(document->isModified());
  EXPECT_FALSE(page->applyButton()->isEnabled());
  EXPECT_EQ(view->undoRedoHistory()->entryCount(), entries) << "link targets are no undo step";
  // The items are looked up again from the tree, not kept from before, so the check holds even if
  // applying rebuilt them.
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Link [Destination]"));

  const std::string saved = dir.File("linked.pdf");
  ASSERT_EQ(document->save(QString::fromStdString(saved), 0, nullptr, true, false, 4),
            ZuPDFDocument::SaveResult::Saved);
  // Page 3 in the spin box is read back as index 2.
  EXPECT_EQ(firstLinkTarget(saved), 2);
  EXPECT_EQ(firstLinkTarget(path), -1) << "the opened file is left as it was";
}

}  // namespace
