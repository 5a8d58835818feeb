// The action and script permission prompts and the JavaScript editor.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "commands/framework/zucommandmanager.h"
#include "filetools/zupdfjavascriptcodeeditwidget.h"
#include "filetools/zupdfsecuritycheckwidgets.h"
#include "model/zupdfdocument.h"
#include "services/zusettings.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

// Calls |p_answer| with the prompt of type T once it is shown.
template <typename T>
void answerWith(std::function<void(T*, ZuCustomTitlebarWindow*)> p_answer, int* p_shown) {
  // The prompt appears only after this helper has returned, inside the askPermission call that
  // follows, so a repeating timer looks for it from the event loop running there. Arm the helper
  // before asking.
  auto* timer = new QTimer;
  // The answer is copied into the slot because the caller's lambda is a temporary, gone long
  // before the first timeout. What that lambda captures by reference, and p_shown, must stay alive
  // until the prompt has been answered.
  QObject::connect(timer, &QTimer::timeout, [timer, p_answer, p_shown] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* host = qobject_cast<ZuCustomTitlebarWindow*>(w);
      // A window counts only when it is visible and its central widget is of type T; otherwise the
      // next tick, 10 ms later, looks again.
      T* prompt = host && host->isVisible() ? qobject_cast<T*>(host->centralWidget()) : nullptr;
      if (!prompt)
        continue;
      ++*p_shown;
      // The timer stops before the answer is given, so no later tick can answer twice if answering
      // runs events. It is deleted later, not here, because this slot and its copy of p_answer
      // belong to the timer's connection and are still in use.
      timer->stop();
      timer->deleteLater();
      p_answer(prompt, host);
      return;
    }
  });
  timer->start(10);
}

// Prompts reach the settings through the global ZuPDFViewServices, so each test installs the
// fixture's own object there.
class SecurityPromptTest : public ::testing::Test {
 protected:
  void SetUp() override { ZuPDFViewServices::setSettings(&m_settings); }
  // The global pointer is cleared while m_settings still exists, since the fixture's members are
  // destroyed after TearDown.
  void TearDown() override { ZuPDFViewServices::setSettings(nullptr); }
  ZuSettings m_settings;
  ZuCommandManager m_root{nullptr};
};

TEST_F(SecurityPromptTest, ActionDecisionsComeFromTheViewThenTheSettingThenThePrompt) {
  ZuPDFDocumentView view(nullptr, new ZuPDFDocument(QStringLiteral("t"), QList<QSizeF>()), &m_root);
  int shown = 0;
  // Defaults: a go-to in the document runs unasked; a URI asks and shows its address.
  EXPECT_TRUE(ZuPDFActionSecurityCheckWidget::askPermission(nullptr, 1, QString(), &view));
  QString text;
  answerWith<ZuPDFActionSecurityCheckWidget>(
      [&](ZuPDFActionSecurityCheckWidget* p, ZuCustomTitlebarWindow*) {
        text = p->actionDescriptionLabel()->text();
        p->allowRadioButton()->setChecked(true);
        p->okButton()->click();
      },
      &shown);
  EXPECT_TRUE(ZuPDFActionSecurityCheckWidget::askPermission(
      nullptr, 3, QStringLiteral("https://x.org/<b>"), &view));
  // The address contains <b> to show that the label's text keeps markup characters exactly as
  // given.
  EXPECT_EQ(
      text,
      QStringLiteral(
          "This action will open the following website in your browser:\n\nhttps://x.org/<b>"));
  EXPECT_EQ(shown, 1);
  // A view decision wins over the setting.
  m_settings.setValue(QStringLiteral("security/uri_action"), 1);
  // The setting says 1 (allow) and the view says 2 (refuse), so a refusal can only come from the
  // view. No answer is armed from here on: these calls have to decide without a prompt.
  view.setActionSecurityDecision(3, 2);
  EXPECT_FALSE(ZuPDFActionSecurityCheckWidget::askPermission(nullptr, 3, QString(), &view));
  // Kinds outside 1 to 6 are refused unasked.
  EXPECT_FALSE(ZuPDFActionSecurityCheckWidget::askPermission(nullptr, 0, QString(), &view));
  EXPECT_FALSE(ZuPDFActionSecurityCheckWidget::askPermission(nullptr, 7, QString(), &view));
  EXPECT_EQ(shown, 1);
}

TEST_F(SecurityPromptTest, RememberingForAllKindsAndClosingTheWindow) {
  struct Case {
    // Index in the remember box: 0 keeps nothing, 1 keeps the answer in the view, 2 writes it to
    // the settings.
    int remember;
    // Extends a remembered answer from the kind asked about, 4, to the other kinds; the URI kind,
    // 3, stands for them in the checks.
    bool forAll;
    bool allow;
    bool closeByTitleBar;
    bool answer;
    int settingOfLaunch;  // after the prompt for kind 4
    int settingOfUri;
    int viewOfUri;
  };
  // Stored values are 0 for undecided, 1 for allow and 2 for refuse. The first row allows for all
  // kinds in the settings, so both settings become 1 and the view stays 0. The third refuses for
  // all kinds in the view, so only the view gets 2. The last picks allow but closes the window,
  // which refuses and stores nothing.
  const Case cases[] = {
      {2, true, true, false, true, 1, 1, 0},   {2, false, false, false, false, 2, 0, 0},
      {1, true, false, false, false, 0, 0, 2}, {0, false, true, false, true, 0, 0, 0},
      {2, true, true, true, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The settings outlive a row. Without the reset, the launch decision stored by the first row
    // would settle the second without a prompt.
    m_settings.resetToDefaults(ZuSettings::AllCategories);
    ZuPDFDocumentView view(nullptr, new ZuPDFDocument(QStringLiteral("t"), QList<QSizeF>()),
                           &m_root);
    int shown = 0;
    answerWith<ZuPDFActionSecurityCheckWidget>(
        [&](ZuPDFActionSecurityCheckWidget* p, ZuCustomTitlebarWindow* host) {
          (c.allow ? p->allowRadioButton() : p->notAllowRadioButton())->setChecked(true);
          p->rememberComboBox()->setCurrentIndex(c.remember);
          EXPECT_EQ(p->forAllCheckBox()->isEnabled(), c.remember > 0);
          p->forAllCheckBox()->setChecked(c.forAll);
          if (c.closeByTitleBar)
            host->close();
          else
            p->okButton()->click();
        },
        &shown);
    EXPECT_EQ(
        ZuPDFActionSecurityCheckWidget::askPermission(nullptr, 4, QStringLiteral("/bin/sh"), &view),
        c.answer);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(m_settings.value(QStringLiteral("security/launch_action")).toInt(),
              c.settingOfLaunch);
    EXPECT_EQ(m_settings.value(QStringLiteral("security/uri_action")).toInt(), c.settingOfUri);
    EXPECT_EQ(view.actionSecurityDecision(3), c.viewOfUri);
  }
  // Back to "Do not remember decision" clears and disables the box.
  ZuPDFActionSecurityCheckWidget widget(nullptr, 4, QString());
  widget.rememberComboBox()->setCurrentIndex(1);
  widget.forAllCheckBox()->setChecked(true);
  widget.rememberComboBox()->setCurrentIndex(0);
  EXPECT_FALSE(widget.forAllCheckBox()->isChecked());
  EXPECT_FALSE(widget.forAllCheckBox()->isEnabled());
}

TEST_F(SecurityPromptTest, ScriptDecisionRememberedInOneTabOnly) {
  ZuPDFDocumentView first(nullptr, new ZuPDFDocument(QStringLiteral("a"), QList<QSizeF>()),
                          &m_root);
  ZuPDFDocumentView second(nullptr, new ZuPDFDocument(QStringLiteral("b"), QList<QSizeF>()),
                           &m_root);
  int shown = 0;
  answerWith<ZuPDFJavaScriptSecurityCheckWidget>(
      [](ZuPDFJavaScriptSecurityCheckWidget* p, ZuCustomTitlebarWindow*) {
        p->allowRadioButton()->setChecked(true);
        p->rememberComboBox()->setCurrentIndex(1);
        p->okButton()->click();
      },
      &shown);
  EXPECT_TRUE(ZuPDFJavaScriptSecurityCheckWidget::askPermission(nullptr, &first));
  // The first answer stopped its timer, so this call must be settled by what the first view
  // remembers.
  EXPECT_TRUE(ZuPDFJavaScriptSecurityCheckWidget::askPermission(nullptr, &first));
  EXPECT_EQ(shown, 1);
  answerWith<ZuPDFJavaScriptSecurityCheckWidget>(
      [](ZuPDFJavaScriptSecurityCheckWidget* p, ZuCustomTitlebarWindow*) {
        p->cancelButton()->click();
      },
      &shown);
  EXPECT_FALSE(ZuPDFJavaScriptSecurityCheckWidget::askPermission(nullptr, &second));
  EXPECT_EQ(shown, 2);
  // Cancelling refuses this once and leaves the view undecided, which is why the setting below can
  // decide for it.
  EXPECT_EQ(second.javaScriptSecurityDecision(), 0);
  m_settings.setValue(QStringLiteral("security/javascript"), 2);
  EXPECT_FALSE(ZuPDFJavaScriptSecurityCheckWidget::askPermission(nullptr, &second));
  EXPECT_TRUE(ZuPDFJavaScriptSecurityCheckWidget::askPermission(nullptr, &first))
      << "the tab's allow wins";
}

TEST(JavaScriptEditorTest, MarginGrowsWithTheLineCountAndOkNeedsAnEdit) {
  QCodeEditor editor;
  const int digit = editor.fontMetrics().horizontalAdvance(QLatin1Char('9'));
  // The counts lie on both sides of a digit step: 9 lines need one digit and 10 need two, so the
  // margin grows by one digit's width.
  const struct {
    int lines;
    int digits;
  } cases[] = {{1, 1}, {9, 1}, {10, 2}, {100, 3}};
  for (const auto& c : cases) {
    QStringList lines;
    for (int i = 0; i < c.lines; ++i)
      lines << QStringLiteral("x;");
    // Joining puts newlines only between lines, so the editor holds exactly c.lines lines with no
    // empty one at the end.
    editor.setPlainText(lines.join('\n'));
    EXPECT_EQ(editor.lineNumberAreaWidth(), c.digits * digit + 6) << c.lines;
  }
  ZuPDFJavaScriptCodeEditWidget widget(nullptr, QStringLiteral("a();"));
  EXPECT_EQ(widget.editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_FALSE(widget.okButton()->isEnabled());
  // Typing b and deleting it restores the original text, yet OK stays enabled: having edited
  // counts, not a difference from the start.
  QTest::keyClick(widget.editor(), Qt::Key_B);
  QTest::keyClick(widget.editor(), Qt::Key_Backspace);
  EXPECT_TRUE(widget.okButton()->isEnabled());
}

TEST(JavaScriptEditorTest, CancelLeavesTheScriptAndOkReturnsTheText) {
  for (bool ok : {false, true}) {
    QString code = QStringLiteral("app.alert(1);");
    bool cancelled = !ok;
    // Queued before execDialog, which returns only when the dialog is closed, so this runs inside
    // the dialog's event loop.
    QTimer::singleShot(50, [ok] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* host = qobject_cast<ZuCustomTitlebarWindow*>(w);
        auto* editor =
            host ? qobject_cast<ZuPDFJavaScriptCodeEditWidget*>(host->centralWidget()) : nullptr;
        if (!editor)
          continue;
        if (ok) {
          // The text is set first because OK is disabled until an edit, and click() does nothing
          // on a disabled button.
          editor->editor()->setPlainText(QStringLiteral("app.alert(2);"));
          editor->okButton()->click();
        } else {
          editor->cancelButton()->click();
        }
      }
    });
    ZuPDFJavaScriptCodeEditWidget::execDialog(nullptr, code, cancelled);
    EXPECT_EQ(cancelled, !ok);
    EXPECT_EQ(code, ok ? QStringLiteral("app.alert(2);") : QStringLiteral("app.alert(1);"));
  }
}

// The editor keeps the whole program waiting: it offers no minimising, and when the window
// system iconifies it anyway (a desktop key), it comes back at once, still showing the typing.
TEST(JavaScriptEditorTest, NeverStaysIconifiedWhileItKeepsTheProgramWaiting) {
  QString code = QStringLiteral("app.alert(1);");
  bool cancelled = false;
  // The flags start opposite to what is expected, so the test fails if the callback never finds
  // the editor.
  bool offered = true, stayedIconified = true, shown = false;
  QTimer::singleShot(50, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* host = qobject_cast<ZuCustomTitlebarWindow*>(w);
      auto* editor =
          host ? qobject_cast<ZuPDFJavaScriptCodeEditWidget*>(host->centralWidget()) : nullptr;
      if (!editor || !host->isVisible())
        continue;
      EXPECT_EQ(host->windowModality(), Qt::ApplicationModal);
      offered = host->canMinimize();
      QTest::keyClicks(editor->editor(), QStringLiteral("x"));
      host->showMinimized();
      // Runs the event loop so that the state change and the window's return are handled before
      // the flags are read.
      QTest::qWait(50);
      stayedIconified = host->isMinimized();
      shown = host->isVisible();
      // Its title bar spans the window from edge to edge, within the resize border.
      const QRect bar = host->titlebar()->geometry();
      EXPECT_LE(bar.left(), 4);
      // QRect::right() is left plus width minus 1. In a window 800 wide with 4 pixels of border on
      // each side, the bar ends at 795, which is width minus 5.
      EXPECT_GE(bar.right(), host->width() - 5);
      // Cancelling comes last: it ends execDialog, and the window's state has to be read while it
      // is still open.
      editor->cancelButton()->click();
    }
  });
  ZuPDFJavaScriptCodeEditWidget::execDialog(nullptr, code, cancelled);
  EXPECT_FALSE(offered) << "no minimising offered";
  EXPECT_FALSE(stayedIconified);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(cancelled);
}

}  // namespace
