/*
 * Lets widget tests act on a title bar from code: mouse events are built and delivered directly,
 * pending deletions are carried out on request, and the child widgets of the form are fetched by
 * object name. The helpers keep no state of their own.
 */
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

// Sends a mouse event to p_target at a global position, as the window system would deliver it.
inline void sendMouse(QWidget* p_target,
                      QEvent::Type p_type,
                      const QPoint& p_global,
                      Qt::MouseButton p_button = Qt::LeftButton,
                      Qt::MouseButtons p_buttons = Qt::LeftButton) {
  // Delivery is synchronous, so the handlers have run when the call returns and the event can live
  // on the stack. The defaults describe a left press; for a release, pass Qt::NoButton as
  // p_buttons, since the button is no longer held.
  const QPointF local = p_target->mapFromGlobal(p_global);
  QMouseEvent event(p_type, local, local, QPointF(p_global), p_button, p_buttons, Qt::NoModifier);
  QApplication::sendEvent(p_target, &event);
}

inline void flushDeferredDeletes() {
  // processEvents alone can leave deleteLater objects alive, so their events are sent explicitly
  // first.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

#include <QPushButton>

#include "widgets/kit/zuautotextshorteninglabel.h"
#include "widgets/window/zucustomtitlebar.h"

// The widgets of a title bar's form, found by their object names.
struct TitlebarParts {
  // A pointer is null when no descendant has that name and type; the bar keeps ownership.
  explicit TitlebarParts(ZuCustomTitlebar* p_bar)
      : iconMenuButton(button(p_bar, "iconMenuButton")),
        customToolbar(p_bar->findChild<QWidget*>(QStringLiteral("customToolbar"))),
        titleLabel(p_bar->findChild<ZuAutoTextShorteningLabel*>(QStringLiteral("titleLabel"))),
        fullscreenRestoreButton(button(p_bar, "fullscreenRestoreButton")),
        fullscreenButton(button(p_bar, "fullscreenButton")),
        space(p_bar->findChild<QWidget*>(QStringLiteral("space"))),
        minimizeButton(button(p_bar, "minimizeButton")),
        maximizeRestoreButton(button(p_bar, "maximizeRestoreButton")),
        maximizeButton(button(p_bar, "maximizeButton")),
        closeButton(button(p_bar, "closeButton")) {}

  static QPushButton* button(ZuCustomTitlebar* p_bar, const char* p_name) {
    return p_bar->findChild<QPushButton*>(QString::fromLatin1(p_name));
  }

  QPushButton* iconMenuButton;
  QWidget* customToolbar;
  ZuAutoTextShorteningLabel* titleLabel;
  QPushButton* fullscreenRestoreButton;
  QPushButton* fullscreenButton;
  QWidget* space;
  QPushButton* minimizeButton;
  QPushButton* maximizeRestoreButton;
  QPushButton* maximizeButton;
  QPushButton* closeButton;
};
