// Answers the modal boxes of a command run, for the command tests.

#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessagechoicebox.h"
#include "widgets/kit/zumessageinputbox.h"

namespace apptest {

// Answers the modal boxes that open, one step per box, in order: each step gets the box and
// the text it shows and closes it. Checks at the end that every step ran.
class BoxScript {
 public:
  using Step = std::function<void(QWidget* p_box, const QString& p_text)>;

  explicit BoxScript(QList<Step> p_steps) : m_steps(std::move(p_steps)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this]() { poll(); });
    m_timer.start(10);
  }
  ~BoxScript() { EXPECT_EQ(m_done, m_steps.size()) << "boxes answered"; }
  int answered() const { return m_done; }
  QStringList texts;
  QStringList titles;

 private:
  void poll() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (!widget->isVisible() ||
          !(qobject_cast<ZuMessageBox*>(widget) || qobject_cast<ZuMessageInputBox*>(widget) ||
            qobject_cast<ZuMessageChoiceBox*>(widget))) {
        continue;
      }
      if (m_handled.contains(widget))
        continue;
      m_handled.append(widget);
      QString text;
      for (QLabel* label : widget->findChildren<QLabel*>())
        text += label->text() + QLatin1Char('\n');
      texts << text;
      titles << widget->windowTitle();
      if (m_done >= m_steps.size()) {
        ADD_FAILURE() << "a box more than expected: " << text.toStdString();
        widget->close();
        return;
      }
      m_steps[m_done++](widget, text);
      return;
    }
  }

  QList<Step> m_steps;
  int m_done = 0;
  QList<QPointer<QWidget>> m_handled;
  QTimer m_timer;
};

// Answers every message box that opens while it lives, in whatever order they come: with
// |p_button|, or by default with Yes where the box has it and OK where not; a box without the
// button is closed. Keeps the texts the boxes showed.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(int p_button = -1) : m_button(p_button) {
    QObject::connect(&m_timer, &QTimer::timeout, [this]() { poll(); });
    m_timer.start(10);
  }
  int questions() const { return m_answered.size(); }
  // How many of the boxes' texts hold |p_part|.
  int count(const QString& p_part) const {
    int n = 0;
    for (const QString& text : texts)
      n += text.contains(p_part);
    return n;
  }
  QStringList texts;

 private:
  void poll() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<ZuMessageBox*>(widget);
      if (!box || !box->isVisible() || m_answered.contains(box))
        continue;
      m_answered << box;
      texts << box->textLabel()->text();
      QPushButton* button = m_button >= 0 ? box->button(m_button) : box->button(ZuMessageBox::Yes);
      if (!button && m_button < 0)
        button = box->button(ZuMessageBox::Ok);
      if (button)
        button->click();
      else
        box->close();
    }
  }

  int m_button;
  QList<QPointer<ZuMessageBox>> m_answered;
  QTimer m_timer;
};

inline BoxScript::Step clickOk() {
  return [](QWidget* p_box, const QString&) {
    if (auto* box = qobject_cast<ZuMessageBox*>(p_box))
      box->button(ZuMessageBox::Ok)->click();
    else if (auto* choice = qobject_cast<ZuMessageChoiceBox*>(p_box))
      choice->okButton()->click();
    else
      ADD_FAILURE() << "not an OK box";
  };
}

inline BoxScript::Step enterPassword(const QString& p_password) {
  return [p_password](QWidget* p_box, const QString&) {
    auto* box = qobject_cast<ZuMessageInputBox*>(p_box);
    ASSERT_NE(box, nullptr);
    box->lineEdit()->setText(p_password);
    box->okButton()->click();
  };
}

inline BoxScript::Step cancelInput() {
  return [](QWidget* p_box, const QString&) {
    auto* box = qobject_cast<ZuMessageInputBox*>(p_box);
    ASSERT_NE(box, nullptr);
    box->cancelButton()->click();
  };
}

}  // namespace apptest
