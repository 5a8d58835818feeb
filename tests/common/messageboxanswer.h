// Answers a message box the code under test opens, as a user would.

#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <memory>

#include "widgets/kit/zumessagebox.h"

namespace boxtest {

// Answers the next message box that opens with p_button (a ZuMessageBox::Button flag, or 0 to
// close it); the box's text is stored in *p_text and *p_count counted up when given. Polls for
// up to five seconds.
inline void answerNextMessageBox(int p_button, QString* p_text = nullptr, int* p_count = nullptr) {
  auto* timer = new QTimer();
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, p_button, p_text, p_count]() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<ZuMessageBox*>(widget);
      if (!box || !box->isVisible())
        continue;
      timer->stop();
      timer->deleteLater();
      if (p_text)
        *p_text = box->textLabel()->text();
      if (p_count)
        ++*p_count;
      if (p_button == 0)
        box->close();
      else
        box->button(p_button)->click();
      return;
    }
    if (++*tries > 500) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "no message box opened";
    }
  });
  timer->start(10);
}

}  // namespace boxtest
