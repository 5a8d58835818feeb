#pragma once

#include <QStackedWidget>

// A stacked widget that can take the size of its current page in either direction.
class ZuStackedWidget : public QStackedWidget {
  Q_OBJECT

 public:
  explicit ZuStackedWidget(QWidget* p_parent = nullptr);

  void setSizeToCurrent(bool p_horizontal, bool p_vertical);

 public slots:
  void onCurrentChanged(int p_currentIndex);

 private:
  bool m_sizeToCurrentHorizontally = false;
  bool m_sizeToCurrentVertically = false;
};
