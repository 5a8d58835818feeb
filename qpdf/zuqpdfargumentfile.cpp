#include "qpdf/zuqpdfargumentfile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QTemporaryFile>

ZuQPDFArgumentFile::ZuQPDFArgumentFile()
    : m_file(new QTemporaryFile(QDir::temp().filePath(QStringLiteral("zu_qpdf_args_XXXXXX")))) {}

ZuQPDFArgumentFile::~ZuQPDFArgumentFile() {
  delete m_file;
}

bool ZuQPDFArgumentFile::write(const QStringList& p_arguments, QString* p_reason) {
  // Every argument is one line of the argument file; a line break inside one can't be passed.
  QByteArray argumentLines;
  for (const QString& argument : p_arguments) {
    if (argument.contains(QLatin1Char('\n')) || argument.contains(QLatin1Char('\r'))) {
      qWarning() << "[ZuQPDFArgumentFile::write] An argument holds a line break and can't be "
                    "passed to qpdf.";
      *p_reason = QCoreApplication::translate("ZuQPDFRun", "Invalid argument for qpdf.");
      return false;
    }
    argumentLines += argument.toLocal8Bit();
    argumentLines += '\n';
  }
  if (!m_file->open() || !m_file->setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
      m_file->write(argumentLines) != argumentLines.size() || !m_file->flush()) {
    qWarning() << "[ZuQPDFArgumentFile::write] Can't write the argument file:"
               << m_file->errorString();
    *p_reason =
        QCoreApplication::translate("ZuQPDFRun", "Unable to prepare the arguments for qpdf.");
    return false;
  }
  m_file->close();
  return true;
}

QString ZuQPDFArgumentFile::argument() const {
  return QLatin1Char('@') + m_file->fileName();
}

void ZuQPDFArgumentFile::remove() {
  m_file->remove();
}
