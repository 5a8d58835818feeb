#pragma once

#include <QByteArray>
#include <QVector>

#include <memory>

#include "commands/undo/zuundoredocmd.h"
#include "pdf/doc/fpdf_zu_pagetree.h"

class ZuPDFDocument;
class ZuPDFPageUndoRedoTarget;

// Base of the page undo commands (rotate, delete, insert, move). One routine serves the first
// run, redo and undo; it works on the document of the view whose page target the context hands
// out, under the engine lock, and ends with a page report and a refresh of the views.
class ZuPDFPageUndoRedoCmdBase : public ZuUndoRedoCmd {
 public:
  enum Mode { FirstRun = 0, Redo = 1, Undo = 2 };
  // The page size taken when none can be read: A4 in points.
  static constexpr double kA4Width = 595.275590551181;
  static constexpr double kA4Height = 841.8897637795275;

  // The first run, by the code that makes the command (the page panel) with its context.
  // False when it did nothing; the caller then deletes the command.
  bool firstRun(ZuUndoRedoContext& p_context) { return run(FirstRun, p_context); }
  void redo(ZuUndoRedoContext& p_context) override { run(Redo, p_context); }
  void undo(ZuUndoRedoContext& p_context) override { run(Undo, p_context); }
  virtual bool run(int p_mode, ZuUndoRedoContext& p_context) = 0;

  // The list without duplicates, ascending.
  static QVector<int> sortedUnique(QVector<int> p_list);
  // The indices p_first to p_last.
  static QVector<int> range(int p_first, int p_last);

 protected:
  // The context's page target, prepared for a page change, and its document; null, with nothing
  // done, when there is no such view or it shows no document. Called with the engine lock held.
  static std::unique_ptr<ZuPDFPageUndoRedoTarget> beginPageChange(
      const ZuUndoRedoContext& p_context,
      ZuPDFDocument** p_document);
  // After pages came or went: the page numbering from p_first to the last page and the report
  // of those pages selecting p_select; an empty report selecting -1 when nothing changed or
  // no page is left.
  static void renumberAndReport(ZuPDFPageUndoRedoTarget* p_target,
                                int p_first,
                                int p_newCount,
                                bool p_changed,
                                int p_select);
  // Sends the page report (origin undo/redo, pages, kind 6) with the page list and the page
  // to select.
  static void reportPages(ZuPDFPageUndoRedoTarget* p_target,
                          const QVector<int>& p_pages,
                          int p_select);
  // Relayouts and repaints every view.
  static void refreshViews(ZuPDFPageUndoRedoTarget* p_target);

  // Saves the private data of the page at p_index (when it is loaded) into *p_data and takes the
  // page out of the document keeping its record in *p_record (null when the document did not remove
  // it). Returns the size of the saved data.
  static qint64 takePageOut(ZuPDFDocument* p_document,
                            int p_index,
                            FPDF_REMOVEDPAGE* p_record,
                            QByteArray* p_data);
  // Puts the page of *p_record back at p_index and loads its private data from *p_data. A
  // record that could not go back is freed (the page stays out); the data is emptied. True
  // when the page came back.
  static bool putPageBack(ZuPDFDocument* p_document,
                          int p_index,
                          FPDF_REMOVEDPAGE* p_record,
                          QByteArray* p_data);
  // Frees every record still held; the pages stay out for good.
  static void freeRecords(QVector<FPDF_REMOVEDPAGE>* p_records);
  // Takes the p_count pages from p_first on out, the last first, into fresh records and data
  // (the old records freed). Returns the size of the saved data; *p_removed is how many went.
  static qint64 takeRangeOut(ZuPDFDocument* p_document,
                             int p_first,
                             int p_count,
                             QVector<FPDF_REMOVEDPAGE>* p_records,
                             QVector<QByteArray>* p_data,
                             int* p_removed);
  // Puts the pages of the records back from p_first on, in their order; a page that cannot go
  // back leaves no gap. Returns how many came back.
  static int putRangeBack(ZuPDFDocument* p_document,
                          int p_first,
                          int p_count,
                          QVector<FPDF_REMOVEDPAGE>* p_records,
                          QVector<QByteArray>* p_data);
};
