#pragma once

#include <QMap>
#include <QString>

// The product's web addresses, with variants per language.
class ZuProductLinks {
 public:
  struct Links {
    QString developerWebsite;  // host and path, no scheme
    QString publisherWebsite;  // host and path, no scheme
    QString helpAddress;       // full https address
    QString faqAddress;        // host and path, no scheme
    QString productWebsite;    // host and path, no scheme
    QString productWebsite2;   // a copy of productWebsite
    QString unused;
    QString updateAddress;  // full https address of the folder with "updateNews.xml"
  };

  static ZuProductLinks& instance();

  // The links of the application's current language, the default ones when it has none.
  Links linksForCurrentLanguage() const;
  Links linksForLanguage(const QString& p_languageCode) const;

  // A link as a browser address: one written without a scheme gets "https://".
  static QString browserAddress(const QString& p_link);

  // The product's own texts beside the links.
  static QString productTitle();
  static QString copyrightLine();
  static QString distributorName();

  Links defaultLinks;
  QMap<QString, Links> languageLinks;

 private:
  ZuProductLinks();
};
