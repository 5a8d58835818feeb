/*
 * Collects PDF files in a list and runs qpdf on them with the chosen reduction options. A row
 * keeps its file's path, password, size and status in data roles of column 0, and a task knows its
 * row by index, so rows must stay put during a run. Option edits reach the settings through
 * storeSettings(), which m_applying silences while code fills in the widgets. Start gives a row an
 * output file, an argument file and a task; the task signals update the row and place the result.
 * States run from Idle over Running to Finished and back.
 */
#include "filetools/zupdffilesizereducerwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "qpdf/zuqpdfargumentfile.h"
#include "qpdf/zuqpdfasynctaskprogressimplementation.h"
#include "qpdf/zuqpdfrun.h"
#include "services/zuguiutils.h"
#include "services/zuoutputfile.h"
#include "services/zusettings.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessagechoicebox.h"

namespace {

const QString kProfileKey = QStringLiteral("extras/pdf_file_size_reducer/profile");
// Read back only when the stored profile is the custom one (-1); for a preset the options come
// from forProfile(), and this entry keeps its last value.
const QString kCustomKey = QStringLiteral("extras/pdf_file_size_reducer/custom");
const QString kOutDirKey = QStringLiteral("extras/pdf_file_size_reducer/outdir");
const QString kInAsOutKey = QStringLiteral("extras/pdf_file_size_reducer/in_as_outdir");
const QString kInPlaceKey = QStringLiteral("extras/pdf_file_size_reducer/inplace");
// Highest number outputPathFor() appends in its search for a free name; past it the search gives
// up with an empty path.
constexpr int kMaxOutputNumber = 999999;

ZuSettings* settings() {
  return ZuSettings::application();
}

QString withColon(const QString& p_text) {
  return p_text + QLatin1Char(':');
}

// Title as tool tip, description as what's-this, then the rich tool tip of both.
void describe(QWidget* p_widget, const QString& p_title, const QString& p_description) {
  p_widget->setToolTip(p_title);
  p_widget->setWhatsThis(p_description);
  // This call gets the widget alone, so both texts have to be on it by now.
  ZuKitUtils::setWidgetToolTip(p_widget);
}

}  // namespace

void ZuPDFFileSizeReducerWidget::execDialog(QWidget* p_caller) {
  execInWindow(p_caller, tr("File Size Reduce Tool"),
               [](QWidget* p_window) { return new ZuPDFFileSizeReducerWidget(p_window); });
}

ZuPDFFileSizeReducerWidget::ZuPDFFileSizeReducerWidget(QWidget* p_parent)
    : ZuQPDFToolWidget(tr("Unable to run 'File Size Reduce Tool'. Missing dependency. (1)"),
                       p_parent) {
  buildUi();
  setMinimumSize(800, 600);

  // The check boxes are already connected, and their slots store all three output settings at
  // once. Without the flag, ticking m_useInputDir here would write the still unticked in-place box
  // to the settings before its stored value is read two lines further down.
  m_applying = true;
  m_outputDir->setProperty("last_sel_dir", settings()->value(kOutDirKey).toString());
  m_useInputDir->setChecked(settings()->value(kInAsOutKey).toBool());
  m_inPlace->setChecked(settings()->value(kInPlaceKey).toBool());
  updateOutputDirUi();
  m_applying = false;

  const int profile =
      ZuPDFFileSizeReducerOptions::profileFromName(settings()->value(kProfileKey).toString());
  {
    // The entries start with Custom, so profile -1 is index 0 and profile 2 is index 3. Without
    // the blocker, a change to Custom would run the profile slot, which would overwrite the stored
    // custom options with the widgets' current values before they are read below.
    const QSignalBlocker blocker(m_profile);
    m_profile->setCurrentIndex(profile + 1);
  }
  ZuPDFFileSizeReducerOptions options;
  if (profile == -1)
    options.fromByteArray(settings()->value(kCustomKey).toByteArray());
  else
    options = ZuPDFFileSizeReducerOptions::forProfile(profile);
  applyOptionsToUi(options);
  // Comes last because it shows, hides and enables widgets that have to exist, and reads the file
  // list.
  setState(Idle);
}

ZuPDFFileSizeReducerWidget::~ZuPDFFileSizeReducerWidget() {
  // The queue goes first, since its tasks were given the argument files deleted next. After a
  // finished run the pointer is null and the list empty, so this matters when the window goes
  // during a run.
  delete m_queue;
  qDeleteAll(m_argumentFiles);
}

// Creates the widgets first and connects them at the very end, so the initial values set in
// between call no slot. The stored values follow later, from the constructor.
void ZuPDFFileSizeReducerWidget::buildUi() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(5, 5, 5, 5);
  auto* row = new QHBoxLayout();
  outer->addLayout(row, 1);

  // Left column: instructions, the Add/Remove panel and the file list.
  auto* left = new QVBoxLayout();
  row->addLayout(left, 1);
  auto* instructions = new QLabel(
      tr("By using this tool you can reduce the size of PDF files.\n\nProceed with the following "
         "steps:\n") +
          tr("    1. Add one or more files you want to shrink to the left list by clicking "
             "\"Add\".\n") +
          tr("    2. Select a reduction profile or make manual settings on the right side.\n") +
          tr("        Each settings has tooltips if you need more information on it.\n") +
          tr("    3. Start the sequencial processing of all files by clicking on \"Process\".\n"),
      this);
  QFont small = instructions->font();
  small.setPointSize(9);
  instructions->setFont(small);
  instructions->setWordWrap(true);
  instructions->setMinimumWidth(400);
  left->addWidget(instructions);
  auto* filesRow = new QHBoxLayout();
  filesRow->addWidget(new QLabel(withColon(tr("PDF files")), this));
  filesRow->addStretch();
  m_buttonPanel = new QWidget(this);
  auto* panel = new QHBoxLayout(m_buttonPanel);
  panel->setContentsMargins(0, 0, 0, 0);
  // The buttons are children of m_buttonPanel, which lets setState() lock Add and Remove together
  // by disabling the panel.
  auto makeTool = [this, panel](const QString& p_icon, const QString& p_title,
                                const QString& p_desc) {
    auto* button = new QToolButton(m_buttonPanel);
    button->setText(p_title);
    button->setIcon(QIcon(p_icon));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    describe(button, p_title, p_desc);
    panel->addWidget(button);
    return button;
  };
  m_addButton = makeTool(QStringLiteral(":img/misc/plus.svg"), tr("Add"),
                         tr("Add one or multiple PDF files to the list."));
  m_removeButton = makeTool(QStringLiteral(":img/misc/delete.svg"), tr("Remove"),
                            tr("Remove one or multiple selected PDF files from the list."));
  // The list starts empty; the selection slot enables the button once a row is selected.
  m_removeButton->setEnabled(false);
  filesRow->addWidget(m_buttonPanel);
  left->addLayout(filesRow);
  m_fileList = new QTreeWidget(this);
  m_fileList->setFrameShape(QFrame::NoFrame);
  m_fileList->setStyleSheet(QStringLiteral("QListWidget::item{ height:16px; }"));
  m_fileList->setIconSize(QSize(16, 16));
  m_fileList->setHeaderLabels({tr("Filename"), tr("Status"), tr("Size")});
  m_fileList->setRootIsDecorated(false);
  m_fileList->header()->setStretchLastSection(false);
  m_fileList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  m_fileList->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  m_fileList->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  m_fileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_fileList->setDragEnabled(false);
  m_fileList->setAcceptDrops(false);
  m_fileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  left->addWidget(m_fileList, 1);

  // Settings panel.
  // The panel keeps its width; on a low screen it scrolls instead of pushing the buttons off.
  auto* settingsScroll = new QScrollArea(this);
  settingsScroll->setFrameShape(QFrame::NoFrame);
  settingsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  settingsScroll->setWidgetResizable(true);
  // The settings widgets live inside this panel, so setState() can lock them all during a run with
  // one call.
  m_settingsPanel = new QWidget(settingsScroll);
  m_settingsPanel->setFixedWidth(400);
  settingsScroll->setWidget(m_settingsPanel);
  // The scroll area is wider than the panel by one scroll bar, so the vertical bar does not cover
  // the panel's edge. That also makes the horizontal bar unnecessary, which is switched off above.
  settingsScroll->setFixedWidth(400 + settingsScroll->verticalScrollBar()->sizeHint().width());
  auto* settingsLayout = new QVBoxLayout(m_settingsPanel);
  settingsLayout->setContentsMargins(6, 6, 6, 6);
  settingsLayout->setSpacing(10);
  row->addWidget(settingsScroll);
  settingsLayout->addWidget(new QLabel(withColon(tr("Settings")), m_settingsPanel));

  // Gives a field and its label the same help, so the tool tip shows over either of them.
  auto labelled = [](QWidget* p_widget, QLabel* p_label, const QString& p_title,
                     const QString& p_desc) {
    describe(p_widget, p_title, p_desc);
    describe(p_label, p_title, p_desc);
  };
  auto* profileRow = new QHBoxLayout();
  auto* profileLabel = new QLabel(withColon(tr("Reduction profile")), m_settingsPanel);
  m_profile = new QComboBox(m_settingsPanel);
  m_profile->setFixedSize(100, 26);
  const QStringList profiles{tr("Custom"), tr("Minimal"), tr("Basic"),
                             tr("Normal"), tr("Full"),    tr("Maximal")};
  // An entry's data is its profile code, one less than its index: Custom is -1, Minimal 0 and
  // Maximal 4. The constructor counts on the same offset when it selects profile + 1, so a new
  // entry must keep both in step.
  for (int i = 0; i < profiles.size(); ++i)
    m_profile->addItem(profiles.at(i), i - 1);
  m_profile->setCurrentIndex(3);
  labelled(m_profile, profileLabel, tr("Reduction profile"),
           tr("Choose from a list of different reduction presets. Entries further down in this "
              "list may reduce the file size more. ") +
               tr("The \"Custom\" entry is automatically choosen if you make manual settings."));
  profileRow->addWidget(profileLabel);
  profileRow->addStretch();
  profileRow->addWidget(m_profile);
  settingsLayout->addLayout(profileRow);

  // Returns the layout of the new group box, not the box; check() and indented() below add their
  // widgets to that layout.
  auto group = [this, settingsLayout](const QString& p_title) {
    auto* box = new QGroupBox(withColon(p_title), m_settingsPanel);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    settingsLayout->addWidget(box);
    return layout;
  };
  auto check = [](QVBoxLayout* p_layout, const QString& p_caption, const QString& p_title,
                  const QString& p_desc) {
    // The layout belongs to a group box, so parentWidget() makes that box the parent of the check
    // box.
    auto* box = new QCheckBox(p_caption, p_layout->parentWidget());
    describe(box, p_title, p_desc);
    p_layout->addWidget(box);
    return box;
  };
  auto indented = [](QVBoxLayout* p_layout) {
    auto* line = new QHBoxLayout();
    line->addSpacing(18);
    p_layout->addLayout(line);
    return line;
  };

  QVBoxLayout* general = group(tr("General"));
  auto* outLabel = new QLabel(withColon(tr("Output directory")), m_settingsPanel);
  general->addWidget(outLabel);
  auto* outRow = new QHBoxLayout();
  m_outputDir = new QLineEdit(m_settingsPanel);
  // The user changes the folder only through the browse button, since the field at times shows a
  // placeholder instead of a path.
  m_outputDir->setReadOnly(true);
  labelled(m_outputDir, outLabel, tr("Output directory"),
           tr("The directory where files end up after processing."));
  m_browse = new QToolButton(m_settingsPanel);
  m_browse->setIcon(QIcon(QStringLiteral(":img/misc/browse.svg")));
  describe(m_browse, tr("Browse"), tr("Browse and select the output directory."));
  outRow->addWidget(m_outputDir, 1);
  outRow->addWidget(m_browse);
  general->addLayout(outRow);
  const QString useInput = tr("Use each source file directory as output directory");
  m_useInputDir = check(general, useInput, useInput,
                        tr("If checked, each processed file is output to the same directory where "
                           "the source file is located, individually."));
  const QString inPlace = tr("Overwrite files / convert in-place");
  m_inPlace = check(general, inPlace, inPlace,
                    tr("Files are processed in-place. that means each source file is overwritten "
                       "with the content of the shrinked file."));

  QVBoxLayout* objects = group(tr("Objects"));
  const QString orphans = tr("Remove orphan objects");
  m_removeOrphans = check(objects, orphans, orphans,
                          tr("Remove objects that are not referenced or used inside the file. "
                             "Objects are low-level building blocks of the PDF format."));

  QVBoxLayout* pages = group(tr("Pages"));
  {
    QHBoxLayout* line = indented(pages);
    auto* label = new QLabel(
        withColon(tr("Remove unreferenced resources\n(like Fonts, Images, ...)")), m_settingsPanel);
    m_unreferenced = new QComboBox(m_settingsPanel);
    // The order is part of the option format: optionsFromUi() stores the index itself as the
    // ResourcesAuto, ResourcesYes or ResourcesNo value, and applyOptionsToUi() selects by it.
    m_unreferenced->addItems({tr("Automatic (Default)"), tr("Yes"), tr("No")});
    labelled(m_unreferenced, label, tr("Remove unreferenced resources"),
             tr("Resources are images, fonts and many more. Choose \"Yes\" or \"Automatic\" to "
                "remove those which are not referenced or used inside the file. ") +
                 tr("The option \"Automatic\" tries to detect if unreferenced resources exist and "
                    "automatically choose \"Yes\" or \"No\". ") +
                 tr("Therefore it can be faster than solely using the option \"Yes\"."));
    line->addWidget(label);
    line->addWidget(m_unreferenced);
  }
  const QString labels = tr("Remove page labels");
  m_removePageLabels =
      check(pages, labels, labels,
            tr("Instead of simple numbering, PDF pages can be given different labels. Checking "
               "this option will remove them. ") +
                tr("Note that the reduction in file size may be negligible small."));

  QVBoxLayout* streams = group(tr("Streams"));
  m_compress = check(streams, tr("Compress not yet compressed streams") + tr(" (Flate)"),
                     tr("Compress not yet compressed streams"),
                     tr("Streams are another building block of PDFs and are simply put just data "
                        "or sequences of bytes. ") +
                         tr("Check this option to compress streams that are not yet compressed "
                            "using the FlateDecode compression (like ZIP)."));
  m_recompress = check(streams, tr("Recompress streams") + tr(" (Flate)"), tr("Recompress streams"),
                       tr("If checked, recompress (uncompress and compress again) streams using "
                          "the FlateDecode compression method. ") +
                           tr("Only FlateDecode compressed streams are considered. Use compression "
                              "level below to influence the quality of the compression."));
  {
    QHBoxLayout* line = indented(streams);
    auto* label = new QLabel(withColon(tr("Compression level")), m_settingsPanel);
    m_level = new QComboBox(m_settingsPanel);
    // With Default at index 0, the index of any other entry equals its level: index 9 is level 9.
    // Level 0 adds no option to the qpdf call.
    m_level->addItem(tr("Default"));
    for (int i = 1; i <= 9; ++i)
      m_level->addItem(QString::number(i));
    labelled(m_level, label, tr("Compression level"),
             tr("The quality of compression, higher level will produce smaller streams. "));
    line->addWidget(label);
    line->addWidget(m_level);
  }

  QVBoxLayout* objectStreams = group(tr("Object streams"));
  {
    QHBoxLayout* line = indented(objectStreams);
    auto* label = new QLabel(withColon(tr("Handling of object streams")), m_settingsPanel);
    m_objectStreams = new QComboBox(m_settingsPanel);
    // As with the resources, the index is stored as the option value, so the order must stay that
    // of the ObjectStreams constants.
    m_objectStreams->addItems({tr("Preserve"), tr("Disable"), tr("Generate")});
    labelled(m_objectStreams, label, tr("Handling of object streams"),
             tr("An object stream is a collection of many objects inside a single stream. ") +
                 tr("Generating object streams can further reduce the file size."));
    line->addWidget(label);
    line->addWidget(m_objectStreams);
  }

  QVBoxLayout* images = group(tr("Images"));
  const QString jpeg = tr("JPEG compress images");
  m_jpeg =
      check(images, jpeg, jpeg,
            tr("If checked, all images are compressed using the DCT (JPEG) compression method. ") +
                tr("Images that are already DCT compressed are preserved. All others are "
                   "recompressed as long as the resulting size is smaller. ") +
                tr("Which images to compress can be limited with the following restrictions."));
  // Makes one restriction line and stores its two widgets through the member addresses passed in.
  // The number cannot go below 1, so "no limit" is expressed by the check box alone, which
  // optionsFromUi() turns into 0.
  auto limit = [&](QCheckBox** p_box, QSpinBox** p_spin, const QString& p_title,
                   const QString& p_desc, int p_initial) {
    QHBoxLayout* line = indented(images);
    *p_box = new QCheckBox(QStringLiteral("...") + p_title, m_settingsPanel);
    describe(*p_box, p_title, p_desc);
    *p_spin = new QSpinBox(m_settingsPanel);
    (*p_spin)->setRange(1, 10000000);
    (*p_spin)->setValue(p_initial);
    describe(*p_spin, p_title, p_desc);
    line->addWidget(*p_box);
    line->addWidget(*p_spin);
  };
  limit(&m_minWidthOn, &m_minWidth, tr("only if width >="),
        tr("If checked, only images of a minimum width (pixels) are considered for compression."),
        128);
  limit(&m_minHeightOn, &m_minHeight, tr("only if height >="),
        tr("If checked, only images of a minimum height (pixels) are considered for compression."),
        128);
  limit(&m_minAreaOn, &m_minArea, tr("only if area >="),
        tr("If checked, only images of a minimum area (pixels) are considered for compression."),
        16384);

  QVBoxLayout* meta = group(tr("Meta data"));
  const QString metaTitle = tr("Remove meta data");
  m_removeMetaData =
      check(meta, metaTitle, metaTitle,
            tr("Meta data are information like author, title, dates, etc inside the document. ") +
                tr("Bookmarks are also counted as meta data. ") +
                tr("Check this option to remove all meta data, but keep in mind, the reduction in "
                   "file size may be small."));
  settingsLayout->addStretch();

  // Button row.
  auto* buttons = new QHBoxLayout();
  outer->addLayout(buttons);
  addStatusAndProgress(buttons);
  auto makeButton = [this, buttons](const QString& p_icon, const QString& p_title,
                                    const QString& p_desc) {
    auto* button = new QPushButton(QIcon(p_icon), p_title, this);
    button->setIconSize(QSize(24, 24));
    describe(button, p_title, p_desc);
    buttons->addWidget(button);
    return button;
  };
  m_process = makeButton(QStringLiteral(":img/misc/execute.svg"), tr("Process"),
                         tr("Start the sequencial processing of all PDF files in the list."));
  m_reset = makeButton(QStringLiteral(":img/misc/revert.svg"), tr("Reset"),
                       tr("Reset the processing to run it again or start from scratch."));
  m_cancel =
      makeButton(QStringLiteral(":img/misc/close.svg"), tr("Cancel"), tr("Cancel the processing."));
  m_reset->hide();
  m_cancel->hide();

  // From here on a value set by code also runs the slots. Code that fills in widgets later has to
  // hold m_applying or block the signals, or it will be stored as an edit by the user.
  connect(m_addButton, &QToolButton::clicked, this,
          &ZuPDFFileSizeReducerWidget::onAddFilesButtonClicked);
  connect(m_removeButton, &QToolButton::clicked, this,
          &ZuPDFFileSizeReducerWidget::onRemoveSelectedFilesButtonClicked);
  connect(m_fileList, &QTreeWidget::itemSelectionChanged, this,
          &ZuPDFFileSizeReducerWidget::onFileTreeWidgetItemSelectionChanged);
  connect(m_useInputDir, &QCheckBox::toggled, this,
          &ZuPDFFileSizeReducerWidget::onUseInputAsOutputDirCheckboxToggled);
  connect(m_inPlace, &QCheckBox::toggled, this,
          &ZuPDFFileSizeReducerWidget::onConvertInPlaceCheckboxToggled);
  connect(m_browse, &QToolButton::clicked, this,
          &ZuPDFFileSizeReducerWidget::onOutputDirBrowseButtonClicked);
  connect(m_profile, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuPDFFileSizeReducerWidget::onProfileComboBoxCurrentIndexChanged);
  connect(m_removeOrphans, &QCheckBox::toggled, this,
          &ZuPDFFileSizeReducerWidget::onRemoveOrphanObjectsCheckboxToggled);
  connect(
      m_unreferenced, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
      &ZuPDFFileSizeReducerWidget::onRemoveUnreferencedPageResourcesComboBoxCurrentIndexChanged);
  connect(m_removePageLabels, &QCheckBox::toggled, this,
          &ZuPDFFileSizeReducerWidget::onRemovePageLabelsCheckboxToggled);
  connect(m_compress, &QCheckBox::toggled, this,
          &ZuPDFFileSizeReducerWidget::onCompressUncompressedStreamsCheckboxToggled);
  connect(m_recompress, &QCheckBox::toggled, this,
          &ZuPDFFileSizeReducerWidget::onRecompressStreamsCheckboxToggled);
  connect(m_level, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuPDFFileSizeReducerWidget::onCompressLevelComboBoxCurrentIndexChanged);
  connect(m_objectStreams, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &ZuPDFFileSizeReducerWidget::onObjectStreamsHandlingComboBoxCurrentIndexChanged);
  // The four boxes share a slot because the enabled state of a number field depends on two of
  // them, the JPEG box and its own.
  for (QCheckBox* box : {m_jpeg, m_minWidthOn, m_minHeightOn, m_minAreaOn})
    connect(box, &QCheckBox::toggled, this,
            &ZuPDFFileSizeReducerWidget::onJpegCompressImagesCheckboxToggled);
  connect(m_minWidth, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &ZuPDFFileSizeReducerWidget::onJpegCompressImagesMinWidthSpinBoxValueChanged);
  connect(m_minHeight, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &ZuPDFFileSizeReducerWidget::onJpegCompressImagesMinHeightSpinBoxValueChanged);
  connect(m_minArea, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &ZuPDFFileSizeReducerWidget::onJpegCompressImagesMinAreaSpinBoxValueChanged);
  connect(m_removeMetaData, &QCheckBox::toggled, this,
          &ZuPDFFileSizeReducerWidget::onRemoveMetaDataCheckboxToggled);
  connect(m_process, &QPushButton::clicked, this,
          &ZuPDFFileSizeReducerWidget::onStartButtonClicked);
  connect(m_cancel, &QPushButton::clicked, this,
          &ZuPDFFileSizeReducerWidget::onCancelButtonClicked);
  connect(m_reset, &QPushButton::clicked, this,
          &ZuPDFFileSizeReducerWidget::onRestartButtonClicked);
}

// ---- Files ----

void ZuPDFFileSizeReducerWidget::onAddFilesButtonClicked() {
  const QString filter =
      QStringLiteral("%1 (%2);;%3 (%4)")
          .arg(tr("All Files"), QStringLiteral("*.*"), tr("PDF Files"), QStringLiteral("*.pdf"));
  // Has to read exactly like one part of the filter string for the dialog to start with the PDF
  // filter.
  QString selected = QStringLiteral("%1 (%2)").arg(tr("PDF Files"), QStringLiteral("*.pdf"));
  const QStringList paths =
      QFileDialog::getOpenFileNames(window(), tr("Choose PDF(s)"), QString(), filter, &selected);
  if (!paths.isEmpty())
    addFiles(paths);
}

// Adds the chosen files in stages: paths already known are dropped, the rest are checked for a
// password, then opened, and only those that open get a row. Skipped and unreadable files are
// reported once at the end, not one by one.
void ZuPDFFileSizeReducerWidget::addFiles(const QStringList& p_chosen) {
  QStringList paths;
  bool skipped = false;
  for (const QString& path : p_chosen) {
    // Case is ignored, so "/a/Doc.pdf" and "/a/doc.pdf" count as one file even where the file
    // system tells them apart. The second loop catches duplicates within the chosen paths
    // themselves.
    bool known = false;
    for (int i = 0; i < m_fileList->topLevelItemCount() && !known; ++i)
      known = m_fileList->topLevelItem(i)
                  ->data(0, PathRole)
                  .toString()
                  .compare(path, Qt::CaseInsensitive) == 0;
    for (const QString& earlier : paths)
      known = known || earlier.compare(path, Qt::CaseInsensitive) == 0;
    if (known)
      skipped = true;
    else
      paths << path;
  }
  // An empty choice would end here too and show this message, which is why the caller passes on
  // only a non-empty list.
  if (paths.isEmpty()) {
    ZuMessageBox::showMessage(window(), tr("Info"),
                              tr("All choosen files already exist in the list and were skipped."),
                              ZuMessageBox::Ok, ZuMessageBox::Information);
    return;
  }
  const QList<InputFileCheckResult> checks = checkPasswordProtection(paths);

  // Filled by verifyFiles() with the files that did not open; they get no row and are named in the
  // report below.
  QStringList unverified;
  for (const VerifiedFile& file : verifyFiles(checks, tr("Verify files ..."), &unverified)) {
    const InputFileCheckResult& check = file.check;
    const int pages = file.pageCount;
    const QString name = fileNameOf(check.path);
    const qint64 size = QFileInfo(check.path).size();
    auto* item = new QTreeWidgetItem(m_fileList);
    item->setText(0, name);
    item->setToolTip(0, check.path);
    item->setText(2, formatFileSize(size));
    // The row is the only place where these values are kept. The run, the naming of outputs and
    // the reset all read them back from column 0, whatever the visible columns show.
    item->setData(0, PathRole, check.path);
    item->setData(0, FileNameRole, name);
    item->setData(0, PageCountRole, pages);
    item->setData(0, HasPasswordRole, check.hasPassword);
    item->setData(0, PasswordRole, check.password);
    item->setData(0, SizeRole, size);
    item->setData(0, StatusRole, int(None));
    item->setData(0, OutputPathRole, QString());
  }

  reportAddedFiles(skipped, unverified,
                   tr("Some choosen files already exist in the list and were skipped."),
                   tr("The following files could not be opened and verified and were not added to "
                      "the file list:"));
}

void ZuPDFFileSizeReducerWidget::onRemoveSelectedFilesButtonClicked() {
  // selectedItems() returns a list of its own, so deleting the rows, which takes them out of the
  // tree, does not disturb the iteration. The panel is disabled outside Idle, so no row goes while
  // a task refers to it by index.
  qDeleteAll(m_fileList->selectedItems());
}

void ZuPDFFileSizeReducerWidget::onFileTreeWidgetItemSelectionChanged() {
  m_removeButton->setEnabled(!m_fileList->selectedItems().isEmpty());
}

// ---- Settings ----

void ZuPDFFileSizeReducerWidget::updateOutputDirUi() {
  // The chosen folder lives in the "last_sel_dir" property, because the text gives way to a
  // placeholder when the folder is not used. With "/tmp/out" chosen, ticking in-place shows the
  // placeholder, and unticking it brings "/tmp/out" back.
  const bool same = m_inPlace->isChecked() || m_useInputDir->isChecked();
  m_outputDir->setEnabled(!same);
  m_browse->setEnabled(!same);
  m_outputDir->setText(same ? tr("-- same as source file directory --")
                            : m_outputDir->property("last_sel_dir").toString());
}

void ZuPDFFileSizeReducerWidget::onUseInputAsOutputDirCheckboxToggled(bool) {
  updateOutputDirUi();
  storeSettings(false);
}

void ZuPDFFileSizeReducerWidget::onConvertInPlaceCheckboxToggled(bool) {
  updateOutputDirUi();
  storeSettings(false);
}

void ZuPDFFileSizeReducerWidget::onOutputDirBrowseButtonClicked() {
  const QString folder = QFileDialog::getExistingDirectory(window(), tr("Select output directory"),
                                                           QString(), QFileDialog::ShowDirsOnly);
  if (folder.isEmpty())
    return;
  m_outputDir->setText(folder);
  // Has to be set before storeSettings(), which saves this property and not the visible text.
  m_outputDir->setProperty("last_sel_dir", folder);
  storeSettings(false);
}

// Saves one of two groups: the output settings for false, the reduction options for true. Saving
// options means the user changed one by hand, so the profile becomes Custom along with it.
void ZuPDFFileSizeReducerWidget::storeSettings(bool p_options) {
  // Without this check the first widget changed by applyOptionsToUi() would switch a preset just
  // chosen back to Custom and save a half-applied set of options.
  if (m_applying)
    return;
  if (!p_options) {
    settings()->setValue(kOutDirKey, m_outputDir->property("last_sel_dir").toString());
    settings()->setValue(kInAsOutKey, m_useInputDir->isChecked());
    settings()->setValue(kInPlaceKey, m_inPlace->isChecked());
    return;
  }
  // Leaving a preset runs the profile slot, which for Custom keeps the widgets as they are and
  // saves them. When Custom is already selected no signal comes, so the two writes below are
  // needed for every further edit.
  if (m_profile->currentIndex() != 0)
    m_profile->setCurrentIndex(0);
  settings()->setValue(kProfileKey, ZuPDFFileSizeReducerOptions::profileName(-1));
  settings()->setValue(kCustomKey, optionsFromUi().toByteArray());
}

// A preset fills in the widgets; Custom leaves them alone, so editing starts from the values of
// the profile shown before. The custom options are written only for Custom, and choosing a preset
// does not touch them.
void ZuPDFFileSizeReducerWidget::onProfileComboBoxCurrentIndexChanged(int p_index) {
  const int code = m_profile->itemData(p_index).toInt();
  if (code != -1)
    applyOptionsToUi(ZuPDFFileSizeReducerOptions::forProfile(code));
  settings()->setValue(kProfileKey, ZuPDFFileSizeReducerOptions::profileName(code));
  if (code == -1)
    settings()->setValue(kCustomKey, optionsFromUi().toByteArray());
}

// This slot and the similar ones below only report that something changed. storeSettings() reads
// the whole option set from the widgets, so the value passed in is not used.
void ZuPDFFileSizeReducerWidget::onRemoveOrphanObjectsCheckboxToggled(bool) {
  storeSettings(true);
}
void ZuPDFFileSizeReducerWidget::onRemoveUnreferencedPageResourcesComboBoxCurrentIndexChanged(int) {
  storeSettings(true);
}
void ZuPDFFileSizeReducerWidget::onRemovePageLabelsCheckboxToggled(bool) {
  storeSettings(true);
}
void ZuPDFFileSizeReducerWidget::onCompressUncompressedStreamsCheckboxToggled(bool) {
  storeSettings(true);
}
void ZuPDFFileSizeReducerWidget::onRecompressStreamsCheckboxToggled(bool) {
  storeSettings(true);
}
void ZuPDFFileSizeReducerWidget::onCompressLevelComboBoxCurrentIndexChanged(int) {
  storeSettings(true);
}
void ZuPDFFileSizeReducerWidget::onObjectStreamsHandlingComboBoxCurrentIndexChanged(int) {
  storeSettings(true);
}
void ZuPDFFileSizeReducerWidget::onJpegCompressImagesMinWidthSpinBoxValueChanged(int) {
  storeSettings(true);
}
void ZuPDFFileSizeReducerWidget::onJpegCompressImagesMinHeightSpinBoxValueChanged(int) {
  storeSettings(true);
}
void ZuPDFFileSizeReducerWidget::onJpegCompressImagesMinAreaSpinBoxValueChanged(int) {
  storeSettings(true);
}
void ZuPDFFileSizeReducerWidget::onRemoveMetaDataCheckboxToggled(bool) {
  storeSettings(true);
}

void ZuPDFFileSizeReducerWidget::onJpegCompressImagesCheckboxToggled(bool) {
  // The argument is ignored, since the signal may come from any of the four boxes. A number field
  // is usable only with both the JPEG box and its own box ticked; with JPEG off, the boxes keep
  // their ticks but are locked.
  const bool on = m_jpeg->isChecked();
  m_minWidthOn->setEnabled(on);
  m_minHeightOn->setEnabled(on);
  m_minAreaOn->setEnabled(on);
  m_minWidth->setEnabled(on && m_minWidthOn->isChecked());
  m_minHeight->setEnabled(on && m_minHeightOn->isChecked());
  m_minArea->setEnabled(on && m_minAreaOn->isChecked());
  storeSettings(true);
}

// The reverse of applyOptionsToUi(); an option added to one has to be added to the other, or it is
// lost when the settings are stored or a run starts.
ZuPDFFileSizeReducerOptions ZuPDFFileSizeReducerWidget::optionsFromUi() const {
  ZuPDFFileSizeReducerOptions options;
  options.removeOrphanObjects = m_removeOrphans->isChecked();
  options.removeUnreferencedPageResources = m_unreferenced->currentIndex();
  options.removePageLabels = m_removePageLabels->isChecked();
  options.compressUncompressedStreams = m_compress->isChecked();
  options.recompressStreams = m_recompress->isChecked();
  options.compressLevel = qBound(0, m_level->currentIndex(), 9);
  options.objectStreamsHandling = m_objectStreams->currentIndex();
  options.jpegCompressImages = m_jpeg->isChecked();
  // An unticked limit becomes 0, whatever number its field shows: 200 with the box ticked gives
  // 200, without it 0. The number in an unticked field is therefore not saved.
  options.jpegCompressImagesMinWidth = m_minWidthOn->isChecked() ? qMax(1, m_minWidth->value()) : 0;
  options.jpegCompressImagesMinHeight =
      m_minHeightOn->isChecked() ? qMax(1, m_minHeight->value()) : 0;
  options.jpegCompressImagesMinArea = m_minAreaOn->isChecked() ? qMax(1, m_minArea->value()) : 0;
  options.removeMetaData = m_removeMetaData->isChecked();
  return options;
}

void ZuPDFFileSizeReducerWidget::applyOptionsToUi(const ZuPDFFileSizeReducerOptions& p_options) {
  // The setters below run the option slots, and this flag keeps them from storing anything. It is
  // cleared at the end rather than restored, so a caller holding the flag itself would lose it
  // with this call.
  m_applying = true;
  m_removeOrphans->setChecked(p_options.removeOrphanObjects);
  m_unreferenced->setCurrentIndex(p_options.removeUnreferencedPageResources);
  m_removePageLabels->setChecked(p_options.removePageLabels);
  m_compress->setChecked(p_options.compressUncompressedStreams);
  m_recompress->setChecked(p_options.recompressStreams);
  // Limits a stored level to the ten entries of the box, 0 being Default.
  m_level->setCurrentIndex(qBound(0, p_options.compressLevel, 9));
  m_objectStreams->setCurrentIndex(p_options.objectStreamsHandling);
  m_jpeg->setChecked(p_options.jpegCompressImages);
  // A limit of 0 unticks the box. The number field cannot show 0, so setValue() leaves it at its
  // minimum of 1.
  m_minWidthOn->setChecked(p_options.jpegCompressImagesMinWidth > 0);
  m_minWidth->setValue(p_options.jpegCompressImagesMinWidth);
  m_minHeightOn->setChecked(p_options.jpegCompressImagesMinHeight > 0);
  m_minHeight->setValue(p_options.jpegCompressImagesMinHeight);
  m_minAreaOn->setChecked(p_options.jpegCompressImagesMinArea > 0);
  m_minArea->setValue(p_options.jpegCompressImagesMinArea);
  m_removeMetaData->setChecked(p_options.removeMetaData);
  // toggled is emitted only when a box really changes, so the enabled states are brought up to
  // date by a direct call. It has to happen while m_applying is still set, because the slot ends
  // in storeSettings().
  onJpegCompressImagesCheckboxToggled(m_jpeg->isChecked());
  m_applying = false;
}

// ---- Processing ----

QString ZuPDFFileSizeReducerWidget::outputPathFor(const QString& p_source,
                                                  const QStringList& p_taken) const {
  // In place there is no search for a free name: the output path is the source, which the finished
  // result replaces.
  if (m_inPlace->isChecked())
    return p_source;
  QString folder, base, suffix;
  ZuGuiUtils::splitFilePath(p_source, &folder, &base, &suffix);
  // For "/in/a.pdf" this gives "/in/a_reduced.pdf", while an output folder "/out" gives
  // "/out/a.pdf" with the name unchanged.
  if (m_useInputDir->isChecked())
    base += QLatin1Char('_') + tr("reduced");
  else
    folder = m_outputDir->text();
  QString path = joinFilePath(folder, base, suffix);
  // exists() follows links and is false for a link whose target is missing, so links are tested
  // separately. p_taken covers names given to other rows that are not on disk yet. With "a.pdf" on
  // disk and "a_1.pdf" taken, the result is "a_2.pdf".
  for (int n = 1; QFileInfo::exists(path) || QFileInfo(path).isSymLink() || p_taken.contains(path);
       ++n) {
    // Callers have to test for the empty path; they show it as an error on the row.
    if (n > kMaxOutputNumber)
      return QString();
    path = joinFilePath(folder, base + QLatin1Char('_') + QString::number(n), suffix);
  }
  return path;
}

void ZuPDFFileSizeReducerWidget::updateOutputStatusDisplay(QTreeWidgetItem* p_item,
                                                           int p_status,
                                                           double p_progress) {
  // The role holds the state that other methods test, such as the search for warnings and the
  // removal of finished rows; column 1 only displays it.
  p_item->setData(0, StatusRole, p_status);
  showStatus(p_item, 1, p_status, p_progress);
}

// Every change of state goes through here, so the buttons cannot disagree with m_state. Idle
// offers Process, Running offers Cancel with the progress bar, and Finished offers Reset; the
// status area gives way to the bar only while Running.
void ZuPDFFileSizeReducerWidget::setState(ProcessingState p_state) {
  m_state = p_state;
  const bool idle = p_state == Idle;
  // Locking the list and the settings outside Idle keeps the row numbers stored in the tasks
  // valid, and the options on screen those of the run.
  m_buttonPanel->setEnabled(idle);
  m_settingsPanel->setEnabled(idle);
  m_fileList->setSelectionMode(idle ? QAbstractItemView::ExtendedSelection
                                    : QAbstractItemView::NoSelection);
  m_process->setVisible(idle);
  m_cancel->setVisible(p_state == Running);
  m_reset->setVisible(p_state == Finished);
  m_progress->setVisible(p_state == Running);
  m_statusArea->setVisible(p_state != Running);
  updateFinishInfo();
}

void ZuPDFFileSizeReducerWidget::updateFinishInfo() {
  // One row that ended with warnings is enough to set the flag for the whole run.
  bool warnings = false;
  for (int i = 0; i < m_fileList->topLevelItemCount(); ++i)
    warnings =
        warnings || m_fileList->topLevelItem(i)->data(0, StatusRole).toInt() == DoneWithWarnings;
  showFinishInfo(warnings);
}

void ZuPDFFileSizeReducerWidget::onStartButtonClicked() {
  if (m_state == Running)
    return;
  if (m_fileList->topLevelItemCount() == 0) {
    ZuMessageBox::showMessage(window(), tr("Info"), tr("No files specified. Nothing to do."),
                              ZuMessageBox::Ok, ZuMessageBox::Information);
    return;
  }
  // Tested only when neither box is ticked, because only then does the field hold a folder and not
  // the placeholder. The folder may have been removed since it was stored, hence the check on
  // disk.
  if (!m_inPlace->isChecked() && !m_useInputDir->isChecked() &&
      (m_outputDir->text().isEmpty() || !QFileInfo(m_outputDir->text()).isDir())) {
    ZuMessageBox::showMessage(window(), tr("Warning"), tr("Select a valid output directory first."),
                              ZuMessageBox::Ok, ZuMessageBox::Warning);
    return;
  }
  m_fileList->clearSelection();
  // Locks the list before the loop below hands out row numbers.
  setState(Running);
  m_cancel->setText(tr("Cancel"));
  m_cancel->setEnabled(true);
  m_progress->setValue(0);
  m_queue = new ZuAsyncTaskQueue(1);
  // Kept for the whole run, so onTaskFinished() places results in the mode they were prepared for.
  m_inPlaceRun = m_inPlace->isChecked();
  const ZuPDFFileSizeReducerOptions options = optionsFromUi();
  // Files of the same name that go into one folder each get a name of their own: nothing is
  // written yet when the names are chosen.
  QStringList taken;
  // A row that cannot be prepared is marked as an error and gets no task; the others still run.
  for (int i = 0; i < m_fileList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = m_fileList->topLevelItem(i);
    const QString source = item->data(0, PathRole).toString();
    const QString output = outputPathFor(source, taken);
    taken << output;
    item->setData(0, OutputPathRole, output);
    if (output.isEmpty()) {
      updateOutputStatusDisplay(item, Error);
      item->setToolTip(1, tr("Error, cannot create new output file.(1)"));
      continue;
    }
    const QString password = item->data(0, PasswordRole).toString();
    const bool hasPassword = item->data(0, HasPasswordRole).toBool();
    // qpdf writes into a file of ours beside the output, through its descriptor: the folder
    // may be one that another account writes, where any name may become a link meanwhile.
    // The result takes the output's name only when qpdf succeeded, so a cancelled or failed
    // run leaves no half-written file; in place, it replaces the source only then.
    ZuOutputFile* outputFile = makeOutputFile(i, output);
    if (!outputFile) {
      updateOutputStatusDisplay(item, Error);
      item->setToolTip(1, tr("Error, cannot create new output file.(1)"));
      continue;
    }
    // The object was made under row number i, and onTaskFinished() takes it back by the same
    // number. Until then qpdf knows only this path, not the final name.
    const QString written = outputFile->path();
    // The password is passed by pointer so that "none" and "empty" stay apart. --progress makes
    // qpdf print the progress lines that the task's progress interface reads.
    QStringList arguments = options.toQpdfArguments({QStringLiteral("--progress")}, source,
                                                    hasPassword ? &password : nullptr, written);
    auto* file = new ZuQPDFArgumentFile;
    // Put into the list before write(), so it is deleted at the end of the run even when writing
    // fails. It must live until qpdf has read it, which is why it is not deleted per task.
    m_argumentFiles << file;
    const ZuQPDFResult prepared = file->write(arguments);
    if (!prepared) {
      updateOutputStatusDisplay(item, Error);
      item->setToolTip(1, prepared.message());
      continue;
    }
    // qpdf names the file it writes in its progress lines.
    auto* task = new ZuAsyncTask(m_qpdf, {file->argument()}, i, written);
    task->setProgressInterface(new ZuQPDFAsyncTaskProgressImplementation());
    // qpdf ends with 3 when it wrote the file but had warnings. Such a run counts as a success
    // here, and onTaskFinished() tells the two apart by the exit code.
    task->setSuccessExitCodes({0, 3});
    m_queue->addTask(task);
  }
  // With no task the queue is not started and would not report an end, so the end of the run is
  // called directly. It deletes the empty queue and leads to Finished, where the rows show their
  // errors.
  if (m_queue->taskCount() == 0) {
    onAllTasksFinished(false);
    return;
  }
  // Counts tasks and not rows: with five files of which one could not be prepared, the bar runs to
  // 4.
  m_progress->setMaximum(m_queue->taskCount());
  // The connections are made before start(), so not even the first state change is missed.
  connect(m_queue, &ZuAsyncTaskQueue::sTaskStateChanged, this,
          &ZuPDFFileSizeReducerWidget::onTaskStateChanged);
  connect(m_queue, &ZuAsyncTaskQueue::sTaskProgressMade, this,
          &ZuPDFFileSizeReducerWidget::onTaskProgressMade);
  connect(m_queue, &ZuAsyncTaskQueue::sTaskFinished, this,
          &ZuPDFFileSizeReducerWidget::onTaskFinished);
  connect(m_queue, &ZuAsyncTaskQueue::sAllTasksFinished, this,
          &ZuPDFFileSizeReducerWidget::onAllTasksFinished);
  // Clears what an earlier run left in the status area.
  m_statusPicture->clear();
  m_statusText->clear();
  m_queue->start();
}

// The user data is the row number given to the task at the start. The result is null for a null
// task and for a number outside the list, and the slots that use it test for that.
QTreeWidgetItem* ZuPDFFileSizeReducerWidget::itemOfTask(const ZuAsyncTask* p_task) const {
  return p_task ? m_fileList->topLevelItem(p_task->userData().toInt()) : nullptr;
}

void ZuPDFFileSizeReducerWidget::onTaskStateChanged(const ZuAsyncTask* p_task,
                                                    ZuAsyncTaskState p_state) {
  QTreeWidgetItem* item = itemOfTask(p_task);
  if (!item || p_state != ZuAsyncTaskState::Running)
    return;
  // Shown from the start of qpdf until its first progress line arrives, when onTaskProgressMade()
  // switches to Processing.
  updateOutputStatusDisplay(item, Analyzing);
  item->setToolTip(1, tr("Please wait, this can take a while for large PDF files."));
}

void ZuPDFFileSizeReducerWidget::onTaskProgressMade(const ZuAsyncTask* p_task, double p_progress) {
  if (QTreeWidgetItem* item = itemOfTask(p_task)) {
    updateOutputStatusDisplay(item, Processing, p_progress);
    // Removes the request to wait that was set when the task started.
    item->setToolTip(1, QString());
  }
}

// A task that succeeded is not yet a success for the row: the result must first get its final
// name. Only then are the sizes and the report written; a result that cannot be placed turns the
// row into an error and returns early.
void ZuPDFFileSizeReducerWidget::onTaskFinished(const ZuAsyncTask* p_task,
                                                bool p_success,
                                                QString p_reason,
                                                bool p_stopped) {
  if (m_queue)
    m_progress->setValue(m_queue->finishedTaskCount());
  QTreeWidgetItem* item = itemOfTask(p_task);
  if (!item)
    return;
  QString output = item->data(0, OutputPathRole).toString();
  // The file qpdf wrote, which its messages name; it goes with the row's run unless placed.
  const std::unique_ptr<ZuOutputFile> file = takeOutputFile(p_task->userData().toInt());
  // Read before any commit(), because taskReport() needs the name that qpdf was given as well as
  // the final one.
  const QString written = file ? file->path() : QString();
  if (p_success && file && m_inPlaceRun) {
    // The source is touched only here, after qpdf has succeeded; a failed or cancelled task does
    // not get this far.
    if (!file->commit(ZuOutputFile::Replace)) {
      updateOutputStatusDisplay(item, Error);
      item->setToolTip(1, tr("Error, cannot create new output file.(1)"));
      return;
    }
  } else if (p_success && file) {
    // Another program may make a file of that name meanwhile: the result then takes the next
    // free one, and never the place of a file or a link that is there.
    QStringList taken;
    // Collects the names of the other rows, including those whose results are still to come, so a
    // new name chosen below does not take one of them. The row's own name is left out, as it is
    // tried first.
    for (int i = 0; i < m_fileList->topLevelItemCount(); ++i)
      if (m_fileList->topLevelItem(i) != item)
        taken << m_fileList->topLevelItem(i)->data(0, OutputPathRole).toString();
    QString target = output;
    // Ends when the result is placed, when commit() fails for a reason other than a taken name, or
    // when no name is left. If "a_reduced.pdf" has appeared meanwhile, it joins the taken names
    // and "a_reduced_1.pdf" is tried. Adding each refused name keeps the loop from trying it
    // twice.
    while (!target.isEmpty() && !file->commit(ZuOutputFile::NewName, fileNameOf(target)) &&
           file->nameTaken()) {
      taken << target;
      target = outputPathFor(item->data(0, PathRole).toString(), taken);
    }
    // A file that is still valid after the loop is treated as not placed; an empty target means
    // that the numbers ran out.
    if (target.isEmpty() || file->isValid()) {
      updateOutputStatusDisplay(item, Error);
      item->setToolTip(1, tr("Error, cannot create new output file.(1)"));
      return;
    }
    // From here on the row carries the name really used, which the size, the report and the name
    // search of later rows depend on.
    output = target;
    item->setData(0, OutputPathRole, output);
  } else if (p_success) {
    // Reached when qpdf succeeded but no output file was found under this row, so there is nothing
    // to place.
    updateOutputStatusDisplay(item, Error);
    item->setToolTip(1, tr("Error, cannot create new output file.(1)"));
    return;
  }
  if (p_success) {
    // The other accepted exit code is 3, a file written with warnings.
    updateOutputStatusDisplay(item, p_task->exitCode() == 0 ? Done : DoneWithWarnings);
    // The old size comes from SizeRole, because after an in-place run the source on disk is
    // already the reduced file. The new size is read from disk and so must come after the commit.
    item->setText(2, QStringLiteral("%1 => %2")
                         .arg(formatFileSize(item->data(0, SizeRole).toLongLong()),
                              formatFileSize(QFileInfo(output).size())));
  } else if (p_stopped) {
    // A stopped task gets a plain note instead of the report built below for successes and errors.
    updateOutputStatusDisplay(item, Canceled);
    item->setToolTip(1, tr("Task canceled"));
    return;
  } else {
    updateOutputStatusDisplay(item, Error);
  }
  item->setToolTip(1, taskReport(p_task, p_success, p_reason, written, output));
}

// Ends a run, called by the queue's signal or directly when there was nothing to start. It
// releases what the run used before the Finished state lets the user go on.
void ZuPDFFileSizeReducerWidget::onAllTasksFinished(bool) {
  if (m_queue) {
    // The call may come from the queue's own signal, so the queue must not be deleted on the spot.
    // It is disconnected to keep later signals out, and the null pointer tells the other methods
    // that no run is active.
    m_queue->disconnect(this);
    m_queue->deleteLater();
    m_queue = nullptr;
  }
  qDeleteAll(m_argumentFiles);
  m_argumentFiles.clear();
  // Covers output files that no finished task has taken back, such as that of a row whose argument
  // file could not be written.
  dropOutputFiles();
  // Fills the bar even after a cancelled run, in which fewer tasks may have been counted.
  m_progress->setValue(m_progress->maximum());
  setState(Finished);
}

void ZuPDFFileSizeReducerWidget::onCancelButtonClicked() {
  if (m_state != Running || !m_queue)
    return;
  // Stopping is only requested here. The state stays Running until the queue reports the end, so
  // the button is disabled to prevent a second request; the next start restores its text.
  m_cancel->setText(tr("Canceling..."));
  m_cancel->setEnabled(false);
  m_queue->stop();
}

void ZuPDFFileSizeReducerWidget::onRestartButtonClicked() {
  if (m_state != Finished)
    return;
  const ZuMessageChoiceBox::ChoiceResult choice = ZuMessageChoiceBox::choose(
      window(), tr("Please choose"),
      tr("Please choose what to do with entries in the file list.") + QStringLiteral("\n\n"),
      {tr("Keep all file entries"), tr("Remove only sucessfull file entries"),
       tr("Remove all file entries")},
      1, ZuMessageBox::NoIcon);
  // Leaves the state at Finished, with the rows and their results still on show.
  if (choice.cancelled)
    return;
  // Runs from the last row to the first, so deleting a row does not shift those still to be
  // visited.
  for (int i = m_fileList->topLevelItemCount() - 1; i >= 0; --i) {
    QTreeWidgetItem* item = m_fileList->topLevelItem(i);
    const int status = item->data(0, StatusRole).toInt();
    // Choice 1 keeps rows that failed or were cancelled, ready for another try; choice 0 deletes
    // nothing.
    if (choice.index == 2 || (choice.index == 1 && (status == Done || status == DoneWithWarnings)))
      delete item;
  }
  setState(Idle);
  for (int i = 0; i < m_fileList->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = m_fileList->topLevelItem(i);
    // Clears the results of the last run from the rows that stay. Path and password remain in
    // their roles, so the files can be processed again without being added anew.
    updateOutputStatusDisplay(item, None);
    item->setToolTip(1, QString());
    item->setData(0, OutputPathRole, QString());
    // Read again from disk, since an in-place run has changed the source. It also replaces the
    // "old => new" text with a single size.
    const qint64 size = QFileInfo(item->data(0, PathRole).toString()).size();
    item->setData(0, SizeRole, size);
    item->setText(2, formatFileSize(size));
  }
}
