// The bookmark page of the right side menu's properties stack: label, colour, style and link
// target of the bookmark selected in the bookmarks panel. Edits stay in the form until Apply
// writes them as one undo step; Revert reloads the form.

#pragma once

#include <QColor>
#include <QWidget>

#include "panels/zupdflinktargetform.h"
#include "panels/zupdfsidemenu.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ZuColorPickButton;
class ZuPDFBookmarkProperties;
class ZuPDFActionTreeEditWidget;
class ZuPDFDestinationEditWidget;
class ZuStackedWidget;

class ZuPDFBookmarkPropertiesSideMenu : public QWidget, public ZuPDFPropertiesSideMenu {
  Q_OBJECT

 public:
  ZuPDFBookmarkPropertiesSideMenu(QWidget* p_parent, ZuPDFDocumentView* p_view);
  ~ZuPDFBookmarkPropertiesSideMenu() override;

  QString title() const override;
  ZuPDFBookmarkProperties* bookmarkProperties() const { return m_properties; }
  ZuPDFDestinationEditWidget* destinationEditor() const { return m_destEditWidget; }
  ZuPDFActionTreeEditWidget* actionEditor() const { return m_actionTreeEditWidget; }
  QPushButton* applyButton() const { return m_applyButton; }
  QPushButton* revertButton() const { return m_revertButton; }

 public slots:
  void on_linkTypeComboBox_currentIndexChanged(int p_index);
  void on_labelLineEdit_textChanged(const QString& p_text);
  void on_styleComboBox_currentIndexChanged(int index);
  void onPickedColorChanged(const QColor& p_oldColor, const QColor& p_newColor);
  void onDestEditWidgetDelayedChangesMade();
  void on_revertButton_clicked();
  void on_applyButton_clicked();

 protected:
  void attachProperties(ZuPDFProperties* p_properties) override;
  void detachProperties(ZuPDFProperties* p_properties) override;

 private:
  void setEdited();

  ZuPDFBookmarkProperties* m_properties = nullptr;
  bool m_loading = false;
  int m_loadedKind = 0;
  ZuPDFLinkTargetForm m_target;
  QLineEdit* m_labelLineEdit = nullptr;
  ZuColorPickButton* m_colorButton = nullptr;
  QComboBox* m_styleComboBox = nullptr;
  QComboBox* m_linkTypeComboBox = nullptr;
  ZuStackedWidget* m_linkStackedWidget = nullptr;
  ZuPDFDestinationEditWidget* m_destEditWidget = nullptr;
  ZuPDFActionTreeEditWidget* m_actionTreeEditWidget = nullptr;
  QPushButton* m_applyButton = nullptr;
  QPushButton* m_revertButton = nullptr;
};
