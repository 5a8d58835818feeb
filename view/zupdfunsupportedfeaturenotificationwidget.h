#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

namespace Ui {
class ZuPDFUnsupportedFeatureNotificationWidget;
}

// The main widget's panel that lists the PDF features the PDF library reported as not
// supported while documents were opened and shown. Hidden while the list is empty.
class ZuPDFUnsupportedFeatureNotificationWidget : public QWidget {
  Q_OBJECT

 public:
  // p_mainWidget: the main widget, in whose bottom-left corner the panel sits.
  explicit ZuPDFUnsupportedFeatureNotificationWidget(QWidget* p_mainWidget);
  ~ZuPDFUnsupportedFeatureNotificationWidget() override;

  // Places the panel 10 pixels from the parent's left and bottom edges.
  void updatePosition();

  const QMap<int, QString>& features() const { return m_features; }
  QString featuresText() const;
  bool isDoNotShowAgainChecked() const;
  void setDoNotShowAgainChecked(bool p_checked);

 public slots:
  void onUnsupportedFeatueReported(int p_featureType,
                                   QString p_featureDescription,
                                   bool p_isKnownFeature);
  void on_closeButton_clicked();

 private:
  void refresh();

  Ui::ZuPDFUnsupportedFeatureNotificationWidget* m_ui;
  QMap<int, QString> m_features;
};
