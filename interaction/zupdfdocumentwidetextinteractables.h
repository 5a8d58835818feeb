#pragma once

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QPolygonF>
#include <QSharedPointer>
#include <QSizeF>
#include <QTimer>

#include "interaction/zupdfbasetexteditinteractable.h"
#include "model/zupdfdocumentprivatedata.h"
#include "view/zupdfdocumentview.h"

class ZuPDFDocumentWideTextEditContentUndoRedoCmd;

// What the header, footer, page-number and watermark boxes share: the box is where the text
// document's placement puts it on this page, so its handles change the text document, which
// then holds for every page; when the box closes after a change the text goes to every page
// again and the change (content and geometry) is one undo step.
class ZuPDFDocumentWideTextEditInteractable : public ZuPDFBaseTextEditInteractable {
  Q_OBJECT

 public:
  ZuPDFDocumentWideTextEditInteractable(ZuPDFDocumentView* p_view,
                                        ZuPDFDocumentPrivateData::TextDocument* p_textDocument,
                                        int p_pageIndex);
  ~ZuPDFDocumentWideTextEditInteractable() override;

  ZuPDFDocumentPrivateData::TextDocument* record() const { return m_record; }

  // The box of a document-wide text on the page (PDF page space) when it is shown there;
  // registered with the interaction manager's factory at start-up.
  static QSharedPointer<ZuPDFInteractable> create(
      ZuPDFDocumentView* p_view,
      ZuPDFBasePrivateData::BaseTextDocument* p_textDocument,
      int p_pageIndex);
  static QSharedPointer<ZuPDFInteractable> atPoint(ZuPDFDocumentView* p_view,
                                                   int p_pageIndex,
                                                   const QPointF& p_point);
  static void install();

  // Lays the eight handles out from the placement (mode, size).
  virtual void rebuildHandles(int p_mode, const QSizeF& p_size) = 0;

  void writeTextIntoPage() override;
  void deleteOrDissolve(bool p_dissolve) override;
  bool isSameObject(const ZuPDFInteractable* p_other) const override;
  void boxAxes(QPointF* p_origin, QPointF* p_xEnd, QPointF* p_yEnd) const override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter, bool p_isManagerView) override;
  void gripDragFinished(ZuPDFDocumentSingleView* p_view,
                        int p_grip,
                        Qt::KeyboardModifiers p_modifiers) override;

  // The page as the reader sees it: its width and height and the mapping of page space into
  // that frame (y up) and back.
  void displayedSize(double* p_width, double* p_height, int* p_rotation) const;
  QPointF toDisplayed(const QPointF& p_point) const;
  QPointF fromDisplayed(const QPointF& p_point) const;
  // The anchor's point of the page as seen (Part of the page-number and watermark anchors).
  QPointF anchorPoint(int p_anchor, bool p_yUp) const;

 public slots:
  void onTextEditorDelayedContentChanged() override;
  void onTextEditorSizeChanged(QSizeF p_newSize) override;
  void onTextEditorOccupiedSizeChanged(QSizeF p_occupiedSize) override;
  void onTextEditorRequestRecordUndoRedoCmd(ZuPDFTextEditor::UndoRedoCmdData) override {}
  void onContextMenuClosed() override;

 protected:
  void contentEditingStarted() override;
  // Stores the handles' values in the text document.
  virtual void commitHandles() = 0;
  // The tab's label.
  virtual QString tabLabel() const = 0;
  // The dashed guides painted while the box is current (PDF page space).
  virtual QList<QLineF> guides() const = 0;
  QList<QLineF> edgeGuides(bool p_top, bool p_bottom, bool p_left, bool p_right) const;
  void setHandles(const QPolygonF& p_points,
                  const QList<int>& p_active,
                  int p_shape,
                  bool p_keepInside);
  // The new frame of a rectangle box from its corners in page space.
  static QPolygonF framePoints(const QPolygonF& p_corners);
  void changedByHandles();
  void markModifiedByEditor();

 private:
  // Writes the text on the pages: all of them after a change (under a progress window that
  // can be cancelled: false then, every page as it was), this page otherwise.
  bool writeToPages(bool p_allPages);

  // Whether the view is alive and its document still holds the text document.
  bool recordAlive() const;

  ZuPDFDocumentPrivateData::TextDocument* m_record;
  int m_kind;
  QPointer<ZuPDFDocumentView> m_liveView;
  ZuPDFDocumentWideTextEditContentUndoRedoCmd* m_undo = nullptr;
  bool m_changed = false;
  bool m_closing = false;
  // Whether the editor took the text out of the page: only then has the page to get it back.
  bool m_lifted = false;

 protected:
  bool isClosing() const { return m_closing; }
};

// The header (kind -1) or footer (kind -2): its side handles set the left and right margins,
// the top handle of a header (bottom handle of a footer) moves it and sets its margin there.
class ZuPDFHeaderFooterTextEditInteractable : public ZuPDFDocumentWideTextEditInteractable {
  Q_OBJECT

 public:
  ZuPDFHeaderFooterTextEditInteractable(
      ZuPDFDocumentView* p_view,
      ZuPDFDocumentPrivateData::HeaderFooterTextDocument* p_textDocument,
      int p_pageIndex);
  ~ZuPDFHeaderFooterTextEditInteractable() override;
  void rebuildHandles(int p_mode, const QSizeF& p_size) override;
  void configureEditor(ZuPDFTextEditor* p_editor) override;
  void gripDragStarted(ZuPDFDocumentSingleView* p_view,
                       int p_grip,
                       Qt::KeyboardModifiers p_modifiers) override;
  void gripDragMoved(ZuPDFDocumentSingleView* p_view,
                     int p_grip,
                     const QPointF& p_start,
                     const QPointF& p_before,
                     Qt::KeyboardModifiers p_modifiers) override;
  bool isHeader() const;

 protected:
  void commitHandles() override;
  QString tabLabel() const override;
  QList<QLineF> guides() const override;

 private:
  ZuPDFDocumentPrivateData::HeaderFooterTextDocument* m_headerFooter;
  double m_heightAtHandleStart = 0.0;
};

// The automatic page number (kind -3): moved by its top-left handle, which sets the offsets
// from its anchor; its text is always the page's number.
class ZuPDFAutoPageNrTextEditInteractable : public ZuPDFDocumentWideTextEditInteractable {
  Q_OBJECT

 public:
  ZuPDFAutoPageNrTextEditInteractable(
      ZuPDFDocumentView* p_view,
      ZuPDFDocumentPrivateData::AutoPageNumberingTextDocument* p_textDocument,
      int p_pageIndex);
  ~ZuPDFAutoPageNrTextEditInteractable() override;
  void rebuildHandles(int p_mode, const QSizeF& p_size) override;
  void configureEditor(ZuPDFTextEditor* p_editor) override;
  void gripDragStarted(ZuPDFDocumentSingleView* p_view,
                       int p_grip,
                       Qt::KeyboardModifiers p_modifiers) override;
  void gripDragMoved(ZuPDFDocumentSingleView* p_view,
                     int p_grip,
                     const QPointF& p_start,
                     const QPointF& p_before,
                     Qt::KeyboardModifiers p_modifiers) override;

 public slots:
  void onRequestAddContextMenuOptionsExtraActions(QMenu* p_optionsMenu) override;
  void onContextMenuClosed() override;

 protected:
  void commitHandles() override;
  QString tabLabel() const override;
  QList<QLineF> guides() const override;

 private:
  ZuPDFDocumentPrivateData::AutoPageNumberingTextDocument* m_pageNumbering;
  QSizeF m_sizeAtHandleStart;
};

// The watermark (kind -4): moved by its top-left handle, sized by the bottom-right one and
// turned by the handle above its top edge; its image is rewritten 500 ms after the last
// change of the opacity.
class ZuPDFWatermarkTextEditInteractable : public ZuPDFDocumentWideTextEditInteractable {
  Q_OBJECT

 public:
  ZuPDFWatermarkTextEditInteractable(
      ZuPDFDocumentView* p_view,
      ZuPDFDocumentPrivateData::WatermarkTextDocument* p_textDocument,
      int p_pageIndex);
  ~ZuPDFWatermarkTextEditInteractable() override;
  void rebuildHandles(int p_mode, const QSizeF& p_size) override;
  void configureEditor(ZuPDFTextEditor* p_editor) override;
  void gripDragStarted(ZuPDFDocumentSingleView* p_view,
                       int p_grip,
                       Qt::KeyboardModifiers p_modifiers) override;
  void gripDragMoved(ZuPDFDocumentSingleView* p_view,
                     int p_grip,
                     const QPointF& p_start,
                     const QPointF& p_before,
                     Qt::KeyboardModifiers p_modifiers) override;
  void setTextOpacity(double p_opacity) override;
  void writeBackgroundImage();
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter, bool p_isManagerView) override;

 public slots:
  void onTextEditorSizeChanged(QSizeF p_newSize) override;
  void onTextEditorOccupiedSizeChanged(QSizeF p_occupiedSize) override;
  void onRequestAddContextMenuOptionsExtraActions(QMenu* p_optionsMenu) override;
  void onDelayedUpdateBGImageOpacityTimerTimeout();

 protected:
  void commitHandles() override;
  QString tabLabel() const override;
  QList<QLineF> guides() const override;

 private:
  ZuPDFDocumentPrivateData::WatermarkTextDocument* m_watermark;
  bool m_imageWritten = false;
  QPointF m_centreAtHandleStart;
  QTimer m_imageTimer;
};
