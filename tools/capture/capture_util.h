#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QTextStream>
#include <QWidget>

// Lets the event loop run for p_ms milliseconds.
inline void settle(int p_ms) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < p_ms)
    QTest::qWait(20);
}

// Shows the window in front, waits until it is painted and takes it from the screen (from the
// widget itself when the screen can't give it); saves the picture to p_path.
inline QImage captureWindow(QWidget* p_window, const QString& p_path, QTextStream& p_out) {
  p_window->show();
  p_window->raise();
  if (!QTest::qWaitForWindowExposed(p_window))
    p_out << p_path << ": window not exposed\n";
  QTest::qWait(300);
  QScreen* screen = p_window->screen();
  QImage image =
      screen->grabWindow(0, p_window->x(), p_window->y(), p_window->width(), p_window->height())
          .toImage();
  if (image.isNull() || image.size() != p_window->size())
    image = p_window->grab().toImage();
  image.save(p_path);
  return image;
}
