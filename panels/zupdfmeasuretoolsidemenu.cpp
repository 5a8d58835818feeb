/*
 * Mirrors the current measure tool in a form and writes the scale settings back to it. A tool
 * switch arrives in toolChanged, which moves the result signal from the old tool to the new one
 * and refreshes both halves of the form. Later results come in through onMeasureResultsChanged,
 * and the user's edits go out through the on_ slots. The tool owns the values: the panel looks it
 * up again through currentTool whenever it needs it, so a null tool is an ordinary state that
 * empties and disables the form.
 */
#include "panels/zupdfmeasuretoolsidemenu.h"

#include <QSignalBlocker>

#include "ui_zupdfmeasuretoolsidemenu.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"

ZuPDFMeasureToolSideMenu::ZuPDFMeasureToolSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view)
    : QWidget(p_parent),
      ZuPDFToolSideMenu(5, p_view, {4, 5, 6}),
      m_ui(new Ui::ZuPDFMeasureToolSideMenu) {
  // setupUi also connects the on_ slots by object name, so renaming a slot or a form widget cuts
  // the link without a build error. The two updates write to widgets that exist only after it.
  m_ui->setupUi(this);
  updateResults(true);
  updateScaleConversion();
}

ZuPDFMeasureToolSideMenu::~ZuPDFMeasureToolSideMenu() {
  delete m_ui;
}

QObject* ZuPDFMeasureToolSideMenu::toolObject(int p_toolId) const {
  if (p_toolId < 0 || !documentView() || !documentView()->toolManager())
    return nullptr;
  return documentView()->toolManager()->toolObject(p_toolId);
}

ZuPDFMeasureToolControl* ZuPDFMeasureToolSideMenu::currentTool() const {
  // A run-time cast from the plain QObject, null for a tool that is not a measure tool as well as
  // for no tool.
  return dynamic_cast<ZuPDFMeasureToolControl*>(toolObject(currentToolId()));
}

void ZuPDFMeasureToolSideMenu::toolChanged(int p_oldToolId, int p_newToolId) {
  QObject* old = toolObject(p_oldToolId);
  // The signature strings must match those of the connect below, or the old tool would go on
  // refreshing the panel after the switch.
  if (old && dynamic_cast<ZuPDFMeasureToolControl*>(old))
    disconnect(old, SIGNAL(sMeasureResultsChanged(ZuPDFMeasureResults)), this,
               SLOT(onMeasureResultsChanged(ZuPDFMeasureResults)));
  QObject* next = toolObject(p_newToolId);
  if (next && dynamic_cast<ZuPDFMeasureToolControl*>(next))
    connect(next, SIGNAL(sMeasureResultsChanged(ZuPDFMeasureResults)), this,
            SLOT(onMeasureResultsChanged(ZuPDFMeasureResults)), Qt::UniqueConnection);
  updateResults(true);
  updateScaleConversion();
}

void ZuPDFMeasureToolSideMenu::onMeasureResultsChanged(ZuPDFMeasureResults) {
  updateResults(false);
}

void ZuPDFMeasureToolSideMenu::updateResults(bool p_updateRows) {
  ZuPDFMeasureToolControl* tool = currentTool();
  m_ui->resultsGroupBox->setEnabled(tool);
  const ZuPDFMeasureResults results = tool ? tool->results() : ZuPDFMeasureResults();
  m_ui->resultDistanceLineEdit->setText(tool ? results.distanceText() : QString());
  m_ui->resultWidthLineEdit->setText(tool ? results.widthText() : QString());
  m_ui->resultHeightLineEdit->setText(tool ? results.heightText() : QString());
  m_ui->resultAreaLineEdit->setText(tool ? results.areaText() : QString());
  m_ui->resultAngle1LineEdit->setText(tool ? results.angle1Text() : QString());
  m_ui->resultAngle2LineEdit->setText(tool ? results.angle2Text() : QString());
  // Which rows show depends on the tool alone, so new results skip this part. Without a tool the
  // rows stay as they were, emptied and disabled above.
  if (!p_updateRows || !tool)
    return;
  const int id = currentToolId();
  auto show = [](QWidget* p_label, QWidget* p_edit, bool p_on) {
    p_label->setVisible(p_on);
    p_edit->setVisible(p_on);
  };
  // Tool 4 shows the distance alone; tool 5 the distance, width, height and both angles; tool 6
  // the width, height and area.
  show(m_ui->resultDistanceLabel, m_ui->resultDistanceLineEdit, id == 4 || id == 5);
  show(m_ui->resultWidthLabel, m_ui->resultWidthLineEdit, id == 5 || id == 6);
  show(m_ui->resultHeightLabel, m_ui->resultHeightLineEdit, id == 5 || id == 6);
  show(m_ui->resultAreaLabel, m_ui->resultAreaLineEdit, id == 6);
  show(m_ui->resultAngle1Label, m_ui->resultAngle1LineEdit, id == 5);
  show(m_ui->resultAngle2Label, m_ui->resultAngle2LineEdit, id == 5);
}

void ZuPDFMeasureToolSideMenu::updateScaleConversion() {
  ZuPDFMeasureToolControl* tool = currentTool();
  m_refreshing = true;
  {
    // Filling the fields must not run their slots, which would write values back into the tool in
    // the middle of the refresh.
    const QSignalBlocker b1(m_ui->scaleConvertActiveCheckBox);
    const QSignalBlocker b2(m_ui->scaleConvertFromValueDoubleSpinBox);
    const QSignalBlocker b3(m_ui->scaleConvertToValueDoubleSpinBox);
    const QSignalBlocker b4(m_ui->scaleConvertFromUnitComboBox);
    const QSignalBlocker b5(m_ui->scaleConvertToUnitComboBox);
    m_ui->scaleConvertGroupBox->setEnabled(tool);
    m_ui->scaleConvertActiveCheckBox->setChecked(tool && tool->isScaleActive());
    m_ui->scaleConvertFromValueDoubleSpinBox->setValue(tool ? tool->scaleFromValue() : 1.0);
    m_ui->scaleConvertToValueDoubleSpinBox->setValue(tool ? tool->scaleToValue() : 1.0);
    m_ui->scaleConvertFromUnitComboBox->setCurrentIndex(tool ? tool->scaleFromUnit() : -1);
    m_ui->scaleConvertToUnitComboBox->setCurrentIndex(tool ? tool->scaleToUnit() : -1);
  }
  const bool on = m_ui->scaleConvertActiveCheckBox->isChecked();
  m_ui->scaleConvertFromValueDoubleSpinBox->setEnabled(on);
  m_ui->scaleConvertToValueDoubleSpinBox->setEnabled(on);
  m_ui->scaleConvertFromUnitComboBox->setEnabled(on);
  m_ui->scaleConvertToUnitComboBox->setEnabled(on);
  m_refreshing = false;
}

void ZuPDFMeasureToolSideMenu::on_scaleConvertActiveCheckBox_clicked(bool p_checked) {
  if (ZuPDFMeasureToolControl* tool = currentTool())
    tool->setScaleActive(p_checked);
  // Read back from the tool, so that the box shows what the tool took and the four scale fields
  // are enabled to match.
  updateScaleConversion();
}

void ZuPDFMeasureToolSideMenu::on_scaleConvertFromValueDoubleSpinBox_valueChanged(double p_v) {
  if (ZuPDFMeasureToolControl* tool = currentTool())
    tool->setScaleFromValue(p_v);
}

void ZuPDFMeasureToolSideMenu::on_scaleConvertToValueDoubleSpinBox_valueChanged(double p_v) {
  if (ZuPDFMeasureToolControl* tool = currentTool())
    tool->setScaleToValue(p_v);
}

void ZuPDFMeasureToolSideMenu::on_scaleConvertFromUnitComboBox_currentIndexChanged(int p_index) {
  ZuPDFMeasureToolControl* tool = currentTool();
  // A box without a selection reports -1, which is no unit to store.
  if (tool && p_index >= 0)
    tool->setScaleFromUnit(p_index);
}

void ZuPDFMeasureToolSideMenu::on_scaleConvertToUnitComboBox_currentIndexChanged(int p_index) {
  ZuPDFMeasureToolControl* tool = currentTool();
  if (tool && p_index >= 0)
    tool->setScaleToUnit(p_index);
}
