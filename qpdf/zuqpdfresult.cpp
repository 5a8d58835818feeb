/*
 * Puts the cause of a failed qpdf step into translated words. The failure code picks the sentence,
 * and the detail fills its gap where the sentence has one.
 */
#include "qpdf/zuqpdfresult.h"

#include <QCoreApplication>

QString ZuQPDFResult::message() const {
  // There is no default case, so a compiler that checks enum switches can point out a new cause
  // without words. "ZuQPDFRun" is the key under which translations are looked up, so changing it
  // would lose them.
  switch (failure) {
    case ZuQPDFFailure::None:
      return QString();
    case ZuQPDFFailure::ProgramNotFound:
      return QCoreApplication::translate("ZuQPDFRun", "qpdf was not found.");
    case ZuQPDFFailure::FolderNotWritable:
      return QCoreApplication::translate("ZuQPDFRun", "Unable to write into the folder of %1.")
          .arg(detail);
    case ZuQPDFFailure::InvalidArgument:
      return QCoreApplication::translate("ZuQPDFRun", "Invalid argument for qpdf.");
    case ZuQPDFFailure::ArgumentsNotWritten:
      return QCoreApplication::translate("ZuQPDFRun", "Unable to prepare the arguments for qpdf.");
    case ZuQPDFFailure::PasswordNeeded:
      return QCoreApplication::translate(
          "ZuQPDFRun", "qpdf needs the file's password, and the file was opened without it.");
    case ZuQPDFFailure::Unreadable:
      return QCoreApplication::translate("ZuQPDFRun", "qpdf could not read the file: %1")
          .arg(detail);
    case ZuQPDFFailure::RunFailed:
      // Here the detail is the whole message, and the fixed sentence stands in only when it is
      // empty.
      return detail.isEmpty()
                 ? QCoreApplication::translate("ZuQPDFRun", "qpdf did not finish its work.")
                 : detail;
    case ZuQPDFFailure::InvalidOutput:
      return QCoreApplication::translate("ZuQPDFRun", "qpdf did not write a valid file.");
    case ZuQPDFFailure::NotReplaced:
      return QCoreApplication::translate("ZuQPDFRun", "Unable to replace %1.").arg(detail);
    case ZuQPDFFailure::CustomProfile:
      return QCoreApplication::translate(
          "ZuQPDFRun",
          "The custom size reduction profile has no settings to reduce the file with.");
  }
  // Reached only by a value outside the enum.
  return QString();
}
