// The JavaScript runtime of the engine: the one V8 isolate the engine shares between all
// documents, and the foreground message loop of V8's platform that the host keeps running.
// Used together with ZUPDF_StartV8() and ZUPDF_StopV8() of fpdf_zu_doc.h.

#ifndef PDF_DOC_FPDF_ZU_RUNTIME_H_
#define PDF_DOC_FPDF_ZU_RUNTIME_H_

#include "fpdfview.h"

#ifdef __cplusplus
extern "C" {
#endif

// Adds V8 flags (space-separated, e.g. "--expose-gc"). Call before ZUPDF_StartV8(), which
// then adds the engine's recommended flags.
FPDF_EXPORT void FPDF_CALLCONV ZUPDF_SetV8Flags(const char* flags);

// Makes the isolate for FPDF_LIBRARY_CONFIG::m_pIsolate, with the engine's array-buffer
// allocator. Call after ZUPDF_StartV8(). Null when V8 refuses.
FPDF_EXPORT void* FPDF_CALLCONV ZUPDF_NewV8Isolate();

// Disposes an isolate of ZUPDF_NewV8Isolate() after FPDF_DestroyLibrary(); null is ignored.
FPDF_EXPORT void FPDF_CALLCONV ZUPDF_DisposeV8Isolate(void* isolate);

// Starts V8 as ZUPDF_StartV8() does, and the isolate as ZUPDF_NewV8Isolate() does, on a
// background thread, and returns at once. Pass neither to FPDF_InitLibraryWithConfig()
// (version 3, null isolate and platform): the engine waits for them where it first needs
// them, when a document's form environment or script runtime is made. The isolate serves
// the caller's thread. 0 when V8 was started before in this process.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV ZUPDF_StartV8InBackground(int worker_threads);

// The platform and isolate of ZUPDF_StartV8InBackground() into the non-null out-pointers.
// With |wait| 0 they are null while the start still runs; otherwise the call waits for it.
// 1 when V8 is started, 0 while it is starting (no wait) or when no background start is held.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV ZUPDF_GetBackgroundV8(FPDF_BOOL wait,
                                                          void** platform,
                                                          void** isolate);

// After FPDF_DestroyLibrary(): waits for the background start, disposes its isolate and
// stops V8. Nothing without a background start. V8 cannot be started again in the process.
FPDF_EXPORT void FPDF_CALLCONV ZUPDF_StopBackgroundV8();

// Runs at most one pending foreground task of the platform for the isolate, without waiting.
// 1 when a task ran; 0 when none was pending or an argument is null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV ZUPDF_PumpV8MessageLoop(void* platform, void* isolate);

#ifdef __cplusplus
}
#endif

#endif  // PDF_DOC_FPDF_ZU_RUNTIME_H_
