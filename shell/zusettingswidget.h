#pragma once

#include <QTimer>
#include <QWidget>

namespace Ui {
class ZuSettingsWidget;
}

class ZuSettings;

// The settings dialog: categories on the left, one page of controls each, "Restore defaults",
// "Apply" and "Close" below. It works on a copy of the application's store; only Apply writes
// the application's store.
class ZuSettingsWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ZuSettingsWidget(QWidget* p_parent = nullptr);
  ~ZuSettingsWidget() override;

  void loadFromSettings(ZuSettings* p_settings);
  bool saveToSettings(ZuSettings* p_settings);
  void loadFontDirectories(ZuSettings* p_settings);
  void updateUserNameField(ZuSettings* p_settings);

  ZuSettings* workingSettings() const { return m_workingSettings; }

  // Runs the dialog in an application-modal window titled "Settings" until it closes.
  static void execDialog(QWidget* p_parent);

 private slots:
  void on_categoryListWidget_currentRowChanged(int p_currentRow);
  void on_closeButton_clicked();
  void on_applyButton_clicked();
  void on_userNameTypeComboBox_currentIndexChanged(int p_index);
  void on_viewRenderAsyncCheckBox_toggled(bool p_checked);
  void on_restoreDefaultsButton_clicked();
  void onSettingsChangedTimerTimeout();
  void on_viewMenuTopVisibleCheckBox_stateChanged(int p_checkState);
  void on_viewMenuLeftVisibleCheckBox_stateChanged(int p_checkState);
  void on_viewMenuRightVisibleCheckBox_stateChanged(int p_checkState);
  void on_fontDirsAddButton_clicked();
  void on_fontDirsRemoveButton_clicked();
  void on_fontDirsListWidget_currentRowChanged(int p_currentRow);
  void on_fontDirsRecursiveCheckBox_clicked(bool p_checked);
  void on_undoRedoLimitRAMUsageHorizontalSlider_valueChanged(int p_value);

 private:
  ZuSettings* applicationSettings() const;
  void apply();
  void closeDialog();
  void updateRamLabel(int p_value);
  QWidget* messageParent();

  Ui::ZuSettingsWidget* ui;
  ZuSettings* m_workingSettings = nullptr;
  QTimer m_settingsChangedTimer;
};
