// The link page of the right side menu's properties stack: the target of the link annotation
// the links panel opened for editing. Apply writes it to the link at once (link targets are
// not part of the undo history) and tells the links panel; Revert reloads the form.

#pragma once

#include "panels/zupdftargetpropertiessidemenu.h"

class ZuPDFLinkProperties;

class ZuPDFLinkPropertiesSideMenu : public ZuPDFTargetPropertiesSideMenu {
  Q_OBJECT

 public:
  ZuPDFLinkPropertiesSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view);
  ~ZuPDFLinkPropertiesSideMenu() override;

  QString title() const override;
  ZuPDFLinkProperties* linkProperties() const { return m_properties; }

 public slots:
  void on_applyButton_clicked();

 protected:
  ZuPDFProperties* shownProperties() const override;
  void attachProperties(ZuPDFProperties* p_properties) override;
  void detachProperties(ZuPDFProperties* p_properties) override;

 private:
  ZuPDFLinkProperties* m_properties = nullptr;
};
