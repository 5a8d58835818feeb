#pragma once

#include <QVariantHash>
#include <QWidget>

#include "commands/framework/zucommandaction.h"
#include "widgets/ribbon/zuribbon.h"
#include "widgets/ribbonitems/zuribbonitemsupport.h"

class QComboBox;
class QLineEdit;
class ZuCommandManager;

namespace ZuStrokeWidth {
// The width list of the boxes, in points.
const QVector<double>& presets();
// "1 pt", "2,5000 pt": format 'h' with four decimals and the decimal comma.
QString text(double p_width);
// A typed width in points: a number with a unit name is converted, a plain number is taken
// as points; limited to 0..100. False when the text is no number.
bool read(const QString& p_text, double* p_width);
// The width row: the icon label and the editable width box, inside p_row.
QComboBox* buildRow(QWidget* p_row, const QString& p_whatsThis);
}  // namespace ZuStrokeWidth

// The line width editor in a drop-down of its own (quick-access tile menus).
class ZuCommentStrokeWidthCommandAction : public ZuCommandAction {
  Q_OBJECT

 public:
  ZuCommentStrokeWidthCommandAction(QWidget* p_menu, ZuCommandManager* p_rootManager);
  QComboBox* widthBox() const { return m_widthBox; }

 public slots:
  void onCommandActionCustomDataApplied(QVariantHash p_data);
  void onWidthLineEditEditingFinished();
  void onWidthComboBoxCurrentIndexChanged(int p_index);

 private:
  QComboBox* m_widthBox = nullptr;
  ZuComboSendGuard m_sendGuard;
};

// The line width editor of the comment tab (command 200700, "stroke_width").
class ZuCommentStrokeWidthCustomRibbonItem : public QWidget, public ZuRibbonItem {
  Q_OBJECT

 public:
  ZuCommentStrokeWidthCustomRibbonItem(QWidget* p_parent, ZuCommandManager* p_rootManager);
  QWidget* widget() override { return this; }
  QComboBox* widthBox() const { return m_widthBox; }

 public slots:
  void onCommandActionCustomDataApplied(QVariantHash p_data);
  void onCommandActionChanged();
  void onWidthLineEditEditingFinished();
  void onWidthComboBoxCurrentIndexChanged(int p_index);

 private:
  QComboBox* m_widthBox = nullptr;
  ZuComboSendGuard m_sendGuard;
};

// The line width editor without a command (sign template editor, table of contents options).
class ZuStrokeWidthWOCCustomRibbonItem : public QWidget, public ZuRibbonItem {
  Q_OBJECT

 public:
  ZuStrokeWidthWOCCustomRibbonItem(QWidget* p_parent, double p_fallbackWidth);
  QWidget* widget() override { return this; }
  QComboBox* widthBox() const { return m_widthBox; }
  // Shown without a signal.
  void setStrokeWidth(double p_width);

 signals:
  void sStrokeWidthChanged(double p_newWidth);

 public slots:
  void onWidthLineEditEditingFinished();
  void onWidthComboBoxCurrentIndexChanged(int p_index);

 private:
  QComboBox* m_widthBox = nullptr;
  double m_fallbackWidth;
};
