/*
 * Keeps styled text as a list of owned blocks, each a row of grapheme units with formats, and
 * edits, streams, lays out, hit-tests and paints it. Callers mostly address the text by one flat
 * position, which resolve() turns into a block and an index and position() or blockStart() turns
 * back; a paragraph end takes one position of its own. Methods that change units mark words and
 * line breaks again in the blocks they touched, then emit sContentsChanged. Edits here do not lay
 * the text out: layout() fills the line and unit rectangles and m_occupiedSize, which hit testing
 * and the vertical offset read, and paint() runs it first.
 */
#include "text/zutextdocument.h"

#include <QDataStream>
#include <QDebug>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTextBoundaryFinder>

#include "model/zupdflibrary.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftlibrary.h"
#include "text/zutextcursor.h"
#include "text/zutextline.h"

namespace {
// The writer and the reader both set this version, so the encoding does not change with the Qt the
// program is built against.
constexpr int kStreamVersion = 19;  // QDataStream::Qt_5_13
// Written as the first integer of a stream. The reader refuses a greater number, so raising it
// makes builds with the smaller constant reject new streams.
constexpr qint32 kFormatVersion = 1;

// The longest prefix of whole code points whose UTF-8 form fits a length byte.
QByteArray unitBytes(const QString& p_text) {
  // The cut must not fall inside a code point. If bytes 254 and 255 are the two halves of one
  // character, byte 255 is a continuation byte (10xxxxxx), end steps back to 254 and the character
  // is dropped whole.
  QByteArray bytes = p_text.toUtf8();
  if (bytes.size() <= 255)
    return bytes;
  int end = 255;
  while (end > 0 && (uchar(bytes.at(end)) & 0xC0) == 0x80)
    --end;
  return bytes.left(end);
}

// Reads the stream and says why it stops: every count is checked against what is left.
class StreamReader {
 public:
  // m_bytes is only a reference, kept for its size, so the array passed in must outlive the
  // reader.
  explicit StreamReader(const QByteArray& p_bytes) : m_bytes(p_bytes), m_stream(p_bytes) {
    m_stream.setVersion(kStreamVersion);
  }
  qint64 left() const { return m_bytes.size() - m_stream.device()->pos(); }
  // The length is checked before the read because QDataStream would otherwise deliver 0 at the end
  // of the data, which could pass for a real value.
  bool readInt(qint32* p_value, const char* p_what) {
    if (left() < 4)
      return fail(QStringLiteral("%1 cut off").arg(QLatin1String(p_what)));
    m_stream >> *p_value;
    return true;
  }
  // A count of entries each at least p_minimum bytes long.
  bool readCount(qint32* p_count, int p_minimum, const char* p_what) {
    if (!readInt(p_count, p_what))
      return false;
    // Stops a damaged count before anything loops over it: 1000 entries of at least 8 bytes need
    // 8000 bytes left. The product is taken in 64 bits, as a large count would overflow an int.
    if (*p_count < 0 || qint64(*p_count) * p_minimum > left())
      return fail(QStringLiteral("%1 %2 beyond the data").arg(QLatin1String(p_what)).arg(*p_count));
    return true;
  }
  // A length of 0 succeeds with an empty array. The bound is tested before resize(), so a damaged
  // length cannot ask for more memory than the data left could fill.
  bool readBytes(QByteArray* p_bytes, qint64 p_length, const char* p_what) {
    if (p_length < 0 || p_length > left())
      return fail(QStringLiteral("%1 of %2 bytes beyond the data")
                      .arg(QLatin1String(p_what))
                      .arg(p_length));
    p_bytes->resize(int(p_length));
    if (p_length > 0 && m_stream.readRawData(p_bytes->data(), int(p_length)) != p_length)
      return fail(QStringLiteral("%1 cut off").arg(QLatin1String(p_what)));
    return true;
  }
  bool readByte(quint8* p_value, const char* p_what) {
    if (left() < 1)
      return fail(QStringLiteral("%1 cut off").arg(QLatin1String(p_what)));
    m_stream >> *p_value;
    return true;
  }
  // Stores the message and returns false, so that a caller can give up in a single return
  // statement; fromByteArray() picks the message up through error().
  bool fail(const QString& p_error) {
    m_error = p_error;
    return false;
  }
  QString error() const { return m_error; }

 private:
  const QByteArray& m_bytes;
  QDataStream m_stream;
  QString m_error;
};
}  // namespace

ZuTextDocument::ZuTextDocument(QObject* p_parent) : QObject(p_parent) {
  // Registration by name lets the type travel through queued signal connections. The static runs
  // it once, however many documents are made.
  static const int s_causesType =
      qRegisterMetaType<ZuTextDocumentChangeCauses>("ZuTextDocumentChangeCauses");
  Q_UNUSED(s_causesType);
  m_defaultFormat.setFontFamily(QStringLiteral("Arial"));
  ensureBlock();
}

ZuTextDocument::~ZuTextDocument() {
  clearBlocks();
}

// The document owns its blocks, so pointers to them held elsewhere dangle after this. The list is
// left empty; setPlainText() and fromByteArray() call ensureBlock() before they emit.
void ZuTextDocument::clearBlocks() {
  qDeleteAll(m_blocks);
  m_blocks.clear();
}

// Keeps the rule that a document has at least one paragraph, so that position 0 resolves even
// without text. Does nothing when a block exists.
void ZuTextDocument::ensureBlock() {
  if (!m_blocks.isEmpty())
    return;
  auto* block = new ZuTextBlock;
  block->setCharFormat(m_defaultFormat);
  m_blocks.append(block);
}

// The position after the last unit. Paragraphs "ab" and "c" give 4: two units, one paragraph end,
// one unit. An empty document gives 0.
int ZuTextDocument::endPosition() const {
  if (m_blocks.isEmpty())
    return -1;
  return position(m_blocks.size() - 1, m_blocks.last()->unitCount());
}

// The inverse of resolve(). The index is clamped to the range from 0 to the unit count of the
// block, while a block out of range gives -1.
int ZuTextDocument::position(int p_block, int p_index) const {
  if (p_block < 0 || p_block >= m_blocks.size())
    return -1;
  int start = 0;
  for (int i = 0; i < p_block; ++i)
    start += m_blocks.at(i)->unitCount() + 1;
  if (p_index <= 0)
    return start;
  return start + qMin(p_index, m_blocks.at(p_block)->unitCount());
}

// With paragraphs "ab" and "c", position 2 is the end of the first (block 0, index 2), 3 the start
// of the second, 4 its end, and 5 fails. The index can therefore equal the unit count, where there
// is no unit to read. On failure the outputs stay untouched.
bool ZuTextDocument::resolve(int p_position, int* p_block, int* p_index) const {
  if (p_position < 0)
    return false;
  int start = 0;
  for (int i = 0; i < m_blocks.size(); ++i) {
    const int count = m_blocks.at(i)->unitCount();
    if (p_position <= start + count) {
      *p_block = i;
      *p_index = p_position - start;
      return true;
    }
    start += count + 1;
  }
  return false;
}

void ZuTextDocument::setPlainText(const QString& p_text) {
  clearBlocks();
  // The extra letter gives the text after a final line break something to stand on: "a\n" becomes
  // "a\nA", whose second paragraph loses the letter again below and stays as an empty block.
  const QString work = p_text + QLatin1Char('A');
  QList<QPair<int, int>> paragraphs;
  QTextBoundaryFinder lines(QTextBoundaryFinder::Line, work);
  int start = -1;
  for (int p = 0; p >= 0; p = lines.toNextBoundary()) {
    const QTextBoundaryFinder::BoundaryReasons reasons = lines.boundaryReasons();
    // A mandatory break carries both reasons: it ends one paragraph and starts the next at the
    // same place. The end is handled first, or the new start would overwrite the one still needed.
    // Plain break opportunities carry neither and are passed over.
    if (start >= 0 && (reasons & QTextBoundaryFinder::EndOfItem)) {
      paragraphs.append({start, p});
      start = -1;
    }
    if (reasons & QTextBoundaryFinder::StartOfItem)
      start = p;
  }
  for (int k = 0; k < paragraphs.size(); ++k) {
    const int from = paragraphs.at(k).first;
    const int to = paragraphs.at(k).second;
    const QString paragraph = work.mid(from, to - from);
    // Graphemes that start before the end of the given text (the appended letter is no text).
    QStringList graphemes;
    // Offsets count UTF-16 units from the paragraph start. For "ab\ncd" the second paragraph is
    // "cdA" from 3; the letter sits at 3 + 2 = 5, the size of the given text, and is left out.
    int offset = 0;
    for (const QString& grapheme : ZuTextBlock::graphemes(paragraph)) {
      if (from + offset < p_text.size())
        graphemes.append(grapheme);
      offset += grapheme.size();
    }
    // Each paragraph but the last still ends with its line break as the last grapheme. It goes,
    // since the step from one block to the next stands for it.
    if (k + 1 < paragraphs.size() && !graphemes.isEmpty())
      graphemes.removeLast();
    auto* block = new ZuTextBlock;
    block->setCharFormat(m_defaultFormat);
    for (const QString& grapheme : qAsConst(graphemes)) {
      block->insertText(block->unitCount(), grapheme);
      // One grapheme is added at a time, so the unit just made is the last one and takes its
      // format there.
      block->setUnitCharFormat(m_defaultFormat, block->unitCount() - 1);
    }
    // Marked once the paragraph is complete, because words and break opportunities depend on
    // neighbouring units.
    block->markWords();
    block->markLineBreakOpportunities();
    m_blocks.append(block);
  }
  ensureBlock();
  emit sContentsChanged(TextInsertedCause | TextRemovedCause | FormatChangedCause);
}

QString ZuTextDocument::toPlainText() const {
  QStringList paragraphs;
  for (const ZuTextBlock* block : m_blocks)
    paragraphs.append(block->text());
  return paragraphs.join(QLatin1Char('\n'));
}

// Makes equal formats share one record. writeRange() finds formats by recordId(), so without this
// two equal formats would be written twice. The table holds one entry per distinct format, and a
// block that already shares a known record is left alone.
void ZuTextDocument::unifyBlockFormats() {
  QList<ZuTextBlockFormat> table;
  for (ZuTextBlock* block : qAsConst(m_blocks)) {
    const ZuTextBlockFormat& format = block->blockFormat();
    bool found = false;
    for (const ZuTextBlockFormat& known : qAsConst(table)) {
      if (known.isSameRecord(format)) {
        found = true;
        break;
      }
      if (known == format) {
        block->setBlockFormat(known);
        found = true;
        break;
      }
    }
    if (!found)
      table.append(format);
  }
}

void ZuTextDocument::unifyCharFormats() {
  QList<ZuTextCharFormat> table;
  // Returns the known format to switch to, or null when nothing has to change: the record is
  // already in the table, or it was new and has just been added. The pointer leads into the table,
  // so it must be used before the next call, which may append.
  auto unify = [&table](const ZuTextCharFormat& p_format) -> const ZuTextCharFormat* {
    for (const ZuTextCharFormat& known : qAsConst(table)) {
      if (known.isSameRecord(p_format))
        return nullptr;
      if (known == p_format)
        return &known;
    }
    table.append(p_format);
    return nullptr;
  };
  for (ZuTextBlock* block : qAsConst(m_blocks)) {
    if (const ZuTextCharFormat* known = unify(block->charFormat()))
      block->setCharFormat(*known);
    for (int i = 0; i < block->unitCount(); ++i) {
      // The record is shared, the glyphs stay: an equal format shapes alike.
      if (const ZuTextCharFormat* known = unify(block->unit(i)->charFormat()))
        block->setUnitCharFormat(*known, i);
    }
  }
}

QByteArray ZuTextDocument::toByteArray(bool p_compress) const {
  if (m_blocks.isEmpty())
    return QByteArray();
  // The end block is given as one past the last; writeRange() clamps it. The end index equals the
  // unit count of the last block, which selects that block to its end.
  return writeRange(0, 0, m_blocks.size(), m_blocks.last()->unitCount(), p_compress);
}

// Both positions are inclusive. In "ab", "cd" the range 1 to 3 resolves to block 0 index 1 and
// block 1 index 0, and writes "b" and "c" as two paragraphs. A position outside the text gives an
// empty array.
QByteArray ZuTextDocument::toByteArray(int p_from, int p_to, bool p_compress) const {
  int startBlock = 0, startIndex = 0, endBlock = 0, endIndex = 0;
  if (!resolve(p_from, &startBlock, &startIndex) || !resolve(p_to, &endBlock, &endIndex))
    return QByteArray();
  return writeRange(startBlock, startIndex, endBlock, endIndex, p_compress);
}

// Writes in this order: version; paragraph formats and character formats, each with a count and
// then index, length and bytes; the paragraph count; per paragraph its two format indices and
// fragment count; per fragment its format index and unit count; per unit a length byte and UTF-8.
// fromByteArray() reads the same order, so the two must change together.
QByteArray ZuTextDocument::writeRange(int p_startBlock,
                                      int p_startIndex,
                                      int p_endBlock,
                                      int p_endIndex,
                                      bool p_compress) const {
  if (m_blocks.isEmpty() || p_endBlock < p_startBlock || p_startBlock >= m_blocks.size() ||
      p_endBlock < 0)
    return QByteArray();
  const int startBlock = qMax(0, p_startBlock);
  const int endBlock = qMin(p_endBlock, m_blocks.size() - 1);
  if (endBlock < startBlock)
    return QByteArray();
  // The cast is there because unifying replaces records in the blocks. Only equal formats are
  // exchanged, so the text keeps its look. It has to come before any recordId() is collected
  // below.
  auto* self = const_cast<ZuTextDocument*>(this);
  self->unifyBlockFormats();
  self->unifyCharFormats();

  // The unit range written of each block.
  auto rangeOf = [&](int p_block, int* p_first, int* p_last) {
    // Both ends are inclusive. A range starting at the end of "ab" gives first 2 and last 1, and
    // an empty block gives 0 and -1; such a block is written as a paragraph without fragments.
    const ZuTextBlock* block = m_blocks.at(p_block);
    *p_first = p_block == startBlock && p_startIndex > 0 ? p_startIndex : 0;
    *p_last = p_block == endBlock && p_endIndex < block->unitCount() ? p_endIndex
                                                                     : block->unitCount() - 1;
  };
  QList<ZuTextBlockFormat> blockFormats;
  QHash<const void*, int> blockIndex;
  QList<ZuTextCharFormat> charFormats;
  QHash<const void*, int> charIndex;
  // The index of a format is its place in charFormats, so it is taken from the size before the
  // append.
  auto addChar = [&](const ZuTextCharFormat& p_format) {
    if (!charIndex.contains(p_format.recordId())) {
      charIndex.insert(p_format.recordId(), charFormats.size());
      charFormats.append(p_format);
    }
  };
  QList<QList<ZuTextFragment>> fragments;
  for (int b = startBlock; b <= endBlock; ++b) {
    const ZuTextBlock* block = m_blocks.at(b);
    if (!blockIndex.contains(block->blockFormat().recordId())) {
      blockIndex.insert(block->blockFormat().recordId(), blockFormats.size());
      blockFormats.append(block->blockFormat());
    }
    addChar(block->charFormat());
    int first = 0, last = 0;
    rangeOf(b, &first, &last);
    const QList<ZuTextFragment> list =
        first <= last ? block->fragments(first, last) : QList<ZuTextFragment>();
    for (const ZuTextFragment& fragment : list) {
      // Goes through the units as well as the block's own format, because the writing loop looks
      // indices up with value(), which yields 0 for a missing key and would silently pick the
      // first format.
      for (int i = fragment.first; i <= fragment.last; ++i)
        addChar(block->unit(i)->charFormat());
    }
    fragments.append(list);
  }

  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(kStreamVersion);
  stream << kFormatVersion << qint32(blockFormats.size());
  for (int i = 0; i < blockFormats.size(); ++i) {
    const QByteArray data = blockFormats.at(i).toByteArray();
    // Index and length come first, which lets the reader check the length before it takes the
    // bytes. writeRawData() adds no length prefix of its own.
    stream << qint32(i) << qint32(data.size());
    stream.writeRawData(data.constData(), data.size());
  }
  stream << qint32(charFormats.size());
  for (int i = 0; i < charFormats.size(); ++i) {
    const QByteArray data = charFormats.at(i).toByteArray();
    stream << qint32(i) << qint32(data.size());
    stream.writeRawData(data.constData(), data.size());
  }
  stream << qint32(endBlock - startBlock + 1);
  for (int b = startBlock; b <= endBlock; ++b) {
    const ZuTextBlock* block = m_blocks.at(b);
    const QList<ZuTextFragment>& list = fragments.at(b - startBlock);
    // Three integers, 12 bytes, are the least a paragraph takes, and a fragment header takes 8.
    // These are the minimum sizes the reader passes to readCount(). A paragraph with the single
    // unit "a" takes 12 + 8 + 2 = 22 bytes.
    stream << qint32(blockIndex.value(block->blockFormat().recordId()))
           << qint32(charIndex.value(block->charFormat().recordId())) << qint32(list.size());
    for (const ZuTextFragment& fragment : list) {
      stream << qint32(charIndex.value(fragment.format.recordId()))
             << qint32(fragment.last - fragment.first + 1);
      for (int i = fragment.first; i <= fragment.last; ++i) {
        // The length goes into one byte, hence the cut at 255 in unitBytes().
        const QByteArray text = unitBytes(block->unit(i)->text());
        stream << quint8(text.size());
        stream.writeRawData(text.constData(), text.size());
      }
    }
  }
  return p_compress ? qCompress(bytes, -1) : bytes;
}

// The old text is dropped first, so a refused stream leaves one empty paragraph and not the former
// text. Empty input is no error and gives the same empty paragraph. The causes are passed on to
// sContentsChanged.
bool ZuTextDocument::fromByteArray(const QByteArray& p_bytes,
                                   bool p_compressed,
                                   ZuTextDocumentChangeCauses p_causes) {
  clearBlocks();
  m_lastReadError.clear();
  bool ok = true;
  const QByteArray inner = p_compressed && !p_bytes.isEmpty() ? qUncompress(p_bytes) : p_bytes;
  // qUncompress() reports damage by returning an empty array, so empty output from input that was
  // not empty counts as a failure.
  if (p_compressed && !p_bytes.isEmpty() && inner.isEmpty()) {
    ok = false;
    m_lastReadError = QStringLiteral("the compressed data does not uncompress");
  }
  if (ok && !inner.isEmpty()) {
    StreamReader reader(inner);
    // Paragraphs gather here and become the document's only when the whole stream has been read.
    // On failure they are deleted, so no half-read text shows.
    QList<ZuTextBlock*> blocks;
    auto read = [&]() -> bool {
      qint32 version = 0;
      if (!reader.readInt(&version, "version"))
        return false;
      // Version 0 or less is accepted as a text without content; ensureBlock() then supplies the
      // paragraph.
      if (version <= 0)
        return true;
      if (version > kFormatVersion)
        return reader.fail(QStringLiteral("unknown version %1").arg(version));
      QHash<qint32, ZuTextBlockFormat> blockFormats;
      qint32 count = 0;
      if (!reader.readCount(&count, 8, "paragraph format count"))
        return false;
      for (qint32 i = 0; i < count; ++i) {
        qint32 index = 0, length = 0;
        QByteArray data;
        if (!reader.readInt(&index, "paragraph format index") ||
            !reader.readInt(&length, "paragraph format length") ||
            !reader.readBytes(&data, length, "paragraph format"))
          return false;
        // An entry of length 0 is skipped. A paragraph referring to it keeps the format a new
        // block starts with.
        if (length > 0) {
          ZuTextBlockFormat format;
          if (!format.fromByteArray(data))
            return reader.fail(QStringLiteral("paragraph format %1 damaged").arg(index));
          blockFormats.insert(index, format);
        }
      }
      QHash<qint32, ZuTextCharFormat> charFormats;
      if (!reader.readCount(&count, 8, "character format count"))
        return false;
      for (qint32 i = 0; i < count; ++i) {
        qint32 index = 0, length = 0;
        QByteArray data;
        if (!reader.readInt(&index, "character format index") ||
            !reader.readInt(&length, "character format length") ||
            !reader.readBytes(&data, length, "character format"))
          return false;
        if (length > 0) {
          ZuTextCharFormat format;
          if (!format.fromByteArray(data))
            return reader.fail(QStringLiteral("character format %1 damaged").arg(index));
          // A character format that comes back without a face takes the default one.
          if (!format.fontFace())
            format.setFontFace(m_defaultFormat.fontFace());
          // Stored under the index read from the stream and not under i, so the entries may come
          // in any order.
          charFormats.insert(index, format);
        }
      }
      qint32 paragraphs = 0;
      if (!reader.readCount(&paragraphs, 12, "paragraph count"))
        return false;
      for (qint32 p = 0; p < paragraphs; ++p) {
        auto* block = new ZuTextBlock;
        // Appended before anything is read into it, so that the clean-up after a failure deletes
        // this block too.
        blocks.append(block);
        qint32 formatIndex = 0, ownIndex = 0, fragmentCount = 0;
        if (!reader.readInt(&formatIndex, "paragraph") || !reader.readInt(&ownIndex, "paragraph") ||
            !reader.readCount(&fragmentCount, 8, "fragment count"))
          return false;
        if (blockFormats.contains(formatIndex))
          block->setBlockFormat(blockFormats.value(formatIndex));
        // An index missing from the table falls back to the default format and does not fail the
        // stream. Fragments below do the same.
        block->setCharFormat(charFormats.value(ownIndex, m_defaultFormat));
        for (qint32 f = 0; f < fragmentCount; ++f) {
          qint32 charIndexRead = 0, units = 0;
          if (!reader.readInt(&charIndexRead, "fragment") ||
              !reader.readCount(&units, 1, "unit count"))
            return false;
          const ZuTextCharFormat format = charFormats.value(charIndexRead, m_defaultFormat);
          for (qint32 u = 0; u < units; ++u) {
            quint8 length = 0;
            QByteArray text;
            if (!reader.readByte(&length, "unit") || !reader.readBytes(&text, length, "unit"))
              return false;
            // A unit without bytes, or one that decodes to nothing, is skipped. Otherwise
            // unitCount() - 1 below would name the previous unit and change its format.
            if (length == 0)
              continue;
            const QString grapheme = QString::fromUtf8(text);
            if (grapheme.isEmpty())
              continue;
            block->insertText(block->unitCount(), grapheme);
            block->setUnitCharFormat(format, block->unitCount() - 1);
          }
        }
      }
      return true;
    };
    if (read()) {
      m_blocks = blocks;
      // The text stores the faces it asks for; what of it they lack is drawn, on this machine,
      // by the faces here that have it.
      fitStandIns();
      // The last unit sits at endPosition() - 1. For a single empty paragraph this is -1, and
      // coverCharacters() returns because the range is empty. It follows the fitting because the
      // search for missing glyphs goes by the faces the formats hold at that moment.
      if (!m_blocks.isEmpty())
        coverCharacters(0, endPosition() - 1);
    } else {
      qDeleteAll(blocks);
      ok = false;
      m_lastReadError = reader.error();
    }
  }
  if (!ok)
    qWarning().noquote() << "[ZuTextDocument::fromByteArray] refused a damaged text stream:"
                         << m_lastReadError;
  for (ZuTextBlock* block : qAsConst(m_blocks)) {
    block->markWords();
    block->markLineBreakOpportunities();
  }
  ensureBlock();
  // Sent after a failure as well, since the former blocks are gone by then.
  emit sContentsChanged(p_causes | 0x27);
  return ok;
}

bool ZuTextDocument::setContent(const QByteArray& p_bytes, bool p_compressed) {
  return fromByteArray(p_bytes, p_compressed, UndoRedoCause | ExternalSetCause);
}

// ---- Properties ----

ZuTextBlockFormat ZuTextDocument::firstBlockFormat() const {
  return m_blocks.isEmpty() ? ZuTextBlockFormat() : m_blocks.first()->blockFormat();
}

ZuTextCharFormat ZuTextDocument::firstCharFormat() const {
  // The first unit decides when there is one. The block's own format speaks only for an empty
  // paragraph.
  if (m_blocks.isEmpty())
    return m_defaultFormat;
  const ZuTextBlock* block = m_blocks.first();
  return block->unitCount() > 0 ? block->unit(0)->charFormat() : block->charFormat();
}

// In size mode 1 layout() works the size out from the text, so a size from outside is ignored.
void ZuTextDocument::setSizePt(const QSizeF& p_size) {
  if (m_sizeMode != 1)
    m_size = p_size;
}

void ZuTextDocument::setTabStopDistance(double p_distance) {
  // What is stored decides (a second -5 after a first stays silent); a NaN always counts as new.
  const double stored = p_distance > 0 ? p_distance : 0.0;
  if (!std::isnan(p_distance) && stored == m_tabStopDistance)
    return;
  m_tabStopDistance = stored;
  emit sTabStopDistanceChanged(m_tabStopDistance);
}

void ZuTextDocument::setVerticalTextAlignment(int p_alignment) {
  if (p_alignment == m_verticalAlignment)
    return;
  m_verticalAlignment = p_alignment;
  emit sVerticalTextAligmentChanged(p_alignment);
}

// Unlike position() this does not fail for a block past the end: it stops adding and returns the
// position one after the end of the document.
int ZuTextDocument::blockStart(int p_block) const {
  int start = 0;
  for (int i = 0; i < p_block && i < m_blocks.size(); ++i)
    start += m_blocks.at(i)->unitCount() + 1;
  return start;
}

// ---- Plain text ----

QString ZuTextDocument::plainText(int p_startBlock,
                                  int p_startIndex,
                                  int p_endBlock,
                                  int p_endIndex) const {
  if (m_blocks.isEmpty())
    return QString();
  const int first = qMax(0, p_startBlock);
  const int last = qMin(p_endBlock, m_blocks.size() - 1);
  if (last < first || p_endBlock < 0)
    return QString();
  // Both ends are inclusive unit indices. In "ab", "cd", "ef" the positions 1 to 6 resolve to
  // block 0 index 1 and block 2 index 0 and give "b\ncd\ne".
  if (first == last)
    return m_blocks.at(first)->text(p_startIndex, p_endIndex);
  QStringList parts;
  parts.append(m_blocks.at(first)->text(p_startIndex, m_blocks.at(first)->unitCount() - 1));
  for (int b = first + 1; b < last; ++b)
    parts.append(m_blocks.at(b)->text());
  parts.append(m_blocks.at(last)->text(0, p_endIndex));
  return parts.join(QLatin1Char('\n'));
}

QString ZuTextDocument::plainText(int p_from, int p_to) const {
  int startBlock = 0, startIndex = 0, endBlock = 0, endIndex = 0;
  if (!resolve(p_from, &startBlock, &startIndex) || !resolve(p_to, &endBlock, &endIndex))
    return QString();
  return plainText(startBlock, startIndex, endBlock, endIndex);
}

// ---- Editing ----

int ZuTextDocument::insertDocument(int p_position, const ZuTextDocument& p_source) {
  if (m_blocks.isEmpty() || p_position < 0 || p_source.blocks().isEmpty())
    return p_position;
  int blockIndex = 0, index = 0;
  // Returning p_position unchanged tells the caller that nothing was inserted. On success the
  // result is the position right after the inserted text.
  if (!resolve(p_position, &blockIndex, &index))
    return p_position;
  ZuTextBlock* first = m_blocks.at(blockIndex);
  struct TailUnit {
    QString text;
    ZuTextCharFormat format;
  };
  QList<TailUnit> tail;
  bool tailTaken = false;
  ZuTextBlock* target = first;
  int targetIndex = blockIndex;
  int running = index;
  // Collects the blocks that are touched, so that only these are marked again at the end.
  QList<ZuTextBlock*> targets{first};
  const QList<ZuTextBlock*>& sources = p_source.blocks();
  for (int k = 0; k < sources.size(); ++k) {
    const ZuTextBlock* source = sources.at(k);
    // The first source paragraph flows into the existing one, which keeps its paragraph format.
    // Later ones bring their own.
    if (k > 0) {
      target->setBlockFormat(source->blockFormat());
      target->setCharFormat(source->charFormat());
    }
    for (int u = 0; u < source->unitCount(); ++u) {
      target->insertText(running, source->unit(u)->text());
      target->setUnitCharFormat(source->unit(u)->charFormat(), running);
      ++running;
    }
    if (k + 1 < sources.size()) {
      auto* next = new ZuTextBlock;
      next->setBlockFormat(target->blockFormat());
      next->setCharFormat(target->charFormat());
      m_blocks.insert(targetIndex + 1, next);
      // Taken once, after the first source paragraph went in, so running stands just before the
      // old text behind the insertion point. Inserting "X", "Y" at 1 into "ab" makes "aXb" here,
      // with the tail "b".
      if (!tailTaken) {
        tailTaken = true;
        for (int u = running; u < first->unitCount(); ++u)
          tail.append({first->unit(u)->text(), first->unit(u)->charFormat()});
      }
      target = next;
      ++targetIndex;
      running = 0;
      targets.append(next);
    }
  }
  if (!tail.isEmpty() && sources.size() > 1) {
    // The tail moves behind the last inserted paragraph, which takes the formats of the split one.
    // In the example "Y" becomes "Yb" and the first block is cut to "aX". With one source
    // paragraph nothing was split and the tail already stands in the right place.
    const int tailStart = first->unitCount() - tail.size();
    target->setBlockFormat(first->blockFormat());
    target->setCharFormat(first->charFormat());
    for (const TailUnit& unit : qAsConst(tail)) {
      target->insertText(target->unitCount(), unit.text);
      target->setUnitCharFormat(unit.format, target->unitCount() - 1);
    }
    // Cut only now. The copies in tail are already in their new block, and tailStart was measured
    // while the units were still here.
    first->removeUnits(tailStart, first->unitCount() - 1);
  }
  for (ZuTextBlock* block : qAsConst(targets)) {
    block->markWords();
    block->markLineBreakOpportunities();
  }
  emit sContentsChanged(TextInsertedCause | FormatChangedCause);
  const int last = m_blocks.indexOf(target);
  if (last < 0)
    return -1;
  // running counts the units up to the end of the inserted text, without the tail. In the example
  // this is 3 + 1 = 4, between "Y" and "b".
  return blockStart(last) + qBound(0, running, target->unitCount());
}

int ZuTextDocument::insertPlainText(int p_position,
                                    const QString& p_text,
                                    const ZuTextCharFormat& p_charFormat,
                                    const ZuTextBlockFormat& p_blockFormat) {
  if (m_blocks.isEmpty())
    return p_position;
  // A scratch document splits the text into paragraphs and units just as setPlainText() does.
  // insertDocument() copies its units, so it may go away at the end of the call.
  ZuTextDocument temporary;
  temporary.setDefaultCharFormat(p_charFormat);
  temporary.setPlainText(p_text);
  // This format reaches only paragraphs that a line break in the text opens, since
  // insertDocument() leaves the paragraph format at the insertion point as it is.
  for (ZuTextBlock* block : temporary.blocks())
    block->setBlockFormat(p_blockFormat);
  return insertDocument(p_position, temporary);
}

bool ZuTextDocument::remove(int p_from, int p_to) {
  if (m_blocks.isEmpty() || p_to < p_from)
    return false;
  int aBlock = 0, a = 0, bBlock = 0, b = 0;
  // p_to is inclusive, so the end is resolved one further on. The greatest valid p_to is
  // endPosition() - 1. In "ab", "cd" remove(2, 2) runs from block 0 index 2 to block 1 index 0: no
  // unit goes, and the paragraphs join to "abcd".
  if (!resolve(p_from, &aBlock, &a) || !resolve(p_to + 1, &bBlock, &b))
    return false;
  ZuTextBlock* blockA = m_blocks.at(aBlock);
  const bool hadUnits = blockA->unitCount() > 0;
  // Copied before the units go. If the paragraph ends up empty, it takes this as its own format
  // and keeps the look of its former first unit.
  const ZuTextCharFormat firstFormat =
      hadUnits ? blockA->unit(0)->charFormat() : ZuTextCharFormat();
  if (aBlock == bBlock) {
    blockA->removeUnits(a, b - 1);
  } else {
    blockA->removeUnits(a, blockA->unitCount() - 1);
    ZuTextBlock* blockB = m_blocks.at(bBlock);
    // What follows the range in the last block moves to the first one, whose paragraph format the
    // joined paragraph keeps. This must precede the deletion below.
    for (int u = b; u < blockB->unitCount(); ++u) {
      blockA->insertText(blockA->unitCount(), blockB->unit(u)->text());
      blockA->setUnitCharFormat(blockB->unit(u)->charFormat(), blockA->unitCount() - 1);
    }
    // Runs backwards, so that taking a block out does not shift the ones still to be deleted.
    for (int k = bBlock; k > aBlock; --k)
      delete m_blocks.takeAt(k);
  }
  if (hadUnits && blockA->unitCount() == 0)
    blockA->setCharFormat(firstFormat);
  blockA->markWords();
  blockA->markLineBreakOpportunities();
  emit sContentsChanged(TextRemovedCause);
  return true;
}

// One empty paragraph remains. On a document that is already empty the range is 0 to -1 and
// remove() refuses it, yet the signal below still goes out.
bool ZuTextDocument::clearText() {
  if (m_blocks.isEmpty())
    return false;
  remove(0, endPosition() - 1);
  emit sContentsChanged(TextRemovedCause);
  return true;
}

// Mode 0 joins the paragraphs in the range, mode 1 joins them with a space between, and mode 2
// reduces each run of spaces to one. The positions to change are collected first and worked on
// afterwards; p_to is inclusive.
void ZuTextDocument::processText(int p_from, int p_to, int p_mode) {
  if (p_mode < 0 || p_mode > 2 || m_blocks.isEmpty() || p_to < p_from)
    return;
  int startBlock = 0, startIndex = 0, endBlock = 0, endIndex = 0;
  if (!resolve(p_from, &startBlock, &startIndex) || !resolve(p_to, &endBlock, &endIndex))
    return;
  QList<int> collected;
  bool spaceSeen = false;
  for (int b = startBlock; b <= endBlock; ++b) {
    const ZuTextBlock* block = m_blocks.at(b);
    const int from = b == startBlock ? startIndex : 0;
    const int to = b == endBlock ? endIndex : block->unitCount();
    for (int i = from; i <= to; ++i) {
      const int position = blockStart(b) + i;
      const ZuTextBlock::Unit* unit = block->unit(i);
      if (p_mode == 2) {
        // The first space of a run stays and the rest are collected: in "a  b" position 2 is taken
        // and 1 kept. A tab, another character or a paragraph end starts afresh.
        if (unit && unit->isSpace() && !unit->isTab()) {
          if (spaceSeen)
            collected.append(position);
          spaceSeen = true;
        } else {
          spaceSeen = false;
        }
      } else if (!unit && b + 1 < m_blocks.size()) {
        collected.append(position);
      }
    }
  }
  // From the last to the first, because each removal shifts the positions behind it but not those
  // before it.
  for (int k = collected.size() - 1; k >= 0; --k) {
    const int position = collected.at(k);
    if (p_mode == 1) {
      int block = 0, index = 0;
      // The space goes to the start of the next paragraph, behind the paragraph end, so that
      // position still names that end for remove(). "ab", "cd" becomes "ab", " cd" and then "ab
      // cd".
      if (resolve(position, &block, &index))
        insertPlainText(position + 1, QStringLiteral(" "), m_blocks.at(block)->charFormat(),
                        m_blocks.at(block)->blockFormat());
    }
    remove(position, position);
  }
  if (!collected.isEmpty())
    emit sContentsChanged(TextRemovedCause);
}

// ---- Formats by range ----

void ZuTextDocument::changeFormats(int p_from,
                                   int p_to,
                                   const std::function<void(ZuTextCharFormat&)>& p_change) {
  // Works on inclusive positions. A range that does not resolve changes nothing, but the signal is
  // emitted all the same.
  int startBlock = 0, startIndex = 0, endBlock = 0, endIndex = 0;
  if (!m_blocks.isEmpty() && p_to >= p_from && resolve(p_from, &startBlock, &startIndex) &&
      resolve(p_to, &endBlock, &endIndex)) {
    for (int b = startBlock; b <= endBlock; ++b) {
      ZuTextBlock* block = m_blocks.at(b);
      const int from = b == startBlock ? startIndex : 0;
      const int to = b == endBlock ? endIndex : block->unitCount();
      for (int i = from; i <= to; ++i) {
        if (i < block->unitCount()) {
          ZuTextCharFormat format = block->unit(i)->charFormat();
          p_change(format);
          block->setUnitCharFormat(format, i);
        } else if (b + 1 < m_blocks.size()) {
          // The index is at a paragraph end, which carries the own format of the paragraph after
          // it. So the range 0 to 2 over "ab" and an empty paragraph changes both letters and the
          // empty paragraph as well.
          ZuTextCharFormat format = m_blocks.at(b + 1)->charFormat();
          p_change(format);
          m_blocks.at(b + 1)->setCharFormat(format);
        }
      }
    }
  }
  emit sContentsChanged(FormatChangedCause);
}

namespace {

// Whether a character is drawn with a glyph of its own: controls, line and paragraph
// separators and the invisible format characters are not.
bool needsGlyph(uint p_code) {
  // A space counts as drawn, for it needs a glyph for its width. The zero-width joiner U+200D and
  // the line separator U+2028 do not.
  if (p_code < 0x20)
    return false;
  switch (QChar::category(p_code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return false;
    default:
      return true;
  }
}

// The characters of the unit its face has no glyph for.
QVector<uint> missingCharacters(const ZuTextBlockUnit* p_unit) {
  // A result that is not empty proves that the unit has a face and that face a dbFace().
  // coverCharacters() and uncoveredCharacters() rely on this when they follow both pointers
  // unchecked.
  QVector<uint> missing;
  ZuFTFace* face = p_unit->charFormat().fontFace();
  if (!face || !face->dbFace())
    return missing;
  const QVector<uint> codes = p_unit->text().toUcs4();
  QVector<ZuFTGlyphIndex> mapped;
  const QVector<ZuFTGlyphIndex>* glyphs = &p_unit->glyphs();
  // The unit's own glyphs can be matched to characters only when there is one for each. Otherwise
  // the characters are mapped again, and mapped has to live as long as the pointer to it is used.
  if (glyphs->size() != codes.size()) {
    face->mapText(codes, mapped, nullptr);
    glyphs = &mapped;
  }
  // Glyph index 0 is the one a font uses for a character it does not have.
  for (int k = 0; k < codes.size() && k < glyphs->size(); ++k)
    if (glyphs->at(k).glyphIndex == 0 && needsGlyph(codes.at(k)))
      missing.append(codes.at(k));
  return missing;
}

}  // namespace

// Gives units with characters their face lacks a second face to be drawn with. The format's own
// face stays as it is. Units for which no other face is found are left alone.
void ZuTextDocument::coverCharacters(int p_from, int p_to) {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  ZuFTFontDatabase* database = library ? library->database() : nullptr;
  int startBlock = 0, startIndex = 0, endBlock = 0, endIndex = 0;
  if (!database || m_blocks.isEmpty() || p_to < p_from ||
      !resolve(p_from, &startBlock, &startIndex) || !resolve(p_to, &endBlock, &endIndex))
    return;
  for (int b = startBlock; b <= endBlock; ++b) {
    ZuTextBlock* block = m_blocks.at(b);
    const int from = b == startBlock ? startIndex : 0;
    // p_to may name a paragraph end, where there is no unit, so the index is held to the last one.
    // An empty block gives -1 and is skipped.
    const int to = b == endBlock ? qMin(endIndex, block->unitCount() - 1) : block->unitCount() - 1;
    for (int i = from; i <= to; ++i) {
      const ZuTextBlockUnit* unit = block->unit(i);
      const QVector<uint> missing = missingCharacters(unit);
      if (missing.isEmpty())
        continue;
      const ZuFTFontDBFace* own = unit->charFormat().fontFace()->dbFace();
      // The first missing character alone chooses the face for the whole unit.
      const ZuFTFontDBFace* other = database->faceWithCharacter(missing.first(), own);
      ZuFTFace* otherFace = other && other != own ? library->face(other, true) : nullptr;
      if (!otherFace)
        continue;
      ZuTextCharFormat covered = unit->charFormat();
      covered.setCoveringFace(otherFace);
      block->setUnitCharFormat(covered, i);
    }
  }
}

// Runs in two passes, because the fit of a format needs all the text that uses it, and that is
// complete only after every block has been seen.
void ZuTextDocument::fitStandIns() {
  // The text of each format record that a stand-in draws, in the order of the text.
  QHash<const void*, QString> texts;
  QList<const void*> order;
  for (const ZuTextBlock* block : qAsConst(m_blocks)) {
    for (const ZuTextBlockUnit* unit : block->units()) {
      const ZuTextCharFormat& format = unit->charFormat();
      if (format.wantedFaceKey().isEmpty())
        continue;
      if (!texts.contains(format.recordId()))
        order.append(format.recordId());
      texts[format.recordId()] += unit->text();
    }
  }
  if (order.isEmpty())
    return;
  QHash<const void*, ZuTextCharFormat> fitted;
  for (ZuTextBlock* block : qAsConst(m_blocks)) {
    for (int i = 0; i < block->unitCount(); ++i) {
      const ZuTextCharFormat& format = block->unit(i)->charFormat();
      const void* record = format.recordId();
      if (!texts.contains(record))
        continue;
      // Each record is fitted once and the result reused, so units that shared a format share the
      // fitted one too.
      auto it = fitted.find(record);
      if (it == fitted.end()) {
        ZuTextCharFormat fit = format;
        fit.fitStandInTo(texts.value(record));
        it = fitted.insert(record, fit);
      }
      block->setUnitCharFormat(it.value(), i);
    }
  }
}

// Lists each character once, in the order of the text. A character that the unit's face lacks but
// another installed face has is left out. Without a font database nothing can stand in, so each
// missing character counts.
QString ZuTextDocument::uncoveredCharacters() const {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  ZuFTFontDatabase* database = library ? library->database() : nullptr;
  QVector<uint> found;
  for (const ZuTextBlock* block : m_blocks) {
    for (const ZuTextBlockUnit* unit : block->units()) {
      for (uint code : missingCharacters(unit)) {
        if (found.contains(code))
          continue;
        if (!database ||
            !database->faceWithCharacter(code, unit->charFormat().fontFace()->dbFace()))
          found.append(code);
      }
    }
  }
  return QString::fromUcs4(found.constData(), found.size());
}

QString ZuTextDocument::uncoveredMessage(const QString& p_characters) {
  QStringList names;
  // Goes by code points, so a character outside the basic plane stays one entry. The number is
  // padded to four digits: 3B1 becomes U+03B1, while 1F600 keeps its five.
  for (uint code : p_characters.toUcs4())
    names << QStringLiteral("\"%1\" (U+%2)")
                 .arg(QString::fromUcs4(&code, 1),
                      QString::number(code, 16).toUpper().rightJustified(4, '0'));
  return tr("No installed font has a glyph for %1. The text keeps these characters, but the page "
            "shows them only where a font that has them is installed.")
      .arg(names.join(QStringLiteral(", ")));
}

void ZuTextDocument::setColor(const QColor& p_color, int p_from, int p_to) {
  changeFormats(p_from, p_to, [&p_color](ZuTextCharFormat& p_format) { p_format.setRgb(p_color); });
}

void ZuTextDocument::setOpacity(double p_opacity, int p_from, int p_to) {
  changeFormats(p_from, p_to,
                [p_opacity](ZuTextCharFormat& p_format) { p_format.setOpacity(p_opacity); });
}

void ZuTextDocument::setFontFace(ZuFTFace* p_face, int p_from, int p_to) {
  // Without a face the call ends here, with no change and no signal.
  if (!p_face)
    return;
  changeFormats(p_from, p_to,
                [p_face](ZuTextCharFormat& p_format) { p_format.setFontFace(p_face); });
}

void ZuTextDocument::setFontSize(double p_size, int p_from, int p_to) {
  changeFormats(p_from, p_to, [p_size](ZuTextCharFormat& p_format) { p_format.setSize(p_size); });
}

void ZuTextDocument::setCharacterSpacing(double p_spacing, int p_from, int p_to) {
  changeFormats(p_from, p_to, [p_spacing](ZuTextCharFormat& p_format) {
    p_format.setCharacterSpacing(p_spacing);
  });
}

// Styles 0 and 1 are a matter of the face, so the format switches to the styled one and stays
// unchanged when there is none. Other styles are set in the format itself.
void ZuTextDocument::setStyle(int p_style, bool p_on, int p_from, int p_to) {
  changeFormats(p_from, p_to, [p_style, p_on](ZuTextCharFormat& p_format) {
    if (p_style == 0 || p_style == 1) {
      if (ZuFTFace* face = p_format.styledFace(p_style, p_on))
        p_format.setFontFace(face);
    } else {
      p_format.setStyle(p_style, p_on);
    }
  });
}

void ZuTextDocument::changeBlockFormats(int p_from,
                                        int p_to,
                                        const std::function<void(ZuTextBlockFormat&)>& p_change) {
  int first = 0, index = 0, last = 0;
  // An empty range, p_to one less than p_from, stands for a caret: at position 5 the call is (5,
  // 4) and changes the paragraph that holds 5. Otherwise each paragraph that the inclusive range
  // touches is changed whole.
  if (p_from == p_to + 1) {
    if (p_from < 0 || !resolve(p_from, &first, &index))
      return;
    last = first;
  } else {
    // Unlike changeFormats(), a range that does not resolve ends the call without a signal. The
    // index is not needed, so both calls write to the same variable.
    if (p_to < p_from || !resolve(p_from, &first, &index) || !resolve(p_to, &last, &index))
      return;
  }
  for (int b = first; b <= last; ++b) {
    ZuTextBlockFormat format = m_blocks.at(b)->blockFormat();
    p_change(format);
    m_blocks.at(b)->setBlockFormat(format);
  }
  emit sContentsChanged(FormatChangedCause);
}

void ZuTextDocument::setAlignment(int p_alignment, int p_from, int p_to) {
  changeBlockFormats(p_from, p_to, [p_alignment](ZuTextBlockFormat& p_format) {
    p_format.setAlignment(p_alignment);
  });
}

void ZuTextDocument::setLineSpacing(double p_factor, int p_from, int p_to) {
  changeBlockFormats(
      p_from, p_to, [p_factor](ZuTextBlockFormat& p_format) { p_format.setLineSpacing(p_factor); });
}

void ZuTextDocument::setBlockFormatForAll(const ZuTextBlockFormat& p_format) {
  for (ZuTextBlock* block : qAsConst(m_blocks))
    block->setBlockFormat(p_format);
  emit sContentsChanged(FormatChangedCause);
}

// Changes the format of the units only; the own character format of each paragraph stays.
void ZuTextDocument::setCharFormatForAll(const ZuTextCharFormat& p_format) {
  for (ZuTextBlock* block : qAsConst(m_blocks))
    block->setUnitCharFormat(p_format, 0, block->unitCount() - 1);
  emit sContentsChanged(FormatChangedCause);
}

// ---- Layout, hit testing and painting ----

void ZuTextDocument::layout(bool p_silent) {
  unifyBlockFormats();
  unifyCharFormats();
  // All blocks are laid out in order with the same y.
  auto layoutAll = [this]() {
    double y = 0;
    for (ZuTextBlock* block : qAsConst(m_blocks))
      block->layout(y, m_sizeMode, m_size, m_tabStopDistance);
  };
  layoutAll();
  // In this mode the size follows the text. The first pass yields the lines to measure, and if the
  // measured size differs, a second pass lays the text out against the new one.
  if (m_sizeMode == 1) {
    const QSizeF needed = neededSize();
    // qFuzzyCompare() compares relatively and is of no use when a value is 0, so 1 is added to
    // both sides.
    if (!qFuzzyCompare(needed.width() + 1, m_size.width() + 1) ||
        !qFuzzyCompare(needed.height() + 1, m_size.height() + 1)) {
      m_size = needed;
      layoutAll();
      if (!p_silent)
        emit sSizePtChanged(m_size);
    }
  }
  double right = 0, bottom = 0;
  for (const ZuTextBlock* block : qAsConst(m_blocks)) {
    for (const ZuTextLine* line : block->lines()) {
      right = qMax(right, line->rect().right());
      bottom = qMax(bottom, line->rect().bottom());
    }
  }
  // Taken from the right and bottom edges, so it includes the space before an indented or aligned
  // line; neededSize() counts the bare line width.
  const QSizeF occupied(right, bottom);
  if (!m_occupiedSize.isValid() ||
      !qFuzzyCompare(occupied.width() + 1, m_occupiedSize.width() + 1) ||
      !qFuzzyCompare(occupied.height() + 1, m_occupiedSize.height() + 1)) {
    // A change found by a silent layout (an edit lays the text out at once) is announced by
    // the next one that is not: the box learns that its text grew.
    if (p_silent && m_occupiedSize.isValid())
      m_occupiedSizeUnannounced = true;
    m_occupiedSize = occupied;
    if (!p_silent) {
      m_occupiedSizeUnannounced = false;
      emit sOccupiedSizePtChanged(m_occupiedSize);
    }
  } else if (!p_silent && m_occupiedSizeUnannounced) {
    m_occupiedSizeUnannounced = false;
    emit sOccupiedSizePtChanged(m_occupiedSize);
  }
}

QSizeF ZuTextDocument::neededSize() const {
  if (m_blocks.isEmpty())
    return QSizeF(12, 12);
  double width = 0, bottom = 0;
  for (const ZuTextBlock* block : m_blocks) {
    for (const ZuTextLine* line : block->lines()) {
      width = qMax(width, line->rect().width());
      bottom = qMax(bottom, line->rect().bottom());
    }
  }
  if (m_blocks.size() == 1 &&
      (m_blocks.first()->lines().isEmpty() || m_blocks.first()->lines().first()->runs().isEmpty()))
    width = bottom;
  return QSizeF(width, bottom);
}

// Where the text starts below the top of the box. With a height of 100 and text of 40 it is 30 for
// alignment 1 and 60 for alignment 2. Text taller than the box gives a negative offset. The text
// height is that of the last layout().
double ZuTextDocument::verticalOffset() const {
  const double occupied = m_occupiedSize.isValid() ? m_occupiedSize.height() : 0;
  if (m_verticalAlignment == 1)
    return m_size.height() / 2 - occupied / 2;
  if (m_verticalAlignment == 2)
    return m_size.height() - occupied;
  return 0;
}

int ZuTextDocument::positionInLine(const QPointF& p_point,
                                   const ZuTextLine* p_line,
                                   int p_blockStart) const {
  // p_blockStart must be the start position of the paragraph the line belongs to; the result is
  // counted from it. The result is -1 for a null line, one no block holds, or one without units in
  // a paragraph that has some.
  if (!p_line)
    return -1;
  // The unit rectangles do not contain the vertical offset, so it is taken off the point.
  const double y = p_point.y() - verticalOffset();
  const ZuTextBlock* owner = nullptr;
  for (const ZuTextBlock* block : m_blocks) {
    if (block->lines().contains(const_cast<ZuTextLine*>(p_line)))
      owner = block;
  }
  if (!owner)
    return -1;
  if (owner->unitCount() == 0)
    return p_blockStart;
  if (p_line->last() < p_line->first())
    return -1;
  // Only on the last line of a paragraph may the position lie behind the last unit. On a line with
  // units 0 to 4, a point in the right half of unit 4 gives 4 when more lines follow, since 5
  // already starts the next line, and 5 on the last line.
  const int e = owner->lines().last() == p_line ? 1 : 0;
  const double x = p_point.x();
  for (int i = p_line->first(); i <= p_line->last(); ++i) {
    const QRectF rect = owner->unit(i)->rect();
    if (rect.isValid() && rect.contains(QPointF(x, y)))
      return p_blockStart + qMin(i + (x >= rect.center().x() ? 1 : 0), p_line->last() + e);
  }
  // The point lies in no unit, so the one whose centre is nearest across counts and the height is
  // ignored. On a tie the earlier unit wins. A distance of -1 means that none has been measured
  // yet.
  int nearest = p_line->first();
  double distance = -1;
  for (int i = p_line->first(); i <= p_line->last(); ++i) {
    const double d = std::abs(owner->unit(i)->rect().center().x() - x);
    if (distance < 0 || d < distance) {
      distance = d;
      nearest = i;
    }
  }
  const double centre = owner->unit(nearest)->rect().center().x();
  return p_blockStart + qMin(nearest + (x >= centre ? 1 : 0), p_line->last() + e);
}

// Needs a layout() to have run: without lines the result is -1.
int ZuTextDocument::positionAt(const QPointF& p_point) const {
  if (m_blocks.isEmpty())
    return -1;
  const double y = p_point.y() - verticalOffset();
  const ZuTextLine* nearest = nullptr;
  int nearestBlock = -1;
  int nearestStart = 0;
  double nearestDistance = 0;
  bool above = false;
  int start = 0;
  for (int b = 0; b < m_blocks.size(); ++b) {
    for (const ZuTextLine* line : m_blocks.at(b)->lines()) {
      // Both edges count as inside, so where two lines meet the earlier one takes the point.
      if (line->rect().top() <= y && y <= line->rect().bottom())
        return positionInLine(p_point, line, start);
      const double d = std::abs(line->rect().center().y() - y);
      if (!nearest || d < nearestDistance) {
        nearest = line;
        nearestBlock = b;
        nearestStart = start;
        nearestDistance = d;
        // Remembered together with the line, to tell afterwards whether the point lay outside the
        // text at the top or at the bottom.
        above = y < line->rect().center().y();
      }
    }
    start += m_blocks.at(b)->unitCount() + 1;
  }
  if (!nearest)
    return -1;
  // Above the first line the result is the start of the document and below the last line its end,
  // wherever the point is across. Only a point in a gap between lines goes on to the unit search.
  if (nearestBlock == 0 && nearest == m_blocks.first()->lines().first() && above)
    return 0;
  if (nearestBlock == m_blocks.size() - 1 && nearest == m_blocks.last()->lines().last() && !above)
    return nearestStart + m_blocks.last()->unitCount();
  return positionInLine(p_point, nearest, nearestStart);
}

void ZuTextDocument::paint(QPainter* p_painter, const QTransform& p_transform) {
  paint(p_painter, p_transform, nullptr, -1);
}

void ZuTextDocument::paint(QPainter* p_painter,
                           const QTransform& p_transform,
                           const ZuTextCursor* p_cursor,
                           int p_extraCaretPosition) {
  if (!p_painter)
    return;
  // Stays in scope to the end of the method, so layout and drawing both happen under it.
  const ZuEngineLock locker;
  // Not silent, so size signals can be emitted from inside a paint, before the painter is touched.
  // It must come before verticalOffset(), which reads the size it finds.
  layout(false);
  QTransform shifted = p_transform;
  const double offset = verticalOffset();
  // In Qt the left factor of a product applies first, so the shift is in document units and is
  // scaled and turned with the text.
  if (offset != 0)
    shifted = QTransform::fromTranslate(0, offset) * p_transform;
  p_painter->save();
  if (m_clipMode == 2) {
    QPainterPath clip;
    // Uses the transform without the shift, because the box stays where it is when the text is
    // aligned within it. ReplaceClip discards a clip the caller had set, until restore() brings it
    // back.
    clip.addPolygon(p_transform.map(QPolygonF(QRectF(QPointF(0, 0), m_size))));
    p_painter->setClipPath(clip, Qt::ReplaceClip);
    p_painter->setClipping(true);
  }
  if (p_cursor && p_cursor->hasSelection()) {
    QList<QRectF> rects;
    QList<QPolygonF> polygons;
    p_cursor->selectionShape(p_cursor->position(), p_cursor->anchor(), &rects, &polygons);
    // The polygons are preferred; the rectangles serve only when there are none.
    if (polygons.isEmpty()) {
      for (const QRectF& rect : qAsConst(rects))
        polygons.append(QPolygonF(rect));
    }
    QPainterPath path;
    // With this rule an area covered twice by the shapes is left unfilled. The selection is drawn
    // before the blocks, so the text lies on top of its tint.
    path.setFillRule(Qt::OddEvenFill);
    for (const QPolygonF& polygon : qAsConst(polygons))
      path.addPolygon(shifted.map(polygon));
    path.closeSubpath();
    p_painter->setPen(QPen(QColor(80, 150, 255, 255)));
    p_painter->setBrush(QColor(80, 150, 255, 96));
    p_painter->drawPath(path);
  }
  for (const ZuTextBlock* block : qAsConst(m_blocks))
    block->paint(p_painter, shifted, m_clipMode != 0);
  p_painter->setPen(QPen(Qt::black));
  // The caret is drawn last, over the text, and only without a selection.
  if (p_cursor && p_cursor->isValid() && !p_cursor->hasSelection())
    p_painter->drawLine(shifted.map(p_cursor->caretLine(p_cursor->position(), 1)));
  // A second caret at a given position, drawn with or without a selection; -1 means none. It still
  // needs a cursor, which supplies the line.
  if (p_cursor && p_extraCaretPosition != -1)
    p_painter->drawLine(shifted.map(p_cursor->caretLine(p_extraCaretPosition, 1)));
  p_painter->restore();
}
