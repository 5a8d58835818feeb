// Starts V8 and the engine once for a test program, as the document model does.

#ifndef TESTS_PDF_COMMON_ENGINE_ENV_H_
#define TESTS_PDF_COMMON_ENGINE_ENV_H_

#include <gtest/gtest.h>

namespace testpdf {

class EngineEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

 private:
  void* platform_ = nullptr;
};

}  // namespace testpdf

#endif  // TESTS_PDF_COMMON_ENGINE_ENV_H_
