#pragma once

#include <functional>

// The engine's patched document header comes first: the annotation header would otherwise
// pull in the plain one beside it.
#include "fpdf_doc.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSharedPointer>
#include <QVariant>
#include <QVector>

#include "interaction/zupdfinteractablehandle.h"
#include "model/zupdfbaseprivatedata.h"
#include "model/zupdfdocumenthelpers.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/annot/fpdf_zu_field.h"

class QKeyEvent;
class QMouseEvent;
class QPainter;
class ZuPDFAnnotationsTransformUndoRedoCmd;
class ZuPDFDocumentSingleView;
class ZuPDFDocumentView;
class ZuReportEntity;
class ZuReportExtraInfos;

// An object on a page that the hand tools hover, select, move and resize.
class ZuPDFInteractable : public QObject {
  Q_OBJECT

 public:
  ZuPDFInteractable(ZuPDFDocumentView* p_view, int p_pageIndex);
  ~ZuPDFInteractable() override;

  int interactionState() const { return m_state; }
  int pageIndex() const { return m_pageIndex; }
  ZuCursor requiredCursor() const { return m_requiredCursor; }
  bool isMoveDragging() const { return m_moveDragging; }
  QPointF moveDragOffset() const { return m_offset; }
  const QList<ZuPDFInteractableHandle>& grips() const { return m_grips; }
  ZuPDFDocumentView* documentView() const { return m_view; }
  FPDF_DOCUMENT pdfDocument() const;

  void setInteractionState(int p_state, const QVariant& p_info);
  void setRequiredCursor(const ZuCursor& p_cursor);
  static bool isSame(const ZuPDFInteractable* p_a, const ZuPDFInteractable* p_b);

  virtual void interactionStateChanged(int, int, const QVariant&) {}
  virtual void gripDragStarted(ZuPDFDocumentSingleView*, int, Qt::KeyboardModifiers) {}
  virtual void gripDragMoved(ZuPDFDocumentSingleView*,
                             int,
                             const QPointF&,
                             const QPointF&,
                             Qt::KeyboardModifiers) {}
  virtual void gripDragFinished(ZuPDFDocumentSingleView*, int, Qt::KeyboardModifiers) {}
  virtual bool isSelectable(int p_origin) const = 0;
  virtual bool isMultiSelectable(int p_origin) const = 0;
  virtual bool activatesOnClick(bool p_editorMode) const = 0;
  virtual bool isMovable() const = 0;
  virtual bool keepsInsidePage() const = 0;
  virtual bool showsHover() const { return false; }
  virtual bool isInteractive(bool p_editorMode) const = 0;
  virtual QRectF bounds() const = 0;
  virtual bool isSameObject(const ZuPDFInteractable* p_other) const { return p_other == this; }
  virtual ZuCursor hoverCursor(bool) const { return ZuCursor::named(QStringLiteral("interact")); }
  virtual void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter, bool p_isManagerView);
  virtual void mousePressEvent(ZuPDFDocumentSingleView* p_view,
                               QMouseEvent* p_event,
                               bool p_isManagerView);
  virtual void mouseDoubleClickEvent(ZuPDFDocumentSingleView*, QMouseEvent*, bool) {}
  virtual void mouseMoveEvent(ZuPDFDocumentSingleView* p_view,
                              QMouseEvent* p_event,
                              bool p_isManagerView);
  virtual void mouseReleaseEvent(ZuPDFDocumentSingleView* p_view,
                                 QMouseEvent* p_event,
                                 bool p_isManagerView);
  virtual void tabKeyEvent(ZuPDFDocumentSingleView*, QKeyEvent*, bool) {}
  virtual void keyPressEvent(ZuPDFDocumentSingleView*, QKeyEvent*, bool) {}
  virtual void keyReleaseEvent(ZuPDFDocumentSingleView*, QKeyEvent*, bool) {}
  virtual void prepareMoveDrag(ZuPDFDocumentSingleView* p_view, const QPointF& p_start);
  virtual void beginMoveDrag(ZuPDFDocumentSingleView* p_view, const QPointF& p_start);
  virtual void moveDragTo(ZuPDFDocumentSingleView* p_view,
                          const QPointF& p_point,
                          const QPointF& p_start);
  virtual void endMoveDrag(ZuPDFDocumentSingleView* p_view,
                           const QPointF& p_point,
                           const QPointF& p_start);
  virtual void activate(ZuPDFDocumentSingleView*) {}
  virtual void changeReported(ZuReportExtraInfos*) {}
  // The report entity naming the object; null when it names none.
  virtual ZuReportEntity* reportEntity() const { return nullptr; }

  // The grip positions of the 11-grip box layout.
  static QVector<QPointF> boxGripPoints(const QPointF& p_corner,
                                        const QPointF& p_right,
                                        const QPointF& p_down,
                                        double p_width,
                                        double p_height);
  static int oppositeResizeGrip(int p_grip);
  static int oppositeResizeGripExtended(int p_grip);

 signals:
  void sRequiredCursorChanged(ZuCursor p_newCursor);

 protected:
  void setBoxGripPositions(const QVector<QPointF>& p_points, bool p_withAttributes);
  QList<ZuPDFInteractableHandle>& gripList() { return m_grips; }
  void setOutline(bool p_outline, bool p_closed) {
    m_outline = p_outline;
    m_closedOutline = p_closed;
  }
  void setFrame(bool p_frame, int p_style) {
    m_frame = p_frame;
    m_frameStyle = p_style;
  }
  int activeGrip() const { return m_activeGrip; }

 private:
  QPointF gripWidgetPosition(ZuPDFDocumentSingleView* p_view, const QPointF& p_position) const;
  int gripAt(ZuPDFDocumentSingleView* p_view, const QPointF& p_widgetPoint);

  int m_state = 0;
  ZuCursor m_requiredCursor;
  ZuPDFDocumentView* m_view;
  int m_pageIndex;
  bool m_moveDragging = false;
  QPointF m_offset;
  bool m_gripGrabbed = false;
  int m_activeGrip = -1;
  QPointF m_gripStart;
  bool m_outline = true;
  bool m_closedOutline = false;
  QList<ZuPDFInteractableHandle> m_grips;
  bool m_frame = true;
  int m_frameStyle = 0;
};

// A comment on a page: line, arrow, square, circle, polygon, polyline, ink, note, text markup
// or stamp. It lays its grips out by subtype, moves and reshapes its annotation as an
// undoable edit and deletes it with its dependents.
class ZuPDFCommentInteractable : public ZuPDFInteractable {
  Q_OBJECT

 public:
  ZuPDFCommentInteractable(ZuPDFDocumentView* p_view,
                           FPDF_ZU_ANNOTATION p_annotation,
                           int p_pageIndex);

  FPDF_ZU_ANNOTATION annotation() const { return m_annotation; }
  int subtype() const { return m_subtype; }
  // Whether the engine knows this subtype as a comment the interaction layer handles.
  static bool isCommentSubtype(int p_subtype);

  bool isSelectable(int) const override { return true; }
  bool isMultiSelectable(int) const override { return true; }
  bool activatesOnClick(bool) const override { return false; }
  bool isMovable() const override;
  bool keepsInsidePage() const override;
  bool isInteractive(bool) const override { return true; }
  QRectF bounds() const override;
  bool isSameObject(const ZuPDFInteractable* p_other) const override;
  ZuReportEntity* reportEntity() const override;
  void changeReported(ZuReportExtraInfos*) override { reloadHandles(); }
  void keyPressEvent(ZuPDFDocumentSingleView* p_view,
                     QKeyEvent* p_event,
                     bool p_isManagerView) override;
  void mouseDoubleClickEvent(ZuPDFDocumentSingleView* p_view,
                             QMouseEvent* p_event,
                             bool p_isManagerView) override;
  void endMoveDrag(ZuPDFDocumentSingleView* p_view,
                   const QPointF& p_point,
                   const QPointF& p_start) override;
  void gripDragFinished(ZuPDFDocumentSingleView* p_view,
                        int p_grip,
                        Qt::KeyboardModifiers p_modifiers) override;
  void gripDragStarted(ZuPDFDocumentSingleView* p_view,
                       int p_grip,
                       Qt::KeyboardModifiers p_modifiers) override;
  void gripDragMoved(ZuPDFDocumentSingleView* p_view,
                     int p_grip,
                     const QPointF& p_start,
                     const QPointF& p_before,
                     Qt::KeyboardModifiers p_modifiers) override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter, bool p_isManagerView) override;
  void mousePressEvent(ZuPDFDocumentSingleView* p_view,
                       QMouseEvent* p_event,
                       bool p_isManagerView) override;
  // A right click (press and release) on the current comment opens its menu: "Remove".
  void mouseReleaseEvent(ZuPDFDocumentSingleView* p_view,
                         QMouseEvent* p_event,
                         bool p_isManagerView) override;

  // The box of a square or ellipse resize: the dragged grip |p_grip| (box grips, corners
  // 0, 2, 4, 6) at |p_point| against the opposite grip at |p_anchor|, from the grip's start
  // |p_start|, for the shape's box |p_box|. Shift keeps a square, Ctrl the box's proportions.
  static QRectF resizedBox(int p_grip,
                           QPointF p_point,
                           const QPointF& p_anchor,
                           const QPointF& p_start,
                           const QRectF& p_box,
                           Qt::KeyboardModifiers p_modifiers);

  // Rebuilds the grips from the annotation.
  virtual void reloadHandles();
  // The line's dragged end |p_end| turned about |p_other| onto the nearest multiple of 45
  // degrees, at the same distance.
  static QPointF snapped45(const QPointF& p_other, const QPointF& p_end);
  // Adds the move of this annotation by (dx, dy) to |p_command|; false when it can't move.
  virtual bool addMove(ZuPDFAnnotationsTransformUndoRedoCmd* p_command,
                       double p_dx,
                       double p_dy) const;
  // The id of the annotation's top-level marking, assigned on demand; -1 without one.
  int annotationId() const;

 public slots:
  // Deletes the comment with its pop-up and replies (with the rest of the selection, as
  // the Delete key does), as one undo step.
  void onDeleteRequest();

 private:
  void paintInkPreview(ZuPDFDocumentSingleView* p_view, QPainter* p_painter);
  void paintInvertedQuads(ZuPDFDocumentSingleView* p_view, QPainter* p_painter);

  FPDF_ZU_ANNOTATION m_annotation;
  int m_subtype;
  QPointF m_anchor;
  bool m_rightPressed = false;  // the right button went down on this comment
  QRectF m_pendingRect;         // of a resize in progress, PDF user space; null otherwise
};

// Makes interactables for an annotation under the pointer or named by a change report.
class ZuPDFInteractableFactory {
 public:
  explicit ZuPDFInteractableFactory(ZuPDFDocumentView* p_view) : m_view(p_view) {}
  QSharedPointer<ZuPDFInteractable> forAnnotation(FPDF_ZU_ANNOTATION p_annotation,
                                                  int p_pageIndex) const;
  QSharedPointer<ZuPDFInteractable> forReportEntity(const ZuReportEntity* p_entity) const;
  // The form-field interactable of a widget.
  QSharedPointer<ZuPDFInteractable> forWidget(FPDF_ZU_ACROFORM_FIELD p_widget,
                                              int p_pageIndex) const;

  // The maker of the interactables of one annotation subtype that a feature above this folder
  // builds (stamps); it replaces the comment interactable for that subtype.
  using SubtypeFactory = std::function<ZuPDFInteractable*(ZuPDFDocumentView* p_view,
                                                          FPDF_ZU_ANNOTATION p_annotation,
                                                          int p_pageIndex)>;
  static void setSubtypeFactory(int p_subtype, const SubtypeFactory& p_factory);
  // The maker of the interactables of page content under the pointer (placed signs) that a
  // feature above this folder builds; asked when no annotation is hit.
  using PageContentFactory =
      std::function<QSharedPointer<ZuPDFInteractable>(ZuPDFDocumentView* p_view,
                                                      int p_pageIndex,
                                                      const QPointF& p_point)>;
  static void setPageContentFactory(const PageContentFactory& p_factory);
  static const PageContentFactory& pageContentFactory();
  // The maker of the interactables that a feature above this folder reports by entities of
  // its own (a placed sign); asked first by forReportEntity().
  using ReportEntityFactory =
      std::function<QSharedPointer<ZuPDFInteractable>(ZuPDFDocumentView* p_view,
                                                      const ZuReportEntity* p_entity)>;
  static void setReportEntityFactory(const ReportEntityFactory& p_factory);

  // The interactable of a text document of the private data on a page: a page text box here,
  // the document-wide texts through the maker their feature registers.
  QSharedPointer<ZuPDFInteractable> forTextDocument(
      ZuPDFBasePrivateData::BaseTextDocument* p_textDocument,
      int p_pageIndex) const;
  using TextDocumentFactory = std::function<QSharedPointer<ZuPDFInteractable>(
      ZuPDFDocumentView* p_view,
      ZuPDFBasePrivateData::BaseTextDocument* p_textDocument,
      int p_pageIndex)>;
  static void setDocumentWideTextFactory(const TextDocumentFactory& p_factory);
  // The document-wide text box under the pointer (PDF page space), through the maker their
  // feature registers; null when none is registered or none is hit.
  using DocumentWideTextHitTest =
      std::function<QSharedPointer<ZuPDFInteractable>(ZuPDFDocumentView* p_view,
                                                      int p_pageIndex,
                                                      const QPointF& p_point)>;
  static void setDocumentWideTextHitTest(const DocumentWideTextHitTest& p_hitTest);
  static QSharedPointer<ZuPDFInteractable> documentWideTextAt(ZuPDFDocumentView* p_view,
                                                              int p_pageIndex,
                                                              const QPointF& p_point);

 private:
  ZuPDFDocumentView* m_view;
};
