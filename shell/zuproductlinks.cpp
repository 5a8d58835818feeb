/*
 * Holds a default set of web addresses and a set for "de", and picks one by language code. Both
 * sets are built once in the constructor. A caller goes through instance(), takes a Links value
 * and passes a link to browserAddress() when it needs a scheme.
 */
#include "shell/zuproductlinks.h"

#include "services/zuupdateversion.h"
#include "shell/zuapplication.h"

ZuProductLinks::ZuProductLinks() {
  defaultLinks.developerWebsite = QStringLiteral("www.zu-software.example");
  defaultLinks.publisherWebsite = QStringLiteral("www.quillmark-publishing.example");
  defaultLinks.helpAddress =
      QStringLiteral("https://share.zu-software.example/s/quillmark2-help-en");
  defaultLinks.faqAddress = QStringLiteral("www.pdf-quillmark.example/en/faq");
  defaultLinks.productWebsite = QStringLiteral("www.pdf-quillmark.example/en");
  defaultLinks.productWebsite2 = defaultLinks.productWebsite;
  defaultLinks.updateAddress = QStringLiteral("https://update.zu-software.example/quillmark2/");

  // Starts as a copy of the defaults, so an address that isn't replaced below, such as
  // updateAddress, stays the default one.
  Links german = defaultLinks;
  german.helpAddress = QStringLiteral("https://share.zu-software.example/s/quillmark2-hilfe-de");
  german.faqAddress = defaultLinks.helpAddress;
  german.productWebsite = QStringLiteral("www.pdf-quillmark.example/de");
  german.productWebsite2 = german.productWebsite;
  languageLinks.insert(QStringLiteral("de"), german);
}

// The static local is built on the first call and lives until the program ends.
ZuProductLinks& ZuProductLinks::instance() {
  static ZuProductLinks links;
  return links;
}

// A code without an entry gets the defaults: with the entry made above, "de" finds its own set and
// "fr" falls back.
ZuProductLinks::Links ZuProductLinks::linksForLanguage(const QString& p_languageCode) const {
  return languageLinks.value(p_languageCode, defaultLinks);
}

ZuProductLinks::Links ZuProductLinks::linksForCurrentLanguage() const {
  ZuApplication* app = ZuApplication::instance();
  return linksForLanguage(app ? app->currentLanguageCode() : QString());
}

// An empty link stays empty instead of turning into a bare scheme.
QString ZuProductLinks::browserAddress(const QString& p_link) {
  if (p_link.contains(QLatin1String("://")) || p_link.isEmpty())
    return p_link;
  return QStringLiteral("https://") + p_link;
}

QString ZuProductLinks::productTitle() {
  return QStringLiteral("PDF Quillmark Plus 2");
}

QString ZuProductLinks::copyrightLine() {
  return QStringLiteral("Copyright \u00A9 2017-2026 Zu Software");
}

QString ZuProductLinks::distributorName() {
  return QStringLiteral("Quillmark Publishing");
}
