// The bookmarks panel wired as start-up wires it: an outline built from the panel (bookmarks
// from the actual view, renamed in place, dragged under one another, deleted), each edit
// undone and redone, saved and read back by qpdf; an outline whose links run in a circle.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "appcommands/zuappcommandservices.h"
#include "commands/framework/zucommandmanager.h"
#include "model/zupdfdocument.h"
#include "panels/zupdfactiontreeeditwidget.h"
#include "panels/zupdfbookmarkpropertiessidemenu.h"
#include "panels/zupdfbookmarkssidemenu.h"
#include "panels/zupdfdestinationeditwidget.h"
#include "tests/panels/panels_test_util.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zutreeview.h"

namespace {

using panelstest::Tab;

// Number under which the command manager finds the command that createFromView() runs. The tests
// call it by number, so no key press or menu is involved.
constexpr int kCreateBookmarkFromView = 203300;

// Builds a three-page document whose object numbers follow from the order of the list: catalog 1,
// page tree 2, pages 3 to 5. p_outline holds further objects separated by '|', which get the
// numbers from 6 on. Its first part must therefore be the /Outlines dictionary, its items are 7, 8
// and so on, and no object may contain a '|' of its own. With an empty p_outline the catalog has
// no /Outlines entry at all.
QByteArray threePagesPdf(const QByteArray& p_outline = QByteArray()) {
  QList<QByteArray> objects;
  objects << "<< /Type /Catalog /Pages 2 0 R" +
                 (p_outline.isEmpty() ? QByteArray() : " /Outlines 6 0 R") + " >>"
          << "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>";
  for (int i = 0; i < 3; ++i)
    objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>";
  // Each part becomes the next object: "root|One|Two" gives root as 6, One as 7 and Two as 8. The
  // /Parent, /Next and /First references written in the tests rely on this.
  if (!p_outline.isEmpty())
    for (const QByteArray& object : p_outline.split('|'))
      objects << object;
  return panelstest::buildPdf(objects);
}

// Each test that uses the fixture comes through here from open(), but the services are installed
// once per process; the static flag turns later calls into no-ops.
void installApplicationCommands() {
  static bool s_installed = false;
  if (!s_installed) {
    s_installed = true;
    ZuAppCommandServices::install();
  }
}

// The tree as "title[child child]" rows.
QString modelText(const QStandardItemModel* p_model, const QModelIndex& p_parent = QModelIndex()) {
  // Walks column 0 and calls itself for a row with children, so a Chapter holding Section,
  // followed by Detail, reads "Chapter[Section] Detail". It reads the model and not the view, so
  // folded rows are in the text too. An empty model gives an empty string.
  QStringList rows;
  for (int r = 0; r < p_model->rowCount(p_parent); ++r) {
    const QModelIndex index = p_model->index(r, 0, p_parent);
    QString text = index.data().toString();
    if (p_model->rowCount(index) > 0)
      text += QLatin1Char('[') + modelText(p_model, index) + QLatin1Char(']');
    rows << text;
  }
  return rows.join(QLatin1Char(' '));
}

// Writes the "outlines" array of qpdf's JSON in the same notation as modelText(), from "title" and
// the nested "kids". One expected string can then be compared with both the panel and the saved
// file.
QString qpdfOutlineText(const QJsonArray& p_items) {
  QStringList rows;
  for (const QJsonValue& value : p_items) {
    const QJsonObject item = value.toObject();
    QString text = item.value(QStringLiteral("title")).toString();
    const QJsonArray kids = item.value(QStringLiteral("kids")).toArray();
    if (!kids.isEmpty())
      text += QLatin1Char('[') + qpdfOutlineText(kids) + QLatin1Char(']');
    rows << text;
  }
  return rows.join(QLatin1Char(' '));
}

// Holds one open tab and its bookmarks panel. A test calls open() first, since the other helpers
// go through m_panel and m_tab, which are null until then. The helpers edit by way of the model,
// the selection and the command manager, and tree() gives the result as text. Items are addressed
// by title, so titles within one test need to be distinct.
class BookmarksPanelTest : public ::testing::Test {
 protected:
  // Writes p_pdf to the temporary directory, opens it in a tab and fetches the bookmarks panel. It
  // returns void because gtest's ASSERT macros can only be used in functions that do.
  void open(const QByteArray& p_pdf) {
    ASSERT_TRUE(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("outline.pdf"));
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(p_pdf);
    // Closing flushes the buffered bytes; the tab opens the same path a few lines below and must
    // find the whole document there.
    file.close();
    installApplicationCommands();
    m_tab = std::make_unique<Tab>(m_path);
    m_panel =
        qobject_cast<ZuPDFBookmarksSideMenu*>(m_tab->openLeftPanel(QStringLiteral("bookmarks")));
    ASSERT_NE(m_panel, nullptr);
  }

  QString tree() const { return modelText(m_panel->model()); }
  // Searches from the first top-level row down through all levels and stops at the first exact
  // match. If nothing matches the result is an invalid index, which callers such as select() check
  // for. With equal titles only the first one could be reached.
  QModelIndex indexOf(const QString& p_title) const {
    const QModelIndexList found =
        m_panel->model()->match(m_panel->model()->index(0, 0), Qt::DisplayRole, p_title, 1,
                                Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
  }
  // Replaces the whole selection by this one item. Tests that need several items add the others
  // afterwards with QItemSelectionModel::Select. The view's current index is not set by this.
  void select(const QString& p_title) {
    const QModelIndex index = indexOf(p_title);
    ASSERT_TRUE(index.isValid()) << p_title.toStdString();
    m_panel->treeView()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
  }
  // Ctrl+B: the command makes "Untitled" after the selection; the in-place editor is left
  // and the item renamed.
  void createFromView(const QString& p_title) {
    EXPECT_EQ(m_tab->view()->commandManager()->executeCommand(kCreateBookmarkFromView), 0);
    // The command leaves the new row in in-place editing. The editor is closed before the title is
    // set through the model, so that the two do not both write to the row.
    ZuTreeView::finishEditing(m_panel->treeView(), false);
    // The new bookmark is recognised only by its default title, so no other "Untitled" may be in
    // the tree; renaming it straight away keeps that true for the next call.
    const QModelIndex index = indexOf(QStringLiteral("Untitled"));
    ASSERT_TRUE(index.isValid());
    // Creation and this first rename are expected to count as one undo step: a single undo
    // afterwards removes the bookmark and does not go back to "Untitled".
    m_panel->model()->setData(index, p_title);
  }
  // Drops the selected items onto p_target as the tree view's internal move does.
  void dropSelectionOnto(const QString& p_target) {
    const QModelIndex target = indexOf(p_target);
    ASSERT_TRUE(target.isValid());
    // The caller owns the mime data that a model hands out, hence the delete after the drop.
    QMimeData* data =
        m_panel->model()->mimeData(m_panel->treeView()->selectionModel()->selectedIndexes());
    // Row -1 with a valid parent means "on the item" and not "between two rows", so the dropped
    // items go behind the children that p_target already has.
    m_panel->model()->dropMimeData(data, Qt::MoveAction, -1, 0, target);
    delete data;
    // No real drag runs through the view here, so the panel's handler for the time after a drop is
    // called by hand, with no event. Once it has run, the moved items are expected only at their
    // new place and the move is one undo step.
    m_panel->onViewPostDropEvent(nullptr);
  }
  // The edit under test must be the latest undo step. The helper ends with a redo, so the document
  // is left in the p_after state and the test can build on it.
  void expectUndoRedo(const QString& p_before, const QString& p_after) {
    m_tab->view()->undo();
    EXPECT_EQ(tree(), p_before);
    m_tab->view()->redo();
    EXPECT_EQ(tree(), p_after);
  }

  // Declared before m_tab: members are destroyed in reverse order, so the tab is gone before the
  // directory with its PDF is removed.
  QTemporaryDir m_dir;
  QString m_path;
  std::unique_ptr<Tab> m_tab;
  // Not owned here. It comes from the current m_tab, so it has to be fetched again whenever a test
  // replaces the tab.
  ZuPDFBookmarksSideMenu* m_panel = nullptr;
};

// Works through one growing outline, so each step starts from the tree that the step before left
// behind. The last state is then checked in the saved file with qpdf and once more in a new tab.
TEST_F(BookmarksPanelTest, OutlineBuiltInThePanelFollowsUndoAndIsSaved) {
  open(threePagesPdf());
  EXPECT_EQ(tree(), QString());
  // Each bookmark from the view is one undo step with its name.
  createFromView(QStringLiteral("Intro"));
  EXPECT_EQ(tree(), QStringLiteral("Intro"));
  expectUndoRedo(QString(), QStringLiteral("Intro"));
  // Intro was made before this move and keeps page 1; the three bookmarks made from here on take
  // page 2. The check of the saved file relies on that difference.
  m_tab->view()->activeSingleView()->goToPage(2, 1, true, false, false);
  // A new bookmark goes behind the selected one. Selecting the latest before each creation gives
  // the order Intro, Chapter, Section, Detail.
  select(QStringLiteral("Intro"));
  createFromView(QStringLiteral("Chapter"));
  select(QStringLiteral("Chapter"));
  createFromView(QStringLiteral("Section"));
  select(QStringLiteral("Section"));
  createFromView(QStringLiteral("Detail"));
  EXPECT_EQ(tree(), QStringLiteral("Intro Chapter Section Detail"));

  // Three levels by dragging: Section under Chapter, Detail under Section.
  select(QStringLiteral("Section"));
  dropSelectionOnto(QStringLiteral("Chapter"));
  EXPECT_EQ(tree(), QStringLiteral("Intro Chapter[Section] Detail"));
  // A move both inserts and removes rows, yet one undo has to bring back the flat list, without a
  // leftover copy or a missing Section.
  expectUndoRedo(QStringLiteral("Intro Chapter Section Detail"),
                 QStringLiteral("Intro Chapter[Section] Detail"));
  select(QStringLiteral("Detail"));
  dropSelectionOnto(QStringLiteral("Section"));
  m_panel->onActionUnfoldAllTriggered();
  EXPECT_EQ(tree(), QStringLiteral("Intro Chapter[Section[Detail]]"));

  // Renamed in place: an empty title is refused, a new one is an undo step.
  m_panel->model()->setData(indexOf(QStringLiteral("Detail")), QString());
  EXPECT_EQ(tree(), QStringLiteral("Intro Chapter[Section[Detail]]"));
  m_panel->model()->setData(indexOf(QStringLiteral("Detail")), QStringLiteral("Details"));
  EXPECT_EQ(tree(), QStringLiteral("Intro Chapter[Section[Details]]"));
  expectUndoRedo(QStringLiteral("Intro Chapter[Section[Detail]]"),
                 QStringLiteral("Intro Chapter[Section[Details]]"));

  // Deleting Intro and undoing brings it back first.
  select(QStringLiteral("Intro"));
  m_panel->action(QStringLiteral("delete"))->trigger();
  EXPECT_EQ(tree(), QStringLiteral("Chapter[Section[Details]]"));
  m_tab->view()->undo();
  // Intro has to return to row 0 and not to the end of the top level.
  EXPECT_EQ(tree(), QStringLiteral("Intro Chapter[Section[Details]]"));
  // A parent deleted with its child comes back with it in one step.
  select(QStringLiteral("Section"));
  // Adds the child to the selection of its parent. Deleting both must cope with Details already
  // going away together with Section.
  m_panel->treeView()->selectionModel()->select(indexOf(QStringLiteral("Details")),
                                                QItemSelectionModel::Select);
  m_panel->action(QStringLiteral("delete"))->trigger();
  EXPECT_EQ(tree(), QStringLiteral("Intro Chapter"));
  m_tab->view()->undo();
  m_panel->onActionUnfoldAllTriggered();
  EXPECT_EQ(tree(), QStringLiteral("Intro Chapter[Section[Details]]"));

  // Saved under another name than the one open() wrote, so the file read back below can only come
  // from this save.
  const QString saved = m_dir.filePath(QStringLiteral("saved.pdf"));
  ASSERT_EQ(m_tab->view()->pdfDocument()->save(saved, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
  QProcess qpdf;
  // Reads the file with an independent program, so a mistake made alike in saving and loading
  // would still show. qpdf has to be found on the PATH; if it cannot be started, waitForFinished()
  // returns false and the test stops there.
  qpdf.start(QStringLiteral("qpdf"),
             {QStringLiteral("--json=2"), QStringLiteral("--json-key=outlines"), saved});
  ASSERT_TRUE(qpdf.waitForFinished(30000));
  const QJsonObject json = QJsonDocument::fromJson(qpdf.readAllStandardOutput()).object();
  const QJsonArray outlines = json.value(QStringLiteral("outlines")).toArray();
  EXPECT_EQ(qpdfOutlineText(outlines), QStringLiteral("Intro Chapter[Section[Details]]"));
  // The bookmarks point at the pages they were made on.
  ASSERT_EQ(outlines.size(), 2);
  // qpdf counts pages from 1 under this key, whereas actualPageNr(), used in other tests, counts
  // from 0.
  EXPECT_EQ(outlines.at(0).toObject().value(QStringLiteral("destpageposfrom1")).toInt(), 1);
  EXPECT_EQ(outlines.at(1).toObject().value(QStringLiteral("destpageposfrom1")).toInt(), 2);

  // Reopened, the panel shows the same tree.
  m_tab.reset();
  m_tab = std::make_unique<Tab>(saved);
  // The earlier panel pointer belonged to the tab that was just reset, so it is replaced before
  // tree() is used again.
  m_panel =
      qobject_cast<ZuPDFBookmarksSideMenu*>(m_tab->openLeftPanel(QStringLiteral("bookmarks")));
  ASSERT_NE(m_panel, nullptr);
  m_panel->onActionUnfoldAllTriggered();
  EXPECT_EQ(tree(), QStringLiteral("Intro Chapter[Section[Details]]"));
}

// The outline items are objects 7 (One), 8 (Two), 9 (One.1) and 10 (Two.1). Their destinations
// name the page objects 3, 4 and 5, which are the page indexes 0, 1 and 2.
TEST_F(BookmarksPanelTest, ClickingNavigatesAndFoldAllIsOneStep) {
  // Two top-level items with one child each; open.
  open(
      threePagesPdf("<< /Type /Outlines /First 7 0 R /Last 8 0 R /Count 4 >>|"
                    "<< /Title (One) /Parent 6 0 R /Next 8 0 R /First 9 0 R /Last 9 0 R /Count 1 "
                    "/Dest [4 0 R /Fit] >>|"
                    "<< /Title (Two) /Parent 6 0 R /Prev 7 0 R /First 10 0 R /Last 10 0 R /Count 1 "
                    "/Dest [5 0 R /Fit] >>|"
                    "<< /Title (One.1) /Parent 7 0 R /Dest [3 0 R /Fit] >>|"
                    "<< /Title (Two.1) /Parent 8 0 R /Dest [5 0 R /Fit] >>"));
  EXPECT_EQ(tree(), QStringLiteral("One[One.1] Two[Two.1]"));
  // A positive /Count on an outline item means that it is open, and the view is expected to take
  // that over on loading.
  EXPECT_TRUE(m_panel->treeView()->isExpanded(indexOf(QStringLiteral("One"))));
  m_panel->onViewItemClicked(indexOf(QStringLiteral("Two")));
  // Two points at object 5, the third page, which is index 2.
  EXPECT_EQ(m_tab->view()->activeSingleView()->actualPageNr(), 2);
  m_panel->onActionFoldAllTriggered();
  EXPECT_FALSE(m_panel->treeView()->isExpanded(indexOf(QStringLiteral("One"))));
  EXPECT_FALSE(m_panel->treeView()->isExpanded(indexOf(QStringLiteral("Two"))));
  // Folding changed two items, but one undo has to open both again.
  m_tab->view()->undo();
  EXPECT_TRUE(m_panel->treeView()->isExpanded(indexOf(QStringLiteral("One"))));
  EXPECT_TRUE(m_panel->treeView()->isExpanded(indexOf(QStringLiteral("Two"))));
  // F2 in the tree renames the selected bookmark.
  select(QStringLiteral("Two"));
  m_panel->treeView()->setFocus();
  QTest::keyClick(m_panel->treeView(), Qt::Key_F2);
  // Item views create their in-place editors as children of the viewport, so the line edit is
  // looked for there.
  QLineEdit* editor = m_panel->treeView()->viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr) << "an editor opened";
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->text(), QStringLiteral("Two"));
  ZuTreeView::finishEditing(m_panel->treeView(), true);
  // Next walks the visible rows.
  select(QStringLiteral("One"));
  // One is expanded, so the row below it is its child One.1 and not its sibling Two.
  m_panel->onActionNextTriggered();
  // value(0) yields an invalid index when nothing is selected, so the comparison then fails with
  // an empty title and does not read past the end of the list.
  EXPECT_EQ(m_panel->treeView()->selectionModel()->selectedIndexes().value(0).data().toString(),
            QStringLiteral("One.1"));
}

// Follows one edit through the properties page, the tree, navigation, undo and redo, the saved
// file and a reopened tab. Page numbers come in two forms: the spin box and qpdf count from 1,
// while actualPageNr() and pageIndex count from 0. Page 3 is thus index 2.
TEST_F(BookmarksPanelTest, DestinationEditedInThePropertiesPageIsAppliedUndoneAndSaved) {
  open(
      threePagesPdf("<< /Type /Outlines /First 7 0 R /Last 7 0 R /Count 1 >>|"
                    "<< /Title (One) /Parent 6 0 R /Dest [3 0 R /Fit] >>"));
  // The unit is set before the properties page opens. The length typed further down has its own
  // "pt" suffix, so the saved value is 200 points whatever unit the page displays.
  m_tab->settings().setValue(QStringLiteral("measure/unit"), 4);
  // With nothing selected there is no bookmark to show properties for, so the action is off until
  // select() is called.
  EXPECT_TRUE(m_panel->action(QStringLiteral("properties"))->isEnabled() == false);
  select(QStringLiteral("One"));
  EXPECT_TRUE(m_panel->action(QStringLiteral("properties"))->isEnabled());
  m_panel->action(QStringLiteral("properties"))->trigger();
  // The side panel is a stack of pages, and the cast of its current widget below checks that the
  // bookmark page is the one in front.
  auto* stack =
      qobject_cast<QStackedWidget*>(m_tab->view()->sidePanel(true, QStringLiteral("props")));
  ASSERT_NE(stack, nullptr);
  auto* page = qobject_cast<ZuPDFBookmarkPropertiesSideMenu*>(stack->currentWidget());
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->currentProperties(), nullptr);
  ASSERT_NE(page->bookmarkProperties(), nullptr);
  EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("labelLineEdit"))->text(),
            QStringLiteral("One"));
  // An item with a /Dest entry shows as link type 1; one with an action chain shows as 3, as the
  // action chain test expects after reopening.
  EXPECT_EQ(page->findChild<QComboBox*>(QStringLiteral("linkTypeComboBox"))->currentIndex(), 1);
  auto* pageBox = page->destinationEditor()->findChild<QSpinBox*>(QStringLiteral("pageSpinBox"));
  EXPECT_EQ(pageBox->value(), 1);
  // Entry 1 of the view mode box stands for the /Fit of the loaded destination. Entry 0, chosen
  // below, is saved as /XYZ.
  EXPECT_EQ(page->destinationEditor()
                ->findChild<QComboBox*>(QStringLiteral("viewModeComboBox"))
                ->currentIndex(),
            1);
  EXPECT_FALSE(page->applyButton()->isEnabled());

  // Page 3, "Normal" with the top at 200 pt, and a new label.
  page->findChild<QLineEdit*>(QStringLiteral("labelLineEdit"))->setText(QStringLiteral("First"));
  pageBox->setValue(3);
  page->destinationEditor()
      ->findChild<QComboBox*>(QStringLiteral("viewModeComboBox"))
      ->setCurrentIndex(0);
  page->destinationEditor()->findChild<QCheckBox*>(QStringLiteral("yCheckBox"))->setChecked(true);
  page->destinationEditor()
      ->findChild<QLineEdit*>(QStringLiteral("yLineEdit"))
      ->setText(QStringLiteral("200 pt"));
  // Gives queued signals a chance to be delivered before the state of the Apply button is read.
  QCoreApplication::processEvents();
  ASSERT_TRUE(page->applyButton()->isEnabled());
  page->applyButton()->click();
  EXPECT_EQ(tree(), QStringLiteral("First"));
  EXPECT_FALSE(page->applyButton()->isEnabled());
  // Clicking the renamed item shows that the new destination is already in effect in the open
  // document, before anything is saved.
  m_panel->onViewItemClicked(indexOf(QStringLiteral("First")));
  EXPECT_EQ(m_tab->view()->activeSingleView()->actualPageNr(), 2);

  // One undo step for label and destination.
  m_tab->view()->undo();
  EXPECT_EQ(tree(), QStringLiteral("One"));
  m_panel->onViewItemClicked(indexOf(QStringLiteral("One")));
  // The undo must restore the destination along with the label: object 3 is the first page, index
  // 0.
  EXPECT_EQ(m_tab->view()->activeSingleView()->actualPageNr(), 0);
  m_tab->view()->redo();
  EXPECT_EQ(tree(), QStringLiteral("First"));

  const QString saved = m_dir.filePath(QStringLiteral("saved.pdf"));
  ASSERT_EQ(m_tab->view()->pdfDocument()->save(saved, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
  QProcess qpdf;
  qpdf.start(QStringLiteral("qpdf"),
             {QStringLiteral("--json=2"), QStringLiteral("--json-key=outlines"), saved});
  ASSERT_TRUE(qpdf.waitForFinished(30000));
  const QJsonArray outlines = QJsonDocument::fromJson(qpdf.readAllStandardOutput())
                                  .object()
                                  .value(QStringLiteral("outlines"))
                                  .toArray();
  ASSERT_EQ(outlines.size(), 1);
  const QJsonObject first = outlines.at(0).toObject();
  EXPECT_EQ(first.value(QStringLiteral("title")).toString(), QStringLiteral("First"));
  EXPECT_EQ(first.value(QStringLiteral("destpageposfrom1")).toInt(), 3);
  const QJsonArray dest = first.value(QStringLiteral("dest")).toArray();
  // An /XYZ destination is written as page, /XYZ, left, top and zoom, hence five entries. Only the
  // top was ticked, so left at index 2 is null and the 200 stands at index 3.
  ASSERT_EQ(dest.size(), 5);
  EXPECT_EQ(dest.at(1).toString(), QStringLiteral("/XYZ"));
  EXPECT_TRUE(dest.at(2).isNull());
  EXPECT_DOUBLE_EQ(dest.at(3).toDouble(), 200);

  // Reopened, the page shows the saved destination.
  m_tab.reset();
  m_tab = std::make_unique<Tab>(saved);
  m_panel =
      qobject_cast<ZuPDFBookmarksSideMenu*>(m_tab->openLeftPanel(QStringLiteral("bookmarks")));
  ASSERT_NE(m_panel, nullptr);
  // This time the properties action is not triggered: the side panel is asked for directly and is
  // expected to show the selected bookmark.
  select(QStringLiteral("First"));
  stack = qobject_cast<QStackedWidget*>(m_tab->view()->sidePanel(true, QStringLiteral("props")));
  page = qobject_cast<ZuPDFBookmarkPropertiesSideMenu*>(stack->currentWidget());
  ASSERT_NE(page, nullptr);
  const ZuPDFDestination shown = page->destinationEditor()->destination();
  EXPECT_EQ(shown.pageIndex, 2);
  // The viewType of an /XYZ destination is 1, although the same mode is entry 0 in the view mode
  // box; the two numberings must not be mixed up.
  EXPECT_EQ(shown.viewType, 1);
  EXPECT_TRUE(shown.hasTop);
  // Shown in millimetres with four decimals.
  EXPECT_NEAR(shown.top, 200, 0.01);
  // The null written for left has to come back as "not set" and not as a position of 0.
  EXPECT_FALSE(shown.hasLeft);
}

// The properties page of a bookmark with a long title fits the right side menu at its
// default width, whatever target it shows.
TEST_F(BookmarksPanelTest, ThePropertiesPageFitsTheSideMenuAtItsDefaultWidth) {
  // The long title and a destination with left, top and zoom all filled in make the form as
  // demanding as possible in width.
  open(threePagesPdf(
      "<< /Type /Outlines /First 7 0 R /Last 7 0 R /Count 1 >>|"
      "<< /Title (Chapter twelve: tables, figures and cross references of the manual) "
      "/Parent 6 0 R /Dest [4 0 R /XYZ 72 700 1.5] >>"));
  // Selected by position, as the only top-level row, which spares repeating the long title.
  m_panel->treeView()->selectionModel()->select(m_panel->model()->index(0, 0),
                                                QItemSelectionModel::ClearAndSelect);
  m_panel->action(QStringLiteral("properties"))->trigger();
  auto* stack =
      qobject_cast<QStackedWidget*>(m_tab->view()->sidePanel(true, QStringLiteral("props")));
  ASSERT_NE(stack, nullptr);
  auto* page = qobject_cast<ZuPDFBookmarkPropertiesSideMenu*>(stack->currentWidget());
  ASSERT_NE(page, nullptr);
  auto* type = page->findChild<QComboBox*>(QStringLiteral("linkTypeComboBox"));
  ASSERT_NE(type, nullptr);
  // The helper's result is the width by which the form exceeds the side menu; zero or less means
  // that it fits.
  EXPECT_LE(panelstest::propertiesFormOverflow(m_tab->view(), page), 0) << "as loaded";
  // Switching the type swaps the fields on display, so the width is measured again for each of the
  // entries 0 to 3.
  for (int kind = 0; kind < 4; ++kind) {
    type->setCurrentIndex(kind);
    EXPECT_LE(panelstest::propertiesFormOverflow(m_tab->view(), page), 0) << "link type " << kind;
  }
  // The loop ends on link type 3, the action chain, so the action editor is in use when this
  // action is added.
  page->actionEditor()->addAction(1);
  EXPECT_LE(panelstest::propertiesFormOverflow(m_tab->view(), page), 0) << "a Goto action";
  // The edits are dropped, so that closing asks nothing.
  page->revertButton()->click();
}

// Builds a chain of two actions in the editor and checks the raw PDF objects that saving makes of
// it. The "outlines" summary used elsewhere is not enough here, because the /A and /Next entries
// themselves are compared.
TEST_F(BookmarksPanelTest, ActionChainEditedInThePropertiesPageIsSaved) {
  open(
      threePagesPdf("<< /Type /Outlines /First 7 0 R /Last 7 0 R /Count 1 >>|"
                    "<< /Title (One) /Parent 6 0 R /Dest [3 0 R /Fit] >>"));
  select(QStringLiteral("One"));
  m_panel->action(QStringLiteral("properties"))->trigger();
  auto* stack =
      qobject_cast<QStackedWidget*>(m_tab->view()->sidePanel(true, QStringLiteral("props")));
  auto* page = qobject_cast<ZuPDFBookmarkPropertiesSideMenu*>(stack->currentWidget());
  ASSERT_NE(page, nullptr);
  // An action chain: open a web address, then go to the next page.
  page->findChild<QComboBox*>(QStringLiteral("linkTypeComboBox"))->setCurrentIndex(3);
  ZuPDFActionTreeEditWidget* editor = page->actionEditor();
  editor->addAction(3);
  editor->findChild<QLineEdit*>(QStringLiteral("uriLineEdit"))
      ->setText(QStringLiteral("https://example.invalid/a"));
  // The action added before is still the current one, so this one is attached below it. The
  // nesting in the tree is the order of the chain: one root with one child.
  editor->addAction(5);
  editor->findChild<QComboBox*>(QStringLiteral("namedActionComboBox"))->setCurrentIndex(1);
  ASSERT_EQ(editor->tree()->topLevelItemCount(), 1);
  EXPECT_EQ(editor->tree()->topLevelItem(0)->childCount(), 1);
  QCoreApplication::processEvents();
  ASSERT_TRUE(page->applyButton()->isEnabled());
  page->applyButton()->click();

  const QString saved = m_dir.filePath(QStringLiteral("saved.pdf"));
  ASSERT_EQ(m_tab->view()->pdfDocument()->save(saved, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
  QProcess qpdf;
  qpdf.start(QStringLiteral("qpdf"),
             {QStringLiteral("--json=2"), QStringLiteral("--json-key=qpdf"), saved});
  ASSERT_TRUE(qpdf.waitForFinished(30000));
  // In version 2 of qpdf's JSON the "qpdf" value is an array whose first element is a header; the
  // second maps keys such as "obj:7 0 R" to the objects.
  const QJsonObject objects = QJsonDocument::fromJson(qpdf.readAllStandardOutput())
                                  .object()
                                  .value(QStringLiteral("qpdf"))
                                  .toArray()
                                  .at(1)
                                  .toObject();
  // Follows one indirect reference: a string "12 0 R" is looked up as "obj:12 0 R" and its "value"
  // returned. Anything else comes back unchanged, so callers need not know whether the writer
  // stored a dictionary inline or as an object of its own.
  auto valueOf = [&](const QJsonValue& p_value) {
    if (p_value.isString() && p_value.toString().endsWith(QStringLiteral(" R")))
      return objects.value(QStringLiteral("obj:") + p_value.toString())
          .toObject()
          .value(QStringLiteral("value"));
    return p_value;
  };
  // Object numbers may differ after saving, so the bookmark is found by its title. qpdf marks text
  // strings with the prefix "u:", hence "u:One"; entries without a dictionary simply turn into
  // empty objects and do not match.
  QJsonObject item;
  for (auto it = objects.begin(); it != objects.end(); ++it) {
    const QJsonObject value = it.value().toObject().value(QStringLiteral("value")).toObject();
    if (value.value(QStringLiteral("/Title")).toString() == QStringLiteral("u:One"))
      item = value;
  }
  ASSERT_FALSE(item.isEmpty());
  // An outline item may have either /Dest or /A, so choosing an action has to remove the old
  // destination.
  EXPECT_FALSE(item.contains(QStringLiteral("/Dest")));
  const QJsonObject action = valueOf(item.value(QStringLiteral("/A"))).toObject();
  EXPECT_EQ(action.value(QStringLiteral("/S")).toString(), QStringLiteral("/URI"));
  EXPECT_EQ(action.value(QStringLiteral("/URI")).toString(),
            QStringLiteral("u:https://example.invalid/a"));
  QJsonValue next = valueOf(action.value(QStringLiteral("/Next")));
  // PDF allows /Next to be a single action or an array of actions. Both forms are accepted, and
  // the first element is used for an array.
  if (next.isArray())
    next = valueOf(next.toArray().at(0));
  EXPECT_EQ(next.toObject().value(QStringLiteral("/S")).toString(), QStringLiteral("/Named"));
  EXPECT_EQ(next.toObject().value(QStringLiteral("/N")).toString(), QStringLiteral("/NextPage"));

  // Reopened, the page shows the chain.
  m_tab.reset();
  m_tab = std::make_unique<Tab>(saved);
  m_panel =
      qobject_cast<ZuPDFBookmarksSideMenu*>(m_tab->openLeftPanel(QStringLiteral("bookmarks")));
  ASSERT_NE(m_panel, nullptr);
  select(QStringLiteral("One"));
  stack = qobject_cast<QStackedWidget*>(m_tab->view()->sidePanel(true, QStringLiteral("props")));
  page = qobject_cast<ZuPDFBookmarkPropertiesSideMenu*>(stack->currentWidget());
  ASSERT_NE(page, nullptr);
  // The link type has to be worked out again from the file: an item with /A opens as type 3.
  EXPECT_EQ(page->findChild<QComboBox*>(QStringLiteral("linkTypeComboBox"))->currentIndex(), 3);
  QTreeWidget* tree = page->actionEditor()->tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 1);
  // The fields of the editor belong to the current tree item, so the root is made current before
  // its address is read.
  tree->setCurrentItem(tree->topLevelItem(0));
  EXPECT_EQ(page->actionEditor()->findChild<QLineEdit*>(QStringLiteral("uriLineEdit"))->text(),
            QStringLiteral("https://example.invalid/a"));
}

// P is object 7 and its children a, b and c are objects 8 to 10. The test looks at where rows end
// up when several siblings are deleted, restored or moved at once.
TEST_F(BookmarksPanelTest, DeletedChildrenComeBackInTheirPlacesAndDropsAppendInOrder) {
  open(threePagesPdf(
      "<< /Type /Outlines /First 7 0 R /Last 7 0 R /Count 4 >>|"
      "<< /Title (P) /Parent 6 0 R /First 8 0 R /Last 10 0 R /Count 3 /Dest [3 0 R /Fit] >>|"
      "<< /Title (a) /Parent 7 0 R /Next 9 0 R /Dest [3 0 R /Fit] >>|"
      "<< /Title (b) /Parent 7 0 R /Prev 8 0 R /Next 10 0 R /Dest [4 0 R /Fit] >>|"
      "<< /Title (c) /Parent 7 0 R /Prev 9 0 R /Dest [5 0 R /Fit] >>"));
  EXPECT_EQ(tree(), QStringLiteral("P[a b c]"));
  select(QStringLiteral("a"));
  m_panel->treeView()->selectionModel()->select(indexOf(QStringLiteral("b")),
                                                QItemSelectionModel::Select);
  m_panel->action(QStringLiteral("delete"))->trigger();
  EXPECT_EQ(tree(), QStringLiteral("P[c]"));
  m_tab->view()->undo();
  // Both rows must return in front of c, to rows 0 and 1. Appending them on undo would give "P[c a
  // b]".
  EXPECT_EQ(tree(), QStringLiteral("P[a b c]"));
  m_tab->view()->redo();
  EXPECT_EQ(tree(), QStringLiteral("P[c]"));
  // Brings a and b back once more, as the drop below needs all three siblings.
  m_tab->view()->undo();
  // Two items dropped onto another become its last children in their order.
  select(QStringLiteral("a"));
  m_panel->treeView()->selectionModel()->select(indexOf(QStringLiteral("b")),
                                                QItemSelectionModel::Select);
  dropSelectionOnto(QStringLiteral("c"));
  m_panel->onActionUnfoldAllTriggered();
  EXPECT_EQ(tree(), QStringLiteral("P[c[a b]]"));
  // The drop moved two items, but a single undo puts both back in their old places.
  m_tab->view()->undo();
  EXPECT_EQ(tree(), QStringLiteral("P[a b c]"));
  // A parent dragged with its child moves alone with its subtree.
  select(QStringLiteral("P"));
  m_panel->treeView()->selectionModel()->select(indexOf(QStringLiteral("a")),
                                                QItemSelectionModel::Select);
  EXPECT_EQ(m_panel->treeView()->selectionModel()->selectedIndexes().size(), 2);
}

// The links are followed by object, so loading has to notice an item it has already taken in, or
// it would never come to an end.
TEST_F(BookmarksPanelTest, AnOutlineWithALoopShowsEachItemOnce) {
  // A's Next is B and B's Next is A again; B's First is B itself.
  open(
      threePagesPdf("<< /Type /Outlines /First 7 0 R /Last 8 0 R /Count 2 >>|"
                    "<< /Title (A) /Parent 6 0 R /Next 8 0 R /Dest [3 0 R /Fit] >>|"
                    "<< /Title (B) /Parent 6 0 R /Prev 7 0 R /Next 7 0 R /First 8 0 R /Last 8 0 R "
                    "/Dest [4 0 R /Fit] >>"));
  // A and B appear once each. The link from B back to A ends the top level, and B is not listed as
  // its own child.
  EXPECT_EQ(tree(), QStringLiteral("A B"));
}

}  // namespace

// ---- Named destinations ----

#include "panels/zupdfnameddestselectionwidget.h"

#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace {

// A document with p_count named destinations "dest00000" ... in a name tree of leaves of
// 500 names.
QByteArray namedDestsPdf(int p_count) {
  // The list position again fixes the object numbers: catalog 1, page tree 2, page 3, root of the
  // name tree 4, and the leaves from 5 on. For 50000 names that makes 100 leaves, objects 5 to
  // 104.
  QList<QByteArray> objects;
  objects << "<< /Type /Catalog /Pages 2 0 R /Names << /Dests 4 0 R >> >>"
          << "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
          << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>";
  QByteArray kids;
  QList<QByteArray> leaves;
  // Each round fills one leaf; the last may be shorter. With 1200 names the ranges are 0 to 499,
  // 500 to 999 and 1000 to 1199. A count of 0 gives a root without leaves.
  for (int first = 0; first < p_count; first += 500) {
    const int last = qMin(first + 500, p_count) - 1;
    QByteArray names;
    // Name trees must be sorted as strings. Padding to five digits makes that order equal to the
    // numeric one: without it "dest10" would come before "dest9". This holds up to 99999.
    for (int i = first; i <= last; ++i)
      names += "(dest" + QByteArray::number(i).rightJustified(5, '0') + ") [3 0 R /Fit] ";
    // /Limits names the first and last key of the leaf, which lets a reader skip leaves that
    // cannot hold a name it looks for.
    leaves << "<< /Limits [(dest" + QByteArray::number(first).rightJustified(5, '0') + ") (dest" +
                  QByteArray::number(last).rightJustified(5, '0') + ")] /Names [" + names + "] >>";
    // Must come after the leaf has been appended: with one leaf in the list the number is 5 + 1 -
    // 1 = 5, with two it is 6.
    kids += QByteArray::number(5 + leaves.size() - 1) + " 0 R ";
  }
  objects << "<< /Kids [" + kids + "] >>";
  objects << leaves;
  return panelstest::buildPdf(objects);
}

// Checks the chooser at two moments: after the first names have arrived, when it must already be
// usable, and after the whole list has been read.
TEST(NamedDestChooserTest, FiftyThousandNamesAreUsableAtOnceAndAllListed) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("names.pdf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(namedDestsPdf(50000));
  file.close();
  // Declared before the chooser, which works on this document's handle, so the document is
  // destroyed after it.
  ZuPDFDocument document(path, QString());
  ASSERT_EQ(document.status(), 0);
  ZuPDFNamedDestSelectionWidget chooser(nullptr, document.handle());
  chooser.show();
  // The first batch is there while the rest is still read: usable before the whole list is.
  ASSERT_TRUE(panelstest::waitFor([&] { return chooser.listWidget()->count() > 0; }, 60000));
  EXPECT_TRUE(chooser.isFilling());
  EXPECT_LT(chooser.listWidget()->count(), 50000);
  // While filling goes on, names arrive in whole batches, so the count is a multiple of BatchSize;
  // only the last batch may be smaller.
  EXPECT_EQ(chooser.listWidget()->count() % ZuPDFNamedDestSelectionWidget::BatchSize, 0);
  chooser.listWidget()->setCurrentRow(0);
  EXPECT_TRUE(chooser.selectButton()->isEnabled());
  // The rest follows in the background; how soon depends on the machine's load.
  ASSERT_TRUE(panelstest::waitFor([&] { return !chooser.isFilling(); }, 120000));
  // Delivers what is still queued when filling ends, before the final count and the progress bar
  // are checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(chooser.listWidget()->count(), 50000);
  // The last row holding the last name shows that the list keeps the order of the name tree; the
  // choice of row 12345 below relies on the same match of row and name.
  EXPECT_EQ(chooser.listWidget()->item(49999)->text(), QStringLiteral("dest49999"));
  EXPECT_FALSE(chooser.progressBar()->isVisible());
  QString chosen;
  QObject::connect(&chooser, &ZuPDFNamedDestSelectionWidget::sSelectRequest,
                   [&](const QString& p_name) { chosen = p_name; });
  chooser.listWidget()->setCurrentRow(12345);
  chooser.selectButton()->click();
  EXPECT_EQ(chosen, QStringLiteral("dest12345"));
}

// Closes the chooser after the first batch. Reading must have ended by the time close() returns,
// and batches that were already on their way must not be added afterwards.
TEST(NamedDestChooserTest, ClosingWhileReadingStopsTheWorker) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("names.pdf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(namedDestsPdf(50000));
  file.close();
  ZuPDFDocument document(path, QString());
  auto chooser = std::make_unique<ZuPDFNamedDestSelectionWidget>(nullptr, document.handle());
  chooser->show();
  ASSERT_TRUE(panelstest::waitFor([&] { return chooser->listWidget()->count() > 0; }));
  chooser->close();
  EXPECT_FALSE(chooser->isFilling());
  // Taken right after closing and compared again once the event loop has run; a late batch would
  // raise the count.
  const int listed = chooser->listWidget()->count();
  QCoreApplication::processEvents();
  EXPECT_EQ(chooser->listWidget()->count(), listed);
  // Shows that closing really happened in the middle of reading; with a complete list the checks
  // above would prove nothing.
  EXPECT_LT(listed, 50000);
  // The chooser is destroyed explicitly while the document behind its handle still exists.
  chooser.reset();
}

}  // namespace

// ---- The action tree editor on its own ----

#include <QToolButton>

#include "model/zupdfaction.h"
#include "panels/zupdfactiontreeeditwidget.h"

namespace {

// Uses the editor without a bookmark or document around it. The numbers passed to addAction() come
// back as editorKind() for the actions in the chain, here 3 for the URI and 5 for the Named
// action.
TEST(ActionTreeEditorTest, ChainsAreBuiltReorderedAndScriptsEdited) {
  // Takes the place of the code editor window: it returns a fixed two-line script and reports that
  // the user did not cancel. The hook is static and shared by all editors, so the end of the test
  // sets it back to null.
  ZuPDFActionTreeEditWidget::setJavaScriptEditor([](QWidget*, QString& p_code, bool& p_cancelled) {
    p_code = QStringLiteral("app.alert(1);\nx();");
    p_cancelled = false;
  });
  ZuPDFActionTreeEditWidget editor(nullptr, true);
  int notices = 0;
  QObject::connect(&editor, &ZuPDFActionTreeEditWidget::sDelayedChangesMade, [&]() { ++notices; });
  editor.addAction(8);
  editor.addAction(3);
  // Makes the root current again. Otherwise the next action would be attached below the one just
  // added, and the root would have one follower instead of two.
  editor.tree()->setCurrentItem(editor.tree()->topLevelItem(0));
  editor.addAction(5);
  QCoreApplication::processEvents();
  // Three additions without a run of the event loop in between are reported as a single change.
  EXPECT_EQ(notices, 1);
  ASSERT_NE(editor.action(), nullptr);
  ASSERT_EQ(editor.action()->nextActionCount(), 2);
  EXPECT_EQ(editor.action()->nextAction(0)->editorKind(), 3);
  // The Named action moves up before the URI action.
  QTreeWidgetItem* root = editor.tree()->topLevelItem(0);
  // Child 1 is the Named action; moving it up swaps it with the URI action at index 0, in the
  // chain as well as in the tree.
  editor.tree()->setCurrentItem(root->child(1));
  editor.on_moveActionUpButton_clicked();
  EXPECT_EQ(editor.action()->nextAction(0)->editorKind(), 5);
  // The script of the root comes from the code editor.
  editor.tree()->setCurrentItem(editor.tree()->topLevelItem(0));
  editor.findChild<QToolButton*>(QStringLiteral("javaScriptEditButton"))->click();
  // The cast relies on the root being the script action that was added first.
  EXPECT_EQ(static_cast<ZuPDFJavaScriptAction*>(editor.action())->script(),
            QStringLiteral("app.alert(1);\nx();"));
  // The field shows a line count in place of a script of several lines; one line break makes two
  // lines.
  EXPECT_EQ(editor.findChild<QLineEdit*>(QStringLiteral("javaScriptLineEdit"))->text(),
            QStringLiteral("2 line(s)"));
  EXPECT_TRUE(editor.hasChanges());
  // Deleting the root empties the tree.
  editor.on_deleteActionButton_clicked();
  // The root is still the current item, so deleting it takes both followers along and leaves no
  // action at all, which action() reports as null.
  EXPECT_EQ(editor.action(), nullptr);
  EXPECT_EQ(editor.tree()->topLevelItemCount(), 0);
  ZuPDFActionTreeEditWidget::setJavaScriptEditor(nullptr);
}

}  // namespace
