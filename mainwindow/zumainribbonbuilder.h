#pragma once

#include <QPointer>

#include "mainwindow/zumainwidgetservices.h"
#include "widgets/ribbon/zuribbon.h"

class QMenu;
class ZuCommandManager;
class ZuMainMenu;
class ZuMainWidget;
class ZuRibbonTab;
class ZuSearchTextCustomRibbonToolButton;

// The ribbon of the main window: the File button with the main menu, the seven tabs with the
// tools category first in each, their categories, entries and command-bound widgets.
class ZuMainRibbonBuilder : public ZuMainWidgetRibbon {
 public:
  // Builds the ribbon for p_mainWidget, its actions on the main widget's root manager. Every
  // action is made at once; the entry buttons of a tab are made when the tab first shows.
  explicit ZuMainRibbonBuilder(ZuMainWidget* p_mainWidget);
  ~ZuMainRibbonBuilder() override;

  // Makes the main widget build its ribbon with this class.
  static void install();

  // The same ribbon over a bare command manager (no main widget), every button made at once:
  // the main menu and the widgets that need the main widget then do nothing.
  ZuMainRibbonBuilder(ZuCommandManager* p_rootManager, QWidget* p_parent);

  ZuRibbonMenu* ribbonMenu() const { return m_ribbon; }
  ZuMainMenu* mainMenu() const { return m_mainMenu; }
  ZuSearchTextCustomRibbonToolButton* searchBox() const { return m_searchBox; }

  // Whether the Edit tab gets the Debug category: the program runs from below the developers'
  // build folder (compared case-sensitively).
  static bool showsDebugCategory(const QString& p_applicationDir, const QString& p_buildFolder);

  // Every entry is enabled exactly when the command of its id is found from the root manager
  // and is enabled there; entries whose command is not registered show disabled. The main
  // widget calls it after registering its commands and whenever the active view changes.
  static void updateEntryStates(ZuCommandManager* p_rootManager);

  // ZuMainWidgetRibbon
  QWidget* widget() override;
  void activateTab(const QString& p_objectName) override;
  QString visibleTabName() const override;
  QList<QPair<QString, QString>> categories() const override;
  void setCategoryEnabled(const QString& p_tab, const QString& p_category, bool p_on) override;
  void setCloseDocumentButtonVisible(bool p_visible) override;
  void showMainMenu(bool p_recently) override;
  bool hasSearchBox() const override;
  QString searchBoxText() const override;
  void clearAndFocusSearchBox() override;
  void focusAndSelectAllSearchBox() override;
  QMenu* rotateMenu() const override;

 private:
  void build(ZuCommandManager* p_rootManager,
             ZuMainWidget* p_mainWidget,
             QWidget* p_parent,
             bool p_entriesOnFirstShow);

  QPointer<ZuRibbonMenu> m_ribbon;
  ZuMainMenu* m_mainMenu = nullptr;
  ZuSearchTextCustomRibbonToolButton* m_searchBox = nullptr;
  QMenu* m_rotateMenu = nullptr;
};
