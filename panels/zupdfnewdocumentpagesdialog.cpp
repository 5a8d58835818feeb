/*
 * Runs a modal form that collects the settings for new pages, in mode 0 for a new document and in
 * mode 1 for inserting into one, where pages of a PDF file can be chosen instead of empty ones.
 * exec shows the form in a nested event loop and takes result() while the window is closing. Width
 * and height share one unit, m_unit, and are turned into points only when read. Since the size,
 * unit, format and orientation fields update one another, guard flags mark the changes made by the
 * code, so that the slots react to the user's edits alone.
 */
#include "panels/zupdfnewdocumentpagesdialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include "fpdf_formfill.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "services/zuguiutils.h"
#include "services/zumeasureunit.h"
#include "services/zusettings.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zudoublespinbox.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessageinputbox.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

// A4, 210 x 297 mm, in points: 210 / 25.4 * 72 = 595.2756 and 297 / 25.4 * 72 = 841.8898.
constexpr double kA4Width = 595.275590551181;
constexpr double kA4Height = 841.8897637795275;
// The index of "pt" in unitBox, which is also the unit number that ZuMeasureUnit::convert takes.
constexpr int kPointUnit = 4;

// The dialog's unit of a page size's definition unit; -1 for one it does not show.
int dialogUnit(QPageSize::Unit p_unit) {
  // The numbers are the rows of unitBox: 2 is mm, 3 in, 4 pt and 5 pica. Units without a row
  // there, such as Didot and Cicero, give -1.
  switch (p_unit) {
    case QPageSize::Millimeter:
      return 2;
    case QPageSize::Point:
      return 4;
    case QPageSize::Inch:
      return 3;
    case QPageSize::Pica:
      return 5;
    default:
      return -1;
  }
}

QLabel* rightLabel(const QString& p_text, const QString& p_name, QWidget* p_parent) {
  auto* label = new QLabel(p_text, p_parent);
  label->setObjectName(p_name);
  // At least 50 pixels, and never narrower than its text.
  label->setMinimumWidth(qMax(50, label->minimumSizeHint().width()));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

QDoubleSpinBox* lengthBox(const QString& p_name, QWidget* p_parent) {
  auto* box = new ZuDoubleSpinBox(p_parent);
  box->setObjectName(p_name);
  // Four decimals keep lengths usable in metres, where 297 mm is 0.297; with the two decimals of a
  // plain spin box it would become 0.3.
  box->setDecimals(4);
  // The standard upper limit of 99.99 would cut off 210 mm. Zero can be entered, so
  // on_createButton_clicked checks for it.
  box->setRange(0, 10000000);
  box->setAlignment(Qt::AlignRight);
  return box;
}

QComboBox* unitBox(const QString& p_name, QWidget* p_parent) {
  auto* box = new QComboBox(p_parent);
  box->setObjectName(p_name);
  // The order is fixed: the row index serves as the unit number in m_unit, dialogUnit, kPointUnit
  // and the "measure/unit" setting.
  for (const char* unit : {"m", "cm", "mm", "in", "pt", "pica"})
    box->addItem(QString::fromLatin1(unit));
  return box;
}

}  // namespace

ZuPDFNewDocumentPagesDialog::ZuPDFNewDocumentPagesDialog(QWidget* p_parent,
                                                         int p_mode,
                                                         const QSizeF& p_size,
                                                         int p_pageCount,
                                                         const QString& p_title)
    : QWidget(p_parent), m_mode(p_mode) {
  setObjectName(QStringLiteral("ZuPDFNewDocumentPagesDialog"));
  buildForm();
  resize(306, 420);

  // qFuzzyCompare allows only a tiny relative difference, so the size must have been computed as
  // exactly as the constants. A size rounded to 595 x 842, or A4 in landscape, opens as "User
  // defined".
  const bool a4 =
      qFuzzyCompare(p_size.width(), kA4Width) && qFuzzyCompare(p_size.height(), kA4Height);
  fillStandardFormats(a4 ? int(QPageSize::A4) : -1);

  ZuSettings* settings = ZuPDFViewServices::settings();
  // Without settings the unit is mm, and a stored number outside the six rows falls back to mm
  // too.
  int unit = settings ? settings->value(QStringLiteral("measure/unit")).toInt() : 2;
  if (unit < 0 || unit > 5)
    unit = 2;
  // Must be set before the size is filled in below, which is converted from points into this unit.
  m_unit = unit;
  m_unitGuard = true;
  m_widthUnitComboBox->setCurrentIndex(unit);
  m_heightUnitComboBox->setCurrentIndex(unit);
  m_unitGuard = false;

  m_valueGuard = true;
  m_widthDoubleSpinBox->setValue(ZuMeasureUnit::convert(p_size.width(), kPointUnit, m_unit));
  m_heightDoubleSpinBox->setValue(ZuMeasureUnit::convert(p_size.height(), kPointUnit, m_unit));
  m_valueGuard = false;
  updateOrientationButtons();

  // Counts below 2, zero and negative ones included, become 1; the spin box itself caps the upper
  // end at 9999.
  m_countPagesSpinBox->setValue(p_pageCount < 2 ? 1 : p_pageCount);
  m_titleLineEdit->setText(p_title.isEmpty() ? tr("Unnamed") : p_title);

  m_typeEmptyPagesRadioButton->setChecked(true);
  m_typeStackedWidget->setCurrentIndex(0);
  m_selectAllPagesRadioButton->setChecked(true);
  m_pdfFileLineEdit->setText(QString());
  m_pdfFileLineEdit->setToolTip(QString());
  m_pdfFileLineEdit->setProperty("file-path", QString());
  m_pdfFileLineEdit->setProperty("password", QString());
  m_pdfFileLineEdit->setProperty("count-pages", 0);
  // Create refuses an import while this is false; chooseFile sets it once a file has passed
  // checkPdfFile.
  m_pdfFileLineEdit->setProperty("valid", false);
  m_pageSelectionLineEdit->setEnabled(false);
  m_pageSelectionLineEdit->setText(QStringLiteral("1"));

  // Mode 0 asks for a title and offers no choice of type, so the stack stays on the empty pages;
  // mode 1 is the reverse.
  m_documentGroupBox->setVisible(m_mode == 0);
  m_typeGroupBox->setVisible(m_mode == 1);
  m_createButton->setText(m_mode == 1 ? tr("Insert") : tr("Create"));
  // Comes last, so that none of the starting values above runs a slot. The slots are found by
  // object name, which ties the names given in buildForm to the on_ methods.
  QMetaObject::connectSlotsByName(this);
}

ZuPDFNewDocumentPagesDialog::~ZuPDFNewDocumentPagesDialog() = default;

void ZuPDFNewDocumentPagesDialog::buildForm() {
  auto* layout = new QVBoxLayout(this);

  m_documentGroupBox = new QGroupBox(tr("Document"), this);
  m_documentGroupBox->setObjectName(QStringLiteral("documentGroupBox"));
  auto* documentLayout = new QHBoxLayout(m_documentGroupBox);
  documentLayout->addWidget(
      rightLabel(tr("Title"), QStringLiteral("titleLabel"), m_documentGroupBox));
  m_titleLineEdit = new QLineEdit(m_documentGroupBox);
  m_titleLineEdit->setObjectName(QStringLiteral("titleLineEdit"));
  m_titleLineEdit->setMaxLength(32);
  // Limits what can be typed to letters, digits, hyphen, underscore and space. A title set by the
  // code is not checked by it, and one made of spaces passes, which is why on_createButton_clicked
  // trims before testing for empty.
  m_titleLineEdit->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("^[a-zA-Z0-9-_ ]+$")), m_titleLineEdit));
  documentLayout->addWidget(m_titleLineEdit);
  layout->addWidget(m_documentGroupBox);

  m_typeGroupBox = new QGroupBox(tr("Type"), this);
  m_typeGroupBox->setObjectName(QStringLiteral("typeGroupBox"));
  auto* typeLayout = new QVBoxLayout(m_typeGroupBox);
  typeLayout->setSpacing(2);
  typeLayout->setContentsMargins(9, 3, 9, 3);
  m_typeEmptyPagesRadioButton = new QRadioButton(tr("Empty pages"), m_typeGroupBox);
  m_typeEmptyPagesRadioButton->setObjectName(QStringLiteral("typeEmptyPagesRadioButton"));
  m_typeImportPDFRadioButton = new QRadioButton(tr("Import pages of PDF file"), m_typeGroupBox);
  m_typeImportPDFRadioButton->setObjectName(QStringLiteral("typeImportPDFRadioButton"));
  typeLayout->addWidget(m_typeEmptyPagesRadioButton);
  typeLayout->addWidget(m_typeImportPDFRadioButton);
  layout->addWidget(m_typeGroupBox);

  m_typeStackedWidget = new QStackedWidget(this);
  m_typeStackedWidget->setObjectName(QStringLiteral("typeStackedWidget"));
  auto* emptyPage = new QWidget(m_typeStackedWidget);
  emptyPage->setObjectName(QStringLiteral("typeEmptyPage"));
  auto* emptyLayout = new QVBoxLayout(emptyPage);
  emptyLayout->setContentsMargins(0, 0, 0, 0);
  auto* pageGroupBox = new QGroupBox(tr("Page"), emptyPage);
  pageGroupBox->setObjectName(QStringLiteral("pageGroupBox"));
  auto* grid = new QGridLayout(pageGroupBox);
  grid->addWidget(rightLabel(tr("Standard:"), QStringLiteral("stdDINFormatsLabel"), pageGroupBox),
                  0, 0);
  m_stdDINFormatsComboBox = new QComboBox(pageGroupBox);
  m_stdDINFormatsComboBox->setObjectName(QStringLiteral("stdDINFormatsComboBox"));
  grid->addWidget(m_stdDINFormatsComboBox, 0, 1, 1, 2);
  auto* orientation = new QButtonGroup(pageGroupBox);
  m_portraitRadioButton = new QRadioButton(tr("Portrait"), pageGroupBox);
  m_portraitRadioButton->setObjectName(QStringLiteral("portraitRadioButton"));
  m_landscapeRadioButton = new QRadioButton(tr("Landscape"), pageGroupBox);
  m_landscapeRadioButton->setObjectName(QStringLiteral("landscapeRadioButton"));
  orientation->addButton(m_portraitRadioButton);
  orientation->addButton(m_landscapeRadioButton);
  grid->addWidget(m_portraitRadioButton, 1, 1, 1, 2);
  grid->addWidget(m_landscapeRadioButton, 2, 1, 1, 2);
  grid->addWidget(rightLabel(tr("Width:"), QStringLiteral("widthLabel"), pageGroupBox), 3, 0);
  m_widthDoubleSpinBox = lengthBox(QStringLiteral("widthDoubleSpinBox"), pageGroupBox);
  m_widthUnitComboBox = unitBox(QStringLiteral("widthUnitComboBox"), pageGroupBox);
  grid->addWidget(m_widthDoubleSpinBox, 3, 1);
  grid->addWidget(m_widthUnitComboBox, 3, 2);
  grid->addWidget(rightLabel(tr("Height:"), QStringLiteral("heightLabel"), pageGroupBox), 4, 0);
  m_heightDoubleSpinBox = lengthBox(QStringLiteral("heightDoubleSpinBox"), pageGroupBox);
  m_heightUnitComboBox = unitBox(QStringLiteral("heightUnitComboBox"), pageGroupBox);
  grid->addWidget(m_heightDoubleSpinBox, 4, 1);
  grid->addWidget(m_heightUnitComboBox, 4, 2);
  auto* line = new QFrame(pageGroupBox);
  line->setObjectName(QStringLiteral("line"));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  grid->addWidget(line, 5, 0, 1, 3);
  grid->addWidget(rightLabel(tr("Count:"), QStringLiteral("countPagesLabel"), pageGroupBox), 6, 0);
  m_countPagesSpinBox = new QSpinBox(pageGroupBox);
  m_countPagesSpinBox->setObjectName(QStringLiteral("countPagesSpinBox"));
  m_countPagesSpinBox->setRange(1, 9999);
  grid->addWidget(m_countPagesSpinBox, 6, 1);
  emptyLayout->addWidget(pageGroupBox);
  // The order in which pages are added is their index: 0 for the empty pages and 1 for the import,
  // as the type radio buttons' slots expect.
  m_typeStackedWidget->addWidget(emptyPage);

  auto* importPage = new QWidget(m_typeStackedWidget);
  importPage->setObjectName(QStringLiteral("typeImportPDFPage"));
  auto* importLayout = new QVBoxLayout(importPage);
  importLayout->setContentsMargins(0, 0, 0, 0);
  auto* fileGroupBox = new QGroupBox(tr("PDF file"), importPage);
  fileGroupBox->setObjectName(QStringLiteral("pdfFileGroupBox"));
  auto* fileLayout = new QHBoxLayout(fileGroupBox);
  m_pdfFileLineEdit = new QLineEdit(fileGroupBox);
  m_pdfFileLineEdit->setObjectName(QStringLiteral("pdfFileLineEdit"));
  // The text is only a display of name and page count. The path, password and validity are kept as
  // properties of this field, and typing here would let the two drift apart.
  m_pdfFileLineEdit->setReadOnly(true);
  m_pdfFileButton = new QPushButton(fileGroupBox);
  m_pdfFileButton->setObjectName(QStringLiteral("pdfFileButton"));
  m_pdfFileButton->setIcon(
      ZuWidgetServices::loadIcon(QStringLiteral(":/img/misc/browse_16x16.png")));
  fileLayout->addWidget(m_pdfFileLineEdit);
  fileLayout->addWidget(m_pdfFileButton);
  importLayout->addWidget(fileGroupBox);
  auto* selectionGroupBox = new QGroupBox(tr("Page selection"), importPage);
  selectionGroupBox->setObjectName(QStringLiteral("pageSelectionGroupBox"));
  auto* selectionLayout = new QGridLayout(selectionGroupBox);
  m_selectAllPagesRadioButton = new QRadioButton(tr("All pages"), selectionGroupBox);
  m_selectAllPagesRadioButton->setObjectName(QStringLiteral("selectAllPagesRadioButton"));
  m_selectSomePagesRadioButton = new QRadioButton(tr("Selection:"), selectionGroupBox);
  m_selectSomePagesRadioButton->setObjectName(QStringLiteral("selectSomePagesRadioButton"));
  m_pageSelectionLineEdit = new QLineEdit(selectionGroupBox);
  m_pageSelectionLineEdit->setObjectName(QStringLiteral("pageSelectionLineEdit"));
  m_pageSelectionHelpButton = new QToolButton(selectionGroupBox);
  m_pageSelectionHelpButton->setObjectName(QStringLiteral("pageSelectionHelpButton"));
  m_pageSelectionHelpButton->setAutoRaise(true);
  m_pageSelectionHelpButton->setIcon(
      ZuWidgetServices::loadIcon(QStringLiteral(":/img/misc/question_mark_16x16.png")));
  const QString rangeTip = ZuPDFPageRangeHelp::toolTipText();
  m_selectSomePagesRadioButton->setToolTip(rangeTip);
  m_pageSelectionLineEdit->setToolTip(rangeTip);
  m_pageSelectionHelpButton->setToolTip(rangeTip);
  selectionLayout->addWidget(m_selectAllPagesRadioButton, 0, 0, 1, 3);
  selectionLayout->addWidget(m_selectSomePagesRadioButton, 1, 0);
  selectionLayout->addWidget(m_pageSelectionLineEdit, 1, 1);
  selectionLayout->addWidget(m_pageSelectionHelpButton, 1, 2);
  importLayout->addWidget(selectionGroupBox);
  importLayout->addStretch(1);
  m_typeStackedWidget->addWidget(importPage);
  layout->addWidget(m_typeStackedWidget);
  layout->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_createButton = new QPushButton(tr("Create"), this);
  m_createButton->setObjectName(QStringLiteral("createButton"));
  m_createButton->setIcon(
      ZuWidgetServices::loadIcon(QStringLiteral(":/img/misc/checkbox_tick_24x24.png")));
  m_createButton->setIconSize(QSize(24, 24));
  // The form is a plain QWidget without the key handling of a QDialog, so Return and Esc reach the
  // buttons as shortcuts.
  m_createButton->setShortcut(QKeySequence(QStringLiteral("Return")));
  m_createButton->setDefault(true);
  m_cancelButton = new QPushButton(tr("Cancel"), this);
  m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
  m_cancelButton->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":/img/misc/close_24x24.png")));
  m_cancelButton->setIconSize(QSize(24, 24));
  m_cancelButton->setShortcut(QKeySequence(QStringLiteral("Esc")));
  buttons->addWidget(m_createButton);
  buttons->addWidget(m_cancelButton);
  layout->addLayout(buttons);
}

ZuPDFNewDocumentPagesDialog::Result ZuPDFNewDocumentPagesDialog::exec(QWidget* p_parent,
                                                                      int p_mode,
                                                                      const QSizeF& p_size,
                                                                      int p_pageCount,
                                                                      const QString& p_title) {
  // The three objects live until the function returns, so they cover the whole nested loop below.
  ZuPDFLibrary::ViewRenderBlocker renderBlocker;
  ZuPDFLibrary::JsPumpBlocker pumpBlocker;
  std::shared_ptr<void> guard = ZuWidgetServices::makeNestedLoopGuard();
  // A QPointer, because the window can be destroyed while the loop runs; it is then null and must
  // not be deleted again.
  QPointer<ZuCustomTitlebarWindow> window = ZuCustomTitlebarWindow::createDialog(
      p_parent ? p_parent->window() : nullptr,
      p_mode == 1 ? tr("Insert page(s)") : tr("Create new document"));
  // A child of the window, so it goes away together with it.
  auto* dialog = new ZuPDFNewDocumentPagesDialog(window, p_mode, p_size, p_pageCount, p_title);
  window->setCentralWidget(dialog);
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
  Result result;
  QEventLoop loop;
  QObject::connect(window, &ZuResizeableTitlebarlessWindow::sClosing, &loop, [&](bool&) {
    // Read here, while the dialog still exists. After the loop the window may be gone and the form
    // with it.
    result = dialog->result();
    loop.quit();
  });
  // Ends the loop also when the window is destroyed without announcing a close; the result is then
  // the default one.
  QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  loop.exec();
  if (window)
    window->deleteLater();
  return result;
}

ZuPDFNewDocumentPagesDialog::Result ZuPDFNewDocumentPagesDialog::result() const {
  Result result;
  result.cancelled = m_cancelled;
  // After a cancel the other fields keep their defaults, so callers have to look at |cancelled|
  // first.
  if (m_cancelled)
    return result;
  if (m_mode == 0)
    result.title = m_titleLineEdit->text();
  // For an import these two carry no size and a count of 0; the file fields below describe the
  // pages instead.
  result.pageSize = pageSizeInPoints();
  result.pageCount = pageCount();
  result.importPdf = m_mode == 1 && m_typeImportPDFRadioButton->isChecked();
  if (result.importPdf) {
    result.filePath = m_pdfFileLineEdit->property("file-path").toString();
    result.password = m_pdfFileLineEdit->property("password").toString();
    result.someSelection = m_selectSomePagesRadioButton->isChecked();
    // The ranges stay empty when all pages are wanted. If the text doesn't parse, whatever was
    // read up to then is dropped, so no partial selection gets out.
    if (result.someSelection &&
        !ZuPDFPageRange::parseList(m_pageSelectionLineEdit->text(), result.pageRanges))
      result.pageRanges.clear();
  }
  return result;
}

bool ZuPDFNewDocumentPagesDialog::emptyPagesChosen() const {
  // Mode 0 has no type choice, so it means empty pages whatever the hidden radio buttons say.
  return m_mode == 0 || m_typeEmptyPagesRadioButton->isChecked();
}

int ZuPDFNewDocumentPagesDialog::pageCount() const {
  return emptyPagesChosen() ? m_countPagesSpinBox->value() : 0;
}

QSizeF ZuPDFNewDocumentPagesDialog::pageSizeInPoints() const {
  if (!emptyPagesChosen())
    return QSizeF();
  // Both fields are in m_unit whichever unit box was used last. With mm, 210 gives about 595.2756
  // points.
  return QSizeF(ZuMeasureUnit::convert(m_widthDoubleSpinBox->value(), m_unit, kPointUnit),
                ZuMeasureUnit::convert(m_heightDoubleSpinBox->value(), m_unit, kPointUnit));
}

void ZuPDFNewDocumentPagesDialog::fillStandardFormats(int p_preselectId) {
  // Clearing, adding the first entry and preselecting each change the current index. Without the
  // guard the slot would take that for the user's choice and overwrite the size fields.
  m_formatGuard = true;
  m_stdDINFormatsComboBox->clear();
  m_stdDINFormatsComboBox->addItem(tr("User defined"), -1);
  // The range also holds QPageSize::Custom, which makes an invalid size and is skipped. Because of
  // such gaps the row is not the id, so each entry carries its id as data, and "User defined"
  // carries -1.
  for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
    const QPageSize size(static_cast<QPageSize::PageSizeId>(id));
    if (!size.isValid())
      continue;
    const int unit = dialogUnit(size.definitionUnits());
    if (unit < 0)
      continue;
    const QSizeF defined = size.definitionSize();
    const QString unitName = ZuMeasureUnit::name(unit);
    // The arguments are filled in together, so %4, the unit name, can follow both numbers. For A4
    // they are the key "A4" and the sizes 210 and 297 in mm.
    m_stdDINFormatsComboBox->addItem(
        QStringLiteral("%1  [ %2%4 x %3%4 ]")
            .arg(size.key(), ZuGuiUtils::formatShownNumber(defined.width(), 'h', 6),
                 ZuGuiUtils::formatShownNumber(defined.height(), 'h', 6), unitName),
        id);
    // The entry just added is the last one, so its row is the count less one.
    if (id == p_preselectId)
      m_stdDINFormatsComboBox->setCurrentIndex(m_stdDINFormatsComboBox->count() - 1);
  }
  m_formatGuard = false;
}

void ZuPDFNewDocumentPagesDialog::setUnit(int p_unit) {
  // Also turns away -1, which a combo box reports when it has no selection.
  if (p_unit == m_unit || p_unit < 0 || p_unit > 5)
    return;
  // Setting one unit box would otherwise call back here through its slot, and the new numbers
  // would switch the format to "User defined" although the page keeps its size.
  m_unitGuard = true;
  m_valueGuard = true;
  // Converts from the old unit, so m_unit may change only after both fields: 210 mm becomes 8.2677
  // in.
  m_widthDoubleSpinBox->setValue(
      ZuMeasureUnit::convert(m_widthDoubleSpinBox->value(), m_unit, p_unit));
  m_heightDoubleSpinBox->setValue(
      ZuMeasureUnit::convert(m_heightDoubleSpinBox->value(), m_unit, p_unit));
  if (m_widthUnitComboBox->currentIndex() != p_unit)
    m_widthUnitComboBox->setCurrentIndex(p_unit);
  if (m_heightUnitComboBox->currentIndex() != p_unit)
    m_heightUnitComboBox->setCurrentIndex(p_unit);
  m_unit = p_unit;
  m_valueGuard = false;
  m_unitGuard = false;
}

void ZuPDFNewDocumentPagesDialog::updateOrientationButtons() {
  m_orientationGuard = true;
  // A square page counts as portrait, which agrees with the width <= height test in
  // applyOrientation.
  if (m_widthDoubleSpinBox->value() > m_heightDoubleSpinBox->value())
    m_landscapeRadioButton->setChecked(true);
  else
    m_portraitRadioButton->setChecked(true);
  m_orientationGuard = false;
}

void ZuPDFNewDocumentPagesDialog::applyOrientation() {
  if (m_orientationGuard)
    return;
  const double width = m_widthDoubleSpinBox->value();
  const double height = m_heightDoubleSpinBox->value();
  // Nothing to do if the numbers already fit the button. With 210 x 297 and Landscape clicked,
  // false differs from true and the values are swapped to 297 x 210; a second click finds them
  // equal and returns.
  if (m_portraitRadioButton->isChecked() == (width <= height))
    return;
  // Turning the page is no change of format: the guard keeps A4 selected for 297 x 210. Both
  // values were read above, so the first write can't spoil the second.
  m_valueGuard = true;
  m_widthDoubleSpinBox->setValue(height);
  m_heightDoubleSpinBox->setValue(width);
  m_valueGuard = false;
}

void ZuPDFNewDocumentPagesDialog::on_stdDINFormatsComboBox_currentIndexChanged(int p_index) {
  // Row 0 is "User defined", which leaves the size as it is.
  if (m_formatGuard || p_index <= 0)
    return;
  const QPageSize size(
      static_cast<QPageSize::PageSizeId>(m_stdDINFormatsComboBox->itemData(p_index).toInt()));
  const int unit = dialogUnit(size.definitionUnits());
  if (unit < 0)
    return;
  // The unit has to change before the values are written. The other way round, setUnit would
  // convert the format's own numbers as if they were in the old unit.
  setUnit(unit);
  const QSizeF defined = size.definitionSize();
  m_valueGuard = true;
  m_widthDoubleSpinBox->setValue(defined.width());
  m_heightDoubleSpinBox->setValue(defined.height());
  m_valueGuard = false;
  // The guarded writes skip the value slot, so the buttons are brought in line here; a format
  // always comes in the orientation it is defined in.
  updateOrientationButtons();
}

void ZuPDFNewDocumentPagesDialog::on_portraitRadioButton_clicked() {
  applyOrientation();
}

void ZuPDFNewDocumentPagesDialog::on_landscapeRadioButton_clicked() {
  applyOrientation();
}

void ZuPDFNewDocumentPagesDialog::on_widthUnitComboBox_currentIndexChanged(int p_index) {
  if (!m_unitGuard)
    setUnit(p_index);
}

void ZuPDFNewDocumentPagesDialog::on_heightUnitComboBox_currentIndexChanged(int p_index) {
  if (!m_unitGuard)
    setUnit(p_index);
}

void ZuPDFNewDocumentPagesDialog::on_widthDoubleSpinBox_valueChanged(double) {
  if (m_valueGuard)
    return;
  // Reached when the user edits a number: the orientation follows the new proportions, and the
  // size no longer counts as a standard format, even if it happens to equal one.
  updateOrientationButtons();
  m_formatGuard = true;
  m_stdDINFormatsComboBox->setCurrentIndex(0);
  m_formatGuard = false;
}

void ZuPDFNewDocumentPagesDialog::on_heightDoubleSpinBox_valueChanged(double p_value) {
  on_widthDoubleSpinBox_valueChanged(p_value);
}

void ZuPDFNewDocumentPagesDialog::showError(const QString& p_text) {
  ZuMessageBox::showMessage(window(), tr("Error"), p_text, ZuMessageBox::Ok, ZuMessageBox::Error);
}

void ZuPDFNewDocumentPagesDialog::on_cancelButton_clicked() {
  ZuGuiUtils::closeHostWindow(this);
}

void ZuPDFNewDocumentPagesDialog::on_createButton_clicked() {
  // Each failed check reports its reason and returns with the form still open and its entries
  // kept.
  if (m_mode == 0 && m_titleLineEdit->text().trimmed().isEmpty()) {
    showError(tr("Title can not be empty."));
    return;
  }
  if (emptyPagesChosen()) {
    const QSizeF size = pageSizeInPoints();
    if (size.width() <= 0 || size.height() <= 0) {
      showError(tr("Page width and height must be greater zero."));
      return;
    }
    if (pageCount() <= 0) {
      showError(tr("Page count must have at least 1."));
      return;
    }
  } else {
    if (!m_pdfFileLineEdit->property("valid").toBool()) {
      showError(tr("Select a valid PDF file first."));
      return;
    }
    // Parsed here just to test the text; result() parses it again to fill the ranges it returns.
    QVector<ZuPDFPageRange> ranges;
    if (m_selectSomePagesRadioButton->isChecked() &&
        !ZuPDFPageRange::parseList(m_pageSelectionLineEdit->text(), ranges)) {
      showError(tr("The specifed page selection is invalid."));
      return;
    }
  }
  // Must be set before the close: closing makes exec call result(), which hands over nothing but
  // the cancelled flag while this is true. Closing in another way doesn't pass here.
  m_cancelled = false;
  ZuGuiUtils::closeHostWindow(this);
}

void ZuPDFNewDocumentPagesDialog::on_typeEmptyPagesRadioButton_clicked(bool p_checked) {
  if (m_mode == 1 && p_checked)
    m_typeStackedWidget->setCurrentIndex(0);
}

void ZuPDFNewDocumentPagesDialog::on_typeImportPDFRadioButton_clicked(bool p_checked) {
  if (m_mode == 1 && p_checked)
    m_typeStackedWidget->setCurrentIndex(1);
}

void ZuPDFNewDocumentPagesDialog::on_selectAllPagesRadioButton_clicked(bool p_checked) {
  // The selection text can be edited only while "Selection:" is chosen; this slot and the next
  // keep the field in step from both buttons.
  if (m_mode == 1)
    m_pageSelectionLineEdit->setEnabled(!p_checked);
}

void ZuPDFNewDocumentPagesDialog::on_selectSomePagesRadioButton_clicked(bool p_checked) {
  if (m_mode == 1)
    m_pageSelectionLineEdit->setEnabled(p_checked);
}

void ZuPDFNewDocumentPagesDialog::on_pageSelectionHelpButton_clicked() {
  if (m_mode != 1)
    return;
  ZuMessageBox::showMessage(window(), tr("Help on page range selection"),
                            ZuPDFPageRangeHelp::helpText(), ZuMessageBox::Ok, ZuMessageBox::NoIcon);
}

void ZuPDFNewDocumentPagesDialog::on_pdfFileButton_clicked() {
  if (m_mode != 1)
    return;
  // Preselects the PDF filter, so it must be spelled exactly like the second entry of the filter
  // list below.
  QString selected = QStringLiteral("%1 (%2)").arg(tr("PDF Files"), QStringLiteral("*.pdf"));
  const QString path = QFileDialog::getOpenFileName(
      window(), tr("Choose PDF file"), QString(),
      QStringLiteral("%1 (%2);;%3 (%4)")
          .arg(tr("All Files"), QStringLiteral("*.*"), tr("PDF Files"), QStringLiteral("*.pdf")),
      &selected);
  // A null path means that the user cancelled; the file chosen before stays.
  if (path.isNull())
    return;
  chooseFile(path);
}

void ZuPDFNewDocumentPagesDialog::chooseFile(const QString& p_path) {
  if (p_path.isEmpty()) {
    showError(tr("Invalid PDF file path."));
    return;
  }
  int count = 0;
  QString password;
  // The reason has been shown by then. Nothing has been stored yet, so a failed choice leaves the
  // earlier file and its properties untouched.
  if (!checkPdfFile(this, p_path, count, password))
    return;
  QString folder, baseName, suffix;
  ZuGuiUtils::splitFilePath(p_path, &folder, &baseName, &suffix);
  const QString name = suffix.isEmpty() ? baseName : baseName + QLatin1Char('.') + suffix;
  // Shows, for example, "report.pdf  [12 page(s)]"; the full path goes into the tooltip and the
  // property.
  m_pdfFileLineEdit->setText(name + QStringLiteral("  [%1 %2]").arg(count).arg(tr("page(s)")));
  m_pdfFileLineEdit->setToolTip(p_path);
  m_pdfFileLineEdit->setProperty("file-path", p_path);
  m_pdfFileLineEdit->setProperty("password", password);
  m_pdfFileLineEdit->setProperty("count-pages", count);
  m_pdfFileLineEdit->setProperty("valid", true);
}

bool ZuPDFNewDocumentPagesDialog::checkPdfFile(QWidget* p_parent,
                                               const QString& p_path,
                                               int& p_pageCount,
                                               QString& p_password) {
  // Both outputs are cleared first and filled only at the very end, so a false return leaves 0 and
  // an empty password.
  p_pageCount = 0;
  p_password.clear();
  QWidget* parent = p_parent ? p_parent->window() : nullptr;
  auto error = [parent](const QString& p_text) {
    ZuMessageBox::showMessage(parent, tr("Error"), p_text, ZuMessageBox::Ok, ZuMessageBox::Error);
  };
  constexpr int kPasswordStatus = 7;
  // Opened for the test alone and closed again on every return; the caller gets just the page
  // count and the password.
  auto document = std::make_unique<ZuPDFDocument>(p_path, QString());
  QString password;
  if (document->status() == kPasswordStatus) {
    const QString br = QStringLiteral("<br/>");
    // The prompt is shown as rich text, so a path with & or < has to be escaped to appear as it
    // is.
    QString text = tr("The following PDF file is encrypted.") + br + br + p_path.toHtmlEscaped() +
                   br + br + tr("You must enter a password in order to open it.") + br + br;
    bool wrongNoted = false;
    // Asks until the status is another one or the user cancels. A different error ends the loop
    // too and is reported below.
    while (document->status() == kPasswordStatus) {
      const ZuMessageInputBox::InputResult answer =
          ZuMessageInputBox::getText(parent, tr("Enter password"), text, QString(),
                                     ZuMessageBox::NoIcon, false, 3, -1, Qt::RichText, true, false);
      if (answer.cancelled)
        return false;
      // The old document is released first; a plain assignment would open the file a second time
      // before closing the first one.
      document.reset();
      document = std::make_unique<ZuPDFDocument>(p_path, answer.text);
      password = answer.text;
      // The note is added once, after the first answer, and is seen only if the loop comes round
      // again. A password that is right at the first try never shows it.
      if (!wrongNoted) {
        text += QStringLiteral("<span style=\"color: red;\">%1</span>")
                    .arg(tr("The entered password was wrong."));
        wrongNoted = true;
      }
    }
  }
  if (document->status() != 0) {
    error(tr("Failed to open PDF file.") + QStringLiteral("\n( ") +
          ZuPDFDocument::statusText(document->status()) + QStringLiteral(" )\n\n") + p_path);
    return false;
  }
  const int count = document->pageCount();
  if (count <= 0) {
    error(tr("Failed to open PDF file.") + QLatin1Char('\n') + tr("Document has no pages."));
    return false;
  }
  int formType = FORMTYPE_NONE;
  {
    // The lock covers just the library call and is released before a message box can open and run
    // its own event loop.
    const ZuEngineLock locker;
    formType = FPDF_GetFormType(document->handle());
  }
  if (formType == FORMTYPE_XFA_FULL || formType == FORMTYPE_XFA_FOREGROUND) {
    error(tr("PDF files with XFA form fields are not supported for insertion."));
    return false;
  }
  p_pageCount = count;
  // Empty for a file that opened without one.
  p_password = password;
  return true;
}
