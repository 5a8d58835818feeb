#include "pdf/annot/engine/zu_fallback_font.h"

#include <fontconfig/fontconfig.h>

#include <string.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "core/fpdfapi/font/cpdf_font.h"
#include "core/fpdfapi/page/cpdf_docpagedata.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fxge/cfx_face.h"
#include "core/fxge/cfx_font.h"
#include "core/fxge/fx_freetype.h"
#include "fpdfsdk/cpdfsdk_helpers.h"
#include "public/fpdf_edit.h"

namespace {

// The standard text fonts of forms are WinAnsi encoded; characters beyond that need a
// fallback. Their charset picks the font and names its DR entry.
bool NeedsFallback(wchar_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
    return false;
  // The WinAnsi characters of 0x80 to 0x9F.
  static const wchar_t kWinAnsiExtras[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                           0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                           0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
  for (wchar_t extra : kWinAnsiExtras) {
    if (c == extra)
      return false;
  }
  return true;
}

// The charset a font for |text| has to have: that of its first character beyond WinAnsi.
FX_Charset CharsetOf(const WideString& text) {
  for (size_t i = 0; i < text.GetLength(); ++i) {
    if (NeedsFallback(text[i])) {
      const FX_Charset charset = CFX_Font::GetCharSetFromUnicode(static_cast<uint16_t>(text[i]));
      if (charset != FX_Charset::kANSI)
        return charset;
      // Characters the engine has no charset for (Cyrillic, for one) go through the
      // code pages it does know.
      if (text[i] >= 0x0400 && text[i] <= 0x052F)
        return FX_Charset::kMSWin_Cyrillic;
      if (text[i] >= 0x0100 && text[i] <= 0x024F)
        return FX_Charset::kMSWin_EasternEuropean;
      return FX_Charset::kDefault;
    }
  }
  return FX_Charset::kANSI;
}

const char* LanguageOf(FX_Charset charset) {
  switch (charset) {
    case FX_Charset::kMSWin_Greek:
      return "el";
    case FX_Charset::kMSWin_Cyrillic:
      return "ru";
    case FX_Charset::kMSWin_EasternEuropean:
      return "pl";
    case FX_Charset::kMSWin_Turkish:
      return "tr";
    case FX_Charset::kMSWin_Baltic:
      return "lt";
    case FX_Charset::kMSWin_Vietnamese:
      return "vi";
    case FX_Charset::kMSWin_Hebrew:
      return "he";
    case FX_Charset::kMSWin_Arabic:
      return "ar";
    case FX_Charset::kThai:
      return "th";
    case FX_Charset::kShiftJIS:
      return "ja";
    case FX_Charset::kHangul:
      return "ko";
    case FX_Charset::kChineseSimplified:
      return "zh-cn";
    case FX_Charset::kChineseTraditional:
      return "zh-tw";
    default:
      return nullptr;
  }
}

struct FcPatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FcFontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct FcCharSetDeleter {
  void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
struct FcLangSetDeleter {
  void operator()(FcLangSet* l) const { FcLangSetDestroy(l); }
};

// The scalable sans-serif candidates in fontconfig's order for |chars| (when given) and
// |lang| (when given); null when fontconfig gives none.
std::unique_ptr<FcFontSet, FcFontSetDeleter> SortSansFonts(FcCharSet* chars, const char* lang) {
  std::unique_ptr<FcPattern, FcPatternDeleter> pattern(FcPatternCreate());
  if (!pattern)
    return nullptr;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  if (chars)
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars);
  std::unique_ptr<FcLangSet, FcLangSetDeleter> langs;
  if (lang) {
    langs.reset(FcLangSetCreate());
    FcLangSetAdd(langs.get(), reinterpret_cast<const FcChar8*>(lang));
    FcPatternAddLangSet(pattern.get(), FC_LANG, langs.get());
  }
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  return std::unique_ptr<FcFontSet, FcFontSetDeleter>(
      FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
}

// The family of the first sans-serif candidate that has every character of |chars| (when
// given) and supports |lang| (when given); only scalable fonts.
ByteString FindFamily(FcCharSet* chars, const char* lang) {
  std::unique_ptr<FcFontSet, FcFontSetDeleter> fonts = SortSansFonts(chars, lang);
  if (!fonts)
    return ByteString();
  for (int i = 0; i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcBool scalable = FcFalse;
    if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable)
      continue;
    if (chars) {
      FcCharSet* has = nullptr;
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch ||
          !FcCharSetIsSubset(chars, has)) {
        continue;
      }
    }
    if (lang) {
      FcLangSet* has = nullptr;
      if (FcPatternGetLangSet(font, FC_LANG, 0, &has) != FcResultMatch ||
          FcLangSetHasLang(has, reinterpret_cast<const FcChar8*>(lang)) == FcLangDifferentLang) {
        continue;
      }
    }
    // Fonts are described, not embedded, so a reader finds them again by name: the
    // engine finds a face by its family name only when its style is the regular one.
    FcChar8* style = nullptr;
    if (FcPatternGetString(font, FC_STYLE, 0, &style) == FcResultMatch && style &&
        strcmp(reinterpret_cast<const char*>(style), "Regular") != 0) {
      continue;
    }
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family)
      return ByteString(reinterpret_cast<const char*>(family));
  }
  return ByteString();
}

// The file of the first regular TrueType face (not a collection) that has every character
// of |chars|; empty when none has them all.
ByteString FindTrueTypeFile(FcCharSet* chars) {
  if (!chars)
    return ByteString();
  std::unique_ptr<FcFontSet, FcFontSetDeleter> fonts = SortSansFonts(chars, nullptr);
  if (!fonts)
    return ByteString();
  for (int i = 0; i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcCharSet* has = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch ||
        !FcCharSetIsSubset(chars, has)) {
      continue;
    }
    FcChar8* style = nullptr;
    if (FcPatternGetString(font, FC_STYLE, 0, &style) == FcResultMatch && style &&
        strcmp(reinterpret_cast<const char*>(style), "Regular") != 0 &&
        strcmp(reinterpret_cast<const char*>(style), "Book") != 0) {
      continue;
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file)
      continue;
    const ByteString path(reinterpret_cast<const char*>(file));
    ByteString lower = path;
    lower.MakeLower();
    if (lower.GetLength() > 4 && lower.Last(4) == ".ttf")
      return path;
  }
  return ByteString();
}

bool Initialised() {
  static const bool ok = FcInit() == FcTrue;
  return ok;
}

// The characters of |text| that need a fallback font, as a fontconfig set.
std::unique_ptr<FcCharSet, FcCharSetDeleter> FallbackChars(const WideString& text) {
  std::unique_ptr<FcCharSet, FcCharSetDeleter> chars(FcCharSetCreate());
  for (size_t i = 0; chars && i < text.GetLength(); ++i) {
    if (NeedsFallback(text[i]))
      FcCharSetAddChar(chars.get(), static_cast<FcChar32>(text[i]));
  }
  return chars;
}

// Whether every character of |text| that needs a fallback has a code in |font| that
// reads back as that character.
bool Encodes(const RetainPtr<CPDF_Font>& font, const WideString& text) {
  for (size_t i = 0; i < text.GetLength(); ++i) {
    if (!NeedsFallback(text[i]))
      continue;
    const uint32_t code = font->CharCodeFromUnicode(text[i]);
    if (code == CPDF_Font::kInvalidCharCode ||
        font->UnicodeFromCharCode(code) != WideString(text[i]))
      return false;
  }
  return true;
}

// Whether a font made for |charset| can encode every character of |text| that needs a
// fallback: the simple fonts hold the code page's upper half, the CJK fonts their whole
// character collection (which the made font's own check confirms).
bool CharsetHolds(FX_Charset charset, const WideString& text) {
  if (FX_CharSetIsCJK(charset))
    return true;
  const uint16_t* upper = nullptr;
  for (const FX_CharsetUnicodes& table : kFX_CharsetUnicodes) {
    if (table.m_Charset == charset)
      upper = table.m_pUnicodes;
  }
  if (!upper)
    return false;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    if (!NeedsFallback(text[i]))
      continue;
    bool found = false;
    for (int j = 0; j < 128 && !found; ++j)
      found = upper[j] == text[i];
    if (!found)
      return false;
  }
  return true;
}

// Whether the loaded face has a glyph for every character that needs a fallback.
bool FaceHas(CFX_Font* face, const WideString& text) {
  RetainPtr<CFX_Face> ft = face->GetFace();
  if (!ft)
    return false;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    if (NeedsFallback(text[i]) && FT_Get_Char_Index(ft->GetRec(), text[i]) == 0)
      return false;
  }
  return true;
}

}  // namespace

bool ZuFontDraws(CPDF_Font* font, wchar_t c) {
  if (!font)
    return false;
  const uint32_t code = font->CharCodeFromUnicode(c);
  return code != CPDF_Font::kInvalidCharCode && font->GlyphFromCharCode(code, nullptr) > 0;
}

ByteString ZuFallbackFontFamily(const WideString& text) {
  if (!Initialised())
    return ByteString();
  std::unique_ptr<FcCharSet, FcCharSetDeleter> chars = FallbackChars(text);
  if (!chars || FcCharSetCount(chars.get()) == 0)
    return ByteString();
  return FindFamily(chars.get(), nullptr);
}

ByteString ZuFallbackFontFamilyForCharset(FX_Charset charset) {
  if (!Initialised())
    return ByteString();
  const char* lang = LanguageOf(charset);
  return lang ? FindFamily(nullptr, lang) : FindFamily(nullptr, "en");
}

RetainPtr<CPDF_Font> ZuAddFallbackFont(CPDF_Document* doc,
                                       const WideString& text,
                                       ByteString* alias) {
  if (!doc)
    return nullptr;
  const FX_Charset charset = CharsetOf(text);
  if (charset == FX_Charset::kANSI)
    return nullptr;
  CPDF_Dictionary* root = doc->GetRoot();
  CPDF_Dictionary* form = root ? root->GetDictFor("AcroForm") : nullptr;
  CPDF_Dictionary* dr = form ? form->GetDictFor("DR") : nullptr;
  CPDF_Dictionary* fonts = dr ? dr->GetDictFor("Font") : nullptr;
  auto* page_data = CPDF_DocPageData::FromDocument(doc);
  const ByteString family = ZuFallbackFontFamily(text);

  auto name_of = [](FX_Charset c) {
    return ByteString::Format("ZuPDF_Fo_X%02X", static_cast<int>(c));
  };
  auto keep = [&](FX_Charset c, RetainPtr<CPDF_Font> font) {
    if (fonts) {
      fonts->SetNewFor<CPDF_Reference>(name_of(c), doc, font->GetFontDict()->GetObjNum());
      if (alias)
        *alias = name_of(c);
    }
    return font;
  };
  // The DR font of charset |c| when it encodes everything (or, without |whole|, at all);
  // else a new one made as the engine adds its native fonts: a substituted face,
  // described (not embedded) in the charset's encoding.
  auto font_for = [&](FX_Charset c, bool whole) -> RetainPtr<CPDF_Font> {
    if (CPDF_Dictionary* known = fonts ? fonts->GetDictFor(name_of(c)) : nullptr) {
      RetainPtr<CPDF_Font> font = page_data->GetFont(known);
      if (font && (!whole || Encodes(font, text))) {
        if (alias)
          *alias = name_of(c);
        return font;
      }
    }
    if (whole && !CharsetHolds(c, text))
      return nullptr;
    const ByteString face_family =
        c == charset && !family.IsEmpty() ? family : ZuFallbackFontFamilyForCharset(c);
    if (face_family.IsEmpty())
      return nullptr;
    auto face = std::make_unique<CFX_Font>();
    face->LoadSubst(face_family, true, 0, 0, 0, FX_GetCodePageFromCharset(c), false);
    if (whole && !FaceHas(face.get(), text))
      return nullptr;
    RetainPtr<CPDF_Font> font = page_data->AddFont(std::move(face), c);
    if (!font || (whole && !Encodes(font, text)))
      return nullptr;
    return keep(c, font);
  };

  // Characters of no code page (precomposed Vietnamese letters, polytonic Greek,
  // mathematical operators, letters of several code pages at once): an installed face that
  // has every one of them (without |whole|, the first of them and what else it has),
  // embedded whole as a font of two-byte codes with its ToUnicode map, so that every reader
  // draws and reads them.
  wchar_t first = 0;
  for (wchar_t c : text) {
    if (NeedsFallback(c)) {
      first = c;
      break;
    }
  }
  auto serves = [&](const RetainPtr<CPDF_Font>& font, bool whole) {
    return font && (whole ? Encodes(font, text) : ZuFontDraws(font.Get(), first));
  };
  auto unicode_font = [&](bool whole) -> RetainPtr<CPDF_Font> {
    if (!fonts || !first || !Initialised())
      return nullptr;
    int free_slot = -1;
    for (int slot = 0; slot < 8; ++slot) {
      const ByteString name = ByteString::Format("ZuPDF_Fo_XU%d", slot);
      CPDF_Dictionary* known = fonts->GetDictFor(name);
      if (!known) {
        if (free_slot < 0)
          free_slot = slot;
        continue;
      }
      RetainPtr<CPDF_Font> font = page_data->GetFont(known);
      if (serves(font, whole)) {
        if (alias)
          *alias = name;
        return font;
      }
    }
    if (free_slot < 0)
      return nullptr;
    std::unique_ptr<FcCharSet, FcCharSetDeleter> chars =
        whole ? FallbackChars(text)
              : std::unique_ptr<FcCharSet, FcCharSetDeleter>(FcCharSetCreate());
    if (!chars)
      return nullptr;
    if (!whole)
      FcCharSetAddChar(chars.get(), static_cast<FcChar32>(first));
    if (FcCharSetCount(chars.get()) == 0)
      return nullptr;
    const ByteString path = FindTrueTypeFile(chars.get());
    if (path.IsEmpty())
      return nullptr;
    std::ifstream file(path.c_str(), std::ios::binary);
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    if (data.empty())
      return nullptr;
    FPDF_FONT loaded = FPDFText_LoadFont(FPDFDocumentFromCPDFDocument(doc), data.data(),
                                         static_cast<uint32_t>(data.size()), FPDF_FONT_TRUETYPE,
                                         /*cid=*/1, nullptr, 0);
    if (!loaded)
      return nullptr;
    RetainPtr<CPDF_Font> font(CPDFFontFromFPDFFont(loaded));
    FPDFFont_Close(loaded);
    if (!font || !font->GetFontDict() || !serves(font, whole))
      return nullptr;
    const ByteString name = ByteString::Format("ZuPDF_Fo_XU%d", free_slot);
    fonts->SetNewFor<CPDF_Reference>(name, doc, font->GetFontDict()->GetObjNum());
    if (alias)
      *alias = name;
    return font;
  };

  // The charset of the first such character; for text of several scripts that one code
  // page can't hold, the Chinese one, whose character collection also has the Latin, Greek
  // and Cyrillic letters; then a face that has them all; when none holds everything, a face
  // that draws the first of them, or else the first charset's font, draws what it has.
  if (RetainPtr<CPDF_Font> font = font_for(charset, true))
    return font;
  if (charset != FX_Charset::kChineseSimplified) {
    if (RetainPtr<CPDF_Font> font = font_for(FX_Charset::kChineseSimplified, true))
      return font;
  }
  if (RetainPtr<CPDF_Font> font = unicode_font(true))
    return font;
  if (RetainPtr<CPDF_Font> font = unicode_font(false))
    return font;
  return font_for(charset, false);
}
