#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPrinterInfo>
#include <QRect>
#include <QSharedPointer>
#include <QThread>

#include <atomic>
#include <future>

#include "print/zupdfprintsettings.h"

class QPainter;
class QPrinter;
class ZuPDFDocument;
class ZuPDFPage;
class ZuPDFPrintSource;

enum ZuPDFPrintJobState {
  PrintJobInit = 0,
  PrintJobPrinting = 1,
  PrintJobDone = 2,
  PrintJobCanceled = 3,
  PrintJobError = 4,
};

// Prints the pages of one document view on one printer, on its own thread: builds the queue of
// pages with their copies, sets orientation and duplex, and for every page places it, renders
// it through the document model and draws the image on the printer.
class ZuPDFPrintJobThread : public QThread {
  Q_OBJECT

 public:
  // A page image larger than this is rendered and drawn in bands of at most this size, so at
  // most two band images (the one being drawn and the next one rendering) are alive at once.
  static constexpr qint64 BandBytes = 64 * 1024 * 1024;

  ZuPDFPrintJobThread(const QSharedPointer<QPrinter>& p_printer,
                      const QPrinterInfo& p_printerInfo,
                      const ZuPDFPrintSettings& p_settings,
                      const ZuPDFPrintSource* p_source);
  ~ZuPDFPrintJobThread() override;

  // Empties the queue and ends the painter, which hands the printed sheets to the printer.
  void cleanup();
  // Asks the run to stop; holds also when asked before the thread has started.
  void requestCancel();
  // Why the run ended in the error state, as the printer or the print service said it; empty
  // when it didn't or nobody said. Read once the thread has finished.
  QString errorText() const { return m_errorText; }

 signals:
  void sJobStarted(int p_state, int p_countPagesDone, int p_countPagesTotal);
  void sJobProgress(int p_state, int p_countPagesDone, int p_countPagesTotal);
  void sJobDone(int p_state, int p_countPagesDone, int p_countPagesTotal);

 protected:
  void run() override;

 private:
  // How one page goes onto its sheet: its pixels at the printer's resolution and where they
  // are drawn. Made when the sheet has its orientation.
  struct PagePlan {
    int index = -1;
    QSharedPointer<ZuPDFPage> page;
    QRect pixels;
    QPointF destination;
    double scale = 1.0;
    int rotation = 0;
    int bandRows = 0;
    int bands() const { return pixels.isEmpty() ? 0 : (pixels.height() + bandRows - 1) / bandRows; }
  };
  // One band of a page, rendering on a helper thread while the band before is drawn.
  struct RenderedBand {
    int index = -1;
    int band = -1;
    std::future<QImage> image;
  };
  void initialise();
  void printNextPage();
  // Ends the painter, and with it hands the job over; false (with the reason kept) when the
  // printer or the print service did not take it.
  bool submit();
  PagePlan planPage(int p_index) const;
  RenderedBand renderBand(const PagePlan& p_plan, int p_band) const;
  bool sameSheetAsCurrent(int p_index) const;
  void applyOrientationFor(int p_pageIndex);
  bool stopRequested() const { return m_cancelRequested.load() || isInterruptionRequested(); }

  QSharedPointer<QPrinter> m_printer;
  QPrinterInfo m_printerInfo;
  ZuPDFPrintSettings m_settings;
  const ZuPDFPrintSource* m_source = nullptr;
  ZuPDFDocument* m_document = nullptr;
  QList<int> m_pageQueue;
  bool m_firstPage = true;
  QPainter* m_painter = nullptr;
  int m_state = PrintJobInit;
  int m_pagesDone = 0;
  int m_pagesTotal = 0;
  const class ZuPDFFormEnvironment* m_form = nullptr;
  std::atomic_bool m_cancelRequested{false};
  QString m_errorText;
  // The first band of the next page, started while the last band of a page is drawn.
  PagePlan m_nextPlan;
  RenderedBand m_next;
};

// One print run, on the GUI thread: owns the print thread and relays its signals, so that they
// always arrive on the GUI thread.
class ZuPDFPrintJob : public QObject {
  Q_OBJECT

 public:
  // How long the destructor waits for a running thread before it terminates it.
  static constexpr unsigned long StopWaitMs = 10000;

  ZuPDFPrintJob(const QSharedPointer<QPrinter>& p_printer,
                const QPrinterInfo& p_printerInfo,
                const ZuPDFPrintSettings& p_settings,
                const ZuPDFPrintSource* p_source,
                QObject* p_parent = nullptr);
  ~ZuPDFPrintJob() override;

  void start();
  // Only the first call asks the thread to stop.
  void cancel();
  bool isCanceled() const { return m_canceled; }
  // Why the run ended in the error state (see ZuPDFPrintJobThread::errorText).
  QString errorText() const { return m_thread ? m_thread->errorText() : QString(); }

 signals:
  void sJobStarted(int p_state, int p_countPagesDone, int p_countPagesTotal);
  void sJobProgress(int p_state, int p_countPagesDone, int p_countPagesTotal);
  void sJobDone(int p_state, int p_countPagesDone, int p_countPagesTotal);

 private slots:
  void onJobStarted(int p_state, int p_countPagesDone, int p_countPagesTotal);
  void onJobProgress(int p_state, int p_countPagesDone, int p_countPagesTotal);
  void onJobDone(int p_state, int p_countPagesDone, int p_countPagesTotal);

 private:
  void createThread(const QSharedPointer<QPrinter>& p_printer,
                    const QPrinterInfo& p_printerInfo,
                    const ZuPDFPrintSettings& p_settings,
                    const ZuPDFPrintSource* p_source);

  ZuPDFPrintJobThread* m_thread = nullptr;
  bool m_canceled = false;
};
