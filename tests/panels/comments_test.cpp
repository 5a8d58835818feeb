// The comments panel in a document view wired as at start-up: grouping and sorting, the
// listing rule, replies and review states made from the panel and saved, undo and redo.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "interaction/zupdftool.h"
#include "model/zupdfdocument.h"
#include "panels/zupdfcommentssidemenu.h"
#include "tests/panels/panels_fixtures.h"
#include "tests/panels/panels_test_util.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zumessageinputbox.h"

namespace {

using panelstest::commentsPdf;
using panelstest::Tab;

// Each test gets its own temporary PDF, a tab opened on it and a panel whose rows have finished
// building, so the test bodies can look up rows at once. tree() turns the whole list into one
// string for comparing groupings, while rowOf() finds a single row by its contents text.
class CommentsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Replies, review states and drawings made by the tests are expected to carry Alice as author,
    // so the user name is fixed before the tab exists.
    qputenv("USER", "Alice");
    ASSERT_TRUE(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("comments.pdf"));
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(commentsPdf());
    file.close();
    m_tab = std::make_unique<Tab>(m_path);
    m_panel =
        qobject_cast<ZuPDFCommentsSideMenu*>(m_tab->openLeftPanel(QStringLiteral("comments")));
    ASSERT_NE(m_panel, nullptr);
    // Rows are built while the event loop runs; a test that read them earlier could see a part of
    // the tree.
    ASSERT_TRUE(
        panelstest::waitFor([this]() { return m_panel->isBuilt() && !m_panel->isBuilding(); }));
  }

  // The text form puts children in brackets and a space between siblings: Page 1[c1[r1] c2] is a
  // group of two comments, the first with one reply.
  QString tree() const {
    return panelstest::treeText(m_panel->treeWidget(), ZuPDFCommentsSideMenu::ContentsRole);
  }

  // Undo, redo and reopening may replace items, so the tests look a row up again after such a
  // step. The result is null when no row has the text, which the tests use to prove that a comment
  // is gone.
  QTreeWidgetItem* rowOf(const QString& p_contents) const {
    QList<QTreeWidgetItem*> rows;
    // The iterator goes through nested rows too, so replies are found as well. The first match
    // wins, which is enough while the contents in the test PDF are distinct.
    for (QTreeWidgetItemIterator it(m_panel->treeWidget()); *it; ++it)
      if ((*it)->data(0, ZuPDFCommentsSideMenu::ContentsRole).toString() == p_contents)
        return *it;
    return nullptr;
  }

  // Declared first and therefore destroyed last: the tab is gone before the directory is removed.
  QTemporaryDir m_dir;
  QString m_path;
  std::unique_ptr<Tab> m_tab;
  // Not owned here. It has to be fetched again when m_tab is replaced, as the test that reopens
  // the saved file does.
  ZuPDFCommentsSideMenu* m_panel = nullptr;
};

// A reply stays under its parent in each grouping: r3 is under r2 under c8 throughout. Comments
// without a value for the criterion end in the (remaining) group, such as c6 and c11 by date. The
// list ends with the page grouping once more, to show that it can be restored after the others.
TEST_F(CommentsPanelTest, EachGroupingGivesItsRowsInItsOrder) {
  const struct {
    int criterion;
    const char* expected;
  } cases[] = {
      {ZuPDFCommentsSideMenu::ByPage,
       "Page 1[c1[r1] c2 c3] Page 2[c4 c5 c6 c7] Page 3[c8[r2[r3]] c9 c10 c11 c12]"},
      {ZuPDFCommentsSideMenu::ByType,
       "Circle[c3 c10] Free text[c6 c12] Highlighted text[c5 c11] Line[c4] Square[c2 c7 c9] "
       "Text[c1[r1] c8[r2[r3]]]"},
      {ZuPDFCommentsSideMenu::ByAuthor,
       "Alice[c1[r1] c3 c5 c7 c9 c11] Bob[c2 c4 c6 c8[r2[r3]] c10 c12]"},
      {ZuPDFCommentsSideMenu::ByDate,
       "01.01.2024[c7 c10] 02.01.2024[c9] 03.01.2024[c2 c5] 05.01.2024[c1[r1] c3 c12] "
       "10.01.2024[c4 c8[r2[r3]]] (remaining)[c6 c11]"},
      // Alice's own review states only: Bob's Rejected on c1 does not count.
      {ZuPDFCommentsSideMenu::ByState,
       "Accepted[c1[r1]] Completed[c9] (remaining)[c2 c3 c4 c5 c6 c7 c8[r2[r3]] c10 c11 c12]"},
      {ZuPDFCommentsSideMenu::ByMarking,
       "Marked[c9] Unmarked[c1[r1] c2 c3 c4 c5 c6 c7 c8[r2[r3]] c10 c11 c12]"},
      {ZuPDFCommentsSideMenu::ByPage,
       "Page 1[c1[r1] c2 c3] Page 2[c4 c5 c6 c7] Page 3[c8[r2[r3]] c9 c10 c11 c12]"},
  };
  for (const auto& c : cases) {
    m_panel->setGroupBy(c.criterion);
    // Regrouping rebuilds the rows asynchronously. A build that doesn't end stops the test here,
    // while a wrong grouping below still lets the remaining criteria run.
    ASSERT_TRUE(panelstest::waitFor([this]() { return !m_panel->isBuilding(); }));
    EXPECT_EQ(tree(), QString::fromLatin1(c.expected)) << "criterion " << c.criterion;
  }
}

TEST_F(CommentsPanelTest, RowsCarryTheStatesOfBothAuthors) {
  QTreeWidgetItem* c1 = rowOf(QStringLiteral("c1"));
  ASSERT_NE(c1, nullptr);
  EXPECT_EQ(c1->data(0, ZuPDFCommentsSideMenu::AuthorRole).toString(), QStringLiteral("Alice"));
  EXPECT_EQ(c1->data(0, ZuPDFCommentsSideMenu::TypeRole).toString(), QStringLiteral("Text"));
  EXPECT_EQ(c1->data(0, ZuPDFCommentsSideMenu::ModifiedRole).toString(),
            QStringLiteral("05.01.2024 12:00:00"));
  // The count and user roles run in parallel, one slot per state: offset 0 is accepted and offset
  // 1 is rejected, set by Bob. Unlike the grouping by state, these counts include both authors.
  EXPECT_EQ(c1->data(0, ZuPDFCommentsSideMenu::FirstStateCountRole + 0).toInt(), 1);  // accepted
  EXPECT_EQ(c1->data(0, ZuPDFCommentsSideMenu::FirstStateCountRole + 1).toInt(), 1);  // rejected
  EXPECT_EQ(c1->data(0, ZuPDFCommentsSideMenu::FirstStateUsersRole + 1).toString(),
            QStringLiteral("<h4>Set to \"rejected\" by:</h4>Bob"));
  EXPECT_FALSE(c1->data(0, ZuPDFCommentsSideMenu::MarkedRole).toBool());
  EXPECT_TRUE(rowOf(QStringLiteral("c9"))->data(0, ZuPDFCommentsSideMenu::MarkedRole).toBool());
  EXPECT_TRUE(c1->data(0, ZuPDFCommentsSideMenu::StateHistoryRole)
                  .toString()
                  .contains(QStringLiteral("set to \"accepted\"")));
  // Never listed: the link, the caret, the state replies.
  for (const char* hidden : {"link", "caret", "s1", "s3"})
    EXPECT_EQ(rowOf(QString::fromLatin1(hidden)), nullptr) << hidden;
}

TEST_F(CommentsPanelTest, SelectingRowsStepsAndTellsTheView) {
  QTreeWidgetItem* c4 = rowOf(QStringLiteral("c4"));
  m_panel->treeWidget()->setCurrentItem(c4);
  EXPECT_TRUE(m_panel->action(QStringLiteral("next"))->isEnabled());
  EXPECT_TRUE(m_panel->action(QStringLiteral("delete"))->isEnabled());
  m_panel->onActionNextTriggered();
  EXPECT_EQ(m_panel->treeWidget()->currentItem(), rowOf(QStringLiteral("c5")));
  m_panel->onActionPrevTriggered();
  m_panel->onActionPrevTriggered();
  // Over the group row of page 2 to the last comment row of page 1.
  EXPECT_EQ(m_panel->treeWidget()->currentItem(), rowOf(QStringLiteral("c3")));
  // A group row is not a comment: the comment actions go off.
  m_panel->treeWidget()->setCurrentItem(m_panel->treeWidget()->topLevelItem(0));
  EXPECT_FALSE(m_panel->action(QStringLiteral("reply"))->isEnabled());
}

// Answers the next input box with p_text (empty: cancels it).
void answerInputBox(const QString& p_text) {
  // Must be called before the action that opens the box, because that call doesn't return until
  // the box is closed; the timer fires inside the box's own event loop. If no box is visible after
  // 50 ms, nothing is answered.
  QTimer::singleShot(50, [p_text]() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<ZuMessageInputBox*>(widget)) {
        if (!box->isVisible())
          continue;
        if (p_text.isEmpty()) {
          box->cancelButton()->click();
        } else {
          box->textEdit()->setPlainText(p_text);
          box->okButton()->click();
        }
        return;
      }
  });
}

// The file's objects as qpdf reads them: object reference -> dictionary.
QMap<QString, QJsonObject> qpdfObjects(const QString& p_path) {
  // Version 2 of qpdf's JSON holds an array under "qpdf": a header first, then the map of objects.
  // If the output doesn't parse, the steps below yield empty values and an empty map, which the
  // caller notices as a missing reference.
  QProcess qpdf;
  qpdf.start(QStringLiteral("qpdf"),
             {QStringLiteral("--json=2"), QStringLiteral("--json-key=qpdf"), p_path});
  qpdf.waitForFinished(30000);
  const QJsonArray parts = QJsonDocument::fromJson(qpdf.readAllStandardOutput())
                               .object()
                               .value(QStringLiteral("qpdf"))
                               .toArray();
  QMap<QString, QJsonObject> objects;
  const QJsonObject all = parts.at(1).toObject();
  // Keys look like "obj:12 0 R"; dropping four characters leaves "12 0 R", the same form an /IRT
  // entry has, so references can be compared as text. Streams have no "value" member and go in as
  // empty dictionaries.
  for (auto it = all.begin(); it != all.end(); ++it)
    objects.insert(it.key().mid(4),
                   it.value().toObject().value(QStringLiteral("value")).toObject());
  return objects;
}

// The reference of the object whose entry p_key is the text p_value.
QString objectWith(const QMap<QString, QJsonObject>& p_objects,
                   const QString& p_key,
                   const QString& p_value) {
  // Returns the first match in key order, or an empty string. qpdf marks text strings with "u:",
  // so the callers write it into p_value. A missing entry reads as empty text, so p_value must not
  // be empty.
  for (auto it = p_objects.cbegin(); it != p_objects.cend(); ++it)
    if (it.value().value(p_key).toString() == p_value)
      return it.key();
  return QString();
}

TEST_F(CommentsPanelTest, ReplyAndReviewStateFromThePanelAreSavedAndFollowUndo) {
  QTreeWidgetItem* c2 = rowOf(QStringLiteral("c2"));
  ASSERT_NE(c2, nullptr);
  m_panel->treeWidget()->setCurrentItem(c2);

  // A cancelled box changes nothing.
  answerInputBox(QString());
  m_panel->onActionRespondTriggered();
  EXPECT_EQ(c2->childCount(), 0);

  answerInputBox(QStringLiteral("Looks fine to me"));
  m_panel->onActionRespondTriggered();
  ASSERT_EQ(c2->childCount(), 1);
  EXPECT_EQ(c2->child(0)->data(0, ZuPDFCommentsSideMenu::ContentsRole).toString(),
            QStringLiteral("Looks fine to me"));
  EXPECT_EQ(c2->child(0)->data(0, ZuPDFCommentsSideMenu::AuthorRole).toString(),
            QStringLiteral("Alice"));

  // Replying may change the current row; the state has to go to c2 and not to the reply.
  m_panel->treeWidget()->setCurrentItem(c2);
  // Action 1 is accepted, although the count of accepted is at offset 0: the action list is one
  // ahead of the count roles.
  QAction* accepted = m_panel->reviewStateActions().at(1);
  m_panel->onActionReviewStateSubActionTriggered(accepted);
  EXPECT_EQ(c2->data(0, ZuPDFCommentsSideMenu::FirstStateCountRole).toInt(), 1);
  EXPECT_TRUE(m_tab->view()->document()->isModified());

  // Undo takes the state and then the reply back; redo brings both again.
  m_tab->view()->undo();
  EXPECT_EQ(
      rowOf(QStringLiteral("c2"))->data(0, ZuPDFCommentsSideMenu::FirstStateCountRole).toInt(), 0);
  m_tab->view()->undo();
  EXPECT_EQ(rowOf(QStringLiteral("c2"))->childCount(), 0);
  m_tab->view()->redo();
  EXPECT_EQ(rowOf(QStringLiteral("c2"))->childCount(), 1);
  m_tab->view()->redo();
  EXPECT_EQ(
      rowOf(QStringLiteral("c2"))->data(0, ZuPDFCommentsSideMenu::FirstStateCountRole).toInt(), 1);

  const QString saved = m_dir.filePath(QStringLiteral("saved.pdf"));
  ASSERT_EQ(m_tab->view()->pdfDocument()->save(saved, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
  // qpdf sees a reply to c2 and Alice's review state on it.
  const QMap<QString, QJsonObject> objects = qpdfObjects(saved);
  const QString c2Ref = objectWith(objects, QStringLiteral("/Contents"), QStringLiteral("u:c2"));
  ASSERT_FALSE(c2Ref.isEmpty());
  const QString replyRef =
      objectWith(objects, QStringLiteral("/Contents"), QStringLiteral("u:Looks fine to me"));
  ASSERT_FALSE(replyRef.isEmpty());
  const QJsonObject reply = objects.value(replyRef);
  EXPECT_EQ(reply.value(QStringLiteral("/IRT")).toString(), c2Ref);
  EXPECT_EQ(reply.value(QStringLiteral("/Subtype")).toString(), QStringLiteral("/Text"));
  EXPECT_EQ(reply.value(QStringLiteral("/T")).toString(), QStringLiteral("u:Alice"));
  QJsonObject state;
  // The reply and the review state both refer to c2 through /IRT; the /StateModel entry tells the
  // state apart. With no match, state stays empty and the comparisons below fail.
  for (const QJsonObject& object : objects)
    if (object.value(QStringLiteral("/IRT")).toString() == c2Ref &&
        object.contains(QStringLiteral("/StateModel")))
      state = object;
  EXPECT_EQ(state.value(QStringLiteral("/StateModel")).toString(), QStringLiteral("u:Review"));
  EXPECT_EQ(state.value(QStringLiteral("/State")).toString(), QStringLiteral("u:Accepted"));
  EXPECT_EQ(state.value(QStringLiteral("/T")).toString(), QStringLiteral("u:Alice"));

  // Reopened, the panel shows the reply and Alice's state.
  m_tab.reset();
  // The first tab is closed beforehand, so what the new panel shows can come only from the saved
  // file. m_panel still points into the old tab until the next line sets it.
  m_tab = std::make_unique<Tab>(saved);
  m_panel = qobject_cast<ZuPDFCommentsSideMenu*>(m_tab->openLeftPanel(QStringLiteral("comments")));
  ASSERT_TRUE(
      panelstest::waitFor([this]() { return m_panel->isBuilt() && !m_panel->isBuilding(); }));
  QTreeWidgetItem* reopened = rowOf(QStringLiteral("c2"));
  ASSERT_NE(reopened, nullptr);
  ASSERT_EQ(reopened->childCount(), 1);
  EXPECT_EQ(reopened->child(0)->data(0, ZuPDFCommentsSideMenu::ContentsRole).toString(),
            QStringLiteral("Looks fine to me"));
  EXPECT_EQ(reopened->data(0, ZuPDFCommentsSideMenu::FirstStateCountRole).toInt(), 1);
}

TEST_F(CommentsPanelTest, MarkingAndDeletingFollowUndo) {
  QTreeWidgetItem* c5 = rowOf(QStringLiteral("c5"));
  m_panel->treeWidget()->setCurrentItem(c5);
  m_panel->onActionMarkedStateTriggered(true);
  EXPECT_TRUE(c5->data(0, ZuPDFCommentsSideMenu::MarkedRole).toBool());
  m_tab->view()->undo();
  EXPECT_FALSE(rowOf(QStringLiteral("c5"))->data(0, ZuPDFCommentsSideMenu::MarkedRole).toBool());

  m_panel->treeWidget()->setCurrentItem(rowOf(QStringLiteral("c8")));
  // Deleting a comment takes its replies along: with c8 go r2 and r3.
  m_panel->onActionDeleteTriggered();
  EXPECT_EQ(rowOf(QStringLiteral("c8")), nullptr);
  EXPECT_EQ(rowOf(QStringLiteral("r2")), nullptr);
  // Undo puts it back with its replies (a new report, the panel inserts the row).
  m_tab->view()->undo();
  QTreeWidgetItem* back = rowOf(QStringLiteral("c8"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(panelstest::treeText(m_panel->treeWidget(), ZuPDFCommentsSideMenu::ContentsRole)
                .contains(QStringLiteral("c8[r2[r3]]")),
            true);
  m_tab->view()->redo();
  EXPECT_EQ(rowOf(QStringLiteral("c8")), nullptr);
}

// A comment drawn with the rectangle tool shows at once; undo and redo take it away and bring
// it back.
TEST_F(CommentsPanelTest, FollowsCommentsMadeWithTheToolsAndTheirUndo) {
  ZuPDFDocumentView* view = m_tab->view();
  ASSERT_TRUE(
      panelstest::dragWithTool(view, ZuPDFToolId::Rectangle, {{150, 150}, {200, 120}, {250, 100}}));
  // Relies on the panel starting grouped by page. Page 1 has c1, c2 and c3 as direct children,
  // since r1 is below c1, so the drawn comment is the fourth, at index 3.
  QTreeWidgetItem* page1 = m_panel->treeWidget()->topLevelItem(0);
  ASSERT_EQ(page1->childCount(), 4);
  QTreeWidgetItem* drawn = page1->child(3);
  EXPECT_EQ(drawn->data(0, ZuPDFCommentsSideMenu::TypeRole).toString(), QStringLiteral("Square"));
  EXPECT_EQ(drawn->data(0, ZuPDFCommentsSideMenu::AuthorRole).toString(), QStringLiteral("Alice"));
  view->undo();
  EXPECT_EQ(m_panel->treeWidget()->topLevelItem(0)->childCount(), 3);
  view->redo();
  EXPECT_EQ(m_panel->treeWidget()->topLevelItem(0)->childCount(), 4);
}

}  // namespace
