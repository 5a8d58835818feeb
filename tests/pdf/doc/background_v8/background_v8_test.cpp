// V8 started on a background thread: one start per process, and the platform and isolate
// that the engine takes are the ones the host pumps.

#include <gtest/gtest.h>

#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_doc.h"
#include "pdf/doc/fpdf_zu_runtime.h"

namespace {

TEST(BackgroundStart, StartsOnceAndGivesOneRuntime) {
  void* platform = nullptr;
  void* isolate = nullptr;
  ASSERT_TRUE(ZUPDF_GetBackgroundV8(1, &platform, &isolate));
  EXPECT_TRUE(platform);
  EXPECT_TRUE(isolate);
  // Finished now: the same runtime without waiting, and through a single out-pointer.
  void* again = nullptr;
  EXPECT_TRUE(ZUPDF_GetBackgroundV8(0, nullptr, &again));
  EXPECT_EQ(again, isolate);
  EXPECT_TRUE(ZUPDF_GetBackgroundV8(0, &again, nullptr));
  EXPECT_EQ(again, platform);
  // V8 starts once in a process, in the background or not.
  EXPECT_FALSE(ZUPDF_StartV8InBackground(1));
  EXPECT_EQ(ZUPDF_StartV8(1), nullptr);
  // The pump takes the runtime; with nothing pending it runs nothing.
  while (ZUPDF_PumpV8MessageLoop(platform, isolate)) {
  }
  EXPECT_FALSE(ZUPDF_PumpV8MessageLoop(platform, isolate));
}

}  // namespace
