/*
 * Drives the message, choice and input boxes as a user would and checks the answers they hand
 * back. The blocking runners don't return until their box closes, so a test first queues its
 * clicks and keys with whenShown() and then calls the runner, whose event loop carries them out.
 * Other tests build a box directly and inspect its buttons, texts and sizes. Closed boxes may wait
 * for deferred deletion, so tests flush it after a runner returns, which keeps one box from being
 * mistaken for the next.
 */
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessagechoicebox.h"
#include "widgets/kit/zumessageinputbox.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgettesthelpers.h"

namespace {

using Box = ZuMessageBox;

// Returns the first visible top-level widget of type T, or null if there is none. Hidden ones are
// passed over because a closed box may still exist until its deferred deletion. With two open
// boxes of one type the choice between them would be arbitrary, so tests keep one open at a time.
template <typename T>
T* openBox() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = qobject_cast<T*>(widget); box && box->isVisible())
      return box;
  }
  return nullptr;
}

// Runs p_act on the box of type T once its runner shows it.
template <typename T>
void whenShown(std::function<void(T*)> p_act) {
  // A timer of 0 fires once an event loop runs, here the one inside the blocking call made next.
  // So whenShown() has to come before the runner. The action is captured by copy because this
  // function has returned by the time the timer fires.
  QTimer::singleShot(0, [p_act]() {
    T* box = openBox<T>();
    ASSERT_NE(box, nullptr);
    box->activateWindow();
    // Shortcuts work only in the active window, so the key presses in the actions would get lost
    // without this wait.
    EXPECT_TRUE(QTest::qWaitForWindowActive(box));
    p_act(box);
  });
}

// Lists the texts in the order findChildren() yields the buttons. Buttons sitting directly in the
// title bar are left out, since they belong to the window and not to the question.
QStringList buttonTexts(const QWidget* p_box) {
  QStringList texts;
  for (QPushButton* button : p_box->findChildren<QPushButton*>()) {
    if (!qobject_cast<ZuCustomTitlebar*>(button->parentWidget()))
      texts << button->text();
  }
  return texts;
}

struct CountingCallback : ZuMessageBoxExtraLinkCallback {
  void onLinkActivated() override { ++count; }
  int count = 0;
};

}  // namespace

TEST(ZuMessageBoxTest, ButtonTextsAndOrder) {
  const int all = Box::Ok | Box::Cancel | Box::Yes | Box::No | Box::Allow | Box::AlwaysAllow |
                  Box::Retry | Box::Skip | Box::SkipAll | Box::Close;
  Box box(nullptr, QStringLiteral("Title"), QStringLiteral("Text"), all, Box::Information);
  // The bit mask carries no order, so the sequence is the box's own: OK and the other agreeing or
  // continuing buttons come first, then No, Cancel and Close.
  EXPECT_EQ(buttonTexts(&box), QStringList({"OK", "Yes", "Allow", "Always allow", "Retry", "Skip",
                                            "Skip all", "No", "Cancel", "Close"}));
  for (QPushButton* button : box.centralWidget()->findChildren<QPushButton*>())
    EXPECT_EQ(button->iconSize(), QSize(24, 24));
  EXPECT_EQ(Box::buttonIconPath(Box::Retry), ":img/misc/refresh.svg");
  EXPECT_EQ(Box::buttonIconPath(Box::SkipAll), ":img/misc/skipAll.svg");
  EXPECT_EQ(Box::buttonIconPath(Box::No), ":img/misc/no.svg");
  EXPECT_EQ(Box::buttonIconPath(Box::Close), ":img/misc/close.svg");
  EXPECT_FALSE(Box::buttonIconPath(Box::Ok).isEmpty());
}

TEST(ZuMessageBoxTest, DefaultAndEscapeButtons) {
  // A 0 means that no button takes the role. The rows fix the precedence: OK beats Yes as default
  // and Allow beats "Always allow", while for Escape Cancel beats No and No beats Close. Cancel
  // with Close gives no default at all, so Return can't trigger a refusal by accident.
  const struct {
    int buttons;
    int defaultButton;
    int escapeButton;
  } rows[] = {
      {0, 0, 0},
      {Box::Yes | Box::No | Box::Cancel, Box::Yes, Box::Cancel},
      {Box::Yes | Box::No, Box::Yes, Box::No},
      {Box::Cancel | Box::Close, 0, Box::Cancel},
      {Box::Ok | Box::Cancel, Box::Ok, Box::Cancel},
      {Box::Yes | Box::Ok, Box::Ok, 0},
      {Box::Retry | Box::Skip | Box::SkipAll | Box::Close, Box::Retry, Box::Close},
      {Box::AlwaysAllow | Box::Allow, Box::Allow, 0},
      {Box::SkipAll | Box::Close | Box::No, Box::SkipAll, Box::No},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.buttons);
    Box box(nullptr, QStringLiteral("T"), QStringLiteral("x"), row.buttons, Box::NoIcon);
    EXPECT_EQ(box.defaultButton(), row.defaultButton ? box.button(row.defaultButton) : nullptr);
    EXPECT_EQ(box.escapeButton(), row.escapeButton ? box.button(row.escapeButton) : nullptr);
    // Walks the whole button row to make sure that Return and Escape belong to one button each and
    // that the others have no shortcut. Using centralWidget() keeps the title bar's buttons out.
    for (QPushButton* button : box.centralWidget()->findChildren<QPushButton*>()) {
      if (button == box.defaultButton()) {
        EXPECT_TRUE(button->isDefault());
        EXPECT_EQ(button->shortcut(), QKeySequence(Qt::Key_Return));
      } else if (button == box.escapeButton()) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_EQ(button->shortcut(), QKeySequence(Qt::Key_Escape));
      } else {
        EXPECT_FALSE(button->isDefault());
        EXPECT_TRUE(button->shortcut().isEmpty());
      }
    }
  }
}

TEST(ZuMessageBoxTest, WindowSetUpAndTexts) {
  Box box(nullptr, QStringLiteral("Delete pages"), QStringLiteral("Really delete?"),
          Box::Yes | Box::No, Box::Question);
  const TitlebarParts parts(box.titlebar());
  const TitlebarParts* ui = &parts;
  EXPECT_EQ(ui->titleLabel->text(), "Delete pages");
  EXPECT_EQ(box.textLabel()->text(), "Really delete?");
  // No size was passed, so this is the default text width.
  EXPECT_EQ(box.textLabel()->width(), 300);
  EXPECT_TRUE(box.textLabel()->wordWrap());
  EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
  EXPECT_FALSE(box.isResizeable());
  EXPECT_FALSE(box.canMaximize());
  EXPECT_FALSE(box.canMinimize());
  EXPECT_FALSE(box.canFullscreen());
  EXPECT_TRUE(box.canClose());
  // isVisible() is false for every child of a hidden window, so the title bar's buttons can be
  // judged only after this.
  box.show();
  EXPECT_TRUE(ui->closeButton->isVisible());
  EXPECT_FALSE(ui->minimizeButton->isVisible());
  EXPECT_FALSE(ui->maximizeButton->isVisible());
  EXPECT_FALSE(ui->fullscreenButton->isVisible());
  EXPECT_FALSE(ui->iconMenuButton->isVisible());
  auto* icon = box.findChild<QLabel*>(QStringLiteral("iconLabel"));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->pixmap(Qt::ReturnByValue).size(), QSize(64, 64));

  // The width of 0 falls back to the default 300 while the height of 120 is taken as given. With
  // scrolling requested, the label becomes the scroll area's widget.
  Box scrolled(nullptr, QStringLiteral("T"), QStringLiteral("long"), Box::Ok, Box::NoIcon,
               QSize(0, 120), true);
  auto* area = scrolled.findChild<QScrollArea*>();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->widget(), scrolled.textLabel());
  EXPECT_EQ(area->width(), 300);
  EXPECT_EQ(area->height(), 120);
  // Without an icon the label isn't created at all, rather than created and hidden.
  EXPECT_EQ(scrolled.findChild<QLabel*>(QStringLiteral("iconLabel")), nullptr);
}

// A long text is shown whole: the box grows with it up to the screen, and a text taller than
// the screen scrolls in a box that fits on it. Rich text (the open command's table of failed
// files) likewise.
TEST(ZuMessageBoxTest, LongTextsGrowThenScroll) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Builds the same numbered lines either as plain text or as one rich paragraph, so both forms
  // need about the same height.
  auto lines = [](int p_count, bool p_rich) {
    QStringList list;
    for (int i = 0; i < p_count; ++i)
      list << QStringLiteral("Line %1 of a message that wraps at the box's width, with more words.")
                  .arg(i);
    return p_rich
               ? QStringLiteral("<p>") + list.join(QStringLiteral("<br/>")) + QStringLiteral("</p>")
               : list.join(QLatin1Char('\n'));
  };
  struct Case {
    int lines;
    bool rich;
    bool scrollable;
  };
  // The row with 400 plain lines is the telling one: it doesn't ask for scrolling and must get it
  // anyway.
  for (const Case& c : {Case{4, false, false}, Case{4, true, true}, Case{400, false, false},
                        Case{400, true, true}}) {
    Box box(nullptr, QStringLiteral("Error"), lines(c.lines, c.rich), Box::Ok, Box::Error,
            QSize(500, 0), c.scrollable, c.rich ? Qt::RichText : Qt::PlainText);
    box.show();
    QCoreApplication::processEvents();
    const std::string name = std::to_string(c.lines) + (c.rich ? " rich" : " plain");
    EXPECT_LE(box.frameGeometry().height(), screen.height()) << name;
    QLabel* label = box.textLabel();
    auto* area = box.findChild<QScrollArea*>();
    // The height the wrapped text needs at the width the label was really given, which the layout
    // has settled by now.
    const int needed = label->heightForWidth(label->width());
    if (area) {
      // What the area does not show can be scrolled to.
      const int shown = area->viewport()->height();
      // Either everything fits or the scroll range covers the rest, give or take 2 pixels. With
      // 700 pixels shown of 6000 needed, the maximum has to be at least 5298.
      EXPECT_TRUE(shown >= needed || area->verticalScrollBar()->maximum() >= needed - shown - 2)
          << name << ": " << shown << " of " << needed;
      if (c.lines < 100) {
        EXPECT_GE(shown + 2, needed) << name << ": a short text needs no scrolling";
      }
    } else {
      EXPECT_GE(label->height(), needed) << name << ": no line is cut off";
    }
    if (c.lines >= 400) {
      EXPECT_NE(area, nullptr) << name << ": a text taller than the screen scrolls";
    }
  }
}

TEST(ZuMessageBoxTest, RunnerReturnsTheAnswer) {
  int guardsMade = 0;
  int guardsAlive = 0;
  // The guard holds no object, only a deleter, and shared_ptr runs that even for a null pointer
  // once the last owner lets go. This makes the guard's lifetime visible as a count.
  ZuWidgetServices::setNestedLoopGuardFactory([&]() {
    ++guardsMade;
    ++guardsAlive;
    return std::shared_ptr<void>(nullptr, [&](void*) { --guardsAlive; });
  });
  const int buttons = Box::Yes | Box::No | Box::Cancel;
  // Clicks and keys return the flag of the button they stand for. Closing the window by its title
  // bar or by close() picks no button and returns 0, which a caller can thus tell from Cancel.
  const struct {
    const char* how;
    std::function<void(Box*)> act;
    int expected;
  } rows[] = {
      {"click Cancel", [](Box* b) { b->button(Box::Cancel)->click(); }, Box::Cancel},
      {"click Yes", [](Box* b) { b->button(Box::Yes)->click(); }, Box::Yes},
      {"Return", [](Box* b) { QTest::keyClick(b, Qt::Key_Return); }, Box::Yes},
      // Escape gets out of a save question: Cancel, never "No" (which discards).
      {"Escape", [](Box* b) { QTest::keyClick(b, Qt::Key_Escape); }, Box::Cancel},
      {"title bar close",
       [](Box* b) {
         b->titlebar()->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
       },
       0},
      {"closed by a caller", [](Box* b) { b->close(); }, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.how);
    // The guard must exist while the box is open and be released when the runner returns, hence 1
    // in here and 0 after the call.
    whenShown<Box>([&](Box* box) {
      EXPECT_EQ(guardsAlive, 1);
      row.act(box);
    });
    EXPECT_EQ(Box::showMessage(nullptr, QStringLiteral("Question"), QStringLiteral("Save?"),
                               buttons, Box::Question),
              row.expected);
    EXPECT_EQ(guardsAlive, 0);
    // Lets the closed box be destroyed before openBox() looks, so the next row starts with none
    // left over.
    flushDeferredDeletes();
    EXPECT_EQ(openBox<Box>(), nullptr);
  }
  // Six rows with one nested loop each, so a runner asks for exactly one guard.
  EXPECT_EQ(guardsMade, 6);
  // The factory refers to this test's local counters and must be gone before they are.
  ZuWidgetServices::setNestedLoopGuardFactory(nullptr);

  // Without buttons only the title bar closes it.
  whenShown<Box>([](Box* box) {
    // With no buttons there is nothing for Escape or Return to trigger, so both keys must leave
    // the box open.
    EXPECT_TRUE(box->centralWidget()->findChildren<QPushButton*>().isEmpty());
    QTest::keyClick(box, Qt::Key_Escape);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(box->isVisible());
    box->titlebar()->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
  });
  EXPECT_EQ(
      Box::showMessage(nullptr, QStringLiteral("Wait"), QStringLiteral("..."), 0, Box::Information),
      0);
  flushDeferredDeletes();
}

TEST(ZuMessageBoxTest, CheckBoxWritesAtOnce) {
  // Starts as true to show that the box takes its first state from the variable and not from a
  // default.
  bool remember = true;
  whenShown<Box>([&](Box* box) {
    QCheckBox* check = box->extraCheckBox();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), "Don't ask again");
    EXPECT_TRUE(check->isChecked());
    check->click();
    EXPECT_FALSE(remember);
    check->click();
    EXPECT_TRUE(remember);
    check->click();
    // The last click left the variable false. Closing without an answer must not undo that, as the
    // check after the runner confirms, because the value is written on each click and not with the
    // result.
    box->titlebar()->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
  });
  EXPECT_EQ(Box::showMessage(nullptr, QStringLiteral("T"), QStringLiteral("x"), Box::Ok,
                             Box::Warning, QSize(), false, Qt::AutoText, -1, true,
                             QStringLiteral("Don't ask again"), &remember),
            0);
  EXPECT_FALSE(remember);
  flushDeferredDeletes();

  // Without a result pointer the check box has no effect.
  Box box(nullptr, QStringLiteral("T"), QStringLiteral("x"), Box::Ok, Box::NoIcon, QSize(), false,
          Qt::AutoText, -1, true, QStringLiteral("c"), nullptr);
  EXPECT_FALSE(box.extraCheckBox()->isChecked());
  // The click has nowhere to store its state and must simply be accepted.
  box.extraCheckBox()->click();
}

TEST(ZuMessageBoxTest, ExtraLinksRunTheirCallbacks) {
  CountingCallback first;
  CountingCallback second;
  // The "%1" in the second text has to arrive unchanged, which would fail if the text were run
  // through another arg() call while the link is built.
  const QStringList texts{QStringLiteral("News"), QStringLiteral("Details %1")};
  // Text and callback are paired by position, and the link's href carries that index. Both lists
  // and the callbacks are declared ahead of the box and so outlive it.
  const Box::LinkCallbacks callbacks{&first, &second};
  Box box(nullptr, QStringLiteral("T"), QStringLiteral("x"), Box::Ok, Box::NoIcon, QSize(), false,
          Qt::AutoText, -1, false, QString(), nullptr, &texts, &callbacks);
  box.show();
  auto* bar = box.findChild<QWidget*>(QStringLiteral("extraLinkBarWidget"));
  ASSERT_NE(bar, nullptr);
  const QList<QLabel*> links = bar->findChildren<QLabel*>();
  ASSERT_EQ(links.size(), 2);
  EXPECT_EQ(links[0]->text(), "<a style=\"color: #34667F\" href=\"0\">News</a>");
  EXPECT_EQ(links[1]->text(), "<a style=\"color: #34667F\" href=\"1\">Details %1</a>");
  EXPECT_FALSE(links[0]->openExternalLinks());

  // Emitting the label's signal stands in for a click on the link. It runs the second callback
  // alone and leaves the box open.
  emit links[1]->linkActivated(QStringLiteral("1"));
  EXPECT_EQ(first.count, 0);
  EXPECT_EQ(second.count, 1);
  EXPECT_TRUE(box.isVisible());
  // With two callbacks the valid targets are 0 and 1. Text that isn't a number, a negative index,
  // the index one past the end and an empty string must all be ignored.
  for (const char* bad : {"x", "-1", "2", ""})
    box.onExtraLinkActivated(QString::fromLatin1(bad));
  EXPECT_EQ(first.count + second.count, 1);

  Box plain(nullptr, QStringLiteral("T"), QStringLiteral("x"), Box::Ok, Box::NoIcon);
  EXPECT_EQ(plain.findChild<QWidget*>(QStringLiteral("extraLinkBarWidget")), nullptr);
  // Even a well-formed index must be harmless in a box that has no links.
  plain.onExtraLinkActivated(QStringLiteral("0"));
}

TEST(ZuMessageBoxTest, NonBlockingBoxReportsClosing) {
  ZuMessageBox* box =
      Box::showMessageNonBlocking(nullptr, QStringLiteral("Sending"), QStringLiteral("Please wait"),
                                  Box::Cancel, Box::Information);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  int closing = 0;
  // sClosing passes a bool by reference to its receivers; the handler here leaves it alone and
  // just counts, so the closing goes ahead.
  QObject::connect(box, &ZuResizeableTitlebarlessWindow::sClosing, [&](bool&) { ++closing; });
  box->button(Box::Cancel)->click();
  EXPECT_EQ(closing, 1);
  // The box still exists after closing, so its answer can be read from it. The caller deletes it,
  // here with deleteLater().
  EXPECT_EQ(box->result(), Box::Cancel);
  box->deleteLater();
  flushDeferredDeletes();
}

TEST(ZuMessageChoiceBoxTest, RadioButtons) {
  using Choice = ZuMessageChoiceBox;
  whenShown<Choice>([](Choice* box) {
    // The start index is -1, so nothing is chosen and OK must wait for the first choice.
    EXPECT_FALSE(box->okButton()->isEnabled());
    EXPECT_EQ(box->okButton()->text(), "OK");
    EXPECT_EQ(box->cancelButton()->text(), "Cancel");
    const QList<QRadioButton*> radios = box->centralWidget()->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 3);
    EXPECT_EQ(radios[1]->text(), "Two");
    radios[1]->click();
    EXPECT_TRUE(box->okButton()->isEnabled());
    box->checkBox()->click();
    // Return accepts the box just as a click on OK would; the result below then carries the second
    // choice as index 1 and the ticked check box.
    QTest::keyClick(box, Qt::Key_Return);
  });
  const Choice::ChoiceResult result =
      Choice::choose(nullptr, QStringLiteral("Pick"), QStringLiteral("Which one?"),
                     {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}, -1,
                     ZuMessageBox::Question, Qt::AutoText, Choice::RadioButtons, true,
                     QStringLiteral("All"), false);
  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(result.index, 1);
  EXPECT_TRUE(result.checkBoxChecked);
  flushDeferredDeletes();
}

TEST(ZuMessageChoiceBoxTest, ListAndCancel) {
  using Choice = ZuMessageChoiceBox;
  const QStringList choices{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
  whenShown<Choice>([](Choice* box) {
    // Here an entry is preselected, so OK is available at once and returns that entry, index 2,
    // without any further choice.
    EXPECT_TRUE(box->okButton()->isEnabled());
    box->okButton()->click();
  });
  Choice::ChoiceResult result = Choice::choose(nullptr, QStringLiteral("Pick"), QString(), choices,
                                               2, 0, Qt::AutoText, Choice::List);
  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(result.index, 2);
  flushDeferredDeletes();

  whenShown<Choice>([](Choice* box) {
    // Row -1 clears the selection, and OK has to follow the list in both directions.
    box->listWidget()->setCurrentRow(-1);
    EXPECT_FALSE(box->okButton()->isEnabled());
    box->listWidget()->setCurrentRow(0);
    EXPECT_TRUE(box->okButton()->isEnabled());
    QTest::keyClick(box, Qt::Key_Escape);
  });
  result = Choice::choose(nullptr, QStringLiteral("Pick"), QString(), choices, 1, 0, Qt::AutoText,
                          Choice::List, true, QStringLiteral("c"), true);
  // Cancelling resets the whole result: the index is -1 although a row was selected, and the check
  // box counts as unticked although it started ticked.
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.index, -1);
  EXPECT_FALSE(result.checkBoxChecked);
  flushDeferredDeletes();

  whenShown<Choice>([](Choice* box) {
    // The title bar's close button counts as cancelling, so the preselected entry 0 must not come
    // back as an answer.
    box->titlebar()->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
  });
  result = Choice::choose(nullptr, QStringLiteral("Pick"), QString(), choices, 0, 0);
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(result.index, -1);
  flushDeferredDeletes();
}

TEST(ZuMessageInputBoxTest, SingleLineAndCancel) {
  using Input = ZuMessageInputBox;
  whenShown<Input>([](Input* box) {
    ASSERT_NE(box->lineEdit(), nullptr);
    EXPECT_EQ(box->textEdit(), nullptr);
    EXPECT_EQ(box->lineEdit()->text(), "draft");
    EXPECT_EQ(box->lineEdit()->width(), 300);
    EXPECT_EQ(box->lineEdit()->maxLength(), 8);
    EXPECT_TRUE(box->lineEdit()->hasFocus());
    // Selecting the draft makes the typed text replace it. At most 8 characters are accepted, so
    // "final name" stops at "final na"; with "draft" still in place there would be room for only
    // three more.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), QStringLiteral("final name"));
    // The key goes to the line edit and not to the box, which checks that Return also accepts
    // while the user is typing.
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
  });
  Input::InputResult result =
      Input::getText(nullptr, QStringLiteral("Rename"), QStringLiteral("New name:"),
                     QStringLiteral("draft"), 0, false, 0, 8);
  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(result.text, "final na");
  flushDeferredDeletes();

  whenShown<Input>([](Input* box) {
    // An empty message creates no label, so the box doesn't reserve space for one.
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("messageTextLabel")), nullptr);
    box->cancelButton()->click();
  });
  result = Input::getText(nullptr, QStringLiteral("Rename"), QString(), QStringLiteral("x"), 0);
  EXPECT_TRUE(result.cancelled);
  // The initial text "x" must not leak out of a cancelled box, or a caller reading just the text
  // would take it for an answer.
  EXPECT_TRUE(result.text.isEmpty());
  flushDeferredDeletes();
}

TEST(ZuMessageInputBoxTest, MultiLineCutsToMaximumLength) {
  ZuMessageInputBox box(nullptr, QStringLiteral("Note"), QStringLiteral("Text:"),
                        QStringLiteral("abcd"), 0, true, 0, 5);
  box.show();
  QPlainTextEdit* edit = box.textEdit();
  ASSERT_NE(edit, nullptr);
  // Room for three lines of the editor's font plus 10 pixels.
  EXPECT_EQ(edit->height(), 3 * edit->fontMetrics().lineSpacing() + 10);
  // Typing happens at the cursor, so it is moved behind the initial text first.
  edit->moveCursor(QTextCursor::End);
  QTest::keyClicks(edit, QStringLiteral("ef"));
  // The limit is 5: "e" still fits after "abcd" and "f" is dropped. QPlainTextEdit has no maximum
  // length of its own, so the box has to cut the text.
  EXPECT_EQ(edit->toPlainText(), "abcde");
  // There is no runner here, so the OK handler is called directly to store the answer that is read
  // next.
  box.onOkButtonClicked();
  EXPECT_EQ(box.answer().text, "abcde");
  EXPECT_FALSE(box.answer().cancelled);
}

TEST(ZuMessageInputBoxTest, PasswordSwitch) {
  ZuMessageInputBox box(nullptr, QStringLiteral("Password"), QStringLiteral("Enter it:"), QString(),
                        ZuMessageBox::Question, false, 0, -1, Qt::AutoText, true, true);
  ASSERT_NE(box.passwordVisibleSwitch(), nullptr);
  EXPECT_EQ(box.passwordVisibleSwitch()->toolTip(), "Toggle password visibilty on or off.");
  EXPECT_EQ(box.lineEdit()->echoMode(), QLineEdit::Password);
  // Each click flips the echo mode, and the second has to hide the password again.
  box.passwordVisibleSwitch()->click();
  EXPECT_EQ(box.lineEdit()->echoMode(), QLineEdit::Normal);
  box.passwordVisibleSwitch()->click();
  EXPECT_EQ(box.lineEdit()->echoMode(), QLineEdit::Password);

  ZuMessageInputBox noSwitch(nullptr, QStringLiteral("Password"), QString(), QString(), 0, false, 0,
                             -1, Qt::AutoText, true, false);
  // Leaving out the switch must not reveal the input: no button exists, and the field still masks
  // what is typed.
  EXPECT_EQ(noSwitch.passwordVisibleSwitch(), nullptr);
  EXPECT_EQ(noSwitch.lineEdit()->echoMode(), QLineEdit::Password);
}
