// The page thumbnails of the pages panel: a graphics scene of one cell per page with the
// page's picture, its number and the selection, laid out anew on every change; in edit mode
// with small buttons around the pages for inserting, deleting, moving and rotating them, and
// page moves by dragging thumbnails. Pictures are made in the background by a page renderer
// of the view's kind and kept per cell, a bounded number at a time.
// A cell's place is arithmetic on the grid, and the selection is kept per page in the scene:
// items exist only for the pages in and near the view (a few hundred at most), moved to other
// pages as the view scrolls, so that a document of 50,000 pages costs no more to lay out and
// to paint than one of 50.

#pragma once

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVector>

#include <functional>

#include "view/zupdfasyncpagerenderer.h"

class ZuPDFDocument;
class ZuPDFPageThumbnailGraphicItem;
class ZuPDFPagesSideMenu;

// What a thumbnail item asks of the view that shows it.
class ZuPDFThumbnailRendererInterface {
 public:
  virtual ~ZuPDFThumbnailRendererInterface() = default;
  // The page's picture at the size and quarter turns, made at once; null on failure.
  virtual QImage renderThumbnail(int p_pageIndex, const QSize& p_size, int p_rotation) = 0;
  // Asks for the item's picture in the background; the view hands it to the item later.
  virtual void requestThumbnail(ZuPDFPageThumbnailGraphicItem* p_item) = 0;
};

class ZuPDFPageThumbnailGraphicItem : public QGraphicsRectItem {
 public:
  explicit ZuPDFPageThumbnailGraphicItem(ZuPDFThumbnailRendererInterface* p_renderer,
                                         QGraphicsItem* p_parent = nullptr);

  int pageIndex() const { return m_pageIndex; }
  int rotation() const { return m_rotation; }
  const QImage& image() const { return m_image; }
  bool hasImage() const { return !m_image.isNull(); }
  // The pixel size the picture is drawn at: the rectangle shrunk by 1 px on each side.
  QSize pictureSize() const;
  // Shows the page afresh: also after a change of its content at the same place and size.
  void setPage(int p_pageIndex, int p_rotation, const QRectF& p_rect);
  void setImage(const QImage& p_image);
  void dropImage();
  // Counts the setPage calls: a picture asked for at an earlier count shows the page as it
  // was then (a render that ran while an edit or its undo changed the page).
  int pageGeneration() const { return m_pageGeneration; }

  void paint(QPainter* p_painter,
             const QStyleOptionGraphicsItem* p_option,
             QWidget* p_widget) override;

 private:
  int m_pageIndex = -1;
  int m_rotation = 0;
  int m_pageGeneration = 0;
  QImage m_image;
  ZuPDFThumbnailRendererInterface* m_renderer = nullptr;
};

class ZuPDFPageGraphicItem : public QGraphicsRectItem {
 public:
  enum { Type = UserType + 601 };
  explicit ZuPDFPageGraphicItem(ZuPDFThumbnailRendererInterface* p_renderer);

  int type() const override { return Type; }
  int pageIndex() const { return m_thumbnail->pageIndex(); }
  quint8 selectionState() const { return m_selectionState; }
  // The page's selection state, kept by the scene for the page and shown by the item.
  void setSelectionState(quint8 p_state);
  // Only shows the state (the scene's own state of the page is not changed).
  void showSelectionState(quint8 p_state);
  // Lays the page out in its cell, the picture fitted to the page size given (as the
  // document's page geometry knows it).
  void layoutPage(const QSizeF& p_pageSize,
                  int p_pageIndex,
                  bool p_isActualPage,
                  const QRectF& p_cell,
                  int p_viewRotation,
                  bool p_refresh);
  // The page size the item was laid out with; a different one lays it out again in its cell.
  const QSizeF& laidOutPageSize() const { return m_pageSize; }
  void updatePageSize(const QSizeF& p_pageSize);
  void setActualPage(bool p_on);
  ZuPDFPageThumbnailGraphicItem* thumbnail() const { return m_thumbnail; }
  QGraphicsSimpleTextItem* label() const { return m_label; }

 private:
  QGraphicsSimpleTextItem* m_label;
  QGraphicsRectItem* m_shadow;
  ZuPDFPageThumbnailGraphicItem* m_thumbnail;
  QGraphicsRectItem* m_frame;
  quint8 m_selectionState = 0;
  QSizeF m_pageSize;
  QRectF m_cell;
  int m_viewRotation = 0;
};

class ZuPDFPageEditActionButtonGraphicItem : public QGraphicsRectItem {
 public:
  enum { Type = UserType + 602 };
  enum EditActionType {
    Delete = 0,
    MoveUp = 1,
    MoveDown = 2,
    RotateLeft = 3,
    RotateRight = 4,
    Insert = 5
  };
  explicit ZuPDFPageEditActionButtonGraphicItem(EditActionType p_type);

  int type() const override { return Type; }
  EditActionType actionType() const { return m_actionType; }
  int pageNr() const { return m_pageNr; }
  bool isTurned() const { return m_turned; }
  void setGeometry(int p_pageNr, const QRectF& p_rect, bool p_turned);
  void paint(QPainter* p_painter,
             const QStyleOptionGraphicsItem* p_option,
             QWidget* p_widget) override;

 protected:
  void hoverEnterEvent(QGraphicsSceneHoverEvent* p_event) override;
  void hoverLeaveEvent(QGraphicsSceneHoverEvent* p_event) override;

 private:
  EditActionType m_actionType;
  int m_pageNr = -1;
  bool m_hovered = false;
  QIcon m_icon;
  QIcon m_hoverIcon;
  QPixmap m_pixmap;
  QPixmap m_hoverPixmap;
  bool m_turned = false;
};

Q_DECLARE_METATYPE(ZuPDFPageEditActionButtonGraphicItem::EditActionType)

class ZuPDFPagesScene : public QGraphicsScene {
  Q_OBJECT

 public:
  // The arrangement of the cells of the last layout.
  struct Grid {
    int columns = 1;
    int rows = 0;
    int pageCount = 0;
    int edge = 100;
    int button = 22;
    int gap = 22;
    bool edit = false;
    // The row of the main selected page, which edit mode opens for its buttons; -1 for none.
    int mainRow = -1;
  };

  explicit ZuPDFPagesScene(QObject* p_parent = nullptr);

  // The items of the selected pages that have one (those near the view).
  QList<ZuPDFPageGraphicItem*> selectedPageItems() const;
  // Every selected page, in page order.
  QList<int> selectedPageIndices() const;
  bool hasSelection() const;
  // The main selected page, -1 for none; its item when it has one.
  int mainSelectedPage() const;
  ZuPDFPageGraphicItem* mainSelectedItem() const;
  quint8 selectionState(int p_pageIndex) const;
  void setSelectionState(int p_pageIndex, quint8 p_state);
  // The item showing the page: null for a page far from the view.
  ZuPDFPageGraphicItem* pageItem(int p_pageIndex) const;
  // The page items in page order, as the view placed them last: those of pages
  // firstItemPage() onwards.
  QList<ZuPDFPageGraphicItem*> pageItems() const;
  int firstItemPage() const { return m_firstItemPage; }
  void setPageItems(int p_firstPage, const QList<ZuPDFPageGraphicItem*>& p_items);
  // Gives a page its item when it has none (the view places its items about the page).
  void setItemMaker(std::function<void(int)> p_maker) { m_itemMaker = std::move(p_maker); }
  void clearSelection(bool p_silent);
  void selectPage(int p_pageIndex, bool p_silent);

  int columns() const { return m_grid.columns; }
  int rows() const { return m_grid.rows; }
  int pageCount() const { return m_grid.pageCount; }
  const Grid& grid() const { return m_grid; }
  // Takes the grid; the pages keep their selection states by their place.
  void setGrid(const Grid& p_grid);
  // The cell of a page in the grid, whether it has an item or not.
  QRectF cellRect(int p_pageIndex) const;
  // Dragging thumbnails moves pages only where the panel allows editing.
  void setDragEnabled(bool p_on) { m_dragEnabled = p_on; }
  // The insert position (0 to page count) a drop at the scene point means.
  int dropPosition(const QPointF& p_scenePos) const;
  bool isDragging() const { return m_dragging; }

 signals:
  void sMainSelectedChanged(ZuPDFPageGraphicItem* p_mainSelected);
  void sPageEditActionButtonClicked(
      ZuPDFPageEditActionButtonGraphicItem::EditActionType p_editAction,
      int p_pageNr);
  // The selected pages were dragged to the insert position (in the present numbering).
  void sPagesDropped(const QList<int>& p_pages, int p_insertAt);

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* p_event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* p_event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* p_event) override;
  void keyReleaseEvent(QKeyEvent* p_event) override;

 private:
  void makeMain(ZuPDFPageGraphicItem* p_item);
  void showDropMarker(int p_position);
  // The items show the states the pages have.
  void showStates();
  // Scrolls every view to the page's cell; then the page has an item.
  void bringNear(int p_pageIndex);

  Grid m_grid;
  QVector<quint8> m_states;
  int m_firstItemPage = 0;
  std::function<void(int)> m_itemMaker;
  bool m_dragEnabled = false;
  bool m_dragging = false;
  QPointF m_pressPos;
  ZuPDFPageGraphicItem* m_pressItem = nullptr;
  // The edit button the left button went down on.
  QGraphicsItem* m_pressButton = nullptr;
  QGraphicsLineItem* m_dropMarker = nullptr;
  QList<ZuPDFPageGraphicItem*> m_pageItems;
};

class ZuPDFPagesView : public QGraphicsView, public ZuPDFThumbnailRendererInterface {
  Q_OBJECT

 public:
  // The cell edges of the thumbnail sizes 0 to 8.
  static int cellEdge(int p_sizeIndex);
  // At most this many bytes of pictures are kept; those of pages out of sight go first.
  static constexpr qint64 kImageBudget = 40 * 1024 * 1024;
  // Pages near the view have items at least this many at a time, so that a short document
  // has one for every page.
  static constexpr int kMinItems = 240;

  explicit ZuPDFPagesView(ZuPDFPagesSideMenu* p_sideMenu);
  ~ZuPDFPagesView() override;

  ZuPDFPagesScene* pagesScene() const { return m_scene; }
  void relayout(const QSet<int>* p_refresh);
  void updateActualPageMarks();
  void ensureMainSelectedVisible();

  QImage renderThumbnail(int p_pageIndex, const QSize& p_size, int p_rotation) override;
  void requestThumbnail(ZuPDFPageThumbnailGraphicItem* p_item) override;
  // The background renderer; null before the first picture was asked for.
  ZuPDFAsyncPageRenderer* pageRenderer() const { return m_renderer; }
  // True while pictures are asked for or on their way.
  bool isRendering() const { return !m_pendingJobs.isEmpty() || m_requestTimer.isActive(); }
  qint64 keptImageBytes() const { return m_keptBytes; }

 signals:
  void sPageEditActionButtonClicked(
      ZuPDFPageEditActionButtonGraphicItem::EditActionType p_editAction,
      int p_pageNr);

 public slots:
  void onPagesSceneMainSelectedChanged(ZuPDFPageGraphicItem* p_mainSelected);
  void onRenderJobFinished(ZuPDFAsyncPageRenderer::RenderJob p_job);
  void onRequestTimer();

 protected:
  // A hidden panel renders nothing: its renderer's thread ends, and a later paint starts a
  // new one.
  void hideEvent(QHideEvent* p_event) override;
  void resizeEvent(QResizeEvent* p_event) override;
  // A page dragged near the top or bottom edge scrolls the view while it stays there.
  void mouseMoveEvent(QMouseEvent* p_event) override;
  void mouseReleaseEvent(QMouseEvent* p_event) override;

 private:
  void stopRenderer();
  void onAutoScrollTimer();
  // Gives the pages in and near the view their items (and page |p_near| one, when not -1),
  // moving the items of pages gone far from it; |p_all| lays out every item, otherwise only
  // those that change page. Nothing happens while the items cover the view, unless |p_all|.
  void placeItems(const QSet<int>* p_refresh, bool p_all, int p_near = -1);
  void removePageItem(ZuPDFPageGraphicItem* p_item);
  struct PendingJob {
    int pageIndex;
    int rotation;
    QSize size;
    int pageGeneration;
  };
  ZuPDFDocument* document() const;
  // The pictures of pages whose geometry the document has read since the last layout get
  // their own page size (until then they take the size of the last page read).
  void onPageGeometryTimer();
  void noteImage(ZuPDFPageThumbnailGraphicItem* p_item, qint64 p_bytes);
  void trimImages();

  ZuPDFPagesSideMenu* m_sideMenu;
  ZuPDFPagesScene* m_scene = nullptr;
  // The page whose item shows the actual-page frame.
  int m_markedPage = -1;
  int m_viewRotation = 0;
  QList<ZuPDFPageEditActionButtonGraphicItem*> m_insertButtons;
  QList<ZuPDFPageEditActionButtonGraphicItem*> m_actionButtons;
  ZuPDFAsyncPageRenderer* m_renderer = nullptr;
  QHash<qint64, PendingJob> m_pendingJobs;
  QTimer m_requestTimer;
  QTimer m_pageGeometryTimer;
  quint64 m_pageGeometryGeneration = 0;
  // Items with a picture, oldest first, and the bytes they hold.
  QList<ZuPDFPageThumbnailGraphicItem*> m_imageOrder;
  qint64 m_keptBytes = 0;
  // Scrolling while a drag rests at an edge: the pixels per step and where the mouse is.
  QTimer m_autoScrollTimer;
  int m_autoScrollStep = 0;
  QPoint m_autoScrollPos;
};
