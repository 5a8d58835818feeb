#include "model/zupdflibrary.h"

#include <QGuiApplication>
#include <QPixmapCache>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_doc.h"
#include "pdf/doc/fpdf_zu_runtime.h"
#include "pdf/doc/fpdf_zu_text.h"

namespace {

// At most this many V8 tasks run per pump timeout, so the GUI stays responsive.
constexpr int MaxTasksPerPump = 2;

}  // namespace

ZuPDFLibrary::JsPumpBlocker::JsPumpBlocker() {
  ++ZuPDFLibrary::instance()->m_jsPumpBlockCount;
}

ZuPDFLibrary::JsPumpBlocker::~JsPumpBlocker() {
  int& count = ZuPDFLibrary::instance()->m_jsPumpBlockCount;
  count = count >= 2 ? count - 1 : 0;
}

ZuPDFLibrary::NestedLoopGuards::NestedLoopGuards(const char* p_file, int p_line) {
  ZuEngineMutex::checkWait("a nested modal loop", true, p_file, p_line);
}

ZuPDFLibrary::ViewRenderBlocker::ViewRenderBlocker() {
  ++ZuPDFLibrary::instance()->m_viewRenderBlockCount;
}

ZuPDFLibrary::ViewRenderBlocker::~ViewRenderBlocker() {
  ZuPDFLibrary* library = ZuPDFLibrary::instance();
  const int old = library->m_viewRenderBlockCount;
  library->m_viewRenderBlockCount = old >= 2 ? old - 1 : 0;
  if (old == 1)
    emit library->sViewRenderUnblocked();
}

ZuPDFLibrary::ZuPDFLibrary() {
  // Half a second after the last document went: the closing tab's views and render threads
  // have let go of what they held by then, and a document opened right after finds the
  // memory still at hand.
  m_releaseTimer.setSingleShot(true);
  m_releaseTimer.setInterval(500);
  connect(&m_releaseTimer, &QTimer::timeout, this, &ZuPDFLibrary::releaseFreeMemory);
}

void ZuPDFLibrary::documentMade() {
  ++m_liveDocuments;
}

void ZuPDFLibrary::documentGone() {
  if (--m_liveDocuments > 0)
    return;
  // The timer belongs to the library's thread; a document may end on another one.
  QMetaObject::invokeMethod(&m_releaseTimer, qOverload<>(&QTimer::start), Qt::AutoConnection);
}

void ZuPDFLibrary::releaseFreeMemory() {
  if (m_liveDocuments.load() > 0)
    return;
  // The style's pictures of buttons, frames and panels, drawn for the closed documents'
  // widgets: their keys carry each widget's palette and size, so that a document's side
  // menus and tool bars opened again draw new ones beside the old, round after round, until
  // the cache's limit (10 MB). The widgets still shown draw theirs again at their next paint.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QPixmapCache::clear();
#ifdef __GLIBC__
  // The allocator keeps what was freed in its free lists, on the GUI thread's and on every
  // render thread's arena: a long session leaves hundreds of megabytes there.
  malloc_trim(0);
#endif
}

ZuPDFLibrary::~ZuPDFLibrary() {
  m_pumpTimer.stop();
  // V8 that was never shut down: its start may still run on its thread, which must not
  // outlive the process's static objects. Its isolate goes as before; the platform is left
  // to the process exit rather than deleted under a running V8.
  void* isolate = nullptr;
  if (m_started && ZUPDF_GetBackgroundV8(1, nullptr, &isolate))
    ZUPDF_DisposeV8Isolate(isolate);
  delete m_mutex;
  m_mutex = nullptr;
}

ZuPDFLibrary* ZuPDFLibrary::instance() {
  static ZuPDFLibrary library;
  return &library;
}

bool ZuPDFLibrary::start() {
  if (m_started)
    return true;
  if (!m_mutex)
    m_mutex = new ZuEngineMutex;
  const ZuEngineLock lock;

  FPDF_LIBRARY_CONFIG config = {};
  config.version = 3;
  config.m_pUserFontPaths = nullptr;
  config.m_pIsolate = nullptr;
  config.m_v8EmbedderSlot = 0;
  config.m_pPlatform = nullptr;

  // V8 comes with its snapshot built in and uses the system's ICU data. It starts on a
  // thread of its own while the window comes up; the engine waits for it where a document
  // first needs it.
  ZUPDF_SetV8Flags("--predictable --expose-gc");
  if (!ZUPDF_StartV8InBackground(0))
    return false;

  m_pumpTimer.setInterval(1);
  m_pumpTimer.setSingleShot(false);
  connect(&m_pumpTimer, &QTimer::timeout, this, &ZuPDFLibrary::pumpJsMessageLoop,
          Qt::UniqueConnection);
  m_pumpTimer.start();

  FPDF_InitLibraryWithConfig(&config);

  m_unsupportedInfo.version = 1;
  m_unsupportedInfo.FSDK_UnSupport_Handler = &ZuPDFLibrary::unsupportedFeatureHandler;
  FSDK_SetUnSpObjProcessHandler(&m_unsupportedInfo);
  m_started = true;
  return true;
}

void ZuPDFLibrary::stop() {
  if (m_mutex)
    m_mutex->lock();
  if (m_started)
    FPDF_DestroyLibrary();
  m_pumpTimer.stop();
  if (m_started)
    ZUPDF_StopBackgroundV8();
  m_started = false;
  if (m_mutex) {
    m_mutex->unlock();
    delete m_mutex;
    m_mutex = nullptr;
  }
}

void ZuPDFLibrary::pumpJsMessageLoop() {
  void* platform = nullptr;
  void* isolate = nullptr;
  // Nothing to run before V8 has started.
  if (m_jsPumpBlockCount > 0 || !ZUPDF_GetBackgroundV8(0, &platform, &isolate) || !isolate)
    return;
  // Foreground tasks work on the shared isolate and the engine's garbage-collected heap:
  // they must not run while another thread is inside the engine. Skip this tick then.
  if (!m_mutex || !m_mutex->tryLock())
    return;
  for (int i = 0; i < MaxTasksPerPump; ++i) {
    if (!ZUPDF_PumpV8MessageLoop(platform, isolate))
      break;
  }
  m_mutex->unlock();
}

bool ZuPDFLibrary::standardFontProgram(const QString& p_name,
                                       const uchar** p_data,
                                       qint64* p_size) {
  if (p_data)
    *p_data = nullptr;
  if (p_size)
    *p_size = 0;
  const QByteArray name = p_name.toLatin1();
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  if (name.isEmpty() || !FPDFFont_GetStandardFontData(name.constData(), &data, &size) || !data)
    return false;
  if (p_data)
    *p_data = data;
  if (p_size)
    *p_size = size;
  return true;
}

QString ZuPDFLibrary::unsupportedFeatureDescription(int p_featureType, bool* p_isKnownFeature) {
  QString description;
  switch (p_featureType) {
    case 1:
      description = tr("XFA form");
      break;
    case 2:
      description = tr("Portfolios packages / Portable collection");
      break;
    case 3:
      description = tr("Document attachment");
      break;
    case 4:
      description = tr("Rights management / Security");
      break;
    case 5:
      description = tr("Shared review");
      break;
    case 6:
      description = tr("Shared form (Acrobat)");
      break;
    case 7:
      description = tr("Shared form (Filesystem)");
      break;
    case 8:
      description = tr("Shared form (Email)");
      break;
    case 11:
      description = tr("3D annotation");
      break;
    case 12:
      description = tr("Movie annotation");
      break;
    case 13:
      description = tr("Sound annotation");
      break;
    case 14:
      description = tr("Screen media annotation");
      break;
    case 15:
      description = tr("Screen rich media annotation");
      break;
    case 16:
      description = tr("Annotation attachment");
      break;
    case 17:
      description = tr("Digital signature annotation");
      break;
    default:
      break;
  }
  const bool known = !description.isEmpty();
  if (!known)
    description = tr("Unknown");
  if (p_isKnownFeature)
    *p_isKnownFeature = known;
  return description;
}

void ZuPDFLibrary::unsupportedFeatureHandler(UNSUPPORT_INFO* /*p_info*/, int p_type) {
  // Signatures are listed and checked by the signatures panel: nothing is missing.
  if (p_type == FPDF_UNSP_ANNOT_SIG)
    return;
  ZuPDFLibrary::instance()->reportUnsupportedFeature(p_type);
}

void ZuPDFLibrary::reportUnsupportedFeature(int p_featureType) {
  bool known = false;
  const QString description = unsupportedFeatureDescription(p_featureType, &known);
  emit sUnsupportedFeatureReported(p_featureType, description, known);
}
