#pragma once

#include "widgets/ribbon/zuribbonmainmenu.h"

class QAction;
class ZuMainWidget;
class ZuMenu;
class ZuPDFDocument;
class ZuDocumentView;

// The File menu of the main window: new, open, recently used documents, save, save as,
// print, close, settings and quit, and the information table of the current document.
class ZuMainMenu : public ZuRibbonMainMenu {
  Q_OBJECT

 public:
  ZuMainMenu(QWidget* p_parent, ZuMainWidget* p_mainWidget);

  // The next opening of the panel shows the recently used documents.
  void preselectRecentlyEntry();

  ZuMenu* recentlyMenu() const { return m_recentlyMenu; }
  ZuMenu* currentDocumentMenu() const { return m_currentDocumentMenu; }
  QAction* recentlyAction() const { return m_recentlyAction; }

  // Opens a recent path (".docx", ".rtf", ".txt" through the import commands, anything else
  // through the open command) and, when that fails, offers to remove it from the list; then
  // the landing page rebuilds its list. Returns the command's result.
  static int openRecentFile(ZuMainWidget* p_mainWidget, const QString& p_path);
  // The HTML table of the current document.
  static QString documentInfoHtml(const ZuDocumentView* p_view, const ZuPDFDocument* p_document);

 public slots:
  void onRecentlyMenuAboutToShow();
  void onRecentlyMenuActionTriggered();
  void onRecentlyMenuDeleteAllActionTriggered();
  void onDefaultSubMenuAboutToShow();
  void onSubmenuCustomLabelLinkActivated(QString p_linkUrl) override;

 private:
  ZuMainWidget* m_mainWidget;
  ZuMenu* m_recentlyMenu = nullptr;
  ZuMenu* m_currentDocumentMenu = nullptr;
  QAction* m_recentlyAction = nullptr;
};
