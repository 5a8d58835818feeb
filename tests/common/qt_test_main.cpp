#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdlib>

#include "tests/common/testlocale.h"

// The one main of the Qt test programs: an application object on the offscreen platform (test
// discovery runs the programs outside ctest's environment too), the German locale for numbers,
// and every location the program could write to points into a folder of this run, so the tests
// never touch the user's own folders.
static QString redirectUserFolders() {
  char root[] = "/tmp/zu_test_app_XXXXXX";
  if (!mkdtemp(root))
    std::abort();
  const QString home = QString::fromLocal8Bit(root);
  for (const char* sub : {"home", "data", "config", "cache", "tmp", "runtime"})
    QDir(home).mkpath(QString::fromLatin1(sub));
  QFile::setPermissions(home + "/runtime",
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  setenv("XDG_RUNTIME_DIR", qPrintable(home + "/runtime"), 1);
  setenv("HOME", qPrintable(home + "/home"), 1);
  setenv("XDG_DATA_HOME", qPrintable(home + "/data"), 1);
  setenv("XDG_CONFIG_HOME", qPrintable(home + "/config"), 1);
  setenv("XDG_CACHE_HOME", qPrintable(home + "/cache"), 1);
  setenv("TMPDIR", qPrintable(home + "/tmp"), 1);
  QStandardPaths::setTestModeEnabled(true);
  return home;
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  const QString root = redirectUserFolders();
  ::testing::InitGoogleTest(&argc, argv);
  int result = 0;
  {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("ZuTestMaker"));
    QApplication::setApplicationName(QStringLiteral("ZuTestApp"));
    useTestLocale();
    result = RUN_ALL_TESTS();
  }
  QDir(root).removeRecursively();
  return result;
}
