#pragma once

#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QtGlobal>

#include "model/zupdflibrary.h"
#include "pdf/doc/fpdf_zu_snapshot.h"

// The content of one page before an edit and, once the edit is undone, after it: what the
// undo commands of edits to page content (blackening, headline marks, text reconstruction)
// keep for each page they changed. The caller holds the library's lock.
class ZuPDFDocument;
class ZuPDFPage;

struct ZuPDFPageContentSnapshots {
  int pageIndex = -1;
  FPDF_CONTENTSNAPSHOT contentBefore = nullptr;
  FPDF_CONTENTSNAPSHOT contentAfter = nullptr;

  // Undo keeps the page's content as it is now and puts back the one from before; redo puts
  // back the content kept by the undo. False (and nothing done) for a redo without it.
  bool restoreContent(FPDF_PAGE p_page, bool p_undo);
  // The same on the document's page (loaded for it); the page, or null when it is missing or
  // nothing was done.
  QSharedPointer<ZuPDFPage> restoreContent(ZuPDFDocument* p_document, bool p_undo);
  void release();
  qint64 size() const;
};

// Takes the contents before an edit (snapshot, page index) over into the records of |p_pages|,
// one a page (made as needed; a page named twice keeps its last one); the list is left empty.
template <typename Page>
void ZuPDFTakeOverContentSnapshots(QList<QPair<FPDF_CONTENTSNAPSHOT, int>>* p_snapshots,
                                   QList<Page>* p_pages) {
  for (auto& entry : *p_snapshots) {
    if (!entry.first)
      continue;
    Page* page = nullptr;
    for (Page& known : *p_pages) {
      if (known.pageIndex == entry.second) {
        page = &known;
        break;
      }
    }
    if (!page) {
      p_pages->append(Page());
      page = &p_pages->last();
      page->pageIndex = entry.second;
    } else if (page->contentBefore && page->contentBefore != entry.first) {
      FPDF_ReleaseContentSnapshot(&page->contentBefore);
    }
    page->contentBefore = entry.first;
    entry.first = nullptr;
  }
  p_snapshots->clear();
}

// Frees the contents the records of |p_pages| hold, under the library's lock (an undo command
// that goes is released wherever its history lets it go).
template <typename Page>
void ZuPDFReleaseContentSnapshots(QList<Page>* p_pages) {
  const ZuEngineLock locker;
  for (Page& page : *p_pages)
    page.release();
}

// What the records of |p_pages| cost in memory: their contents and 28 bytes each.
template <typename Page>
qint64 ZuPDFContentSnapshotsCost(const QList<Page>& p_pages) {
  qint64 bytes = 28 * qint64(p_pages.size());
  for (const Page& page : p_pages)
    bytes += page.size();
  return bytes;
}
