/*
 * Lets the user edit print margins by area, unit and orientation, with a small preview of the
 * sheet. The handlers for these inputs change one piece of state and then call updateWidgets(),
 * which refills the controls and repaints the preview from that state. Margins are stored in
 * points by the sides of the portrait sheet; ZuShownMargins() turns them for display, and
 * storedSide() finds the stored side behind a field when a value is typed. The buttons record the
 * outcome in m_canceled and close the host window.
 */
#include "print/zupdfprintmarginseditwidget.h"

#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QSignalBlocker>

#include "print/zuprinterpagesetup.h"
#include "print/zuprintservices.h"
#include "services/zuguigeometry.h"
#include "services/zuguiutils.h"
#include "services/zumeasureunit.h"
#include "services/zusettings.h"
#include "ui_zupdfprintmarginseditwidget.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {
// Index in the numbering of ZuMeasureUnit::convert, the same one m_unit uses.
constexpr int PointUnit = 4;
constexpr double NonZero = 1e-12;

bool hasMargins(const QMarginsF& p_margins) {
  return qAbs(p_margins.left()) > NonZero || qAbs(p_margins.top()) > NonZero ||
         qAbs(p_margins.right()) > NonZero || qAbs(p_margins.bottom()) > NonZero;
}
}  // namespace

// Gives the margins as seen on the turned sheet: stored (10, 20, 30, 40) as left, top, right,
// bottom becomes (20, 30, 40, 10) in landscape. storedSide() holds the same mapping for single
// fields, and ZuPaintMarginStrips() turns its rectangle the same way; change them together.
QMarginsF ZuShownMargins(const QMarginsF& p_margins, bool p_landscape) {
  if (!p_landscape)
    return p_margins;
  return QMarginsF(p_margins.top(), p_margins.right(), p_margins.bottom(), p_margins.left());
}

// Takes paper and margins in portrait order even for landscape and does the turn itself, so
// callers must not pass margins already turned. It paints from the painter's origin.
void ZuPaintMarginStrips(QPainter& p_painter,
                         const QSizeF& p_paperPortraitPx,
                         const QMarginsF& p_marginsPx,
                         bool p_landscape) {
  const QMarginsF m = ZuGuiUtils::clampMarginsToSize(p_marginsPx, p_paperPortraitPx);
  QRectF paper(QPointF(0, 0), p_paperPortraitPx);
  QRectF inner = paper.marginsRemoved(m);
  if (p_landscape) {
    paper = QRectF(0, 0, p_paperPortraitPx.height(), p_paperPortraitPx.width());
    // On 200 x 300 paper with just a left margin of 10, the inner part (10, 0, 190 x 300) becomes
    // (0, 0, 300 x 190), which leaves a strip of 10 along the bottom.
    inner = QRectF(inner.top(), p_paperPortraitPx.width() - inner.right(), inner.height(),
                   inner.width());
  }
  // These values only decide which sides get a strip; the strip sizes come from the inner
  // rectangle.
  const QMarginsF side = ZuShownMargins(m, p_landscape);
  // Translucent, so corners where two strips overlap look denser.
  const QColor tint(255, 200, 150, 150);
  if (side.left() != 0)
    p_painter.fillRect(QRectF(0, 0, inner.left(), paper.height()), tint);
  if (side.right() != 0)
    p_painter.fillRect(QRectF(inner.right(), 0, paper.width() - inner.right(), paper.height()),
                       tint);
  if (side.top() != 0)
    p_painter.fillRect(QRectF(0, 0, paper.width(), inner.top()), tint);
  if (side.bottom() != 0)
    p_painter.fillRect(QRectF(0, inner.bottom(), paper.width(), paper.height() - inner.bottom()),
                       tint);
  // The lines come after all fills, so no strip tints them.
  p_painter.setPen(QPen(QBrush(Qt::gray), 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
  const int w = static_cast<int>(paper.width());
  const int h = static_cast<int>(paper.height());
  if (side.left() != 0)
    p_painter.drawLine(static_cast<int>(inner.left()), 0, static_cast<int>(inner.left()), h);
  if (side.right() != 0)
    p_painter.drawLine(static_cast<int>(inner.right()), 0, static_cast<int>(inner.right()), h);
  if (side.top() != 0)
    p_painter.drawLine(0, static_cast<int>(inner.top()), w, static_cast<int>(inner.top()));
  if (side.bottom() != 0)
    p_painter.drawLine(0, static_cast<int>(inner.bottom()), w, static_cast<int>(inner.bottom()));
}

ZuPDFPrintMarginsEditWidget::ZuPDFPrintMarginsEditWidget(QWidget* p_parent,
                                                         QPrinter* p_printer,
                                                         const ZuPDFPrintSettings& p_settings,
                                                         bool p_landscape)
    : QWidget(p_parent),
      printSettings(p_settings),
      m_ui(new Ui::ZuPDFPrintMarginsEditWidget),
      m_landscape(p_landscape) {
  // Also connects the on_..._ slots by object name, so renaming a control in the form without its
  // slot breaks the connection with no compile error.
  m_ui->setupUi(this);
  if (const ZuSettings* settings = ZuPrintServices::settings()) {
    const int unit = settings->value(QStringLiteral("measure/unit")).toInt();
    // A stored unit outside the known range leaves the preset one, so m_unit can go to the combo
    // box and the converter.
    if (unit >= 0 && unit < ZuMeasureUnit::UnitCount)
      m_unit = unit;
  }
  if (p_printer) {
    const QPageLayout layout = p_printer->pageLayout();
    m_resolution = p_printer->resolution();
    m_paperSize = QSizeF(layout.pageSize().sizePoints());
    const QMarginsF minimum = layout.minimumMargins();
    const QPageLayout::Unit unit = layout.units();
    // The layout reports its minimum margins in its own unit; they are brought to points like the
    // custom ones.
    m_printerMargins = QMarginsF(convertPageLayoutUnit(minimum.left(), unit, PointUnit),
                                 convertPageLayoutUnit(minimum.top(), unit, PointUnit),
                                 convertPageLayoutUnit(minimum.right(), unit, PointUnit),
                                 convertPageLayoutUnit(minimum.bottom(), unit, PointUnit));
  }
  updateWidgets();
}

ZuPDFPrintMarginsEditWidget::~ZuPDFPrintMarginsEditWidget() = default;

// Tells which stored margin a field edits. In landscape the left field shows the stored top
// margin, so typing there must change the top.
ZuPDFPrintMarginsEditWidget::Side ZuPDFPrintMarginsEditWidget::storedSide(Side p_field) const {
  if (!m_landscape)
    return p_field;
  switch (p_field) {
    case Left:
      return Top;
    case Top:
      return Right;
    case Right:
      return Bottom;
    case Bottom:
      return Left;
  }
  return p_field;
}

void ZuPDFPrintMarginsEditWidget::on_orientationComboBox_currentIndexChanged(int p_index) {
  // Changes the view alone: the stored margins keep their portrait sides, and no orientation is
  // written to printSettings.
  m_landscape = p_index != 0;
  updateWidgets();
}

void ZuPDFPrintMarginsEditWidget::on_leftMarginUnitComboBox_currentIndexChanged(int p_index) {
  if (p_index < 0 || p_index >= ZuMeasureUnit::UnitCount)
    return;
  // One combo box sets the unit for all four fields. The stored points don't change: 72 points
  // just read as 1 inch.
  m_unit = p_index;
  updateWidgets();
}

void ZuPDFPrintMarginsEditWidget::on_areaComboBox_currentIndexChanged(int p_index) {
  if (p_index < 0 || p_index > 2)
    return;
  // The index is stored as the area and updateWidgets() uses the area as the index, so the order
  // of the entries must match the enum values.
  printSettings.setArea(p_index);
  updateWidgets();
}

void ZuPDFPrintMarginsEditWidget::marginTyped(Side p_field, double p_value) {
  // Negative input becomes 0. Typing 10 mm in the left field gives about 28.35 points, stored as
  // the top margin when the sheet is landscape.
  const double points = qMax(0.0, ZuMeasureUnit::convert(p_value, m_unit, PointUnit));
  QMarginsF margins = printSettings.margins();
  switch (storedSide(p_field)) {
    case Left:
      margins.setLeft(points);
      break;
    case Top:
      margins.setTop(points);
      break;
    case Right:
      margins.setRight(points);
      break;
    case Bottom:
      margins.setBottom(points);
      break;
  }
  // All four margins are clamped together against the portrait paper, so the refreshed field can
  // show another number than the one typed.
  printSettings.setMargins(ZuGuiUtils::clampMarginsToSize(margins, m_paperSize));
  updateWidgets();
}

void ZuPDFPrintMarginsEditWidget::on_leftMarginDoubleSpinBox_valueChanged(double p_value) {
  marginTyped(Left, p_value);
}

void ZuPDFPrintMarginsEditWidget::on_rightMarginDoubleSpinBox_valueChanged(double p_value) {
  marginTyped(Right, p_value);
}

void ZuPDFPrintMarginsEditWidget::on_topMarginDoubleSpinBox_valueChanged(double p_value) {
  marginTyped(Top, p_value);
}

void ZuPDFPrintMarginsEditWidget::on_bottomMarginDoubleSpinBox_valueChanged(double p_value) {
  marginTyped(Bottom, p_value);
}

void ZuPDFPrintMarginsEditWidget::on_applyButton_clicked() {
  m_canceled = false;
  ZuGuiUtils::closeHostWindow(this);
}

void ZuPDFPrintMarginsEditWidget::on_cancelButton_clicked() {
  // The edits already made stay in printSettings, so whoever uses them has to look at m_canceled
  // first.
  m_canceled = true;
  ZuGuiUtils::closeHostWindow(this);
}

void ZuPDFPrintMarginsEditWidget::updateWidgets() {
  // Left, top, right, bottom: the same order as values[] below, which is matched by index.
  QDoubleSpinBox* fields[] = {m_ui->leftMarginDoubleSpinBox, m_ui->topMarginDoubleSpinBox,
                              m_ui->rightMarginDoubleSpinBox, m_ui->bottomMarginDoubleSpinBox};
  {
    // Without the blockers, setValue() would call marginTyped(), which calls back into this method
    // and stores the rounded number: 10 points shown as 3.53 mm would come back as 10.006.
    const QSignalBlocker b1(m_ui->orientationComboBox);
    const QSignalBlocker b2(m_ui->areaComboBox);
    const QSignalBlocker b3(m_ui->leftMarginUnitComboBox);
    const QSignalBlocker b4(fields[0]);
    const QSignalBlocker b5(fields[1]);
    const QSignalBlocker b6(fields[2]);
    const QSignalBlocker b7(fields[3]);
    m_ui->orientationComboBox->setCurrentIndex(m_landscape ? 1 : 0);
    m_ui->areaComboBox->setCurrentIndex(printSettings.area());
    m_ui->leftMarginUnitComboBox->setCurrentIndex(m_unit);
    const QString unitName = ZuMeasureUnit::name(m_unit);
    m_ui->topMarginUnitLabel->setText(unitName);
    m_ui->rightMarginUnitLabel->setText(unitName);
    m_ui->bottomMarginUnitLabel->setText(unitName);
    const int area = printSettings.area();
    for (QDoubleSpinBox* field : fields)
      field->setEnabled(area == ZuPDFPrintSettings::CustomMargins);
    if (area == ZuPDFPrintSettings::EntirePaper) {
      // The zeros reach only the fields; the blocked signals keep them from overwriting the custom
      // margins.
      for (QDoubleSpinBox* field : fields)
        field->setValue(0);
    } else if (area == ZuPDFPrintSettings::PrinterMargins ||
               area == ZuPDFPrintSettings::CustomMargins) {
      const QMarginsF shown = ZuShownMargins(
          area == ZuPDFPrintSettings::PrinterMargins ? m_printerMargins : printSettings.margins(),
          m_landscape);
      const double values[] = {shown.left(), shown.top(), shown.right(), shown.bottom()};
      for (int i = 0; i < 4; ++i)
        fields[i]->setValue(ZuMeasureUnit::convert(values[i], PointUnit, m_unit));
    }
  }
  // QPixmap shares its data, so dropping the label's copy first spares renderPreview() a detach
  // when it paints into m_preview. It also leaves no old image when there is no preview.
  m_ui->previewLabel->setPixmap(QPixmap());
  renderPreview();
  if (m_preview.isNull()) {
    m_ui->previewLabel->hide();
    return;
  }
  m_ui->previewLabel->setPixmap(m_preview);
  m_ui->previewLabel->setFixedSize(m_preview.size());
  // The inset of 5 must match the one in renderPreview(), which sized the image for this space.
  // The fixed size keeps the image unscaled, so the geometry mainly places it.
  const QRect inner = m_ui->previewWidget->rect().marginsRemoved(QMargins(5, 5, 5, 5));
  m_ui->previewLabel->setGeometry(
      ZuGuiUtils::fitRect(QRect(QPoint(0, 0), m_preview.size()), inner, 1, true));
  m_ui->previewLabel->show();
}

void ZuPDFPrintMarginsEditWidget::renderPreview() {
  // Without a usable paper size the null pixmap tells updateWidgets() to hide the label.
  if (!m_paperSize.isValid() || m_paperSize.isEmpty()) {
    m_preview = QPixmap();
    return;
  }
  const QSizeF shown = m_landscape ? m_paperSize.transposed() : m_paperSize;
  const QRectF inner = QRectF(m_ui->previewWidget->rect()).marginsRemoved(QMarginsF(5, 5, 5, 5));
  const QSize size =
      ZuGuiUtils::fitRectF(QRectF(QPointF(0, 0), shown), inner, 1, true).toAlignedRect().size();
  if (m_preview.size() != size)
    m_preview = QPixmap(size);
  m_preview.fill(Qt::white);
  const int area = printSettings.area();
  // Left in portrait order on purpose, since ZuPaintMarginStrips() does the turn.
  const QMarginsF margins = area == ZuPDFPrintSettings::PrinterMargins  ? m_printerMargins
                            : area == ZuPDFPrintSettings::CustomMargins ? printSettings.margins()
                                                                        : QMarginsF();
  if (!hasMargins(margins))
    return;
  // Pixels per point: a sheet 842 points high in an image of 421 pixels gives 0.5, so a margin of
  // 72 points is 36 pixels wide.
  const double k = size.height() / shown.height();
  QPainter painter(&m_preview);
  ZuPaintMarginStrips(painter, m_paperSize * k, margins * k, m_landscape);
}
