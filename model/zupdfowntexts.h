#pragma once

#include <QSet>

#include "fpdfview.h"

class ZuPDFDocument;

// The program's own texts on a page: the text boxes (document-wide header, footer, page
// numbers and watermark, and the page's own boxes) and the signs, whose page objects carry
// the marks "XXZUPDF_TextFrag" with "DocId" and "XXZUPDF_Sign" with "SignId". Page-text
// operations leave their objects alone. Every call is made under the engine lock.
namespace ZuPDFOwnTexts {

extern const char kTextFragMark[];
extern const char kTextFragKey[];
extern const char kSignMark[];
extern const char kSignKey[];

// The ids of the document-wide texts that exist (-1 to -4) and of the page's own text
// boxes; empty when the page can't be loaded.
QSet<int> pageTextDocuments(ZuPDFDocument* p_document, int p_pageIndex);
// The ids of the signs placed on the page.
QSet<int> pageSigns(ZuPDFDocument* p_document, int p_pageIndex);
// Whether |p_object| is a piece of one of those text boxes or signs.
bool isOwnObject(FPDF_PAGEOBJECT p_object,
                 const QSet<int>& p_textDocuments,
                 const QSet<int>& p_signs);

}  // namespace ZuPDFOwnTexts
