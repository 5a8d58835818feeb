/*
 * Gathers facts from the system (a lock file for the single instance, /proc for the command line
 * and the memory) and converts paths, sizes, numbers and lines of text between their raw and their
 * shown forms. Most functions stand alone; formatShownNumber builds on formatNumber, and
 * readShownNumber goes the other way, from typed text to a value. The only state kept between
 * calls is the lock inside isAnotherInstanceRunning. Shown and typed numbers follow QLocale() at
 * the moment of the call, so a later change of the default locale changes their separator.
 */
#include "services/zuguiutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWidget>
#include <QtMath>

#include <unistd.h>
#include <cmath>
#include <memory>

namespace ZuGuiUtils {

QString instanceLockName() {
  // Processes find each other only through this exact name: one started with a changed name would
  // run beside one that holds the old lock.
  return QStringLiteral("PDF Quillmark Plus 2ad0d2ea7-bac7-45d9-bb05-3fa2299a86bd.lock");
}

QString instanceLockFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return folder.isEmpty() ? QDir::tempPath() : folder;
}

bool isAnotherInstanceRunning() {
  // Kept for the whole life of the process, as the instance mutex is.
  static std::unique_ptr<QLockFile> lock;
  // Once this process holds the lock, later calls answer from it. After a failed attempt the next
  // call builds a new lock and tries again.
  if (lock && lock->isLocked())
    return false;
  const QString folder = instanceLockFolder();
  QString name = instanceLockName();
  // This has to test the same condition as the fallback in instanceLockFolder, so that the user id
  // is added exactly when the temporary folder is used.
  if (QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).isEmpty()) {
    // The temporary folder may be shared by every account: the lock names its user.
    name = QStringLiteral("%1.%2").arg(name).arg(uint(::getuid()));
  }
  QDir().mkpath(folder);
  lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + name);
  // Only a dead holder makes a lock stale, never its age: a long run keeps its lock.
  lock->setStaleLockTime(0);
  // A timeout of 0 makes a single attempt, so the start of the program doesn't wait for the
  // holder.
  if (lock->tryLock(0))
    return false;
  const QLockFile::LockError error = lock->error();
  if (error == QLockFile::LockFailedError)
    return true;
  qWarning("[ZuGuiUtils::isAnotherInstanceRunning] The instance lock can't be made (%d).",
           int(error));
  return false;
}

QStringList rawCommandLineArguments() {
  QFile file(QStringLiteral("/proc/self/cmdline"));
  QStringList arguments;
  if (!file.open(QIODevice::ReadOnly))
    return QCoreApplication::arguments();
  QByteArray bytes = file.readAll();
  // The system ends each argument with a zero byte. Only the last one is removed, so an empty
  // final argument still comes out of the split as an empty string.
  if (bytes.endsWith('\0'))
    bytes.chop(1);
  // Splitting an empty array would give one empty argument instead of none.
  if (bytes.isEmpty())
    return arguments;
  for (const QByteArray& part : bytes.split('\0'))
    arguments << QFile::decodeName(part);
  return arguments;
}

qint64 installedMemoryBytesFromMeminfo(const QByteArray& p_meminfo) {
  for (const QByteArray& line : p_meminfo.split('\n')) {
    if (!line.startsWith("MemTotal:"))
      continue;
    // The label is nine characters long. "MemTotal:   16384 kB" leaves "16384" and "kB", which
    // gives 16384 * 1024 = 16777216 bytes.
    const QList<QByteArray> parts = line.mid(9).simplified().split(' ');
    bool ok = false;
    const qint64 kib = parts.value(0).toLongLong(&ok);
    if (ok && kib > 0 && (parts.size() < 2 || parts.at(1) == "kB"))
      return kib * 1024;
    return 0;
  }
  return 0;
}

qint64 installedMemoryBytes() {
  QFile file(QStringLiteral("/proc/meminfo"));
  qint64 bytes = 0;
  if (file.open(QIODevice::ReadOnly))
    bytes = installedMemoryBytesFromMeminfo(file.readAll());
  return bytes > 0 ? bytes : qint64(1073741824);
}

bool splitFilePath(const QString& p_path,
                   QString* p_folder,
                   QString* p_baseName,
                   QString* p_suffix) {
  if (p_path.isEmpty())
    return false;
  // Without any separator the index is -1, so the folder is empty and the name starts at 0.
  // "/a/b.tar.gz" gives "/a", "b.tar" and "gz"; ".profile" gives an empty base name and the suffix
  // "profile".
  const int slash =
      qMax(p_path.lastIndexOf(QLatin1Char('/')), p_path.lastIndexOf(QLatin1Char('\\')));
  const QString folder = slash >= 0 ? p_path.left(slash) : QString();
  const QString name = p_path.mid(slash + 1);
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (p_folder)
    *p_folder = folder;
  if (p_baseName)
    *p_baseName = dot >= 0 ? name.left(dot) : name;
  if (p_suffix)
    *p_suffix = dot >= 0 ? name.mid(dot + 1) : QString();
  return true;
}

QString byteSizeText(qint64 p_bytes) {
  // Formatting in the C locale guarantees a point as the only separator to replace; plain byte
  // counts have none and stay as they are.
  QString text = QLocale::c().formattedDataSize(p_bytes, 2, QLocale::DataSizeIecFormat);
  return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// Walks back over the digits: "page12" stops at index 4 and gives 12. A sign is not part of the
// number, and a value too large for int gives -1.
int trailingNumber(const QString& p_text) {
  int start = p_text.size();
  while (start > 0 && p_text.at(start - 1).isDigit())
    --start;
  if (start == p_text.size())
    return -1;
  bool ok = false;
  const int value = p_text.mid(start).toInt(&ok);
  return ok ? value : -1;
}

bool isUndoKey(const QKeyEvent& p_event) {
  return p_event.matches(QKeySequence::Undo);
}

bool isRedoKey(const QKeyEvent& p_event) {
  if (p_event.matches(QKeySequence::Redo))
    return true;
  // The keypad flag is masked out because it would keep an otherwise equal combination from
  // matching.
  const int combined = p_event.key() | int(p_event.modifiers() & ~Qt::KeypadModifier);
  return combined == int(Qt::CTRL | Qt::Key_Y) || combined == int(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
}

bool isFieldEditingKey(const QKeyEvent& p_event) {
  if (isUndoKey(p_event) || isRedoKey(p_event))
    return true;
  for (QKeySequence::StandardKey standard :
       {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste, QKeySequence::SelectAll,
        QKeySequence::Delete}) {
    if (p_event.matches(standard))
      return true;
  }
  return false;
}

void closeHostWindow(QWidget* p_widget) {
  if (!p_widget)
    return;
  // Only the direct parent is examined, and by class name, so the window's type needn't be known
  // here.
  QWidget* parent = p_widget->parentWidget();
  if (parent && parent->inherits("ZuCustomTitlebarWindow"))
    parent->close();
  else
    p_widget->close();
}

namespace {
QStringList linesOf(const QString& p_text) {
  QString text = p_text;
  // The pairs must go first; otherwise "\r\n" would become two line ends and add an empty line.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text.split(QLatin1Char('\n'));
}
}  // namespace

QString firstLines(const QString& p_text, int p_count) {
  if (p_count <= 0)
    return QString();
  return linesOf(p_text).mid(0, p_count).join(QLatin1Char('\n'));
}

int lineCount(const QString& p_text) {
  // A line end at the very end opens one more, empty line: "a\n" counts as 2.
  return p_text.isEmpty() ? 0 : linesOf(p_text).size();
}

bool fuzzyEqual(double p_a, double p_b, int p_decimals) {
  // At 2 decimals 1.001 and 1.004 both become 100 and are equal, while 1.004 and 1.006 become 100
  // and 101 and differ, though they are closer together.
  const double factor = std::pow(10.0, p_decimals);
  return std::llround(p_a * factor) == std::llround(p_b * factor);
}

double distanceToRect(const QPointF& p_point, const QRectF& p_rect) {
  const QRectF r = p_rect.normalized();
  // At most one of the two differences is positive, and between the edges the result is 0. For a
  // rectangle from 0,0 to 10,10 the point 13,14 gives 3 and 4, hence a distance of 5.
  const double dx = qMax(qMax(r.left() - p_point.x(), 0.0), p_point.x() - r.right());
  const double dy = qMax(qMax(r.top() - p_point.y(), 0.0), p_point.y() - r.bottom());
  return std::sqrt(dx * dx + dy * dy);
}

QString formatNumber(double p_value, char p_format, int p_precision) {
  if (p_format != 'h')
    return QString::number(p_value, p_format, p_precision);
  QString text = QString::number(p_value, 'f', qMax(0, p_precision));
  const int point = text.indexOf(QLatin1Char('.'));
  if (point >= 0) {
    bool allZero = true;
    for (int i = point + 1; i < text.size(); ++i)
      allZero = allZero && text[i] == QLatin1Char('0');
    // Cutting at the point leaves zeros of the whole part alone: "10.00" becomes "10".
    if (allZero)
      text.truncate(point);
  }
  // A value that rounds to zero from below is written as zero.
  if (text == QLatin1String("-0"))
    text = QStringLiteral("0");
  return text;
}

QString formatShownNumber(double p_value, char p_format, int p_precision) {
  QString text = formatNumber(p_value, p_format, p_precision);
  const QChar point = QLocale().decimalPoint();
  if (point != QLatin1Char('.'))
    text.replace(QLatin1Char('.'), point);
  return text;
}

bool readShownNumber(const QString& p_text, double* p_value) {
  QString text = p_text.trimmed();
  const QChar localePoint = QLocale().decimalPoint();
  int separators = 0;
  // Every accepted separator becomes a point, the one form the C locale reads as decimal, so "2,5"
  // is read as 2.5.
  for (QChar& c : text) {
    if (c == QLatin1Char(',') || c == QLatin1Char('.') || c == localePoint) {
      c = QLatin1Char('.');
      ++separators;
    }
  }
  // "1.000,5" is a grouped number, which is not read (it would come out as 1 or 1000.5).
  if (separators > 1)
    return false;
  bool ok = false;
  const double value = QLocale::c().toDouble(text, &ok);
  if (!ok || !std::isfinite(value))
    return false;
  *p_value = value;
  return true;
}

QString decimalSeparatorPattern() {
  QString separators = QStringLiteral(",.");
  const QChar localePoint = QLocale().decimalPoint();
  // The locale's separator is added only if it is neither a comma nor a point, and escaping keeps
  // it literal inside the brackets.
  if (!separators.contains(localePoint))
    separators += localePoint;
  return QLatin1Char('[') + QRegularExpression::escape(separators) + QLatin1Char(']');
}

}  // namespace ZuGuiUtils
