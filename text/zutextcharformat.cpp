#include "text/zutextcharformat.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QHash>
#include <QPair>
#include <QSharedData>

#include <cmath>

#include "services/zuguiutils.h"
#include "text/zuftlibrary.h"

namespace {
// toByteArray and fromByteArray must agree on this number, since QDataStream's encoding of a type
// can depend on it.
constexpr int kStreamVersion = 19;  // QDataStream::Qt_5_13

// Passes a null entry through as a null face, so the result of a database lookup can be handed in
// unchecked.
ZuFTFace* libraryFace(const ZuFTFontDBFace* p_entry) {
  return p_entry ? ZuFTLibrary::instance()->face(p_entry, true) : nullptr;
}
}  // namespace

struct ZuTextCharFormat::Data : public QSharedData {
  QColor color = QColor(0, 0, 0, 255);
  ZuFTFace* face = nullptr;
  double size = 12.0;
  // A fraction of the size, not a length: 0.1 at size 12 spaces by 1.2.
  double characterSpacing = 0.0;
  int flags = 0;
  // The face the text asks for while another one draws characters it lacks.
  ZuFTFace* ownFace = nullptr;
  // The key of a face this machine lacks, drawn by a stand-in.
  QByteArray wantedKey;
};

ZuTextCharFormat::ZuTextCharFormat() : d(new Data) {}
ZuTextCharFormat::ZuTextCharFormat(const ZuTextCharFormat&) = default;
ZuTextCharFormat& ZuTextCharFormat::operator=(const ZuTextCharFormat&) = default;
ZuTextCharFormat::~ZuTextCharFormat() = default;

bool ZuTextCharFormat::operator==(const ZuTextCharFormat& p_other) const {
  if (d == p_other.d)
    return true;
  // Spacings are compared as lengths, so the product with the size counts: 0.1 at size 12 and
  // 0.1001 at size 12 differ by 0.0012 and are unequal.
  return d->color == p_other.d->color && d->face == p_other.d->face &&
         ZuGuiUtils::fuzzyEqual(d->size, p_other.d->size, 2) &&
         ZuGuiUtils::fuzzyEqual(d->characterSpacing * d->size,
                                p_other.d->characterSpacing * p_other.d->size, 4) &&
         d->flags == p_other.d->flags && d->ownFace == p_other.d->ownFace &&
         d->wantedKey == p_other.d->wantedKey;
}

QColor ZuTextCharFormat::color() const {
  return d->color;
}
QColor ZuTextCharFormat::opaqueColor() const {
  return QColor(d->color.red(), d->color.green(), d->color.blue(), 255);
}
double ZuTextCharFormat::opacity() const {
  return d->color.alphaF();
}
ZuFTFace* ZuTextCharFormat::fontFace() const {
  return d->face;
}
double ZuTextCharFormat::size() const {
  return d->size;
}
double ZuTextCharFormat::characterSpacing() const {
  return d->characterSpacing;
}
int ZuTextCharFormat::flags() const {
  return d->flags;
}
// Takes a bit number, not a mask: 4 tests 0x10, superscript. The range check keeps the shift
// inside a positive int.
bool ZuTextCharFormat::hasStyle(int p_bit) const {
  return p_bit >= 0 && p_bit < 31 && (d->flags & (1 << p_bit));
}

void ZuTextCharFormat::setColor(const QColor& p_color) {
  d->color = p_color;
}

// Takes only the colour channels and keeps the present alpha, so choosing a colour does not undo
// the opacity.
void ZuTextCharFormat::setRgb(const QColor& p_color) {
  const int alpha = d->color.alpha();
  d->color = QColor(p_color.red(), p_color.green(), p_color.blue(), alpha);
}

void ZuTextCharFormat::setOpacity(double p_opacity) {
  d->color.setAlphaF(qBound(0.0, p_opacity, 1.0));
}

void ZuTextCharFormat::setSize(double p_size) {
  d->size = p_size;
}

void ZuTextCharFormat::setCharacterSpacing(double p_spacing) {
  d->characterSpacing = p_spacing;
  d->flags &= ~FittedSpacing;
}

void ZuTextCharFormat::setFittedCharacterSpacing(double p_spacing) {
  d->characterSpacing = p_spacing;
  d->flags |= FittedSpacing;
}

// Superscript wins when both script bits are given: 0x30 is stored as 0x10.
void ZuTextCharFormat::setFlags(int p_flags) {
  if ((p_flags & SuperscriptStyle) && (p_flags & SubscriptStyle))
    p_flags &= ~SubscriptStyle;
  d->flags = p_flags;
}

// Here the script bit switched on last wins, as it clears its counterpart. Switching a bit off
// touches no other.
void ZuTextCharFormat::setStyleBit(int p_bit, bool p_on) {
  if (p_bit < 0 || p_bit >= 31)
    return;
  int flags = d->flags;
  if (p_on) {
    flags |= 1 << p_bit;
    if (p_bit == 4)
      flags &= ~SubscriptStyle;
    else if (p_bit == 5)
      flags &= ~SuperscriptStyle;
  } else {
    flags &= ~(1 << p_bit);
  }
  d->flags = flags;
}

void ZuTextCharFormat::setStyle(int p_style, bool p_on) {
  if (p_style >= 2 && p_style <= 5)
    setStyleBit(p_style, p_on);
}

// The covering face and the wanted key belong to the previous face, so both go. A caller that
// needs the wanted key afterwards must set it again after this call.
void ZuTextCharFormat::setFontFace(ZuFTFace* p_face) {
  d->face = p_face;
  d->ownFace = nullptr;
  d->wantedKey.clear();
  if (!p_face) {
    d->flags &= ~(BoldStyle | ItalicStyle);
    return;
  }
  const ZuFTFontDBFace* entry = p_face->dbFace();
  // Without a database entry there is nothing to derive the style from, and the bold and italic
  // bits stay as they were.
  if (!entry)
    return;
  int flags = d->flags & ~(BoldStyle | ItalicStyle);
  if (entry->isItalic())
    flags |= ItalicStyle;
  int w = entry->weight();
  // A weight outside 1 to 1000 is taken as unusable and replaced by 700 or 400 from the entry's
  // bold mark.
  if (w <= 0 || w > 1000)
    w = entry->isBold() ? 700 : 400;
  // Bold when the weight is at least as near to 700 as to 400: 500 is 100 and 200 away and stays
  // regular, 550 is 150 from both and counts as bold.
  if (std::abs(w - 400) >= std::abs(w - 700))
    flags |= BoldStyle;
  d->flags = flags;
}

bool ZuTextCharFormat::setFontFamily(const QString& p_family) {
  ZuFTFontDatabase* database = ZuFTLibrary::instance()->database();
  ZuFTFace* face = database ? libraryFace(database->faceByFamily(p_family, 1)) : nullptr;
  if (!face)
    return false;
  setFontFace(face);
  return true;
}

bool ZuTextCharFormat::setFontFaceByKey(const QByteArray& p_key) {
  ZuFTFontDatabase* database = ZuFTLibrary::instance()->database();
  ZuFTFace* face = database ? libraryFace(database->faceByKey(p_key)) : nullptr;
  if (!face)
    return false;
  setFontFace(face);
  return true;
}

ZuFTFace* ZuTextCharFormat::styledFace(int p_style, bool p_on) const {
  if (p_style >= 2 || p_style < 0 || !d->face || !d->face->dbFace())
    return nullptr;
  // Bit 1 asks for bold and bit 2 for italic. The style not being switched is carried over from
  // the flags: italic switched on for bold text gives 3.
  int bits = 0;
  if (p_style == 0)
    bits = (hasStyle(1) ? 2 : 0) | (p_on ? 1 : 0);
  else
    bits = (hasStyle(0) ? 1 : 0) | (p_on ? 2 : 0);
  ZuFTFontDatabase* database = ZuFTLibrary::instance()->database();
  return database ? libraryFace(database->styledFace(d->face->dbFace(), bits)) : nullptr;
}

void ZuTextCharFormat::setCoveringFace(ZuFTFace* p_face) {
  if (!p_face || p_face == d->face)
    return;
  // Only the first covering face records the own face; a second one replaces the drawing face and
  // must not pass the first off as the text's own.
  if (!d->ownFace)
    d->ownFace = d->face;
  // Bold and italic stay the text's own.
  d->face = p_face;
}

ZuFTFace* ZuTextCharFormat::ownFontFace() const {
  return d->ownFace ? d->ownFace : d->face;
}

ZuTextCharFormat ZuTextCharFormat::withoutCoveringFace() const {
  if (!d->ownFace)
    return *this;
  // The copy shares the record until the first write detaches it, so this format keeps its
  // covering face.
  ZuTextCharFormat own = *this;
  own.d->face = d->ownFace;
  own.d->ownFace = nullptr;
  return own;
}

QByteArray ZuTextCharFormat::wantedFaceKey() const {
  return d->wantedKey;
}

void ZuTextCharFormat::fitStandInTo(const QString& p_characters) {
  if (d->wantedKey.isEmpty() || p_characters.isEmpty())
    return;
  const QByteArray key = d->wantedKey;
  setStandInFace(key, p_characters);
}

QByteArray ZuTextCharFormat::toByteArray() const {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(kStreamVersion);
  stream << d->color << d->size << d->characterSpacing << qint32(d->flags);
  // The face the text asks for: not a stand-in's of this machine, nor the face drawing
  // characters the text's own face lacks.
  ZuFTFace* own = ownFontFace();
  const QByteArray key = !d->wantedKey.isEmpty() ? d->wantedKey
                         : own && own->dbFace()  ? own->dbFace()->key()
                                                 : QByteArray();
  stream << qint32(key.size());
  if (!key.isEmpty())
    stream.writeRawData(key.constData(), key.size());
  return bytes;
}

bool ZuTextCharFormat::fromByteArray(const QByteArray& p_bytes) {
  QDataStream stream(p_bytes);
  stream.setVersion(kStreamVersion);
  QColor color;
  double size = 0;
  double spacing = 0;
  qint32 flags = 0;
  qint32 keyLength = 0;
  // Everything is read into locals and checked before the record is touched, which is what leaves
  // the format unchanged on failure. A key length beyond the whole input is refused before the
  // buffer is resized.
  stream >> color >> size >> spacing >> flags >> keyLength;
  if (stream.status() != QDataStream::Ok || keyLength < 0 || keyLength > p_bytes.size())
    return false;
  QByteArray key;
  if (keyLength > 0) {
    key.resize(keyLength);
    if (stream.readRawData(key.data(), keyLength) != keyLength)
      return false;
  }
  if (!std::isfinite(size) || !std::isfinite(spacing))
    return false;
  d->color = color;
  d->size = size;
  d->characterSpacing = spacing;
  // The flags must be stored before the face is looked up, since setStandInFace reads bold and
  // italic from them.
  d->flags = flags;
  d->face = nullptr;
  if (!key.isEmpty() && !setFontFaceByKey(key))
    setStandInFace(key);
  return true;
}

void ZuTextCharFormat::setStandInFace(const QByteArray& p_key, const QString& p_characters) {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  ZuFTFontDatabase* database = library->database();
  if (!database)
    return;
  // The text keeps its face's key's place: the nearest installed face draws it, and whoever
  // opened the text tells the user which one.
  const bool bold = d->flags & BoldStyle;
  const bool italic = d->flags & ItalicStyle;
  const QString name = ZuFTFontDatabase::postScriptNameOfKey(p_key);
  // A key that names no face is left to the document's default face.
  if (name.isEmpty())
    return;
  // One match a key, style and text as long as the database lives, with what it lacks.
  struct StandIn {
    const ZuFTFontDBFace* entry = nullptr;
    QString missing;
  };
  static QHash<QPair<QByteArray, quintptr>, StandIn> s_standIns;
  // The style goes in as one byte from 0 to 3, and the database's address keeps the matches of
  // different databases apart.
  const QPair<QByteArray, quintptr> cacheKey(
      p_key + char((bold ? 1 : 0) | (italic ? 2 : 0)) + p_characters.toUtf8(),
      reinterpret_cast<quintptr>(database));
  StandIn standIn = s_standIns.value(cacheKey);
  if (!standIn.entry) {
    // Given characters, the search by coverage comes first and also reports what is missing; the
    // match by name and style is the fallback.
    if (!p_characters.isEmpty())
      standIn.entry = database->nearestFace(name, bold, italic, 0, p_characters, &standIn.missing);
    if (!standIn.entry)
      standIn.entry = database->standInFor(name, bold, italic);
    // A match found while the database does not yet report itself filled is used but not kept, so
    // a later call searches again.
    if (standIn.entry && database->isFilled())
      s_standIns.insert(cacheKey, standIn);
  }
  ZuFTFace* face = libraryFace(standIn.entry);
  if (!face)
    return;
  setFontFace(face);
  // Must follow setFontFace, which clears the key.
  d->wantedKey = p_key;
  QString shown = standIn.entry->displayName();
  if (!standIn.missing.isEmpty())
    shown += QCoreApplication::translate("ZuTextCharFormat", " (lacks %1)").arg(standIn.missing);
  library->noteStandIn(name, shown);
}

// Measured by the cap height: with a cap of 8, superscript moves by -6 and subscript by 2. A face
// without one falls back to half its ascender or descender. Superscript is tested first and wins
// if both bits are set.
double ZuTextCharFormat::scriptShift(int p_flags, ZuFTFace* p_face, double p_size) {
  if (!p_face || !(p_flags & (SuperscriptStyle | SubscriptStyle)))
    return 0;
  const ZuFTFaceMetrics metrics(p_face, p_size);
  const double cap = metrics.capHeight();
  if (p_flags & SuperscriptStyle)
    return cap != 0 ? -0.75 * cap : -0.5 * metrics.ascender();
  return cap != 0 ? 0.25 * cap : -0.5 * metrics.descender();
}
