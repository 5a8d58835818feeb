/*
 * Declares a common base for three ribbon buttons, for signs, stamps and watermarks, whose menus
 * offer templates. The base keeps the command manager, the template family and the menu, and its
 * protected constructor leaves creation to the derived classes. buildTemplateMenu() clears and
 * refills a menu, and the Slots passed to it say which slots the new entries reach. Each derived
 * class therefore brings its own slots, while the menu building, the question and the command run
 * are shared.
 */
#pragma once

#include "widgets/ribbon/zuribbon.h"
#include "widgets/ribbonitems/zuribbontemplates.h"

class ZuCommandManager;
class ZuMenu;

// A ribbon button whose menu lists the templates of one family and places one on the document.
class ZuTemplateRibbonToolButton : public ZuRibbonToolButton {
  Q_OBJECT

 public:
  static constexpr int kTemplateLimit = 20;
  // Gives nullptr as long as no menu has been set.
  ZuMenu* templateMenu() const { return m_menu; }

 protected:
  ZuTemplateRibbonToolButton(QWidget* p_parent,
                             ZuCommandManager* p_rootManager,
                             ZuRibbonTemplateProvider::Family p_family);
  // The slots the entries of a rebuilt menu go to (SLOT() signatures).
  struct Slots {
    // These strings are matched with the slots at run time. Renaming a slot without changing its
    // signature string still compiles, but the connection then fails.
    const char* templateClicked;
    const char* deleteClicked;
    const char* create;
    const char* deleteAll;
  };
  // Clears p_menu and fills it with the sections of the family.
  void buildTemplateMenu(ZuMenu* p_menu, const Slots& p_slots);
  QString nameOfSender() const;
  bool confirm(const QString& p_question);
  void runWithName(int p_commandId,
                   const ZuRibbonCommandArguments::NameFactory& p_factory,
                   const QString& p_name);

  ZuCommandManager* m_rootManager;
  ZuRibbonTemplateProvider::Family m_family;
  ZuMenu* m_menu = nullptr;
};

class ZuSignCustomRibbonToolButton : public ZuTemplateRibbonToolButton {
  Q_OBJECT

 public:
  ZuSignCustomRibbonToolButton(QWidget* p_parent, ZuCommandManager* p_rootManager);

 public slots:
  void onSignTemplatesMenuAboutToShow();
  void onCreateNewSignTemplateActionTriggered();
  void onDeleteAllSignTemplatesActionTriggered();
  void onSignTemplateClicked();
  void onDeleteSignTemplateClicked();
};

class ZuStampCustomRibbonToolButton : public ZuTemplateRibbonToolButton {
  Q_OBJECT

 public:
  ZuStampCustomRibbonToolButton(QWidget* p_parent, ZuCommandManager* p_rootManager);

 public slots:
  void onStampTemplatesMenuAboutToShow();
  void onCreateNewUserStampTemplateActionTriggered();
  void onDeleteAllUserStampTemplatesActionTriggered();
  void onStampTemplateClicked();
  void onDeleteUserStampTemplateClicked();
};

class ZuWatermarkCustomRibbonToolButton : public ZuTemplateRibbonToolButton {
  Q_OBJECT

 public:
  ZuWatermarkCustomRibbonToolButton(QWidget* p_parent, ZuCommandManager* p_rootManager);
  ZuMenu* templateSubmenu() const { return m_submenu; }

 public slots:
  void onWatermarkTemplateSubmenuAboutToShow();
  void onAddCurrentWatermarkAsUserTemplateActionTriggered();
  void onDeleteAllWatermarkUserTemplatesActionTriggered();
  void onWatermarkTemplateClicked();
  void onDeleteWatermarkUserTemplateClicked();

 private:
  // A second menu beside the m_menu of the base. It is nullptr until it is set, so
  // templateSubmenu() can return nullptr.
  ZuMenu* m_submenu = nullptr;
};
