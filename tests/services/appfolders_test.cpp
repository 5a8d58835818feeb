#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "services/zuappfolders.h"
#include "tests/shell/qtprinters.h"

TEST(AppFolders, FoldersAreNamedAfterTheProgramAndMade) {
  QTemporaryDir root;
  const QString data = root.filePath("share/Maker/ZuProgram");  // parents missing too
  const ZuAppFolders folders = ZuAppFolders::fromLocations(
      data + "/", root.filePath("Documents"), root.filePath("tmp"), root.filePath("Desktop"));
  EXPECT_EQ(folders.appData, data);
  EXPECT_EQ(folders.documents, root.filePath("Documents/ZuProgram"));
  EXPECT_EQ(folders.temp, root.filePath("tmp/ZuProgram"));
  EXPECT_EQ(folders.desktop, root.filePath("Desktop"));
  EXPECT_EQ(folders.settingsFilePath(), data + "/settings.json");
  for (const QString& folder : {folders.appData, folders.documents, folders.temp})
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
  EXPECT_FALSE(QFileInfo::exists(folders.desktop));
}

TEST(AppFolders, StandardLocationsStayInsideTheTestArea) {
  const ZuAppFolders folders = ZuAppFolders::locate();
  const QString home = QDir::homePath();
  EXPECT_TRUE(home.startsWith("/tmp/zu_test_app_")) << home.toStdString();
  for (const QString& folder : {folders.appData, folders.documents, folders.temp}) {
    EXPECT_TRUE(folder.startsWith(home.section('/', 0, 2))) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
  }
  EXPECT_TRUE(folders.appData.endsWith("/ZuTestApp"));
  EXPECT_TRUE(folders.documents.endsWith("/ZuTestApp"));
}
