#include "print/zupdfprintjob.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"
#include "print/zupdfprintlayout.h"
#include "print/zupdfprintsource.h"
#include "print/zuprinterpagesetup.h"

ZuPDFPrintJobThread::ZuPDFPrintJobThread(const QSharedPointer<QPrinter>& p_printer,
                                         const QPrinterInfo& p_printerInfo,
                                         const ZuPDFPrintSettings& p_settings,
                                         const ZuPDFPrintSource* p_source)
    : m_printer(p_printer),
      m_printerInfo(p_printerInfo),
      m_settings(p_settings),
      m_source(p_source),
      m_document(p_source ? p_source->pdfDocument() : nullptr) {}

ZuPDFPrintJobThread::~ZuPDFPrintJobThread() {
  cleanup();
}

void ZuPDFPrintJobThread::cleanup() {
  m_pageQueue.clear();
  if (m_next.image.valid())
    m_next.image.wait();
  m_next = RenderedPage();
  if (m_painter) {
    m_painter->end();
    delete m_painter;
    m_painter = nullptr;
  }
}

void ZuPDFPrintJobThread::requestCancel() {
  // QThread::start clears an interruption asked for before it, so the flag is our own too.
  m_cancelRequested = true;
  requestInterruption();
}

void ZuPDFPrintJobThread::run() {
  m_form = m_source ? m_source->formEnvironment() : nullptr;
  while (!stopRequested()) {
    if (m_printer && m_printer->printerState() == QPrinter::Aborted) {
      m_state = PrintJobCanceled;
      break;
    }
    if (m_printer && m_printer->printerState() == QPrinter::Error) {
      m_state = PrintJobError;
      break;
    }
    if (m_state == PrintJobInit)
      initialise();
    else if (m_state == PrintJobPrinting)
      printNextPage();
    else
      break;
    QThread::yieldCurrentThread();
  }
  if (stopRequested()) {
    if (m_state == PrintJobPrinting && m_printer)
      m_printer->abort();
    m_state = PrintJobCanceled;
  }
  emit sJobDone(m_state, m_pagesDone, m_pagesTotal);
  cleanup();
}

void ZuPDFPrintJobThread::applyOrientationFor(int p_pageIndex) {
  const int mode = m_settings.orientationMode();
  if (mode == ZuPDFPrintSettings::Portrait) {
    m_printer->setPageOrientation(QPageLayout::Portrait);
  } else if (mode == ZuPDFPrintSettings::Landscape) {
    m_printer->setPageOrientation(QPageLayout::Landscape);
  } else if (mode == ZuPDFPrintSettings::AutoOrientation) {
    m_printer->setPageOrientation(m_settings.isLandscapeForPage(m_document, p_pageIndex)
                                      ? QPageLayout::Landscape
                                      : QPageLayout::Portrait);
  }
}

void ZuPDFPrintJobThread::initialise() {
  // A printer that writes a file has no system printer behind it, so no printer information.
  const bool needsPrinterInfo =
      m_printer && m_printer->outputFormat() == QPrinter::NativeFormat;
  if (!m_printer || !m_printer->isValid() || (needsPrinterInfo && m_printerInfo.isNull()) ||
      !m_document || m_document->pageCount() < 1) {
    m_state = PrintJobError;
    return;
  }
  if (m_source) {
    const QList<int> pages = m_settings.pageNumbers(m_source);
    const int copies = qMax(1, m_document->printCopies()->count());
    if (m_settings.copiesInterleaved()) {
      for (int page : pages) {
        for (int i = 0; i < copies; ++i)
          m_pageQueue.append(page);
      }
    } else {
      for (int i = 0; i < copies; ++i)
        m_pageQueue.append(pages);
    }
  }
  if (m_pageQueue.isEmpty()) {
    m_state = PrintJobDone;
    return;
  }
  prepareFullPagePrinter(m_printer.data());
  applyOrientationFor(m_pageQueue.first());
  m_printer->setDuplex(static_cast<QPrinter::DuplexMode>(m_settings.duplexMode()));
  m_painter = new QPainter();
  if (!m_painter->begin(m_printer.data())) {
    // The printer refused the job (it went away, or the output can't be written).
    delete m_painter;
    m_painter = nullptr;
    m_state = PrintJobError;
    return;
  }
  m_state = PrintJobPrinting;
  m_pagesDone = 0;
  m_pagesTotal = m_pageQueue.size();
  emit sJobStarted(m_state, m_pagesDone, m_pagesTotal);
}

ZuPDFPrintJobThread::RenderedPage ZuPDFPrintJobThread::renderPage(int p_index) const {
  RenderedPage rendered;
  rendered.index = p_index;
  const QSharedPointer<ZuPDFPage> page = m_document->page(p_index, true);
  if (!page)
    return rendered;
  const ZuPDFPrintLayout layout(m_printer.data(), m_settings, page.data(), 1.0);
  rendered.destination = layout.clippingDstPx;
  const QRectF clip = layout.clippingScaledRotatedCutoutPx;
  if (clip.isEmpty())
    return rendered;
  const int contents = m_settings.contents();
  const bool grayscale = m_printer->colorMode() == QPrinter::GrayScale;
  const ZuPDFFormEnvironment* form =
      (contents & ZuPDFPrintSettings::FormFields) ? m_form : nullptr;
  const double scale = layout.zoom * layout.factorPt2Px;
  const int rotation = layout.pageIsAutoRotated ? 3 : 0;
  const bool annotations = (contents & ZuPDFPrintSettings::Annotations) != 0;
  // The render runs beside the drawing of the page before; it reads nothing of the printer.
  rendered.image = std::async(std::launch::async, [page, scale, rotation, clip, annotations,
                                                   grayscale, form] {
    QImage image = page->render(scale, rotation, &clip, annotations, true, grayscale, form);
    // An opaque image goes to the printer without an alpha mask to encode.
    if (!image.isNull() && image.hasAlphaChannel())
      image = image.convertToFormat(QImage::Format_RGB32);
    return image;
  });
  return rendered;
}

bool ZuPDFPrintJobThread::sameSheetAsCurrent(int p_index) const {
  // The placement reads the printer's paper as it is set for the page; a page that turns the
  // paper is placed only once the paper has turned.
  return m_settings.orientationMode() != ZuPDFPrintSettings::AutoOrientation ||
         m_settings.isLandscapeForPage(m_document, p_index) ==
             (m_printer->pageLayout().orientation() == QPageLayout::Landscape);
}

void ZuPDFPrintJobThread::printNextPage() {
  if (m_pageQueue.isEmpty()) {
    m_state = PrintJobDone;
    return;
  }
  if (m_firstPage) {
    m_firstPage = false;
  } else {
    if (m_settings.orientationMode() == ZuPDFPrintSettings::AutoOrientation)
      applyOrientationFor(m_pageQueue.first());
    m_printer->newPage();
  }
  const int index = m_pageQueue.takeFirst();
  RenderedPage current = m_next.index == index && m_next.image.valid() ? std::move(m_next)
                                                                        : renderPage(index);
  m_next = RenderedPage();
  if (!m_pageQueue.isEmpty() && sameSheetAsCurrent(m_pageQueue.first()))
    m_next = renderPage(m_pageQueue.first());
  if (current.image.valid()) {
    const QImage image = current.image.get();
    if (!image.isNull())
      m_painter->drawImage(current.destination, image);
  }
  ++m_pagesDone;
  emit sJobProgress(m_state, m_pagesDone, m_pagesTotal);
}

ZuPDFPrintJob::ZuPDFPrintJob(const QSharedPointer<QPrinter>& p_printer,
                             const QPrinterInfo& p_printerInfo,
                             const ZuPDFPrintSettings& p_settings,
                             const ZuPDFPrintSource* p_source,
                             QObject* p_parent)
    : QObject(p_parent) {
  createThread(p_printer, p_printerInfo, p_settings, p_source);
}

ZuPDFPrintJob::~ZuPDFPrintJob() {
  if (m_thread && m_thread->isRunning() && !m_thread->isFinished()) {
    m_thread->requestInterruption();
    if (!m_thread->wait(StopWaitMs)) {
      m_thread->terminate();
      m_thread->wait();
    }
  }
  delete m_thread;
}

void ZuPDFPrintJob::createThread(const QSharedPointer<QPrinter>& p_printer,
                                 const QPrinterInfo& p_printerInfo,
                                 const ZuPDFPrintSettings& p_settings,
                                 const ZuPDFPrintSource* p_source) {
  if (m_thread)
    return;
  m_thread = new ZuPDFPrintJobThread(p_printer, p_printerInfo, p_settings, p_source);
  connect(m_thread, &ZuPDFPrintJobThread::sJobStarted, this, &ZuPDFPrintJob::onJobStarted,
          Qt::QueuedConnection);
  connect(m_thread, &ZuPDFPrintJobThread::sJobProgress, this, &ZuPDFPrintJob::onJobProgress,
          Qt::QueuedConnection);
  connect(m_thread, &ZuPDFPrintJobThread::sJobDone, this, &ZuPDFPrintJob::onJobDone,
          Qt::QueuedConnection);
}

void ZuPDFPrintJob::start() {
  if (m_thread)
    m_thread->start(QThread::InheritPriority);
}

void ZuPDFPrintJob::cancel() {
  if (m_canceled)
    return;
  if (m_thread)
    m_thread->requestCancel();
  m_canceled = true;
}

void ZuPDFPrintJob::onJobStarted(int p_state, int p_countPagesDone, int p_countPagesTotal) {
  emit sJobStarted(p_state, p_countPagesDone, p_countPagesTotal);
}

void ZuPDFPrintJob::onJobProgress(int p_state, int p_countPagesDone, int p_countPagesTotal) {
  emit sJobProgress(p_state, p_countPagesDone, p_countPagesTotal);
}

void ZuPDFPrintJob::onJobDone(int p_state, int p_countPagesDone, int p_countPagesTotal) {
  emit sJobDone(p_state, p_countPagesDone, p_countPagesTotal);
}
