// A semaphore taken, and tried with a timeout; a try without one does not wait.
#include <QSemaphore>

bool takeSlot(QSemaphore& p_slots) {
  p_slots.acquire();  // refused
  if (p_slots.tryAcquire(1))
    return true;
  return p_slots.tryAcquire(1, 100);  // refused
}
