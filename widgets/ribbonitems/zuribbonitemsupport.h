#pragma once

#include <QKeySequence>
#include <QString>
#include <QVariantHash>

class QAction;
class QMenu;
class QToolButton;
class QWidget;
class ZuCommandAction;
class ZuCommandManager;

class QComboBox;

// An editable combo box whose typed text equals a list entry finishes editing and changes its
// index at once; the guard lets the same text go to the command only once. The guard forgets
// the text when the user edits it or new command data is shown.
class ZuComboSendGuard {
 public:
  void watch(QComboBox* p_box);
  // True when p_text was not just sent; it then counts as sent.
  bool take(const QString& p_text);
  void forget() { m_sent = QString(); }
  // Shows the command's value p_text in the box: it counts as sent (the command holds it),
  // and the box's current entry follows it without a signal, so that Qt's own matching of
  // the text at the end of an edit changes no index and sends nothing again.
  void show(QComboBox* p_box, const QString& p_text);

 private:
  QString m_sent;
};

// What every command-bound ribbon item does with its command actions.
namespace ZuRibbonItemSupport {

// The first command action among the descendants of p_widget, or null.
ZuCommandAction* findCommandAction(const QWidget* p_widget);

// A command action of the root manager (none without a manager): what's-this set, then the
// rich tool tip with an empty title.
ZuCommandAction* createAction(ZuCommandManager* p_rootManager,
                              int p_id,
                              const QString& p_iconPath,
                              const QString& p_text,
                              const QString& p_whatsThis,
                              bool p_checkable = false);

// Gives the action its pick menu and makes it the button's default action, opened at once,
// with the button as its parent.
void attachMenuAction(QToolButton* p_button, ZuCommandAction* p_action, QMenu* p_menu);

// The shortcut with the application-wide context and the application-shortcut flag.
void setApplicationShortcut(ZuCommandAction* p_action, const QKeySequence& p_shortcut);

// An auto-raised, icon-only 28 x 28 tool button with a 24 x 24 icon running p_action, which
// becomes the button's child.
QToolButton* makeActionButton(QWidget* p_parent, ZuCommandAction* p_action);

// Replaces the action's data by p_data (or sets one key) and triggers it.
void triggerWithData(ZuCommandAction* p_action, const QVariantHash& p_data);
void triggerWithValue(ZuCommandAction* p_action, const QString& p_key, const QVariant& p_value);

// Reads a key of pushed command data only when it is present, valid and of exactly type T.
template <typename T>
bool read(const QVariantHash& p_data, const QString& p_key, T* p_value) {
  const auto it = p_data.constFind(p_key);
  if (it == p_data.constEnd() || !it->isValid() || it->userType() != qMetaTypeId<T>())
    return false;
  *p_value = it->value<T>();
  return true;
}

}  // namespace ZuRibbonItemSupport
