#pragma once

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QWidget>

#include "services/zuupdateversion.h"

class QLabel;
class ZuCustomTitlebarWindow;

// Reads the update news that the updater downloads ("updateNews.xml") and shows them.
class ZuUpdateNewsHelper : public QObject {
  Q_OBJECT

 public:
  struct News {
    ZuUpdateVersion version;
    QString header;
    QString body;
  };

  static ZuUpdateNewsHelper* instance();

  // "de-DE" for German, "en-EN" for every other language.
  static QString languageTag(const QString& p_languageCode);
  // The accepted entries of a news document for the language tag, newest first.
  static QList<QSharedPointer<News>> parseNews(const QString& p_xml, const QString& p_languageTag);

  // Has the news downloaded and reads them from the application-data folder.
  void readNews(QList<QSharedPointer<News>>& p_news, const QString& p_languageTag);
  void showAllNews(QWidget* p_widget);
  void showNewsForCurrentVersion(QWidget* p_widget);
  // The news window over p_parent; waits until it closes.
  void showNewsWindow(QWidget* p_parent,
                      bool p_foldable,
                      const QString& p_newText,
                      const QString& p_oldText);

 private:
  ZuUpdateNewsHelper() = default;
  QString currentLanguageTag() const;
};

// The content of the news window: the news in a scroll area, older ones folded away.
class ZuUpdateNewsWidget : public QWidget {
  Q_OBJECT

 public:
  ZuUpdateNewsWidget(QWidget* p_parent,
                     bool p_foldable,
                     const QString& p_newText,
                     const QString& p_oldText);

  QLabel* newTextLabel() const { return m_newLabel; }
  QLabel* oldTextLabel() const { return m_oldLabel; }
  QLabel* foldLinkLabel() const { return m_foldLink; }

 private slots:
  void onFoldUnfoldLinkLabelLinkActivated(const QString& p_link);
  void onCloseButtonClicked();

 private:
  QLabel* m_newLabel = nullptr;
  QLabel* m_oldLabel = nullptr;
  QLabel* m_foldLink = nullptr;
};
