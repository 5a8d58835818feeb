#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QWidget>

class QAbstractButton;
class QAction;
class QPushButton;
class QStatusBar;
class ZuMenu;
class ZuPDFImageEditorGraphicsScene;
class ZuPDFImageEditorGraphicsView;
class ZuPDFImageEditorViewScaleCustomRibbonItem;
class ZuRibbonMenu;
class ZuRibbonToolButton;

// The image editor: moves and zooms, cuts out a rectangle, changes the colour mode, adjusts
// brightness and contrast or hue, saturation and lightness with a live preview and inverts
// the colours of one image. Modal; returns the edited image or nothing.
class ZuPDFImageEditor : public QWidget {
  Q_OBJECT

 public:
  enum Tool { HandTool = 0, CutoutTool = 1, BrightnessContrastTool = 2, HueSaturationTool = 3 };

  // The edited image when the user applied the changes, else a null image.
  static QImage execDialog(QWidget* p_parent, const QImage& p_image);

  ZuPDFImageEditor(QWidget* p_parent, const QImage& p_image);

  // Answers the window's close request (see the class comment of the closing rules).
  void onWindowClosing(bool& p_preventClose);
  bool isAccepted() const { return m_accepted; }
  bool isModified() const { return m_modified; }
  int tool() const { return m_tool; }
  QImage workingImage() const;
  ZuPDFImageEditorGraphicsScene* scene() const { return m_scene; }
  ZuPDFImageEditorGraphicsView* view() const { return m_view; }
  ZuPDFImageEditorViewScaleCustomRibbonItem* scaleItem() const { return m_scaleItem; }
  QStatusBar* statusBar() const { return m_statusBar; }
  QWidget* sidemenu() const { return m_sidemenu; }
  QWidget* toolPanel(int p_tool) const;
  QPushButton* sidemenuOkButton() const { return m_sidemenuOkButton; }
  QPushButton* sidemenuCancelButton() const { return m_sidemenuCancelButton; }
  QList<QAbstractButton*> toolButtons() const { return m_toolButtons; }
  ZuRibbonToolButton* invertButton() const { return m_invertButton; }
  ZuRibbonToolButton* applyButton() const { return m_applyButton; }
  ZuRibbonToolButton* discardButton() const { return m_discardButton; }
  ZuMenu* colorModeMenu() const { return m_colorModeMenu; }

 public slots:
  void onFirstShown();
  void onColorModeMenuAboutToShow();
  void onColorModeMenuActionTriggered(QAction* p_action);
  void onImageGraphicsViewScaleChanged();
  void onImageGraphicsViewCutoutRectChanged(QRect p_cutoutRect);
  void onImageGraphicsViewCurrentSceneCursorPosChanged(bool p_valid, QPointF p_pos);
  void onToolButtonClicked(bool p_checked);
  void onToolSidemenuOkButtonClicked();
  void onToolSidemenuCancelButtonClicked();
  void onToolSidemenuCutoutSpinBoxValueChanged(int p_value);
  void onToolSidemenuFilterSliderOrSpinBoxValueChanged(int p_value);
  void onToolSidemenuFilterRevertValueButtonClicked();
  void onInstantFilterButtonClicked();
  void onApplyChangesButtonClicked();
  void onDiscardChangesButtonClicked();
  void setTool(int p_tool);

 protected:
  void showEvent(QShowEvent* p_event) override;

 private:
  void buildRibbon();
  void buildPanels();
  void updateToolButtons();
  void updateApplyDiscardButtons();
  void updateCutoutSpinBoxLimits();
  void updateFilterControls();
  void markModified();
  void updateStatusBar(bool p_cursorValid, const QPointF& p_cursorPos = QPointF());
  void closeWindow();
  // The filter and parameter name of a row of tools 2 and 3.
  bool rowParameter(int p_row, int* p_filter, QString* p_name) const;

  bool m_firstShown = false;
  bool m_accepted = false;
  bool m_modified = false;
  bool m_closeDecided = false;
  int m_tool = HandTool;
  ZuRibbonMenu* m_ribbon = nullptr;
  QWidget* m_sidemenu = nullptr;
  QList<QWidget*> m_toolPanels;
  QPushButton* m_sidemenuOkButton = nullptr;
  QPushButton* m_sidemenuCancelButton = nullptr;
  ZuPDFImageEditorGraphicsView* m_view = nullptr;
  ZuPDFImageEditorGraphicsScene* m_scene = nullptr;
  ZuPDFImageEditorViewScaleCustomRibbonItem* m_scaleItem = nullptr;
  QStatusBar* m_statusBar = nullptr;
  QList<QAbstractButton*> m_toolButtons;
  ZuRibbonToolButton* m_invertButton = nullptr;
  ZuRibbonToolButton* m_applyButton = nullptr;
  ZuRibbonToolButton* m_discardButton = nullptr;
  ZuMenu* m_colorModeMenu = nullptr;
};
