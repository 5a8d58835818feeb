// The program's normal appearances of squares, circles, text markup and ink, written from
// the annotation's values, as a new stream or in place of the generated one.

#ifndef PDF_ANNOT_ENGINE_ZU_ANNOT_APPEARANCE_H_
#define PDF_ANNOT_ENGINE_ZU_ANNOT_APPEARANCE_H_

#include "core/fpdfdoc/cpdf_annot.h"

class CPDF_Dictionary;
class CPDF_Document;

// Draws the appearance of |subtype| when it is one of ours and returns true, with
// |*pWritten| telling whether an appearance was written. Returns false for subtypes left to
// the engine's own generator. With |bRegenerate| the existing normal appearance stream is
// rewritten under its object number; without one nothing is written.
bool ZuWriteAnnotAppearance(CPDF_Document* pDoc,
                            CPDF_Dictionary* pAnnotDict,
                            CPDF_Annot::Subtype subtype,
                            bool bRegenerate,
                            bool* pWritten);

#endif  // PDF_ANNOT_ENGINE_ZU_ANNOT_APPEARANCE_H_
