#pragma once

#include <QEventLoop>
#include <QKeySequence>
#include <QPointer>
#include <QString>

#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zucustomtitlebarwindow.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// What the message, choice and input boxes share.
namespace ZuMessageWindowHelpers {

// Title, a title bar with only the close button, not resizeable, application-modal; returns the
// layout of the default central widget (vertical, margins 0, spacing 10).
QVBoxLayout* setUpWindow(ZuCustomTitlebarWindow* p_window, const QString& p_title);
// The icon label (fixed size, 64 x 64 image), or null for icon 0.
QLabel* makeIconLabel(int p_icon, QWidget* p_parent);
// A horizontal row with the given margins and spacing, added to p_into.
QHBoxLayout* addRow(QVBoxLayout* p_into, int p_margins, int p_spacing);
QPushButton* makeButton(const QString& p_text, const QString& p_iconPath, QWidget* p_parent);
// Return triggers the button.
void makeDefaultButton(QPushButton* p_button);
// Escape triggers the button.
void makeEscapeButton(QPushButton* p_button);

// Runs a box: the nested-loop guard, the window made, shown and centred, a nested event loop
// until the window starts to close (p_copy takes the answer then), deleteLater, guard released.
template <typename Result, typename Make, typename Copy>
Result run(Make p_make, Result p_result, Copy p_copy) {
  std::shared_ptr<void> guard = ZuWidgetServices::makeNestedLoopGuard();
  QPointer<ZuCustomTitlebarWindow> window = p_make();
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
  QEventLoop loop;
  QObject::connect(window, &ZuResizeableTitlebarlessWindow::sClosing, &loop,
                   [&](bool&) {
                     p_copy(window.data(), p_result);
                     loop.quit();
                   });
  QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  loop.exec();
  if (window)
    window->deleteLater();
  return p_result;
}

}  // namespace ZuMessageWindowHelpers
