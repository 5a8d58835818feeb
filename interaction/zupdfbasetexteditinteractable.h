#pragma once

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QPolygonF>
#include <QSizeF>
#include <QString>

#include "interaction/zupdfinteractable.h"
#include "model/zupdfbaseprivatedata.h"
#include "text/zupdftextdocumentwriter.h"
#include "text/zupdftexteditor.h"

class QMenu;
class ZuFTFontDBFace;
class ZuPDFPage;

// The on-page object of one text box that the document keeps in its private data. While it is
// current or selected the box's marked text objects are lifted out of the page content and a
// live text editor is drawn in their place; when the interactable goes away the text is written
// back where it stood in the page's object list. It forwards input to the editor, publishes the
// format at the cursor to the view's text commands, applies their values, and carries out
// "Remove text area" and "Dissolve text area".
//
// Subclasses that write more than the page's own content (the document-wide texts) override
// writeTextIntoPage() and deleteOrDissolve(), and call finishEditing() from their own
// destructor, so that their overrides run for the write-back.
class ZuPDFBaseTextEditInteractable : public ZuPDFInteractable {
  Q_OBJECT

 public:
  ZuPDFBaseTextEditInteractable(ZuPDFDocumentView* p_view,
                                ZuPDFBasePrivateData::BaseTextDocument* p_textDocument,
                                int p_pageIndex);
  ~ZuPDFBaseTextEditInteractable() override;

  ZuPDFBasePrivateData::BaseTextDocument* textDocument() const { return m_textDocument; }
  ZuPDFTextEditor* editor() const { return m_editor; }
  // 0 no editor yet, 1 editing, 2 removed or dissolved.
  int editState() const { return m_editState; }
  int sizeMode() const { return m_sizeMode; }
  ZuPDFTextDocumentWriter::ObjectBefore zAnchor() const { return m_zAnchor; }
  // The id the box's page objects are marked with.
  int markId() const { return m_textDocument ? m_textDocument->kind : -1; }
  QSharedPointer<ZuPDFPage> page() const;

  void beginEditing();
  void liftTextFromPage();
  // Tells the user which installed faces stand in for faces of the text this machine lacks.
  void tellStandIns(const QMap<QString, QString>& p_standIns);
  // Tells the user that no installed face has a glyph for these characters (nothing for none).
  void tellUncovered(const QString& p_characters);
  virtual void writeTextIntoPage();
  void storeEditorContent();
  virtual void deleteOrDissolve(bool p_dissolve);
  // False once the document view is gone (with its document and the box's record).
  bool hasView() const { return !m_viewGuard.isNull(); }
  // Stores the editor's content, writes the box back and lets the editor go; the box is
  // edited again when it is painted as selected later. Runs when the interaction manager lets
  // the box go and on destruction.
  void finishEditing();

  // The four corners of the placed box (top-left, bottom-left, bottom-right, top-right) in PDF
  // page space; empty without page or text document.
  QPolygonF placedPolygon(int p_mode, const QSizeF& p_size) const;
  QString placedText() const;
  void reapplyPlacedText();
  void publishTextFormat();
  void applyTabStopDistance(double p_distance);
  void applyVerticalTextAlignment(int p_alignment);
  void flushPendingUndo();
  void markDocumentModified();
  // After the box left its page or document: the document modified, the views repainted,
  // nothing hovered or selected.
  void finishRemoval();
  // -1 (every bit) without an editor.
  int editorPermissions() const;
  static QPolygonF rectangleHandlePoints(const QPointF& p_origin,
                                         const QPointF& p_xDirection,
                                         const QPointF& p_yDirection,
                                         double p_width,
                                         double p_height);

  // The box's top-left corner and the ends of its top and left edges in PDF page space.
  virtual void boxAxes(QPointF* p_origin, QPointF* p_xEnd, QPointF* p_yEnd) const = 0;
  virtual void configureEditor(ZuPDFTextEditor*) {}

  // Formatting from the view's text commands; nothing while publishing or without editor.
  virtual void setTextColor(const QColor& p_color);
  virtual void setTextOpacity(double p_opacity);
  virtual void setTextSize(double p_size);
  virtual void setTextFont(const ZuFTFontDBFace* p_face);
  virtual void setTextStyle(int p_style, bool p_on);
  virtual void setTextAlignment(int p_alignment);
  virtual void setTextVerticalAlignment(int p_alignment);
  virtual void setTextLineSpacing(double p_factor);
  virtual void setTextCharSpacing(double p_spacing);

  // ZuPDFInteractable.
  void interactionStateChanged(int p_old, int p_new, const QVariant& p_info) override;
  QRectF bounds() const override;
  bool isSameObject(const ZuPDFInteractable* p_other) const override;
  ZuCursor hoverCursor(bool p_active) const override;
  ZuReportEntity* reportEntity() const override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter, bool p_isManagerView) override;
  void mousePressEvent(ZuPDFDocumentSingleView* p_view,
                       QMouseEvent* p_event,
                       bool p_isManagerView) override;
  void mouseDoubleClickEvent(ZuPDFDocumentSingleView* p_view,
                             QMouseEvent* p_event,
                             bool p_isManagerView) override;
  void mouseMoveEvent(ZuPDFDocumentSingleView* p_view,
                      QMouseEvent* p_event,
                      bool p_isManagerView) override;
  void mouseReleaseEvent(ZuPDFDocumentSingleView* p_view,
                         QMouseEvent* p_event,
                         bool p_isManagerView) override;
  void tabKeyEvent(ZuPDFDocumentSingleView* p_view,
                   QKeyEvent* p_event,
                   bool p_isManagerView) override;
  void keyPressEvent(ZuPDFDocumentSingleView* p_view,
                     QKeyEvent* p_event,
                     bool p_isManagerView) override;
  void keyReleaseEvent(ZuPDFDocumentSingleView* p_view,
                       QKeyEvent* p_event,
                       bool p_isManagerView) override;
  bool isSelectable(int) const override { return true; }
  bool isMultiSelectable(int) const override { return false; }
  bool activatesOnClick(bool) const override { return false; }
  bool isMovable() const override { return false; }
  bool keepsInsidePage() const override { return false; }
  bool showsHover() const override { return true; }
  bool isInteractive(bool p_editorMode) const override { return p_editorMode; }

 public slots:
  virtual void onTextEditorDelayedContentChanged();
  virtual void onTextEditorTabStopDistanceChanged(double p_newDistance);
  virtual void onTextEditorVerticalTextAligmentChanged(ZuTextAlignment p_newAlign);
  virtual void onTextEditorDeleteRequest();
  virtual void onTextEditorDissolveRequest();
  virtual void onTextEditorSizeChanged(QSizeF p_newSize);
  virtual void onTextEditorOccupiedSizeChanged(QSizeF p_occupiedSize);
  virtual void onTextEditorCursorChanged(int p_oldPosition,
                                         int p_oldAnchor,
                                         int p_newPosition,
                                         int p_newAnchor);
  virtual void onTextEditorRequestRecordUndoRedoCmd(ZuPDFTextEditor::UndoRedoCmdData p_data);
  virtual void onContextMenuClosed() {}
  virtual void onRequestAddContextMenuOptionsExtraActions(QMenu* p_optionsMenu);
  // The document is about to be saved or printed.
  void onDocumentToBeWritten();

 protected:
  // Writes the editor's text into the page at |p_insertion| with the placement of mode 0 and
  // regenerates the page; false without page or editor.
  bool writeEditorText(ZuPDFPage* p_page, const ZuPDFTextDocumentWriter::ObjectBefore& p_insertion);
  // A report of the text document's change (kind) on this page, from the interaction layer.
  void reportChange(int p_kind);
  // The first edit after a box became editable: hook for the subclasses' own undo of the
  // content (document-wide texts).
  virtual void contentEditingStarted() {}
  // Right before the editor's content is stored and written back.
  virtual void aboutToFinishEditing() {}
  ZuPDFTextEditor* takeEditor();
  void setEditState(int p_state) { m_editState = p_state; }
  void forgetTextDocument() { m_textDocument = nullptr; }

 private:
  ZuTextPlacement placementOnPage(int p_mode, const QSizeF& p_size, bool* p_ok) const;
  static void enableInputMethod(ZuPDFDocumentView* p_view, bool p_on);
  QTransform editorTransform(ZuPDFDocumentSingleView* p_view) const;
  bool editorTakesEvent(QEvent* p_event, bool p_isManagerView) const;

  // The view may go before an interactable whose deletion was deferred.
  QPointer<QObject> m_viewGuard;
  // The page is held while the box lives: its data owns the box's record.
  QSharedPointer<ZuPDFPage> m_pageHold;
  ZuPDFBasePrivateData::BaseTextDocument* m_textDocument;
  ZuPDFTextDocumentWriter::ObjectBefore m_zAnchor;
  int m_sizeMode = 0;
  int m_editState = 0;
  ZuPDFTextEditor* m_editor = nullptr;
  bool m_syncing = false;
  int m_activation = 0;
  QPoint m_activationPos;
  bool m_finishing = false;
  bool m_writtenBack = false;
  // What the box and its document were when the editing began: leaving a box nothing was
  // changed in leaves the document as unmodified as it was.
  struct EditingStart {
    bool documentModified = true;
    QByteArray content;
    double tabStopDistance = 0;
    int verticalAlignment = 0;
    int historySize = -1;
    int historyIndex = -1;
  };
  EditingStart m_editingStart;
  EditingStart editingState() const;
};
