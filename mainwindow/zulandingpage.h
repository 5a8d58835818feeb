#pragma once

#include <QWidget>

class ZuMainWidget;
class ZuOrientablePushButton;

namespace Ui {
class ZuLandingPageWidget;
}

// The start page shown while no document tab is open: the last used files, "Open file", the
// extras column and the first-steps hints. Both side columns fold away; their state lives in
// the settings.
class ZuLandingPageWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxLastFiles = 15;

  // The main widget passes itself; any other parent gives a page whose buttons do nothing.
  explicit ZuLandingPageWidget(QWidget* p_parent);
  ~ZuLandingPageWidget() override;

  void updateLastFiles();
  void fitToRect(const QRect& p_area);
  void setLastFilesVisible(bool p_visible);
  void setExtrasVisible(bool p_visible);
  void setVisible(bool p_visible) override;

  Ui::ZuLandingPageWidget* form() const { return m_ui; }
  ZuOrientablePushButton* lastFilesUnfoldButton() const { return m_lastFilesUnfoldButton; }
  ZuOrientablePushButton* extrasUnfoldButton() const { return m_extrasUnfoldButton; }

 public slots:
  void on_openFileButton_clicked();
  void onLastFileButtonClicked();
  void on_firstStep1Label_linkActivated(const QString& p_link);
  void on_firstStep3Label_linkActivated(const QString& p_link);
  void on_firstStep4Label_linkActivated(const QString& p_link);
  void on_lastFilesFoldButton_clicked();
  void onLastFilesUnfoldButtonClicked();
  void on_extrasFoldButton_clicked();
  void onExtrasUnfoldButtonClicked();

 protected:
  void showEvent(QShowEvent* p_event) override;

 private:
  void buildExtras();
  void updateWidth();
  void runCommand(int p_id);
  void handleLink(const QString& p_link);

  Ui::ZuLandingPageWidget* m_ui;
  ZuMainWidget* m_mainWidget;
  ZuOrientablePushButton* m_lastFilesUnfoldButton = nullptr;
  ZuOrientablePushButton* m_extrasUnfoldButton = nullptr;
  bool m_firstShowHandled = false;
};
