#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRectF>
#include <QSharedPointer>
#include <QThread>
#include <QVector>
#include <QWaitCondition>

#include <atomic>

class ZuPDFAsyncPageRenderer;
class ZuPDFDocument;
class ZuPDFFormEnvironment;
class ZuPDFPage;

// The thread of one background page renderer: takes the jobs one at a time, serves them from
// the results when an equal image is there and otherwise renders them, and hands every result
// back to the GUI thread.
class ZuPDFAsyncPageRenderThread : public QThread {
  Q_OBJECT

 public:
  explicit ZuPDFAsyncPageRenderThread(ZuPDFAsyncPageRenderer* p_renderer);

 signals:
  void sJobFinished(qint64 p_jobId, qint64 p_jobGroupId);

 protected:
  void run() override;

 private:
  ZuPDFAsyncPageRenderer* m_renderer;
};

// Renders page parts for one view renderer on a thread of its own. Jobs come in groups, one
// per full repaint; a newer group drops the queued jobs of older ones. The results of the last
// complete group are kept for reuse and for painting scaled while new images arrive.
class ZuPDFAsyncPageRenderer : public QObject {
  Q_OBJECT

 public:
  struct RenderJob {
    RenderJob();

    qint64 id = 0;
    qint64 groupId = 0;
    int pageNr = -1;
    double scale = 1.0;
    int rotation = 0;
    bool clip = false;
    QRectF clipRect;
    QRectF targetRect;
    QRectF normRect;
    // What the page was when the job was made (ZuPDFDocument::pageIdentity and
    // pageContentVersion): an image is reused and shown only for the same page and content.
    quint64 pageIdentity = 0;
    quint64 contentVersion = 0;
    // The form environment whose fields are drawn with the page; null for none.
    const ZuPDFFormEnvironment* formEnvironment = nullptr;
    bool finished = false;
    bool valid = false;
    QImage image;
    bool reuseAllowed = true;
    bool keepResult = true;
  };

  // How many recently rendered pages stay loaded so that their fonts stay built, and how many
  // image buffers are kept for reuse.
  static constexpr int KeptPages = 24;
  // ... and at most this many bytes of them (ZuPDFPage::estimatedMemoryBytes); the page
  // rendered last always stays.
  static constexpr qint64 KeptPagesBytesBudget = 48ll * 1024 * 1024;
  static constexpr int PooledBuffers = 8;
  // Bytes of page images the results cache holds beyond the last complete group (images of
  // pages scrolled past, kept for reuse and as stand-ins), and bytes of spare buffers kept.
  static constexpr qint64 ResultBytesBudget = 32ll * 1024 * 1024;
  static constexpr qint64 PoolBytesBudget = 16ll * 1024 * 1024;

  explicit ZuPDFAsyncPageRenderer(ZuPDFDocument* p_document, QObject* p_parent = nullptr);
  ~ZuPDFAsyncPageRenderer() override;

  ZuPDFDocument* document() const { return m_document; }

  void addJobs(const QList<RenderJob>& p_jobs, bool p_newGroup);
  void clearResults();
  void stopThread();

  // Copies of the lists, read under the mutex (GUI thread).
  QList<RenderJob> results() const;
  QList<RenderJob> jobs() const;
  bool hasResults() const;
  // Bytes of the images in the results cache.
  qint64 resultBytes() const;
  // Render thread, for its tests: the pages kept loaded and their estimated bytes.
  int keptPageCount() const { return m_keptPageCount.load(); }
  qint64 keptPageBytes() const { return m_keptBytes.load(); }
  // True while a job waits, renders or has its image on the way to the view.
  bool hasPendingJobs() const;
  qint64 currentGroupId() const;
  bool isThreadRunning() const;

  // Renders made by the thread so far (cache hits are not counted).
  int renderCount() const { return m_renderCount.load(); }
  // Renders that reused a pooled image buffer.
  int reusedBufferCount() const { return m_reusedBuffers.load(); }
  // Renders of a page area (page, scale, rotation, part) that had been rendered before.
  int repeatedRenderCount() const;

  // Same page, scale (5 decimals), rotation and part of the page, of the same content.
  static bool sameArea(const RenderJob& p_a, const RenderJob& p_b);
  // The same but for the content version.
  static bool samePart(const RenderJob& p_a, const RenderJob& p_b);

 signals:
  void sRenderJobFinished(ZuPDFAsyncPageRenderer::RenderJob p_job);

 public slots:
  void onRenderJobFinished(qint64 p_jobId, qint64 p_jobGroupId);
  void onRenderThreadFinished();

 private:
  friend class ZuPDFAsyncPageRenderThread;

  // Under the mutex: a finished image of a dropped job joins the results.
  void keepDroppedResult(const RenderJob& p_job);
  // Under the mutex: drops the results farthest from |p_nearPage| until the images take at
  // most the budget; the result at |p_keep| stays.
  void trimResults(int p_nearPage, int p_keep);

  // Thread side.
  void runLoop(QThread* p_thread);
  QImage renderJob(const RenderJob& p_job);
  QImage* pooledBuffer(const QSize& p_size);
  void keepPageLoaded(const QSharedPointer<ZuPDFPage>& p_page);

  mutable QMutex m_mutex;
  QWaitCondition m_waitCondition;
  QList<RenderJob> m_jobs;
  QList<RenderJob> m_results;
  ZuPDFAsyncPageRenderThread* m_thread = nullptr;
  ZuPDFDocument* m_document = nullptr;
  qint64 m_currentGroupId = 0;

  // Owned by the thread while it runs.
  QList<QSharedPointer<ZuPDFPage>> m_keptPages;
  QList<qint64> m_keptPageBytes;
  QVector<QImage> m_bufferPool;
  std::atomic<int> m_renderCount{0};
  std::atomic<int> m_keptPageCount{0};
  std::atomic<qint64> m_keptBytes{0};
  std::atomic<int> m_reusedBuffers{0};
  QHash<QString, int> m_rendersByArea;

  static QString areaKey(const RenderJob& p_job);
};

Q_DECLARE_METATYPE(ZuPDFAsyncPageRenderer::RenderJob)
