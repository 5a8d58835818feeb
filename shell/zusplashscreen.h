#pragma once

#include <QElapsedTimer>
#include <QSplashScreen>
#include <QWidget>

namespace Ui {
class ZuSplashWidget;
}

// The content of the splash screen: title, version, copyright and website over the splash
// image, and the current start-up message.
class ZuSplashWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ZuSplashWidget(QWidget* p_parent = nullptr);
  ~ZuSplashWidget() override;

  void applyLayout();
  void updateTexts();
  void setMessage(const QString& p_text);
  QString message() const;

 private:
  Ui::ZuSplashWidget* ui;
};

// The window shown from the program's start until the main window is up. Its content is made
// when it is first needed: a start that is over before the splash would show makes none.
class ZuSplashScreen : public QSplashScreen {
  Q_OBJECT

 public:
  ZuSplashScreen();
  ~ZuSplashScreen() override;

  // Shows the text as the start-up message and paints it at once.
  void showMessage(const QString& p_text);
  void updateTexts();
  // The splash comes only once the start has taken p_afterMs since the splash was made: at
  // the first message from then on (a quick start shows no splash at all).
  void showWhenSlow(int p_afterMs);
  // Whether the splash is to come at a message or has come.
  bool isWanted() const { return m_showAfterMs >= 0 || isVisible(); }
  ZuSplashWidget* splashWidget() const;

 protected:
  void showEvent(QShowEvent* p_event) override;

 protected:
  void mousePressEvent(QMouseEvent* p_event) override;
  void drawContents(QPainter* p_painter) override;

 private:
  void showIfSlow();

  mutable ZuSplashWidget* m_widget = nullptr;
  mutable QString m_message;
  QElapsedTimer m_clock;
  int m_showAfterMs = -1;
};
