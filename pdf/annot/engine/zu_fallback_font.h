// Fonts for field text that the field's own font can't show (Greek, Cyrillic, CJK and
// the like): an installed font that fontconfig says has the characters, added to the
// document the way the engine adds native fonts.

#ifndef PDF_ANNOT_ENGINE_ZU_FALLBACK_FONT_H_
#define PDF_ANNOT_ENGINE_ZU_FALLBACK_FONT_H_

#include "core/fxcrt/bytestring.h"
#include "core/fxcrt/fx_codepage.h"
#include "core/fxcrt/retain_ptr.h"
#include "core/fxcrt/widestring.h"

class CPDF_Document;
class CPDF_Font;

// The family of an installed font that has every character of |text|; empty when none
// has them all.
ByteString ZuFallbackFontFamily(const WideString& text);

// The family of an installed font for |charset| (a font with the charset's typical
// characters); empty when none is found.
ByteString ZuFallbackFontFamilyForCharset(FX_Charset charset);

// A font of the document that encodes the characters of |text| beyond WinAnsi: made as
// the engine makes its native fonts, for the charset of the first such character, from
// an installed family that has them. It is kept in the AcroForm's DR Font (when there is
// one) under "ZuPDF_Fo_X" and the charset's two hex digits, which |alias| receives, and
// found there again. Null when |text| needs no fallback or no installed font has it.
RetainPtr<CPDF_Font> ZuAddFallbackFont(CPDF_Document* doc,
                                       const WideString& text,
                                       ByteString* alias = nullptr);

// Whether |font| draws |c|: it has a code for it and the code a glyph of its face. A font of
// a character collection may give a code to a letter its installed face has no glyph for.
bool ZuFontDraws(CPDF_Font* font, wchar_t c);

#endif  // PDF_ANNOT_ENGINE_ZU_FALLBACK_FONT_H_
