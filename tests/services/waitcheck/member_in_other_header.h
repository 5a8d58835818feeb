#pragma once

#include <QThread>

// The member's type is seen only here, not in the file that waits for it.
class ZuCaseWorkerHolder {
 public:
  QThread* worker = nullptr;
};
