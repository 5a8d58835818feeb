/*
 * Starts V8 before the engine, whose configuration takes the platform pointer, and shuts them down
 * in reverse order; main registers this with GoogleTest, so it wraps the whole run of tests.
 */
#include "tests/pdf/common/engine_env.h"

#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_doc.h"

namespace testpdf {

void EngineEnvironment::SetUp() {
  platform_ = ZUPDF_StartV8(2);
  FPDF_LIBRARY_CONFIG config = {};
  config.version = 3;
  config.m_pPlatform = platform_;
  FPDF_InitLibraryWithConfig(&config);
}

void EngineEnvironment::TearDown() {
  FPDF_DestroyLibrary();
  ZUPDF_StopV8(platform_);
  platform_ = nullptr;
}

}  // namespace testpdf

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new testpdf::EngineEnvironment);
  return RUN_ALL_TESTS();
}
