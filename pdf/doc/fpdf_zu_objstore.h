// The document's object store: indirect objects removed with a way back. A number marked
// deleted is never parsed again from the file and is left out of a full save; an object
// kept for restore comes back under its own number with its contents.
//
// Every call is made under the document model's engine lock.

#ifndef PDF_DOC_FPDF_ZU_OBJSTORE_H_
#define PDF_DOC_FPDF_ZU_OBJSTORE_H_

#include "fpdfview.h"

#ifdef __cplusplus
extern "C" {
#endif

// Undo record of one removed object: the document's store and the object number. Made by
// the restorable removal calls of bookmarks, annotations and form fields; owned by the
// caller until passed to the matching restore call or to FPDF_ReleaseRemovedObject().
typedef struct fpdf_removedobject_t__* FPDF_REMOVEDOBJECT;

// Takes object |objnum| out of the live objects; |mark_deleted| non-zero marks the number
// so it is never parsed again, |keep_for_restore| non-zero keeps the object for
// FPDF_RestoreIndirectObject() (without it an object kept before is purged).
// 1 whenever a document is given, 0 without one.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_DeleteIndirectObject(FPDF_DOCUMENT document,
                                                              int objnum,
                                                              int mark_deleted,
                                                              int keep_for_restore);

// Puts the object kept under |objnum| back under its number and unmarks the number.
// 1 whenever a document is given (the restore itself may have found nothing), 0 without.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_RestoreIndirectObject(FPDF_DOCUMENT document, int objnum);

// Purges the record's kept object for good (its number stays marked), frees the record
// and sets |*record| to null. 1 on success; 0 when |record| or |*record| is null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_ReleaseRemovedObject(FPDF_REMOVEDOBJECT* record);

// The highest object number the document has handed out; -1 without document.
FPDF_EXPORT int FPDF_CALLCONV FPDF_GetLastIndirectObjectNumber(FPDF_DOCUMENT document);

// Sets the highest object number handed out, so that the next new object gets |objnum| + 1.
// 0 without document, for a negative number or when a live object has a higher number.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_SetLastIndirectObjectNumber(FPDF_DOCUMENT document,
                                                                     int objnum);

// 1 when object |objnum| is among the live objects (parsed or made); 0 otherwise.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_HasLiveIndirectObject(FPDF_DOCUMENT document, int objnum);

// Which of the objects numbered |first| to |last| the document's other live objects refer
// to, directly or through objects of that range: |referenced| (|last| - |first| + 1 bytes)
// gets 1 at [number - first] for each. 1; 0 without document, for a bad range or without
// |referenced|.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDF_FindReferencedObjects(FPDF_DOCUMENT document,
                                                               int first,
                                                               int last,
                                                               unsigned char* referenced);

// Takes out of the document, for good, the objects |objnums| name (0 and repeats are
// skipped) and the objects only they lead to, each one that no other live object refers to
// any more, directly or through others of them. Every object of the file is read for the
// check. |*fonts| (when given) becomes 1 when a font dictionary went. How many went; 0
// without document.
FPDF_EXPORT int FPDF_CALLCONV FPDF_ZuDeleteUnreferencedObjects(FPDF_DOCUMENT document,
                                                               const int* objnums,
                                                               int count,
                                                               int* fonts);

// A hold on one of the layer's dictionary handles (an annotation, an outline item): while
// held, the dictionary stays in memory even after the document let go of it, so its
// address is never handed to another object. Code above the layer keeps a handle past
// edits this way and asks the document whether the object is still in place before it acts
// on it. Made by FPDFAnnotDict_Hold() and FPDFBookmark_Hold().
typedef struct fpdf_zu_hold_t__* FPDF_ZU_HOLD;

// Ends the hold; null is ignored. Allowed after the document was closed.
FPDF_EXPORT void FPDF_CALLCONV FPDF_ZuReleaseHold(FPDF_ZU_HOLD hold);

#ifdef __cplusplus
}
#endif

#endif  // PDF_DOC_FPDF_ZU_OBJSTORE_H_
