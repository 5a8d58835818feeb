// Text as the PDF layer passes it: UTF-16LE with a byte length. Private to the model.

#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include "fpdfview.h"

namespace ZuPDFText {

// The text without its trailing NUL characters.
inline QString chopTrailingNulls(QString p_text) {
  int end = p_text.size();
  while (end > 0 && p_text.at(end - 1) == QChar(0))
    --end;
  p_text.truncate(end);
  return p_text;
}

// Decodes UTF-16LE bytes, dropping trailing NULs.
inline QString fromUtf16LE(const QByteArray& p_bytes) {
  const int units = p_bytes.size() / 2;
  QString text(units, Qt::Uninitialized);
  for (int i = 0; i < units; ++i) {
    const auto lo = static_cast<unsigned char>(p_bytes.at(2 * i));
    const auto hi = static_cast<unsigned char>(p_bytes.at(2 * i + 1));
    text[i] = QChar(static_cast<ushort>(lo | (hi << 8)));
  }
  return chopTrailingNulls(text);
}

// UTF-16LE code units of |p_text| without a byte-order mark, NUL-terminated; the byte
// length without the terminator is units().size() * 2 - 2.
class Utf16 {
 public:
  explicit Utf16(const QString& p_text) {
    m_units.reserve(p_text.size() + 1);
    for (QChar c : p_text)
      m_units.append(static_cast<FPDF_WCHAR>(c.unicode()));
    m_units.append(0);
  }
  const FPDF_WCHAR* data() const { return m_units.constData(); }
  unsigned long byteLength() const { return static_cast<unsigned long>((m_units.size() - 1) * 2); }
  FPDF_WIDESTRING wide() const { return m_units.constData(); }

 private:
  QVector<FPDF_WCHAR> m_units;
};

// Reads a text through a copy-out call that returns the bytes it needs.
template <typename Getter>
QString readUtf16(Getter p_getter) {
  const unsigned long needed = p_getter(nullptr, 0);
  if (needed < 2)
    return QString();
  QByteArray bytes(static_cast<int>(needed), '\0');
  if (p_getter(reinterpret_cast<FPDF_WCHAR*>(bytes.data()), needed) != needed)
    return QString();
  return fromUtf16LE(bytes);
}

}  // namespace ZuPDFText
