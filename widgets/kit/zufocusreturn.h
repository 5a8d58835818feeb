#pragma once

#include <QObject>
#include <QPointer>

class QComboBox;
class QWidget;

// The keyboard's way back from a formatting widget (a size box, a family chooser, a width
// field) to the text or field it formats: the widget that had the focus before the owner, or
// anything belonging to it, took it gets it again once the owner's value is set.
class ZuFocusReturn : public QObject {
  Q_OBJECT

 public:
  explicit ZuFocusReturn(QWidget* p_owner);

  // Gives the keyboard back, after the events in hand (a closing pop-up hands the focus on as
  // it goes); nothing when the widget is gone, hidden or disabled.
  void giveBack();
  // The widget to go back to, when the owner takes the keyboard in its own way (a pop-up
  // shown); one on the owner's way is none.
  void remember(QWidget* p_before);
  // The owner with its pop-ups (windows of their own below it), and what holds it.
  bool onTheWay(const QWidget* p_widget) const;

  // An editable combo box gives the keyboard back when Return takes its typed value or a value
  // is picked from its list.
  static ZuFocusReturn* returnAfterValue(QComboBox* p_box);

 private:
  void giveBackOnceClosed(int p_tries);

  QWidget* m_owner;
  QPointer<QWidget> m_before;
};
