#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <initializer_list>

class QColor;
class QDataStream;

// What the stamp, sign and watermark template files have in common: a QDataStream (version
// 19) over the whole file, written through a temporary file and a rename, read with bounds so
// that a damaged or truncated file is never read past its end, and set aside when damaged.

// The data stream version of the template files.
constexpr int kZuTemplateFileStreamVersion = 19;

// Writes the file through a temporary file that replaces it only when everything was
// written; false (the old file left as it was) when it could not.
bool zuWriteTemplateFile(const QString& p_path, const std::function<void(QDataStream&)>& p_write);

// Reads an int32 length and that many bytes into |p_out| (empty for a length of 0 or less);
// false, with nothing read beyond the length, when the length is more than the stream's
// device has left or the stream failed.
bool zuReadTemplateBytes(QDataStream& p_stream, QByteArray* p_out);
// The same with the length bounded by |p_limit| (a record's own bound) instead; a |p_limit|
// below 0 is what the device has left after the length.
bool zuReadTemplateBytes(QDataStream& p_stream, QByteArray* p_out, qint64 p_limit);
// Reads a colour as QDataStream writes it (spec, alpha, three components, padding); false,
// with |p_out| untouched, when the stream failed or the spec is none Qt knows (the stream's
// own reader would take any number as a spec).
bool zuReadTemplateColor(QDataStream& p_stream, QColor* p_out);
// Writes an int32 length and the bytes.
void zuWriteTemplateBytes(QDataStream& p_stream, const QByteArray& p_bytes);
// Bytes left to read in the stream's device (0 without a device).
qint64 zuTemplateBytesLeft(QDataStream& p_stream);

// The numbers of a template are sizes, positions, widths and angles on a page: a page is at
// most 14,400 units (200 inches) on a side, and nothing of a template lies further out.
constexpr double kZuTemplateMaxNumber = 14400.0;
// Whether every number is finite and within -kZuTemplateMaxNumber to kZuTemplateMaxNumber; a
// template with any other number is damaged.
bool zuTemplateNumbersInRange(std::initializer_list<double> p_numbers);

// Renames a damaged template file aside ("<name>.damaged", numbered when taken) and returns
// the new path; empty when the rename failed.
QString zuSetDamagedTemplateFileAside(const QString& p_path);
