#pragma once

#include <QVariantHash>

#include "widgets/ribbon/zuribbon.h"

class QAction;
class ZuCommandManager;
class ZuMenu;

// One row of a pick list: the entry text and its icon.
struct ZuPickListEntry {
  const char* text;
  const char* iconPath;
};

// A ribbon button whose drop-down picks one entry of a fixed list and sends its index under
// one data key.
class ZuIndexPickMenuRibbonToolButton : public ZuRibbonToolButton {
  Q_OBJECT

 public:
  int currentIndex() const { return m_currentIndex; }
  ZuMenu* pickMenu() const { return m_menu; }

 public slots:
  void onCommandActionCustomDataApplied(QVariantHash p_data);
  void onActionTriggered(QAction* p_action);

 protected:
  ZuIndexPickMenuRibbonToolButton(QWidget* p_parent,
                                  int p_allowedSizes,
                                  int p_commandId,
                                  ZuCommandManager* p_rootManager,
                                  const QString& p_iconPath,
                                  const QString& p_text,
                                  const QString& p_whatsThis,
                                  int p_initialIndex,
                                  const QString& p_dataKey,
                                  const QVector<ZuPickListEntry>& p_entries,
                                  const char* p_translationContext,
                                  bool p_showChosenIcon);

 private:
  void synchronise();

  int m_currentIndex;
  ZuMenu* m_menu = nullptr;
  QString m_dataKey;
  bool m_showChosenIcon;
};

// Picks the icon of text notes (command 201500, "icon").
class ZuCommentIconPickMenuRibbonToolButton : public ZuIndexPickMenuRibbonToolButton {
  Q_OBJECT

 public:
  ZuCommentIconPickMenuRibbonToolButton(QWidget* p_parent,
                                        int p_allowedSizes,
                                        ZuCommandManager* p_rootManager,
                                        int p_initialIndex);
  static const QVector<ZuPickListEntry>& entries();
};

// Picks the decoration at the start or the end of lines ("style").
class ZuCommentLineEndingStylePickMenuRibbonToolButton : public ZuIndexPickMenuRibbonToolButton {
  Q_OBJECT

 public:
  ZuCommentLineEndingStylePickMenuRibbonToolButton(QWidget* p_parent,
                                                   int p_allowedSizes,
                                                   int p_commandId,
                                                   ZuCommandManager* p_rootManager,
                                                   const QString& p_iconPath,
                                                   const QString& p_text,
                                                   const QString& p_whatsThis,
                                                   int p_initialIndex);
  static const QVector<ZuPickListEntry>& entries();
};
