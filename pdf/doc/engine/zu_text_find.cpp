// The text that the text page's search reads.

#include "pdf/doc/engine/zu_text_find.h"

WideString ZuSearchedText(const CPDF_TextPage& page) {
  const int count = page.CountChars();
  WideString text;
  if (count <= 0)
    return text;
  {
    // The span's scope ends before ReleaseBuffer() sets the length to |count|.
    pdfium::span<wchar_t> units = text.GetBuffer(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const CPDF_TextPage::CharInfo& info = page.GetCharInfo(i);
      wchar_t unit = static_cast<wchar_t>(info.m_Unicode);
      // The type outranks the stored Unicode value. Each case yields exactly one unit, since a
      // skipped character would shift every later index.
      switch (info.m_CharType) {
        case CPDF_TextPage::CharType::kGenerated:
          unit = L' ';
          break;
        case CPDF_TextPage::CharType::kHyphen:
          unit = L'-';
          break;
        default:
          if (unit == 0)
            unit = 0xfffe;
          break;
      }
      units[i] = unit;
    }
  }
  text.ReleaseBuffer(static_cast<size_t>(count));
  return text;
}

// An empty list also gives true; a single non-empty word among empty ones gives false.
bool ZuSearchFindsNothing(const std::vector<WideString>& words) {
  for (const WideString& word : words) {
    if (!word.IsEmpty())
      return false;
  }
  return true;
}
