#pragma once

#include <QDialog>
#include <QList>

#include "model/zupdfacroformfieldhelper.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

// The options of a list or combo box: display text, export name and the default and
// selected marks, with adding, removing, moving and sorting.
class ZuPDFChoiceEntriesEditor : public QDialog {
  Q_OBJECT

 public:
  ZuPDFChoiceEntriesEditor(QWidget* p_parent, const QList<ZuPDFAcroFormFieldHelper::ChoiceEntry>& p_entries,
                           bool p_multiSelect);

  QList<ZuPDFAcroFormFieldHelper::ChoiceEntry> entries() const;
  void setEntries(const QList<ZuPDFAcroFormFieldHelper::ChoiceEntry>& p_entries);
  QTableWidget* table() const { return m_table; }
  // Validates and accepts: every text must be set.
  void accept() override;

  // Opens the editor; false when cancelled, else |p_entries| holds the result.
  static bool edit(QWidget* p_parent, QList<ZuPDFAcroFormFieldHelper::ChoiceEntry>& p_entries,
                   bool p_multiSelect);

 public slots:
  void onAddClicked();
  void onRemoveClicked();
  void onUpClicked();
  void onDownClicked();
  void onSortClicked();

 private:
  void appendRow(const ZuPDFAcroFormFieldHelper::ChoiceEntry& p_entry);
  void moveRow(int p_from, int p_to);
  QTableWidget* m_table;
  bool m_multiSelect;
};
