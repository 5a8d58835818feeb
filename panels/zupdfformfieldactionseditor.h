#pragma once

#include <QDialog>
#include <QMap>
#include <QString>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The JavaScript of a field's triggers: mouse enter and exit, press and release, focus in
// and out, keystroke, format, validate and calculate. The scripts are edited in the
// program's script editor; nothing here runs them.
class ZuPDFFormFieldActionsEditor : public QDialog {
  Q_OBJECT

 public:
  ZuPDFFormFieldActionsEditor(QWidget* p_parent, const QMap<int, QString>& p_scripts);

  QMap<int, QString> scripts() const { return m_scripts; }
  QListWidget* triggerList() const { return m_triggers; }
  QPlainTextEdit* preview() const { return m_preview; }
  void setScript(int p_trigger, const QString& p_script);
  int currentTrigger() const;
  static QString triggerName(int p_trigger);

  static bool edit(QWidget* p_parent, QMap<int, QString>& p_scripts);

 public slots:
  void onCurrentTriggerChanged();
  void onEditClicked();
  void onRemoveClicked();

 private:
  void refreshRow(int p_row);
  QMap<int, QString> m_scripts;
  QListWidget* m_triggers;
  QPlainTextEdit* m_preview;
  QPushButton* m_edit;
  QPushButton* m_remove;
};
