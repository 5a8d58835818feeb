// The engine's appearances of text fields, combo boxes and list boxes without one: their
// border parameters (BS, or the Border array with its corner radii), dashed and rounded
// borders, the dividers of comb fields, the colours of selected list items and the font
// for field text that the DA font can't show.

#ifndef PDF_ANNOT_ENGINE_ZU_FORM_AP_H_
#define PDF_ANNOT_ENGINE_ZU_FORM_AP_H_

#include <stdint.h>

#include <utility>
#include <vector>

#include "core/fpdfdoc/cpvt_variabletext.h"
#include "core/fpdfdoc/ipvt_fontmap.h"
#include "core/fxcrt/bytestring.h"
#include "core/fxcrt/fx_coordinates.h"
#include "core/fxcrt/retain_ptr.h"
#include "core/fxcrt/widestring.h"
#include "core/fxge/cfx_color.h"
#include "core/fxge/cfx_renderdevice.h"

class CPDF_Dictionary;
class CPDF_Document;
class CPDF_Font;

// A dash pattern of the generated field appearances: the dash lengths and the phase.
struct CPVT_Dash {
  CPVT_Dash(std::vector<float> dashes, float phase) : fDashes(std::move(dashes)), fPhase(phase) {}

  std::vector<float> fDashes;
  float fPhase;
};

// The border of one generated field appearance. The border colour is MK/BC.
struct ZuFormBorder {
  BorderStyle nStyle = BorderStyle::kSolid;
  float fWidth = 1.0f;
  CFX_Color crLeftTop;
  CFX_Color crRightBottom;
  CPVT_Dash dash{{3.0f, 0.0f}, 0.0f};
  float fRadiusX = 0.0f;
  float fRadiusY = 0.0f;
};

// BS when the widget has it (W, the whole D list, S by its first letter; beveled and
// inset double the width); else the Border array (horizontal radius, vertical radius,
// width); else a solid border of width 1.
ZuFormBorder ZuReadFormBorder(const CPDF_Dictionary& widget);

// A dashed border (style kDash) of |fWidth| around |rect|: "RG", "w", the whole dash list
// and the phase, then the rounded path when a radius is given, else the engine's
// five-point path. Nothing for a transparent colour.
ByteString ZuDashedBorderAP(const CFX_FloatRect& rect,
                            float fWidth,
                            const CFX_Color& color,
                            const CPVT_Dash& dash,
                            float fRadiusX,
                            float fRadiusY);

// A solid border stroked along the rounded rectangle |rect| shrunk by half the width;
// used when a radius is greater than 0. Nothing for a transparent colour.
ByteString ZuRoundedSolidBorderAP(const CFX_FloatRect& rect,
                                  float fWidth,
                                  const CFX_Color& color,
                                  float fRadiusX,
                                  float fRadiusY);

// The number of character cells of a comb text field (Comb set, Password and
// FileSelect not, MaxLen above 0); 0 for every other field.
int32_t ZuCombCellCount(const CPDF_Dictionary& widget);

// The lines between the |nCells| cells of a comb field inside |rcBody|, for solid and
// dashed borders with a border colour; empty otherwise.
ByteString ZuCombDividersAP(const CFX_FloatRect& rcBody,
                            int32_t nCells,
                            const ZuFormBorder& border,
                            const CFX_Color& crBorder);

// Background and text colour of a selected list-box item.
CFX_Color ZuListSelectionBackgroundColor();
CFX_Color ZuListSelectionTextColor();

// The texts of a list box's options (Opt entries or the display texts of their pairs),
// one after another: what its font map may have to show.
WideString ZuListBoxOptionsText(const CPDF_Dictionary& widget);

// The system-font slot of a field's font map: when |text| has characters that
// |pDefFont| can't encode, the fallback font of the document for them
// (ZuAddFallbackFont), listed in the Font dictionary of |pResDict| under the name the
// form's DR gives it, or under a new name when that one is taken. False when no font
// is needed or none is found; the caller then takes the engine's native font.
bool ZuSetupFallbackFont(CPDF_Document* pDoc,
                         CPDF_Dictionary* pResDict,
                         const CPDF_Font* pDefFont,
                         const WideString& text,
                         RetainPtr<CPDF_Font>* pFont,
                         ByteString* pAlias);

// The fallback fonts of a field's font map for text of several scripts: the font of
// ZuSetupFallbackFont for the characters |pDefFont| can't encode, then, for those that
// neither encodes, more fonts in the order they are found, each listed in the Font
// dictionary of |pResDict| the same way, so that every character of |text| that an
// installed font has is drawn. False when no font is needed or none is found.
bool ZuSetupFallbackFonts(CPDF_Document* pDoc,
                          CPDF_Dictionary* pResDict,
                          const CPDF_Font* pDefFont,
                          const WideString& text,
                          std::vector<RetainPtr<CPDF_Font>>* pFonts,
                          std::vector<ByteString>* pAliases);

// The variable text's font choice per character for a font map of more than two fonts:
// the first of the map's fonts that encodes the character (the engine's own provider
// looks at the first two only).
class ZuFontRunProvider final : public CPVT_VariableText::Provider {
 public:
  explicit ZuFontRunProvider(IPVT_FontMap* pFontMap) : Provider(pFontMap) {}
  int32_t GetWordFontIndex(uint16_t word, FX_Charset charset, int32_t nFontIndex) override;
};

#endif  // PDF_ANNOT_ENGINE_ZU_FORM_AP_H_
