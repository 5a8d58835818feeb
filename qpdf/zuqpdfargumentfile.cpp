/*
 * Hands qpdf its arguments through a temporary file. Call write first and start qpdf with argument
 * only after it returned None, since the file gets its final name when it is opened.
 */
#include "qpdf/zuqpdfargumentfile.h"

#include <QDebug>
#include <QDir>
#include <QTemporaryFile>

ZuQPDFArgumentFile::ZuQPDFArgumentFile()
    : m_file(new QTemporaryFile(QDir::temp().filePath(QStringLiteral("zu_qpdf_args_XXXXXX")))) {}

ZuQPDFArgumentFile::~ZuQPDFArgumentFile() {
  // QTemporaryFile deletes its file when destroyed, so this object must outlive the qpdf run.
  delete m_file;
}

ZuQPDFFailure ZuQPDFArgumentFile::write(const QStringList& p_arguments) {
  // Every argument is one line of the argument file; a line break inside one can't be passed.
  QByteArray argumentLines;
  for (const QString& argument : p_arguments) {
    if (argument.contains(QLatin1Char('\n')) || argument.contains(QLatin1Char('\r'))) {
      qWarning() << "[ZuQPDFArgumentFile::write] An argument holds a line break and can't be "
                    "passed to qpdf.";
      return ZuQPDFFailure::InvalidArgument;
    }
    argumentLines += argument.toLocal8Bit();
    argumentLines += '\n';
  }
  // The permissions are set before any argument is written, and the flush brings a full disk to
  // light here.
  if (!m_file->open() || !m_file->setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
      m_file->write(argumentLines) != argumentLines.size() || !m_file->flush()) {
    qWarning() << "[ZuQPDFArgumentFile::write] Can't write the argument file:"
               << m_file->errorString();
    return ZuQPDFFailure::ArgumentsNotWritten;
  }
  m_file->close();
  return ZuQPDFFailure::None;
}

QString ZuQPDFArgumentFile::argument() const {
  return QLatin1Char('@') + m_file->fileName();
}

// Lets the caller delete the file before the object goes.
void ZuQPDFArgumentFile::remove() {
  m_file->remove();
}
