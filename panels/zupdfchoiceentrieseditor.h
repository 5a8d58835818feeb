#pragma once

#include <QDialog>
#include <QList>

#include "model/zupdfacroformfieldhelper.h"

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// The options of a list or combo box: display text, export name and the default and
// selected marks, with adding, deleting, moving and sorting. Kept sorted by text when the
// field sorts its entries.
class ZuPDFChoiceEntriesEditor : public QDialog {
  Q_OBJECT

 public:
  ZuPDFChoiceEntriesEditor(QWidget* p_parent,
                           const QList<ZuPDFAcroFormFieldHelper::ChoiceEntry>& p_entries,
                           bool p_multiSelect,
                           bool p_sorted = false);

  QList<ZuPDFAcroFormFieldHelper::ChoiceEntry> entries() const;
  void setEntries(const QList<ZuPDFAcroFormFieldHelper::ChoiceEntry>& p_entries);
  QTableWidget* table() const { return m_table; }
  // Validates and accepts: every text must be set.
  void accept() override;

  // Opens the editor; false when cancelled, else |p_entries| holds the result.
  static bool edit(QWidget* p_parent,
                   QList<ZuPDFAcroFormFieldHelper::ChoiceEntry>& p_entries,
                   bool p_multiSelect,
                   bool p_sorted = false);

 public slots:
  void onAddClicked();
  void onRemoveClicked();
  void onUpClicked();
  void onDownClicked();
  void onSortClicked();

 private:
  void appendRow(const ZuPDFAcroFormFieldHelper::ChoiceEntry& p_entry);
  void moveRow(int p_from, int p_to);
  void onItemChanged(QTableWidgetItem* p_item);
  void updateButtons();
  void sortRows();
  QTableWidget* m_table;
  QPushButton* m_delete = nullptr;
  QPushButton* m_up = nullptr;
  QPushButton* m_down = nullptr;
  QPushButton* m_sort = nullptr;
  bool m_multiSelect;
  bool m_sorted;
  bool m_updating = false;
};
