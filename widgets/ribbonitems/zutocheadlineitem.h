/*
 * Shows the level as a combo box entry and as a coloured swatch, with slots that carry the level
 * between box and command action and take the enabled state from the action.
 */
#pragma once

#include <QPixmap>
#include <QVariantHash>
#include <QWidget>

#include "widgets/ribbon/zuribbon.h"

class QComboBox;
class QLabel;
class ZuCommandManager;

// Chooses the headline level 1 to 6 for marking table-of-contents headlines (command 204600).
class ZuTOCHeadlineCustomRibbonItem : public QWidget, public ZuRibbonItem {
  Q_OBJECT

 public:
  ZuTOCHeadlineCustomRibbonItem(QWidget* p_parent, ZuCommandManager* p_rootManager);
  QWidget* widget() override { return this; }
  QComboBox* levelComboBox() const { return m_levelComboBox; }
  QLabel* swatchLabel() const { return m_swatchLabel; }
  // Gives an invalid colour outside 1 to 6.
  static QColor levelColor(int p_level);

 public slots:
  void onCommandActionCustomDataApplied(QVariantHash p_data);
  void onCommandActionChanged();
  void onHeadlineTagComboBoxCurrentIndexChanged(int p_index);

 private:
  void showSwatch(int p_level);

  QComboBox* m_levelComboBox = nullptr;
  QLabel* m_swatchLabel = nullptr;
  // Indexed by level minus 1 and filled once, in the constructor.
  QPixmap m_pixmaps[6];
};
