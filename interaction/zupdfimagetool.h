#pragma once

#include <functional>

#include <QImage>
#include <QPointF>
#include <QString>

#include "fpdfview.h"
#include "interaction/zupdfdragcreationtool.h"

// Tool 36: a dragged rectangle (or a click) on a page, then an image file: the image goes into
// the page content fitted into the rectangle (or at its natural size around the click), with
// an id mark and an undo step; dropped and pasted image files and image data take the same
// way. A JPEG file goes in as it is (DCT data, not decoded and encoded again); every file is
// checked before pixel memory is allocated, and a damaged one is refused with a message naming
// it. After each placement the hand editor becomes the active tool.
class ZuPDFImageTool : public ZuPDFDragCreationTool {
  Q_OBJECT

 public:
  explicit ZuPDFImageTool(ZuPDFDocumentView* p_view);
  bool isImplemented() const override { return true; }
  bool isDrawing() const { return m_drawing; }

  // Replace the file dialog and the error box (tests).
  using FileChooser = std::function<QString(QWidget* p_parent)>;
  using ErrorPresenter = std::function<void(QWidget* p_parent, const QString& p_text)>;
  static void setFileChooser(FileChooser p_chooser);
  static void setErrorPresenter(ErrorPresenter p_presenter);

  // Places the image of |p_path| (or |p_image| when it is not null; both empty: asks for a
  // file) on the tool's page as the corners say; the new image object or null.
  FPDF_PAGEOBJECT insertImage(ZuPDFDocumentSingleView* p_view,
                              const QString& p_path,
                              const QImage& p_image,
                              bool p_generateContent,
                              bool p_mergeUndo);
  bool pasteMimeData(const QMimeData* p_data,
                     ZuPDFDocumentSingleView* p_view,
                     const QPoint& p_position) override;

  void mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;

 private:
  void showError(const QString& p_prefix, const QString& p_reason, const QString& p_path) const;
  void finishPlacement(FPDF_PAGEOBJECT p_last);

  int m_selectPage = -1;
  int m_lastImageId = -1;
};
