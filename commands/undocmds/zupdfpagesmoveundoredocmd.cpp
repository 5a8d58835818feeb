#include "commands/undocmds/zupdfpagesmoveundoredocmd.h"

#include <algorithm>

#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdflibrary.h"

namespace {

// Turns the document's order |p_current| (original indices) into |p_wanted| where only the
// pages of |p_moved| change places: front to back, each moved page goes right before the
// first unmoved page that follows it in the wanted order (or to the end). A page already in
// place (after the page it follows there, or before the one that follows it) costs no engine
// call. Returns the engine calls, -1 when one failed; *p_first and
// *p_last are the places touched.
int reorder(ZuPDFDocument* p_document,
            QVector<int> p_current,
            const QVector<int>& p_wanted,
            const QVector<bool>& p_moved,
            int* p_first,
            int* p_last) {
  const int count = p_wanted.size();
  // The place of every original page in the current order, kept up to date.
  QVector<int> placeOf(count);
  const auto updatePlaces = [&](int p_from, int p_to) {
    for (int i = p_from; i <= p_to; ++i)
      placeOf[p_current.at(i)] = i;
  };
  updatePlaces(0, count - 1);
  *p_first = count;
  *p_last = -1;
  int calls = 0;
  for (int i = 0; i < count; ++i) {
    const int page = p_wanted.at(i);
    if (!p_moved.at(page))
      continue;
    int anchor = -1;
    for (int k = i + 1; k < count && anchor < 0; ++k)
      if (!p_moved.at(p_wanted.at(k)))
        anchor = p_wanted.at(k);
    const int from = placeOf.at(page);
    const int to = anchor < 0 ? count : placeOf.at(anchor);
    // In place: right after the page it follows, or right before the one that follows it.
    const int previous = i == 0 ? -1 : placeOf.at(p_wanted.at(i - 1));
    if (from == previous + 1 || to == from || to == from + 1)
      continue;
    if (!p_document->movePage(from, to))
      return -1;
    ++calls;
    const int target = from < to ? to - 1 : to;
    p_current.remove(from);
    p_current.insert(target, page);
    const int lo = qMin(from, target);
    const int hi = qMax(from, target);
    updatePlaces(lo, hi);
    *p_first = qMin(*p_first, lo);
    *p_last = qMax(*p_last, hi);
  }
  return calls;
}

}  // namespace

ZuPDFPagesMoveUndoRedoCmd::ZuPDFPagesMoveUndoRedoCmd(const QVector<int>& p_pages, int p_insertAt)
    : m_pages(sortedUnique(p_pages)), m_insertAt(p_insertAt) {}

QVector<int> ZuPDFPagesMoveUndoRedoCmd::orderAfter(int p_count,
                                                   const QVector<int>& p_pages,
                                                   int p_insertAt) {
  QVector<bool> moved(p_count, false);
  for (int page : p_pages)
    moved[page] = true;
  QVector<int> order;
  order.reserve(p_count);
  for (int i = 0; i < p_count; ++i) {
    if (i == p_insertAt)
      order += p_pages;
    if (!moved.at(i))
      order.append(i);
  }
  if (p_insertAt == p_count)
    order += p_pages;
  return order;
}

int ZuPDFPagesMoveUndoRedoCmd::firstPlaceAfter() const {
  int before = 0;
  for (int i = 0; i < m_insertAt; ++i)
    if (!std::binary_search(m_pages.cbegin(), m_pages.cend(), i))
      ++before;
  return before;
}

bool ZuPDFPagesMoveUndoRedoCmd::run(int p_mode, ZuUndoRedoContext& p_context) {
  m_lastEngineMoves = 0;
  const ZuEngineLock locker;
  ZuPDFDocument* document = nullptr;
  std::unique_ptr<ZuPDFPageUndoRedoTarget> target = beginPageChange(p_context, &document);
  if (!target)
    return false;
  const int count = document->pageCount();
  if (m_pages.isEmpty() || m_pages.first() < 0 || m_pages.last() >= count || m_insertAt < 0 ||
      m_insertAt > count) {
    return false;
  }
  QVector<bool> moved(count, false);
  for (int page : m_pages)
    moved[page] = true;
  const QVector<int> original = range(0, count - 1);
  const QVector<int> after = orderAfter(count, m_pages, m_insertAt);
  if (p_mode == FirstRun && after == original)
    return false;
  int first = 0;
  int last = 0;
  const bool undo = p_mode == Undo;
  const int calls =
      reorder(document, undo ? after : original, undo ? original : after, moved, &first, &last);
  if (calls < 0)
    return false;
  m_lastEngineMoves = calls;
  if (calls == 0)
    return p_mode != FirstRun;
  target->applyDocumentWideText(ZuPDFDocumentWideTextKinds::pageNumbering(), first, last);
  reportPages(target.get(), range(first, last), undo ? m_pages.first() : firstPlaceAfter());
  refreshViews(target.get());
  return true;
}
