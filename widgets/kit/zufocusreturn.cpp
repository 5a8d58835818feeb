#include "widgets/kit/zufocusreturn.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

ZuFocusReturn::ZuFocusReturn(QWidget* p_owner) : QObject(p_owner), m_owner(p_owner) {
  // A click on the owner may first hand the focus to a widget around it (a scroll area of the
  // ribbon takes it for a button that takes none itself): that is no place to go back to.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* p_old, QWidget* p_now) {
    if (p_old && p_now && onTheWay(p_now) && !onTheWay(p_old))
      m_before = p_old;
  });
}

bool ZuFocusReturn::onTheWay(const QWidget* p_widget) const {
  for (const QWidget* widget = p_widget; widget; widget = widget->parentWidget())
    if (widget == m_owner)
      return true;
  return p_widget && p_widget->isAncestorOf(m_owner);
}

void ZuFocusReturn::remember(QWidget* p_before) {
  if (p_before && !onTheWay(p_before))
    m_before = p_before;
}

void ZuFocusReturn::giveBack() {
  QTimer::singleShot(0, this, [this]() { giveBackOnceClosed(0); });
}

void ZuFocusReturn::giveBackOnceClosed(int p_tries) {
  // A pop-up still open (a list that shows its pick before it closes) hands the focus back to
  // the owner as it closes: the keyboard goes on once it has.
  if (QApplication::activePopupWidget() && p_tries < 50) {
    QTimer::singleShot(20, this, [this, p_tries]() { giveBackOnceClosed(p_tries + 1); });
    return;
  }
  if (m_before && m_before->isVisible() && m_before->isEnabled())
    m_before->setFocus(Qt::PopupFocusReason);
}

ZuFocusReturn* ZuFocusReturn::returnAfterValue(QComboBox* p_box) {
  auto* way = new ZuFocusReturn(p_box);
  // Connected after the box's own handlers, so that the value is set first.
  if (QLineEdit* edit = p_box->lineEdit())
    connect(edit, &QLineEdit::returnPressed, way, &ZuFocusReturn::giveBack);
  connect(p_box, QOverload<int>::of(&QComboBox::activated), way, &ZuFocusReturn::giveBack);
  return way;
}
