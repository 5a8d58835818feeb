// The engine's writer of variable-text content (the text operators of an edit control's
// appearance), reached from our appearance code.

#ifndef PDF_ANNOT_ENGINE_ZU_EDIT_APPEARANCE_H_
#define PDF_ANNOT_ENGINE_ZU_EDIT_APPEARANCE_H_

#include <stdint.h>

#include "core/fpdfdoc/cpvt_variabletext.h"
#include "core/fxcrt/bytestring.h"
#include "core/fxcrt/fx_coordinates.h"

class IPVT_FontMap;

// The "Td", "Tf" and "Tj" operators of the laid-out words of |pIterator|, moved by
// |ptOffset|: one move per line when |bContinuous|, else one per character; |SubWord|
// (when not 0) is drawn in place of every character.
ByteString ZuGenerateEditAP(IPVT_FontMap* pFontMap,
                            CPVT_VariableText::Iterator* pIterator,
                            const CFX_PointF& ptOffset,
                            bool bContinuous,
                            uint16_t SubWord);

#endif  // PDF_ANNOT_ENGINE_ZU_EDIT_APPEARANCE_H_
