// The action model of the layer: the kind and data of an action dictionary, its chain of
// actions ("Next"), the setters of eight kinds and the destinations of go-to actions.
// Of the engine's calls (public/fpdf_doc.h) FPDFAction_GetDest, FPDFAction_GetFilePath,
// FPDFAction_GetURIPath and FPDFDest_GetDestPageIndex are used unchanged, and
// FPDFAction_GetType and FPDFDest_GetView are ours (the PDFACTION_* codes 0 to 8 and the
// per-parameter has-value flags). Every call is made under the document model's engine
// lock.
//
// FPDF_ACTION is an action dictionary and FPDF_DEST a destination array, both owned by the
// document. Any dictionary is taken as an action. Nothing here runs an action: executing
// one is the host's decision, through the form-fill environment's callbacks.
//
// Switching an action off: to replace the action of a bookmark, link or widget, move the
// current "A" to its backup (FPDFBookmark_DisableAction), write a new action (copying
// unedited parts from the backup with FPDFAction_CopyFrom) and drop the backup.

#ifndef PDF_DOC_FPDF_ZU_ACTION_H_
#define PDF_DOC_FPDF_ZU_ACTION_H_

#include "fpdf_doc.h"
#include "fpdf_formfill.h"
#include "fpdfview.h"

#ifdef __cplusplus
extern "C" {
#endif

// A form field's widget dictionary, owned by the document.
typedef struct fpdf_zu_acroform_field_t__* FPDF_ZU_ACROFORM_FIELD;

// Raw kinds: the index of "S" in the engine's table (0 unknown, 1 GoTo, 2 GoToR, 3 GoToE,
// 4 Launch, 5 Thread, 6 URI, 7 Sound, 8 Movie, 9 Hide, 10 Named, 11 SubmitForm,
// 12 ResetForm, 13 ImportData, 14 JavaScript, 15 SetOCGState, 16 Rendition, 17 Trans,
// 18 GoTo3DView). An action whose "Type" is not the name Action is of raw kind 0.
FPDF_EXPORT int FPDF_CALLCONV FPDFAction_GetRawType(FPDF_ACTION action);

// For go-to and remote go-to actions: FPDF_TARGET_NONE without "D", FPDF_TARGET_NAMEDDEST
// for a name or string, else FPDF_TARGET_DEST; 0 for other kinds.
FPDF_EXPORT int FPDF_CALLCONV FPDFAction_GetTargetType(FPDF_ACTION action);

// A named "D" of a go-to or remote go-to action as UTF-16LE (bytes needed with the
// terminator, copied when |buflen| holds them); 0 otherwise.
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAction_GetNamedDest(FPDF_ACTION action,
                                                                void* buffer,
                                                                unsigned long buflen);

// "N" of a named action as bytes with a terminating zero: length + 1, copied when
// |buflen| holds them; 0 for other kinds.
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAction_GetNamedAction(FPDF_ACTION action,
                                                                  void* buffer,
                                                                  unsigned long buflen);

// "JS" (text string or stream) of a JavaScript action as UTF-16LE; 0 for other kinds or
// without "JS".
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFAction_GetJavaScript(FPDF_ACTION action,
                                                                 void* buffer,
                                                                 unsigned long buflen);

// The field list of a reset-form action. Called twice: with null arrays for |*count|, then
// with arrays of at least that many entries. Fields named by their full name resolve
// through the form handle's interactive form to every widget field of that name (by-name
// 1; nothing without a form handle), references to the dictionary (by-name 0); each
// dictionary is reported once. The outputs are zeroed first. 1, or 0 for a null action or
// one of another kind.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_GetResetFormFields(FPDF_FORMHANDLE form,
                                                                  FPDF_ACTION action,
                                                                  int* has_fields,
                                                                  int* exclude,
                                                                  FPDF_ZU_ACROFORM_FIELD* fields,
                                                                  int* count,
                                                                  int* by_name);

// The URL ("F" bytes; |*url_size| gets length + 1, the URL and a zero byte are copied into
// |url| when given), the flags and the field list of a submit-form action, read as the
// reset-form list. 1, or 0 for a null action or one of another kind.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_GetSubmitForm(FPDF_FORMHANDLE form,
                                                             FPDF_ACTION action,
                                                             char* url,
                                                             unsigned long* url_size,
                                                             int* flags,
                                                             int* has_fields,
                                                             int* exclude,
                                                             FPDF_ZU_ACROFORM_FIELD* fields,
                                                             int* count,
                                                             int* by_name);

// Chain: 0 without "Next", 1 for a dictionary, the size of an array, 0 for anything else.
FPDF_EXPORT int FPDF_CALLCONV FPDFAction_GetSubActionCount(FPDF_ACTION action);
// The |index|-th action of "Next" (the lone dictionary for index 0); null otherwise.
FPDF_EXPORT FPDF_ACTION FPDF_CALLCONV FPDFAction_GetSubAction(FPDF_ACTION action, int index);

// Setters. Each kind setter first empties the action (its chain goes too) and writes
// "Type" /Action and "S". 1 on success, 0 for a null action or document.
//
// URI: "URI" as a byte string, each byte reduced to 7 bits (pass percent-encoded ASCII).
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetURI(FPDF_ACTION action,
                                                      const char* uri,
                                                      unsigned long uri_len);
// Launch: "F" as a text string from the UTF-8 path.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetLaunch(FPDF_ACTION action,
                                                         const char* path,
                                                         unsigned long path_len);
// Go-to: only "S"; the destination follows with FPDFAction_SetDest or _SetNamedDest.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetGoTo(FPDF_ACTION action);
// Remote go-to: "F" as a text string from the UTF-8 path; the destination follows.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetRemoteGoTo(FPDF_ACTION action,
                                                             const char* path,
                                                             unsigned long path_len);
// Named: "N" the name of the UTF-8 bytes.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetNamed(FPDF_ACTION action,
                                                        const char* name,
                                                        unsigned long name_len);
// Reset form: with |has_fields|, "Flags" 1 for |exclude| else 0, and "Fields": per field,
// its full name (by_name[i] non-zero; skipped when empty) or a reference (skipped for a
// direct dictionary); null handles are skipped. With |has_fields| and a count above 0
// both arrays must be given, else 0 and nothing changes.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetResetForm(FPDF_DOCUMENT document,
                                                            FPDF_ACTION action,
                                                            FPDF_BOOL has_fields,
                                                            FPDF_BOOL exclude,
                                                            const FPDF_ZU_ACROFORM_FIELD* fields,
                                                            int count,
                                                            const int* by_name);
// Submit form: "F" the URL as a byte string (7 bits a byte), "Flags" the flags (with
// |has_fields|, bit 1 replaced by |exclude|), "Fields" as for reset.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetSubmitForm(FPDF_DOCUMENT document,
                                                             FPDF_ACTION action,
                                                             const char* url,
                                                             unsigned long url_len,
                                                             int flags,
                                                             FPDF_BOOL has_fields,
                                                             FPDF_BOOL exclude,
                                                             const FPDF_ZU_ACROFORM_FIELD* fields,
                                                             int count,
                                                             const int* by_name);
// JavaScript: "JS" as a text string from UTF-16LE text of |script_len| bytes.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetJavaScript(FPDF_ACTION action,
                                                             FPDF_WIDESTRING script,
                                                             unsigned long script_len);

// "D" of a go-to, remote go-to or embedded go-to action becomes an explicit destination:
// the page (for a go-to action a reference to the page at |page_index|; the index as a
// number beyond the last page and for the other kinds, whose page is in another file), the
// fit mode PDFDEST_VIEW_XYZ to PDFDEST_VIEW_FITBV and the mode's
// parameters (XYZ left, top, zoom; FitH/FitBH top; FitV/FitBV left; FitR left, bottom,
// right, top), each values[i] when has_value[i] is non-zero, else null. 0 for another
// kind, a negative index, an unknown mode, a |param_count| below the mode's count or a
// missing array.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetDest(FPDF_DOCUMENT document,
                                                       FPDF_ACTION action,
                                                       int page_index,
                                                       int fit_mode,
                                                       int param_count,
                                                       const int* has_value,
                                                       const float* values);
// "D" becomes the name of the bytes; 0 for kinds other than the go-to ones.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_SetNamedDest(FPDF_ACTION action,
                                                            const char* name,
                                                            unsigned long name_len);
// Removes "D"; 0 for kinds other than the go-to ones.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_ClearDest(FPDF_ACTION action);

// Appends a new empty action ("Type" /Action) to the chain: a lone "Next" dictionary
// becomes the first entry of an array. The new action's index in the chain, or -1.
FPDF_EXPORT int FPDF_CALLCONV FPDFAction_AddSubAction(FPDF_ACTION action);

// Empties |action| and clones every entry of |source| but "Next" into it (references stay
// references). 1, or 0 when either is null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAction_CopyFrom(FPDF_ACTION action, FPDF_ACTION source);

#ifdef __cplusplus
}
#endif

#endif  // PDF_DOC_FPDF_ZU_ACTION_H_
