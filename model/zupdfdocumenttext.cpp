// The document-wide forms of the page-text operations: selection, copy, headline marks, the
// search highlight and the positions of the two searches.

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaObject>

#include <algorithm>

#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpagetext.h"
#include "model/zupdftextblackener.h"
#include "model/zupdftextreconstructresult.h"
#include "services/zuprogressreportinterface.h"

// Keeps each page's text selection as index ranges in the document's page slots, so a selection
// does not depend on its page being loaded, and runs the text operations page by page. Work on the
// selection goes through visitTextSelection(), which loads a page, hands its text to a callback
// and drops its own reference before the next page. Search highlights live in the page's text
// object instead, so highlighted pages are held by strong references in m_textHolds until a queued
// prune lets them go. Methods called for a page that no longer sits in its slot do nothing. The
// engine lock guards slots and holds, and is taken again by nested calls.
QList<QSharedPointer<ZuPDFPage>> ZuPDFDocument::loadedPages() const {
  const ZuEngineLock lock;
  QList<QSharedPointer<ZuPDFPage>> pages;
  if (m_status != Loaded)
    return pages;
  for (const PageSlot& slot : m_pages) {
    QSharedPointer<ZuPDFPage> page = slot.weak.toStrongRef();
    if (page && page->isLoaded())
      pages.append(page);
  }
  return pages;
}

void ZuPDFDocument::notePageTextState(ZuPDFPage* p_page, bool p_hasState) {
  const ZuEngineLock lock;
  if (!p_page)
    return;
  if (p_hasState) {
    if (m_textHolds.contains(p_page))
      return;
    const int index = p_page->index();
    // The slot must still name this very object. A page whose index is stale, or whose slot was
    // given to another page object, gets no hold.
    if (index < 0 || index >= m_pages.size() || m_pages[index].page != p_page)
      return;
    // The reference is empty when the last owner has already let go, as for a page being
    // destroyed; such a page cannot be held any more.
    QSharedPointer<ZuPDFPage> page = m_pages[index].weak.toStrongRef();
    if (page)
      m_textHolds.insert(p_page, page);
    return;
  }
  // The page may be in the middle of one of its own calls: it is let go later.
  if (m_textHoldPrunePending || !m_textHolds.contains(p_page))
    return;
  // However many pages lose their state before the event loop runs, one prune is queued for them.
  // The prune clears the flag, so later changes can queue another.
  m_textHoldPrunePending = true;
  // The queued call runs from the event loop of the document's thread, after the page's current
  // call has returned. With the document as context, Qt drops the call if the document is
  // destroyed first.
  QMetaObject::invokeMethod(
      this, [this]() { pruneTextHolds(); }, Qt::QueuedConnection);
}

// Each held page is asked afresh for its highlight, so a page that lost its highlight and gained a
// new one before this runs stays held.
void ZuPDFDocument::pruneTextHolds() {
  // Declared outside the locked block so that the references outlive both the lock and the loop.
  // Otherwise erasing an entry could destroy a page in the middle of the iteration.
  QList<QSharedPointer<ZuPDFPage>> released;
  {
    const ZuEngineLock lock;
    m_textHoldPrunePending = false;
    for (auto it = m_textHolds.begin(); it != m_textHolds.end();) {
      ZuPDFPageText* text = it.value()->existingPageText();
      if (!text || !text->hasHighlight()) {
        released.append(it.value());
        // erase() returns the entry after the removed one, so only the other branch advances the
        // iterator.
        it = m_textHolds.erase(it);
      } else {
        ++it;
      }
    }
  }
  // The pages close here, when nobody else holds them.
  released.clear();
}

void ZuPDFDocument::notePageTextSelection(const ZuPDFPage* p_page,
                                          const QList<QPair<int, int>>& p_ranges) {
  const ZuEngineLock lock;
  // A null page becomes index -1, which the range check below turns away together with stale
  // indexes.
  const int index = p_page ? p_page->index() : -1;
  if (index < 0 || index >= m_pages.size() || m_pages[index].page != p_page)
    return;
  m_pages[index].textSelection = p_ranges;
}

// Makes the same identity check as notePageTextSelection(): a page object replaced in its slot
// gets an empty list, not the ranges of its successor.
QList<QPair<int, int>> ZuPDFDocument::textSelectionOf(const ZuPDFPage* p_page) const {
  const ZuEngineLock lock;
  const int index = p_page ? p_page->index() : -1;
  if (index < 0 || index >= m_pages.size() || m_pages[index].page != p_page)
    return {};
  return m_pages[index].textSelection;
}

QList<QPair<int, int>> ZuPDFDocument::pageTextSelection(int p_index) const {
  const ZuEngineLock lock;
  if (p_index < 0 || p_index >= m_pages.size())
    return {};
  return m_pages[p_index].textSelection;
}

bool ZuPDFDocument::hasTextSelection() const {
  const ZuEngineLock lock;
  for (const PageSlot& slot : m_pages) {
    if (!slot.textSelection.isEmpty())
      return true;
  }
  return false;
}

// The indexes come out in ascending order, and visitTextSelection() relies on this to deliver
// copied text in page order.
QList<int> ZuPDFDocument::pagesWithTextSelection() const {
  const ZuEngineLock lock;
  QList<int> pages;
  for (int i = 0; i < m_pages.size(); ++i) {
    if (!m_pages[i].textSelection.isEmpty())
      pages.append(i);
  }
  return pages;
}

void ZuPDFDocument::visitTextSelection(
    const std::function<void(ZuPDFPage*, ZuPDFPageText*)>& p_visit) {
  if (m_status != Loaded)
    return;
  // The index list is a copy, and its lock is already released, so the callback may change
  // selections during the walk. A page that fails to load or has lost its selection is passed over
  // without a callback.
  for (int index : pagesWithTextSelection()) {
    // Let go at the end of the step: the next page loads only after this one closed.
    const QSharedPointer<ZuPDFPage> page = this->page(index, true);
    ZuPDFPageText* text = page ? page->pageText() : nullptr;
    if (text && text->hasSelection())
      p_visit(page.data(), text);
  }
}

void ZuPDFDocument::invalidatePageTexts() {
  if (m_status != Loaded)
    return;
  const ZuEngineLock lock;
  // The ranges count characters of the old text and would mean other characters in the new one.
  // The slots are cleared after the pages, so ranges a page reports while it is invalidated go as
  // well.
  for (const QSharedPointer<ZuPDFPage>& page : loadedPages())
    page->invalidateText();
  for (PageSlot& slot : m_pages)
    slot.textSelection.clear();
}

void ZuPDFDocument::selectAllText() {
  selectAllTextOfPages(0, pageCount() - 1);
}

// The bounds are clamped to the document: with 10 pages, 3 to 50 selects 3 to 9, and 8 to 5
// selects nothing. Pages outside the range keep the selection they had.
void ZuPDFDocument::selectAllTextOfPages(int p_first, int p_last) {
  if (m_status != Loaded)
    return;
  const ZuEngineLock lock;
  const int first = std::max(p_first, 0);
  const int last = std::min(p_last, int(m_pages.size()) - 1);
  if (first > last)
    return;
  // The open end saves loading every page just to learn its character count.
  for (int i = first; i <= last; ++i)
    m_pages[i].textSelection = {{0, TextSelectionToEnd}};
  // The loaded pages show it at once.
  for (const QSharedPointer<ZuPDFPage>& page : loadedPages()) {
    if (page->index() < first || page->index() > last)
      continue;
    if (ZuPDFPageText* text = page->pageText())
      text->selectAll();
  }
}

QString ZuPDFDocument::selectedText(ZuProgressReportInterface* p_progress) {
  if (m_status != Loaded)
    return QString();
  QByteArray bytes;
  const int count = pageCount();
  if (p_progress)
    p_progress->setTotal(pagesWithTextSelection().size());
  bool cancelled = false;
  // The callback cannot end the walk. After a cancel the remaining pages are still visited, but
  // each returns at the flag without adding text.
  visitTextSelection([&](ZuPDFPage* p_page, ZuPDFPageText* p_text) {
    if (p_progress) {
      // Asked between pages, with no page's engine work under way: the answer may let the
      // window's pending events run.
      cancelled = cancelled || p_progress->isCancelRequested();
      p_progress->addProgress(1);
    }
    if (cancelled)
      return;
    // No outlines are built for it: the text alone says whether the page adds anything.
    if (!p_text->appendSelectedText(&bytes))
      return;
    // The buffer holds UTF-16 with the low byte first, so a line feed is 0x0A followed by 0x00.
    // Adding only one byte would shift all later text. The document's last page gets no line feed;
    // in a document of 5 pages with text selected on pages 0 and 2, both get one.
    if (p_page->index() < count - 1)
      bytes.append('\n').append('\0');
  });
  if (cancelled)
    return QString();
  // The length is counted in 16-bit units, so 10 bytes make 5 units.
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

void ZuPDFDocument::copySelectedText(ZuProgressReportInterface* p_progress) {
  if (m_status != Loaded)
    return;
  const QString text = selectedText(p_progress);
  // A cancelled copy leaves the clipboard as it was. A cancel requested only after the last page
  // was read does not count, since the text is complete by then.
  if (text.isNull() && p_progress && p_progress->isCancelRequested())
    return;
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(text, QClipboard::Clipboard);
}

int ZuPDFDocument::pageTextCharCount(int p_index) {
  if (m_status != Loaded || p_index < 0 || p_index >= pageCount())
    return 0;
  QSharedPointer<ZuPDFPage> page = this->page(p_index, true);
  return page ? page->textCharCount() : 0;
}

// The given page itself is not tested and the search does not wrap round. Pages are loaded one at
// a time until one has text, so a long run without text takes a load for each page.
int ZuPDFDocument::nextPageWithText(int p_index) {
  const int count = pageCount();
  if (m_status != Loaded || p_index < 0 || p_index >= count)
    return -1;
  for (int i = p_index + 1; i < count; ++i) {
    QSharedPointer<ZuPDFPage> page = this->page(i, true);
    if (page && page->hasText())
      return i;
  }
  return -1;
}

// From page 0 the loop does not run and the result is -1.
int ZuPDFDocument::previousPageWithText(int p_index) {
  const int count = pageCount();
  if (m_status != Loaded || p_index < 0 || p_index >= count)
    return -1;
  for (int i = p_index - 1; i >= 0; --i) {
    QSharedPointer<ZuPDFPage> page = this->page(i, true);
    if (page && page->hasText())
      return i;
  }
  return -1;
}

// ---- Headline marks ----

void ZuPDFDocument::tagSelectedText(int p_tag,
                                    int p_group,
                                    bool p_dryRun,
                                    QSet<int>* p_touchedPages) {
  const ZuEngineLock lock;
  // Emptied before the status check, so the caller does not read page numbers from an earlier call
  // after an early return.
  if (p_touchedPages)
    p_touchedPages->clear();
  if (m_status != Loaded)
    return;
  visitTextSelection([&](ZuPDFPage* p_page, ZuPDFPageText* p_text) {
    bool found = false;
    // The pages found are reported for a dry run too, which lets a caller learn them before
    // changing anything.
    p_text->tagRanges(p_tag, p_group, p_text->selectionRanges(), p_dryRun, &found);
    if (found && p_touchedPages)
      p_touchedPages->insert(p_page->index());
  });
}

QSet<QPair<int, int>> ZuPDFDocument::selectedTextTags() {
  QSet<QPair<int, int>> tags;
  if (m_status != Loaded)
    return tags;
  visitTextSelection([&](ZuPDFPage*, ZuPDFPageText* p_text) {
    tags.unite(p_text->tagsInRanges(p_text->selectionRanges()));
  });
  return tags;
}

// Walks the whole document and not just the selection, because text with the same tags may stand
// on pages that are not selected. An empty set returns before any page is loaded.
void ZuPDFDocument::eraseTextTags(const QSet<QPair<int, int>>& p_tags,
                                  bool p_dryRun,
                                  QSet<int>* p_touchedPages) {
  const ZuEngineLock lock;
  if (p_touchedPages)
    p_touchedPages->clear();
  if (m_status != Loaded || p_tags.isEmpty())
    return;
  const int count = pageCount();
  for (int i = 0; i < count; ++i) {
    QSharedPointer<ZuPDFPage> page = this->page(i, true);
    ZuPDFPageText* text = page ? page->pageText() : nullptr;
    if (!text)
      continue;
    bool found = false;
    text->removeTags(p_tags, p_dryRun, &found);
    if (found && p_touchedPages)
      p_touchedPages->insert(i);
  }
}

int ZuPDFDocument::largestTextTagGroup() {
  int largest = 0;
  if (m_status != Loaded)
    return largest;
  const int count = pageCount();
  for (int i = 0; i < count; ++i) {
    QSharedPointer<ZuPDFPage> page = this->page(i, true);
    if (ZuPDFPageText* text = page ? page->pageText() : nullptr)
      largest = std::max(largest, text->maxTagGroup());
  }
  return largest;
}

// A negative m_lastHeadlineId means the pages have not been read yet. If the largest group in use
// is 7, the first call reads all pages and returns 8, and the next returns 9 without reading them
// again.
int ZuPDFDocument::nextHeadlineId() {
  if (m_lastHeadlineId < 0)
    m_lastHeadlineId = largestTextTagGroup();
  return ++m_lastHeadlineId;
}

// ---- Search highlight and positions ----

void ZuPDFDocument::clearTextHighlights() {
  if (m_status != Loaded)
    return;
  // Going through the loaded pages is enough, as a highlight exists only in a page's text object.
  // existingPageText() may give null, and such a page has nothing to clear.
  for (const QSharedPointer<ZuPDFPage>& page : loadedPages()) {
    if (ZuPDFPageText* text = page->existingPageText())
      text->clearHighlight();
  }
}

void ZuPDFDocument::highlightTextMatch(int p_page, int p_start, int p_count) {
  if (m_status != Loaded)
    return;
  // Comes before the page check, so a page number outside the document, such as -1, just removes
  // the old highlight.
  clearTextHighlights();
  if (p_page < 0 || p_page >= pageCount())
    return;
  QSharedPointer<ZuPDFPage> page = this->page(p_page, true);
  // The end is inclusive: a match at 10 with 4 characters covers 10 to 13.
  if (ZuPDFPageText* text = page ? page->pageText() : nullptr)
    text->setHighlight(p_start, p_start + p_count - 1);
}

QRectF ZuPDFDocument::textHighlightRect(const int* p_preferredPage, int* p_page) {
  if (p_page)
    *p_page = -1;
  if (m_status != Loaded)
    return QRectF();
  // This list keeps the pages alive while the plain pointer to the chosen text is in use, up to
  // the return.
  const QList<QSharedPointer<ZuPDFPage>> pages = loadedPages();
  const ZuPDFPageText* chosen = nullptr;
  int chosenPage = -1;
  if (p_preferredPage && *p_preferredPage >= 0 && *p_preferredPage < pageCount()) {
    for (const QSharedPointer<ZuPDFPage>& page : pages) {
      ZuPDFPageText* text = page->existingPageText();
      if (page->index() == *p_preferredPage && text && text->hasHighlight()) {
        chosen = text;
        chosenPage = page->index();
      }
    }
  }
  // Without a highlight on the preferred page, the first highlighted page in page order is taken.
  // If there is none, the page stays -1 and the rectangle is empty.
  for (int i = 0; !chosen && i < pages.size(); ++i) {
    ZuPDFPageText* text = pages.at(i)->existingPageText();
    if (text && text->hasHighlight()) {
      chosen = text;
      chosenPage = pages.at(i)->index();
    }
  }
  if (p_page)
    *p_page = chosenPage;
  return chosen ? chosen->highlightBounds() : QRectF();
}

void ZuPDFDocument::resetTextSearch() {
  // A search running on its thread uses the cursor; it checks the cursor before use anyway.
  if (m_runningSearches.load() == 0)
    m_textSearchCursor.close();
  m_textSearchState = ZuPDFDocumentTextSearch::SearchState(QString(), -1, 0);
}

void ZuPDFDocument::resetAnnotationSearch() {
  m_annotationSearchState =
      ZuPDFAnnotationTextSearch::SearchState(QString(), nullptr, nullptr, nullptr, -1, 0);
}

// A position reported while m_showingTextMatch is set is dropped, so the stored one stays in
// place.
void ZuPDFDocument::storeTextSearchState(const ZuPDFDocumentTextSearch::SearchState& p_state) {
  if (!m_showingTextMatch)
    m_textSearchState = p_state;
}

void ZuPDFDocument::storeAnnotationSearchState(
    const ZuPDFAnnotationTextSearch::SearchState& p_state) {
  if (!m_showingAnnotationMatch)
    m_annotationSearchState = p_state;
}

bool ZuPDFDocument::findNextText(ZuPDFDocumentTextSearch::SearchState& p_state,
                                 bool p_wholeWords,
                                 bool p_matchCase,
                                 bool p_forward,
                                 bool p_showProgress,
                                 QWidget* p_parent) {
  if (m_status != Loaded)
    return false;
  // The search object lives for this one call, so what must last until the next call has to be in
  // p_state or in the document.
  ZuPDFDocumentTextSearch search(this);
  return search.findNext(p_state, p_wholeWords, p_matchCase, p_forward, p_showProgress, p_parent);
}

bool ZuPDFDocument::findNextAnnotationText(ZuPDFAnnotationTextSearch::SearchState& p_state,
                                           bool p_wholeWords,
                                           bool p_matchCase,
                                           bool p_forward,
                                           QWidget* p_parent) {
  if (m_status != Loaded)
    return false;
  ZuPDFAnnotationTextSearch search(this);
  // There is no separate progress flag here as in findNextText(); passing a parent widget takes
  // its place.
  return search.findNext(p_state, p_wholeWords, p_matchCase, p_forward, p_parent != nullptr,
                         p_parent);
}

// ---- Blackening ----

namespace {

// Runs |p_run| on every page with a text selection (see visitTextSelection) and merges the
// pages' results into |p_result|; each page counts as one step of |p_progress|, and sets
// |*p_ran|.
template <typename ResultT, typename RunT>
void runOnSelectionPages(ZuPDFDocument* p_document,
                         ZuProgressReportInterface* p_progress,
                         ResultT* p_result,
                         bool* p_ran,
                         RunT p_run) {
  p_document->visitTextSelection([&](ZuPDFPage* p_page, ZuPDFPageText*) {
    p_result->merge(p_run(p_page));
    *p_ran = true;
    // Only steps are added. No total is set here, unlike in selectedText(), so the caller has to
    // set it.
    if (p_progress)
      p_progress->addProgress(1);
  });
}

}  // namespace

ZuPDFTextBlackenResult ZuPDFDocument::blackenSelection(bool p_dryRun,
                                                       bool p_withSnapshots,
                                                       ZuProgressReportInterface* p_progress) {
  const ZuEngineLock lock;
  ZuPDFTextBlackenResult result;
  if (m_status != Loaded)
    return result;
  bool ran = false;
  runOnSelectionPages(this, p_progress, &result, &ran, [&](ZuPDFPage* p_page) {
    return p_page->blackenSelection(p_dryRun, p_withSnapshots);
  });
  // Depends on a page having been run, not on what the run found: a real run over a selected page
  // marks the document modified even with a box count of 0.
  if (!p_dryRun && ran)
    setModified(true);
  // Unlike the modified mark, this needs at least one box.
  if (!p_dryRun && result.boxCount > 0)
    m_blackened = true;
  return result;
}

// The result may carry strong references to pages along with their text boxes, so those pages
// cannot close until the caller lets go of the result.
ZuPDFTextReconstructResult ZuPDFDocument::reconstructSelection(
    bool p_dryRun,
    bool p_withSnapshots,
    ZuProgressReportInterface* p_progress) {
  const ZuEngineLock lock;
  ZuPDFTextReconstructResult result;
  if (m_status != Loaded)
    return result;
  bool ran = false;
  runOnSelectionPages(this, p_progress, &result, &ran, [&](ZuPDFPage* p_page) {
    ZuPDFTextReconstructResult made = p_page->reconstructSelection(p_dryRun, p_withSnapshots);
    // The text boxes belong to the page's private data: the page stays while they are used.
    if (!made.textDocuments.isEmpty())
      made.pages.append(m_pages[p_page->index()].weak.toStrongRef());
    return made;
  });
  if (!p_dryRun && ran)
    setModified(true);
  return result;
}
