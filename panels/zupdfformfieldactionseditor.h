#pragma once

#include <QWidget>

#include "fpdfview.h"
#include "model/zupdfaction.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;
class ZuPDFActionTreeEditWidget;

// The actions of a form field: its activation and each trigger event (mouse, focus, page and
// JavaScript events), a chain of actions each. The editor works on a copy of the field's
// trigger map; nothing here writes to the document or runs an action.
class ZuPDFAcroFormFieldActionsEditWidget : public QWidget {
  Q_OBJECT

 public:
  enum { TriggerRole = Qt::UserRole + 1 };

  ZuPDFAcroFormFieldActionsEditWidget(QWidget* p_parent,
                                      FPDF_DOCUMENT p_document,
                                      int p_pageCount,
                                      const ZuPDFTriggerActions& p_actions);
  ~ZuPDFAcroFormFieldActionsEditWidget() override;

  // Shows the editor as a modal window; after OK |p_actions| becomes a copy of the edited map
  // and |p_canceled| false, else both stay as they were (|p_canceled| true).
  static void editActions(QWidget* p_parent,
                          FPDF_DOCUMENT p_document,
                          int p_pageCount,
                          ZuPDFTriggerActions* p_actions,
                          bool* p_canceled);
  // Called with the editor once it is shown, instead of waiting for the user (tests).
  using Driver = std::function<void(ZuPDFAcroFormFieldActionsEditWidget* p_editor)>;
  static void setDriverForTests(Driver p_driver);

  static QString triggerText(int p_trigger);
  static QList<int> triggers();

  bool isCanceled() const { return m_canceled; }
  const ZuPDFTriggerActions& workingActions() const { return m_actions; }
  QListWidget* triggerList() const { return m_triggers; }
  QStackedWidget* pages() const { return m_pages; }
  ZuPDFActionTreeEditWidget* actionTreeEditor() const { return m_tree; }
  QPushButton* okButton() const { return m_ok; }
  QLabel* addActionsLabel() const { return m_addLabel; }
  // The list row of a trigger code; null for a code the list does not offer.
  QListWidgetItem* triggerItem(int p_trigger) const;

 signals:
  void sDone();

 public slots:
  void onFirstShown();
  void onAddActionsLabelLinkClicked(const QString& p_linkUrl);
  void onTriggerListWidgetCurrentItemChanged(QListWidgetItem* p_current,
                                             QListWidgetItem* p_previous);
  void onTriggerListWidgetItemChanged(QListWidgetItem* p_item);
  void onActionsEditWidgetDelayedChangesMade();
  void onOKButtonClicked();
  void onCancelButtonClicked();

 protected:
  void showEvent(QShowEvent* p_event) override;

 private:
  void loadTrigger(QListWidgetItem* p_item);

  bool m_canceled = true;
  bool m_shown = false;
  FPDF_DOCUMENT m_document;
  int m_pageCount;
  ZuPDFTriggerActions m_actions;
  QListWidget* m_triggers;
  QStackedWidget* m_pages;
  ZuPDFActionTreeEditWidget* m_tree;
  QLabel* m_addLabel;
  QPushButton* m_ok;
};
