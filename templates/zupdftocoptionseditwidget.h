#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

#include "widgets/kit/zucolorpickmenu.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class ZuColorPickMenuWOCCustomRibbonToolButton;
class ZuOpacityPickMenuWOCCustomRibbonToolButton;
class ZuPDFDocumentView;
class ZuPDFTableOfContentsGenerator;
class ZuStrokeDashPatternPickMenuWOCRibbonToolButton;
class ZuStrokeWidthWOCCustomRibbonItem;
class ZuTextFormatWOCCustomRibbonItem;
struct ZuPDFTOCHeadlineStyle;
struct ZuPDFTOCOptions;

namespace Ui {
class ZuPDFTOCOptionsEditWidget;
}

// The form in which the user sets up a table of contents before it goes into the document:
// where the pages go, their size and margins, the title and the look of each headline level,
// with a preview of the first page. It edits the options of a generator in place; "Generate"
// makes the generator insert the pages.
class ZuPDFTOCOptionsEditWidget : public QWidget {
  Q_OBJECT

 public:
  ZuPDFTOCOptionsEditWidget(QWidget* p_parent, ZuPDFTableOfContentsGenerator* p_generator);
  ~ZuPDFTOCOptionsEditWidget() override;

  // Shows the form in a modal window titled "Generate table of contents" and returns when it
  // has closed.
  static void execDialog(QWidget* p_parent, ZuPDFTableOfContentsGenerator* p_generator);
  // The ribbon's table-of-contents command: collects the headlines of the view's document
  // (with a progress window), -1 when there is none; else runs the dialog and returns 0; 1
  // when the document was closed meanwhile (the view is not to be touched any more).
  static int generateForView(ZuPDFDocumentView* p_view);

  // For tests and the capture.
  Ui::ZuPDFTOCOptionsEditWidget* ui() const { return m_ui.get(); }
  QLabel* previewLabel() const;
  bool isPreviewPending() const;
  int currentUnit() const { return m_currentUnit; }
  ZuTextFormatWOCCustomRibbonItem* mainHeadlineTextFormat() const {
    return m_mainHeadlineTextFormat;
  }
  ZuTextFormatWOCCustomRibbonItem* headlineTextFormat() const { return m_hsTextFormat; }
  ZuColorPickMenuWOCCustomRibbonToolButton* lineColorButton() const { return m_lineColorButton; }
  ZuOpacityPickMenuWOCCustomRibbonToolButton* lineOpacityButton() const {
    return m_lineOpacityButton;
  }

 protected:
  void showEvent(QShowEvent* p_event) override;

 private slots:
  void onFirstShown();
  void onUnitComboboxCurrentIndexChanged(int p_index);
  void onInsertAtPageNrSpinBoxValueChanged(int p_value);
  void onPageWidthDoubleSpinBoxValueChanged(double p_value);
  void onPageHeightDoubleSpinBoxValueChanged(double p_value);
  void onPageMarginLeftDoubleSpinBoxValueChanged(double p_value);
  void onPageMarginTopDoubleSpinBoxValueChanged(double p_value);
  void onPageMarginRightDoubleSpinBoxValueChanged(double p_value);
  void onPageMarginBottomDoubleSpinBoxValueChanged(double p_value);
  void onMainHeadlineGroupBoxClicked(bool p_checked);
  void onMainHeadlineTitleLineEditTextEdited(QString p_text);
  void onMainHeadlineTextFormatItemChanged();
  void onMainHeadlineSpacingDoubleSpinBoxValueChanged(double p_value);
  void onHsTypeComboBoxCurrentIndexChanged(int p_index);
  void onHsIdentationDoubleSpinBoxValueChanged(double p_value);
  void onHsSpacingDoubleSpinBoxValueChanged(double p_value);
  void onHsAddLinkCheckBoxClicked(bool p_checked);
  void onHsTextFormatChanged();
  void onHsPageNrGroupBoxClicked(bool p_checked);
  void onHsPageNrSpacingDoubleSpinBoxValueChanged(double p_value);
  void onHsLineGroupBoxClicked(bool p_checked);
  void onHsLineColorPicked(ZuPDFColorType p_type, QColor p_color);
  void onHsLineOpacityPicked(double p_opacity);
  void onHsLineStrokeWidthChanged(double p_newWidth);
  void onHsLineStrokeDashPatternChanged(QVector<float> p_dashPattern);
  void onHsLineGapDoubleSpinBoxValueChanged(double p_value);
  void onHsNumberingGroupBoxClicked(bool p_checked);
  void onHsNumberingTypeComboBoxCurrentIndexChanged(int p_index);
  void onHsNumberingParentTypeComboBoxCurrentIndexChanged(int p_index);
  void onHsNumberingPrefixLineEditTextEdited(QString p_text);
  void onHsNumberingDelimLineEditTextEdited(QString p_text);
  void onHsNumberingPostfixLineEditTextEdited(QString p_text);
  void onHsNumberingSpacingDoubleSpinBoxValueChanged(double p_value);
  void onTOCOptionsDelayedChangedTimerTimeout();
  void onGenerateButtonClicked();
  void onCancelButtonClicked();

 private:
  ZuPDFTOCOptions& options() const;
  ZuPDFTOCHeadlineStyle& style() const;
  void changed();
  // Stores a distance shown in the current unit; nothing while the unit changes.
  void storeDistance(double* p_field, double p_value);
  void showDistance(QDoubleSpinBox* p_box, double p_points);
  void loadTextFormat(ZuTextFormatWOCCustomRibbonItem* p_widget,
                      const QColor& p_color,
                      const QByteArray& p_fontKey,
                      double p_size,
                      int p_alignment);
  void storeTextFormat(ZuTextFormatWOCCustomRibbonItem* p_widget,
                       QColor* p_color,
                       QByteArray* p_fontKey,
                       double* p_size);
  void refreshPreview();
  // One slice of the preview's layout; the preview shows when it is done.
  void onPreviewLayoutStep();
  void showPreviewResult(bool p_laidOut);
  void closeWindow();

  std::unique_ptr<Ui::ZuPDFTOCOptionsEditWidget> m_ui;
  // The command's generator, which may end before the window's deferred deletion.
  QPointer<ZuPDFTableOfContentsGenerator> m_generator;
  int m_currentUnit = 4;
  bool m_unitChangeGuard = false;
  bool m_firstShown = false;
  bool m_busy = false;
  QTimer m_delayedChangeTimer;
  QTimer m_previewLayoutTimer;
  QList<QDoubleSpinBox*> m_distanceBoxes;
  QList<QComboBox*> m_unitBoxes;
  ZuTextFormatWOCCustomRibbonItem* m_mainHeadlineTextFormat = nullptr;
  ZuTextFormatWOCCustomRibbonItem* m_hsTextFormat = nullptr;
  ZuColorPickMenuWOCCustomRibbonToolButton* m_lineColorButton = nullptr;
  ZuOpacityPickMenuWOCCustomRibbonToolButton* m_lineOpacityButton = nullptr;
  ZuStrokeWidthWOCCustomRibbonItem* m_lineStrokeWidth = nullptr;
  ZuStrokeDashPatternPickMenuWOCRibbonToolButton* m_lineDashPattern = nullptr;
};
