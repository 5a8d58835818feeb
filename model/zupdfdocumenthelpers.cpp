/*
 * Maps small integer codes to texts or to other codes, reads the title and target of outline items
 * from the engine, and builds and compares cursor records. The code lookups check the range first
 * and answer an empty string or -1 outside it. A cursor record stays plain data until toCursor()
 * runs, which for a named one calls the single resolver set through setNamedCursorResolver().
 */
#include "model/zupdfdocumenthelpers.h"

#include "model/zupdflibrary.h"
#include "model/zupdftext_p.h"

QString ZuPDFActionHelper::actionTypeDescription(int p_type, bool p_longForm, bool p_emptyForNone) {
  struct Texts {
    const char* longForm;
    const char* shortForm;
  };
  // The row number is the action type, so the order of the rows must not change; the bound check
  // below follows the table's size. QT_TR_NOOP only marks the strings for extraction, and tr()
  // translates at each call.
  static const Texts kTexts[] = {
      {QT_TR_NOOP("Unknown action"), QT_TR_NOOP("Unknown")},
      {QT_TR_NOOP("Go to this document's destination"), QT_TR_NOOP("Goto")},
      {QT_TR_NOOP("Go to another document's destination"), QT_TR_NOOP("Goto remote")},
      {QT_TR_NOOP("Go to embedded document destination"), QT_TR_NOOP("Goto embedded")},
      {QT_TR_NOOP("Launch/open file"), QT_TR_NOOP("Launch")},
      {QT_TR_NOOP("Read article thread"), QT_TR_NOOP("Thread")},
      {QT_TR_NOOP("Open web URI"), QT_TR_NOOP("URI")},
      {QT_TR_NOOP("Play sound"), QT_TR_NOOP("Sound")},
      {QT_TR_NOOP("Play/stop/pause/resume movie"), QT_TR_NOOP("Movie")},
      {QT_TR_NOOP("Show/hide annotations"), QT_TR_NOOP("Show/hide")},
      {QT_TR_NOOP("Perform named application action"), QT_TR_NOOP("Named ")},
      {QT_TR_NOOP("Send form data to URL"), QT_TR_NOOP("Submit form")},
      {QT_TR_NOOP("Reset form fields to defaults"), QT_TR_NOOP("Reset form")},
      {QT_TR_NOOP("Import form field values from file"), QT_TR_NOOP("Import data")},
      {QT_TR_NOOP("Execute javascript"), QT_TR_NOOP("Javascript")},
      {QT_TR_NOOP("Set state of optional content groups"), QT_TR_NOOP("Set OCG state")},
      {QT_TR_NOOP("Control multimedia content playing"), QT_TR_NOOP("Rendition")},
      {QT_TR_NOOP("Control document transition drawing during actions"), QT_TR_NOOP("Transition")},
      {QT_TR_NOOP("Set current view of 3D annotation"), QT_TR_NOOP("Goto 3D View")},
  };
  if (p_type < 0 || p_type >= static_cast<int>(sizeof(kTexts) / sizeof(kTexts[0])))
    return QString();
  if (p_type == 0 && p_emptyForNone)
    return p_longForm ? tr("Empty action") : tr("Empty");
  return tr(p_longForm ? kTexts[p_type].longForm : kTexts[p_type].shortForm);
}

namespace ZuPDFBookmarkHelper {

QString title(FPDF_BOOKMARK p_bookmark) {
  if (!p_bookmark)
    return QString();
  const ZuEngineLock locker;
  return ZuPDFText::readUtf16([&](FPDF_WCHAR* p_buffer, unsigned long p_length) {
    return FPDFBookmark_GetTitle(p_bookmark, p_buffer, p_length);
  });
}

ZuPDFDestination destination(FPDF_DOCUMENT p_document, FPDF_BOOKMARK p_bookmark) {
  if (!p_document || !p_bookmark)
    return ZuPDFDestination();
  const ZuEngineLock locker;
  return ZuPDFDestination::fromDest(p_document, FPDFBookmark_GetDest(p_document, p_bookmark));
}

}  // namespace ZuPDFBookmarkHelper

QString documentInfoKey(int p_key) {
  static const char* const kKeys[] = {"Title",   "Author",   "Subject",      "Keywords",
                                      "Creator", "Producer", "CreationDate", "ModDate"};
  if (p_key < 0 || p_key >= 8)
    return QString();
  return QString::fromLatin1(kKeys[p_key]);
}

// Code 2 gives state 0 and code 9 gives state 7; reviewStateToCode() is the exact inverse over
// this range.
int reviewStateFromCode(int p_code) {
  return p_code >= 2 && p_code <= 9 ? p_code - 2 : -1;
}

int reviewStateToCode(int p_state) {
  return p_state >= 0 && p_state <= 7 ? p_state + 2 : -1;
}

namespace {
// A static inside the function is constructed on first use, so a resolver can be registered even
// during the static initialization of another source file.
std::function<QCursor(const QString&)>& namedCursorResolver() {
  static std::function<QCursor(const QString&)> resolver;
  return resolver;
}
}  // namespace

ZuCursor ZuCursor::shaped(int p_shape) {
  ZuCursor cursor;
  cursor.kind = Shape;
  cursor.shape = p_shape;
  return cursor;
}

ZuCursor ZuCursor::named(const QString& p_name) {
  ZuCursor cursor;
  cursor.kind = Named;
  cursor.name = p_name;
  return cursor;
}

// Only the field that the kind uses counts: two named cursors with the same name are equal even if
// their shapes differ, and two records without a cursor are equal whatever they hold.
bool ZuCursor::operator==(const ZuCursor& p_other) const {
  if (kind != p_other.kind)
    return false;
  if (kind == Shape)
    return shape == p_other.shape;
  if (kind == Named)
    return name == p_other.name;
  return true;
}

QCursor ZuCursor::toCursor() const {
  if (kind == Named) {
    const auto& resolver = namedCursorResolver();
    return resolver ? resolver(name) : QCursor(Qt::ArrowCursor);
  }
  // A record of kind NoCursor gets here as well and gives the blank cursor unless its shape was
  // changed.
  return QCursor(static_cast<Qt::CursorShape>(shape));
}

void ZuCursor::setNamedCursorResolver(std::function<QCursor(const QString&)> p_resolver) {
  namedCursorResolver() = std::move(p_resolver);
}
