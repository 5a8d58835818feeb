#include "services/zuappfolders.h"

#include <QDir>
#include <QStandardPaths>

#include "services/zuprivatetemp.h"

ZuAppFolders ZuAppFolders::locate() {
  return fromLocations(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                       QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                       QStandardPaths::writableLocation(QStandardPaths::TempLocation),
                       QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

ZuAppFolders ZuAppFolders::fromLocations(const QString& p_appData,
                                         const QString& p_documentsLocation,
                                         const QString& p_tempLocation,
                                         const QString& p_desktop) {
  ZuAppFolders folders;
  folders.appData = QDir::cleanPath(p_appData);
  const QString name = folders.appData.section(QLatin1Char('/'), -1);
  folders.documents = QDir::cleanPath(p_documentsLocation) + QLatin1Char('/') + name;
  folders.temp = QDir::cleanPath(p_tempLocation) + QLatin1Char('/') + name;
  folders.desktop = QDir::cleanPath(p_desktop);
  // The whole path is made: the data location's parents need not exist on a fresh account.
  for (const QString* folder : {&folders.appData, &folders.documents}) {
    if (!folder->isEmpty())
      QDir().mkpath(*folder);
  }
  // The temporary folder is this user's alone. The shared temporary folder may hold one of
  // that name that another account made first: then a folder of a random name takes its place
  // for the life of the process.
  if (!folders.temp.isEmpty() && !ZuPrivateTemp::makePrivateFolder(folders.temp)) {
    static ZuPrivateTempFolder replacement(QString{});
    folders.temp = replacement.path();
  }
  return folders;
}

QString ZuAppFolders::settingsFilePath() const {
  return QDir::cleanPath(appData + QStringLiteral("/settings.json"));
}
