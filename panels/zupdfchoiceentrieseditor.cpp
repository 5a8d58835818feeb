#include "panels/zupdfchoiceentrieseditor.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "widgets/kit/zumessagebox.h"

namespace H = ZuPDFAcroFormFieldHelper;

namespace {
enum Column { TextColumn = 0, ExportColumn = 1, DefaultColumn = 2, SelectedColumn = 3 };

QTableWidgetItem* checkItem(bool p_on) {
  auto* item = new QTableWidgetItem;
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
  item->setCheckState(p_on ? Qt::Checked : Qt::Unchecked);
  return item;
}
}  // namespace

ZuPDFChoiceEntriesEditor::ZuPDFChoiceEntriesEditor(QWidget* p_parent, const QList<H::ChoiceEntry>& p_entries,
                                                   bool p_multiSelect)
    : QDialog(p_parent), m_table(new QTableWidget(0, 4, this)), m_multiSelect(p_multiSelect) {
  setWindowTitle(tr("Edit entries"));
  setObjectName(QStringLiteral("choiceEntriesEditor"));
  m_table->setHorizontalHeaderLabels({tr("Text"), tr("Export name"), tr("Default"), tr("Selected")});
  m_table->horizontalHeader()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
  m_table->horizontalHeader()->setSectionResizeMode(ExportColumn, QHeaderView::Stretch);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  auto* buttons = new QVBoxLayout;
  const struct {
    const char* text;
    void (ZuPDFChoiceEntriesEditor::*slot)();
  } actions[] = {{QT_TR_NOOP("Add"), &ZuPDFChoiceEntriesEditor::onAddClicked},
                 {QT_TR_NOOP("Remove"), &ZuPDFChoiceEntriesEditor::onRemoveClicked},
                 {QT_TR_NOOP("Up"), &ZuPDFChoiceEntriesEditor::onUpClicked},
                 {QT_TR_NOOP("Down"), &ZuPDFChoiceEntriesEditor::onDownClicked},
                 {QT_TR_NOOP("Sort"), &ZuPDFChoiceEntriesEditor::onSortClicked}};
  for (const auto& action : actions) {
    auto* button = new QPushButton(tr(action.text), this);
    connect(button, &QPushButton::clicked, this, action.slot);
    buttons->addWidget(button);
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
  setEntries(p_entries);
}

void ZuPDFChoiceEntriesEditor::appendRow(const H::ChoiceEntry& p_entry) {
  const int row = m_table->rowCount();
  m_table->insertRow(row);
  m_table->setItem(row, TextColumn, new QTableWidgetItem(p_entry.text));
  m_table->setItem(row, ExportColumn, new QTableWidgetItem(p_entry.exportName));
  m_table->setItem(row, DefaultColumn, checkItem(p_entry.isDefault));
  m_table->setItem(row, SelectedColumn, checkItem(p_entry.isSelected));
}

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
  if (!m_multiSelect)
    H::keepFirstDefaultAndSelected(list);
  return list;
}

void ZuPDFChoiceEntriesEditor::accept() {
  for (const H::ChoiceEntry& entry : entries())
    if (entry.text.trimmed().isEmpty()) {
      ZuMessageBox::showMessage(this, tr("Error"), tr("The text of an entry must not be empty."),
                                ZuMessageBox::Ok, ZuMessageBox::Error);
      return;
    }
  QDialog::accept();
}

void ZuPDFChoiceEntriesEditor::onAddClicked() {
  appendRow(H::ChoiceEntry(false, false, tr("Entry %1").arg(m_table->rowCount() + 1), QString()));
  m_table->setCurrentCell(m_table->rowCount() - 1, TextColumn);
}

void ZuPDFChoiceEntriesEditor::onRemoveClicked() {
  const int row = m_table->currentRow();
  if (row >= 0)
    m_table->removeRow(row);
}

void ZuPDFChoiceEntriesEditor::moveRow(int p_from, int p_to) {
  if (p_from < 0 || p_to < 0 || p_from >= m_table->rowCount() || p_to >= m_table->rowCount())
    return;
  QList<H::ChoiceEntry> list = entries();
  list.move(p_from, p_to);
  setEntries(list);
  m_table->setCurrentCell(p_to, TextColumn);
}

void ZuPDFChoiceEntriesEditor::onUpClicked() {
  moveRow(m_table->currentRow(), m_table->currentRow() - 1);
}

void ZuPDFChoiceEntriesEditor::onDownClicked() {
  moveRow(m_table->currentRow(), m_table->currentRow() + 1);
}

void ZuPDFChoiceEntriesEditor::onSortClicked() {
  QList<H::ChoiceEntry> list = entries();
  H::sortChoiceEntries(list);
  setEntries(list);
}

bool ZuPDFChoiceEntriesEditor::edit(QWidget* p_parent, QList<H::ChoiceEntry>& p_entries, bool p_multiSelect) {
  ZuPDFChoiceEntriesEditor editor(p_parent, p_entries, p_multiSelect);
  if (editor.exec() != QDialog::Accepted)
    return false;
  p_entries = editor.entries();
  return true;
}
