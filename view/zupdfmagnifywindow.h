/*
 * Declares the magnifier window, its zoom text conversions and access to its controls. Slots pass
 * user input to the magnify view, and signals tell the outside about closing and needed repaints.
 */
#pragma once

#include "widgets/window/zucustomtitlebarwindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;
class QToolButton;
class ZuPDFDocumentMagnifyView;

// The magnifier's tool window: the magnify view with zoom controls and a "Lock" box that
// freezes the shown point.
class ZuPDFMagnifyWindow : public ZuCustomTitlebarWindow {
  Q_OBJECT

 public:
  explicit ZuPDFMagnifyWindow(QWidget* p_parent = nullptr);

  ZuPDFDocumentMagnifyView* magnifyView() const { return m_magnifyView; }
  QComboBox* zoomComboBox() const { return m_zoomComboBox; }
  QLineEdit* zoomLineEdit() const;
  QSlider* zoomSlider() const { return m_zoomSlider; }
  QCheckBox* lockCheckBox() const { return m_lockCheckBox; }

  // "250", "250 %", "250%" give 2.5; "2,5" gives 0.025; false for a text that is no number.
  static bool parseZoomText(const QString& p_text, double* p_zoom);
  // Takes a factor and returns a percentage, so 2.5 is shown as 250 percent.
  static QString zoomText(double p_zoom);

 signals:
  void sClosed();
  // Emitted after a zoom or lock change made with the controls, and after a resize.
  void sRequestDocumentViewRepaint();

 public slots:
  void onZoomLineEditEditingFinished();
  void onZoomComboBoxCurrentIndexChanged(int p_index);
  void onZoomSliderMoved(int p_position);
  void onZoomMinusButtonClicked();
  void onZoomPlusButtonClicked();
  void onLockCheckBoxStateChanged(int p_state);

 protected:
  void closeEvent(QCloseEvent* p_event) override;
  void resizeEvent(QResizeEvent* p_event) override;

 private:
  // Call after changing the view's zoom; it copies from the view to the controls, never back.
  void syncControls();

  // This and the control widgets below are children of the central widget, which deletes them.
  ZuPDFDocumentMagnifyView* m_magnifyView = nullptr;
  QComboBox* m_zoomComboBox = nullptr;
  QSlider* m_zoomSlider = nullptr;
  QToolButton* m_minusButton = nullptr;
  QToolButton* m_plusButton = nullptr;
  QCheckBox* m_lockCheckBox = nullptr;
};
