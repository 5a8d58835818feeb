#pragma once

#include <QMenu>
#include <QVector>

// The window menu of a frameless window: the items Restore, Move, Size, Minimize, Maximize and
// Close with their enabled states and one default item. A chosen item is reported as a system
// command by `sSystemCommand`; the window handles it like the system's own command.
class ZuSystemMenu : public QMenu {
  Q_OBJECT

 public:
  enum Command {
    Size = 0xF000,
    Move = 0xF010,
    Minimize = 0xF020,
    Maximize = 0xF030,
    Close = 0xF060,
    Restore = 0xF120,
  };
  Q_ENUM(Command)

  explicit ZuSystemMenu(QWidget* p_parent = nullptr);

  static QVector<int> commands();

  QAction* item(int p_command) const;
  void setItemEnabled(int p_command, bool p_enabled);
  bool isItemEnabled(int p_command) const;
  // The default item is drawn bold; 0 means none.
  void setDefaultItem(int p_command);
  int defaultItem() const;

 signals:
  void sSystemCommand(int p_command);

 protected:
  void changeEvent(QEvent* p_event) override;

 private:
  void retranslate();
};
