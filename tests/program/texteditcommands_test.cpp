// The text-edit formatting commands in the main window as the program wires it: the ribbon's
// edit-text item is enabled only while a text box is edited, shows the format at its cursor
// and changes the box's text through its command actions.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <memory>

#include "appcommands/zuappcommandservices.h"
#include "appcommands/zucommentpopuptextcommands.h"
#include "appcommands/zutexteditcommands.h"
#include "commands/framework/zucommandaction.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "fpdf_edit.h"
#include "interaction/zupdfbasetexteditinteractable.h"
#include "interaction/zupdfcommentpopup.h"
#include "interaction/zupdfinteractable.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftool.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "program/zumainwidgetadapter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "tests/common/enginelock.h"
#include "tests/common/text_pdf.h"
#include "tests/program/mainwindowtest.h"
#include "text/zuftfontfacesource.h"
#include "text/zuftlibrary.h"
#include "text/zupdftexteditor.h"
#include "text/zutexteditcommandstate.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zuftfontfacechooser.h"
#include "widgets/ribbonitems/zutextformatitems.h"
#include "widgets/window/zucustomtitlebarwindow.h"

using testengine::locked;

namespace {

using texttest::Line;

class TextEditCommandsTest : public programtest::MainWindowTest {
 protected:
  static void SetUpTestSuite() {
    MainWindowTest::SetUpTestSuite();
    startFontLibrary();
  }

  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1000, 800)));
    ASSERT_NO_FATAL_FAILURE(openDocument(
        "text.pdf", texttest::TextDocument({Line(20, 150, "page")}, {}, "0 0 300 200"), 0));
    item = mainWidget->findChild<ZuEditTextFormatCustomRibbonItem*>();
    ASSERT_TRUE(item);
    manager = qobject_cast<ZuPDFInteractionManager*>(view->interactionManager());
    ASSERT_TRUE(manager);
    ASSERT_TRUE(ZuFTFontDatabaseFaceSource::installed());
  }

  void TearDown() override {
    // The window closes with a box still being edited, as a user may close it.
    box = nullptr;
    editor = nullptr;
    MainWindowTest::TearDown();
  }

  // The ribbon item's action bound to a command.
  ZuCommandAction* action(int p_id) const {
    for (ZuCommandAction* candidate : item->findChildren<ZuCommandAction*>())
      if (candidate->commandId() == p_id)
        return candidate;
    return nullptr;
  }
  ZuCommand* command(int p_id) const { return view->commandManager()->findCommand(p_id); }

  // Draws a text box with the text box tool, types its text and gives its editor the mask;
  // the hand editor has the new box selected and being edited.
  void edit(int p_permissions) {
    ZuPDFDocumentSingleView* single = view->activeSingleView();
    // The page is shown (and so loaded) before the box is drawn on it.
    for (int i = 0; i < 100 && !view->pdfDocument()->page(0, false); ++i)
      QTest::qWait(20);
    ASSERT_TRUE(view->pdfDocument()->page(0, false));
    // The user draws a box of 250 x 60 points with the text box tool; the hand editor then
    // has it selected.
    view->setActiveTool(ZuPDFToolId::TextBox);
    ASSERT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::TextBox);
    auto at = [&](const QPointF& p_pdf) {
      int page = 0;
      return single
          ->mapPoint(p_pdf, ZuPDFViewCoordSpace::PdfPage, ZuPDFViewCoordSpace::Widget, &page)
          .toPoint();
    };
    const QPoint from = at(QPointF(30, 180)), to = at(QPointF(280, 120));
    QTest::mousePress(single, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, single->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(single, &move);
    QTest::mouseRelease(single, Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::HandEditor);
    box = qobject_cast<ZuPDFBaseTextEditInteractable*>(manager->current().data());
    ASSERT_TRUE(box);
    // Editing starts with the first paint of the selected box.
    single->repaint();
    (void)QTest::qWaitFor([&] { return box->editor() != nullptr; }, 5000);
    editor = box->editor();
    ASSERT_TRUE(editor);
    // The user picks a font in the ribbon, then types.
    ZuFTFontDatabaseFaceSource* source = ZuFTFontDatabaseFaceSource::installed();
    ASSERT_TRUE(source);
    source->refresh();
    const ZuFontFaceEntry* sans = source->findFamilyFace(QStringLiteral("DejaVu Sans"));
    ASSERT_TRUE(sans);
    trigger(
        ZuCommandIds::EditTextFont,
        {{ZuCommandDataKey::Font, QVariant::fromValue<quint64>(reinterpret_cast<quintptr>(sans))}});
    single->setFocus();
    QTest::keyClicks(single, QStringLiteral("make this word bold"));
    ASSERT_EQ(editor->document()->toPlainText(), QStringLiteral("make this word bold"));
    editor->setPermissions(p_permissions);
    view->updateTextEditCommands();
  }
  // Triggers the action with values in its data, as the ribbon's controls do.
  void trigger(int p_id, const QVariantHash& p_data) {
    ZuCommandAction* bound = action(p_id);
    ASSERT_TRUE(bound) << p_id;
    for (auto it = p_data.begin(); it != p_data.end(); ++it)
      bound->setCustomDataValue(it.key(), it.value());
    bound->trigger();
  }
  ZuTextCharFormat formatAt(int p_index) const {
    return editor->document()->blocks().first()->unit(p_index)->charFormat();
  }

  ZuEditTextFormatCustomRibbonItem* item = nullptr;
  ZuPDFInteractionManager* manager = nullptr;
  ZuPDFBaseTextEditInteractable* box = nullptr;
  ZuPDFTextEditor* editor = nullptr;
};

}  // namespace

TEST_F(TextEditCommandsTest, EnabledOnlyWhileATextBoxIsEditedAndByItsPermissions) {
  const int ids[] = {ZuCommandIds::EditTextFont,       ZuCommandIds::EditTextSize,
                     ZuCommandIds::editTextStyle(0),   ZuCommandIds::EditTextColor,
                     ZuCommandIds::EditTextOpacity,    ZuCommandIds::editTextAlign(1),
                     ZuCommandIds::editTextVAlign(2),  ZuCommandIds::EditTextLineSpacing,
                     ZuCommandIds::EditTextCharSpacing};
  for (int id : ids) {
    ASSERT_TRUE(command(id)) << id;
    EXPECT_FALSE(command(id)->isEnabled()) << id;
  }
  EXPECT_FALSE(item->sizeBox()->isEnabled());
  EXPECT_FALSE(action(ZuCommandIds::editTextStyle(0))->isEnabled());

  // The page number box's mask: no alignment, vertical alignment or line spacing.
  edit(0x4FB);
  EXPECT_TRUE(command(ZuCommandIds::EditTextColor)->isEnabled());
  EXPECT_TRUE(command(ZuCommandIds::EditTextFont)->isEnabled());
  EXPECT_TRUE(command(ZuCommandIds::editTextStyle(5))->isEnabled());
  EXPECT_TRUE(command(ZuCommandIds::EditTextCharSpacing)->isEnabled());
  EXPECT_FALSE(command(ZuCommandIds::editTextAlign(0))->isEnabled());
  EXPECT_FALSE(command(ZuCommandIds::editTextVAlign(0))->isEnabled());
  EXPECT_FALSE(command(ZuCommandIds::EditTextLineSpacing)->isEnabled());
  EXPECT_TRUE(action(ZuCommandIds::editTextStyle(0))->isEnabled());
  EXPECT_TRUE(item->sizeBox()->isEnabled());

  // Editing ends: everything off again.
  manager->clearSelection();
  for (int id : ids)
    EXPECT_FALSE(command(id)->isEnabled()) << id;

  // So it is when another tool takes over from the hand editor while a box is edited.
  box = nullptr;
  editor = nullptr;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  edit(-1);
  EXPECT_TRUE(command(ZuCommandIds::EditTextColor)->isEnabled());
  box = nullptr;
  editor = nullptr;
  view->setActiveTool(ZuPDFToolId::TextNote);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (int id : ids)
    EXPECT_FALSE(command(id)->isEnabled()) << id;
}

TEST_F(TextEditCommandsTest, RibbonActionsFormatTheEditedTextAndShowItsFormat) {
  edit(-1);
  // Select "word" and make it bold and red through the ribbon's actions.
  editor->cursor()->setPosition(10);
  editor->cursor()->setPosition(14, ZuTextCursor::KeepAnchor);
  ZuCommandAction* bold = action(ZuCommandIds::editTextStyle(0));
  ASSERT_TRUE(bold && bold->isCheckable());
  EXPECT_FALSE(bold->isChecked());
  bold->trigger();
  EXPECT_TRUE(formatAt(10).hasStyle(0));
  EXPECT_NE(formatAt(10).fontFace(), formatAt(0).fontFace());
  EXPECT_TRUE(command(ZuCommandIds::editTextStyle(0))->isChecked());
  EXPECT_FALSE(formatAt(9).hasStyle(0));
  trigger(ZuCommandIds::editTextStyle(2), {});
  EXPECT_TRUE(formatAt(13).hasStyle(2));
  EXPECT_TRUE(action(ZuCommandIds::editTextStyle(2))->isChecked());

  // A colour with transparency arrives opaque.
  trigger(ZuCommandIds::EditTextColor, {{ZuCommandDataKey::Color, QColor(255, 0, 0, 100)}});
  EXPECT_EQ(formatAt(11).color(), QColor(255, 0, 0, 255));
  EXPECT_EQ(formatAt(9).opaqueColor(), QColor(Qt::black));
  editor->cursor()->setPosition(
      11, ZuTextCursor::KeepAnchor);  // the format at the cursor is shown again
  EXPECT_EQ(command(ZuCommandIds::EditTextColor)
                ->customData()
                .value(ZuCommandDataKey::Color)
                .value<QColor>(),
            QColor(Qt::red));
  editor->cursor()->setPosition(14, ZuTextCursor::KeepAnchor);

  // Opacity is kept within 0..1.
  trigger(ZuCommandIds::EditTextOpacity, {{ZuCommandDataKey::Opacity, 1.5}});
  EXPECT_DOUBLE_EQ(formatAt(11).opacity(), 1.0);
  trigger(ZuCommandIds::EditTextOpacity, {{ZuCommandDataKey::Opacity, -0.2}});
  EXPECT_DOUBLE_EQ(formatAt(11).opacity(), 0.0);
  trigger(ZuCommandIds::EditTextOpacity, {{ZuCommandDataKey::Opacity, 0.5}});
  EXPECT_NEAR(formatAt(11).opacity(), 0.5, 0.01);

  // The size box sends its size.
  item->sizeBox()->lineEdit()->setText(QStringLiteral("24"));
  EXPECT_DOUBLE_EQ(formatAt(12).size(), 24);
  EXPECT_DOUBLE_EQ(
      command(ZuCommandIds::EditTextSize)->customData().value(ZuCommandDataKey::Size).toDouble(),
      24);

  // Spacings.
  trigger(ZuCommandIds::EditTextCharSpacing, {{ZuCommandDataKey::Offset, 2.5}});
  EXPECT_DOUBLE_EQ(formatAt(12).characterSpacing(), 2.5);
  trigger(ZuCommandIds::EditTextLineSpacing, {{ZuCommandDataKey::Multiplier, 1.5}});
  EXPECT_DOUBLE_EQ(editor->currentBlockFormat().lineSpacing(), 1.5);

  // Alignment: the checked button aligns; unchecking changes nothing.
  ZuCommandAction* right = action(ZuCommandIds::editTextAlign(2));
  ASSERT_TRUE(right);
  right->trigger();
  EXPECT_EQ(editor->currentBlockFormat().alignment(), 2);
  EXPECT_TRUE(command(ZuCommandIds::editTextAlign(2))->isChecked());
  EXPECT_FALSE(command(ZuCommandIds::editTextAlign(0))->isChecked());
  right->setChecked(true);
  right->trigger();  // unchecks
  EXPECT_EQ(editor->currentBlockFormat().alignment(), 2);
  command(ZuCommandIds::editTextVAlign(1))->setChecked(true);
  EXPECT_EQ(command(ZuCommandIds::editTextVAlign(1))->run(nullptr, nullptr), 0);
  EXPECT_EQ(editor->document()->verticalTextAlignment(), 1);

  // The font command: without a "font" key nothing; with a listed face that face; an unknown
  // number is never followed.
  const ZuTextCharFormat before = formatAt(11);
  command(ZuCommandIds::EditTextFont)->setCustomData({});
  EXPECT_EQ(command(ZuCommandIds::EditTextFont)->run(nullptr, nullptr), 0);
  command(ZuCommandIds::EditTextFont)
      ->setCustomData({{ZuCommandDataKey::Font, QVariant::fromValue<quint64>(0x1234)}});
  EXPECT_EQ(command(ZuCommandIds::EditTextFont)->run(nullptr, nullptr), 0);
  EXPECT_EQ(formatAt(11).fontFace(), before.fontFace());
  ZuFTFontDatabaseFaceSource* source = ZuFTFontDatabaseFaceSource::installed();
  ASSERT_TRUE(source);
  const ZuFontFaceEntry* serif = source->findFamilyFace(QStringLiteral("DejaVu Serif"));
  ASSERT_TRUE(serif);
  trigger(
      ZuCommandIds::EditTextFont,
      {{ZuCommandDataKey::Font, QVariant::fromValue<quint64>(reinterpret_cast<quintptr>(serif))}});
  ASSERT_TRUE(formatAt(11).fontFace());
  EXPECT_EQ(formatAt(11).fontFace()->dbFace(), source->dbFace(serif));
  quint64 shown = 0;
  ASSERT_TRUE(ZuCommand::readDataReference(command(ZuCommandIds::EditTextFont)->customData(),
                                           ZuCommandDataKey::Font, &shown));
  EXPECT_EQ(shown, quint64(reinterpret_cast<quintptr>(serif)));
  EXPECT_EQ(item->fontFaceChooser()->currentFontFace(), serif);

  // Formats the box refuses: a mask without colour leaves the colour.
  editor->setPermissions(-1 & ~0x8);
  trigger(ZuCommandIds::EditTextColor, {{ZuCommandDataKey::Color, QColor(Qt::blue)}});
  EXPECT_EQ(formatAt(11).opaqueColor(), QColor(Qt::red));
}

TEST_F(TextEditCommandsTest, ResultCodesWithoutBoxForeignArgumentsAndContext) {
  // No box edited: every command does nothing and answers 0.
  for (int id :
       {ZuCommandIds::EditTextSize, ZuCommandIds::EditTextColor, ZuCommandIds::editTextStyle(1)})
    EXPECT_EQ(command(id)->run(nullptr, nullptr), 0) << id;
  ZuEditTextSizeCommand::Arguments sizeArguments;
  ZuEditTextColorCommand::Arguments colorArguments;
  EXPECT_EQ(command(ZuCommandIds::EditTextSize)->run(&colorArguments, nullptr), 3);
  EXPECT_EQ(command(ZuCommandIds::EditTextSize)->run(&sizeArguments, nullptr), 0);
  // Another context than a document view.
  ZuEditTextSizeCommand foreign(mainWidget);
  EXPECT_EQ(foreign.run(nullptr, nullptr), 4);

  // Given arguments win over the command data.
  edit(-1);
  editor->cursor()->setPosition(0);
  editor->cursor()->setPosition(4, ZuTextCursor::KeepAnchor);
  sizeArguments.size = 17;
  command(ZuCommandIds::EditTextSize)->setCustomData({{ZuCommandDataKey::Size, 30.0}});
  EXPECT_EQ(command(ZuCommandIds::EditTextSize)->run(&sizeArguments, nullptr), 0);
  EXPECT_DOUBLE_EQ(formatAt(1).size(), 17);
  ZuEditTextStyleCommand::Arguments on;
  on.on = true;
  EXPECT_EQ(command(ZuCommandIds::editTextStyle(3))->run(&on, nullptr), 0);
  EXPECT_TRUE(formatAt(1).hasStyle(3));
}

namespace {

int imageCount(FPDF_DOCUMENT p_document, int p_page) {
  const ZuEngineLock lock;
  FPDF_PAGE page = locked([&] { return FPDF_LoadPage(p_document, p_page); });
  int count = 0;
  for (int i = 0; i < locked([&] { return FPDFPage_CountObjects(page); }); ++i)
    count += locked([&] { return FPDFPageObj_GetType(FPDFPage_GetObject(page, i)); }) ==
             FPDF_PAGEOBJ_IMAGE;
  locked([&] { return FPDF_ClosePage(page); });
  return count;
}

}  // namespace

TEST_F(TextEditCommandsTest,
       HandEditorPasteMenuGivesImagesToTheImageToolAndTextOnlyToAWorkingTextBoxTool) {
  ZuPDFDocumentSingleView* single = view->activeSingleView();
  view->setActiveTool(ZuPDFToolId::HandEditor);
  int page = 0;
  const QPoint point = single
                           ->mapPoint(QPointF(150, 60), ZuPDFViewCoordSpace::PdfPage,
                                      ZuPDFViewCoordSpace::Widget, &page)
                           .toPoint();
  // A right click on the page opens the menu; the scripted user reads "Paste" and chooses it.
  auto rightClick = [&](bool* p_shown, bool* p_enabled) {
    *p_shown = *p_enabled = false;
    QTimer::singleShot(100, [p_shown, p_enabled]() {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu)
        return;
      *p_shown = true;
      QAction* paste = menu->actions().value(0);
      *p_enabled = paste && paste->text() == QStringLiteral("Paste") && paste->isEnabled();
      if (*p_enabled)
        paste->trigger();
      menu->close();
    });
    QMouseEvent press(QEvent::MouseButtonPress, point, single->mapToGlobal(point), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(single, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, single->mapToGlobal(point),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(single, &release);
  };

  const FPDF_DOCUMENT handle = view->pdfDocument()->handle();
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QApplication::clipboard()->setImage(picture);
  bool shown = false, enabled = false;
  rightClick(&shown, &enabled);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(imageCount(handle, 0), 1);
  EXPECT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::HandEditor);

  // The plain hand shows no menu.
  view->setActiveTool(ZuPDFToolId::Hand);
  rightClick(&shown, &enabled);
  EXPECT_FALSE(shown);
  view->setActiveTool(ZuPDFToolId::HandEditor);

  // Text is offered only while the text box tool works; an entry shown enabled pastes.
  auto* textTool = qobject_cast<ZuPDFTool*>(view->toolManager()->toolObject(ZuPDFToolId::TextBox));
  const bool textToolWorks = textTool && textTool->isImplemented();
  QApplication::clipboard()->setText(QStringLiteral("pasted words"));
  rightClick(&shown, &enabled);
  EXPECT_TRUE(shown);
  EXPECT_EQ(enabled, textToolWorks);
  if (!textToolWorks) {
    EXPECT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::HandEditor);
  }

  // Ctrl+V in the hand editor pastes the same way, at the mouse cursor.
  QApplication::clipboard()->setImage(picture);
  QCursor::setPos(single->mapToGlobal(point));
  single->setFocus();
  QTest::keyClick(single, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(imageCount(handle, 0), 2);
  // Nothing on the clipboard: nothing pasted.
  QApplication::clipboard()->clear();
  view->setActiveTool(ZuPDFToolId::HandEditor);
  QTest::keyClick(single, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(imageCount(handle, 0), 2);
}

TEST_F(TextEditCommandsTest, PopupTextCommandsFormatThePopupEditorAndTheRichTextFollows) {
  ZuPDFDocumentSingleView* single = view->activeSingleView();
  auto* popups = dynamic_cast<ZuPDFCommentPopupManager*>(view->commentPopupManager());
  ASSERT_TRUE(popups);
  auto* popupItem = mainWidget->findChild<ZuCommentPopupTextFormatCustomRibbonItem*>();
  ASSERT_TRUE(popupItem);
  auto popupAction = [&](int p_id) -> ZuCommandAction* {
    for (ZuCommandAction* candidate : popupItem->findChildren<ZuCommandAction*>())
      if (candidate->commandId() == p_id)
        return candidate;
    return nullptr;
  };
  const int bold = ZuCommandIds::commentPopupTextStyle(0);
  EXPECT_FALSE(command(bold)->isEnabled());
  EXPECT_FALSE(command(ZuCommandIds::CommentPopupTextColor)->isEnabled());

  // A note with its pop-up open; a click into its text area edits it in the shared editor.
  view->setActiveTool(ZuPDFToolId::TextNote);
  int page = 0;
  const QPoint at = single
                        ->mapPoint(QPointF(40, 60), ZuPDFViewCoordSpace::PdfPage,
                                   ZuPDFViewCoordSpace::Widget, &page)
                        .toPoint();
  QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, at);
  single->repaint();
  const QList<ZuPDFCommentPopup*> open = popups->popups(single);
  ASSERT_EQ(open.size(), 1);
  ZuPDFCommentPopup* popup = open.first();
  popup->updateGeometry(single);
  const QPoint inText = popup->editorRect().center();
  QMouseEvent press(QEvent::MouseButtonPress, inText, single->mapToGlobal(inText), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(single, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, inText, single->mapToGlobal(inText),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(single, &release);
  ASSERT_TRUE(popup->isEditing());
  single->repaint();
  QTextEdit* editor = popups->editor();
  ASSERT_TRUE(editor && editor->isVisible());
  EXPECT_EQ(editor->parentWidget(), single);
  EXPECT_TRUE(command(bold)->isEnabled());
  EXPECT_TRUE(popupAction(bold)->isEnabled());
  EXPECT_TRUE(popupItem->sizeBox()->isEnabled());

  QTest::keyClicks(editor, QStringLiteral("Pop text"));
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  ASSERT_TRUE(editor->textCursor().hasSelection());
  popupAction(bold)->trigger();
  EXPECT_EQ(editor->textCursor().charFormat().fontWeight(), QFont::Bold);
  EXPECT_TRUE(command(bold)->isChecked());
  popupAction(ZuCommandIds::CommentPopupTextColor)
      ->setCustomDataValue(ZuCommandDataKey::Color, QColor(Qt::red));
  popupAction(ZuCommandIds::CommentPopupTextColor)->trigger();
  EXPECT_EQ(editor->textCursor().charFormat().foreground().color(), QColor(Qt::red));
  popupItem->sizeBox()->lineEdit()->setText(QStringLiteral("14"));
  EXPECT_DOUBLE_EQ(editor->textCursor().charFormat().fontPointSize(), 14);
  EXPECT_DOUBLE_EQ(command(ZuCommandIds::CommentPopupTextSize)
                       ->customData()
                       .value(ZuCommandDataKey::Size)
                       .toDouble(),
                   14);
  ZuCommentPopupTextFontCommand::Arguments family;
  family.family = QStringLiteral("DejaVu Serif");
  EXPECT_EQ(command(ZuCommandIds::CommentPopupTextFont)->run(&family, nullptr), 0);
  EXPECT_EQ(command(ZuCommandIds::CommentPopupTextFont)
                ->customData()
                .value(ZuCommandDataKey::Font)
                .toString(),
            QStringLiteral("DejaVu Serif"));

  // The text and its rich text are written together, one undo step.
  popups->commitPendingText();
  {
    const ZuEngineLock lock;
    EXPECT_EQ(ZuPDFAnnotationHelper::contents(popup->parent()), QStringLiteral("Pop text"));
    const QString rich = ZuPDFAnnotationHelper::richContents(popup->parent());
    EXPECT_TRUE(rich.startsWith(QStringLiteral("<?xml"))) << rich.toStdString();
    EXPECT_TRUE(rich.contains(QStringLiteral("font-weight:bold"))) << rich.toStdString();
    EXPECT_TRUE(rich.contains(QStringLiteral("color:#ff0000"))) << rich.toStdString();
    EXPECT_TRUE(rich.contains(QStringLiteral("font-size:14pt"))) << rich.toStdString();
    EXPECT_TRUE(rich.contains(QStringLiteral("DejaVu Serif"))) << rich.toStdString();
  }

  // Undo and redo of the text show in the editor, the formats with it.
  view->undo();
  EXPECT_EQ(editor->toPlainText(), QString());
  view->redo();
  EXPECT_EQ(editor->toPlainText(), QStringLiteral("Pop text"));
  QTextCursor second(editor->document());
  second.setPosition(2);
  EXPECT_EQ(second.charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(second.charFormat().foreground().color(), QColor(Qt::red));

  // Escape ends the editing: the editor goes and the commands are off.
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_FALSE(popup->isEditing());
  EXPECT_FALSE(editor->isVisible());
  EXPECT_FALSE(command(bold)->isEnabled());
  // Without an edited pop-up a command changes nothing and answers 0.
  EXPECT_EQ(command(ZuCommandIds::CommentPopupTextColor)->run(nullptr, nullptr), 0);
  ZuCommentPopupTextSizeCommand::Arguments size;
  EXPECT_EQ(command(ZuCommandIds::CommentPopupTextColor)->run(&size, nullptr), 3);
}
