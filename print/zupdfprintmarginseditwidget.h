#pragma once

#include <QMarginsF>
#include <QPixmap>
#include <QSizeF>
#include <QWidget>

#include <memory>

#include "print/zupdfprintsettings.h"

namespace Ui {
class ZuPDFPrintMarginsEditWidget;
}
class QPrinter;

// Lets the user choose the print area and type custom margins in any length unit, with a
// drawn preview of the paper and its margins. Margins are kept in points for portrait paper;
// on landscape paper each field edits the side the paper's quarter turn brings there.
class ZuPDFPrintMarginsEditWidget : public QWidget {
  Q_OBJECT

 public:
  ZuPDFPrintMarginsEditWidget(QWidget* p_parent,
                              QPrinter* p_printer,
                              const ZuPDFPrintSettings& p_settings,
                              bool p_landscape);
  ~ZuPDFPrintMarginsEditWidget() override;

  bool isCanceled() const { return m_canceled; }
  const QPixmap& previewPixmap() const { return m_preview; }

  ZuPDFPrintSettings printSettings;

 private slots:
  void on_orientationComboBox_currentIndexChanged(int p_index);
  void on_leftMarginUnitComboBox_currentIndexChanged(int p_index);
  void on_areaComboBox_currentIndexChanged(int p_index);
  void on_leftMarginDoubleSpinBox_valueChanged(double p_value);
  void on_rightMarginDoubleSpinBox_valueChanged(double p_value);
  void on_topMarginDoubleSpinBox_valueChanged(double p_value);
  void on_bottomMarginDoubleSpinBox_valueChanged(double p_value);
  void on_applyButton_clicked();
  void on_cancelButton_clicked();

 private:
  enum Side { Left, Top, Right, Bottom };
  // The stored side a field shows: on landscape paper left shows top, top shows right, right
  // shows bottom and bottom shows left.
  Side storedSide(Side p_field) const;
  void marginTyped(Side p_field, double p_value);
  void updateWidgets();
  void renderPreview();

  std::unique_ptr<Ui::ZuPDFPrintMarginsEditWidget> m_ui;
  int m_unit = 4;
  QMarginsF m_printerMargins;
  int m_resolution = 0;
  QSizeF m_paperSize;
  bool m_canceled = true;
  bool m_landscape = false;
  QPixmap m_preview;
};

// The margins of |p_margins| for the sides a quarter-turned (landscape) sheet shows: its left
// is the stored top, its top the stored right, its right the stored bottom, its bottom the
// stored left. Portrait paper shows each side as it is.
QMarginsF ZuShownMargins(const QMarginsF& p_margins, bool p_landscape);

// Paints the margin strips (a tint, then a dashed line along each inner edge) onto a sheet of
// |p_paperPx| pixels, portrait, with margins in pixels, turned for landscape paper.
void ZuPaintMarginStrips(class QPainter& p_painter,
                         const QSizeF& p_paperPortraitPx,
                         const QMarginsF& p_marginsPx,
                         bool p_landscape);
