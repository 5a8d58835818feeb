// Runs the view tests with an application object on the offscreen platform and the PDF
// library started; one point is one pixel unless a test says otherwise.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "model/zupdflibrary.h"
#include "tests/common/testlocale.h"
#include "view/zupdfviewservices.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  useTestLocale();
  if (!ZuPDFLibrary::instance()->start())
    return 2;
  ZuPDFViewServices::setPixelsPerPoint(1.0);
  const int result = RUN_ALL_TESTS();
  ZuPDFLibrary::instance()->stop();
  return result;
}
