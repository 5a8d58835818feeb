// Runs the model's tests with the PDF library started, as the application does.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

#include "model/zupdflibrary.h"
#include "tests/common/unprivileged.h"
#include "tests/model/model_test_util.h"

int main(int argc, char** argv) {
  // The full-disk save test's child: "--save-on-full-disk ORIGINAL DISK UID GID", run as the
  // user and group given (numbers, "-" for this process's own) from the start.
  const bool fullDiskChild = argc == 6 && std::strcmp(argv[1], "--save-on-full-disk") == 0;
  if (fullDiskChild && std::strcmp(argv[4], "-") != 0 &&
      !becomeUser(static_cast<uid_t>(std::atol(argv[4])), static_cast<gid_t>(std::atol(argv[5]))))
    return 102;
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  if (fullDiskChild) {
    const int code = modeltest::saveOnFullDiskChild(argv[2], argv[3]);
    ZuPDFLibrary::instance()->stop();
    return code;
  }
  const int result = RUN_ALL_TESTS();
  ZuPDFLibrary::instance()->stop();
  return result;
}
