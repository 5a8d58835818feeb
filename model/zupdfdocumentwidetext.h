#pragma once

#include <QVector>

#include "model/zupdfdocumentprivatedata.h"

class ZuPDFDocument;
class ZuPDFPage;

// The pages a run of ZuPDFDocument::applyDocumentWideText works on: with |p_useRange| the
// pages |p_first| to |p_last| clamped into the document (none when the range lies outside it),
// with |p_usePageList| the distinct entries of |p_pages|, else every page; ascending.
QVector<int> zuDocumentWideTextPages(int p_pageCount,
                                     bool p_useRange,
                                     int p_first,
                                     int p_last,
                                     bool p_usePageList,
                                     const QVector<int>* p_pages);

// Writes one document-wide text into page content. The text subsystem installs the one that
// goes through its text-box page writer; without it applyDocumentWideText changes no page.
class ZuPDFDocumentWideTextPainter {
 public:
  virtual ~ZuPDFDocumentWideTextPainter();

  // Starts a text document: |p_mode| 0 writes it anew, 1 only removes it.
  virtual void begin(ZuPDFDocumentPrivateData::TextDocument* p_textDocument, int p_mode) = 0;
  // Removes the earlier copy of the text document begun last from the page and, when writing,
  // writes it at its placement for page |p_pageIndex| of |p_pageCount|; the page content is
  // regenerated once.
  virtual void paintPage(ZuPDFPage* p_page, int p_pageIndex, int p_pageCount) = 0;
  virtual void end() = 0;
  // Whether the page carries objects written for the document-wide text of |p_kind|.
  virtual bool hasCopy(ZuPDFPage* p_page, int p_kind) = 0;
  // Whether the text holds number fields (see ZuDocumentWideTextFields).
  virtual bool hasNumberFields(const ZuPDFDocumentPrivateData::TextDocument* p_textDocument) = 0;

  static ZuPDFDocumentWideTextPainter* instance();
  // The installer keeps ownership.
  static void install(ZuPDFDocumentWideTextPainter* p_painter);
};

// The number fields a header or footer may hold: "{n}" the page's number, "{N}" the number of
// pages.
namespace ZuDocumentWideTextFields {
// The text with its fields filled in for page |p_pageIndex| of |p_pageCount|.
QString expand(const QString& p_text, int p_pageIndex, int p_pageCount);
// Positions and lengths of the fields in |p_text|, first to last.
QVector<QPair<int, int>> find(const QString& p_text);
bool contains(const QString& p_text);
}  // namespace ZuDocumentWideTextFields
