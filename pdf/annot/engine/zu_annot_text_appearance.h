// Normal appearance of text notes: the icon that Name asks for, 20 by 20 at the note's
// lower-left corner.

#ifndef PDF_ANNOT_ENGINE_ZU_ANNOT_TEXT_APPEARANCE_H_
#define PDF_ANNOT_ENGINE_ZU_ANNOT_TEXT_APPEARANCE_H_

class CPDF_Dictionary;
class CPDF_Document;

// Sets Rect to the 20 by 20 square at its lower-left corner, then draws the icon. Returns
// true, or with |bRegenerate| whether the normal appearance stream could be rewritten.
bool ZuWriteTextAP(CPDF_Document* pDoc, CPDF_Dictionary* pAnnotDict, bool bRegenerate);

#endif  // PDF_ANNOT_ENGINE_ZU_ANNOT_TEXT_APPEARANCE_H_
