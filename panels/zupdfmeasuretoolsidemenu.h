/*
 * Declares a panel that is both a widget and a tool side menu: the base class reports tool
 * switches through toolChanged, and the public slots take the tool's results and the form's edits.
 */
#pragma once

#include <QWidget>

#include "panels/zupdfsidemenu.h"
#include "view/zupdfmeasureresults.h"

namespace Ui {
class ZuPDFMeasureToolSideMenu;
}

class ZuPDFMeasureToolControl;

// The "tool" tab's panel of the three measure tools: the results of the current measurement
// and the measure tool's scale conversion A:B.
class ZuPDFMeasureToolSideMenu : public QWidget, public ZuPDFToolSideMenu {
  Q_OBJECT

 public:
  ZuPDFMeasureToolSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view);
  ~ZuPDFMeasureToolSideMenu() override;

  Ui::ZuPDFMeasureToolSideMenu* form() const { return m_ui; }
  // Refreshes the result texts; |p_updateRows| also chooses which rows are visible, which is
  // needed only when the tool may have changed.
  void updateResults(bool p_updateRows);
  void updateScaleConversion();

 public slots:
  void onMeasureResultsChanged(ZuPDFMeasureResults p_results);
  void on_scaleConvertActiveCheckBox_clicked(bool p_checked);
  void on_scaleConvertFromValueDoubleSpinBox_valueChanged(double p_v);
  void on_scaleConvertToValueDoubleSpinBox_valueChanged(double p_v);
  void on_scaleConvertFromUnitComboBox_currentIndexChanged(int p_index);
  void on_scaleConvertToUnitComboBox_currentIndexChanged(int p_index);

 protected:
  void toolChanged(int p_oldToolId, int p_newToolId) override;

 private:
  QObject* toolObject(int p_toolId) const;
  ZuPDFMeasureToolControl* currentTool() const;

  Ui::ZuPDFMeasureToolSideMenu* m_ui;
  bool m_refreshing = false;
};
