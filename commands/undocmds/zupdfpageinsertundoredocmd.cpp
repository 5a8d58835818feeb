/*
 * Inserts pages once as the user chooses, and from then on only takes those same pages out of the
 * document and puts them back. The first run goes to insertFirstTime(), which sets
 * m_insertedCount. Undo goes to removeInserted(), which takes that many pages from m_insertIndex
 * on into m_records and m_privateData, and redo to putInsertedBack(), which uses them up. The
 * engine lock is held throughout, except around the dialog and the opening of a source file.
 */
#include "commands/undocmds/zupdfpageinsertundoredocmd.h"

#include <memory>

#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdflibrary.h"

ZuPDFPageInsertUndoRedoCmd::ZuPDFPageInsertUndoRedoCmd(int p_insertAt, int p_templatePageNr)
    : m_firstRunInsertAt(p_insertAt), m_templatePageNr(p_templatePageNr) {}

ZuPDFPageInsertUndoRedoCmd::~ZuPDFPageInsertUndoRedoCmd() {
  freeRecords(&m_records);
  m_privateData.clear();
  m_savedBytes = 0;
}

bool ZuPDFPageInsertUndoRedoCmd::run(int p_mode, ZuUndoRedoContext& p_context) {
  if (p_mode == FirstRun) {
    if (m_firstRunInsertAt < 0)
      return false;
    m_insertIndex = m_firstRunInsertAt;
  }
  // Not const as in the sibling commands, because insertFirstTime() unlocks and relocks it.
  ZuEngineLock locker;
  ZuPDFDocument* document = nullptr;
  std::unique_ptr<ZuPDFPageUndoRedoTarget> target = beginPageChange(p_context, &document);
  if (!target)
    return false;
  // Read before the insertion, so that a form brought in by imported pages can be told from one
  // that was already there.
  const bool hadForm = target->hasForm();
  bool hasForm = hadForm;
  switch (p_mode) {
    case FirstRun:
      if (!insertFirstTime(target.get(), document, &hasForm, &locker))
        return false;
      break;
    case Undo:
      removeInserted(target.get(), document);
      break;
    default:
      // Redo shows no dialog: the index and count of the first run are still set, and the pages
      // wait in m_records.
      putInsertedBack(target.get(), document);
      break;
  }
  // Only a first import that brought form fields into a document without a form gets here.
  if (!hadForm && hasForm && p_mode != Undo)
    target->recreateFormFieldHandler();
  refreshViews(target.get());
  return true;
}

bool ZuPDFPageInsertUndoRedoCmd::insertFirstTime(ZuPDFPageUndoRedoTarget* p_target,
                                                 ZuPDFDocument* p_document,
                                                 bool* p_hasForm,
                                                 ZuEngineLock* p_lock) {
  // Without a chosen template the new pages take the size of the page they go beside: the
  // one before them, or the first page when they go in front. A4 only for an empty document.
  const int templatePage =
      m_templatePageNr >= 0 ? m_templatePageNr : (m_insertIndex > 0 ? m_insertIndex - 1 : 0);
  // A4 stays when the template index lies outside the geometry or its page has an empty size.
  // Inserting at 3 without a template looks at page 2, inserting at 0 looks at page 0.
  QSizeF size(kA4Width, kA4Height);
  const ZuPDFPageGeometry& geometry = p_document->pageGeometry();
  if (templatePage >= 0 && templatePage < geometry.pages.size() &&
      !geometry.pages[templatePage].size.isEmpty()) {
    size = geometry.pages[templatePage].size;
  }
  const int count = p_document->pageCount();

  const auto& dialog = ZuPDFPageUndoRedoServices::insertPagesDialog();
  ZuPDFInsertPagesChoice choice;
  if (!dialog)
    return false;
  // The dialog runs a nested loop; the document is changed by this thread only.
  p_lock->unlock();
  const bool chosen = dialog(p_target->dialogParent(), size, &choice);
  // Relocked before the answer is tested, so that a cancelled dialog also returns to run() with
  // the lock held.
  p_lock->relock();
  if (!chosen)
    return false;

  int inserted = 0;
  if (choice.fromFile) {
    // A damaged file is rebuilt by qpdf while it opens, and the wait for it turns the event
    // loop: not under the lock.
    p_lock->unlock();
    auto source = std::make_unique<ZuPDFDocument>(choice.path, choice.password, nullptr);
    p_lock->relock();
    if (source->status() != ZuPDFDocument::Loaded)
      return false;
    bool formFieldsAdded = false;
    p_document->importPages(source.get(), m_insertIndex, choice.useRanges, choice.ranges, &inserted,
                            &formFieldsAdded);
    if (inserted <= 0)
      return false;
    if (!*p_hasForm)
      *p_hasForm = formFieldsAdded;
  } else {
    if (choice.width <= 0 || choice.height <= 0 || choice.count <= 0)
      return false;
    for (int i = 0; i < choice.count; ++i) {
      if (p_document->insertPage(m_insertIndex + i, choice.width, choice.height))
        ++inserted;
    }
  }

  m_insertedCount = inserted;
  // The new pages need their page-local text, while the numbering also changes for the pages
  // pushed back. With 5 pages and 2 inserted at index 3, newCount is 7, the page-local text covers
  // 3 to 4, the numbering 3 to 6, and page 4 is selected.
  const int newCount = count + inserted;
  if (inserted > 0)
    p_target->applyDocumentWideText(ZuPDFDocumentWideTextKinds::pageLocal(), m_insertIndex,
                                    m_insertIndex + inserted - 1);
  if (m_insertIndex <= newCount - 1)
    p_target->applyDocumentWideText(ZuPDFDocumentWideTextKinds::pageNumbering(), m_insertIndex,
                                    newCount - 1);
  reportPages(p_target, range(m_insertIndex, newCount - 1), m_insertIndex + inserted - 1);
  return true;
}

void ZuPDFPageInsertUndoRedoCmd::removeInserted(ZuPDFPageUndoRedoTarget* p_target,
                                                ZuPDFDocument* p_document) {
  const int count = p_document->pageCount();
  int removed = 0;
  // m_insertedCount is left as it is, since redo needs it to put the same run back.
  m_savedBytes = takeRangeOut(p_document, m_insertIndex, m_insertedCount, &m_records,
                              &m_privateData, &removed);
  // Selects the page in front of the removed run, or page 0 when the run began there.
  renumberAndReport(p_target, m_insertIndex, count - removed, removed >= 1,
                    qMax(0, m_insertIndex - 1));
}

void ZuPDFPageInsertUndoRedoCmd::putInsertedBack(ZuPDFPageUndoRedoTarget* p_target,
                                                 ZuPDFDocument* p_document) {
  const int count = p_document->pageCount();
  const int restored =
      putRangeBack(p_document, m_insertIndex, m_insertedCount, &m_records, &m_privateData);
  // The saved data was emptied as the pages were handled, so it no longer counts towards the cost.
  m_savedBytes = 0;
  // Selects the last page that came back: index 3 with 2 restored gives 4.
  renumberAndReport(p_target, m_insertIndex, count + restored, restored >= 1,
                    m_insertIndex + restored - 1);
}

qint64 ZuPDFPageInsertUndoRedoCmd::memoryCost() const {
  // m_records keeps its length after a redo, so its share stays. Two records with 100 bytes saved
  // cost 100 + 16 + 16 = 132.
  return m_savedBytes + m_records.size() * 8 + 16;
}
