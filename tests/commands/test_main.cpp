#include <gtest/gtest.h>

#include <QApplication>

// The widget tests need an application object. Test discovery runs the executable outside
// ctest's environment, so the offscreen platform is the default here too.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
