/*
 * Replays outline edits on a PDF document in both directions. Each step takes the engine lock,
 * gets the document from the context through beginStep, looks the items up by id with find, edits
 * them and tells the view through a ZuChangeReport passed to send. No bookmark handle outlives a
 * step, so items that are created or restored must get their recorded id again, or later steps
 * won't find them. Reports of removals go out before the removal, those of new, moved or changed
 * items after the edit. A missing document or item to edit is passed over silently.
 */
#include "commands/undocmds/zupdfbookmarkundoredocmds.h"

#include "commands/undocmds/zuundoredodocumenttarget.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumenthelpers.h"
#include "model/zupdfidmarking.h"
#include "model/zupdflibrary.h"
#include "pdf/doc/fpdf_zu_bookmark.h"

namespace {

// The target and document handle of a step; null when the context names no usable view.
struct Step {
  ZuUndoRedoDocumentTarget* target = nullptr;
  FPDF_DOCUMENT document = nullptr;
  ZuPDFBookmarkIdMarking marking;
};

// Returns false when the context has no target, the target no PDF document, or the document no
// handle. Callers must stop then, because find and send use these pointers without a further test.
bool beginStep(const ZuUndoRedoContext& p_context, Step* p_step) {
  p_step->target = p_context.documentTarget();
  ZuPDFDocument* document = p_step->target ? p_step->target->pdfDocument() : nullptr;
  p_step->document = document ? document->handle() : nullptr;
  return p_step->document != nullptr;
}

// A negative id gives null without a lookup, the same result as an id that no longer exists.
// Callers that must tell the two apart, such as those resolving a parent, test the sign of the id
// themselves.
FPDF_BOOKMARK find(const Step& p_step, int p_id) {
  return p_id >= 0 ? p_step.marking.findById(p_step.document, p_id) : nullptr;
}

// The caller owns the raw pointer until it goes to send. For that reason the steps create a report
// only after their last early return; a return in between would leak it.
ZuChangeReport* newReport(int p_kind) {
  return new ZuChangeReport(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1), p_kind,
                            ZuReportCategoryBookmark);
}

// The create and restore steps pass parent and sibling along so that the report tells where the
// item was put. Removals, moves and changes leave both null.
void addBookmark(ZuChangeReport* p_report,
                 FPDF_BOOKMARK p_bookmark,
                 FPDF_BOOKMARK p_parent = nullptr,
                 FPDF_BOOKMARK p_sibling = nullptr) {
  p_report->addEntity(new ZuFPDFBookmarkReportEntity(p_bookmark, p_parent, p_sibling, true));
}

// Takes ownership: the report is deleted when this returns, so a caller must not touch it
// afterwards and the target only borrows it.
void send(const Step& p_step, ZuChangeReport* p_report) {
  std::unique_ptr<ZuChangeReport> report(p_report);
  p_step.target->processChangeReport(report.get());
}

// Links the item after |p_sibling|, or as the parent's first child without one.
FPDF_BOOKMARK restoreAt(const Step& p_step,
                        FPDF_BOOKMARK p_parent,
                        FPDF_BOOKMARK p_sibling,
                        FPDF_REMOVEDOBJECT* p_record) {
  // The number before the record picks the side of the sibling: 1 puts the item after it, 0 before
  // it.
  if (p_sibling)
    return FPDFBookmark_Restore(p_step.document, p_parent, p_sibling, 1, p_record);
  // Without a previous sibling the item goes before the present first child. If there are no
  // children, first is null and the flag is 1. A null parent means the top level, so an item that
  // led the outline returns to its head.
  FPDF_BOOKMARK first = FPDFBookmark_GetFirstChild(p_step.document, p_parent);
  return FPDFBookmark_Restore(p_step.document, p_parent, first, first ? 0 : 1, p_record);
}

// Copies the UTF-16 code units without a terminator: "Intro" has 5 units and gives 10 bytes. The
// copy has to outlive any pointer into it, which is why redo keeps it in a local variable.
QByteArray utf16(const QString& p_text) {
  return QByteArray(reinterpret_cast<const char*>(p_text.utf16()), p_text.size() * 2);
}

}  // namespace

// ---- Create ----

ZuPDFBookmarkCreateUndoRedoCmd::ZuPDFBookmarkCreateUndoRedoCmd(
    int p_id,
    int p_parentId,
    int p_previousSiblingId,
    const QString& p_title,
    const ZuPDFDestination& p_destination)
    : m_id(p_id),
      m_parentId(p_parentId),
      m_previousSiblingId(p_previousSiblingId),
      m_title(p_title),
      m_destination(p_destination) {}

// The first call replaces the title and later calls are refused, so only one rename can merge into
// the creation. Redo then creates the item with the new title straight away.
bool ZuPDFBookmarkCreateUndoRedoCmd::setTitleOnce(const QString& p_title) {
  if (m_titleTaken)
    return false;
  m_titleTaken = true;
  m_title = p_title;
  return true;
}

void ZuPDFBookmarkCreateUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  // Declared first and so destroyed last: the engine stays locked until the report has been
  // processed.
  const ZuEngineLock locker;
  Step step;
  if (!beginStep(p_context, &step))
    return;
  FPDF_BOOKMARK parent = nullptr;
  // A negative parent id means the top level. An id that no longer resolves stops the step, since
  // going on with null would create the item at the top level instead.
  if (m_parentId >= 0) {
    parent = find(step, m_parentId);
    if (!parent)
      return;
  }
  // A missing sibling, unlike a missing parent, does not stop the creation; null is handed on.
  FPDF_BOOKMARK sibling = find(step, m_previousSiblingId);
  const QByteArray title = utf16(m_title);
  FPDF_BOOKMARK created =
      FPDFBookmark_Create(step.document, reinterpret_cast<FPDF_WIDESTRING>(title.constData()),
                          title.size(), parent, sibling, 1);
  if (!created)
    return;
  ZuPDFBookmarkHelper::setDestination(step.document, created, m_destination);
  // Gives the new bookmark the id this command already holds, because undo searches for m_id and
  // other commands in the history may name the same item.
  step.marking.assignId(step.document, created, true, m_id);
  ZuChangeReport* report = newReport(ZuReportChangeNew);
  addBookmark(report, created, parent, sibling);
  send(step, report);
}

void ZuPDFBookmarkCreateUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  const ZuEngineLock locker;
  Step step;
  if (!beginStep(p_context, &step))
    return;
  FPDF_BOOKMARK bookmark = find(step, m_id);
  if (!bookmark)
    return;
  // Listeners receive the handle while the item still exists. After FPDFBookmark_Delete it must
  // not be used any more, so the two steps can't be swapped.
  ZuChangeReport* report = newReport(ZuReportChangeDeleted);
  addBookmark(report, bookmark);
  send(step, report);
  FPDFBookmark_Delete(step.document, bookmark);
}

// ---- Delete ----

ZuPDFBookmarkDeleteUndoRedoCmd::~ZuPDFBookmarkDeleteUndoRedoCmd() {
  // Releasing a record calls into the PDF engine, so the lock is needed here as well. Entries
  // whose item was restored hold null and are skipped.
  const ZuEngineLock locker;
  for (Entry& entry : m_entries)
    if (entry.record)
      FPDF_ReleaseRemovedObject(&entry.record);
}

// The command takes over p_record and releases it later unless a restore uses it up, so the caller
// must not release it.
void ZuPDFBookmarkDeleteUndoRedoCmd::addEntry(int p_id,
                                              int p_parentId,
                                              int p_previousSiblingId,
                                              FPDF_REMOVEDOBJECT p_record) {
  m_entries.append({p_id, p_parentId, p_previousSiblingId, p_record});
}

qint64 ZuPDFBookmarkDeleteUndoRedoCmd::memoryCost() const {
  qint64 cost = 20 * m_entries.size();
  for (const Entry& entry : m_entries)
    cost += FPDFBookmark_GetRemovedObjectSize(entry.record);
  return cost;
}

// Works in two passes, because the report must carry handles of items that still exist. The first
// pass finds the items and fills the report; the second deletes them once it has been sent, and
// each deletion stores a fresh record for the next undo.
void ZuPDFBookmarkDeleteUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  const ZuEngineLock locker;
  Step step;
  if (!beginStep(p_context, &step))
    return;
  QList<FPDF_BOOKMARK> found;
  ZuChangeReport* report = newReport(ZuReportChangeDeleted);
  for (const Entry& entry : m_entries) {
    // An entry that still holds a record has its item outside the outline already. Deleting again
    // would overwrite that record, and it could no longer be released.
    FPDF_BOOKMARK bookmark = entry.record ? nullptr : find(step, entry.id);
    // Null is appended too, so that found and m_entries share their indices in the second pass.
    found.append(bookmark);
    if (bookmark)
      addBookmark(report, bookmark);
  }
  send(step, report);
  for (int i = 0; i < m_entries.size(); ++i)
    if (found.at(i))
      FPDFBookmark_DeleteRestorable(step.document, found.at(i), &m_entries[i].record);
}

void ZuPDFBookmarkDeleteUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  const ZuEngineLock locker;
  Step step;
  if (!beginStep(p_context, &step))
    return;
  ZuChangeReport* report = newReport(ZuReportChangeNew);
  // Runs against the order of deletion, so that parents and previous siblings are back before the
  // items that depend on them. If C (after B) was deleted first and then B (after A), B is
  // restored behind A, and C then finds B.
  for (int i = m_entries.size() - 1; i >= 0; --i) {
    Entry& entry = m_entries[i];
    if (!entry.record)
      continue;
    FPDF_BOOKMARK parent = nullptr;
    // Without its parent the item has no place to return to. The entry keeps its record, so a
    // later undo can try again, and otherwise the destructor releases it.
    if (entry.parentId >= 0) {
      parent = find(step, entry.parentId);
      if (!parent)
        continue;
    }
    FPDF_BOOKMARK sibling = find(step, entry.previousSiblingId);
    FPDF_BOOKMARK restored = restoreAt(step, parent, sibling, &entry.record);
    if (restored) {
      // The restore has used up the record. Clearing it keeps the destructor from releasing it and
      // lets the next redo delete the item again.
      entry.record = nullptr;
      step.marking.assignId(step.document, restored, true, entry.id);
      addBookmark(report, restored, parent, sibling);
    } else {
      // After a failed restore the record is given up, so a later undo skips this entry.
      FPDF_ReleaseRemovedObject(&entry.record);
      entry.record = nullptr;
    }
  }
  send(step, report);
}

// ---- Move ----

ZuPDFBookmarkMoveUndoRedoCmd::ZuPDFBookmarkMoveUndoRedoCmd(int p_newParentId,
                                                           int p_newSiblingId,
                                                           bool p_newInsertAfter)
    : m_newParentId(p_newParentId),
      m_newSiblingId(p_newSiblingId),
      m_newInsertAfter(p_newInsertAfter) {}

// The order of the calls is kept and matters, because redo places each item behind the one moved
// before it.
void ZuPDFBookmarkMoveUndoRedoCmd::addMove(int p_id,
                                           int p_oldParentId,
                                           int p_oldSiblingId,
                                           bool p_oldInsertAfter) {
  m_entries.append({p_id, p_oldParentId, p_oldSiblingId, p_oldInsertAfter});
}

// Direction 1 undoes, any other value redoes. Undo takes parent, neighbour and side from each
// entry; redo takes them from the common target and then from the item moved last.
void ZuPDFBookmarkMoveUndoRedoCmd::step(int p_direction, ZuUndoRedoContext& p_context) {
  const ZuEngineLock locker;
  Step step;
  if (!beginStep(p_context, &step))
    return;
  ZuChangeReport* report = newReport(ZuReportChangeMoved);
  // Redo moves the items one after the other behind the first target, so they keep their
  // order; undo puts each back beside its old neighbour, in the same order.
  int siblingId = m_newSiblingId;
  // This side applies until one item has been moved. Moving 4 and 5 before 9 puts 4 before 9 and
  // then 5 after 4, which gives 4, 5, 9.
  bool insertAfter = m_newInsertAfter;
  const int count = m_entries.size();
  for (int k = 0; k < count; ++k) {
    const Entry& entry = m_entries.at(k);
    FPDF_BOOKMARK bookmark = find(step, entry.id);
    if (!bookmark)
      continue;
    const int parentId = p_direction == 1 ? entry.oldParentId : m_newParentId;
    const int targetSiblingId = p_direction == 1 ? entry.oldSiblingId : siblingId;
    const bool after = p_direction == 1 ? entry.oldInsertAfter : insertAfter;
    FPDF_BOOKMARK parent = nullptr;
    // An item whose parent is gone stays where it is and is left out of the report, rather than
    // landing at the top level.
    if (parentId >= 0) {
      parent = find(step, parentId);
      if (!parent)
        continue;
    }
    FPDF_BOOKMARK sibling = find(step, targetSiblingId);
    // Say A and B were the first two children, recorded in that order, and both were moved away. A
    // goes before the present first child, and B, whose old neighbour is A, then goes after A.
    if (p_direction == 1 && !after) {
      // The old neighbour is the next sibling only for an item that was its parent's first
      // child: it goes back there, even when that neighbour was moved too and is not back.
      sibling = FPDFBookmark_GetFirstChild(step.document, parent);
      // The item may be the first child itself by now. It can't be its own neighbour, so the one
      // after it is used.
      if (sibling == bookmark)
        sibling = FPDFBookmark_GetNextSibling(step.document, bookmark);
    }
    if (FPDFBookmark_Move(step.document, bookmark, parent, sibling, after ? 1 : 0)) {
      addBookmark(report, bookmark);
      // Advances only after a successful move, so a missing or refused item leaves the anchor as
      // it was and the next item is placed there.
      if (p_direction != 1) {
        siblingId = entry.id;
        insertAfter = true;
      }
    }
  }
  send(step, report);
}

// ---- Open/close ----

void ZuPDFBookmarkOpenCloseUndoRedoCmd::addChange(int p_id, bool p_openBefore, bool p_openAfter) {
  m_entries.append({p_id, p_openBefore, p_openAfter});
}

// Sets each item to its own recorded state instead of toggling it, so the result does not depend
// on the state found.
void ZuPDFBookmarkOpenCloseUndoRedoCmd::step(int p_direction, ZuUndoRedoContext& p_context) {
  const ZuEngineLock locker;
  Step step;
  if (!beginStep(p_context, &step))
    return;
  ZuChangeReport* report = newReport(ZuReportChangeChanged);
  report->setExtraInfos(new ZuBookmarkReportExtraInfos(ZuBookmarkChange::OpenState));
  for (const Entry& entry : m_entries) {
    FPDF_BOOKMARK bookmark = find(step, entry.id);
    if (!bookmark)
      continue;
    FPDFBookmark_SetOpen(step.document, bookmark,
                         (p_direction == 1 ? entry.before : entry.after) ? 1 : 0);
    addBookmark(report, bookmark);
  }
  send(step, report);
}

// ---- Title ----

ZuPDFBookmarkTitleChangeUndoRedoCmd::ZuPDFBookmarkTitleChangeUndoRedoCmd(int p_id,
                                                                         const QString& p_oldTitle,
                                                                         const QString& p_newTitle)
    : m_id(p_id), m_oldTitle(p_oldTitle), m_newTitle(p_newTitle) {}

// Sends nothing when the item is gone, whereas the commands that hold a list send their report
// even if no item was found.
void ZuPDFBookmarkTitleChangeUndoRedoCmd::step(int p_direction, ZuUndoRedoContext& p_context) {
  const ZuEngineLock locker;
  Step step;
  if (!beginStep(p_context, &step))
    return;
  FPDF_BOOKMARK bookmark = find(step, m_id);
  if (!bookmark)
    return;
  ZuPDFBookmarkHelper::setTitle(bookmark, p_direction == 1 ? m_oldTitle : m_newTitle);
  ZuChangeReport* report = newReport(ZuReportChangeChanged);
  report->setExtraInfos(new ZuBookmarkReportExtraInfos(ZuBookmarkChange::Title));
  addBookmark(report, bookmark);
  send(step, report);
}

// ---- Properties ----

namespace {

class TitleChangeData : public ZuPDFBookmarkPropertiesChangeUndoRedoCmd::ChangeData {
 public:
  TitleChangeData(const QString& p_old, const QString& p_new) : m_old(p_old), m_new(p_new) {}
  ZuBookmarkChanges changeKind() const override { return ZuBookmarkChange::Title; }
  qint64 memoryCost() const override { return m_old.size() + m_new.size(); }
  // Returning true makes the owning command count the title among the changed kinds in its report.
  bool apply(int p_direction, FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark) const override {
    if (!p_document || !p_bookmark)
      return false;
    ZuPDFBookmarkHelper::setTitle(p_bookmark, p_direction == 1 ? m_old : m_new);
    return true;
  }

 private:
  QString m_old, m_new;
};

class ColorChangeData : public ZuPDFBookmarkPropertiesChangeUndoRedoCmd::ChangeData {
 public:
  ColorChangeData(const QColor& p_old, const QColor& p_new) : m_old(p_old), m_new(p_new) {}
  ZuBookmarkChanges changeKind() const override { return ZuBookmarkChange::Color; }
  qint64 memoryCost() const override { return 32; }
  bool apply(int p_direction, FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark) const override {
    if (!p_document || !p_bookmark)
      return false;
    ZuPDFBookmarkHelper::setColor(p_bookmark, p_direction == 1 ? m_old : m_new);
    return true;
  }

 private:
  QColor m_old, m_new;
};

class DisplayFlagsChangeData : public ZuPDFBookmarkPropertiesChangeUndoRedoCmd::ChangeData {
 public:
  DisplayFlagsChangeData(int p_old, int p_new) : m_old(p_old), m_new(p_new) {}
  ZuBookmarkChanges changeKind() const override { return ZuBookmarkChange::Style; }
  qint64 memoryCost() const override { return 8; }
  bool apply(int p_direction, FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark) const override {
    if (!p_document || !p_bookmark)
      return false;
    // The value is written whole, not as a difference, so the old and new numbers must each hold
    // the full set of flags.
    FPDFBookmark_SetFlags(p_bookmark, p_direction == 1 ? m_old : m_new);
    return true;
  }

 private:
  int m_old, m_new;
};

// The kind decides which optional value counts: the destination for 1, the name for 2. Old and new
// side are independent, so one change can turn a direct destination into a named one and back.
class LinkChangeData : public ZuPDFBookmarkPropertiesChangeUndoRedoCmd::ChangeData {
 public:
  int oldKind = 0, newKind = 0;
  std::optional<ZuPDFDestination> oldDestination, newDestination;
  std::optional<QString> oldName, newName;

  ZuBookmarkChanges changeKind() const override { return ZuBookmarkChange::Target; }
  // An old destination replaced by a name of 5 characters costs 48 + 96 + 5 = 149.
  qint64 memoryCost() const override {
    return 48 + (oldDestination ? 96 : 0) + (newDestination ? 96 : 0) +
           (oldName ? oldName->size() : 0) + (newName ? newName->size() : 0);
  }
  bool apply(int p_direction, FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark) const override {
    if (!p_document || !p_bookmark)
      return false;
    const bool back = p_direction == 1;
    const int kind = back ? oldKind : newKind;
    const std::optional<ZuPDFDestination>& destination = back ? oldDestination : newDestination;
    const std::optional<QString>& name = back ? oldName : newName;
    switch (kind) {
      case 1:
        // An absent destination and one marked invalid are treated alike: nothing is written, and
        // the target is left out of the reported kinds.
        if (!destination || !destination->valid)
          return false;
        ZuPDFBookmarkHelper::setDestination(p_document, p_bookmark, *destination);
        return true;
      case 2: {
        if (!name)
          return false;
        // The length passed on is that of the UTF-8 bytes, not of the characters: "é" is one
        // character but two bytes.
        const QByteArray bytes = name->toUtf8();
        return FPDFBookmark_SetNamedDest(p_bookmark, bytes.constData(), bytes.size()) != 0;
      }
      case 3:
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

ZuPDFBookmarkPropertiesChangeUndoRedoCmd::ChangeData::~ChangeData() = default;

ZuPDFBookmarkPropertiesChangeUndoRedoCmd::ZuPDFBookmarkPropertiesChangeUndoRedoCmd(int p_id)
    : m_id(p_id) {}

// The list holds plain pointers allocated by the add methods, and this is the one place that frees
// them.
ZuPDFBookmarkPropertiesChangeUndoRedoCmd::~ZuPDFBookmarkPropertiesChangeUndoRedoCmd() {
  qDeleteAll(m_changes);
}

void ZuPDFBookmarkPropertiesChangeUndoRedoCmd::addColorChange(const QColor& p_old,
                                                              const QColor& p_new) {
  m_changes.append(new ColorChangeData(p_old, p_new));
}

void ZuPDFBookmarkPropertiesChangeUndoRedoCmd::addFlagsChange(int p_old, int p_new) {
  m_changes.append(new DisplayFlagsChangeData(p_old, p_new));
}

void ZuPDFBookmarkPropertiesChangeUndoRedoCmd::addTitleChange(const QString& p_old,
                                                              const QString& p_new) {
  m_changes.append(new TitleChangeData(p_old, p_new));
}

// The values are stored unchecked. A kind that lacks its value shows only later, when apply
// returns false.
void ZuPDFBookmarkPropertiesChangeUndoRedoCmd::addLinkChange(
    int p_oldKind,
    int p_newKind,
    const std::optional<ZuPDFDestination>& p_oldDestination,
    const std::optional<ZuPDFDestination>& p_newDestination,
    const std::optional<QString>& p_oldName,
    const std::optional<QString>& p_newName) {
  auto* change = new LinkChangeData;
  change->oldKind = p_oldKind;
  change->newKind = p_newKind;
  change->oldDestination = p_oldDestination;
  change->newDestination = p_newDestination;
  change->oldName = p_oldName;
  change->newName = p_newName;
  m_changes.append(change);
}

// One colour change and one flags change cost 8 * 2 + 4 + 32 + 8 = 60.
qint64 ZuPDFBookmarkPropertiesChangeUndoRedoCmd::memoryCost() const {
  qint64 cost = 8 * m_changes.size() + 4;
  for (const ChangeData* change : m_changes)
    cost += change->memoryCost();
  return cost;
}

// The changes are applied in the order they were added, for undo as well as for redo.
void ZuPDFBookmarkPropertiesChangeUndoRedoCmd::step(int p_direction, ZuUndoRedoContext& p_context) {
  const ZuEngineLock locker;
  Step step;
  if (!beginStep(p_context, &step))
    return;
  // This report has no entity and goes out before the lookup, so the target gets it even when the
  // bookmark no longer exists.
  send(step, newReport(ZuReportChangeSelection));
  FPDF_BOOKMARK bookmark = find(step, m_id);
  if (!bookmark)
    return;
  // Gathers the kinds that apply accepted, so that a single report describes them all.
  ZuBookmarkChanges kinds;
  for (const ChangeData* change : m_changes)
    if (change->apply(p_direction, step.document, bookmark))
      kinds |= change->changeKind();
  ZuChangeReport* report = newReport(ZuReportChangeChanged);
  report->setExtraInfos(new ZuBookmarkReportExtraInfos(kinds));
  addBookmark(report, bookmark);
  send(step, report);
}
