/*
 * Collects the choices for one print and shows a preview of the sheet they give. The choices live
 * in three places: m_settings holds what the program handles itself, the QPrinter holds paper,
 * resolution and color mode, and the document holds the number of copies. updateControls copies
 * them into the controls; the slots write a single choice back and then call updatePageList when
 * the list of pages may change, or updatePreview when only the look does. A null m_printer means
 * that no printer is chosen, and the slots that edit choices then change nothing. Print stores the
 * choices and closes the window, and the caller reads the results during that close.
 */
#include "print/zupdfprintsettingswidget.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QRegExpValidator>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "print/zupdfprintlayout.h"
#include "print/zupdfprintmarginseditwidget.h"
#include "print/zupdfprintsource.h"
#include "print/zuprinterpagesetup.h"
#include "print/zuprintservices.h"
#include "services/zuguigeometry.h"
#include "services/zuguiutils.h"
#include "services/zumeasureunit.h"
#include "services/zusettings.h"
#include "ui_zupdfprintsettingswidget.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

// Factors, with 1 as full size, in the order the scale box lists them; ZuPrintScaleText turns them
// into percentages.
const double ZuPrintUserScales[24] = {0.01,  0.02, 0.04, 0.0625, 0.125, 0.25, 0.33, 0.5,
                                      0.667, 0.75, 1,    1.25,   1.5,   1.75, 2,    3,
                                      4,     6,    8,    10,     20,    40,   60,   80};

namespace {

// The unit number given to ZuMeasureUnit::convert for lengths in points, which is how paper and
// page sizes arrive here.
constexpr int PointUnit = 4;

// The subset of each entry of the subset box ("All pages in the range", "Only odd pages",
// "Only even pages"). The odd pages are the first, third, fifth ... of the pages chosen, as the
// print service counts its odd sheets: with all pages chosen, pages 1, 3, 5 ....
const int kSubsetOfEntry[3] = {ZuPDFPrintSettings::EveryPage, ZuPDFPrintSettings::OddPages,
                               ZuPDFPrintSettings::EvenPages};

// The reverse of the table above, needed because the box lists odd before even while the enum has
// them the other way round: OddPages is 2 but sits at entry 1. An unknown subset shows as entry 0,
// every page.
int subsetEntry(int p_subset) {
  for (int entry = 0; entry < 3; ++entry)
    if (kSubsetOfEntry[entry] == p_subset)
      return entry;
  return 0;
}

}  // namespace

QString ZuPrintScaleText(double p_scale) {
  return ZuGuiUtils::formatShownNumber(p_scale * 100, 'h', 2) + QLatin1Char('%');
}

ZuPDFPrintSettingsWidget::ZuPDFPrintSettingsWidget(QWidget* p_parent,
                                                   const ZuPDFPrintSource* p_view)
    : QWidget(p_parent),
      m_ui(new Ui::ZuPDFPrintSettingsWidget),
      m_view(p_view),
      m_document(p_view ? p_view->pdfDocument() : nullptr) {
  m_ui->setupUi(this);
  const QStyle* style = this->style();
  m_ui->previewFirstPageButton->setIcon(style->standardIcon(QStyle::SP_MediaSkipBackward));
  m_ui->previewPrevPageButton->setIcon(style->standardIcon(QStyle::SP_ArrowLeft));
  m_ui->previewNextPageButton->setIcon(style->standardIcon(QStyle::SP_ArrowRight));
  m_ui->previewLastPageButton->setIcon(style->standardIcon(QStyle::SP_MediaSkipForward));

  const int pageCount = m_document ? m_document->pageCount() : -1;
  // Without a store the defaults of ZuPDFPrintSettings stay. With a document the stored ranges are
  // clamped to its pages, since they may come from a longer one.
  m_settings.loadFromSettings(ZuPrintServices::settings(), m_document ? &pageCount : nullptr);

  m_printerInfo = QPrinterInfo::defaultPrinter();
  // Without a system default (a queue set up for one user, a machine whose only queue was never
  // made the default) the dialog starts with the first queue there is, not with none.
  if (m_printerInfo.isNull()) {
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
      if (!info.isNull()) {
        m_printerInfo = info;
        break;
      }
    }
  }
  if (!m_printerInfo.isNull())
    m_printer = QSharedPointer<QPrinter>::create(m_printerInfo, QPrinter::HighResolution);
  m_ui->printerNameFrame->hide();
  m_ui->pageRangePagesLineEdit->setValidator(new ZuCustomPageRangeValidator(this, pageCount));

  {
    // The first item added to an empty combo box becomes current and emits currentIndexChanged.
    // Unblocked, that would reach the slot of this box and overwrite the loaded user scale with
    // the first entry, 0.01.
    const QSignalBlocker blocker(m_ui->scaleUserDefinedComboBox);
    // Takes digits with at most one decimal separator, then an optional blank and an optional
    // percent sign. An empty text passes as well; readShownNumber decides about it when editing
    // ends.
    auto* validator = new QRegExpValidator(
        QRegExp(QStringLiteral("^\\d*%1?\\d*\\s?\\%?$").arg(ZuGuiUtils::decimalSeparatorPattern())),
        this);
    m_ui->scaleUserDefinedComboBox->setValidator(validator);
    auto* lineEdit = new QLineEdit(m_ui->scaleUserDefinedComboBox);
    lineEdit->setMaxLength(8);
    lineEdit->setValidator(validator);
    lineEdit->setCompleter(nullptr);
    m_ui->scaleUserDefinedComboBox->setLineEdit(lineEdit);
    // setLineEdit gives the line edit a default completer when it has none, so the completer is
    // removed again afterwards. Otherwise a typed number could be completed to one of the listed
    // scales.
    m_ui->scaleUserDefinedComboBox->setCompleter(nullptr);
    for (double scale : ZuPrintUserScales)
      m_ui->scaleUserDefinedComboBox->addItem(ZuPrintScaleText(scale), scale);
    connect(lineEdit, &QLineEdit::editingFinished, this,
            &ZuPDFPrintSettingsWidget::onScaleUserDefinedLineEditEditingFinished);

    // Selects the entry of m_printerInfo, so the starting printer has to be known by now.
    fillPrinters();
    if (!m_printerInfo.isNull())
      updateControls();

    // The printer of the last confirmed print wins, as the same QPrinter object with its paper,
    // resolution and color mode. Failing that, the printer named in the store is used if it is
    // still installed, and otherwise the starting printer chosen above stays.
    const QSharedPointer<QPrinter> kept = ZuPrintServices::lastPrinter();
    const ZuSettings* store = ZuPrintServices::settings();
    const QString storedName =
        store ? store->value(QStringLiteral("print/printer_name")).toString() : QString();
    if (kept) {
      m_printer = kept;
      m_printerInfo = QPrinterInfo(*kept);
      updateControls();
    } else if (!storedName.isEmpty() &&
               QPrinterInfo::availablePrinterNames().contains(storedName)) {
      m_printerInfo = QPrinterInfo::printerInfo(storedName);
      m_printer = QSharedPointer<QPrinter>::create(m_printerInfo, QPrinter::HighResolution);
      // The paper is stored by name and looked up among the sizes this printer reports. An empty
      // name, which is what a custom size is saved as, leaves the new printer's own paper in
      // place.
      const QString paper = store->value(QStringLiteral("print/paper_size")).toString();
      if (!paper.isEmpty()) {
        for (const QPageSize& size : m_printerInfo.supportedPageSizes()) {
          if (size.name() == paper && size.id() != QPageSize::Custom) {
            m_printer->setPageSize(size);
            break;
          }
        }
      }
      const int resolution = store->value(QStringLiteral("print/resolution")).toInt();
      // A stored -1, or a value this printer does not report, is passed over and the printer keeps
      // its own; the color mode below follows the same rule.
      if (resolution != -1 && m_printerInfo.supportedResolutions().contains(resolution))
        m_printer->setResolution(resolution);
      const int colorMode = store->value(QStringLiteral("print/color_mode")).toInt();
      if (colorMode != -1 &&
          m_printerInfo.supportedColorModes().contains(static_cast<QPrinter::ColorMode>(colorMode)))
        m_printer->setColorMode(static_cast<QPrinter::ColorMode>(colorMode));
      updateControls();
    }
  }
  // Escape leaves the dialog as Cancel does, from whichever control has the keyboard.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, &ZuPDFPrintSettingsWidget::on_cancelButton_clicked);
}

ZuPDFPrintSettingsWidget::~ZuPDFPrintSettingsWidget() = default;

int ZuPDFPrintSettingsWidget::measureUnit() const {
  const ZuSettings* store = ZuPrintServices::settings();
  const int unit = store ? store->value(QStringLiteral("measure/unit")).toInt() : 1;
  // A stored number outside the known units would be no valid argument for convert and name, so
  // unit 1 stands in, as it does without a store.
  return unit >= 0 && unit < ZuMeasureUnit::UnitCount ? unit : 1;
}

void ZuPDFPrintSettingsWidget::applyPreset(const ZuPDFPrintSettings& p_preset) {
  // Replaces all that was loaded from the store, ranges included. The printer and the number of
  // copies are not part of a preset and stay as they are.
  m_settings = p_preset;
  updateControls();
}

void ZuPDFPrintSettingsWidget::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  // The zero timer puts off the click until an event loop runs. Printing closes the window, and
  // done directly in the show event that would happen before the caller has begun to wait for the
  // close. m_firstShow keeps a later show from printing again.
  if (m_printImmediately && m_firstShow)
    QTimer::singleShot(0, this, &ZuPDFPrintSettingsWidget::on_printButton_clicked);
  m_firstShow = false;
}

void ZuPDFPrintSettingsWidget::fillPrinters() {
  // Clearing and filling would otherwise emit index changes that reach choosePrinter and replace
  // the current printer.
  const QSignalBlocker blocker(m_ui->printerComboBox);
  m_ui->printerComboBox->clear();
  const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
  for (int i = printers.size() - 1; i >= 0; --i) {
    if (printers[i].isNull())
      continue;
    // The description is what the user sees; the printer name goes along as item data, because the
    // lookups here and in the slot work by name.
    m_ui->printerComboBox->addItem(printers[i].description(), printers[i].printerName());
  }
  m_ui->printerComboBox->setCurrentIndex(
      m_printerInfo.isNull() ? -1 : m_ui->printerComboBox->findData(m_printerInfo.printerName()));
}

void ZuPDFPrintSettingsWidget::choosePrinter(const QPrinterInfo& p_info) {
  // A range typed but not yet confirmed stays: the controls are filled again for the printer.
  if (m_printer && m_settings.pageRangeType() == ZuPDFPrintSettings::CustomPages) {
    QString text = m_ui->pageRangePagesLineEdit->text();
    // The validator's fixup already clamps the text to the document's pages, so it is parsed
    // without a page count.
    m_ui->pageRangePagesLineEdit->validator()->fixup(text);
    m_settings.parsePageRanges(text, nullptr);
  }
  m_printerInfo = p_info;
  // A new QPrinter is made instead of changing the old one, so paper, resolution and color mode
  // start from the new printer's defaults, and a printer kept by ZuPrintServices is left
  // untouched.
  m_printer = QSharedPointer<QPrinter>::create(m_printerInfo, QPrinter::HighResolution);
  updateControls();
}

void ZuPDFPrintSettingsWidget::on_printerComboBox_currentIndexChanged(int p_index) {
  const QString name = m_ui->printerComboBox->itemData(p_index).toString();
  // An index of -1 has no data and gives an empty name. The name is checked again because a
  // printer can disappear after the list was filled.
  if (name.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(name))
    return;
  choosePrinter(QPrinterInfo::printerInfo(name));
}

// Brings the whole dialog in line with m_printer, m_settings and the document, for a new printer
// as well as for a preset. Apart from the printer, paper, resolution and scale boxes, signals are
// not blocked, so index slots can fire from here; with a printer they write back the value just
// read, without one they return at once.
void ZuPDFPrintSettingsWidget::updateControls() {
  {
    const QSignalBlocker blocker(m_ui->printerComboBox);
    m_ui->printerComboBox->setCurrentIndex(
        m_printer ? m_ui->printerComboBox->findData(m_printer->printerName()) : -1);
  }
  const bool on = !m_printer.isNull();
  QWidget* controls[] = {m_ui->pageRangeAllRadioButton,
                         m_ui->pageRangeActualRadioButton,
                         m_ui->pageRangePagesRadioButton,
                         m_ui->pageSubsetComboBox,
                         m_ui->pageOrderReversedCheckBox,
                         m_ui->areaComboBox,
                         m_ui->scaleNoneRadioButton,
                         m_ui->scaleToPrintAreaRadioButton,
                         m_ui->scaleToPrintAreaOnlyScaleDownRadioButton,
                         m_ui->scaleUserDefinedRadioButton,
                         m_ui->autoPosCenteredCheckBox,
                         m_ui->pageOrientationComboBox,
                         m_ui->duplexComboBox,
                         m_ui->contentAnnotsCheckBox,
                         m_ui->contentFormfieldsCheckBox,
                         m_ui->copiesCountSpinBox,
                         m_ui->copiesInterleavedCheckBox,
                         m_ui->colorModeColorRadioButton,
                         m_ui->colorModeGrayScaleRadioButton};
  for (QWidget* control : controls)
    control->setEnabled(on);
  QRadioButton* rangeButtons[] = {m_ui->pageRangeAllRadioButton, m_ui->pageRangeActualRadioButton,
                                  m_ui->pageRangePagesRadioButton};
  QRadioButton* scaleButtons[] = {m_ui->scaleNoneRadioButton, m_ui->scaleToPrintAreaRadioButton,
                                  m_ui->scaleToPrintAreaOnlyScaleDownRadioButton,
                                  m_ui->scaleUserDefinedRadioButton};
  if (on) {
    // Done on every refresh, so that a printer that has just been chosen or come back from the
    // system's dialog goes through it before the preview is laid out.
    prepareFullPagePrinter(m_printer.data());
    m_ui->printerNameLabel->setText(m_printer->printerName());
    const int type = m_settings.pageRangeType();
    for (int i = 0; i < 3; ++i)
      rangeButtons[i]->setChecked(i == type);
    // The range text is shown for every range type but can be edited only when the custom pages
    // are the ones to print.
    m_ui->pageRangePagesLineEdit->setEnabled(type == ZuPDFPrintSettings::CustomPages);
    m_ui->pageRangePagesLineEdit->setText(m_settings.customPageRangesText());
    m_ui->pageSubsetComboBox->setCurrentIndex(subsetEntry(m_settings.pageSubset()));
    m_ui->pageOrderReversedCheckBox->setChecked(m_settings.pageOrderReversed());
    m_ui->areaComboBox->setCurrentIndex(m_settings.area());
    for (int i = 0; i < 4; ++i)
      scaleButtons[i]->setChecked(i == m_settings.scaleMode());
    m_ui->autoPosCenteredCheckBox->setChecked(m_settings.autoCenter());
    m_ui->pageOrientationComboBox->setCurrentIndex(m_settings.orientationMode());
    m_ui->duplexComboBox->setCurrentIndex(m_settings.duplexMode());
    const QList<QPrinter::ColorMode> modes = m_printerInfo.supportedColorModes();
    // These two override the general enabling above: a color mode the printer does not report
    // cannot be chosen. The checks then follow the printer, since the color mode is not part of
    // m_settings.
    m_ui->colorModeColorRadioButton->setEnabled(modes.contains(QPrinter::Color));
    m_ui->colorModeGrayScaleRadioButton->setEnabled(modes.contains(QPrinter::GrayScale));
    m_ui->colorModeColorRadioButton->setChecked(m_printer->colorMode() == QPrinter::Color);
    m_ui->colorModeGrayScaleRadioButton->setChecked(m_printer->colorMode() == QPrinter::GrayScale);
    m_ui->contentPageCheckBox->setChecked(true);
    m_ui->contentAnnotsCheckBox->setChecked(m_settings.contents() &
                                            ZuPDFPrintSettings::Annotations);
    m_ui->contentFormfieldsCheckBox->setChecked(m_settings.contents() &
                                                ZuPDFPrintSettings::FormFields);
    // The count belongs to the document, so it is still there when the dialog is opened again for
    // the same document.
    m_ui->copiesCountSpinBox->setValue(m_document ? m_document->printCopies()->count() : 1);
    m_ui->copiesInterleavedCheckBox->setChecked(m_settings.copiesInterleaved());
  } else {
    m_ui->printerNameLabel->clear();
    m_ui->pageRangePagesLineEdit->clear();
    m_ui->pageRangePagesLineEdit->setEnabled(false);
    for (QRadioButton* button : rangeButtons) {
      // Qt does not let the checked button of an exclusive group be unchecked, so exclusiveness is
      // lifted for the moment it takes to clear the button.
      button->setAutoExclusive(false);
      button->setChecked(false);
      button->setAutoExclusive(true);
    }
    for (QRadioButton* button : scaleButtons) {
      button->setAutoExclusive(false);
      button->setChecked(false);
      button->setAutoExclusive(true);
    }
    for (QRadioButton* button :
         {m_ui->colorModeColorRadioButton, m_ui->colorModeGrayScaleRadioButton}) {
      button->setAutoExclusive(false);
      button->setChecked(false);
      button->setAutoExclusive(true);
    }
    for (QCheckBox* box : {m_ui->pageOrderReversedCheckBox, m_ui->autoPosCenteredCheckBox,
                           m_ui->contentAnnotsCheckBox, m_ui->contentFormfieldsCheckBox,
                           m_ui->copiesInterleavedCheckBox})
      box->setChecked(false);
    for (QComboBox* box : {m_ui->pageSubsetComboBox, m_ui->areaComboBox,
                           m_ui->pageOrientationComboBox, m_ui->duplexComboBox})
      box->setCurrentIndex(-1);
    m_ui->copiesCountSpinBox->setValue(1);
  }
  // Has to run before updatePageList draws the preview, because it may switch the printer to its
  // default paper.
  fillPaperSizes();
  fillResolutions();
  m_ui->configPageMarginsHyperlinkLabel->setEnabled(on);
  // Two labels share one role: the link shows while there is a printer, its disabled twin while
  // there is none.
  m_ui->configPageMarginsHyperlinkLabel->setVisible(on);
  m_ui->configPageMarginsDisabledHyperlinkLabel->setVisible(!on);
  updateUserScaleText();
  m_ui->autoRotateCheckBox->setEnabled(on);
  m_ui->autoRotateCheckBox->setChecked(on && m_settings.autoRotate());
  // Besides the list this sends the preview back to the first page and redraws it, so it comes
  // last, when the choices and the printer are settled.
  updatePageList();
}

void ZuPDFPrintSettingsWidget::fillPaperSizes() {
  QComboBox* box = m_ui->paperSizeComboBox;
  const QSignalBlocker blocker(box);
  box->clear();
  const QList<QPageSize> sizes =
      m_printerInfo.isNull() ? QList<QPageSize>() : m_printerInfo.supportedPageSizes();
  if (!m_printer || m_printerInfo.isNull() || sizes.isEmpty()) {
    box->setEnabled(false);
    return;
  }
  box->setEnabled(true);
  const int unit = measureUnit();
  // Sizes without an extent are left out; they could be neither labelled nor drawn.
  const auto counts = [](const QPageSize& p_size) {
    return p_size.isValid() && p_size.sizePoints().isValid() && !p_size.sizePoints().isEmpty();
  };
  const QPageSize defaultSize = m_printerInfo.defaultPageSize();
  const QPageSize currentSize = m_printer->pageLayout().pageSize();
  // The id alone is not enough, because differing custom sizes share the id Custom; the dimensions
  // are compared too.
  const auto same = [](const QPageSize& p_a, const QPageSize& p_b) {
    return p_a.id() == p_b.id() && p_a.isEquivalentTo(p_b);
  };
  int current = -1;
  int fallback = -1;
  for (const QPageSize& size : sizes) {
    if (!counts(size))
      continue;
    const QSize points = size.sizePoints();
    const QString isDefault = counts(defaultSize) && same(size, defaultSize)
                                  ? QStringLiteral(" [%1]").arg(tr("Default"))
                                  : QString();
    // %4, the unit name, is used for both width and height. The page size id is kept as item data,
    // and the paper slot finds the size again by it.
    box->addItem(QStringLiteral("%1 (%2 %4 x %3 %4)%5")
                     .arg(size.name(),
                          ZuGuiUtils::formatShownNumber(
                              ZuMeasureUnit::convert(points.width(), PointUnit, unit), 'h', 2),
                          ZuGuiUtils::formatShownNumber(
                              ZuMeasureUnit::convert(points.height(), PointUnit, unit), 'h', 2),
                          ZuMeasureUnit::name(unit), isDefault),
                 static_cast<int>(size.id()));
    if (current < 0 && counts(currentSize) && same(size, currentSize))
      current = box->count() - 1;
    if (fallback < 0 && counts(defaultSize) && same(size, defaultSize))
      fallback = box->count() - 1;
  }
  // When the printer's current paper is not in its own list, the printer is moved to its default
  // paper so that box and printer agree. If that is not listed either, the box stays without a
  // selection and the printer is left alone.
  if (current < 0 && fallback >= 0) {
    current = fallback;
    m_printer->setPageSize(defaultSize);
  }
  box->setCurrentIndex(current);
}

void ZuPDFPrintSettingsWidget::fillResolutions() {
  QComboBox* box = m_ui->resolutionComboBox;
  const QSignalBlocker blocker(box);
  box->clear();
  const QList<int> resolutions =
      m_printerInfo.isNull() ? QList<int>() : m_printerInfo.supportedResolutions();
  if (!m_printer || resolutions.isEmpty()) {
    box->setEnabled(false);
    return;
  }
  box->setEnabled(true);
  for (int resolution : resolutions)
    box->addItem(QStringLiteral("%1 DPI%2").arg(resolution).arg(QString()), resolution);
  // findData gives -1 for a resolution that is not listed; the box is then empty and the printer
  // keeps its resolution.
  box->setCurrentIndex(box->findData(m_printer->resolution()));
}

void ZuPDFPrintSettingsWidget::updatePageList() {
  // The list is worked out afresh from the settings, so the old preview position may point to
  // another page or to none. The preview therefore restarts at 0, or at -1 when there is nothing
  // to show.
  m_pageList = m_printer ? m_settings.pageNumbers(m_view) : QList<int>();
  m_previewIndex = m_printer && !m_pageList.isEmpty() ? 0 : -1;
  updatePreview();
}

void ZuPDFPrintSettingsWidget::updateUserScaleText() {
  QComboBox* box = m_ui->scaleUserDefinedComboBox;
  const QSignalBlocker blocker(box);
  if (!m_printer) {
    box->setEnabled(false);
    box->lineEdit()->clear();
    return;
  }
  // The scale stays readable in the other modes, but it can be edited only when the user scale is
  // in force.
  box->setEnabled(m_settings.scaleMode() == ZuPDFPrintSettings::UserScale);
  box->lineEdit()->setText(ZuPrintScaleText(m_settings.userScale()));
}

void ZuPDFPrintSettingsWidget::onScaleUserDefinedLineEditEditingFinished() {
  if (m_printer) {
    QString text = m_ui->scaleUserDefinedComboBox->lineEdit()->text();
    text.remove(QLatin1Char('%'));
    double value = 0.0;
    // The field shows percent and the settings hold a factor: "150 %" loses its sign, reads as 150
    // and is stored as 1.5. A text that is no number is replaced by the last stored scale.
    if (ZuGuiUtils::readShownNumber(text, &value))
      m_settings.setUserScale(value / 100.0);
    else
      updateUserScaleText();
  }
  updatePreview();
}

void ZuPDFPrintSettingsWidget::on_scaleUserDefinedComboBox_currentIndexChanged(int) {
  // Choosing a listed entry puts its text into the line edit before the signal is sent, so it can
  // be read the same way as a typed scale.
  onScaleUserDefinedLineEditEditingFinished();
}

void ZuPDFPrintSettingsWidget::setScaleMode(int p_mode) {
  if (!m_printer)
    return;
  // Stored first, because updateUserScaleText reads the mode to decide whether the scale box can
  // be edited.
  m_settings.setScaleMode(p_mode);
  updateUserScaleText();
  updatePreview();
}

void ZuPDFPrintSettingsWidget::on_scaleNoneRadioButton_clicked() {
  setScaleMode(ZuPDFPrintSettings::NoScaling);
}

void ZuPDFPrintSettingsWidget::on_scaleToPrintAreaRadioButton_clicked() {
  setScaleMode(ZuPDFPrintSettings::FitPrintArea);
}

void ZuPDFPrintSettingsWidget::on_scaleToPrintAreaOnlyScaleDownRadioButton_clicked() {
  setScaleMode(ZuPDFPrintSettings::ShrinkToPrintArea);
}

void ZuPDFPrintSettingsWidget::on_scaleUserDefinedRadioButton_clicked() {
  setScaleMode(ZuPDFPrintSettings::UserScale);
}

void ZuPDFPrintSettingsWidget::on_pageRangeAllRadioButton_clicked() {
  if (!m_printer)
    return;
  m_settings.setPageRangeType(ZuPDFPrintSettings::AllPages);
  m_ui->pageRangePagesLineEdit->setEnabled(false);
  updatePageList();
}

void ZuPDFPrintSettingsWidget::on_pageRangeActualRadioButton_clicked() {
  if (!m_printer)
    return;
  m_settings.setPageRangeType(ZuPDFPrintSettings::CurrentPage);
  m_ui->pageRangePagesLineEdit->setEnabled(false);
  updatePageList();
}

void ZuPDFPrintSettingsWidget::on_pageRangePagesRadioButton_clicked() {
  if (!m_printer)
    return;
  // The ranges read earlier apply at once; text typed from now on counts when editing ends.
  m_settings.setPageRangeType(ZuPDFPrintSettings::CustomPages);
  m_ui->pageRangePagesLineEdit->setEnabled(true);
  updatePageList();
}

void ZuPDFPrintSettingsWidget::on_pageRangePagesLineEdit_editingFinished() {
  if (!m_printer)
    return;
  QString text = m_ui->pageRangePagesLineEdit->text();
  // validate lets loose text through, so it is normalized here: in a 10-page document "3-99"
  // becomes "3-10". The field then shows exactly the ranges that are stored.
  m_ui->pageRangePagesLineEdit->validator()->fixup(text);
  m_ui->pageRangePagesLineEdit->setText(text);
  m_settings.parsePageRanges(text, nullptr);
  updatePageList();
}

void ZuPDFPrintSettingsWidget::on_pageSubsetComboBox_currentIndexChanged(int p_index) {
  if (!m_printer || p_index < 0 || p_index > 2)
    return;
  // The index is a position in the box, not a PageSubset value, so it goes through the table.
  m_settings.setPageSubset(kSubsetOfEntry[p_index]);
  updatePageList();
}

void ZuPDFPrintSettingsWidget::on_pageOrderReversedCheckBox_clicked(bool p_checked) {
  if (!m_printer)
    return;
  m_settings.setPageOrderReversed(p_checked);
  updatePageList();
}

void ZuPDFPrintSettingsWidget::on_pageOrientationComboBox_currentIndexChanged(int p_index) {
  if (!m_printer || p_index < 0 || p_index > 2)
    return;
  // Here the box entries follow the enum, 0 to 2, and need no table. Orientation does not change
  // which pages are printed, so redrawing the preview is enough and its page is kept.
  m_settings.setOrientationMode(p_index);
  m_ui->autoRotateCheckBox->setEnabled(true);
  m_ui->autoRotateCheckBox->setChecked(m_settings.autoRotate());
  updatePreview();
}

void ZuPDFPrintSettingsWidget::on_duplexComboBox_currentIndexChanged(int p_index) {
  if (!m_printer || p_index < 0 || p_index > 3)
    return;
  // The entry number is stored as it is, and the preview is not redrawn for this choice.
  m_settings.setDuplexMode(p_index);
}

void ZuPDFPrintSettingsWidget::on_contentAnnotsCheckBox_clicked(bool p_checked) {
  if (!m_printer)
    return;
  const int contents = m_settings.contents();
  // Contents are bit flags, so one can change without the others: with everything on the value is
  // 7, and clearing Annotations (2) leaves 5, page content and form fields.
  m_settings.setContents(p_checked ? contents | ZuPDFPrintSettings::Annotations
                                   : contents & ~ZuPDFPrintSettings::Annotations);
  updatePreview();
}

void ZuPDFPrintSettingsWidget::on_contentFormfieldsCheckBox_clicked(bool p_checked) {
  if (!m_printer)
    return;
  const int contents = m_settings.contents();
  m_settings.setContents(p_checked ? contents | ZuPDFPrintSettings::FormFields
                                   : contents & ~ZuPDFPrintSettings::FormFields);
  updatePreview();
}

void ZuPDFPrintSettingsWidget::on_areaComboBox_currentIndexChanged(int p_index) {
  if (!m_printer || p_index < 0 || p_index > 2)
    return;
  m_settings.setArea(p_index);
  m_ui->configPageMarginsHyperlinkLabel->setEnabled(true);
  m_ui->configPageMarginsHyperlinkLabel->show();
  m_ui->configPageMarginsDisabledHyperlinkLabel->hide();
  updatePreview();
}

void ZuPDFPrintSettingsWidget::on_autoPosCenteredCheckBox_clicked(bool p_checked) {
  if (!m_printer)
    return;
  m_settings.setAutoCenter(p_checked);
  updatePreview();
}

void ZuPDFPrintSettingsWidget::on_autoRotateCheckBox_clicked(bool p_checked) {
  if (!m_printer)
    return;
  m_settings.setAutoRotate(p_checked);
  m_ui->autoRotateCheckBox->setChecked(m_settings.autoRotate());
  updatePreview();
}

void ZuPDFPrintSettingsWidget::on_colorModeColorRadioButton_clicked() {
  if (!m_printer)
    return;
  // Kept in the printer, not in m_settings; renderPreview asks the printer whether to draw in
  // gray.
  m_printer->setColorMode(QPrinter::Color);
  updatePreview();
}

void ZuPDFPrintSettingsWidget::on_colorModeGrayScaleRadioButton_clicked() {
  if (!m_printer)
    return;
  m_printer->setColorMode(QPrinter::GrayScale);
  updatePreview();
}

void ZuPDFPrintSettingsWidget::on_paperSizeComboBox_currentIndexChanged(int p_index) {
  if (!m_printer || m_printerInfo.isNull())
    return;
  const auto id =
      static_cast<QPageSize::PageSizeId>(m_ui->paperSizeComboBox->itemData(p_index).toInt());
  for (const QPageSize& size : m_printerInfo.supportedPageSizes()) {
    if (size.id() != id)
      continue;
    // Choosing the paper already set neither touches the printer nor redraws the preview.
    if (m_printer->pageLayout().pageSize().id() != id) {
      m_printer->setPageSize(size);
      updatePreview();
    }
    return;
  }
}

void ZuPDFPrintSettingsWidget::on_resolutionComboBox_currentIndexChanged(int p_index) {
  if (!m_printer || m_printerInfo.isNull())
    return;
  const int resolution = m_ui->resolutionComboBox->itemData(p_index).toInt();
  // Only a resolution the printer reports, and one that differs from its current one, is set; the
  // preview is then redrawn because its scale is derived from the resolution.
  if (m_printerInfo.supportedResolutions().contains(resolution) &&
      resolution != m_printer->resolution()) {
    m_printer->setResolution(resolution);
    updatePreview();
  }
}

void ZuPDFPrintSettingsWidget::on_copiesCountSpinBox_valueChanged(int p_count) {
  // Written straight to the document, not to m_settings, so Cancel does not take the new count
  // back.
  if (m_printer && m_document)
    m_document->printCopies()->setCount(p_count);
}

void ZuPDFPrintSettingsWidget::on_copiesInterleavedCheckBox_toggled(bool p_checked) {
  if (m_printer)
    m_settings.setCopiesInterleaved(p_checked);
}

void ZuPDFPrintSettingsWidget::on_printerPropertiesButton_clicked() {
  if (!m_printer)
    return;
  // The dialog shows the copies and their order as this dialog has them, and what it sets
  // there comes back here: the print job lays out the copies, the printer must not repeat them.
  ZuPDFPrintCopies* copies = m_document ? m_document->printCopies() : nullptr;
  offerPrintChoicesToPrinter(m_printer.data(), m_settings, copies);
  QPrintDialog dialog(m_printer.data(), this);
  dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintShowPageSize, false);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
  // The system's dialog does not read the page set from the printer and gives back the one it
  // shows: it starts from this dialog's (its entries: all, odd, even pages).
  if (auto* pageSet = dialog.findChild<QComboBox*>(QStringLiteral("pageSetCombo"))) {
    const int entry = subsetEntry(m_settings.pageSubset());
    if (entry < pageSet->count())
      pageSet->setCurrentIndex(entry);
  }
  const bool accepted = dialog.exec() == QDialog::Accepted;
  if (!accepted || !dialog.printer() || !dialog.printer()->isValid()) {
    // Both ways out of the system's dialog put the printer's copies back, undoing what
    // offerPrintChoicesToPrinter set up for showing it.
    resetPrinterCopies(m_printer.data());
    return;
  }
  // The choices have to be read before resetPrinterCopies clears the copies from the printer.
  takePrintChoicesFromPrinter(dialog.printer(), &m_settings, copies);
  resetPrinterCopies(m_printer.data());
  // The system's dialog can move the QPrinter to another queue; the lists of paper, resolutions
  // and color modes come from m_printerInfo, so it has to follow before the controls are filled.
  m_printerInfo = QPrinterInfo::printerInfo(dialog.printer()->printerName());
  updateControls();
}

void ZuPDFPrintSettingsWidget::on_configPageMarginsHyperlinkLabel_linkActivated(const QString&) {
  if (!m_printer)
    return;
  const ZuPDFLibrary::NestedLoopGuards guards;
  // The editor is opened for the page in the preview, so that its fields match the sides the user
  // sees. With automatic orientation this can differ from page to page; with no page shown it is
  // portrait.
  const bool landscape = m_previewIndex >= 0 && m_previewIndex < m_pageList.size() &&
                         m_settings.isLandscapeForPage(m_document, m_pageList[m_previewIndex]);
  auto* window = ZuCustomTitlebarWindow::createDialog(this->window(), tr("Configure page margins"));
  auto* editor = new ZuPDFPrintMarginsEditWidget(window, m_printer.data(), m_settings, landscape);
  window->setCentralWidget(editor);
  QEventLoop loop;
  // Starts as true, so margins are taken over only after a close that reports otherwise.
  bool canceled = true;
  ZuPDFPrintSettings edited;
  connect(window, &ZuCustomTitlebarWindow::sClosing, &loop, [&](bool& p_preventClose) {
    if (p_preventClose)
      return;
    // Read while the window is closing, when the editor still exists, and only if no other handler
    // has vetoed the close.
    canceled = editor->isCanceled();
    edited = editor->printSettings;
    loop.quit();
  });
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
  loop.exec();
  if (!canceled) {
    // Only margins and area come back from the editor. updateControls then rebuilds the page list,
    // which returns the preview to its first page.
    m_settings.setMargins(edited.margins());
    m_settings.setArea(edited.area());
    updateControls();
  }
  setCursor(Qt::ArrowCursor);
}

void ZuPDFPrintSettingsWidget::on_printButton_clicked() {
  // This slot also runs from the timer for immediate printing. When the printer or the pages are
  // missing, the message appears and the dialog stays open for the user to correct it.
  if (!m_printer) {
    ZuMessageBox::showMessage(this, tr("Error"), tr("Could not print. No printer selected."),
                              ZuMessageBox::Ok, ZuMessageBox::Error);
    return;
  }
  if (m_pageList.isEmpty()) {
    ZuMessageBox::showMessage(
        this, tr("Error"),
        tr("No pages to print selected. Verify the page range is set up correctly."),
        ZuMessageBox::Ok, ZuMessageBox::Error);
    return;
  }
  ZuSettings* store = ZuPrintServices::settings();
  // The choices reach the store only here, so a canceled dialog leaves the stored ones as they
  // were.
  m_settings.saveToSettings(store);
  ZuPrintServices::setLastPrinter(m_printer);
  if (store) {
    const QPageSize size = m_printer->pageLayout().pageSize();
    store->setValue(QStringLiteral("print/printer_name"), m_printer->printerName());
    // A custom size is stored as an empty name, which the constructor takes as "keep the printer's
    // own paper".
    store->setValue(QStringLiteral("print/paper_size"),
                    size.id() == QPageSize::Custom ? QString() : size.name());
    store->setValue(QStringLiteral("print/resolution"), m_printer->resolution());
    store->setValue(QStringLiteral("print/color_mode"), static_cast<int>(m_printer->colorMode()));
  }
  // Set before closing, because the caller reads isCanceled while the window closes.
  m_canceled = false;
  ZuGuiUtils::closeHostWindow(this);
}

void ZuPDFPrintSettingsWidget::on_cancelButton_clicked() {
  m_canceled = true;
  ZuGuiUtils::closeHostWindow(this);
}

// The preview.

void ZuPDFPrintSettingsWidget::showPreviewPage(int p_index) {
  // With an empty list the upper bound is -1 as well, so the result is -1, the value for no page.
  const int index = qBound(-1, p_index, m_pageList.size() - 1);
  if (index == m_previewIndex)
    return;
  m_previewIndex = index;
  updatePreview();
}

void ZuPDFPrintSettingsWidget::on_previewFirstPageButton_clicked() {
  if (!m_printer || m_pageList.isEmpty() || m_previewIndex == 0)
    return;
  m_previewIndex = 0;
  updatePreview();
}

void ZuPDFPrintSettingsWidget::on_previewLastPageButton_clicked() {
  if (!m_printer || m_pageList.isEmpty() || m_previewIndex == m_pageList.size() - 1)
    return;
  m_previewIndex = m_pageList.size() - 1;
  updatePreview();
}

void ZuPDFPrintSettingsWidget::on_previewNextPageButton_clicked() {
  if (m_printer && !m_pageList.isEmpty() && m_previewIndex < m_pageList.size() - 1)
    showPreviewPage(m_previewIndex + 1);
}

void ZuPDFPrintSettingsWidget::on_previewPrevPageButton_clicked() {
  if (m_printer && !m_pageList.isEmpty() && m_previewIndex > 0)
    showPreviewPage(m_previewIndex - 1);
}

void ZuPDFPrintSettingsWidget::on_previewPageSlider_sliderMoved(int p_position) {
  // sliderMoved is sent for the user's dragging only, so the setValue in updatePreview does not
  // lead back here.
  if (m_printer && p_position >= 0 && p_position < m_pageList.size())
    showPreviewPage(p_position);
}

void ZuPDFPrintSettingsWidget::updatePreview() {
  const int count = m_pageList.size();
  QSlider* slider = m_ui->previewPageSlider;
  if (!m_printer || count == 0) {
    m_ui->previewPageNrLabel->clear();
    slider->setEnabled(false);
    slider->setRange(0, 0);
    slider->setValue(0);
    for (QWidget* button : {m_ui->previewFirstPageButton, m_ui->previewPrevPageButton,
                            m_ui->previewNextPageButton, m_ui->previewLastPageButton})
      button->setEnabled(false);
  } else {
    // Counts positions in the print list, not page numbers of the document: if only pages 4 and 8
    // are printed, page 8 shows as "Page 2 of 2".
    m_ui->previewPageNrLabel->setText(
        QStringLiteral("Page %1 of %2").arg(m_previewIndex + 1).arg(count));
    slider->setEnabled(true);
    // The range is set before the value, since a slider forces its value into the current range
    // and would cut a position beyond the old one.
    slider->setRange(0, count - 1);
    slider->setValue(qMax(0, m_previewIndex));
    m_ui->previewFirstPageButton->setEnabled(m_previewIndex > 0);
    m_ui->previewPrevPageButton->setEnabled(m_previewIndex > 0);
    m_ui->previewNextPageButton->setEnabled(m_previewIndex < count - 1);
    m_ui->previewLastPageButton->setEnabled(m_previewIndex < count - 1);
  }
  updatePaperSizeLabel();
  updateDocSizeLabel();
  QLabel* label = m_ui->previewContainerLabel;
  // The label gives up its pixmap first. QPixmap shares its pixels between copies, so drawing into
  // one the label still held would make a separate set of them.
  label->setPixmap(QPixmap());
  renderPreview();
  // Without a rendered page the label is hidden, so no empty sheet suggests that something will be
  // printed.
  if (m_previewPixmap.isNull()) {
    label->hide();
    return;
  }
  label->show();
  label->setFixedSize(m_previewPixmap.size());
  // The same border of 5 pixels that renderPreview leaves when it works out the size of the sheet.
  const QRect inner = m_ui->previewWidget->rect().marginsRemoved(QMargins(5, 5, 5, 5));
  label->setGeometry(
      ZuGuiUtils::fitRect(QRect(QPoint(0, 0), m_previewPixmap.size()), inner, 1, true));
  label->setPixmap(m_previewPixmap);
}

void ZuPDFPrintSettingsWidget::updatePaperSizeLabel() {
  if (!m_printer || m_previewIndex < 0 || m_previewIndex >= m_pageList.size()) {
    m_ui->paperSizeLabel->clear();
    return;
  }
  QSizeF paper(m_printer->pageLayout().pageSize().sizePoints());
  // The printer's paper size is the upright one; width and height are swapped when this page
  // prints on landscape paper.
  if (m_settings.isLandscapeForPage(m_document, m_pageList[m_previewIndex]))
    paper.transpose();
  const int unit = measureUnit();
  const QString name = ZuMeasureUnit::name(unit);
  m_ui->paperSizeLabel->setText(
      QStringLiteral("%1 %3 x %2 %3")
          .arg(ZuGuiUtils::formatShownNumber(ZuMeasureUnit::convert(paper.width(), PointUnit, unit),
                                             'h', 2),
               ZuGuiUtils::formatShownNumber(
                   ZuMeasureUnit::convert(paper.height(), PointUnit, unit), 'h', 2),
               name));
}

void ZuPDFPrintSettingsWidget::updateDocSizeLabel() {
  m_ui->docSizeLabel->clear();
  if (!m_printer || !m_document || m_previewIndex < 0 || m_previewIndex >= m_pageList.size())
    return;
  // Shows the page's own size, before the scaling and turning that the print applies.
  const QSharedPointer<ZuPDFPage> page = m_document->page(m_pageList[m_previewIndex], true);
  if (!page)
    return;
  const int unit = measureUnit();
  const QString name = ZuMeasureUnit::name(unit);
  m_ui->docSizeLabel->setText(
      QStringLiteral("%1 %3 x %2 %3")
          .arg(ZuGuiUtils::formatShownNumber(ZuMeasureUnit::convert(page->width(), PointUnit, unit),
                                             'h', 2),
               ZuGuiUtils::formatShownNumber(
                   ZuMeasureUnit::convert(page->height(), PointUnit, unit), 'h', 2),
               name));
}

void ZuPDFPrintSettingsWidget::renderPreview() {
  if (!m_printer || !m_view || !m_document || m_pageList.isEmpty() || m_previewIndex < 0 ||
      m_previewIndex >= m_pageList.size()) {
    m_previewPixmap = QPixmap();
    m_ui->zoomLabel->clear();
    return;
  }
  const QSharedPointer<ZuPDFPage> page = m_document->page(m_pageList[m_previewIndex], true);
  if (!page) {
    m_previewPixmap = QPixmap();
    return;
  }
  // The layout is made twice. This one, at scale 1.0, supplies the zoom to display and the paper
  // size in its final orientation, from which the preview scale follows; the second one supplies
  // the positions for drawing.
  const ZuPDFPrintLayout first(m_printer.data(), m_settings, page.data(), 1.0);
  m_ui->zoomLabel->setText(ZuGuiUtils::formatShownNumber(first.zoom * 100, 'h', 2) +
                           QLatin1Char('%'));
  const QRectF inner(5, 5, m_ui->previewWidget->width() - 10, m_ui->previewWidget->height() - 10);
  const QRect sized =
      ZuGuiUtils::fitRectF(QRectF(QPointF(0, 0), first.fullPaperSizeOrientedPts), inner, 1, true)
          .toAlignedRect();
  // The ratio of preview pixels to printer pixels. Paper 720 points high is 10 inches, or 6000
  // pixels at 600 DPI; a sheet drawn 300 pixels high then gives 0.05.
  const double previewScale =
      sized.height() / (first.fullPaperSizeOrientedPts.height() / 72.0 * m_printer->resolution());
  // The pixmap is reused while the sheet keeps its size, and so still holds the previous page
  // until it is filled with white below.
  if (m_previewPixmap.isNull() || m_previewPixmap.size() != sized.size())
    m_previewPixmap = QPixmap(sized.size());
  const ZuPDFPrintLayout layout(m_printer.data(), m_settings, page.data(), previewScale);
  const int contents = m_settings.contents();
  // An empty clip means that no part of the page falls on the printed area; rendering is skipped
  // and the blank sheet with its margins remains.
  const QRectF clip = layout.clippingScaledRotatedCutoutPx;
  // Annotations are switched by a flag, form fields by whether the view's form environment is
  // passed at all.
  const QImage image =
      clip.isEmpty()
          ? QImage()
          : page->render(
                layout.factorPt2Px * layout.zoom, layout.pageIsAutoRotated ? 3 : 0, &clip,
                (contents & ZuPDFPrintSettings::Annotations) != 0, true,
                m_printer->colorMode() == QPrinter::GrayScale,
                (contents & ZuPDFPrintSettings::FormFields) ? m_view->formEnvironment() : nullptr);
  m_previewPixmap.fill(Qt::white);
  QPainter painter(&m_previewPixmap);
  if (!image.isNull())
    painter.drawImage(layout.clippingDstPx, image);
  const QMarginsF used = layout.usedMarginsPts;
  // The tolerance treats tiny remainders of floating-point arithmetic as zero, so strips are drawn
  // only when at least one side really has a margin.
  if (qAbs(used.left()) > 1e-12 || qAbs(used.top()) > 1e-12 || qAbs(used.right()) > 1e-12 ||
      qAbs(used.bottom()) > 1e-12) {
    // Paper and margins are handed over for portrait paper, converted from points to preview
    // pixels; the last argument has them turned for a landscape sheet. Drawn after the page, the
    // strips lie on top of it.
    ZuPaintMarginStrips(painter, layout.fullPaperSizePortaitPts * layout.factorPt2Px,
                        used * layout.factorPt2Px,
                        layout.bestPaperOrientation == QPageLayout::Landscape);
  }
  painter.end();
}
