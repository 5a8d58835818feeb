/*
 * Asks the user whether a PDF document may run an action or a script, and remembers the answer if
 * told to. Each askPermission gives decide the view's stored decision, a settings key, a prompt
 * and two store functions; decide opens the prompt when neither source holds an answer. The prompt
 * widget lives on the stack while runPrompt shows it in a modal window and waits in a nested event
 * loop, which the button slots end through closeHost. Stored decisions are numbers: 0 is
 * undecided, 1 allows, 2 refuses.
 */
#include "filetools/zupdfsecuritycheckwidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

#include "model/zupdflibrary.h"
#include "services/zusettings.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

QWidget* gap(QWidget* p_parent, const QString& p_name) {
  auto* widget = new QWidget(p_parent);
  widget->setObjectName(p_name);
  widget->setFixedHeight(10);
  return widget;
}

QLabel* boldLabel(const QString& p_text, QWidget* p_parent, const QString& p_name) {
  auto* label = new QLabel(p_text, p_parent);
  label->setObjectName(p_name);
  // Changes a copy of the label's own font, so family and size stay as they were.
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

QRadioButton* boldRadio(const QString& p_text, QWidget* p_parent, const QString& p_name) {
  auto* button = new QRadioButton(p_text, p_parent);
  button->setObjectName(p_name);
  QFont font = button->font();
  font.setBold(true);
  button->setFont(font);
  return button;
}

// The order of the entries is their meaning: the current index goes unchanged into
// PromptAnswer::remember, so a new entry in between would shift what decide stores. The context is
// passed in because a free function has no tr() of its own.
QComboBox* rememberBox(QWidget* p_parent, const char* p_context) {
  auto* box = new QComboBox(p_parent);
  box->setObjectName(QStringLiteral("rememberComboBox"));
  box->setMinimumWidth(300);
  box->addItem(QCoreApplication::translate(p_context, "Do not remember decision"));
  box->addItem(QCoreApplication::translate(p_context, "Rember decision until document is closed"));
  box->addItem(QCoreApplication::translate(p_context, "Remember decision forever "));
  box->setToolTip(QCoreApplication::translate(
      p_context, "Choose if and how long you want to remember the decision made in this dialog."));
  return box;
}

// The two answers, a gap and the remember choice. "Do not allow" is chosen at the start, so
// that Return (OK) refuses: one key press never lets a document's action or script run.
void choiceRows(QVBoxLayout* p_layout,
                QWidget* p_parent,
                const char* p_context,
                const QString& p_gapName,
                QRadioButton** p_notAllow,
                QRadioButton** p_allow,
                QComboBox** p_remember) {
  *p_notAllow = boldRadio(QCoreApplication::translate(p_context, "Do not allow"), p_parent,
                          QStringLiteral("notAllowRadioButton"));
  *p_allow = boldRadio(QCoreApplication::translate(p_context, "Allow"), p_parent,
                       QStringLiteral("allowRadioButton"));
  // Both buttons have the same parent, so Qt makes them exclusive: checking one clears the other.
  // That is why the callers read the "Allow" button alone to learn the answer.
  p_layout->addWidget(*p_notAllow);
  p_layout->addWidget(*p_allow);
  (*p_notAllow)->setChecked(true);
  p_layout->addWidget(gap(p_parent, p_gapName));
  p_layout->addStretch();
  *p_remember = rememberBox(p_parent, p_context);
  p_layout->addWidget(*p_remember);
}

// Creates the buttons and hands them back through p_ok and p_cancel, which must not be null.
// Nothing is connected here; each prompt's constructor does that with its own slots.
void buttonRow(QVBoxLayout* p_layout,
               QWidget* p_parent,
               const char* p_context,
               QPushButton** p_ok,
               QPushButton** p_cancel) {
  auto* row = new QHBoxLayout();
  row->addStretch();
  *p_ok = new QPushButton(QCoreApplication::translate(p_context, "OK"), p_parent);
  (*p_ok)->setObjectName(QStringLiteral("okButton"));
  (*p_ok)->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/checkbox_tick.svg")));
  (*p_ok)->setIconSize(QSize(24, 24));
  (*p_ok)->setShortcut(QKeySequence(QStringLiteral("Return")));
  (*p_ok)->setDefault(true);
  *p_cancel = new QPushButton(QCoreApplication::translate(p_context, "Cancel"), p_parent);
  (*p_cancel)->setObjectName(QStringLiteral("cancelButton"));
  (*p_cancel)->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/close.svg")));
  (*p_cancel)->setIconSize(QSize(24, 24));
  (*p_cancel)->setShortcut(QKeySequence(QStringLiteral("Esc")));
  row->addWidget(*p_ok);
  row->addWidget(*p_cancel);
  p_layout->addLayout(row);
}

// Closes the title-bar window if p_widget is its central widget, since it is that window's
// sClosing signal that ends the loop in runPrompt. Shown in any other way, the widget closes just
// itself.
void closeHost(QWidget* p_widget) {
  auto* host = qobject_cast<ZuCustomTitlebarWindow*>(p_widget->window());
  if (host && host->centralWidget() == p_widget)
    host->close();
  else
    p_widget->close();
}

// Returns 0, which decide takes as "undecided", when there is no settings object or the value is
// not a number. In both cases the user is asked.
int settingInt(const QString& p_key) {
  return ZuPDFViewServices::settings() ? ZuPDFViewServices::setting(p_key).toInt() : 0;
}

// Without a settings object the decision is dropped: the current answer still counts, but the next
// call asks again.
void setSetting(const QString& p_key, int p_value) {
  if (ZuSettings* settings = ZuPDFViewServices::settings())
    settings->setValue(p_key, p_value);
}

// Shows |p_widget| in a modal title-bar window until it closes.
void runPrompt(QWidget* p_parent,
               QWidget* p_widget,
               const QString& p_title,
               bool p_resizeable,
               bool p_maximize) {
  QWidget* top = p_parent ? p_parent->window() : nullptr;
  ZuCustomTitlebarWindow window(top);
  // The widget belongs to the caller and is only lent to the window; the end of this function
  // takes it out again.
  window.setCentralWidget(p_widget);
  window.setWindowTitle(p_title);
  window.titlebar()->setMaximizeButtonVisible(p_maximize);
  window.titlebar()->setIconMenuButtonVisible(false);
  window.titlebar()->setFullscreenButtonVisible(false);
  window.setResizeable(p_resizeable);
  window.setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  // Connected before the window is shown, so that a close in any way, by a button or by the title
  // bar, ends the loop. The signal's bool argument is left untouched.
  QObject::connect(&window, &ZuCustomTitlebarWindow::sClosing, &loop,
                   [&loop](bool&) { loop.quit(); });
  window.show();
  ZuCustomTitlebarWindow::centerOnScreen(&window);
  // The keyboard starts in the prompt's answers, not in the title bar: Return answers with
  // the answer chosen.
  if (auto* chosen = p_widget->findChild<QRadioButton*>(QStringLiteral("notAllowRadioButton")))
    chosen->setFocus(Qt::ActiveWindowFocusReason);
  loop.exec();
  // Takes the widget out before the window is destroyed. A window deletes its child widgets, and
  // this one is a local object of the caller, who still reads the answer from it.
  p_widget->setParent(nullptr);
}

// What the user chose in a prompt.
struct PromptAnswer {
  // The defaults describe a refusal that is not stored, so an answer that nobody filled in grants
  // nothing.
  bool cancelled = true;
  bool allow = false;
  int remember = 0;  // 0 not, 1 until the document closes, 2 for good
};

// The decision order of both prompts: the view's remembered decision, the setting, then the
// prompt, whose answer is stored as it asks (in the view with |p_storeInView|, in the
// settings with |p_storeInSettings|; both get 1 allow or 2 refuse).
bool decide(int p_viewDecision,
            const QString& p_settingsKey,
            const std::function<PromptAnswer()>& p_prompt,
            const std::function<void(int)>& p_storeInView,
            const std::function<void(int)>& p_storeInSettings) {
  // A decision kept in the view wins over the settings. 1 allows and every other value except 0
  // refuses, so with 2 in the view and 1 in the settings the result is false, without a prompt.
  if (p_viewDecision != 0)
    return p_viewDecision == 1;
  const int setting = settingInt(p_settingsKey);
  if (setting != 0)
    return setting == 1;
  const PromptAnswer answer = p_prompt();
  // Cancelling refuses this one time and stores nothing, whatever the remember box shows, so the
  // next call asks again.
  if (answer.cancelled)
    return false;
  const int decision = answer.allow ? 1 : 2;
  // Without a view p_storeInView is empty, and "until document is closed" then stores nothing.
  // Example: "Allow" with remember 2 writes 1 to the settings and returns true; "Do not allow"
  // with remember 1 puts 2 in the view and returns false.
  if (answer.remember == 1 && p_storeInView)
    p_storeInView(decision);
  else if (answer.remember == 2)
    p_storeInSettings(decision);
  return answer.allow;
}

}  // namespace

// ---- Actions ----

QString ZuPDFActionSecurityCheckWidget::settingsKey(int p_kind) {
  // The position in the table is the kind minus one: kind 3 gives keys[2], "security/uri_action".
  // The order must match the cases in promptText, or an answer would be stored under another
  // kind's key. Kinds outside 1 to 6 give an empty string.
  static const char* keys[] = {"security/goto_action",  "security/remote_goto_action",
                               "security/uri_action",   "security/launch_action",
                               "security/named_action", "security/reset_form_action"};
  return p_kind >= 1 && p_kind <= 6 ? QString::fromLatin1(keys[p_kind - 1]) : QString();
}

// Kinds 2 to 5 show p_detail in a paragraph of its own; kinds 1 and 6 ignore it. An unknown kind
// gives an empty text, but askPermission turns such kinds away before a widget is made.
QString ZuPDFActionSecurityCheckWidget::promptText(int p_kind, const QString& p_detail) {
  switch (p_kind) {
    case 1:
      return tr("This action will jump to a location in this document.");
    case 2:
      return tr("This action will jump to a location in another PDF document:") + "\n\n" + p_detail;
    case 3:
      return tr("This action will open the following website in your browser:") + "\n\n" + p_detail;
    case 4:
      return tr("This action will open/launch the following file:") + "\n\n" + p_detail;
    case 5:
      return tr("This action will perform the following named application task:") + "\n\n" +
             p_detail;
    case 6:
      return tr("This action will reset certain form field. Data may get lost.");
    default:
      return QString();
  }
}

ZuPDFActionSecurityCheckWidget::ZuPDFActionSecurityCheckWidget(QWidget* p_parent,
                                                               int p_kind,
                                                               const QString& p_detail)
    : QWidget(p_parent) {
  // Must be the class name, as tr() uses that as its context: the texts made by the helper
  // functions are then looked up beside those made here.
  const char* context = "ZuPDFActionSecurityCheckWidget";
  resize(468, 300);
  auto* layout = new QVBoxLayout(this);
  auto* headline = new QLabel(tr("An action was triggered by the current PDF document."), this);
  headline->setObjectName(QStringLiteral("headlineLabel"));
  layout->addWidget(headline);
  layout->addWidget(gap(this, QStringLiteral("widget")));
  m_description = new QLabel(promptText(p_kind, p_detail), this);
  m_description->setObjectName(QStringLiteral("actionDescriptionLabel"));
  m_description->setWordWrap(true);
  // The detail comes from the document: shown as plain text, never as markup.
  m_description->setTextFormat(Qt::PlainText);
  layout->addWidget(m_description);
  layout->addWidget(gap(this, QStringLiteral("widget_2")));
  layout->addWidget(boldLabel(tr("Do you want to allow the action to be executed?"), this,
                              QStringLiteral("questionLabel")));
  choiceRows(layout, this, context, QStringLiteral("widget_3"), &m_notAllow, &m_allow, &m_remember);
  m_forAll = new QCheckBox(tr("For all kinds of actions"), this);
  m_forAll->setObjectName(QStringLiteral("forAllCheckBox"));
  m_forAll->setToolTip(
      tr("If checked, settings will be changed for all types of actions, \n"
         "not just the one presented in this dialog."));
  m_forAll->setChecked(false);
  // Matches the remember box's first entry, "Do not remember decision": with nothing stored there
  // is nothing to extend to the other kinds. The slot for the remember box enables it later.
  m_forAll->setEnabled(false);
  layout->addWidget(m_forAll);
  buttonRow(layout, this, context, &m_ok, &m_cancel);
  connect(m_ok, &QPushButton::clicked, this, &ZuPDFActionSecurityCheckWidget::on_okButton_clicked);
  connect(m_cancel, &QPushButton::clicked, this,
          &ZuPDFActionSecurityCheckWidget::on_cancelButton_clicked);
  connect(m_remember, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &ZuPDFActionSecurityCheckWidget::on_rememberComboBox_currentIndexChanged);
}

void ZuPDFActionSecurityCheckWidget::on_okButton_clicked() {
  // Set before closing, because askPermission reads the flag as soon as the loop has ended.
  m_cancelled = false;
  closeHost(this);
}

void ZuPDFActionSecurityCheckWidget::on_cancelButton_clicked() {
  m_cancelled = true;
  closeHost(this);
}

void ZuPDFActionSecurityCheckWidget::on_rememberComboBox_currentIndexChanged(int p_index) {
  m_forAll->setEnabled(p_index > 0);
  // Going back to "Do not remember" also clears the tick, because askPermission reads the tick
  // without asking whether the box is enabled.
  if (p_index == 0)
    m_forAll->setChecked(false);
}

bool ZuPDFActionSecurityCheckWidget::askPermission(QWidget* p_parent,
                                                   int p_kind,
                                                   const QString& p_detail,
                                                   ZuPDFDocumentView* p_view) {
  // Created first and held for the whole call, so it spans the nested event loop that runPrompt
  // starts.
  const ZuPDFLibrary::NestedLoopGuards guards;
  // An unknown kind is refused without a prompt and without looking at the view or the settings.
  if (p_kind < 1 || p_kind > 6)
    return false;
  // Kept outside the prompt function because the widget is gone when that returns, while the store
  // functions below still need the tick.
  bool forAll = false;
  const QList<int> allKinds{3, 4, 5, 1, 2, 6};
  auto prompt = [&] {
    ZuPDFActionSecurityCheckWidget widget(nullptr, p_kind, p_detail);
    runPrompt(p_parent, &widget, tr("Warning"), false, false);
    forAll = widget.m_forAll->isChecked();
    // The field order is cancelled, allow, remember; the index of the remember box is taken over
    // as it is.
    return PromptAnswer{widget.isCancelled(), widget.m_allow->isChecked(),
                        widget.m_remember->currentIndex()};
  };
  // Evaluated when a decision is stored, not here: forAll gets its value while the prompt runs.
  // With the box ticked at kind 3, one answer is written for all six kinds, and a later action of
  // kind 4 is then decided without a prompt.
  auto kinds = [&] { return forAll ? allKinds : QList<int>{p_kind}; };
  // Stays empty without a view, which decide checks before calling it.
  std::function<void(int)> inView;
  if (p_view)
    inView = [&](int p_decision) {
      for (int kind : kinds())
        p_view->setActionSecurityDecision(kind, p_decision);
    };
  // The lookup uses p_kind alone, even if an earlier answer was stored for all kinds, since that
  // answer was written to each kind separately. The lambdas may refer to local variables because
  // decide calls them before it returns.
  return decide(p_view ? p_view->actionSecurityDecision(p_kind) : 0, settingsKey(p_kind), prompt,
                inView, [&](int p_decision) {
                  for (int kind : kinds())
                    setSetting(settingsKey(kind), p_decision);
                });
}

// Covers the JavaScript prompt as well, so one call sets up both. Calling it again just writes the
// same two function pointers.
void ZuPDFActionSecurityCheckWidget::registerWithDocumentView() {
  ZuPDFDocumentViewParts& parts = ZuPDFDocumentViewParts::instance();
  parts.askActionPermission = &ZuPDFActionSecurityCheckWidget::askPermission;
  parts.askJavaScriptPermission = &ZuPDFJavaScriptSecurityCheckWidget::askPermission;
}

// ---- JavaScript ----

ZuPDFJavaScriptSecurityCheckWidget::ZuPDFJavaScriptSecurityCheckWidget(QWidget* p_parent)
    : QWidget(p_parent) {
  const char* context = "ZuPDFJavaScriptSecurityCheckWidget";
  resize(356, 220);
  auto* layout = new QVBoxLayout(this);
  auto* headline =
      new QLabel(tr("JavaScript is about to be executed for the current PDF document."), this);
  headline->setObjectName(QStringLiteral("headlineLabel"));
  headline->setWordWrap(true);
  layout->addWidget(headline);
  layout->addWidget(gap(this, QStringLiteral("widget")));
  layout->addWidget(boldLabel(tr("Do you want to allow the script execution?"), this,
                              QStringLiteral("questionLabel")));
  // Unlike the action prompt there is no "for all kinds" box, so an answer concerns this one
  // decision and the remember box needs no slot.
  choiceRows(layout, this, context, QStringLiteral("widget_2"), &m_notAllow, &m_allow, &m_remember);
  buttonRow(layout, this, context, &m_ok, &m_cancel);
  connect(m_ok, &QPushButton::clicked, this,
          &ZuPDFJavaScriptSecurityCheckWidget::on_okButton_clicked);
  connect(m_cancel, &QPushButton::clicked, this,
          &ZuPDFJavaScriptSecurityCheckWidget::on_cancelButton_clicked);
}

void ZuPDFJavaScriptSecurityCheckWidget::on_okButton_clicked() {
  m_cancelled = false;
  closeHost(this);
}

void ZuPDFJavaScriptSecurityCheckWidget::on_cancelButton_clicked() {
  m_cancelled = true;
  closeHost(this);
}

// Follows the same course as the action prompt with a single settings key: the view's decision,
// then the setting, then the question. A null p_view counts as undecided and leaves the settings
// as the one place where an answer can be kept.
bool ZuPDFJavaScriptSecurityCheckWidget::askPermission(QWidget* p_parent,
                                                       ZuPDFDocumentView* p_view) {
  const ZuPDFLibrary::NestedLoopGuards guards;
  const QString key = QStringLiteral("security/javascript");
  auto prompt = [&] {
    ZuPDFJavaScriptSecurityCheckWidget widget(nullptr);
    runPrompt(p_parent, &widget, tr("Warning"), false, false);
    return PromptAnswer{widget.isCancelled(), widget.m_allow->isChecked(),
                        widget.m_remember->currentIndex()};
  };
  std::function<void(int)> inView;
  if (p_view)
    inView = [p_view](int p_decision) { p_view->setJavaScriptSecurityDecision(p_decision); };
  // Capturing key by reference is enough, as the store function runs inside this call.
  return decide(p_view ? p_view->javaScriptSecurityDecision() : 0, key, prompt, inView,
                [&key](int p_decision) { setSetting(key, p_decision); });
}
