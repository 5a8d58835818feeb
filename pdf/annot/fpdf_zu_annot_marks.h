// ID marks: the program's stable integer ids of annotations, widgets and outline items,
// kept in the object's XXZUPDF_Marks dictionary with one direct sub-dictionary per kind of
// marking. Every call is made under the document model's engine lock.
//
// The functions take the dictionary that carries the marks: an annotation, or an outline
// item (an FPDF_BOOKMARK is its dictionary). Results: 1 for success, 0 for failure, null
// for no dictionary.

#ifndef PDF_ANNOT_FPDF_ZU_ANNOT_MARKS_H_
#define PDF_ANNOT_FPDF_ZU_ANNOT_MARKS_H_

#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/doc/fpdf_zu_privdata.h"

#ifdef __cplusplus
extern "C" {
#endif

// The dictionary under the |length| bytes of |key| inside XXZUPDF_Marks (references are
// followed); null when XXZUPDF_Marks or the entry is missing or no dictionary. Creates
// nothing.
FPDF_EXPORT FPDF_DICTIONARY FPDF_CALLCONV FPDFAnnotDict_GetIdMark(FPDF_ZU_ANNOTATION dict,
                                                                  const char* key,
                                                                  unsigned long length);

// As FPDFAnnotDict_GetIdMark() for a zero-terminated key.
FPDF_EXPORT FPDF_DICTIONARY FPDF_CALLCONV FPDFAnnotDict_GetIdMarkByName(FPDF_ZU_ANNOTATION dict,
                                                                        FPDF_BYTESTRING key);

// The dictionary under |key| inside XXZUPDF_Marks; XXZUPDF_Marks is made (or replaced when
// it is no dictionary) and a missing entry is made as an empty direct dictionary. Null for
// null arguments, an empty key, or an existing entry that is no dictionary (it stays).
FPDF_EXPORT FPDF_DICTIONARY FPDF_CALLCONV FPDFAnnotDict_GetOrCreateIdMarks(FPDF_ZU_ANNOTATION dict,
                                                                           const char* key,
                                                                           unsigned long length);

// As FPDFAnnotDict_GetOrCreateIdMarks() for a zero-terminated key.
FPDF_EXPORT FPDF_DICTIONARY FPDF_CALLCONV
FPDFAnnotDict_GetOrCreateIdMarkByName(FPDF_ZU_ANNOTATION dict, FPDF_BYTESTRING key);

// Writes the integer value of the number stored under |key| (no reference followed; a real
// truncated toward zero) to |*value|. 1; 0 for null arguments and a missing or other value.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDict_GetIntegerValue(FPDF_DICTIONARY dict,
                                                             FPDF_BYTESTRING key,
                                                             int* value);

// Writes |value| as an integer under |key|, replacing any value. 1; 0 for null arguments.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDict_SetIntegerValue(FPDF_DICTIONARY dict,
                                                             FPDF_BYTESTRING key,
                                                             int value);

#ifdef __cplusplus
}
#endif

#endif  // PDF_ANNOT_FPDF_ZU_ANNOT_MARKS_H_
