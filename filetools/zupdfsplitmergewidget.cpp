/*
 * Lets the user collect input PDFs in a list, arrange them under output files in a two-level tree,
 * and run qpdf once for each output that has usable content. The top level of the tree holds the
 * outputs and the second level their linked inputs, each with a page range; item data roles, not
 * the visible text, are what the run reads. Programmatic changes to the tree are made under
 * m_updatingTree, so that the itemChanged slot reacts to the user's edits alone. A run goes from
 * Idle to Running to Finished, and Reset leads back to Idle. While it runs the tree is locked,
 * because tasks find their output by its row.
 */
#include "filetools/zupdfsplitmergewidget.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "qpdf/zupdfpagerange.h"
#include "qpdf/zuqpdfargumentfile.h"
#include "qpdf/zuqpdfasynctaskprogressimplementation.h"
#include "services/zuguiutils.h"
#include "services/zuoutputfile.h"
#include "widgets/kit/zukitutils.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessagechoicebox.h"
#include "widgets/kit/zumessageinputbox.h"

namespace {

// The highest number freeOutputPath tries before it gives up and returns an empty path.
constexpr int kMaxOutputNumber = 999999;

QString withColon(const QString& p_text) {
  return p_text + QLatin1Char(':');
}

// The depth in the tree is the only thing that tells an output from a linked input: outputs have
// no parent item, entries have an output as parent. A null item gives false, so negating the
// result does not prove that there is an entry.
bool isOutput(const QTreeWidgetItem* p_item) {
  return p_item && !p_item->parent();
}

// The two semicolons separate the filters in a Qt file dialog. The PDF part must stay identical to
// pdfFilter, because the dialog preselects a filter by comparing its text.
QString fileFilter() {
  return QStringLiteral("%1 (%2);;%3 (%4)")
      .arg(ZuPDFSplitterMergerWidget::tr("All Files"), QStringLiteral("*.*"),
           ZuPDFSplitterMergerWidget::tr("PDF Files"), QStringLiteral("*.pdf"));
}

QString pdfFilter() {
  return QStringLiteral("%1 (%2)").arg(ZuPDFSplitterMergerWidget::tr("PDF Files"),
                                       QStringLiteral("*.pdf"));
}

// Sets a flag for the duration of a scope.
class FlagScope {
 public:
  // The old value is kept, so nested scopes work: an inner scope puts back true and the outer one
  // still guards the tree until it ends itself. The flag is held by reference and must outlive the
  // scope.
  explicit FlagScope(bool& p_flag) : m_flag(p_flag), m_old(p_flag) { m_flag = true; }
  // Runs on early returns too, so a method can leave from the middle without keeping the tree
  // slots muted.
  ~FlagScope() { m_flag = m_old; }

 private:
  bool& m_flag;
  bool m_old;
};

}  // namespace

// The editable flag of a tree item covers all its columns, so the columns are told apart here.
// Column 0 of an output (its file name) and column 1 of an entry (its page range) get an editor;
// the status of an output and the name of a linked input get none. Returning null is how a
// delegate refuses to edit.
QWidget* OutputTreeWidgetSpecialEditDelegate::createEditor(QWidget* p_parent,
                                                           const QStyleOptionViewItem& p_option,
                                                           const QModelIndex& p_index) const {
  if (!p_index.isValid())
    return nullptr;
  const bool topLevel = !p_index.parent().isValid();
  if ((topLevel && p_index.column() == 1) || (!topLevel && p_index.column() == 0))
    return nullptr;
  return QStyledItemDelegate::createEditor(p_parent, p_option, p_index);
}

void ZuPDFSplitterMergerWidget::execDialog(QWidget* p_caller) {
  execInWindow(p_caller, tr("Split & Merge Tool"),
               [](QWidget* p_window) { return new ZuPDFSplitterMergerWidget(p_window); });
}

ZuPDFSplitterMergerWidget::ZuPDFSplitterMergerWidget(QWidget* p_parent)
    : ZuQPDFToolWidget(tr("Unable to run 'Split & Merge Tool'. Missing dependency. (1)"),
                       p_parent) {
  m_editIcon = QIcon(QStringLiteral(":img/misc/edit.svg"));
  setMinimumSize(800, 600);
  // The widgets must exist before updateButtonStates, which dereferences both lists and their
  // buttons.
  buildUi();
  updateButtonStates();
}

ZuPDFSplitterMergerWidget::~ZuPDFSplitterMergerWidget() {
  // The queue goes before the argument files, since its tasks were given arguments that refer to
  // those files. After a finished run the pointer is null and the list empty, and both lines do
  // nothing.
  delete m_taskQueue;
  qDeleteAll(m_argumentFiles);
}

void ZuPDFSplitterMergerWidget::buildUi() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(5, 5, 5, 5);
  outer->setSpacing(0);

  auto* instructions = new QLabel(
      tr("This tool is suitable for splitting and merging PDF files.\n\nTypical steps when working "
         "with this tool are:\n") +
          tr("    1. Add one or more PDFs as input files to the left list (repository) by clicking "
             "\"Add\" above the list.\n") +
          tr("    2. Create one or more output files in the right list by clicking \"Add\" "
             "above.\n") +
          tr("    3. Assign input files to output files by selecting corresponding and clicking on "
             "the \"orange arrow\".\n") +
          tr("    4. Limit the selection of pages of linked input files as required.\n") +
          tr("    5. Use the \"Scissor\" button to split PDFs into individual or blocks of pages "
             "as quickly as possible.\n") +
          tr("    6. Start the sequencial processing of all output files by clicking on "
             "\"Process\".\n"),
      this);
  QFont small = instructions->font();
  small.setPointSize(9);
  instructions->setFont(small);
  instructions->setWordWrap(true);
  outer->addWidget(instructions);

  auto* more = new QToolButton(this);
  more->setText(tr("more information ..."));
  more->setIcon(QIcon(QStringLiteral(":img/misc/question_mark.svg")));
  more->setIconSize(QSize(24, 24));
  more->setFixedHeight(24);
  more->setAutoRaise(true);
  more->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  more->setStyleSheet(QStringLiteral(".QToolButton {color: #c07035; }"));
  connect(more, &QToolButton::clicked, this, &ZuPDFSplitterMergerWidget::showMoreInformation);
  outer->addWidget(more);
  outer->addSpacing(10);

  auto makeButton = [](QWidget* p_parent, const QString& p_icon, const QString& p_text,
                       const QString& p_help, int p_size, bool p_withText) {
    auto* button = new QToolButton(p_parent);
    button->setText(p_text);
    button->setIcon(QIcon(p_icon));
    button->setIconSize(QSize(p_size, p_size));
    button->setToolButtonStyle(p_withText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    button->setToolTip(p_text);
    button->setWhatsThis(p_help);
    ZuKitUtils::setWidgetToolTip(button);
    return button;
  };

  auto* lists = new QHBoxLayout();
  lists->setSpacing(5);
  outer->addLayout(lists, 1);

  // Left: the input files.
  auto* left = new QVBoxLayout();
  auto* inputHeader = new QHBoxLayout();
  inputHeader->addWidget(new QLabel(withColon(tr("Input PDF files")), this));
  inputHeader->addStretch();
  // The buttons sit in a container of their own so that setLocked can disable the group with one
  // call. Qt keeps a child's own enabled state apart from its parent's, so what updateButtonStates
  // sets on single buttons comes back into effect when the container is enabled again.
  m_inputButtons = new QWidget(this);
  auto* inputButtons = new QHBoxLayout(m_inputButtons);
  inputButtons->setContentsMargins(0, 0, 0, 0);
  m_addInputButton = makeButton(m_inputButtons, QStringLiteral(":img/misc/plus.svg"), tr("Add"),
                                tr("Add one or multiple PDF files to the input list."), 24, true);
  m_removeInputButton =
      makeButton(m_inputButtons, QStringLiteral(":img/misc/delete.svg"), tr("Remove"),
                 tr("Remove one or multiple selected PDF files from the input list. Note: This "
                    "also removes all references in the output list."),
                 24, true);
  inputButtons->addWidget(m_addInputButton);
  inputButtons->addWidget(m_removeInputButton);
  inputHeader->addWidget(m_inputButtons);
  left->addLayout(inputHeader);
  m_inputList = new QListWidget(this);
  m_inputList->setFrameShape(QFrame::NoFrame);
  m_inputList->setIconSize(QSize(16, 16));
  m_inputList->setStyleSheet(QStringLiteral("QListWidget::item{ height:16px; }"));
  m_inputList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  left->addWidget(m_inputList, 1);
  lists->addLayout(left, 1);

  // Middle: In -> Out and the split.
  m_middleButtons = new QWidget(this);
  auto* middle = new QVBoxLayout(m_middleButtons);
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(5);
  middle->addStretch();
  m_refButton =
      makeButton(m_middleButtons, QStringLiteral(":img/misc/in_to_out.svg"), tr("In -> Out"),
                 tr("Add the selected files in the input list as content of the selected output. "
                    "If multiple outputs are selected, the input files are added to each one."),
                 32, false);
  m_splitButton =
      makeButton(m_middleButtons, QStringLiteral(":img/misc/split.svg"), tr("Split pages"),
                 tr("Split each input into single or groups of pages. Output filenames are "
                    "generated automatically."),
                 32, false);
  middle->addWidget(m_refButton);
  middle->addWidget(m_splitButton);
  middle->addStretch();
  lists->addWidget(m_middleButtons);

  // Right: the output files.
  auto* right = new QVBoxLayout();
  auto* outputHeader = new QHBoxLayout();
  outputHeader->addWidget(new QLabel(withColon(tr("Output PDF files")), this));
  outputHeader->addStretch();
  m_outputButtons = new QWidget(this);
  auto* outputButtons = new QHBoxLayout(m_outputButtons);
  outputButtons->setContentsMargins(0, 0, 0, 0);
  m_addOutputButton =
      makeButton(m_outputButtons, QStringLiteral(":img/misc/plus.svg"), tr("Add"),
                 tr("Add a new output file to the list. This file must NOT exist."), 24, true);
  m_removeOutputButton =
      makeButton(m_outputButtons, QStringLiteral(":img/misc/delete.svg"), tr("Remove"),
                 tr("Remove one or multiple selected PDF files from the output list."), 24, true);
  m_changeDirectoryButton =
      makeButton(m_outputButtons, QStringLiteral(":img/misc/change_directory.svg"),
                 tr("Change output directory"),
                 tr("Change the directory of a single selected output file."), 24, false);
  m_unfoldAllButton = makeButton(m_outputButtons, QStringLiteral(":img/misc/unfold_all.svg"),
                                 tr("Unfold all"), tr("Expand all output files."), 24, false);
  m_foldAllButton = makeButton(m_outputButtons, QStringLiteral(":img/misc/fold_all.svg"),
                               tr("Fold all"), tr("Collapses all output files."), 24, false);
  for (QToolButton* button : {m_addOutputButton, m_removeOutputButton, m_changeDirectoryButton,
                              m_unfoldAllButton, m_foldAllButton})
    outputButtons->addWidget(button);
  outputHeader->addWidget(m_outputButtons);
  right->addLayout(outputHeader);
  m_outputTree = new QTreeWidget(this);
  m_outputTree->setFrameShape(QFrame::NoFrame);
  m_outputTree->setStyleSheet(QStringLiteral("QTreeWidget::item{ height:16px; }"));
  m_outputTree->setIconSize(QSize(16, 16));
  m_outputTree->setHeaderHidden(true);
  m_outputTree->setColumnCount(2);
  m_outputTree->header()->setStretchLastSection(false);
  // The name column takes the spare width; the status and page range column does not stretch.
  m_outputTree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  // The tree does not take ownership of a delegate, so the tree is passed as its parent and
  // deletes it.
  m_outputTree->setItemDelegate(new OutputTreeWidgetSpecialEditDelegate(m_outputTree));
  // Without mouse tracking Qt emits itemEntered only while a mouse button is held, and the pencil
  // icon would not follow the pointer.
  m_outputTree->setMouseTracking(true);
  // This policy makes the tree emit customContextMenuRequested, on which
  // onOutputTreeWidgetRightClicked depends.
  m_outputTree->setContextMenuPolicy(Qt::CustomContextMenu);
  // Outputs take entries; the top level takes none, so an entry can't become an output.
  m_outputTree->invisibleRootItem()->setFlags(m_outputTree->invisibleRootItem()->flags() &
                                              ~Qt::ItemIsDropEnabled);
  right->addWidget(m_outputTree, 1);
  lists->addLayout(right, 1);
  // Sets the selection mode, drag and drop and edit triggers of the idle state, so they are
  // defined in one place. It touches both lists and all three button containers and can't be
  // called before they are built.
  setLocked(false);

  // The status row.
  auto* buttons = new QHBoxLayout();
  outer->addLayout(buttons);
  addStatusAndProgress(buttons);
  auto makePush = [this, buttons](const QString& p_icon, const QString& p_text,
                                  const QString& p_help) {
    auto* button = new QPushButton(QIcon(p_icon), p_text, this);
    button->setIconSize(QSize(24, 24));
    button->setToolTip(p_text);
    button->setWhatsThis(p_help);
    ZuKitUtils::setWidgetToolTip(button);
    buttons->addWidget(button);
    return button;
  };
  m_process = makePush(QStringLiteral(":img/misc/execute.svg"), tr("Process"),
                       tr("Start the sequencial processing of files."));
  m_reset = makePush(QStringLiteral(":img/misc/revert.svg"), tr("Reset"),
                     tr("Reset the processing to run it again or start from scratch."));
  m_cancel =
      makePush(QStringLiteral(":img/misc/close.svg"), tr("Cancel"), tr("Cancel the processing."));
  // Process, Cancel and Reset take turns: Process shows while idle, Cancel during a run and Reset
  // after it. The start, finish and restart slots switch them together with m_state.
  m_reset->hide();
  m_cancel->hide();

  connect(m_addInputButton, &QToolButton::clicked, this,
          &ZuPDFSplitterMergerWidget::onAddInputFilesButtonClicked);
  connect(m_removeInputButton, &QToolButton::clicked, this,
          &ZuPDFSplitterMergerWidget::onRemoveSelectedInputFilesButtonClicked);
  connect(m_refButton, &QToolButton::clicked, this,
          &ZuPDFSplitterMergerWidget::onRefInputFilesToOutputButtonClicked);
  connect(m_splitButton, &QToolButton::clicked, this,
          &ZuPDFSplitterMergerWidget::onSplitInputFilesIntoGroupsOfPagesButtonClicked);
  connect(m_addOutputButton, &QToolButton::clicked, this,
          &ZuPDFSplitterMergerWidget::onAddOutputFileButtonClicked);
  connect(m_removeOutputButton, &QToolButton::clicked, this,
          &ZuPDFSplitterMergerWidget::onRemoveSelectedOutputFilesButtonClicked);
  connect(m_changeDirectoryButton, &QToolButton::clicked, this,
          &ZuPDFSplitterMergerWidget::onChangeOutputFileDirectoryButtonClicked);
  connect(m_unfoldAllButton, &QToolButton::clicked, this,
          &ZuPDFSplitterMergerWidget::onUnfoldAllOutputFilesButtonClicked);
  connect(m_foldAllButton, &QToolButton::clicked, this,
          &ZuPDFSplitterMergerWidget::onFoldAllOutputFilesButtonClicked);
  connect(m_process, &QPushButton::clicked, this, &ZuPDFSplitterMergerWidget::onStartButtonClicked);
  connect(m_cancel, &QPushButton::clicked, this, &ZuPDFSplitterMergerWidget::onCancelButtonClicked);
  connect(m_reset, &QPushButton::clicked, this, &ZuPDFSplitterMergerWidget::onRestartButtonClicked);
  connect(m_inputList, &QListWidget::itemSelectionChanged, this,
          &ZuPDFSplitterMergerWidget::onInputListWidgetItemSelectionChanged);
  connect(m_outputTree, &QTreeWidget::itemSelectionChanged, this,
          &ZuPDFSplitterMergerWidget::onOutputTreeWidgetItemSelectionChanged);
  connect(m_outputTree, &QTreeWidget::itemChanged, this,
          &ZuPDFSplitterMergerWidget::onOutputTreeWidgetItemChanged);
  connect(m_outputTree, &QTreeWidget::itemEntered, this,
          &ZuPDFSplitterMergerWidget::onOutputTreeWidgetItemEntered);
  connect(m_outputTree, &QTreeWidget::customContextMenuRequested, this,
          &ZuPDFSplitterMergerWidget::onOutputTreeWidgetRightClicked);
}

// The two middle buttons depend on the inputs alone: with no output selected, "In -> Out" creates
// one itself, and the split always makes new ones. Changing the directory needs exactly one
// selected item, and that item must be an output, not a linked input.
void ZuPDFSplitterMergerWidget::updateButtonStates() {
  const bool inputs = !m_inputList->selectedItems().isEmpty();
  m_removeInputButton->setEnabled(inputs);
  m_refButton->setEnabled(inputs);
  m_splitButton->setEnabled(inputs);
  const QList<QTreeWidgetItem*> selected = m_outputTree->selectedItems();
  m_removeOutputButton->setEnabled(!selected.isEmpty());
  m_changeDirectoryButton->setEnabled(selected.size() == 1 && isOutput(selected.first()));
}

void ZuPDFSplitterMergerWidget::onInputListWidgetItemSelectionChanged() {
  updateButtonStates();
}

void ZuPDFSplitterMergerWidget::onOutputTreeWidgetItemSelectionChanged() {
  updateButtonStates();
}

void ZuPDFSplitterMergerWidget::onFoldAllOutputFilesButtonClicked() {
  m_outputTree->collapseAll();
}

void ZuPDFSplitterMergerWidget::onUnfoldAllOutputFilesButtonClicked() {
  m_outputTree->expandAll();
}

// The tooltip is HTML, so the path is escaped; otherwise a file name with "<" or "&" in it would
// be read as markup.
QString ZuPDFSplitterMergerWidget::outputFileToolTip(const QString& p_path) {
  return QStringLiteral("<strong>") + tr("Output file") + QStringLiteral("</strong><br/><br/>") +
         p_path.toHtmlEscaped() + QStringLiteral("<br/><br/>") +
         tr("(Double click to edit filename.)") + QStringLiteral("<br/>") +
         tr("(Right click to change directory.)");
}

QString ZuPDFSplitterMergerWidget::linkedInputFileToolTip(const QString& p_path) {
  return QStringLiteral("<strong>") + tr("Linked input file") +
         QStringLiteral("</strong><br/><br/>") + p_path.toHtmlEscaped();
}

QString ZuPDFSplitterMergerWidget::pageRangeToolTip() {
  return ZuPDFPageRangeHelp::toolTipText() + QStringLiteral("<br/><br/>") +
         tr("(Double click to edit.)") + QStringLiteral("<br/>") +
         tr("(Right click for more information ...)");
}

void ZuPDFSplitterMergerWidget::showMoreInformation() {
  const QString text =
      tr("This tool is suitable for splitting and merging PDF files.") +
      QStringLiteral("\n\n1)\n") +
      tr("On the left side you can first add all PDF files you want to work with. Click \"Add\" "
         "above the left list to add one or more input files. ") +
      tr("The left list initially serves only as a repository for the files you want to process. "
         "However, it does not yet define what tasks you will perform with them.") +
      QStringLiteral("\n\n2)\n") +
      tr("For this purpose, use the right list with the output files. For example, add a new "
         "output file by clicking on \"Add\" above the right list. ") +
      tr("In the process, you have the option to select the directory and file name of the entry. "
         "The file must not exist yet and will be created later during processing. ") +
      tr("You can change the file name of the output file later by double-clicking on the name of "
         "the entry in the right list, next to which a small pencil icon is displayed when you "
         "move the mouse over it. ") +
      tr("By right-clicking the output file entry or using the corresponding button above the "
         "right list, you can also change the directory of this file afterwards.") +
      QStringLiteral("\n\n3)\n") +
      tr("After adding an output file, you can assign one or more input files to it as content. ") +
      tr("To do this, select the input files on the left, the output file on the right and then "
         "click on the \"orange arrow\" between the two lists. ") +
      tr("The input files will be subordinated to the output file and will form the content of the "
         "output file in order after processing. ") +
      tr("The subordinate input files are hence merged into the output file. You can also add an "
         "input file to an output file more than once, in which case the input file will be "
         "appended to the output file just as often. ") +
      tr("The order of the input files linked to an output file can be rearranged later using "
         "drag'n drop.") +
      QStringLiteral("\n\n4)\n") +
      tr("It is also possible to select only certain pages of the input files for processing. ") +
      tr("Behind each entry of a linked input file in the right list is an indication of those "
         "pages which are to be selected. ") +
      tr("The initial page selection is always \"1-e\" and means: \"all pages\" or \"from page 1 "
         "to the end of the file\". ") +
      tr("You can double-click this indication to specify your own selection of pages. Some "
         "examples: \"1\" (page 1 only), \"1,3,6\" (pages 1,3 and 6), \"3-10\" (pages 3 to 10), "
         "etc. ") +
      tr("For a complete listing of all page selection options, right-click on the \"1-e\" "
         "indication or similar.") +
      QStringLiteral("\n\n5)\n") +
      tr("If you want to split a PDF into single or blocks of pages, it can be very tedious to "
         "define an output file for each page/block, assign the input file and define the "
         "respective page selection. ") +
      tr("To make this easier, use the button with the \"scissors\", directly under the \"orange "
         "arrow\", which performs exactly this task for you. ") +
      tr("To do this, select the input file on the left, click on the \"scissors\" and the tool "
         "will automatically create all the required entries in the list on the right.") +
      QStringLiteral("\n\n6)\n") +
      tr("If you are satisfied with your settings, you can start the processing by clicking the "
         "\"Process\" button. ") +
      tr("All output files will be processed one after the another. In the right list you can "
         "observe the status of each output file, which is displayed directly next to the name of "
         "the entry. ") +
      tr("After all tasks have been completed, the message \"All processing finished\" appears "
         "below the two lists. ") +
      tr("You can check for each file whether the processing was successful and then click on "
         "\"Reset\" to perform individual tasks again or to start completely from scratch.");
  // The text is passed as plain text, so its line breaks make the layout and no HTML is
  // interpreted.
  ZuMessageBox::showMessage(window(), tr("More information"), text, ZuMessageBox::Ok,
                            ZuMessageBox::NoIcon, QSize(600, 500), true, Qt::PlainText, 9);
}

void ZuPDFSplitterMergerWidget::showError(const QString& p_text) {
  ZuMessageBox::showMessage(window(), tr("Error"), p_text, ZuMessageBox::Ok, ZuMessageBox::Error,
                            QSize(300, 0));
}

// ---- Input files ----

void ZuPDFSplitterMergerWidget::onAddInputFilesButtonClicked() {
  // Preselects the PDF filter although "All Files" comes first in the list.
  QString selected = pdfFilter();
  const QStringList paths = QFileDialog::getOpenFileNames(window(), tr("Choose input PDF(s)"),
                                                          QString(), fileFilter(), &selected);
  if (!paths.isEmpty())
    addInputFiles(paths);
}

void ZuPDFSplitterMergerWidget::addInputFiles(const QStringList& p_chosen) {
  if (m_state != Idle)
    return;
  // Works on a copy from which known paths are removed. Paths are compared without regard to case
  // here and in the output checks, so two paths that differ only in case count as one file.
  QStringList paths = p_chosen;
  bool skipped = false;
  // Goes from the end to the start so that removeAt doesn't shift the indexes still to be visited.
  // A path is looked up in the list first, then among the paths chosen before it, so the first of
  // several copies stays. With "a.pdf", "b.pdf", "A.pdf" and an empty list, index 2 matches index
  // 0 and is removed, and the other two are added.
  for (int i = paths.size() - 1; i >= 0; --i) {
    bool known = false;
    for (int row = 0; row < m_inputList->count() && !known; ++row)
      known = m_inputList->item(row)->data(PathRole).toString().compare(paths.at(i),
                                                                        Qt::CaseInsensitive) == 0;
    // The same file chosen twice goes in once.
    for (int j = 0; j < i && !known; ++j)
      known = paths.at(j).compare(paths.at(i), Qt::CaseInsensitive) == 0;
    if (known) {
      paths.removeAt(i);
      skipped = true;
    }
  }
  if (paths.isEmpty()) {
    ZuMessageBox::showMessage(
        window(), tr("Info"),
        tr("All choosen input files already exist in the list and were skipped."), ZuMessageBox::Ok,
        ZuMessageBox::Information, QSize(300, 0));
    return;
  }
  // The password check runs over the remaining paths first, and its results go into verifyFiles.
  // Only what verifyFiles returns becomes a list item; the paths collected in unverified are
  // reported at the end.
  const QList<InputFileCheckResult> checks = checkPasswordProtection(paths);
  QStringList unverified;
  for (const VerifiedFile& file : verifyFiles(checks, tr("Verify input files ..."), &unverified)) {
    const QString name = fileNameOf(file.check.path);
    auto* item =
        new QListWidgetItem(name + QStringLiteral("  [") +
                            QStringLiteral("%1 Page(s)").arg(file.pageCount) + QStringLiteral("]"));
    item->setToolTip(QStringLiteral("<strong>") + tr("Input file") +
                     QStringLiteral("</strong><br/><br/>") + file.check.path.toHtmlEscaped());
    item->setData(PathRole, file.check.path);
    // The visible text also carries the page count, so the bare name is kept in a role of its own
    // for the entries made from this item later.
    item->setData(FileNameRole, name);
    item->setData(PageCountRole, file.pageCount);
    item->setData(HasPasswordRole, file.check.hasPassword);
    // A password is stored just for files marked as protected. It travels with the item into each
    // linked entry and from there into the arguments for qpdf.
    item->setData(PasswordRole, file.check.hasPassword ? file.check.password : QString());
    m_inputList->addItem(item);
  }
  reportAddedFiles(skipped, unverified,
                   tr("Some choosen input files already exist in the list and were skipped."),
                   tr("The following files could not be opened and verified and were not added to "
                      "the input list:"));
}

// Removes the selected inputs and every entry in the output tree that refers to them. Entries hold
// no pointer to their input; the path is the link between the two, so it is what gets compared.
void ZuPDFSplitterMergerWidget::onRemoveSelectedInputFilesButtonClicked() {
  const QList<QListWidgetItem*> selected = m_inputList->selectedItems();
  {
    FlagScope scope(m_updatingTree);
    for (int i = 0; i < m_outputTree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* output = m_outputTree->topLevelItem(i);
      // Counts down because deleting a child moves the later ones up.
      for (int c = output->childCount() - 1; c >= 0; --c) {
        const QString path = output->child(c)->data(0, PathRole).toString();
        for (QListWidgetItem* input : selected) {
          if (input->data(PathRole).toString().compare(path, Qt::CaseInsensitive) == 0) {
            deleteTreeItem(output->child(c));
            // The entry is gone after the deletion, and child(c) now names another one or none, so
            // the search must stop here.
            break;
          }
        }
      }
    }
  }
  // The inputs are deleted last because the loop above still reads their paths. Deleting a
  // QListWidgetItem also takes it out of its list.
  qDeleteAll(selected);
  updateButtonStates();
}

// ---- Output files ----

bool ZuPDFSplitterMergerWidget::isValidOutputFileName(const QString& p_name) {
  // Both names consist of allowed characters and would pass the loop below, but they name
  // directories.
  if (p_name == QStringLiteral(".") || p_name == QStringLiteral(".."))
    return false;
  // Letters and digits of any script, "_" and "." pass; "report_2.pdf" is accepted and "a b.pdf"
  // is not. Path separators fail as well, so an edited name can't move the output to another
  // folder. An empty name passes the loop, which is why onOutputFileNameEdited tests for it
  // beforehand.
  for (const QChar c : p_name) {
    if (!(c.isLetter() || c.isDigit() || c == QLatin1Char('_') || c == QLatin1Char('.')))
      return false;
  }
  return true;
}

// p_skip is the output whose path is being changed. Without it, an output would collide with
// itself, for example when only the case of its name changes. With null, all outputs are compared.
bool ZuPDFSplitterMergerWidget::isOutputPathInList(const QString& p_path,
                                                   const QTreeWidgetItem* p_skip) const {
  for (int i = 0; i < m_outputTree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* output = m_outputTree->topLevelItem(i);
    if (output != p_skip &&
        output->data(0, PathRole).toString().compare(p_path, Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

// Adds an output without checking the path. addOutputFile makes its checks before calling this,
// and the generated paths come from freeOutputPath, which returns only paths that are neither in
// the list nor on disk.
QTreeWidgetItem* ZuPDFSplitterMergerWidget::createOutputItem(const QString& p_path) {
  FlagScope scope(m_updatingTree);
  const QString name = fileNameOf(p_path);
  auto* item = new QTreeWidgetItem();
  item->setText(0, name);
  item->setToolTip(0, outputFileToolTip(p_path));
  item->setData(0, PathRole, p_path);
  // Keeps the last accepted name, so that a refused edit can be undone after the visible text has
  // already changed.
  item->setData(0, FileNameRole, name);
  item->setData(0, StatusRole, int(None));
  // An output can't be dragged, which would otherwise let it land inside another output. It keeps
  // the default drop flag, so entries can be moved into it.
  item->setFlags((item->flags() & ~Qt::ItemIsDragEnabled) | Qt::ItemIsEditable);
  m_outputTree->addTopLevelItem(item);
  return item;
}

// Links an input to an output by copying everything the run needs into the entry. Later steps
// therefore don't need the list item. The same input may be added to one output several times,
// each time with a page range of its own.
void ZuPDFSplitterMergerWidget::addContentEntry(QTreeWidgetItem* p_output,
                                                const QString& p_path,
                                                const QString& p_name,
                                                int p_pageCount,
                                                bool p_hasPassword,
                                                const QString& p_password,
                                                const QString& p_range) {
  FlagScope scope(m_updatingTree);
  auto* entry = new QTreeWidgetItem(QStringList{p_name, p_range});
  entry->setToolTip(0, linkedInputFileToolTip(p_path));
  entry->setToolTip(1, pageRangeToolTip());
  entry->setData(0, PathRole, p_path);
  entry->setData(0, FileNameRole, p_name);
  entry->setData(0, PageCountRole, p_pageCount);
  entry->setData(0, HasPasswordRole, p_hasPassword);
  entry->setData(0, PasswordRole, p_password);
  // The last accepted range, stored in column 0 with the other data although it is displayed in
  // column 1. The run reads this role and not the text.
  entry->setData(0, PageRangeRole, p_range);
  // Entries can be dragged but accept no drops, so the tree never gets a third level, which
  // isOutput and the loops over children rely on.
  entry->setFlags((entry->flags() & ~Qt::ItemIsDropEnabled) | Qt::ItemIsEditable |
                  Qt::ItemNeverHasChildren);
  p_output->addChild(entry);
  p_output->setExpanded(true);
}

void ZuPDFSplitterMergerWidget::deleteTreeItem(QTreeWidgetItem* p_item) {
  // The hover pointer may refer to the item or to one of its children, which are deleted with it.
  // It is cleared first, because the next onOutputTreeWidgetItemEntered would otherwise call
  // setIcon on a deleted item. Items of the output tree should be deleted through this method for
  // that reason.
  if (m_hoverItem && (m_hoverItem == p_item || m_hoverItem->parent() == p_item))
    m_hoverItem = nullptr, m_hoverColumn = -1;
  delete p_item;
}

void ZuPDFSplitterMergerWidget::onAddOutputFileButtonClicked() {
  QString selected = pdfFilter();
  // The dialog asks no overwrite question, since addOutputFile refuses an existing file in any
  // case.
  const QString path =
      QFileDialog::getSaveFileName(window(), tr("Choose output PDF"), QString(), fileFilter(),
                                   &selected, QFileDialog::DontConfirmOverwrite);
  if (!path.isEmpty())
    addOutputFile(path);
}

// Returns true only when an output was added. A call outside the idle state or with an empty path
// fails silently; the other refusals show an error box.
bool ZuPDFSplitterMergerWidget::addOutputFile(const QString& p_path) {
  if (m_state != Idle || p_path.isEmpty())
    return false;
  if (QFileInfo::exists(p_path)) {
    showError(tr("The choosen output file already exist."));
    return false;
  }
  if (isOutputPathInList(p_path, nullptr)) {
    showError(tr("The choosen output file already exist in the list."));
    return false;
  }
  if (!isValidOutputFileName(fileNameOf(p_path))) {
    showError(tr("The choosen output filename is invalid."));
    return false;
  }
  createOutputItem(p_path);
  return true;
}

void ZuPDFSplitterMergerWidget::removeSelectedOutputs() {
  FlagScope scope(m_updatingTree);
  // Entries are deleted in the first pass and outputs only afterwards. Deleting an output deletes
  // its children too, and if one of those were also selected, the list being walked would still
  // hold a pointer to it.
  QList<QTreeWidgetItem*> outputs;
  for (QTreeWidgetItem* item : m_outputTree->selectedItems()) {
    if (isOutput(item))
      outputs << item;
    else
      deleteTreeItem(item);
  }
  for (QTreeWidgetItem* output : outputs)
    deleteTreeItem(output);
  updateButtonStates();
}

void ZuPDFSplitterMergerWidget::onRemoveSelectedOutputFilesButtonClicked() {
  removeSelectedOutputs();
}

void ZuPDFSplitterMergerWidget::onChangeOutputFileDirectoryButtonClicked() {
  const QList<QTreeWidgetItem*> selected = m_outputTree->selectedItems();
  if (selected.size() == 1 && isOutput(selected.first()))
    changeOutputDirectory(selected.first());
}

// Moves an output to another folder under its old file name. No file is touched, only the planned
// path. The new path has to pass the same two collision checks as a new output, and every failure
// leaves the item as it was.
void ZuPDFSplitterMergerWidget::changeOutputDirectory(QTreeWidgetItem* p_output) {
  QString folder, base, suffix;
  ZuGuiUtils::splitFilePath(p_output->data(0, PathRole).toString(), &folder, &base, &suffix);
  QFileDialog dialog(window(), tr("Choose output directory"), folder);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (dialog.exec() != QDialog::Accepted)
    return;
  const QStringList chosen = dialog.selectedFiles();
  const QString directory = chosen.isEmpty() ? QString() : chosen.first();
  const QString failed = tr("Failed to set a new output directory.") + QStringLiteral("\n\n");
  if (directory.isEmpty()) {
    showError(failed + tr("The new output directory is invalid."));
    return;
  }
  const QString path = joinFilePath(directory, base, suffix);
  if (QFileInfo::exists(path)) {
    showError(failed + tr("With the new output directory the choosen output file already exist."));
    return;
  }
  // The output itself is skipped, so choosing its present folder again is accepted and changes
  // nothing.
  if (isOutputPathInList(path, p_output)) {
    showError(
        failed +
        tr("With the new output directory the choosen output file already exist in the list."));
    return;
  }
  // The name stays the same, so only the path and the tooltip built from it need an update.
  FlagScope scope(m_updatingTree);
  p_output->setToolTip(0, outputFileToolTip(path));
  p_output->setData(0, PathRole, path);
}

// Runs after the editor has written the new text into the item. The old name and path therefore
// come from the roles, which still hold the accepted values, and they are replaced only when all
// the checks pass.
void ZuPDFSplitterMergerWidget::onOutputFileNameEdited(QTreeWidgetItem* p_output) {
  const QString oldPath = p_output->data(0, PathRole).toString();
  const QString oldName = p_output->data(0, FileNameRole).toString();
  const QString newName = p_output->text(0);
  QString error;
  QString newPath;
  if (newName.isEmpty()) {
    error = tr("The choosen output filename is invalid.");
  } else {
    QString folder, base, suffix;
    ZuGuiUtils::splitFilePath(oldPath, &folder, &base, &suffix);
    // The new name brings its own extension, so no suffix is passed. The joined path is then split
    // again to find out whether there is one: "report" leaves the suffix empty and is refused,
    // while "report.pdf" goes on to the next checks.
    newPath = joinFilePath(folder, newName, QString());
    ZuGuiUtils::splitFilePath(newPath, &folder, &base, &suffix);
    if (suffix.isEmpty())
      error = tr("The choosen output filename is invalid.");
    else if (QFileInfo::exists(newPath))
      error = tr("The choosen output file already exist.");
    else if (isOutputPathInList(newPath, p_output))
      error = tr("The choosen output file already exist in the list.");
    else if (!isValidOutputFileName(newName))
      error = tr("The choosen output filename is invalid.");
  }
  if (!error.isEmpty()) {
    showError(error);
    // Putting the old name back changes the item again; without the guard, that would come back to
    // this method as another edit.
    FlagScope scope(m_updatingTree);
    p_output->setText(0, oldName);
    return;
  }
  FlagScope scope(m_updatingTree);
  p_output->setToolTip(0, outputFileToolTip(newPath));
  p_output->setData(0, PathRole, newPath);
  p_output->setData(0, FileNameRole, newName);
}

void ZuPDFSplitterMergerWidget::onPageRangeEdited(QTreeWidgetItem* p_entry) {
  QVector<ZuPDFPageRange> ranges;
  const QString text = p_entry->text(1);
  // Only the text is checked here, without the page count of the file. onStartButtonClicked parses
  // the stored range again with the count, and that is where an entry that selects no existing
  // page is left out.
  if (ZuPDFPageRange::parseList(text, ranges)) {
    FlagScope scope(m_updatingTree);
    p_entry->setData(0, PageRangeRole, text);
    return;
  }
  showError(tr("The entered page range for the output file is invalid."));
  FlagScope scope(m_updatingTree);
  // The last accepted range goes back into the visible text, so the text and the role agree again.
  p_entry->setText(1, p_entry->data(0, PageRangeRole).toString());
}

void ZuPDFSplitterMergerWidget::onOutputTreeWidgetItemChanged(QTreeWidgetItem* p_item,
                                                              int p_column) {
  // Qt emits itemChanged for every kind of item data, including icons, tooltips and custom roles,
  // and does not say which one changed. The flag is what separates the tool's own updates from an
  // edit in the tree, so code that changes items has to set it.
  if (m_updatingTree || !p_item)
    return;
  if (!isOutput(p_item) && p_column == 1)
    onPageRangeEdited(p_item);
  else if (isOutput(p_item) && p_column == 0)
    onOutputFileNameEdited(p_item);
}

// On a page range the click shows help, which works in any state because the tree itself stays
// enabled during a run. On an output name it opens the directory choice, and that is limited to
// the idle state since the run has already taken its paths.
void ZuPDFSplitterMergerWidget::onOutputTreeWidgetRightClicked(QPoint p_pos) {
  QTreeWidgetItem* item = m_outputTree->itemAt(p_pos);
  if (!item)
    return;
  const int column = m_outputTree->columnAt(p_pos.x());
  if (!isOutput(item) && column == 1) {
    ZuMessageBox::showMessage(window(), tr("Help on page range selection"),
                              ZuPDFPageRangeHelp::helpText(), ZuMessageBox::Ok,
                              ZuMessageBox::NoIcon, QSize(300, 0));
  } else if (isOutput(item) && column == 0 && m_state == Idle) {
    changeOutputDirectory(item);
  }
}

void ZuPDFSplitterMergerWidget::onOutputTreeWidgetItemEntered(QTreeWidgetItem* p_item,
                                                              int p_column) {
  // Setting an icon emits itemChanged too; for an output it would otherwise be handled as a new
  // file name.
  FlagScope scope(m_updatingTree);
  // The old pencil is removed before any of the returns below, so at most one cell shows it.
  // Called with a null item, as setLocked does, the method just clears it.
  if (m_hoverItem && m_hoverColumn >= 0)
    m_hoverItem->setIcon(m_hoverColumn, QIcon());
  m_hoverItem = nullptr;
  m_hoverColumn = -1;
  if (!p_item || m_state != Idle)
    return;
  // The same two cells for which the delegate creates an editor; the two conditions have to change
  // together.
  const bool editable = (isOutput(p_item) && p_column == 0) || (!isOutput(p_item) && p_column == 1);
  if (!editable)
    return;
  p_item->setIcon(p_column, m_editIcon);
  m_hoverItem = p_item;
  m_hoverColumn = p_column;
}

// Tries p_first and then the names p_numbered gives for 1, 2, 3 and so on. If "merged.pdf" and
// "merged_1.pdf" are taken, the result is "merged_2.pdf" in the same folder. An empty result means
// that every number up to the limit is taken, and callers must check for it.
QString ZuPDFSplitterMergerWidget::freeOutputPath(
    const QString& p_folder,
    const QString& p_first,
    const std::function<QString(int)>& p_numbered) const {
  // Both places are checked because a planned output is in the list but not yet on disk.
  auto taken = [this](const QString& p_path) {
    return isOutputPathInList(p_path, nullptr) || QFileInfo::exists(p_path);
  };
  QString path = joinFilePath(p_folder, p_first, QString());
  if (!taken(path))
    return path;
  for (int k = 1; k <= kMaxOutputNumber; ++k) {
    path = joinFilePath(p_folder, p_numbered(k), QString());
    if (!taken(path))
      return path;
  }
  return QString();
}

void ZuPDFSplitterMergerWidget::onRefInputFilesToOutputButtonClicked() {
  QList<QListWidgetItem*> inputs;
  // Walks the rows instead of using selectedItems, whose order Qt doesn't promise. The order of
  // the entries decides the order of the pages in the merged file, and this way it follows the
  // list.
  for (int row = 0; row < m_inputList->count(); ++row)
    if (m_inputList->item(row)->isSelected())
      inputs << m_inputList->item(row);
  if (inputs.isEmpty() || m_state != Idle)
    return;
  // With nothing selected on the right, a new output is made in the folder of the first selected
  // input.
  if (m_outputTree->selectedItems().isEmpty()) {
    QString folder, base, suffix;
    ZuGuiUtils::splitFilePath(inputs.first()->data(PathRole).toString(), &folder, &base, &suffix);
    const QString path = freeOutputPath(
        folder, QStringLiteral("%1.pdf").arg(QStringLiteral("merged")),
        [](int p_k) { return QStringLiteral("%1_%2.pdf").arg(QStringLiteral("merged")).arg(p_k); });
    if (path.isEmpty())
      return;
    // Selecting the new output is what makes the search for targets below find it.
    createOutputItem(path)->setSelected(true);
  }
  QList<QTreeWidgetItem*> targets;
  // An output is a target when it or one of its entries is selected. Going by output and not by
  // selected item puts each one in the list once, even if several of its entries are selected.
  for (int i = 0; i < m_outputTree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* output = m_outputTree->topLevelItem(i);
    bool target = output->isSelected();
    for (int c = 0; c < output->childCount() && !target; ++c)
      target = output->child(c)->isSelected();
    if (target)
      targets << output;
  }
  for (QTreeWidgetItem* output : targets) {
    // Every target gets all the inputs: two inputs and three targets make six entries, each
    // starting with the range "1-e" for all pages.
    for (QListWidgetItem* input : inputs) {
      addContentEntry(output, input->data(PathRole).toString(),
                      input->data(FileNameRole).toString(), input->data(PageCountRole).toInt(),
                      input->data(HasPasswordRole).toBool(), input->data(PasswordRole).toString(),
                      QStringLiteral("1-e"));
    }
  }
}

void ZuPDFSplitterMergerWidget::onSplitInputFilesIntoGroupsOfPagesButtonClicked() {
  QList<QListWidgetItem*> inputs;
  for (int row = 0; row < m_inputList->count(); ++row)
    if (m_inputList->item(row)->isSelected())
      inputs << m_inputList->item(row);
  if (inputs.isEmpty() || m_state != Idle)
    return;
  int group = 0;
  // Asks until the answer is a whole number of at least 1 or the user cancels. toInt reports
  // failure for text that is no number and for values beyond the range of int, so both lead to the
  // error and a new question.
  while (true) {
    const ZuMessageInputBox::InputResult answer = ZuMessageInputBox::getText(
        window(), tr("Group size?"),
        tr("Input the number of pages in a group. Enter 1 to split into single pages."),
        QStringLiteral("1"), ZuMessageBox::NoIcon, false, 1);
    if (answer.cancelled)
      return;
    bool ok = false;
    group = answer.text.toInt(&ok, 10);
    if (ok && group >= 1)
      break;
    showError(tr("Invalid group size entered. Please enter a positive integer, greater equals 1."));
  }
  for (QListWidgetItem* input : inputs) {
    const int pages = input->data(PageCountRole).toInt();
    // An input without a known page count can't be divided and is passed over; the others are
    // still split.
    if (pages <= 0)
      continue;
    const QString source = input->data(PathRole).toString();
    QString folder, base, suffix;
    ZuGuiUtils::splitFilePath(source, &folder, &base, &suffix);
    // start counts from 0, while first and last count from 1 as page ranges do. Ten pages in
    // groups of 4 give start 0, 4 and 8 and so the ranges 1-4, 5-8 and 9-10; in the last round
    // qMin cuts 11 down to 9. The 64-bit type keeps start + group from overflowing when a very
    // large group size is entered.
    for (qint64 start = 0; start < pages; start += group) {
      const int first = int(start) + 1;
      const int last = int(qMin<qint64>(start + group - 1, pages - 1)) + 1;
      // False when the group holds one page, as with a group size of 1 or a single page left over.
      // Name and range then show one number: ten pages in groups of 3 end with "_p10" and the
      // range "10".
      const bool run = first < last;
      const QString name = run ? QStringLiteral("%1_p%2-%3.pdf").arg(base).arg(first).arg(last)
                               : QStringLiteral("%1_p%2.pdf").arg(base).arg(first);
      // On a collision the number goes between the base name and the pages: "doc_p1-4.pdf" becomes
      // "doc_1_p1-4.pdf". The lambda refers to variables of this loop round, which is fine because
      // it is used only during the call.
      const QString path = freeOutputPath(folder, name, [&](int p_k) {
        return run ? QStringLiteral("%1_%2_p%3-%4.pdf").arg(base).arg(p_k).arg(first).arg(last)
                   : QStringLiteral("%1_%2_p%3.pdf").arg(base).arg(p_k).arg(first);
      });
      // Ends the whole split, not just this group. Outputs created up to this point stay in the
      // tree.
      if (path.isEmpty())
        return;
      QTreeWidgetItem* output = createOutputItem(path);
      addContentEntry(output, source, input->data(FileNameRole).toString(), pages,
                      input->data(HasPasswordRole).toBool(), input->data(PasswordRole).toString(),
                      run ? QStringLiteral("%1-%2").arg(first).arg(last) : QString::number(first));
    }
  }
}

// ---- The run ----

void ZuPDFSplitterMergerWidget::setLocked(bool p_locked) {
  // Switches between the editable state and the state during and after a run. The input list and
  // the buttons are disabled as a whole, but the output tree only loses selection, dragging and
  // editing, so it can still be scrolled and its status tooltips read. Rows must not move while
  // tasks run, because outputOfTask uses them as indexes.
  m_inputList->setEnabled(!p_locked);
  if (p_locked)
    m_inputList->clearSelection();
  m_inputButtons->setEnabled(!p_locked);
  m_middleButtons->setEnabled(!p_locked);
  m_outputButtons->setEnabled(!p_locked);
  if (p_locked) {
    m_outputTree->clearSelection();
    m_outputTree->setSelectionMode(QAbstractItemView::NoSelection);
    m_outputTree->setDragEnabled(false);
    m_outputTree->setAcceptDrops(false);
    m_outputTree->setDropIndicatorShown(false);
    m_outputTree->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_outputTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The pencil goes with the editing.
    onOutputTreeWidgetItemEntered(nullptr, -1);
  } else {
    m_outputTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_outputTree->setDragEnabled(true);
    m_outputTree->setAcceptDrops(true);
    m_outputTree->setDropIndicatorShown(true);
    // Dragging moves entries within the tree; together with the item flags, this lets the user
    // reorder entries or take them to another output, but not turn them into outputs.
    m_outputTree->setDragDropMode(QAbstractItemView::InternalMove);
    m_outputTree->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  }
}

// Stores the status in column 0 and then refreshes what column 1 shows. The display reads the
// status back from the role, so the role must be set first. A progress of -1 is passed wherever
// there is no progress value to show; only onTaskProgressMade passes a real one.
void ZuPDFSplitterMergerWidget::setStatus(QTreeWidgetItem* p_output,
                                          int p_status,
                                          double p_progress,
                                          const QString& p_message) {
  {
    FlagScope scope(m_updatingTree);
    p_output->setData(0, StatusRole, p_status);
  }
  updateOutputStatusDisplay(p_output, p_progress, p_message);
}

void ZuPDFSplitterMergerWidget::updateOutputStatusDisplay(QTreeWidgetItem* p_output,
                                                          double p_progress,
                                                          const QString& p_message) {
  // Both calls below change the item, and an output also reports these changes through
  // itemChanged.
  FlagScope scope(m_updatingTree);
  showStatus(p_output, 1, p_output->data(0, StatusRole).toInt(), p_progress);
  p_output->setToolTip(1, p_message);
}

// A single output that finished with warnings is enough to pass true to the finish display.
void ZuPDFSplitterMergerWidget::updateFinishInfo() {
  bool warnings = false;
  for (int i = 0; i < m_outputTree->topLevelItemCount(); ++i)
    warnings =
        warnings || m_outputTree->topLevelItem(i)->data(0, StatusRole).toInt() == DoneWithWarnings;
  showFinishInfo(warnings);
}

// Builds one qpdf task for each output with usable content and starts the queue. An output that
// can't run gets its final status right away and the loop goes on, so one bad entry doesn't stop
// the rest. The locking comes before the loop because the row numbers given to the tasks must stay
// valid until the last one has finished.
void ZuPDFSplitterMergerWidget::onStartButtonClicked() {
  if (m_state == Running)
    return;
  if (m_outputTree->topLevelItemCount() == 0) {
    ZuMessageBox::showMessage(window(), tr("Info"), tr("No output files specified. Nothing to do."),
                              ZuMessageBox::Ok, ZuMessageBox::Information, QSize(300, 0));
    return;
  }
  setLocked(true);
  m_process->hide();
  // The last run may have left the button disabled with the text "Canceling...".
  m_cancel->setText(tr("Cancel"));
  m_cancel->setEnabled(true);
  m_cancel->show();
  m_reset->hide();
  m_progress->setValue(0);
  m_progress->show();
  m_statusArea->hide();
  m_state = Running;
  m_taskQueue = new ZuAsyncTaskQueue(1);

  for (int i = 0; i < m_outputTree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* output = m_outputTree->topLevelItem(i);
    const QString path = output->data(0, PathRole).toString();
    QStringList arguments{QStringLiteral("--compress-streams=n"),
                          QStringLiteral("--preserve-unreferenced-resources"),
                          QStringLiteral("--progress")};
    // The path was free when the output was added, but a file may have appeared there since, for
    // instance from an earlier run whose entry was kept.
    if (QFileInfo::exists(path)) {
      setStatus(output, Error, -1, tr("File already exists."));
      continue;
    }
    if (output->childCount() == 0) {
      setStatus(output, Skipped, -1, tr("Nothing added as content."));
      continue;
    }
    // Counts the entries that contribute pages. An entry whose range doesn't parse or resolves to
    // nothing is left out, and the output still runs with the others; it is skipped only if none
    // remains.
    int counted = 0;
    for (int c = 0; c < output->childCount(); ++c) {
      const QTreeWidgetItem* entry = output->child(c);
      const int pages = entry->data(0, PageCountRole).toInt();
      QVector<ZuPDFPageRange> ranges;
      if (!ZuPDFPageRange::parseList(entry->data(0, PageRangeRole).toString(), ranges, pages))
        continue;
      const QString resolved = ZuPDFPageRange::listToResolvedString(ranges, pages);
      if (resolved.isEmpty())
        continue;
      // The first usable file is given as qpdf's main input, and "--pages ." then refers back to
      // it. The other files are listed inside the page selection, each with its password and
      // range. With a.pdf (1-3) and b.pdf (2), the arguments end with a.pdf --pages . 1-3 b.pdf 2
      // -- and the file to write.
      arguments << entry->data(0, PathRole).toString();
      // Has to follow its file directly. For the first file this places it before "--pages", where
      // it applies to the main input.
      if (entry->data(0, HasPasswordRole).toBool())
        arguments << QStringLiteral("--password=") + entry->data(0, PasswordRole).toString();
      if (counted++ == 0)
        arguments << QStringLiteral("--pages") << QStringLiteral(".");
      arguments << resolved;
    }
    if (counted == 0) {
      setStatus(output, Skipped, -1, tr("No pages selected or page selection is out of range."));
      continue;
    }
    // qpdf writes a file of ours beside the output; the result takes the output's name when
    // qpdf succeeded, so a cancelled or failed run leaves nothing half-written under it.
    const ZuOutputFile* outputFile = makeOutputFile(i, path);
    if (!outputFile) {
      setStatus(output, Error, -1, tr("Error, cannot create new output file.(1)"));
      continue;
    }
    // qpdf is told to write here and not to the path of the output; onTaskFinished moves the
    // result to its final name.
    const QString written = outputFile->path();
    // The "--" closes the page selection; without it, qpdf would take the name of the output for
    // another input file.
    arguments << QStringLiteral("--") << written;
    // The passwords reach qpdf through an argument file, never on its command line.
    auto* file = new ZuQPDFArgumentFile;
    // Put into the list before writing, so the object is also freed if the write fails. It must
    // live until the task has run, because the task receives only an argument that refers to it.
    m_argumentFiles << file;
    const ZuQPDFResult prepared = file->write(arguments);
    if (!prepared) {
      setStatus(output, Error, -1, prepared.message());
      continue;
    }
    setStatus(output, Queued, -1, QString());
    // qpdf names the file it writes in its progress lines.
    auto* task = new ZuAsyncTask(m_qpdf, {file->argument()}, i, written);
    // The task carries the row number i, the same number under which the output file was made.
    // outputOfTask and takeOutputFile use it to find both again.
    task->setProgressInterface(new ZuQPDFAsyncTaskProgressImplementation());
    // qpdf exits with 3 when it succeeded with warnings. The result is usable then, and
    // onTaskFinished marks it as DoneWithWarnings.
    task->setSuccessExitCodes({0, 3});
    m_taskQueue->addTask(task);
  }
  // No task was queued, so the queue is not started and would send no finish signal. Calling the
  // slot directly cleans up and moves on to Finished, where the reason for each output can be
  // read.
  if (m_taskQueue->taskCount() == 0) {
    onAllTasksFinished(false);
    return;
  }
  // The progress bar counts tasks, not outputs; those skipped or failed above don't take part.
  m_progress->setMaximum(m_taskQueue->taskCount());
  connect(m_taskQueue, &ZuAsyncTaskQueue::sTaskStateChanged, this,
          &ZuPDFSplitterMergerWidget::onTaskStateChanged);
  connect(m_taskQueue, &ZuAsyncTaskQueue::sTaskProgressMade, this,
          &ZuPDFSplitterMergerWidget::onTaskProgressMade);
  connect(m_taskQueue, &ZuAsyncTaskQueue::sTaskFinished, this,
          &ZuPDFSplitterMergerWidget::onTaskFinished);
  updateFinishInfo();
  connect(m_taskQueue, &ZuAsyncTaskQueue::sAllTasksFinished, this,
          &ZuPDFSplitterMergerWidget::onAllTasksFinished);
  // Comes last, when all four signals are connected, so no report from a task can be missed.
  m_taskQueue->start();
}

// Returns null for a null task, and also for a row that doesn't exist, as topLevelItem does;
// callers check for it.
QTreeWidgetItem* ZuPDFSplitterMergerWidget::outputOfTask(const ZuAsyncTask* p_task) const {
  return p_task ? m_outputTree->topLevelItem(p_task->userData().toInt()) : nullptr;
}

void ZuPDFSplitterMergerWidget::onTaskStateChanged(const ZuAsyncTask* p_task,
                                                   ZuAsyncTaskState p_state) {
  QTreeWidgetItem* output = outputOfTask(p_task);
  // Other state changes are ignored: Queued is set when the task is made, and the end is handled
  // in onTaskFinished. Analyzing stays until the first progress report turns it into Processing.
  if (output && p_state == ZuAsyncTaskState::Running)
    setStatus(output, Analyzing, -1, tr("Please wait, this can take a while for large PDF files."));
}

void ZuPDFSplitterMergerWidget::onTaskProgressMade(const ZuAsyncTask* p_task, double p_progress) {
  if (QTreeWidgetItem* output = outputOfTask(p_task))
    setStatus(output, Processing, p_progress, QString());
}

void ZuPDFSplitterMergerWidget::onTaskFinished(const ZuAsyncTask* p_task,
                                               bool p_success,
                                               QString p_reason,
                                               bool p_wasStopped) {
  if (m_taskQueue)
    m_progress->setValue(m_taskQueue->finishedTaskCount());
  QTreeWidgetItem* output = outputOfTask(p_task);
  if (!output)
    return;
  const QString path = output->data(0, PathRole).toString();
  // Takes the output file over from the widget, whatever the outcome. From here it belongs to this
  // call and is destroyed on each way out of it.
  const std::unique_ptr<ZuOutputFile> file = takeOutputFile(p_task->userData().toInt());
  const QString written = file ? file->path() : QString();
  // A task without its output file has no result to put in place, so it is reported as an error
  // even if qpdf succeeded. A stopped task gets its own status and no report.
  if (!p_success || !file) {
    if (p_wasStopped)
      setStatus(output, Canceled, -1, tr("Task canceled"));
    else
      setStatus(output, Error, -1, taskReport(p_task, false, p_reason, written, path));
    return;
  }
  // The output may have appeared while qpdf ran: it is never overwritten, nor a link there
  // followed.
  if (!file->commit(ZuOutputFile::NewName)) {
    // The commit has failed although qpdf succeeded. A name taken in the meantime is told apart
    // from other causes, so the user learns why there is no output.
    setStatus(output, Error, -1,
              file->nameTaken() ? tr("File already exists.")
                                : tr("Error, cannot create new output file.(1)"));
    return;
  }
  // The status turns to done only after the commit, so Done means that the file exists under its
  // final name. Of the accepted exit codes, 0 gives Done and 3 gives DoneWithWarnings.
  setStatus(output, p_task->exitCode() == 0 ? Done : DoneWithWarnings, -1,
            taskReport(p_task, true, p_reason, written, path));
}

// Reached through the signal of the queue, also after a cancel, and directly from
// onStartButtonClicked when there was nothing to run. The success argument is ignored, because
// each output carries its own status.
void ZuPDFSplitterMergerWidget::onAllTasksFinished(bool) {
  if (m_taskQueue) {
    // The queue is still delivering this signal: it goes once it has returned.
    m_taskQueue->disconnect(this);
    m_taskQueue->deleteLater();
    m_taskQueue = nullptr;
  }
  // No task needs its arguments any more, and these files may hold passwords, so they don't wait
  // for the widget to be destroyed.
  qDeleteAll(m_argumentFiles);
  m_argumentFiles.clear();
  // Drops the output files no task has taken over, such as that of an output whose argument file
  // could not be written.
  dropOutputFiles();
  m_progress->setValue(m_progress->maximum());
  // The tree stays locked in this state, so the results can't be edited until Reset brings back
  // Idle.
  m_state = Finished;
  m_reset->show();
  m_cancel->hide();
  m_progress->hide();
  m_statusArea->show();
  updateFinishInfo();
}

void ZuPDFSplitterMergerWidget::onCancelButtonClicked() {
  if (m_state != Running || !m_taskQueue)
    return;
  // Stopping only asks the queue to end. The state remains Running until onAllTasksFinished
  // arrives, and the disabled button prevents a second request meanwhile.
  m_cancel->setText(tr("Canceling..."));
  m_cancel->setEnabled(false);
  m_taskQueue->stop();
}

void ZuPDFSplitterMergerWidget::onRestartButtonClicked() {
  if (m_state != Finished)
    return;
  const ZuMessageChoiceBox::ChoiceResult choice = ZuMessageChoiceBox::choose(
      window(), tr("Please choose"),
      tr("Please choose what to do with the entries in the output file list.") +
          QStringLiteral("\n\n"),
      {tr("Keep all output file entries"), tr("Remove only sucessfull output file entries"),
       tr("Remove all output file entries")},
      1, ZuMessageBox::NoIcon);
  // Cancelling the question keeps the state Finished, with the results still on display and Reset
  // still available.
  if (choice.cancelled)
    return;
  // Selection works again for the removal.
  m_outputTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  if (choice.index == 2) {
    m_outputTree->selectAll();
    // Every output is selected explicitly, independent of what selectAll covered. Linked inputs
    // need no such care, since they are deleted along with their output.
    for (int i = 0; i < m_outputTree->topLevelItemCount(); ++i)
      m_outputTree->topLevelItem(i)->setSelected(true);
    removeSelectedOutputs();
  } else if (choice.index == 1) {
    m_outputTree->clearSelection();
    for (int i = 0; i < m_outputTree->topLevelItemCount(); ++i) {
      QTreeWidgetItem* output = m_outputTree->topLevelItem(i);
      const int status = output->data(0, StatusRole).toInt();
      // Sets both selected and unselected, so exactly the outputs with a result are removed.
      // Failed, skipped and cancelled ones stay and can be run again.
      output->setSelected(status == Done || status == DoneWithWarnings);
    }
    removeSelectedOutputs();
  }
  m_outputTree->clearSelection();
  m_state = Idle;
  setLocked(false);
  m_process->show();
  m_reset->hide();
  // The remaining outputs lose the status and message of the last run, so a later updateFinishInfo
  // doesn't count old warnings.
  for (int i = 0; i < m_outputTree->topLevelItemCount(); ++i)
    setStatus(m_outputTree->topLevelItem(i), None, -1, QString());
  updateFinishInfo();
  updateButtonStates();
}
