/*
 * Replays four kinds of form-field edit: creation, a new rectangle, removal and a change of
 * properties. The commands keep a page index and a field id rather than a widget handle, and look
 * an existing widget up by that id at replay, since a field that was removed and made again can
 * have another handle. A replay gets the target from the context, holds the engine lock, changes
 * the document, rebuilds the form-field handler where needed, sends a change report and repaints.
 * Without a target, or when the id is not found, it returns before changing the document.
 */
#include "commands/undocmds/zupdfacroformfieldundoredocmds.h"

#include <QBuffer>

#include "model/zuchangereport.h"
#include "model/zupdfacroformfieldhelper.h"
#include "model/zupdfacroformfieldidmarking.h"
#include "model/zupdflibrary.h"

namespace {
// The context's form-field target while it shows an engine document; null otherwise.
ZuPDFAcroFormFieldUndoRedoTarget* targetOf(const ZuUndoRedoContext& p_context) {
  // Folds two cases into one null: no form-field target, and a target without an engine document.
  // Callers then need a single check before they use pdfHandle().
  ZuPDFAcroFormFieldUndoRedoTarget* target = p_context.formFieldTarget();
  return target && target->pdfHandle() ? target : nullptr;
}
}  // namespace

ZuPDFAcroFormFieldUndoRedoTarget::~ZuPDFAcroFormFieldUndoRedoTarget() = default;

// A null target is accepted and ignored. The report lives on the stack, so the target may use the
// pointer only during processChangeReport(). Extra infos are attached only when at least one
// change flag is set, which leaves creation and removal reports without them.
void ZuReportAcroFormFieldChange(ZuPDFAcroFormFieldUndoRedoTarget* p_target,
                                 int p_kind,
                                 FPDF_ZU_ACROFORM_FIELD p_widget,
                                 int p_pageIndex,
                                 ZuPDFAcroFormFieldChanges p_changes) {
  if (!p_target)
    return;
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::UndoRedo, -1), p_kind,
                        ZuReportCategoryFormField);
  report.addEntity(new ZuFPDFZuAcroFormFieldReportEntity(p_widget, p_pageIndex));
  if (p_changes)
    report.setExtraInfos(new ZuFPDFZuAcroFormFieldReportExtraInfos(p_changes));
  p_target->processChangeReport(&report);
}

// ---- Creation ----

ZuPDFAcroFormFieldCreateUndoRedoCmd::ZuPDFAcroFormFieldCreateUndoRedoCmd(int p_pageIndex,
                                                                         int p_fieldId,
                                                                         int p_fieldKind,
                                                                         int p_rotation,
                                                                         const FS_RECTF& p_rect)
    : m_pageIndex(p_pageIndex),
      m_fieldKind(p_fieldKind),
      m_rotation(p_rotation),
      m_rect(p_rect),
      m_fieldId(p_fieldId) {}

// Makes a new widget from the stored kind, rectangle and rotation. Geometry is set before the
// appearance is generated, because the appearance is drawn for that rectangle and rotation.
void ZuPDFAcroFormFieldCreateUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  ZuPDFAcroFormFieldUndoRedoTarget* target = targetOf(p_context);
  if (!target)
    return;
  const ZuEngineLock lock;
  FPDF_DOCUMENT document = target->pdfHandle();
  target->activateHandEditor();
  FPDF_ZU_ACROFORM_FIELD widget = FPDFDoc_CreateField(document, m_pageIndex, m_fieldKind);
  if (!widget)
    return;
  FPDFField_SetRect(widget, &m_rect);
  FPDFField_SetRotation(widget, m_rotation);
  FPDFField_RegenerateAP(document, widget, 0);
  // The new widget gets the id of the earlier one, so this command's undo and other steps that
  // hold the id can find it.
  ZuPDFAcroformFieldIdMarking().assignId(document, m_pageIndex, widget, true, m_fieldId);
  ZuReportAcroFormFieldChange(target, ZuReportChangeNew, widget, m_pageIndex);
  // formHandle() is asked for only after the rebuild, so no handle from before it is used for the
  // reset.
  target->recreateFormFieldHandler();
  FORM_ResetFieldAppearance(target->formHandle(), widget);
  target->updateViews();
}

void ZuPDFAcroFormFieldCreateUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  ZuPDFAcroFormFieldUndoRedoTarget* target = targetOf(p_context);
  if (!target)
    return;
  const ZuEngineLock lock;
  FPDF_DOCUMENT document = target->pdfHandle();
  // Hover and selection may refer to the widget, so they are dropped before it is removed.
  target->clearHoveredAndSelection();
  target->activateHandEditor();
  FPDF_ZU_ACROFORM_FIELD widget =
      ZuPDFAcroformFieldIdMarking().findById(document, m_pageIndex, m_fieldId);
  if (!widget)
    return;
  // The report carries the widget handle and therefore goes out while the widget still exists.
  ZuReportAcroFormFieldChange(target, ZuReportChangeDeleted, widget, m_pageIndex);
  FPDFDoc_RemoveField(document, m_pageIndex, widget);
  target->recreateFormFieldHandler();
  target->updateViews();
}

// ---- Rectangle ----

ZuPDFAcroFormFieldTransformUndoRedoCmd::ZuPDFAcroFormFieldTransformUndoRedoCmd(
    int p_pageIndex,
    int p_fieldId,
    const FS_RECTF& p_old,
    const FS_RECTF& p_new)
    : m_pageIndex(p_pageIndex), m_fieldId(p_fieldId), m_old(p_old), m_new(p_new) {}

// Shared by both directions: redo passes m_new, undo m_old. If the engine refuses the rectangle,
// nothing is redrawn or reported.
void ZuPDFAcroFormFieldTransformUndoRedoCmd::apply(ZuUndoRedoContext& p_context,
                                                   const FS_RECTF& p_rect) {
  ZuPDFAcroFormFieldUndoRedoTarget* target = targetOf(p_context);
  if (!target)
    return;
  const ZuEngineLock lock;
  FPDF_DOCUMENT document = target->pdfHandle();
  FPDF_ZU_ACROFORM_FIELD widget =
      ZuPDFAcroformFieldIdMarking().findById(document, m_pageIndex, m_fieldId);
  if (!widget || !FPDFField_SetRect(widget, &p_rect))
    return;
  ZuPDFAcroFormFieldHelper::refreshAppearance(document, widget);
  target->recreateFormFieldHandler();
  FORM_ResetFieldAppearance(target->formHandle(), widget);
  ZuReportAcroFormFieldChange(target, ZuReportChangeChanged, widget, m_pageIndex,
                              ZuPDFAcroFormFieldChange::Rect);
  target->updateViews();
}

// ---- Removal ----

ZuPDFAcroFormFieldDeleteUndoRedoCmd::ZuPDFAcroFormFieldDeleteUndoRedoCmd(int p_pageIndex,
                                                                         int p_fieldId,
                                                                         FPDF_REMOVEDFIELD p_record)
    : m_pageIndex(p_pageIndex), m_fieldId(p_fieldId), m_record(p_record) {}

// A record still held here was not used up by a restore, so it is released, under the engine lock
// like the other engine calls.
ZuPDFAcroFormFieldDeleteUndoRedoCmd::~ZuPDFAcroFormFieldDeleteUndoRedoCmd() {
  if (m_record) {
    const ZuEngineLock lock;
    FPDFField_ReleaseRemovalRecord(&m_record);
  }
}

// The cost follows the record: 32 without one, 532 with a record of 500 bytes.
qint64 ZuPDFAcroFormFieldDeleteUndoRedoCmd::memoryCost() const {
  const ZuEngineLock lock;
  return 32 + (m_record ? FPDFField_GetRemovalRecordSize(m_record) : 0);
}

// m_record also serves as the state of the command: non-null means the field is out of the
// document. A redo in that state returns at once, so the field is not removed twice.
void ZuPDFAcroFormFieldDeleteUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  ZuPDFAcroFormFieldUndoRedoTarget* target = targetOf(p_context);
  if (!target || m_record)
    return;
  const ZuEngineLock lock;
  FPDF_DOCUMENT document = target->pdfHandle();
  target->clearHoveredAndSelection();
  FPDF_ZU_ACROFORM_FIELD widget =
      ZuPDFAcroformFieldIdMarking().findById(document, m_pageIndex, m_fieldId);
  if (!widget)
    return;
  ZuReportAcroFormFieldChange(target, ZuReportChangeDeleted, widget, m_pageIndex);
  FPDF_REMOVEDFIELD record = nullptr;
  // A local receives the record, so m_record changes only when the removal succeeds.
  if (FPDFDoc_RemoveFieldRestorable(document, m_pageIndex, widget, &record))
    m_record = record;
  target->recreateFormFieldHandler();
  target->updateViews();
}

// Needs a record to restore from. It is passed by address, so the engine can alter m_record; a
// later redo removes the field only if the pointer is null by then.
void ZuPDFAcroFormFieldDeleteUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  ZuPDFAcroFormFieldUndoRedoTarget* target = targetOf(p_context);
  if (!target || !m_record)
    return;
  const ZuEngineLock lock;
  FPDF_DOCUMENT document = target->pdfHandle();
  FPDF_ZU_ACROFORM_FIELD widget = FPDFDoc_RestoreField(document, m_pageIndex, &m_record);
  if (!widget)
    return;
  // Puts the stored id on the restored widget, which the next redo searches for.
  ZuPDFAcroformFieldIdMarking().assignId(document, m_pageIndex, widget, true, m_fieldId);
  target->recreateFormFieldHandler();
  FORM_ResetFieldAppearance(target->formHandle(), widget);
  ZuReportAcroFormFieldChange(target, ZuReportChangeNew, widget, m_pageIndex);
  target->updateViews();
}

// ---- Properties ----

ZuPDFAcroFormFieldChangeUndoRedoCmd::ZuPDFAcroFormFieldChangeUndoRedoCmd(
    int p_pageIndex,
    int p_fieldId,
    const ZuPDFAcroformFieldChangeRecorder& p_recorder,
    ZuPDFAcroFormFieldChanges p_reportChanges,
    bool p_regenerate,
    bool p_recreateHandler)
    : m_pageIndex(p_pageIndex),
      m_fieldId(p_fieldId),
      m_changes(p_recorder.toByteArray()),
      m_reportChanges(p_reportChanges),
      m_regenerate(p_regenerate),
      m_recreateHandler(p_recreateHandler) {}

// Returns false when there is no target or the widget is not found, and true once the values were
// replayed and reported.
bool ZuPDFAcroFormFieldChangeUndoRedoCmd::apply(ZuUndoRedoContext& p_context, bool p_redo) {
  ZuPDFAcroFormFieldUndoRedoTarget* target = targetOf(p_context);
  if (!target)
    return false;
  const ZuEngineLock lock;
  FPDF_DOCUMENT document = target->pdfHandle();
  target->clearHoveredAndSelection();
  target->activateHandEditor();
  FPDF_ZU_ACROFORM_FIELD widget =
      ZuPDFAcroformFieldIdMarking().findById(document, m_pageIndex, m_fieldId);
  if (!widget)
    return false;
  // A temporary recorder is bound to the widget found now and filled from the stored bytes, so the
  // command keeps no handle between replays.
  ZuPDFAcroformFieldChangeRecorder recorder(document, widget);
  recorder.fromByteArray(m_changes);
  if (p_redo)
    recorder.applyNewValues();
  else
    recorder.applyOldValues();
  // The styled look is regenerated; the simple one the engine redraws itself.
  if (m_regenerate)
    ZuPDFAcroFormFieldHelper::refreshAppearance(document, widget);
  // Regenerating implies a handler rebuild even if m_recreateHandler is false. With both flags
  // false, neither the rebuild nor updateViews() is run from here.
  if (m_recreateHandler || m_regenerate) {
    target->recreateFormFieldHandler();
    target->updateViews();
    if (m_regenerate)
      FORM_ResetFieldAppearance(target->formHandle(), widget);
  }
  ZuReportAcroFormFieldChange(target, ZuReportChangeChanged, widget, m_pageIndex, m_reportChanges);
  return true;
}
