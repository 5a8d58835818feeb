/*
 * Collects reports of unsupported PDF features from the library and lists them in a panel over the
 * main widget. Reports and the close button change the feature map, then call refresh(), which
 * alone decides from the map and a stored setting whether the panel shows.
 */
#include "view/zupdfunsupportedfeaturenotificationwidget.h"

#include <QGraphicsDropShadowEffect>
#include "model/zupdflibrary.h"
#include "services/zusettings.h"

#include "view/zupdfdocumentviewoverlaymessagewidget.h"
#include "view/zupdfviewresources.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zuwidgetservices.h"

#include "ui_zupdfunsupportedfeaturenotificationwidget.h"

namespace {
const char kShowKey[] = "msg_overlay/unsupported_feature_reporting/show";

bool showSetting() {
  return ZuPDFViewServices::setting(QString::fromLatin1(kShowKey)).toBool();
}
}  // namespace

ZuPDFUnsupportedFeatureNotificationWidget::ZuPDFUnsupportedFeatureNotificationWidget(
    QWidget* p_mainWidget)
    : QWidget(p_mainWidget), m_ui(new Ui::ZuPDFUnsupportedFeatureNotificationWidget) {
  ZuPDFViewResources::ensure();
  // A QWidget subclass needs this attribute for a style sheet background to be painted.
  setAttribute(Qt::WA_StyledBackground);
  m_ui->setupUi(this);
  setStyleSheet(
      ZuWidgetServices::styleSheet(QStringLiteral(":style/msg_overlay/unsup_feature_widget.qss")));
  zuMakeScrollAreaTransparent(m_ui->scrollArea, m_ui->scrollAreaWidgetContents);
  setGraphicsEffect(zuOverlayDropShadow(this));
  // The map is still empty, so this hides the panel until a first report arrives.
  refresh();
  connect(ZuPDFLibrary::instance(), &ZuPDFLibrary::sUnsupportedFeatureReported, this,
          &ZuPDFUnsupportedFeatureNotificationWidget::onUnsupportedFeatueReported);
}

// The Ui object is not a QObject, so no parent deletes it.
ZuPDFUnsupportedFeatureNotificationWidget::~ZuPDFUnsupportedFeatureNotificationWidget() {
  delete m_ui;
}

// Depends on the current heights: a panel 120 high in a parent of 600 goes to y = 470. It must run
// again when either changes.
void ZuPDFUnsupportedFeatureNotificationWidget::updatePosition() {
  QWidget* parent = parentWidget();
  if (parent)
    move(10, parent->height() - height() - 10);
}

QString ZuPDFUnsupportedFeatureNotificationWidget::featuresText() const {
  return m_ui->featuresLabel->text();
}

bool ZuPDFUnsupportedFeatureNotificationWidget::isDoNotShowAgainChecked() const {
  return m_ui->doNotShowAgainCheckBox->isChecked();
}

void ZuPDFUnsupportedFeatureNotificationWidget::setDoNotShowAgainChecked(bool p_checked) {
  m_ui->doNotShowAgainCheckBox->setChecked(p_checked);
}

void ZuPDFUnsupportedFeatureNotificationWidget::onUnsupportedFeatueReported(
    int p_featureType,
    QString p_featureDescription,
    bool p_isKnownFeature) {
  // Reports that come while the setting is off are dropped, not kept for later.
  if (!p_isKnownFeature || !showSetting())
    return;
  // Keyed by type, so a repeated feature replaces its text instead of adding a line.
  m_features.insert(p_featureType, p_featureDescription);
  refresh();
}

void ZuPDFUnsupportedFeatureNotificationWidget::on_closeButton_clicked() {
  // Stored inverted: a ticked box writes false, which stops later reports from showing.
  ZuPDFViewServices::settings()->setValue(QString::fromLatin1(kShowKey),
                                          !m_ui->doNotShowAgainCheckBox->isChecked());
  m_features.clear();
  refresh();
}

void ZuPDFUnsupportedFeatureNotificationWidget::refresh() {
  if (m_features.isEmpty() || !showSetting()) {
    hide();
    return;
  }
  show();
  raise();
  updatePosition();
  QString text;
  // QMap iterates by key, so the lines follow the feature type, not the order of reports.
  for (const QString& description : m_features)
    text += description + QLatin1Char('\n');
  m_ui->featuresLabel->setText(text);
  // A tick made before a new report is lost here; only closing the panel saves it.
  m_ui->doNotShowAgainCheckBox->setChecked(false);
}
