#pragma once

#include <QVariant>

#include <QPointF>
#include <QRectF>
#include <QString>

#include "fpdfview.h"
#include "model/zupdftextselecttype.h"

// The kinds of actions that ask for permission before they run. The numbers are the kinds the
// permission prompt (ZuPDFDocumentViewParts::askActionPermission) and the view's remembered
// decisions take; they never change.
enum class ZuPDFActionPermission : int {
  GoTo = 1,
  RemoteGoTo = 2,
  Uri = 3,
  Launch = 4,
  Named = 5,
  ResetForm = 6,
};

class QPainter;
class QWidget;
class ZuPDFDocument;
class ZuPDFDocumentSingleView;
class QInputMethodEvent;
class QKeyEvent;
class QWidget;
class ZuPDFViewInputHandler;

// What the single views need of the document view that holds them. The document view
// implements it; a view made without one shows plain gray. Tools, comment pop-ups and the
// text selection come through here until their subsystems fill them in.
class ZuPDFDocumentViewHost {
 public:
  virtual ~ZuPDFDocumentViewHost();

  // The document shown; may be null.
  virtual ZuPDFDocument* pdfDocument() const = 0;

  // The active tool's input stage; null means no tool is active.
  virtual ZuPDFViewInputHandler* activeToolHandler() const;
  // Whether the active tool is one of the hand tools (then the cursor wishes of the
  // interaction manager and the form fields count).
  virtual bool isHandToolActive() const;
  // A text box is being edited on the page and takes this key itself, before the shortcuts of
  // the window; the base has none.
  virtual bool takesShortcutKey(QKeyEvent*) const { return false; }
  // Text of an input method for the text box being edited, and its questions; false and an
  // invalid value while none is.
  virtual bool inputMethodText(QWidget*, QInputMethodEvent*) { return false; }
  virtual QVariant inputMethodAnswer(Qt::InputMethodQuery) const { return QVariant(); }
  // The comment pop-ups' input stage; null when there are none.
  virtual ZuPDFViewInputHandler* commentPopupHandler() const;

  // 0 none, 1 side by side, 2 stacked.
  virtual int splitMode() const;
  virtual void beginSplitDrag(bool p_horizontalHandle);
  virtual void moveSplitDrag(bool p_horizontalHandle);
  virtual void endSplitDrag(bool p_horizontalHandle);

  virtual void addBookmarkViaSideMenu();
  // A single view painted a page for the first time (called from inside its paint).
  virtual void pageShown() {}

  // Paints the page overlays of text selection, headline tags and search hits over one page
  // part of |p_view|.
  virtual void paintPageOverlays(ZuPDFDocumentSingleView* p_view,
                                 QPainter* p_painter,
                                 int p_pageNr,
                                 const QPointF& p_widgetPos,
                                 double p_scale,
                                 int p_viewRotation,
                                 const QRectF& p_part);

  // Runs a text-select toolbar type (the markups, the link, blackening, reconstruction) on the
  // text selection when the text selection tool is active in plain selection mode; false when
  // it is not.
  virtual bool applyTextSelectionMarkup(ZuPDFDocumentSingleView* p_view, ZuTextSelectType p_type);
  // Copies the selected text of the document to the clipboard.
  virtual void copySelectedText();

  // Asks whether an action of that kind may run; true allows it.
  virtual bool askActionPermission(QWidget* p_parent,
                                   ZuPDFActionPermission p_kind,
                                   const QString& p_text);
  // Opens the file of a remote go-to action (or activates its tab) and moves that view to the
  // action's destination (command 100 with the path and the action); false when that failed.
  virtual bool openRemoteDocument(const QString& p_path, FPDF_ACTION p_action);
  // Resets the form fields the action names; false when it failed.
  virtual bool resetForm(FPDF_ACTION p_action);
};
