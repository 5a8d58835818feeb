#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

// The update dialog: the running version, the result of a check, the installation and the
// start-up check setting.
class ZuUpdateWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ZuUpdateWidget(QWidget* p_parent = nullptr);

  // Runs the dialog in a window-modal title-bar window until it closes; p_installStarted
  // tells whether the updater took over (the program is then to end).
  static void execDialog(QWidget* p_parent, bool* p_installStarted);
  // Moves a shown window so that it lies centred over p_parent's window, on its screen.
  static void placeOverParent(QWidget* p_window, QWidget* p_parent);

  void checkForUpdates();
  void setInstallMode(bool p_install);
  bool installStarted() const { return m_installStarted; }

  QLabel* statusLabel() const { return m_statusLabel; }
  QPushButton* actionButton() const { return m_actionButton; }
  QCheckBox* checkOnStartCheckBox() const { return m_checkOnStart; }

 protected:
  void showEvent(QShowEvent* p_event) override;

 private slots:
  void onCheckForUpdatesOnAppStartCheckBoxToggled(bool p_checked);
  void onShowUpdateChangesLinkLabelLinkActivated(const QString& p_link);
  void onCheckForOrInstallUpdatesButtonClicked();
  void onCloseButtonClicked();

 private:
  QLabel* m_statusLabel = nullptr;
  QCheckBox* m_checkOnStart = nullptr;
  QPushButton* m_actionButton = nullptr;
  bool m_installStarted = false;
  bool m_shownOnce = false;
};
