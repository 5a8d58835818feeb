// The program's main window for the text box road tests: its text box tool drawn and typed
// with the mouse and the keyboard as a user does, and the outside readers of saved files.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftexteditinteractable.h"
#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"
#include "model/zupdfpageprivatedata.h"
#include "tests/interaction/roadprogram.h"
#include "view/zupdfdocumentcommands.h"

namespace roadtest {

class TextBoxProgram : public RoadProgram {
 public:
  ~TextBoxProgram() {
    m_window.reset();
    m_adapter.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  ZuPDFTextEditInteractable* box() const {
    return qobject_cast<ZuPDFTextEditInteractable*>(interaction()->current().data());
  }
  ZuPDFPagePrivateData::TextDocumentsItem* boxes() const {
    return ZuPDFTextEditInteractable::itemOf(view()->pdfDocument()->page(0, true).data());
  }

  void activateTool(int p_tool) {
    ZuActivateToolCommand::Arguments on(true);
    m_main->commandManager()->executeCommand(ZuCommandIds::activateTool(p_tool), &on);
    QCoreApplication::processEvents();
  }
  void mouse(QEvent::Type p_type,
             const QPoint& p_pos,
             Qt::MouseButton p_button,
             Qt::MouseButtons p_buttons) {
    QMouseEvent event(p_type, p_pos, single()->mapToGlobal(p_pos), p_button, p_buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(single(), &event);
  }
  void drag(const QPointF& p_from, const QPointF& p_to) {
    mouse(QEvent::MouseMove, at(p_from), Qt::NoButton, Qt::NoButton);
    QApplication::setActiveWindow(m_window.get());
    single()->setFocus(Qt::MouseFocusReason);
    mouse(QEvent::MouseButtonPress, at(p_from), Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 5; ++step)
      mouse(QEvent::MouseMove, at(p_from + (p_to - p_from) * step / 5.0), Qt::NoButton,
            Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at(p_to), Qt::LeftButton, Qt::NoButton);
    repaint();
  }
  void click(const QPointF& p) { drag(p, p); }
  void repaint() {
    single()->repaint();
    QCoreApplication::processEvents();
  }
  // Text as a keyboard (or an input method committing it) types it, one key event a character.
  void type(const QString& p_text) {
    for (const QChar c : p_text) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(single(), &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
      QCoreApplication::sendEvent(single(), &release);
    }
    repaint();
  }
  // Lets the editor's delayed change notification run (it records the undo step).
  void pause() { settle(650); }

 protected:
  TextBoxProgram() = default;
};

// The standard output of an outside program run with |p_arguments|; empty when it does not
// finish within a minute.
inline QString run(const QString& p_program, const QStringList& p_arguments) {
  QProcess process;
  process.start(p_program, p_arguments);
  if (!process.waitForFinished(60000))
    return QString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

// |p_text| without its blanks and line breaks.
inline QString squeezed(QString p_text) {
  return p_text.remove(QRegularExpression(QStringLiteral("\\s")));
}

}  // namespace roadtest
