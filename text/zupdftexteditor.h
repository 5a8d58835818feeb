#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QTimer>
#include <QTransform>
#include <QVariant>
#include <QWidget>

#include <functional>

#include "text/zutextcursor.h"
#include "text/zutextdocument.h"

class QInputMethodEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QPainter;

class ZuFTFontDBFace;

// The vertical alignment of a text box's text: 0 top, 1 centre, 2 bottom.
using ZuTextAlignment = int;

// The in-place editing controller of an editable text box. It is not a widget: the host hands
// it the events of the widget that shows the box, the transform from document points to that
// widget and the permitted kinds of editing, and asks it to paint. It blinks the caret, turns
// bursts of content changes into one delayed notification and records each content change as
// a compact undo step (the earlier content plus a byte delta) for its host.
class ZuPDFTextEditor : public QObject {
  Q_OBJECT

 public:
  // Permission bits.
  enum Permission {
    PermissionCarried = 0x1,
    PermissionSelect = 0x2,
    PermissionChangeText = 0x4,
    PermissionColor = 0x8,
    PermissionOpacity = 0x10,
    PermissionFontFace = 0x20,
    PermissionFontSize = 0x40,
    PermissionStyle = 0x80,
    PermissionAlignment = 0x100,
    PermissionVerticalAlignment = 0x200,
    PermissionCharacterSpacing = 0x400,
    PermissionLineSpacing = 0x800,
  };

  // One undo step: the compressed stream before the change, the delta of the uncompressed
  // streams, and the cursor states before and after.
  struct UndoRedoCmdData {
    QByteArray previousContent;
    QByteArray delta;
    QByteArray cursorStateBefore;
    QByteArray cursorStateAfter;
    qint64 cost() const {
      return qint64(previousContent.size()) + delta.size() + cursorStateBefore.size() +
             cursorStateAfter.size();
    }
    // The compressed content after the change; empty when the delta does not fit.
    QByteArray newContent() const;
  };

  // A host widget that wants to be asked for repaints instead of being updated.
  class RepaintScedulable {
   public:
    virtual ~RepaintScedulable() = default;
    virtual void scheduleRepaint() = 0;
  };

  // Repaints of the document's single views go through their own update (registered at
  // start-up by the program, as the views lie above this folder). The hook answers false for a
  // widget that is no single view.
  static void setViewRepaintHook(const std::function<bool(QWidget*)>& p_hook);

  explicit ZuPDFTextEditor(QObject* p_parent = nullptr);
  ~ZuPDFTextEditor() override;

  ZuTextDocument* document() { return &m_document; }
  const ZuTextDocument* document() const { return &m_document; }
  ZuTextCursor* cursor() { return &m_cursor; }
  const ZuTextCursor* cursor() const { return &m_cursor; }
  QWidget* lastWidget() const { return m_lastWidget; }
  QTransform transform() const { return m_transform; }
  bool isCaretHidden() const { return m_caretHidden; }
  int pendingChangeCauses() const { return m_pendingChangeCauses; }
  bool isDelayedChangePending() const { return m_delayedChangeTimer.isActive(); }
  int mouseState() const { return m_mouseState; }
  int dropPosition() const { return m_dropPosition; }
  const QTimer& blinkTimer() const { return m_blinkTimer; }

  // Event entry points: each stores the widget as the last widget first.
  void handleKeyPress(QWidget* p_widget, QKeyEvent* p_event);
  void handleMousePress(QWidget* p_widget, QMouseEvent* p_event);
  void handleMouseMove(QWidget* p_widget, QMouseEvent* p_event);
  void handleMouseRelease(QWidget* p_widget, QMouseEvent* p_event, bool p_contextMenuAllowed);
  void handleMouseDoubleClick(QWidget* p_widget, QMouseEvent* p_event);
  // Text of an input method: the committed string replaces the selection (or the range the
  // event names), the pre-edit text is shown at the caret until it is committed.
  void handleInputMethodEvent(QWidget* p_widget, QInputMethodEvent* p_event);
  // What the input method asks of the host widget, answered for the box being edited.
  QVariant inputMethodQuery(Qt::InputMethodQuery p_query,
                            const QVariant& p_argument = QVariant()) const;
  QString preeditText() const { return m_preeditText; }
  void paint(QPainter* p_painter);

  void setPermissions(int p_permissions) { m_permissions = p_permissions; }
  int permissions() const { return m_permissions; }
  void setTransform(const QTransform& p_transform);
  void setSize(const QSizeF& p_size);
  void setSizeMode(int p_mode);
  void setClipMode(int p_mode);
  void setTabStopDistance(double p_distance);
  void setVerticalTextAlignment(int p_alignment);
  void setApplyToWholeDocument(bool p_on) { m_applyToWholeDocument = p_on; }
  bool applyToWholeDocument() const { return m_applyToWholeDocument; }
  void setTextAreaMenuShown(bool p_shown) { m_textAreaMenuShown = p_shown; }
  bool textAreaMenuShown() const { return m_textAreaMenuShown; }

  // Formatting, each only with its permission bit: on the whole document, the selection, or
  // the formats typing uses next.
  void setColor(const QColor& p_color);
  void setOpacity(double p_opacity);
  void setFontFace(const ZuFTFontDBFace* p_face);
  void setFontSize(double p_size);
  // Style 0 bold, 1 italic, 2 underline, 3 strike-out, 4 superscript, 5 subscript.
  void setStyleFlag(int p_style, bool p_on);
  void setAlignment(int p_alignment);
  void changeVerticalTextAlignment(int p_alignment);
  void setCharacterSpacing(double p_spacing);
  void setLineSpacing(double p_factor);

  ZuTextCharFormat currentCharFormat() const;
  ZuTextBlockFormat currentBlockFormat() const;
  bool selectionHasMixedFormats() const;
  bool isContentModified() const { return m_contentModified; }
  bool setContent(const QByteArray& p_content, bool p_compressed, int p_causes);
  QByteArray toByteArray(bool p_compress) const { return m_document.toByteArray(p_compress); }
  void clearModified() { m_contentModified = false; }
  void replaceAllText(const QString& p_text);
  void setCursorToDocumentPoint(const QPointF& p_point);
  void setCursorToViewPoint(const QPointF& p_point);
  QRectF contentRect() const;

  void recordUndo();
  void resetUndoBaseline();
  void applyUndoRedoData(bool p_undo, const UndoRedoCmdData& p_data);
  QByteArray undoBaselineContent() const { return m_undoBaselineContent; }
  QByteArray undoBaselineCursorState() const { return m_undoBaselineCursorState; }

  // Runs the context menu modally at a global position.
  void showContextMenu(QWidget* p_widget, const QPoint& p_globalPosition);
  // The context menu's items, for a menu the caller runs and deletes; what was chosen of
  // "Remove text area" and "Dissolve text area" is kept until the next menu.
  QMenu* createContextMenu(QWidget* p_parent);

  // Asks the last widget for a repaint.
  void requestRepaint();

  // The names the text boxes use for some of the above.
  bool isDocumentModified() const { return isContentModified(); }
  QByteArray content() const { return toByteArray(true); }
  void setStyle(int p_style, bool p_on) { setStyleFlag(p_style, p_on); }
  void setCharSpacing(double p_spacing) { setCharacterSpacing(p_spacing); }
  void changeVerticalAlignment(int p_alignment) { changeVerticalTextAlignment(p_alignment); }
  void placeCursorAtViewPoint(const QPointF& p_point) { setCursorToViewPoint(p_point); }
  void placeCursorAtDocumentPoint(const QPointF& p_point) { setCursorToDocumentPoint(p_point); }

 signals:
  void sDelayedContentChanged();
  void sSizeChanged(QSizeF p_newSize);
  void sOccupiedSizeChanged(QSizeF p_newOccupiedSize);
  void sCursorChanged(int p_oldPosition, int p_oldAnchor, int p_newPosition, int p_newAnchor);
  void sTabStopDistanceChanged(double p_newDistance);
  void sVerticalTextAligmentChanged(ZuTextAlignment p_newAlign);
  void sDeleteRequest();
  void sDissolveRequest();
  void sContextMenuClosed();
  void sRequestAddContextMenuOptionsExtraActions(QMenu* p_optionsMenu);
  void sRequestRecordUndoRedoCmd(ZuPDFTextEditor::UndoRedoCmdData p_data);

 public slots:
  void onCursorBlinkTimerTimeout();
  void onDocumentContentChanged(ZuTextDocumentChangeCauses p_causes);
  void onDelayedContentChangedTimerTimeout();
  void onSizeChanged(QSizeF p_newSize);
  void onOccupiedSizeChanged(QSizeF p_newOccupiedSize);
  void onTabStopDistanceChanged(double p_newDistance);
  void onVerticalTextAligmentChanged(ZuTextAlignment p_newAlign);
  void onCursorChanged(int p_oldPosition, int p_oldAnchor, int p_newPosition, int p_newAnchor);
  void copyOrCut(bool p_cut);
  void copy();
  void cut();
  void paste();

 private:
  bool allows(int p_bits) const { return (m_permissions & p_bits) == p_bits; }
  // The document position at a widget pixel (mapped to whole document points); -1 none.
  QPoint toDocumentPoint(const QPoint& p_widgetPosition) const;
  int hitTest(const QPoint& p_documentPoint) const;
  void afterAction(QEvent* p_event);
  bool handleMoveKey(QKeyEvent* p_event, int p_mode);
  void moveDraggedText();
  void selectWord();
  void restartBlink();
  void clampCursor();

  QPointer<QWidget> m_lastWidget;
  ZuTextDocument m_document;
  ZuTextCursor m_cursor;
  QTransform m_transform;
  QTransform m_inverse;
  QTimer m_blinkTimer;
  bool m_caretHidden = false;
  int m_pendingChangeCauses = 0;
  QTimer m_delayedChangeTimer;
  QByteArray m_undoBaselineContent;
  QByteArray m_undoBaselineCursorState;
  int m_mouseState = 0;
  QPoint m_pressPosition;
  int m_dropPosition = -1;
  int m_permissions = -1;
  bool m_applyToWholeDocument = false;
  bool m_textAreaMenuShown = true;

  bool m_pressAccepted = false;
  bool m_contentModified = false;
  bool m_removeChosen = false;
  bool m_dissolveChosen = false;
  QString m_preeditText;
};

Q_DECLARE_METATYPE(ZuPDFTextEditor::UndoRedoCmdData)
