/*
 * Draws the start-up window by rendering a separate, parentless widget into it. ZuSplashScreen
 * gets its size from an empty pixmap and paints the ZuSplashWidget in drawContents();
 * splashWidget() makes that widget on first use, and until then the message waits in m_message. No
 * timer brings the window up: showWhenSlow() sets a delay, and it, showMessage() and updateTexts()
 * compare the clock with it through showIfSlow().
 */
#include "shell/zusplashscreen.h"

#include <QMouseEvent>
#include <QPainter>

#include "services/zuupdateversion.h"
#include "shell/zuproductlinks.h"
#include "ui_zusplashwidget.h"

ZuSplashWidget::ZuSplashWidget(QWidget* p_parent) : QWidget(p_parent), ui(new Ui::ZuSplashWidget) {
  ui->setupUi(this);
  applyLayout();
  updateTexts();
}

ZuSplashWidget::~ZuSplashWidget() {
  delete ui;
}

void ZuSplashWidget::applyLayout() {
  setAutoFillBackground(false);
  ui->bgImage->setGeometry(0, 0, 550, 385);
  ui->bgImage->setPixmap(QPixmap(QStringLiteral(":img/splash/splash_pdfquillmark2.png")));

  // One entry per label: its place on the 550 x 385 image, font, colour and alignment. A point
  // size or weight of -1 keeps the one the label already has.
  struct Row {
    QLabel* label;
    QRect geometry;
    int pointSize;
    int weight;
    const char* color;
    Qt::Alignment alignment;
  };
  const Row rows[] = {
      {ui->appTitleLabel, QRect(70, 125, 440, 50), 25, QFont::Bold, "#5C5C5C",
       Qt::AlignRight | Qt::AlignVCenter},
      {ui->appVersionLabel, QRect(70, 175, 440, 20), 10, QFont::Normal, "#5C5C5C",
       Qt::AlignRight | Qt::AlignVCenter},
      {ui->copyrightLabel, QRect(90, 290, 440, 20), -1, -1, "#5C5C5C",
       Qt::AlignRight | Qt::AlignVCenter},
      {ui->websiteLabel, QRect(90, 310, 440, 20), -1, -1, "#6F95CD",
       Qt::AlignRight | Qt::AlignVCenter},
      {ui->loadingInfoLabel, QRect(7, 362, 540, 24), -1, -1, "#404040",
       Qt::AlignLeft | Qt::AlignVCenter},
  };
  for (const Row& row : rows) {
    row.label->setGeometry(row.geometry);
    QFont font = row.label->font();
    if (row.pointSize > 0)
      font.setPointSize(row.pointSize);
    if (row.weight >= 0)
      font.setWeight(row.weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    row.label->setFont(font);
    row.label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(row.color)));
    row.label->setAlignment(row.alignment);
    row.label->setIndent(0);
  }
  ui->websiteLabel->setOpenExternalLinks(false);
  // The label holds a link, but without text interaction a click doesn't open it.
  ui->websiteLabel->setTextInteractionFlags(Qt::NoTextInteraction);

  // Bottom to top: image, message, title, version, copyright, website.
  ui->bgImage->lower();
  ui->loadingInfoLabel->raise();
  ui->appTitleLabel->raise();
  ui->appVersionLabel->raise();
  ui->copyrightLabel->raise();
  ui->websiteLabel->raise();
}

void ZuSplashWidget::updateTexts() {
  QString title = ZuProductLinks::productTitle();
  // Sets the version digit in bold orange. The leading space in the pattern leaves a 2 inside a
  // word alone: "Name 2" changes, "Name2" doesn't.
  title.replace(QStringLiteral(" 2"), QStringLiteral(" <b style=\"color: #FF970C\">2</b>"));
  ui->appTitleLabel->setText(title);
  ui->appVersionLabel->setText(tr("Version") + QLatin1Char(' ') + ZuUpdateVersion::currentText() +
                               QStringLiteral(" (64 Bit)"));
  ui->copyrightLabel->setText(ZuProductLinks::copyrightLine());
  // %1 is the link's text, %2 its address. Both go in through one arg() call, so a percent sign
  // followed by a digit in the address isn't taken for a place marker.
  ui->websiteLabel->setText(
      QStringLiteral("<a href=\"%2\">%1</a>")
          .arg(tr("Product website"),
               ZuProductLinks::instance().linksForCurrentLanguage().productWebsite));
  // Only the untranslated start text is replaced; any other message stays.
  if (ui->loadingInfoLabel->text() == QLatin1String("Loading ..."))
    ui->loadingInfoLabel->setText(tr("Loading ..."));
}

void ZuSplashWidget::setMessage(const QString& p_text) {
  ui->loadingInfoLabel->setText(p_text);
}

QString ZuSplashWidget::message() const {
  return ui->loadingInfoLabel->text();
}

ZuSplashScreen::ZuSplashScreen() : QSplashScreen(QPixmap()) {
  m_clock.start();
  setCursor(Qt::BusyCursor);
  // The splash never takes the keyboard. A window manager that gave it the focus would take
  // it away again after the main window got it, and the toolkit, told of the splash losing the
  // focus last, would count no window of the program active: every key of the main window
  // would then be lost, although it holds the focus.
  setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
  // The window's size is the content's, known before the content is made.
  QPixmap pixmap(550, 385);
  pixmap.fill(Qt::transparent);
  setPixmap(pixmap);
}

ZuSplashScreen::~ZuSplashScreen() {
  // The widget was made without a parent, so it has to be deleted here.
  delete m_widget;
}

ZuSplashWidget* ZuSplashScreen::splashWidget() const {
  if (!m_widget) {
    m_widget = new ZuSplashWidget(nullptr);
    // Null means that no message came before the widget was made; the label then keeps its own
    // text.
    if (!m_message.isNull())
      m_widget->setMessage(m_message);
  }
  return m_widget;
}

void ZuSplashScreen::showWhenSlow(int p_afterMs) {
  m_showAfterMs = p_afterMs;
  showIfSlow();
}

// With a delay of 400, a call at 250 ms on the clock does nothing and one at 450 ms shows the
// window. A negative m_showAfterMs means that no showing is pending. It is reset before show(), so
// a splash hidden later doesn't come back at the next message.
void ZuSplashScreen::showIfSlow() {
  if (m_showAfterMs < 0 || isVisible() || m_clock.elapsed() < m_showAfterMs)
    return;
  m_showAfterMs = -1;
  show();
}

// A direct show() passes here too: the content is made before the first paint, and a pending delay
// ends.
void ZuSplashScreen::showEvent(QShowEvent* p_event) {
  splashWidget();
  m_showAfterMs = -1;
  QSplashScreen::showEvent(p_event);
}

// Without a widget the text is only stored, so messages during a quick start don't make the
// content. repaint() draws at once instead of waiting for the event loop, which a busy start may
// not reach.
void ZuSplashScreen::showMessage(const QString& p_text) {
  if (m_widget)
    m_widget->setMessage(p_text);
  else
    m_message = p_text;
  showIfSlow();
  if (isVisible())
    repaint();
}

// With no widget there is nothing to renew: its constructor fetches the texts when it is made.
void ZuSplashScreen::updateTexts() {
  if (m_widget)
    m_widget->updateTexts();
  showIfSlow();
  if (isVisible())
    repaint();
}

void ZuSplashScreen::mousePressEvent(QMouseEvent* p_event) {
  // A click must not hide the splash.
  p_event->ignore();
}

void ZuSplashScreen::drawContents(QPainter* p_painter) {
  QSplashScreen::drawContents(p_painter);
  // The labels carry the content, so the children must be drawn as well. render() works although
  // the widget itself isn't on the screen.
  splashWidget()->render(p_painter, QPoint(0, 0), QRegion(),
                         QWidget::DrawWindowBackground | QWidget::DrawChildren);
}
