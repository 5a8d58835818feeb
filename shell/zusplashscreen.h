#pragma once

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

// The window shown from the program's start until the main window is up.
class ZuSplashScreen : public QSplashScreen {
  Q_OBJECT

 public:
  ZuSplashScreen();
  ~ZuSplashScreen() override;

  // Shows the text as the start-up message and paints it at once.
  void showMessage(const QString& p_text);
  void updateTexts();
  ZuSplashWidget* splashWidget() const { return m_widget; }

 protected:
  void mousePressEvent(QMouseEvent* p_event) override;
  void drawContents(QPainter* p_painter) override;

 private:
  ZuSplashWidget* m_widget;
};
