/*
 * Packs a command line into a fixed block of bytes and unpacks it again. write and read share the
 * record layout, so a change to one needs the same change in the other. read doesn't look at the
 * state byte; that check is left to its caller.
 */
#include "services/zuhandoverblock.h"

#include <QByteArray>

#include <cstring>

namespace ZuHandOverBlock {

int write(char* p_block, int p_size, const QStringList& p_arguments) {
  if (!p_block || p_size < 1)
    return 0;
  // Zeroing the rest gives the list its end: the length after the last record reads as 0.
  std::memset(p_block + 1, 0, size_t(p_size - 1));
  p_block[0] = 1;
  qint64 used = 1;
  int written = 0;
  for (const QString& argument : p_arguments) {
    const QByteArray bytes = argument.toUtf8();
    if (bytes.isEmpty())
      continue;
    if (used + 4 + bytes.size() > p_size)
      break;
    const quint32 n = quint32(bytes.size());
    for (int i = 0; i < 4; ++i)
      p_block[used + i] = char((n >> (8 * i)) & 0xff);
    std::memcpy(p_block + used + 4, bytes.constData(), size_t(bytes.size()));
    used += 4 + bytes.size();
    ++written;
  }
  return written;
}

QStringList read(const char* p_block, int p_size) {
  QStringList arguments;
  if (!p_block)
    return arguments;
  qint64 offset = 1;
  while (offset + 4 <= p_size) {
    quint32 raw = 0;
    for (int i = 0; i < 4; ++i)
      raw |= quint32(quint8(p_block[offset + i])) << (8 * i);
    // A length with its top bit set turns negative here and ends the list as a zero does.
    const qint32 n = qint32(raw);
    if (n < 1 || offset + 4 + qint64(n) > p_size)
      break;
    arguments << QString::fromUtf8(p_block + offset + 4, n);
    offset += 4 + qint64(n);
  }
  return arguments;
}

}  // namespace ZuHandOverBlock
