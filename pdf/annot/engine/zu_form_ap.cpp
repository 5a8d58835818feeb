/*
 * Builds the parts of a form field's appearance: content-stream text for borders and comb
 * dividers, and the fonts for text that the default font can't encode. ZuReadFormBorder turns a
 * widget dictionary into the width, dash and radii that the border writers take. Those writers
 * return operator text, or an empty string when there is nothing to draw. The font functions
 * change the Font resources and hand back each font with its alias, since page content can select
 * a font only by the name listed there. ZuFontRunProvider then chooses among the collected fonts,
 * character by character.
 */
#include "pdf/annot/engine/zu_form_ap.h"

#include <ctype.h>

#include <algorithm>
#include <sstream>

#include "constants/annotation_common.h"
#include "constants/form_fields.h"
#include "constants/form_flags.h"
#include "core/fpdfapi/font/cpdf_font.h"
#include "core/fpdfapi/parser/cpdf_array.h"
#include "core/fpdfapi/parser/cpdf_dictionary.h"
#include "core/fpdfapi/parser/cpdf_document.h"
#include "core/fpdfapi/parser/cpdf_object.h"
#include "core/fpdfapi/parser/cpdf_reference.h"
#include "core/fpdfapi/parser/fpdf_parser_utility.h"
#include "core/fpdfdoc/cpdf_formfield.h"
#include "core/fxcrt/fx_string_wrappers.h"
#include "pdf/annot/engine/zu_annot_appearance_util.h"
#include "pdf/annot/engine/zu_fallback_font.h"

namespace {

using zu_annot_ap::PaintOperation;

// An empty result means that the colour paints nothing; the border and divider writers test for
// that before they write any operator.
ByteString ColorAP(const CFX_Color& color, PaintOperation op) {
  fxcrt::ostringstream out;
  zu_annot_ap::WriteColor(&out, color, op);
  return ByteString(out);
}

bool HasRadius(float fRadiusX, float fRadiusY) {
  return fRadiusX > 0 || fRadiusY > 0;
}

// GetFieldAttr also looks in the parent fields, so flags set on a parent count for its widgets.
// Without Ff no flag is set.
uint32_t FieldFlags(const CPDF_Dictionary& widget) {
  const CPDF_Object* pFf = CPDF_FormField::GetFieldAttr(&widget, pdfium::form_fields::kFf);
  return pFf ? static_cast<uint32_t>(pFf->GetInteger()) : 0;
}

}  // namespace

// BS wins outright: once it is present the Border array isn't read, not even for its radii, so a
// border from BS keeps radius 0.
ZuFormBorder ZuReadFormBorder(const CPDF_Dictionary& widget) {
  ZuFormBorder border;
  if (const CPDF_Dictionary* pBS = widget.GetDictFor("BS")) {
    // KeyExist tells an explicit W of 0, which means no border, from a missing W, which keeps the
    // default of 1.
    if (pBS->KeyExist("W"))
      border.fWidth = pBS->GetNumberFor("W");
    const CPDF_Array* pDash = pBS->GetArrayFor("D");
    // An empty D leaves the default dash in place. The list is stored whatever the style is;
    // nStyle alone says whether the border is dashed.
    if (pDash && !pDash->IsEmpty()) {
      std::vector<float> dashes;
      dashes.reserve(pDash->size());
      for (size_t i = 0; i < pDash->size(); ++i)
        dashes.push_back(pDash->GetNumberAt(i));
      border.dash = CPVT_Dash(std::move(dashes), 0);
    }
    const ByteString style = pBS->GetStringFor("S");
    // Only the first letter counts, and an absent or unknown style stays solid. The width must
    // have been read by now, because the beveled and inset cases double it: W 1.5 with style B
    // gives 3.
    switch (style.IsEmpty() ? '\0' : style[0]) {
      case 'D':
        border.nStyle = BorderStyle::kDash;
        break;
      case 'B':
        border.nStyle = BorderStyle::kBeveled;
        border.fWidth *= 2;
        border.crLeftTop = CFX_Color(CFX_Color::Type::kGray, 1);
        border.crRightBottom = CFX_Color(CFX_Color::Type::kGray, 0.5);
        break;
      case 'I':
        border.nStyle = BorderStyle::kInset;
        border.fWidth *= 2;
        border.crLeftTop = CFX_Color(CFX_Color::Type::kGray, 0.5);
        border.crRightBottom = CFX_Color(CFX_Color::Type::kGray, 0.75);
        break;
      case 'U':
        border.nStyle = BorderStyle::kUnderline;
        break;
      default:
        break;
    }
    return border;
  }
  if (const CPDF_Array* pBorder = widget.GetArrayFor(pdfium::annotation::kBorder)) {
    // Each element has its own default, so a short array still works: [5 5] gives radii of 5 and
    // width 1, and an empty array gives square corners and width 1.
    border.fRadiusX = pBorder->size() > 0 ? pBorder->GetNumberAt(0) : 0;
    border.fRadiusY = pBorder->size() > 1 ? pBorder->GetNumberAt(1) : 0;
    border.fWidth = pBorder->size() > 2 ? pBorder->GetNumberAt(2) : 1;
  }
  return border;
}

ByteString ZuDashedBorderAP(const CFX_FloatRect& rect,
                            float fWidth,
                            const CFX_Color& color,
                            const CPVT_Dash& dash,
                            float fRadiusX,
                            float fRadiusY) {
  const ByteString sColor = ColorAP(color, PaintOperation::kStroke);
  if (sColor.IsEmpty())
    return ByteString();

  fxcrt::ostringstream out;
  // No q or Q is written, so the colour, width and dash stay in force for whatever the caller
  // appends. With the default dash the pattern comes out as "[3 0 ] 0 d".
  out << sColor << fWidth << " w"
      << " [";
  for (float fDash : dash.fDashes)
    out << fDash << " ";
  out << "] " << dash.fPhase << " d\n";
  if (HasRadius(fRadiusX, fRadiusY)) {
    out << zu_annot_ap::GetRoundedOutlinePath(rect, fWidth, fRadiusX, fRadiusY) << "S\n";
    return ByteString(out);
  }
  // A stroke lies half on each side of its path, so the path moves inwards by half the width to
  // keep the ink inside the rectangle. For a rectangle from 0,0 to 100,20 and width 2 it runs
  // through 1,1, then 1,19, 99,19 and 99,1, and back to 1,1.
  const float fHalf = fWidth / 2;
  out << rect.left + fHalf << " " << rect.bottom + fHalf << " m\n";
  out << rect.left + fHalf << " " << rect.top - fHalf << " l\n";
  out << rect.right - fHalf << " " << rect.top - fHalf << " l\n";
  out << rect.right - fHalf << " " << rect.bottom + fHalf << " l\n";
  out << rect.left + fHalf << " " << rect.bottom + fHalf << " l S\n";
  return ByteString(out);
}

ByteString ZuRoundedSolidBorderAP(const CFX_FloatRect& rect,
                                  float fWidth,
                                  const CFX_Color& color,
                                  float fRadiusX,
                                  float fRadiusY) {
  const ByteString sColor = ColorAP(color, PaintOperation::kStroke);
  if (sColor.IsEmpty())
    return ByteString();

  fxcrt::ostringstream out;
  out << sColor << fWidth << " w "
      << zu_annot_ap::GetRoundedOutlinePath(rect, fWidth, fRadiusX, fRadiusY) << "S\n";
  return ByteString(out);
}

int32_t ZuCombCellCount(const CPDF_Dictionary& widget) {
  const uint32_t dwFlags = FieldFlags(widget);
  if (!(dwFlags & pdfium::form_flags::kTextComb) || (dwFlags & pdfium::form_flags::kTextPassword) ||
      (dwFlags & pdfium::form_flags::kTextFileSelect)) {
    return 0;
  }
  const CPDF_Object* pMaxLen = CPDF_FormField::GetFieldAttr(&widget, "MaxLen");
  const int nMaxLen = pMaxLen ? pMaxLen->GetInteger() : 0;
  // A negative MaxLen is treated like a missing one, so callers never get a count below 0.
  return std::max(nMaxLen, 0);
}

ByteString ZuCombDividersAP(const CFX_FloatRect& rcBody,
                            int32_t nCells,
                            const ZuFormBorder& border,
                            const CFX_Color& crBorder) {
  if (!zu_annot_ap::DrawsCombDividers(nCells, rcBody.right - rcBody.left))
    return ByteString();
  const ByteString sColor = ColorAP(crBorder, PaintOperation::kStroke);
  if (sColor.IsEmpty())
    return ByteString();

  fxcrt::ostringstream out;
  // Both drawing cases open with q, which the Q after the loop closes. The other styles return
  // before anything is written, so the pair stays balanced.
  switch (border.nStyle) {
    case BorderStyle::kSolid:
      out << "q\n"
          << border.fWidth << " w"
          << "\n"
          << sColor << " 0 J 0 j"
          << "\n";
      break;
    case BorderStyle::kDash:
      out << "q\n"
          << border.fWidth << " w"
          << "\n"
          << sColor << "\n"
          << "["
          << "3"
          << " "
          << "3"
          << " "
          << "] "
          << "0"
          << " d"
          << "\n";
      break;
    default:
      return ByteString();
  }
  // Only inner boundaries are drawn: 4 cells over a body from 0 to 100 give lines at 25, 50 and
  // 75. With fewer than two cells the loop doesn't run, so the division never sees 0.
  for (int32_t j = 1; j < nCells; ++j) {
    const float x = (rcBody.right - rcBody.left) / nCells * j + rcBody.left;
    out << x << " " << rcBody.bottom << " m"
        << "\n"
        << x << " " << rcBody.top << " l "
        << "S\n";
  }
  out << "Q\n";
  return ByteString(out);
}

// Colour components run from 0 to 1, hence the division of the 8-bit values by 255.
CFX_Color ZuListSelectionBackgroundColor() {
  return CFX_Color(CFX_Color::Type::kRGB, 49.0f / 255.0f, 68.0f / 255.0f, 112.0f / 255.0f);
}

CFX_Color ZuListSelectionTextColor() {
  return CFX_Color(CFX_Color::Type::kGray, 1);
}

WideString ZuListBoxOptionsText(const CPDF_Dictionary& widget) {
  WideString text;
  const CPDF_Array* pOpts = ToArray(CPDF_FormField::GetFieldAttr(&widget, "Opt"));
  if (!pOpts)
    return text;
  // Entries are joined without a separator, because the result serves only to find out which
  // characters need a font. It can't be split back into options.
  for (size_t i = 0; i < pOpts->size(); ++i) {
    const CPDF_Object* pOpt = pOpts->GetDirectObjectAt(i);
    if (!pOpt)
      continue;
    if (pOpt->IsString()) {
      text += pOpt->GetUnicodeText();
    } else if (const CPDF_Array* pPair = pOpt->AsArray()) {
      // A pair holds the export value at 0 and the display text at 1. Only the second is shown, so
      // only it matters for the font.
      if (const CPDF_Object* pDisplay = pPair->GetDirectObjectAt(1))
        text += pDisplay->GetUnicodeText();
    }
  }
  return text;
}

namespace {

// A name for a font resource that |pFonts| doesn't have yet, made from the first
// letters of the font's name as the engine names its added fonts.
ByteString NewFontAlias(const CPDF_Dictionary& fonts, const ByteString& sBaseFont) {
  ByteString sPrefix;
  // Up to four letters or digits are kept and other characters skipped, so "Arial,Bold" gives
  // "Aria". If that is taken, the names "Aria0", "Aria1" and so on are tried until one is free.
  // The cast is needed because isalnum is undefined for negative char values.
  for (char c : sBaseFont) {
    if (sPrefix.GetLength() == 4)
      break;
    if (isalnum(static_cast<unsigned char>(c)))
      sPrefix += c;
  }
  if (sPrefix.IsEmpty())
    sPrefix = "ZiTi";
  if (!fonts.KeyExist(sPrefix))
    return sPrefix;
  for (int i = 0;; ++i) {
    ByteString sName = sPrefix + ByteString::FormatInteger(i);
    if (!fonts.KeyExist(sName))
      return sName;
  }
}

// The name under which |pFonts| lists |pFallback|: the name it has there already (copied
// from the form's DR, or from an earlier generation), else |sFormAlias| when free, else a
// new one.
ByteString ListFont(CPDF_Document* pDoc,
                    CPDF_Dictionary* pFonts,
                    const RetainPtr<CPDF_Font>& pFallback,
                    const ByteString& sFormAlias) {
  const CPDF_Dictionary* pFontDict = pFallback->GetFontDict();
  ByteString sAlias;
  {
    // The resources may list the font already (copied from the form's DR, or from an
    // earlier generation).
    CPDF_DictionaryLocker locker(pFonts);
    // The match is by identity of the font dictionary, not by name, with references resolved
    // first. The locker guards the dictionary against changes during the iteration, so its scope
    // must end before an entry is added below.
    for (const auto& it : locker) {
      if (it.second && it.second->GetDirect() == pFontDict) {
        sAlias = it.first;
        break;
      }
    }
  }
  if (sAlias.IsEmpty()) {
    sAlias = !sFormAlias.IsEmpty() && !pFonts->KeyExist(sFormAlias)
                 ? sFormAlias
                 : NewFontAlias(*pFonts, pFallback->GetBaseFontName());
    // An object number other than 0 marks an indirect object, which is listed by reference so that
    // the resources share the one font. A direct dictionary has nothing to refer to and is copied
    // in.
    if (pFontDict->GetObjNum())
      pFonts->SetNewFor<CPDF_Reference>(sAlias, pDoc, pFontDict->GetObjNum());
    else
      pFonts->SetFor(sAlias, pFontDict->Clone());
  }
  return sAlias;
}

}  // namespace

bool ZuSetupFallbackFont(CPDF_Document* pDoc,
                         CPDF_Dictionary* pResDict,
                         const CPDF_Font* pDefFont,
                         const WideString& text,
                         RetainPtr<CPDF_Font>* pFont,
                         ByteString* pAlias) {
  if (!pDoc || !pResDict || text.IsEmpty())
    return false;
  // The Font dictionary isn't created here; the caller has to supply resources that already hold a
  // valid one.
  CPDF_Dictionary* pFonts = pResDict->GetDictFor("Font");
  if (!ValidateFontResourceDict(pFonts))
    return false;

  // Line breaks and other control characters are never shown.
  const bool bNeedsFont = std::any_of(text.begin(), text.end(), [pDefFont](wchar_t c) {
    // Without a default font every printable character counts as missing.
    return c >= 0x20 &&
           (!pDefFont || pDefFont->CharCodeFromUnicode(c) == CPDF_Font::kInvalidCharCode);
  });
  if (!bNeedsFont)
    return false;

  ByteString sFormAlias;
  // The search gets the whole text, not just the missing characters. The two outputs are written
  // only after it succeeds, so on false the caller's values are unchanged.
  RetainPtr<CPDF_Font> pFallback = ZuAddFallbackFont(pDoc, text, &sFormAlias);
  if (!pFallback || !pFallback->GetFontDict())
    return false;
  *pAlias = ListFont(pDoc, pFonts, pFallback, sFormAlias);
  *pFont = std::move(pFallback);
  return true;
}

bool ZuSetupFallbackFonts(CPDF_Document* pDoc,
                          CPDF_Dictionary* pResDict,
                          const CPDF_Font* pDefFont,
                          const WideString& text,
                          std::vector<RetainPtr<CPDF_Font>>* pFallbacks,
                          std::vector<ByteString>* pAliases) {
  RetainPtr<CPDF_Font> pFirst;
  ByteString sFirstAlias;
  if (!ZuSetupFallbackFont(pDoc, pResDict, pDefFont, text, &pFirst, &sFirstAlias))
    return false;
  CPDF_Dictionary* pFonts = pResDict->GetDictFor("Font");
  // The two vectors grow in step: the alias at an index belongs to the font at the same index.
  pFallbacks->push_back(pFirst);
  pAliases->push_back(sFirstAlias);
  // The default font is asked for a character code, the fallbacks whether they draw the character;
  // GetWordFontIndex applies the same two tests when it chooses.
  auto encoded = [&](wchar_t c) {
    if (pDefFont && pDefFont->CharCodeFromUnicode(c) != CPDF_Font::kInvalidCharCode)
      return true;
    for (const RetainPtr<CPDF_Font>& font : *pFallbacks) {
      if (ZuFontDraws(font.Get(), c))
        return true;
    }
    return false;
  };
  // The characters still without a font; a round whose font adds none drops the first of
  // them, which no installed font has, so that the others may still find one.
  WideString missing;
  // Each missing character is collected once, so the lengths compared in the loop count distinct
  // characters.
  for (wchar_t c : text) {
    if (c >= 0x20 && !encoded(c) && !missing.Contains(c))
      missing += c;
  }
  // Eight fallbacks after index 0 fill the nine indices that GetWordFontIndex scans, so the two
  // limits must change together. The limit of 16 rounds bounds the searches when many characters
  // have no font.
  constexpr size_t kMaxFonts = 8;
  for (int round = 0; !missing.IsEmpty() && round < 16 && pFallbacks->size() < kMaxFonts; ++round) {
    ByteString sFormAlias;
    RetainPtr<CPDF_Font> pMore = ZuAddFallbackFont(pDoc, missing, &sFormAlias);
    // A failed search or a font already collected adds nothing, so all characters stay missing and
    // the round counts as fruitless.
    bool known = !pMore || !pMore->GetFontDict();
    for (const RetainPtr<CPDF_Font>& font : *pFallbacks)
      known = known || font == pMore;
    WideString still;
    for (wchar_t c : missing) {
      if (known || !ZuFontDraws(pMore.Get(), c))
        still += c;
    }
    // Say x, y and z are missing and the font found draws y and z: one character of three remains,
    // so the font is kept. If the next search finds nothing for x, the lengths are equal, x is
    // dropped and the loop ends.
    if (still.GetLength() == missing.GetLength()) {
      missing = missing.Last(missing.GetLength() - 1);
      continue;
    }
    pAliases->push_back(ListFont(pDoc, pFonts, pMore, sFormAlias));
    pFallbacks->push_back(std::move(pMore));
    missing = still;
  }
  // True even if some characters remain without a font, since at least the first fallback has been
  // listed.
  return true;
}

// The character alone decides; charset and nFontIndex don't influence the choice. The lowest index
// wins, so the font at 0 is preferred wherever it encodes the character. The result is -1 when no
// font fits.
int32_t ZuFontRunProvider::GetWordFontIndex(uint16_t word, FX_Charset charset, int32_t nFontIndex) {
  constexpr int32_t kMaxFonts = 9;
  for (int32_t i = 0; i < kMaxFonts; ++i) {
    RetainPtr<CPDF_Font> font = GetFontMap()->GetPDFFont(i);
    if (!font) {
      // An empty slot 0 is skipped because fallbacks may still follow it, while a gap further on
      // marks the end of the list.
      if (i == 0)
        continue;
      break;
    }
    if (i > 0 ? ZuFontDraws(font.Get(), word)
              : font->CharCodeFromUnicode(word) != CPDF_Font::kInvalidCharCode)
      return i;
  }
  return -1;
}
