// The text select tool through the single view's input: words, caret keys with Shift, the
// rubber band, the select-all commands, and the markup tools with their undo.

#include "fpdf_doc.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

#include <QMutexLocker>
#include <algorithm>

#include "appcommands/zudocumentcommands.h"
#include "commands/framework/zucommandids.h"
#include "interaction/zupdftextselecttool.h"
#include "interaction/zupdftool.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpagetext.h"
#include "tests/common/text_pdf.h"
#include "tests/interaction/interaction_test_util.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

using interactiontest::Tab;
using texttest::Line;

namespace {

class TextSelectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZuDocumentCommands::install();
    path = dir.filePath(QStringLiteral("text.pdf"));
    testpdf::WriteFile(path.toStdString(),
                       texttest::TextDocument(
                           {Line(20, 150, "Hello brave world") + Line(20, 130, "second line here"),
                            Line(20, 150, "Next page words")},
                           {}, "0 0 300 200"));
    tab = std::make_unique<Tab>(0, path);
  }

  ZuPDFPageText* text(int p_page) {
    pages[p_page] = tab->document()->page(p_page);
    return pages[p_page]->pageText();
  }
  // The widget point of character |p_index| at |p_along| of its width.
  QPoint charAt(int p_page, int p_index, double p_along = 0.5) {
    ZuPDFPageText::CharQuad quad;
    EXPECT_TRUE(text(p_page)->charQuad(p_index, &quad));
    return tab->at(p_page, QPointF(quad.bounds.left() + quad.bounds.width() * p_along,
                                   quad.bounds.center().y()));
  }
  ZuPDFTextSelectTool* tool() {
    return qobject_cast<ZuPDFTextSelectTool*>(tab->tools()->activeTool());
  }
  bool enabled(int p_id) { return tab->view()->commandManager()->findCommand(p_id)->isEnabled(); }

  QTemporaryDir dir;
  QString path;
  std::unique_ptr<Tab> tab;
  QSharedPointer<ZuPDFPage> pages[2];
};

}  // namespace

TEST_F(TextSelectTest, DoubleClickSelectsAWordAndNotASpace) {
  tab->activateTool(ZuPDFToolId::TextSelect);
  ASSERT_TRUE(tool());
  tab->doubleClick(charAt(0, 8));
  EXPECT_EQ(text(0)->selectedText(), QStringLiteral("brave"));
  EXPECT_TRUE(tab->single()->isTextSelectToolbarRequested());
  tab->doubleClick(charAt(0, 5));
  EXPECT_FALSE(text(0)->hasSelection()) << "a double-click on a space selects nothing";
}

TEST_F(TextSelectTest, CaretKeysMoveAndShiftExtends) {
  tab->activateTool(ZuPDFToolId::TextSelect);
  // A click (press and release without moving) leaves a caret before the "b".
  tab->click(charAt(0, 6, 0.1));
  ASSERT_TRUE(tool()->isCaretShown());
  EXPECT_EQ(tool()->caretPage(), 0);
  EXPECT_EQ(qRound(tool()->caretPosition()), 6);
  EXPECT_FALSE(text(0)->hasSelection());
  EXPECT_FALSE(enabled(ZuCommandIds::CopySelectedTextToClipboard));
  // Shift+Right selects one character.
  QKeyEvent shiftRight(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier);
  QApplication::sendEvent(tab->single(), &shiftRight);
  EXPECT_EQ(text(0)->selectedText(), QStringLiteral("b"));
  EXPECT_FALSE(tool()->isCaretShown());
  EXPECT_TRUE(enabled(ZuCommandIds::CopySelectedTextToClipboard));
  // Ctrl+Shift+Right to the next word start.
  QKeyEvent wordRight(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
  QApplication::sendEvent(tab->single(), &wordRight);
  EXPECT_EQ(text(0)->selectedText(), QStringLiteral("brave "));
  // Right alone clears the selection and moves the caret.
  tab->key(Qt::Key_Right);
  EXPECT_FALSE(text(0)->hasSelection());
  EXPECT_TRUE(tool()->isCaretShown());
  // Down goes to the next line; Right at the page's last character goes to the next page.
  tab->key(Qt::Key_Down);
  EXPECT_GE(tool()->caretPosition(), text(0)->pageRuns().at(1)->first);
  for (int i = 0; i < 40 && tool()->caretPage() == 0; ++i)
    tab->key(Qt::Key_Right);
  EXPECT_EQ(tool()->caretPage(), 1);
  EXPECT_EQ(tool()->caretPosition(), 0);
  // Left from the first character returns to the end of the previous page.
  tab->key(Qt::Key_Left);
  EXPECT_EQ(tool()->caretPage(), 0);
}

TEST_F(TextSelectTest, RubberBandSelectsTheTouchedCharactersOnBothLines) {
  tab->activateTool(ZuPDFToolId::TextSelect);
  // From white space left of the text, over the first characters of both lines.
  const QPoint from = tab->at(0, QPointF(5, 165));
  const QPoint to = charAt(0, 19, 0.5) + QPoint(0, 10);
  tab->press(from);
  tab->move((from + to) / 2);
  tab->move(to);
  tab->release(to);
  const ZuPDFPageText::Ranges ranges = text(0)->selectionRanges();
  ASSERT_EQ(ranges.size(), 2);
  EXPECT_EQ(ranges[0].first, 0);
  EXPECT_EQ(ranges[1].first, text(0)->pageRuns().at(1)->first);
  EXPECT_TRUE(enabled(ZuCommandIds::CopySelectedTextToClipboard));
}

TEST_F(TextSelectTest, SelectAllAndDeselectAllCommands) {
  tab->activateTool(ZuPDFToolId::TextSelect);
  ZuCommandManager* manager = tab->view()->commandManager();
  ASSERT_EQ(manager->executeCommand(ZuCommandIds::SelectAllText), 0);
  EXPECT_FALSE(enabled(ZuCommandIds::SelectAllText));
  EXPECT_TRUE(enabled(ZuCommandIds::DeselectAllText));
  EXPECT_TRUE(enabled(ZuCommandIds::CopySelectedTextToClipboard));
  EXPECT_TRUE(text(0)->hasSelection());
  EXPECT_TRUE(text(1)->hasSelection());
  EXPECT_EQ(tab->document()->selectedText(),
            QStringLiteral("Hello brave world \nsecond line here\nNext page words"));
  ASSERT_EQ(manager->executeCommand(ZuCommandIds::DeselectAllText), 0);
  EXPECT_TRUE(enabled(ZuCommandIds::SelectAllText));
  EXPECT_FALSE(enabled(ZuCommandIds::DeselectAllText));
  EXPECT_FALSE(enabled(ZuCommandIds::CopySelectedTextToClipboard));
  EXPECT_FALSE(text(0)->hasSelection());
  // With another tool active the document selects and drops all text itself.
  tab->activateTool(ZuPDFToolId::Hand);
  ASSERT_EQ(manager->executeCommand(ZuCommandIds::SelectAllText), 0);
  EXPECT_TRUE(text(1)->hasSelection());
  ASSERT_EQ(manager->executeCommand(ZuCommandIds::DeselectAllText), 0);
  EXPECT_FALSE(text(1)->hasSelection());
}

// Each markup tool makes its annotation over the dragged words in one undo entry; the
// comment variants add an open pop-up and switch to the hand tool.
TEST_F(TextSelectTest, MarkupToolsMakeTheirAnnotationWithUndo) {
  struct Case {
    int tool;
    int subtype;
    bool popup;
  } cases[] = {{8, FPDF_ANNOT_HIGHLIGHT, false},  {9, FPDF_ANNOT_HIGHLIGHT, true},
               {10, FPDF_ANNOT_UNDERLINE, false}, {12, FPDF_ANNOT_SQUIGGLY, false},
               {14, FPDF_ANNOT_STRIKEOUT, false}, {15, FPDF_ANNOT_STRIKEOUT, true},
               {16, FPDF_ANNOT_LINK, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    const int before = tab->historySize();
    tab->activateTool(c.tool);
    ASSERT_TRUE(tool());
    tab->drag(charAt(0, 6, 0.1), charAt(0, 10, 0.9));
    const auto made = tab->annotations(0, c.subtype);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(tab->annotations(0, FPDF_ANNOT_POPUP).size(), c.popup ? 1 : 0);
    EXPECT_EQ(tab->historySize(), before == 0 ? 1 : before)
        << "one entry (an undone one gives way)";
    EXPECT_FALSE(text(0)->hasSelection()) << "the selection is gone after the action";
    if (c.popup) {
      EXPECT_EQ(tab->tools()->activeToolId(), ZuPDFToolId::Hand);
    }
    if (c.tool == 16) {
      EXPECT_EQ(tab->tools()->activeToolId(), ZuPDFToolId::HandEditor);
    }
    tab->view()->undo();
    EXPECT_TRUE(tab->annotations(0, c.subtype).isEmpty());
    EXPECT_TRUE(tab->annotations(0, FPDF_ANNOT_POPUP).isEmpty());
  }
}

TEST_F(TextSelectTest, ToolbarButtonsRunTheirMarkupOnTheSelection) {
  tab->activateTool(ZuPDFToolId::TextSelect);
  tab->doubleClick(charAt(0, 8));
  ASSERT_TRUE(text(0)->hasSelection());
  EXPECT_TRUE(tab->view()->applyTextSelectionMarkup(tab->single(), ZuTextSelectType::Underline));
  EXPECT_EQ(tab->annotations(0, FPDF_ANNOT_UNDERLINE).size(), 1);
  EXPECT_FALSE(text(0)->hasSelection());
  EXPECT_EQ(tab->tools()->activeToolId(), ZuPDFToolId::TextSelect) << "the selection tool stays";
  tab->activateTool(ZuPDFToolId::Hand);
  EXPECT_FALSE(tab->view()->applyTextSelectionMarkup(tab->single(), ZuTextSelectType::Highlight));
}

// Marking a headline tags the selected text objects with the level and a new group; marking
// again over it replaces the group; erasing removes it; each step undoes.
TEST_F(TextSelectTest, HeadlineMarksWithUndo) {
  const auto groups = [&](int p_page) {
    QSharedPointer<ZuPDFPage> page = tab->document()->page(p_page);
    QList<QPair<int, int>> found;
    for (const ZuPDFPageText::TagGroup& group : page->pageText()->textTagGroups())
      found.append({group.tag, group.group});
    std::sort(found.begin(), found.end());
    return found;
  };
  tab->activateTool(ZuPDFToolId::MarkHeadline);
  ASSERT_TRUE(tool());
  tab->drag(charAt(0, 6, 0.2), charAt(0, 8, 0.8));
  EXPECT_EQ(groups(0), (QList<QPair<int, int>>{{1, 1}})) << "level 1, the first group";
  EXPECT_EQ(tab->historySize(), 1);
  tab->view()->undo();
  EXPECT_TRUE(groups(0).isEmpty());
  tab->view()->redo();
  EXPECT_EQ(groups(0), (QList<QPair<int, int>>{{1, 1}}));
  // Marking the same line again replaces its group by a new one.
  tab->activateTool(ZuPDFToolId::MarkHeadline);
  tab->drag(charAt(0, 1, 0.2), charAt(0, 3, 0.8));
  EXPECT_EQ(groups(0), (QList<QPair<int, int>>{{1, 2}}));
  // Erasing over the second line, which has no mark, does nothing and records nothing.
  tab->activateTool(ZuPDFToolId::EraseHeadline);
  const int entries = tab->historySize();
  tab->drag(charAt(0, 20, 0.2), charAt(0, 24, 0.8));
  EXPECT_EQ(tab->historySize(), entries);
  // Erasing over the marked line removes the group.
  tab->drag(charAt(0, 1, 0.2), charAt(0, 3, 0.8));
  EXPECT_TRUE(groups(0).isEmpty());
  tab->view()->undo();
  EXPECT_EQ(groups(0), (QList<QPair<int, int>>{{1, 2}}));
}

// A tool asked for a comment keeps the flag only when its type opens one on what it makes:
// the four markups. A link has no pop-up of its own and the other types make no annotation.
// The tool id follows, as the tool table has it.
TEST_F(TextSelectTest, OnlyTheMarkupsKeepTheCommentFlag) {
  using T = ZuTextSelectType;
  namespace Id = ZuPDFToolId;
  const struct {
    T type;
    bool comment;
    int plainId;
    int commentId;
  } cases[] = {
      {T::Select, false, Id::TextSelect, Id::TextSelect},
      {T::Highlight, true, Id::Highlight, Id::HighlightAndComment},
      {T::Underline, true, Id::Underline, Id::UnderlineAndComment},
      {T::Squiggly, true, Id::Squiggly, Id::SquigglyAndComment},
      {T::StrikeOut, true, Id::StrikeOut, Id::StrikeOutAndComment},
      {T::Link, false, Id::TextLink, Id::TextLink},
      {T::Blacken, false, Id::BlackenText, Id::BlackenText},
      {T::Reconstruct, false, Id::ReconstructText, Id::ReconstructText},
      {T::MarkHeadline, false, Id::MarkHeadline, Id::MarkHeadline},
      {T::EraseHeadline, false, Id::EraseHeadline, Id::EraseHeadline},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("type " + std::to_string(ZuTextSelectTypes::number(c.type)));
    ZuPDFTextSelectTool withComment(tab->view(), c.type, true);
    EXPECT_EQ(withComment.withComment(), c.comment);
    EXPECT_EQ(withComment.id(), c.commentId);
    EXPECT_EQ(withComment.markupType(), c.type);
    ZuPDFTextSelectTool plain(tab->view(), c.type, false);
    EXPECT_FALSE(plain.withComment());
    EXPECT_EQ(plain.id(), c.plainId);
    // The number the toolbar passes on comes back as the type.
    T back = T::Select;
    EXPECT_TRUE(ZuTextSelectTypes::fromNumber(ZuTextSelectTypes::number(c.type), &back));
    EXPECT_EQ(back, c.type);
  }
  T none = T::Highlight;
  for (int number : {-1, 10, 16})
    EXPECT_FALSE(ZuTextSelectTypes::fromNumber(number, &none)) << number;
}
