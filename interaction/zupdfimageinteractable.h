#pragma once

#include <QImage>
#include <QSharedPointer>
#include <QTransform>

#include <functional>

#include "interaction/zupdfinteractable.h"
#include "model/zupdfidmarking.h"

class ZuPDFPage;

class QMenu;

// An image object of the page content, found again by its id mark. In the hand editor it is
// selected, moved, scaled and turned by its grips; its context menu replaces it from a file,
// recompresses it, removes its clip path, edits it in the image editor, copies or removes it.
// Each change is one undo step.
class ZuPDFImageInteractable : public ZuPDFInteractable {
  Q_OBJECT

 public:
  ZuPDFImageInteractable(ZuPDFDocumentView* p_view, int p_pageIndex, int p_imageId);

  // The interactable of the topmost image object under |p_pdfPoint| on the page, giving the
  // image an id mark when it has none; null without one.
  static QSharedPointer<ZuPDFInteractable> at(ZuPDFDocumentView* p_view,
                                              int p_pageIndex,
                                              const QPointF& p_pdfPoint);

  // The interactable of a marked image object; null for another object.
  static QSharedPointer<ZuPDFInteractable> forObject(ZuPDFDocumentView* p_view,
                                                     int p_pageIndex,
                                                     FPDF_PAGEOBJECT p_object);

  // The image editor the program registers: the edited image, or a null image when the user
  // kept the old one. Without it "Edit" is disabled.
  using ImageEditor = std::function<QImage(QWidget* p_parent, const QImage& p_image)>;
  static void setImageEditor(ImageEditor p_editor);
  static bool hasImageEditor();
  // The file chooser of "Replace with"; null restores the open-image dialog.
  using FileChooser = std::function<QString(QWidget* p_parent)>;
  static void setFileChooser(FileChooser p_chooser);

  int imageId() const { return m_imageId; }
  // Takes the image out of the page as one undo step (asks first when it is used elsewhere).
  bool deleteImage();

  // Content operations. fetchImage: the decoded image with its mask as alpha, null on failure
  // (with a message). setImage: stores the image into this object and every object showing the
  // same image, refitted into the old area when asked, as one undo step; with |p_file| (the
  // image's file) the file's own compressed data is stored where it can be kept.
  QImage fetchImage(bool p_showErrors = true);
  bool setImage(const QImage& p_image,
                bool p_fitToArea,
                bool p_asJpeg,
                const QByteArray& p_file = QByteArray());
  bool isJpeg() const;
  bool hasClipPath() const;
  void replaceFromFile();
  void compressLossless();
  void compressJpeg();
  void removeAllClipPaths();
  void editImage();
  void copyImage();
  // The context menu's entries, for this image (the caller owns the menu).
  QMenu* createContextMenu(QWidget* p_parent);
  void showContextMenu(ZuPDFDocumentSingleView* p_view, const QPoint& p_globalPos);
  // The image's placement (unit square to PDF page space); the identity when it is gone.
  QTransform placement() const;
  // From the image's holder to the page: the form XObject's matrix, the identity on the page.
  QTransform formMatrix() const;

  bool isSelectable(int) const override { return true; }
  bool isMultiSelectable(int) const override { return false; }
  bool activatesOnClick(bool) const override { return false; }
  bool isMovable() const override { return true; }
  bool keepsInsidePage() const override { return false; }
  bool isInteractive(bool p_editorMode) const override { return p_editorMode; }
  QRectF bounds() const override;
  bool isSameObject(const ZuPDFInteractable* p_other) const override;
  ZuCursor hoverCursor(bool) const override { return ZuCursor::shaped(Qt::SizeAllCursor); }

  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter, bool p_isManagerView) override;
  void gripDragStarted(ZuPDFDocumentSingleView* p_view,
                       int p_grip,
                       Qt::KeyboardModifiers p_modifiers) override;
  void gripDragMoved(ZuPDFDocumentSingleView* p_view,
                     int p_grip,
                     const QPointF& p_start,
                     const QPointF& p_before,
                     Qt::KeyboardModifiers p_modifiers) override;
  void gripDragFinished(ZuPDFDocumentSingleView* p_view,
                        int p_grip,
                        Qt::KeyboardModifiers p_modifiers) override;
  void endMoveDrag(ZuPDFDocumentSingleView* p_view,
                   const QPointF& p_point,
                   const QPointF& p_start) override;
  void changeReported(ZuReportExtraInfos*) override { reloadHandles(); }
  void keyPressEvent(ZuPDFDocumentSingleView* p_view,
                     QKeyEvent* p_event,
                     bool p_isManagerView) override;
  void mouseReleaseEvent(ZuPDFDocumentSingleView* p_view,
                         QMouseEvent* p_event,
                         bool p_isManagerView) override;
  void mouseDoubleClickEvent(ZuPDFDocumentSingleView* p_view,
                             QMouseEvent* p_event,
                             bool p_isManagerView) override;

  void reloadHandles();

 public slots:
  // Removes the image; with several occurrences asks whether all go (without UI
  // p_deleteAllOccurancesInCaseNoUI decides). True when something was removed.
  bool onDeleteRequest(bool p_noUndo = false,
                       bool p_noUI = false,
                       bool p_deleteAllOccurancesInCaseNoUI = false,
                       bool p_skipRegeneratePageContent = false);

 private:
  // The image's place on its page, which |p_page| then holds; an empty place without the
  // page or the image. The caller holds the library's lock while it uses the place.
  ZuPDFPageObjectLocation locateImage(QSharedPointer<ZuPDFPage>* p_page) const;
  void setPlacement(const QTransform& p_before, const QTransform& p_after);
  void placeGrips(const QTransform& p_placement);
  void showError(const QString& p_text) const;
  QWidget* dialogParent() const;

  int m_imageId;
  // The page stays loaded while the image is at hand: its mark lives only in the loaded
  // page's objects until the page's content is written.
  QSharedPointer<ZuPDFPage> m_page;
  QTransform m_dragStart;
  QTransform m_dragged;
  bool m_gripDragging = false;
};
