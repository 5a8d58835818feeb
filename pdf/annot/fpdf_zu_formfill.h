// Form operations of the form-fill environment beyond the engine's own: the highlight alpha,
// widget page actions, resets, required-field checks, FDF export and the scripts of
// bookmarks and links. Every function takes the form handle first and returns 0 (or does
// nothing) without one.

#ifndef PDF_ANNOT_FPDF_ZU_FORMFILL_H_
#define PDF_ANNOT_FPDF_ZU_FORMFILL_H_

#include "fpdf_formfill.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_action.h"

#ifdef __cplusplus
extern "C" {
#endif

// Writes the current highlight alpha (0 without a form); nothing for a null pointer.
FPDF_EXPORT void FPDF_CALLCONV FPDF_GetFormFieldHighlightAlpha(FPDF_FORMHANDLE hHandle,
                                                               unsigned char* alpha);

// Whether the form has taken the page in (FORM_OnAfterLoadPage, or any call that made the
// form's view of the page); unlike drawing or input, asking makes nothing. 0 without a form
// or a page.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_HasPageView(FPDF_FORMHANDLE hHandle, FPDF_PAGE page);

// Runs the widget's additional action "PO" (0), "PC" (1), "PV" (2) or "PI" (3) and its
// "Next" chain; nothing for a dictionary that is no widget of a field of the form.
FPDF_EXPORT void FPDF_CALLCONV FORM_DoWidgetPageAAction(FPDF_FORMHANDLE hHandle,
                                                        FPDF_ZU_ACROFORM_FIELD widget,
                                                        int type);

// Resets every field to its default value.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_ResetForm(FPDF_FORMHANDLE hHandle);

// Executes a reset-form action: all fields without "Fields", else the listed fields, by full
// name or by reference (bit 1 of "Flags" clear), or all but them.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_DoResetFormAction(FPDF_FORMHANDLE hHandle,
                                                           FPDF_ACTION action);

// Without bSelected every field; with it the fields of the listed widgets (bExclude 0) or
// all other fields (bExclude 1). Null entries and widgets of no field are skipped; a null
// array with a positive count gives 0.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_ResetFields(FPDF_FORMHANDLE hHandle,
                                                     int bSelected,
                                                     int bExclude,
                                                     const FPDF_ZU_ACROFORM_FIELD* widgets,
                                                     int count);

// 1 when every required field (push buttons, check boxes, list boxes and no-export fields
// aside) has a value.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_CheckRequiredFields(FPDF_FORMHANDLE hHandle);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV
FORM_CheckRequiredFieldsOf(FPDF_FORMHANDLE hHandle,
                           int bSelected,
                           int bExclude,
                           const FPDF_ZU_ACROFORM_FIELD* widgets,
                           int count);

// The form data as FDF text with a terminating zero byte; copied only when |length| holds
// it all. Returns the bytes needed.
FPDF_EXPORT unsigned long FPDF_CALLCONV FORM_ExportFormToFDF(FPDF_FORMHANDLE hHandle,
                                                             char* buffer,
                                                             unsigned long length);
FPDF_EXPORT unsigned long FPDF_CALLCONV
FORM_ExportFieldsToFDF(FPDF_FORMHANDLE hHandle,
                       char* buffer,
                       unsigned long length,
                       int bSelected,
                       int bExclude,
                       const FPDF_ZU_ACROFORM_FIELD* widgets,
                       int count);

// Hands a JavaScript action of a bookmark or link to the engine's script runner (which asks
// the host first). 1 when the script was handed over, whether it ran or not; its "Next"
// chain is not followed.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_DoBookmarkJavaScriptAction(FPDF_FORMHANDLE hHandle,
                                                                    FPDF_BOOKMARK bookmark,
                                                                    FPDF_ACTION action);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_DoLinkJavaScriptAction(FPDF_FORMHANDLE hHandle,
                                                                FPDF_LINK link,
                                                                FPDF_ACTION action);

#ifdef __cplusplus
}
#endif

#endif  // PDF_ANNOT_FPDF_ZU_FORMFILL_H_
