/*
 * Shows the form in which the options of a table of contents are edited, with a live preview, and
 * runs the generation from it. Control enters at generateForView, which collects the headlines;
 * execDialog then hosts the form in a modal window and blocks until that closes. The edit slots
 * write straight into the generator's options, and those that affect the preview restart a delay
 * timer, after which a new layout runs in slices and its first page is painted into the label.
 * Preview and generation share one generator, so m_busy keeps the preview out while the generation
 * runs.
 */
#include "templates/zupdftocoptionseditwidget.h"

#include <QEventLoop>
#include <QPixmap>
#include <QPointer>
#include <QShowEvent>

#include <cmath>

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "services/zugeneralprogressreporter.h"
#include "services/zuguigeometry.h"
#include "services/zuguiutils.h"
#include "services/zumeasureunit.h"
#include "services/zusettings.h"
#include "templates/zupdftableofcontentsgenerator.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftfontfacesource.h"
#include "text/zuftlibrary.h"
#include "ui_zupdftocoptionseditwidget.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/ribbon/zuribbon.h"
#include "widgets/ribbonitems/zucolorpickitems.h"
#include "widgets/ribbonitems/zudashpatternitems.h"
#include "widgets/ribbonitems/zuopacityitems.h"
#include "widgets/ribbonitems/zustrokewidthitems.h"
#include "widgets/ribbonitems/zutextformatitems.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

// The look of one level's row in the level chooser. It styles the combo box only and doesn't reach
// the options.
struct LevelRow {
  int red, green, blue;
  int pointSize;
};
// The highlight colours of headline marks, level by level.
const LevelRow kLevels[6] = {{210, 170, 255, 12}, {155, 163, 255, 11}, {161, 197, 206, 10},
                             {129, 196, 135, 9},  {205, 255, 112, 8},  {239, 239, 88, 7}};

// Puts p_widget into the place of the placeholder p_placeholder.
void replacePlaceholder(QWidget* p_placeholder, QWidget* p_widget) {
  // Works only for a placeholder that lies in a grid layout; in another layout, or without a
  // parent, nothing is replaced.
  QWidget* parent = p_placeholder->parentWidget();
  auto* grid = parent ? qobject_cast<QGridLayout*>(parent->layout()) : nullptr;
  if (!grid)
    return;
  // The cell and its spans are read before takeAt, because taking the item out of the grid also
  // drops its position.
  const int index = grid->indexOf(p_placeholder);
  int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
  grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
  // takeAt hands the layout item to the caller, so it is deleted here. That doesn't delete the
  // placeholder widget itself, which is hidden at once because deleteLater waits for the event
  // loop.
  delete grid->takeAt(index);
  p_placeholder->deleteLater();
  p_placeholder->hide();
  grid->addWidget(p_widget, row, column, rowSpan, columnSpan);
}

}  // namespace

// Builds the form in a fixed order: create the widgets, swap in the custom controls, load the
// options, and only then connect the signals, so that loading isn't taken for an edit. p_generator
// must not be null; its options are read and written here already.
ZuPDFTOCOptionsEditWidget::ZuPDFTOCOptionsEditWidget(QWidget* p_parent,
                                                     ZuPDFTableOfContentsGenerator* p_generator)
    : QWidget(p_parent),
      m_ui(std::make_unique<Ui::ZuPDFTOCOptionsEditWidget>()),
      m_generator(p_generator) {
  // This minimum holds until the first showing; onFirstShown lifts it.
  setMinimumSize(1024, 600);
  ZuSettings* settings = ZuPDFViewServices::settings();
  // Unit 4 is the one the options are kept in, as storeDistance converts to it and showDistance
  // from it. It also stands in when there are no settings or the stored index lies outside the
  // unit table.
  m_currentUnit = settings ? settings->value(QStringLiteral("measure/unit")).toInt() : 4;
  if (m_currentUnit < 0 || m_currentUnit >= ZuMeasureUnit::UnitCount)
    m_currentUnit = 4;
  ZuPDFTOCOptions& o = options();
  // The translated title goes into the generator's own options, so it is used for the table even
  // if the user never touches the field.
  if (o.mainHeadlineTitle.isEmpty())
    o.mainHeadlineTitle = tr("Table of contents");

  m_ui->setupUi(this);
  Ui::ZuPDFTOCOptionsEditWidget& ui = *m_ui;
  ui.pageCountLabel->setText(QStringLiteral("/ %1").arg(
      m_generator->document() ? m_generator->document()->pageCount() : 0));
  ui.generateButton->setIcon(
      ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/checkbox_tick.svg")));
  ui.cancelButton->setIcon(ZuWidgetServices::loadIcon(QStringLiteral(":img/misc/close.svg")));

  // The controls that the form file holds only a place for.
  m_mainHeadlineTextFormat = new ZuTextFormatWOCCustomRibbonItem(this, true, true, true, {});
  m_mainHeadlineTextFormat->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  replacePlaceholder(ui.mainHeadlineTextFormatPlaceholder, m_mainHeadlineTextFormat);
  m_hsTextFormat = new ZuTextFormatWOCCustomRibbonItem(this, true, true, false, {});
  m_hsTextFormat->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  replacePlaceholder(ui.hsTextFormatPlaceholder, m_hsTextFormat);
  m_lineColorButton = new ZuColorPickMenuWOCCustomRibbonToolButton(
      this, ZuRibbonSize::Small, QStringLiteral(":img/menu/comment_stroke_color.svg"), QString(),
      tr("Color"), tr("Color of line after each headline."), 3, Qt::red, 5, 3);
  m_lineColorButton->setPossiblePickTypes(ZuPDFColorTypeColor);
  replacePlaceholder(ui.hsLineColorPlaceholder, m_lineColorButton);
  m_lineOpacityButton = new ZuOpacityPickMenuWOCCustomRibbonToolButton(
      this, ZuRibbonSize::Small, QStringLiteral(":img/menu/comment_opacity.svg"), tr("Opacity"),
      tr("Opacity of line after each headline."), 1.0);
  replacePlaceholder(ui.hsLineOpacityPlaceholder, m_lineOpacityButton);
  m_lineStrokeWidth = new ZuStrokeWidthWOCCustomRibbonItem(this, 1.0);
  replacePlaceholder(ui.hsLineStrokeWidthPlaceholder, m_lineStrokeWidth);
  m_lineDashPattern = new ZuStrokeDashPatternPickMenuWOCRibbonToolButton(
      this, QStringLiteral(":img/menu/comment_dashpattern.svg"), tr("Style"),
      tr("Stroke style of the line after each headline."), QVector<float>());
  replacePlaceholder(ui.hsLineDashPatternPlaceholder, m_lineDashPattern);

  // The level chooser.
  const QFont chooserFont = ui.hsTypeComboBox->font();
  // The row number doubles as the index into headlineStyles, so the rows must stay in level order.
  // setItemData(i) also counts on the box being empty before the loop, so that the row just added
  // is row i.
  for (int i = 0; i < 6; ++i) {
    ui.hsTypeComboBox->addItem(tr("Headline") + QLatin1Char(' ') + QString::number(i + 1), i);
    ui.hsTypeComboBox->setItemData(i, int(Qt::AlignRight | Qt::AlignVCenter),
                                   Qt::TextAlignmentRole);
    // Only the family comes from the combo box; the size falls from 12 points for level 1 to 7 for
    // level 6.
    QFont font(chooserFont.family(), kLevels[i].pointSize, QFont::Normal);
    ui.hsTypeComboBox->setItemData(i, font, Qt::FontRole);
    ui.hsTypeComboBox->setItemData(i, QColor(kLevels[i].red, kLevels[i].green, kLevels[i].blue),
                                   Qt::BackgroundRole);
  }

  // Loading, before any signal is connected.
  m_distanceBoxes << ui.pageWidthDoubleSpinBox << ui.pageHeightDoubleSpinBox
                  << ui.pageMarginLeftDoubleSpinBox << ui.pageMarginTopDoubleSpinBox
                  << ui.pageMarginRightDoubleSpinBox << ui.pageMarginBottomDoubleSpinBox
                  << ui.mainHeadlineSpacingDoubleSpinBox << ui.hsIdentationDoubleSpinBox
                  << ui.hsSpacingDoubleSpinBox << ui.hsPageNrSpacingDoubleSpinBox
                  << ui.hsLineGapDoubleSpinBox << ui.hsNumberingSpacingDoubleSpinBox;
  m_unitBoxes << ui.pageWidthUnitComboBox << ui.pageHeightUnitComboBox
              << ui.pageMarginLeftUnitComboBox << ui.pageMarginTopUnitComboBox
              << ui.pageMarginRightUnitComboBox << ui.pageMarginBottomUnitComboBox
              << ui.mainHeadlineSpacingUnitComboBox << ui.hsIdentationUnitComboBox
              << ui.hsSpacingUnitComboBox << ui.hsPageNrSpacingUnitComboBox
              << ui.hsLineGapUnitComboBox << ui.hsNumberingSpacingUnitComboBox;
  // All unit boxes show the same unit. A unit name missing from the table leaves the text of the
  // form file in place.
  for (QComboBox* box : qAsConst(m_unitBoxes)) {
    for (int i = 0; i < box->count() && i < ZuMeasureUnit::UnitCount; ++i)
      box->setItemText(i, tr(qPrintable(ZuMeasureUnit::unitNames.value(i, box->itemText(i)))));
    // The change signal isn't connected yet, so this selects the unit without converting any
    // distance.
    box->setCurrentIndex(m_currentUnit);
  }
  const int pageCount = m_generator->document() ? m_generator->document()->pageCount() : 0;
  // The box counts from 1 and allows one place past the last page: a document of 10 pages takes 1
  // to 11, where 11 appends the table. The range has to be set before the value, which would
  // otherwise be cut to the old range.
  ui.insertAtPageNrSpinBox->setRange(1, pageCount + 1);
  ui.insertAtPageNrSpinBox->setValue(qBound(1, o.insertAtPageIndex + 1, pageCount + 1));
  // A spin box rounds to its decimals. With the slots not yet connected, the rounded number is
  // only shown and the option keeps its exact value.
  showDistance(ui.pageWidthDoubleSpinBox, o.pageWidth);
  showDistance(ui.pageHeightDoubleSpinBox, o.pageHeight);
  showDistance(ui.pageMarginLeftDoubleSpinBox, o.pageMarginLeft);
  showDistance(ui.pageMarginTopDoubleSpinBox, o.pageMarginTop);
  showDistance(ui.pageMarginRightDoubleSpinBox, o.pageMarginRight);
  showDistance(ui.pageMarginBottomDoubleSpinBox, o.pageMarginBottom);
  ui.mainHeadlineGroupBox->setChecked(o.mainHeadlineEnabled);
  ui.mainHeadlineTitleLineEdit->setText(o.mainHeadlineTitle);
  showDistance(ui.mainHeadlineSpacingDoubleSpinBox, o.mainHeadlineSpacing);
  loadTextFormat(m_mainHeadlineTextFormat, o.mainHeadlineColor, o.mainHeadlineFontKey,
                 o.mainHeadlineFontSize, o.mainHeadlineAlignment);
  ui.hsTypeComboBox->setCurrentIndex(0);
  // Called directly, because the chooser's signal isn't connected yet and the fields of level 1
  // would otherwise stay unfilled.
  onHsTypeComboBoxCurrentIndexChanged(0);

  // The change signals.
  for (QComboBox* box : qAsConst(m_unitBoxes))
    connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZuPDFTOCOptionsEditWidget::onUnitComboboxCurrentIndexChanged);
  connect(ui.insertAtPageNrSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &ZuPDFTOCOptionsEditWidget::onInsertAtPageNrSpinBoxValueChanged);
  // valueChanged is overloaded, so the helper picks the double version in one place for the
  // distance boxes.
  const auto spin = [this](QDoubleSpinBox* p_box,
                           void (ZuPDFTOCOptionsEditWidget::*p_slot)(double)) {
    connect(p_box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, p_slot);
  };
  spin(ui.pageWidthDoubleSpinBox, &ZuPDFTOCOptionsEditWidget::onPageWidthDoubleSpinBoxValueChanged);
  spin(ui.pageHeightDoubleSpinBox,
       &ZuPDFTOCOptionsEditWidget::onPageHeightDoubleSpinBoxValueChanged);
  spin(ui.pageMarginLeftDoubleSpinBox,
       &ZuPDFTOCOptionsEditWidget::onPageMarginLeftDoubleSpinBoxValueChanged);
  spin(ui.pageMarginTopDoubleSpinBox,
       &ZuPDFTOCOptionsEditWidget::onPageMarginTopDoubleSpinBoxValueChanged);
  spin(ui.pageMarginRightDoubleSpinBox,
       &ZuPDFTOCOptionsEditWidget::onPageMarginRightDoubleSpinBoxValueChanged);
  spin(ui.pageMarginBottomDoubleSpinBox,
       &ZuPDFTOCOptionsEditWidget::onPageMarginBottomDoubleSpinBoxValueChanged);
  spin(ui.mainHeadlineSpacingDoubleSpinBox,
       &ZuPDFTOCOptionsEditWidget::onMainHeadlineSpacingDoubleSpinBoxValueChanged);
  spin(ui.hsIdentationDoubleSpinBox,
       &ZuPDFTOCOptionsEditWidget::onHsIdentationDoubleSpinBoxValueChanged);
  spin(ui.hsSpacingDoubleSpinBox, &ZuPDFTOCOptionsEditWidget::onHsSpacingDoubleSpinBoxValueChanged);
  spin(ui.hsPageNrSpacingDoubleSpinBox,
       &ZuPDFTOCOptionsEditWidget::onHsPageNrSpacingDoubleSpinBoxValueChanged);
  spin(ui.hsLineGapDoubleSpinBox, &ZuPDFTOCOptionsEditWidget::onHsLineGapDoubleSpinBoxValueChanged);
  spin(ui.hsNumberingSpacingDoubleSpinBox,
       &ZuPDFTOCOptionsEditWidget::onHsNumberingSpacingDoubleSpinBoxValueChanged);
  // clicked comes only from the user, not from setChecked. So the check marks set while another
  // level is loaded don't run the slots of the group boxes and the link box.
  connect(ui.mainHeadlineGroupBox, &QGroupBox::clicked, this,
          &ZuPDFTOCOptionsEditWidget::onMainHeadlineGroupBoxClicked);
  // textEdited likewise stays silent on setText, which keeps loading a level from counting as
  // typing.
  connect(ui.mainHeadlineTitleLineEdit, &QLineEdit::textEdited, this,
          &ZuPDFTOCOptionsEditWidget::onMainHeadlineTitleLineEditTextEdited);
  connect(m_mainHeadlineTextFormat, &ZuTextFormatWOCCustomRibbonItem::sChanged, this,
          &ZuPDFTOCOptionsEditWidget::onMainHeadlineTextFormatItemChanged);
  connect(ui.hsTypeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuPDFTOCOptionsEditWidget::onHsTypeComboBoxCurrentIndexChanged);
  connect(ui.hsAddLinkCheckBox, &QCheckBox::clicked, this,
          &ZuPDFTOCOptionsEditWidget::onHsAddLinkCheckBoxClicked);
  connect(m_hsTextFormat, &ZuTextFormatWOCCustomRibbonItem::sChanged, this,
          &ZuPDFTOCOptionsEditWidget::onHsTextFormatChanged);
  connect(ui.hsPageNrGroupBox, &QGroupBox::clicked, this,
          &ZuPDFTOCOptionsEditWidget::onHsPageNrGroupBoxClicked);
  connect(ui.hsLineGroupBox, &QGroupBox::clicked, this,
          &ZuPDFTOCOptionsEditWidget::onHsLineGroupBoxClicked);
  // The signal carries the pick type as a plain int, while the slot takes the enum.
  connect(
      m_lineColorButton, &ZuColorPickMenuWOCCustomRibbonToolButton::sPickedColorChanged, this,
      [this](int p_type, QColor p_color) { onHsLineColorPicked(ZuPDFColorType(p_type), p_color); });
  connect(m_lineOpacityButton, &ZuOpacityPickMenuWOCCustomRibbonToolButton::sPickedOpacityChanged,
          this, &ZuPDFTOCOptionsEditWidget::onHsLineOpacityPicked);
  connect(m_lineStrokeWidth, &ZuStrokeWidthWOCCustomRibbonItem::sStrokeWidthChanged, this,
          &ZuPDFTOCOptionsEditWidget::onHsLineStrokeWidthChanged);
  connect(m_lineDashPattern, &ZuStrokeDashPatternPickMenuWOCRibbonToolButton::sDashPatternChanged,
          this, &ZuPDFTOCOptionsEditWidget::onHsLineStrokeDashPatternChanged);
  connect(ui.hsNumberingGroupBox, &QGroupBox::clicked, this,
          &ZuPDFTOCOptionsEditWidget::onHsNumberingGroupBoxClicked);
  connect(ui.hsNumberingTypeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuPDFTOCOptionsEditWidget::onHsNumberingTypeComboBoxCurrentIndexChanged);
  connect(ui.hsNumberingParentTypeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
          this, &ZuPDFTOCOptionsEditWidget::onHsNumberingParentTypeComboBoxCurrentIndexChanged);
  connect(ui.hsNumberingPrefixLineEdit, &QLineEdit::textEdited, this,
          &ZuPDFTOCOptionsEditWidget::onHsNumberingPrefixLineEditTextEdited);
  connect(ui.hsNumberingDelimLineEdit, &QLineEdit::textEdited, this,
          &ZuPDFTOCOptionsEditWidget::onHsNumberingDelimLineEditTextEdited);
  connect(ui.hsNumberingPostfixLineEdit, &QLineEdit::textEdited, this,
          &ZuPDFTOCOptionsEditWidget::onHsNumberingPostfixLineEditTextEdited);
  connect(ui.generateButton, &QPushButton::clicked, this,
          &ZuPDFTOCOptionsEditWidget::onGenerateButtonClicked);
  connect(ui.cancelButton, &QPushButton::clicked, this,
          &ZuPDFTOCOptionsEditWidget::onCancelButtonClicked);

  // The delay between the last edit and the new preview, in milliseconds. Being single-shot, the
  // timer gives one refresh for a whole burst of edits.
  m_delayedChangeTimer.setInterval(1000);
  m_delayedChangeTimer.setSingleShot(true);
  connect(&m_delayedChangeTimer, &QTimer::timeout, this,
          &ZuPDFTOCOptionsEditWidget::onTOCOptionsDelayedChangedTimerTimeout);
  // With interval 0 the timer fires whenever the event loop has nothing else to do, so input and
  // painting get their turn between two layout slices. It repeats until onPreviewLayoutStep or
  // another method stops it.
  m_previewLayoutTimer.setInterval(0);
  connect(&m_previewLayoutTimer, &QTimer::timeout, this,
          &ZuPDFTOCOptionsEditWidget::onPreviewLayoutStep);
}

// A preview layout may still be under way when the form goes. It is aborted, as nobody would step
// it to its end; another running phase is not the preview's and is left alone.
ZuPDFTOCOptionsEditWidget::~ZuPDFTOCOptionsEditWidget() {
  m_previewLayoutTimer.stop();
  if (m_generator && m_generator->isRunning() &&
      m_generator->phase() == ZuPDFTableOfContentsGenerator::Layout)
    m_generator->abort();
}

QLabel* ZuPDFTOCOptionsEditWidget::previewLabel() const {
  return m_ui->previewLabel;
}

// True from an edit that calls changed() until its preview is shown: first the delay timer is
// active, then, for a layout that needs more than one slice, the slice timer. The refresh queued
// by the first showing isn't covered.
bool ZuPDFTOCOptionsEditWidget::isPreviewPending() const {
  return m_delayedChangeTimer.isActive() || m_previewLayoutTimer.isActive();
}

// A reference into the generator, not a copy: an edit takes effect at once, without an apply step,
// and cancelling doesn't put the old values back.
ZuPDFTOCOptions& ZuPDFTOCOptionsEditWidget::options() const {
  return m_generator->options();
}

// The style of the level chosen now, so its target moves with the combo box. Without a current row
// the index is -1, which is bounded to 0, level 1.
ZuPDFTOCHeadlineStyle& ZuPDFTOCOptionsEditWidget::style() const {
  const int index = qBound(0, m_ui->hsTypeComboBox->currentIndex(), 5);
  return m_generator->options().headlineStyles[index];
}

void ZuPDFTOCOptionsEditWidget::changed() {
  // Restarting gives each edit the full delay again: edits at 0, 400 and 900 ms lead to one
  // refresh at about 1900 ms.
  m_delayedChangeTimer.stop();
  m_delayedChangeTimer.start();
}

void ZuPDFTOCOptionsEditWidget::storeDistance(double* p_field, double p_value) {
  // During a unit change the box already holds the number in the new unit while m_currentUnit
  // still names the old one. Going from points to a unit of 72 points, a box changes from 72 to 1,
  // and without the guard 1 point would be stored.
  if (m_unitChangeGuard)
    return;
  *p_field = ZuMeasureUnit::convert(p_value, m_currentUnit, 4);
  changed();
}

void ZuPDFTOCOptionsEditWidget::showDistance(QDoubleSpinBox* p_box, double p_points) {
  // A changed value makes the box emit valueChanged, so once the signals are connected this also
  // passes through the box's slot.
  p_box->setValue(ZuMeasureUnit::convert(p_points, 4, m_currentUnit));
}

void ZuPDFTOCOptionsEditWidget::loadTextFormat(ZuTextFormatWOCCustomRibbonItem* p_widget,
                                               const QColor& p_color,
                                               const QByteArray& p_fontKey,
                                               double p_size,
                                               int p_alignment) {
  // The control keeps colour and opacity apart, so the option's single colour is split: the opaque
  // colour goes to the picker, the alpha to the opacity. storeTextFormat joins them again.
  QColor opaque = p_color;
  opaque.setAlpha(255);
  p_widget->setPickedColor(ZuPDFColorTypeColor, opaque);
  p_widget->setPickedOpacity(p_color.alphaF());
  p_widget->setFontSize(p_size);
  // Only the title has an alignment; for the entries p_alignment is ignored.
  if (p_widget == m_mainHeadlineTextFormat)
    p_widget->setHorizontalAlignment(p_alignment);
  // The font key leads to the control's entry in two steps, from key to database face and from
  // face to entry. If the database, the source or the face is missing, the control is given a null
  // entry.
  ZuFTFontDatabase* database = ZuFTLibrary::instance()->database();
  ZuFTFontDatabaseFaceSource* source = ZuFTFontDatabaseFaceSource::installed();
  const ZuFTFontDBFace* dbFace = database ? database->faceByKey(p_fontKey) : nullptr;
  const ZuFontFaceEntry* entry = source && dbFace ? source->entryOf(dbFace) : nullptr;
  p_widget->setFontFace(entry, false);
}

void ZuPDFTOCOptionsEditWidget::storeTextFormat(ZuTextFormatWOCCustomRibbonItem* p_widget,
                                                QColor* p_color,
                                                QByteArray* p_fontKey,
                                                double* p_size) {
  const QPair<int, QColor> picked = p_widget->pickedColor();
  // Any pick other than a plain colour counts as black; the opacity is applied to it all the same.
  QColor color = picked.first == ZuPDFColorTypeColor ? picked.second : QColor(0, 0, 0);
  color.setAlphaF(qBound(0.0, p_widget->pickedOpacity(), 1.0));
  *p_color = color;
  ZuFTFontDatabaseFaceSource* source = ZuFTFontDatabaseFaceSource::installed();
  // Without a chosen entry, or when the entry has no database face, the key is left as it was, so
  // the text keeps its former font instead of losing it.
  if (const ZuFontFaceEntry* entry = p_widget->fontFace()) {
    if (const ZuFTFontDBFace* dbFace = source ? source->dbFace(entry) : nullptr)
      *p_fontKey = dbFace->key();
  }
  *p_size = p_widget->fontSize();
}

// ---- Showing ----

void ZuPDFTOCOptionsEditWidget::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  // Later showings, for instance after the window was hidden, don't refresh the preview again.
  if (p_event && !m_firstShown) {
    m_firstShown = true;
    // Queued rather than called, so that the showing is finished first and the preview is fitted
    // to the label at its real size.
    QTimer::singleShot(0, this, &ZuPDFTOCOptionsEditWidget::onFirstShown);
  }
}

void ZuPDFTOCOptionsEditWidget::onFirstShown() {
  setMinimumSize(0, 0);
  refreshPreview();
}

// ---- Edits ----

void ZuPDFTOCOptionsEditWidget::onUnitComboboxCurrentIndexChanged(int p_index) {
  if (m_unitChangeGuard || p_index < 0 || p_index >= ZuMeasureUnit::UnitCount)
    return;
  // The guard does two jobs: storeDistance ignores the boxes while they are rewritten, and the
  // setCurrentIndex calls below don't enter this slot again. The options stay untouched, since the
  // lengths themselves don't change.
  m_unitChangeGuard = true;
  for (QDoubleSpinBox* box : qAsConst(m_distanceBoxes))
    box->setValue(ZuMeasureUnit::convert(box->value(), m_currentUnit, p_index));
  // Set only after the loop, which still converts from the old unit, and before the guard is
  // released, so that the next edit is stored with the new one.
  m_currentUnit = p_index;
  for (QComboBox* box : qAsConst(m_unitBoxes)) {
    if (box->currentIndex() != p_index)
      box->setCurrentIndex(p_index);
  }
  m_unitChangeGuard = false;
}

void ZuPDFTOCOptionsEditWidget::onInsertAtPageNrSpinBoxValueChanged(int p_value) {
  // The box counts from 1, the option from 0: 3 in the box puts the first page of the table at
  // index 2.
  options().insertAtPageIndex = p_value - 1;
  changed();
}

// Like the other distance slots, this one only names the field; the unit conversion, the guard and
// the delayed preview are in storeDistance.
void ZuPDFTOCOptionsEditWidget::onPageWidthDoubleSpinBoxValueChanged(double p_value) {
  storeDistance(&options().pageWidth, p_value);
}

void ZuPDFTOCOptionsEditWidget::onPageHeightDoubleSpinBoxValueChanged(double p_value) {
  storeDistance(&options().pageHeight, p_value);
}

void ZuPDFTOCOptionsEditWidget::onPageMarginLeftDoubleSpinBoxValueChanged(double p_value) {
  storeDistance(&options().pageMarginLeft, p_value);
}

void ZuPDFTOCOptionsEditWidget::onPageMarginTopDoubleSpinBoxValueChanged(double p_value) {
  storeDistance(&options().pageMarginTop, p_value);
}

void ZuPDFTOCOptionsEditWidget::onPageMarginRightDoubleSpinBoxValueChanged(double p_value) {
  storeDistance(&options().pageMarginRight, p_value);
}

void ZuPDFTOCOptionsEditWidget::onPageMarginBottomDoubleSpinBoxValueChanged(double p_value) {
  storeDistance(&options().pageMarginBottom, p_value);
}

void ZuPDFTOCOptionsEditWidget::onMainHeadlineGroupBoxClicked(bool p_checked) {
  options().mainHeadlineEnabled = p_checked;
  changed();
}

void ZuPDFTOCOptionsEditWidget::onMainHeadlineTitleLineEditTextEdited(QString p_text) {
  // A title that is cleared here stays empty; the default title is filled in only when the form is
  // built.
  options().mainHeadlineTitle = p_text;
  changed();
}

void ZuPDFTOCOptionsEditWidget::onMainHeadlineTextFormatItemChanged() {
  ZuPDFTOCOptions& o = options();
  storeTextFormat(m_mainHeadlineTextFormat, &o.mainHeadlineColor, &o.mainHeadlineFontKey,
                  &o.mainHeadlineFontSize);
  // The alignment is read here because storeTextFormat serves the entries too, which have none.
  o.mainHeadlineAlignment = m_mainHeadlineTextFormat->horizontalAlignment();
  changed();
}

void ZuPDFTOCOptionsEditWidget::onMainHeadlineSpacingDoubleSpinBoxValueChanged(double p_value) {
  storeDistance(&options().mainHeadlineSpacing, p_value);
}

// Loads the style of level p_index into the form. Some setters emit signals whose slots write to
// style(), but the combo box changes its index before it signals, so those writes go to the level
// being loaded and not to the one just left.
void ZuPDFTOCOptionsEditWidget::onHsTypeComboBoxCurrentIndexChanged(int p_index) {
  if (p_index < 0 || p_index > 5)
    return;
  Ui::ZuPDFTOCOptionsEditWidget& ui = *m_ui;
  const ZuPDFTOCHeadlineStyle& s = options().headlineStyles[p_index];
  showDistance(ui.hsIdentationDoubleSpinBox, s.indentation);
  showDistance(ui.hsSpacingDoubleSpinBox, s.spacing);
  ui.hsAddLinkCheckBox->setChecked(s.addLink);
  loadTextFormat(m_hsTextFormat, s.color, s.fontKey, s.fontSize, 0);
  ui.hsPageNrGroupBox->setChecked(s.pageNrEnabled);
  showDistance(ui.hsPageNrSpacingDoubleSpinBox, s.pageNrSpacing);
  ui.hsLineGroupBox->setChecked(s.lineEnabled);
  // Split into opaque colour and opacity as in loadTextFormat, because the line has a separate
  // button for each.
  QColor lineColor = s.lineColor;
  lineColor.setAlpha(255);
  m_lineColorButton->setPickedColor(ZuPDFColorTypeColor, lineColor);
  m_lineOpacityButton->setPickedOpacity(s.lineColor.alphaF());
  m_lineStrokeWidth->setStrokeWidth(s.lineStrokeWidth);
  m_lineDashPattern->setDashPattern(s.lineDashPattern);
  showDistance(ui.hsLineGapDoubleSpinBox, s.lineGap);
  ui.hsNumberingGroupBox->setChecked(s.numberingEnabled);
  ui.hsNumberingTypeComboBox->setCurrentIndex(qBound(0, s.numberingType, 2));
  ui.hsNumberingParentTypeComboBox->setCurrentIndex(qBound(0, s.numberingParentType, 2));
  ui.hsNumberingPrefixLineEdit->setText(s.numberingPrefix);
  ui.hsNumberingDelimLineEdit->setText(s.numberingDelim);
  ui.hsNumberingPostfixLineEdit->setText(s.numberingPostfix);
  showDistance(ui.hsNumberingSpacingDoubleSpinBox, s.numberingSpacing);
}

void ZuPDFTOCOptionsEditWidget::onHsIdentationDoubleSpinBoxValueChanged(double p_value) {
  storeDistance(&style().indentation, p_value);
}

void ZuPDFTOCOptionsEditWidget::onHsSpacingDoubleSpinBoxValueChanged(double p_value) {
  storeDistance(&style().spacing, p_value);
}

void ZuPDFTOCOptionsEditWidget::onHsAddLinkCheckBoxClicked(bool p_checked) {
  // Links are not in the preview.
  style().addLink = p_checked;
}

void ZuPDFTOCOptionsEditWidget::onHsTextFormatChanged() {
  ZuPDFTOCHeadlineStyle& s = style();
  storeTextFormat(m_hsTextFormat, &s.color, &s.fontKey, &s.fontSize);
  changed();
}

void ZuPDFTOCOptionsEditWidget::onHsPageNrGroupBoxClicked(bool p_checked) {
  style().pageNrEnabled = p_checked;
  changed();
}

void ZuPDFTOCOptionsEditWidget::onHsPageNrSpacingDoubleSpinBoxValueChanged(double p_value) {
  storeDistance(&style().pageNrSpacing, p_value);
}

void ZuPDFTOCOptionsEditWidget::onHsLineGroupBoxClicked(bool p_checked) {
  style().lineEnabled = p_checked;
  changed();
}

void ZuPDFTOCOptionsEditWidget::onHsLineColorPicked(ZuPDFColorType p_type, QColor p_color) {
  if (p_type != ZuPDFColorTypeColor)
    return;
  // The picked colour gives red, green and blue only; the alpha belongs to the opacity button. A
  // line at alpha 128 stays at 128 when its colour changes.
  QColor& color = style().lineColor;
  color = QColor(p_color.red(), p_color.green(), p_color.blue(), color.alpha());
  changed();
}

void ZuPDFTOCOptionsEditWidget::onHsLineOpacityPicked(double p_opacity) {
  style().lineColor.setAlphaF(qBound(0.0, p_opacity, 1.0));
  changed();
}

void ZuPDFTOCOptionsEditWidget::onHsLineStrokeWidthChanged(double p_newWidth) {
  style().lineStrokeWidth = p_newWidth;
  changed();
}

void ZuPDFTOCOptionsEditWidget::onHsLineStrokeDashPatternChanged(QVector<float> p_dashPattern) {
  style().lineDashPattern = p_dashPattern;
  changed();
}

void ZuPDFTOCOptionsEditWidget::onHsLineGapDoubleSpinBoxValueChanged(double p_value) {
  storeDistance(&style().lineGap, p_value);
}

void ZuPDFTOCOptionsEditWidget::onHsNumberingGroupBoxClicked(bool p_checked) {
  style().numberingEnabled = p_checked;
  changed();
}

void ZuPDFTOCOptionsEditWidget::onHsNumberingTypeComboBoxCurrentIndexChanged(int p_index) {
  // The row is stored as the value, so the form must list the kinds in the option's order: digits,
  // upper-case letters, lower-case letters.
  style().numberingType = p_index;
  changed();
}

void ZuPDFTOCOptionsEditWidget::onHsNumberingParentTypeComboBoxCurrentIndexChanged(int p_index) {
  // Here too the row is the value: 0 for no parent number, 1 for the direct parent's, 2 for all
  // levels from level 1 down.
  style().numberingParentType = p_index;
  changed();
}

void ZuPDFTOCOptionsEditWidget::onHsNumberingPrefixLineEditTextEdited(QString p_text) {
  style().numberingPrefix = p_text;
  changed();
}

void ZuPDFTOCOptionsEditWidget::onHsNumberingDelimLineEditTextEdited(QString p_text) {
  style().numberingDelim = p_text;
  changed();
}

void ZuPDFTOCOptionsEditWidget::onHsNumberingPostfixLineEditTextEdited(QString p_text) {
  style().numberingPostfix = p_text;
  changed();
}

void ZuPDFTOCOptionsEditWidget::onHsNumberingSpacingDoubleSpinBoxValueChanged(double p_value) {
  storeDistance(&style().numberingSpacing, p_value);
}

// ---- Preview ----

void ZuPDFTOCOptionsEditWidget::onTOCOptionsDelayedChangedTimerTimeout() {
  refreshPreview();
}

void ZuPDFTOCOptionsEditWidget::refreshPreview() {
  // While the generation runs, the generator is in use, and a preview would begin a second layout
  // on it.
  if (!m_ui->previewLabel || m_busy)
    return;
  // A long table is laid out in slices, so that the form stays responsive; the preview
  // follows when the layout is done.
  m_previewLayoutTimer.stop();
  // An edit during a running preview comes here as well: the layout is begun anew with the current
  // options instead of being carried on. If it can't begin, the grey placeholder is shown at once.
  if (!m_generator->begin(ZuPDFTableOfContentsGenerator::Layout)) {
    showPreviewResult(false);
    return;
  }
  // The first slice runs directly, so a short table gets its preview without the slice timer ever
  // being started.
  onPreviewLayoutStep();
}

void ZuPDFTOCOptionsEditWidget::onPreviewLayoutStep() {
  // The timer may fire after the layout was aborted or another phase has taken over the generator;
  // it then stops itself and touches nothing.
  if (m_generator->phase() != ZuPDFTableOfContentsGenerator::Layout || !m_generator->isRunning()) {
    m_previewLayoutTimer.stop();
    return;
  }
  // About 5 ms of work at a time. The timer is started only when the first slice wasn't enough,
  // and then goes on until step reports the end.
  if (!m_generator->step(5)) {
    if (!m_previewLayoutTimer.isActive())
      m_previewLayoutTimer.start();
    return;
  }
  m_previewLayoutTimer.stop();
  showPreviewResult(m_generator->finish());
}

// Fits the page into the label and paints it there. When the layout failed, the page has no area
// or the page has nothing on it, a grey sheet replaces the former preview, so no outdated one
// stays visible.
void ZuPDFTOCOptionsEditWidget::showPreviewResult(bool p_laidOut) {
  const ZuPDFTOCOptions& o = options();
  const double k = ZuPDFViewServices::pixelsPerPoint();
  // Rounded outward to whole pixels: with 4/3 pixels per point, 595.2756 x 841.8898 points become
  // 794 x 1123 pixels.
  const QRect pageRect = QRectF(0, 0, k * o.pageWidth, k * o.pageHeight).toAlignedRect();
  const QRect fitted = pageRect.isEmpty()
                           ? QRect(0, 0, 1, 1)
                           : ZuGuiUtils::fitRect(pageRect, m_ui->previewLabel->rect(), 1, false);
  if (p_laidOut && !pageRect.isEmpty() && fitted.width() > 0) {
    // The table's first page gets the index insertAtPageIndex, so that is the page shown. The
    // scale is relative to the screen's pixels per point, so k isn't multiplied in again: a page
    // of 794 pixels fitted to 397 gives 0.5.
    const QImage image =
        m_generator->renderPage(o.insertAtPageIndex, double(fitted.width()) / pageRect.width());
    if (!image.isNull()) {
      m_ui->previewLabel->setPixmap(QPixmap::fromImage(image));
      return;
    }
  }
  // At least one pixel each way, since a pixmap without area is null and would leave the label
  // empty.
  QPixmap placeholder(qMax(1, fitted.width()), qMax(1, fitted.height()));
  placeholder.fill(QColor(220, 220, 220));
  m_ui->previewLabel->setPixmap(placeholder);
}

// ---- Ending ----

void ZuPDFTOCOptionsEditWidget::onGenerateButtonClicked() {
  // runWithProgress processes events between its slices, so a click can arrive here while an
  // earlier one is still at work.
  if (m_busy)
    return;
  m_busy = true;
  // Both timers have to stop, or a preview step between two slices would work on the same
  // generator.
  m_delayedChangeTimer.stop();
  m_previewLayoutTimer.stop();
  setEnabled(false);
  // The form can be deleted while events are processed. The pointer tells so afterwards, and the
  // generator is kept in a local variable because members can't be read once the form is gone.
  QPointer<ZuPDFTOCOptionsEditWidget> self(this);
  ZuPDFTableOfContentsGenerator* generator = m_generator;
  QWidget* parent = window();
  // The layout is made again even if a preview exists: an edit within the last second may not be
  // in it, and generate needs a layout that succeeded.
  if (generator->runWithProgress(ZuPDFTableOfContentsGenerator::Layout, parent))
    generator->runWithProgress(ZuPDFTableOfContentsGenerator::Generate, parent);
  if (!self)
    return;
  setEnabled(true);
  // Cleared before closeWindow, because the handler of sClosing in execDialog refuses to close
  // while m_busy is set. The window closes whether or not the table was made.
  m_busy = false;
  closeWindow();
}

void ZuPDFTOCOptionsEditWidget::onCancelButtonClicked() {
  if (m_busy)
    return;
  closeWindow();
}

void ZuPDFTOCOptionsEditWidget::closeWindow() {
  // In the window made by execDialog, close() goes through the sClosing handler, which ends the
  // event loop there.
  if (auto* host = qobject_cast<ZuCustomTitlebarWindow*>(window()))
    host->close();
  else
    ZuGuiUtils::closeHostWindow(this);
}

// Hosts the form in an application-modal window and returns only when that is closed. The
// generator has to live through the whole call.
void ZuPDFTOCOptionsEditWidget::execDialog(QWidget* p_parent,
                                           ZuPDFTableOfContentsGenerator* p_generator) {
  if (!p_generator)
    return;
  // Both blockers last until the function returns, and so cover the nested event loop too.
  ZuPDFLibrary::ViewRenderBlocker renderBlocker;
  ZuPDFLibrary::JsPumpBlocker pumpBlocker;
  auto* window = new ZuCustomTitlebarWindow(p_parent ? p_parent->window() : nullptr);
  window->setClosesOnEscape(true);
  auto* form = new ZuPDFTOCOptionsEditWidget(window, p_generator);
  window->setCentralWidget(form);
  window->setWindowTitle(tr("Generate table of contents"));
  window->titlebar()->setMaximizeButtonVisible(false);
  window->titlebar()->setIconMenuButtonVisible(false);
  window->titlebar()->setFullscreenButtonVisible(false);
  window->setResizeable(false);
  window->setWindowModality(Qt::ApplicationModal);
  // The window deletes itself and the form when it closes, which is why the handlers below reach
  // the form through a guarded pointer.
  window->setAttribute(Qt::WA_DeleteOnClose);
  QEventLoop loop;
  QPointer<ZuPDFTOCOptionsEditWidget> guard(form);
  // The loop is the context object, so the connection ends with it and a late signal can't call a
  // lambda whose references point to locals that are gone.
  connect(window, &ZuResizeableTitlebarlessWindow::sClosing, &loop, [&](bool& p_preventClose) {
    // A close while the generation runs waits for it.
    if (guard && guard->m_busy) {
      p_preventClose = true;
      return;
    }
    p_preventClose = false;
    loop.quit();
  });
  // A window destroyed without being closed sends no sClosing; without this connection the loop
  // would then never end.
  connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  // The window is its document's: closing the document closes it, so that nothing it does
  // reaches the document that goes. (A generation under way takes no input; what is pressed
  // meanwhile waits for its end, when the window closes by itself.)
  QMetaObject::Connection closed;
  if (ZuPDFDocumentView* view = p_generator->view())
    closed = connect(view, &ZuDocumentView::sClosed, window, [&, window]() {
      if (guard && guard->m_busy)
        return;
      // Hidden at once but only marked for deletion, so the window isn't destroyed in the middle
      // of the view's signal.
      window->hide();
      window->deleteLater();
      loop.quit();
    });
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
  loop.exec();
  // The window is the context of this connection and may outlive the call until its deferred
  // deletion. The lambda refers to guard and loop on this stack, so it must be cut off before they
  // go.
  QObject::disconnect(closed);
}

// Returns -1 without a document or without headlines, 1 when the view was closed or deleted on the
// way, and 0 when the form was shown and the view is still open, even if the user cancelled.
int ZuPDFTOCOptionsEditWidget::generateForView(ZuPDFDocumentView* p_view) {
  ZuPDFDocument* document = p_view ? p_view->pdfDocument() : nullptr;
  if (!document)
    return -1;
  // Starts from default options each time. Living on this stack, the generator carries the
  // collected headlines from here into the form.
  ZuPDFTableOfContentsGenerator generator(p_view, document, ZuPDFTOCOptions());
  // The headlines are collected with the event loop running: nothing may close the document
  // meanwhile, so the window takes no input until they are in.
  QPointer<ZuPDFDocumentView> view(p_view);
  // Guarded like the view, because either can be deleted while the collecting processes events.
  QPointer<QWidget> window(p_view->window());
  window->setEnabled(false);
  const bool found = generator.runWithProgress(ZuPDFTableOfContentsGenerator::Collect, window);
  if (window)
    window->setEnabled(true);
  // What was pressed while the headlines were collected goes first: a Ctrl+W closes the
  // document before its window opens.
  if (view && !view->isClosed())
    ZuGeneralProgressReporter::runPendingInput();
  // Checked after the pending input, which may have closed the view, and before the result of the
  // collecting: a closed view gives 1 even if no headline was found.
  if (!view || view->isClosed())
    return 1;
  if (!found)
    return -1;
  execDialog(view->window(), &generator);
  return !view || view->isClosed() ? 1 : 0;
}
