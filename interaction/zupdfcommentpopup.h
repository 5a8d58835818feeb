#pragma once

// The engine's patched document header comes first: the annotation header would otherwise
// pull in the plain one beside it.
#include "fpdf_doc.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

#include "model/zupdfdocumenthelpers.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewinputhandler.h"

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QTextDocument;
#include <QTextEdit>

// The pop-up window of a comment, painted over the page at its Popup annotation's Rect.
class ZuPDFCommentPopup : public QObject {
  Q_OBJECT

 public:
  ZuPDFCommentPopup(FPDF_DOCUMENT p_document,
                    FPDF_ZU_ANNOTATION p_popup,
                    FPDF_ZU_ANNOTATION p_parent,
                    int p_pageIndex);
  ~ZuPDFCommentPopup() override;

  FPDF_DOCUMENT document() const { return m_document; }
  FPDF_ZU_ANNOTATION popup() const { return m_popup; }
  FPDF_ZU_ANNOTATION parent() const { return m_parent; }
  int pageIndex() const { return m_pageIndex; }
  bool isEditing() const { return m_editing; }
  void setEditing(bool p_editing);

  // Open by its /Open entry, or while it shows a search match.
  bool isOpen() const;
  void setOpen(bool p_open);
  bool isShownBySearch() const { return m_shownBySearch; }
  void setShownBySearch(bool p_shown) { m_shownBySearch = p_shown; }
  FS_RECTF rect() const;
  void setRect(const FS_RECTF& p_rect);
  QString plainText() const;
  QString richText() const;
  void setContents(const QString& p_plain, const QString& p_rich, const QDateTime& p_date);
  QDateTime parentModificationDate() const;
  int parentSubtype() const;
  // The stored text as it was when editing began (the typing itself is in the manager's editor).
  QString editedText() const { return m_text; }

  void updateGeometry(ZuPDFDocumentSingleView* p_view);
  QRect frame() const { return m_frame; }
  QRect editorRect() const;
  QRect closeBox() const;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter, bool p_ownView);
  void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event);
  void mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event);
  void mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event);
  // The rich text (XHTML) of a plain text, one paragraph a line.
  static QString richTextOf(const QString& p_plain);
  // The rich text (XHTML body with the character formats as span styles) of a formatted text.
  static QString richTextOf(const QTextDocument* p_document);

  void restartTextTimer() { m_textTimer.start(); }
  bool hasPendingText() const { return m_textTimer.isActive(); }
  void stopTextTimer() { m_textTimer.stop(); }

 signals:
  void sRequestChangeRect(ZuPDFCommentPopup* p_sender, FS_RECTF p_rect);
  void sRequestFocus(ZuPDFCommentPopup* p_sender);
  void sRequestOpen(ZuPDFCommentPopup* p_sender, bool p_opened);
  void sRequiredCursorChanged(ZuCursor p_newCursor);
  void sTextChangedDelayed(ZuPDFCommentPopup* p_sender);
  void sDragFinished(ZuPDFCommentPopup* p_sender);

 public slots:
  void onTextChangedDelayed() { emit sTextChangedDelayed(this); }

 private:
  enum Drag { NoDrag, MoveDrag, ResizeLeft, ResizeRight };
  void setCursorWish(const ZuCursor& p_cursor);

  FPDF_DOCUMENT m_document;
  FPDF_ZU_ANNOTATION m_popup;
  FPDF_ZU_ANNOTATION m_parent;
  int m_pageIndex;
  bool m_editing = false;
  bool m_hovered = false;
  bool m_shownBySearch = false;
  QRect m_frame;
  double m_pixelsPerPoint = 1.0;
  Drag m_drag = NoDrag;
  QPoint m_dragStart;
  QPoint m_dragTopLeft;
  FS_RECTF m_dragRect{};
  QString m_text;
  QTimer m_textTimer;
  ZuCursor m_cursor;
};

// The comment pop-ups of the visible pages: painting, input topmost first, and the edits they
// ask for as undoable changes.
class ZuPDFCommentPopupManager : public QObject,
                                 public ZuPDFCommentPopupManagerBase,
                                 public ZuPDFViewInputHandler {
  Q_OBJECT

 public:
  explicit ZuPDFCommentPopupManager(ZuPDFDocumentView* p_view);
  ~ZuPDFCommentPopupManager() override;

  void setSingleView(ZuPDFDocumentSingleView* p_view) override;
  void releaseSingleView(ZuPDFDocumentSingleView* p_view) override;
  void processChangeReport(const ZuChangeReport* p_report) override;
  void endPopupEditing() override;
  // Enables the pop-up text commands only while a pop-up's text is edited in the visible
  // editor, and shows the editor's format in them.
  void updatePopupTextCommands() override;
  ZuPDFViewInputHandler* inputHandler() const override {
    return const_cast<ZuPDFCommentPopupManager*>(this);
  }

  // The open pop-ups of the view's visible pages, bottom first (the edited one last).
  QList<ZuPDFCommentPopup*> popups(ZuPDFDocumentSingleView* p_view);
  ZuPDFCommentPopup* editedPopup() const { return m_edited; }
  // Writes pending typed text now.
  void commitPendingText() override;
  // Scrolls the open pop-up of |p_popup| on the page into the view; nothing when it is
  // closed or unknown.
  void showPopup(ZuPDFDocumentSingleView* p_view, FPDF_ZU_ANNOTATION p_popup, int p_pageIndex);
  // Makes the pop-up the edited one, opening it first when asked.
  void focusPopup(FPDF_ZU_ANNOTATION p_popup, int p_pageIndex, bool p_openIfClosed);
  void showSearchMatch(ZuPDFDocumentSingleView* p_view,
                       FPDF_ZU_ANNOTATION p_popup,
                       int p_pageIndex,
                       int p_start,
                       int p_end) override;
  void clearSearchMatch() override;

  // The shared editor of the edited pop-up's text (shown over its text area).
  QTextEdit* editor() const { return m_editor.data(); }
  // The editor's selection: anchor, then the position with the selection kept.
  void setEditorSelection(int p_anchor, int p_position);
  // Formats of the edited text (from the pop-up text commands): the selection, or what is
  // typed next. Nothing while no pop-up is edited in the visible editor.
  void setTextColor(const QColor& p_color);
  void setTextFontFamily(const QString& p_family);
  void setTextFontSize(double p_size);
  // 0 bold, 1 italic, 2 underline, 3 strike-out.
  void setTextStyle(int p_style, bool p_on);

  void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseRelease(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseDoubleClick(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void keyPress(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;

 public slots:
  void onRequestChangeRect(ZuPDFCommentPopup* p_sender, FS_RECTF p_rect);
  void onRequestFocus(ZuPDFCommentPopup* p_sender);
  void onRequestOpen(ZuPDFCommentPopup* p_sender, bool p_opened);
  void onRequiredCursorChanged(ZuCursor p_cursor);
  void onTextChangedDelayed(ZuPDFCommentPopup* p_sender);
  void onDragFinished(ZuPDFCommentPopup* p_sender);
  void onPopupTextEditTextChanged();
  void onPopupTextEditCursorPositionChanged();

 private:
  // Shows the editor over the edited pop-up's text area while it is painted and open, else
  // hides it; a change of its visibility updates the pop-up text commands.
  void placeEditor();
  bool editorActive() const;
  void refreshPopupTextCommands();
  void loadEditor(ZuPDFCommentPopup* p_popup);
  void applyFormat(const class QTextCharFormat& p_format);
  void rebuild(ZuPDFDocumentSingleView* p_view);
  ZuPDFCommentPopup* find(ZuPDFDocumentSingleView* p_view,
                          FPDF_ZU_ANNOTATION p_popup,
                          int p_pageIndex);
  void clear();
  int parentId(ZuPDFCommentPopup* p_popup) const;
  template <typename F>
  void route(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event, F p_call);

  ZuPDFDocumentSingleView* m_singleView = nullptr;
  QList<ZuPDFCommentPopup*> m_popups;
  bool m_dirty = true;
  QList<int> m_pages;
  ZuPDFCommentPopup* m_edited = nullptr;
  ZuPDFCommentPopup* m_mouseGrabber = nullptr;
  bool m_editedPainted = false;
  QPointer<QTextEdit> m_editor;
  bool m_focusOnShow = false;
  bool m_loading = false;
  bool m_applyingFormat = false;
  bool m_updatingCommands = false;
  bool m_forwardingKey = false;
};
