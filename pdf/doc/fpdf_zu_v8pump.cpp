/*
 * Lets a host that knows V8 only through plain pointers set its flags, create and dispose an
 * isolate and run its waiting tasks. Creation and disposal share one array buffer allocator, made
 * on demand and released after the isolate.
 */
#include "pdf/doc/fpdf_zu_runtime.h"

#include <memory>

#include "fxjs/cfx_v8_array_buffer_allocator.h"

#include "libplatform/libplatform.h"
#include "v8-initialization.h"
#include "v8-isolate.h"

namespace {

// Outlives the isolate: the isolate frees its array buffers through it when disposed.
std::unique_ptr<CFX_V8ArrayBufferAllocator> g_allocator;

}  // namespace

// The flags hold for the whole process, not for one isolate.
FPDF_EXPORT void FPDF_CALLCONV ZUPDF_SetV8Flags(const char* flags) {
  if (flags)
    v8::V8::SetFlagsFromString(flags);
}

FPDF_EXPORT void* FPDF_CALLCONV ZUPDF_NewV8Isolate() {
  if (!g_allocator)
    g_allocator = std::make_unique<CFX_V8ArrayBufferAllocator>();
  v8::Isolate::CreateParams params;
  params.array_buffer_allocator = g_allocator.get();
  return v8::Isolate::New(params);
}

FPDF_EXPORT void FPDF_CALLCONV ZUPDF_DisposeV8Isolate(void* isolate) {
  if (!isolate)
    return;
  static_cast<v8::Isolate*>(isolate)->Dispose();
  g_allocator.reset();
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV ZUPDF_PumpV8MessageLoop(void* platform, void* isolate) {
  if (!platform || !isolate)
    return 0;
  // Runs at most one waiting task and returns at once when there is none, so a caller empties the
  // queue by repeating the call until it gives 0.
  return v8::platform::PumpMessageLoop(static_cast<v8::Platform*>(platform),
                                       static_cast<v8::Isolate*>(isolate),
                                       v8::platform::MessageLoopBehavior::kDoNotWait);
}
