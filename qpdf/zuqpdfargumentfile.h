#pragma once

#include <QString>
#include <QStringList>

#include "qpdf/zuqpdfresult.h"

class QTemporaryFile;

// The arguments of one qpdf run in a file that only the user can read, one argument a line,
// passed as "@file": no password shows in the process list. The file goes with the object.
class ZuQPDFArgumentFile {
 public:
  ZuQPDFArgumentFile();
  ~ZuQPDFArgumentFile();
  ZuQPDFArgumentFile(const ZuQPDFArgumentFile&) = delete;
  ZuQPDFArgumentFile& operator=(const ZuQPDFArgumentFile&) = delete;

  // Writes the arguments: None, InvalidArgument when an argument holds a line break, or
  // ArgumentsNotWritten when the file can't be written.
  ZuQPDFFailure write(const QStringList& p_arguments);
  // "@" and the file's path: qpdf's only argument.
  QString argument() const;
  void remove();

 private:
  QTemporaryFile* m_file;
};
