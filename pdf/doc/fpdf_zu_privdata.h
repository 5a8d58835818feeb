// The program's private data inside a PDF: the "PieceInfo" entry of an application in the
// catalog or in a page, with its "LastModified" text and its "Private" items, and the
// dictionary value calls that read and write the items.
//
// Every call is made under the document model's engine lock.

#ifndef PDF_DOC_FPDF_ZU_PRIVDATA_H_
#define PDF_DOC_FPDF_ZU_PRIVDATA_H_

#include "fpdfview.h"

#ifdef __cplusplus
extern "C" {
#endif

// A dictionary owned by its document; callers never release it.
typedef struct fpdf_dictionary_t__* FPDF_DICTIONARY;

// Value types of FPDFDict_GetValueType().
#define FPDF_DICTVALUE_MISSING 0
#define FPDF_DICTVALUE_BOOLEAN 1
#define FPDF_DICTVALUE_NUMBER 2
#define FPDF_DICTVALUE_STRING 3
#define FPDF_DICTVALUE_NAME 4
#define FPDF_DICTVALUE_ARRAY 5
#define FPDF_DICTVALUE_DICTIONARY 6
#define FPDF_DICTVALUE_STREAM 7
#define FPDF_DICTVALUE_NULL 8
#define FPDF_DICTVALUE_REFERENCE 9

// The catalog's "PieceInfo" entry of |app_name| when it has a "Private" dictionary and a
// non-empty "LastModified"; null otherwise, without a document or catalog, or for a null
// or empty name.
FPDF_EXPORT FPDF_DICTIONARY FPDF_CALLCONV FPDF_GetPieceInfo(FPDF_DOCUMENT document,
                                                            FPDF_BYTESTRING app_name);

// The same for the page dictionary; null unless its "Type" is "Page".
FPDF_EXPORT FPDF_DICTIONARY FPDF_CALLCONV FPDFPage_GetPieceInfo(FPDF_PAGE page,
                                                                FPDF_BYTESTRING app_name);

// The catalog's "PieceInfo" entry of |app_name|, created with "Private" and with
// |last_modified| as "LastModified" as needed (an existing non-empty "LastModified" stays
// unless "Private" had to be made). Null without a document or catalog, or for a null or
// empty name or a null text.
FPDF_EXPORT FPDF_DICTIONARY FPDF_CALLCONV FPDF_GetOrCreatePieceInfo(FPDF_DOCUMENT document,
                                                                    FPDF_BYTESTRING app_name,
                                                                    FPDF_BYTESTRING last_modified);

// The same for the page dictionary; null unless its "Type" is "Page".
FPDF_EXPORT FPDF_DICTIONARY FPDF_CALLCONV
FPDFPage_GetOrCreatePieceInfo(FPDF_PAGE page,
                              FPDF_BYTESTRING app_name,
                              FPDF_BYTESTRING last_modified);

// The FPDF_DICTVALUE_* type of the entry's own value (a reference is not resolved);
// 0 for a null dictionary or key or a missing entry.
FPDF_EXPORT int FPDF_CALLCONV FPDFDict_GetValueType(FPDF_DICTIONARY dict, FPDF_BYTESTRING key);

// The bytes of the string entry |key| (no terminator). Stores the byte length in
// |*needed| whenever the entry is a string and copies the bytes when |buffer| holds them.
// 1 when they fit or no buffer was given; 0 when the buffer is too small, the dictionary
// or |needed| is null, or the entry is missing or not a string.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDict_GetStringValue(FPDF_DICTIONARY dict,
                                                            FPDF_BYTESTRING key,
                                                            char* buffer,
                                                            unsigned int buflen,
                                                            unsigned int* needed);

// Sets |key| to a direct string of |length| bytes, written in hexadecimal form, replacing
// any value. 1 on success; 0 for a null dictionary or key, or null bytes with a non-zero
// length.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFDict_SetStringValue(FPDF_DICTIONARY dict,
                                                            FPDF_BYTESTRING key,
                                                            const char* bytes,
                                                            unsigned int length);

#ifdef __cplusplus
}
#endif

#endif  // PDF_DOC_FPDF_ZU_PRIVDATA_H_
