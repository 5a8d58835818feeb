#pragma once

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QVector>

class QAction;
class QComboBox;
class QLineEdit;
class QWidget;
class ZuSettings;

// Number texts, rich tool tips and the settings store as the pick menus and ribbon items use
// them.
namespace ZuKitUtils {

// QString::number with the format and precision, except 'h': fixed notation whose fraction
// is dropped together with its point when every digit of it is 0 ("2.00" gives "2").
QString formatNumber(double p_value, char p_format, int p_precision);
// True when both values, rounded to p_decimals digits (below 1 counts as 0), are equal.
bool fuzzyEqual(double p_a, double p_b, int p_decimals);
// Every number preceded by the separator, written by formatNumber in format 'h'.
QString joinFloats(const QVector<float>& p_values, QChar p_separator, int p_precision);
// Trims, splits at the separator skipping empty parts and converts each part; on any failure
// empties p_values and returns false. An empty text gives an empty list and true.
bool parseFloatList(const QString& p_text, QVector<float>* p_values, QChar p_separator);

// The rich tool tip table: the title in bold, the shortcut right-aligned beside it, and the
// description below with its line breaks kept.
QString buildToolTipHtml(const QString& p_title,
                         const QKeySequence& p_shortcut,
                         const QString& p_description);
// Replaces the action's tool tip by the rich tool tip of the title (the action's text when
// empty), its shortcut and its what's-this text.
void setActionToolTip(QAction* p_action, const QString& p_title);
// Replaces the widget's tool tip by the rich tool tip of its current tool tip, the shortcut
// and its what's-this text.
void setWidgetToolTip(QWidget* p_widget, const QKeySequence& p_shortcut = QKeySequence());

// Widens the combo box from |p_minimumWidth| as far as its entries need, each in its own font,
// so that no entry is cut, neither in the box nor in its list. The box is fitted again whenever
// its font or style changes (a style sheet applied later) and when entries are added. An
// editable box also fits |p_alsoShown|, the widest texts its line edit shows besides its entries.
void fitComboBoxToItems(QComboBox* p_box,
                        int p_minimumWidth,
                        const QStringList& p_alsoShown = QStringList());
// Gives the line edit the fixed width the widest of |p_texts| needs in its font, frame and
// margins, |p_minimumWidth| at least; fitted again whenever its font or style changes. A later
// call replaces the texts.
void fitLineEditToTexts(QLineEdit* p_edit, const QStringList& p_texts, int p_minimumWidth);

// The application's settings store; an in-memory store with the defaults until the
// application installs its own.
ZuSettings& settings();
void setSettings(ZuSettings* p_settings);

}  // namespace ZuKitUtils
