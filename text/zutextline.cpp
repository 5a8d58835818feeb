/*
 * Lays out one line of a paragraph and paints it. layout() turns the fragments of the line's unit
 * range into glyph runs, takes the line's height from them, widens tabs, stretches spaces if the
 * line is justified, and finally places the runs in document coordinates. The order matters, as
 * each step uses the widths left by the one before. shiftY() then moves a finished line without
 * repeating that work, and paint() relies on the positions and hidden flags these two leave
 * behind.
 */
#include "text/zutextline.h"

#include <QPainter>

#include <cmath>
#include <memory>

#include "text/zutextblock.h"

namespace {
// Lets a union start from an empty QRectF without pulling in the origin. Only a rectangle with
// neither width nor height is null, so a run of zero width still counts.
QRectF unite(const QRectF& p_a, const QRectF& p_b) {
  return p_a.isNull() ? p_b : p_a.united(p_b);
}
}  // namespace

// The range is inclusive; p_last below p_first stands for a line without units. The unit list is
// borrowed, while the runs made by layout() are owned.
ZuTextLine::ZuTextLine(const QList<ZuTextBlockUnit*>* p_units, int p_first, int p_last)
    : m_units(p_units), m_first(p_first), m_last(p_last) {}

ZuTextLine::~ZuTextLine() {
  clearRuns();
}

// Frees the glyph runs with their runs, so pointers taken from runs() end here, and also at the
// next layout(), which starts with this call.
void ZuTextLine::clearRuns() {
  for (Run* run : qAsConst(m_runs)) {
    delete run->glyphRun;
    delete run;
  }
  m_runs.clear();
}

void ZuTextLine::layout(double& p_y,
                        int p_alignment,
                        double p_lineSpacing,
                        const QSizeF& p_available,
                        double p_tabStopDistance,
                        const ZuTextCharFormat& p_emptyLineFormat,
                        bool p_justifyThisLine,
                        const ZuTextBlock* p_block,
                        QList<ZuFTGlyphRun*>* p_prebuiltRuns) {
  clearRuns();
  m_rect = QRectF();
  m_trimmedRect = QRectF();
  m_ascent = m_descent = m_lineGap = m_inkAscent = m_inkDescent = 0;
  const QRectF documentRect(QPointF(0, 0), p_available);
  const QList<ZuTextFragment> fragments =
      m_last >= m_first ? p_block->fragments(m_first, m_last) : QList<ZuTextFragment>();

  if (fragments.isEmpty()) {
    ZuFTFace* face = p_emptyLineFormat.fontFace();
    // With no face there are no metrics: the rectangles stay null and p_y does not move.
    if (!face)
      return;
    const ZuFTFaceMetrics metrics(face, p_emptyLineFormat.size());
    double x0 = 0;
    if (p_alignment == 2)
      x0 = qMax(p_available.width(), 0.0);
    else if (p_alignment == 1)
      x0 = qMax(p_available.width() / 2, 0.0);
    const double height = metrics.ascender() - metrics.descender();
    m_rect = m_trimmedRect = QRectF(x0, p_y, 0, height);
    m_ascent = m_inkAscent = metrics.ascender();
    m_descent = m_inkDescent = metrics.descender();
    m_lineGap = metrics.lineGap();
    m_baseline = p_y + m_inkAscent;
    // A rectangle without width never intersects anything in Qt, so the top-left corner is tested
    // as well; otherwise each empty line would count as hidden.
    m_hidden = !m_rect.intersects(documentRect) && !documentRect.contains(m_rect.topLeft());
    p_y += (height + m_lineGap) * p_lineSpacing;
    return;
  }

  // Runs the paragraph made of the same fragments already (a paragraph of one line) are taken.
  const bool prebuilt = p_prebuiltRuns && p_prebuiltRuns->size() == fragments.size();
  for (int f = 0; f < fragments.size(); ++f) {
    const ZuTextFragment& fragment = fragments.at(f);
    auto* run = new Run;
    run->first = fragment.first;
    run->last = fragment.last;
    run->format = fragment.format;
    // Ownership moves to this line, and the emptied slot keeps the list from owning the same glyph
    // run. If the counts differ, the list is left untouched and new runs are built.
    if (prebuilt) {
      run->glyphRun = p_prebuiltRuns->at(f);
      (*p_prebuiltRuns)[f] = nullptr;
    } else if (fragment.last >= fragment.first && fragment.format.fontFace()) {
      // Super- and subscript glyphs are set at half size, 12 pt becoming 6, while their shift is
      // still worked out from the full size.
      double size = fragment.format.size();
      if (fragment.format.flags() &
          (ZuTextCharFormat::SuperscriptStyle | ZuTextCharFormat::SubscriptStyle))
        size /= 2;
      std::unique_ptr<ZuFTGlyphIndexIterator> it(
          p_block->glyphIndexIterator(fragment.first, fragment.last));
      run->glyphRun = new ZuFTGlyphRun(it.get(), fragment.format.fontFace(), size);
    }
    m_runs.append(run);
  }

  // Metrics.
  auto shiftOf = [](const Run* p_run) {
    return ZuTextCharFormat::scriptShift(p_run->format.flags(), p_run->format.fontFace(),
                                         p_run->format.size());
  };
  for (const Run* run : qAsConst(m_runs)) {
    if (!run->glyphRun)
      continue;
    const ZuFTGlyphRun& g = *run->glyphRun;
    const double s = shiftOf(run);
    m_ascent = qMax(m_ascent, g.ascender());
    m_descent = qMin(m_descent, g.descender());
    m_lineGap = qMax(m_lineGap, g.lineGap());
    m_inkAscent = qMax(m_inkAscent, g.inkAscent());
    m_inkDescent = qMin(m_inkDescent, g.inkDescent());
    if (s != 0) {
      m_inkAscent = qMax(m_inkAscent, g.inkAscent() - s);
      m_inkDescent = qMin(m_inkDescent, g.inkDescent() - s);
    }
  }

  // Tabs reach the next stop at least 1 pt beyond the pen.
  double x = 0;
  if (m_runs.first()->glyphRun)
    x = -m_runs.first()->glyphRun->bounds().left();
  for (Run* run : qAsConst(m_runs)) {
    if (!run->glyphRun)
      continue;
    ZuFTGlyphRun& g = *run->glyphRun;
    x += g.advance().x();
    if (g.glyphs().size() == 1 && g.glyphs().first().index.kind == ZuFTGlyphKind::Tab &&
        p_tabStopDistance > 0) {
      // With stops 36 pt apart, x = 30 gives 36, but x = 35.5 gives ceil(36.5 / 36) * 36 = 72, so
      // a tab never shrinks to less than 1 pt.
      const double next = std::ceil((x + 1) / p_tabStopDistance) * p_tabStopDistance;
      ZuFTLaidOutGlyph& tab = g.mutableGlyphs().first();
      tab.advance = QPointF(next - x, 0);
      tab.box.setRight(tab.box.left() + (next - x));
      g.relayoutBounds();
      x = next;
    }
  }

  // Rectangles.
  auto rectangles = [&]() {
    m_rect = QRectF();
    m_trimmedRect = QRectF();
    double sum = 0;
    for (int i = 0; i < m_runs.size(); ++i) {
      const Run* run = m_runs.at(i);
      if (!run->glyphRun)
        continue;
      const ZuFTGlyphRun& g = *run->glyphRun;
      QRectF bounds = g.bounds().translated(sum, 0);
      bounds.setTop(-m_inkAscent);
      bounds.setBottom(-m_inkDescent);
      m_rect = unite(m_rect, bounds);
      QRectF trimmed = (i == m_runs.size() - 1 ? g.boundsWithoutTrailingBlanks() : g.bounds())
                           .translated(sum, 0);
      trimmed.setTop(-m_inkAscent);
      trimmed.setBottom(-m_inkDescent);
      m_trimmedRect = unite(m_trimmedRect, trimmed);
      sum += g.advance().x();
    }
  };
  rectangles();

  // Left margin of the line: 80 pt of text in 200 pt starts at 60 when centred and at 120 when
  // right-aligned. Text wider than the space starts at 0.
  double m = 0;
  if (p_alignment == 2)
    m = qMax(p_available.width() - m_rect.width(), 0.0);
  else if (p_alignment == 1)
    m = qMax(p_available.width() / 2 - m_rect.width() / 2, 0.0);
  else if (p_alignment == 3 && p_justifyThisLine && p_available.width() > 0) {
    const double extra = p_available.width() - m_trimmedRect.width();
    if (extra > 0) {
      // Stretchable spaces: from the end, after the trailing blanks, back to the last tab.
      struct Ref {
        int run;
        int glyph;
      };
      QList<Ref> spaces;
      // Blanks after the last visible glyph get no share, as the trimmed width already excludes
      // them. The search ends at a tab because stretching before it would push the text off its
      // tab stop.
      bool trailing = true;
      Ref tabAt{-1, -1};
      for (int r = m_runs.size() - 1; r >= 0 && tabAt.run < 0; --r) {
        if (!m_runs.at(r)->glyphRun)
          continue;
        const QVector<ZuFTLaidOutGlyph>& glyphs = m_runs.at(r)->glyphRun->glyphs();
        for (int k = glyphs.size() - 1; k >= 0; --k) {
          const ZuFTLaidOutGlyph& glyph = glyphs.at(k);
          if (glyph.index.kind == ZuFTGlyphKind::Tab) {
            tabAt = {r, k};
            break;
          }
          if (trailing) {
            if (glyph.visible)
              trailing = false;
            continue;
          }
          if (glyph.index.kind == ZuFTGlyphKind::Space && glyph.hasGlyph && !glyph.visible)
            spaces.prepend({r, k});
        }
      }
      const int n = spaces.size();
      if (n > 0) {
        // An extra of 12 pt over 3 spaces gives 4 each. Pens count from the start of their run, so
        // the shift restarts at 0 per run; later runs move through the larger advances summed in
        // rectangles().
        const double each = extra / n;
        m_trimmedRect.setWidth(p_available.width());
        int handed = 0;
        for (int r = qMax(tabAt.run, 0); r < m_runs.size(); ++r) {
          if (!m_runs.at(r)->glyphRun)
            continue;
          QVector<ZuFTLaidOutGlyph>& glyphs = m_runs.at(r)->glyphRun->mutableGlyphs();
          double widened = 0;
          bool changed = false;
          for (int k = r == tabAt.run ? tabAt.glyph + 1 : 0; k < glyphs.size(); ++k) {
            ZuFTLaidOutGlyph& glyph = glyphs[k];
            glyph.pen.rx() += widened;
            if (widened != 0)
              changed = true;
            if (handed < n && spaces.at(handed).run == r && spaces.at(handed).glyph == k) {
              glyph.advance.rx() += each;
              glyph.box.setWidth(glyph.box.width() + each);
              widened += each;
              ++handed;
              changed = true;
            }
          }
          if (changed)
            m_runs.at(r)->glyphRun->relayoutBounds();
        }
        // The first measurement predates the stretching, so it is repeated; the trimmed width is
        // then pinned to the available width again.
        rectangles();
        m_trimmedRect.setWidth(p_available.width());
      }
    }
  }

  // Placement.
  double sum = 0;
  for (Run* run : qAsConst(m_runs)) {
    if (!run->glyphRun)
      continue;
    ZuFTGlyphRun& g = *run->glyphRun;
    const double s = shiftOf(run);
    // Subtracting the line's left edge puts the ink, not the pen origin, at the margin. Adding the
    // line's ink ascent brings runs of different sizes onto one baseline, from which the script
    // shift s departs.
    run->position = QPointF(g.bounds().left() + sum - m_rect.left() + m,
                            g.bounds().top() + m_inkAscent + p_y + s);
    run->originX = sum - m_rect.left() + m;
    run->baselineY = m_inkAscent + p_y + s;
    run->hidden = !QRectF(run->position, g.bounds().size()).intersects(documentRect);
    g.place(run->position);
    g.hideOutside(documentRect);
    sum += g.advance().x();
  }
  m_rect.moveTopLeft(QPointF(m, p_y));
  m_hidden = !m_rect.intersects(documentRect);
  m_baseline = p_y + m_inkAscent;
  p_y += (m_inkAscent - m_inkDescent + m_lineGap) * p_lineSpacing;
}

void ZuTextLine::shiftY(double p_dy, const QRectF& p_documentRect) {
  m_rect.translate(0, p_dy);
  // Only an empty line has its trimmed rectangle in document coordinates; with runs, layout()
  // leaves it relative to the baseline, so it must not follow the move.
  if (m_runs.isEmpty())
    m_trimmedRect.translate(0, p_dy);
  m_baseline += p_dy;
  m_hidden = !m_rect.intersects(p_documentRect);
  for (Run* run : qAsConst(m_runs)) {
    run->position.ry() += p_dy;
    run->baselineY += p_dy;
    if (!run->glyphRun)
      continue;
    for (ZuFTLaidOutGlyph& glyph : run->glyphRun->mutableGlyphs())
      glyph.placedBox.translate(0, p_dy);
    run->hidden = !QRectF(run->position, run->glyphRun->bounds().size()).intersects(p_documentRect);
    run->glyphRun->hideOutside(p_documentRect);
  }
}

void ZuTextLine::paint(QPainter* p_painter, const QTransform& p_transform, bool p_clip) const {
  // The hidden flags count only when clipping; without p_clip, runs outside the document rectangle
  // are painted too.
  if (p_clip && m_hidden)
    return;
  for (const Run* run : m_runs) {
    if (!run->glyphRun || (p_clip && run->hidden))
      continue;
    ZuFTLibrary::instance()->paintGlyphRun(p_painter, *run->glyphRun, run->position,
                                           run->format.color(), p_transform, p_clip,
                                           run->format.hasStyle(2), run->format.hasStyle(3));
  }
}
