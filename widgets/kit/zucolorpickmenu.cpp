/*
 * Offers a colour choice as menu entries and as two grids of buttons, and reports each pick
 * through sColorPicked with its kind and a colour. The grids are built once, at the first opening
 * or the first request for one of their buttons. Each button carries its colour as a property,
 * which the shared click slot reads back. The check marks of the two checkable entries and
 * m_currentColor form the state; the pick slots update it before they emit, so a receiver that
 * asks the menu finds the new pick. The setters emit nothing.
 */
#include "widgets/kit/zucolorpickmenu.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {
constexpr int kStandardRows = 6;
constexpr int kCustomRows = 2;
constexpr int kColumns = 8;
}  // namespace

ZuColorPickMenu::ZuColorPickMenu(QWidget* p_parent) : ZuMenu(p_parent) {
  m_automaticAction = addAction(tr("Automatic"));
  m_automaticAction->setCheckable(true);
  // Hidden and disabled until the owner allows the entry; while it is hidden, setAutomaticChecked
  // does nothing and isAutomaticChecked gives false.
  m_automaticAction->setEnabled(false);
  m_automaticAction->setVisible(false);
  connect(m_automaticAction, &QAction::triggered, this,
          &ZuColorPickMenu::onAutomaticActionTriggered);
  m_noneAction = addAction(tr("None"));
  m_noneAction->setCheckable(true);
  m_noneAction->setEnabled(false);
  m_noneAction->setVisible(false);
  connect(m_noneAction, &QAction::triggered, this, &ZuColorPickMenu::onNoneActionTriggered);

  m_moreColorsAction = addAction(tr("More colors"));
  connect(m_moreColorsAction, &QAction::triggered, this,
          &ZuColorPickMenu::onMoreColorsActionTriggered);
  // The grids of colour buttons are made when the menu first opens: a window holds many of
  // these menus and most never open.
  connect(this, &QMenu::aboutToShow, this, &ZuColorPickMenu::buildGrids);
}

void ZuColorPickMenu::buildGrids() {
  if (m_gridsBuilt)
    return;
  // Set for good at the first run: another pass would insert a second panel and overwrite the
  // stored button pointers.
  m_gridsBuilt = true;
  auto* widgetAction = new QWidgetAction(this);
  auto* panel = new QWidget;
  auto* box = new QVBoxLayout(panel);
  box->setContentsMargins(4, 4, 4, 4);
  box->setSpacing(2);
  box->addWidget(new QLabel(tr("Standard colors") + QLatin1Char(':'), panel));
  auto* standardGrid = new QGridLayout;
  standardGrid->setContentsMargins(0, 0, 0, 0);
  standardGrid->setSpacing(2);
  // The colour dialog's standard and custom colours, read once.
  m_standardButtons.resize(kStandardRows * kColumns);
  for (int column = 0; column < kColumns; ++column) {
    for (int row = 0; row < kStandardRows; ++row) {
      // The index runs down the columns, in the order of the dialog's own grid: row 2 of column 3
      // is 2 + 6 * 3 = 20. standardColorButton computes the same index, so the two must change
      // together.
      const int index = row + kStandardRows * column;
      QPushButton* button = makeColorButton(QColorDialog::standardColor(index), panel);
      m_standardButtons[index] = button;
      standardGrid->addWidget(button, row, column);
    }
  }
  box->addLayout(standardGrid);
  box->addWidget(new QLabel(tr("Custom colors") + QLatin1Char(':'), panel));
  auto* customGrid = new QGridLayout;
  customGrid->setContentsMargins(4, 4, 4, 4);
  customGrid->setSpacing(2);
  m_customButtons.resize(kCustomRows * kColumns);
  for (int column = 0; column < kColumns; ++column) {
    for (int row = 0; row < kCustomRows; ++row) {
      // Same scheme with two rows to a column: row 1 of column 3 is 1 + 2 * 3 = 7.
      const int index = row + kCustomRows * column;
      QPushButton* button = makeColorButton(QColorDialog::customColor(index), panel);
      m_customButtons[index] = button;
      customGrid->addWidget(button, row, column);
    }
  }
  box->addLayout(customGrid);
  // The action takes ownership of the panel, and with it of the labels and buttons that are its
  // children.
  widgetAction->setDefaultWidget(panel);
  insertAction(m_moreColorsAction, widgetAction);
}

QPushButton* ZuColorPickMenu::makeColorButton(const QColor& p_color, QWidget* p_parent) {
  auto* button = new QPushButton(p_parent);
  button->setFixedSize(20, 20);
  button->setStyleSheet(
      QStringLiteral(".QPushButton { background-color: %1; border: 1px solid #808080;}\n"
                     "                                              "
                     ".QPushButton:hover { border: 1px solid black;}")
          .arg(p_color.name()));
  // The click slot takes the colour from this property, not from the style sheet; a button without
  // it would be ignored there.
  button->setProperty("color", p_color);
  connect(button, &QPushButton::clicked, this, &ZuColorPickMenu::onColorButtonClicked);
  return button;
}

// Builds the grids if the menu has not been open yet, hence the const_cast in a const getter. The
// row must lie in 0..5, since a larger one runs into the next column: row 6 of column 0 is index
// 6, the top of column 1. An index outside the list gives null.
QPushButton* ZuColorPickMenu::standardColorButton(int p_row, int p_column) const {
  const_cast<ZuColorPickMenu*>(this)->buildGrids();
  return m_standardButtons.value(p_row + kStandardRows * p_column);
}

QPushButton* ZuColorPickMenu::customColorButton(int p_row, int p_column) const {
  const_cast<ZuColorPickMenu*>(this)->buildGrids();
  return m_customButtons.value(p_row + kCustomRows * p_column);
}

// The two enums number their kinds differently, so a cast will not do: automatic is 0 as a pick
// but 2 as a type. Any value other than 0 and 1 counts as a colour and gives 4.
int ZuColorPickMenu::toColorType(int p_pickType) {
  if (p_pickType == ZuColorPickAutomatic)
    return ZuPDFColorTypeAutomatic;
  if (p_pickType == ZuColorPickNone)
    return ZuPDFColorTypeNone;
  return ZuPDFColorTypeColor;
}

// Hiding the entry leaves its check mark as it is; isAutomaticChecked tests the visibility too, so
// a mark left on a hidden entry does not count.
void ZuColorPickMenu::setAutomaticEnabled(bool p_on) {
  m_automaticAction->setEnabled(p_on);
  m_automaticAction->setVisible(p_on);
}

void ZuColorPickMenu::setNoneEnabled(bool p_on) {
  m_noneAction->setEnabled(p_on);
  m_noneAction->setVisible(p_on);
}

// Ignored while the entry is hidden, so setAutomaticEnabled(true) has to come first. Checking one
// entry unchecks the other; unchecking leaves the other alone.
void ZuColorPickMenu::setAutomaticChecked(bool p_on) {
  if (!m_automaticAction->isVisible())
    return;
  m_automaticAction->setChecked(p_on);
  if (p_on)
    m_noneAction->setChecked(false);
}

void ZuColorPickMenu::setNoneChecked(bool p_on) {
  if (!m_noneAction->isVisible())
    return;
  m_noneAction->setChecked(p_on);
  if (p_on)
    m_automaticAction->setChecked(false);
}

bool ZuColorPickMenu::isAutomaticChecked() const {
  return m_automaticAction->isVisible() && m_automaticAction->isChecked();
}

bool ZuColorPickMenu::isNoneChecked() const {
  return m_noneAction->isVisible() && m_noneAction->isChecked();
}

void ZuColorPickMenu::onAutomaticActionTriggered() {
  m_noneAction->setChecked(false);
  // Triggering a checkable action toggles it first, so a second click would have removed the mark;
  // setting it here keeps the entry checked.
  m_automaticAction->setChecked(true);
  // The colour sent along is the last one set or picked; the pick type tells that it is not the
  // choice itself.
  emit sColorPicked(ZuColorPickAutomatic, m_currentColor);
}

void ZuColorPickMenu::onNoneActionTriggered() {
  m_noneAction->setChecked(true);
  m_automaticAction->setChecked(false);
  emit sColorPicked(ZuColorPickNone, m_currentColor);
}

void ZuColorPickMenu::onColorButtonClicked() {
  // Works only as a slot called by a button's signal: called directly, sender() is null and
  // nothing happens.
  auto* button = qobject_cast<QPushButton*>(sender());
  if (!button)
    return;
  const QVariant property = button->property("color");
  if (!property.isValid())
    return;
  m_noneAction->setChecked(false);
  m_automaticAction->setChecked(false);
  m_currentColor = property.value<QColor>();
  emit sColorPicked(ZuColorPickColor, m_currentColor);
  // A click on a button inside a widget action does not close the menu by itself, as a click on a
  // plain entry does.
  close();
}

void ZuColorPickMenu::onMoreColorsActionTriggered() {
  QColorDialog dialog(m_currentColor, nullptr);
  dialog.setOption(QColorDialog::DontUseNativeDialog, true);
  // Cancelling leaves the check marks and the current colour untouched and emits nothing.
  if (dialog.exec() != QDialog::Accepted)
    return;
  m_noneAction->setChecked(false);
  m_automaticAction->setChecked(false);
  m_currentColor = dialog.currentColor();
  emit sColorPicked(ZuColorPickColor, m_currentColor);
}
