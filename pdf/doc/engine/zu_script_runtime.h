// The engine's script runtime (V8's platform and the isolate all documents share) started on
// a background thread while the library and the first window come up. The engine waits for it
// where it first needs it: a document's garbage-collected heap, a document's script runtime.
// Without a background start the engine runs as its library configuration says.

#ifndef PDF_DOC_ENGINE_ZU_SCRIPT_RUNTIME_H_
#define PDF_DOC_ENGINE_ZU_SCRIPT_RUNTIME_H_

#include <functional>

struct ZuScriptRuntime {
  void* platform = nullptr;
  void* isolate = nullptr;
};

// Runs |start| on a thread of its own (on the caller's thread when no thread can be made).
// False, and |start| not run, while an earlier start is still held (not taken back).
bool ZuBeginScriptRuntimeStart(std::function<ZuScriptRuntime()> start);

// The runtime of the start once it has finished, without waiting. False while the start is
// running, and when none is held.
bool ZuScriptRuntimeIfReady(ZuScriptRuntime* runtime);

// Waits for the start to finish and returns its runtime; empty when none is held.
ZuScriptRuntime ZuWaitForScriptRuntime();

// Called by the engine where it needs the runtime and has none: waits for the background
// start and gives its platform and isolate to the engine. Does nothing without one.
void ZuScriptRuntimeNeeded();

// Waits for the start, releases it and returns its runtime, which the caller now stops
// (after FPDF_DestroyLibrary()). Empty when none is held.
ZuScriptRuntime ZuTakeScriptRuntime();

#endif  // PDF_DOC_ENGINE_ZU_SCRIPT_RUNTIME_H_
