// The engine with V8 started on a background thread, as the document model starts it: the
// script and XFA tests of the layer run again this way.

#include <gtest/gtest.h>

#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_runtime.h"

namespace {

class BackgroundEngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ASSERT_TRUE(ZUPDF_StartV8InBackground(2));
    FPDF_LIBRARY_CONFIG config = {};
    config.version = 3;
    FPDF_InitLibraryWithConfig(&config);
  }
  void TearDown() override {
    FPDF_DestroyLibrary();
    ZUPDF_StopBackgroundV8();
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new BackgroundEngineEnvironment);
  return RUN_ALL_TESTS();
}
