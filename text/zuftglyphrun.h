#pragma once

#include <QPointF>
#include <QRectF>
#include <QVector>

#include "text/zuftlibrary.h"

// Hands out the glyph records a run is laid out from.
class ZuFTGlyphIndexIterator {
 public:
  virtual ~ZuFTGlyphIndexIterator();
  virtual bool hasNext() const = 0;
  // The current record; the iterator moves on.
  virtual const ZuFTGlyphIndex* next() = 0;
  virtual int count() const = 0;
};

// Walks a vector the caller keeps alive.
class ZuFTVectorGlyphIndexIterator : public ZuFTGlyphIndexIterator {
 public:
  explicit ZuFTVectorGlyphIndexIterator(const QVector<ZuFTGlyphIndex>& p_glyphs);
  bool hasNext() const override { return m_current != m_end; }
  const ZuFTGlyphIndex* next() override { return m_current == m_end ? nullptr : m_current++; }
  int count() const override { return m_count; }

 private:
  const ZuFTGlyphIndex* m_current;
  const ZuFTGlyphIndex* m_end;
  int m_count;
};

struct ZuFTLaidOutGlyph {
  bool hasGlyph = true;
  bool visible = false;
  ZuFTGlyphIndex index;
  ZuFTCachedGlyph cachedGlyph;
  QRectF box;  // relative to the pen
  QPointF pen;
  double kerning = 0;
  QPointF spacing;
  QPointF advance;
  QRectF placedBox;
  bool hidden = false;
};

struct ZuFTDecoration {
  bool valid = false;
  int kind = 0;       // 0 underline, 1 strike-out
  double offset = 0;  // the stroke's centre line below the baseline
  double thickness = 0;
  double length = 0;
};

// Glyphs of one face at one size laid out from left to right with advances, kerning and
// character spacing, in points with y downwards and the pen starting at (0, 0) on the baseline.
class ZuFTGlyphRun {
 public:
  ZuFTGlyphRun(ZuFTGlyphIndexIterator* p_glyphs,
               ZuFTFace* p_face,
               double p_size,
               bool p_vertical = false,
               bool p_rightToLeft = false);
  ~ZuFTGlyphRun();
  ZuFTGlyphRun(const ZuFTGlyphRun&) = delete;
  ZuFTGlyphRun& operator=(const ZuFTGlyphRun&) = delete;

  void layout(ZuFTGlyphIndexIterator* p_glyphs);
  void computeBounds(const ZuFTFaceMetrics& p_metrics);
  void relayoutBounds();
  QPointF advance() const;
  void place(const QPointF& p_origin);
  void hideOutside(const QRectF& p_clip);
  // Underline (0) or strike-out (1); metrics of the run's face and size when none are given.
  ZuFTDecoration decoration(int p_kind, const ZuFTFaceMetrics* p_metrics = nullptr) const;

  ZuFTFace* face() const { return m_face; }
  double size() const { return m_size; }
  bool isVertical() const { return m_vertical; }
  bool isRightToLeft() const { return m_rightToLeft; }
  bool isEmpty() const { return m_glyphs.isEmpty(); }
  const QVector<ZuFTLaidOutGlyph>& glyphs() const { return m_glyphs; }
  // For the line layout's tab stops and justification, which widen glyphs after the layout
  // (relayoutBounds follows).
  QVector<ZuFTLaidOutGlyph>& mutableGlyphs() { return m_glyphs; }
  QRectF bounds() const { return m_bounds; }
  QRectF boundsWithoutTrailingBlanks() const { return m_boundsWithoutTrailingBlanks; }
  double ascender() const { return m_ascender; }
  double descender() const { return m_descender; }
  double inkAscent() const { return m_inkAscent; }
  double inkDescent() const { return m_inkDescent; }
  double lineGap() const { return m_lineGap; }

 private:
  void releaseGlyphs();

  ZuFTFace* m_face;
  double m_size;
  bool m_vertical;
  bool m_rightToLeft;
  QVector<ZuFTLaidOutGlyph> m_glyphs;
  QRectF m_bounds;
  QRectF m_boundsWithoutTrailingBlanks;
  double m_ascender = 0;
  double m_descender = 0;
  double m_inkAscent = 0;
  double m_inkDescent = 0;
  double m_lineGap = 0;
};
