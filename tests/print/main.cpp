// Runs the printing tests with the PDF library started, as the application does.

#include <gtest/gtest.h>

#include <QApplication>

#include "model/zupdflibrary.h"
#include "tests/common/testlocale.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  useTestLocale();
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  const int result = RUN_ALL_TESTS();
  ZuPDFLibrary::instance()->stop();
  return result;
}
