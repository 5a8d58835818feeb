#pragma once

#include <QEventLoop>
#include <QKeySequence>
#include <QPointer>
#include <QString>

#include <memory>
#include <utility>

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

// The "OK" button (default, Return) and the "Cancel" button (Escape), added to p_row.
QPushButton* addOkButton(QHBoxLayout* p_row, QWidget* p_parent);
QPushButton* addCancelButton(QHBoxLayout* p_row, QWidget* p_parent);

// Runs a box of type T: the nested-loop guard, the window made, shown and centred, a nested
// event loop until the window starts to close (its answer() is taken then), deleteLater, the
// guard released. Before the window closes the answer is the answer type's default.
template <typename T, typename Make>
auto run(Make p_make, const char* p_file = __builtin_FILE(), int p_line = __builtin_LINE())
    -> decltype(std::declval<T>().answer()) {
  decltype(std::declval<T>().answer()) result{};
  std::shared_ptr<void> guard = ZuWidgetServices::makeNestedLoopGuard(p_file, p_line);
  QPointer<T> window = p_make();
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
  QEventLoop loop;
  QObject::connect(window, &ZuResizeableTitlebarlessWindow::sClosing, &loop, [&](bool&) {
    result = window->answer();
    loop.quit();
  });
  QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  loop.exec();
  if (window)
    window->deleteLater();
  return result;
}

}  // namespace ZuMessageWindowHelpers
