// Runs the template tests with an application object on the offscreen platform, the PDF
// library and the font library started (its faces read); one point is one pixel.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "model/zupdflibrary.h"
#include "tests/common/testlocale.h"
#include "text/zuftlibrary.h"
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
  if (!ZuFTLibrary::instance()->init(nullptr, true))
    return 3;
  // Every test sees the system's faces, also when ctest runs it alone.
  ZuFTLibrary::instance()->waitForFontDatabase();
  ZuPDFViewServices::setPixelsPerPoint(1.0);
  const int result = RUN_ALL_TESTS();
  ZuFTLibrary::instance()->deinit();
  ZuPDFLibrary::instance()->stop();
  return result;
}
