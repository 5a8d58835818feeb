/*
 * Starts and stops V8 for the engine, reads page geometry by index, gets and sets bitmap palettes,
 * and examines how a file is encrypted and stored. V8 can be started on the caller's thread or in
 * the background; both ways share one process-wide flag, so only the first start succeeds. A
 * direct start is ended with ZUPDF_StopV8, a background one is collected with
 * ZUPDF_GetBackgroundV8 and ended with ZUPDF_StopBackgroundV8. The geometry calls work on page
 * dictionaries, without loading pages. The encryption calls read the trailer and the raw stream
 * bytes, the latter by trying each stream's first filter.
 */
#include "pdf/doc/fpdf_zu_doc.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/fpdfapi/page/cpdf_page.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_parser.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/cpdf_stream.h"
#include "core/fpdfapi/parser/cpdf_stream_acc.h"
#include "core/fpdfapi/parser/fpdf_parser_decode.h"
#include "core/fxge/dib/cfx_dibitmap.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "pdf/doc/engine/cpdf_pagegeometry.h"
#include "pdf/doc/engine/zu_names.h"
#include "pdf/doc/engine/zu_script_runtime.h"
#include "pdf/doc/fpdf_zu_runtime.h"

#include "cppgc/platform.h"
#include "libplatform/libplatform.h"
#include "v8-initialization.h"
#include "v8-isolate.h"

namespace {

// Set by the first start and not cleared by a stop, because V8 cannot be initialized again once it
// has been disposed of.
std::atomic<bool> g_v8_started{false};

const CPDF_Dictionary* PageDictByIndex(FPDF_DOCUMENT document, int page_index) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  // In a document of 3 pages the indexes 0 to 2 pass. Callers must still test the result, since
  // null also stands for a page without a dictionary.
  if (!doc || page_index < 0 || page_index >= doc->GetPageCount())
    return nullptr;
  return doc->GetPageDictionary(page_index);
}

bool IsEightBit(const CFX_DIBitmap* bitmap) {
  // The bitmap is used untested, so callers check it for null first.
  FXDIB_Format f = bitmap->GetFormat();
  return f == FXDIB_Format::k8bppRgb || f == FXDIB_Format::k8bppMask;
}

// Marks V8 as started in this process; false when it was started before.
bool ClaimV8Start() {
  // The exchange sets the flag and returns its old value in one step, so of two threads starting
  // at once only one sees false and goes on.
  return !g_v8_started.exchange(true);
}

// ICU, the platform, the garbage collector's process state, the flags and V8 itself.
void* StartClaimedV8(int worker_threads) {
  // The order matters: the platform must be in place before the garbage collector and V8 use it,
  // and the flags must be set before V8 initializes, since it reads them then. The caller must
  // have won ClaimV8Start().
  v8::V8::InitializeICU();
  // Negative counts become 0, which leaves the number of workers to the platform.
  std::unique_ptr<v8::Platform> platform =
      v8::platform::NewDefaultPlatform(worker_threads > 0 ? worker_threads : 0);
  v8::V8::InitializePlatform(platform.get());
  cppgc::InitializeProcess(platform->GetPageAllocator());
  v8::V8::SetFlagsFromString(FPDF_GetRecommendedV8Flags());
  v8::V8::Initialize();
  // V8 keeps only a plain pointer to the platform, so ownership goes to the caller and ends in
  // ZUPDF_StopV8.
  return platform.release();
}

// V8 gives an isolate the stack limit of the thread that makes it: its default stack size
// (--stack-size, 984 KB on x86-64) below the stack position there.
constexpr uintptr_t kV8StackSize = 984 * 1024;

// The stack grows downwards, so the limit lies below the current frame: 984 KB is 0xF6000, and
// from 0x7fff00000000 the limit is 0x7ffefff0a000.
uintptr_t StackLimitHere() {
  const uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  // The test keeps the unsigned subtraction from wrapping to a huge address. 0 means no usable
  // limit, and the caller then leaves the isolate's own limit alone.
  return here > kV8StackSize ? here - kV8StackSize : 0;
}

}  // namespace

FPDF_EXPORT void* FPDF_CALLCONV ZUPDF_StartV8(int worker_threads) {
  if (!ClaimV8Start())
    return nullptr;
  return StartClaimedV8(worker_threads);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV ZUPDF_StartV8InBackground(int worker_threads) {
  // Claimed here on the caller's thread, not in the background task, so a second start is refused
  // even while the first is still running.
  if (!ClaimV8Start())
    return 0;
  // The isolate is made on the background thread but serves the caller's thread (the one
  // that runs the documents' scripts), so it gets the caller's stack limit, as if made here.
  const uintptr_t stack_limit = StackLimitHere();
  // The captures are copies because the task can outlive this call. V8 must be running before the
  // isolate is made, hence the platform first.
  return ZuBeginScriptRuntimeStart([worker_threads, stack_limit]() {
    ZuScriptRuntime runtime;
    runtime.platform = StartClaimedV8(worker_threads);
    runtime.isolate = ZUPDF_NewV8Isolate();
    if (runtime.isolate && stack_limit)
      static_cast<v8::Isolate*>(runtime.isolate)->SetStackLimit(stack_limit);
    return runtime;
  });
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV ZUPDF_GetBackgroundV8(FPDF_BOOL wait,
                                                          void** platform,
                                                          void** isolate) {
  ZuScriptRuntime runtime;
  // With wait set, the call blocks until the start has finished. Without it, a start still under
  // way gives an empty result, and both out-pointers receive null.
  if (wait)
    runtime = ZuWaitForScriptRuntime();
  else if (!ZuScriptRuntimeIfReady(&runtime))
    runtime = ZuScriptRuntime();
  if (platform)
    *platform = runtime.platform;
  if (isolate)
    *isolate = runtime.isolate;
  // The result speaks for the platform alone; a caller that needs the isolate must test that
  // pointer as well.
  return runtime.platform != nullptr;
}

FPDF_EXPORT void FPDF_CALLCONV ZUPDF_StopBackgroundV8() {
  ZuScriptRuntime runtime = ZuTakeScriptRuntime();
  // The isolate goes first, as it needs a running V8 to be disposed of.
  ZUPDF_DisposeV8Isolate(runtime.isolate);
  ZUPDF_StopV8(runtime.platform);
}

FPDF_EXPORT void FPDF_CALLCONV ZUPDF_StopV8(void* platform) {
  if (!platform)
    return;
  // Teardown runs against the order of the start. The platform object is deleted last, because
  // until DisposePlatform() returns V8 still holds a pointer to it.
  cppgc::ShutdownProcess();
  v8::V8::Dispose();
  v8::V8::DisposePlatform();
  delete static_cast<v8::Platform*>(platform);
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_GetRotationEx(FPDF_PAGE page, int* rotation) {
  IPDF_Page* ipage = IPDFPageFromFPDFPage(page);
  if (!ipage || !rotation)
    return 0;
  // A page that is not a plain PDF page, such as an XFA one, has no CPDF_Page behind it and counts
  // as unrotated; the call still succeeds.
  CPDF_Page* pdf_page = ipage->AsPDFPage();
  *rotation = pdf_page ? pdf_page->GetPageRotation() : 0;
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_GetPageRotationByIndex(FPDF_DOCUMENT document,
                                                                int page_index,
                                                                int* rotation) {
  if (!rotation)
    return 0;
  const CPDF_Dictionary* dict = PageDictByIndex(document, page_index);
  if (!dict)
    return 0;
  *rotation = GetPageRotationFromDict(dict);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_GetPageBoundingBoxByIndex(FPDF_DOCUMENT document,
                                                                   int page_index,
                                                                   double* left,
                                                                   double* top,
                                                                   double* right,
                                                                   double* bottom) {
  // All four pointers are tested before anything is written, so a failure leaves every output as
  // it was.
  if (!left || !top || !right || !bottom)
    return 0;
  const CPDF_Dictionary* dict = PageDictByIndex(document, page_index);
  if (!dict)
    return 0;
  CFX_FloatRect box = GetPageBoundingBoxFromDict(dict);
  *left = box.left;
  *top = box.top;
  *right = box.right;
  *bottom = box.bottom;
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBitmap_HasPalette(FPDF_BITMAP bitmap) {
  CFX_DIBitmap* dib = CFXDIBitmapFromFPDFBitmap(bitmap);
  if (!dib || !IsEightBit(dib) || !dib->HasPalette())
    return 0;
  // FPDFBitmap_GetPaletteSize and FPDFBitmap_GetPalette rely on this function for the null test,
  // the format and the range; the range is also why the size fits an int.
  size_t n = dib->GetPaletteSpan().size();
  return n >= 1 && n <= 256;
}

FPDF_EXPORT int FPDF_CALLCONV FPDFBitmap_GetPaletteSize(FPDF_BITMAP bitmap) {
  if (!FPDFBitmap_HasPalette(bitmap))
    return 0;
  return static_cast<int>(CFXDIBitmapFromFPDFBitmap(bitmap)->GetPaletteSpan().size());
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBitmap_GetPalette(FPDF_BITMAP bitmap,
                                                          unsigned int* entries,
                                                          int capacity) {
  if (!entries || capacity <= 0 || !FPDFBitmap_HasPalette(bitmap))
    return 0;
  pdfium::span<const uint32_t> palette = CFXDIBitmapFromFPDFBitmap(bitmap)->GetPaletteSpan();
  // All or nothing: with 256 entries and room for 16, no entry is copied.
  if (static_cast<size_t>(capacity) < palette.size())
    return 0;
  for (size_t i = 0; i < palette.size(); ++i)
    entries[i] = palette[i];
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFBitmap_SetPalette(FPDF_BITMAP bitmap,
                                                          const unsigned int* entries,
                                                          int count) {
  CFX_DIBitmap* dib = CFXDIBitmapFromFPDFBitmap(bitmap);
  if (!dib || !entries || count < 1 || count > 256 || !IsEightBit(dib))
    return 0;
  // A pixel is one byte and can name any of 256 entries, so the table is filled up to that size.
  // With a count of 2, entries 2 to 255 are 0, and the size read back is 256, not 2.
  std::vector<uint32_t> palette(256, 0);
  for (int i = 0; i < count; ++i)
    palette[i] = entries[i];
  dib->SetPalette(palette);
  return 1;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_HasUnreadableEncryption(FPDF_DOCUMENT document) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Parser* parser = doc ? doc->GetParser() : nullptr;
  const CPDF_Dictionary* trailer = parser ? parser->GetTrailer() : nullptr;
  // A security handler means the engine took the encryption up, so there is nothing unreadable. A
  // document without a parser has no trailer and ends here too.
  if (!trailer || !trailer->KeyExist("Encrypt") || parser->GetSecurityHandler())
    return 0;
  // A null entry names no encryption.
  const CPDF_Object* entry = trailer->GetObjectFor("Encrypt");
  return entry && !entry->IsNull() ? 1 : 0;
}

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_HasCrossReferenceStream(FPDF_DOCUMENT document) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  CPDF_Parser* parser = doc ? doc->GetParser() : nullptr;
  return parser && parser->IsXRefStream() ? 1 : 0;
}

FPDF_EXPORT void FPDF_CALLCONV FPDF_SetNamesForPacker(FPDF_BOOL twice) {
  ZuSetNamesForPacker(twice != 0);
}

namespace {

// Whether the raw bytes of a stream read as what its first filter (or, without one, a content
// stream) holds: -1 when the stream can't be judged (an image or font program stored as it
// is, a filter without a signature to check), 0 when they don't, 1 when they do. Encrypted
// bytes are noise to every decoder and are mostly no text.
int StreamReadsPlain(const CPDF_Stream* stream, bool content) {
  auto acc = pdfium::MakeRetain<CPDF_StreamAcc>(stream);
  // Raw loading leaves the filters unapplied, so the bytes are seen as they are stored.
  acc->LoadAllDataRaw();
  pdfium::span<const uint8_t> raw = acc->GetSpan();
  if (raw.empty())
    return -1;
  absl::optional<DecoderArray> decoders = GetDecoderArray(stream->GetDict());
  if (!decoders.has_value())
    return 0;
  // Content is text, but for the odd inline image or string of codes.
  const auto readsAsText = [](pdfium::span<const uint8_t> p_bytes) {
    size_t text = 0;
    for (uint8_t c : p_bytes)
      text += (c >= 0x20 && c < 0x7f) || c == '\n' || c == '\r' || c == '\t' || c == '\f' ? 1 : 0;
    // At least three quarters must be text, in whole numbers: of 100 bytes, 75 pass (300 >= 300)
    // and 74 fail (296). Random bytes stay well below, since only 99 of the 256 values count as
    // text.
    return text * 4 >= p_bytes.size() * 3;
  };
  if (decoders.value().empty()) {
    // Without a filter, anything but content may rightly be binary, and under 32 bytes the share
    // of text says too little.
    if (!content || raw.size() < 32)
      return -1;
    return readsAsText(raw) ? 1 : 0;
  }
  const ByteString first = decoders.value().front().first;
  // JPEG data starts with the marker FF D8, so two bytes are enough and no image is decoded.
  if (first == "DCTDecode" || first == "DCT")
    return raw.size() >= 2 && raw[0] == 0xFF && raw[1] == 0xD8 ? 1 : 0;
  // Both the full and the short filter names are listed. Others, such as JPXDecode or
  // CCITTFaxDecode, end here unjudged.
  if (first != "FlateDecode" && first != "Fl" && first != "LZWDecode" && first != "LZW" &&
      first != "ASCII85Decode" && first != "A85" && first != "ASCIIHexDecode" && first != "AHx" &&
      first != "RunLengthDecode" && first != "RL")
    return -1;
  // Encryption lies over the filtered bytes, so the first filter is the one that meets it. For
  // ASCII85Decode followed by FlateDecode, only ASCII85Decode is run.
  DecoderArray one(decoders.value().begin(), decoders.value().begin() + 1);
  std::unique_ptr<uint8_t, FxFreeDeleter> decoded;
  uint32_t size = 0;
  ByteString image_encoding;
  RetainPtr<const CPDF_Dictionary> image_params;
  if (!PDF_DataDecode(raw, 0, false, one, &decoded, &size, &image_encoding, &image_params) ||
      size == 0)
    return 0;
  // Noise now and then gets a few bytes through a decoder: decoded content is text too.
  if (content && decoders.value().size() == 1)
    return readsAsText({decoded.get(), size}) ? 1 : 0;
  // Reached by data that is not content, and by content with further filters: its output is still
  // coded after the first one, so the text test would wrongly fail it.
  return 1;
}

}  // namespace

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_StreamsReadPlain(FPDF_DOCUMENT document) {
  CPDF_Document* doc = CPDFDocumentFromFPDFDocument(document);
  if (!doc)
    return 0;
  // The page contents, which are text when they are not encrypted.
  std::set<uint32_t> contents;
  for (int i = 0; i < doc->GetPageCount(); ++i) {
    const CPDF_Dictionary* page = doc->GetPageDictionary(i);
    const CPDF_Object* entry = page ? page->GetObjectFor("Contents") : nullptr;
    if (!entry)
      continue;
    // "Contents" may refer to one stream or be an array of references, itself direct or
    // referenced. A reference to stream 5 records 5; an array of 5 and 6 records both, not the
    // array's own number.
    if (const CPDF_Array* array = entry->GetDirect() ? entry->GetDirect()->AsArray() : nullptr) {
      for (size_t k = 0; k < array->size(); ++k)
        if (const CPDF_Reference* reference = ToReference(array->GetObjectAt(k)))
          contents.insert(reference->GetRefObjNum());
    } else if (const CPDF_Reference* reference = ToReference(entry)) {
      contents.insert(reference->GetRefObjNum());
    }
  }
  int judged = 0;
  // Object 0 heads the free list and holds no object, so numbering starts at 1. Objects not read
  // yet are parsed here, which makes the call costly on a large file.
  for (uint32_t number = 1; number <= doc->GetLastObjNum(); ++number) {
    const CPDF_Stream* stream = ToStream(doc->GetOrParseIndirectObject(number));
    if (!stream)
      continue;
    const CPDF_Dictionary* dict = stream->GetDict();
    // Form XObjects hold content operators like a page does, but are not listed in any page's
    // "Contents".
    const bool content =
        contents.count(number) > 0 || (dict && dict->GetNameFor("Subtype") == "Form");
    const int plain = StreamReadsPlain(stream, content);
    // One stream that fails settles the answer, and the remaining objects are not parsed.
    if (plain == 0)
      return 0;
    judged += plain;
  }
  return judged > 0 ? 1 : 0;
}
