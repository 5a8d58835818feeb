/*
 * Edits the target of a PDF link: a page, a view mode and the offsets, zoom or rectangle that the
 * mode uses, or a named destination that is resolved to such a target and shown greyed out.
 * setDestination spreads a ZuPDFDestination over the fields and destination reads it back from
 * their texts, so the fields themselves hold the state. Lengths are shown in the user's unit but
 * handed over in points. The link type decides what the setters accept, so setLinkType comes
 * before setNamedDestination and setDestination, and setDocument before a name that has to be
 * resolved. Edits are gathered by announceChange into one delayed signal.
 */
#include "panels/zupdfdestinationeditwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include "fpdf_doc.h"
#include "panels/zupdflinktargetform.h"
#include "panels/zupdfnameddestselectionwidget.h"
#include "panels/zupdfnarrowform.h"
#include "services/zuguiutils.h"
#include "services/zumeasureunit.h"
#include "services/zusettings.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zuwidgetservices.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

// Index of the unit in which destinations hold their lengths; lengthText converts from it and
// readLength back to it.
constexpr int kPointUnit = 4;
// Zoom factors offered in the list, with 1 meaning 100%. Each is stored as item data beside its
// text, but the zoom is read back from the text, so a typed value counts as much as a picked one.
constexpr double kZooms[] = {0.01,  0.02, 0.04, 0.0625, 0.125, 0.25, 0.33, 0.5,
                             0.667, 0.75, 1,    1.25,   1.5,   1.75, 2,    3,
                             4,     6,    8,    10,     20,    40,   60,   80};

// Read afresh on each call, so a changed setting takes effect the next time a length is formatted.
// Index 2 is used when there are no settings or the stored index is outside 0 to UnitCount - 1.
int userUnit() {
  ZuSettings* settings = ZuPDFViewServices::settings();
  const int unit = settings ? settings->value(QStringLiteral("measure/unit")).toInt() : 2;
  return unit >= 0 && unit < ZuMeasureUnit::UnitCount ? unit : 2;
}

// The right-to-left layout puts the tick mark after the text, next to the field that the box
// switches. The object name is needed for connecting the slots by name.
QCheckBox* rightToLeftBox(const QString& p_text, const QString& p_name, QWidget* p_parent) {
  auto* box = new QCheckBox(p_text, p_parent);
  box->setObjectName(p_name);
  box->setLayoutDirection(Qt::RightToLeft);
  return box;
}

}  // namespace

// Builds the rows first and connects them last, so filling the combo boxes here announces no
// change.
ZuPDFDestinationEditWidget::ZuPDFDestinationEditWidget(QWidget* p_parent) : QWidget(p_parent) {
  resize(281, 279);
  // Each row is a label (or a check box) and its field, the field under the label where the
  // panel is too narrow for both.
  QFormLayout* form = ZuPDFNarrowForm::create(this);
  auto label = [this](const QString& p_text, const QString& p_name) {
    auto* result = new QLabel(p_text, this);
    result->setObjectName(p_name);
    return result;
  };
  auto line = [this](const QString& p_name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(p_name);
    return edit;
  };
  m_destNameLabel = label(tr("Named page dest.:"), QStringLiteral("destNameLabel"));
  m_destNameLineEdit = line(QStringLiteral("destNameLineEdit"));
  m_destNameLineEdit->setMaxLength(1000);
  m_destNameBrowseButton = new QToolButton(this);
  m_destNameBrowseButton->setObjectName(QStringLiteral("destNameBrowseButton"));
  m_destNameBrowseButton->setIcon(
      ZuWidgetServices::loadIcon(QStringLiteral(":/img/misc/browse_16x16.png")));
  // Stays disabled until setDocument supplies a document to choose names from.
  m_destNameBrowseButton->setEnabled(false);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(m_destNameLineEdit);
  nameRow->addWidget(m_destNameBrowseButton);
  form->addRow(m_destNameLabel, nameRow);
  m_pageSpinBox = new QSpinBox(this);
  m_pageSpinBox->setObjectName(QStringLiteral("pageSpinBox"));
  // Pages are shown from 1, while ZuPDFDestination counts from 0. The upper limit is not tied to
  // the document's page count.
  m_pageSpinBox->setRange(1, 999999999);
  form->addRow(label(tr("Page:"), QStringLiteral("pageLabel")), m_pageSpinBox);
  m_viewModeComboBox = new QComboBox(this);
  m_viewModeComboBox->setObjectName(QStringLiteral("viewModeComboBox"));
  // The order is fixed: index + 1 is the PDFDEST_VIEW_ number, so index 0 is XYZ (1) and index 4
  // is FITR (5). Moving an entry would break showRows, setDestination and destination.
  m_viewModeComboBox->addItems({tr("Normal"), tr("Fit page"), tr("Fit page horizontally"),
                                tr("Fit page vertically"), tr("Fit page rectangle"),
                                tr("Fit page content"), tr("Fit page content horizontally"),
                                tr("Fit page content vertically")});
  ZuPDFNarrowForm::letShrink(m_viewModeComboBox);
  form->addRow(label(tr("View mode:"), QStringLiteral("viewModeLabel")), m_viewModeComboBox);
  m_zoomCheckBox = rightToLeftBox(tr("Zoom:"), QStringLiteral("zoomCheckBox"), this);
  m_zoomComboBox = new QComboBox(this);
  m_zoomComboBox->setObjectName(QStringLiteral("zoomComboBox"));
  // Must come before the connections below, since lineEdit() returns null for a combo box that
  // isn't editable.
  m_zoomComboBox->setEditable(true);
  // A typed zoom is used as text and not added to the list.
  m_zoomComboBox->setInsertPolicy(QComboBox::NoInsert);
  for (double zoom : kZooms)
    m_zoomComboBox->addItem(zoomText(zoom), zoom);
  ZuPDFNarrowForm::letShrink(m_zoomComboBox);
  form->addRow(m_zoomCheckBox, m_zoomComboBox);
  m_xCheckBox = rightToLeftBox(tr("Horizontal offset:"), QStringLiteral("xCheckBox"), this);
  m_xLineEdit = line(QStringLiteral("xLineEdit"));
  form->addRow(m_xCheckBox, m_xLineEdit);
  m_yCheckBox = rightToLeftBox(tr("Vertical offset:"), QStringLiteral("yCheckBox"), this);
  m_yLineEdit = line(QStringLiteral("yLineEdit"));
  form->addRow(m_yCheckBox, m_yLineEdit);
  const QString names[4] = {QStringLiteral("rectLeft"), QStringLiteral("rectTop"),
                            QStringLiteral("rectWidth"), QStringLiteral("rectHeight")};
  const QString texts[4] = {tr("Rectangle left:"), tr("Rectangle top:"), tr("Rectangle width:"),
                            tr("Rectangle height:")};
  for (int i = 0; i < 4; ++i) {
    m_rectLabels[i] = label(texts[i], names[i] + QStringLiteral("Label"));
    m_rectEdits[i] = line(names[i] + QStringLiteral("LineEdit"));
    form->addRow(m_rectLabels[i], m_rectEdits[i]);
  }
  const QString bottomTip =
      QStringLiteral("<span style=\"color: #b47800;\">%1</span> %2")
          .arg(tr("Attention:"),
               tr("This value is defined as distance from the bottom of the page."));
  // PDF page coordinates start at the bottom, which users may not expect of a "top" value, hence
  // the hint on both vertical positions.
  m_yCheckBox->setToolTip(bottomTip);
  m_rectLabels[1]->setToolTip(bottomTip);

  // Connects the on_<objectName>_<signal> slots, which works only for children that already exist
  // and carry their names. Renaming an object above silently cuts off its slot.
  QMetaObject::connectSlotsByName(this);
  connect(m_zoomComboBox->lineEdit(), &QLineEdit::editingFinished, this,
          &ZuPDFDestinationEditWidget::onZoomComboBoxLineEditEditingFinished);
  connect(m_zoomComboBox->lineEdit(), &QLineEdit::textChanged, this,
          &ZuPDFDestinationEditWidget::onChanged);
  connect(m_pageSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &ZuPDFDestinationEditWidget::onChanged);
  connect(m_zoomComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuPDFDestinationEditWidget::onChanged);
  // The six length fields share one slot for finished input, which finds its field through
  // sender().
  for (QLineEdit* edit :
       {m_xLineEdit, m_yLineEdit, m_rectEdits[0], m_rectEdits[1], m_rectEdits[2], m_rectEdits[3]}) {
    connect(edit, &QLineEdit::editingFinished, this,
            &ZuPDFDestinationEditWidget::onLengthEditingFinished);
    connect(edit, &QLineEdit::textChanged, this, &ZuPDFDestinationEditWidget::onChanged);
  }
  // 1 is the XYZ view, matching index 0 that the view mode box starts with.
  showRows(1);
}

ZuPDFDestinationEditWidget::~ZuPDFDestinationEditWidget() {
  discardPendingChanges();
}

// Formats a length in points as a number in the user's unit followed by that unit's name.
QString ZuPDFDestinationEditWidget::lengthText(double p_points) {
  const int unit = userUnit();
  return ZuGuiUtils::formatShownNumber(ZuMeasureUnit::convert(p_points, kPointUnit, unit), 'h', 4) +
         QLatin1Char(' ') + ZuMeasureUnit::name(unit);
}

// Returns points whatever unit was typed. Text that parse reports with a negative unit counts as
// 0.
double ZuPDFDestinationEditWidget::readLength(const QString& p_text) {
  const ZuMeasureUnit::ParsedValue parsed = ZuMeasureUnit::parse(p_text);
  return parsed.unit < 0 ? 0.0 : ZuMeasureUnit::convert(parsed.value, parsed.unit, kPointUnit);
}

// Turns a factor into a percentage, for example 1.5 into 150 with a percent sign.
QString ZuPDFDestinationEditWidget::zoomText(double p_factor) {
  return ZuGuiUtils::formatShownNumber(p_factor * 100, 'h', 2) + QLatin1Char('%');
}

// Reverses zoomText: "150%" loses its sign and gives 1.5, and "150" gives the same. Unreadable
// text gives 1.0, that is 100%.
double ZuPDFDestinationEditWidget::readZoom(const QString& p_text) {
  QString text = p_text.trimmed();
  if (text.endsWith(QLatin1Char('%')))
    text.chop(1);
  double number = 0.0;
  return ZuGuiUtils::readShownNumber(text, &number) ? number / 100 : 1.0;
}

// Restarts a zero-length timer on each call, so a burst of changes, such as setDestination filling
// all fields, ends in a single sDelayedChangesMade once control is back in the event loop. Does
// nothing while m_silenced is set.
void ZuPDFDestinationEditWidget::announceChange() {
  if (m_silenced)
    return;
  discardPendingChanges();
  m_pending = new QTimer(this);
  m_pending->setSingleShot(true);
  m_pending->setTimerType(Qt::PreciseTimer);
  connect(m_pending, &QTimer::timeout, this, [this]() {
    // Clears m_pending before the signal goes out, so that a receiver who changes the fields again
    // starts a new timer instead of having it dropped here.
    discardPendingChanges();
    emit sDelayedChangesMade();
  });
  m_pending->start(0);
}

// Drops an announcement that has not gone out yet; does nothing if there is none.
void ZuPDFDestinationEditWidget::discardPendingChanges() {
  if (!m_pending)
    return;
  m_pending->stop();
  // Deletion is deferred because this also runs inside the timer's own timeout handler.
  m_pending->deleteLater();
  m_pending = nullptr;
}

void ZuPDFDestinationEditWidget::onChanged() {
  announceChange();
}

// Keeps the handle for resolving and browsing names. A name already in the field is not resolved
// again by this call.
void ZuPDFDestinationEditWidget::setDocument(FPDF_DOCUMENT p_document) {
  m_document = p_document;
  m_destNameBrowseButton->setEnabled(p_document != nullptr);
}

// For a named destination the name row appears and the other fields stay visible but disabled,
// showing what the name resolves to. For types other than the two destination kinds the whole
// widget is disabled. The values in the fields are left as they are.
void ZuPDFDestinationEditWidget::setLinkType(int p_type) {
  m_type = p_type;
  setEnabled(p_type == ZuPDFLinkTargetForm::Destination ||
             p_type == ZuPDFLinkTargetForm::NamedDestination);
  const bool named = p_type == ZuPDFLinkTargetForm::NamedDestination;
  m_destNameLabel->setVisible(named);
  m_destNameLineEdit->setVisible(named);
  m_destNameBrowseButton->setVisible(named);
  for (QWidget* widget :
       {static_cast<QWidget*>(m_pageSpinBox), static_cast<QWidget*>(m_viewModeComboBox),
        static_cast<QWidget*>(m_zoomCheckBox), static_cast<QWidget*>(m_xCheckBox),
        static_cast<QWidget*>(m_yCheckBox)})
    widget->setEnabled(!named);
  for (int i = 0; i < 4; ++i)
    m_rectEdits[i]->setEnabled(!named);
  // These three fields also depend on their check boxes: an unticked one shows "unchanged" and
  // must not be editable.
  m_zoomComboBox->setEnabled(!named && m_zoomCheckBox->isChecked());
  m_xLineEdit->setEnabled(!named && m_xCheckBox->isChecked());
  m_yLineEdit->setEnabled(!named && m_yCheckBox->isChecked());
}

// A text that differs from the present one triggers on_destNameLineEdit_textChanged, which
// resolves the name and fills the other fields. Other link types get an empty name.
void ZuPDFDestinationEditWidget::setNamedDestination(const QString& p_name) {
  m_destNameLineEdit->setText(m_type == ZuPDFLinkTargetForm::NamedDestination ? p_name : QString());
}

QString ZuPDFDestinationEditWidget::namedDestination() const {
  return m_destNameLineEdit->text();
}

// Takes a PDFDEST_VIEW_ number, not a combo box index. XYZ shows zoom and both offsets, FITH and
// FITBH the vertical offset, FITV and FITBV the horizontal one, FITR the four rectangle rows, and
// FIT and FITB none of these.
void ZuPDFDestinationEditWidget::showRows(int p_viewType) {
  const bool xyz = p_viewType == PDFDEST_VIEW_XYZ;
  const bool top = xyz || p_viewType == PDFDEST_VIEW_FITH || p_viewType == PDFDEST_VIEW_FITBH;
  const bool left = xyz || p_viewType == PDFDEST_VIEW_FITV || p_viewType == PDFDEST_VIEW_FITBV;
  m_zoomCheckBox->setVisible(xyz);
  m_zoomComboBox->setVisible(xyz);
  m_xCheckBox->setVisible(left);
  m_xLineEdit->setVisible(left);
  m_yCheckBox->setVisible(top);
  m_yLineEdit->setVisible(top);
  for (int i = 0; i < 4; ++i) {
    m_rectLabels[i]->setVisible(p_viewType == PDFDEST_VIEW_FITR);
    m_rectEdits[i]->setVisible(p_viewType == PDFDEST_VIEW_FITR);
  }
}

void ZuPDFDestinationEditWidget::on_viewModeComboBox_currentIndexChanged(int p_index) {
  showRows(p_index + 1);
  announceChange();
}

// Ticking a box puts a starting value, 100% or a zero length, into its field; unticking replaces
// it with "unchanged". Either way the old text is lost, so a caller with a value of its own must
// write it afterwards. With p_zoom false, p_field must be a QLineEdit because of the unchecked
// cast.
void ZuPDFDestinationEditWidget::applyCheckBox(QCheckBox* p_box, QWidget* p_field, bool p_zoom) {
  const bool checked = p_box->isChecked();
  p_field->setEnabled(checked && m_type == ZuPDFLinkTargetForm::Destination);
  const QString text = checked ? (p_zoom ? zoomText(1.0) : lengthText(0)) : tr("unchanged");
  if (p_zoom)
    m_zoomComboBox->setEditText(text);
  else
    static_cast<QLineEdit*>(p_field)->setText(text);
}

void ZuPDFDestinationEditWidget::on_zoomCheckBox_stateChanged(int) {
  applyCheckBox(m_zoomCheckBox, m_zoomComboBox, true);
  announceChange();
}

void ZuPDFDestinationEditWidget::on_xCheckBox_stateChanged(int) {
  applyCheckBox(m_xCheckBox, m_xLineEdit, false);
  announceChange();
}

void ZuPDFDestinationEditWidget::on_yCheckBox_stateChanged(int) {
  applyCheckBox(m_yCheckBox, m_yLineEdit, false);
  announceChange();
}

// Rewrites the input in the standard form: "150" becomes 150 percent, and unreadable text becomes
// 100 percent.
void ZuPDFDestinationEditWidget::onZoomComboBoxLineEditEditingFinished() {
  m_zoomComboBox->setEditText(zoomText(readZoom(m_zoomComboBox->currentText())));
}

// Converts the typed length to points and back, so a value entered in another unit ends up in the
// user's unit. It relies on sender() and does nothing when called directly.
void ZuPDFDestinationEditWidget::onLengthEditingFinished() {
  if (auto* edit = qobject_cast<QLineEdit*>(sender()))
    edit->setText(lengthText(readLength(edit->text())));
}

// Shows a destination without touching the name field, which lets the name's own change handler
// call it without looping.
void ZuPDFDestinationEditWidget::setDestination(const ZuPDFDestination& p_destination) {
  const bool shown =
      m_type == ZuPDFLinkTargetForm::Destination || m_type == ZuPDFLinkTargetForm::NamedDestination;
  // Link types without a page target get a default-constructed destination in place of the one
  // passed.
  const ZuPDFDestination d = shown ? p_destination : ZuPDFDestination();
  m_pageSpinBox->setValue(d.valid ? d.pageIndex + 1 : 1);
  // A view type outside 1 to 8 is shown as XYZ, which keeps the index below within the list.
  const int viewType = d.valid && d.viewType >= PDFDEST_VIEW_XYZ && d.viewType <= PDFDEST_VIEW_FITBV
                           ? d.viewType
                           : PDFDEST_VIEW_XYZ;
  m_viewModeComboBox->setCurrentIndex(viewType - 1);
  // Called by hand as well, because setCurrentIndex emits nothing when the index stays the same
  // and the rows would then not be updated.
  on_viewModeComboBox_currentIndexChanged(viewType - 1);
  auto setBox = [this](QCheckBox* p_box, QWidget* p_field, bool p_zoom, bool p_has,
                       const QString& p_text) {
    // With the signal blocked, the box's slot doesn't run; applyCheckBox is called directly
    // instead, so the field is refreshed even if the tick doesn't change.
    const QSignalBlocker blocker(p_box);
    p_box->setChecked(p_has);
    applyCheckBox(p_box, p_field, p_zoom);
    // Replaces the starting value that applyCheckBox has just written.
    if (p_has) {
      if (p_zoom)
        m_zoomComboBox->setEditText(p_text);
      else
        static_cast<QLineEdit*>(p_field)->setText(p_text);
    }
    announceChange();
  };
  // A box is ticked only if the view mode uses its value and the destination carries one;
  // otherwise its field reads "unchanged".
  setBox(m_zoomCheckBox, m_zoomComboBox, true, d.valid && viewType == PDFDEST_VIEW_XYZ && d.hasZoom,
         zoomText(d.zoom));
  setBox(m_xCheckBox, m_xLineEdit, false,
         d.valid &&
             (viewType == PDFDEST_VIEW_XYZ || viewType == PDFDEST_VIEW_FITV ||
              viewType == PDFDEST_VIEW_FITBV) &&
             d.hasLeft,
         lengthText(d.left));
  setBox(m_yCheckBox, m_yLineEdit, false,
         d.valid &&
             (viewType == PDFDEST_VIEW_XYZ || viewType == PDFDEST_VIEW_FITH ||
              viewType == PDFDEST_VIEW_FITBH) &&
             d.hasTop,
         lengthText(d.top));
  // The rectangle counts only when all four edges are present; if one is missing, all four fields
  // show zero.
  const bool rect = d.valid && viewType == PDFDEST_VIEW_FITR && d.hasLeft && d.hasTop &&
                    d.hasRight && d.hasBottom;
  m_rectEdits[0]->setText(lengthText(rect ? d.left : 0));
  m_rectEdits[1]->setText(lengthText(rect ? d.top : 0));
  // The fields hold width and height, not the far edges. With left 100, top 700, right 300 and
  // bottom 500 in points, both come to 200, since y grows upwards and top is the larger value.
  m_rectEdits[2]->setText(lengthText(rect ? d.right - d.left : 0));
  m_rectEdits[3]->setText(lengthText(rect ? d.top - d.bottom : 0));
}

// Reads the target from the visible texts, whatever the link type, and marks it valid in every
// case.
ZuPDFDestination ZuPDFDestinationEditWidget::destination() const {
  ZuPDFDestination d;
  d.valid = true;
  d.pageIndex = m_pageSpinBox->value() - 1;
  d.viewType = m_viewModeComboBox->currentIndex() + 1;
  // The cases are PDFDEST_VIEW_ numbers. Values are read even when their box is unticked, so
  // callers must look at the has flags before using one.
  switch (d.viewType) {
    case 1:
      d.left = readLength(m_xLineEdit->text());
      d.hasLeft = m_xCheckBox->isChecked();
      d.top = readLength(m_yLineEdit->text());
      d.hasTop = m_yCheckBox->isChecked();
      d.zoom = readZoom(m_zoomComboBox->currentText());
      d.hasZoom = m_zoomCheckBox->isChecked();
      break;
    case 3:
    case 7:
      d.top = readLength(m_yLineEdit->text());
      d.hasTop = m_yCheckBox->isChecked();
      break;
    case 4:
    case 8:
      d.left = readLength(m_xLineEdit->text());
      d.hasLeft = m_xCheckBox->isChecked();
      break;
    case 5: {
      // Narrowed to float first, so the far edges are computed from the same rounded numbers that
      // are stored as left and top. Left 100, top 700, width 200 and height 200 give right 300 and
      // bottom 500.
      const float left = float(readLength(m_rectEdits[0]->text()));
      const float top = float(readLength(m_rectEdits[1]->text()));
      const float width = float(readLength(m_rectEdits[2]->text()));
      const float height = float(readLength(m_rectEdits[3]->text()));
      d.left = left;
      d.top = top;
      d.right = float(left + width);
      d.bottom = float(top - height);
      d.hasLeft = d.hasTop = d.hasRight = d.hasBottom = true;
      break;
    }
    // FIT (2) and FITB (6) need nothing beyond the page.
    default:
      break;
  }
  return d;
}

// Resolves the name at each change of the text, so the page and view fields follow while the user
// types.
void ZuPDFDestinationEditWidget::on_destNameLineEdit_textChanged(const QString& p_text) {
  // setNamedDestination empties the field for other link types; without this check that would
  // overwrite an explicitly set destination.
  if (m_type != ZuPDFLinkTargetForm::NamedDestination)
    return;
  ZuPDFDestination d;
  if (m_document)
    d = ZuPDFDestinationHelper::resolveNamedDestination(m_document, p_text);
  setDestination(d);
  announceChange();
}

// Opens the chooser and returns at once; the choice arrives later through sSelectRequest. The
// chooser works on the document that was set when it was opened.
void ZuPDFDestinationEditWidget::on_destNameBrowseButton_clicked() {
  if (!m_document)
    return;
  // The local variable hides QWidget::window(), hence the explicit this-> in the call.
  ZuCustomTitlebarWindow* window =
      ZuCustomTitlebarWindow::createDialog(this->window(), tr("Select named destination"));
  auto* chooser = new ZuPDFNamedDestSelectionWidget(window, m_document);
  window->setCentralWidget(chooser);
  connect(window, &ZuResizeableTitlebarlessWindow::sClosing, chooser,
          &ZuPDFNamedDestSelectionWidget::onCustomTitlebarWindowWindowClosing);
  connect(chooser, &ZuPDFNamedDestSelectionWidget::sSelectRequest, this,
          &ZuPDFDestinationEditWidget::onDestNameBrowseDialogSelectRequest);
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
}

void ZuPDFDestinationEditWidget::onDestNameBrowseDialogSelectRequest(
    const QString& p_selectedDestName) {
  // Setting the text is enough, since the change handler resolves the name and fills the other
  // fields. Choosing the name already shown changes nothing.
  m_destNameLineEdit->setText(p_selectedDestName);
}
