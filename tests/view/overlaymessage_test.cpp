#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "model/zupdflibrary.h"
#include "services/zusettings.h"
#include "view/zupdfdocumentviewoverlaymessagewidget.h"
#include "view/zupdfunsupportedfeaturenotificationwidget.h"
#include "view/zupdfviewservices.h"

namespace {

const QString kHintKey =
    QStringLiteral("msg_overlay/doc_view_msg/acroform_highlighted_fields_hint/show");
const QString kXfaKey = QStringLiteral("msg_overlay/doc_view_msg/xfa_only_visualize/show");
const QString kFeatureKey = QStringLiteral("msg_overlay/unsupported_feature_reporting/show");

class OverlayMessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZuPDFViewServices::setSettings(&m_settings);
    m_parent.resize(800, 600);
    m_parent.show();
  }
  void TearDown() override { ZuPDFViewServices::setSettings(nullptr); }

  void clickClose(QWidget* p_panel) {
    auto* button = p_panel->findChild<QPushButton*>(QStringLiteral("closeButton"));
    ASSERT_NE(button, nullptr);
    button->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  ZuSettings m_settings;
  QWidget m_parent;
};

TEST_F(OverlayMessageTest, AnchorsPlaceTheTopLeftCorner) {
  const QSize parent(800, 600), size(350, 250);
  struct Case {
    int anchor;
    QPoint topLeft;
  };
  const Case cases[] = {
      {0, {10, 10}},   {1, {10, 175}}, {2, {10, 340}},  {3, {225, 10}},  {4, {225, 175}},
      {5, {225, 340}}, {6, {440, 10}}, {7, {440, 175}}, {8, {440, 340}},
  };
  for (const Case& c : cases) {
    QPoint topLeft;
    EXPECT_TRUE(ZuPDFDocumentViewOverlayMessageWidget::anchoredPosition(c.anchor, parent, size, 10,
                                                                        &topLeft));
    EXPECT_EQ(topLeft, c.topLeft) << "anchor " << c.anchor;
  }
  // Odd sizes divide as integers.
  QPoint topLeft;
  ZuPDFDocumentViewOverlayMessageWidget::anchoredPosition(4, QSize(801, 601), size, 0, &topLeft);
  EXPECT_EQ(topLeft, QPoint(225, 175));
  for (int anchor : {-1, 9, 100})
    EXPECT_FALSE(ZuPDFDocumentViewOverlayMessageWidget::anchoredPosition(anchor, parent, size, 10,
                                                                         &topLeft));
}

TEST_F(OverlayMessageTest, UnknownAnchorEmptiesTheGeometry) {
  ZuPDFDocumentViewOverlayMessageWidget panel(&m_parent, QStringLiteral("T"), QStringLiteral("M"),
                                              0, QString(), QSize(300, 100), 42, 10);
  panel.updatePosition();
  EXPECT_TRUE(panel.geometry().isEmpty());
}

TEST_F(OverlayMessageTest, ShowMessageFollowsItsSetting) {
  auto* panel = ZuPDFDocumentViewOverlayMessageWidget::showMessage(
      &m_parent, QStringLiteral("Information"), QStringLiteral("Fields are highlighted."), 0,
      kHintKey);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->geometry(), QRect(10, 600 - 10 - 250, 350, 250));
  EXPECT_EQ(panel->titleLabel()->text(), QStringLiteral("Information"));
  EXPECT_EQ(panel->messageLabel()->text(), QStringLiteral("Fields are highlighted."));
  EXPECT_TRUE(panel->doNotShowAgainCheckBox()->isVisibleTo(panel));
  EXPECT_FALSE(panel->doNotShowAgainCheckBox()->isChecked());

  // Following the parent: a resize and a new placement keep the margins.
  m_parent.resize(500, 400);
  panel->updatePosition();
  EXPECT_EQ(panel->geometry(), QRect(10, 400 - 10 - 250, 350, 250));

  m_settings.setValue(kXfaKey, false);
  EXPECT_EQ(ZuPDFDocumentViewOverlayMessageWidget::showMessage(&m_parent, QStringLiteral("Warning"),
                                                               QStringLiteral("XFA"), 1, kXfaKey),
            nullptr);
}

TEST_F(OverlayMessageTest, ClosingStoresTheOppositeOfTheCheckBox) {
  for (bool checked : {false, true}) {
    m_settings.setValue(kHintKey, true);
    QPointer<ZuPDFDocumentViewOverlayMessageWidget> panel =
        ZuPDFDocumentViewOverlayMessageWidget::showMessage(&m_parent, QStringLiteral("T"),
                                                           QStringLiteral("M"), 0, kHintKey);
    ASSERT_FALSE(panel.isNull());
    panel->doNotShowAgainCheckBox()->setChecked(checked);
    clickClose(panel);
    EXPECT_TRUE(panel.isNull()) << "the panel deletes itself";
    EXPECT_EQ(m_settings.value(kHintKey).toBool(), !checked);
  }
  // A panel whose setting is false shows the box checked when built directly.
  ZuPDFDocumentViewOverlayMessageWidget panel(&m_parent, QStringLiteral("T"), QStringLiteral("M"),
                                              2, kHintKey, QSize(350, 250), 2, 10);
  EXPECT_TRUE(panel.doNotShowAgainCheckBox()->isChecked());
}

TEST_F(OverlayMessageTest, PanelsWithoutAKnownKeyHaveNoCheckBoxAndWriteNothing) {
  const QString unknown = QStringLiteral("msg_overlay/not_a_key/show");
  for (const QString& key : {QString(), unknown}) {
    const QVariantMap before = [&] {
      QVariantMap values;
      for (const ZuSettingsDefault& row : ZuSettingsDefaults())
        values.insert(row.key, m_settings.value(row.key));
      return values;
    }();
    QPointer<ZuPDFDocumentViewOverlayMessageWidget> panel =
        ZuPDFDocumentViewOverlayMessageWidget::showMessage(&m_parent, QStringLiteral("T"),
                                                           QStringLiteral("M"), 0, key);
    ASSERT_FALSE(panel.isNull()) << "a key the store lacks shows the message";
    EXPECT_FALSE(panel->doNotShowAgainCheckBox()->isVisibleTo(panel));
    panel->doNotShowAgainCheckBox()->setChecked(true);
    clickClose(panel);
    EXPECT_TRUE(panel.isNull());
    EXPECT_FALSE(m_settings.contains(unknown));
    for (auto it = before.begin(); it != before.end(); ++it)
      EXPECT_EQ(m_settings.value(it.key()), it.value()) << it.key().toStdString();
  }
}

TEST_F(OverlayMessageTest, UnsupportedFeaturesAreListedFromTheLibrarysSignal) {
  ZuPDFUnsupportedFeatureNotificationWidget panel(&m_parent);
  EXPECT_FALSE(panel.isVisible());
  EXPECT_EQ(panel.size(), QSize(350, 250));

  ZuPDFLibrary* library = ZuPDFLibrary::instance();
  emit library->sUnsupportedFeatureReported(7, QStringLiteral("Seventh"), true);
  emit library->sUnsupportedFeatureReported(3, QStringLiteral("Third, first text"), true);
  emit library->sUnsupportedFeatureReported(3, QStringLiteral("Third"), true);
  emit library->sUnsupportedFeatureReported(5, QStringLiteral("Not known"), false);
  EXPECT_TRUE(panel.isVisible());
  EXPECT_EQ(panel.featuresText(), QStringLiteral("Third\nSeventh\n"));
  EXPECT_EQ(panel.pos(), QPoint(10, 600 - 250 - 10));

  // The engine's own codes come through the library's report with their descriptions.
  library->reportUnsupportedFeature(1);
  bool known = false;
  const QString xfa = ZuPDFLibrary::unsupportedFeatureDescription(1, &known);
  ASSERT_TRUE(known);
  EXPECT_EQ(panel.features().value(1), xfa);

  // Closing with "Do not show again" switches the reports off until the setting is back on.
  panel.setDoNotShowAgainChecked(true);
  panel.on_closeButton_clicked();
  EXPECT_FALSE(panel.isVisible());
  EXPECT_TRUE(panel.features().isEmpty());
  EXPECT_FALSE(m_settings.value(kFeatureKey).toBool());
  emit library->sUnsupportedFeatureReported(2, QStringLiteral("Second"), true);
  EXPECT_FALSE(panel.isVisible());
  EXPECT_TRUE(panel.features().isEmpty());

  m_settings.setValue(kFeatureKey, true);
  emit library->sUnsupportedFeatureReported(2, QStringLiteral("Second"), true);
  EXPECT_TRUE(panel.isVisible());
  EXPECT_FALSE(panel.isDoNotShowAgainChecked());
  // Closing without the box keeps the reports on.
  panel.on_closeButton_clicked();
  EXPECT_TRUE(m_settings.value(kFeatureKey).toBool());
  EXPECT_FALSE(panel.isVisible());
}

}  // namespace
