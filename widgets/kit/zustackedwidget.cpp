/*
 * Rewrites the size policies of the pages at each page change, so that the current page alone
 * decides the size in the chosen directions.
 */
#include "widgets/kit/zustackedwidget.h"

ZuStackedWidget::ZuStackedWidget(QWidget* p_parent) : QStackedWidget(p_parent) {
  connect(this, &QStackedWidget::currentChanged, this, &ZuStackedWidget::onCurrentChanged);
}

void ZuStackedWidget::setSizeToCurrent(bool p_horizontal, bool p_vertical) {
  m_sizeToCurrentHorizontally = p_horizontal;
  m_sizeToCurrentVertically = p_vertical;
  // Applies the new flags at once, without waiting for a page change.
  onCurrentChanged(currentIndex());
}

void ZuStackedWidget::onCurrentChanged(int p_currentIndex) {
  if (!m_sizeToCurrentHorizontally && !m_sizeToCurrentVertically)
    return;
  // Hidden pages stop counting in the sized directions.
  const QSizePolicy::Policy hidden[2] = {
      m_sizeToCurrentHorizontally ? QSizePolicy::Ignored : QSizePolicy::Preferred,
      m_sizeToCurrentVertically ? QSizePolicy::Ignored : QSizePolicy::Preferred};
  // This replaces whatever policy a page had set for itself.
  for (int i = 0; i < count(); ++i) {
    QWidget* page = widget(i);
    if (i == p_currentIndex)
      page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    else
      page->setSizePolicy(hidden[0], hidden[1]);
  }
  // The first call resizes this widget, the second makes a surrounding layout ask for the size
  // again.
  adjustSize();
  updateGeometry();
}
