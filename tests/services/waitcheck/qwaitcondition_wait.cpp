// A wait for a condition, with and without a deadline.
#include <QDeadlineTimer>
#include <QMutex>
#include <QWaitCondition>

void waitForSignal(QWaitCondition& p_condition, QMutex& p_mutex) {
  p_condition.wait(&p_mutex);                      // refused
  p_condition.wait(&p_mutex, QDeadlineTimer(10));  // refused
}
