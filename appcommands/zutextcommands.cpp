/*
 * Runs the search, copy and select-all commands of a document view. Each exec first gets its view
 * from checkedView, which also settles the error code, and then works on that view's document. A
 * search takes its text from the search box through the view's command manager, looks through page
 * text before comments, and keeps its position in search states stored in the document, so that a
 * repeated run goes on from the last match. A search that shows no match stores empty states,
 * which makes the next one start afresh.
 */
#include "appcommands/zutextcommands.h"

#include <QMutexLocker>
#include <QPointer>

#include "appcommands/zuapplicationcommands.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "interaction/zupdftool.h"
#include "model/zuchangereport.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_annot_review.h"
#include "services/zugeneralprogressreporter.h"
#include "services/zusettings.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "widgets/kit/zumessagebox.h"

namespace Ids = ZuCommandIds;
namespace S = ZuPDFViewCoordSpace;

namespace {

bool setting(const char* p_key) {
  return ZuSettings::application()->value(QLatin1String(p_key)).toBool();
}

// Brings |p_pageRect| of page |p_page| into view, going to the page first in a paged layout.
void showPageRect(ZuPDFDocumentSingleView* p_view, int p_page, const QRectF& p_pageRect) {
  // mapPoint takes the page by pointer, so it gets a copy and |p_page| stays as given for the page
  // comparison below.
  int page = p_page;
  const QPointF a = p_view->mapPoint(p_pageRect.topLeft(), S::PdfPage, S::LayoutPx, &page, false);
  const QPointF b =
      p_view->mapPoint(p_pageRect.bottomRight(), S::PdfPage, S::LayoutPx, &page, false);
  // PDF page space has y pointing up, so a rectangle with top 700 and bottom 680 comes in with
  // height -20. Mapping the two corners and normalizing gives a positive size whichever way they
  // lie. A rectangle without width or height is still invalid afterwards and is not scrolled to.
  const QRectF rect = QRectF(a, b).normalized();
  if (!rect.isValid())
    return;
  if (!p_view->isFloatingViewMode() && p_view->actualPageNr() != p_page)
    p_view->goToPage(2, p_page, false, true, false);
  p_view->ensureRectVisible(rect);
}

}  // namespace

// Writes |*p_result| only on failure, so callers set it to 0 beforehand. A missing record passes,
// because argumentsAs reports ok for null; a record of another class is refused before the context
// is looked at.
template <typename T>
ZuPDFDocumentView* ZuTextViewCommand::checkedView(int* p_result) const {
  bool ok = true;
  argumentsAs<T>(&ok);
  if (!ok) {
    *p_result = ZuCommandResult::WrongArguments;
    return nullptr;
  }
  auto* view = contextAs<ZuPDFDocumentView>();
  if (!view)
    *p_result = ZuCommandResult::WrongContext;
  return view;
}

// ---- Search ----

ZuSearchTextCommand::ZuSearchTextCommand(ZuCommandContext* p_context, int p_variant)
    : ZuTextViewCommand(Ids::searchText(p_variant), p_context), m_variant(p_variant) {}

// Variants 1 and 2 both reach the default branch, where the comparison with 1 makes 1 search
// forward and 2 backward. A failure code of a nested command is reduced to 1.
int ZuSearchTextCommand::exec() {
  int result = 0;
  auto* view = checkedView<Arguments>(&result);
  if (!view)
    return result;
  ZuCommandManager* manager = view->commandManager();
  switch (m_variant) {
    case 0:
      return manager->executeCommand(Ids::MainSearchFocus) != 0 ? 1 : 0;
    case 3: {
      // The box is cleared first; if that fails, the document's search states and highlights stay
      // untouched.
      if (manager->executeCommand(Ids::MainSearchClear) != 0)
        return 1;
      ZuPDFDocument* document = view->pdfDocument();
      if (!document)
        return 1;
      document->resetTextSearch();
      document->clearTextHighlights();
      document->resetAnnotationSearch();
      if (ZuPDFCommentPopupManagerBase* popups = view->commentPopupManager())
        popups->clearSearchMatch();
      if (ZuPDFDocumentSingleView* single = view->activeSingleView())
        single->updateView(false, false);
      return 0;
    }
    default:
      return search(view, m_variant == 1);
  }
}

// Tries page text, then comments, and returns at the first match it can show, having stored the
// state of that kind only. Both searches work on local copies of the states, so progress is lost
// unless it is stored back.
int ZuSearchTextCommand::search(ZuPDFDocumentView* p_view, bool p_forward) {
  ZuMainSearchTextCommand::Results box;
  if (p_view->commandManager()->executeCommand(Ids::MainSearchGetText, nullptr, &box) != 0)
    return 1;
  if (box.text.isEmpty()) {
    ZuMessageBox::showMessage(p_view->window(), tr("Warning"), tr("Enter text to search first."),
                              ZuMessageBox::Ok, ZuMessageBox::Warning);
    return 1;
  }
  // QPointers, because the document or the view may be destroyed while a search or a message box
  // is running.
  QPointer<ZuPDFDocument> document = p_view->pdfDocument();
  QPointer<ZuPDFDocumentSingleView> single = p_view->activeSingleView();
  if (!document || !single || single->actualPageNr() < 0)
    return 1;
  const int currentPage = single->actualPageNr();
  const bool matchCase = setting("search/match_case");
  const bool wholeWords = setting("search/match_whole_words");
  const bool pageText = setting("search/search_doc_text");
  const bool comments = setting("search/search_annot_text");
  if (!pageText && !comments) {
    ZuMessageBox::showMessage(
        p_view->window(), tr("Warning"),
        tr("No results possible. In the search options, select where to perform the search first."),
        ZuMessageBox::Ok, ZuMessageBox::Warning);
    return 1;
  }
  ZuPDFDocumentTextSearch::SearchState textState = document->textSearchState();
  if (pageText) {
    // Only a changed text or an invalid state starts over, at the page now shown. After a match
    // for "tax", another run with "tax" continues behind it, while "fee" entered on page 9 starts
    // at page 9.
    if (!textState.isValid() || textState.text != box.text)
      textState = ZuPDFDocumentTextSearch::SearchState(box.text, currentPage, 0);
  } else {
    // With page text switched off, an earlier search's state and highlights would otherwise linger
    // beside the comment matches.
    document->resetTextSearch();
    document->clearTextHighlights();
  }
  ZuPDFAnnotationTextSearch::SearchState commentState = document->annotationSearchState();
  if (comments) {
    if (!commentState.isValid() || commentState.text != box.text)
      ZuPDFAnnotationTextSearch::startState(&commentState, box.text, document->handle(),
                                            currentPage);
  } else {
    document->resetAnnotationSearch();
  }

  if (pageText) {
    const bool found =
        document->findNextText(textState, wholeWords, matchCase, p_forward, true, single);
    // A document or view closed during the search ends the run here, before the match is used.
    if (!document || !single)
      return 1;
    if (found && !textState.isFinished() && textState.isMatchValid()) {
      // The match is highlighted before its rectangle is asked for, and the showing flag stays set
      // until the view has been scrolled to it.
      document->highlightTextMatch(textState.matchPage, textState.matchFirst,
                                   textState.matchLength);
      document->setShowingTextMatch();
      const int page = textState.matchPage;
      const QRectF rect = document->textHighlightRect(&page);
      showPageRect(single, page, rect);
      document->clearShowingTextMatch();
      single->updateView(false, false);
      document->storeTextSearchState(textState);
      return 0;
    }
  }
  // Reached when page text is not searched or gave no match to show, so comment matches come after
  // the page text matches.
  if (comments) {
    const bool found =
        document->findNextAnnotationText(commentState, wholeWords, matchCase, p_forward, single);
    if (found && commentState.isMatchValid()) {
      document->setShowingAnnotationMatch();
      const ZuPDFAnnotationTextSearch::Match& match = commentState.match;
      // The pop-up's rectangle is preferred; a comment without one is shown by its own. If no
      // rectangle can be read, the view does not scroll, but the match is still passed to the
      // pop-up manager.
      FPDF_ZU_ANNOTATION shown = match.popup ? match.popup : match.annotation;
      FS_RECTF r{0, 0, 0, 0};
      if (shown && FPDFAnnotDict_GetRect(shown, &r))
        showPageRect(single, match.page,
                     QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)));
      // The comment's pop-up shows with the matched characters selected; a search writes
      // nothing into the document, so its /Open entry stays as it is.
      if (ZuPDFCommentPopupManagerBase* popups = p_view->commentPopupManager())
        popups->showSearchMatch(single, match.popup, match.page, match.start, match.end);
      document->clearShowingAnnotationMatch();
      single->updateView(false, false);
      document->storeAnnotationSearchState(commentState);
      return 0;
    }
  }
  // No match shown.
  if (pageText && !textState.isFinished()) {
    // Nothing more to say: the page text search stopped without finishing.
  } else {
    // A kind that is not searched counts as finished. With comments off, a finished page text
    // search is enough for the message; with both on, both must be finished.
    const bool allFinished =
        (!pageText || textState.isFinished()) && (!comments || commentState.isFinished());
    if (allFinished) {
      // The counts of both kinds are added, so "No matches" appears only if neither found one
      // during the whole search; otherwise the text says "No more matches".
      const int matches =
          (pageText ? textState.matchCount() : 0) + (comments ? commentState.matchCount() : 0);
      ZuMessageBox::showMessage(
          p_view->window(), tr("Information"),
          matches == 0 ? tr("The document was searched completely. No matches were found.")
                       : tr("The document was searched completely. No more matches were found."),
          ZuMessageBox::Ok, ZuMessageBox::Information);
    }
  }
  if (!document)
    return 0;
  if (pageText) {
    document->clearTextHighlights();
    // The empty text never equals the text of the next search, which was checked to be non-empty,
    // so that search builds a new state at the page then shown.
    document->storeTextSearchState(ZuPDFDocumentTextSearch::SearchState(QString(), -1, 0));
  }
  if (comments) {
    if (ZuPDFCommentPopupManagerBase* popups = p_view->commentPopupManager())
      popups->clearSearchMatch();
    document->storeAnnotationSearchState(
        ZuPDFAnnotationTextSearch::SearchState(QString(), nullptr, nullptr, nullptr, -1, 0));
  }
  if (single)
    single->updateView(false, false);
  // A search without a match still counts as done. Code 1 is left for a missing text, document,
  // view, page or place to search.
  return 0;
}

// ---- Copy ----

ZuCopySelectedTextToClipboardCommand::ZuCopySelectedTextToClipboardCommand(
    ZuCommandContext* p_context)
    : ZuTextViewCommand(Ids::CopySelectedTextToClipboard, p_context) {}

int ZuCopySelectedTextToClipboardCommand::exec() {
  int result = 0;
  auto* view = checkedView<Arguments>(&result);
  if (!view)
    return result;
  if (ZuPDFDocument* document = view->pdfDocument()) {
    // A whole long document's text takes seconds: past the delay a progress window shows and,
    // between pages, the window's pending events run, so it keeps drawing.
    ZuGeneralProgressReporter progress(view->activeSingleView(), tr("Copy text ..."), -1, 500,
                                       Qt::AlignCenter, true, tr("Please wait"));
    progress.setLettingEventsThrough(true);
    // The copy only reads the pages: the reader may turn them meanwhile.
    progress.setLettingViewKeysThrough(true);
    // Both switches above are set before this call, since the copying happens inside it. The
    // reporter lives on the stack and ends with this block.
    document->copySelectedText(&progress);
  }
  return 0;
}

// ---- Select all, deselect all ----

ZuSelectDeselectAllTextCommand::ZuSelectDeselectAllTextCommand(ZuCommandContext* p_context,
                                                               bool p_select)
    : ZuTextViewCommand(p_select ? Ids::SelectAllText : Ids::DeselectAllText, p_context),
      m_select(p_select) {}

int ZuSelectDeselectAllTextCommand::exec() {
  int result = 0;
  auto* view = checkedView<Arguments>(&result);
  if (!view)
    return result;
  // The text tool gets the first chance. When it answers true it has dealt with the request, and
  // the document-wide path below is skipped.
  ZuPDFToolManagerBase* tools = view->toolManager();
  if (tools && tools->selectAllWithTextTool(m_select))
    return 0;
  ZuPDFDocument* document = view->pdfDocument();
  if (!document)
    return 0;
  if (m_select) {
    // Pages are loaded before the selection is made, so that it can cover the whole document and
    // not just the pages shown so far.
    view->loadAllPages();
    document->selectAllText();
  } else {
    // Deselecting has no call of its own here: the pages' texts are invalidated instead.
    document->invalidatePageTexts();
  }
  view->updateViews(false, false);
  return 0;
}
