// Input of the view-bound form environment: the user's keys, clicks and wheel turns on the
// active single view become the engine's form events.

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cstdlib>

#include "forms/zupdfdocumentviewformfield.h"
#include "fpdf_annot.h"
#include "fpdf_formfill.h"
#include "fpdf_fwlevent.h"
#include "model/zuchangereport.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfscopedhandles.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "services/zuguiutils.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

namespace {

// Copies the UTF-16 units as they lie in memory and adds one 16-bit zero, which is where the
// engine stops reading a wide string: "ab" gives 4 + 2 = 6 bytes. The result owns the bytes, so a
// caller must keep it in a variable until the engine call that reads it has returned.
QByteArray utf16WithZero(const QString& p_text) {
  QByteArray bytes(reinterpret_cast<const char*>(p_text.utf16()), p_text.size() * 2);
  bytes.append('\0');
  bytes.append('\0');
  return bytes;
}

}  // namespace

// Tries the ranges that can be computed first, then a table. A result of 0 makes keyPress() skip
// the key-down event while still sending the key's characters, and makes keyRelease() send
// nothing.
int ZuPDFDocumentViewFormField::virtualKeyCode(int p_qtKey) {
  // Qt numbers digits 48 to 57 and letters 65 to 90, which are the virtual-key codes too, so they
  // pass unchanged. The Qt key of a letter is the same with or without Shift; the typed case
  // travels in the event's text.
  if (p_qtKey >= Qt::Key_0 && p_qtKey <= Qt::Key_9)
    return p_qtKey;
  if (p_qtKey >= Qt::Key_A && p_qtKey <= Qt::Key_Z)
    return p_qtKey;
  // The function keys are consecutive on both sides: F1 gives 112, F5 gives 112 + 4 = 116 and F24
  // gives 135.
  if (p_qtKey >= Qt::Key_F1 && p_qtKey <= Qt::Key_F24)
    return 112 + (p_qtKey - Qt::Key_F1);
  // Built once, on the first call that gets this far. Return and the keypad's Enter share code 13,
  // so the engine can tell them apart by the keypad flag of eventFlags() alone.
  static const QHash<int, int> codes{{Qt::Key_Space, 32},       {Qt::Key_Asterisk, 106},
                                     {Qt::Key_Plus, 107},       {Qt::Key_Comma, 108},
                                     {Qt::Key_Minus, 109},      {Qt::Key_Period, 110},
                                     {Qt::Key_Slash, 111},      {Qt::Key_Escape, 27},
                                     {Qt::Key_Tab, 9},          {Qt::Key_Backspace, 8},
                                     {Qt::Key_Return, 13},      {Qt::Key_Enter, 13},
                                     {Qt::Key_Insert, 45},      {Qt::Key_Delete, 46},
                                     {Qt::Key_Pause, 19},       {Qt::Key_Print, 44},
                                     {Qt::Key_Clear, 12},       {Qt::Key_Home, 36},
                                     {Qt::Key_End, 35},         {Qt::Key_Left, 37},
                                     {Qt::Key_Up, 38},          {Qt::Key_Right, 39},
                                     {Qt::Key_Down, 40},        {Qt::Key_PageUp, 33},
                                     {Qt::Key_PageDown, 34},    {Qt::Key_Shift, 16},
                                     {Qt::Key_Control, 17},     {Qt::Key_Meta, 91},
                                     {Qt::Key_Alt, 18},         {Qt::Key_CapsLock, 20},
                                     {Qt::Key_NumLock, 144},    {Qt::Key_ScrollLock, 145},
                                     {Qt::Key_Menu, 93},        {Qt::Key_Help, 47},
                                     {Qt::Key_Back, 166},       {Qt::Key_Forward, 167},
                                     {Qt::Key_Stop, 169},       {Qt::Key_Refresh, 168},
                                     {Qt::Key_VolumeDown, 174}, {Qt::Key_VolumeMute, 173},
                                     {Qt::Key_VolumeUp, 175},   {Qt::Key_MediaPlay, 179},
                                     {Qt::Key_MediaStop, 178},  {Qt::Key_MediaPrevious, 177},
                                     {Qt::Key_MediaNext, 176},  {Qt::Key_HomePage, 172},
                                     {Qt::Key_Favorites, 171},  {Qt::Key_Search, 170},
                                     {Qt::Key_LaunchMail, 180}, {Qt::Key_LaunchMedia, 181},
                                     {Qt::Key_Launch0, 182},    {Qt::Key_Launch1, 183},
                                     {Qt::Key_Select, 41},      {Qt::Key_Printer, 42},
                                     {Qt::Key_Execute, 43},     {Qt::Key_Sleep, 95},
                                     {Qt::Key_Play, 250},       {Qt::Key_Zoom, 251}};
  return codes.value(p_qtKey, 0);
}

// The event's type decides the cast, so the caller must pass a key, wheel or mouse event: whatever
// is neither key nor wheel is read as a QMouseEvent.
int ZuPDFDocumentViewFormField::eventFlags(const QInputEvent* p_event) {
  int flags = 0;
  const Qt::KeyboardModifiers m = p_event->modifiers();
  if (m & Qt::ShiftModifier)
    flags |= FWL_EVENTFLAG_ShiftKey;
  if (m & Qt::ControlModifier)
    flags |= FWL_EVENTFLAG_ControlKey;
  if (m & Qt::AltModifier)
    flags |= FWL_EVENTFLAG_AltKey;
  if (m & Qt::MetaModifier)
    flags |= FWL_EVENTFLAG_MetaKey;
  if (m & Qt::KeypadModifier)
    flags |= FWL_EVENTFLAG_KeyPad;
  // Stays empty for key events, so their flags hold modifiers and auto-repeat but no button.
  Qt::MouseButtons buttons = Qt::NoButton;
  if (p_event->type() == QEvent::KeyPress || p_event->type() == QEvent::KeyRelease) {
    if (static_cast<const QKeyEvent*>(p_event)->isAutoRepeat())
      flags |= FWL_EVENTFLAG_AutoRepeat;
  } else if (p_event->type() == QEvent::Wheel) {
    buttons = static_cast<const QWheelEvent*>(p_event)->buttons();
  } else {
    buttons = static_cast<const QMouseEvent*>(p_event)->buttons();
  }
  // These are the buttons held once the event has happened: a left press carries the left flag,
  // while the release of the last held button carries none.
  if (buttons & Qt::LeftButton)
    flags |= FWL_EVENTFLAG_LeftButtonDown;
  if (buttons & Qt::MiddleButton)
    flags |= FWL_EVENTFLAG_MiddleButtonDown;
  if (buttons & Qt::RightButton)
    flags |= FWL_EVENTFLAG_RightButtonDown;
  return flags;
}

// The division drops the remainder: 120 gives 1, 200 gives 1, 360 gives 3 and -240 gives -2.
int ZuPDFDocumentViewFormField::wheelStep(int p_delta) {
  if (p_delta == 0)
    return 0;
  // The lower bound of 1 keeps the small deltas of fine-grained wheels and touchpads from
  // vanishing: 30 / 120 is 0, yet it counts as one step. The size is worked out without the sign,
  // which is put back below.
  const int size = std::max(std::abs(p_delta) / 120, 1);
  return p_delta < 0 ? -size : size;
}

// Once this returns true, the view, the event, the form handle and the document are known not to
// be null; the input methods use them afterwards without further checks. The comparison with
// singleView() drops input from a view that is not the active one.
bool ZuPDFDocumentViewFormField::accepts(ZuPDFDocumentSingleView* p_view, QEvent* p_event) const {
  return !editorActive() && !hasXfaForm() && formHandle() && document() && p_view && p_event &&
         p_view == singleView();
}

// Maps the position to page space and finds the page under it in one step. The point is written
// before the page is known to be usable, so it counts only when the returned page is not null.
// p_pagePoint itself must not be null.
QSharedPointer<ZuPDFPage> ZuPDFDocumentViewFormField::mousePage(const QPointF& p_widgetPoint,
                                                                QPointF* p_pagePoint,
                                                                bool p_load) const {
  ZuPDFDocumentSingleView* view = singleView();
  if (!view)
    return {};
  int pageNr = -1;
  const int space =
      isXfaFull() ? ZuPDFViewCoordSpace::PdfPageFlipped : ZuPDFViewCoordSpace::PdfPage;
  *p_pagePoint = view->mapPoint(p_widgetPoint, ZuPDFViewCoordSpace::Widget, space, &pageNr, true);
  if (pageNr < 0)
    return {};
  // Without p_load a page that is not loaded yields null instead of being fetched;
  // synthesizeMouseMove() relies on this.
  if (!p_load)
    return loadedPage(pageNr);
  // Asking for the page with loading on does not promise a loaded one, so the state is checked
  // before a caller takes its handle.
  QSharedPointer<ZuPDFPage> page = document()->page(pageNr, true);
  return page && page->isLoaded() ? page : QSharedPointer<ZuPDFPage>();
}

// The active single view must exist, which callers make sure of through accepts(). With the focus
// on page 4, pages 6 and 7 in sight and the pointer nearest to 7, the key goes to page 7.
QSharedPointer<ZuPDFPage> ZuPDFDocumentViewFormField::keyTargetPage(int p_focusedPage) const {
  ZuPDFDocumentSingleView* view = singleView();
  int pageNr = p_focusedPage;
  // A focused page of -1, as when Tab is pressed with no field focused, also falls back to the
  // pointer.
  if (p_focusedPage < 0 || !view->visiblePages().contains(p_focusedPage))
    pageNr = view->nearestPageIndexAt(view->mapFromGlobal(QCursor::pos()));
  return loadedPage(pageNr);
}

QSharedPointer<ZuPDFPage> ZuPDFDocumentViewFormField::loadedPage(int p_pageNr) const {
  if (p_pageNr < 0)
    return {};
  // A key never loads a page: a field can only have the focus on a page the engine holds, and
  // the pages in sight are held by the renderer that drew them.
  QSharedPointer<ZuPDFPage> page = document()->page(p_pageNr, false);
  return page && page->isLoaded() ? page : QSharedPointer<ZuPDFPage>();
}

// A null event answers false, so keyPress() can ask this before accepts() has checked the event.
bool ZuPDFDocumentViewFormField::entersForm(const QKeyEvent* p_event) {
  return p_event && p_event->key() == Qt::Key_Tab &&
         !(p_event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// Besides answering, this brings m_focusReported up to date: the engine announces a focus but not
// its loss, so the loss is noticed here, at the next key.
int ZuPDFDocumentViewFormField::reportedFocusPage() {
  if (!m_focusReported)
    return -1;
  const int focused = focusedPageIndex();
  // With no field focused any more there is no reason to hold the pressed page, so the reference
  // goes. Until focusChanged() sets the flag again, keys other than Tab stop before the engine
  // lock.
  if (focused < 0) {
    m_focusReported = false;
    m_pressedPage.reset();
  }
  return focused;
}

// Just notes that there is a focus. The annotation and page are not stored, since
// reportedFocusPage() asks the engine for the current page when a key needs it.
void ZuPDFDocumentViewFormField::focusChanged(FPDF_ANNOTATION, int) {
  m_focusReported = true;
}

bool ZuPDFDocumentViewFormField::takesShortcutKey(QKeyEvent* p_event) {
  // A text field with the focus keeps its editing keys, as every text field of the program
  // does: Ctrl+Z undoes its typing, not the document's last change.
  if (!p_event || !m_focusReported || !ZuGuiUtils::isFieldEditingKey(*p_event))
    return false;
  // Taken after the tests that need no engine, so ordinary shortcut keys do not wait for an engine
  // call running elsewhere.
  const ZuEngineLock locker;
  if (editorActive() || hasXfaForm() || !formHandle())
    return false;
  int pageIndex = -1;
  FPDF_ANNOTATION annot = nullptr;
  // The call can succeed with no field focused and then leaves the annotation null, hence the
  // second test on the owned handle. The handle belongs to the caller; the scoped object closes it
  // on each way out.
  if (!FORM_GetFocusedAnnot(formHandle(), &pageIndex, &annot))
    return false;
  const ZuScopedAnnotation owned(annot);
  if (!owned)
    return false;
  // A combo box counts only when its text can be edited. In a plain drop-down list there is no
  // typing to undo, so the key stays a shortcut of the program.
  const int type = FPDFAnnot_GetFormFieldType(formHandle(), owned.get());
  return type == FPDF_FORMFIELD_TEXTFIELD ||
         (type == FPDF_FORMFIELD_COMBOBOX &&
          (FPDFAnnot_GetFormFieldFlags(formHandle(), owned.get()) & FPDF_FORMFLAG_CHOICE_EDIT));
}

// Works in two stages: editing keys are carried out on the focused field directly, then the key
// goes to the engine as a key-down event followed by its characters. Undo, redo and a paste with
// text end in the first stage; other keys go on to the second.
void ZuPDFDocumentViewFormField::keyPress(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) {
  // Without a focused field the engine takes only Tab (which focuses the page's first field);
  // every other key, such as a page turn, stays away from the engine and its lock.
  if (!m_focusReported && !entersForm(p_event))
    return;
  const ZuEngineLock locker;
  if (!accepts(p_view, p_event))
    return;
  // The flag tested above can be out of date, so the engine is asked now that the lock is held. If
  // the focus has gone, Tab is the one key that still goes on.
  const int focused = reportedFocusPage();
  if (focused < 0 && !entersForm(p_event))
    return;
  const int flags = eventFlags(p_event);
  bool handled = false;
  // The editing keys need the focused page both in sight and loaded. Otherwise they take the
  // second stage, where keyTargetPage() chooses the page.
  if (focused >= 0 && p_view->visiblePages().contains(focused)) {
    QSharedPointer<ZuPDFPage> page = loadedPage(focused);
    if (page) {
      if (p_event->matches(QKeySequence::Copy) || p_event->matches(QKeySequence::Cut)) {
        const unsigned long size = FORM_GetFocusedText(formHandle(), page->handle(), nullptr, 0);
        QByteArray bytes(static_cast<int>(size), '\0');
        if (size > 0)
          FORM_GetFocusedText(formHandle(), page->handle(), bytes.data(), size);
        QString text = QString::fromUtf16(reinterpret_cast<const ushort*>(bytes.constData()),
                                          bytes.size() / 2);
        while (text.endsWith(QChar(0)))
          text.chop(1);
        if (!text.isEmpty()) {
          QApplication::clipboard()->setText(text);
          if (p_event->matches(QKeySequence::Cut)) {
            const QByteArray empty(2, '\0');
            FORM_ReplaceSelection(formHandle(), page->handle(),
                                  reinterpret_cast<FPDF_WIDESTRING>(empty.constData()));
          }
        }
      } else if (ZuGuiUtils::isUndoKey(*p_event) || ZuGuiUtils::isRedoKey(*p_event)) {
        // The field's own typing; the engine's edit knows no Ctrl+Y.
        if (ZuGuiUtils::isUndoKey(*p_event))
          FORM_Undo(formHandle(), page->handle());
        else
          FORM_Redo(formHandle(), page->handle());
        // Accepted whatever the engine answered: a field with nothing left to undo still uses up
        // the key, so it does not go on to act on the document.
        p_event->accept();
        return;
      } else if (p_event->matches(QKeySequence::Paste)) {
        const QString text = QApplication::clipboard()->text();
        if (!text.isEmpty()) {
          const QByteArray bytes = utf16WithZero(text);
          FORM_ReplaceSelection(formHandle(), page->handle(),
                                reinterpret_cast<FPDF_WIDESTRING>(bytes.constData()));
          // Needed here because the return below skips the call at the end of the method; without
          // it a paste would not mark the document as changed.
          markTypedText();
          p_event->accept();
          return;
        }
      }
    }
  }
  QSharedPointer<ZuPDFPage> page = keyTargetPage(focused);
  if (!page)
    return;
  // Tab moves on to the next field, which commits the text typed; the only field of a form
  // is its own next field, so it is committed and focused again.
  const FPDF_ZU_ANNOTATION tabbedFrom =
      focused >= 0 && entersForm(p_event) ? focusedWidget() : nullptr;
  const int code = virtualKeyCode(p_event->key());
  // The engine call stands to the left of the ||, here and in the loop below, so it runs even when
  // an earlier call already reported success. Swapped round, the characters of a handled key would
  // be lost.
  if (code != 0)
    handled = FORM_OnKeyDown(formHandle(), page->handle(), code, flags) || handled;
  // 46 is the code of Delete, whose text can be a control character that must not arrive as typed
  // input. A typed full stop is not affected: its key code is 110, and 46 is merely its character.
  if (code != 46) {
    // Each UTF-16 unit is sent by itself, so a character outside the basic plane arrives as two
    // calls. Keys without text, such as the arrows, send none.
    for (QChar unit : p_event->text())
      handled = FORM_OnChar(formHandle(), page->handle(), unit.unicode(), flags) || handled;
  }
  // The focus is still on the widget Tab started from, so there was no other field to go to.
  // Dictionaries are compared because the engine hands out a new annotation handle at each
  // request.
  if (tabbedFrom && focusedWidget() == tabbedFrom) {
    int pageIndex = -1;
    FPDF_ANNOTATION annot = nullptr;
    if (FORM_GetFocusedAnnot(formHandle(), &pageIndex, &annot)) {
      const ZuScopedAnnotation owned(annot);
      // Taking the focus away makes the engine commit the typed text; the focus is then given
      // back. The annotation is fetched beforehand because afterwards there is no focused one to
      // ask for.
      FORM_ForceToKillFocus(formHandle());
      if (owned)
        FORM_SetFocusedAnnot(formHandle(), owned.get());
      handled = true;
    }
  }
  // Comes after the key and its characters, so that the comparison sees the text they produced.
  markTypedText();
  if (handled)
    p_event->accept();
}

// Gives the dictionary and not the annotation handle, as the handle is closed on return. The
// pointer identifies a widget, so two results can be compared to see whether the focus moved.
FPDF_ZU_ANNOTATION ZuPDFDocumentViewFormField::focusedWidget() const {
  int pageIndex = -1;
  FPDF_ANNOTATION annot = nullptr;
  if (!formHandle() || !FORM_GetFocusedAnnot(formHandle(), &pageIndex, &annot))
    return nullptr;
  const ZuScopedAnnotation owned(annot);
  return owned ? FPDFAnnot_GetAnnotDict(owned.get()) : nullptr;
}

// Compares the text on show with the field's stored value. With the value "abc", typing "d" shows
// "abcd" and reports a change; an arrow key leaves both equal and reports nothing.
void ZuPDFDocumentViewFormField::markTypedText() {
  ZuPDFDocument* doc = document();
  // A document already marked needs no second mark, so the engine calls below are spared for
  // further keys.
  if (!doc || doc->isModified() || !formHandle())
    return;
  int pageIndex = -1;
  FPDF_ANNOTATION annot = nullptr;
  if (!FORM_GetFocusedAnnot(formHandle(), &pageIndex, &annot))
    return;
  const ZuScopedAnnotation owned(annot);
  // With no focused field the page index is negative, for which loadedPage() gives null.
  QSharedPointer<ZuPDFPage> page = loadedPage(pageIndex);
  if (!owned || !page)
    return;
  const int type = FPDFAnnot_GetFormFieldType(formHandle(), owned.get());
  if (type != FPDF_FORMFIELD_TEXTFIELD && type != FPDF_FORMFIELD_COMBOBOX)
    return;
  // The engine's lengths are in bytes and include the closing zero: "ab" comes as 6 bytes, makes 3
  // units and is cut back to 2 characters.
  auto utf16 = [](QByteArray p_bytes) {
    QString text = QString::fromUtf16(reinterpret_cast<const ushort*>(p_bytes.constData()),
                                      p_bytes.size() / 2);
    while (text.endsWith(QChar(0)))
      text.chop(1);
    return text;
  };
  // The first call, without a buffer, returns the size needed; the second fills a buffer of that
  // size. The field's value is read the same way below.
  QByteArray shown(int(FORM_GetFocusedText(formHandle(), page->handle(), nullptr, 0)), '\0');
  if (!shown.isEmpty())
    FORM_GetFocusedText(formHandle(), page->handle(), shown.data(), shown.size());
  QByteArray value(int(FPDFAnnot_GetFormFieldValue(formHandle(), owned.get(), nullptr, 0)), '\0');
  if (!value.isEmpty())
    FPDFAnnot_GetFormFieldValue(formHandle(), owned.get(),
                                reinterpret_cast<FPDF_WCHAR*>(value.data()), value.size());
  // Both sides are compared after trimming, so a text returned as 0 bytes equals one that consists
  // of the closing zero alone.
  if (utf16(shown) != utf16(value))
    formChanged();
}

// Takes presses and releases through one entry and sorts them by type; other event types are
// dropped. The type is read before accepts() runs, hence the null test here.
void ZuPDFDocumentViewFormField::tabKeyPress(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) {
  if (!p_event)
    return;
  if (p_event->type() == QEvent::KeyPress)
    keyPress(p_view, p_event);
  else if (p_event->type() == QEvent::KeyRelease)
    keyRelease(p_view, p_event);
}

void ZuPDFDocumentViewFormField::keyRelease(ZuPDFDocumentSingleView* p_view, QKeyEvent* p_event) {
  // Without a focused field the engine does nothing with a released key.
  if (!m_focusReported)
    return;
  const ZuEngineLock locker;
  if (!accepts(p_view, p_event))
    return;
  // Asked anew, because the press may have moved the focus: after a Tab the release goes with the
  // field that has the focus now, not the one it left.
  const int focused = reportedFocusPage();
  const int code = virtualKeyCode(p_event->key());
  if (focused < 0 || code == 0)
    return;
  QSharedPointer<ZuPDFPage> page = keyTargetPage(focused);
  if (page && FORM_OnKeyUp(formHandle(), page->handle(), code, eventFlags(p_event)))
    p_event->accept();
}

namespace {

using ButtonCall = FPDF_BOOL (*)(FPDF_FORMHANDLE, FPDF_PAGE, int, double, double);

}  // namespace

// The caller holds the engine lock. A true result means a widget took the event, which
// mouseRelease() uses to decide whether to send a move afterwards.
bool ZuPDFDocumentViewFormField::forwardButton(ZuPDFDocumentSingleView* p_view,
                                               QMouseEvent* p_event,
                                               bool p_press) {
  if (!accepts(p_view, p_event))
    return false;
  // The four engine functions have the same signature, so one pointer carries the choice of button
  // and direction. For another button, such as the middle one, it stays null and no page is looked
  // up or loaded.
  ButtonCall call = nullptr;
  if (p_event->button() == Qt::LeftButton)
    call = p_press ? &FORM_OnLButtonDown : &FORM_OnLButtonUp;
  else if (p_event->button() == Qt::RightButton)
    call = p_press ? &FORM_OnRButtonDown : &FORM_OnRButtonUp;
  QPointF point;
  QSharedPointer<ZuPDFPage> page = call ? mousePage(p_event->localPos(), &point) : nullptr;
  if (!page)
    return false;
  // The engine takes a press only on a field the pointer has entered. A pointer that rested
  // there while the page came into view (turned by keys or the wheel, still loading) never
  // moved onto it for the engine: it enters the field first, where the press is.
  if (p_press) {
    // The flags of a press already contain the button just pressed. They are masked out so that
    // the engine sees a pointer entering the field and not a drag; modifiers such as Shift are
    // kept.
    const int buttons = FWL_EVENTFLAG_LeftButtonDown | FWL_EVENTFLAG_MiddleButtonDown |
                        FWL_EVENTFLAG_RightButtonDown;
    FORM_OnMouseMove(formHandle(), page->handle(), eventFlags(p_event) & ~buttons, point.x(),
                     point.y());
  }
  if (!call(formHandle(), page->handle(), eventFlags(p_event), point.x(), point.y()))
    return false;
  // Set only when a widget took the press. The next such press replaces it, and
  // reportedFocusPage() drops it once no field has the focus.
  if (p_press)
    m_pressedPage = page;
  p_event->accept();
  return true;
}

void ZuPDFDocumentViewFormField::mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  const ZuEngineLock locker;
  forwardButton(p_view, p_event, true);
}

void ZuPDFDocumentViewFormField::mouseRelease(ZuPDFDocumentSingleView* p_view,
                                              QMouseEvent* p_event) {
  bool menu = false;
  {
    const ZuEngineLock locker;
    // After a release that a widget took, the engine is told where the pointer is now, since the
    // field's action may have scrolled or turned the page. moveMouse() takes the engine lock again
    // inside this block, so the lock has to allow nesting in one thread.
    if (forwardButton(p_view, p_event, false))
      synthesizeMouseMove();
    // Checked again after the engine handled the release, as an action it set off can change what
    // accepts() looks at. The menu does not depend on a widget having taken the release.
    menu = p_event->button() == Qt::RightButton && accepts(p_view, p_event);
  }
  // The menu runs its own loop: the engine lock is let go first.
  if (menu)
    showFieldMenu(p_view, p_event->localPos());
}

// Must be called under the engine lock, as showFieldMenu() does. *p_pageIndex is written only when
// a widget is found, so the caller sets its own starting value.
FPDF_ZU_ANNOTATION ZuPDFDocumentViewFormField::widgetAt(const QPointF& p_widgetPoint,
                                                        int* p_pageIndex) const {
  QPointF point;
  QSharedPointer<ZuPDFPage> page = mousePage(p_widgetPoint, &point);
  if (!page || !formHandle())
    return nullptr;
  const FS_POINTF pagePoint{static_cast<float>(point.x()), static_cast<float>(point.y())};
  // The handle found is owned and closed on return; what goes out is the widget's dictionary.
  const ZuScopedAnnotation annot(
      FPDFAnnot_GetFormFieldAtPoint(formHandle(), page->handle(), &pagePoint));
  if (!annot)
    return nullptr;
  FPDF_ZU_ANNOTATION widget = FPDFAnnot_GetAnnotDict(annot.get());
  if (p_pageIndex)
    *p_pageIndex = page->index();
  return widget;
}

// Runs in three steps: find the widget under the lock, show the menu without it, then report the
// choice to the view. A click beside the fields opens no menu.
void ZuPDFDocumentViewFormField::showFieldMenu(ZuPDFDocumentSingleView* p_view,
                                               const QPointF& p_point) {
  int pageIndex = -1;
  FPDF_ZU_ANNOTATION widget = nullptr;
  {
    const ZuEngineLock locker;
    widget = widgetAt(p_point, &pageIndex);
  }
  if (!widget || !m_view)
    return;
  QMenu menu(p_view);
  QAction* properties = menu.addAction(tr("Properties"));
  QAction* chosen = nullptr;
  {
    // The guards cover exactly the time the menu's own event loop runs and end before the report
    // is made.
    const ZuPDFLibrary::NestedLoopGuards guards;
    chosen = menu.exec(QCursor::pos());
  }
  // A dismissed menu returns null, which differs from the action. The view is tested a second time
  // because it can be closed while the menu is open; the QPointer is null then.
  if (chosen != properties || !m_view)
    return;
  ZuChangeReport report(ZuChangeReportOrigin(ZuChangeReportOrigin::FormFieldEnvironment, -1),
                        ZuReportChangeSelection, ZuReportCategoryFormField,
                        {new ZuFPDFZuAcroFormFieldReportEntity(widget, pageIndex)});
  // The report is a local object, so the view has to finish with it before this call returns.
  m_view->processChangeReport(&report);
}

// Qt delivers the second press of a double click as this event instead of a press, so it does not
// pass through mousePress(). The release that follows still arrives in mouseRelease().
void ZuPDFDocumentViewFormField::mouseDoubleClick(ZuPDFDocumentSingleView* p_view,
                                                  QMouseEvent* p_event) {
  const ZuEngineLock locker;
  if (!accepts(p_view, p_event) || p_event->button() != Qt::LeftButton)
    return;
  QPointF point;
  QSharedPointer<ZuPDFPage> page = mousePage(p_event->localPos(), &point);
  if (page && FORM_OnLButtonDoubleClick(formHandle(), page->handle(), eventFlags(p_event),
                                        point.x(), point.y()))
    p_event->accept();
}

void ZuPDFDocumentViewFormField::mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) {
  moveMouse(p_view, p_event, true);
}

void ZuPDFDocumentViewFormField::moveMouse(ZuPDFDocumentSingleView* p_view,
                                           QMouseEvent* p_event,
                                           bool p_load) {
  const ZuEngineLock locker;
  if (!accepts(p_view, p_event))
    return;
  QPointF point;
  QSharedPointer<ZuPDFPage> page = mousePage(p_event->localPos(), &point, p_load);
  // A position off the pages, or on a page that could not be had, counts as not handled, the same
  // as a move no widget takes.
  const bool handled = page && FORM_OnMouseMove(formHandle(), page->handle(), eventFlags(p_event),
                                                point.x(), point.y());
  if (handled)
    p_event->accept();
  else
    p_view->setRequiredCursor(3, ZuCursor());
}

void ZuPDFDocumentViewFormField::wheel(ZuPDFDocumentSingleView* p_view, QWheelEvent* p_event) {
  const ZuEngineLock locker;
  if (!accepts(p_view, p_event))
    return;
  QPointF point;
  // The global position is mapped into the view, so the point is in the view's own coordinates as
  // mousePage() expects.
  QSharedPointer<ZuPDFPage> page =
      mousePage(p_view->mapFromGlobal(p_event->globalPosition().toPoint()), &point);
  if (!page)
    return;
  const FS_POINTF pagePoint{static_cast<float>(point.x()), static_cast<float>(point.y())};
  // Both axes are passed, each reduced to steps: an angle delta of (0, -240) becomes 0 and -2.
  if (FORM_OnMouseWheel(formHandle(), page->handle(), eventFlags(p_event), &pagePoint,
                        wheelStep(p_event->angleDelta().x()), wheelStep(p_event->angleDelta().y())))
    p_event->accept();
}

// Tells the engine where the pointer rests without waiting for the user to move it. The event is
// handed straight to moveMouse() and not posted, so the engine knows the position when this
// returns.
void ZuPDFDocumentViewFormField::synthesizeMouseMove() {
  ZuPDFDocumentSingleView* view = singleView();
  if (!view || editorActive())
    return;
  // Built without buttons or modifiers, so it cannot pass for a drag.
  QMouseEvent move(QEvent::MouseMove, view->mapFromGlobal(QCursor::pos()), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  // After a scroll or page turn the pointer rests on a page of the new view: it touches only
  // a page that is loaded already (the renderer holds those it drew), a real move loads one.
  moveMouse(view, &move, false);
}
