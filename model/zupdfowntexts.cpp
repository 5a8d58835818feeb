/*
 * Tells the program's own text boxes and signs from the rest of a page's content.
 * pageTextDocuments() and pageSigns() collect the existing ids from the private data of the
 * document and the page; the caller hands both sets to isOwnObject(), which looks for a matching
 * mark on one page object. The sets are snapshots: one taken before a box or sign was added
 * doesn't recognise its objects.
 */
#include "model/zupdfowntexts.h"

#include <QSharedPointer>

#include "fpdf_edit.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpageprivatedata.h"
#include "pdf/doc/fpdf_zu_edit.h"

namespace ZuPDFOwnTexts {

const char kTextFragMark[] = "XXZUPDF_TextFrag";
const char kTextFragKey[] = "DocId";
const char kSignMark[] = "XXZUPDF_Sign";
const char kSignKey[] = "SignId";

namespace {

// |p_held| keeps the page alive for the caller, as the returned data is deleted with its page.
// Null for an index out of range, a page not loaded or private data of another type.
ZuPDFPagePrivateData* pageDataOf(ZuPDFDocument* p_document,
                                 int p_pageIndex,
                                 QSharedPointer<ZuPDFPage>* p_held) {
  if (!p_document || p_pageIndex < 0 || p_pageIndex >= p_document->pageCount())
    return nullptr;
  *p_held = p_document->page(p_pageIndex, true);
  if (!*p_held || !(*p_held)->isLoaded())
    return nullptr;
  return dynamic_cast<ZuPDFPagePrivateData*>((*p_held)->privateData());
}

bool markedWith(FPDF_PAGEOBJECT p_object,
                const char* p_mark,
                const char* p_key,
                const QSet<int>& p_ids) {
  if (p_ids.isEmpty())
    return false;
  // The mark's name alone isn't enough. With the ids {-1, 4}, an object whose DocId is 4 matches;
  // one with 9, or with no integer there, doesn't.
  FPDF_PAGEOBJECTMARK mark = FPDFPageObj_FindMark(p_object, p_mark);
  int value = 0;
  return mark && FPDFPageObjMark_GetParamIntValue(mark, p_key, &value) && p_ids.contains(value);
}

}  // namespace

QSet<int> pageTextDocuments(ZuPDFDocument* p_document, int p_pageIndex) {
  const ZuEngineLock locker;
  QSet<int> ids;
  QSharedPointer<ZuPDFPage> page;
  ZuPDFPagePrivateData* pageData = pageDataOf(p_document, p_pageIndex, &page);
  // Tests the page, not pageData: without page data the document-wide ids are still collected.
  if (!page)
    return ids;
  if (ZuPDFDocumentPrivateData* data = p_document->privateData()) {
    auto* item = dynamic_cast<ZuPDFDocumentPrivateData::TextDocumentsItem*>(
        data->item(ZuPDFDocumentPrivateData::TextDocumentsId));
    if (item) {
      for (ZuPDFDocumentPrivateData::TextDocument* document : item->all()) {
        if (document)
          ids.insert(document->kind);
      }
    }
  }
  if (ZuPDFPagePrivateData::TextDocumentsItem* boxes =
          pageData ? pageData->textDocumentsItem() : nullptr) {
    for (const ZuPDFPagePrivateData::TextDocument* box : boxes->textDocuments())
      ids.insert(box->id());
  }
  return ids;
}

QSet<int> pageSigns(ZuPDFDocument* p_document, int p_pageIndex) {
  const ZuEngineLock locker;
  QSet<int> ids;
  QSharedPointer<ZuPDFPage> page;
  ZuPDFPagePrivateData* data = pageDataOf(p_document, p_pageIndex, &page);
  if (ZuPDFPagePrivateData::SignsItem* signs = data ? data->signsItem() : nullptr) {
    for (const ZuPDFPagePrivateData::Sign* sign : signs->signs())
      ids.insert(sign->id());
  }
  return ids;
}

bool isOwnObject(FPDF_PAGEOBJECT p_object,
                 const QSet<int>& p_textDocuments,
                 const QSet<int>& p_signs) {
  if (!p_object)
    return false;
  const ZuEngineLock locker;
  // Each set is tested under its own mark, so a sign with id 3 isn't taken for text box 3.
  return markedWith(p_object, kTextFragMark, kTextFragKey, p_textDocuments) ||
         markedWith(p_object, kSignMark, kSignKey, p_signs);
}

}  // namespace ZuPDFOwnTexts
