#pragma once

#include <QString>

// The per-user folders of the program: application data (where settings.json lives), a folder
// named after the program under the documents and under the temporary folder, and the desktop.
// The temporary folder is private to the user (ZuPrivateTemp): when the shared temporary
// folder already holds one of that name that isn't, a private folder of a random name is used.
struct ZuAppFolders {
  QString appData;
  QString documents;
  QString temp;
  QString desktop;

  // The folders from the platform's standard locations; missing ones are made.
  static ZuAppFolders locate();
  // The same from given locations: the program's folder name is the last component of
  // p_appData; the documents and temporary folders get a folder of that name inside.
  static ZuAppFolders fromLocations(const QString& p_appData,
                                    const QString& p_documentsLocation,
                                    const QString& p_tempLocation,
                                    const QString& p_desktop);

  QString settingsFilePath() const;
};
