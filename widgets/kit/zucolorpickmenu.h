#pragma once

#include <QColor>

#include "widgets/kit/zumenu.h"

class QAction;
class QPushButton;

// The kind of a pick of the colour pick menu.
enum ZuColorPickMenuPickType : int {
  ZuColorPickAutomatic = 0,
  ZuColorPickNone = 1,
  ZuColorPickColor = 2,
};

// How a command's colour is set: the bits also form the mask of possible kinds.
enum ZuPDFColorType : int {
  ZuPDFColorTypeNone = 1,
  ZuPDFColorTypeAutomatic = 2,
  ZuPDFColorTypeColor = 4,
};

// A drop-down with "Automatic" and "None" (each shown only when the owner allows it), the
// standard colours, the custom colours of the colour dialog and "More colors".
class ZuColorPickMenu : public ZuMenu {
  Q_OBJECT

 public:
  explicit ZuColorPickMenu(QWidget* p_parent = nullptr);

  void setAutomaticEnabled(bool p_on);
  void setNoneEnabled(bool p_on);
  void setAutomaticChecked(bool p_on);
  void setNoneChecked(bool p_on);
  bool isAutomaticChecked() const;
  bool isNoneChecked() const;

  QColor currentColor() const { return m_currentColor; }
  void setCurrentColor(const QColor& p_color) { m_currentColor = p_color; }

  QAction* automaticAction() const { return m_automaticAction; }
  QAction* noneAction() const { return m_noneAction; }
  QAction* moreColorsAction() const { return m_moreColorsAction; }
  // The buttons of the two grids, by row and column (made at the first call or opening).
  QPushButton* standardColorButton(int p_row, int p_column) const;
  QPushButton* customColorButton(int p_row, int p_column) const;

  // A pick as the command's colour type: automatic 2, none 1, a colour 4.
  static int toColorType(int p_pickType);

 signals:
  void sColorPicked(ZuColorPickMenuPickType p_pickType, QColor p_color);

 public slots:
  void onAutomaticActionTriggered();
  void onNoneActionTriggered();
  void onColorButtonClicked();
  void onMoreColorsActionTriggered();

 private:
  QPushButton* makeColorButton(const QColor& p_color, QWidget* p_parent);
  void buildGrids();

  QAction* m_automaticAction = nullptr;
  QAction* m_noneAction = nullptr;
  QColor m_currentColor = Qt::white;
  QAction* m_moreColorsAction = nullptr;
  QVector<QPushButton*> m_standardButtons;  // row + 6 x column
  QVector<QPushButton*> m_customButtons;    // row + 2 x column
  bool m_gridsBuilt = false;
};

Q_DECLARE_METATYPE(ZuColorPickMenuPickType)
