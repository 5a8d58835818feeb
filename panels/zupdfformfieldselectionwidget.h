#pragma once

#include <QWidget>

#include "forms/zupdfdocumentformfield.h"

class QCheckBox;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// A choice of form fields: all, the checked ones, or all but the checked ones, from a tree
// of the document's fields (the form, one row per field, one per widget where a field has
// several). As a dialog it answers the form reset and export commands.
class ZuPDFAcroFormFieldSelectionWidget : public QWidget {
  Q_OBJECT

 public:
  enum Role { WidgetRole = Qt::UserRole + 1, PageRole = Qt::UserRole + 2 };

  ZuPDFAcroFormFieldSelectionWidget(QWidget* p_parent,
                                    FPDF_DOCUMENT p_document,
                                    int p_pageCount,
                                    const QString& p_allText = QString(),
                                    const QString& p_includeText = QString(),
                                    const QString& p_excludeText = QString(),
                                    bool p_showReferenceColumn = false,
                                    bool p_showLegend = false,
                                    bool p_embedded = false,
                                    const QString& p_warning = QString());

  void setSelection(const ZuPDFAcroFormFieldSelection& p_selection);
  ZuPDFAcroFormFieldSelection selection() const;
  bool isCanceled() const { return m_canceled; }
  QTreeWidget* tree() const { return m_tree; }
  QRadioButton* radio(int p_index) const { return m_radios[p_index]; }
  // The by-reference box of an item (column "R"); null for none.
  QCheckBox* referenceBox(QTreeWidgetItem* p_item) const;

  struct Result {
    bool canceled = true;
    ZuPDFAcroFormFieldSelection selection;
  };
  static Result selectFields(QWidget* p_parent,
                             const QString& p_title,
                             FPDF_DOCUMENT p_document,
                             int p_pageCount,
                             const QString& p_allText,
                             const QString& p_includeText,
                             const QString& p_excludeText,
                             bool p_showReferenceColumn = false,
                             bool p_showLegend = false,
                             const QString& p_warning = QString());
  // Opens the dialog at once with this answer instead (tests and captures); null restores it.
  using Answer = std::function<Result(ZuPDFAcroFormFieldSelectionWidget* p_widget)>;
  static void setAnswerForTests(Answer p_answer);

 signals:
  void sChanged();
  void sDone();

 public slots:
  void onRadioClicked(bool p_checked);
  void onTreeWidgetItemChanged(QTreeWidgetItem* p_item, int p_column);
  void onReferenceBoxClicked(QTreeWidgetItem* p_item, bool p_checked);
  void onOKButtonClicked();
  void onCancelButtonClicked();

 private:
  void fill();
  void syncParents(QTreeWidgetItem* p_item);
  void syncReferenceBoxes(QTreeWidgetItem* p_item);
  void setUpItem(QTreeWidgetItem* p_item);
  FPDF_DOCUMENT m_document;
  int m_pageCount;
  bool m_canceled = true;
  bool m_syncing = false;
  QRadioButton* m_radios[3];
  QTreeWidget* m_tree;
};
