// Form fields: listing, creation of the six kinds, removal with or without a way back,
// properties, check-box and radio-button groups, actions, default appearance and font
// size, and the options of choice fields. Every call is made under the document model's
// engine lock.
//
// FPDF_ZU_ACROFORM_FIELD is the widget annotation dictionary of one field, owned by the
// document. A dictionary is a widget only when Type is Annot and Subtype is Widget.
// Inherited entries are read on the widget and up its Parent chain (33 dictionaries at
// most). Text is UTF-16LE with a length in bytes; copy-out calls return the bytes needed
// including the two-byte terminator and copy only when the buffer holds that many.
//
// Kinds: 1 push button, 2 check box, 3 radio button, 4 combo box, 5 list box, 6 text
// field, 7 signature, 0 none.

#ifndef PDF_ANNOT_FPDF_ZU_FIELD_H_
#define PDF_ANNOT_FPDF_ZU_FIELD_H_

#include "fpdf_doc.h"
#include "fpdf_formfill.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_objstore.h"
#include "pdf/doc/fpdf_zu_privdata.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct fpdf_zu_acroform_field_t__* FPDF_ZU_ACROFORM_FIELD;

// Undo record of a removed field: the widget's annotation record, its former Annots index
// and one entry per level of the field tree. Owned by the caller until restored or
// released.
typedef struct fpdf_zu_removedfield_t__* FPDF_REMOVEDFIELD;

// A hold on the widget's dictionary (see FPDF_ZU_HOLD), released with FPDF_ZuReleaseHold();
// null for null.
FPDF_EXPORT FPDF_ZU_HOLD FPDF_CALLCONV FPDFField_Hold(FPDF_ZU_ACROFORM_FIELD field);

// 1 when |field| is a widget in page |page_index|'s Annots of the document now; 0 for one
// that was removed, of another page or document, or null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_IsOnPage(FPDF_DOCUMENT document,
                                                       int page_index,
                                                       FPDF_ZU_ACROFORM_FIELD field);

// Fields, creation and removal ------------------------------------------------------------

// The catalog's AcroForm dictionary, or null.
FPDF_EXPORT FPDF_DICTIONARY FPDF_CALLCONV FPDFDoc_GetAcroForm(FPDF_DOCUMENT document);

// Fills at most |capacity| widgets of the field tree (depth first), returns their total;
// 0 for a null document, an XFA form or without AcroForm / Fields.
FPDF_EXPORT int FPDF_CALLCONV FPDFForm_GetFields(FPDF_DOCUMENT document,
                                                 FPDF_ZU_ACROFORM_FIELD* fields,
                                                 int capacity);

// The page's Widget annotations in Annots order (by subtype alone).
FPDF_EXPORT int FPDF_CALLCONV FPDFDoc_GetPageWidgets(FPDF_DOCUMENT document,
                                                     int page_index,
                                                     FPDF_ZU_ACROFORM_FIELD* fields,
                                                     int capacity);

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_IsWidget(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT int FPDF_CALLCONV FPDFField_GetKind(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT int FPDF_CALLCONV FPDFField_GetType(FPDF_ZU_ACROFORM_FIELD field);

// A new field of |kind| 1 to 6 on the page; its widget, or null. Check boxes and radio
// buttons are kid widgets of a new group. The widget has no Rect yet.
FPDF_EXPORT FPDF_ZU_ACROFORM_FIELD FPDF_CALLCONV FPDFDoc_CreateField(FPDF_DOCUMENT document,
                                                                     int page_index,
                                                                     int kind);

// Removes the widget and the levels above it that become empty, for good. 1; 0 for bad
// input.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDoc_RemoveField(FPDF_DOCUMENT document,
                                                        int page_index,
                                                        FPDF_ZU_ACROFORM_FIELD field);

// As FPDFDoc_RemoveField() with a way back: |*removed| receives the record. 0 and a null
// record on failure (|*removed| untouched for a null document, field or pointer).
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDoc_RemoveFieldRestorable(FPDF_DOCUMENT document,
                                                                  int page_index,
                                                                  FPDF_ZU_ACROFORM_FIELD field,
                                                                  FPDF_REMOVEDFIELD* removed);

// Puts the record's field back under its numbers and at its places; frees the record and
// nulls |*record|. The widget, or null (record kept) on failure.
FPDF_EXPORT FPDF_ZU_ACROFORM_FIELD FPDF_CALLCONV FPDFDoc_RestoreField(FPDF_DOCUMENT document,
                                                                      int page_index,
                                                                      FPDF_REMOVEDFIELD* record);

// Purges the kept objects, frees the record, nulls |*record|. 0 for null.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_ReleaseRemovalRecord(FPDF_REMOVEDFIELD* record);

// The memory an undo command counts for the record; 0 for null.
FPDF_EXPORT int FPDF_CALLCONV FPDFField_GetRemovalRecordSize(FPDF_REMOVEDFIELD record);

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_HasGeneratedAP(FPDF_DOCUMENT document,
                                                             FPDF_ZU_ACROFORM_FIELD field);

// Brings a generated appearance up to date (always with |force|). 1 when up to date.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_RegenerateAP(FPDF_DOCUMENT document,
                                                           FPDF_ZU_ACROFORM_FIELD field,
                                                           int force);

// Has the engine rebuild the appearance of a field drawn the engine's way (UI style 0,
// combo and list boxes); styled buttons and text fields are left alone (1).
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FORM_ResetFieldAppearance(FPDF_FORMHANDLE form,
                                                              FPDF_ZU_ACROFORM_FIELD field);

// Flags -------------------------------------------------------------------------------------
// Getters write 0 or 1 (or the flags) into |*value| and return 1; setters write Ff into the
// field dictionary. Common: 0 ReadOnly, 1 Required, 2 NoExport. Text: 0 Multiline,
// 1 Password, 2 FileSelect, 3 DoNotSpellCheck, 4 DoNotScroll, 5 Comb, 6 RichText.

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetFlags(FPDF_ZU_ACROFORM_FIELD field,
                                                       unsigned int* value);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetFlags(FPDF_ZU_ACROFORM_FIELD field,
                                                       unsigned int value);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetCommonFlag(FPDF_ZU_ACROFORM_FIELD field,
                                                            int index,
                                                            int* value);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetCommonFlag(FPDF_ZU_ACROFORM_FIELD field,
                                                            int index,
                                                            int on);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetTextFlag(FPDF_ZU_ACROFORM_FIELD field,
                                                          int index,
                                                          int* value);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetTextFlag(FPDF_ZU_ACROFORM_FIELD field,
                                                          int index,
                                                          int on);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetNoToggleToOff(FPDF_ZU_ACROFORM_FIELD field,
                                                               int* value);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetNoToggleToOff(FPDF_ZU_ACROFORM_FIELD field,
                                                               int on);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetRadiosInUnison(FPDF_ZU_ACROFORM_FIELD field,
                                                                int* value);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetRadiosInUnison(FPDF_ZU_ACROFORM_FIELD field,
                                                                int on);
// |option| must be 0.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetMultilineFlag(FPDF_ZU_ACROFORM_FIELD field,
                                                               int option,
                                                               int* value);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetMultilineFlag(FPDF_ZU_ACROFORM_FIELD field,
                                                               int option,
                                                               int on);

// Names ---------------------------------------------------------------------------------

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetName(FPDF_ZU_ACROFORM_FIELD field,
                                                          FPDF_WCHAR* buffer,
                                                          unsigned long buflen);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_HasAlternateName(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetAlternateName(FPDF_ZU_ACROFORM_FIELD field,
                                                                   FPDF_WCHAR* buffer,
                                                                   unsigned long buflen);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_HasMappingName(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetMappingName(FPDF_ZU_ACROFORM_FIELD field,
                                                                 FPDF_WCHAR* buffer,
                                                                 unsigned long buflen);
// The non-empty partial names from the top-level field down, joined with ".".
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetFullName(FPDF_ZU_ACROFORM_FIELD field,
                                                              FPDF_WCHAR* buffer,
                                                              unsigned long buflen);
// Renames; a name a sibling has gets the first free decimal suffix.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetName(FPDF_DOCUMENT document,
                                                      FPDF_ZU_ACROFORM_FIELD field,
                                                      const FPDF_WCHAR* text,
                                                      unsigned long length);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetAlternateName(FPDF_DOCUMENT document,
                                                               FPDF_ZU_ACROFORM_FIELD field,
                                                               const FPDF_WCHAR* text,
                                                               unsigned long length);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_RemoveAlternateName(FPDF_DOCUMENT document,
                                                                  FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetMappingName(FPDF_DOCUMENT document,
                                                             FPDF_ZU_ACROFORM_FIELD field,
                                                             const FPDF_WCHAR* text,
                                                             unsigned long length);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_RemoveMappingName(FPDF_DOCUMENT document,
                                                                FPDF_ZU_ACROFORM_FIELD field);

// UI style, captions, check glyphs ------------------------------------------------------
// UI style: 0 the engine's appearance, 1 the styled appearance; -1 when missing.

FPDF_EXPORT int FPDF_CALLCONV FPDFField_GetUIStyle(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT int FPDF_CALLCONV FPDFField_GetUIStyleChecked(FPDF_ZU_ACROFORM_FIELD field);
// A style above 1 removes the key.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetUIStyle(FPDF_ZU_ACROFORM_FIELD field, int style);
// Caption index: 0 normal (CA), 1 rollover (RC), 2 down (AC); buttons only.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_HasCaption(FPDF_ZU_ACROFORM_FIELD field, int index);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetCaption(FPDF_ZU_ACROFORM_FIELD field,
                                                             int index,
                                                             FPDF_WCHAR* buffer,
                                                             unsigned long buflen);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetCaption(FPDF_ZU_ACROFORM_FIELD field,
                                                         int index,
                                                         const FPDF_WCHAR* text,
                                                         unsigned long length);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_RemoveCaption(FPDF_ZU_ACROFORM_FIELD field,
                                                            int index);
// Check glyphs of UI style 0: 0 none, 1 check, 2 circle, 3 cross, 4 diamond, 5 square,
// 6 star; -1 when the UI style is not 0.
FPDF_EXPORT int FPDF_CALLCONV FPDFField_GetCheckStyle(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT int FPDF_CALLCONV FPDFField_SetCheckStyle(FPDF_ZU_ACROFORM_FIELD field, int style);

// Geometry, alignment, text values --------------------------------------------------------

FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetRect(FPDF_ZU_ACROFORM_FIELD field, FS_RECTF* rect);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetRect(FPDF_ZU_ACROFORM_FIELD field,
                                                      const FS_RECTF* rect);
FPDF_EXPORT int FPDF_CALLCONV FPDFField_GetRotation(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetRotation(FPDF_ZU_ACROFORM_FIELD field, int angle);
// 0 left, 1 centred, 2 right.
FPDF_EXPORT int FPDF_CALLCONV FPDFField_GetAlignment(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetAlignment(FPDF_ZU_ACROFORM_FIELD field, int q);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetMaxLen(FPDF_ZU_ACROFORM_FIELD field, int* value);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetMaxLen(FPDF_ZU_ACROFORM_FIELD field, int value);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetTextValue(FPDF_ZU_ACROFORM_FIELD field,
                                                               FPDF_WCHAR* buffer,
                                                               unsigned long buflen);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetTextDefaultValue(FPDF_ZU_ACROFORM_FIELD field,
                                                                      FPDF_WCHAR* buffer,
                                                                      unsigned long buflen);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetTextValue(FPDF_ZU_ACROFORM_FIELD field,
                                                           const FPDF_WCHAR* text,
                                                           unsigned long length);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetTextDefaultValue(FPDF_ZU_ACROFORM_FIELD field,
                                                                  const FPDF_WCHAR* text,
                                                                  unsigned long length);

// Check-box and radio-button groups ----------------------------------------------------

// Every check box or radio button with a name of its own becomes the only kid of a group.
FPDF_EXPORT void FPDF_CALLCONV FPDFForm_ConvertButtonsToGroups(FPDF_DOCUMENT document);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetGroupKidCount(FPDF_ZU_ACROFORM_FIELD field,
                                                               int* count);
FPDF_EXPORT FPDF_ZU_ACROFORM_FIELD FPDF_CALLCONV FPDFField_GetGroupKid(FPDF_ZU_ACROFORM_FIELD field,
                                                                       int index);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetGroupIndex(FPDF_DOCUMENT document,
                                                            FPDF_ZU_ACROFORM_FIELD field,
                                                            int* index);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetIndexInGroup(FPDF_DOCUMENT document,
                                                              FPDF_ZU_ACROFORM_FIELD field,
                                                              int* index);
FPDF_EXPORT FPDF_ZU_ACROFORM_FIELD FPDF_CALLCONV
FPDFField_GetGroupCheckedKid(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetGroupCheckedKid(FPDF_DOCUMENT document,
                                                                 FPDF_ZU_ACROFORM_FIELD field,
                                                                 FPDF_ZU_ACROFORM_FIELD kid);
FPDF_EXPORT FPDF_ZU_ACROFORM_FIELD FPDF_CALLCONV
FPDFField_GetGroupDefaultKid(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetGroupDefaultKid(FPDF_DOCUMENT document,
                                                                 FPDF_ZU_ACROFORM_FIELD field,
                                                                 FPDF_ZU_ACROFORM_FIELD kid);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetOnStateName(FPDF_ZU_ACROFORM_FIELD field,
                                                                 FPDF_WCHAR* buffer,
                                                                 unsigned long buflen);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetExportValue(FPDF_DOCUMENT document,
                                                                 FPDF_ZU_ACROFORM_FIELD field,
                                                                 FPDF_WCHAR* buffer,
                                                                 unsigned long buflen);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_HasOptExportValues(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetOnStateName(FPDF_DOCUMENT document,
                                                             FPDF_ZU_ACROFORM_FIELD field,
                                                             const FPDF_WCHAR* text,
                                                             unsigned long length);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetExportValue(FPDF_DOCUMENT document,
                                                             FPDF_ZU_ACROFORM_FIELD field,
                                                             const FPDF_WCHAR* text,
                                                             unsigned long length);
// |to_opt| 0: export values of Opt become on-state names; 1: the reverse.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_ConvertOptToOnStates(FPDF_DOCUMENT document,
                                                                   FPDF_ZU_ACROFORM_FIELD field,
                                                                   int to_opt);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_MoveToGroup(FPDF_DOCUMENT document,
                                                          FPDF_ZU_ACROFORM_FIELD field,
                                                          FPDF_ZU_ACROFORM_FIELD other);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_RemoveFromGroup(FPDF_DOCUMENT document,
                                                              FPDF_ZU_ACROFORM_FIELD field);

// Actions, default appearance, font size ---------------------------------------------------
// |type| is a trigger index of CPDF_AAction.

FPDF_EXPORT FPDF_ACTION FPDF_CALLCONV FPDFField_GetAction(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT FPDF_ACTION FPDF_CALLCONV FPDFField_GetAAction(FPDF_ZU_ACROFORM_FIELD field, int type);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_CreateAction(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_CreateAAction(FPDF_ZU_ACROFORM_FIELD field, int type);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_RemoveAction(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_RemoveAAction(FPDF_ZU_ACROFORM_FIELD field, int type);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_DisableAction(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_DisableAAction(FPDF_ZU_ACROFORM_FIELD field,
                                                             int type);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_DropActionBackup(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_DropAActionBackup(FPDF_ZU_ACROFORM_FIELD field,
                                                                int type);
// The inherited DA, else the AcroForm's DA, else the default; as bytes with a terminating
// zero (length + 1, copied when |buflen| holds them); 0 for null or a non-widget.
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetDefaultAppearance(FPDF_DOCUMENT document,
                                                                       FPDF_ZU_ACROFORM_FIELD field,
                                                                       char* buffer,
                                                                       unsigned long buflen);
FPDF_EXPORT float FPDF_CALLCONV FPDFField_GetFontSize(FPDF_DOCUMENT document,
                                                      FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetFontSize(FPDF_DOCUMENT document,
                                                          FPDF_ZU_ACROFORM_FIELD field,
                                                          float size);

// Choice options and selection ----------------------------------------------------------
// Combo and list boxes only. Choice flags: 0 Edit, 1 Sort, 2 MultiSelect,
// 3 DoNotSpellCheck, 4 CommitOnSelChange.

FPDF_EXPORT int FPDF_CALLCONV FPDFField_GetOptionCount(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetOptionLabel(FPDF_ZU_ACROFORM_FIELD field,
                                                                 int index,
                                                                 FPDF_WCHAR* buffer,
                                                                 unsigned long buflen);
FPDF_EXPORT unsigned long FPDF_CALLCONV FPDFField_GetOptionExportValue(FPDF_ZU_ACROFORM_FIELD field,
                                                                       int index,
                                                                       FPDF_WCHAR* buffer,
                                                                       unsigned long buflen);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_IsSelectionByValue(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_IsOptionSelected(FPDF_ZU_ACROFORM_FIELD field,
                                                               int index,
                                                               int by_value);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_IsOptionDefault(FPDF_ZU_ACROFORM_FIELD field,
                                                              int index);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetSelectedOptions(FPDF_ZU_ACROFORM_FIELD field,
                                                                 int count,
                                                                 const int* indices);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetDefaultOptions(FPDF_ZU_ACROFORM_FIELD field,
                                                                int count,
                                                                const int* indices);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_RemoveOptions(FPDF_ZU_ACROFORM_FIELD field);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_AddOption(FPDF_ZU_ACROFORM_FIELD field,
                                                        const FPDF_WCHAR* label,
                                                        unsigned long label_length,
                                                        const FPDF_WCHAR* export_value,
                                                        unsigned long export_length);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_GetChoiceFlag(FPDF_ZU_ACROFORM_FIELD field,
                                                            int index,
                                                            int* value);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFField_SetChoiceFlag(FPDF_ZU_ACROFORM_FIELD field,
                                                            int index,
                                                            int on);

#ifdef __cplusplus
}
#endif

#endif  // PDF_ANNOT_FPDF_ZU_FIELD_H_
