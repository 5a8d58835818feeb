#pragma once

#include <QList>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSharedPointer>
#include <QWidget>

#include <memory>

#include "print/zupdfprintsettings.h"

namespace Ui {
class ZuPDFPrintSettingsWidget;
}
class ZuPDFDocument;
class ZuPDFPrintSource;

// The content of the print dialog: the printer and its paper size, resolution and colour mode,
// copies and their order, orientation, scaling, print area and margins, contents and pages,
// with a preview of every page as it will come out of the printer. Never prints by itself:
// the print command reads the settings, the printer information and the printer after the
// dialog's window has closed.
class ZuPDFPrintSettingsWidget : public QWidget {
  Q_OBJECT

 public:
  ZuPDFPrintSettingsWidget(QWidget* p_parent, const ZuPDFPrintSource* p_view);
  ~ZuPDFPrintSettingsWidget() override;

  bool isCanceled() const { return m_canceled; }
  void setPrintImmediately(bool p_on) { m_printImmediately = p_on; }
  void applyPreset(const ZuPDFPrintSettings& p_preset);
  ZuPDFPrintSettings printSettings() const { return m_settings; }
  QSharedPointer<QPrinter> printer() const { return m_printer; }
  QPrinterInfo printerInfo() const { return m_printerInfo; }

  // What the preview shows, for the tests and the print command.
  const QList<int>& pageList() const { return m_pageList; }
  int previewIndex() const { return m_previewIndex; }
  const QPixmap& previewPixmap() const { return m_previewPixmap; }

  void updatePreview();
  void showPreviewPage(int p_index);

 protected:
  void showEvent(QShowEvent* p_event) override;

 private slots:
  void on_cancelButton_clicked();
  void on_printButton_clicked();
  void on_printerComboBox_currentIndexChanged(int p_index);
  void on_printerPropertiesButton_clicked();
  void on_colorModeColorRadioButton_clicked();
  void on_colorModeGrayScaleRadioButton_clicked();
  void on_pageRangeAllRadioButton_clicked();
  void on_pageRangeActualRadioButton_clicked();
  void on_pageRangePagesRadioButton_clicked();
  void on_pageRangePagesLineEdit_editingFinished();
  void on_pageSubsetComboBox_currentIndexChanged(int p_index);
  void on_pageOrderReversedCheckBox_clicked(bool p_checked);
  void on_previewFirstPageButton_clicked();
  void on_previewPrevPageButton_clicked();
  void on_previewNextPageButton_clicked();
  void on_previewLastPageButton_clicked();
  void on_previewPageSlider_sliderMoved(int p_position);
  void on_pageOrientationComboBox_currentIndexChanged(int p_index);
  void on_duplexComboBox_currentIndexChanged(int p_index);
  void on_contentAnnotsCheckBox_clicked(bool p_checked);
  void on_contentFormfieldsCheckBox_clicked(bool p_checked);
  void on_paperSizeComboBox_currentIndexChanged(int p_index);
  void on_resolutionComboBox_currentIndexChanged(int p_index);
  void on_areaComboBox_currentIndexChanged(int p_index);
  void on_configPageMarginsHyperlinkLabel_linkActivated(const QString& p_link);
  void on_scaleNoneRadioButton_clicked();
  void on_scaleToPrintAreaRadioButton_clicked();
  void on_scaleToPrintAreaOnlyScaleDownRadioButton_clicked();
  void on_scaleUserDefinedRadioButton_clicked();
  void on_scaleUserDefinedComboBox_currentIndexChanged(int p_index);
  void onScaleUserDefinedLineEditEditingFinished();
  void on_autoPosCenteredCheckBox_clicked(bool p_checked);
  void on_autoRotateCheckBox_clicked(bool p_checked);
  void on_copiesCountSpinBox_valueChanged(int p_count);
  void on_copiesInterleavedCheckBox_toggled(bool p_checked);

 private:
  void choosePrinter(const QPrinterInfo& p_info);
  void fillPrinters();
  void fillPaperSizes();
  void fillResolutions();
  void updateControls();
  void updatePageList();
  void updateUserScaleText();
  void updatePaperSizeLabel();
  void updateDocSizeLabel();
  void renderPreview();
  void setScaleMode(int p_mode);
  int measureUnit() const;

  std::unique_ptr<Ui::ZuPDFPrintSettingsWidget> m_ui;
  const ZuPDFPrintSource* m_view;
  ZuPDFDocument* m_document;
  QPrinterInfo m_printerInfo;
  QSharedPointer<QPrinter> m_printer;
  ZuPDFPrintSettings m_settings;
  bool m_canceled = true;
  QList<int> m_pageList;
  int m_previewIndex = -1;
  QPixmap m_previewPixmap;
  bool m_printImmediately = false;
  bool m_firstShow = true;
};

// The 24 user scales offered in the dialog, as fractions (1.0 is 100 %).
extern const double ZuPrintUserScales[24];
// A scale as the dialog writes it: percent with a decimal comma, "12,50%", "150%".
QString ZuPrintScaleText(double p_scale);
