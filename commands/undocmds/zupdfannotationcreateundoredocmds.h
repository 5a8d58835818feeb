/*
 * Holds the inputs from which new PDF annotations can be built, undone and built again as undoable
 * commands. The base class carries what one annotation needs whatever its kind, and a subclass
 * adds its own style and geometry and turns them into an annotation in createAnnotation. Text
 * selection has a separate command, because one selection can yield many annotations on several
 * pages. Annotations are remembered by page index and integer id; no field keeps an engine handle,
 * since redo makes a new object each time.
 */
#pragma once

#include <optional>

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <QVector>

#include "commands/undo/zuundoredocmd.h"
#include "model/zupdftextselecttype.h"
#include "pdf/annot/fpdf_zu_annot.h"

class ZuPDFPage;

// Records the creation of one annotation (and at most one pop-up). Undo removes it again with
// its dependents; redo builds it anew from the stored inputs and gives it its old id back, so
// that later commands that find it by id keep working.
class ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  using Created = QPair<FPDF_ZU_ANNOTATION, FPDF_ZU_ANNOTATION>;  // annotation, pop-up

  // p_popupId has no default, so a subclass whose own constructor takes no pop-up id, such as the
  // ink one, must choose the value it passes here.
  ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd(int p_pageIndex,
                                             int p_annotId,
                                             int p_subtype,
                                             int p_popupId,
                                             const QUuid& p_uuid,
                                             const QString& p_author,
                                             const QDateTime& p_creationDate);
  ~ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd() override;

  // The six subclasses below override neither redo nor undo. They differ in createAnnotation and
  // memoryCost, so a change to the order of steps here reaches all of them.
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;

  int pageIndex() const { return m_pageIndex; }
  int annotId() const { return m_annotId; }
  int popupId() const { return m_popupId; }

 protected:
  // Builds the annotation from the arguments plus the subclass's own fields. The annotation goes
  // first in the returned pair and the pop-up second; both have the same type, so swapping them
  // would compile without a warning.
  virtual Created createAnnotation(FPDF_DOCUMENT p_document,
                                   int p_pageIndex,
                                   const QUuid& p_uuid,
                                   const QString& p_author,
                                   const QDateTime& p_creationDate) = 0;
  // The page while redo creates; null otherwise.
  ZuPDFPage* page() const { return m_page; }

  int m_pageIndex;
  // Fixed by the constructor. A subclass that covers two shapes and keeps no flag for the choice
  // can tell them apart by this value.
  int m_subtype;
  QUuid m_uuid;
  QString m_author;
  QDateTime m_creationDate;
  // Both ids must stay the same over any number of undo and redo runs, because later commands hold
  // copies of these numbers and not of the annotation.
  int m_annotId;
  int m_popupId;

 private:
  // Private, so that a subclass can read it through page() but cannot set it. Code that may run
  // outside redo has to expect null.
  ZuPDFPage* m_page = nullptr;
};

// The points arrive one by one after construction and are kept as a single flat list, with no mark
// where one stroke might end and another begin.
class ZuPDFCommentInkCreateUndoRedoCmd : public ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd {
 public:
  ZuPDFCommentInkCreateUndoRedoCmd(int p_pageIndex,
                                   int p_annotId,
                                   const QUuid& p_uuid,
                                   const QString& p_author,
                                   const QDateTime& p_date,
                                   const QColor& p_color,
                                   double p_width);
  // The order of the calls is the order of the points. This changes just the list, so a point
  // added after the annotation was built does not appear in it until it is built again.
  void appendPoint(const QPointF& p_point) { m_points.append(p_point); }
  qint64 memoryCost() const override;

 protected:
  Created createAnnotation(FPDF_DOCUMENT,
                           int,
                           const QUuid&,
                           const QString&,
                           const QDateTime&) override;

 private:
  QColor m_color;
  double m_width;
  QVector<QPointF> m_points;
};

class ZuPDFCommentLineCreateUndoRedoCmd : public ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd {
 public:
  ZuPDFCommentLineCreateUndoRedoCmd(int p_pageIndex,
                                    int p_annotId,
                                    const QUuid& p_uuid,
                                    const QString& p_author,
                                    const QDateTime& p_date,
                                    const QColor& p_strokeColor,
                                    double p_width,
                                    const QColor& p_interiorColor,
                                    const QVector<float>& p_dashes,
                                    int p_startEnding,
                                    int p_endEnding,
                                    const QPointF& p_start,
                                    const QPointF& p_end);
  qint64 memoryCost() const override;

 protected:
  Created createAnnotation(FPDF_DOCUMENT,
                           int,
                           const QUuid&,
                           const QString&,
                           const QDateTime&) override;

 private:
  QColor m_strokeColor;
  double m_width;
  QColor m_interiorColor;
  // QVector is implicitly shared, so keeping it by value copies no elements until one side
  // changes, and later changes by the caller do not reach the command.
  QVector<float> m_dashes;
  int m_startEnding;
  int m_endEnding;
  // A line has exactly two ends, so they are two plain fields and there is no point count to
  // check, unlike the vertex list of the next class.
  QPointF m_start;
  QPointF m_end;
};

class ZuPDFCommentPolyCreateUndoRedoCmd : public ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd {
 public:
  // No field of this class keeps p_closed, so createAnnotation cannot ask for it later. Whatever
  // depends on it has to be settled during construction, for instance through the subtype handed
  // to the base.
  ZuPDFCommentPolyCreateUndoRedoCmd(int p_pageIndex,
                                    int p_annotId,
                                    const QUuid& p_uuid,
                                    const QString& p_author,
                                    const QDateTime& p_date,
                                    const QColor& p_strokeColor,
                                    double p_width,
                                    const QColor& p_interiorColor,
                                    const QVector<float>& p_dashes,
                                    int p_startEnding,
                                    int p_endEnding,
                                    bool p_closed,
                                    const QVector<QPointF>& p_vertices);
  qint64 memoryCost() const override;

 protected:
  Created createAnnotation(FPDF_DOCUMENT,
                           int,
                           const QUuid&,
                           const QString&,
                           const QDateTime&) override;

 private:
  QColor m_strokeColor;
  double m_width;
  QColor m_interiorColor;
  QVector<float> m_dashes;
  int m_startEnding;
  int m_endEnding;
  // Its own value, independent of the caller's list, so that redo builds the same shape again even
  // if the caller goes on editing its points.
  QVector<QPointF> m_vertices;
};

class ZuPDFCommentSquareEllipseCreateUndoRedoCmd
    : public ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd {
 public:
  // As with p_closed above, p_square is not kept in a field here, so the choice between the two
  // shapes must be made while constructing.
  ZuPDFCommentSquareEllipseCreateUndoRedoCmd(int p_pageIndex,
                                             int p_annotId,
                                             const QUuid& p_uuid,
                                             const QString& p_author,
                                             const QDateTime& p_date,
                                             const QColor& p_strokeColor,
                                             double p_width,
                                             const QColor& p_interiorColor,
                                             const QVector<float>& p_dashes,
                                             bool p_square,
                                             const QRectF& p_rect);
  qint64 memoryCost() const override;

 protected:
  Created createAnnotation(FPDF_DOCUMENT,
                           int,
                           const QUuid&,
                           const QString&,
                           const QDateTime&) override;

 private:
  QColor m_strokeColor;
  double m_width;
  QColor m_interiorColor;
  QVector<float> m_dashes;
  QRectF m_rect;
};

// Of the subclasses here, this is the one whose constructor takes a pop-up id, so both halves of
// the created pair matter for it.
class ZuPDFCommentTextNoteCreateUndoRedoCmd : public ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd {
 public:
  ZuPDFCommentTextNoteCreateUndoRedoCmd(int p_pageIndex,
                                        int p_annotId,
                                        int p_popupId,
                                        const QUuid& p_uuid,
                                        const QString& p_author,
                                        const QDateTime& p_date,
                                        const QColor& p_color,
                                        int p_icon,
                                        const QPointF& p_position,
                                        std::optional<FS_RECTF> p_popupRect = std::nullopt);
  qint64 memoryCost() const override;

 protected:
  Created createAnnotation(FPDF_DOCUMENT,
                           int,
                           const QUuid&,
                           const QString&,
                           const QDateTime&) override;

 private:
  QColor m_color;
  int m_icon;
  // A point without a size: the command records where the note goes, not how large it is.
  QPointF m_position;
  // Where the pop-up was opened; none: its usual place beside the note.
  std::optional<FS_RECTF> m_popupRect;
};

class ZuPDFLinkRectCreateUndoRedoCmd : public ZuPDFAnnotationSimpleBaseCreateUndoRedoCmd {
 public:
  ZuPDFLinkRectCreateUndoRedoCmd(int p_pageIndex,
                                 int p_annotId,
                                 const QUuid& p_uuid,
                                 const QString& p_author,
                                 const QDateTime& p_date,
                                 const FS_RECTF& p_rect,
                                 const QVector<FS_QUADPOINTSF>& p_quads);
  qint64 memoryCost() const override;

 protected:
  Created createAnnotation(FPDF_DOCUMENT,
                           int,
                           const QUuid&,
                           const QString&,
                           const QDateTime&) override;

 private:
  // Kept in the engine's own float structures, so the values need no conversion from Qt types when
  // the link is built. The rectangle and the quads are stored separately, and neither is derived
  // from the other here.
  FS_RECTF m_rect;
  QVector<FS_QUADPOINTSF> m_quads;
};

// Creates one markup annotation (or link) per entry, over several pages, as the text selection
// made them.
class ZuPDFAnnotateSelectedTextCreateUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  // A type that makes no annotation makes a command that does nothing.
  ZuPDFAnnotateSelectedTextCreateUndoRedoCmd(const QString& p_author,
                                             const QDateTime& p_date,
                                             ZuTextSelectType p_type,
                                             const QColor& p_color,
                                             bool p_withPopup);
  // The same for a type's number (1 to 5 the markups and the link).
  ZuPDFAnnotateSelectedTextCreateUndoRedoCmd(const QString& p_author,
                                             const QDateTime& p_date,
                                             int p_kind,
                                             const QColor& p_color,
                                             bool p_withPopup);
  // Only entries whose ids are valid are kept (the pop-up id only when pop-ups are made).
  void addEntry(int p_pageIndex,
                int p_annotId,
                int p_popupId,
                const QUuid& p_uuid,
                const FS_RECTF& p_rect,
                const QVector<FS_QUADPOINTSF>& p_quads);

  // Derives straight from ZuUndoRedoCmd, so nothing of the single-annotation base applies: ids,
  // pages and the loop over the entries are this class's own concern.
  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  qint64 memoryCost() const override;
  // There is no subtype field; the stored m_type is the source, so the two cannot drift apart.
  int subtype() const;

 private:
  // Holds what differs from one annotation to the next. Author, date, type and colour are the same
  // for the whole selection and stay outside, so they are stored once however many entries there
  // are.
  struct Entry {
    int pageIndex;
    QUuid uuid;
    FS_RECTF rect;
    QVector<FS_QUADPOINTSF> quads;
    int annotId;
    int popupId;
  };
  QString m_author;
  QDateTime m_creationDate;
  ZuTextSelectType m_type;
  QColor m_color;
  // One flag for the whole command, so a selection cannot have pop-ups on some entries and none on
  // others.
  bool m_withPopup;
  QList<Entry> m_entries;
};
