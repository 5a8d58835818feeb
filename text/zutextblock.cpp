/*
 * Holds one paragraph of text as a row of units, normally one per grapheme, and turns it into
 * laid-out lines. The text, the units' inclusive code unit ranges and the table from code units
 * back to units describe the same content, so the edits update all three together. Setting a
 * character format shapes a unit into glyphs; break and word marks are separate passes over the
 * text that must run after an edit and before the layout that reads them. Layout measures the
 * paragraph as one long line, chooses the breaks and lets the lines place the glyphs. A revision
 * counter tells it when earlier lines can be reused.
 */
#include "text/zutextblock.h"

#include <QDataStream>
#include <QSharedData>
#include <QTextBoundaryFinder>

#include <cmath>
#include <memory>

#include "services/zuguiutils.h"
#include "text/zutextline.h"

namespace {
// Writing and reading must use the same version; pinning it keeps the bytes independent of the Qt
// version the program is built with.
constexpr int kStreamVersion = 19;  // QDataStream::Qt_5_13
}

// ---- Paragraph formats ----

struct ZuTextBlockFormat::Data : public QSharedData {
  int alignment = 0;
  double lineSpacing = 1.0;
};

// The copy operations and the destructor are defined here because Data is an incomplete type
// outside this source.
ZuTextBlockFormat::ZuTextBlockFormat() : d(new Data) {}
ZuTextBlockFormat::ZuTextBlockFormat(const ZuTextBlockFormat&) = default;
ZuTextBlockFormat& ZuTextBlockFormat::operator=(const ZuTextBlockFormat&) = default;
ZuTextBlockFormat::~ZuTextBlockFormat() = default;

// Formats that share one Data are equal without looking at the values; otherwise the spacing is
// compared with a tolerance, so rounding differences don't count.
bool ZuTextBlockFormat::operator==(const ZuTextBlockFormat& p_other) const {
  return d == p_other.d || (d->alignment == p_other.d->alignment &&
                            ZuGuiUtils::fuzzyEqual(d->lineSpacing, p_other.d->lineSpacing, 3));
}

int ZuTextBlockFormat::alignment() const {
  return d->alignment;
}
void ZuTextBlockFormat::setAlignment(int p_alignment) {
  d->alignment = p_alignment;
}
double ZuTextBlockFormat::lineSpacing() const {
  return d->lineSpacing;
}
void ZuTextBlockFormat::setLineSpacing(double p_lineSpacing) {
  d->lineSpacing = p_lineSpacing;
}

// Gives 12 bytes: 4 for the alignment, then 8 for the line spacing. fromByteArray() relies on this
// order.
QByteArray ZuTextBlockFormat::toByteArray() const {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(kStreamVersion);
  stream << qint32(d->alignment) << d->lineSpacing;
  return bytes;
}

// Reads into locals first, so short input or a spacing that is infinite or NaN returns false and
// leaves the format as it was.
bool ZuTextBlockFormat::fromByteArray(const QByteArray& p_bytes) {
  QDataStream stream(p_bytes);
  stream.setVersion(kStreamVersion);
  qint32 alignment = 0;
  double lineSpacing = 1.0;
  stream >> alignment >> lineSpacing;
  if (stream.status() != QDataStream::Ok || !std::isfinite(lineSpacing))
    return false;
  d->alignment = alignment;
  d->lineSpacing = lineSpacing;
  return true;
}

// ---- Units ----

ZuTextBlockUnit::ZuTextBlockUnit(int p_first, int p_last, const QString* p_text)
    : m_first(p_first), m_last(p_last), m_text(p_text) {}

QString ZuTextBlockUnit::text() const {
  return m_text ? m_text->mid(m_first, length()) : QString();
}

// Counts code points rather than code units, so a unit made of a base character and a combining
// mark is no space. A tab does count as one.
bool ZuTextBlockUnit::isSpace() const {
  const QVector<uint> ucs4 = text().toUcs4();
  return ucs4.size() == 1 && QChar::isSpace(ucs4.first());
}

bool ZuTextBlockUnit::isTab() const {
  return length() == 1 && m_text && m_text->at(m_first) == QLatin1Char('\t');
}

void ZuTextBlockUnit::setCharFormat(const ZuTextCharFormat& p_format) {
  m_format = p_format;
  shape();
}

// Needed after a format change, as the glyphs belong to a face. Without a face the unit keeps no
// glyphs, and the layout then finds no extent for it.
void ZuTextBlockUnit::shape() {
  m_glyphs.clear();
  ZuFTFace* face = m_format.fontFace();
  if (!face)
    return;
  // Passing the unit as owner lets layout() get from a placed glyph back to its unit through
  // index.owner.
  face->mapString(text(), m_glyphs, this);
  // Only the last glyph carries the letter spacing: a grapheme drawn with a base and two marks is
  // spaced once, after the whole, not between its parts.
  if (!m_glyphs.isEmpty())
    m_glyphs.last().spacing = m_format.characterSpacing();
}

// Moves the range only. The characters stay the same, so the glyphs remain valid and no shaping is
// needed.
void ZuTextBlockUnit::shift(int p_delta) {
  m_first += p_delta;
  m_last += p_delta;
}

// ---- Glyph iteration ----

ZuTextBlock::GlyphIndexIterator::GlyphIndexIterator(const QList<Unit*>& p_units,
                                                    int p_first,
                                                    int p_last)
    : m_units(p_units), m_unit(p_first), m_last(qMin(p_last, p_units.size() - 1)) {
  if (p_first >= 0 && p_first < p_units.size() && p_last >= p_first) {
    for (int i = p_first; i <= m_last; ++i)
      m_count += p_units.at(i)->glyphs().size();
  } else {
    // An unusable range puts the position past the end, so the first next() already returns null.
    m_unit = m_last + 1;
  }
  advance();
}

// Looks one record ahead and passes over units without glyphs: with glyph counts 2, 0, 1 it yields
// three records and then null.
void ZuTextBlock::GlyphIndexIterator::advance() {
  m_record = nullptr;
  ++m_glyph;
  while (!m_record && m_unit >= 0 && m_unit <= m_last) {
    const QVector<ZuFTGlyphIndex>& glyphs = m_units.at(m_unit)->glyphs();
    if (m_glyph < glyphs.size()) {
      m_record = &glyphs.at(m_glyph);
    } else {
      ++m_unit;
      m_glyph = 0;
    }
  }
}

const ZuFTGlyphIndex* ZuTextBlock::GlyphIndexIterator::next() {
  const ZuFTGlyphIndex* record = m_record;
  advance();
  return record;
}

// ---- Blocks ----

QStringList ZuTextBlock::graphemes(const QString& p_text) {
  QStringList result;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, p_text);
  auto isRegionalIndicator = [](const QString& p_grapheme) {
    const QVector<uint> ucs4 = p_grapheme.toUcs4();
    return ucs4.size() == 1 && ucs4.first() >= 0x1F1E6 && ucs4.first() <= 0x1F1FF;
  };
  int previous = 0;
  bool openFlag = false;
  for (int p = finder.toNextBoundary(); p >= 0; p = finder.toNextBoundary()) {
    if (p <= previous)
      continue;
    const QString grapheme = p_text.mid(previous, p - previous);
    previous = p;
    if (isRegionalIndicator(grapheme)) {
      // Two regional indicators in a row form one flag, so the second joins the piece before it.
      // Four in a row give two flags, three give one flag and a lone indicator; any other grapheme
      // in between ends the pairing.
      if (openFlag) {
        result.last() += grapheme;
        openFlag = false;
        continue;
      }
      openFlag = true;
    } else {
      openFlag = false;
    }
    result.append(grapheme);
  }
  return result;
}

ZuTextBlock::ZuTextBlock() = default;

ZuTextBlock::~ZuTextBlock() {
  clear();
}

void ZuTextBlock::clearLines() {
  qDeleteAll(m_lines);
  m_lines.clear();
  // Without this, layout() could take its shortcut with an unchanged revision and report a height
  // for lines that are gone.
  m_layoutKey.valid = false;
}

void ZuTextBlock::clear() {
  ++m_revision;
  clearLines();
  qDeleteAll(m_units);
  m_units.clear();
  m_text.clear();
  m_unitOfCodeUnit.clear();
}

// Rewrites the table entries for the units from the given index on. Their ranges must already be
// shifted, and the table must already have its new length.
void ZuTextBlock::remap(int p_fromUnit) {
  for (int i = qMax(0, p_fromUnit); i < m_units.size(); ++i) {
    const Unit* unit = m_units.at(i);
    for (int c = unit->first(); c <= unit->last(); ++c)
      m_unitOfCodeUnit[c] = i;
  }
}

// The index may equal the number of units, which appends. The string becomes a single unit
// whatever its length, and has no glyphs until a character format is set on it.
void ZuTextBlock::insertText(int p_index, const QString& p_grapheme) {
  if (p_index < 0 || p_index > m_units.size() || p_grapheme.isEmpty())
    return;
  const int offset = p_index == 0 ? 0 : m_units.at(p_index - 1)->last() + 1;
  const int n = p_grapheme.size();
  m_text.insert(offset, p_grapheme);
  // Inserting a two-code-unit emoji at index 1 of "ab" turns the table 0,1 into 0,1,1,1; remap()
  // then corrects the entry of "b", giving 0,1,1,2.
  m_unitOfCodeUnit.insert(offset, n, p_index);
  // The later units move before the new one is put in, as its range is already final.
  for (int i = p_index; i < m_units.size(); ++i)
    m_units.at(i)->shift(n);
  m_units.insert(p_index, new Unit(offset, offset + n - 1, &m_text));
  remap(p_index + 1);
  ++m_revision;
}

void ZuTextBlock::removeUnits(int p_first, int p_last) {
  if (m_units.isEmpty() || p_first > p_last || p_first >= m_units.size() || p_last < 0)
    return;
  const int first = qMax(0, p_first);
  const int last = qMin(p_last, m_units.size() - 1);
  // Start and length are read while the units still exist. With units at 0, 1-2 and 3, removing
  // the middle one gives start 1 and length 2, and the last unit moves to 1.
  const int from = m_units.at(first)->first();
  const int removed = m_units.at(last)->last() - from + 1;
  for (int i = last; i >= first; --i)
    delete m_units.takeAt(i);
  m_text.remove(from, removed);
  m_unitOfCodeUnit.remove(from, removed);
  for (int i = first; i < m_units.size(); ++i)
    m_units.at(i)->shift(-removed);
  remap(first);
  ++m_revision;
}

QString ZuTextBlock::text(int p_first, int p_last) const {
  if (m_units.isEmpty())
    return QString();
  const int first = qMax(p_first, 0);
  const int last = qMin(p_last, m_units.size() - 1);
  if (first > last || first >= m_units.size() || last < 0)
    return QString();
  const int from = m_units.at(first)->first();
  return m_text.mid(from, m_units.at(last)->last() - from + 1);
}

// The -1 for a position outside the text can go straight into m_units.value(), which then gives
// null.
int ZuTextBlock::unitOfCodeUnit(int p_codeUnit) const {
  return p_codeUnit >= 0 && p_codeUnit < m_unitOfCodeUnit.size() ? m_unitOfCodeUnit.at(p_codeUnit)
                                                                 : -1;
}

void ZuTextBlock::setUnitCharFormat(const ZuTextCharFormat& p_format, int p_index) {
  if (Unit* u = unit(p_index)) {
    u->setCharFormat(p_format);
    ++m_revision;
  }
}

void ZuTextBlock::setUnitCharFormat(const ZuTextCharFormat& p_format, int p_first, int p_last) {
  const int first = qMax(p_first, 0);
  const int last = qMin(p_last, m_units.size() - 1);
  for (int i = first; i <= last; ++i)
    m_units.at(i)->setCharFormat(p_format);
  if (first <= last)
    ++m_revision;
}

// Splits the range into stretches of one format, with a tab in a fragment of its own: "ab\tcd" in
// one format gives 0-1, 2-2 and 3-4. The fragments point at the block's unit list, so their
// indexes go stale with the next insertion or removal.
QList<ZuTextFragment> ZuTextBlock::fragments(int p_first, int p_last) const {
  QList<ZuTextFragment> result;
  const int first = qMax(p_first, 0);
  const int last = qMin(p_last, m_units.size() - 1);
  if (m_units.isEmpty() || first > last)
    return result;
  int start = first;
  for (int i = first; i <= last; ++i) {
    // The test for the last unit must come first, as it keeps i + 1 inside the list.
    const bool endHere = i == last || m_units.at(i)->isTab() || m_units.at(i + 1)->isTab() ||
                         !(m_units.at(i)->charFormat() == m_units.at(i + 1)->charFormat());
    if (!endHere)
      continue;
    ZuTextFragment fragment;
    fragment.units = &m_units;
    fragment.first = start;
    fragment.last = i;
    fragment.format = m_units.at(i)->charFormat();
    result.append(fragment);
    start = i + 1;
  }
  return result;
}

// Marks the unit that would begin the new line: in "ab cd" that is "c", not the space. The flags
// don't change m_revision, so marking alone doesn't make layout() break the lines anew.
void ZuTextBlock::markLineBreakOpportunities() {
  for (Unit* unit : qAsConst(m_units))
    unit->setFlags(unit->flags() & ~Unit::LineBreakBefore);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Line, m_text);
  for (int p = finder.toNextBoundary(); p >= 0; p = finder.toNextBoundary()) {
    // A boundary at the end of the text has no unit after it to mark.
    if (p >= m_text.size())
      break;
    // BreakOpportunity is made of several bits, hence the comparison with the whole mask.
    if ((finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity) ==
        QTextBoundaryFinder::BreakOpportunity) {
      Unit* unit = m_units.value(unitOfCodeUnit(p));
      if (unit)
        unit->setFlags(unit->flags() | Unit::LineBreakBefore);
    }
  }
}

void ZuTextBlock::markWords() {
  for (Unit* unit : qAsConst(m_units))
    unit->setFlags(unit->flags() & ~Unit::InWord);
  if (m_text.isEmpty())
    return;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word, m_text);
  int previous = 0;
  QTextBoundaryFinder::BoundaryReasons previousReasons = finder.boundaryReasons();
  for (int p = finder.toNextBoundary(); p >= 0; p = finder.toNextBoundary()) {
    const QTextBoundaryFinder::BoundaryReasons reasons = finder.boundaryReasons();
    // A stretch is a word when it opens with a start and closes with an end, or with the start of
    // a word directly after it. In "ab, c" the units of "ab" and "c" are marked, the comma and the
    // space are not.
    if ((previousReasons & QTextBoundaryFinder::StartOfItem) &&
        (reasons & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)) &&
        p > previous) {
      for (int c = previous; c < p; ++c) {
        if (Unit* unit = m_units.value(unitOfCodeUnit(c)))
          unit->setFlags(unit->flags() | Unit::InWord);
      }
    }
    previous = p;
    previousReasons = reasons;
  }
}

// The caller owns the iterator and must delete it.
ZuTextBlock::GlyphIndexIterator* ZuTextBlock::glyphIndexIterator(int p_first, int p_last) const {
  return new GlyphIndexIterator(m_units, p_first, p_last);
}

void ZuTextBlock::shiftLines(double p_dy, const QRectF& p_documentRect) {
  for (ZuTextLine* line : qAsConst(m_lines))
    line->shiftY(p_dy, p_documentRect);
  for (Unit* unit : qAsConst(m_units)) {
    // A null rectangle means the unit has no placed glyph; it must stay null rather than become an
    // empty one at some offset.
    if (!unit->rect().isNull())
      unit->setRect(unit->rect().translated(0, p_dy));
  }
}

// Takes the top of the paragraph in p_y and leaves it at the bottom, ready for the next one.
// Alignment, line spacing and the block's character format are not part of the key, so a change to
// them only takes effect here through m_revision.
void ZuTextBlock::layout(double& p_y,
                         int p_sizeMode,
                         const QSizeF& p_available,
                         double p_tabStopDistance) {
  if (m_layoutKey.valid && m_layoutKey.revision == m_revision &&
      m_layoutKey.sizeMode == p_sizeMode && m_layoutKey.available == p_available &&
      m_layoutKey.tabStopDistance == p_tabStopDistance) {
    // A paragraph that only moved keeps its lines: laid out at 100 with height 40 and now asked
    // for at 130, it shifts by 30 and leaves p_y at 170.
    if (m_layoutKey.y != p_y) {
      shiftLines(p_y - m_layoutKey.y, QRectF(QPointF(0, 0), p_available));
      m_layoutKey.y = p_y;
    }
    p_y += m_layoutKey.height;
    return;
  }
  const double startY = p_y;
  // Stores the key on either of the returns below. The y member is a reference, so the destructor
  // sees p_y after the lines have advanced it and can derive the height; it also sets valid again
  // after clearLines() has reset it.
  struct KeyOnReturn {
    ZuTextBlock* block;
    double startY;
    double& y;
    int sizeMode;
    QSizeF available;
    double tab;
    ~KeyOnReturn() {
      block->m_layoutKey.revision = block->m_revision;
      block->m_layoutKey.sizeMode = sizeMode;
      block->m_layoutKey.available = available;
      block->m_layoutKey.tabStopDistance = tab;
      block->m_layoutKey.y = startY;
      block->m_layoutKey.height = y - startY;
      block->m_layoutKey.valid = true;
    }
  } keyOnReturn{this, startY, p_y, p_sizeMode, p_available, p_tabStopDistance};
  clearLines();
  const int alignment = m_blockFormat.alignment();
  const double lineSpacing = m_blockFormat.lineSpacing();
  auto placeUnitRects = [this]() {
    for (Unit* unit : qAsConst(m_units))
      unit->setRect(QRectF());
    for (const ZuTextLine* line : qAsConst(m_lines)) {
      for (const ZuTextLine::Run* run : line->runs()) {
        if (!run->glyphRun)
          continue;
        for (const ZuFTLaidOutGlyph& glyph : run->glyphRun->glyphs()) {
          auto* unit = static_cast<Unit*>(glyph.index.owner);
          if (unit && glyph.placedBox.isValid())
            unit->setRect(unit->rect().isNull() ? glyph.placedBox
                                                : unit->rect().united(glyph.placedBox));
        }
      }
    }
  };
  // An empty paragraph still gets a line, with the range 0 to -1. Size mode 1 never wraps.
  if (m_units.isEmpty() || p_sizeMode == 1) {
    auto* line = new ZuTextLine(&m_units, 0, m_units.size() - 1);
    m_lines.append(line);
    line->layout(p_y, alignment, lineSpacing, p_available, p_tabStopDistance, m_charFormat, false,
                 this);
    placeUnitRects();
    return;
  }

  // Every unit's extent on one long line, for the breaking; one run per fragment (none for a
  // fragment without face), handed to the line when the paragraph stays one line.
  QList<ZuFTGlyphRun*> prepass;
  for (const ZuTextFragment& fragment : fragments(0, m_units.size() - 1)) {
    if (!fragment.format.fontFace()) {
      prepass.append(nullptr);
      continue;
    }
    double size = fragment.format.size();
    // The measuring run halves superscript and subscript, so that the breaks are chosen with the
    // reduced extents.
    if (fragment.format.flags() &
        (ZuTextCharFormat::SuperscriptStyle | ZuTextCharFormat::SubscriptStyle))
      size /= 2;
    std::unique_ptr<ZuFTGlyphIndexIterator> it(glyphIndexIterator(fragment.first, fragment.last));
    prepass.append(new ZuFTGlyphRun(it.get(), fragment.format.fontFace(), size));
  }
  QList<ZuFTGlyphRun*> runs;
  for (ZuFTGlyphRun* run : qAsConst(prepass)) {
    if (run)
      runs.append(run);
  }
  // Finds the leftmost glyph edge, with sum as the pen position, so the long line can start at
  // exactly 0. For runs with left bounds -2 and 1 and a first advance of 50, left is -2 and the
  // runs are placed at 0 and 53.
  double left = 0;
  bool haveLeft = false;
  double sum = 0;
  for (const ZuFTGlyphRun* run : qAsConst(runs)) {
    if (!run->bounds().isNull()) {
      left = haveLeft ? qMin(left, run->bounds().left() + sum) : run->bounds().left() + sum;
      haveLeft = true;
    }
    sum += run->advance().x();
  }
  sum = 0;
  for (ZuFTGlyphRun* run : qAsConst(runs)) {
    run->place(QPointF(run->bounds().left() + sum - left, 0));
    sum += run->advance().x();
  }
  for (Unit* unit : qAsConst(m_units)) {
    unit->setRect(QRectF());
    // Breaks of the previous layout must go, or the paragraph would still be split at them after a
    // change of width.
    unit->setFlags(unit->flags() & ~Unit::StartsLine);
  }
  for (const ZuFTGlyphRun* run : qAsConst(runs)) {
    for (const ZuFTLaidOutGlyph& glyph : run->glyphs()) {
      auto* unit = static_cast<Unit*>(glyph.index.owner);
      if (unit && glyph.placedBox.isValid())
        unit->setRect(unit->rect().isNull() ? glyph.placedBox
                                            : unit->rect().united(glyph.placedBox));
    }
  }

  // The unit rectangles stay as measured; widening adds what tabs have pushed the text to the
  // right, and lineStart is the current line's left edge in those widened coordinates. The
  // candidate is the latest place the line may break.
  const double width = p_available.width();
  double widening = 0;
  double lineStart = 0;
  int candidate = -1;
  for (int i = 0; i < m_units.size(); ++i) {
    Unit* unit = m_units.at(i);
    if ((unit->flags() & Unit::LineBreakBefore) && !(unit->flags() & Unit::StartsLine))
      candidate = i;
    if (unit->isTab() && p_tabStopDistance > 0) {
      const double right = unit->rect().right() + widening;
      // The added 1 makes a tab reach beyond a stop it already touches. With stops every 72, a
      // right edge at 100 gives k = 2 and 44 of widening; an edge at exactly 72 also goes on to
      // 144.
      const int k = int(std::ceil((right + 1) / p_tabStopDistance));
      widening += k * p_tabStopDistance - right;
    }
    // Spaces may hang over the right edge, so they never start a line by overflowing. With units
    // 20 wide and a width of 100, the second "b" of "aaa bbb" ends at 120, so the line breaks
    // before the first "b" at 80.
    if (unit->rect().right() + widening - lineStart > width && !unit->isSpace()) {
      if (candidate >= 0) {
        Unit* c = m_units.at(candidate);
        c->setFlags(c->flags() | Unit::StartsLine);
        lineStart = c->rect().left() + widening;
        // Goes on with the unit after the break, since those up to here must be measured again
        // from the new line start. Resetting the candidate keeps the same break from being chosen
        // twice.
        i = candidate;
        candidate = -1;
        continue;
      }
      if (unit->flags() & Unit::StartsLine)
        continue;
      // A word wider than the line has no candidate left, so it is broken in front of the unit
      // that no longer fits.
      unit->setFlags(unit->flags() | Unit::StartsLine);
      lineStart = unit->rect().left() + widening;
    }
  }
  int start = 0;
  // Starts at 1, as a mark on the first unit must not produce an empty line before it; the extra
  // step at the end closes the last line.
  for (int i = 1; i <= m_units.size(); ++i) {
    if (i == m_units.size() || (m_units.at(i)->flags() & Unit::StartsLine)) {
      m_lines.append(new ZuTextLine(&m_units, start, i - 1));
      start = i;
    }
  }
  // The measured runs fit only a paragraph that stayed one line, so otherwise null is passed. A
  // run the line keeps must leave the list or be set to null there, because the remaining ones are
  // deleted next.
  for (int l = 0; l < m_lines.size(); ++l)
    m_lines.at(l)->layout(p_y, alignment, lineSpacing, p_available, p_tabStopDistance, m_charFormat,
                          l + 1 < m_lines.size(), this, m_lines.size() == 1 ? &prepass : nullptr);
  qDeleteAll(prepass);  // what the line did not take
  // Replaces the extents on the long line by the places in the final lines.
  placeUnitRects();
}

// Draws the lines as the last layout() left them; nothing is laid out here, so a block without
// lines paints nothing.
void ZuTextBlock::paint(QPainter* p_painter, const QTransform& p_transform, bool p_clip) const {
  for (const ZuTextLine* line : m_lines)
    line->paint(p_painter, p_transform, p_clip);
}
