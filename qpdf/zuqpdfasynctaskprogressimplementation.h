#pragma once

#include <QString>

#include "services/zuasynctask.h"

// Reads qpdf's "write progress" lines for the file a task is named after and reports their
// percentage as a fraction from 0.0 to 1.0. Only standard output is read.
class ZuQPDFAsyncTaskProgressImplementation : public ZuAsyncTaskProgressInterface {
  Q_OBJECT

 public:
  ZuQPDFAsyncTaskProgressImplementation() = default;

  void handleStdout(const ZuAsyncTask* p_task, const QString& p_all, const QString& p_new) override;

  // One line: "qpdf: <task name>: write progress: <n>%".
  void parseProgressLine(const ZuAsyncTask* p_task, const QString& p_line);
};
