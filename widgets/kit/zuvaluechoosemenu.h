/*
 * Declares a menu that holds one current value, offers it for change as presets or typed text, and
 * reports a choice with the old and new value.
 */
#pragma once

#include <QVector>

#include "widgets/kit/zumenu.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// Offers preset values as checkable entries and, when asked, a "Custom:" row for any typed
// value, optionally a length in the user's measurement unit.
class ZuValueChooseMenu : public ZuMenu {
  Q_OBJECT

 public:
  // p_value, the presets and the limits are all in p_unit when p_withUnit is set. The limits count
  // only with p_limited, and negative decimals become 0.
  ZuValueChooseMenu(QWidget* p_parent,
                    double p_value,
                    int p_decimals,
                    const QVector<double>& p_presets,
                    bool p_customEntry,
                    bool p_limited,
                    double p_minimum,
                    double p_maximum,
                    bool p_withUnit,
                    int p_unit);

  double value() const { return m_value; }
  // Stored; shown the next time the menu opens.
  void setValue(double p_value) { m_value = p_value; }
  QString valueText(double p_value) const;

  // This and the next two accessors return null when the menu was made without custom entry.
  QToolButton* customCheckButton() const { return m_customCheckButton; }
  QLineEdit* customField() const { return m_customField; }
  QPushButton* customOKButton() const { return m_customOKButton; }

  bool eventFilter(QObject* p_object, QEvent* p_event) override;

 signals:
  // Not sent by setValue. Both values are in the menu's own unit, not the user's.
  void sValueChoosen(double p_oldValue, double p_newValue);

 public slots:
  void onAboutToShow();
  void onActionTriggered(QAction* p_action);
  void onCustomValueCheckClicked();
  void onCustomValueOKButtonClicked();

 private:
  int userUnit() const;
  void uncheckPresets();
  void choose(double p_value);

  double m_value;
  int m_decimals;
  bool m_customEntry;
  bool m_limited;
  // Bound typed values; presets are not checked against them.
  double m_minimum;
  double m_maximum;
  QToolButton* m_customCheckButton = nullptr;
  QLabel* m_customLabel = nullptr;
  QLineEdit* m_customField = nullptr;
  QPushButton* m_customOKButton = nullptr;
  bool m_withUnit;
  // The unit m_value is kept in, whatever unit is shown.
  int m_unit;
};
