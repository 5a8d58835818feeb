/*
 * Both public encoders share one routine and differ only in whether a per-thread switch may make
 * it escape '#' a second time.
 */
#include "pdf/doc/engine/zu_names.h"

#include "core/fpdfapi/parser/fpdf_parser_utility.h"

namespace {

thread_local bool t_namesForPacker = false;

bool Plain(uint8_t ch) {
  return ch >= 0x21 && ch <= 0x7E && ch != '#' && !PDFCharIsDelimiter(ch);
}

ByteString Encode(ByteStringView name, bool hash_twice) {
  static const char kHex[] = "0123456789ABCDEF";
  bool plain = true;
  for (size_t i = 0; i < name.GetLength() && plain; ++i)
    plain = Plain(name[i]);
  if (plain)
    return ByteString(name);
  ByteString result;
  for (size_t i = 0; i < name.GetLength(); ++i) {
    const uint8_t ch = name[i];
    if (Plain(ch)) {
      result += static_cast<char>(ch);
      continue;
    }
    result += '#';
    result += kHex[ch >> 4];
    result += kHex[ch & 15];
    // For "A#B" this gives "A#2323B" instead of "A#23B"; undoing one escape turns the former into
    // the latter.
    if (ch == '#' && hash_twice)
      result += "23";
  }
  return result;
}

}  // namespace

ByteString ZuNameEncode(ByteStringView name) {
  return Encode(name, false);
}

ByteString ZuObjectNameEncode(ByteStringView name) {
  return Encode(name, t_namesForPacker);
}

// The setting lasts until the next call on this thread, so a caller that turns it on must turn it
// off.
void ZuSetNamesForPacker(bool twice) {
  t_namesForPacker = twice;
}
