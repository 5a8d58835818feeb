/*
 * Fills the about box with product texts and links and shows it in a window of its own. An
 * activated link comes back to the widget, which has its address completed before handing it to
 * the system's browser.
 */
#include "shell/zuaboutwidget.h"

#include <QDesktopServices>
#include <QUrl>

#include "services/zuguiutils.h"
#include "services/zuupdateversion.h"
#include "shell/zuproductlinks.h"
#include "ui_zuaboutwidget.h"
#include "widgets/window/zucustomtitlebarwindow.h"

ZuAboutWidget::ZuAboutWidget(QWidget* p_parent) : QWidget(p_parent), ui(new Ui::ZuAboutWidget) {
  ui->setupUi(this);
  ui->closeButton->setText(tr("Close"));
  ui->closeButton->setShortcut(QKeySequence(tr("Esc")));
  ui->appNameLabel->setText(ZuProductLinks::productTitle());
  ui->versionLabel->setText(tr("Version") + QLatin1Char(' ') + ZuUpdateVersion::currentText() +
                            QStringLiteral(" (64 Bit)"));
  const ZuProductLinks::Links links = ZuProductLinks::instance().linksForCurrentLanguage();
  // Each link shows the even-numbered text and leads to the odd-numbered address after it. One
  // arg() call fills all places at once, so a "%" sequence inside an address is not taken for a
  // place marker.
  ui->websiteLabel->setText(
      QStringLiteral("%1:&nbsp;&nbsp;&nbsp;<a href=\"%3\">%2</a>&nbsp;&nbsp;&nbsp;<a "
                     "href=\"%5\">%4</a>&nbsp;&nbsp;&nbsp;<a href=\"%7\">%6</a>")
          .arg(tr("Websites"), tr("Product"), links.productWebsite, tr("Developer"),
               links.developerWebsite, tr("Publisher"), links.publisherWebsite));
  // The links are written without a scheme; they open in the system's browser as https.
  ui->websiteLabel->setOpenExternalLinks(false);
  connect(ui->websiteLabel, &QLabel::linkActivated, this,
          &ZuAboutWidget::onWebsiteLabelLinkActivated);
  ui->extraLabel->setText(
      QStringLiteral("%1: %2").arg(tr("Sole distributor"), ZuProductLinks::distributorName()));
  ui->copyrightLabel->setText(ZuProductLinks::copyrightLine());
}

ZuAboutWidget::~ZuAboutWidget() {
  delete ui;
}

ZuCustomTitlebarWindow* ZuAboutWidget::showAboutWindow(QWidget* p_parent) {
  auto* window = new ZuCustomTitlebarWindow(p_parent);
  window->setClosesOnEscape(true);
  // The window deletes itself and the widget inside it on closing, so the returned pointer is
  // valid only until then. show() returns at once; the modality blocks input to other windows, not
  // the caller.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowModality(Qt::ApplicationModal);
  window->setWindowTitle(tr("About"));
  window->setCentralWidget(new ZuAboutWidget(window));
  window->show();
  return window;
}

// Connected by setupUi() through its name, so renaming the slot or the button would silently cut
// the connection.
void ZuAboutWidget::on_closeButton_clicked() {
  ZuGuiUtils::closeHostWindow(this);
}

void ZuAboutWidget::onWebsiteLabelLinkActivated(const QString& p_link) {
  QDesktopServices::openUrl(QUrl(ZuProductLinks::browserAddress(p_link)));
}
