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

// Runs at most one pending foreground task of the platform for the isolate, without waiting.
// 1 when a task ran; 0 when none was pending or an argument is null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV ZUPDF_PumpV8MessageLoop(void* platform, void* isolate);

#ifdef __cplusplus
}
#endif

#endif  // PDF_DOC_FPDF_ZU_RUNTIME_H_
