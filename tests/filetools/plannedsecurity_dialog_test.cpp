// The planned-security editor, its dialog and the command that opens it: driven through the
// real widgets, with the message boxes answered as a user would.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

#include "commands/framework/zucommand.h"
#include "filetools/zueditplannedsecuritycommand.h"
#include "filetools/zupdfeditplannedsecuritywidget.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zucustomtitlebar.h"

namespace {

// The command needs documents, which need the PDF library.
class LibraryEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(ZuPDFLibrary::instance()->start()); }
  void TearDown() override { ZuPDFLibrary::instance()->stop(); }
};
// The initialiser does the registration, before main() runs any test; the variable itself is only
// there to hold it. GoogleTest takes ownership of the environment, so nothing here deletes it, and
// a failed SetUp() keeps the tests from running.
const auto* const g_library = ::testing::AddGlobalTestEnvironment(new LibraryEnvironment);

// Finds a descendant by its object name, at any depth. A wrong name or type gives null and the
// callers use the result at once, so the strings passed must match the editor's object names
// exactly.
template <typename T>
T* part(QWidget* p_editor, const char* p_name) {
  return p_editor->findChild<T*>(QString::fromLatin1(p_name));
}

// The icon is read from a dynamic property of the label, as a number to compare; a label without
// that property reads as 0.
int stateIcon(QWidget* p_editor, const char* p_label) {
  return part<QLabel>(p_editor, p_label)->property("stateIcon").toInt();
}

// Plays a user at the dialog: each editor step runs once the dialog shows and no message box
// is open; every message box gets the next answer and its text is kept.
class User : public QObject {
 public:
  using Step = std::function<void(ZuPDFEditPlannedSecurityWidget*)>;

  // Make a User before the call that opens the dialog: that call blocks, and the timer started
  // here fires only inside the event loop it runs. Steps and answers are two separate queues, each
  // taken from the front.
  User(std::deque<Step> p_steps, std::deque<int> p_answers)
      : m_steps(std::move(p_steps)), m_answers(std::move(p_answers)) {
    connect(&m_timer, &QTimer::timeout, this, &User::act);
    m_timer.start(10);
  }

  // One entry per message box, in the order they came up, so that a test can compare the whole
  // list and notice an extra or a missing box.
  QStringList boxTexts;
  QStringList boxTitles;
  // The window last seen with the editor in it. It isn't cleared when the dialog is deleted, so
  // after the dialog has closed only compare it or test it for null, don't call through it.
  ZuCustomTitlebarWindow* dialog = nullptr;

 private:
  // Looks for an unanswered message box first and only then for the dialog, and posts at most one
  // action per tick. Once the steps are used up the dialog is left as it is, so the last step of a
  // test has to end it.
  void act() {
    // One action at a time: on a loaded machine this timer can come round again before the
    // posted answer or step has run, and must not take the next one meanwhile.
    if (m_posted)
      return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<ZuMessageBox*>(widget);
      // Marked on the box itself: a later box may be made at the address of a deleted one.
      if (box && box->isVisible() && !box->property("zuTestAnswered").toBool()) {
        // Set before the answer is posted: the box can still be visible for a few ticks after its
        // button was clicked, and would otherwise use up the answer meant for the next one.
        box->setProperty("zuTestAnswered", true);
        boxTitles.append(box->windowTitle());
        // The message is taken to be the longest label text in the box; empty labels are passed
        // over and the first of two equal lengths wins.
        QLabel* text = nullptr;
        for (QLabel* label : box->findChildren<QLabel*>()) {
          if (!label->text().isEmpty() && (!text || label->text().size() > text->text().size()))
            text = label;
        }
        boxTexts.append(text ? text->text() : QString());
        // With no answers left a box gets Ok, so an unexpected one doesn't block the test for
        // good; it still shows up as an extra entry in boxTexts.
        const int answer = m_answers.empty() ? ZuMessageBox::Ok : m_answers.front();
        if (!m_answers.empty())
          m_answers.pop_front();
        // Answered from a timer of its own: an answer may open the next box, whose nested loop
        // must not run inside this timer's call (a timer doesn't fire within itself).
        QPointer<ZuMessageBox> target = box;
        m_posted = true;
        QTimer::singleShot(0, this, [this, target, answer] {
          // Cleared before the click, not after: the click may open another box and return only
          // when that one is closed, and act() has to be free to answer it meanwhile.
          m_posted = false;
          if (!target)
            return;
          // A box without the wanted button is closed instead, as its modal loop would otherwise
          // go on waiting.
          if (QPushButton* button = target->button(answer))
            button->click();
          else
            target->close();
        });
        return;
      }
    }
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* window = qobject_cast<ZuCustomTitlebarWindow*>(widget);
      auto* editor =
          window ? qobject_cast<ZuPDFEditPlannedSecurityWidget*>(window->centralWidget()) : nullptr;
      // An unanswered box has already been dealt with above, so a message box that is still modal
      // here is one whose answer was given but which hasn't gone yet. The next step waits for it.
      QWidget* modal = QApplication::activeModalWidget();
      if (editor && window->isVisible() && !(modal && modal->inherits("ZuMessageBox"))) {
        dialog = window;
        if (!m_steps.empty()) {
          // Copied and removed from the queue before it is posted, so the lambda owns its step
          // whatever happens to the queue.
          Step step = m_steps.front();
          m_steps.pop_front();
          QPointer<ZuPDFEditPlannedSecurityWidget> target = editor;
          m_posted = true;
          QTimer::singleShot(0, this, [this, target, step] {
            // As with the answers, cleared first: a step that clicks Apply can sit inside a
            // message box's loop until act() answers that box.
            m_posted = false;
            if (target)
              step(target);
          });
        }
        return;
      }
    }
  }

  QTimer m_timer;
  bool m_posted = false;
  std::deque<Step> m_steps;
  std::deque<int> m_answers;
};

// Replaces the field's text by typing, as the user does.
void type(QWidget* p_editor, const char* p_field, const QString& p_text) {
  QLineEdit* edit = part<QLineEdit>(p_editor, p_field);
  // Select all and delete first, so that the new text replaces the old. An empty |p_text| then
  // simply leaves the field empty.
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, p_text);
}

// Looked up as the common button base, so that the same call serves push buttons and radio
// buttons.
void click(QWidget* p_editor, const char* p_button) {
  part<QAbstractButton>(p_editor, p_button)->click();
}

// Fields not set here keep the record's defaults. The tests compare whole records, so an expected
// value made this way also demands that the editor left those other fields at their defaults.
ZuPDFPlannedSecurity newPassword(const QString& p_password, int p_algorithm = 0) {
  ZuPDFPlannedSecurity record;
  record.mode = ZuPDFPlannedSecurity::NewPassword;
  record.password = p_password;
  record.algorithm = p_algorithm;
  return record;
}

}  // namespace

TEST(PlannedSecurityEditor, ShowsTheRecordIconsAndVersionHint) {
  ZuPDFEditPlannedSecurityWidget editor(nullptr, newPassword("secret", 1));
  EXPECT_TRUE(part<QRadioButton>(&editor, "newPasswordRadioButton")->isChecked());
  EXPECT_EQ(part<QLineEdit>(&editor, "passwordLineEdit")->text(), "secret");
  EXPECT_EQ(part<QLineEdit>(&editor, "passwordLineEdit")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(part<QLineEdit>(&editor, "passwordRepeatLineEdit")->text(), "secret");
  EXPECT_EQ(part<QComboBox>(&editor, "encryptAlgComboBox")->currentIndex(), 1);
  EXPECT_EQ(part<QComboBox>(&editor, "encryptAlgComboBox")->itemText(0), "AES 256 (default)");
  EXPECT_TRUE(part<QWidget>(&editor, "newPasswordWidget")->isEnabled());
  // An editor counts as cancelled from the start, before anything was clicked.
  EXPECT_TRUE(editor.isCancelled());
  EXPECT_EQ(editor.editedRecord(), editor.initialRecord());

  // Password icons by length and repetition: success 0, warning 1, error 2, empty 3.
  const struct {
    const char* password;
    const char* repeated;
    // Depends on the first field alone: "secret" with six characters gives 0, "abcde" with five
    // gives 1, an empty one 2.
    int passwordIcon;
    // Repeats the password's icon when both texts are equal, else 2. So "abcde" twice gives 1,
    // while "secret" and "Secret" give 2, as letter case counts.
    int repeatIcon;
  } icons[] = {
      {"secret", "secret", 0, 0}, {"abcde", "abcde", 1, 1}, {"", "", 2, 2},
      {"secret", "Secret", 0, 2}, {"abcde", "abcdf", 1, 2}, {"secret", "", 0, 2},
  };
  for (const auto& c : icons) {
    SCOPED_TRACE(std::string(c.password) + "/" + c.repeated);
    type(&editor, "passwordLineEdit", c.password);
    type(&editor, "passwordRepeatLineEdit", c.repeated);
    EXPECT_EQ(stateIcon(&editor, "passwordOkLabel"), c.passwordIcon);
    EXPECT_EQ(stateIcon(&editor, "passwordRepeatOKLabel"), c.repeatIcon);
  }
  // The last row left the repetition empty, yet the record holds the password: it follows the
  // first field, and a mismatch matters only on applying.
  EXPECT_EQ(editor.editedRecord().password, "secret");

  // The version hint follows algorithm and metadata; keep and remove need no version.
  const struct {
    const char* mode;
    int algorithm;
    bool metadata;
    // Empty means that no hint may show. Algorithm 2 has one only with the metadata left
    // unencrypted.
    const char* version;
  } hints[] = {
      {"newPasswordRadioButton", 0, true, "1.7"},  {"newPasswordRadioButton", 1, true, "1.6"},
      {"newPasswordRadioButton", 2, true, ""},     {"newPasswordRadioButton", 2, false, "1.5"},
      {"newPasswordRadioButton", 3, false, "1.5"}, {"keepRadioButton", 1, false, ""},
      {"removeRadioButton", 0, false, ""},
  };
  for (const auto& h : hints) {
    SCOPED_TRACE(std::string(h.mode) + " " + std::to_string(h.algorithm));
    click(&editor, h.mode);
    part<QComboBox>(&editor, "encryptAlgComboBox")->setCurrentIndex(h.algorithm);
    QCheckBox* metadata = part<QCheckBox>(&editor, "encryptMetadataCheckBox");
    // A click toggles, so it is sent only when the state differs. The rows share one editor: from
    // the fourth row on the box is already off and needs no further click.
    if (metadata->isChecked() != h.metadata)
      metadata->click();
    EXPECT_EQ(editor.editedRecord().algorithm, h.algorithm);
    EXPECT_EQ(editor.editedRecord().encryptMetadata, h.metadata);
    const QString hint = part<QLabel>(&editor, "pdfVersionHintLabel")->text();
    if (*h.version) {
      EXPECT_TRUE(hint.contains("font-weight:600;\">Note:</span>"));
      EXPECT_TRUE(hint.contains(
          QStringLiteral("Resulting PDF version will be at least %1.").arg(h.version)))
          << hint.toStdString();
    } else {
      EXPECT_TRUE(hint.isEmpty()) << hint.toStdString();
    }
  }
  // Only new-password mode lets the password be edited; the password stays in the record.
  click(&editor, "keepRadioButton");
  EXPECT_FALSE(part<QWidget>(&editor, "newPasswordWidget")->isEnabled());
  // The same "secret" gave icon 0 in new-password mode; outside it the icon is blank.
  EXPECT_EQ(stateIcon(&editor, "passwordOkLabel"), 3);
  EXPECT_EQ(editor.editedRecord().mode, ZuPDFPlannedSecurity::Keep);
  EXPECT_EQ(editor.editedRecord().password, "secret");
}

TEST(PlannedSecurityDialog, AnswersAndChecks) {
  using Step = User::Step;
  const ZuPDFPlannedSecurity keep;
  const QString empty = "A password must be entered to apply these settings.";
  const QString mismatch = "The entered password and the repeated password must match.";
  const QString question =
      "You have changed the security settings for the PDF document.\n\nDo you want to apply the "
      "changes?";
  // Closes the window around the editor rather than using one of the editor's own buttons, so the
  // question about unsaved changes is tested on that way out too.
  const auto closeByTitlebar = [](ZuPDFEditPlannedSecurityWidget* p_editor) {
    p_editor->window()->close();
  };
  struct Case {
    const char* name;
    ZuPDFPlannedSecurity given;
    std::deque<Step> steps;
    std::deque<int> answers;
    ZuPDFPlannedSecurity expected;
    // The exact texts in order; an empty list means that no box may come up at all.
    QStringList boxes;
  };
  const std::vector<Case> cases = {
      {"closed unchanged", keep, {closeByTitlebar}, {}, keep, {}},
      {"cancelled unchanged",
       newPassword("old"),
       {[](auto* e) { click(e, "cancelButton"); }},
       {},
       newPassword("old"),
       {}},
      {"short password applied",
       keep,
       {[](auto* e) {
         click(e, "newPasswordRadioButton");
         type(e, "passwordLineEdit", "abcde");
         type(e, "passwordRepeatLineEdit", "abcde");
         // Icon 1 is only a warning: the five characters are applied below without any box.
         EXPECT_EQ(stateIcon(e, "passwordOkLabel"), 1);
         EXPECT_EQ(stateIcon(e, "passwordRepeatOKLabel"), 1);
         click(e, "applyButton");
       }},
       {},
       newPassword("abcde"),
       {}},
      {"empty, then mistyped, then right",
       keep,
       {[](auto* e) {
          click(e, "newPasswordRadioButton");
          click(e, "applyButton");
        },
        [](auto* e) {
          type(e, "passwordLineEdit", "Secret1");
          type(e, "passwordRepeatLineEdit", "secret1");
          click(e, "applyButton");
        },
        [](auto* e) {
          // Only the repetition is typed again. The first field must still hold "Secret1" after
          // the refused attempt, or the passwords wouldn't match now.
          type(e, "passwordRepeatLineEdit", "Secret1");
          part<QComboBox>(e, "encryptAlgComboBox")->setCurrentIndex(3);
          click(e, "applyButton");
        }},
       {ZuMessageBox::Ok, ZuMessageBox::Ok},
       newPassword("Secret1", 3),
       {empty, mismatch}},
      {"password typed, keep chosen, cancel, yes",
       keep,
       {[](auto* e) {
         click(e, "newPasswordRadioButton");
         type(e, "passwordLineEdit", "typed");
         click(e, "keepRadioButton");
         // The password was typed once and not repeated, but in keep mode that is not checked. It
         // still makes the record differ from the given one, hence the question, and Yes returns
         // it with the mode unchanged.
         click(e, "cancelButton");
       }},
       {ZuMessageBox::Yes},
       [] {
         ZuPDFPlannedSecurity r;
         r.password = "typed";
         return r;
       }(),
       {question}},
      {"changed, closed, no",
       keep,
       {[](auto* e) {
         click(e, "removeRadioButton");
         e->window()->close();
       }},
       {ZuMessageBox::No},
       keep,
       {question}},
      {"changed, closed, cancel keeps it open, then no",
       keep,
       {[](auto* e) {
          click(e, "removeRadioButton");
          e->window()->close();
        },
        [](auto* e) { e->window()->close(); }},
       {ZuMessageBox::Cancel, ZuMessageBox::No},
       keep,
       {question, question}},
      {"changed, closed, yes with an empty password stays open",
       keep,
       {[](auto* e) {
          click(e, "newPasswordRadioButton");
          // Yes runs into the same check as Apply: first the question, then the warning about the
          // empty password, and the dialog stays open for the next step.
          e->window()->close();
        },
        [](auto* e) {
          click(e, "removeRadioButton");
          // Apply doesn't ask for confirmation, so the list of boxes ends with the warning.
          click(e, "applyButton");
        }},
       {ZuMessageBox::Yes, ZuMessageBox::Ok},
       [] {
         ZuPDFPlannedSecurity r;
         r.mode = ZuPDFPlannedSecurity::Remove;
         return r;
       }(),
       {question, empty}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes copies of both queues, as the cases are const and a User empties its own.
    User user(c.steps, c.answers);
    const ZuPDFPlannedSecurity result =
        ZuPDFEditPlannedSecurityWidget::execDialog(nullptr, c.given);
    EXPECT_EQ(result, c.expected) << result.mode << " " << result.password.toStdString();
    EXPECT_EQ(user.boxTexts, c.boxes);
    for (const QString& title : user.boxTitles)
      EXPECT_TRUE(title == "Warning" || title == "Apply changes?") << title.toStdString();
    // Shows that the dialog really was up and was seen, not that execDialog() merely returned the
    // expected record.
    ASSERT_TRUE(user.dialog);
  }
}

TEST(PlannedSecurityDialog, WindowChrome) {
  QString title;
  // These start at the opposite of what is expected, so the test also fails if the step that fills
  // them doesn't run.
  bool resizeable = true;
  bool maximizeVisible = true;
  Qt::WindowModality modality = Qt::NonModal;
  User user({[&](ZuPDFEditPlannedSecurityWidget* e) {
              auto* window = static_cast<ZuCustomTitlebarWindow*>(e->window());
              title = window->windowTitle();
              resizeable = window->isResizeable();
              maximizeVisible =
                  window->titlebar()->findChild<QPushButton*>("maximizeButton")->isVisible();
              modality = window->windowModality();
              click(e, "cancelButton");
            }},
            {});
  ZuPDFEditPlannedSecurityWidget::execDialog(nullptr, ZuPDFPlannedSecurity());
  EXPECT_EQ(title, "Edit document security settings");
  EXPECT_FALSE(resizeable);
  EXPECT_FALSE(maximizeVisible);
  EXPECT_EQ(modality, Qt::ApplicationModal);
  // No event loop runs after execDialog() has returned, so a pending deleteLater() has to be
  // carried out by hand before looking whether the window is gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(user.dialog && QApplication::topLevelWidgets().contains(user.dialog));
}

namespace {

// A stand-in for the document view that registers the command.
class View : public ZuCommandContext, public ZuPlannedSecurityTarget {
 public:
  QWidget* plannedSecurityWindow() const override { return nullptr; }
  ZuPDFDocument* plannedSecurityDocument() const override { return document; }
  // Not owned; the test sets it back to null to play a view without a document.
  ZuPDFDocument* document = nullptr;
};

class OtherContext : public ZuCommandContext {};

}  // namespace

TEST(EditPlannedSecurityCommand, StoresAChangedRecordAndMarksTheDocument) {
  ZuPDFDocument document(QStringLiteral("doc"), QList<QSizeF>());
  // Starts from a clean mark, so that a set one can only come from the command.
  document.setModified(false);
  View view;
  view.document = &document;
  ZuEditPlannedSecurityCommand command(&view);
  EXPECT_EQ(command.id(), 204800);

  {
    // Unchanged: nothing stored, the mark stays.
    User user({[](auto* e) { click(e, "cancelButton"); }}, {});
    // Cancelling the dialog is no failure of the command: it reports Done all the same.
    EXPECT_EQ(command.run(nullptr, nullptr), ZuCommandResult::Done);
    EXPECT_FALSE(document.isModified());
  }
  {
    User user({[](auto* e) {
                click(e, "newPasswordRadioButton");
                type(e, "passwordLineEdit", "s3cret!");
                type(e, "passwordRepeatLineEdit", "s3cret!");
                click(e, "applyButton");
              }},
              {});
    EXPECT_EQ(command.run(nullptr, nullptr), ZuCommandResult::Done);
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(document.plannedSecurity(), newPassword("s3cret!"));
  }

  // Even an empty arguments object is refused; the command accepts only null.
  ZuCommandArguments wrong;
  EXPECT_EQ(command.run(&wrong, nullptr), ZuCommandResult::WrongArguments);
  // The command asks the view for its document on each run, so this takes effect without making a
  // new command.
  view.document = nullptr;
  EXPECT_EQ(command.run(nullptr, nullptr), ZuCommandResult::WrongContext);
  OtherContext other;
  ZuEditPlannedSecurityCommand elsewhere(&other);
  EXPECT_EQ(elsewhere.run(nullptr, nullptr), ZuCommandResult::WrongContext);
}
