/*
 * Asks CUPS whether a queue can take a job and whether it took the last one. A caller first checks
 * that the printer is a service queue, asks for a refusal before painting, and asks about the
 * submitted job after the painter has ended. The last step reads libcups' per-thread status, so it
 * must run on the painting thread before any other CUPS request there.
 */
#include "print/zucupsqueue.h"

#include <QCoreApplication>
#include <QPrinter>

#include <cups/cups.h>

namespace {

QString tr(const char* p_text) {
  return QCoreApplication::translate("ZuCupsQueue", p_text);
}

}  // namespace

bool ZuCupsQueue::isServiceQueue(const QPrinter* p_printer) {
  return p_printer && p_printer->outputFormat() == QPrinter::NativeFormat &&
         !p_printer->printerName().isEmpty();
}

QString ZuCupsQueue::refusal(const QString& p_queue) {
  // "office/draft" splits into the queue "office" and the instance "draft"; a plain "office"
  // leaves the instance empty, which is passed as null.
  const QByteArray name = p_queue.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
  const QByteArray instance = p_queue.section(QLatin1Char('/'), 1).toLocal8Bit();
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(),
                                       instance.isEmpty() ? nullptr : instance.constData());
  if (!dest) {
    // Read at once, before another request on this thread can replace the message.
    const QString service = QString::fromUtf8(cupsLastErrorString());
    return tr("The printer is not known to the print service.") +
           (service.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(service));
  }
  const char* accepting =
      cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
  const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
  const char* reasons = cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
  QString text;
  // An option the service did not report counts as no obstacle. A queue that both rejects jobs and
  // is stopped is reported as rejecting.
  if (accepting && qstrcmp(accepting, "false") == 0)
    text = tr("The printer is not accepting jobs.");
  else if (state && QByteArray(state).toInt() == IPP_PSTATE_STOPPED)
    text = tr("The printer is stopped.");
  // Reasons only add detail to a refusal; on a queue that takes jobs they must not make the text
  // non-empty.
  if (!text.isEmpty() && reasons && qstrcmp(reasons, "none") != 0)
    text += QStringLiteral(" (%1)").arg(QString::fromUtf8(reasons));
  // The option strings belong to |dest|, so it is freed only after they are copied into the text.
  cupsFreeDests(1, dest);
  return text;
}

QString ZuCupsQueue::submittedJobRefusal() {
  // libcups keeps the status of the last request per thread: the one Qt's engine made when
  // the painter ended on this thread, or the outcome of refusal() when it made none.
  if (cupsLastError() < IPP_STATUS_ERROR_BAD_REQUEST)
    return QString();
  const QString service = QString::fromUtf8(cupsLastErrorString());
  // An empty result means the job was taken, so a refusal without a message needs this fallback
  // text.
  return service.isEmpty() ? tr("The print service refused the job.") : service;
}
