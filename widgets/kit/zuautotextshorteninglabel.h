#pragma once

#include <QWidget>

// A one-line label that shortens its middle part to its width; the prefix and the suffix
// are always shown.
class ZuAutoTextShorteningLabel : public QWidget {
  Q_OBJECT

 public:
  explicit ZuAutoTextShorteningLabel(QWidget* p_parent = nullptr);
  ZuAutoTextShorteningLabel(const QString& p_text, QWidget* p_parent = nullptr);

  void setText(const QString& p_text);
  // Splits p_text at the first two separators into prefix, middle and suffix; without a
  // separator the whole text is the middle.
  void setSplitText(const QString& p_text, const QString& p_separator);
  void setSuffixText(const QString& p_suffix);
  void setShorteningMode(int p_mode);
  void setAlignment(Qt::Alignment p_alignment);

  QString text() const { return m_middle; }
  QString prefixText() const { return m_prefix; }
  QString suffixText() const { return m_suffix; }
  int shorteningMode() const { return m_shorteningMode; }
  Qt::Alignment alignment() const { return m_alignment; }
  // Whether the last painting had to shorten the text.
  bool isShortened() const { return m_shortened; }

 signals:
  void sClicked();
  void sDoubleClicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* p_event) override;
  void mouseDoubleClickEvent(QMouseEvent* p_event) override;
  void paintEvent(QPaintEvent* p_event) override;

 private:
  QString m_middle;
  QString m_prefix;
  QString m_suffix;
  int m_shorteningMode = 2;
  Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool m_shortened = false;
};
