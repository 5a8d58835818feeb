#include "view/zupdfasyncpagerenderer.h"

#include "model/zupdflibrary.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutexLocker>

#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"
#include "services/zuguiutils.h"
#include "services/zuwaitwatch.h"
#include "view/zupdfviewservices.h"

namespace {
std::atomic<qint64> g_nextJobId{1};
std::atomic<qint64> g_nextGroupId{1};
constexpr int StopWaitMs = 10000;

// Qt's fuzzy comparison of doubles, with zero equal to zero (which qFuzzyCompare never
// finds): a part at the page's left or top edge starts at 0.
bool fuzzySame(double p_a, double p_b) {
  if (qFuzzyIsNull(p_a) || qFuzzyIsNull(p_b))
    return qFuzzyIsNull(p_a) && qFuzzyIsNull(p_b);
  return qFuzzyCompare(p_a, p_b);
}
}  // namespace

bool ZuPDFAsyncPageRenderer::sameArea(const RenderJob& p_a, const RenderJob& p_b) {
  return p_a.contentVersion == p_b.contentVersion && samePart(p_a, p_b);
}

bool ZuPDFAsyncPageRenderer::samePart(const RenderJob& p_a, const RenderJob& p_b) {
  return p_a.pageNr == p_b.pageNr && p_a.pageIdentity == p_b.pageIdentity &&
         ZuGuiUtils::fuzzyEqual(p_a.scale, p_b.scale, 5) && p_a.rotation == p_b.rotation &&
         fuzzySame(p_a.normRect.x(), p_b.normRect.x()) &&
         fuzzySame(p_a.normRect.y(), p_b.normRect.y()) &&
         fuzzySame(p_a.normRect.width(), p_b.normRect.width()) &&
         fuzzySame(p_a.normRect.height(), p_b.normRect.height());
}

ZuPDFAsyncPageRenderer::RenderJob::RenderJob() : id(g_nextJobId++), groupId(id) {}

ZuPDFAsyncPageRenderThread::ZuPDFAsyncPageRenderThread(ZuPDFAsyncPageRenderer* p_renderer)
    : m_renderer(p_renderer) {}

void ZuPDFAsyncPageRenderThread::run() {
  m_renderer->runLoop(this);
}

ZuPDFAsyncPageRenderer::ZuPDFAsyncPageRenderer(ZuPDFDocument* p_document, QObject* p_parent)
    : QObject(p_parent), m_document(p_document), m_currentGroupId(g_nextGroupId++) {
  qRegisterMetaType<ZuPDFAsyncPageRenderer::RenderJob>("ZuPDFAsyncPageRenderer::RenderJob");
  m_thread = new ZuPDFAsyncPageRenderThread(this);
  connect(m_thread, &QThread::finished, this, &ZuPDFAsyncPageRenderer::onRenderThreadFinished);
  connect(m_thread, &ZuPDFAsyncPageRenderThread::sJobFinished, this,
          &ZuPDFAsyncPageRenderer::onRenderJobFinished, Qt::BlockingQueuedConnection);
  m_thread->start(QThread::InheritPriority);
}

ZuPDFAsyncPageRenderer::~ZuPDFAsyncPageRenderer() {
  stopThread();
}

void ZuPDFAsyncPageRenderer::addJobs(const QList<RenderJob>& p_jobs, bool p_newGroup) {
  if (p_jobs.isEmpty())
    return;
  {
    QMutexLocker locker(&m_mutex);
    const int queuedBefore = m_jobs.size();
    if (p_newGroup)
      m_currentGroupId = g_nextGroupId++;
    for (RenderJob job : p_jobs) {
      job.groupId = m_currentGroupId;
      m_jobs.append(job);
    }
    for (int i = queuedBefore - 1; i >= 0; --i) {
      if (m_jobs[i].groupId == m_currentGroupId)
        continue;
      // A finished image of the dropped group stays at hand for the new one.
      if (m_jobs[i].finished && m_jobs[i].valid && m_jobs[i].keepResult)
        keepDroppedResult(m_jobs[i]);
      m_jobs.removeAt(i);
    }
  }
  m_waitCondition.wakeOne();
}

void ZuPDFAsyncPageRenderer::keepDroppedResult(const RenderJob& p_job) {
  for (RenderJob& cached : m_results) {
    if (samePart(cached, p_job)) {
      // An image of older content gives way; one of newer content stays.
      if (cached.contentVersion > p_job.contentVersion)
        return;
      const qint64 groupId = cached.groupId;
      cached = p_job;
      cached.groupId = groupId;
      return;
    }
  }
  RenderJob copy = p_job;
  copy.groupId = m_results.isEmpty() ? p_job.groupId : m_results.first().groupId;
  m_results.append(copy);
  trimResults(copy.pageNr, m_results.size() - 1);
}

void ZuPDFAsyncPageRenderer::trimResults(int p_nearPage, int p_keep) {
  qint64 bytes = 0;
  for (const RenderJob& result : m_results)
    bytes += result.image.sizeInBytes();
  while (bytes > ResultBytesBudget && m_results.size() > 1) {
    int farthest = -1;
    for (int i = 0; i < m_results.size(); ++i) {
      if (i == p_keep)
        continue;
      if (farthest < 0 || std::abs(m_results[i].pageNr - p_nearPage) >=
                              std::abs(m_results[farthest].pageNr - p_nearPage))
        farthest = i;
    }
    if (farthest < 0)
      break;
    bytes -= m_results[farthest].image.sizeInBytes();
    m_results.removeAt(farthest);
    if (farthest < p_keep)
      --p_keep;
  }
}

qint64 ZuPDFAsyncPageRenderer::resultBytes() const {
  QMutexLocker locker(&m_mutex);
  qint64 bytes = 0;
  for (const RenderJob& result : m_results)
    bytes += result.image.sizeInBytes();
  return bytes;
}

void ZuPDFAsyncPageRenderer::clearResults() {
  QMutexLocker locker(&m_mutex);
  m_results.clear();
}

QList<ZuPDFAsyncPageRenderer::RenderJob> ZuPDFAsyncPageRenderer::results() const {
  QMutexLocker locker(&m_mutex);
  return m_results;
}

QList<ZuPDFAsyncPageRenderer::RenderJob> ZuPDFAsyncPageRenderer::jobs() const {
  QMutexLocker locker(&m_mutex);
  return m_jobs;
}

bool ZuPDFAsyncPageRenderer::hasResults() const {
  QMutexLocker locker(&m_mutex);
  return !m_results.isEmpty();
}

bool ZuPDFAsyncPageRenderer::hasPendingJobs() const {
  QMutexLocker locker(&m_mutex);
  return !m_jobs.isEmpty();
}

qint64 ZuPDFAsyncPageRenderer::currentGroupId() const {
  QMutexLocker locker(&m_mutex);
  return m_currentGroupId;
}

bool ZuPDFAsyncPageRenderer::isThreadRunning() const {
  return m_thread && m_thread->isRunning();
}

void ZuPDFAsyncPageRenderer::stopThread() {
  if (!m_thread)
    return;
  // Taken first: delivering pending calls below may run the finished slot, which must find
  // nothing left to stop.
  ZuPDFAsyncPageRenderThread* thread = m_thread;
  m_thread = nullptr;
  disconnect(thread, &QThread::finished, this, nullptr);
  if (!thread->isFinished()) {
    thread->requestInterruption();
    {
      QMutexLocker locker(&m_mutex);
      m_jobs.clear();
      m_results.clear();
    }
    m_waitCondition.wakeOne();
    // The thread may be waiting for this (GUI) thread to take a result: deliver what is
    // pending while waiting, so that it can see the request and end. It renders under the
    // engine lock, which this thread must not hold now.
    ZuWaitWatch::beforeWait("a wait for a render thread");
    QElapsedTimer waited;
    waited.start();
    while (!ZuWaitWatch::waitForThread(*thread, QDeadlineTimer(5))) {
      QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
      if (waited.elapsed() > StopWaitMs) {
        thread->terminate();
        ZuWaitWatch::waitForThread(*thread);
        break;
      }
    }
  }
  disconnect(thread, nullptr, this, nullptr);
  delete thread;
  m_keptPages.clear();
  m_keptPageBytes.clear();
}

void ZuPDFAsyncPageRenderer::onRenderThreadFinished() {
  if (m_thread && sender() == m_thread)
    stopThread();
}

void ZuPDFAsyncPageRenderer::onRenderJobFinished(qint64 p_jobId, qint64 p_jobGroupId) {
  RenderJob found;
  bool haveFound = false;
  {
    QMutexLocker locker(&m_mutex);
    if (p_jobGroupId != m_currentGroupId || m_jobs.isEmpty())
      return;
    QList<RenderJob> keep;
    bool allFinished = true;
    for (const RenderJob& job : m_jobs) {
      if (job.groupId != m_currentGroupId)
        continue;
      if (job.keepResult)
        keep.append(job);
      allFinished = allFinished && job.finished;
      if (job.id != p_jobId || !job.finished)
        continue;
      found = job;
      haveFound = true;
      if (!job.keepResult)
        continue;
      bool merged = false;
      for (RenderJob& cached : m_results) {
        if (cached.pageNr == job.pageNr && cached.groupId != m_currentGroupId) {
          const qint64 id = cached.id;
          const qint64 groupId = cached.groupId;
          cached = job;
          cached.id = id;
          cached.groupId = groupId;
          merged = true;
          break;
        }
      }
      if (!merged) {
        RenderJob copy = job;
        copy.groupId = m_results.isEmpty() ? job.groupId : m_results.first().groupId;
        m_results.append(copy);
        trimResults(copy.pageNr, m_results.size() - 1);
      }
    }
    if (allFinished) {
      if (!keep.isEmpty())
        m_results = keep;
      m_jobs.clear();
    } else if (haveFound && !found.keepResult) {
      // Painted once and not cached: let its buffer go round again.
      for (RenderJob& job : m_jobs) {
        if (job.id == p_jobId)
          job.image = QImage();
      }
    }
  }
  if (haveFound)
    emit sRenderJobFinished(found);
}

void ZuPDFAsyncPageRenderer::keepPageLoaded(const QSharedPointer<ZuPDFPage>& p_page) {
  // A page that stays loaded keeps its fonts and glyph caches; the next page that uses them
  // finds them built.
  const int index = m_keptPages.indexOf(p_page);
  qint64 bytes = 0;
  if (index >= 0) {
    bytes = m_keptPageBytes.takeAt(index);
    m_keptPages.removeAt(index);
  } else {
    bytes = p_page->estimatedMemoryBytes();
  }
  m_keptPages.append(p_page);
  m_keptPageBytes.append(bytes);
  qint64 total = 0;
  for (qint64 b : m_keptPageBytes)
    total += b;
  while (m_keptPages.size() > 1 &&
         (m_keptPages.size() > KeptPages || total > KeptPagesBytesBudget)) {
    total -= m_keptPageBytes.takeFirst();
    m_keptPages.removeFirst();
  }
  m_keptPageCount = m_keptPages.size();
  m_keptBytes = total;
}

QString ZuPDFAsyncPageRenderer::areaKey(const RenderJob& p_job) {
  return QStringLiteral("%1/%2/%3/%4,%5,%6,%7")
      .arg(p_job.pageNr)
      .arg(qRound64(p_job.scale * 1e5))
      .arg(p_job.rotation)
      .arg(qRound64(p_job.normRect.x() * 1e6))
      .arg(qRound64(p_job.normRect.y() * 1e6))
      .arg(qRound64(p_job.normRect.width() * 1e6))
      .arg(qRound64(p_job.normRect.height() * 1e6));
}

int ZuPDFAsyncPageRenderer::repeatedRenderCount() const {
  QMutexLocker locker(&m_mutex);
  int repeated = 0;
  for (int count : m_rendersByArea)
    repeated += count - 1;
  return repeated;
}

QImage* ZuPDFAsyncPageRenderer::pooledBuffer(const QSize& p_size) {
  // A buffer is free when the pool holds its only reference: every painted or cached copy of
  // it has gone.
  QImage* spare = nullptr;
  for (QImage& buffer : m_bufferPool) {
    if (buffer.isNull()) {
      if (!spare)
        spare = &buffer;
      continue;
    }
    if (!buffer.isDetached())
      continue;
    if (buffer.size() == p_size) {
      ++m_reusedBuffers;
      return &buffer;
    }
    if (!spare)
      spare = &buffer;
  }
  // Spare buffers within the budget: a free one of another size goes first.
  qint64 pooled = 0;
  for (const QImage& buffer : m_bufferPool)
    pooled += buffer.sizeInBytes();
  const qint64 wanted = qint64(p_size.width()) * p_size.height() * 4;
  if (spare && !spare->isNull() && pooled + wanted > PoolBytesBudget) {
    pooled -= spare->sizeInBytes();
    *spare = QImage();
  }
  if (pooled + wanted > PoolBytesBudget)
    return nullptr;
  if (m_bufferPool.size() < PooledBuffers) {
    m_bufferPool.append(QImage());
    return &m_bufferPool.last();
  }
  if (spare) {
    *spare = QImage();
    return spare;
  }
  return nullptr;
}

QImage ZuPDFAsyncPageRenderer::renderJob(const RenderJob& p_job) {
  // While a modal loop runs (a script's alert, a permission prompt) the GUI thread may hold
  // the engine lock for long: the job gives up at once instead of waiting for it.
  if (!m_document || ZuPDFLibrary::instance()->isViewRenderBlocked())
    return QImage();
  QSharedPointer<ZuPDFPage> page = m_document->page(p_job.pageNr, true);
  QThread::yieldCurrentThread();
  if (!page || !page->isLoaded())
    return QImage();
  keepPageLoaded(page);
  const double scale = ZuPDFViewServices::pixelsPerPoint() * p_job.scale;
  const QRectF* clip = p_job.clip ? &p_job.clipRect : nullptr;
  QImage* buffer = pooledBuffer(page->renderSize(scale, p_job.rotation, clip));
  QImage local;
  QImage* target = buffer ? buffer : &local;
  if (!page->renderInto(target, scale, p_job.rotation, clip, true, false, false,
                        p_job.formEnvironment)) {
    return QImage();
  }
  ++m_renderCount;
  {
    QMutexLocker locker(&m_mutex);
    ++m_rendersByArea[areaKey(p_job)];
  }
  return *target;
}

void ZuPDFAsyncPageRenderer::runLoop(QThread* p_thread) {
  while (!p_thread->isInterruptionRequested()) {
    RenderJob job;
    {
      QMutexLocker locker(&m_mutex);
      int index = -1;
      for (int i = 0; i < m_jobs.size(); ++i) {
        if (!m_jobs[i].finished) {
          index = i;
          break;
        }
      }
      if (index < 0) {
        if (p_thread->isInterruptionRequested())
          break;
        ZuWaitWatch::waitForCondition(m_waitCondition, m_mutex);
        continue;
      }
      job = m_jobs[index];
    }

    QImage image;
    bool taken = false;
    if (job.reuseAllowed) {
      QMutexLocker locker(&m_mutex);
      for (const RenderJob& cached : m_results) {
        if (sameArea(cached, job) && cached.finished && cached.valid) {
          image = cached.image;
          taken = true;
          break;
        }
      }
    }
    if (!taken)
      image = renderJob(job);

    {
      QMutexLocker locker(&m_mutex);
      RenderJob* target = nullptr;
      for (RenderJob& listed : m_jobs) {
        if (listed.id == job.id && listed.groupId == job.groupId && !listed.finished) {
          target = &listed;
          break;
        }
      }
      // The job was dropped by a newer group while it rendered: its image still serves an
      // equal job of that group, so a page is not rendered twice while the user scrolls.
      if (!target && !taken && !image.isNull()) {
        for (RenderJob& listed : m_jobs) {
          if (!listed.finished && listed.reuseAllowed && sameArea(listed, job)) {
            target = &listed;
            break;
          }
        }
      }
      if (target) {
        target->image = image;
        target->finished = true;
        target->valid = !image.isNull();
        job.id = target->id;
        job.groupId = target->groupId;
      }
    }
    image = QImage();
    if (p_thread->isInterruptionRequested())
      break;
    emit static_cast<ZuPDFAsyncPageRenderThread*>(p_thread)->sJobFinished(job.id, job.groupId);
    QThread::yieldCurrentThread();
  }
  // The pages close on this thread, under the engine lock, before the document can go.
  m_keptPages.clear();
  m_keptPageBytes.clear();
}
