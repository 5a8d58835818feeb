#include "widgets/kit/zuautotextshorteninglabel.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/kit/zuwidgetservices.h"

ZuAutoTextShorteningLabel::ZuAutoTextShorteningLabel(QWidget* p_parent) : QWidget(p_parent) {}

ZuAutoTextShorteningLabel::ZuAutoTextShorteningLabel(const QString& p_text, QWidget* p_parent)
    : QWidget(p_parent), m_text(p_text) {}

void ZuAutoTextShorteningLabel::setText(const QString& p_text) {
  m_text = p_text;
  update();
}

void ZuAutoTextShorteningLabel::setSplitText(const QString& p_text, const QString& p_separator) {
  const int first = p_separator.isEmpty() ? -1 : p_text.indexOf(p_separator);
  if (first < 0) {
    m_prefix.clear();
    m_suffix.clear();
    m_text = p_text;
  } else {
    m_prefix = p_text.left(first);
    const QString rest = p_text.mid(first + p_separator.size());
    const int second = rest.indexOf(p_separator);
    if (second < 0) {
      m_text = rest;
      m_suffix.clear();
    } else {
      m_text = rest.left(second);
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
  m_mode = p_mode;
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
  p_event->ignore();
}

void ZuAutoTextShorteningLabel::mouseDoubleClickEvent(QMouseEvent* p_event) {
  QWidget::mouseDoubleClickEvent(p_event);
  if (p_event->button() == Qt::LeftButton)
    emit sDoubleClicked();
  p_event->ignore();
}

void ZuAutoTextShorteningLabel::paintEvent(QPaintEvent*) {
  if (m_text.isEmpty() && m_prefix.isEmpty() && m_suffix.isEmpty()) {
    m_shortened = false;
    return;
  }
  QPainter painter(this);
  const QString shown = ZuWidgetServices::shortenTextToWidth(
      width(), painter.font(), m_text, m_prefix, m_suffix, m_mode, &m_shortened);
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(rect(), static_cast<int>(m_alignment), shown);
}
