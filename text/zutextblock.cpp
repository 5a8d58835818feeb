#include "text/zutextblock.h"

#include <QDataStream>
#include <QSharedData>
#include <QTextBoundaryFinder>

#include <cmath>

#include "app/zuguiutils.h"

namespace {
constexpr int kStreamVersion = 19;  // QDataStream::Qt_5_13
}

// ---- Paragraph formats ----

struct ZuTextBlockFormat::Data : public QSharedData {
  int alignment = 0;
  double lineSpacing = 1.0;
};

ZuTextBlockFormat::ZuTextBlockFormat() : d(new Data) {}
ZuTextBlockFormat::ZuTextBlockFormat(const ZuTextBlockFormat&) = default;
ZuTextBlockFormat& ZuTextBlockFormat::operator=(const ZuTextBlockFormat&) = default;
ZuTextBlockFormat::~ZuTextBlockFormat() = default;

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

QByteArray ZuTextBlockFormat::toByteArray() const {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(kStreamVersion);
  stream << qint32(d->alignment) << d->lineSpacing;
  return bytes;
}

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

void ZuTextBlockUnit::shape() {
  m_glyphs.clear();
  ZuFTFace* face = m_format.fontFace();
  if (!face)
    return;
  face->mapString(text(), m_glyphs, this);
  if (!m_glyphs.isEmpty())
    m_glyphs.last().spacing = m_format.characterSpacing();
}

void ZuTextBlockUnit::shift(int p_delta) {
  m_first += p_delta;
  m_last += p_delta;
}

// ---- Glyph iteration ----

ZuTextBlock::GlyphIndexIterator::GlyphIndexIterator(const QList<Unit*>& p_units, int p_first, int p_last)
    : m_units(p_units), m_unit(p_first), m_last(qMin(p_last, p_units.size() - 1)) {
  if (p_first >= 0 && p_first < p_units.size() && p_last >= p_first) {
    for (int i = p_first; i <= m_last; ++i)
      m_count += p_units.at(i)->glyphs().size();
  } else {
    m_unit = m_last + 1;
  }
  advance();
}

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

ZuTextBlock::ZuTextBlock() = default;

ZuTextBlock::~ZuTextBlock() {
  clear();
}

void ZuTextBlock::clear() {
  qDeleteAll(m_units);
  m_units.clear();
  m_text.clear();
  m_unitOfCodeUnit.clear();
}

void ZuTextBlock::remap(int p_fromUnit) {
  for (int i = qMax(0, p_fromUnit); i < m_units.size(); ++i) {
    const Unit* unit = m_units.at(i);
    for (int c = unit->first(); c <= unit->last(); ++c)
      m_unitOfCodeUnit[c] = i;
  }
}

void ZuTextBlock::insertText(int p_index, const QString& p_grapheme) {
  if (p_index < 0 || p_index > m_units.size() || p_grapheme.isEmpty())
    return;
  const int offset = p_index == 0 ? 0 : m_units.at(p_index - 1)->last() + 1;
  const int n = p_grapheme.size();
  m_text.insert(offset, p_grapheme);
  m_unitOfCodeUnit.insert(offset, n, p_index);
  for (int i = p_index; i < m_units.size(); ++i)
    m_units.at(i)->shift(n);
  m_units.insert(p_index, new Unit(offset, offset + n - 1, &m_text));
  remap(p_index + 1);
}

void ZuTextBlock::removeUnits(int p_first, int p_last) {
  if (m_units.isEmpty() || p_first > p_last || p_first >= m_units.size() || p_last < 0)
    return;
  const int first = qMax(0, p_first);
  const int last = qMin(p_last, m_units.size() - 1);
  const int from = m_units.at(first)->first();
  const int removed = m_units.at(last)->last() - from + 1;
  for (int i = last; i >= first; --i)
    delete m_units.takeAt(i);
  m_text.remove(from, removed);
  m_unitOfCodeUnit.remove(from, removed);
  for (int i = first; i < m_units.size(); ++i)
    m_units.at(i)->shift(-removed);
  remap(first);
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

int ZuTextBlock::unitOfCodeUnit(int p_codeUnit) const {
  return p_codeUnit >= 0 && p_codeUnit < m_unitOfCodeUnit.size() ? m_unitOfCodeUnit.at(p_codeUnit) : -1;
}

void ZuTextBlock::setUnitCharFormat(const ZuTextCharFormat& p_format, int p_index) {
  if (Unit* u = unit(p_index))
    u->setCharFormat(p_format);
}

void ZuTextBlock::setUnitCharFormat(const ZuTextCharFormat& p_format, int p_first, int p_last) {
  const int first = qMax(p_first, 0);
  const int last = qMin(p_last, m_units.size() - 1);
  for (int i = first; i <= last; ++i)
    m_units.at(i)->setCharFormat(p_format);
}

QList<ZuTextFragment> ZuTextBlock::fragments(int p_first, int p_last) const {
  QList<ZuTextFragment> result;
  const int first = qMax(p_first, 0);
  const int last = qMin(p_last, m_units.size() - 1);
  if (m_units.isEmpty() || first > last)
    return result;
  int start = first;
  for (int i = first; i <= last; ++i) {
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

void ZuTextBlock::markLineBreakOpportunities() {
  for (Unit* unit : qAsConst(m_units))
    unit->setFlags(unit->flags() & ~Unit::LineBreakBefore);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Line, m_text);
  for (int p = finder.toNextBoundary(); p >= 0; p = finder.toNextBoundary()) {
    if (p >= m_text.size())
      break;
    if ((finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity) == QTextBoundaryFinder::BreakOpportunity) {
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
    if ((previousReasons & QTextBoundaryFinder::StartOfItem) &&
        (reasons & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)) && p > previous) {
      for (int c = previous; c < p; ++c) {
        if (Unit* unit = m_units.value(unitOfCodeUnit(c)))
          unit->setFlags(unit->flags() | Unit::InWord);
      }
    }
    previous = p;
    previousReasons = reasons;
  }
}

ZuTextBlock::GlyphIndexIterator* ZuTextBlock::glyphIndexIterator(int p_first, int p_last) const {
  return new GlyphIndexIterator(m_units, p_first, p_last);
}
