/*
 * Builds the magnifier's window and keeps its zoom controls in step with the magnify view. The
 * view holds the real zoom: a control's slot asks it to change, reads the result back into the
 * text box and slider, then requests a repaint of the document view. Zoom changes that start in
 * the view come back through its change signal and refresh the same controls. Zoom is a factor in
 * the view, but a percentage in the box and on the slider.
 */
#include "view/zupdfmagnifywindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "services/zuguiutils.h"
#include "view/zupdfdocumentmagnifyview.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zulineedit.h"
#include "widgets/window/zuslider.h"

ZuPDFMagnifyWindow::ZuPDFMagnifyWindow(QWidget* p_parent) : ZuCustomTitlebarWindow(p_parent) {
  setWindowFlag(Qt::Tool, true);
  setWindowTitle(tr("Magnifying tool"));
  titlebar()->setTitle(tr("Magnifying tool"));
  titlebar()->setMaximizeButtonVisible(false);
  titlebar()->setMinimizeButtonVisible(false);
  titlebar()->setFullscreenButtonVisible(false);
  titlebar()->setIconMenuButtonVisible(false);

  auto* column = new QVBoxLayout(centralWidget());
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  m_magnifyView = new ZuPDFDocumentMagnifyView(centralWidget());
  column->addWidget(m_magnifyView);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(3, 3, 3, 3);
  row->setSpacing(3);
  column->addLayout(row);

  m_lockCheckBox = new QCheckBox(tr("Lock"), centralWidget());
  m_lockCheckBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  m_minusButton = new QToolButton(centralWidget());
  m_minusButton->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/minus.svg")));
  m_minusButton->setIconSize(QSize(16, 16));
  m_zoomSlider = new ZuSlider(Qt::Horizontal, centralWidget());
  // The slider counts whole percents, so the factors 0.01 to 80.0 become positions 1 to 8000, and
  // a page step of 100 changes the factor by 1.0.
  m_zoomSlider->setRange(qRound(0.01 * 100), qRound(80.0 * 100));
  m_zoomSlider->setSingleStep(1);
  m_zoomSlider->setPageStep(100);
  m_plusButton = new QToolButton(centralWidget());
  m_plusButton->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/plus.svg")));
  m_plusButton->setIconSize(QSize(16, 16));
  m_zoomComboBox = new QComboBox(centralWidget());
  m_zoomComboBox->setEditable(true);
  m_zoomComboBox->setInsertPolicy(QComboBox::NoInsert);
  auto* edit = new ZuLineEdit(m_zoomComboBox);
  edit->setMaxLength(8);
  m_zoomComboBox->setLineEdit(edit);
  // Has to follow setLineEdit, which gives the new edit a completer of its own; that would fill in
  // list items while a zoom is typed.
  m_zoomComboBox->setCompleter(nullptr);
  // Lets through digits with an optional decimal separator, one optional space and an optional
  // percent sign. An empty text passes too, so the slot still has to check the parsed result.
  auto* validator = new QRegularExpressionValidator(
      QRegularExpression(
          QStringLiteral("^\\d*%1?\\d*\\s?\\%?$").arg(ZuGuiUtils::decimalSeparatorPattern())),
      this);
  m_zoomComboBox->setValidator(validator);
  edit->setValidator(validator);
  for (double step : ZuPDFDocumentSingleViewBase::zoomSteps())
    m_zoomComboBox->addItem(zoomText(step));
  // A zoom between the steps shows with two decimals, as many characters as the box takes.
  ZuKitUtils::fitComboBoxToItems(m_zoomComboBox, 80, {zoomText(88.8888)});
  row->addWidget(m_lockCheckBox);
  row->addWidget(m_minusButton);
  row->addWidget(m_zoomSlider);
  row->addWidget(m_plusButton);
  row->addWidget(m_zoomComboBox);
  // Filling the empty list selected its first item. This puts the view's real zoom in the box
  // instead, and as the slots are connected only afterwards, building the window changes no zoom.
  syncControls();

  connect(m_lockCheckBox, &QCheckBox::stateChanged, this,
          &ZuPDFMagnifyWindow::onLockCheckBoxStateChanged);
  connect(m_minusButton, &QToolButton::clicked, this,
          &ZuPDFMagnifyWindow::onZoomMinusButtonClicked);
  connect(m_plusButton, &QToolButton::clicked, this, &ZuPDFMagnifyWindow::onZoomPlusButtonClicked);
  connect(m_zoomSlider, &QSlider::sliderMoved, this, &ZuPDFMagnifyWindow::onZoomSliderMoved);
  connect(edit, &QLineEdit::editingFinished, this,
          &ZuPDFMagnifyWindow::onZoomLineEditEditingFinished);
  connect(m_zoomComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuPDFMagnifyWindow::onZoomComboBoxCurrentIndexChanged);
  // A zoom set elsewhere (the magnifier's handles dragged in the document view) shows in the
  // box and on the slider as well.
  connect(m_magnifyView, &ZuPDFDocumentSingleViewBase::sViewChanged, this,
          [this](ZuPDFViewChangeCauses p_causes) {
            if (p_causes & ZuPDFViewChangeCause::Zoom)
              syncControls();
          });
}

QLineEdit* ZuPDFMagnifyWindow::zoomLineEdit() const {
  return m_zoomComboBox->lineEdit();
}

QString ZuPDFMagnifyWindow::zoomText(double p_zoom) {
  return ZuGuiUtils::formatShownNumber(p_zoom * 100, 'h', 2) + QLatin1Char('%');
}

// On failure p_zoom keeps its old value; it may be null when only the check matters. The percent
// sign is optional and does not alter the result.
bool ZuPDFMagnifyWindow::parseZoomText(const QString& p_text, double* p_zoom) {
  QString text = p_text;
  text.remove(QLatin1Char('%'));
  double value = 0.0;
  if (!ZuGuiUtils::readShownNumber(text, &value))
    return false;
  if (p_zoom)
    *p_zoom = value / 100;
  return true;
}

void ZuPDFMagnifyWindow::onZoomLineEditEditingFinished() {
  double zoom = 0;
  // A text that cannot be read leaves the zoom alone and stays in the box.
  if (!parseZoomText(zoomLineEdit()->text(), &zoom))
    return;
  m_magnifyView->changeZoom(1, zoom);
  syncControls();
  emit sRequestDocumentViewRepaint();
}

// The box has already copied the chosen item into its line edit when this signal arrives, so the
// index is not needed.
void ZuPDFMagnifyWindow::onZoomComboBoxCurrentIndexChanged(int) {
  onZoomLineEditEditingFinished();
}

void ZuPDFMagnifyWindow::onZoomSliderMoved(int p_position) {
  // Position 137 gives 1.37; dividing by an integer 100 would cut it to 1.
  m_magnifyView->changeZoom(1, p_position / 100.0);
  syncControls();
  emit sRequestDocumentViewRepaint();
}

void ZuPDFMagnifyWindow::onZoomMinusButtonClicked() {
  m_magnifyView->changeZoom(0);
  syncControls();
  emit sRequestDocumentViewRepaint();
}

void ZuPDFMagnifyWindow::onZoomPlusButtonClicked() {
  m_magnifyView->changeZoom(2);
  syncControls();
  emit sRequestDocumentViewRepaint();
}

// The zoom is untouched, so the controls need no refresh, only the document view a repaint.
void ZuPDFMagnifyWindow::onLockCheckBoxStateChanged(int p_state) {
  m_magnifyView->setLocked(p_state == Qt::Checked);
  emit sRequestDocumentViewRepaint();
}

void ZuPDFMagnifyWindow::syncControls() {
  const QSignalBlocker comboBlocker(m_zoomComboBox);
  // During a drag, setSliderPosition can emit sliderMoved itself; unblocked, that would call the
  // slot again from within its own refresh.
  const QSignalBlocker sliderBlocker(m_zoomSlider);
  zoomLineEdit()->setText(zoomText(m_magnifyView->zoom()));
  // Rounded to a whole percent: a zoom of 1.375 puts the slider at 138, while the box keeps the
  // decimals.
  m_zoomSlider->setSliderPosition(qRound(m_magnifyView->zoom() * 100));
}

void ZuPDFMagnifyWindow::resizeEvent(QResizeEvent* p_event) {
  ZuCustomTitlebarWindow::resizeEvent(p_event);
  emit sRequestDocumentViewRepaint();
}

void ZuPDFMagnifyWindow::closeEvent(QCloseEvent* p_event) {
  // Accepting lets Qt hide the window after this handler returns, so receivers called directly by
  // sClosed still find it visible.
  p_event->accept();
  emit sClosed();
}
