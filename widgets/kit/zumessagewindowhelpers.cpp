#include "widgets/kit/zumessagewindowhelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zucustomtitlebar.h"

namespace ZuMessageWindowHelpers {

QVBoxLayout* setUpWindow(ZuCustomTitlebarWindow* p_window, const QString& p_title) {
  p_window->setWindowTitle(p_title);
  ZuCustomTitlebar* titlebar = p_window->titlebar();
  titlebar->setMaximizeButtonVisible(false);
  titlebar->setMinimizeButtonVisible(false);
  titlebar->setFullscreenButtonVisible(false);
  titlebar->setIconMenuButtonVisible(false);
  p_window->setResizeable(false);
  p_window->setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(p_window->centralWidget());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  return layout;
}

QLabel* makeIconLabel(int p_icon, QWidget* p_parent) {
  if (p_icon == 0)
    return nullptr;
  auto* label = new QLabel(p_parent);
  label->setObjectName(QStringLiteral("iconLabel"));
  label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  static const char* const paths[] = {":img/messagebox/info.svg", ":img/messagebox/question.svg",
                                      ":img/messagebox/warning.svg", ":img/messagebox/error.svg"};
  if (p_icon >= 1 && p_icon <= 4)
    label->setPixmap(
        ZuWidgetServices::loadIcon(QString::fromLatin1(paths[p_icon - 1])).pixmap(64, 64));
  return label;
}

QHBoxLayout* addRow(QVBoxLayout* p_into, int p_margins, int p_spacing) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(p_margins, p_margins, p_margins, p_margins);
  row->setSpacing(p_spacing);
  p_into->addLayout(row);
  return row;
}

QPushButton* makeButton(const QString& p_text, const QString& p_iconPath, QWidget* p_parent) {
  auto* button = new QPushButton(ZuWidgetServices::loadIcon(p_iconPath), p_text, p_parent);
  button->setIconSize(QSize(24, 24));
  return button;
}

void makeDefaultButton(QPushButton* p_button) {
  p_button->setDefault(true);
  p_button->setShortcut(QKeySequence(QStringLiteral("Return")));
}

void makeEscapeButton(QPushButton* p_button) {
  p_button->setShortcut(QKeySequence(QKeySequence::Cancel));
}

QPushButton* addOkButton(QHBoxLayout* p_row, QWidget* p_parent) {
  QPushButton* button = makeButton(ZuMessageBox::buttonText(ZuMessageBox::Ok),
                                   ZuMessageBox::buttonIconPath(ZuMessageBox::Ok), p_parent);
  button->setObjectName(QStringLiteral("okButton"));
  makeDefaultButton(button);
  p_row->addWidget(button);
  return button;
}

QPushButton* addCancelButton(QHBoxLayout* p_row, QWidget* p_parent) {
  QPushButton* button = makeButton(ZuMessageBox::buttonText(ZuMessageBox::Cancel),
                                   ZuMessageBox::buttonIconPath(ZuMessageBox::Cancel), p_parent);
  button->setObjectName(QStringLiteral("cancelButton"));
  makeEscapeButton(button);
  p_row->addWidget(button);
  return button;
}

}  // namespace ZuMessageWindowHelpers
