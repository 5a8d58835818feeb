// The undo steps of form fields: creation, a new rectangle, removal and a change of
// properties. They find the field by page and id and reach the document view through the
// form-field target of the history's context.

#pragma once

#include <QRectF>

#include "commands/undo/zuundoredocmd.h"
#include "commands/undocmds/zupdfacroformfieldchangerecorder.h"
#include "model/zuchangereport.h"
#include "pdf/annot/fpdf_zu_field.h"

class ZuChangeReport;
class ZuPDFDocument;

// What the form-field undo steps need of a document view.
class ZuPDFAcroFormFieldUndoRedoTarget {
 public:
  virtual ~ZuPDFAcroFormFieldUndoRedoTarget();
  virtual FPDF_DOCUMENT pdfHandle() const = 0;
  virtual void activateHandEditor() = 0;
  virtual void clearHoveredAndSelection() = 0;
  virtual void processChangeReport(const ZuChangeReport* p_report) = 0;
  virtual void recreateFormFieldHandler() = 0;
  virtual FPDF_FORMHANDLE formHandle() const = 0;
  virtual void updateViews() = 0;
};

// Sends a report of category form field about one widget from the undo layer.
void ZuReportAcroFormFieldChange(ZuPDFAcroFormFieldUndoRedoTarget* p_target,
                                 int p_kind,
                                 FPDF_ZU_ACROFORM_FIELD p_widget,
                                 int p_pageIndex,
                                 ZuPDFAcroFormFieldChanges p_changes = {});

class ZuPDFAcroFormFieldCreateUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  ZuPDFAcroFormFieldCreateUndoRedoCmd(int p_pageIndex,
                                      int p_fieldId,
                                      int p_fieldKind,
                                      int p_rotation,
                                      const FS_RECTF& p_rect);
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override { return 32; }

 private:
  const int m_pageIndex;
  const int m_fieldKind;
  const int m_rotation;
  const FS_RECTF m_rect;
  const int m_fieldId;
};

class ZuPDFAcroFormFieldTransformUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  ZuPDFAcroFormFieldTransformUndoRedoCmd(int p_pageIndex,
                                         int p_fieldId,
                                         const FS_RECTF& p_old,
                                         const FS_RECTF& p_new);
  void redo(ZuUndoRedoContext& p_context) override { apply(p_context, m_new); }
  void undo(ZuUndoRedoContext& p_context) override { apply(p_context, m_old); }
  qint64 memoryCost() const override { return 48; }

 private:
  void apply(ZuUndoRedoContext& p_context, const FS_RECTF& p_rect);
  int m_pageIndex;
  int m_fieldId;
  FS_RECTF m_old;
  FS_RECTF m_new;
};

// Pushed after the field was taken out with its removal record; undo puts it back.
class ZuPDFAcroFormFieldDeleteUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  ZuPDFAcroFormFieldDeleteUndoRedoCmd(int p_pageIndex, int p_fieldId, FPDF_REMOVEDFIELD p_record);
  ~ZuPDFAcroFormFieldDeleteUndoRedoCmd() override;
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;

 private:
  int m_pageIndex;
  int m_fieldId;
  FPDF_REMOVEDFIELD m_record;
};

// A change of properties: the recorder's stream of old and new values, replayed old values
// last to first on undo and new values first to last on redo.
class ZuPDFAcroFormFieldChangeUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  // The recorder is read at once and not kept.
  ZuPDFAcroFormFieldChangeUndoRedoCmd(int p_pageIndex,
                                      int p_fieldId,
                                      const ZuPDFAcroformFieldChangeRecorder& p_recorder,
                                      ZuPDFAcroFormFieldChanges p_reportChanges,
                                      bool p_regenerate,
                                      bool p_recreateHandler);
  void redo(ZuUndoRedoContext& p_context) override { apply(p_context, true); }
  void undo(ZuUndoRedoContext& p_context) override { apply(p_context, false); }
  qint64 memoryCost() const override { return 13 + m_changes.size(); }
  const QByteArray& changes() const { return m_changes; }

 private:
  bool apply(ZuUndoRedoContext& p_context, bool p_redo);
  int m_pageIndex;
  int m_fieldId;
  QByteArray m_changes;
  ZuPDFAcroFormFieldChanges m_reportChanges;
  bool m_regenerate;
  bool m_recreateHandler;
};
