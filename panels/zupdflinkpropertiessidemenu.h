// The link page of the right side menu's properties stack: the target of the link annotation
// the links panel opened for editing. Apply writes it to the link at once (link targets are
// not part of the undo history) and tells the links panel; Revert reloads the form.

#pragma once

#include <QWidget>

#include "panels/zupdflinktargetform.h"
#include "panels/zupdfsidemenu.h"

class QComboBox;
class QPushButton;
class ZuPDFActionTreeEditWidget;
class ZuPDFDestinationEditWidget;
class ZuPDFLinkProperties;
class ZuStackedWidget;

class ZuPDFLinkPropertiesSideMenu : public QWidget, public ZuPDFPropertiesSideMenu {
  Q_OBJECT

 public:
  ZuPDFLinkPropertiesSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view);
  ~ZuPDFLinkPropertiesSideMenu() override;

  QString title() const override;
  ZuPDFLinkProperties* linkProperties() const { return m_properties; }
  ZuPDFDestinationEditWidget* destinationEditor() const { return m_destEditWidget; }
  ZuPDFActionTreeEditWidget* actionEditor() const { return m_actionTreeEditWidget; }
  QComboBox* linkTypeComboBox() const { return m_linkTypeComboBox; }
  QPushButton* applyButton() const { return m_applyButton; }
  QPushButton* revertButton() const { return m_revertButton; }

 public slots:
  void on_linkTypeComboBox_currentIndexChanged(int p_index);
  void onDestEditWidgetDelayedChangesMade();
  void on_revertButton_clicked();
  void on_applyButton_clicked();

 protected:
  void attachProperties(ZuPDFProperties* p_properties) override;
  void detachProperties(ZuPDFProperties* p_properties) override;

 private:
  void setEdited();

  ZuPDFLinkProperties* m_properties = nullptr;
  bool m_loading = false;
  ZuPDFLinkTargetForm m_target;
  QComboBox* m_linkTypeComboBox = nullptr;
  ZuStackedWidget* m_linkStackedWidget = nullptr;
  ZuPDFDestinationEditWidget* m_destEditWidget = nullptr;
  ZuPDFActionTreeEditWidget* m_actionTreeEditWidget = nullptr;
  QPushButton* m_applyButton = nullptr;
  QPushButton* m_revertButton = nullptr;
};
