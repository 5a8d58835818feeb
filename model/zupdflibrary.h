#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>

#include "fpdf_ext.h"
#include "model/zuenginelock.h"

// The process-wide owner of the PDF engine and its JavaScript engine. Every call into the
// PDF layer, the engine or FreeType, from any thread, is made while holding mutex() through a
// scoped ZuEngineLock.
class ZuPDFLibrary : public QObject {
  Q_OBJECT

 public:
  // Held by every nested modal event loop: document JavaScript timers don't fire meanwhile.
  class JsPumpBlocker {
   public:
    JsPumpBlocker();
    ~JsPumpBlocker();
    JsPumpBlocker(const JsPumpBlocker&) = delete;
    JsPumpBlocker& operator=(const JsPumpBlocker&) = delete;
  };

  // Held by every nested modal event loop: renders for the views give empty images meanwhile.
  // When the last one ends, sViewRenderUnblocked() asks for every view to be refreshed.
  class ViewRenderBlocker {
   public:
    ViewRenderBlocker();
    ~ViewRenderBlocker();
    ViewRenderBlocker(const ViewRenderBlocker&) = delete;
    ViewRenderBlocker& operator=(const ViewRenderBlocker&) = delete;
  };

  // Both guards every nested modal loop holds for its life: the render guard first, the
  // script pump guard second. Made where the loop begins: the engine lock must not be held
  // there (the lock-and-wait check names the place).
  struct NestedLoopGuards {
    explicit NestedLoopGuards(const char* p_file = __builtin_FILE(), int p_line = __builtin_LINE());
    ViewRenderBlocker render;
    JsPumpBlocker pump;
  };

  static ZuPDFLibrary* instance();

  // The engine lock; null before start() and after stop(). Taken through ZuEngineLock, which
  // accepts null.
  ZuEngineMutex* mutex() const { return m_mutex; }

  bool start();
  void stop();
  bool isStarted() const { return m_started; }

  bool isJsPumpBlocked() const { return m_jsPumpBlockCount > 0; }
  bool isViewRenderBlocked() const { return m_viewRenderBlockCount > 0; }

  // The program is being ended from outside (a signal, the session): from now on no document
  // script or action runs and none asks first; there is nobody left to answer.
  void stopDocumentScripts() { m_documentScriptsStopped = true; }
  bool areDocumentScriptsStopped() const { return m_documentScriptsStopped; }

  // Translated description of an engine unsupported-feature code; known is set to whether
  // the code is one of the engine's known features.
  static QString unsupportedFeatureDescription(int p_featureType, bool* p_isKnownFeature);

  // The engine's built-in font program of a standard font name ("Courier" ... "ZapfDingbats"):
  // its bytes, owned by the engine and valid for the life of the process. False when the name
  // is no standard font or the engine has no program for it.
  static bool standardFontProgram(const QString& p_name, const uchar** p_data, qint64* p_size);

  // Every document object counts itself in while it lives. When the last one has gone, the
  // memory its pages, renders and fonts held and the allocator keeps in its free lists (of
  // every thread's arena) goes back to the system, once the closing has settled.
  void documentMade();
  void documentGone();
  int liveDocuments() const { return m_liveDocuments.load(); }

  static void unsupportedFeatureHandler(UNSUPPORT_INFO* p_info, int p_type);
  void reportUnsupportedFeature(int p_featureType);

 signals:
  void sUnsupportedFeatureReported(int p_featureType,
                                   QString p_featureDescription,
                                   bool p_isKnownFeature);
  // The last ViewRenderBlocker ended: every document view is to repaint with its content
  // marked as changed (the application connects this to the main widget's refresh).
  void sViewRenderUnblocked();

 private slots:
  void pumpJsMessageLoop();
  void releaseFreeMemory();

 private:
  ZuPDFLibrary();
  ~ZuPDFLibrary() override;

  QTimer m_pumpTimer;
  QTimer m_releaseTimer;
  std::atomic<int> m_liveDocuments{0};
  UNSUPPORT_INFO m_unsupportedInfo = {};
  ZuEngineMutex* m_mutex = nullptr;
  // Read by the render threads.
  std::atomic<int> m_viewRenderBlockCount{0};
  int m_jsPumpBlockCount = 0;
  std::atomic<bool> m_documentScriptsStopped{false};
  bool m_started = false;
};
