/*
 * Keeps shared references to the on-page objects that are hovered, current or selected, and
 * declares the entry points that take mouse, key and paint events from a page view. The event
 * methods get the page view as their first argument, while singleView() gives the one held in
 * m_singleView. The selection is changed through select, deselect and deselectAll, which hand a
 * result back through a bool pointer. The state of a move drag is held here too, because one drag
 * spans several separate events.
 */
#pragma once

// The engine's patched document header comes first: the annotation header would otherwise
// pull in the plain one beside it.
#include "fpdf_doc.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSharedPointer>
#include <QVariant>

#include <memory>

#include "interaction/zupdfinteractable.h"
#include "view/zupdfdocumentviewparts.h"

// The declarations below use these types through pointers alone, so the full Qt headers can stay
// out of this one.
class QEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;

// Hovered, current and selected on-page objects of one document view, and the routing of the
// hand tools' input to them.
class ZuPDFInteractionManager : public ZuPDFInteractionManagerBase {
  Q_OBJECT

 public:
  explicit ZuPDFInteractionManager(ZuPDFDocumentView* p_view);
  ~ZuPDFInteractionManager() override;

  void setSingleView(ZuPDFDocumentSingleView* p_view) override;
  void releaseSingleView(ZuPDFDocumentSingleView* p_view) override;
  void processChangeReport(const ZuChangeReport* p_report) override;
  void clearSelection() override;
  bool currentTextEditPermissions(int* p_mask) const override;
  bool takesShortcutKey(QKeyEvent* p_event) const override;
  bool inputMethodText(QWidget* p_widget, QInputMethodEvent* p_event) override;
  QVariant inputMethodAnswer(Qt::InputMethodQuery p_query) const override;

  ZuPDFDocumentSingleView* singleView() const { return m_singleView; }
  QSharedPointer<ZuPDFInteractable> hovered() const { return m_hovered; }
  QSharedPointer<ZuPDFInteractable> current() const { return m_current; }
  // The raw pointers do not keep their objects alive. To hold on to one of them, pass it to
  // findSelected, which returns a shared pointer.
  QList<ZuPDFInteractable*> selectedInteractables() const;
  // The selected comments by page, for the formatting commands.
  QList<QPair<int, FPDF_ZU_ANNOTATION>> selectedAnnotations() const override;
  void annotationChanged(int p_pageIndex, FPDF_ZU_ANNOTATION p_annotation) override;
  bool isEditorMode() const;
  bool isSelected(const ZuPDFInteractable* p_interactable) const;
  bool isCurrent(const ZuPDFInteractable* p_interactable) const;
  QSharedPointer<ZuPDFInteractable> findSelected(const ZuPDFInteractable* p_interactable) const;
  void select(const QSharedPointer<ZuPDFInteractable>& p_interactable,
              const QVariant& p_info,
              bool* p_changed);
  void deselect(const ZuPDFInteractable* p_interactable, const QVariant& p_info, bool* p_changed);
  void deselectAll(const QVariant& p_info, bool* p_changed);
  // Drops just this manager's hover reference; the object lives on while the current slot, the
  // selection or another holder shares it.
  void clearHovered() override { m_hovered.reset(); }
  void updateHovered(ZuPDFDocumentSingleView* p_view, const QPointF& p_widgetPoint);
  void updateCursor(ZuPDFDocumentSingleView* p_view);
  void reportSelection();
  // Deletes the selected comments, one history entry for all of them.
  bool deleteSelection();

  void mousePressEvent(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event);
  void mouseMoveEvent(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event);
  void mouseReleaseEvent(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event);
  void mouseDoubleClickEvent(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event);
  void keyPressEvent(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event);
  void keyReleaseEvent(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event);
  void tabKeyEvent(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event);
  void enterEvent(ZuPDFDocumentSingleView* p_view, QEvent* p_event);
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter);

 public slots:
  void onInteractableRequiredCursorChanged(ZuCursor p_newCursor);

 private:
  // The selected ones, the current first.
  QList<QSharedPointer<ZuPDFInteractable>> inRoutingOrder() const;
  void finishMoveDrag(ZuPDFDocumentSingleView* p_view,
                      const QPointF& p_point,
                      const QPointF& p_start);
  // Being a template, it can be instantiated only where its body is visible.
  template <typename F>
  void offerToSelected(QEvent* p_event, F p_call);

  ZuPDFDocumentView* m_view;
  // Null until a page view is set, so callers of singleView() must allow for null.
  ZuPDFDocumentSingleView* m_singleView = nullptr;
  ZuPDFInteractableFactory m_factory;
  // Shared pointers let one object be hovered, current and selected at the same time, and leaving
  // one of these roles does not destroy it while another remains.
  QSharedPointer<ZuPDFInteractable> m_hovered;
  QSharedPointer<ZuPDFInteractable> m_current;
  QList<QSharedPointer<ZuPDFInteractable>> m_selection;
  QPointF m_moveDragStart;
  QPointF m_moveDragPoint;
  QPointF m_clampedMoveDragPoint;
  // Starts at -1, which is no page, since page indexes count from 0.
  int m_dragPage = -1;
  QRectF m_dragBounds;
};
