#pragma once

#include <QString>

// Why a qpdf step wrote no file. Each cause has words of its own for the user.
enum class ZuQPDFFailure {
  None,
  // No qpdf came with the program and none is installed.
  ProgramNotFound,
  // No file of ours could be made beside the target.
  FolderNotWritable,
  // An argument holds a line break, which the argument file can't pass.
  InvalidArgument,
  // The argument file could not be written.
  ArgumentsNotWritten,
  // qpdf asked for the file's password, which the file was opened without.
  PasswordNeeded,
  // qpdf could not read the file; its reason is the detail.
  Unreadable,
  // qpdf crashed, was stopped or ended with an error; the run's reason is the detail.
  RunFailed,
  // qpdf reported success but wrote no usable file.
  InvalidOutput,
  // qpdf's file could not take the target's place; the target is the detail.
  NotReplaced,
  // A size reduction with the custom profile, which has no settings of its own.
  CustomProfile,
};

// The result of a qpdf step: written, or the cause it failed with.
struct ZuQPDFResult {
  ZuQPDFResult() = default;
  ZuQPDFResult(ZuQPDFFailure p_failure, const QString& p_detail = QString())
      : failure(p_failure), detail(p_detail) {}

  bool ok() const { return failure == ZuQPDFFailure::None; }
  explicit operator bool() const { return ok(); }
  // The cause in words for the user; empty when the step wrote its file.
  QString message() const;

  ZuQPDFFailure failure = ZuQPDFFailure::None;
  // What the message names: the target's path, qpdf's own reason or the run's.
  QString detail;
};
