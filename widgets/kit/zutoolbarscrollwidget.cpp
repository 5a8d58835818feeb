/*
 * Wraps content in a scroll area whose scroll bars are never shown and puts an arrow button at
 * either end. The hidden scroll bar of the chosen direction holds the scroll state: the arrows
 * change its value, and its range and value signals lead back to updateButtons, which places,
 * shows or hides the arrows. A resize runs the same update.
 */
#include "widgets/kit/zutoolbarscrollwidget.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "services/zukithooks.h"

ZuToolbarScrollWidget::ZuToolbarScrollWidget(QWidget* p_parent,
                                             int p_orientation,
                                             QWidget* p_content,
                                             bool p_contentResizable,
                                             const QString& p_styleSuffix)
    : QWidget(p_parent), m_orientation(p_orientation) {
  const bool horizontal = m_orientation == kHorizontal;
  auto* layout =
      new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  m_scrollArea = new QScrollArea(this);
  m_scrollArea->setStyleSheet(
      ZuKitHooks::styleSheet(QStringLiteral(":style/toolbarscrollarea%1.qss").arg(p_styleSuffix)));
  auto* areaLayout = new QVBoxLayout(m_scrollArea);
  areaLayout->setContentsMargins(0, 0, 0, 0);
  areaLayout->setSpacing(0);
  m_scrollArea->setWidgetResizable(p_contentResizable);
  // The policies only hide the bars; their range and value still work, and scrolling relies on
  // them.
  m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_scrollBar =
      horizontal ? m_scrollArea->horizontalScrollBar() : m_scrollArea->verticalScrollBar();
  // The scroll area takes ownership of the content.
  if (p_content)
    m_scrollArea->setWidget(p_content);
  layout->addWidget(m_scrollArea);

  // The arrows float over the ends of the scroll area, outside the layout.
  m_backButton = new QToolButton(this);
  m_forwardButton = new QToolButton(this);
  m_backButton->setArrowType(horizontal ? Qt::LeftArrow : Qt::UpArrow);
  m_forwardButton->setArrowType(horizontal ? Qt::RightArrow : Qt::DownArrow);
  for (QToolButton* button : {m_backButton, m_forwardButton}) {
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    button->setAutoRepeat(false);
  }
  connect(m_backButton, &QToolButton::clicked, this, [this] { scrollBy(-kScrollStep); });
  connect(m_forwardButton, &QToolButton::clicked, this, [this] { scrollBy(kScrollStep); });
  // The range changes when the content or the viewport is resized, the value also when something
  // other than the arrows scrolls; either can change which arrows are needed.
  connect(m_scrollBar, &QScrollBar::rangeChanged, this, &ZuToolbarScrollWidget::updateButtons);
  connect(m_scrollBar, &QScrollBar::valueChanged, this, &ZuToolbarScrollWidget::updateButtons);

  updateButtons();
}

// Stops at the ends: at value 80 of a maximum of 100, a step of 40 gives 100.
void ZuToolbarScrollWidget::scrollBy(int p_delta) {
  m_scrollBar->setValue(
      qBound(m_scrollBar->minimum(), m_scrollBar->value() + p_delta, m_scrollBar->maximum()));
}

void ZuToolbarScrollWidget::updateButtons() {
  if (m_orientation == kHorizontal) {
    // Both arrows reach one pixel past the edge. At a width of 200 the forward arrow starts at 186
    // and is 15 wide.
    m_backButton->setGeometry(-1, 0, kArrowSize, height());
    m_forwardButton->setGeometry(width() - kArrowSize + 1, 0, kArrowSize, height());
  } else {
    m_backButton->setGeometry(0, -1, width(), kArrowSize);
    m_forwardButton->setGeometry(0, height() - kArrowSize + 1, width(), kArrowSize);
  }
  // An empty range means the whole content fits, so neither arrow is needed.
  if (m_scrollBar->minimum() == m_scrollBar->maximum()) {
    m_backButton->hide();
    m_forwardButton->hide();
    return;
  }
  m_backButton->setVisible(m_scrollBar->value() > m_scrollBar->minimum());
  m_forwardButton->setVisible(m_scrollBar->value() < m_scrollBar->maximum());
  // The arrows overlap the scroll area, their sibling, and must lie above it to be seen and
  // clicked.
  m_backButton->raise();
  m_forwardButton->raise();
}

void ZuToolbarScrollWidget::resizeEvent(QResizeEvent* p_event) {
  QWidget::resizeEvent(p_event);
  emit sSizeChanged(p_event->oldSize(), p_event->size());
  // Needed even when the scroll range stays the same, since the arrows are not in the layout and
  // would keep their old geometry.
  updateButtons();
}
