#pragma once

#include <QWidget>

class QScrollArea;
class QScrollBar;
class QToolButton;

// A scroll area for tool bars (ribbon, side menu, tab bar) with arrow buttons at its ends
// instead of scroll bars.
class ZuToolbarScrollWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHorizontal = 1;
  static constexpr int kArrowSize = 15;
  static constexpr int kScrollStep = 40;

  // An orientation of 1 scrolls horizontally, any other value vertically. p_styleSuffix
  // selects the style sheet ":style/toolbarscrollarea<suffix>.qss".
  ZuToolbarScrollWidget(QWidget* p_parent,
                        int p_orientation,
                        QWidget* p_content,
                        bool p_contentResizable,
                        const QString& p_styleSuffix = QString());

  int orientation() const { return m_orientation; }
  QToolButton* backButton() const { return m_backButton; }
  QToolButton* forwardButton() const { return m_forwardButton; }
  QScrollArea* scrollArea() const { return m_scrollArea; }
  QScrollBar* scrollBar() const { return m_scrollBar; }

 signals:
  void sSizeChanged(QSize p_old, QSize p_new);

 protected:
  void resizeEvent(QResizeEvent* p_event) override;

 private:
  void scrollBy(int p_delta);
  void updateButtons();

  int m_orientation;
  QToolButton* m_backButton = nullptr;
  QToolButton* m_forwardButton = nullptr;
  QScrollArea* m_scrollArea = nullptr;
  QScrollBar* m_scrollBar = nullptr;
};
