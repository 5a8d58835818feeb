/*
 * Lays a titled message panel with scrollable text over a parent widget and remembers whether the
 * user wants to see it again. showMessage() asks the settings first, then builds, shows, places
 * and raises the panel; the constructor only sets the size, so code that constructs a panel
 * directly has to show and place it too. The settings key links the steps: it decides whether to
 * show, presets the check box and receives the choice when the close button is clicked. The stored
 * value means "show" and the check box means the opposite, so it is negated in both directions.
 */
#include "view/zupdfdocumentviewoverlaymessagewidget.h"

#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "services/zusettings.h"
#include "view/zupdfviewresources.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zuwidgetservices.h"

namespace {

// A value outside the enum falls back to the info sheet, so the path built from the suffix names
// one of three files.
QString styleSuffix(int p_style) {
  switch (p_style) {
    case ZuOverlayWarning:
      return QStringLiteral("_warn");
    case ZuOverlayError:
      return QStringLiteral("_err");
    default:
      return QStringLiteral("_info");
  }
}

// Changes a copy, so the family and other attributes of the label's font carry over.
QFont sizedFont(const QFont& p_font, int p_points, bool p_bold) {
  QFont font(p_font);
  font.setPointSize(p_points);
  font.setBold(p_bold);
  return font;
}

}  // namespace

// The caller still has to install the effect with setGraphicsEffect(); until then p_owner merely
// owns it.
QGraphicsDropShadowEffect* zuOverlayDropShadow(QWidget* p_owner) {
  auto* shadow = new QGraphicsDropShadowEffect(p_owner);
  shadow->setBlurRadius(6);
  shadow->setOffset(1, 1);
  shadow->setColor(QColor(0, 0, 0, 64));
  return shadow;
}

// The area's rule is limited to QScrollArea, while the content's has no selector and so also
// reaches its children, such as the message label.
void zuMakeScrollAreaTransparent(QScrollArea* p_area, QWidget* p_content) {
  p_area->setStyleSheet(QStringLiteral("QScrollArea {background-color:transparent; border:none;}"));
  p_content->setStyleSheet(QStringLiteral("background-color:transparent;"));
}

ZuPDFDocumentViewOverlayMessageWidget::ZuPDFDocumentViewOverlayMessageWidget(
    QWidget* p_parent,
    const QString& p_title,
    const QString& p_message,
    int p_style,
    const QString& p_settingsKey,
    const QSize& p_size,
    int p_anchor,
    int p_margin)
    : QWidget(p_parent),
      m_settingsKey(p_settingsKey),
      m_size(p_size),
      m_anchor(p_anchor),
      m_margin(p_margin) {
  ZuPDFViewResources::ensure();
  // Without this attribute a QWidget subclass does not paint the background its style sheet sets.
  setAttribute(Qt::WA_StyledBackground);
  // close() also deletes the panel, so a pointer obtained from showMessage() must not be used
  // after the user has closed it.
  setAttribute(Qt::WA_DeleteOnClose);
  resize(m_size);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(9, 9, 9, 9);
  layout->setSpacing(9);
  auto* titleRow = new QHBoxLayout;
  titleRow->setContentsMargins(0, 0, 0, 0);
  titleRow->setSpacing(9);
  m_titleLabel = new QLabel(this);
  m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
  m_titleLabel->setFont(sizedFont(m_titleLabel->font(), 10, true));
  titleRow->addWidget(m_titleLabel, 1);
  auto* closeButton = new QPushButton(this);
  closeButton->setObjectName(QStringLiteral("closeButton"));
  closeButton->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/titlebar/close.svg")));
  closeButton->setIconSize(QSize(16, 16));
  closeButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(closeButton, &QPushButton::clicked, this,
          &ZuPDFDocumentViewOverlayMessageWidget::onCloseButtonClicked);
  titleRow->addWidget(closeButton);
  layout->addLayout(titleRow);

  m_scrollArea = new QScrollArea(this);
  // The content follows the width of the viewport, which lets the label wrap its text there; a
  // long message then grows downwards and scrolls.
  m_scrollArea->setWidgetResizable(true);
  m_scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_scrollAreaContent = new QWidget(m_scrollArea);
  auto* contentLayout = new QVBoxLayout(m_scrollAreaContent);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  contentLayout->setSpacing(0);
  m_messageLabel = new QLabel(m_scrollAreaContent);
  m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
  m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_messageLabel->setWordWrap(true);
  m_messageLabel->setFont(sizedFont(m_messageLabel->font(), 9, false));
  contentLayout->addWidget(m_messageLabel);
  m_scrollArea->setWidget(m_scrollAreaContent);
  layout->addWidget(m_scrollArea, 1);

  m_doNotShowAgainCheckBox = new QCheckBox(tr("Do not show again"), this);
  m_doNotShowAgainCheckBox->setObjectName(QStringLiteral("doNotShowAgainCheckBox"));
  layout->addWidget(m_doNotShowAgainCheckBox);

  setStyleSheet(
      ZuWidgetServices::styleSheet(QStringLiteral(":style/msg_overlay/doc_view_msg_widget") +
                                   styleSuffix(p_style) + QStringLiteral(".qss")));
  // A widget's own style sheet takes precedence over those of its ancestors, so the scroll area
  // stays transparent whatever the panel's sheet sets for it.
  zuMakeScrollAreaTransparent(m_scrollArea, m_scrollAreaContent);
  setGraphicsEffect(zuOverlayDropShadow(this));

  m_messageLabel->setText(p_message);
  m_titleLabel->setText(p_title);

  ZuSettings* settings = ZuPDFViewServices::settings();
  // The switch is offered only for a key the settings already hold; onCloseButtonClicked() makes
  // the same test before it writes.
  if (m_settingsKey.isEmpty() || !settings->contains(m_settingsKey)) {
    m_doNotShowAgainCheckBox->hide();
  } else {
    m_doNotShowAgainCheckBox->show();
    // A stored true leaves the box unchecked. Through showMessage() that is the only case, as a
    // stored false stops the panel before it is built.
    m_doNotShowAgainCheckBox->setChecked(!settings->value(m_settingsKey).toBool());
  }
}

ZuPDFDocumentViewOverlayMessageWidget::~ZuPDFDocumentViewOverlayMessageWidget() = default;

bool ZuPDFDocumentViewOverlayMessageWidget::isAllowedToShow(const QString& p_settingsKey) {
  if (p_settingsKey.isEmpty())
    return true;
  ZuSettings* settings = ZuPDFViewServices::settings();
  // contains() comes first, so a key without an entry counts as "show", whatever value() would
  // return for it.
  return !settings->contains(p_settingsKey) || settings->value(p_settingsKey).toBool();
}

ZuPDFDocumentViewOverlayMessageWidget* ZuPDFDocumentViewOverlayMessageWidget::showMessage(
    QWidget* p_parent,
    const QString& p_title,
    const QString& p_message,
    int p_style,
    const QString& p_settingsKey) {
  // Callers have to expect null here: it means the message was suppressed, not that something
  // failed.
  if (!isAllowedToShow(p_settingsKey))
    return nullptr;
  auto* widget = new ZuPDFDocumentViewOverlayMessageWidget(p_parent, p_title, p_message, p_style,
                                                           p_settingsKey, QSize(350, 250),
                                                           ZuAnchorBottomLeft, 10);
  widget->show();
  widget->updatePosition();
  widget->raise();
  return widget;
}

bool ZuPDFDocumentViewOverlayMessageWidget::anchoredPosition(int p_anchor,
                                                             const QSize& p_parentSize,
                                                             const QSize& p_size,
                                                             int p_margin,
                                                             QPoint* p_topLeft) {
  const int W = p_parentSize.width(), H = p_parentSize.height();
  const int w = p_size.width(), h = p_size.height(), m = p_margin;
  // On false *p_topLeft is left unwritten.
  if (p_anchor < ZuAnchorTopLeft || p_anchor > ZuAnchorBottomRight)
    return false;
  // The anchors run down the columns, three to each, so the enum's numbers must keep that order.
  // Bottom centre is 5: 5 / 3 gives column 1 and 5 % 3 gives row 2.
  const int column = p_anchor / 3;  // 0 left, 1 centre, 2 right
  const int row = p_anchor % 3;     // 0 top, 1 middle, 2 bottom
  // The margin counts only at the edges, not when centring. A 350 x 250 panel at the bottom left
  // of a 1000 x 800 parent with margin 10 gets x = 10 and y = 800 - 10 - 250 = 540. Nothing is
  // clamped: in a parent 300 wide, a right anchor gives x = 300 - 10 - 350 = -60.
  const int x = column == 0 ? m : column == 1 ? (W - w) / 2 : W - m - w;
  const int y = row == 0 ? m : row == 1 ? (H - h) / 2 : H - m - h;
  *p_topLeft = QPoint(x, y);
  return true;
}

// Uses the parent's size at the moment of the call. The class does not watch the parent, so
// whoever resizes it has to call this again to keep the panel at its anchor.
void ZuPDFDocumentViewOverlayMessageWidget::updatePosition() {
  QWidget* parent = parentWidget();
  if (!parent)
    return;
  QPoint topLeft;
  if (!anchoredPosition(m_anchor, parent->size(), m_size, m_margin, &topLeft)) {
    setGeometry(QRect());
    return;
  }
  setGeometry(QRect(topLeft, m_size));
}

// The choice is stored only on this path; a plain close() from elsewhere discards it. A checked
// box stores false, which makes isAllowedToShow() refuse the next panel with this key.
void ZuPDFDocumentViewOverlayMessageWidget::onCloseButtonClicked() {
  ZuSettings* settings = ZuPDFViewServices::settings();
  if (!m_settingsKey.isEmpty() && settings->contains(m_settingsKey))
    settings->setValue(m_settingsKey, !m_doNotShowAgainCheckBox->isChecked());
  close();
}
