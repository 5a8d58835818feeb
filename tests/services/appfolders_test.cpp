/*
 * Checks the folders that ZuAppFolders gives for chosen and for standard locations, and what
 * ZuOwnPrograms::keepAbsoluteFolderVariables() leaves of the environment. The folder tests compare
 * paths and then look on disk for what was made. The last test changes variables of the whole
 * process, so it saves the old values first and puts them back at the end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

#include "services/zuappfolders.h"
#include "services/zuownprograms.h"
#include "tests/shell/qtprinters.h"

TEST(AppFolders, FoldersAreNamedAfterTheProgramAndMade) {
  QTemporaryDir root;
  const QString data = root.filePath("share/Maker/ZuProgram");  // parents missing too
  // The slash at the end must not show up in appData. Documents and temp get the last part of the
  // data path, ZuProgram, as their own folder name.
  const ZuAppFolders folders = ZuAppFolders::fromLocations(
      data + "/", root.filePath("Documents"), root.filePath("tmp"), root.filePath("Desktop"));
  EXPECT_EQ(folders.appData, data);
  EXPECT_EQ(folders.documents, root.filePath("Documents/ZuProgram"));
  EXPECT_EQ(folders.temp, root.filePath("tmp/ZuProgram"));
  EXPECT_EQ(folders.desktop, root.filePath("Desktop"));
  EXPECT_EQ(folders.settingsFilePath(), data + "/settings.json");
  for (const QString& folder : {folders.appData, folders.documents, folders.temp})
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
  // The desktop folder is named but not made, and gets no program folder.
  EXPECT_FALSE(QFileInfo::exists(folders.desktop));
}

TEST(AppFolders, StandardLocationsStayInsideTheTestArea) {
  const ZuAppFolders folders = ZuAppFolders::locate();
  const QString home = QDir::homePath();
  EXPECT_TRUE(home.startsWith("/tmp/zu_test_app_")) << home.toStdString();
  for (const QString& folder : {folders.appData, folders.documents, folders.temp}) {
    // Sections 0 to 2 are the first two folders of the home path, so /tmp/zu_test_app_1/home gives
    // /tmp/zu_test_app_1.
    EXPECT_TRUE(folder.startsWith(home.section('/', 0, 2))) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
  }
  EXPECT_TRUE(folders.appData.endsWith("/ZuTestApp"));
  EXPECT_TRUE(folders.documents.endsWith("/ZuTestApp"));
}

namespace {

// What the start keeps of the folder variables: absolute folders, and of lists their absolute
// entries; a relative home gives way to the account's.
TEST(FolderVariables, RelativeFoldersAreDropped) {
  const struct {
    const char* name;
    const char* value;
    const char* kept;  // nullptr: unset
  } cases[] = {
      {"XDG_DATA_HOME", "data", nullptr},
      {"XDG_CACHE_HOME", "/home/u/.cache", "/home/u/.cache"},
      {"XDG_RUNTIME_DIR", "./runtime", nullptr},
      {"TMPDIR", "", nullptr},
      {"QT_QPA_PLATFORM_PLUGIN_PATH", "platforms", nullptr},
      {"XDG_DATA_DIRS", "share:/usr/local/share::/usr/share/", "/usr/local/share:/usr/share"},
      {"XDG_CONFIG_DIRS", "config", nullptr},
      {"QT_PLUGIN_PATH", "/opt/plugins", "/opt/plugins"},
      {"HOME", "home", ::getpwuid(::getuid())->pw_dir},
  };
  // Holds just the variables that were set, so that the last loop can tell unset from empty.
  QHash<QByteArray, QByteArray> saved;
  for (const auto& c : cases) {
    if (qEnvironmentVariableIsSet(c.name))
      saved.insert(c.name, qgetenv(c.name));
    qputenv(c.name, c.value);
  }
  ZuOwnPrograms::keepAbsoluteFolderVariables();
  for (const auto& c : cases) {
    // qgetenv() gives an empty value for an unset variable too, so being set is checked on its
    // own.
    EXPECT_EQ(qEnvironmentVariableIsSet(c.name), c.kept != nullptr) << c.name;
    if (c.kept)
      EXPECT_EQ(qgetenv(c.name), QByteArray(c.kept)) << c.name;
  }
  for (const auto& c : cases) {
    if (saved.contains(c.name))
      qputenv(c.name, saved.value(c.name));
    else
      qunsetenv(c.name);
  }
}

}  // namespace
