/*
 * Covers the product links, the splash screen and the About window, which show the same product
 * data. The link tests compare the German set with the default one; the window tests look up
 * labels by object name and compare their texts and, for the splash, their geometry with fixed
 * values. The splash is driven through showMessage() and event processing, both when shown
 * directly and when shown after a delay. The About window is closed by a key press and watched
 * until it is deleted.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "shell/zuaboutwidget.h"
#include "shell/zuapplication.h"
#include "shell/zuproductlinks.h"
#include "shell/zusplashscreen.h"
#include "tests/shell/shelltesthelpers.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

// Gives null for an unknown name, and the callers use the result unchecked, so a renamed label
// crashes the test.
QLabel* label(QWidget* p_parent, const char* p_name) {
  return p_parent->findChild<QLabel*>(QString::fromLatin1(p_name));
}

}  // namespace

TEST(ProductLinksTest, GermanAndDefaultLinks) {
  const ZuProductLinks& links = ZuProductLinks::instance();
  const ZuProductLinks::Links german = links.linksForLanguage("de");
  const ZuProductLinks::Links others = links.defaultLinks;
  EXPECT_NE(german.productWebsite, others.productWebsite);
  // The German set has one address for both website entries and takes its FAQ address from the
  // default help address; developer and update addresses are the same in both sets.
  EXPECT_EQ(german.productWebsite2, german.productWebsite);
  EXPECT_NE(german.helpAddress, others.helpAddress);
  EXPECT_EQ(german.faqAddress, others.helpAddress);
  EXPECT_EQ(german.developerWebsite, others.developerWebsite);
  EXPECT_EQ(german.updateAddress, others.updateAddress);
  EXPECT_EQ(others.productWebsite2, others.productWebsite);
  // Languages without a set of their own, an unknown code and an empty one all fall back to the
  // default links.
  for (const char* language : {"en", "fr", "xx", ""})
    EXPECT_EQ(links.linksForLanguage(language).productWebsite, others.productWebsite) << language;
  EXPECT_TRUE(others.helpAddress.startsWith("https://"));
  EXPECT_TRUE(others.updateAddress.startsWith("https://"));
  EXPECT_FALSE(others.productWebsite.contains("://"));
  EXPECT_EQ(ZuProductLinks::browserAddress("www.a.example/x"),
            QStringLiteral("https://www.a.example/x"));
  EXPECT_EQ(ZuProductLinks::browserAddress("http://a.example"), QStringLiteral("http://a.example"));
}

TEST(SplashScreenTest, TextsLayoutAndMessages) {
  ZuSplashScreen splash;
  ZuSplashWidget* widget = splash.splashWidget();
  EXPECT_EQ(splash.pixmap().size(), QSize(550, 385));
  EXPECT_EQ(label(widget, "appVersionLabel")->text(), QStringLiteral("Version 2.10.008 (64 Bit)"));
  EXPECT_EQ(label(widget, "appTitleLabel")->text(),
            QStringLiteral("PDF Quillmark Plus <b style=\"color: #FF970C\">2</b>"));
  EXPECT_EQ(label(widget, "websiteLabel")->text(),
            QStringLiteral("<a href=\"%1\">Product website</a>")
                .arg(ZuProductLinks::instance().defaultLinks.productWebsite));
  // The text is a link, but it must not react to the mouse on the splash.
  EXPECT_EQ(label(widget, "websiteLabel")->textInteractionFlags(), Qt::NoTextInteraction);
  EXPECT_FALSE(label(widget, "bgImage")->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_EQ(label(widget, "appTitleLabel")->geometry(), QRect(70, 125, 440, 50));
  EXPECT_EQ(label(widget, "appTitleLabel")->font().pointSize(), 25);
  EXPECT_TRUE(label(widget, "appTitleLabel")->font().bold());
  EXPECT_EQ(label(widget, "loadingInfoLabel")->geometry(), QRect(7, 362, 540, 24));
  EXPECT_EQ(widget->message(), QStringLiteral("Loading ..."));
  // Bottom to top: image, message, title, version, copyright, website.
  const QObjectList children = widget->children();
  QStringList order;
  for (QObject* child : children) {
    if (qobject_cast<QLabel*>(child))
      order << child->objectName();
  }
  EXPECT_EQ(order, (QStringList{"bgImage", "loadingInfoLabel", "appTitleLabel", "appVersionLabel",
                                "copyrightLabel", "websiteLabel"}));

  splash.show();
  splash.showMessage("Loading libraries ...");
  EXPECT_EQ(widget->message(), QStringLiteral("Loading libraries ..."));
  // QSplashScreen hides itself on a mouse press by default, so this holds only while the class
  // overrides that.
  QTest::mouseClick(&splash, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
  QApplication::processEvents();
  EXPECT_TRUE(splash.isVisible()) << "a click must not hide the splash";
}

// A start that is over before the splash's delay shows no splash and makes none of its
// content; the first message after the delay shows it, with that message. The messages of the
// start are kept meanwhile.
TEST(SplashScreenTest, ComesOnlyOnceTheStartTakesLonger) {
  struct Case {
    int delayMs;
    bool shown;
  };
  // An hour never passes during the test, so the first case stays hidden; with a delay of 0 the
  // splash has to be visible after the messages.
  for (const Case& c : {Case{3600000, false}, Case{0, true}}) {
    ZuSplashScreen splash;
    splash.showWhenSlow(c.delayMs);
    EXPECT_TRUE(splash.isWanted());
    splash.showMessage("Loading libraries ...");
    QApplication::processEvents();
    // In the hidden case this runs before any content exists, and it must neither fail nor lose
    // the message.
    splash.updateTexts();
    splash.showMessage("Loading fonts ...");
    QApplication::processEvents();
    EXPECT_EQ(splash.isVisible(), c.shown) << c.delayMs;
    // Asking for the widget works in the hidden case too, and it has to carry the latest message
    // and not the first.
    EXPECT_EQ(splash.splashWidget()->message(), QStringLiteral("Loading fonts ..."));
    EXPECT_EQ(splash.pixmap().size(), QSize(550, 385));
    splash.close();
  }
}

TEST(AboutBoxTest, ContentAndEscapeCloses) {
  ZuCustomTitlebarWindow* window = ZuAboutWidget::showAboutWindow(nullptr);
  // Becomes null when the window is destroyed, so the end of the test can watch for the deletion
  // without touching a dangling pointer.
  QPointer<ZuCustomTitlebarWindow> guard(window);
  auto* about = window->findChild<ZuAboutWidget*>();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("About"));
  EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(label(about, "appNameLabel")->text(), QStringLiteral("PDF Quillmark Plus 2"));
  EXPECT_EQ(label(about, "versionLabel")->text(), QStringLiteral("Version 2.10.008 (64 Bit)"));
  const ZuProductLinks::Links links = ZuProductLinks::instance().defaultLinks;
  EXPECT_EQ(
      label(about, "websiteLabel")->text(),
      QStringLiteral("Websites:&nbsp;&nbsp;&nbsp;<a href=\"%1\">Product</a>&nbsp;&nbsp;&nbsp;<a "
                     "href=\"%2\">Developer</a>&nbsp;&nbsp;&nbsp;<a href=\"%3\">Publisher</a>")
          .arg(links.productWebsite, links.developerWebsite, links.publisherWebsite));
  EXPECT_TRUE(label(about, "extraLabel")->text().startsWith("Sole distributor: "));
  EXPECT_FALSE(label(about, "iconLabel")->pixmap(Qt::ReturnByValue).isNull());
  auto* close = about->findChild<QPushButton*>("closeButton");
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(close->isDefault());
  // Escape works through the shortcut of this button, so closing by key and by click take the same
  // path.
  EXPECT_EQ(close->shortcut(), QKeySequence(Qt::Key_Escape));

  // A shortcut is only delivered in an active window, so the window has to be on screen and
  // activated before the key is sent.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  window->activateWindow();
  QTest::keyClick(about, Qt::Key_Escape);
  ASSERT_TRUE(waitFor([&]() { return guard.isNull(); })) << "Esc closes and deletes the window";
}
