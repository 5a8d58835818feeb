// Records the texts of the windows made while it lives (their titles and the texts of their
// labels when they first show), for the tests of progress windows that open and close inside
// one synchronous call.

#pragma once

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace progresstest {

class TitleRecorder : public QObject {
 public:
  TitleRecorder() { qApp->installEventFilter(this); }
  ~TitleRecorder() override { qApp->removeEventFilter(this); }
  QStringList titles;

 private:
  void note(const QString& p_text) {
    if (!p_text.isEmpty() && !titles.contains(p_text))
      titles << p_text;
  }

 protected:
  bool eventFilter(QObject* p_watched, QEvent* p_event) override {
    auto* widget = qobject_cast<QWidget*>(p_watched);
    if (!widget || !widget->isWindow())
      return false;
    if (p_event->type() == QEvent::WindowTitleChange) {
      note(widget->windowTitle());
    } else if (p_event->type() == QEvent::Show) {
      for (QLabel* label : widget->findChildren<QLabel*>())
        note(label->text());
    }
    return false;
  }
};

}  // namespace progresstest
