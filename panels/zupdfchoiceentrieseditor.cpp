/*
 * Runs a dialog over a four-column table that is the only working copy of the entries: appendRow
 * turns an entry into a row and entries() turns the rows back into a list. Moving and the Sort
 * button take that list, reorder it and rebuild the table, while a field kept sorted has its rows
 * ordered in place by sortRows. m_updating marks changes made by code, so that onItemChanged acts
 * on the user's edits alone. edit() wraps it all and replaces the caller's list once accept() has
 * let the dialog close.
 */
#include "panels/zupdfchoiceentrieseditor.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "widgets/kit/zumessagebox.h"

namespace H = ZuPDFAcroFormFieldHelper;

namespace {
// The values are the table's column indexes, so they must match the order of the header labels and
// the column count given in the constructor.
enum Column { TextColumn = 0, ExportColumn = 1, DefaultColumn = 2, SelectedColumn = 3 };

// Without Qt::ItemIsEditable the cell can be ticked but never opens a text editor.
QTableWidgetItem* checkItem(bool p_on) {
  auto* item = new QTableWidgetItem;
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
  item->setCheckState(p_on ? Qt::Checked : Qt::Unchecked);
  return item;
}
}  // namespace

ZuPDFChoiceEntriesEditor::ZuPDFChoiceEntriesEditor(QWidget* p_parent,
                                                   const QList<H::ChoiceEntry>& p_entries,
                                                   bool p_multiSelect,
                                                   bool p_sorted)
    : QDialog(p_parent),
      m_table(new QTableWidget(0, 4, this)),
      m_multiSelect(p_multiSelect),
      m_sorted(p_sorted) {
  setWindowTitle(tr("Edit entries"));
  setObjectName(QStringLiteral("choiceEntriesEditor"));
  m_table->setObjectName(QStringLiteral("entriesTableWidget"));
  m_table->setHorizontalHeaderLabels(
      {tr("Text"), tr("Export name"), tr("Default"), tr("Selected")});
  m_table->horizontalHeader()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
  m_table->horizontalHeader()->setSectionResizeMode(ExportColumn, QHeaderView::Stretch);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* buttons = new QVBoxLayout;
  const struct {
    const char* name;
    const char* text;
    const char* toolTip;
    void (ZuPDFChoiceEntriesEditor::*slot)();
    // Where the created button is kept for updateButtons; null for Add, which is never disabled.
    QPushButton** button;
  } actions[] = {
      {"addButton", QT_TR_NOOP("Add"), QT_TR_NOOP("Add new entry"),
       &ZuPDFChoiceEntriesEditor::onAddClicked, nullptr},
      {"deleteButton", QT_TR_NOOP("Delete"), QT_TR_NOOP("Delete selected entries"),
       &ZuPDFChoiceEntriesEditor::onRemoveClicked, &m_delete},
      {"upButton", QT_TR_NOOP("Up"), nullptr, &ZuPDFChoiceEntriesEditor::onUpClicked, &m_up},
      {"downButton", QT_TR_NOOP("Down"), nullptr, &ZuPDFChoiceEntriesEditor::onDownClicked,
       &m_down},
      {"sortButton", QT_TR_NOOP("Sort"), nullptr, &ZuPDFChoiceEntriesEditor::onSortClicked,
       &m_sort}};
  for (const auto& action : actions) {
    auto* button = new QPushButton(tr(action.text), this);
    button->setObjectName(QLatin1String(action.name));
    if (action.toolTip)
      button->setToolTip(tr(action.toolTip));
    connect(button, &QPushButton::clicked, this, action.slot);
    buttons->addWidget(button);
    if (action.button)
      *action.button = button;
  }
  buttons->addStretch(1);
  auto* row = new QHBoxLayout;
  row->addWidget(m_table, 1);
  row->addLayout(buttons);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &ZuPDFChoiceEntriesEditor::accept);
  connect(box, &QDialogButtonBox::rejected, this, &ZuPDFChoiceEntriesEditor::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row, 1);
  layout->addWidget(box);
  resize(560, 360);
  // Connected after the button loop because updateButtons dereferences the button members, and
  // selection changes can call it from here on.
  connect(m_table, &QTableWidget::itemChanged, this, &ZuPDFChoiceEntriesEditor::onItemChanged);
  connect(m_table, &QTableWidget::itemSelectionChanged, this,
          &ZuPDFChoiceEntriesEditor::updateButtons);
  setEntries(p_entries);
  if (m_sorted)
    sortRows();
  updateButtons();
}

// Setting items makes the table emit itemChanged, so the guard is held while the row is filled;
// otherwise a ticked entry would untick the earlier ones in a single-select field. The old guard
// value is put back rather than false, which keeps the guard of a caller that already holds it.
void ZuPDFChoiceEntriesEditor::appendRow(const H::ChoiceEntry& p_entry) {
  const bool updating = m_updating;
  m_updating = true;
  const int row = m_table->rowCount();
  m_table->insertRow(row);
  m_table->setItem(row, TextColumn, new QTableWidgetItem(p_entry.text));
  m_table->setItem(row, ExportColumn, new QTableWidgetItem(p_entry.exportName));
  m_table->setItem(row, DefaultColumn, checkItem(p_entry.isDefault));
  m_table->setItem(row, SelectedColumn, checkItem(p_entry.isSelected));
  m_updating = updating;
}

// Replaces every row and item, so item pointers taken before the call are dead afterwards, and the
// selection is gone too.
void ZuPDFChoiceEntriesEditor::setEntries(const QList<H::ChoiceEntry>& p_entries) {
  m_table->setRowCount(0);
  for (const H::ChoiceEntry& entry : p_entries)
    appendRow(entry);
}

QList<H::ChoiceEntry> ZuPDFChoiceEntriesEditor::entries() const {
  QList<H::ChoiceEntry> list;
  for (int row = 0; row < m_table->rowCount(); ++row) {
    auto text = [&](int p_column) {
      QTableWidgetItem* item = m_table->item(row, p_column);
      return item ? item->text() : QString();
    };
    auto checked = [&](int p_column) {
      QTableWidgetItem* item = m_table->item(row, p_column);
      return item && item->checkState() == Qt::Checked;
    };
    list.append(H::ChoiceEntry(checked(DefaultColumn), checked(SelectedColumn), text(TextColumn),
                               text(ExportColumn)));
  }
  // Rows loaded by appendRow skip the one-mark rule of onItemChanged, so a single-select list is
  // put through the helper here as well.
  if (!m_multiSelect)
    H::keepFirstDefaultAndSelected(list);
  return list;
}

void ZuPDFChoiceEntriesEditor::accept() {
  // A text still being typed counts.
  m_table->setCurrentItem(nullptr);
  // Blanks alone count as empty, but the text itself is stored untrimmed. The first bad entry
  // stops the loop and the dialog stays open with all its rows.
  for (const H::ChoiceEntry& entry : entries())
    if (entry.text.trimmed().isEmpty()) {
      ZuMessageBox::showMessage(this, tr("Error"), tr("The text of an entry must not be empty."),
                                ZuMessageBox::Ok, ZuMessageBox::Error);
      return;
    }
  if (m_sorted)
    sortRows();
  QDialog::accept();
}

void ZuPDFChoiceEntriesEditor::sortRows() {
  const bool updating = m_updating;
  m_updating = true;
  m_table->sortItems(TextColumn, Qt::AscendingOrder);
  m_updating = updating;
}

void ZuPDFChoiceEntriesEditor::onItemChanged(QTableWidgetItem* p_item) {
  if (m_updating || !p_item)
    return;
  m_updating = true;
  const int column = p_item->column();
  // Setting the other cells emits itemChanged again, which the guard turns away. With row 0 ticked
  // as default, ticking row 2 unticks row 0; unticking row 2 afterwards touches no other row, so
  // having no default at all is allowed.
  if ((column == DefaultColumn || column == SelectedColumn) && !m_multiSelect &&
      p_item->checkState() == Qt::Checked) {
    // One default and one selected entry: the newest mark wins.
    for (int row = 0; row < m_table->rowCount(); ++row) {
      QTableWidgetItem* other = m_table->item(row, column);
      if (other && other != p_item)
        other->setCheckState(Qt::Unchecked);
    }
  } else if (column == TextColumn && m_sorted) {
    m_table->sortItems(TextColumn, Qt::AscendingOrder);
  }
  m_updating = false;
}

// Runs on each selection change and after a removal; only Delete depends on the selection, the
// other three on the fixed m_sorted.
void ZuPDFChoiceEntriesEditor::updateButtons() {
  const bool selected = !m_table->selectedItems().isEmpty();
  m_delete->setEnabled(selected);
  // Kept sorted, the order is the texts' own.
  m_up->setEnabled(!m_sorted);
  m_down->setEnabled(!m_sorted);
  m_sort->setEnabled(!m_sorted);
}

void ZuPDFChoiceEntriesEditor::onAddClicked() {
  QSet<QString> taken;
  for (int row = 0; row < m_table->rowCount(); ++row)
    if (QTableWidgetItem* item = m_table->item(row, TextColumn))
      taken.insert(item->text());
  // Finds the lowest free number: with "Entry1" and "Entry3" present, n stops at 2. Counting rows
  // instead could repeat a name after a deletion.
  int n = 1;
  while (taken.contains(tr("Entry") + QString::number(n)))
    ++n;
  appendRow(H::ChoiceEntry(false, false, tr("Entry") + QString::number(n), QString()));
  // The item is fetched while its row is still known to be the last. Sorting moves items between
  // rows but keeps the objects, so the pointer still names the new entry when editing starts.
  QTableWidgetItem* item = m_table->item(m_table->rowCount() - 1, TextColumn);
  if (m_sorted)
    sortRows();
  m_table->setCurrentItem(item);
  m_table->editItem(item);
}

void ZuPDFChoiceEntriesEditor::onRemoveClicked() {
  QList<int> rows;
  // Whole rows are selected, so each one shows up once per column and must be reduced to a single
  // row number.
  for (const QModelIndex& index : m_table->selectionModel()->selectedIndexes())
    if (!rows.contains(index.row()))
      rows.append(index.row());
  // Removing from the bottom up keeps the remaining numbers valid. For rows 1 and 3, taking 1
  // first would turn 3 into 2 and the wrong row would go.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  for (int row : rows)
    m_table->removeRow(row);
  updateButtons();
}

void ZuPDFChoiceEntriesEditor::moveRow(int p_from, int p_to) {
  // These checks also serve the callers, which pass currentRow() unchecked: Up on row 0 asks for
  // target -1, and with no current row the source is -1. Both do nothing.
  if (m_sorted || p_from < 0 || p_to < 0 || p_from >= m_table->rowCount() ||
      p_to >= m_table->rowCount())
    return;
  QList<H::ChoiceEntry> list = entries();
  list.move(p_from, p_to);
  setEntries(list);
  // The current cell follows the moved entry, so repeated clicks carry the same one further.
  m_table->setCurrentCell(p_to, TextColumn);
}

void ZuPDFChoiceEntriesEditor::onUpClicked() {
  moveRow(m_table->currentRow(), m_table->currentRow() - 1);
}

void ZuPDFChoiceEntriesEditor::onDownClicked() {
  moveRow(m_table->currentRow(), m_table->currentRow() + 1);
}

// Orders a copy with the helper and rebuilds the table from it, unlike sortRows, which lets the
// table compare its own texts.
void ZuPDFChoiceEntriesEditor::onSortClicked() {
  QList<H::ChoiceEntry> list = entries();
  H::sortChoiceEntries(list);
  setEntries(list);
}

bool ZuPDFChoiceEntriesEditor::edit(QWidget* p_parent,
                                    QList<H::ChoiceEntry>& p_entries,
                                    bool p_multiSelect,
                                    bool p_sorted) {
  // The editor outlives exec(), so its rows can still be read after it closes; on cancel p_entries
  // is left as it was.
  ZuPDFChoiceEntriesEditor editor(p_parent, p_entries, p_multiSelect, p_sorted);
  if (editor.exec() != QDialog::Accepted)
    return false;
  p_entries = editor.entries();
  return true;
}
