// The bookmark page of the right side menu's properties stack: label, colour, style and link
// target of the bookmark selected in the bookmarks panel. Edits stay in the form until Apply
// writes them as one undo step; Revert reloads the form.

#pragma once

#include <QColor>

#include "panels/zupdftargetpropertiessidemenu.h"

class QComboBox;
class QLineEdit;
class ZuColorPickButton;
class ZuPDFBookmarkProperties;

class ZuPDFBookmarkPropertiesSideMenu : public ZuPDFTargetPropertiesSideMenu {
  Q_OBJECT

 public:
  ZuPDFBookmarkPropertiesSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view);
  ~ZuPDFBookmarkPropertiesSideMenu() override;

  QString title() const override;
  ZuPDFBookmarkProperties* bookmarkProperties() const { return m_properties; }

 public slots:
  void on_labelLineEdit_textChanged(const QString& p_text);
  void on_styleComboBox_currentIndexChanged(int index);
  void onPickedColorChanged(const QColor& p_oldColor, const QColor& p_newColor);
  void on_applyButton_clicked();

 protected:
  ZuPDFProperties* shownProperties() const override;
  void attachProperties(ZuPDFProperties* p_properties) override;
  void detachProperties(ZuPDFProperties* p_properties) override;

 private:
  ZuPDFBookmarkProperties* m_properties = nullptr;
  int m_loadedKind = 0;
  QLineEdit* m_labelLineEdit = nullptr;
  ZuColorPickButton* m_colorButton = nullptr;
  QComboBox* m_styleComboBox = nullptr;
};
