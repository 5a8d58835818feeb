#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>

#include <cmath>
#include <functional>

#include "text/zutextblock.h"
#include "text/zutextcharformat.h"

// What a change of a text document did; receivers may collect them.
enum ZuTextDocumentChangeCause {
  TextInsertedCause = 0x01,
  TextRemovedCause = 0x02,
  ContentReplacedCause = 0x04,
  UndoRedoCause = 0x08,
  ExternalSetCause = 0x10,
  FormatChangedCause = 0x20,
};
using ZuTextDocumentChangeCauses = int;

// The rich-text document behind every editable text box: paragraphs of formatted graphemes
// with a default character format, stored and exchanged as one byte stream.
class QPainter;
class QTransform;

class ZuTextDocument : public QObject {
  Q_OBJECT

 public:
  explicit ZuTextDocument(QObject* p_parent = nullptr);
  ~ZuTextDocument() override;

  const QList<ZuTextBlock*>& blocks() const { return m_blocks; }
  ZuTextCharFormat defaultCharFormat() const { return m_defaultFormat; }
  void setDefaultCharFormat(const ZuTextCharFormat& p_format) { m_defaultFormat = p_format; }
  ZuTextBlockFormat firstBlockFormat() const;
  ZuTextCharFormat firstCharFormat() const;

  QSizeF sizePt() const { return m_size; }
  // Ignored in size mode 1 (fit to content).
  void setSizePt(const QSizeF& p_size);
  int sizeMode() const { return m_sizeMode; }
  void setSizeMode(int p_mode) { m_sizeMode = p_mode; }
  int clipMode() const { return m_clipMode; }
  void setClipMode(int p_mode) { m_clipMode = p_mode; }
  double tabStopDistance() const { return m_tabStopDistance; }
  // Below 0 (and NaN) stores 0; signals only on a change.
  void setTabStopDistance(double p_distance);
  int verticalTextAlignment() const { return m_verticalAlignment; }
  void setVerticalTextAlignment(int p_alignment);

  // Positions: one per unit and one separator after each block.
  int endPosition() const;
  int position(int p_block, int p_index) const;
  // The block and index of a position, separators included; false when there is none.
  bool resolve(int p_position, int* p_block, int* p_index) const;

  void setPlainText(const QString& p_text);
  QString toPlainText() const;
  QString plainText(int p_from, int p_to) const;
  QString plainText(int p_startBlock, int p_startIndex, int p_endBlock, int p_endIndex) const;
  // The source's paragraphs at the position; the position after them, or the position given
  // when nothing was inserted.
  int insertDocument(int p_position, const ZuTextDocument& p_source);
  int insertPlainText(int p_position,
                      const QString& p_text,
                      const ZuTextCharFormat& p_charFormat,
                      const ZuTextBlockFormat& p_blockFormat);
  // Every character of positions p_from..p_to that its face has no glyph for takes the
  // installed face nearest to its own that has one, the rest of its format kept; a character
  // no installed face has keeps its face. Part of the change that brought the text: no signal.
  void coverCharacters(int p_from, int p_to);
  // The stand-ins of faces this machine lacks chosen again for the characters each draws:
  // one choice for all the text of one format.
  void fitStandIns();
  // The characters of the text that neither their face nor any installed face has a glyph
  // for, each once, in the order of the text.
  QString uncoveredCharacters() const;
  // What the user is told of such characters: each shown and named by its code point.
  static QString uncoveredMessage(const QString& p_characters);
  // Positions p_from..p_to; a separator in the range joins the next paragraph.
  bool remove(int p_from, int p_to);
  bool clearText();
  // 0 removes manual line breaks, 1 replaces them with spaces, 2 removes repeated spaces.
  void processText(int p_from, int p_to, int p_mode);

  // Formats of the units p_from..p_to (and of the paragraph after a separator in the range).
  void setColor(const QColor& p_color, int p_from, int p_to);
  void setOpacity(double p_opacity, int p_from, int p_to);
  void setFontFace(ZuFTFace* p_face, int p_from, int p_to);
  void setFontSize(double p_size, int p_from, int p_to);
  void setCharacterSpacing(double p_spacing, int p_from, int p_to);
  void setStyle(int p_style, bool p_on, int p_from, int p_to);
  void setAlignment(int p_alignment, int p_from, int p_to);
  void setLineSpacing(double p_factor, int p_from, int p_to);
  void setBlockFormatForAll(const ZuTextBlockFormat& p_format);
  void setCharFormatForAll(const ZuTextCharFormat& p_format);

  // Equal formats share one record afterwards.
  void unifyBlockFormats();
  void unifyCharFormats();

  // Lays every paragraph out; in size mode 1 the size becomes what the text needs.
  void layout(bool p_silent);
  QSizeF neededSize() const;
  QSizeF occupiedSizePt() const { return m_occupiedSize; }
  double verticalOffset() const;
  // The position under a document point (before the vertical offset); -1 when none.
  int positionAt(const QPointF& p_point) const;
  int positionInLine(const QPointF& p_point,
                     const class ZuTextLine* p_line,
                     int p_blockStart) const;
  // Lays out and paints the text with the transform, clipped as the clip mode says.
  void paint(QPainter* p_painter, const QTransform& p_transform);
  // The same with the cursor's selection and caret, and a drop caret at p_extraCaretPosition (-1
  // none).
  void paint(QPainter* p_painter,
             const QTransform& p_transform,
             const class ZuTextCursor* p_cursor,
             int p_extraCaretPosition);

  QByteArray toByteArray(bool p_compress) const;
  QByteArray toByteArray(int p_from, int p_to, bool p_compress) const;
  QByteArray writeRange(int p_startBlock,
                        int p_startIndex,
                        int p_endBlock,
                        int p_endIndex,
                        bool p_compress) const;
  // Replaces the content. A damaged stream (counts or lengths beyond its end, an unknown
  // version, bad format data) is refused: false, with one empty paragraph left.
  bool fromByteArray(const QByteArray& p_bytes,
                     bool p_compressed,
                     ZuTextDocumentChangeCauses p_causes);
  bool setContent(const QByteArray& p_bytes, bool p_compressed);
  // The reason the last fromByteArray refused its bytes; empty after a good read.
  QString lastReadError() const { return m_lastReadError; }

 signals:
  void sContentsChanged(ZuTextDocumentChangeCauses p_causes);
  void sSizePtChanged(QSizeF p_newSize);
  void sOccupiedSizePtChanged(QSizeF p_newOccupiedSize);
  void sTabStopDistanceChanged(double p_newDistance);
  void sVerticalTextAligmentChanged(int p_newAlign);

 private:
  void clearBlocks();
  void ensureBlock();
  // Applies a change to every unit format of the range and to the own format of a paragraph
  // after a separator in it.
  void changeFormats(int p_from, int p_to, const std::function<void(ZuTextCharFormat&)>& p_change);
  void changeBlockFormats(int p_from,
                          int p_to,
                          const std::function<void(ZuTextBlockFormat&)>& p_change);
  int blockStart(int p_block) const;

  QList<ZuTextBlock*> m_blocks;
  int m_sizeMode = 0;
  QSizeF m_size = QSizeF(100, 100);
  QSizeF m_occupiedSize;
  bool m_occupiedSizeUnannounced = false;
  ZuTextCharFormat m_defaultFormat;
  int m_clipMode = 2;
  double m_tabStopDistance = 30.0;
  int m_verticalAlignment = 0;
  QString m_lastReadError;
};
