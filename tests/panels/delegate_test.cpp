// The comment row painting's layout: the date column gives way in a narrow tree, counters
// that don't fit end in an ellipsis, row heights follow the contents, the check box toggles
// the marked state and the tool tip follows the part under the mouse.

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTreeWidget>

#include "panels/zupdfcommentitemdelegate.h"
#include "panels/zupdfcommentssidemenu.h"

namespace {

using Roles = ZuPDFCommentsSideMenu;

// A tree with one group row and one comment row whose roles are filled by hand, so the delegate is
// tested without a document. The tests ask rowLayout() for the rectangles; a null rectangle means
// that the part is not shown.
class DelegateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_tree.setItemDelegate(&m_delegate);
    m_tree.setIndentation(10);
    m_group = new QTreeWidgetItem(&m_tree, {QStringLiteral("Page 1")});
    m_row = new QTreeWidgetItem(m_group);
    m_row->setData(0, Roles::AuthorRole, QStringLiteral("Alice"));
    m_row->setData(0, Roles::SubjectRole, QStringLiteral("Note"));
    m_row->setData(0, Roles::TypeRole, QStringLiteral("Text"));
    m_row->setData(0, Roles::ModifiedRole, QStringLiteral("05.01.2024 12:00:00"));
    m_row->setData(0, Roles::ContentsRole, QStringLiteral("short"));
    m_row->setData(0, Roles::DatesTableRole, QStringLiteral("dates"));
    m_tree.expandAll();
  }

  // The rectangle stays 400 pixels wide in each test; the width that counts for the layout is the
  // one given to setWidth().
  QStyleOptionViewItem option() const {
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 400, 40);
    return option;
  }
  QModelIndex index() const { return m_tree.model()->index(0, 0, m_tree.model()->index(0, 0)); }

  // Declared before the tree, which uses it without owning it, so that it outlives the tree.
  ZuPDFCommentItemDelegate m_delegate;
  ZuPDFCommentTreeWidgetWithVariableRowHeight m_tree;
  QTreeWidgetItem* m_group = nullptr;
  QTreeWidgetItem* m_row = nullptr;
};

TEST_F(DelegateTest, NarrowTreesHideTheDateColumn) {
  m_delegate.setWidth(400);
  EXPECT_FALSE(m_delegate.rowLayout(option(), index()).date.isNull());
  m_delegate.setWidth(120);
  const ZuPDFCommentRowLayout narrow = m_delegate.rowLayout(option(), index());
  EXPECT_TRUE(narrow.date.isNull());
  // The room goes to author and subject; the row never gets narrower than 100 pixels.
  EXPECT_EQ(narrow.whole.width(), 100);
}

TEST_F(DelegateTest, CountersThatDontFitEndInAnEllipsis) {
  // One user for each of the six states gives six counters to place.
  for (int j = 0; j < 6; ++j)
    m_row->setData(0, Roles::FirstStateCountRole + j, 1);
  m_row->setData(0, Roles::StateHistoryRole, QStringLiteral("history"));
  m_delegate.setWidth(400);
  ZuPDFCommentRowLayout wide = m_delegate.rowLayout(option(), index());
  EXPECT_TRUE(wide.ellipsis.isNull());
  EXPECT_FALSE(wide.stateIcon[5].isNull());
  m_delegate.setWidth(150);
  ZuPDFCommentRowLayout narrow = m_delegate.rowLayout(option(), index());
  EXPECT_FALSE(narrow.ellipsis.isNull());
  EXPECT_TRUE(narrow.stateIcon[5].isNull());
  // The history part keeps its place even when counters had to go.
  EXPECT_FALSE(narrow.history.isNull());
}

TEST_F(DelegateTest, LongContentsMakeATallRow) {
  m_delegate.setWidth(200);
  const int shortHeight = m_delegate.sizeHint(option(), index()).height();
  // The text is 660 characters and wraps at 200 pixels. Comparing with the short row, and not with
  // a pixel height, keeps the check independent of the font.
  m_row->setData(0, Roles::ContentsRole, QString(QStringLiteral("many words ")).repeated(60));
  const int tallHeight = m_delegate.sizeHint(option(), index()).height();
  EXPECT_GT(tallHeight, shortHeight * 3);
}

TEST_F(DelegateTest, CheckBoxTogglesAndToolTipsFollowTheMouse) {
  m_delegate.setWidth(400);
  QSignalSpy marked(&m_delegate, &ZuPDFCommentItemDelegate::sMarkedChanged);
  const ZuPDFCommentRowLayout layout = m_delegate.rowLayout(option(), index());
  // Positions are taken from the layout itself, so the events hit the parts wherever the style
  // puts them.
  QMouseEvent release(QEvent::MouseButtonRelease, layout.checkBox.center(), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QStyleOptionViewItem opt = option();
  // Called through the base class, where editorEvent() is public whatever access the override has.
  static_cast<QAbstractItemDelegate&>(m_delegate)
      .editorEvent(&release, m_tree.model(), opt, index());
  ASSERT_EQ(marked.count(), 1);
  // The row has no MarkedRole set, which counts as unmarked, so the toggle asks for true.
  EXPECT_TRUE(marked.at(0).at(1).toBool());
  QMouseEvent overDate(QEvent::MouseMove, layout.date.center(), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
  // The delegate writes the tool tip into the item on mouse moves: over the date it is the text of
  // DatesTableRole, over the contents it is emptied again.
  static_cast<QAbstractItemDelegate&>(m_delegate)
      .editorEvent(&overDate, m_tree.model(), opt, index());
  EXPECT_EQ(m_row->data(0, Qt::ToolTipRole).toString(), QStringLiteral("dates"));
  QMouseEvent overContents(QEvent::MouseMove, layout.contents.center(), Qt::NoButton, Qt::NoButton,
                           Qt::NoModifier);
  static_cast<QAbstractItemDelegate&>(m_delegate)
      .editorEvent(&overContents, m_tree.model(), opt, index());
  EXPECT_TRUE(m_row->data(0, Qt::ToolTipRole).toString().isEmpty());
  // A group row has no check box.
  const QModelIndex group = m_tree.model()->index(0, 0);
  static_cast<QAbstractItemDelegate&>(m_delegate).editorEvent(&release, m_tree.model(), opt, group);
  EXPECT_EQ(marked.count(), 1);
}

}  // namespace
