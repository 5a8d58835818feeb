#pragma once

#include <QWidget>

namespace Ui {
class ZuAboutWidget;
}

class ZuCustomTitlebarWindow;

// The about box: title, version, icon, the product's web links, distributor and copyright.
class ZuAboutWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ZuAboutWidget(QWidget* p_parent = nullptr);
  ~ZuAboutWidget() override;

  // The about box in an application-modal title-bar window titled "About" that deletes
  // itself when closed; shown, not waited for.
  static ZuCustomTitlebarWindow* showAboutWindow(QWidget* p_parent);

 private slots:
  void on_closeButton_clicked();
  void onWebsiteLabelLinkActivated(const QString& p_link);

 private:
  Ui::ZuAboutWidget* ui;
};
