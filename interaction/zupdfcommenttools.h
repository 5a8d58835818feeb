#pragma once

// The engine's patched document header comes first: the annotation header would otherwise
// pull in the plain one beside it.
#include "fpdf_doc.h"

#include <QColor>
#include <QDateTime>
#include <QUuid>

#include <QList>
#include <QPointF>
#include <QVector>
#include <functional>
#include <optional>

#include "interaction/zupdftool.h"

// The annotation a comment tool is building right now; {null, -1} for none.
struct ZuPDFToolCreationTarget {
  FPDF_ZU_ANNOTATION annotation = nullptr;
  int pageIndex = -1;
};

// Base of the tools that place comments on a page.
class ZuPDFCommentTool : public ZuPDFTool {
  Q_OBJECT

 public:
  ZuPDFCommentTool(ZuPDFDocumentView* p_view, int p_toolId);
  bool isImplemented() const override { return true; }

  // The comment tool of this id (ink pen and rubber, lines, shapes, polygons, note); null for
  // the other ids.
  static ZuPDFTool* create(int p_toolId, ZuPDFDocumentView* p_view);
  // The maker of the tools that features above this folder build (the stamp tool); it gets
  // the ids create() has no tool for and may return null.
  using ExtraFactory = std::function<ZuPDFTool*(int p_toolId, ZuPDFDocumentView* p_view)>;
  static void setExtraFactory(const ExtraFactory& p_factory);

  void activated() override;
  void deactivated() override;
  void singleViewChanged(ZuPDFDocumentSingleView* p_old, ZuPDFDocumentSingleView* p_new) override;
  void enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) override;

  virtual void resetCreation() = 0;
  virtual void updateCursor(ZuPDFDocumentSingleView* p_view);
  virtual ZuPDFToolCreationTarget creationTarget() const { return {}; }

  struct Formatting {
    QColor stroke = QColor(0, 0, 0, 0);
    double width = 0;
    QColor fill = QColor(0, 0, 0, 0);
    QVector<float> dashes;
    int icon = 9;
    double rubberWidth = 0;
  };
  Formatting readFormatting() const;

  // The widget point mapped into the page, each normalised coordinate clamped to 0..1, in
  // PDF user space of that page.
  static QPointF clampedPdfPagePoint(ZuPDFDocumentSingleView* p_view,
                                     int p_pageIndex,
                                     const QPointF& p_widgetPoint);

 protected:
  // The common ending of a creation: cursor, repaint, hand tool, select the new annotation.
  void finishCreation(ZuPDFDocumentSingleView* p_view,
                      int p_pageIndex,
                      const QList<FPDF_ZU_ANNOTATION>& p_created);
  // Gives the annotation an id of the top-level marking of its subtype; -1 when it gets none
  // or undo recording is off.
  int markForUndo(int p_pageIndex, FPDF_ZU_ANNOTATION p_annotation) const;
  static double widgetWidth(ZuPDFDocumentSingleView* p_view, int p_pageIndex, double p_width);

  // Who and when of a new comment.
  struct Stamp {
    QString author;
    QDateTime date;
    QUuid uuid;
  };
  static Stamp newStamp();

 public:
  // Exposed for the tools built above this folder.
  int markAnnotationForUndo(int p_pageIndex, FPDF_ZU_ANNOTATION p_annotation) const {
    return markForUndo(p_pageIndex, p_annotation);
  }

 protected:
  // The steps after the helper made the annotation: appearance, ID marking, the undo command
  // (made by |p_command| with the new ID, pushed unrun) and the creation report.
  void recordCreation(int p_pageIndex,
                      FPDF_ZU_ANNOTATION p_annotation,
                      const std::function<ZuUndoRedoCmd*(int p_id)>& p_command);
};

// The line and shape tools: a press starts, a drag shapes and the release creates.
class ZuPDFCommentTwoPointTool : public ZuPDFCommentTool {
  Q_OBJECT

 public:
  ZuPDFCommentTwoPointTool(ZuPDFDocumentView* p_view, int p_toolId);
  void resetCreation() override;
  void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;

 protected:
  // Whether the formatting shows anything of this tool.
  virtual bool canStart(const Formatting& p_f) const = 0;
  // The second point with Shift held.
  virtual QPointF constrained(const QPointF& p_first, const QPointF& p_second) const = 0;
  virtual FPDF_ZU_ANNOTATION createAnnotation() = 0;

  bool m_creating = false;
  int m_pageIndex = -1;
  QPointF m_first;
  QPointF m_second;
};

class ZuPDFCommentLineTool : public ZuPDFCommentTwoPointTool {
  Q_OBJECT

 public:
  ZuPDFCommentLineTool(ZuPDFDocumentView* p_view, int p_toolId, int p_startStyle, int p_endStyle);
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;

  // The end turned about the start onto the nearest multiple of 45 degrees.
  static QPointF snapped45(const QPointF& p_start, const QPointF& p_end);

 protected:
  bool canStart(const Formatting& p_f) const override;
  QPointF constrained(const QPointF& p_first, const QPointF& p_second) const override {
    return snapped45(p_first, p_second);
  }
  FPDF_ZU_ANNOTATION createAnnotation() override;

 private:
  int m_startStyle;
  int m_endStyle;
};

class ZuPDFCommentSquareEllipseTool : public ZuPDFCommentTwoPointTool {
  Q_OBJECT

 public:
  ZuPDFCommentSquareEllipseTool(ZuPDFDocumentView* p_view, bool p_square);
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;

  static QPointF squared(const QPointF& p_first, const QPointF& p_second);

 protected:
  bool canStart(const Formatting& p_f) const override;
  QPointF constrained(const QPointF& p_first, const QPointF& p_second) const override {
    return squared(p_first, p_second);
  }
  FPDF_ZU_ANNOTATION createAnnotation() override;

 private:
  bool m_square;
};

class ZuPDFCommentPolyTool : public ZuPDFCommentTool {
  Q_OBJECT

 public:
  ZuPDFCommentPolyTool(ZuPDFDocumentView* p_view, bool p_closed);
  void resetCreation() override;
  void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseDoubleClick(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void keyPress(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;
  void finish(ZuPDFDocumentSingleView* p_view);
  bool isCreating() const { return m_creating; }

  // Consecutive equal vertices merged into one.
  static QVector<QPointF> mergedVertices(const QList<QPointF>& p_vertices);

 private:
  bool visible(const Formatting& p_f) const;
  FPDF_ZU_ANNOTATION createAnnotation();
  bool m_closed;
  bool m_creating = false;
  int m_pageIndex = -1;
  QPointF m_lastFixed;
  QList<QPointF> m_vertices;
};

class ZuPDFCommentTextNoteTool : public ZuPDFCommentTool {
  Q_OBJECT

 public:
  explicit ZuPDFCommentTextNoteTool(ZuPDFDocumentView* p_view);
  void resetCreation() override {}
  void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;

  // The new pop-up's Rect moved so that the pop-up lies inside the single view (its top-left
  // corner kept on the page); none when the view can't place it.
  static std::optional<FS_RECTF> popupRectInView(ZuPDFDocumentSingleView* p_view,
                                                 int p_page,
                                                 FPDF_ZU_ANNOTATION p_popup);
};

// The ink pen (id 21) draws one ink annotation per stroke; the rubber (id 22)
// takes what lies under its path out of the page's inks while it moves, cutting strokes
// where it crosses them. Both stay active.
class ZuPDFCommentInkTool : public ZuPDFCommentTool {
  Q_OBJECT

 public:
  // The two tools, in the order of their ids.
  enum class Kind { Pen = 0, Rubber = 1 };

  ZuPDFCommentInkTool(ZuPDFDocumentView* p_view, Kind p_kind);
  void resetCreation() override;
  void updateCursor(ZuPDFDocumentSingleView* p_view) override;
  ZuPDFToolCreationTarget creationTarget() const override;
  void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;

  using Stroke = QVector<FS_POINTF>;
  // One rubber step: the strokes left when the capsule of radius |p_radius| around the
  // segment |p_from|-|p_to| passes over them. A point closer than the radius plus
  // |p_pointRadius| is dropped; a stroke segment that comes as close is cut between its two
  // points, which stay. Strokes of one point left over by a cut go; when nothing is hit the
  // strokes come back unchanged (|p_hit| false), untouched one-point strokes included.
  static QVector<Stroke> erased(const QVector<Stroke>& p_strokes,
                                const QPointF& p_from,
                                const QPointF& p_to,
                                double p_radius,
                                double p_pointRadius,
                                bool* p_hit = nullptr);

 private:
  void finishStroke(ZuPDFDocumentSingleView* p_view);
  // Erases along the segment from the last page point to |p_to|.
  void eraseStep(ZuPDFDocumentSingleView* p_view, const QPointF& p_to);
  // Ends the rubber stroke: emptied inks go, and undo and redo may run again.
  void finishErase();
  Kind m_kind;
  bool m_drawing = false;
  int m_pageIndex = -1;
  QVector<QPointF> m_points;
  QPointF m_lastRubberPoint;
  QPointF m_lastRubberWidgetPoint;
  ZuUndoRedoCmd* m_eraseCommand = nullptr;  // owned by the history once pushed
};
