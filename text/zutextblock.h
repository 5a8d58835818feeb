#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSharedDataPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include "text/zuftglyphrun.h"
#include "text/zutextcharformat.h"

// The paragraph format: alignment (0 left, 1 centre, 2 right, 3 justify) and line spacing.
class ZuTextBlockFormat {
 public:
  ZuTextBlockFormat();
  ZuTextBlockFormat(const ZuTextBlockFormat&);
  ZuTextBlockFormat& operator=(const ZuTextBlockFormat&);
  ~ZuTextBlockFormat();

  // The same shared instance, or equal alignments and line spacings to 3 decimals.
  bool operator==(const ZuTextBlockFormat& p_other) const;
  bool operator!=(const ZuTextBlockFormat& p_other) const { return !(*this == p_other); }
  bool isSameRecord(const ZuTextBlockFormat& p_other) const { return d == p_other.d; }
  const void* recordId() const { return d.constData(); }

  int alignment() const;
  void setAlignment(int p_alignment);
  double lineSpacing() const;
  void setLineSpacing(double p_lineSpacing);

  QByteArray toByteArray() const;
  // False (format unchanged) when the bytes are too short or not a number.
  bool fromByteArray(const QByteArray& p_bytes);

 private:
  struct Data;
  QSharedDataPointer<Data> d;
};

class QPainter;
class QTransform;
class ZuTextBlock;
class ZuTextBlockUnit;
class ZuTextLine;

// A maximal run of units with equal formats; a tab is a fragment of its own.
struct ZuTextFragment {
  const QList<ZuTextBlockUnit*>* units = nullptr;
  int first = 0;
  int last = -1;
  ZuTextCharFormat format;
};

// One grapheme of a paragraph with its format and its glyphs.
class ZuTextBlockUnit {
 public:
  enum Flag { InWord = 0x01, LineBreakBefore = 0x04, StartsLine = 0x08 };

  ZuTextBlockUnit(int p_first, int p_last, const QString* p_text);

  int first() const { return m_first; }
  int last() const { return m_last; }
  int length() const { return m_last - m_first + 1; }
  QString text() const;
  bool isSpace() const;
  bool isTab() const;
  const QVector<ZuFTGlyphIndex>& glyphs() const { return m_glyphs; }
  int flags() const { return m_flags; }
  void setFlags(int p_flags) { m_flags = p_flags; }
  const ZuTextCharFormat& charFormat() const { return m_format; }
  // Takes the format and shapes the unit again with its face.
  void setCharFormat(const ZuTextCharFormat& p_format);
  void shape();
  QRectF rect() const { return m_rect; }
  void setRect(const QRectF& p_rect) { m_rect = p_rect; }
  void shift(int p_delta);
  void setText(const QString* p_text) { m_text = p_text; }

 private:
  int m_first;
  int m_last;
  const QString* m_text;
  QVector<ZuFTGlyphIndex> m_glyphs;
  int m_flags = 0;
  ZuTextCharFormat m_format;
  QRectF m_rect;
};

// A paragraph: its graphemes as units with their formats, its text and its formats.
class ZuTextBlock {
 public:
  using Unit = ZuTextBlockUnit;

  // The glyphs of a range of units, for glyph runs.
  class GlyphIndexIterator : public ZuFTGlyphIndexIterator {
   public:
    GlyphIndexIterator(const QList<Unit*>& p_units, int p_first, int p_last);
    bool hasNext() const override { return m_record != nullptr; }
    const ZuFTGlyphIndex* next() override;
    int count() const override { return m_count; }

   private:
    void advance();

    const QList<Unit*>& m_units;
    int m_unit;
    int m_last;
    int m_glyph = -1;
    const ZuFTGlyphIndex* m_record = nullptr;
    int m_count = 0;
  };

  // The text cut into graphemes at the boundaries Qt finds, with the two regional indicators
  // of a flag kept together (Qt's finder cuts between them).
  static QStringList graphemes(const QString& p_text);

  ZuTextBlock();
  ~ZuTextBlock();
  ZuTextBlock(const ZuTextBlock&) = delete;
  ZuTextBlock& operator=(const ZuTextBlock&) = delete;

  // One unit with the grapheme before the unit at p_index.
  void insertText(int p_index, const QString& p_grapheme);
  void removeUnits(int p_first, int p_last);
  Unit* unit(int p_index) const {
    return p_index >= 0 && p_index < m_units.size() ? m_units.at(p_index) : nullptr;
  }
  const QList<Unit*>& units() const { return m_units; }
  int unitCount() const { return m_units.size(); }
  const QString& text() const { return m_text; }
  QString text(int p_first, int p_last) const;
  // The unit holding a code unit of the text; -1 outside.
  int unitOfCodeUnit(int p_codeUnit) const;

  void setUnitCharFormat(const ZuTextCharFormat& p_format, int p_index);
  void setUnitCharFormat(const ZuTextCharFormat& p_format, int p_first, int p_last);
  const ZuTextCharFormat& charFormat() const { return m_charFormat; }
  void setCharFormat(const ZuTextCharFormat& p_format) {
    m_charFormat = p_format;
    ++m_revision;
  }
  const ZuTextBlockFormat& blockFormat() const { return m_blockFormat; }
  void setBlockFormat(const ZuTextBlockFormat& p_format) {
    m_blockFormat = p_format;
    ++m_revision;
  }

  QList<ZuTextFragment> fragments(int p_first, int p_last) const;
  void markLineBreakOpportunities();
  void markWords();
  GlyphIndexIterator* glyphIndexIterator(int p_first, int p_last) const;
  // Breaks the paragraph into lines (one in size mode 1) and lays them out from y on; y ends
  // at the next paragraph's top.
  void layout(double& p_y, int p_sizeMode, const QSizeF& p_available, double p_tabStopDistance);
  void paint(QPainter* p_painter, const QTransform& p_transform, bool p_clip) const;
  const QList<ZuTextLine*>& lines() const { return m_lines; }
  void clearLines();
  void clear();

 private:
  void remap(int p_fromUnit);
  // Moves what the last layout placed down by p_dy.
  void shiftLines(double p_dy, const QRectF& p_documentRect);

  // What the last layout was made from: an unchanged paragraph is not laid out again.
  struct LayoutKey {
    quint64 revision = 0;
    int sizeMode = -1;
    QSizeF available;
    double tabStopDistance = -1;
    double y = 0;
    double height = 0;
    bool valid = false;
  };
  quint64 m_revision = 1;
  LayoutKey m_layoutKey;

  QList<Unit*> m_units;
  QList<ZuTextLine*> m_lines;
  QString m_text;
  QVector<int> m_unitOfCodeUnit;
  ZuTextBlockFormat m_blockFormat;
  ZuTextCharFormat m_charFormat;
};
