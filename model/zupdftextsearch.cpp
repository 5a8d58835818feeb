/*
 * Finds text step by step in the page text and in the comments of a document, forward or backward,
 * going round the end of the document until it is back at its start. The caller's SearchState
 * carries the start, the last match and the number of laps from one call to the next, so a call
 * goes on where the last one stopped. The page text search can run on a thread of its own behind a
 * progress window and keeps an open engine search in the document's cursor; the comment search
 * runs on the calling thread. When pages are removed, inserted or moved, followPageOrder() carries
 * a state over to the new page numbers.
 */
#include "model/zupdftextsearch.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPair>
#include <QSharedPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimer>

#include <climits>
#include <memory>

#include "fpdf_annot.h"
#include "fpdf_doc.h"
#include "fpdf_text.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpagetext.h"
#include "model/zupdfscopedhandles.h"
#include "model/zupdftext_p.h"
#include "services/zugeneralprogressreporter.h"
#include "services/zuwaitwatch.h"

namespace {

// Runs |p_work| on a thread of its own while the calling (GUI) thread goes on with its event
// loop, a progress window over |p_parent| following |p_reached|.
void runWithProgress(QWidget* p_parent,
                     const QString& p_title,
                     int p_total,
                     const std::atomic<int>& p_reached,
                     const std::function<void()>& p_work) {
  ZuGeneralProgressReporter reporter(p_parent, p_title, p_total, 500.0, 33, false, p_title);
  reporter.setLazyReporting(true, 40);
  QEventLoop loop;
  QThread* thread = QThread::create(p_work);
  // Connected before the thread starts, so that even a very short search cannot finish unnoticed.
  QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
  QTimer ticker;
  ticker.setInterval(40);
  // The GUI thread polls the atomic counter, so the worker never touches the progress window. The
  // captured references stay valid because the timer dies with this frame.
  QObject::connect(&ticker, &QTimer::timeout, [&]() { reporter.setProgress(p_reached.load()); });
  ticker.start();
  thread->start();
  ZuWaitWatch::beforeWait("a wait for the text search thread");
  if (!thread->isFinished())
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  // finished() is emitted shortly before the thread has really ended, and a QThread must not be
  // deleted while it runs.
  ZuWaitWatch::waitForThread(*thread);
  delete thread;
}

// Wraps |*p_page| around the document's |p_pages| pages, counting the laps in |*p_wrapCount|.
void wrapPage(int* p_page, int* p_wrapCount, int p_pages) {
  // Corrects a single step over either end, not a larger jump. With 10 pages, page 10 becomes 0
  // with one lap more, and page -1 becomes 9 with one lap less.
  if (*p_page < 0) {
    *p_page = p_pages - 1;
    --*p_wrapCount;
  } else if (*p_page >= p_pages) {
    *p_page = 0;
    ++*p_wrapCount;
  }
}

}  // namespace

// ---- ZuPDFPageOrderChange ----

int ZuPDFPageOrderChange::page(int p_page) const {
  // Gives the new index of an old page, or -1 when it was removed.
  switch (kind) {
    case Removed:
      // With page 3 removed, 2 stays 2, 3 gives -1 and 4 becomes 3.
      return p_page < index ? p_page : p_page == index ? -1 : p_page - 1;
    case Inserted:
      // With 3 pages inserted at 2, page 1 stays and page 2 becomes 5.
      return p_page < index ? p_page : p_page + count;
    case Moved:
      if (p_page == index)
        return target;
      // Moving page 1 to 4 shifts pages 2 to 4 down by one; the next case is the mirror image,
      // where moving 4 to 1 shifts pages 1 to 3 up.
      if (index < target && p_page > index && p_page <= target)
        return p_page - 1;
      if (target < index && p_page >= target && p_page < index)
        return p_page + 1;
      return p_page;
  }
  return p_page;
}

// A place is the gap before a page and may equal the page count, which is the gap after the last
// page. Unlike page() it always has an answer, since a gap outlives the page behind it.
int ZuPDFPageOrderChange::place(int p_place) const {
  switch (kind) {
    case Removed:
      // With page 3 removed, place 3 stays and now lies before the old page 4, while place 4
      // becomes 3.
      return p_place <= index ? p_place : p_place - 1;
    case Inserted:
      // Pages put in at the place come after it: a search going on from there meets them.
      return p_place <= index ? p_place : p_place + count;
    case Moved:
      // The gap after the last page stays there, as a move does not change the page count; other
      // places follow the page behind them.
      return p_place >= newPageCount ? p_place : page(p_place);
  }
  return p_place;
}

// Exactly one of the two outputs is written: the new page on true, the place to go on from on
// false.
bool ZuPDFPageOrderChange::followMatch(int* p_page, int* p_resumePlace) const {
  const int moved = page(*p_page);
  if (moved >= 0) {
    *p_page = moved;
    return true;
  }
  *p_resumePlace = place(*p_page);
  return false;
}

bool ZuPDFPageOrderChange::followStart(int* p_startPage, int* p_wrapCount) const {
  const int moved = page(*p_startPage);
  if (moved >= 0) {
    *p_startPage = moved;
    return true;
  }
  *p_startPage = place(*p_startPage);
  if (*p_startPage >= newPageCount) {
    *p_startPage = 0;
    // The removed start page was the last one, so the start itself moves over the end to page 0
    // and the count must give back that lap. With start 9 of 10 pages and a search now on page 3
    // in lap 1, the start becomes 0 and page 3 belongs to lap 0.
    --*p_wrapCount;
  }
  return false;
}

// ---- ZuPDFDocumentTextSearch ----

void ZuPDFDocumentTextSearch::SearchState::followPageOrder(const ZuPDFPageOrderChange& p_change) {
  if (!isValid())
    return;
  // With no pages left there is nothing to go on from, so the whole state is reset.
  if (p_change.newPageCount <= 0) {
    *this = SearchState();
    return;
  }
  if (isMatchValid()) {
    if (!p_change.followMatch(&matchPage, &resumePlace))
      clearMatch();
  } else if (resumePlace >= 0) {
    // A place still waiting from an earlier removal has to follow later changes too.
    resumePlace = p_change.place(resumePlace);
  }
  // Before the first character of the page that came into the start's place: every match
  // there lies past the start going forward and before it going backward.
  if (!p_change.followStart(&startPage, &wrapCount))
    startChar = -1;
}

void ZuPDFDocumentTextSearch::Cursor::close() {
  const ZuEngineLock locker;
  // The search handle is closed before the page is let go, because it works on that page's text.
  if (handle)
    FPDFText_FindClose(handle);
  handle = nullptr;
  nextFrom = -1;
  page.clear();
}

ZuPDFDocumentTextSearch::ZuPDFDocumentTextSearch(ZuPDFDocument* p_document)
    : m_document(p_document) {}

bool ZuPDFDocumentTextSearch::findNext(SearchState& p_state,
                                       bool p_wholeWords,
                                       bool p_matchCase,
                                       bool p_forward,
                                       bool p_showProgress,
                                       QWidget* p_parent) {
  if (!m_document)
    return false;
  // The progress window and its event loop belong to the GUI thread; calls from other threads
  // search in place.
  const bool onGuiThread = QCoreApplication::instance() &&
                           QThread::currentThread() == QCoreApplication::instance()->thread();
  if (!p_showProgress || !p_parent || !onGuiThread)
    return step(p_state, p_wholeWords, p_matchCase, p_forward, nullptr);
  // The thread works on a copy, so code run by the event loop meanwhile never sees a half-changed
  // state. The caller's state is replaced after the thread has ended.
  SearchState state = p_state;
  bool found = false;
  std::atomic<int> reached{0};
  const int direction = p_forward ? 1 : -1;
  // The search's thread counts as running until its last step: a document that goes away
  // meanwhile (inside the event loop that runs while we wait) stops the search and waits only
  // for that thread, not for this call.
  ZuPDFDocument* document = m_document;
  // Noted before the thread is created, so there is no moment in which it runs uncounted.
  document->noteSearchThreadStarted();
  runWithProgress(p_parent, tr("Searching text on page"), document->pageCount(), reached,
                  [&, document]() {
                    found = step(state, p_wholeWords, p_matchCase, p_forward,
                                 [&](int p_steps) { reached.store(direction * p_steps); });
                    document->noteSearchThreadEnded();
                  });
  p_state = state;
  return found;
}

// Does one search step: looks from the last match, the resume place or the start, page by page,
// until a match is found or the lap is complete. The match is cleared first, so a false return
// leaves none in the state.
bool ZuPDFDocumentTextSearch::step(SearchState& p_state,
                                   bool p_wholeWords,
                                   bool p_matchCase,
                                   bool p_forward,
                                   const std::function<void(int)>& p_pageReached) const {
  const SearchState previous = p_state;
  p_state.clearMatch();
  // finished is sticky: once the lap is complete, further calls with this state find nothing.
  if (p_state.text.isEmpty() || p_state.finished || !m_document)
    return false;
  const int pages = m_document->pageCount();
  const int direction = p_forward ? 1 : -1;
  int page = p_state.startPage;
  int position = p_state.startChar;
  const auto pastEnd = [&]() {
    // The start page is visited a second time for the part not yet searched. Starting forward on
    // page 3, page 3 in lap 1 is still searched and page 4 ends it. If the start is the last page,
    // no later page exists in lap 1, and the test for a second lap ends the search.
    return p_forward
               ? (p_state.wrapCount > 1 || (p_state.wrapCount > 0 && page > p_state.startPage))
               : (p_state.wrapCount < -1 || (p_state.wrapCount < 0 && page < p_state.startPage));
  };
  if (previous.isMatchValid()) {
    page = previous.matchPage;
    // After a match on characters 10 to 14, the search goes on at 15 forward or at 9 backward.
    position = p_forward ? previous.matchLast + 1 : previous.matchFirst - 1;
  } else if (p_state.resumePlace >= 0) {
    // The last match's page went: on with the page after its place, or the one before it.
    page = p_forward ? p_state.resumePlace : p_state.resumePlace - 1;
    position = p_forward ? 0 : INT_MAX;
    // The place is used up here; from now on the page and the lap count carry the position.
    p_state.resumePlace = -1;
    wrapPage(&page, &p_state.wrapCount, pages);
    if (pastEnd()) {
      p_state.finished = true;
      return false;
    }
  }
  // Also catches a document without pages, where wrapping cannot give a usable index.
  if (page < 0 || page >= pages)
    return false;
  const ZuPDFText::Utf16 pattern(p_state.text);
  const unsigned long flags =
      (p_wholeWords ? FPDF_MATCHWHOLEWORD : 0) | (p_matchCase ? FPDF_MATCHCASE : 0);
  bool firstPage = true;
  // A cancelled search returns false without setting finished, unlike one that has completed its
  // lap.
  while (!m_document->isSearchCancelled()) {
    // Reports the distance from the start page in pages. With 10 pages, start 8 and page 1 in lap
    // 1 this is 10 + 1 - 8 = 3; backward from 2 to page 9 in lap -1 it is 3 as well.
    if (p_pageReached)
      p_pageReached(direction * (pages * p_state.wrapCount + page - p_state.startPage));
    // The position applies to the first page alone; later pages are entered at their near end,
    // with INT_MAX cut down to the last character below.
    const int from = firstPage ? position : (p_forward ? 0 : INT_MAX);
    Cursor& cursor = m_document->textSearchCursor();
    // The cursor belongs to the document and is shared by its searches, so it is continued only if
    // page, text, flags, direction and position all match this step. Otherwise the engine would go
    // on from some other search's place.
    const bool goOn = firstPage && cursor.handle && cursor.page && cursor.page->index() == page &&
                      cursor.text == p_state.text && cursor.flags == flags &&
                      cursor.forward == p_forward && cursor.nextFrom == from;
    if (!goOn)
      cursor.close();
    const QSharedPointer<ZuPDFPage> pageObject = goOn ? cursor.page : m_document->page(page, true);
    {
      // Taken anew for each page, so other threads can reach the engine between two pages of a
      // long search.
      const ZuEngineLock locker;
      FPDF_SCHHANDLE handle = goOn ? cursor.handle : nullptr;
      if (!handle) {
        ZuPDFPageText* text = pageObject ? pageObject->pageText() : nullptr;
        // A page whose text is not loaded counts as having no characters and is passed over like
        // an empty one.
        const int count =
            text && text->loadState() == ZuPDFPageText::Loaded ? text->charCount() : 0;
        if (count > 0)
          handle = FPDFText_FindStart(text->textPage(), pattern.wide(), flags,
                                      qBound(0, from, count - 1));
      }
      if (handle) {
        if (p_forward ? FPDFText_FindNext(handle) : FPDFText_FindPrev(handle)) {
          // Only a match inside the page's characters counts: a wrong answer must not reach
          // the highlight or the next search's start.
          ZuPDFPageText* text = pageObject ? pageObject->pageText() : nullptr;
          const int count = text ? text->charCount() : 0;
          const int first = FPDFText_GetSchResultIndex(handle);
          const int length = FPDFText_GetSchCount(handle);
          // Comparing with count - first avoids an overflow in first + length. With 100 characters
          // and a match at 95, length 5 passes and 6 does not.
          if (first >= 0 && length > 0 && first < count && length <= count - first) {
            p_state.matchPage = page;
            p_state.matchFirst = first;
            p_state.matchLength = length;
            p_state.matchLast = first + length - 1;
          }
        }
        if (p_state.isMatchValid()) {
          // The cursor takes over the handle and shares the page, which keeps the page alive as
          // long as the handle is open.
          cursor.page = pageObject;
          cursor.handle = handle;
          cursor.text = p_state.text;
          cursor.flags = flags;
          cursor.forward = p_forward;
          // Must be worked out like the starting position above, or the next step would not
          // recognise its own cursor.
          cursor.nextFrom = p_forward ? p_state.matchLast + 1 : p_state.matchFirst - 1;
        } else {
          // A search begun here goes with its owner; the cursor's own goes with the cursor.
          if (handle != cursor.handle)
            ZuScopedTextFind(handle).reset();
          cursor.close();
        }
      }
    }
    if (p_state.isMatchValid()) {
      // Back on the start page after a lap, matches beyond the start were already reported. With
      // start character 50 going forward, a match at 40 still counts and one at 60 ends the
      // search; backward, a match ending at 60 counts and one ending at 50 does not.
      const bool pastStart =
          page == p_state.startPage &&
          ((p_forward && p_state.wrapCount > 0 && p_state.matchFirst >= p_state.startChar) ||
           (!p_forward && p_state.wrapCount < 0 && p_state.startChar >= p_state.matchLast));
      if (pastStart) {
        p_state.clearMatch();
        p_state.finished = true;
        return false;
      }
      ++p_state.count;
      return true;
    }
    p_state.clearMatch();
    page += direction;
    wrapPage(&page, &p_state.wrapCount, pages);
    if (pastEnd()) {
      p_state.finished = true;
      return false;
    }
    firstPage = false;
  }
  return false;
}

// ---- ZuPDFAnnotationTextSearch ----

ZuPDFAnnotationTextSearch::ZuPDFAnnotationTextSearch(ZuPDFDocument* p_document)
    : m_document(p_document) {}

void ZuPDFAnnotationTextSearch::SearchState::followPageOrder(const ZuPDFPageOrderChange& p_change) {
  if (!isValid())
    return;
  if (p_change.newPageCount <= 0) {
    *this = SearchState();
    return;
  }
  // A match on a removed page is dropped and its place kept in resumePlace, from which the next
  // findNext() goes on.
  if (match.isValid()) {
    if (!p_change.followMatch(&match.page, &resumePlace))
      match = Match();
  } else if (resumePlace >= 0) {
    resumePlace = p_change.place(resumePlace);
  }
  // As for the page text: the start of the page that came into the start's place.
  if (!p_change.followStart(&startPage, &wrapCount)) {
    // Two null handles mean "the start of the page" to findNext(), as the old start comment went
    // with its page.
    startPopup = nullptr;
    startAnnotation = nullptr;
    startChar = -1;
  }
}

namespace {

using Pairs = QList<QPair<FPDF_ZU_ANNOTATION, FPDF_ZU_ANNOTATION>>;

Pairs pairsOf(FPDF_DOCUMENT p_document, int p_page) {
  Pairs pairs;
  ZuPDFAnnotationHelper::popupPairs(p_document, p_page, pairs);
  return pairs;
}

int indexOfPair(const Pairs& p_pairs, FPDF_ZU_ANNOTATION p_popup, FPDF_ZU_ANNOTATION p_annotation) {
  for (int i = 0; i < p_pairs.size(); ++i) {
    if (p_pairs.at(i).first == p_popup && p_pairs.at(i).second == p_annotation)
      return i;
  }
  // The size stands for "not found". As a loop index it lies past the end, so that page is left
  // without searching a comment.
  return p_pairs.size();
}

}  // namespace

void ZuPDFAnnotationTextSearch::startState(SearchState* p_state,
                                           const QString& p_text,
                                           FPDF_DOCUMENT p_document,
                                           int p_pageIndex) {
  if (!p_state)
    return;
  // A page without comments gives a null pair, which findNext() treats as the start of the page.
  const Pairs pairs = p_document ? pairsOf(p_document, p_pageIndex) : Pairs();
  FPDF_ZU_ANNOTATION popup = pairs.isEmpty() ? nullptr : pairs.first().first;
  FPDF_ZU_ANNOTATION annotation = pairs.isEmpty() ? nullptr : pairs.first().second;
  *p_state = SearchState(p_text, p_document, popup, annotation, p_pageIndex, 0);
}

// Searches one comment and returns an invalid match when there is nothing to search or nothing
// found.
ZuPDFAnnotationTextSearch::Match ZuPDFAnnotationTextSearch::findInComment(
    const QString& p_text,
    int p_from,
    FPDF_ZU_ANNOTATION p_popup,
    FPDF_ZU_ANNOTATION p_annotation,
    int p_page,
    bool p_wholeWords,
    bool p_matchCase,
    bool p_forward) const {
  Match match;
  if ((!p_popup && !p_annotation) || p_text.isEmpty() || p_page < 0)
    return match;
  QString content;
  {
    // The lock covers the reading of the comment; the search itself works on a Qt copy without it.
    const ZuEngineLock locker;
    FPDF_ZU_ANNOTATION source = p_popup;
    // The annotation's own text goes before the popup's, provided its subtype is supported and it
    // has an RC or Contents entry. Otherwise the popup is read, if there is one.
    if (p_annotation && FPDFAnnot_IsSupportedSubtype(FPDFAnnotDict_GetSubtype(p_annotation)) &&
        (FPDFAnnotDict_HasKey(p_annotation, "RC") ||
         FPDFAnnotDict_HasKey(p_annotation, "Contents"))) {
      source = p_annotation;
    }
    if (!source)
      return match;
    content = FPDFAnnotDict_HasRichText(source) ? ZuPDFAnnotationHelper::richContents(source)
                                                : ZuPDFAnnotationHelper::contents(source);
  }
  QTextDocument document;
  document.setHtml(content);
  QTextDocument::FindFlags flags;
  if (p_wholeWords)
    flags |= QTextDocument::FindWholeWords;
  if (p_matchCase)
    flags |= QTextDocument::FindCaseSensitively;
  if (!p_forward)
    flags |= QTextDocument::FindBackward;
  // characterCount() includes the final paragraph mark, so a text of 5 letters counts 6 and
  // INT_MAX becomes 5, just behind the last letter. An empty text gives 0.
  const int from = std::max(0, std::min(p_from, document.characterCount() - 1));
  const QTextCursor cursor = document.find(p_text, from, flags);
  if (cursor.isNull())
    return match;
  match.popup = p_popup;
  match.annotation = p_annotation;
  match.page = p_page;
  // Positions count in the laid-out text without its tags, and the end lies behind the last
  // character: three letters found at 4 give 4 and 7.
  match.start = cursor.selectionStart();
  match.end = cursor.selectionEnd();
  return match;
}

bool ZuPDFAnnotationTextSearch::findNext(SearchState& p_state,
                                         bool p_wholeWords,
                                         bool p_matchCase,
                                         bool p_forward,
                                         bool p_showProgress,
                                         QWidget* p_parent) {
  // Kept aside before the match is cleared, because the search goes on from it while a false
  // return must leave no match.
  const Match previous = p_state.match;
  p_state.match = Match();
  if (p_state.text.isEmpty() || p_state.finished || !p_state.document || !m_document)
    return false;
  const int pages = m_document->pageCount();
  const int direction = p_forward ? 1 : -1;
  const Pairs startPairs = p_state.startPage >= 0 && p_state.startPage < pages
                               ? pairsOf(p_state.document, p_state.startPage)
                               : Pairs();
  // The start comment's index on the start page. A null start gives 0, so a backward search that
  // comes round searches the whole page.
  const int s = !p_state.startPopup && !p_state.startAnnotation
                    ? 0
                    : indexOfPair(startPairs, p_state.startPopup, p_state.startAnnotation);
  int page = p_state.startPage;
  FPDF_ZU_ANNOTATION popup = p_state.startPopup;
  FPDF_ZU_ANNOTATION annotation = p_state.startAnnotation;
  int position = p_state.startChar;
  const auto goesOn = [&](int p_page) {
    // With 5 pages and start 2 going forward, pages 2, 3, 4 are followed by 0, 1, 2 in lap 1, and
    // page 3 is refused.
    return p_state.wrapCount == 0 ||
           (p_forward && p_state.wrapCount == 1 && p_page <= p_state.startPage) ||
           (!p_forward && p_state.wrapCount == -1 && p_page >= p_state.startPage);
  };
  // From the first comment of the page going forward, from its last going backward.
  bool resumed = false;
  // The start of the start page, with no comment there to start at: forward from its first
  // comment, backward from the page before it.
  bool pageStart = false;
  if (previous.isValid()) {
    page = previous.page;
    popup = previous.popup;
    annotation = previous.annotation;
    position = p_forward ? previous.end + 1 : previous.start - 1;
  } else if (p_state.resumePlace >= 0) {
    // The last match's page went: on with the page after its place, or the one before it,
    // from its first or last comment.
    resumed = true;
    page = p_forward ? p_state.resumePlace : p_state.resumePlace - 1;
    position = p_forward ? 0 : INT_MAX;
    p_state.resumePlace = -1;
    wrapPage(&page, &p_state.wrapCount, pages);
    if (!goesOn(page)) {
      p_state.finished = true;
      return false;
    }
  } else if (!popup && !annotation) {
    pageStart = true;
  }
  if (page < 0 || page >= pages)
    return false;
  Pairs pairs = pairsOf(p_state.document, page);
  // An index of -1 skips the loop over the comments and moves straight on to the next page.
  int k = -1;
  if (!pairs.isEmpty()) {
    if (resumed)
      k = p_forward ? 0 : pairs.size() - 1;
    else if (pageStart)
      k = p_forward ? 0 : -1;
    else
      k = indexOfPair(pairs, popup, annotation);
  }
  bool firstSearch = true;
  std::unique_ptr<ZuGeneralProgressReporter> progress;
  if (p_showProgress && p_parent) {
    const QString title = tr("Searching comments on page");
    progress.reset(new ZuGeneralProgressReporter(p_parent, title, pages, 500.0, 33, false, title));
    progress->setLazyReporting(true, 40);
  }
  while (true) {
    if (progress)
      progress->setProgress(direction * (pages * p_state.wrapCount + page - p_state.startPage));
    while (k >= 0 && k < pairs.size()) {
      if (page == p_state.startPage && ((p_forward && p_state.wrapCount >= 1 && k >= s) ||
                                        (!p_forward && p_state.wrapCount < 0 && k < s))) {
        p_state.finished = true;
        return false;
      }
      const int from = firstSearch ? position : (p_forward ? 0 : INT_MAX);
      // The position belongs to the first comment searched; the following ones are read from their
      // near end.
      firstSearch = false;
      const Match match = findInComment(p_state.text, from, pairs.at(k).first, pairs.at(k).second,
                                        page, p_wholeWords, p_matchCase, p_forward);
      if (match.isValid()) {
        if (page == p_state.startPage && k == s &&
            ((p_forward && p_state.wrapCount >= 1 && match.start >= p_state.startChar) ||
             (!p_forward && p_state.wrapCount < 0 && p_state.startChar >= match.end))) {
          p_state.finished = true;
          return false;
        }
        p_state.match = match;
        ++p_state.count;
        return true;
      }
      k += direction;
    }
    // Needed when the first page had no comment to search, or the old position would be applied to
    // a comment on another page.
    firstSearch = false;
    int next = page + direction;
    wrapPage(&next, &p_state.wrapCount, pages);
    // Tested after wrapPage() has updated the lap count; this ends the loop at the latest after
    // one lap when nothing is found.
    if (!goesOn(next)) {
      p_state.finished = true;
      return false;
    }
    page = next;
    pairs = pairsOf(p_state.document, page);
    // A new page is entered at its first comment going forward and at its last going backward.
    k = pairs.isEmpty() ? -1 : (p_forward ? 0 : pairs.size() - 1);
  }
}
