/*
 * Builds and runs the dialog that turns a list of image files and scanned pages into a new PDF
 * document. execDialog() runs it in an event loop of its own and, when it was not cancelled, calls
 * createDocument() once that loop has ended. A list item carries just a file path, and the order
 * of the items is the order of the pages; scans and edited images are therefore saved in a shared
 * temporary folder before addImageFile() lists them. createDocument() first reads the files for
 * the page sizes, then fills the pages one by one. The form's lengths are in the unit m_unit,
 * while the geometry methods work in points, which is unit index 4.
 */
#include "images/zupdfimagesscanstopdfwidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpacerItem>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <thread>
#include <vector>

#include "fpdf_edit.h"
#include "images/zuimagefilter.h"
#include "images/zuimagesservices.h"
#include "images/zupdfimageeditor.h"
#include "mainwindow/zumainwidget.h"
#include "model/zuimagefileprobe.h"
#include "model/zupdfdocument.h"
#include "model/zupdfimagehelper.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfscopedhandles.h"
#include "services/zugeneralprogressreporter.h"
#include "services/zuguigeometry.h"
#include "services/zuguiutils.h"
#include "services/zumeasureunit.h"
#include "services/zuprivatetemp.h"
#include "services/zusettings.h"
#include "services/zuwaitwatch.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zudoublespinbox.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

// A4 in points: 210 mm / 25.4 * 72 is 595.2756, and 297 mm gives 841.8898.
constexpr double kA4Width = 595.275590551181;
constexpr double kA4Height = 841.8897637795275;
// QImage keeps its resolution in dots per metre: 11811 / 39.37 is about 300 dots per inch.
constexpr double kInchesPerMetre = 39.37007874015748;

// The range has to be set before a value: a spin box clamps to its maximum, by default 99.99, and
// would cut an A4 width of 595 points. The minimum of 0 rules out negative sizes and margins.
QDoubleSpinBox* makeLengthBox(QWidget* p_parent, const QString& p_name) {
  auto* box = new ZuDoubleSpinBox(p_parent);
  box->setObjectName(p_name);
  box->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
  box->setDecimals(4);
  box->setMinimum(0);
  box->setMaximum(10000000);
  return box;
}

// An entry's index is the unit number that changeUnit() and ZuMeasureUnit::convert() take, so the
// names must stay in this order.
QComboBox* makeUnitBox(QWidget* p_parent, const QString& p_name) {
  auto* box = new QComboBox(p_parent);
  box->setObjectName(p_name);
  box->addItems(ZuMeasureUnit::unitNames);
  return box;
}

QLabel* makeLabel(QWidget* p_parent, const QString& p_text, int p_minimumWidth = 70) {
  auto* label = new QLabel(p_text, p_parent);
  label->setMinimumWidth(p_minimumWidth);
  label->setAlignment(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter);
  return label;
}

}  // namespace

// Made at the first call and shared from then on. This dialog tests a function member before
// calling it and has a fallback for one that is not set.
ZuImagesServices& ZuImagesServices::instance() {
  static ZuImagesServices services;
  return services;
}

// ---- Running the dialog ----

void ZuPDFImagesScansToPDFWidget::execDialog(ZuMainWidget* p_mainWidget, bool p_scanOnFirstShow) {
  // Both blockers last until this function returns, so they also cover createDocument(), which
  // runs after the loop.
  ZuPDFLibrary::ViewRenderBlocker renderBlocker;
  ZuPDFLibrary::JsPumpBlocker pumpBlocker;
  QWidget* parent = p_mainWidget ? p_mainWidget->window() : nullptr;
  auto* window = new ZuCustomTitlebarWindow(parent);
  window->setClosesOnEscape(true);
  // The widget is a child of the window, so deleting the window at the end deletes it too.
  auto* widget = new ZuPDFImagesScansToPDFWidget(window, p_mainWidget, p_scanOnFirstShow);
  window->setCentralWidget(widget);
  window->setWindowTitle(tr("Create new document from image(s)/scan(s)"));
  window->titlebar()->setMaximizeButtonVisible(true);
  window->titlebar()->setIconMenuButtonVisible(false);
  window->titlebar()->setFullscreenButtonVisible(false);
  window->setResizeable(true);
  window->setWindowModality(Qt::WindowModal);
  // A dialog of the main window for the window system too (on X the WM_TRANSIENT_FOR hint):
  // the window manager keeps it over the main window it blocks, also when a message box or
  // the image editor over the main window closes and the main window is active again.
  window->setWindowFlag(Qt::Dialog);
  QEventLoop loop;
  // The window can be destroyed while the loop runs, for example along with its parent; the guard
  // then turns null.
  QPointer<ZuCustomTitlebarWindow> windowGuard(window);
  // The answer goes back through the reference. During a scan closing is refused; otherwise just
  // the loop ends here, because the code after it still reads the form.
  connect(window, &ZuResizeableTitlebarlessWindow::sClosing, widget, [&](bool& p_preventClose) {
    p_preventClose = widget->isBusy();
    if (!p_preventClose)
      loop.quit();
  });
  // Without this a window destroyed from elsewhere would leave the loop running for good.
  connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
  loop.exec();
  // The widget went with the window, so neither may be touched any more.
  if (!windowGuard)
    return;
  // The window is deleted only after this call, which reads the list and the options from its
  // widgets.
  if (!widget->isCancelled())
    widget->createDocument();
  delete window;
}

ZuPDFImagesScansToPDFWidget::ZuPDFImagesScansToPDFWidget(QWidget* p_parent,
                                                         ZuMainWidget* p_mainWidget,
                                                         bool p_scanOnFirstShow)
    : QWidget(p_parent), m_mainWidget(p_mainWidget), m_scanOnFirstShow(p_scanOnFirstShow) {
  // First of all, because everything below works on the widgets made here.
  buildForm();
  if (ZuSettings* settings = ZuSettings::application()) {
    const QVariant unit = settings->value(QStringLiteral("measure/unit"));
    // A stored number out of range is pulled to the nearest unit: -1 becomes 0. Without a stored
    // value m_unit keeps its initial value.
    if (unit.isValid())
      m_unit = qBound(0, unit.toInt(), ZuMeasureUnit::UnitCount - 1);
  }
  for (QComboBox* box :
       {widthUnitComboBox, heightUnitComboBox, pageMarginLeftUnitComboBox,
        pageMarginTopUnitComboBox, pageMarginRightUnitComboBox, pageMarginBottomUnitComboBox}) {
    // The six boxes show one shared unit. They are set without signals, since this is the start
    // value and no length is to be converted.
    QSignalBlocker blocker(box);
    box->setCurrentIndex(m_unit);
  }
  widthDoubleSpinBox->setValue(ZuMeasureUnit::convert(kA4Width, 4, m_unit));
  heightDoubleSpinBox->setValue(ZuMeasureUnit::convert(kA4Height, 4, m_unit));
  // Connects slots named on_object_signal to the children with those object names. It must follow
  // buildForm(), and renaming an object there cuts its slot off.
  QMetaObject::connectSlotsByName(this);
  // The child events of the list tell when to renumber it; see eventFilter().
  treeWidget->installEventFilter(this);
  // A double click opens the image in the image editor.
  connect(treeWidget, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* p_item) {
    editImageOfItem(treeWidget->indexOfTopLevelItem(p_item));
  });
  setMinimumSize(800, 600);
}

ZuPDFImagesScansToPDFWidget::~ZuPDFImagesScansToPDFWidget() = default;

// Makes the widgets and their start state. The object names are more than labels: the constructor
// connects slots by them afterwards, so nothing set in here triggers one of those slots.
void ZuPDFImagesScansToPDFWidget::buildForm() {
  setObjectName(QStringLiteral("ZuPDFImagesScansToPDFWidget"));
  resize(795, 670);
  auto* grid = new QGridLayout(this);
  grid->setSpacing(5);
  grid->setContentsMargins(5, 5, 5, 5);

  // The list on the left with its buttons above it.
  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto* buttonRow = new QHBoxLayout();
  const QSize iconSize(24, 24);
  addImgFilesButton = new QToolButton(left);
  addImgFilesButton->setObjectName(QStringLiteral("addImgFilesButton"));
  addImgFilesButton->setText(tr("Add image(s)"));
  addImgFilesButton->setIcon(QIcon(QStringLiteral(":/img/menu/edit_image_24x24.png")));
  addScanButton = new QToolButton(left);
  addScanButton->setObjectName(QStringLiteral("addScanButton"));
  addScanButton->setText(tr("Add scan(s)"));
  addScanButton->setIcon(QIcon(QStringLiteral(":/img/misc/scan_24x24.png")));
  for (QToolButton* button : {addImgFilesButton, addScanButton}) {
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(iconSize);
  }
  removeButton =
      new QPushButton(QIcon(QStringLiteral(":/img/misc/delete_24x24.png")), tr("Remove"), left);
  removeButton->setObjectName(QStringLiteral("removeButton"));
  browseButton =
      new QPushButton(QIcon(QStringLiteral(":/img/misc/browse_24x24.png")), tr("Browse"), left);
  browseButton->setObjectName(QStringLiteral("browseButton"));
  browseButton->setToolTip(
      tr("Open the directory where the selected image in the list lies on disk."));
  for (QPushButton* button : {removeButton, browseButton})
    button->setIconSize(iconSize);
  buttonRow->addStretch(1);
  buttonRow->addWidget(addImgFilesButton);
  buttonRow->addWidget(addScanButton);
  buttonRow->addWidget(removeButton);
  buttonRow->addWidget(browseButton);
  leftLayout->addLayout(buttonRow);

  treeWidget = new QTreeWidget(left);
  treeWidget->setObjectName(QStringLiteral("treeWidget"));
  treeWidget->setFrameShape(QFrame::NoFrame);
  treeWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Pages are reordered by dragging rows. The flags set in addImageFile() keep a row from being
  // dropped into another one.
  treeWidget->setDragDropMode(QAbstractItemView::InternalMove);
  treeWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
  treeWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
  treeWidget->setIconSize(QSize(64, 64));
  treeWidget->setIndentation(0);
  // Column 0 shows the page number and also holds the file path under PathRole, column 1 has the
  // thumbnail and column 2 the file name.
  treeWidget->setColumnCount(3);
  treeWidget->setHeaderLabels({tr("P."), tr("Preview"), tr("Name")});
  treeWidget->header()->setStretchLastSection(false);
  treeWidget->header()->setSectionResizeMode(2, QHeaderView::Stretch);
  leftLayout->addWidget(treeWidget, 1);

  // The options on the right.
  scrollArea = new QScrollArea(this);
  scrollArea->setObjectName(QStringLiteral("scrollArea"));
  scrollArea->setWidgetResizable(true);
  scrollArea->setFrameShape(QFrame::NoFrame);
  auto* options = new QWidget(scrollArea);
  auto* optionsLayout = new QVBoxLayout(options);

  auto* documentGroupBox = new QGroupBox(tr("Document:"), options);
  documentGroupBox->setObjectName(QStringLiteral("documentGroupBox"));
  auto* documentLayout = new QHBoxLayout(documentGroupBox);
  documentLayout->addWidget(makeLabel(documentGroupBox, tr("Title"), 50));
  titleLineEdit = new QLineEdit(tr("Unnamed"), documentGroupBox);
  titleLineEdit->setObjectName(QStringLiteral("titleLineEdit"));
  titleLineEdit->setMaxLength(32);
  // The hyphen after 0-9 stands for itself, as the range before it has ended. Typed titles thus
  // consist of ASCII letters, digits, hyphens, underscores and spaces, at most 32 of them.
  titleLineEdit->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("^[a-zA-Z0-9-_ ]+$")), titleLineEdit));
  documentLayout->addWidget(titleLineEdit);
  optionsLayout->addWidget(documentGroupBox);

  auto* pageSizeModeGroupBox = new QGroupBox(tr("Page size mode:"), options);
  pageSizeModeGroupBox->setObjectName(QStringLiteral("pageSizeModeGroupBox"));
  auto* sizeLayout = new QVBoxLayout(pageSizeModeGroupBox);
  // Radio buttons with the same parent exclude one another. The page size and image scale choices
  // therefore need separate group boxes.
  pageSizeIndividualRadioButton = new QRadioButton(tr("Individual"), pageSizeModeGroupBox);
  pageSizeIndividualRadioButton->setObjectName(QStringLiteral("pageSizeIndividualRadioButton"));
  pageSizeIndividualRadioButton->setToolTip(
      tr("The size of a page is determined by each individual image."));
  pageSizeIndividualRadioButton->setChecked(true);
  pageSizeFixedRadioButton = new QRadioButton(tr("Fixed"), pageSizeModeGroupBox);
  pageSizeFixedRadioButton->setObjectName(QStringLiteral("pageSizeFixedRadioButton"));
  pageSizeFixedRadioButton->setToolTip(tr("All pages have a fixed size."));
  fixedSizeWidget = new QWidget(pageSizeModeGroupBox);
  fixedSizeWidget->setObjectName(QStringLiteral("fixedSizeWidget"));
  auto* fixedLayout = new QGridLayout(fixedSizeWidget);
  widthDoubleSpinBox = makeLengthBox(fixedSizeWidget, QStringLiteral("widthDoubleSpinBox"));
  heightDoubleSpinBox = makeLengthBox(fixedSizeWidget, QStringLiteral("heightDoubleSpinBox"));
  widthUnitComboBox = makeUnitBox(fixedSizeWidget, QStringLiteral("widthUnitComboBox"));
  heightUnitComboBox = makeUnitBox(fixedSizeWidget, QStringLiteral("heightUnitComboBox"));
  fixedLayout->addWidget(makeLabel(fixedSizeWidget, tr("Width:")), 0, 0);
  fixedLayout->addWidget(widthDoubleSpinBox, 0, 1);
  fixedLayout->addWidget(widthUnitComboBox, 0, 2);
  fixedLayout->addWidget(makeLabel(fixedSizeWidget, tr("Height:")), 1, 0);
  fixedLayout->addWidget(heightDoubleSpinBox, 1, 1);
  fixedLayout->addWidget(heightUnitComboBox, 1, 2);
  sizeLayout->addWidget(pageSizeIndividualRadioButton);
  sizeLayout->addWidget(pageSizeFixedRadioButton);
  sizeLayout->addWidget(fixedSizeWidget);
  optionsLayout->addWidget(pageSizeModeGroupBox);

  pageMarginsGroupBox = new QGroupBox(tr("Page margins:"), options);
  pageMarginsGroupBox->setObjectName(QStringLiteral("pageMarginsGroupBox"));
  pageMarginsGroupBox->setCheckable(true);
  // While this is unchecked the margins count as zero, whatever the boxes hold; see
  // pageMarginsInPoints().
  pageMarginsGroupBox->setChecked(false);
  auto* marginsOuter = new QVBoxLayout(pageMarginsGroupBox);
  pageMarginsWidget = new QWidget(pageMarginsGroupBox);
  pageMarginsWidget->setObjectName(QStringLiteral("pageMarginsWidget"));
  auto* marginsLayout = new QGridLayout(pageMarginsWidget);
  // These names become part of the object names that the slots are connected by, so they are not
  // translated, unlike the labels below. The names, labels and both pointer arrays must keep the
  // same order: left, top, right, bottom.
  const QStringList marginNames{QStringLiteral("Left"), QStringLiteral("Top"),
                                QStringLiteral("Right"), QStringLiteral("Bottom")};
  const QStringList marginLabels{tr("Left:"), tr("Top:"), tr("Right:"), tr("Bottom:")};
  // Addresses of the members, so that the loop can fill them in.
  QDoubleSpinBox** spinBoxes[4] = {&pageMarginLeftDoubleSpinBox, &pageMarginTopDoubleSpinBox,
                                   &pageMarginRightDoubleSpinBox, &pageMarginBottomDoubleSpinBox};
  QComboBox** unitBoxes[4] = {&pageMarginLeftUnitComboBox, &pageMarginTopUnitComboBox,
                              &pageMarginRightUnitComboBox, &pageMarginBottomUnitComboBox};
  for (int i = 0; i < 4; ++i) {
    *spinBoxes[i] = makeLengthBox(pageMarginsWidget,
                                  QStringLiteral("pageMargin%1DoubleSpinBox").arg(marginNames[i]));
    *unitBoxes[i] = makeUnitBox(pageMarginsWidget,
                                QStringLiteral("pageMargin%1UnitComboBox").arg(marginNames[i]));
    marginsLayout->addWidget(makeLabel(pageMarginsWidget, marginLabels[i]), i, 0);
    marginsLayout->addWidget(*spinBoxes[i], i, 1);
    marginsLayout->addWidget(*unitBoxes[i], i, 2);
  }
  pageMarginsWidget->setEnabled(false);
  marginsOuter->addWidget(pageMarginsWidget);
  optionsLayout->addWidget(pageMarginsGroupBox);

  imagePosGroupBox = new QGroupBox(tr("Image positioning:"), options);
  imagePosGroupBox->setObjectName(QStringLiteral("imagePosGroupBox"));
  auto* posLayout = new QGridLayout(imagePosGroupBox);
  imageHAlignComboBox = new QComboBox(imagePosGroupBox);
  imageHAlignComboBox->setObjectName(QStringLiteral("imageHAlignComboBox"));
  // placementTransform() goes by the index: 0 left, 1 centred, otherwise right. The vertical box
  // works the same way from top to bottom.
  imageHAlignComboBox->addItems({tr("Left aligned"), tr("Centered"), tr("Right aligned")});
  imageHAlignComboBox->setCurrentIndex(1);
  imageVAlignComboBox = new QComboBox(imagePosGroupBox);
  imageVAlignComboBox->setObjectName(QStringLiteral("imageVAlignComboBox"));
  imageVAlignComboBox->addItems({tr("Top aligned"), tr("Centered"), tr("Bottom aligned")});
  imageVAlignComboBox->setCurrentIndex(1);
  posLayout->addWidget(makeLabel(imagePosGroupBox, tr("Horizontal:")), 0, 0);
  posLayout->addWidget(imageHAlignComboBox, 0, 1);
  posLayout->addWidget(makeLabel(imagePosGroupBox, tr("Vertical:")), 1, 0);
  posLayout->addWidget(imageVAlignComboBox, 1, 1);
  optionsLayout->addWidget(imagePosGroupBox);

  imageScaleGroupBox = new QGroupBox(tr("Image scale:"), options);
  imageScaleGroupBox->setObjectName(QStringLiteral("imageScaleGroupBox"));
  auto* scaleLayout = new QVBoxLayout(imageScaleGroupBox);
  imageScaleKeepRadioButton = new QRadioButton(tr("Keep original"), imageScaleGroupBox);
  imageScaleKeepRadioButton->setObjectName(QStringLiteral("imageScaleKeepRadioButton"));
  imageScaleKeepRadioButton->setToolTip(
      tr("The image is not scaled, the original size is preserved. \nTherfore the image can "
         "overlap the page eventually."));
  imageScaleFitRadioButton = new QRadioButton(tr("Fit"), imageScaleGroupBox);
  imageScaleFitRadioButton->setObjectName(QStringLiteral("imageScaleFitRadioButton"));
  imageScaleFitRadioButton->setToolTip(
      tr("Fit the image into the page while preserving aspect ratio. \nIf the page is larger than "
         "the image, the image is scaled up."));
  imageScaleFitNoUpRadioButton = new QRadioButton(tr("Fit (no upscale)"), imageScaleGroupBox);
  imageScaleFitNoUpRadioButton->setObjectName(QStringLiteral("imageScaleFitNoUpRadioButton"));
  imageScaleFitNoUpRadioButton->setToolTip(
      tr("Fit the image into the page while preserving aspect ratio. \nIf the page is larger than "
         "the image, the image is NOT scaled up."));
  // Matches the mode that placementTransform() starts from.
  imageScaleFitNoUpRadioButton->setChecked(true);
  imageScaleStretchRadioButton = new QRadioButton(tr("Stretch"), imageScaleGroupBox);
  imageScaleStretchRadioButton->setObjectName(QStringLiteral("imageScaleStretchRadioButton"));
  imageScaleStretchRadioButton->setToolTip(
      tr("The image is stretched into the page, loosing aspect ratio eventually."));
  for (QRadioButton* button : {imageScaleKeepRadioButton, imageScaleFitRadioButton,
                               imageScaleFitNoUpRadioButton, imageScaleStretchRadioButton})
    scaleLayout->addWidget(button);
  optionsLayout->addWidget(imageScaleGroupBox);

  imageCompressionGroupBox = new QGroupBox(tr("Image compression"), options);
  imageCompressionGroupBox->setObjectName(QStringLiteral("imageCompressionGroupBox"));
  auto* compressionLayout = new QVBoxLayout(imageCompressionGroupBox);
  // createDocument() uses this choice twice: to put suitable JPEG files in unchanged, and to
  // compress decoded images that have neither transparency nor a palette.
  imageJPEGCompressCheckBox = new QCheckBox(tr("JPEG compression"), imageCompressionGroupBox);
  imageJPEGCompressCheckBox->setObjectName(QStringLiteral("imageJPEGCompressCheckBox"));
  imageJPEGCompressCheckBox->setToolTip(
      tr("Automatic compress image with no alpha channel to JPEG format."));
  compressionLayout->addWidget(imageJPEGCompressCheckBox);
  optionsLayout->addWidget(imageCompressionGroupBox);
  optionsLayout->addStretch(1);
  scrollArea->setWidget(options);

  auto* mainArea = new QHBoxLayout();
  mainArea->addWidget(left, 1);
  mainArea->addWidget(scrollArea);
  grid->addLayout(mainArea, 0, 0, 1, 3);

  createButton = new QPushButton(QIcon(QStringLiteral(":/img/misc/checkbox_tick_24x24.png")),
                                 tr("Create"), this);
  createButton->setObjectName(QStringLiteral("createButton"));
  cancelButton =
      new QPushButton(QIcon(QStringLiteral(":/img/misc/close_24x24.png")), tr("Cancel"), this);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  for (QPushButton* button : {createButton, cancelButton})
    button->setIconSize(iconSize);
  grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
  grid->addWidget(createButton, 1, 1);
  grid->addWidget(cancelButton, 1, 2);

  // The start state for an empty list: the selection slot enables the first two buttons,
  // updateListState() the third.
  removeButton->setEnabled(false);
  browseButton->setEnabled(false);
  createButton->setEnabled(false);
  updateScaleGroups();
}

void ZuPDFImagesScansToPDFWidget::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  // A widget gets a show event each time it is shown again, so the flag limits this to the first.
  // The timer with 0 ms lets the event finish and control return to the event loop before a scan
  // starts and takes over.
  if (p_event && !m_firstShown) {
    m_firstShown = true;
    QTimer::singleShot(0, this, &ZuPDFImagesScansToPDFWidget::onFirstShown);
  }
}

void ZuPDFImagesScansToPDFWidget::onFirstShown() {
  // The constructor's minimum of 800 x 600 shapes just the first show; from here on the user can
  // make the dialog smaller.
  setMinimumSize(0, 0);
  if (m_scanOnFirstShow)
    on_addScanButton_clicked();
}

bool ZuPDFImagesScansToPDFWidget::eventFilter(QObject* p_watched, QEvent* p_event) {
  // List items are no QObjects, so moving a row sends no child event itself. The view's drag
  // object is its child, though, and its coming and going gives the moment to renumber after a
  // drag. The event is passed on in any case, and renumbering once too often does no harm.
  if (p_watched == treeWidget &&
      (p_event->type() == QEvent::ChildAdded || p_event->type() == QEvent::ChildRemoved))
    renumber();
  return QWidget::eventFilter(p_watched, p_event);
}

void ZuPDFImagesScansToPDFWidget::showError(const QString& p_text) {
  // The main window is the parent when there is one, else the window this dialog lives in.
  QWidget* parent = m_mainWidget ? m_mainWidget->window() : window();
  ZuMessageBox::showMessage(parent, tr("Error"), p_text, ZuMessageBox::Ok, ZuMessageBox::Error);
}

// ---- The list ----

bool ZuPDFImagesScansToPDFWidget::addImageFile(const QString& p_path, const QImage* p_image) {
  // Holds the reason for this call alone, so a caller has to read it before adding the next file.
  // The branches below, or loadScaled(), fill it in on failure.
  m_lastAddError.clear();
  if (!QFileInfo(p_path).isFile()) {
    m_lastAddError = tr("The file does not exist.");
    return false;
  }
  QImage thumbnailSource;
  QSize size;
  // With an image from the caller the file is not decoded, just checked for existence; without one
  // the thumbnail comes from the file.
  if (p_image) {
    if (p_image->isNull() || !ZuImageFileProbe::sizeAllowed(p_image->size())) {
      m_lastAddError = tr("The image is empty or too large.");
      return false;
    }
    thumbnailSource = *p_image;
    size = p_image->size();
  } else {
    // Only a thumbnail's worth of pixels is decoded here; the page gets the whole image.
    thumbnailSource = ZuImageFileProbe::loadScaled(p_path, QSize(64, 64), &m_lastAddError);
    if (thumbnailSource.isNull())
      return false;
    size = thumbnailSource.size();
  }
  auto* item = new QTreeWidgetItem();
  // The item goes to the end of the list: with three items present it shows 4. editImageOfItem()
  // puts its item elsewhere and renumbers.
  item->setText(0, QString::number(treeWidget->topLevelItemCount() + 1));
  const QFileInfo info(p_path);
  // The complete base name runs to the last dot: "a.b.png" is joined from "a.b" and "png". A name
  // without a suffix gets no dot.
  item->setText(2, info.suffix().isEmpty() ? info.completeBaseName()
                                           : info.completeBaseName() + "." + info.suffix());
  // The path is all that createDocument() gets from the item, so the file has to stay in place
  // until then.
  item->setData(0, PathRole, p_path);
  item->setToolTip(2, p_path);

  QPixmap thumbnail(64, 64);
  // The canvas has the same size for every picture; what the picture does not cover stays
  // transparent instead of holding undefined pixels.
  thumbnail.fill(Qt::transparent);
  {
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect target = ZuGuiUtils::fitRect(QRect(QPoint(0, 0), thumbnailSource.size()),
                                             QRect(0, 0, 64, 64), 1, false);
    painter.drawImage(target, thumbnailSource);
  }
  item->setIcon(1, QIcon(thumbnail));
  // Without the drop flag a dragged row can land between rows but not inside one. createDocument()
  // walks the top-level items and would miss a nested one.
  item->setFlags((item->flags() & ~Qt::ItemIsDropEnabled) | Qt::ItemNeverHasChildren);
  treeWidget->addTopLevelItem(item);
  return true;
}

// addImageFile() leaves the columns and the Create button alone, so its callers run this once
// after a whole batch.
void ZuPDFImagesScansToPDFWidget::updateListState() {
  treeWidget->resizeColumnToContents(0);
  treeWidget->resizeColumnToContents(1);
  createButton->setEnabled(treeWidget->topLevelItemCount() > 0);
}

// Takes the numbers from the current positions, so it can run after any change of order.
void ZuPDFImagesScansToPDFWidget::renumber() {
  for (int i = 0; i < treeWidget->topLevelItemCount(); ++i)
    treeWidget->topLevelItem(i)->setText(0, QString::number(i + 1));
}

void ZuPDFImagesScansToPDFWidget::on_treeWidget_itemSelectionChanged() {
  const int selected = treeWidget->selectedItems().size();
  // Any number of rows can be removed together, but a folder is opened for exactly one.
  removeButton->setEnabled(treeWidget->topLevelItemCount() > 0 && selected > 0);
  browseButton->setEnabled(selected == 1);
}

void ZuPDFImagesScansToPDFWidget::on_removeButton_clicked() {
  // Runs from the end, because deleting an item takes it out of the list and moves up the rows
  // after it. Those have been visited by then, so none is skipped.
  for (int i = treeWidget->topLevelItemCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* item = treeWidget->topLevelItem(i);
    if (item->isSelected())
      delete item;
  }
  createButton->setEnabled(treeWidget->topLevelItemCount() > 0);
  renumber();
}

void ZuPDFImagesScansToPDFWidget::on_browseButton_clicked() {
  if (treeWidget->selectedItems().size() != 1 || !treeWidget->currentItem())
    return;
  QString folder, baseName, suffix;
  ZuGuiUtils::splitFilePath(treeWidget->currentItem()->data(0, PathRole).toString(), &folder,
                            &baseName, &suffix);
  if (!folder.isEmpty() && QDir(folder).exists())
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void ZuPDFImagesScansToPDFWidget::on_addImgFilesButton_clicked() {
  QStringList patterns;
  QStringList filters;
  // Each format gives a pattern and a filter of its own: "png" becomes "*.png" and "PNG Files
  // (*.png)".
  for (const QByteArray& format : QImageReader::supportedImageFormats()) {
    if (format.isEmpty())
      continue;
    const QString f = QString::fromLatin1(format);
    patterns << "*." + f;
    filters << QStringLiteral("%1 %2 (*.%3)").arg(f.toUpper(), tr("Files"), f);
  }
  // The same text goes into the filter list and is passed as the preselected entry. The two have
  // to match exactly for the dialog to find it.
  const QString imageFilter = QStringLiteral("%1 (%2)").arg(tr("Image Files"), patterns.join(' '));
  const QString filter = QStringLiteral("%1 (%2);;").arg(tr("All Files"), QStringLiteral("*.*")) +
                         imageFilter + ";;" + filters.join(QStringLiteral(";;"));
  const auto& dialog = ZuImagesServices::instance().getOpenFileNames;
  // A cancelled dialog gives an empty list, and then nothing below happens.
  const QStringList paths =
      dialog ? dialog(window(), tr("Open image file(s)"), filter, imageFilter) : [&]() {
        QString selected = imageFilter;
        return QFileDialog::getOpenFileNames(window(), tr("Open image file(s)"), QString(), filter,
                                             &selected);
      }();
  bool added = false;
  QStringList refused;
  for (const QString& path : paths) {
    if (addImageFile(path, nullptr))
      added = true;
    else
      refused << QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), m_lastAddError);
  }
  if (added)
    updateListState();
  // Files that hold no usable image are named, so that the user knows which ones are missing.
  if (!refused.isEmpty())
    showError(tr("These files were not added:\n%1").arg(refused.join('\n')));
}

// ---- Units and options ----

void ZuPDFImagesScansToPDFWidget::changeUnit(int p_unit) {
  // Guards against an index of -1, which a combo box reports when it has no current entry.
  if (p_unit < 0 || p_unit >= ZuMeasureUnit::UnitCount)
    return;
  if (p_unit != m_unit) {
    // The lengths stay the same and their numbers change. Each box rounds to its four decimals, so
    // switching back and forth can shift the last digit.
    for (QDoubleSpinBox* box :
         {widthDoubleSpinBox, heightDoubleSpinBox, pageMarginLeftDoubleSpinBox,
          pageMarginTopDoubleSpinBox, pageMarginRightDoubleSpinBox, pageMarginBottomDoubleSpinBox})
      box->setValue(ZuMeasureUnit::convert(box->value(), m_unit, p_unit));
    // Set before the combo boxes are touched: each setCurrentIndex() below calls this method again
    // through its slot, and that call must find the unit already changed, or the lengths would be
    // converted a second time.
    m_unit = p_unit;
  }
  for (QComboBox* box :
       {widthUnitComboBox, heightUnitComboBox, pageMarginLeftUnitComboBox,
        pageMarginTopUnitComboBox, pageMarginRightUnitComboBox, pageMarginBottomUnitComboBox}) {
    // Boxes that already show the unit are left alone; this also ends the nested calls.
    if (box->currentIndex() != p_unit)
      box->setCurrentIndex(p_unit);
  }
}

// The six slots lead to the same method, so a choice in any unit box changes the unit of the whole
// form.
void ZuPDFImagesScansToPDFWidget::on_widthUnitComboBox_currentIndexChanged(int p_index) {
  changeUnit(p_index);
}
void ZuPDFImagesScansToPDFWidget::on_heightUnitComboBox_currentIndexChanged(int p_index) {
  changeUnit(p_index);
}
void ZuPDFImagesScansToPDFWidget::on_pageMarginLeftUnitComboBox_currentIndexChanged(int p_index) {
  changeUnit(p_index);
}
void ZuPDFImagesScansToPDFWidget::on_pageMarginTopUnitComboBox_currentIndexChanged(int p_index) {
  changeUnit(p_index);
}
void ZuPDFImagesScansToPDFWidget::on_pageMarginRightUnitComboBox_currentIndexChanged(int p_index) {
  changeUnit(p_index);
}
void ZuPDFImagesScansToPDFWidget::on_pageMarginBottomUnitComboBox_currentIndexChanged(int p_index) {
  changeUnit(p_index);
}

// With individual sizes a page is made to measure for its image, so there is nothing to align or
// scale; placementTransform() ignores both groups in that mode.
void ZuPDFImagesScansToPDFWidget::updateScaleGroups() {
  const bool fixed = pageSizeFixedRadioButton->isChecked();
  imagePosGroupBox->setEnabled(fixed);
  imageScaleGroupBox->setEnabled(fixed);
}

void ZuPDFImagesScansToPDFWidget::on_pageSizeFixedRadioButton_clicked() {
  updateScaleGroups();
}
void ZuPDFImagesScansToPDFWidget::on_pageSizeIndividualRadioButton_clicked() {
  updateScaleGroups();
}
void ZuPDFImagesScansToPDFWidget::on_pageMarginsGroupBox_clicked(bool p_checked) {
  pageMarginsWidget->setEnabled(p_checked);
}

void ZuPDFImagesScansToPDFWidget::on_createButton_clicked() {
  // The flag is set before closing, because execDialog() reads it as soon as its loop has ended,
  // and creates the document there.
  m_cancelled = false;
  ZuGuiUtils::closeHostWindow(this);
}

void ZuPDFImagesScansToPDFWidget::on_cancelButton_clicked() {
  m_cancelled = true;
  ZuGuiUtils::closeHostWindow(this);
}

// ---- Geometry ----

QSizeF ZuPDFImagesScansToPDFWidget::imageSizeInPoints(const QSize& p_pixels,
                                                      int p_dotsPerMeterX,
                                                      int p_dotsPerMeterY) {
  // Dots per metre become dots per inch. An image without a resolution gives 0, which would lead
  // to a division by zero below; it counts as 72, so that one pixel is one point.
  double horizontal = p_dotsPerMeterX / kInchesPerMetre;
  double vertical = p_dotsPerMeterY / kInchesPerMetre;
  if (horizontal == 0)
    horizontal = 72;
  if (vertical == 0)
    vertical = 72;
  // One mean value serves both directions, which keeps the proportions of the pixels: 200 and 100
  // dots per inch both count as 150. At 300 dots per inch 2480 x 3508 pixels give 595.2 x 841.92
  // points.
  const double resolution = (horizontal + vertical) / 2;
  return QSizeF(p_pixels.width() * 72 / resolution, p_pixels.height() * 72 / resolution);
}

QSizeF ZuPDFImagesScansToPDFWidget::imageSizeInPoints(const QImage& p_image) {
  return imageSizeInPoints(p_image.size(), p_image.dotsPerMeterX(), p_image.dotsPerMeterY());
}

// createDocument() and placementTransform() both take the margins from here, so the page size and
// the position of the image agree.
QMarginsF ZuPDFImagesScansToPDFWidget::pageMarginsInPoints() const {
  if (!pageMarginsGroupBox->isChecked())
    return QMarginsF();
  auto points = [this](QDoubleSpinBox* p_box) {
    return ZuMeasureUnit::convert(p_box->value(), m_unit, 4);
  };
  return QMarginsF(points(pageMarginLeftDoubleSpinBox), points(pageMarginTopDoubleSpinBox),
                   points(pageMarginRightDoubleSpinBox), points(pageMarginBottomDoubleSpinBox));
}

QTransform ZuPDFImagesScansToPDFWidget::placementTransform(const QSizeF& p_imageSize,
                                                           const QSizeF& p_pageSize) const {
  // The result maps the unit square, in which PDF draws an image, to the image's rectangle on the
  // page, with the origin at the bottom left and y going up. All lengths are points. The image
  // size must not be zero, as the scaling divides by it.
  const QMarginsF margins = pageMarginsInPoints();
  const double w0 = p_imageSize.width();
  const double h0 = p_imageSize.height();
  double w = w0;
  double h = h0;
  // With individual page sizes these start values are the result: the image keeps its size and
  // sits inside the margins that createDocument() added to the page.
  double x = margins.left();
  double y = margins.bottom();
  if (pageSizeFixedRadioButton->isChecked()) {
    // The area that the margins leave free on a fixed page.
    const double wi = p_pageSize.width() - margins.left() - margins.right();
    const double hi = p_pageSize.height() - margins.top() - margins.bottom();
    // 0 keeps the size, 1 fits, 2 fits without enlarging, 3 stretches.
    int mode = 2;
    if (imageScaleKeepRadioButton->isChecked())
      mode = 0;
    else if (imageScaleFitRadioButton->isChecked())
      mode = 1;
    else if (imageScaleFitNoUpRadioButton->isChecked())
      mode = 2;
    else if (imageScaleStretchRadioButton->isChecked())
      mode = 3;
    if (mode == 3) {
      // Stretching fills the free area exactly, so the start position at the left and bottom
      // margins is already right and the alignment is not asked for.
      w = wi;
      h = hi;
    } else {
      if (mode == 1 || mode == 2) {
        // The width is settled first and the height follows; if that is too high, the height
        // decides instead. An image of 200 x 400 on a free area of 300 x 200 in mode 2 starts as
        // 200 x 400, then becomes 100 x 200.
        w = mode == 1 ? wi : (wi < w0 ? wi : w0);
        h = w / w0 * h0;
        if (hi < h) {
          h = mode == 1 ? hi : (hi < h0 ? hi : h0);
          w = h / h0 * w0;
        }
      }
      // Mode 0 is aligned as well. An image wider than the free area gets an offset to the left:
      // 500 points centred on 300 without margins start at x = -100.
      const int hAlign = imageHAlignComboBox->currentIndex();
      if (hAlign == 0)
        x = margins.left();
      else if (hAlign == 1)
        x = margins.left() + wi * 0.5 - w * 0.5;
      else
        x = margins.left() + wi - w;
      // y goes up, so the top alignment has the largest value. With 842 points free, no margins
      // and a height of 200, top gives 642, centred 321 and bottom 0.
      const int vAlign = imageVAlignComboBox->currentIndex();
      if (vAlign == 0)
        y = hi + margins.bottom() - h;
      else if (vAlign == 1)
        y = hi * 0.5 + margins.bottom() - h * 0.5;
      else
        y = margins.bottom();
    }
  }
  // Takes (0, 0) to (x, y) and (1, 1) to (x + w, y + h).
  return QTransform(w, 0, 0, h, x, y);
}

// ---- Creating the document ----

namespace {

// What a list item gives: its page's image size, and either the JPEG bytes that go in
// unchanged (with the turn its orientation tag asks for) or the decoded image, already
// turned as the tag says.
struct PageImage {
  // False means that the file could not be used; its list item then gets no page.
  bool ok = false;
  // In points, with the turn already taken into account: the sides are swapped for a quarter turn.
  QSizeF size;
  QByteArray jpeg;
  QImage image;
  QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone;
};

// The turn, in the image's unit square (PDF image space, y up), that shows the stored pixels
// as the orientation tag asks: mirrored, flipped, then turned a quarter clockwise.
QTransform orientationInUnitSquare(QImageIOHandler::Transformations p_turn) {
  // This flip is its own inverse, so the same matrix leads into y-down space here and back out at
  // the end. Without a turn the two cancel out and the result is the identity.
  const QTransform toPixels(1, 0, 0, -1, 0, 1);  // y down, the top row at 0
  QTransform t = toPixels;
  if (p_turn & QImageIOHandler::TransformationMirror)
    t *= QTransform(-1, 0, 0, 1, 1, 0);
  if (p_turn & QImageIOHandler::TransformationFlip)
    t *= QTransform(1, 0, 0, -1, 0, 1);
  // With *= the new step comes after the earlier ones, so mirror and flip act before the turn. The
  // stored top left corner, (0, 1) in PDF space, goes to (0, 0), is turned to (1, 0) and ends at
  // (1, 1), the top right.
  if (p_turn & QImageIOHandler::TransformationRotate90)
    t *= QTransform(0, 1, -1, 0, 1, 0);
  return t * toPixels;
}

// Runs on worker threads, so it touches no widgets. createDocument() calls it for every file
// without p_pixels to learn the sizes, and later with p_pixels for the images that have to be
// decoded.
PageImage readPageImage(const QString& p_path, bool p_jpegPassThrough, bool p_pixels) {
  PageImage result;
  if (p_jpegPassThrough) {
    ZuImageFileProbe probe = ZuImageFileProbe::probe(p_path, true);
    if (probe.ok && probe.isJpeg && probe.jpegPassThrough) {
      result.ok = true;
      // The EXIF orientations 1 to 8 as the image reader turns them.
      static const QImageIOHandler::Transformations turns[9] = {
          QImageIOHandler::TransformationNone,     QImageIOHandler::TransformationNone,
          QImageIOHandler::TransformationMirror,   QImageIOHandler::TransformationRotate180,
          QImageIOHandler::TransformationFlip,     QImageIOHandler::TransformationFlipAndRotate90,
          QImageIOHandler::TransformationRotate90, QImageIOHandler::TransformationMirrorAndRotate90,
          QImageIOHandler::TransformationRotate270};
      // The tag is the index, so entry 0 is just a filler. A value out of range is clamped: 0
      // counts as 1, which means no turn.
      result.turn = turns[qBound(1, probe.exifOrientation, 8)];
      QSize pixels = probe.size;
      // The quarter turn bit is also part of the combined values, so this covers the orientations
      // 5 to 8: 4000 x 3000 pixels become 3000 x 4000. The two resolutions need no swap, since
      // imageSizeInPoints() uses their mean.
      if (result.turn & QImageIOHandler::TransformationRotate90)
        pixels.transpose();
      result.size = ZuPDFImagesScansToPDFWidget::imageSizeInPoints(pixels, probe.dotsPerMeterX,
                                                                   probe.dotsPerMeterY);
      result.jpeg = probe.bytes;
      return result;
    }
    // A file that failed the probe ends here. One that was probed but cannot go in unchanged is
    // decoded below like any other image.
    if (!probe.ok)
      return result;
  }
  result.image = ZuImageFileProbe::load(p_path);
  if (result.image.isNull())
    return result;
  result.ok = true;
  result.size = ZuPDFImagesScansToPDFWidget::imageSizeInPoints(result.image);
  // In the first pass just the size is wanted. Keeping the pixels would hold all the decoded
  // images in memory at once.
  if (!p_pixels)
    result.image = QImage();
  return result;
}

// Runs p_work(i) for i in 0 .. p_count - 1 on a few worker threads and waits for them; the
// GUI thread keeps handling events (not the user's input) meanwhile.
void runOnWorkers(int p_count, const std::function<void(int)>& p_work) {
  // At least one thread and at most four: a machine with 16 cores uses four.
  const int threads = qBound(1, QThread::idealThreadCount(), 4);
  // The workers draw their indexes from this shared counter, so each index goes to exactly one of
  // them, in no fixed order of completion. p_work has to confine its writes to what belongs to its
  // index.
  std::atomic<int> next(0);
  std::atomic<int> running(threads);
  QEventLoop loop;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&]() {
      for (int i = next++; i < p_count; i = next++)
        p_work(i);
      // The last worker to finish ends the loop. The call is queued for the GUI thread, so it is
      // not lost when the workers are done before loop.exec() has begun.
      if (--running == 0)
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  // The threads use this function's local variables by reference, so they must have ended before
  // it returns.
  for (std::thread& worker : workers)
    ZuWaitWatch::join(worker);
}

}  // namespace

bool ZuPDFImagesScansToPDFWidget::createDocument() {
  // The engine lock is taken only around the engine's calls: the message boxes, the progress
  // window's events and the new tab run without it. Opening the tab hides the one before,
  // whose renderers stop and wait for their threads, and these close their pages under the
  // lock.
  const int count = treeWidget->topLevelItemCount();
  if (count == 0) {
    showError(tr("Add at least one image to create a document from."));
    return false;
  }
  const bool asJpeg = imageJPEGCompressCheckBox->isChecked();
  const bool fixed = pageSizeFixedRadioButton->isChecked();
  const QMarginsF margins = pageMarginsInPoints();
  // The fixed size is converted to points once and serves all pages.
  const QSizeF fixedSize(ZuMeasureUnit::convert(widthDoubleSpinBox->value(), m_unit, 4),
                         ZuMeasureUnit::convert(heightDoubleSpinBox->value(), m_unit, 4));

  // Page sizes: from the headers where a JPEG goes in unchanged, else from the image.
  // JPEG bytes that pass through are read once and kept for the fill (the document holds
  // them anyway); decoded images are read again, a few pages ahead on worker threads, when
  // their page is filled.
  QList<QSizeF> pageSizes;
  // Indexed by list position, as are the vectors below, while pageSizes has entries just for the
  // readable files.
  QVector<bool> hasPage(count, false);
  QVector<QByteArray> jpegBytes(count);
  QVector<QSizeF> sizeOfPage(count);
  QStringList paths;
  // Collected on the GUI thread beforehand, because the workers must not touch the list widget.
  for (int i = 0; i < count; ++i)
    paths << treeWidget->topLevelItem(i)->data(0, PathRole).toString();
  // The files are read on worker threads; the GUI thread goes on handling events.
  std::vector<PageImage> probed(count);
  // Each call writes to its own element of a vector whose size is fixed, so no lock is needed and
  // the order of the list is kept.
  runOnWorkers(
      count, [&](int p_index) { probed[p_index] = readPageImage(paths[p_index], asJpeg, false); });
  QVector<QImageIOHandler::Transformations> turnOfPage(count, QImageIOHandler::TransformationNone);
  for (int i = 0; i < count; ++i) {
    PageImage& image = probed[i];
    if (!image.ok)
      continue;
    jpegBytes[i] = image.jpeg;
    // Drops the second reference to the bytes, so that clearing jpegBytes later can really free
    // them.
    image.jpeg.clear();
    sizeOfPage[i] = image.size;
    turnOfPage[i] = image.turn;
    hasPage[i] = true;
    // A fixed page does not grow by the margins; placementTransform() takes them off the free area
    // instead.
    if (fixed)
      pageSizes << fixedSize;
    else
      pageSizes << QSizeF(image.size.width() + margins.left() + margins.right(),
                          image.size.height() + margins.top() + margins.bottom());
  }

  ZuPDFDocument* document = nullptr;
  int status = 0;
  {
    const ZuEngineLock creating;
    // The pages come into being here with their sizes and get their images further down, which is
    // why all the sizes must be known first.
    document = new ZuPDFDocument(titleLineEdit->text(), pageSizes);
    status = document->status();
  }
  if (status != 0) {
    showError(tr("Failed to create document. Internal error(1)"));
    delete document;
    return false;
  }

  QWidget* progressParent = m_mainWidget ? static_cast<QWidget*>(m_mainWidget) : window();
  // One step more than there are items, for building the document view at the end.
  auto reporter =
      std::make_unique<ZuGeneralProgressReporter>(progressParent, tr("Load images ..."), count + 1,
                                                  0, Qt::AlignCenter, true, tr("Please wait"));
  // Set while progress() handles events, and read after each page. The connection refers to this
  // local variable, so the reporter must be gone before the function returns.
  bool cancel = false;
  reporter->generalProgress()->setCancelButtonVisible(true);
  connect(reporter->generalProgress(), &ZuGeneralProgress::sCancelRequested, this,
          [&cancel]() { cancel = true; });
  reporter->setProgress(1);

  // Images that are decoded are read a few pages ahead on worker threads.
  constexpr int kAhead = 4;
  std::map<int, std::future<PageImage>> decoding;
  int nextToDecode = 0;
  auto decodeAhead = [&](int p_from) {
    // Never falls behind the page being filled, and never goes back to an index it has passed.
    nextToDecode = std::max(nextToDecode, p_from);
    // At most four results wait at a time, which limits the memory for decoded images. With
    // decoded images throughout, items 0 to 3 start first, and item 4 starts once item 0 has been
    // used.
    while (nextToDecode < count && int(decoding.size()) < kAhead) {
      const int i = nextToDecode++;
      // Unreadable files and JPEG data that is already at hand are passed over and take no place.
      if (hasPage[i] && jpegBytes[i].isEmpty())
        decoding[i] = std::async(std::launch::async, readPageImage, paths[i], asJpeg, true);
    }
  };
  // The progress window is drawn again at most every 10 ms: it handles the events then.
  QElapsedTimer sinceProgress;
  sinceProgress.start();
  auto progress = [&](int p_value, bool p_force) {
    // Forced for the last item and the final step, which must be shown even when they come within
    // the 10 ms.
    if (p_force || sinceProgress.elapsed() >= 10) {
      reporter->setProgress(p_value);
      // The window repaints, its Cancel button answers and the rest of the program goes on.
      QCoreApplication::processEvents();
      sinceProgress.restart();
    }
  };
  // Meanwhile the dialog takes no second Create.
  setEnabled(false);
  // Enables the dialog again however the function is left.
  const auto enableAgain = qScopeGuard([this]() { setEnabled(true); });

  // Counts pages, not items: if the second of three files is unreadable, the third item fills page
  // 1, counting from 0.
  int pageIndex = 0;
  for (int i = 0; i < count; ++i) {
    decodeAhead(i);
    if (hasPage[i]) {
      const int index = pageIndex++;
      PageImage image;
      if (!jpegBytes[i].isEmpty()) {
        image.ok = true;
        image.jpeg = jpegBytes[i];
        // The bytes now belong to the local image alone and are released after this round.
        jpegBytes[i].clear();
        image.size = sizeOfPage[i];
        image.turn = turnOfPage[i];
      } else if (decoding.count(i)) {
        // Waits when the decoding has not finished yet. It happens before the engine lock is
        // taken, so the lock is not held during the wait.
        image = ZuWaitWatch::futureGet(decoding[i]);
        decoding.erase(i);
      }
      ZuEngineLock pageLocker;
      QSharedPointer<ZuPDFPage> page = document->page(index, true);
      if (page && page->handle() && image.ok) {
        // The holder frees the image object unless the page takes it over below.
        ZuScopedPageObject owned(FPDFPageObj_NewImageObj(document->handle()));
        FPDF_PAGEOBJECT object = owned.get();
        int result = ZuPDFImageHelper::SetImageNoObject;
        if (!image.jpeg.isEmpty()) {
          result = ZuPDFImageHelper::setImageObjectJpegData(image.jpeg, object, {});
        } else {
          // A palette picture stays indexed: its few colours are smaller and sharper so than
          // as a photograph.
          const QImage::Format format = image.image.format();
          const bool indexed = format == QImage::Format_Indexed8 || format == QImage::Format_Mono ||
                               format == QImage::Format_MonoLSB;
          // JPEG has no alpha channel, so a picture with transparency is not compressed this way
          // even when the option is on.
          const bool jpeg = asJpeg && !indexed && !ZuPDFImageHelper::hasTransparency(image.image);
          result = ZuPDFImageHelper::setImageObjectImage(image.image, jpeg, object, {});
        }
        const bool appended = result == ZuPDFImageHelper::SetImageDone;
        // The page owns it once it is in; otherwise it goes here.
        if (appended)
          FPDFPage_InsertObject(page->handle(), owned.release(), 0);
        // Does nothing after release(). Otherwise it frees the unused object here, while the
        // engine lock is still held.
        owned.reset();
        if (appended) {
          // A JPEG that passed through is turned by its placement as its orientation tag says.
          const QTransform m =
              orientationInUnitSquare(image.turn) *
              placementTransform(image.size, QSizeF(page->width(), page->height()));
          // The left matrix acts first: the image is turned within its unit square, then placed on
          // the page. The object is still valid, as the page now owns it.
          FPDFImageObj_SetMatrix(object, m.m11(), m.m12(), m.m21(), m.m22(), m.dx(), m.dy());
          // Writes the inserted object into the page's content stream; without it the change would
          // exist just in the loaded page.
          FPDFPage_GenerateContent(page->handle(), 1);
        }
      }
      // The page is let go before the lock, so that closing it happens under the lock, and
      // progress() then handles events without it.
      page.reset();
      pageLocker.unlock();
      progress(i + 1, i + 1 == count);
      // Cancelling ends the filling, not the document: it is still opened below, and the pages not
      // reached stay empty.
      if (cancel)
        break;
    } else {
      // Items without a page advance the progress too, so that it reaches the end.
      progress(i + 1, i + 1 == count);
    }
  }
  // Decodes still running when the user cancelled end before their results are dropped.
  for (auto& pending : decoding)
    ZuWaitWatch::futureWait(pending.second);
  // The window gets its events once more before the document view is built.
  progress(count + 1, true);

  auto* view = new ZuPDFDocumentView(nullptr, document,
                                     m_mainWidget ? m_mainWidget->commandManager() : nullptr);
  // Without a main widget there is no place for the view, which counts as a failure like a refused
  // one.
  bool opened = m_mainWidget && m_mainWidget->addDocumentView(view);
  if (opened) {
    view->afterFirstShown();
  } else {
    showError(tr("Failed to create document. Internal error(2)"));
    delete view;
  }
  reporter.reset();
  return opened;
}

bool ZuPDFImagesScansToPDFWidget::editImageOfItem(int p_index) {
  // Gives null for an index out of range, such as the -1 that stands for an item not in the list.
  QTreeWidgetItem* item = treeWidget->topLevelItem(p_index);
  if (!item)
    return false;
  QString error;
  const QString path = item->data(0, PathRole).toString();
  // Loads the whole image, where the list has just a thumbnail.
  QImage image = ZuImageFileProbe::load(path, &error);
  if (image.isNull()) {
    showError(tr("The image \"%1\" cannot be read. %2").arg(QFileInfo(path).fileName(), error));
    return false;
  }
  // The editor works on the four formats of its filters.
  if (!ZuImageFilter::isSupportedFormat(image.format()))
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_BGR888);
  const QImage edited = ZuPDFImageEditor::execDialog(
      m_mainWidget ? static_cast<QWidget*>(m_mainWidget) : this, image);
  // A null image means that there is nothing to keep; the item stays as it was.
  if (edited.isNull())
    return false;
  if (!makeTemporaryFolder()) {
    showError(tr("The edited image cannot be kept: no temporary folder."));
    return false;
  }
  QString target;
  // Each edit gets a new file, edit1.png, then edit2.png and so on. The file the item came from is
  // not changed.
  for (int number = 1; number <= 1000000 && target.isEmpty(); ++number) {
    const QString candidate =
        QDir(m_tempDir->path()).filePath(QStringLiteral("edit%1.png").arg(number));
    if (!QFileInfo::exists(candidate))
      target = candidate;
  }
  if (target.isEmpty() || !edited.save(target, "png")) {
    showError(tr("The edited image cannot be kept: it cannot be saved."));
    return false;
  }
  // The edited image takes the item's place in the list.
  const int count = treeWidget->topLevelItemCount();
  // Appends the new item at index count. If that fails, nothing has been removed yet and the old
  // item stays.
  if (!addImageFile(target, &edited))
    return false;
  // The new item is taken off the end before the old one goes, as its index is known only until
  // then. With five items and item 2 edited, it is taken from index 5, old item 2 is deleted, and
  // it goes in at 2.
  QTreeWidgetItem* replacement = treeWidget->takeTopLevelItem(count);
  delete treeWidget->takeTopLevelItem(p_index);
  treeWidget->insertTopLevelItem(p_index, replacement);
  // The new item still carries the number of its place at the end, 6 in that example, and should
  // show 3.
  renumber();
  updateListState();
  return true;
}

// Empty until a first scan or edit has made the folder.
QString ZuPDFImagesScansToPDFWidget::temporaryFolderPath() const {
  return m_tempDir ? m_tempDir->path() : QString();
}
