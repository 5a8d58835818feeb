#pragma once

#include <QSet>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <functional>

#include "model/zupdfdocumentwidetextkind.h"
#include "qpdf/zupdfpagerange.h"

class QWidget;
class ZuChangeReport;
class ZuPDFDocument;

// What the page undo commands need of the document view that owns their history. The
// document view implements it and hands a new one to each run through the history's context.
class ZuPDFPageUndoRedoTarget {
 public:
  virtual ~ZuPDFPageUndoRedoTarget();

  // The view's PDF document; null when it shows none.
  virtual ZuPDFDocument* pdfDocument() const = 0;
  // Before pages change: the page texts and text selections are dropped, comment pop-up
  // editing ends, the hovered on-page object and the selection are forgotten.
  virtual void prepareForPageChange() = 0;
  // Whether the document has an AcroForm or an XFA form.
  virtual bool hasForm() const = 0;
  // Applies the document-wide texts of the kinds (-1 header, -2 footer, -3 page numbering,
  // -4 watermark) to the pages p_first to p_last.
  virtual void applyDocumentWideText(const ZuPDFDocumentWideTextKindSet& p_kinds,
                                     int p_first,
                                     int p_last) = 0;
  // Marks the document modified as the report says and hands it to every listener.
  virtual void processChangeReport(const ZuChangeReport* p_report) = 0;
  virtual void recreateFormFieldHandler() = 0;
  // Relayouts every single view keeping its centre point.
  virtual void relayoutViews() = 0;
  virtual void updateViews(bool p_contentChanged, bool p_repaint) = 0;
  // The parent of the insert-pages dialog.
  virtual QWidget* dialogParent() const = 0;
};

// What the insert-pages dialog answered: the pages of a file (all of them or the ranges), or
// a number of empty pages of a size.
struct ZuPDFInsertPagesChoice {
  bool fromFile = false;
  QString path;
  QString password;
  bool useRanges = false;
  QVector<ZuPDFPageRange> ranges;
  double width = 0;
  double height = 0;
  int count = 0;
};

namespace ZuPDFPageUndoRedoServices {

// Runs the insert-pages dialog over p_parent with the initial page size, one page and an
// empty title; false when it was cancelled.
using InsertPagesDialog =
    std::function<bool(QWidget* p_parent, const QSizeF& p_initialSize, ZuPDFInsertPagesChoice*)>;

// Set by the page panel; while unset every insertion counts as cancelled.
void setInsertPagesDialog(const InsertPagesDialog& p_dialog);
const InsertPagesDialog& insertPagesDialog();

}  // namespace ZuPDFPageUndoRedoServices
