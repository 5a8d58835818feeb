#pragma once

#include <QString>

class QPrinter;

// What the print service (CUPS) says of a queue and of the job last handed to it. Qt's print
// engine submits a job only when its painter ends and keeps the service's answer to itself;
// these calls ask the service directly, through libcups.
namespace ZuCupsQueue {

// True when |p_printer| prints through the print service (not into a file).
bool isServiceQueue(const QPrinter* p_printer);

// Why the queue |p_queue| (a name as QPrinter::printerName gives it, with or without an
// instance) can't take a job now: it is unknown to the service, it rejects jobs, or it is
// stopped. Empty when it takes jobs. Also leaves the calling thread's service status at the
// outcome of this request, which submittedJobRefusal reads later.
QString refusal(const QString& p_queue);

// After the painter on a service queue has ended on this thread (which is when Qt hands the
// job over): the service's reason for refusing it, empty when the job was taken.
QString submittedJobRefusal();

}  // namespace ZuCupsQueue
