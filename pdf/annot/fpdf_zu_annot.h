// Annotations: creation, enumeration, removal with or without a way back, and the
// properties of annotation dictionaries. Every call is made under the document model's
// engine lock.
//
// FPDF_ZU_ANNOTATION is an annotation dictionary owned by the document; callers never
// release it. Text crosses the interface as UTF-16LE with a length in bytes (an odd length
// is refused); copy-out calls return the bytes needed including the two-byte terminator and
// copy only when the buffer holds that many. Results: 1 for success, 0 for failure, null
// for no handle, -1 for no index.

#ifndef PDF_ANNOT_FPDF_ZU_ANNOT_H_
#define PDF_ANNOT_FPDF_ZU_ANNOT_H_

#include "fpdf_annot.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_objstore.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct fpdf_zu_annotation_t__* FPDF_ZU_ANNOTATION;

// Subtype tests -------------------------------------------------------------------------

// 1 for 9 to 12 (Highlight, Underline, Squiggly, StrikeOut), else 0.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_IsTextMarkupSubtype(int subtype);

// The subtype code 1 to 27 of the dictionary's Subtype; 0 for an unknown or missing
// Subtype and for a null dictionary.
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetSubtype(FPDF_ZU_ANNOTATION annot);

// Creation and lookup -------------------------------------------------------------------

// A new annotation of |subtype| as an indirect object, referenced at the end of the page's
// Annots. Null when the page is missing or the subtype cannot be created (14, 17 to 19, 21
// and up).
FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV FPDFDoc_CreatePageAnnot(FPDF_DOCUMENT document,
                                                                     int page_index,
                                                                     int subtype);

// The context's annotation dictionary; null for null.
FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV FPDFAnnot_GetAnnotDict(FPDF_ANNOTATION annot);

// Entries of the page's Annots; 0 without Annots or page.
FPDF_EXPORT int FPDF_CALLCONV FPDFDoc_GetPageAnnotCount(FPDF_DOCUMENT document, int page_index);

// The dictionary of entry |index|; null out of range or when the entry is no dictionary.
FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV FPDFDoc_GetPageAnnot(FPDF_DOCUMENT document,
                                                                  int page_index,
                                                                  int index);

// Index of the first Annots entry that is or refers to |annot|; -1 when absent.
FPDF_EXPORT int FPDF_CALLCONV FPDFDoc_GetPageAnnotIndex(FPDF_DOCUMENT document,
                                                        int page_index,
                                                        FPDF_ZU_ANNOTATION annot);

// A hold on the annotation's dictionary (see FPDF_ZU_HOLD), released with
// FPDF_ZuReleaseHold(); null for null.
FPDF_EXPORT FPDF_ZU_HOLD FPDF_CALLCONV FPDFAnnotDict_Hold(FPDF_ZU_ANNOTATION annot);

// Removal --------------------------------------------------------------------------------

// Removes Annots entry |index| for good: a referenced annotation's number is marked
// deleted. 1 on success; 0 for a missing page or Annots or an index out of range.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDoc_RemovePageAnnot(FPDF_DOCUMENT document,
                                                            int page_index,
                                                            int index);

// As FPDFDoc_RemovePageAnnot() for the entry of |annot|; 0 when it is not on the page.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDoc_RemovePageAnnotByDict(FPDF_DOCUMENT document,
                                                                  int page_index,
                                                                  FPDF_ZU_ANNOTATION annot);

// As FPDFPage_RemoveAnnot() for the entry of |annot|; 0 when it is not on the page.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFPage_RemoveAnnotByHandle(FPDF_PAGE page,
                                                                 FPDF_ANNOTATION annot);

// Removes Annots entry |index| with a way back: the annotation (made indirect first when it
// was direct) is kept by the object store and |*removed| receives its record. 1 on
// success; 0 for bad indices, a missing page or Annots, or a null |removed|.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDoc_RemovePageAnnotRestorable(FPDF_DOCUMENT document,
                                                                      int page_index,
                                                                      int index,
                                                                      FPDF_REMOVEDOBJECT* removed);

// Brings the record's annotation back under its number and inserts a reference at
// |position| of Annots (negative or beyond the end: appended); frees the record and sets
// |*record| to null. The restored dictionary, or null (record left as it was) when the
// page or its Annots is missing, the record is null or the object cannot be restored.
FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV FPDFDoc_RestorePageAnnot(FPDF_DOCUMENT document,
                                                                      int page_index,
                                                                      int position,
                                                                      FPDF_REMOVEDOBJECT* record);

// Ends a removal for good: purges the kept object, frees the record, sets |*record| to
// null. 1 on success; 0 for a null pointer or record.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_ReleaseRemovedObject(FPDF_REMOVEDOBJECT* record);

// Frees the record without touching the store and sets |*record| to null. 1 on success; 0
// for a null pointer or record.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_FreeRemovedObjectRecord(FPDF_REMOVEDOBJECT* record);

// The memory an undo command counts for a record: 12, or 0 for null.
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnot_GetRemovedObjectSize(FPDF_REMOVEDOBJECT record);

// Keys of any kind ------------------------------------------------------------------------

// 1 when |key| exists.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_HasKey(FPDF_ZU_ANNOTATION annot,
                                                         FPDF_BYTESTRING key);

// FPDF_OBJECT_* type of the value as stored (a reference is not followed); 0 when missing.
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetValueType(FPDF_ZU_ANNOTATION annot,
                                                         FPDF_BYTESTRING key);

// Text of the value of |key| (empty for numbers, other kinds and a missing key); 0 for a
// null dictionary or key.
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetStringValue(FPDF_ZU_ANNOTATION annot,
                                                                     FPDF_BYTESTRING key,
                                                                     FPDF_WCHAR* buffer,
                                                                     unsigned long buflen);

// 1 when the text of |key| equals the zero-terminated |value| (a missing key is empty).
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_StringValueEquals(FPDF_ZU_ANNOTATION annot,
                                                                    FPDF_BYTESTRING key,
                                                                    FPDF_WIDESTRING value);

// 0 or 1 into |*value| when the stored value is a boolean, and 1; else 0.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetBooleanValue(FPDF_ZU_ANNOTATION annot,
                                                                  FPDF_BYTESTRING key,
                                                                  int* value);

// Writes a boolean (non-zero is true). 1; 0 for a null dictionary or key.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetBooleanValue(FPDF_ZU_ANNOTATION annot,
                                                                  FPDF_BYTESTRING key,
                                                                  int value);

// The dictionary under |key| when its Type is Annot, else null.
FPDF_EXPORT FPDF_ZU_ANNOTATION FPDF_CALLCONV FPDFAnnotDict_GetLinkedAnnot(FPDF_ZU_ANNOTATION annot,
                                                                          FPDF_BYTESTRING key);

// 1 when FPDFAnnotDict_GetLinkedAnnot() finds a dictionary.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_HasLinkedAnnot(FPDF_ZU_ANNOTATION annot,
                                                                 FPDF_BYTESTRING key);

// The dictionary as a link when it is a Link annotation, else null.
FPDF_EXPORT FPDF_LINK FPDF_CALLCONV FPDFAnnotDict_GetLink(FPDF_ZU_ANNOTATION annot);

// The flags F (0 when missing or for null).
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetFlags(FPDF_ZU_ANNOTATION annot);

// Writes F. 1; 0 for null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetFlags(FPDF_ZU_ANNOTATION annot, int flags);

// Texts -------------------------------------------------------------------------------
// Getters return the needed byte length (2 for empty text), 0 for null or a subtype outside
// the key's set. Setters return 1, or 0 for null, an odd byte length or a subtype outside
// the set. Author, subject and rich text belong to markup and pop-up annotations, the
// creation date to markup annotations; the others to every subtype.

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetContents(FPDF_ZU_ANNOTATION annot,
                                                                  FPDF_WCHAR* buffer,
                                                                  unsigned long buflen);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetContents(FPDF_ZU_ANNOTATION annot,
                                                              const FPDF_WCHAR* text,
                                                              unsigned long length);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_SetUniqueName(FPDF_ANNOTATION annot,
                                                            const FPDF_WCHAR* text,
                                                            unsigned long length);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetUniqueName(FPDF_ZU_ANNOTATION annot,
                                                                const FPDF_WCHAR* text,
                                                                unsigned long length);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetModifiedDate(FPDF_ZU_ANNOTATION annot,
                                                                      FPDF_WCHAR* buffer,
                                                                      unsigned long buflen);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_SetModifiedDate(FPDF_ANNOTATION annot,
                                                              const FPDF_WCHAR* text,
                                                              unsigned long length);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetModifiedDate(FPDF_ZU_ANNOTATION annot,
                                                                  const FPDF_WCHAR* text,
                                                                  unsigned long length);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetAuthor(FPDF_ZU_ANNOTATION annot,
                                                                FPDF_WCHAR* buffer,
                                                                unsigned long buflen);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_SetAuthor(FPDF_ANNOTATION annot,
                                                        const FPDF_WCHAR* text,
                                                        unsigned long length);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetAuthor(FPDF_ZU_ANNOTATION annot,
                                                            const FPDF_WCHAR* text,
                                                            unsigned long length);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetSubject(FPDF_ZU_ANNOTATION annot,
                                                                 FPDF_WCHAR* buffer,
                                                                 unsigned long buflen);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_SetSubject(FPDF_ANNOTATION annot,
                                                         const FPDF_WCHAR* text,
                                                         unsigned long length);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetSubject(FPDF_ZU_ANNOTATION annot,
                                                             const FPDF_WCHAR* text,
                                                             unsigned long length);
// 1 when RC exists (markup and pop-up annotations only).
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_HasRichText(FPDF_ZU_ANNOTATION annot);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetRichText(FPDF_ZU_ANNOTATION annot,
                                                                  FPDF_WCHAR* buffer,
                                                                  unsigned long buflen);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetRichText(FPDF_ZU_ANNOTATION annot,
                                                              const FPDF_WCHAR* text,
                                                              unsigned long length);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetCreationDate(FPDF_ZU_ANNOTATION annot,
                                                                      FPDF_WCHAR* buffer,
                                                                      unsigned long buflen);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_SetCreationDate(FPDF_ANNOTATION annot,
                                                              const FPDF_WCHAR* text,
                                                              unsigned long length);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetCreationDate(FPDF_ZU_ANNOTATION annot,
                                                                  const FPDF_WCHAR* text,
                                                                  unsigned long length);

// Text-note icon (Text annotations only) -------------------------------------------------

// Copies the Name bytes and a zero byte when |buffer| holds them; returns that length (1
// without Name); 0 for null or another subtype.
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetIcon(FPDF_ZU_ANNOTATION annot,
                                                              char* buffer,
                                                              unsigned long buflen);
// Writes Name. 1; 0 for null arguments or another subtype.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetIcon(FPDF_ZU_ANNOTATION annot,
                                                          FPDF_BYTESTRING icon);

// Rectangle -------------------------------------------------------------------------------

// Writes Rect as given and widens a contained appearance BBox (not for links and text
// markup). 1; 0 for null arguments.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetRect(FPDF_ZU_ANNOTATION annot,
                                                          const FS_RECTF* rect);
// Sets Rect to 0 0 0 0. 1; 0 for null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_ResetRect(FPDF_ZU_ANNOTATION annot);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_ResetRect(FPDF_ANNOTATION annot);
// The normalized Rect (0 0 0 0 when missing). 1; 0 for null arguments.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetRect(FPDF_ZU_ANNOTATION annot, FS_RECTF* rect);

// Colours and opacity -------------------------------------------------------------------

// Writes CA = A/255 and C (IC for FPDFANNOT_COLORTYPE_InteriorColor) = R, G, B / 255.
// 1; 0 for null, a component above 255, or an annotation with a normal appearance stream.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetColor(FPDF_ZU_ANNOTATION annot,
                                                           int type,
                                                           unsigned int R,
                                                           unsigned int G,
                                                           unsigned int B,
                                                           unsigned int A);
// As FPDFAnnotDict_SetColor() also when there is an appearance stream.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetColorIgnoringAP(FPDF_ZU_ANNOTATION annot,
                                                                     int type,
                                                                     unsigned int R,
                                                                     unsigned int G,
                                                                     unsigned int B,
                                                                     unsigned int A);
// Removes IC. 1; 0 for null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_RemoveInteriorColor(FPDF_ZU_ANNOTATION annot);
// Writes *A from CA (255 without), then the colour of IC or C as 0 to 255. 1; 0 for null
// arguments or without the colour array (*A is written then).
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetColor(FPDF_ZU_ANNOTATION annot,
                                                           int type,
                                                           unsigned int* R,
                                                           unsigned int* G,
                                                           unsigned int* B,
                                                           unsigned int* A);
// Writes CA = A/255. 1; 0 for null or A above 255.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetOpacity(FPDF_ZU_ANNOTATION annot,
                                                             unsigned int A);
// CA times 255 (255 without CA). 1; 0 for null arguments.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetOpacity(FPDF_ZU_ANNOTATION annot,
                                                             unsigned int* A);

// Border ---------------------------------------------------------------------------------

// BS/W when BS exists, else element 2 of Border, else 0 (also for null).
FPDF_EXPORT float FPDF_CALLCONV FPDFAnnotDict_GetBorderWidth(FPDF_ZU_ANNOTATION annot);
// Writes BS/W (BS made when missing). 1; 0 for null or a negative width.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetBorderWidth(FPDF_ZU_ANNOTATION annot,
                                                                 float width);
// Writes the Border array [horizontalRadius verticalRadius width], in place of one there.
// 1; 0 for null or a negative value.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetBorderArray(FPDF_ZU_ANNOTATION annot,
                                                                 float horizontalRadius,
                                                                 float verticalRadius,
                                                                 float width);
// 1 when the border is dashed (BS/S D, or a dash array in Border), else 0.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_IsBorderDashed(FPDF_ZU_ANNOTATION annot);
// Entries of the dash array; 0 without one.
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetBorderDashCount(FPDF_ZU_ANNOTATION annot);
// Copies the dash array into |values| (at least the count). 1; 0 without a dash array.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetBorderDashes(FPDF_ZU_ANNOTATION annot,
                                                                  float* values);
// Style 1: dashed with |count| > 0 |dashes|; any other style: solid. 1; 0 for null or a
// dashed style without dashes.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetBorderStyle(FPDF_ZU_ANNOTATION annot,
                                                                 int style,
                                                                 int count,
                                                                 const float* dashes);

// Appearance streams (mode 0 normal, 1 rollover, 2 down) --------------------------------

// Decoded text of the mode's stream (no fallback to normal); empty text without one; 0
// for null or a bad mode.
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAnnotDict_GetAP(FPDF_ZU_ANNOTATION annot,
                                                            int mode,
                                                            FPDF_WCHAR* buffer,
                                                            unsigned long buflen);
// With |content|: a new stream for the mode with BBox = Rect; with null: removes AP (mode
// 0) or AP/R, AP/D. 1; 0 for null, a bad mode, an empty Rect or no document.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetAP(FPDF_DOCUMENT document,
                                                        FPDF_ZU_ANNOTATION annot,
                                                        int mode,
                                                        FPDF_WIDESTRING content);
// Removes AP. 1; 0 for null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_RemoveAP(FPDF_ZU_ANNOTATION annot);
// Sets the BBox of the mode's stream. 1; 0 for null arguments, a bad mode or no stream.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetAPBBox(FPDF_ZU_ANNOTATION annot,
                                                            int mode,
                                                            const FS_RECTF* rect);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_SetAPBBox(FPDF_ANNOTATION annot,
                                                        int mode,
                                                        const FS_RECTF* rect);
// Replaces the data of the stream directly under the mode (filters removed). 1; 0 for
// null arguments, a bad mode or no stream.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetAPStreamData(FPDF_ZU_ANNOTATION annot,
                                                                  int mode,
                                                                  FPDF_WIDESTRING content);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_SetAPStreamData(FPDF_ANNOTATION annot,
                                                              int mode,
                                                              FPDF_WIDESTRING content);
// Gives the mode's stream a Resources dictionary of its own (an empty one when it has none;
// a shared one is copied), so that objects written into the appearance put their fonts and
// states there and never into the page's resources. 1; 0 for null, a bad mode or no stream.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetAPOwnResources(FPDF_ZU_ANNOTATION annot,
                                                                    int mode);
// Adds (or replaces) the graphics state |name| in the resources of the mode's stream, with
// the stroke opacity CA and the fill opacity ca (each clamped to 0..1), so that the stream's
// content can select it with "/name gs". 1; 0 for null arguments, an empty or unusable name
// (delimiters, white space, "#"), a bad mode or no stream.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetAPExtGState(FPDF_ZU_ANNOTATION annot,
                                                                 int mode,
                                                                 FPDF_BYTESTRING name,
                                                                 float stroke_alpha,
                                                                 float fill_alpha);
// The opacities of the graphics state |name| of the mode's stream (1 where the state leaves
// one out). 1 when the stream has that state; 0 otherwise and for null arguments.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetAPExtGState(FPDF_ZU_ANNOTATION annot,
                                                                 int mode,
                                                                 FPDF_BYTESTRING name,
                                                                 float* stroke_alpha,
                                                                 float* fill_alpha);

// Generated appearances ----------------------------------------------------------------
// Each generates a missing normal appearance first when the annotation is not hidden.

// Rewrites a generated appearance from the current values. 1 when it did; 0 for null, an
// appearance that was not generated, or a subtype without a generated appearance.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_RegenerateAP(FPDF_DOCUMENT document,
                                                               FPDF_ZU_ANNOTATION annot);
// 1 when the normal appearance was generated by the program; 0 otherwise and for null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_HasGeneratedAP(FPDF_DOCUMENT document,
                                                                 FPDF_ZU_ANNOTATION annot);
// Marks the appearance as generated. 1; 0 for null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetHasGeneratedAP(FPDF_DOCUMENT document,
                                                                    FPDF_ZU_ANNOTATION annot);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnot_SetHasGeneratedAP(FPDF_DOCUMENT document,
                                                                FPDF_ANNOTATION annot);

#ifdef __cplusplus
}
#endif

#endif  // PDF_ANNOT_FPDF_ZU_ANNOT_H_
