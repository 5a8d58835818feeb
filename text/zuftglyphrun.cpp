/*
 * Sets glyphs one after another on a baseline at y = 0, with y growing downwards, and measures the
 * result. The constructor runs layout(), which moves a pen along x, stores each glyph's box
 * relative to its pen and ends in computeBounds(). place() then turns the boxes into placedBox and
 * must run before hideOutside(), which tests those. Cached glyphs are held until releaseGlyphs()
 * gives them back, and its callers hold ZuEngineLock for that.
 */
#include "text/zuftglyphrun.h"

#include <cmath>

#include "model/zupdflibrary.h"

namespace {}  // namespace

ZuFTGlyphIndexIterator::~ZuFTGlyphIndexIterator() = default;

// Keeps pointers into the vector's data, so the vector must stay alive and unchanged while it is
// iterated.
ZuFTVectorGlyphIndexIterator::ZuFTVectorGlyphIndexIterator(const QVector<ZuFTGlyphIndex>& p_glyphs)
    : m_current(p_glyphs.constData()),
      m_end(p_glyphs.constData() + p_glyphs.size()),
      m_count(p_glyphs.size()) {}

ZuFTGlyphRun::ZuFTGlyphRun(ZuFTGlyphIndexIterator* p_glyphs,
                           ZuFTFace* p_face,
                           double p_size,
                           bool p_vertical,
                           bool p_rightToLeft)
    : m_face(p_face), m_size(p_size), m_vertical(p_vertical), m_rightToLeft(p_rightToLeft) {
  layout(p_glyphs);
}

ZuFTGlyphRun::~ZuFTGlyphRun() {
  const ZuEngineLock locker;
  releaseGlyphs();
}

void ZuFTGlyphRun::releaseGlyphs() {
  for (ZuFTLaidOutGlyph& glyph : m_glyphs)
    glyph.cachedGlyph.release();
  m_glyphs.clear();
}

void ZuFTGlyphRun::layout(ZuFTGlyphIndexIterator* p_glyphs) {
  const ZuEngineLock locker;
  releaseGlyphs();
  m_bounds = QRectF();
  m_boundsWithoutTrailingBlanks = QRectF();
  m_ascender = m_descender = m_inkAscent = m_inkDescent = m_lineGap = 0;
  FT_Face ftFace = m_face ? m_face->ftFace() : nullptr;
  if (!ftFace || !p_glyphs)
    return;
  const ZuFTFaceMetrics metrics(m_face, m_size);
  const bool useKerning = FT_HAS_KERNING(ftFace);
  const int size26_6 = int(std::round(m_size * 64));
  QRectF substituteBox;
  QPointF substituteAdvance;
  const bool hasSubstitute = metrics.placeholderGlyph(false, &substituteBox, &substituteAdvance);

  m_glyphs.reserve(p_glyphs->count());
  double x = 0;
  int previousGlyph = 0;
  int i = 0;
  while (p_glyphs->hasNext()) {
    const ZuFTGlyphIndex* record = p_glyphs->next();
    if (!record)
      break;
    ZuFTLaidOutGlyph glyph;
    glyph.index = *record;
    glyph.pen = QPointF(x, 0);
    if (record->kind == ZuFTGlyphKind::Tab) {
      glyph.visible = false;
      // A tab doesn't move x. Its box has height but no width and so isn't null, which lets
      // united() take its position into the bounds.
      glyph.box = QRectF(0, -1, 0, 1);
    } else {
      const int flags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
      // Strict loading first: a glyph that fails with FT_LOAD_PEDANTIC is tried once more without
      // it before it counts as missing.
      glyph.cachedGlyph =
          m_face->glyph(record->glyphIndex, flags | FT_LOAD_PEDANTIC, size26_6, 0, 72, 72);
      if (!glyph.cachedGlyph.isValid())
        glyph.cachedGlyph = m_face->glyph(record->glyphIndex, flags, size26_6, 0, 72, 72);
      if (!glyph.cachedGlyph.isValid()) {
        glyph.hasGlyph = false;
        // A missing glyph takes the room of the placeholder, or none at all when there is no
        // placeholder either.
        if (hasSubstitute) {
          glyph.visible = true;
          glyph.box = substituteBox;
          glyph.advance = QPointF(substituteAdvance.x(), 0);
          glyph.spacing = QPointF(std::max(m_size * record->spacing, -glyph.advance.x()), 0);
          x += glyph.advance.x() + glyph.spacing.x();
        } else {
          glyph.visible = false;
        }
      } else {
        glyph.visible = true;
        // Kerning comes in font units and is scaled here: -100 at a scale of 0.012 moves x by
        // -1.2. The pen is set again afterwards, since the glyph itself shifts.
        if (useKerning && i > 0 && record->glyphIndex > 0 && previousGlyph > 0) {
          FT_Vector kerning;
          if (FT_Get_Kerning(ftFace, FT_UInt(previousGlyph), FT_UInt(record->glyphIndex),
                             FT_KERNING_UNSCALED, &kerning) == 0 &&
              kerning.x != 0) {
            glyph.kerning = kerning.x * metrics.scale();
            x += glyph.kerning;
          }
        }
        glyph.pen = QPointF(x, 0);
        glyph.advance = QPointF(metrics.advance(record->glyphIndex, true).x(), 0);
        // Negative spacing can cancel the advance but not exceed it: at size 10, a spacing of -0.8
        // and an advance of 5 give max(-8, -5) = -5, and x ends where the glyph began.
        glyph.spacing = QPointF(std::max(m_size * record->spacing, -glyph.advance.x()), 0);
        x += glyph.advance.x() + glyph.spacing.x();
        if (record->kind == ZuFTGlyphKind::Space) {
          glyph.visible = false;
          glyph.box = QRectF(0, -1, std::abs(glyph.advance.x()), 1);
        } else {
          glyph.box = metrics.glyphBox(record->glyphIndex);
        }
      }
    }
    previousGlyph = record->glyphIndex;
    m_glyphs.append(glyph);
    ++i;
  }
  computeBounds(metrics);
}

void ZuFTGlyphRun::computeBounds(const ZuFTFaceMetrics& p_metrics) {
  m_bounds = QRectF();
  m_boundsWithoutTrailingBlanks = QRectF();
  // The walk starts at the end: for "ab " the blank goes into m_bounds alone, and from b on both
  // rectangles grow. Blanks before the last other glyph count in both.
  bool inTrailingBlanks = true;
  auto unite = [](QRectF& p_into, const QRectF& p_box) {
    p_into = p_into.isNull() ? p_box : p_into.united(p_box);
  };
  for (int i = m_glyphs.size() - 1; i >= 0; --i) {
    const ZuFTLaidOutGlyph& glyph = m_glyphs.at(i);
    const QRectF box = glyph.box.translated(glyph.pen);
    unite(m_bounds, box);
    if (inTrailingBlanks && glyph.index.kind != ZuFTGlyphKind::Space &&
        glyph.index.kind != ZuFTGlyphKind::Tab)
      inTrailingBlanks = false;
    if (!inTrailingBlanks)
      unite(m_boundsWithoutTrailingBlanks, box);
  }
  m_ascender = p_metrics.ascender();
  m_descender = p_metrics.descender();
  // Boxes count downwards but ascender and descender upwards, hence the signs: a top of -9 against
  // an ascender of 8 gives 9, a bottom of 3 against a descender of -2 gives -3.
  m_inkAscent = std::max(m_ascender, -m_bounds.top());
  m_inkDescent = std::min(m_descender, -m_bounds.bottom());
  m_lineGap = p_metrics.height() - (m_ascender - m_descender);
}

void ZuFTGlyphRun::relayoutBounds() {
  const ZuEngineLock locker;
  computeBounds(ZuFTFaceMetrics(m_face, m_size));
}

QPointF ZuFTGlyphRun::advance() const {
  if (m_glyphs.isEmpty())
    return QPointF();
  const ZuFTLaidOutGlyph& last = m_glyphs.last();
  return last.pen + last.advance + last.spacing;
}

// Puts the top left corner of m_bounds on p_origin, not the baseline: with a top of -9 and an
// origin at 0 the baseline comes to 9.
void ZuFTGlyphRun::place(const QPointF& p_origin) {
  for (ZuFTLaidOutGlyph& glyph : m_glyphs) {
    glyph.placedBox = glyph.box.translated(p_origin.x() - m_bounds.left() + glyph.pen.x(),
                                           p_origin.y() - m_bounds.top() + glyph.pen.y());
  }
}

void ZuFTGlyphRun::hideOutside(const QRectF& p_clip) {
  for (ZuFTLaidOutGlyph& glyph : m_glyphs) {
    if (glyph.visible && glyph.placedBox.isValid())
      glyph.hidden = !glyph.placedBox.intersects(p_clip);
  }
}

ZuFTDecoration ZuFTGlyphRun::decoration(int p_kind, const ZuFTFaceMetrics* p_metrics) const {
  ZuFTDecoration result;
  if (m_glyphs.isEmpty())
    return result;
  const ZuEngineLock locker;
  // Metrics passed in decide thickness and offset; the length and the fallback of a tenth of the
  // size come from this run.
  const ZuFTFaceMetrics own(p_metrics ? nullptr : m_face, m_size);
  const ZuFTFaceMetrics& metrics = p_metrics ? *p_metrics : own;
  const ZuFTLaidOutGlyph& first = m_glyphs.first();
  const ZuFTLaidOutGlyph& last = m_glyphs.last();
  result.valid = true;
  result.kind = p_kind;
  result.length = last.pen.x() + last.advance.x() + last.spacing.x() - first.pen.x();
  result.thickness = metrics.underlineThickness();
  if (result.thickness == 0)
    result.thickness = m_size * 0.1;
  if (p_kind == 0) {
    // Metrics count upwards and the offset downwards, so -1.5 becomes 1.5. Without a position the
    // descender serves: -3 with a thickness of 1 gives 2.5.
    result.offset = -metrics.underlinePosition();
    if (result.offset == 0)
      result.offset = -(metrics.descender() + result.thickness * 0.5);
  } else {
    const double xHeight = metrics.xHeight();
    // The offset is half the x-height, else half the cap height, else the middle of ascender and
    // descender: 9 and -3 give -3, three above the baseline.
    const double capHeight = xHeight > 0 ? 0 : metrics.capHeight();
    if (xHeight > 0)
      result.offset = -0.5 * xHeight;
    else if (capHeight > 0)
      result.offset = -0.5 * capHeight;
    else
      result.offset = -(metrics.descender() + (metrics.ascender() - metrics.descender()) * 0.5);
  }
  return result;
}
