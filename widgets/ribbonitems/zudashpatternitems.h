#pragma once

#include <QStyledItemDelegate>
#include <QVariantHash>
#include <QVector>

#include "widgets/ribbon/zuribbon.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;
class ZuCommandManager;
class ZuMenu;

// Draws each entry of a dash pattern list as a line sample of its pattern (the entry's
// user data, "|"-separated lengths in points).
class ZuStrokeDashPatternItemDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p_painter,
             const QStyleOptionViewItem& p_option,
             const QModelIndex& p_index) const override;
  QSize sizeHint(const QStyleOptionViewItem& p_option, const QModelIndex& p_index) const override;
};

// The same drawing for the command-bound dash pattern button.
class ZuCommentStrokeDashPatternItemDelegate : public ZuStrokeDashPatternItemDelegate {
  Q_OBJECT

 public:
  using ZuStrokeDashPatternItemDelegate::ZuStrokeDashPatternItemDelegate;
};

namespace ZuDashPattern {
// The built-in patterns, in list order.
const QVector<QVector<float>>& presets();
// Every length preceded by "|", six decimals unless the fraction is all zeros; solid is "".
QString toText(const QVector<float>& p_pattern);
// A typed pattern: trimmed, ',' as '.', tabs and line breaks as spaces, numbers separated by
// spaces. False when a part is not a number. A single number gives the solid line.
bool parseTyped(const QString& p_text, QVector<float>* p_pattern);
// Asks for a typed pattern over p_parent's window; false when cancelled.
bool askPattern(QWidget* p_parent, QString* p_text);
// The drop-down: the list of preset samples and the "Custom" button below it.
ZuMenu* buildMenu(QWidget* p_owner,
                  QListWidget** p_list,
                  QPushButton** p_customButton,
                  QStyledItemDelegate* p_delegate);
// Makes the entry of p_pattern current (none when it is not a preset) without signals.
void selectEntry(QListWidget* p_list, const QVector<float>& p_pattern);
}  // namespace ZuDashPattern

// Chooses the dash pattern of lines and borders (command 201000, "pattern").
class ZuCommentStrokeDashPatternPickMenuRibbonToolButton : public ZuRibbonToolButton {
  Q_OBJECT

 public:
  ZuCommentStrokeDashPatternPickMenuRibbonToolButton(QWidget* p_parent,
                                                     int p_commandId,
                                                     ZuCommandManager* p_rootManager,
                                                     const QString& p_iconPath,
                                                     const QString& p_text,
                                                     const QString& p_whatsThis,
                                                     const QVector<float>& p_initialPattern);

  const QVector<float>& currentPattern() const { return m_currentPattern; }
  ZuMenu* pickMenu() const { return m_menu; }
  QListWidget* patternList() const { return m_patternList; }
  QPushButton* customButton() const { return m_customButton; }

 public slots:
  void onCommandActionCustomDataApplied(QVariantHash p_data);
  void onCustomButtomClicked();
  void onPatternListWidgetCurrentItemChanged(QListWidgetItem* p_current,
                                             QListWidgetItem* p_previous);

 private:
  void synchronise();
  void send();

  QVector<float> m_currentPattern;
  ZuMenu* m_menu = nullptr;
  QListWidget* m_patternList = nullptr;
  ZuCommentStrokeDashPatternItemDelegate m_delegate;
  QPushButton* m_customButton = nullptr;
};

// The dash pattern button without a command (table of contents options).
class ZuStrokeDashPatternPickMenuWOCRibbonToolButton : public ZuRibbonToolButton {
  Q_OBJECT

 public:
  ZuStrokeDashPatternPickMenuWOCRibbonToolButton(QWidget* p_parent,
                                                 const QString& p_iconPath,
                                                 const QString& p_text,
                                                 const QString& p_whatsThis,
                                                 const QVector<float>& p_initialPattern);

  const QVector<float>& dashPattern() const { return m_currentPattern; }
  // Stored (fewer than two lengths: solid) and its entry selected; no signal.
  void setDashPattern(const QVector<float>& p_pattern);
  QListWidget* patternList() const { return m_patternList; }
  QPushButton* customButton() const { return m_customButton; }

 signals:
  void sDashPatternChanged(QVector<float> p_dashPattern);

 public slots:
  void onCustomButtomClicked();
  void onPatternListWidgetCurrentItemChanged(QListWidgetItem* p_current,
                                             QListWidgetItem* p_previous);

 private:
  void synchronise();

  QVector<float> m_currentPattern;
  ZuStrokeDashPatternItemDelegate m_delegate;
  ZuMenu* m_menu = nullptr;
  QListWidget* m_patternList = nullptr;
  QPushButton* m_customButton = nullptr;
};
