#pragma once

#include <QAction>

// The base of every command-bound action: a QAction with a rich tool tip and a flag that
// says whether the page view's context menu may list it.
class ZuAction : public QAction {
  Q_OBJECT

 public:
  ZuAction(const QIcon& p_icon, const QString& p_text, QObject* p_parent = nullptr);

  // Builds the tool tip from the title (the action's text when empty), the shortcut and the
  // what's-this text.
  void setRichToolTip(const QString& p_title = QString());

  bool isContextMenuAction() const { return m_contextMenu; }
  void setContextMenuAction(bool p_on) { m_contextMenu = p_on; }

 private:
  bool m_contextMenu = true;
};
