/*
 * Moves a caret with an anchor through a rich-text document and edits, formats and copies text at
 * that place. Positions are resolved by the document into paragraph and unit, and locate adds the
 * line from the last layout, so moves by line and caret geometry need a laid-out document. Moves
 * end in moveTo, which refreshes the formats at the caret and of the selection and then emits
 * changed. Edits change the document first, lay it out again and only then place the caret, so
 * that listeners meet current lines. Selections are half open, while the document's calls take an
 * inclusive last position, hence the many selectionEnd() - 1.
 */
#include "text/zutextcursor.h"

#include "text/zuftlibrary.h"

#include <QDataStream>

#include <cmath>

#include "services/zuguiutils.h"
#include "text/zutextdocument.h"
#include "text/zutextline.h"

namespace {
constexpr int kStreamVersion = 19;  // QDataStream::Qt_5_13
}

// ---- Clipboard payload ----

ZuTextDocumentMimeData::ZuTextDocumentMimeData(const QString& p_text, const QByteArray& p_payload)
    : m_payload(p_payload) {
  setText(p_text);
  // Escaping comes before the newlines are replaced; the other way round it would escape the break
  // tags as well.
  setHtml(p_text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
  setData(mimeType(), p_payload);
}

// An object of this program hands over its payload directly; data from elsewhere is asked by
// format name. Null data or a missing format gives an empty array, which paste takes as a sign to
// use the plain text.
QByteArray ZuTextDocumentMimeData::payloadOf(const QMimeData* p_data) {
  if (!p_data)
    return QByteArray();
  if (const auto* own = qobject_cast<const ZuTextDocumentMimeData*>(p_data))
    return own->payload();
  return p_data->hasFormat(mimeType()) ? p_data->data(mimeType()) : QByteArray();
}

// ---- The cursor ----

ZuTextCursor::ZuTextCursor(ZuTextDocument* p_document, QObject* p_parent)
    : QObject(p_parent), m_document(p_document) {}

// Finds paragraph, unit and line of a position. A failure returns a fresh Place, so that nothing
// half filled in by resolve gets out. Without a layout the block and index are set but the line
// keeps its default.
ZuTextCursor::Place ZuTextCursor::locate(int p_position) const {
  Place place;
  if (!m_document || p_position < 0 || !m_document->resolve(p_position, &place.block, &place.index))
    return Place();
  const ZuTextBlock* block = m_document->blocks().at(place.block);
  const QList<ZuTextLine*>& lines = block->lines();
  for (int l = 0; l < lines.size(); ++l) {
    if (lines.at(l)->first() <= place.index && place.index <= lines.at(l)->last()) {
      place.line = l;
      return place;
    }
  }
  // The position after the last unit lies on no line by range, so it is given to the last one.
  if (place.index == block->unitCount() && !lines.isEmpty())
    place.line = lines.size() - 1;
  return place;
}

// Null for an index out of range, so callers can pass on the result of a failed locate and test
// just the pointer.
const ZuTextLine* ZuTextCursor::lineAt(int p_block, int p_line) const {
  if (!m_document || p_block < 0 || p_block >= m_document->blocks().size())
    return nullptr;
  const QList<ZuTextLine*>& lines = m_document->blocks().at(p_block)->lines();
  return p_line >= 0 && p_line < lines.size() ? lines.at(p_line) : nullptr;
}

// Puts the caret in the middle between its neighbours: a unit ending at 30 and the next starting
// at 32 give 31. With one neighbour it sits at that one's edge, on an empty line at the line's
// left edge. Without a layout the result is 0.
double ZuTextCursor::caretX(int p_position) const {
  const Place place = locate(p_position);
  const ZuTextLine* line = lineAt(place.block, place.line);
  if (!line)
    return 0;
  const ZuTextBlock* block = m_document->blocks().at(place.block);
  const ZuTextBlock::Unit* at =
      place.index < block->unitCount() ? block->unit(place.index) : nullptr;
  // At the start of a wrapped line the preceding unit is on the line above and must not pull the
  // caret over there.
  const ZuTextBlock::Unit* before =
      place.index > 0 && place.index - 1 >= line->first() ? block->unit(place.index - 1) : nullptr;
  // A null rectangle means the unit has no place to measure from, so the other neighbour decides.
  if (at && at->rect().isNull())
    at = nullptr;
  if (before && before->rect().isNull())
    before = nullptr;
  if (at && before)
    return (before->rect().right() + at->rect().left()) / 2;
  if (at)
    return at->rect().left();
  if (before)
    return before->rect().right();
  return line->rect().left();
}

QLineF ZuTextCursor::caretLine(int p_position, int p_mode) const {
  const Place place = locate(p_position);
  const ZuTextLine* line = lineAt(place.block, place.line);
  if (!line)
    return QLineF();
  const double x = caretX(p_position);
  const ZuTextBlock* block = m_document->blocks().at(place.block);
  // Mode 1 fits the caret to the text instead of the line. It takes the format of the unit before,
  // else of the unit at the caret, else of the paragraph, and spans ascender to descender around
  // the baseline. Without a face it falls back to the full line height.
  if (p_mode == 1) {
    ZuTextCharFormat format = block->charFormat();
    if (place.index > 0 && place.index - 1 < block->unitCount())
      format = block->unit(place.index - 1)->charFormat();
    else if (place.index < block->unitCount())
      format = block->unit(place.index)->charFormat();
    if (format.fontFace()) {
      const ZuFTFaceMetrics metrics(format.fontFace(), format.size());
      const double base = line->rect().top() + line->inkAscent();
      return QLineF(x, base - metrics.ascender(), x, base - metrics.descender());
    }
  }
  return QLineF(x, line->rect().top(), x, line->rect().bottom());
}

// The one place that sets a new position for moves. A position the document cannot resolve returns
// false and changes nothing. Success is also returned when the caret was already there, but
// changed is emitted only for a real difference.
bool ZuTextCursor::moveTo(int p_position, int p_mode, bool p_keepDesiredX) {
  if (!m_document)
    return false;
  int block = 0, index = 0;
  if (!m_document->resolve(p_position, &block, &index))
    return false;
  const int oldPosition = m_position;
  const int oldAnchor = m_anchor;
  m_position = p_position;
  // KeepAnchor without an anchor has nothing to extend from, so the anchor starts at the new
  // position and the selection is empty.
  if (!(p_mode == KeepAnchor && m_anchor != -1))
    m_anchor = p_position;
  if (!p_keepDesiredX)
    m_hasDesiredX = false;
  if (oldPosition != m_position || oldAnchor != m_anchor)
    update(oldPosition, oldAnchor);
  return true;
}

bool ZuTextCursor::setPosition(int p_position, int p_mode) {
  // -1 drops only the anchor; the position stays and the insertion formats are not computed again.
  if (p_position == -1) {
    const int oldAnchor = m_anchor;
    m_anchor = -1;
    m_hasDesiredX = false;
    if (oldAnchor != -1) {
      updateSelectionFormats();
      emit changed(m_position, oldAnchor, m_position, -1);
    }
    return true;
  }
  return moveTo(p_position, p_mode, false);
}

// Both sets of formats are refreshed before the signal, so a slot that reads them sees those of
// the new place.
void ZuTextCursor::update(int p_oldPosition, int p_oldAnchor) {
  updateInsertionFormats();
  updateSelectionFormats();
  emit changed(p_oldPosition, p_oldAnchor, m_position, m_anchor);
}

bool ZuTextCursor::movePosition(int p_operation, int p_mode, int p_count) {
  // A negative count fails, while zero counts as a move done and touches nothing.
  if (p_count < 0)
    return false;
  if (p_count == 0)
    return true;
  if (p_operation == Reset) {
    const int oldPosition = m_position, oldAnchor = m_anchor;
    m_position = m_anchor = -1;
    m_hasDesiredX = false;
    if (oldPosition != -1 || oldAnchor != -1)
      update(oldPosition, oldAnchor);
    return true;
  }
  // With MoveAnchor this pulls the anchor to the caret and so ends a selection; the desired column
  // survives.
  if (p_operation == NoMove)
    return isValid() ? moveTo(m_position, p_mode, true) : false;
  if (!m_document || m_document->blocks().isEmpty())
    return false;
  // Start and End come before the validity check, so they can place a caret that has no position
  // yet, for instance after Reset.
  if (p_operation == Start)
    return moveTo(0, p_mode, false);
  if (p_operation == End)
    return moveTo(m_document->endPosition(), p_mode, false);
  if (!isValid())
    return false;
  const Place place = locate(m_position);
  if (place.block < 0)
    return false;
  const QList<ZuTextBlock*>& blocks = m_document->blocks();
  const ZuTextBlock* block = blocks.at(place.block);
  const int blockStart = m_document->position(place.block, 0);
  // unit() gives null outside the paragraph, so index -1 and the index after the last unit count
  // as no word. The word loops below rely on this to stop at the paragraph's edges.
  auto isWord = [](const ZuTextBlock* p_block, int p_index) {
    const ZuTextBlock::Unit* unit = p_block->unit(p_index);
    return unit && (unit->flags() & ZuTextBlock::Unit::InWord);
  };
  switch (p_operation) {
    case Left:
    case PreviousCharacter:
      // The count is not clamped: if the document cannot resolve the target, the caret stays where
      // it is.
      return moveTo(m_position - p_count, p_mode, false);
    case Right:
    case NextCharacter:
      return moveTo(m_position + p_count, p_mode, false);
    case StartOfBlock:
      return moveTo(blockStart, p_mode, false);
    case EndOfBlock:
      return moveTo(blockStart + block->unitCount(), p_mode, false);
    case StartOfLine:
    case EndOfLine: {
      const ZuTextLine* line = lineAt(place.block, place.line);
      if (!line)
        return false;
      if (p_operation == StartOfLine)
        return moveTo(blockStart + qMax(line->first(), 0), p_mode, false);
      // On a wrapped line the caret stops before the last unit. With units 0 to 9 on the line,
      // index 10 would be located on the next line, so the target is 9; only the paragraph's last
      // line ends after its last unit.
      const bool lastLine = place.line == block->lines().size() - 1;
      return moveTo(blockStart + (lastLine ? block->unitCount() : line->last()), p_mode, false);
    }
    case StartOfWord: {
      // Needs a word unit directly before the caret. In "ab cd" a caret at 4 goes to 3, but at 3
      // the unit before is the space and the move fails.
      int i = place.index - 1;
      if (!isWord(block, i))
        return false;
      while (i - 1 >= 0 && isWord(block, i - 1))
        --i;
      return moveTo(blockStart + i, p_mode, false);
    }
    case EndOfWord: {
      // Needs a word unit at the caret itself and ends after the word's last unit; a caret already
      // behind the word fails.
      int i = place.index;
      if (!isWord(block, i))
        return false;
      while (isWord(block, i))
        ++i;
      return moveTo(blockStart + i, p_mode, false);
    }
    case NextBlock:
    case PreviousBlock: {
      // The whole count is covered or nothing: going past the first or last paragraph leaves the
      // caret in place.
      const int target = place.block + (p_operation == NextBlock ? p_count : -p_count);
      if (target < 0 || target >= blocks.size())
        return false;
      return moveTo(m_document->position(target, 0), p_mode, false);
    }
    case NextWord:
    case PreviousWord: {
      int found = 0;
      int b = place.block;
      // The search starts beside the caret, so a word beginning right at it is not counted. A word
      // start is a word unit with none before it: in "ab cd ef" from 0, a count of 2 passes 3 and
      // lands at 6.
      int i = p_operation == NextWord ? place.index + 1 : place.index - 1;
      while (b >= 0 && b < blocks.size()) {
        const ZuTextBlock* current = blocks.at(b);
        while (i >= 0 && i < current->unitCount()) {
          if (isWord(current, i) && !isWord(current, i - 1) && ++found == p_count)
            return moveTo(m_document->position(b, i), p_mode, false);
          i += p_operation == NextWord ? 1 : -1;
        }
        b += p_operation == NextWord ? 1 : -1;
        // Going forward enters a paragraph at its first unit, going back at its last. An empty
        // paragraph skips the inner loop.
        if (b >= 0 && b < blocks.size())
          i = p_operation == NextWord ? 0 : blocks.at(b)->unitCount() - 1;
      }
      return false;
    }
    case Up:
    case Down:
    case StartOfNextLine:
    case StartOfPreviousLine: {
      const bool down = p_operation == Down || p_operation == StartOfNextLine;
      int b = place.block;
      int l = place.line;
      if (l < 0)
        return false;
      // Walks line by line across paragraphs without touching the caret, so running out of lines
      // halfway leaves it unmoved. A paragraph without lines ends the walk too.
      for (int step = 0; step < p_count; ++step) {
        if (down) {
          if (l + 1 < blocks.at(b)->lines().size()) {
            ++l;
          } else {
            ++b;
            if (b >= blocks.size() || blocks.at(b)->lines().isEmpty())
              return false;
            l = 0;
          }
        } else {
          if (l > 0) {
            --l;
          } else {
            --b;
            if (b < 0 || blocks.at(b)->lines().isEmpty())
              return false;
            l = blocks.at(b)->lines().size() - 1;
          }
        }
      }
      const ZuTextLine* target = lineAt(b, l);
      const int targetStart = m_document->position(b, 0);
      // qMax puts a line whose first unit is negative at the paragraph's start.
      if (p_operation == StartOfNextLine || p_operation == StartOfPreviousLine)
        return moveTo(targetStart + qMax(target->first(), 0), p_mode, false);
      // Repeated vertical moves aim for the column of the first one: from x 120 through a line
      // ending at 40, the caret returns to 120 on the next long line.
      double x = m_desiredX;
      if (!m_hasDesiredX) {
        const QLineF caret = caretLine(m_position, 0);
        // A line of no length at the origin is what caretLine returns without a layout. A caret of
        // zero height elsewhere still has a usable x.
        if (caret.isNull() && caret.p1().isNull())
          return false;
        x = caret.x1();
      }
      // Line rectangles do not include the document's vertical offset, so it is added for
      // positionInLine.
      const QPointF point(x, target->rect().center().y() + m_document->verticalOffset());
      const int position = m_document->positionInLine(point, target, targetStart);
      if (position < 0)
        return false;
      // The column is kept through the move and stored afterwards; the next move that passes false
      // for p_keepDesiredX drops it.
      const bool moved = moveTo(position, p_mode, true);
      m_hasDesiredX = true;
      m_desiredX = x;
      return moved;
    }
    default:
      return false;
  }
}

void ZuTextCursor::clearSelection() {
  if (hasSelection())
    movePosition(NoMove, MoveAnchor);
}

void ZuTextCursor::select(int p_kind) {
  // Rows are start and end moves for the document, paragraph, line and word, in the order of
  // p_kind.
  static const int kMoves[][2] = {
      {Start, End}, {StartOfBlock, EndOfBlock}, {StartOfLine, EndOfLine}, {StartOfWord, EndOfWord}};
  if (p_kind < 0 || p_kind > 3)
    return;
  // The second move runs only if the first succeeded. A word selection therefore needs the caret
  // behind the first unit of a word; at a word's start nothing is selected.
  if (movePosition(kMoves[p_kind][0], MoveAnchor))
    movePosition(kMoves[p_kind][1], KeepAnchor);
}

// ---- Editing ----

void ZuTextCursor::removeSelectedText() {
  if (!m_document || !hasSelection())
    return;
  // Taken before the removal, because the caret and anchor still hold the old positions until
  // moveTo.
  const int start = selectionStart();
  m_document->remove(start, selectionEnd() - 1);
  m_document->layout(true);
  moveTo(start, MoveAnchor, false);
}

void ZuTextCursor::insertText(const QString& p_text) {
  if (!m_document || !isValid())
    return;
  removeSelectedText();
  // Every character goes in with a face that has it; the format itself stays for what
  // follows.
  const int start = m_position;
  // The position and formats are read after the selection is gone: its removal moved the caret and
  // refreshed them, so typed text takes the format found there.
  const int end =
      m_document->insertPlainText(start, p_text, m_insertionCharFormat, m_insertionBlockFormat);
  // An insertion that added nothing has no last character, and end - 1 would lie before start.
  if (end > start)
    m_document->coverCharacters(start, end - 1);
  m_document->layout(true);
  moveTo(end, MoveAnchor, false);
}

void ZuTextCursor::insertLineBreak() {
  insertText(QStringLiteral("\n"));
}

void ZuTextCursor::insertDocument(const ZuTextDocument& p_other) {
  if (!m_document || !isValid())
    return;
  removeSelectedText();
  const int end = m_document->insertDocument(m_position, p_other);
  m_document->layout(true);
  moveTo(end, MoveAnchor, false);
}

void ZuTextCursor::deleteChar() {
  if (!m_document || !isValid())
    return;
  if (hasSelection()) {
    removeSelectedText();
    return;
  }
  // The caret stays at the same position although the text changed, so moveTo would find no
  // difference and stay silent; update is called directly to refresh the formats and emit changed.
  // If the document removes nothing, no signal follows.
  if (m_document->remove(m_position, m_position)) {
    m_document->layout(true);
    update(m_position, m_anchor);
  }
}

void ZuTextCursor::deletePreviousChar() {
  if (!m_document || !isValid())
    return;
  if (hasSelection()) {
    removeSelectedText();
    return;
  }
  // The unit before the caret goes, so the caret steps back by one; at position 0 there is nothing
  // to remove.
  if (m_position > 0 && m_document->remove(m_position - 1, m_position - 1)) {
    m_document->layout(true);
    moveTo(m_position - 1, MoveAnchor, false);
  }
}

void ZuTextCursor::processText(int p_mode) {
  if (!m_document || !isValid())
    return;
  if (hasSelection())
    m_document->processText(selectionStart(), selectionEnd() - 1, p_mode);
  else
    m_document->processText(0, m_document->endPosition(), p_mode);
  m_document->layout(true);
  const int end = m_document->endPosition();
  // The processed text may be shorter, so both ends are pulled back to the new end. An anchor of
  // -1 stays -1.
  m_position = qMin(m_position, end);
  m_anchor = qMin(m_anchor, end);
  update(m_position, m_anchor);
}

// ---- Formatting ----

void ZuTextCursor::applyCharChange(bool p_all,
                                   const std::function<void(ZuTextCharFormat&)>& p_change,
                                   const std::function<void(int, int)>& p_documentCall) {
  if (!m_document || !isValid())
    return;
  // Applies one change in three ways. For the whole document, the text and both cached formats
  // change; for a selection, the text and the selection format; without either, only the insertion
  // format, so the change shows in what is typed next. The cached formats are patched here rather
  // than computed again, so p_change must do the same as p_documentCall.
  if (p_all) {
    p_documentCall(0, m_document->endPosition() - 1);
    p_change(m_selectionCharFormat);
    p_change(m_insertionCharFormat);
  } else if (hasSelection()) {
    p_documentCall(selectionStart(), selectionEnd() - 1);
    p_change(m_selectionCharFormat);
  } else {
    p_change(m_insertionCharFormat);
  }
  m_document->layout(true);
}

void ZuTextCursor::setColor(const QColor& p_color, bool p_all) {
  // The lambdas hold the colour by reference, which works because applyCharChange calls them
  // before it returns. setRgb leaves the opacity alone.
  applyCharChange(
      p_all, [&p_color](ZuTextCharFormat& p_f) { p_f.setRgb(p_color); },
      [this, &p_color](int p_from, int p_to) { m_document->setColor(p_color, p_from, p_to); });
}

void ZuTextCursor::setOpacity(double p_opacity, bool p_all) {
  applyCharChange(
      p_all, [p_opacity](ZuTextCharFormat& p_f) { p_f.setOpacity(p_opacity); },
      [this, p_opacity](int p_from, int p_to) { m_document->setOpacity(p_opacity, p_from, p_to); });
}

void ZuTextCursor::setFontSize(double p_size, bool p_all) {
  applyCharChange(
      p_all, [p_size](ZuTextCharFormat& p_f) { p_f.setSize(p_size); },
      [this, p_size](int p_from, int p_to) { m_document->setFontSize(p_size, p_from, p_to); });
}

void ZuTextCursor::setCharacterSpacing(double p_spacing, bool p_all) {
  // The spacing is relative to the size, so one value gives each size its own length: 0.05 is 0.6
  // at size 12 and 1.2 at size 24.
  applyCharChange(
      p_all, [p_spacing](ZuTextCharFormat& p_f) { p_f.setCharacterSpacing(p_spacing); },
      [this, p_spacing](int p_from, int p_to) {
        m_document->setCharacterSpacing(p_spacing, p_from, p_to);
      });
}

void ZuTextCursor::setFontFace(const ZuFTFontDBFace* p_dbFace, bool p_all) {
  ZuFTFace* face = p_dbFace ? ZuFTLibrary::instance()->face(p_dbFace, true) : nullptr;
  // An entry whose face has no FreeType face behind it is ignored, and text and formats keep what
  // they had.
  if (!face || !face->ftFace())
    return;
  applyCharChange(
      p_all, [face](ZuTextCharFormat& p_f) { p_f.setFontFace(face); },
      [this, face](int p_from, int p_to) { m_document->setFontFace(face, p_from, p_to); });
}

void ZuTextCursor::setStyle(int p_style, bool p_on, bool p_all) {
  applyCharChange(
      p_all,
      [p_style, p_on](ZuTextCharFormat& p_f) {
        // Bold and italic exist only as faces of the family. If styledFace finds none, the format
        // stays as it is instead of claiming a style its face does not have.
        if (p_style == 0 || p_style == 1) {
          if (ZuFTFace* face = p_f.styledFace(p_style, p_on))
            p_f.setFontFace(face);
        } else {
          p_f.setStyle(p_style, p_on);
        }
      },
      [this, p_style, p_on](int p_from, int p_to) {
        m_document->setStyle(p_style, p_on, p_from, p_to);
      });
}

void ZuTextCursor::setAlignment(int p_alignment, bool p_all) {
  if (!m_document || !isValid())
    return;
  // Without a selection the range handed over is empty, its last position one before its first: 7
  // and 6 for a caret at 7.
  if (p_all)
    m_document->setAlignment(p_alignment, 0, m_document->endPosition());
  else if (hasSelection())
    m_document->setAlignment(p_alignment, selectionStart(), selectionEnd() - 1);
  else
    m_document->setAlignment(p_alignment, m_position, m_position - 1);
  // Unlike character changes, both cached paragraph formats take the value in every case.
  m_insertionBlockFormat.setAlignment(p_alignment);
  m_selectionBlockFormat.setAlignment(p_alignment);
  m_document->layout(true);
}

void ZuTextCursor::setLineSpacing(double p_factor, bool p_all) {
  if (!m_document || !isValid())
    return;
  // The ranges are chosen as in setAlignment, including the empty one for a bare caret.
  if (p_all)
    m_document->setLineSpacing(p_factor, 0, m_document->endPosition());
  else if (hasSelection())
    m_document->setLineSpacing(p_factor, selectionStart(), selectionEnd() - 1);
  else
    m_document->setLineSpacing(p_factor, m_position, m_position - 1);
  m_insertionBlockFormat.setLineSpacing(p_factor);
  m_selectionBlockFormat.setLineSpacing(p_factor);
  m_document->layout(true);
}

// ---- Formats at the caret and of the selection ----

void ZuTextCursor::updateInsertionFormats() {
  if (!m_document)
    return;
  // The defaults are set first, so a cursor without a valid position is left with the document's
  // character format and a plain paragraph format.
  m_insertionCharFormat = m_document->defaultCharFormat();
  m_insertionBlockFormat = ZuTextBlockFormat();
  int b = 0, i = 0;
  if (m_position < 0 || !m_document->resolve(m_position, &b, &i))
    return;
  const ZuTextBlock* block = m_document->blocks().at(b);
  m_insertionCharFormat = block->charFormat();
  m_insertionBlockFormat = block->blockFormat();
  // With a selection the format comes from the selected side of the caret: the unit before it when
  // the anchor lies earlier, the unit at it when the anchor lies later. If there is no such unit
  // in this paragraph, the paragraph's own character format remains.
  if (hasSelection()) {
    if (m_anchor < m_position && i > 0)
      m_insertionCharFormat = block->unit(i - 1)->charFormat();
    else if (m_anchor > m_position && i < block->unitCount())
      m_insertionCharFormat = block->unit(i)->charFormat();
  } else if (i > 0) {
    m_insertionCharFormat = block->unit(i - 1)->charFormat();
  } else if (block->unitCount() > 0) {
    m_insertionCharFormat = block->unit(0)->charFormat();
  }
  // A face that drew characters the text's own face lacks is no face to type with: what
  // follows a Chinese word in a Latin face is Latin again.
  m_insertionCharFormat = m_insertionCharFormat.withoutCoveringFace();
  // A spacing that placed the page's characters means nothing for new ones: a word typed over
  // a word taken from a page has the face's own widths.
  if (m_insertionCharFormat.flags() & ZuTextCharFormat::FittedSpacing)
    m_insertionCharFormat.setCharacterSpacing(0);
}

void ZuTextCursor::updateSelectionFormats() {
  // Starts from the marks for "mixed or nothing selected": size, alignment and line spacing -1,
  // spacing -100000 and no face. They stay if there is no selection or it cannot be resolved.
  m_selectionCharFormat = ZuTextCharFormat();
  m_selectionCharFormat.setSize(-1);
  m_selectionCharFormat.setCharacterSpacing(-100000);
  m_selectionFaceMixed = true;
  m_selectionBlockFormat = ZuTextBlockFormat();
  m_selectionBlockFormat.setAlignment(-1);
  m_selectionBlockFormat.setLineSpacing(-1);
  if (!m_document || !hasSelection())
    return;
  int startBlock = 0, startIndex = 0, endBlock = 0, endIndex = 0;
  if (!m_document->resolve(selectionStart(), &startBlock, &startIndex) ||
      !m_document->resolve(selectionEnd() - 1, &endBlock, &endIndex))
    return;
  QList<ZuTextCharFormat> units;
  // Paragraph separators are gathered apart and appended after the units, so the first unit serves
  // as reference for the comparison and a separator does so only when nothing else is selected.
  QList<ZuTextCharFormat> separators;
  const QList<ZuTextBlock*>& blocks = m_document->blocks();
  for (int b = startBlock; b <= endBlock; ++b) {
    const ZuTextBlock* block = blocks.at(b);
    const int from = b == startBlock ? startIndex : 0;
    // The index after the last unit stands for the separator, so paragraphs before the last one
    // run up to and including unitCount.
    const int to = b == endBlock ? endIndex : block->unitCount();
    for (int i = from; i <= to; ++i) {
      if (i < block->unitCount())
        units.append(block->unit(i)->charFormat());
      else if (b + 1 < blocks.size())
        separators.append(blocks.at(b + 1)->charFormat());
    }
  }
  const QList<ZuTextCharFormat> formats = units + separators;
  if (!formats.isEmpty()) {
    const ZuTextCharFormat& first = formats.first();
    ZuFTFace* face = first.fontFace();
    double size = first.size();
    QColor colour = first.opaqueColor();
    double opacity = first.opacity();
    double spacing = first.characterSpacing();
    int flags = first.flags();
    bool faceMixed = false, familyMixed = false, sizeMixed = false, colourMixed = false,
         opacityMixed = false, spacingMixed = false;
    // Opacities are compared in steps of 1/256, with 1.0 held at 255. 0.5 and 0.501 both give 128
    // and count as equal.
    auto opacityKey = [](double p_opacity) { return qMin(int(p_opacity * 256), 255); };
    for (int k = 1; k < formats.size(); ++k) {
      const ZuTextCharFormat& f = formats.at(k);
      if (!familyMixed && f.fontFace() != face) {
        const QString a = face && face->dbFace() ? face->dbFace()->family() : QString();
        const QString b =
            f.fontFace() && f.fontFace()->dbFace() ? f.fontFace()->dbFace()->family() : QString();
        // A missing face counts as another family. Faces of one family that differ in style set
        // only faceMixed, so the family can still be shown.
        if (!face || !f.fontFace() || a != b) {
          familyMixed = faceMixed = true;
        } else if (f.fontFace()->dbFace()->style() != face->dbFace()->style()) {
          faceMixed = true;
        }
      }
      if (!sizeMixed && !ZuGuiUtils::fuzzyEqual(f.size(), size, 2))
        sizeMixed = true;
      if (!colourMixed && f.opaqueColor() != colour)
        colourMixed = true;
      if (!opacityMixed && opacityKey(f.opacity()) != opacityKey(opacity))
        opacityMixed = true;
      // Compared as lengths: 0.1 at size 12 and 0.05 at size 24 are both 1.2 and not mixed.
      if (!spacingMixed &&
          !ZuGuiUtils::fuzzyEqual(f.characterSpacing() * f.size(), spacing * size, 4))
        spacingMixed = true;
      // Keeps the bits both have, the same as a bitwise and: 0x05 with 0x04 leaves 0x04. A style
      // is thus reported only if the whole selection has it.
      flags &= ~(flags ^ f.flags());
    }
    m_selectionFaceMixed = faceMixed;
    m_selectionCharFormat.setFontFace(familyMixed ? nullptr : face);
    m_selectionCharFormat.setSize(sizeMixed ? -1 : size);
    // The colour is set before the opacity, because it is opaque and would reset the alpha.
    m_selectionCharFormat.setColor(colourMixed ? QColor(0, 0, 0) : colour);
    m_selectionCharFormat.setOpacity(opacityMixed ? 1.0 : opacity);
    m_selectionCharFormat.setCharacterSpacing(spacingMixed ? -100000 : spacing);
    // Must come last: setFontFace writes bold and italic from the first face and
    // setCharacterSpacing clears the fitted mark, and both have to give way to the common flags.
    m_selectionCharFormat.setFlags(flags);
  }
  int alignment = blocks.at(startBlock)->blockFormat().alignment();
  double lineSpacing = blocks.at(startBlock)->blockFormat().lineSpacing();
  for (int b = startBlock + 1; b <= endBlock; ++b) {
    // Once -1, the value stays so, since a real alignment differs from it again.
    if (blocks.at(b)->blockFormat().alignment() != alignment)
      alignment = -1;
    if (blocks.at(b)->blockFormat().lineSpacing() != lineSpacing)
      lineSpacing = -1;
  }
  m_selectionBlockFormat.setAlignment(alignment);
  m_selectionBlockFormat.setLineSpacing(lineSpacing);
}

// ---- Selection shape, clipboard and state ----

void ZuTextCursor::selectionShape(int p_a,
                                  int p_b,
                                  QList<QRectF>* p_rects,
                                  QList<QPolygonF>* p_polygons) const {
  // The outputs are emptied before anything is checked, so an early return leaves no old shape
  // behind. Both lists are needed for a result, and the ends may come in either order.
  if (p_rects)
    p_rects->clear();
  if (p_polygons)
    p_polygons->clear();
  if (!p_rects || !p_polygons || !m_document || p_a < 0 || p_b < 0 || p_a == p_b)
    return;
  const int lo = qMin(p_a, p_b), hi = qMax(p_a, p_b);
  const Place p1 = locate(lo), p2 = locate(hi);
  const ZuTextLine* l1 = lineAt(p1.block, p1.line);
  const ZuTextLine* l2 = lineAt(p2.block, p2.line);
  if (!l1 || !l2)
    return;
  const double x1 = caretX(lo), x2 = caretX(hi);
  // Parts that run to the right edge use the wider of the document's size and the area its text
  // occupies.
  const double w = qMax(m_document->sizePt().width(), m_document->occupiedSizePt().width());
  // All lines in document order, to find the neighbours.
  QList<const ZuTextLine*> lines;
  for (const ZuTextBlock* block : m_document->blocks())
    for (const ZuTextLine* line : block->lines())
      lines.append(line);
  const int i1 = lines.indexOf(l1), i2 = lines.indexOf(l2);
  if (l1 == l2) {
    // A selection within one line gives one rectangle and no polygon.
    p_rects->append(QRectF(x1, l1->rect().top(), x2 - x1, l1->rect().height()));
    return;
  }
  // On neighbouring lines where the second part ends left of where the first begins, the parts do
  // not touch. They become two shapes of their own, as one outline would have to cross itself.
  if (x1 > x2 && i2 == i1 + 1 && l2->rect().top() - l1->rect().bottom() < 20) {
    const QRectF a(x1, l1->rect().top(), w - x1, l1->rect().height());
    const QRectF b(0, l2->rect().top(), x2, l2->rect().height());
    p_rects->append(a);
    p_rects->append(b);
    p_polygons->append(QPolygonF(a));
    p_polygons->append(QPolygonF(b));
    return;
  }
  // h and t bound the full-width band between the first and last line. Taking the smaller and the
  // larger edge keeps the three rectangles from overlapping when lines do: with the first line
  // ending at 20 and the next starting at 18, the first part stops at 18.
  const double h = i1 + 1 < lines.size() ? qMin(l1->rect().bottom(), lines.at(i1 + 1)->rect().top())
                                         : l1->rect().bottom();
  const double t =
      i2 > 0 ? qMax(l2->rect().top(), lines.at(i2 - 1)->rect().bottom()) : l2->rect().top();
  p_rects->append(QRectF(x1, l1->rect().top(), w - x1, h - l1->rect().top()));
  p_rects->append(QRectF(0, h, w, t - h));
  p_rects->append(QRectF(0, t, x2, l2->rect().bottom() - t));
  // One outline around all three parts, clockwise from the top of the caret on the first line.
  p_polygons->append(QPolygonF({QPointF(x1, l1->rect().top()), QPointF(w, l1->rect().top()),
                                QPointF(w, t), QPointF(x2, t), QPointF(x2, l2->rect().bottom()),
                                QPointF(0, l2->rect().bottom()), QPointF(0, h), QPointF(x1, h)}));
}

ZuTextDocumentMimeData* ZuTextCursor::createMimeData() const {
  if (!m_document || !hasSelection())
    return nullptr;
  const int from = selectionStart(), to = selectionEnd() - 1;
  // The caller owns the new object. It carries plain text for other programs and the formatted
  // bytes for payloadOf.
  return new ZuTextDocumentMimeData(m_document->plainText(from, to),
                                    m_document->toByteArray(from, to, true));
}

void ZuTextCursor::paste(const QMimeData* p_data) {
  if (!m_document || !isValid() || !p_data)
    return;
  const QByteArray payload = ZuTextDocumentMimeData::payloadOf(p_data);
  if (!payload.isEmpty()) {
    ZuTextDocument source;
    // Set before the bytes are read, so that the insertion format is in place as the source's
    // default while it is being filled.
    source.setDefaultCharFormat(m_insertionCharFormat);
    // A payload that cannot be read falls through to the plain text; one that can returns at once,
    // so the content is not inserted twice.
    if (source.fromByteArray(payload, true, 0)) {
      insertDocument(source);
      return;
    }
  }
  if (p_data->hasText())
    insertText(p_data->text());
}

QByteArray ZuTextCursor::toByteArray() const {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream.setVersion(kStreamVersion);
  // The anchor goes first, and fromByteArray depends on this order.
  stream << qint32(m_anchor) << qint32(m_position);
  return bytes;
}

bool ZuTextCursor::fromByteArray(const QByteArray& p_bytes) {
  QDataStream stream(p_bytes);
  stream.setVersion(kStreamVersion);
  qint32 anchor = -1, position = -1;
  stream >> anchor >> position;
  if (stream.status() != QDataStream::Ok)
    return false;
  // The anchor is placed first and the position then moved with KeepAnchor, which restores the
  // direction of the selection. A stored anchor of -1 comes back equal to a valid position,
  // because moveTo starts a missing anchor there. If the second step fails, the caret is left at
  // the anchor.
  return setPosition(anchor, MoveAnchor) && setPosition(position, KeepAnchor);
}
