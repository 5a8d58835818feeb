// Runs the model's tests with the PDF library started, as the application does.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstring>

#include "model/zupdflibrary.h"
#include "tests/model/model_test_util.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  if (argc == 4 && std::strcmp(argv[1], "--save-on-full-disk") == 0) {
    const int code = modeltest::saveOnFullDiskChild(argv[2], argv[3]);
    ZuPDFLibrary::instance()->stop();
    return code;
  }
  const int result = RUN_ALL_TESTS();
  ZuPDFLibrary::instance()->stop();
  return result;
}
