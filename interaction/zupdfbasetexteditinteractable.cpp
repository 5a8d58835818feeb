/*
 * Edits a text box in place on a PDF page. The first paint of an active box creates an editor,
 * loads the stored content into it and takes the drawn text off the page; letting the box go
 * stores the content, writes the text back and drops the editor. Between the two, mouse and key
 * events go to the editor, and its signals keep the stored text, the document's modified flag and
 * the ribbon up to date. Before a save or print the same way back is taken early, and the next
 * paint opens the editor again. Order counts throughout: the text is loaded before it leaves the
 * page, and written before the editor goes.
 */
#include "interaction/zupdfbasetexteditinteractable.h"
#include "text/zutexteditcommandstate.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVariantHash>
#include <QtMath>

#include <cmath>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/undo/zucmdbasedundoredohistory.h"
#include "interaction/zupdfinteractionmanager.h"
#include "model/zuchangereport.h"
#include "model/zudocument.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "text/zuftfontdbface.h"
#include "text/zuftlibrary.h"
#include "text/zutextcursor.h"
#include "text/zutextdocument.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfviewtypes.h"
#include "widgets/kit/zumessagebox.h"

namespace S = ZuPDFViewCoordSpace;

ZuPDFBaseTextEditInteractable::ZuPDFBaseTextEditInteractable(
    ZuPDFDocumentView* p_view,
    ZuPDFBasePrivateData::BaseTextDocument* p_textDocument,
    int p_pageIndex)
    : ZuPDFInteractable(p_view, p_pageIndex),
      m_viewGuard(static_cast<QObject*>(p_view)),
      m_textDocument(p_textDocument) {
  // The page is held through a shared pointer as long as the box lives, so that it is still there
  // when the text has to go back.
  ZuPDFDocument* document = p_view ? p_view->pdfDocument() : nullptr;
  if (document)
    m_pageHold = document->page(p_pageIndex, true);
}

ZuPDFBaseTextEditInteractable::~ZuPDFBaseTextEditInteractable() {
  // Covers a box destroyed without being let go first. Any subclass part is already gone here, so
  // overrides in a subclass are no longer reached.
  finishEditing();
}

void ZuPDFBaseTextEditInteractable::finishEditing() {
  // Once after every editing (and once for a box that was never edited: a subclass may have
  // changed what its text looks like through its grips).
  if (m_finishing || (!m_editor && m_writtenBack))
    return;
  // The editor is deleted at once and its content is not stored.
  if (!hasView()) {
    // The tab closed with the box open: nothing is left to write into.
    delete takeEditor();
    m_writtenBack = true;
    return;
  }
  // Reports and view updates below can lead back here; the flag makes such a call return at the
  // top.
  m_finishing = true;
  const bool edited = m_editor != nullptr;
  // Called while the editor and its content are still in place.
  aboutToFinishEditing();
  // The stored content must be current first: the comparison below and the data written on a save
  // both read it.
  storeEditorContent();
  // Before the text goes into the page: what of a changed text no installed face can draw.
  if (m_editor && m_textDocument && m_textDocument->content() != m_editingStart.content)
    tellUncovered(m_editor->document()->uncoveredCharacters());
  // Needs the editor's document, so the editor may not be taken away before this point.
  writeTextIntoPage();
  m_writtenBack = true;
  // Opening and closing a box can set the modified flag without a real edit, for instance through
  // the size signals. It is taken back if the document was unmodified at the start and neither the
  // text, its layout values nor the undo history differ now.
  if (edited && !m_editingStart.documentModified) {
    // The text went back as it came: no change of the document's.
    const EditingStart now = editingState();
    if (now.content == m_editingStart.content &&
        now.tabStopDistance == m_editingStart.tabStopDistance &&
        now.verticalAlignment == m_editingStart.verticalAlignment &&
        now.historySize == m_editingStart.historySize &&
        now.historyIndex == m_editingStart.historyIndex) {
      if (ZuPDFDocument* document = documentView() ? documentView()->pdfDocument() : nullptr)
        document->setModified(false);
    }
  }
  // The editor is cut off from this object first. deleteLater then waits for the event loop, so an
  // editor whose own signal led here is not destroyed in the middle of its call.
  if (ZuPDFTextEditor* editor = takeEditor()) {
    disconnect(editor, nullptr, this, nullptr);
    editor->deleteLater();
    if (ZuPDFDocumentView* view = documentView()) {
      // Removes the save and print connections made in beginEditing; otherwise each new editing
      // would add another pair.
      if (ZuPDFDocument* document = view->pdfDocument())
        disconnect(document, nullptr, this, nullptr);
      view->updateTextEditCommands();
      enableInputMethod(view, false);
    }
  }
  // Back to 0, so that the next paint may begin again. Other values are left alone and keep
  // beginEditing from running.
  if (m_editState == 1)
    m_editState = 0;
  m_finishing = false;
}

// A snapshot taken at the start and end of editing, to find out whether anything really changed.
ZuPDFBaseTextEditInteractable::EditingStart ZuPDFBaseTextEditInteractable::editingState() const {
  EditingStart state;
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  // Without a document this counts as modified, so finishEditing won't try to clear a flag.
  state.documentModified = !document || document->isModified();
  if (m_textDocument) {
    state.content = m_textDocument->content();
    state.tabStopDistance = m_textDocument->tabStopDistance;
    state.verticalAlignment = int(m_textDocument->verticalAlignment);
  }
  // The history's size and position are both needed: an undo moves the index while the size may
  // stay the same.
  if (view) {
    state.historySize = view->undoRedoHistory()->entries().size();
    state.historyIndex = view->undoRedoHistory()->currentIndex();
  }
  return state;
}

// Hands the editor over to the caller, who must destroy it. The member is already null by then, so
// code that runs meanwhile sees no editor.
ZuPDFTextEditor* ZuPDFBaseTextEditInteractable::takeEditor() {
  ZuPDFTextEditor* editor = m_editor;
  m_editor = nullptr;
  return editor;
}

// Prefers the held page while it is loaded, otherwise asks the document for it again. Gives null
// once the view is gone, so callers check.
QSharedPointer<ZuPDFPage> ZuPDFBaseTextEditInteractable::page() const {
  if (m_pageHold && m_pageHold->isLoaded())
    return m_pageHold;
  if (!hasView())
    return QSharedPointer<ZuPDFPage>();
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  return document ? document->page(pageIndex(), true) : QSharedPointer<ZuPDFPage>();
}

// ---- Placement ----

ZuTextPlacement ZuPDFBaseTextEditInteractable::placementOnPage(int p_mode,
                                                               const QSizeF& p_size,
                                                               bool* p_ok) const {
  *p_ok = false;
  // p_ok is already false here, so leaving early reports a failure and the empty placement must
  // not be used.
  const QSharedPointer<ZuPDFPage> thePage = page();
  if (!thePage || !m_textDocument)
    return ZuTextPlacement();
  *p_ok = true;
  // Box and rotation are read from the page on each call, so a page that was turned or cropped
  // meanwhile gives the right placement.
  const QRectF box = thePage->box();
  return m_textDocument->placement(pageIndex(), box.width(), box.height(), thePage->rotation(),
                                   p_mode, p_size);
}

// An empty polygon means there is no page or text to place; paint relies on that.
QPolygonF ZuPDFBaseTextEditInteractable::placedPolygon(int p_mode, const QSizeF& p_size) const {
  bool ok = false;
  const ZuTextPlacement placement = placementOnPage(p_mode, p_size, &ok);
  return ok ? ZuPDFBasePrivateData::boxPolygon(placement) : QPolygonF();
}

// A null string says that the placement brings no text of its own, which is different from an
// empty text.
QString ZuPDFBaseTextEditInteractable::placedText() const {
  bool ok = false;
  const ZuTextPlacement placement = placementOnPage(2, QSizeF(), &ok);
  return ok && placement.hasText ? placement.text : QString();
}

QRectF ZuPDFBaseTextEditInteractable::bounds() const {
  bool ok = false;
  const ZuTextPlacement placement = placementOnPage(2, QSizeF(), &ok);
  return ok ? ZuPDFBasePrivateData::boundingRect(placement) : QRectF();
}

void ZuPDFBaseTextEditInteractable::reapplyPlacedText() {
  // A null text leaves the editor as it is, while an empty one does replace its content.
  const QString text = placedText();
  if (m_editor && !text.isNull())
    m_editor->replaceAllText(text);
}

// Gives eight points around a box that may be turned: from the origin along y, across, and back.
// Even indexes are corners, odd ones edge middles. The directions must have length 1, as they are
// multiplied by the sizes. With x = (1, 0), y = (0, 1), width 100 and height 40 from (0, 0): (0,
// 0), (0, 20), (0, 40), (50, 40), (100, 40), (100, 20), (100, 0), (50, 0).
QPolygonF ZuPDFBaseTextEditInteractable::rectangleHandlePoints(const QPointF& p_origin,
                                                               const QPointF& p_xDirection,
                                                               const QPointF& p_yDirection,
                                                               double p_width,
                                                               double p_height) {
  // The directions are rounded to single precision before they are scaled.
  const QPointF x(float(p_xDirection.x()), float(p_xDirection.y()));
  const QPointF y(float(p_yDirection.x()), float(p_yDirection.y()));
  const QPointF& p = p_origin;
  return QPolygonF({p, p + y * (p_height / 2), p + y * p_height,
                    p + y * p_height + x * (p_width / 2), p + y * p_height + x * p_width,
                    p + x * p_width + y * (p_height / 2), p + x * p_width, p + x * (p_width / 2)});
}

// ---- Editing ----

void ZuPDFBaseTextEditInteractable::beginEditing() {
  // An open editor, a missing text or an edit state other than 0 makes this a no-op, so paint can
  // call it freely.
  if (m_editor || !m_textDocument || m_editState != 0)
    return;
  // From here on there is something to write back, and finishEditing will no longer return early.
  m_writtenBack = false;
  // Taken before anything is touched, as the state that finishEditing compares with.
  m_editingStart = editingState();
  // Every face the stored text names is looked up in the whole font database (the scan of
  // the font files may still run when the first box is opened), and a face this machine
  // lacks gets a stand-in, before the drawn text leaves the page.
  ZuFTLibrary* fonts = ZuFTLibrary::instance();
  fonts->ensureFontDatabase();
  fonts->takeStandIns();
  m_editor = new ZuPDFTextEditor();
  m_editor->setSizeMode(m_sizeMode);
  m_editor->setClipMode(0);
  m_editor->setTabStopDistance(m_textDocument->tabStopDistance);
  m_editor->setVerticalTextAlignment(m_textDocument->verticalAlignment);
  // Comes after the defaults above, so what it sets on the editor wins over them.
  configureEditor(m_editor);
  // The stored content is no edit: loaded without the change notification, so that typing
  // right after it still becomes an undo step of its own.
  {
    ZuTextDocument* document = m_editor->document();
    // The former blocking state is kept and put back, in case signals were blocked already.
    const bool blocked = document->blockSignals(true);
    document->fromByteArray(m_textDocument->content(), true, ExternalSetCause);
    document->setTabStopDistance(m_textDocument->tabStopDistance);
    document->setVerticalTextAlignment(m_textDocument->verticalAlignment);
    document->blockSignals(blocked);
  }
  // The editor holds the content by now, so the text drawn on the page can go without being lost.
  liftTextFromPage();
  tellStandIns(fonts->takeStandIns());
  // Done before the undo baseline is set, so that this replacement is not a step the user could
  // undo.
  reapplyPlacedText();
  m_editor->resetUndoBaseline();
  contentEditingStarted();
  // Setting up may have marked the editor's text as changed. Cleared here, storeEditorContent will
  // write nothing unless a change follows.
  m_editor->clearModified();
  // The slots are connected once the setup is finished; signals sent while loading would otherwise
  // mark the document as modified.
  connect(m_editor, &ZuPDFTextEditor::sDelayedContentChanged, this,
          &ZuPDFBaseTextEditInteractable::onTextEditorDelayedContentChanged);
  connect(m_editor, &ZuPDFTextEditor::sSizeChanged, this,
          &ZuPDFBaseTextEditInteractable::onTextEditorSizeChanged);
  connect(m_editor, &ZuPDFTextEditor::sOccupiedSizeChanged, this,
          &ZuPDFBaseTextEditInteractable::onTextEditorOccupiedSizeChanged);
  connect(m_editor, &ZuPDFTextEditor::sTabStopDistanceChanged, this,
          &ZuPDFBaseTextEditInteractable::onTextEditorTabStopDistanceChanged);
  connect(m_editor, &ZuPDFTextEditor::sVerticalTextAligmentChanged, this,
          &ZuPDFBaseTextEditInteractable::onTextEditorVerticalTextAligmentChanged);
  connect(m_editor, &ZuPDFTextEditor::sDeleteRequest, this,
          &ZuPDFBaseTextEditInteractable::onTextEditorDeleteRequest);
  connect(m_editor, &ZuPDFTextEditor::sDissolveRequest, this,
          &ZuPDFBaseTextEditInteractable::onTextEditorDissolveRequest);
  connect(m_editor, &ZuPDFTextEditor::sCursorChanged, this,
          &ZuPDFBaseTextEditInteractable::onTextEditorCursorChanged);
  connect(m_editor, &ZuPDFTextEditor::sRequestAddContextMenuOptionsExtraActions, this,
          &ZuPDFBaseTextEditInteractable::onRequestAddContextMenuOptionsExtraActions);
  connect(m_editor, &ZuPDFTextEditor::sContextMenuClosed, this,
          &ZuPDFBaseTextEditInteractable::onContextMenuClosed);
  connect(m_editor, &ZuPDFTextEditor::sRequestRecordUndoRedoCmd, this,
          &ZuPDFBaseTextEditInteractable::onTextEditorRequestRecordUndoRedoCmd);
  // Paint and the two apply methods work with the editor just in this state, so it is set when the
  // editor is complete.
  m_editState = 1;
  if (ZuPDFDocumentView* view = documentView()) {
    view->updateTextEditCommands();
    enableInputMethod(view, true);
    // A save or print while the box is edited finds its text in the page (and its latest
    // content in the page's data); editing goes on at the next paint.
    if (ZuPDFDocument* document = view->pdfDocument()) {
      connect(document, &ZuPDFDocument::sBeforeSave, this,
              &ZuPDFBaseTextEditInteractable::onDocumentToBeWritten);
      connect(document, &ZuPDFDocument::sBeforePrint, this,
              &ZuPDFBaseTextEditInteractable::onDocumentToBeWritten);
    }
  }
}

// Shows which fonts were replaced, as a table with one row for each pair. An empty map shows
// nothing.
void ZuPDFBaseTextEditInteractable::tellStandIns(const QMap<QString, QString>& p_standIns) {
  if (p_standIns.isEmpty())
    return;
  QString text =
      "<strong>" + tr("The following font mapping will be applied:") + "</strong>" + "<br/>" + "(" +
      tr("Note: the mapping is highly dependent on the installed system fonts.") + ")" + "<br/>" +
      "<br/>" +
      QStringLiteral("<table><tr><th>%1</th><th>%2</th><th>%3</th></tr>")
          .arg(tr("PDF font"), QStringLiteral("&nbsp;&nbsp;&nbsp;"), tr("Application font"));
  // The names are escaped because the message is rich text, where a < or & in a font name would be
  // read as markup.
  for (auto it = p_standIns.constBegin(); it != p_standIns.constEnd(); ++it)
    text += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                .arg(it.key().toHtmlEscaped(), QStringLiteral("&nbsp;&nbsp;&nbsp;"),
                     it.value().toHtmlEscaped());
  text += QStringLiteral("</table>");
  // Told once the box is open (this runs while the view paints); the box stays editable.
  ZuPDFDocumentView* view = documentView();
  QPointer<QWidget> parent = view ? view->window() : nullptr;
  // With this object as context, the message is dropped if the box goes away first. The window is
  // held by a QPointer, which becomes null when the window closes before the timer fires.
  QTimer::singleShot(0, this, [parent, text]() {
    if (ZuMessageBox* box = ZuMessageBox::showMessageNonBlocking(
            parent, tr("Information"), text, ZuMessageBox::Ok, ZuMessageBox::Information,
            QSize(500, 0), false, Qt::RichText))
      box->setAttribute(Qt::WA_DeleteOnClose);
  });
}

// Warns about characters that can't be drawn. An empty string means there are none.
void ZuPDFBaseTextEditInteractable::tellUncovered(const QString& p_characters) {
  if (p_characters.isEmpty())
    return;
  const QString text = ZuTextDocument::uncoveredMessage(p_characters);
  // Told as the text is written back (which may run while the view paints or the box goes).
  ZuPDFDocumentView* view = documentView();
  QPointer<QWidget> parent = view ? view->window() : nullptr;
  // Unlike in tellStandIns, the context is the window or the application, not this object: the box
  // may be destroyed right after the text is written back, and the warning should still appear.
  QObject* context = parent ? static_cast<QObject*>(parent.data()) : QCoreApplication::instance();
  // Shown as plain text, since the message contains characters the user typed.
  QTimer::singleShot(0, context, [parent, text]() {
    if (ZuMessageBox* box = ZuMessageBox::showMessageNonBlocking(
            parent, tr("Warning"), text, ZuMessageBox::Ok, ZuMessageBox::Warning, QSize(500, 0),
            false, Qt::PlainText))
      box->setAttribute(Qt::WA_DeleteOnClose);
  });
}

// Runs before a save or print. It ends the editing, which puts the text into the page, and then
// writes the private data, so that the box can still be edited when the file is opened again.
void ZuPDFBaseTextEditInteractable::onDocumentToBeWritten() {
  // With no editor open the page already has its text.
  if (!m_editor)
    return;
  finishEditing();
  ZuPDFDocumentView* view = documentView();
  ZuPDFDocument* document = view ? view->pdfDocument() : nullptr;
  if (!document)
    return;
  const ZuEngineLock locker;
  // A document-wide text is kept in the document's private data, the text of a single page in that
  // page's, so just the one concerned is written.
  if (dynamic_cast<ZuPDFDocumentPrivateData::TextDocument*>(m_textDocument)) {
    if (ZuPDFDocumentPrivateData* data = document->privateData())
      data->writeToPdf();
  } else if (const QSharedPointer<ZuPDFPage> thePage = page()) {
    thePage->writePrivateData();
  }
}

// Switches input methods for the view's widget while a box is edited, so that composed characters
// can be typed.
void ZuPDFBaseTextEditInteractable::enableInputMethod(ZuPDFDocumentView* p_view, bool p_on) {
  if (ZuPDFDocumentSingleView* single = p_view ? p_view->activeSingleView() : nullptr) {
    single->setAttribute(Qt::WA_InputMethodEnabled, p_on);
    // The platform's input method is asked to look again just when this widget has the focus;
    // otherwise it would concern another widget.
    if (single->hasFocus())
      QGuiApplication::inputMethod()->update(Qt::ImEnabled);
  }
}

// Takes the drawn text off the page while the editor shows it; with both there, the text would be
// seen twice.
void ZuPDFBaseTextEditInteractable::liftTextFromPage() {
  const ZuEngineLock locker;
  const QSharedPointer<ZuPDFPage> thePage = page();
  if (!thePage || !m_textDocument)
    return;
  ZuPDFTextDocumentWriter writer;
  // The place in the drawing order has to be found while the marked objects are still on the page.
  // writeTextIntoPage uses it to put the text back at the same depth.
  m_zAnchor = writer.findObjectBefore(thePage.data(), markId());
  writer.removeObjects(thePage.data(), markId(), true);
  if (ZuPDFDocumentView* view = documentView())
    view->updateViews(true, false);
}

// Draws the editor's text into the page and gives false if there is no page, editor or text. It
// does not take the engine lock itself, so the caller should hold it.
bool ZuPDFBaseTextEditInteractable::writeEditorText(
    ZuPDFPage* p_page,
    const ZuPDFTextDocumentWriter::ObjectBefore& p_insertion) {
  if (!p_page || !m_editor || !m_textDocument)
    return false;
  const QRectF box = p_page->box();
  // Placed with the page's present box and rotation, not with those from when the editing began.
  const ZuTextPlacement placement = m_textDocument->placement(
      pageIndex(), box.width(), box.height(), p_page->rotation(), 0, QSizeF());
  ZuPDFTextDocumentWriter writer;
  writer.writeTextDocument(p_page, markId(), m_editor->document(), placement.position,
                           placement.rotation, true, placement.size, p_insertion.found,
                           p_insertion.before, false, false, nullptr);
  // The page's content is generated again after the new objects are in; before that they exist in
  // the loaded page alone.
  ZuPDFTextDocumentWriter::regeneratePage(p_page);
  return true;
}

void ZuPDFBaseTextEditInteractable::writeTextIntoPage() {
  const ZuEngineLock locker;
  const QSharedPointer<ZuPDFPage> thePage = page();
  if (!thePage || !m_editor || !m_textDocument)
    return;
  // Writing comes first, so that listeners to the report and the repainted views find the new text
  // in the page.
  writeEditorText(thePage.data(), m_zAnchor);
  reportChange(ZuReportChangeChanged);
  if (ZuPDFDocumentView* view = documentView())
    view->updateViews(true, false);
}

// Tells the view that the text was changed in the given way. Without a view or a text there is
// nobody to tell or nothing to name.
void ZuPDFBaseTextEditInteractable::reportChange(int p_kind) {
  ZuPDFDocumentView* view = documentView();
  if (!view || !m_textDocument)
    return;
  ZuChangeReport report(
      ZuChangeReportOrigin(ZuChangeReportOrigin::Interaction, -1), p_kind,
      ZuReportCategoryTextDocument,
      {new ZuPDFBasePrivateData::BaseTextDocumentReportEntity(m_textDocument, pageIndex())});
  view->processChangeReport(&report);
}

// Copies the editor's content to the stored text if it was changed since the last time. It does
// not touch the page.
void ZuPDFBaseTextEditInteractable::storeEditorContent() {
  if (!m_editor || !m_textDocument || !m_editor->isDocumentModified())
    return;
  m_textDocument->setContent(m_editor->content());
  // Cleared after storing, so that finishEditing does not store the same content a second time.
  m_editor->clearModified();
  markDocumentModified();
}

void ZuPDFBaseTextEditInteractable::deleteOrDissolve(bool) {
  // The page text box does this itself; the document-wide texts do theirs.
}

// Does nothing if the view or its document is gone.
void ZuPDFBaseTextEditInteractable::markDocumentModified() {
  ZuPDFDocumentView* view = documentView();
  if (ZuPDFDocument* document = view ? view->pdfDocument() : nullptr)
    document->setModified(true);
}

// The last part of a removal: marks the document, redraws the views and lets go of the box.
void ZuPDFBaseTextEditInteractable::finishRemoval() {
  markDocumentModified();
  ZuPDFDocumentView* view = documentView();
  if (!view)
    return;
  view->updateViews(true, false);
  // Left to the end because this object may go with the selection; nothing of it is used
  // afterwards.
  if (ZuPDFInteractionManagerBase* manager = view->interactionManager()) {
    manager->clearHovered();
    manager->clearSelection();
  }
}

// Without an editor the result is -1, which has all bits set, so a test for a single permission
// succeeds.
int ZuPDFBaseTextEditInteractable::editorPermissions() const {
  return m_editor ? m_editor->permissions() : -1;
}

// Sets the distance in the stored text and in the editor together, without going through the
// editor's change signal.
void ZuPDFBaseTextEditInteractable::applyTabStopDistance(double p_distance) {
  if (m_editState != 1 || !m_editor || !m_textDocument)
    return;
  // Disconnected for the time of the call: the slot would write the value once more and mark the
  // document as modified. The connection must be made again below, or later changes in the editor
  // would not be stored.
  disconnect(m_editor, &ZuPDFTextEditor::sTabStopDistanceChanged, this,
             &ZuPDFBaseTextEditInteractable::onTextEditorTabStopDistanceChanged);
  m_textDocument->tabStopDistance = p_distance;
  m_editor->setTabStopDistance(p_distance);
  connect(m_editor, &ZuPDFTextEditor::sTabStopDistanceChanged, this,
          &ZuPDFBaseTextEditInteractable::onTextEditorTabStopDistanceChanged);
}

// The same for the vertical alignment: both sides are set while the slot is disconnected, then it
// is connected again.
void ZuPDFBaseTextEditInteractable::applyVerticalTextAlignment(int p_alignment) {
  if (m_editState != 1 || !m_editor || !m_textDocument)
    return;
  disconnect(m_editor, &ZuPDFTextEditor::sVerticalTextAligmentChanged, this,
             &ZuPDFBaseTextEditInteractable::onTextEditorVerticalTextAligmentChanged);
  m_textDocument->verticalAlignment = p_alignment;
  m_editor->setVerticalTextAlignment(p_alignment);
  connect(m_editor, &ZuPDFTextEditor::sVerticalTextAligmentChanged, this,
          &ZuPDFBaseTextEditInteractable::onTextEditorVerticalTextAligmentChanged);
}

// Turns typing that still waits for its delayed signal into an undo step now. A change that comes
// from undo, redo or loading is left out, since recording it would add a step the user never made;
// one such cause among the pending ones is enough.
void ZuPDFBaseTextEditInteractable::flushPendingUndo() {
  if (m_editor && m_editor->isDelayedChangePending() &&
      !(m_editor->pendingChangeCauses() & (UndoRedoCause | ExternalSetCause)))
    m_editor->recordUndo();
}

// ---- Publishing and applying formats ----

void ZuPDFBaseTextEditInteractable::publishTextFormat() {
  ZuPDFDocumentView* view = documentView();
  if (!view || !m_editor)
    return;
  ZuCommandManager* manager = view->commandManager();
  if (!manager)
    return;
  // Publishing sets the values of the ribbon's commands, which may call the setters below. They
  // return while this flag is set, so showing a format never applies it to the text.
  m_syncing = true;
  // The values as the ribbon's edit-text item reads them (the font as its list entry).
  ZuTextEditCommandState::publish(manager, m_editor);
  m_syncing = false;
}

// Like the other setters below, it ignores calls that come from publishTextFormat and calls
// without an open editor.
void ZuPDFBaseTextEditInteractable::setTextColor(const QColor& p_color) {
  if (m_syncing || !m_editor)
    return;
  m_editor->setColor(p_color);
}

void ZuPDFBaseTextEditInteractable::setTextOpacity(double p_opacity) {
  // Opacity is the one format here that also needs a permission; without it the call has no
  // effect.
  if (m_syncing || !m_editor || !(m_editor->permissions() & ZuPDFTextEditor::PermissionOpacity))
    return;
  m_editor->setOpacity(p_opacity);
}

void ZuPDFBaseTextEditInteractable::setTextSize(double p_size) {
  if (m_syncing || !m_editor)
    return;
  m_editor->setFontSize(p_size);
}

// Publishes afterwards, so that the ribbon shows what the editor really took, which may differ
// from what was asked for.
void ZuPDFBaseTextEditInteractable::setTextFont(const ZuFTFontDBFace* p_face) {
  if (m_syncing || !m_editor)
    return;
  m_editor->setFontFace(p_face);
  publishTextFormat();
}

// One style is switched at a time; the others are not part of the call.
void ZuPDFBaseTextEditInteractable::setTextStyle(int p_style, bool p_on) {
  if (m_syncing || !m_editor)
    return;
  m_editor->setStyle(p_style, p_on);
  publishTextFormat();
}

void ZuPDFBaseTextEditInteractable::setTextAlignment(int p_alignment) {
  if (m_syncing || !m_editor)
    return;
  m_editor->setAlignment(p_alignment);
  publishTextFormat();
}

// The editor's change signal stays connected here, unlike in applyVerticalTextAlignment, so its
// slot can store the value and mark the document.
void ZuPDFBaseTextEditInteractable::setTextVerticalAlignment(int p_alignment) {
  if (m_syncing || !m_editor)
    return;
  m_editor->changeVerticalAlignment(p_alignment);
  publishTextFormat();
}

void ZuPDFBaseTextEditInteractable::setTextLineSpacing(double p_factor) {
  if (m_syncing || !m_editor)
    return;
  m_editor->setLineSpacing(p_factor);
  publishTextFormat();
}

void ZuPDFBaseTextEditInteractable::setTextCharSpacing(double p_spacing) {
  if (m_syncing || !m_editor)
    return;
  m_editor->setCharSpacing(p_spacing);
  publishTextFormat();
}

// ---- Slots ----

void ZuPDFBaseTextEditInteractable::onTextEditorDelayedContentChanged() {
  // Typing reaches the stored text here, after a delay. The page gets it when the editing is
  // finished.
  storeEditorContent();
}

// A change made in the editor itself: the stored text takes the value over and the document counts
// as modified.
void ZuPDFBaseTextEditInteractable::onTextEditorTabStopDistanceChanged(double p_newDistance) {
  if (m_textDocument)
    m_textDocument->tabStopDistance = p_newDistance;
  markDocumentModified();
}

void ZuPDFBaseTextEditInteractable::onTextEditorVerticalTextAligmentChanged(
    ZuTextAlignment p_newAlign) {
  if (m_textDocument)
    m_textDocument->verticalAlignment = p_newAlign;
  markDocumentModified();
}

void ZuPDFBaseTextEditInteractable::onTextEditorDeleteRequest() {
  // False asks for the box to be deleted, true in the next slot for it to be dissolved.
  deleteOrDissolve(false);
}

void ZuPDFBaseTextEditInteractable::onTextEditorDissolveRequest() {
  deleteOrDissolve(true);
}

void ZuPDFBaseTextEditInteractable::onTextEditorSizeChanged(QSizeF) {
  // Set although the text may be the same; finishEditing clears the flag again if nothing else has
  // changed.
  markDocumentModified();
}

void ZuPDFBaseTextEditInteractable::onTextEditorOccupiedSizeChanged(QSizeF) {
  markDocumentModified();
}

// The format can differ at each cursor position, so the ribbon is brought up to date on every
// move.
void ZuPDFBaseTextEditInteractable::onTextEditorCursorChanged(int, int, int, int) {
  publishTextFormat();
}

void ZuPDFBaseTextEditInteractable::onTextEditorRequestRecordUndoRedoCmd(
    ZuPDFTextEditor::UndoRedoCmdData) {}

void ZuPDFBaseTextEditInteractable::onRequestAddContextMenuOptionsExtraActions(
    QMenu* p_optionsMenu) {
  // The entry is offered for document-wide texts; the cast gives null for the text of a single
  // page.
  auto* wide = dynamic_cast<ZuPDFDocumentPrivateData::TextDocument*>(m_textDocument);
  if (!wide || !p_optionsMenu)
    return;
  QAction* hide = p_optionsMenu->addAction(tr("Hide on title page (Page 1)"));
  hide->setCheckable(true);
  // Checked before the signal is connected, so that showing the present setting does not count as
  // a change.
  hide->setChecked(wide->hideOnTitlePage);
  connect(hide, &QAction::toggled, this, [wide](bool p_on) { wide->hideOnTitlePage = p_on; });
}

// ---- Interactable ----

void ZuPDFBaseTextEditInteractable::interactionStateChanged(int p_old,
                                                            int p_new,
                                                            const QVariant& p_info) {
  // Let go by the interaction manager: the text goes back into the page now.
  if (p_new == 0) {
    // The manager has let go of the box, so the text returns to the page and the editor goes.
    finishEditing();
    return;
  }
  // Only the step into state 1 matters; a repeated 1 must not overwrite the activation point.
  if (p_new != 1 || p_old == 1)
    return;
  // Decides where the first paint puts the cursor. The value 2 means no press is known, and the
  // cursor goes to the start of the text. A press_pos in the infos, say (240, 310), makes it 1,
  // and the cursor goes to that point of the view.
  m_activation = 2;
  m_activationPos = QPoint();
  const QVariantHash info = p_info.toHash();
  const QVariant pressed = info.value(QStringLiteral("press_pos"));
  if (pressed.isValid()) {
    m_activation = 1;
    m_activationPos = pressed.toPoint();
  }
}

// The same text on the same page. Two boxes without a text are never the same.
bool ZuPDFBaseTextEditInteractable::isSameObject(const ZuPDFInteractable* p_other) const {
  auto* other = qobject_cast<const ZuPDFBaseTextEditInteractable*>(p_other);
  return other && other->pageIndex() == pageIndex() && other->m_textDocument == m_textDocument &&
         m_textDocument != nullptr;
}

ZuCursor ZuPDFBaseTextEditInteractable::hoverCursor(bool p_active) const {
  return p_active ? ZuCursor::shaped(Qt::IBeamCursor) : ZuCursor::named(QStringLiteral("interact"));
}

// Null without a text, so the caller has to check.
ZuReportEntity* ZuPDFBaseTextEditInteractable::reportEntity() const {
  return m_textDocument
             ? new ZuPDFBasePrivateData::BaseTextDocumentReportEntity(m_textDocument, pageIndex())
             : nullptr;
}

// Maps the editor's own coordinates, with its origin at the box's corner, to the view. Points are
// turned first, then moved to the box's origin on the page, and then taken through the page's
// transform for zoom and position.
QTransform ZuPDFBaseTextEditInteractable::editorTransform(ZuPDFDocumentSingleView* p_view) const {
  QPointF origin, xEnd, yEnd;
  boxAxes(&origin, &xEnd, &yEnd);
  // The angle of the box's lower axis, with y growing upwards. For an axis from (100, 500) to
  // (100, 600) it is 90; in the flipped page, where y grows downwards, the same turn is -90, hence
  // the minus below.
  const double angle = qRadiansToDegrees(std::atan2(xEnd.y() - origin.y(), xEnd.x() - origin.x()));
  int pageNr = pageIndex();
  const QPointF mapped = p_view->mapPoint(origin, S::PdfPage, S::PdfPageFlipped, &pageNr);
  QTransform transform;
  transform.translate(mapped.x(), mapped.y());
  transform.rotate(-angle);
  return transform * p_view->pageTransform(pageIndex(), true);
}

void ZuPDFBaseTextEditInteractable::paint(ZuPDFDocumentSingleView* p_view,
                                          QPainter* p_painter,
                                          bool p_isManagerView) {
  if (!p_view || !p_painter)
    return;
  if (interactionState() != 0) {
    ZuPDFInteractable::paint(p_view, p_painter, p_isManagerView);
    bool made = false;
    // The editor is made at the first paint of an active box, not when its state changes. It is
    // also made again here after a save or print has closed it.
    if (!m_editor && m_editState == 0) {
      beginEditing();
      made = m_editor != nullptr;
    }
    if (m_editor && m_editState == 1) {
      QPointF origin, xEnd, yEnd;
      boxAxes(&origin, &xEnd, &yEnd);
      // The lengths of the two axes, not the bounding rectangle, so a turned box keeps its own
      // size. An x axis from (0, 0) to (30, 40) gives a width of 50.
      const QSizeF size(QLineF(origin, xEnd).length(), QLineF(origin, yEnd).length());
      // Size and transform are set at each paint, which lets the editor follow zooming, scrolling
      // and the grips.
      m_editor->setSize(size);
      m_editor->setTransform(editorTransform(p_view));
      m_editor->paint(p_painter);
      // Done once per editor, and after the transform is set: without it a point of the view can't
      // be turned into a place in the text.
      if (made) {
        if (m_activation == 1)
          m_editor->placeCursorAtViewPoint(QPointF(m_activationPos));
        else
          m_editor->placeCursorAtDocumentPoint(QPointF(0, 0));
      }
    }
    return;
  }
  if (!m_textDocument)
    return;
  // A box that is not active gets a dashed outline; its text is drawn by the page itself.
  QPolygonF polygon = placedPolygon(0, QSizeF());
  if (polygon.isEmpty())
    return;
  for (QPointF& point : polygon) {
    // A fresh copy for each point, as mapPoint may change the page it is given.
    int pageNr = pageIndex();
    point = p_view->mapPoint(point, S::PdfPage, S::Widget, &pageNr);
  }
  // A polyline is not closed by itself, so the first point is added again at the end.
  polygon.append(polygon.first());
  const QPen saved = p_painter->pen();
  QPen pen(QColor(48, 96, 255, 255));
  pen.setDashPattern({1, 1});
  p_painter->setPen(pen);
  p_painter->drawPolyline(polygon);
  p_painter->setPen(saved);
}

// The test shared by the event methods: the event is still free, comes from the manager's view,
// and the box is active with an open editor. An event the base class has accepted, such as a press
// on a grip, does not reach the text.
bool ZuPDFBaseTextEditInteractable::editorTakesEvent(QEvent* p_event, bool p_isManagerView) const {
  return p_event && !p_event->isAccepted() && p_isManagerView && interactionState() == 1 &&
         m_editor;
}

void ZuPDFBaseTextEditInteractable::mousePressEvent(ZuPDFDocumentSingleView* p_view,
                                                    QMouseEvent* p_event,
                                                    bool p_isManagerView) {
  // The base class has the first say, so pressing a grip does not move the cursor as well.
  ZuPDFInteractable::mousePressEvent(p_view, p_event, p_isManagerView);
  if (editorTakesEvent(p_event, p_isManagerView))
    m_editor->handleMousePress(p_view, p_event);
}

void ZuPDFBaseTextEditInteractable::mouseDoubleClickEvent(ZuPDFDocumentSingleView* p_view,
                                                          QMouseEvent* p_event,
                                                          bool p_isManagerView) {
  // Goes straight to the editor; the base class is not asked for double clicks.
  if (editorTakesEvent(p_event, p_isManagerView))
    m_editor->handleMouseDoubleClick(p_view, p_event);
}

void ZuPDFBaseTextEditInteractable::mouseMoveEvent(ZuPDFDocumentSingleView* p_view,
                                                   QMouseEvent* p_event,
                                                   bool p_isManagerView) {
  ZuPDFInteractable::mouseMoveEvent(p_view, p_event, p_isManagerView);
  if (editorTakesEvent(p_event, p_isManagerView))
    m_editor->handleMouseMove(p_view, p_event);
}

void ZuPDFBaseTextEditInteractable::mouseReleaseEvent(ZuPDFDocumentSingleView* p_view,
                                                      QMouseEvent* p_event,
                                                      bool p_isManagerView) {
  ZuPDFInteractable::mouseReleaseEvent(p_view, p_event, p_isManagerView);
  if (!editorTakesEvent(p_event, p_isManagerView) || !p_view)
    return;
  int pageNr = pageIndex();
  const QPointF point = p_view->mapPoint(p_event->localPos(), S::Widget, S::PdfPage, &pageNr, true);
  // Tells the editor whether the button was let go over the box. A point on another page counts as
  // outside, even if its coordinates would fit.
  const bool inside = pageNr == pageIndex() && bounds().contains(point);
  m_editor->handleMouseRelease(p_view, p_event, inside);
}

void ZuPDFBaseTextEditInteractable::tabKeyEvent(ZuPDFDocumentSingleView* p_view,
                                                QKeyEvent* p_event,
                                                bool p_isManagerView) {
  if (!editorTakesEvent(p_event, p_isManagerView))
    return;
  // The key works once, on the press. The event is accepted for a release too, so Tab stays in the
  // text and does not move the focus.
  if (p_event->type() == QEvent::KeyPress)
    m_editor->handleKeyPress(p_view, p_event);
  p_event->accept();
}

// While the box is edited, keys go to the text first, so Delete removes characters and not the
// box.
void ZuPDFBaseTextEditInteractable::keyPressEvent(ZuPDFDocumentSingleView* p_view,
                                                  QKeyEvent* p_event,
                                                  bool p_isManagerView) {
  if (editorTakesEvent(p_event, p_isManagerView))
    m_editor->handleKeyPress(p_view, p_event);
}

void ZuPDFBaseTextEditInteractable::keyReleaseEvent(ZuPDFDocumentSingleView* p_view,
                                                    QKeyEvent* p_event,
                                                    bool p_isManagerView) {
  if (!editorTakesEvent(p_event, p_isManagerView))
    return;
  // The editor only takes the widget as its current one.
  Q_UNUSED(p_view);
}
