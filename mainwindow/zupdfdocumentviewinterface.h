#pragma once

class QMimeData;
class QPoint;
class ZuPDFDocument;
class ZuPDFDocumentView;

// What the main window asks of a PDF document view. The PDF view (view/) derives from
// ZuDocumentView and from this interface; the main window finds it with a cast and treats
// every other view through ZuDocumentView only.
class ZuPDFDocumentViewInterface {
 public:
  virtual ~ZuPDFDocumentViewInterface();

  // The view as its own class; null for a stand-in that is no ZuPDFDocumentView.
  virtual ZuPDFDocumentView* pdfDocumentView() = 0;
  // The document the view shows, null when it holds none.
  virtual ZuPDFDocument* pdfDocument() const = 0;
  // Detaches the objects shown in the properties side menu.
  virtual void detachAllProperties() = 0;
  virtual void updateViews(bool p_contentChanged, bool p_repaint) = 0;
  virtual void refreshQuickAccess() = 0;
  virtual void relayoutViews() = 0;
  virtual void clearUndoRedoHistory() = 0;
  // The active single view's rotation in quarter turns (0 to 3).
  virtual int activeViewRotation() const = 0;
  virtual void setActiveTool(int p_toolId) = 0;
  // When one of the view's single views lies under p_globalPos: gives it the focus, activates
  // tool p_toolId and, when that tool then is active, hands it p_data at that position.
  // False when no single view of this view lies there.
  virtual bool pasteAt(const QPoint& p_globalPos, const QMimeData* p_data, int p_toolId) = 0;
};
