/*
 * Holds a text in three parts and fits it to the current width at each paint. The setters only
 * store and call update(), so the shortening is worked out in paintEvent, which also refreshes the
 * shortened flag. Mouse events become signals and then go on to the parent.
 */
#include "widgets/kit/zuautotextshorteninglabel.h"

#include <QMouseEvent>
#include <QPainter>

#include "services/zukithooks.h"

ZuAutoTextShorteningLabel::ZuAutoTextShorteningLabel(QWidget* p_parent) : QWidget(p_parent) {}

ZuAutoTextShorteningLabel::ZuAutoTextShorteningLabel(const QString& p_text, QWidget* p_parent)
    : QWidget(p_parent), m_middle(p_text) {}

// Prefix and suffix stay, so after an earlier split the new text appears between them.
void ZuAutoTextShorteningLabel::setText(const QString& p_text) {
  m_middle = p_text;
  update();
}

// With "|" as separator, "a|b|c|d" gives prefix "a", middle "b" and suffix "c|d"; "a|b" gives
// prefix "a" and middle "b". The separators themselves are dropped.
void ZuAutoTextShorteningLabel::setSplitText(const QString& p_text, const QString& p_separator) {
  const int first = p_separator.isEmpty() ? -1 : p_text.indexOf(p_separator);
  if (first < 0) {
    m_prefix.clear();
    m_middle = p_text;
    m_suffix.clear();
  } else {
    m_prefix = p_text.left(first);
    const QString rest = p_text.mid(first + p_separator.size());
    const int second = rest.indexOf(p_separator);
    if (second < 0) {
      m_middle = rest;
      m_suffix.clear();
    } else {
      m_middle = rest.left(second);
      m_suffix = rest.mid(second + p_separator.size());
    }
  }
  update();
}

void ZuAutoTextShorteningLabel::setSuffixText(const QString& p_suffix) {
  m_suffix = p_suffix;
  update();
}

void ZuAutoTextShorteningLabel::setShorteningMode(int p_mode) {
  m_shorteningMode = p_mode;
  update();
}

void ZuAutoTextShorteningLabel::setAlignment(Qt::Alignment p_alignment) {
  m_alignment = p_alignment;
  update();
}

void ZuAutoTextShorteningLabel::mouseReleaseEvent(QMouseEvent* p_event) {
  QWidget::mouseReleaseEvent(p_event);
  if (p_event->button() == Qt::LeftButton)
    emit sClicked();
  // Parents see the click too.
  p_event->ignore();
}

// Qt sends a release before and after the double click, so sClicked comes on both sides of
// sDoubleClicked.
void ZuAutoTextShorteningLabel::mouseDoubleClickEvent(QMouseEvent* p_event) {
  QWidget::mouseDoubleClickEvent(p_event);
  if (p_event->button() == Qt::LeftButton)
    emit sDoubleClicked();
  p_event->ignore();
}

void ZuAutoTextShorteningLabel::paintEvent(QPaintEvent*) {
  // The call that updates m_shortened is skipped here, so the flag is reset by hand.
  if (m_middle.isEmpty() && m_prefix.isEmpty() && m_suffix.isEmpty()) {
    m_shortened = false;
    return;
  }
  QPainter painter(this);
  const QString shown = ZuKitHooks::shortenTextToWidth(width(), painter.font(), m_middle, m_prefix,
                                                       m_suffix, m_shorteningMode, &m_shortened);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect(), int(m_alignment), shown);
}
