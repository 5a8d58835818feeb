/*
 * Downloads the update news, picks the entries for the current language and shows them as rich
 * text in a modal window. readNews has the file fetched and reads it, parseNews turns its XML into
 * a list sorted newest first, and showAllNews or showNewsForCurrentVersion joins that list into
 * one or two HTML strings for showNewsWindow. That method puts a ZuUpdateNewsWidget into a
 * title-bar window and waits in a local event loop until the window is destroyed. The helper keeps
 * no state between calls, so both show methods download and parse again.
 */
#include "shell/zuupdatenewshelper.h"

#include <QApplication>
#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "services/zuguiutils.h"
#include "shell/zuapplication.h"
#include "shell/zuproductlinks.h"
#include "shell/zuupdatehelper.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

// Both values go in through one two-argument arg() call, so a "%1" or "%2" inside the target isn't
// taken for a place marker. Neither is HTML-escaped here; callers pass text that is ready for
// markup.
QString linkHtml(const QString& p_target, const QString& p_text) {
  return QStringLiteral("<a style=\"color: #34667F\" href=\"%1\">%2</a>").arg(p_target, p_text);
}

}  // namespace

ZuUpdateNewsHelper* ZuUpdateNewsHelper::instance() {
  static ZuUpdateNewsHelper helper;
  return &helper;
}

// The match is exact: "de" gives "de-DE", while "de-AT" or an empty code gives "en-EN". The result
// has to equal the lang attribute in the news file character for character.
QString ZuUpdateNewsHelper::languageTag(const QString& p_languageCode) {
  return p_languageCode == QLatin1String("de") ? QStringLiteral("de-DE") : QStringLiteral("en-EN");
}

QString ZuUpdateNewsHelper::currentLanguageTag() const {
  ZuApplication* app = ZuApplication::instance();
  return languageTag(app ? app->currentLanguageCode() : QString());
}

// Anything unusable is dropped without a message: XML that doesn't parse or has another root gives
// an empty list, and an unsuitable entry is skipped while the rest are still read.
QList<QSharedPointer<ZuUpdateNewsHelper::News>> ZuUpdateNewsHelper::parseNews(
    const QString& p_xml,
    const QString& p_languageTag) {
  QList<QSharedPointer<News>> news;
  QDomDocument doc;
  if (!doc.setContent(p_xml))
    return news;
  const QDomElement root = doc.documentElement();
  if (root.tagName() != QLatin1String("ALL_NEWS"))
    return news;
  // elementsByTagName searches all levels below the root, so a NEWS element nested in another
  // element is found too.
  const QDomNodeList entries = root.elementsByTagName(QStringLiteral("NEWS"));
  for (int i = 0; i < entries.size(); ++i) {
    const QDomElement entry = entries.at(i).toElement();
    if (!entry.hasAttribute(QStringLiteral("for-version")) ||
        !entry.hasAttribute(QStringLiteral("format")) ||
        !entry.hasAttribute(QStringLiteral("lang")))
      continue;
    const QString versionText = entry.attribute(QStringLiteral("for-version"));
    const std::optional<ZuUpdateVersion> version = ZuUpdateVersion::parse(versionText);
    if (versionText.isEmpty() || !version)
      continue;
    if (entry.attribute(QStringLiteral("format")) != QLatin1String("html") ||
        entry.attribute(QStringLiteral("lang")) != p_languageTag)
      continue;
    // text() joins the character data and drops the tags of child elements, so HTML survives only
    // if the file holds it escaped or in a CDATA section.
    const QString body = entry.text();
    if (body.isEmpty())
      continue;
    auto item = QSharedPointer<News>::create();
    item->version = *version;
    item->header = QStringLiteral(
                       "<P STYLE=\"background-color:#CED7E2;color:#000036;padding:5px;\"><B>"
                       "Version&nbsp;%1</B></P>")
                       .arg(versionText);
    item->body = body;
    news.append(item);
  }
  // Swapping the operands or the sign would put the oldest first. The stable sort keeps entries of
  // equal version in their document order.
  std::stable_sort(news.begin(), news.end(),
                   [](const QSharedPointer<News>& p_a, const QSharedPointer<News>& p_b) {
                     return ZuUpdateVersion::compare(p_a->version, p_b->version) > 0;
                   });
  return news;
}

void ZuUpdateNewsHelper::readNews(QList<QSharedPointer<News>>& p_news,
                                  const QString& p_languageTag) {
  // Cleared before anything can fail, so each early return below leaves the caller with an empty
  // list rather than old entries.
  p_news.clear();
  // Must come before the file is opened, because the text parsed below is whatever the file holds
  // at that moment.
  ZuUpdateHelper::instance()->downloadNews();
  ZuApplication* app = ZuApplication::instance();
  QFile file(app ? app->appDataFilePath(QStringLiteral("updateNews.xml"))
                 : QStringLiteral("updateNews.xml"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return;
  const QString text = QString::fromUtf8(file.readAll());
  if (text.isEmpty())
    return;
  p_news = parseNews(text, p_languageTag);
}

// Passes all entries as the new text with folding off, so they share one label and there is no
// fold link. With no entries no window opens.
void ZuUpdateNewsHelper::showAllNews(QWidget* p_widget) {
  QList<QSharedPointer<News>> news;
  readNews(news, currentLanguageTag());
  QString text;
  for (const QSharedPointer<News>& item : news)
    text += item->header + item->body;
  if (!text.isEmpty())
    showNewsWindow(p_widget ? p_widget->window() : nullptr, false, text, QString());
}

// Splits the list at the running version. An entry for the running version itself isn't newer, so
// it goes to rest, behind the fold link. Both parts keep the newest-first order of the list.
void ZuUpdateNewsHelper::showNewsForCurrentVersion(QWidget* p_widget) {
  const ZuUpdateVersion running = *ZuUpdateVersion::parse(ZuUpdateVersion::currentText());
  QList<QSharedPointer<News>> news;
  readNews(news, currentLanguageTag());
  QString newer;
  QString rest;
  for (const QSharedPointer<News>& item : news) {
    if (ZuUpdateVersion::compare(item->version, running) == 1)
      newer += item->header + item->body;
    else
      rest += item->header + item->body;
  }
  // One filled part is enough to open the window; with only older news the upper label is empty
  // and the fold link leads to the rest.
  if (!newer.isEmpty() || !rest.isEmpty())
    showNewsWindow(p_widget ? p_widget->window() : nullptr, true, newer, rest);
}

void ZuUpdateNewsHelper::showNewsWindow(QWidget* p_parent,
                                        bool p_foldable,
                                        const QString& p_newText,
                                        const QString& p_oldText) {
  auto* window = new ZuCustomTitlebarWindow(p_parent);
  window->setClosesOnEscape(true);
  window->setObjectName(QStringLiteral("updateNewsWindow"));
  // The wait below depends on this attribute: closing must delete the window, since it is
  // destroyed() that ends the loop.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowModality(Qt::WindowModal);
  window->setWindowTitle(tr("Hints on changes") + QStringLiteral(" - ") +
                         ZuProductLinks::productTitle());
  window->setCentralWidget(new ZuUpdateNewsWidget(window, p_foldable, p_newText, p_oldText));
  QEventLoop loop;
  // Connected before show(), so the signal can't be missed. It also fires if the parent is deleted
  // and takes the window with it, so the loop ends in that case too.
  connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  window->show();
  loop.exec();
}

// Builds the scrolling text above a bar with the close button. m_foldLink and m_oldLabel are
// created together or both stay null, which the fold slot and users of the accessors must allow
// for.
ZuUpdateNewsWidget::ZuUpdateNewsWidget(QWidget* p_parent,
                                       bool p_foldable,
                                       const QString& p_newText,
                                       const QString& p_oldText)
    : QWidget(p_parent) {
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFixedSize(500, 600);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Lets the content follow the width of the viewport. With the horizontal bar off, the labels'
  // word wrap then keeps long lines readable.
  scroll->setWidgetResizable(true);
  auto* content = new QWidget(scroll);
  content->setObjectName(QStringLiteral("windowBGWidget"));
  auto* contentLayout = new QVBoxLayout(content);
  contentLayout->setContentsMargins(5, 5, 5, 5);
  contentLayout->setSpacing(20);

  auto makeText = [content](const QString& p_text) {
    auto* label = new QLabel(content);
    label->setTextFormat(Qt::RichText);
    label->setText(p_text);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    label->setWordWrap(true);
    label->setOpenExternalLinks(false);
    QFont font = label->font();
    font.setPointSize(11);
    label->setFont(font);
    return label;
  };
  m_newLabel = makeText(p_newText);
  contentLayout->addWidget(m_newLabel);
  if (p_foldable && !p_oldText.isEmpty()) {
    m_foldLink = new QLabel(content);
    m_foldLink->setObjectName(QStringLiteral("foldUnfoldLinkLabel"));
    QFont font = m_foldLink->font();
    font.setPointSize(11);
    m_foldLink->setFont(font);
    m_foldLink->setText(linkHtml(QStringLiteral("fold-unfold"), tr("Show all hints on changes")));
    connect(m_foldLink, &QLabel::linkActivated, this,
            &ZuUpdateNewsWidget::onFoldUnfoldLinkLabelLinkActivated);
    contentLayout->addWidget(m_foldLink);
    m_oldLabel = makeText(p_oldText);
    // The hidden start state has to match the first link text, "Show all hints on changes"; the
    // slot changes both together from here on.
    m_oldLabel->setVisible(false);
    contentLayout->addWidget(m_oldLabel);
  }
  // Takes up the spare height, so short news stays at the top instead of being spread over the
  // area.
  contentLayout->addStretch(1);
  scroll->setWidget(content);
  layout->addWidget(scroll);

  auto* bottomBar = new QWidget(this);
  bottomBar->setObjectName(QStringLiteral("bottomBarWidget"));
  auto* bottomLayout = new QHBoxLayout(bottomBar);
  bottomLayout->setContentsMargins(5, 5, 5, 5);
  bottomLayout->setSpacing(5);
  bottomLayout->addStretch(1);
  auto* closeButton =
      new QPushButton(QIcon(QStringLiteral(":img/misc/close.svg")), tr("Close"), bottomBar);
  closeButton->setObjectName(QStringLiteral("closeButton"));
  closeButton->setIconSize(QSize(24, 24));
  closeButton->setDefault(true);
  connect(closeButton, &QPushButton::clicked, this, &ZuUpdateNewsWidget::onCloseButtonClicked);
  bottomLayout->addWidget(closeButton);
  layout->addWidget(bottomBar);
}

void ZuUpdateNewsWidget::onFoldUnfoldLinkLabelLinkActivated(const QString& p_link) {
  Q_UNUSED(p_link);
  if (!m_oldLabel)
    return;
  // isVisibleTo(this) asks for the label's own state relative to this widget, so the toggle also
  // works while the window isn't on screen. First click: hidden, show becomes true and the link
  // offers "Show only new hints on changes"; the second click reverses both.
  const bool show = !m_oldLabel->isVisibleTo(this);
  m_oldLabel->setVisible(show);
  m_foldLink->setText(
      linkHtml(QStringLiteral("fold-unfold"),
               show ? tr("Show only new hints on changes") : tr("Show all hints on changes")));
}

void ZuUpdateNewsWidget::onCloseButtonClicked() {
  ZuGuiUtils::closeHostWindow(this);
}
