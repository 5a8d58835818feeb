#pragma once

#include <QMenu>

// A drop-down menu that places itself beside the tool button that opened it, opening
// leftwards or upwards where the screen ends. The base of all pick menus.
class ZuMenu : public QMenu {
  Q_OBJECT

 public:
  explicit ZuMenu(QWidget* p_parent = nullptr);

  // Where a menu of p_menuSize goes for a button at p_anchor (global coordinates) on a
  // screen area p_limit.
  static QRect placement(const QRect& p_anchor, const QRect& p_limit, const QSize& p_menuSize);

 protected:
  void showEvent(QShowEvent* p_event) override;

 private:
  void placeBesideButton();
};
