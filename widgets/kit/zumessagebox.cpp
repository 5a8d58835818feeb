/*
 * Builds a message window from a set of button flags and reports which button closed it. The
 * constructor lays out icon and text, then links, then check box and buttons, the last taken from
 * the table kButtons, which ties each flag to its object name, icon and slot. The button slots end
 * in finish, which stores the flag as the result and closes the window. The check box and the
 * links work through pointers the caller passed in; the box keeps the pointers and no copies, so
 * their targets must live as long as it does.
 */
#include "widgets/kit/zumessagebox.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariant>

#include "widgets/kit/zumessagewindowhelpers.h"

namespace {

// One button the box can show. The flag is a single bit, tested against the caller's mask; the
// object name is also the key by which button() finds the widget later, so it must be unique in
// the table.
struct ButtonRow {
  int flag;
  const char* objectName;
  const char* iconPath;
  void (ZuMessageBox::*slot)();
};

// In the order the buttons are created and laid out.
const ButtonRow kButtons[] = {
    {ZuMessageBox::Ok, "okButton", ":img/misc/checkbox_tick.svg", &ZuMessageBox::onOkButtonClicked},
    {ZuMessageBox::Yes, "yesButton", ":img/misc/checkbox_tick.svg",
     &ZuMessageBox::onYesButtonClicked},
    {ZuMessageBox::Allow, "allowButton", ":img/misc/checkbox_tick.svg",
     &ZuMessageBox::onAllowButtonClicked},
    {ZuMessageBox::AlwaysAllow, "alwaysAllowButton", ":img/misc/checkbox_tick.svg",
     &ZuMessageBox::onAlwaysAllowButtonClicked},
    {ZuMessageBox::Retry, "retryButton", ":img/misc/refresh.svg",
     &ZuMessageBox::onRetryButtonClicked},
    {ZuMessageBox::Skip, "skipButton", ":img/misc/skip.svg", &ZuMessageBox::onSkipButtonClicked},
    {ZuMessageBox::SkipAll, "skipAllButton", ":img/misc/skipAll.svg",
     &ZuMessageBox::onSkipAllButtonClicked},
    {ZuMessageBox::No, "noButton", ":img/misc/no.svg", &ZuMessageBox::onNoButtonClicked},
    {ZuMessageBox::Cancel, "cancelButton", ":img/misc/close.svg",
     &ZuMessageBox::onCancelButtonClicked},
    {ZuMessageBox::Close, "closeButton", ":img/misc/close.svg",
     &ZuMessageBox::onCloseButtonClicked},
};

// The buttons Return may stand for. No, Cancel and Close are left out, so a box with only these
// has no default button.
const int kDefaultCandidates = ZuMessageBox::Ok | ZuMessageBox::Yes | ZuMessageBox::Allow |
                               ZuMessageBox::AlwaysAllow | ZuMessageBox::Retry |
                               ZuMessageBox::Skip | ZuMessageBox::SkipAll;

}  // namespace

ZuMessageBox::ZuMessageBox(QWidget* p_parent,
                           const QString& p_title,
                           const QString& p_text,
                           int p_buttons,
                           int p_icon,
                           const QSize& p_textSize,
                           bool p_scrollable,
                           Qt::TextFormat p_textFormat,
                           int p_fontPointSize,
                           bool p_showCheckBox,
                           const QString& p_checkBoxText,
                           bool* p_checkBoxResult,
                           const QStringList* p_linkTexts,
                           const LinkCallbacks* p_linkCallbacks)
    : ZuCustomTitlebarWindow(p_parent), m_linkCallbacks(p_linkCallbacks) {
  using namespace ZuMessageWindowHelpers;
  QVBoxLayout* layout = setUpWindow(this, p_title);
  QWidget* central = centralWidget();

  QHBoxLayout* firstRow = addRow(layout, 5, 10);
  // Without an icon label the row simply starts with the text.
  if (QLabel* iconLabel = makeIconLabel(p_icon, central))
    firstRow->addWidget(iconLabel);

  const int textWidth = p_textSize.width() > 0 ? p_textSize.width() : 300;
  m_textLabel = new QLabel(central);
  m_textLabel->setObjectName(QStringLiteral("messageTextLabel"));
  m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  m_textLabel->setWordWrap(true);
  m_textLabel->setOpenExternalLinks(true);
  m_textLabel->setTextFormat(p_textFormat);
  m_textLabel->setText(p_text);
  // Font, text and word wrap must all be set before heightForWidth is asked below, since the
  // height depends on them.
  if (p_fontPointSize > 0) {
    QFont font = m_textLabel->font();
    font.setPointSize(p_fontPointSize);
    m_textLabel->setFont(font);
  }
  // A word-wrapped text is as high as it needs at its width; the window grows with it up to
  // the screen (less the room of the title bar and the buttons), and from there on it scrolls.
  // (Left to the layout, the window took the label's guessed height and cut lines off.)
  const QScreen* screen =
      p_parent && p_parent->screen() ? p_parent->screen() : QGuiApplication::primaryScreen();
  // A screen with 1080 available leaves 880 for the text; a very low one still gives 120, and
  // without a screen 600 is assumed.
  const int screenRoom = screen ? qMax(120, screen->availableGeometry().height() - 200) : 600;
  const int needed = m_textLabel->heightForWidth(textWidth);
  // A height given by the caller is kept as it is: then the text scrolls only when p_scrollable
  // asks for it, however long it is.
  const bool scroll = p_scrollable || (p_textSize.height() <= 0 && needed > screenRoom);
  if (scroll) {
    auto* scrollArea = new QScrollArea(central);
    scrollArea->setObjectName(QStringLiteral("messageScrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->horizontalScrollBar()->setEnabled(false);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setWidgetResizable(true);
    scrollArea->setFixedWidth(textWidth);
    // An explicit height wins; otherwise the height comes from the text, as far as the screen
    // allows.
    if (p_textSize.height() > 0) {
      scrollArea->setFixedHeight(p_textSize.height());
    } else if (needed > 0) {
      // Room for the scroll bar when it comes.
      const int bar = scrollArea->verticalScrollBar()->sizeHint().width();
      // The scroll bar narrows the text, which may then wrap into more lines. If 400 are needed at
      // the full width and 420 beside the bar, the area gets 420; if 900 are needed and the screen
      // has room for 880, it gets 880 and scrolls.
      const int height = m_textLabel->heightForWidth(textWidth - bar);
      scrollArea->setFixedHeight(qMin(qMax(needed, height), screenRoom));
    }
    // The scroll area takes over the label as its child, so only the area goes into the row.
    scrollArea->setWidget(m_textLabel);
    firstRow->addWidget(scrollArea);
  } else {
    m_textLabel->setFixedWidth(textWidth);
    // A given height is fixed, but one worked out from the text is just a minimum, so the layout
    // may still give the label more.
    if (p_textSize.height() > 0)
      m_textLabel->setFixedHeight(p_textSize.height());
    else if (needed > 0)
      m_textLabel->setMinimumHeight(needed);
    firstRow->addWidget(m_textLabel);
  }

  if (p_linkTexts && !p_linkTexts->isEmpty()) {
    auto* linkBar = new QWidget(central);
    linkBar->setObjectName(QStringLiteral("extraLinkBarWidget"));
    auto* linkLayout = new QHBoxLayout(linkBar);
    linkLayout->setContentsMargins(5, 5, 5, 5);
    linkLayout->setSpacing(5);
    linkLayout->addStretch();
    // The link's address is its position in the list, which onExtraLinkActivated turns back into
    // an index: the text at position 1 belongs to the callback at position 1, so both lists must
    // be in the same order.
    for (int i = 0; i < p_linkTexts->size(); ++i) {
      auto* link = new QLabel(linkBar);
      link->setTextFormat(Qt::RichText);
      // With external links on, QLabel would open the address itself and not emit linkActivated.
      link->setOpenExternalLinks(false);
      link->setText(QStringLiteral("<a style=\"color: #34667F\" href=\"%1\">%2</a>")
                        .arg(QString::number(i), p_linkTexts->at(i)));
      connect(link, &QLabel::linkActivated, this, &ZuMessageBox::onExtraLinkActivated);
      linkLayout->addWidget(link);
    }
    layout->addWidget(linkBar);
  }

  QHBoxLayout* bottomRow = addRow(layout, 5, 5);
  if (p_showCheckBox) {
    m_extraCheckBox = new QCheckBox(p_checkBoxText, central);
    m_extraCheckBox->setObjectName(QStringLiteral("extraCheckBox"));
    // Set before the signal is connected, so showing the initial state writes nothing back.
    // Without a result pointer the box starts unchecked and its state is not reported.
    m_extraCheckBox->setChecked(p_checkBoxResult && *p_checkBoxResult);
    m_checkBoxResult = p_checkBoxResult;
    connect(m_extraCheckBox, &QCheckBox::stateChanged, this,
            &ZuMessageBox::onExtraCheckBoxStateChanged);
    bottomRow->addWidget(m_extraCheckBox);
  }
  bottomRow->addStretch();

  // Goes through the table and not the mask, so the buttons stand in table order whatever flags
  // are set.
  for (const ButtonRow& row : kButtons) {
    if (!(p_buttons & row.flag))
      continue;
    QPushButton* button =
        makeButton(buttonText(row.flag), QString::fromLatin1(row.iconPath), central);
    button->setObjectName(QString::fromLatin1(row.objectName));
    connect(button, &QPushButton::clicked, this, row.slot);
    bottomRow->addWidget(button);
    // The first candidate shown becomes the default, but OK goes before all others. Yes, No and
    // Cancel give Yes; Retry and Cancel give Retry; No and Cancel give none.
    if (!m_defaultButton && (row.flag & kDefaultCandidates) &&
        (row.flag == Ok || !(p_buttons & Ok))) {
      m_defaultButton = button;
    }
  }
  if (m_defaultButton)
    makeDefaultButton(m_defaultButton);
  // Escape gets the user out of the question: Cancel where there is one (in a save question
  // No throws the changes away), else No, else Close.
  for (int flag : {Cancel, No, Close}) {
    if (p_buttons & flag) {
      // Found by object name, so this has to come after the loop that creates the buttons. Yes, No
      // and Cancel give Cancel, Yes and No give No; a box with OK alone has no escape button.
      m_escapeButton = button(flag);
      makeEscapeButton(m_escapeButton);
      break;
    }
  }
}

// Takes one flag; a combination of flags matches no case and gives an empty text. The text is
// translated on each call, so it follows the translator installed at that time.
QString ZuMessageBox::buttonText(int p_button) {
  switch (p_button) {
    case Ok:
      return tr("OK");
    case Yes:
      return tr("Yes");
    case Allow:
      return tr("Allow");
    case AlwaysAllow:
      return tr("Always allow");
    case Retry:
      return tr("Retry");
    case Skip:
      return tr("Skip");
    case SkipAll:
      return tr("Skip all");
    case No:
      return tr("No");
    case Cancel:
      return tr("Cancel");
    case Close:
      return tr("Close");
    default:
      return QString();
  }
}

QString ZuMessageBox::buttonIconPath(int p_button) {
  for (const ButtonRow& row : kButtons) {
    if (row.flag == p_button)
      return QString::fromLatin1(row.iconPath);
  }
  return QString();
}

// Compares the whole value, so a combination of flags gives nullptr, as does a button this box was
// not built with: the flag is then in the table, but no child has its name.
QPushButton* ZuMessageBox::button(int p_button) const {
  for (const ButtonRow& row : kButtons) {
    if (row.flag == p_button)
      return centralWidget()->findChild<QPushButton*>(QString::fromLatin1(row.objectName));
  }
  return nullptr;
}

// Null when none of the shown buttons may be the default.
QPushButton* ZuMessageBox::defaultButton() const {
  return m_defaultButton;
}

// Null when the box has neither Cancel nor No nor Close.
QPushButton* ZuMessageBox::escapeButton() const {
  return m_escapeButton;
}

int ZuMessageBox::showMessage(QWidget* p_parent,
                              const QString& p_title,
                              const QString& p_text,
                              int p_buttons,
                              int p_icon,
                              const QSize& p_textSize,
                              bool p_scrollable,
                              Qt::TextFormat p_textFormat,
                              int p_fontPointSize,
                              bool p_showCheckBox,
                              const QString& p_checkBoxText,
                              bool* p_checkBoxResult,
                              const QStringList* p_linkTexts,
                              const LinkCallbacks* p_linkCallbacks) {
  // The helper gets a function that creates the box, not a finished box. It captures the arguments
  // by reference, so it may be called only while this call lasts.
  return ZuMessageWindowHelpers::run<ZuMessageBox>([&]() {
    return new ZuMessageBox(p_parent, p_title, p_text, p_buttons, p_icon, p_textSize, p_scrollable,
                            p_textFormat, p_fontPointSize, p_showCheckBox, p_checkBoxText,
                            p_checkBoxResult, p_linkTexts, p_linkCallbacks);
  });
}

// Returns while the box is still open, so p_checkBoxResult and p_linkCallbacks must outlive this
// call too; a local variable of the calling function is not enough unless that function waits for
// the box.
ZuMessageBox* ZuMessageBox::showMessageNonBlocking(QWidget* p_parent,
                                                   const QString& p_title,
                                                   const QString& p_text,
                                                   int p_buttons,
                                                   int p_icon,
                                                   const QSize& p_textSize,
                                                   bool p_scrollable,
                                                   Qt::TextFormat p_textFormat,
                                                   int p_fontPointSize,
                                                   bool p_showCheckBox,
                                                   const QString& p_checkBoxText,
                                                   bool* p_checkBoxResult,
                                                   const QStringList* p_linkTexts,
                                                   const LinkCallbacks* p_linkCallbacks) {
  auto* box = new ZuMessageBox(p_parent, p_title, p_text, p_buttons, p_icon, p_textSize,
                               p_scrollable, p_textFormat, p_fontPointSize, p_showCheckBox,
                               p_checkBoxText, p_checkBoxResult, p_linkTexts, p_linkCallbacks);
  // Shown first, as show() gives the window the size its layout asks for, and centring depends on
  // the size.
  box->show();
  centerOnScreen(box);
  return box;
}

// The result is stored before close(), which delivers the close event at once: whatever reacts to
// the closing already finds the pressed button.
void ZuMessageBox::finish(int p_button) {
  m_result = p_button;
  close();
}

// This slot and those below are the targets named in kButtons. Each passes its own flag on, so the
// result of a click is the same value the caller put into the mask.
void ZuMessageBox::onOkButtonClicked() {
  finish(Ok);
}
void ZuMessageBox::onYesButtonClicked() {
  finish(Yes);
}
void ZuMessageBox::onNoButtonClicked() {
  finish(No);
}
void ZuMessageBox::onCancelButtonClicked() {
  finish(Cancel);
}
void ZuMessageBox::onAllowButtonClicked() {
  finish(Allow);
}
void ZuMessageBox::onAlwaysAllowButtonClicked() {
  finish(AlwaysAllow);
}
void ZuMessageBox::onRetryButtonClicked() {
  finish(Retry);
}
void ZuMessageBox::onSkipButtonClicked() {
  finish(Skip);
}
void ZuMessageBox::onSkipAllButtonClicked() {
  finish(SkipAll);
}
void ZuMessageBox::onCloseButtonClicked() {
  finish(Close);
}

// Ignores an address that is no number, an index past the end of the callbacks (there may be fewer
// of them than link texts) and a null entry.
void ZuMessageBox::onExtraLinkActivated(const QString& p_url) {
  if (!m_linkCallbacks)
    return;
  bool ok = false;
  const int index = p_url.toInt(&ok, 10);
  if (!ok || index < 0 || index >= static_cast<int>(m_linkCallbacks->size()))
    return;
  ZuMessageBoxExtraLinkCallback* callback = (*m_linkCallbacks)[static_cast<size_t>(index)];
  if (!callback)
    return;
  // The callback must not delete the box, which is still used on the next line.
  callback->onLinkActivated();
  setCursor(Qt::ArrowCursor);
}

// Writes at every change and not on closing, so the caller's variable holds the last state
// whichever button ends the box, Cancel included. Only a full check counts as true.
void ZuMessageBox::onExtraCheckBoxStateChanged(int p_state) {
  if (sender() == m_extraCheckBox && m_checkBoxResult)
    *m_checkBoxResult = p_state == Qt::Checked;
}
