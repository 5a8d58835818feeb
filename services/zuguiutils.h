#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

class QKeyEvent;
class QLockFile;
class QWidget;

// Small helpers of the application shell and the views that need nothing of the program's
// other parts (fitting rectangles is in zuguigeometry.h).
namespace ZuGuiUtils {

// Name of the per-user instance lock file (inside the runtime folder).
QString instanceLockName();
// The folder the instance lock lies in: the account's runtime folder, else the temporary one.
QString instanceLockFolder();
// The lock that keeps the program to one instance per user, held from the first call until
// the process ends (it dies with the process, so a crashed instance never blocks a new start;
// a lock file left behind by a dead process is taken over). True when another living instance
// holds it. A lock that can't be made for another reason counts as no other instance.
bool isAnotherInstanceRunning();
// The process's own command line as the system passed it: program path first, nothing removed.
QStringList rawCommandLineArguments();

// Installed physical memory in bytes; 1 GiB when it can't be read.
qint64 installedMemoryBytes();
// The same from the text of /proc/meminfo; 0 when it holds no readable total.
qint64 installedMemoryBytesFromMeminfo(const QByteArray& p_meminfo);

// Splits at the last "/" or "\\" and at the last point of the file name. False for an empty path.
bool splitFilePath(const QString& p_path,
                   QString* p_folder,
                   QString* p_baseName,
                   QString* p_suffix);
// A byte count for people: "512 bytes", "1.50 KiB", "4.00 GiB", with the decimal separator of
// the program's locale.
QString byteSizeText(qint64 p_bytes);
// The decimal number a text ends with; -1 when it ends with no digit.
int trailingNumber(const QString& p_text);

// The editing keys of a text field. Undo: the platform's undo key. Redo: the platform's redo
// key, and Ctrl+Y and Ctrl+Shift+Z, which redo in the program whatever the platform's keys are.
bool isUndoKey(const QKeyEvent& p_event);
bool isRedoKey(const QKeyEvent& p_event);
// Undo, redo, cut, copy, paste, select all, delete.
bool isFieldEditingKey(const QKeyEvent& p_event);

// Closes the title-bar window a dialog widget lives in, or the widget itself when it lives in
// none.
void closeHostWindow(QWidget* p_widget);

// True when |p_a| and |p_b| are equal after rounding both to |p_decimals| decimals.
bool fuzzyEqual(double p_a, double p_b, int p_decimals);

// 0 inside the rectangle or on its edge; else the distance to the nearest edge or corner.
double distanceToRect(const QPointF& p_point, const QRectF& p_rect);

// QString::number with that format and precision; format 'h' is fixed notation whose fraction
// is dropped when it is all zeros ("2.00" gives "2", "1.50" stays).
QString formatNumber(double p_value, char p_format, int p_precision);
// formatNumber as the user reads it: the decimal separator of the program's locale (QLocale(),
// which the application sets at start) in place of the point. Texts written into documents,
// settings and files keep formatNumber's point.
QString formatShownNumber(double p_value, char p_format, int p_precision);
// A typed number: trimmed, at most one decimal separator (the locale's, a comma or a point),
// no group separators; a number that is not finite is refused. False, and p_value untouched,
// when the text is no such number.
bool readShownNumber(const QString& p_text, double* p_value);
// The regular-expression character class of the decimal separators readShownNumber takes,
// for the validators of typed numbers.
QString decimalSeparatorPattern();

// The first |p_count| lines of a text (lines end at "\n", "\r\n" or "\r"), joined by "\n".
QString firstLines(const QString& p_text, int p_count);
// The number of lines of a text; 0 for an empty one.
int lineCount(const QString& p_text);

}  // namespace ZuGuiUtils
