// What the bookmark and link pages of the properties side menu share as pages: the scrolled
// form with its "General" group ending in the link type row, the "Link" group and the Apply /
// Revert row, and the handling of the link type, of the editors' changes and of Revert. Each
// page adds its own rows, loads its item and writes it back.

#pragma once

#include <QWidget>

#include "panels/zupdflinktargetform.h"
#include "panels/zupdfsidemenu.h"

class QComboBox;
class QFormLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class ZuPDFActionTreeEditWidget;
class ZuPDFDestinationEditWidget;
class ZuStackedWidget;

class ZuPDFTargetPropertiesSideMenu : public QWidget, public ZuPDFPropertiesSideMenu {
  Q_OBJECT

 public:
  ZuPDFDestinationEditWidget* destinationEditor() const { return m_destEditWidget; }
  ZuPDFActionTreeEditWidget* actionEditor() const { return m_actionTreeEditWidget; }
  QComboBox* linkTypeComboBox() const { return m_linkTypeComboBox; }
  QPushButton* applyButton() const { return m_applyButton; }
  QPushButton* revertButton() const { return m_revertButton; }

 public slots:
  void on_linkTypeComboBox_currentIndexChanged(int p_index);
  void onDestEditWidgetDelayedChangesMade();
  void on_revertButton_clicked();

 protected:
  ZuPDFTargetPropertiesSideMenu(QWidget* p_parent,
                                int p_sideMenuId,
                                ZuPDFDocumentView* p_view,
                                int p_acceptedKind);

  // The item the page shows, null while it shows none.
  virtual ZuPDFProperties* shownProperties() const = 0;

  // Starts the form (aligned top left when |p_alignTopLeft|): the page adds its own rows to
  // the "General" group this returns, then calls finishForm().
  QFormLayout* beginForm(bool p_alignTopLeft);
  // Adds the link type row to the "General" group, then the "Link" group and the buttons, and
  // connects the slots named after the form's widgets.
  void finishForm();
  // Apply and Revert enabled while an item is shown.
  void setEdited();

  bool m_loading = false;
  ZuPDFLinkTargetForm m_target;
  QComboBox* m_linkTypeComboBox = nullptr;
  ZuStackedWidget* m_linkStackedWidget = nullptr;
  ZuPDFDestinationEditWidget* m_destEditWidget = nullptr;
  ZuPDFActionTreeEditWidget* m_actionTreeEditWidget = nullptr;
  QPushButton* m_applyButton = nullptr;
  QPushButton* m_revertButton = nullptr;

 private:
  QScrollArea* m_scroll = nullptr;
  QWidget* m_contents = nullptr;
  QVBoxLayout* m_layout = nullptr;
  QFormLayout* m_general = nullptr;
};
