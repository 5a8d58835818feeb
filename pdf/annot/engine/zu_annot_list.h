// A page's annotation list as the program edits it: the subtype sets, creation of
// annotations as indirect objects and their removal for good.

#ifndef PDF_ANNOT_ENGINE_ZU_ANNOT_LIST_H_
#define PDF_ANNOT_ENGINE_ZU_ANNOT_LIST_H_

class CPDF_Dictionary;
class CPDF_Document;

// Text, FreeText to Stamp, Caret, Ink, FileAttachment and Sound.
bool ZuIsSupportedAnnotSubtype(int subtype);
// Text to StrikeOut, Stamp, Ink, Popup and Widget.
bool ZuIsCreatableAnnotSubtype(int subtype);

// Makes a new annotation dictionary of |subtype| as an indirect object of |pDoc| and
// appends a reference to it to the page's Annots (made when missing). Null when the
// subtype cannot be created; nothing is written then.
CPDF_Dictionary* ZuCreatePageAnnot(CPDF_Document* pDoc, CPDF_Dictionary* pPageDict, int subtype);

// Removes entry |index| of the page's Annots; a referenced annotation is first removed
// from the document's objects with the deleted mark and not kept. False for an index out
// of range or a page without Annots.
bool ZuRemovePageAnnot(CPDF_Document* pDoc, CPDF_Dictionary* pPageDict, int index);

#endif  // PDF_ANNOT_ENGINE_ZU_ANNOT_LIST_H_
