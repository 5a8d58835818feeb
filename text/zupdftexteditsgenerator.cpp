/*
 * Turns chosen character ranges of a PDF page into rich text boxes that can be edited, imitating
 * the page's layout with the faces at hand. prepare() reads the characters, finds a face for their
 * text objects and gathers them in m_runs; generate() then sorts those runs by angle and line and
 * builds a box per angle. Because the chosen face may have other widths than the page's font,
 * spaces, blank lines, letter spacing and line spacing are worked out from measured positions.
 * m_runs links the two steps, so prepare() has to come first, and both hold the engine lock while
 * they work.
 */
#include "text/zupdftexteditsgenerator.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfowntexts.h"
#include "model/zupdfpage.h"
#include "model/zupdfpagetext.h"
#include "pdf/doc/fpdf_zu_text.h"
#include "pdf/doc/fpdf_zu_textpage.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftfontdbface.h"
#include "text/zuftlibrary.h"
#include "text/zupdftextdocumentwriter.h"
#include "text/zutextblock.h"
#include "text/zutextcharformat.h"
#include "text/zutextdocument.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The glyph box of the face's y-down form in the y-up form of the records.
QRectF yUp(const QRectF& p_box) {
  // A glyph without ink, such as a space, has a box of no width and height and stays a null
  // rectangle. Otherwise the edges swap with their signs: a y-down box from -8 to 2 becomes one
  // from -2 to 8, so top() of the result is the lowest edge and bottom() the highest.
  // createTextBox() relies on this when it compares the box with ascent and descent.
  if (p_box.isNull())
    return QRectF();
  return QRectF(QPointF(p_box.left(), -p_box.bottom()), QPointF(p_box.right(), -p_box.top()));
}

// A name query of the layer into a 4,096-byte buffer; empty when absent or too long.
template <typename Query>
QString nameOf(Query p_query, FPDF_PAGEOBJECT p_object, int p_source) {
  // The returned length counts the terminating zero, hence length - 1 below. A length above the
  // buffer size means the name did not fit, and it is given up rather than used cut off, as a
  // shortened name could match another font.
  char buffer[4096];
  const int length = p_query(p_object, p_source, buffer, int(sizeof(buffer)));
  if (length <= 0 || length > int(sizeof(buffer)))
    return QString();
  return QString::fromUtf8(buffer, length - 1);
}

// The list's order is the order in which mapFont() tries the names, so a name already present
// keeps its earlier place. A name that is empty once its prefix is gone is dropped.
void addName(QStringList* p_names, const QString& p_name) {
  const QString name = ZuPDFTextEditsFromFPDFTextReconstructor::stripSubsetPrefix(p_name);
  if (!name.isEmpty() && !p_names->contains(name))
    p_names->append(name);
}

}  // namespace

// ---- ZuPDFBaseTextEditsGenerator ----

ZuPDFBaseTextEditsGenerator::ZuPDFBaseTextEditsGenerator(ZuPDFPage* p_page) : m_page(p_page) {
  // Without a page the members set below keep their initial values. With one, m_valid needs the
  // page handle, the private data and its text documents item together, since createTextBox() uses
  // the item without testing it again.
  if (!m_page)
    return;
  m_pageHandle = m_page->handle();
  m_privateData = dynamic_cast<ZuPDFPagePrivateData*>(m_page->privateData());
  m_textDocumentsItem = m_privateData
                            ? dynamic_cast<ZuPDFPagePrivateData::TextDocumentsItem*>(
                                  m_privateData->item(ZuPDFPagePrivateData::TextDocumentsId))
                            : nullptr;
  m_valid = m_pageHandle && m_privateData && m_textDocumentsItem;
}

// Makes one text box for each group of runs that share an angle key. The runs are changed in
// place: their aligned positions are set here and createTextBox() inserts spaces into them. The
// groups and lines hold pointers into p_runs, so the vector must not grow or shrink until this
// returns.
void ZuPDFBaseTextEditsGenerator::buildTextBoxes(QVector<Run>& p_runs) {
  if (!m_valid)
    return;
  struct Group {
    double angleSum = 0;
    QList<Run*> runs;
  };
  std::map<int, Group> groups;
  for (Run& run : p_runs) {
    const int key = angleKey(run.angle);
    Group& group = groups[key];
    group.angleSum += run.angle;
    group.runs.append(&run);
  }
  for (auto& entry : groups) {
    Group& group = entry.second;
    // The mean angle smooths small differences inside a group: runs at 29.9 and 30.1 degrees under
    // one key are both laid out at 30. The division is sound because a group comes into being
    // together with its first run.
    const double angle = group.angleSum / group.runs.size();
    // Turning the origins by the group's angle makes the baselines horizontal, so that lines can
    // be told apart by y alone and gaps measured along x. createTextBox() turns the finished
    // corner back by the same angle.
    QTransform align;
    align.rotate(angle);
    for (Run* run : group.runs) {
      for (Char& c : run->chars) {
        const QPointF aligned = align.map(QPointF(c.x, c.y));
        c.alignedX = aligned.x();
        c.alignedY = aligned.y();
      }
    }
    QVector<Line> lines = groupIntoLines(group.runs);
    createTextBox(lines, angle, true, true);
  }
}

// Collects runs whose baselines nearly agree into lines, then orders the lines from top to bottom
// and the runs of a line from left to right. A run is placed as a whole by its first character.
QVector<ZuPDFBaseTextEditsGenerator::Line> ZuPDFBaseTextEditsGenerator::groupIntoLines(
    const QList<Run*>& p_group) const {
  QVector<Line> lines;
  for (Run* run : p_group) {
    if (run->chars.isEmpty())
      continue;
    const double d = run->chars.first().alignedY;
    Line* target = nullptr;
    for (Line& line : lines) {
      // The comparison is with the run that began the line, not with the last one added, so a line
      // cannot drift. With baselines at 700, 701.5 and 703, the second joins the first, while the
      // third is 3 away from 700 and begins a new line.
      if (std::abs(line.y - d) <= 2.0) {
        target = &line;
        break;
      }
    }
    if (!target) {
      lines.append(Line());
      // This pointer into the vector holds just for the current run, as the next append may move
      // the lines.
      target = &lines.last();
      target->y = d;
    }
    target->runs.append(run);
  }
  // Page coordinates grow upwards, so the larger y comes first. The stable sort leaves lines of
  // equal height in the order they were found.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const Line& a, const Line& b) { return a.y > b.y; });
  for (Line& line : lines) {
    std::stable_sort(line.runs.begin(), line.runs.end(), [](const Run* a, const Run* b) {
      return a->chars.first().alignedX < b->chars.first().alignedX;
    });
  }
  return lines;
}

// Lines must be sorted from top to bottom and carry aligned positions. p_distributeGaps lets
// leftover horizontal distances become letter spacing, and p_adjustLineSpacing does the same for
// vertical distances through the line spacing factor. The steps depend on their order: spaces
// change the characters that letter spacing is stored on, and the box size is known only after the
// rebuilt text has been laid out.
void ZuPDFBaseTextEditsGenerator::createTextBox(QVector<Line>& p_lines,
                                                double p_angle,
                                                bool p_distributeGaps,
                                                bool p_adjustLineSpacing) {
  if (p_lines.isEmpty())
    return;
  // 1. Line metrics and the rectangle of the group.
  QRectF rect;
  for (Line& line : p_lines) {
    line.largestAscent = line.smallestDescent = line.upperExtent = line.lowerExtent =
        line.largestLineGap = 0;
    line.lineSpacingFactor = 1.0;
    for (Run* run : line.runs) {
      for (Char& c : run->chars) {
        line.largestAscent = std::max(line.largestAscent, c.ascent);
        line.smallestDescent = std::min(line.smallestDescent, c.descent);
        for (const Glyph& glyph : c.glyphs) {
          line.upperExtent = std::max(glyph.box.bottom(), line.largestAscent);
          line.lowerExtent = std::min(glyph.box.top(), line.smallestDescent);
          // Height covers at least the character's ascent and descent, so a line of low letters
          // still takes its full height, while the width follows the ink alone. penOffset places
          // the later glyphs of a character that maps to several.
          const QRectF box(QPointF(c.alignedX + glyph.penOffset + glyph.box.left(),
                                   c.alignedY + std::min(glyph.box.top(), c.descent)),
                           QPointF(c.alignedX + glyph.penOffset + glyph.box.right(),
                                   c.alignedY + std::max(glyph.box.bottom(), c.ascent)));
          rect = rect.isNull() ? box : rect.united(box);
        }
        line.largestLineGap = std::max(line.largestLineGap, c.lineGap);
        c.letterSpacing = 0;
      }
    }
  }
  // No character had a glyph or placeholder with a box, so there is nothing to measure and no text
  // box is made.
  if (rect.isNull())
    return;
  // 2. The upper-left corner of the text, turned back onto the page.
  QTransform back;
  back.rotate(-p_angle);
  // The rectangle is y-up, so bottomLeft(), the corner with the larger y, is the upper-left corner
  // as seen on the page.
  QPointF anchor = back.map(rect.bottomLeft());
  const QSizeF initialSize = rect.size();
  const double left = rect.left();

  // 3. Spaces and letter spacing.
  for (Line& line : p_lines) {
    // prevRun and prev name the character before the current one and carry over from run to run,
    // so that a gap between two runs of a line is measured like one inside a run. They start
    // afresh with each line.
    Run* prevRun = nullptr;
    int prev = -1;
    for (Run* run : line.runs) {
      for (int i = 0; i < run->chars.size(); ++i) {
        double t = 0;
        if (prevRun) {
          // A copy, because inserting spaces below may move the characters of this run.
          const Char p = prevRun->chars[prev];
          const Char& c = run->chars[i];
          if (p.spaceAdvance != 0) {
            // t is the distance the layout would leave uncovered after the previous character,
            // measured with the chosen face. Say a letter at 100 has an advance of 5 in that face
            // and 6 on the page, the next stands at 109 and a space is 3 wide: t is 4, the gap
            // counted for spaces is 3, one space goes in, and the t of 1 that remains becomes
            // letter spacing.
            t = c.alignedX - (p.alignedX + p.advance);
            // The spaces a gap holds are counted from where the page's own letter ends: a
            // stand-in narrower than the drawn letters leaves gaps inside words that the page
            // does not have.
            const double gap =
                p.pageAdvance > 0 && !c.stacked ? c.alignedX - (p.alignedX + p.pageAdvance) : t;
            int n = 0;
            // Rounding puts the limit at half a space: a gap of 0.4 space widths gives no space,
            // one of 0.6 gives one. kMaxInserted bounds what a very wide gap can add.
            if (gap > 0.01)
              n = std::min(kMaxInserted, int(qRound(gap / p.spaceAdvance)));
            // A word space of the page stays a space, however narrow: its letter spacing takes
            // back what it adds.
            if (n == 0 && c.spaceBefore)
              n = 1;
            if (n >= 1) {
              // The space copies the letter before it, so it takes on that letter's format, size
              // and page index. The shared index also keeps usedRanges() from reporting anything
              // new.
              Char space = p;
              space.code = 32;
              for (int k = 0; k < n; ++k)
                prevRun->chars.insert(prev + 1, space);
              // Spaces put into the run being walked push the current character back by n, so i
              // has to follow or it would be visited again. In an earlier run they go to its end
              // and i stays.
              if (prevRun == run)
                i += n;
              t -= n * p.spaceAdvance;
              // prev now names the last inserted space, which therefore receives the remaining
              // distance as its letter spacing.
              prev += n;
            } else if (prevRun == run && !p.glyphs.isEmpty() && !run->chars[i].glyphs.isEmpty() &&
                       run->face) {
              FT_Face ft = run->face->ftFace();
              const int units = ft ? ft->units_per_EM : 0;
              FT_Vector kerning{0, 0};
              // Kerning comes in font units and is scaled by the size: -100 units at size 12 in a
              // face of 1000 units per em is -1.2. The layout is expected to apply it, so t keeps
              // only what goes beyond it, and kerningAfter notes the amount for the correction
              // made after this loop.
              if (units != 0 &&
                  FT_Get_Kerning(ft, p.glyphs.last().index, run->chars[i].glyphs.first().index,
                                 FT_KERNING_UNSCALED, &kerning) == 0 &&
                  kerning.x != 0) {
                const Char& cc = run->chars[i];
                const double kern = double(kerning.x) * cc.size / units;
                t = cc.alignedX - (p.alignedX + p.advance + kern);
                prevRun->chars[prev].kerningAfter = kern;
              }
            }
          }
        } else {
          // The first character of a line is measured against the left edge of the whole box,
          // which is how indented lines get their leading spaces. It is copied because the
          // insertion below may move the run's characters.
          const Char c = run->chars[i];
          if (c.spaceAdvance != 0) {
            t = c.alignedX - (left - c.spaceBox.left());
            const double start =
                c.alignedX + (c.glyphs.isEmpty() ? 0 : c.glyphs.first().box.left());
            // A line starts with the ink of its first glyph at the box's left edge: a line whose
            // first glyph stands farther right than that (its pen at the edge but a wider side
            // bearing, as a bold capital has beside a serif letter) needs a space too, which
            // the letter spacing then shortens.
            if (t > 0.01 || (p_distributeGaps && start - left > 0.01)) {
              // Rounding up makes the spaces reach or pass the glyph's ink: an indent of 10 with
              // spaces 4 wide takes three, 12 in all, and the negative remainder then draws the
              // last one in.
              const int n = std::min(kMaxInserted, int(std::ceil((start - left) / c.spaceAdvance)));
              if (n >= 1) {
                Char space = c;
                space.code = 32;
                for (int k = 0; k < n; ++k)
                  run->chars.insert(i, space);
                i += n;
                t -= n * c.spaceAdvance;
                // Naming the last leading space as the previous character lets the code below
                // store the remainder on it. A first character without leading spaces has no
                // predecessor, and its t is dropped.
                prevRun = run;
                prev = i - 1;
              }
            }
          }
        }
        // Letter spacing is kept on the character before the gap as a fraction of its size: 1.2
        // left over after a letter of size 12 gives 0.1. Distances up to 0.01 count as rounding
        // noise, which also avoids needless differences in format between neighbours.
        if (std::abs(t) > 0.01 && prevRun && p_distributeGaps) {
          Char& p = prevRun->chars[prev];
          if (p.size > 0)
            p.letterSpacing = t / p.size;
        }
        prevRun = run;
        prev = i;
      }
    }
  }

  // The layout kerns two letters only when they share their format: where the letter
  // spacing that counted on the kerning parts them, the spacing makes up for it.
  for (Line& line : p_lines) {
    Char* previous = nullptr;
    for (Run* run : line.runs) {
      for (Char& c : run->chars) {
        // Differing letter spacing means differing formats, so the pair is not kerned and the
        // kerning that t left out has to be added: -1.2 at size 12 lowers the spacing by 0.1. No
        // characters are inserted in this loop, so the pointer stays good.
        if (previous && previous->kerningAfter != 0 && previous->size > 0 &&
            previous->letterSpacing != c.letterSpacing)
          previous->letterSpacing += previous->kerningAfter / previous->size;
        previous = &c;
      }
    }
  }

  // 4. Blank lines and line spacing.
  for (int li = 0; li + 1 < p_lines.size(); ++li) {
    // The line is copied because inserting blank lines below may move the vector. For the same
    // reason nextTop is computed before the insertion and next is not used after it.
    const Line line = p_lines[li];
    if (line.runs.isEmpty() || line.runs.last()->chars.isEmpty())
      continue;
    const Char& last = line.runs.last()->chars.last();
    const double h = last.lineHeight;
    if (h == 0)
      continue;
    double top = line.y + line.upperExtent;
    const double e = top - (line.upperExtent - line.lowerExtent + line.largestLineGap);
    const Line& next = p_lines[li + 1];
    const double nextTop = next.y + next.upperExtent;
    // e is where the following line's top would be at normal spacing. With a baseline at 700,
    // extents of 10 and -3, a gap of 1 and a line height of 14, e is 696; if the next top is at
    // 665, 31 / 14 rounds to two blank lines.
    const int n = std::min(kMaxInserted, int(qRound((e - nextTop) / h)));
    int target = li;
    if (n >= 1) {
      const double a = last.ascent, d = last.descent, g = last.lineGap;
      for (int k = 0; k < n; ++k) {
        Line blank;
        // Blank lines stack downwards from e, one line height of the last character apart. In the
        // example their baselines are 686 and 672.
        blank.y = e - a - k * (a - d + g);
        blank.largestAscent = a;
        blank.smallestDescent = d;
        blank.upperExtent = a;
        blank.lowerExtent = d;
        blank.largestLineGap = g;
        p_lines.insert(li + 1 + k, blank);
      }
      // The last blank line now borders on the next text, so it carries the remaining distance.
      // Moving li past the inserted lines keeps them from being measured themselves.
      target = li + n;
      top = p_lines[target].y + p_lines[target].upperExtent;
      li += n;
    }
    if (p_adjustLineSpacing) {
      Line& spaced = p_lines[target];
      const double m = spaced.upperExtent - spaced.lowerExtent + spaced.largestLineGap;
      // The factor stretches the line so that the next one starts where the page has it: with the
      // last blank line's top at 682 and a height of 14, (682 - 665) / 14 is about 1.21. Lines
      // that overlap so far that the result is zero or less keep 1, as does the last line, which
      // has no successor.
      const double f = m == 0 ? 1 : (top - nextTop) / m;
      spaced.lineSpacingFactor = f > 0 ? f : 1;
    }
  }

  // 5. The rich text.
  ZuTextDocument document;
  document.setSizePt(initialSize);
  document.setSizeMode(1);
  ZuTextCharFormat current = document.defaultCharFormat();
  for (int li = 0; li < p_lines.size(); ++li) {
    const Line& line = p_lines[li];
    // The line break goes in before each line but the first, so that a blank line becomes an empty
    // block and the text does not end with a surplus one.
    if (li > 0)
      document.insertPlainText(document.endPosition(), QStringLiteral("\n"), current,
                               ZuTextBlockFormat());
    for (const Run* run : line.runs) {
      for (const Char& c : run->chars) {
        ZuTextCharFormat format = document.defaultCharFormat();
        format.setSize(c.size);
        format.setColor(c.color);
        format.setFontFace(c.face);
        format.setFittedCharacterSpacing(c.letterSpacing);
        // The code is a full code point; fromUcs4 turns one above 0xFFFF into a surrogate pair.
        const uint code = c.code;
        document.insertPlainText(document.endPosition(), QString::fromUcs4(&code, 1), format,
                                 ZuTextBlockFormat());
        current = format;
      }
    }
    if (!document.blocks().isEmpty()) {
      // Set once the line's text is in, when the last block is this line's. A blank line has no
      // characters of its own and takes the format of the last character before it.
      ZuTextBlockFormat block;
      block.setLineSpacing(line.lineSpacingFactor);
      document.blocks().last()->setBlockFormat(block);
      document.blocks().last()->setCharFormat(current);
    }
  }
  // 6.
  document.layout(false);
  // The size comes from the layout, not from the measured rectangle, as the rebuilt text may
  // differ from it a little. One unit more in each direction leaves some slack.
  const QSizeF size = document.occupiedSizePt() + QSizeF(1, 1);
  // 7.
  double rotation = -p_angle;
  if (!m_outputTransform.isIdentity()) {
    // A transform may turn or mirror the page, so the angle is measured again: a unit step along
    // the baseline is mapped and its direction taken. For a text angle of 30 the step points to
    // -30 degrees, which agrees with the plain -p_angle used without a transform.
    const double radians = -p_angle * kPi / 180.0;
    const QPointF mappedAnchor = m_outputTransform.map(anchor);
    const QPointF direction =
        m_outputTransform.map(anchor + QPointF(std::cos(radians), std::sin(radians))) -
        mappedAnchor;
    anchor = mappedAnchor;
    rotation = -(-std::atan2(direction.y(), direction.x()) * 180.0 / kPi);
  }
  // 8. The page text box.
  ZuPDFPagePrivateData::TextDocument* record = m_textDocumentsItem->newTextDocument();
  if (!record)
    return;
  // An upright box reaches to the right edge of the page's text: a word added to the line
  // then moves the rest of it to the right, as on the page, and wraps only at that edge,
  // not at the first letter typed (the text's own size would leave no room).
  QSizeF frame = size;
  if (qFuzzyIsNull(rotation) && m_outputTransform.isIdentity()) {
    const double right = textRightEdge();
    if (right - anchor.x() > frame.width())
      frame.setWidth(right - anchor.x());
  }
  record->setPosition(anchor);
  record->setSize(frame);
  // The content size stays that of the text itself, even where the frame was widened. With the
  // corner at 72, text 100 wide and a right edge at 540, the frame is 468 wide and the content
  // 100.
  record->setContentSize(size);
  record->setRotation(rotation);
  record->setContent(document.toByteArray(true));
  // 9. Its objects on top of the page; the caller writes the content.
  ZuPDFTextDocumentWriter writer;
  // The record has to exist by now, since its id is passed on with the objects. Position and
  // rotation are the mapped ones, the same as in the record.
  writer.writeTextDocument(m_page, record->id(), &document, anchor, rotation, false, QSizeF(),
                           false, nullptr, false, false, nullptr);
  m_generatedTextDocuments.append(record);
}

// Looks at the whole page's characters, not just the converted ones, leaving out those of type 1.
// Without a text page or measurable characters the result is 0, and the caller then leaves the
// frame as it is.
double ZuPDFBaseTextEditsGenerator::textRightEdge() const {
  ZuPDFPageText* pageText = m_page ? m_page->pageText() : nullptr;
  FPDF_TEXTPAGE textPage = pageText ? pageText->textPage() : nullptr;
  double right = 0;
  const int count = textPage ? FPDFText_CountChars(textPage) : 0;
  for (int i = 0; i < count; ++i) {
    double left = 0, charRight = 0, bottom = 0, top = 0;
    if (FPDFText_GetCharType(textPage, i) != 1 &&
        FPDFText_GetCharBox(textPage, i, &left, &charRight, &bottom, &top))
      right = std::max(right, charRight);
  }
  return right;
}

// ---- ZuPDFTextEditsFromFPDFTextReconstructor ----

ZuPDFTextEditsFromFPDFTextReconstructor::ZuPDFTextEditsFromFPDFTextReconstructor(
    ZuPDFPage* p_page,
    const QList<Range>& p_ranges)
    : ZuPDFBaseTextEditsGenerator(p_page), m_ranges(p_ranges) {
  if (m_page) {
    m_pageText = m_page->pageText();
    m_textPage = m_pageText ? m_pageText->textPage() : nullptr;
  }
  // The base constructor has already judged the page; this adds the text page, without which no
  // character can be read.
  m_valid = m_valid && m_pageText && m_textPage;
}

ZuPDFTextEditsFromFPDFTextReconstructor::~ZuPDFTextEditsFromFPDFTextReconstructor() = default;

// Has to run before the program asks for a reconstructor through the base class, which learns of
// this class by the factory alone.
void ZuPDFTextEditsFromFPDFTextReconstructor::install() {
  ZuPDFPageTextReconstructor::setFactory(
      [](ZuPDFPage* p_page, const QList<Range>& p_ranges) -> ZuPDFPageTextReconstructor* {
        return new ZuPDFTextEditsFromFPDFTextReconstructor(p_page, p_ranges);
      });
}

// Removes the tag of six capitals and a plus sign that PDF puts before the name of a subset font:
// "ABCDEF+Times" becomes "Times", while "AbCDEF+Times" is returned unchanged. The length test
// comes first because at(6) needs seven characters.
QString ZuPDFTextEditsFromFPDFTextReconstructor::stripSubsetPrefix(const QString& p_name) {
  if (p_name.size() < 7 || p_name.at(6) != QLatin1Char('+'))
    return p_name;
  for (int i = 0; i < 6; ++i) {
    if (p_name.at(i) < QLatin1Char('A') || p_name.at(i) > QLatin1Char('Z'))
      return p_name;
  }
  return p_name.mid(7);
}

// Gives the text page indexes that prepare() took, sorted and joined into ranges: 3, 4, 5 and 9
// become 3 to 5 and 9 to 9. Indexes that occur twice, from overlapping input ranges or inserted
// spaces, fall into the range already there.
QList<ZuPDFPageTextReconstructor::Range> ZuPDFTextEditsFromFPDFTextReconstructor::usedRanges()
    const {
  QList<int> indexes;
  for (const Run& run : m_runs) {
    for (const Char& c : run.chars)
      indexes.append(c.index);
  }
  std::sort(indexes.begin(), indexes.end());
  QList<Range> ranges;
  for (int index : indexes) {
    if (!ranges.isEmpty() && ranges.last().second + 1 >= index)
      ranges.last().second = std::max(ranges.last().second, index);
    else
      ranges.append({index, index});
  }
  return ranges;
}

// Fills m_runs and m_reports from scratch. The result is true only when there is nothing to
// report; false need not mean that nothing can be converted, since missing glyphs, for one, are
// reported while their characters stay in m_runs.
bool ZuPDFTextEditsFromFPDFTextReconstructor::prepare() {
  const ZuEngineLock locker;
  m_reports.clear();
  m_runs.clear();
  const int count = m_valid ? FPDFText_CountChars(m_textPage) : 0;
  if (!m_valid || count <= 0 || m_ranges.isEmpty()) {
    m_reports.append({0, 0});
    return false;
  }
  const QSet<int> texts = ZuPDFOwnTexts::pageTextDocuments(m_page->document(), m_page->index());
  const QSet<int> signs = ZuPDFOwnTexts::pageSigns(m_page->document(), m_page->index());
  bool seen = false, undecodable = false, ownSkipped = false, notAllOwn = false;
  bool glyphsMissing = false, someGlyphsFound = false;
  // Each way of failing to read a character sets its own bit, so one report can tell of several: a
  // missing origin and a bad font size give 0x8 + 0x20 = 0x28.
  int detail = 0;
  QPointF previousOrigin(-DBL_MAX, -DBL_MAX);
  for (const Range& range : m_ranges) {
    // Ranges may reach beyond the page: -5 to 1000 on a page of 200 characters becomes 0 to 199.
    // One that lies wholly outside ends up with last below first and is passed over.
    const int first = std::max(range.first, 0);
    const int last = std::min(range.second, count - 1);
    // -2 stands for no usable neighbour and differs from -1, which is tested for below as a
    // character type. It keeps a character from being taken as stacked at the start of a range or
    // after a generated character.
    int previousKind = -2;
    int previousTaken = first - 1;
    for (int i = first; i <= last; ++i) {
      const int kind = FPDFText_GetCharType(m_textPage, i);
      if (kind == FPDF_ZU_CHAR_GENERATED) {
        previousKind = -2;
        continue;
      }
      seen = true;
      if (kind == FPDF_ZU_CHAR_NOT_UNICODE || kind == -1)
        undecodable = true;
      if (kind != FPDF_ZU_CHAR_NORMAL && kind != FPDF_ZU_CHAR_HYPHEN && kind != FPDF_ZU_CHAR_PIECE)
        continue;
      const unsigned int unicode = FPDFText_GetUnicode(m_textPage, i);
      if (unicode == 0) {
        undecodable = true;
        continue;
      }
      FPDF_PAGEOBJECT object = FPDFText_GetTextObject(m_textPage, i);
      if (!object) {
        detail |= 0x1;
        continue;
      }
      if (FPDFPageObj_GetType(object) != FPDF_PAGEOBJ_TEXT) {
        detail |= 0x2;
        continue;
      }
      const float angle = FPDFText_GetCharAngle(m_textPage, i);
      if (angle < 0) {
        detail |= 0x4;
        continue;
      }
      // Radians become degrees, and whole turns are removed.
      const double runAngle = std::fmod(double(angle) * 180.0 / kPi, 360.0);
      double ox = 0, oy = 0;
      if (!FPDFText_GetCharOrigin(m_textPage, i, &ox, &oy)) {
        detail |= 0x8;
        continue;
      }
      FS_MATRIX matrix;
      if (!FPDFText_GetMatrix(m_textPage, i, &matrix)) {
        detail |= 0x10;
        continue;
      }
      // The length of (a, c) gives the scale whatever the rotation: a = 12, c = 0 and a = 0, c =
      // -12 both give 12. Multiplied by the font size it yields the size on the page, so a font of
      // size 1 under such a matrix counts as 12.
      const double scale = std::sqrt(double(matrix.a) * matrix.a + double(matrix.c) * matrix.c);
      const double fontSize = FPDFText_GetFontSize(m_textPage, i);
      if (!(fontSize > 0)) {
        detail |= 0x20;
        continue;
      }
      if (ZuPDFOwnTexts::isOwnObject(object, texts, signs)) {
        ownSkipped = true;
        continue;
      }
      notAllOwn = true;
      // A run holds neighbouring characters of one text object, and its angle is that of its first
      // character. Comparing with the last run alone means that an object met again after another
      // one starts a second run, which keeps the reading order. Without a face the character is
      // skipped.
      if (m_runs.isEmpty() || m_runs.last().textObject != object) {
        ZuFTFace* face = mapFont(object);
        if (!face)
          continue;
        Run run;
        run.angle = runAngle;
        run.face = face;
        run.textObject = object;
        m_runs.append(run);
      }
      Run& run = m_runs.last();
      Char c;
      c.index = i;
      // A space between this character and the one taken before it that was left out (one the
      // text page made up, or one of no usable text object).
      for (int j = previousTaken + 1; j < i && !c.spaceBefore; ++j)
        c.spaceBefore = FPDFText_GetUnicode(m_textPage, j) == 32;
      previousTaken = i;
      c.code = kind == FPDF_ZU_CHAR_HYPHEN ? 45 : unicode;
      c.x = c.alignedX = ox;
      c.y = c.alignedY = oy;
      double pageAdvance = 0;
      if (FPDFText_GetCharWidth(m_textPage, i, &pageAdvance) && pageAdvance > 0)
        c.pageAdvance = pageAdvance;
      unsigned int r = 0, g = 0, b = 0, a = 255;
      // The fill colour comes first and the stroke colour stands in when there is none to read;
      // failing both, the text is black.
      if (FPDFText_GetFillColor(m_textPage, i, &r, &g, &b, &a) ||
          FPDFText_GetStrokeColor(m_textPage, i, &r, &g, &b, &a))
        c.color = QColor(int(r), int(g), int(b), int(a));
      else
        c.color = QColor(0, 0, 0);
      c.face = run.face;
      c.size = fontSize * scale;
      const ZuFTFaceMetrics metrics(c.face, c.size);
      c.ascent = metrics.ascender();
      c.descent = metrics.descender();
      c.lineHeight = metrics.height();
      c.lineGap = metrics.lineGap();
      FT_Face ft = c.face->ftFace();
      const bool hasKerning = ft && FT_HAS_KERNING(ft);
      QVector<ZuFTGlyphIndex> mapped;
      c.face->mapText(QVector<uint>{c.code}, mapped, nullptr);
      // Glyph index 0 is a font's sign for a missing character, so one such index makes the whole
      // mapping unusable.
      bool usable = !mapped.isEmpty();
      for (const ZuFTGlyphIndex& glyph : mapped)
        usable = usable && glyph.glyphIndex > 0;
      if (usable) {
        // Places the glyphs of one character after each other. With advances of 5 and 6 and a
        // kerning of -1, the second glyph starts at 4 and the character's advance is 10.
        double pen = 0;
        for (int k = 0; k < mapped.size(); ++k) {
          Glyph glyph;
          glyph.index = quint32(mapped[k].glyphIndex);
          glyph.box = yUp(metrics.glyphBox(mapped[k].glyphIndex));
          glyph.advance = metrics.advance(mapped[k].glyphIndex).x();
          if (hasKerning && k > 0) {
            FT_Vector kerning{0, 0};
            if (FT_Get_Kerning(ft, quint32(mapped[k - 1].glyphIndex), glyph.index,
                               FT_KERNING_UNSCALED, &kerning) == 0)
              glyph.kerning = double(kerning.x) * metrics.scale();
          }
          pen += glyph.kerning;
          glyph.penOffset = pen;
          pen += glyph.advance;
          c.glyphs.append(glyph);
        }
        c.advance = pen;
        someGlyphsFound = true;
      } else {
        QRectF box;
        QPointF advance;
        // The placeholder gives the character a box and an advance, so it still takes up room in
        // the measurements. The character keeps its code, and the text is not lost.
        if (metrics.placeholderGlyph(false, &box, &advance)) {
          Glyph glyph;
          glyph.box = yUp(box);
          glyph.advance = advance.x();
          c.glyphs.append(glyph);
          c.advance = glyph.advance;
        }
        glyphsMissing = true;
      }
      QVector<ZuFTGlyphIndex> space;
      c.face->mapText(QVector<uint>{32u}, space, nullptr);
      // Without a space glyph no space width is set; createTextBox() tests that width against zero
      // before it divides by it to count spaces.
      if (!space.isEmpty() && space.first().glyphIndex > 0) {
        c.spaceBox = yUp(metrics.glyphBox(space.first().glyphIndex));
        c.spaceAdvance = metrics.advance(space.first().glyphIndex).x();
        someGlyphsFound = true;
      } else {
        glyphsMissing = true;
      }
      const QPointF origin(ox, oy);
      if (((previousKind == FPDF_ZU_CHAR_NORMAL && kind == FPDF_ZU_CHAR_NORMAL) ||
           (previousKind == FPDF_ZU_CHAR_PIECE && kind == FPDF_ZU_CHAR_PIECE)) &&
          origin == previousOrigin) {
        // Stacked on one origin: one after the other, from the last character appended.
        const Char* before = run.chars.isEmpty() ? nullptr : &run.chars.last();
        if (!before && m_runs.size() > 1 && !m_runs[m_runs.size() - 2].chars.isEmpty())
          before = &m_runs[m_runs.size() - 2].chars.last();
        if (before) {
          // Characters that share an origin would fall on top of each other. With the one before
          // at 100 and an advance of 5, this one moves to 105. As that position comes from the
          // chosen face's advance, the stacked flag tells createTextBox() not to measure the gap
          // with the page's own width.
          c.x = before->x + before->advance;
          c.stacked = true;
        }
      }
      run.chars.append(c);
      previousKind = kind;
      // Keeps the origin as the page gives it, not the moved position, so that a third character
      // on the same spot is recognised too.
      previousOrigin = origin;
    }
  }
  // Runs whose characters all went elsewhere are dropped.
  m_runs.erase(std::remove_if(m_runs.begin(), m_runs.end(),
                              [](const Run& run) { return run.chars.isEmpty(); }),
               m_runs.end());
  // The first number names the kind of report and several can be given at once: 3 if all usable
  // characters belonged to own objects, 4 if just some did; 5 if at least some glyphs were found,
  // 6 if none were. Only kind 2 uses the second number, for the detail bits.
  if (!seen) {
    m_reports.append({0, 0});
  } else {
    if (undecodable)
      m_reports.append({1, 0});
    if (detail)
      m_reports.append({2, detail});
    if (ownSkipped)
      m_reports.append({notAllOwn ? 4 : 3, 0});
    if (glyphsMissing)
      m_reports.append({someGlyphsFound ? 5 : 6, 0});
  }
  return m_reports.isEmpty();
}

// Works on what prepare() left in m_runs and changes it by inserting spaces, so a second call
// would need a fresh prepare(). Reports do not stop it; whether to go on after a false result is
// up to the caller.
void ZuPDFTextEditsFromFPDFTextReconstructor::generate() {
  if (!m_valid)
    return;
  const ZuEngineLock locker;
  buildTextBoxes(m_runs);
}

namespace {
// 1 serif, 2 sans serif, 3 monospaced, 4 symbol, 0 when nothing tells. An embedded program of
// one width is monospaced whatever its names say (TeX's typewriter faces are of the family
// "Computer Modern" as much as its roman ones). Then the font's names, when they are of the
// families documents name or of TeX's or URW's naming (descriptor flags are often wrong: many
// makers set "serif" or "symbolic" on every font they write); then the descriptor's flags:
// fixed pitch, serif, and sans serif only where the font says it is a text font of the
// standard character set (TeX's fonts say no more than "symbolic", which tells no design).
int fontDesign(FPDF_PAGEOBJECT p_textObject, const QStringList& p_names) {
  if (FPDFTextObj_GetFontProgramTraits(p_textObject) & FPDF_ZU_PROGRAM_FIXED_PITCH)
    return ZuFTFontDatabase::MonoDesign;
  for (const QString& name : p_names) {
    const int design = ZuFTFontDatabase::designOfName(name);
    if (design != ZuFTFontDatabase::UnknownDesign)
      return design;
  }
  const int flags = FPDFFont_GetFlags(FPDFTextObj_GetFont(p_textObject));
  // Zero and negative values tell nothing. Of the bits, the first match decides: 34 (2 + 32) is
  // serif, 32 alone is sans serif and 4 alone stays unknown.
  if (flags <= 0)
    return ZuFTFontDatabase::UnknownDesign;
  if (flags & 1)
    return ZuFTFontDatabase::MonoDesign;
  if (flags & 2)
    return ZuFTFontDatabase::SerifDesign;
  return flags & 32 ? ZuFTFontDatabase::SansDesign : ZuFTFontDatabase::UnknownDesign;
}

// The characters of a text object as the text page reads them.
QString objectText(FPDF_PAGEOBJECT p_textObject, FPDF_TEXTPAGE p_textPage) {
  if (!p_textPage)
    return QString();
  // The first call asks for the size in bytes. Below 4 there is no more than the two-byte
  // terminator; above 16 MiB the text is not fetched.
  const unsigned long bytes = FPDFTextObj_GetText(p_textObject, p_textPage, nullptr, 0);
  if (bytes < 4 || bytes > (1u << 24))
    return QString();
  // One zero unit more than needed guarantees the terminator that fromUtf16() looks for: 10 bytes
  // give a buffer of 6 units.
  QVector<ushort> buffer(int(bytes / 2) + 1, 0);
  FPDFTextObj_GetText(p_textObject, p_textPage, reinterpret_cast<FPDF_WCHAR*>(buffer.data()),
                      bytes);
  return QString::fromUtf16(buffer.constData());
}
}  // namespace

// Finds a face in falling order of certainty: the standard font's index, exact PostScript names,
// the family with its style, the nearest installed face, and at last a standard face by weight and
// slant. The choice is noted in m_fontMapping under the font's name. Null is returned when the
// font library is not available or the face cannot be opened, and prepare() then skips the
// character.
ZuFTFace* ZuPDFTextEditsFromFPDFTextReconstructor::mapFont(FPDF_PAGEOBJECT p_textObject) {
  ZuFTLibrary* library = ZuFTLibrary::instance();
  ZuFTFontDatabase* database = library ? library->database() : nullptr;
  if (!p_textObject || !database || !library->cache())
    return nullptr;
  // The address keeps nameless fonts apart. When both sources give a name and they differ, the key
  // shows both, the second in brackets.
  QString key = QStringLiteral("Unknown_") + QString::number(quintptr(p_textObject), 16);
  const QString pdfBase = nameOf(FPDFTextObj_GetBaseFontName, p_textObject, 0);
  const QString faceBase = nameOf(FPDFTextObj_GetBaseFontName, p_textObject, 1);
  if (!pdfBase.isEmpty())
    key = pdfBase;
  if (!faceBase.isEmpty() && faceBase != key)
    key += QStringLiteral(" (") + faceBase + QStringLiteral(")");
  const bool italic =
      FPDFTextObj_IsItalic(p_textObject, 0) || FPDFTextObj_IsItalic(p_textObject, 1);
  const int weight = FPDFTextObj_GetFontWeight(p_textObject);

  const ZuFTFontDBFace* entry = nullptr;
  QString lacking;
  if (FPDFTextObj_IsStandardFont(p_textObject)) {
    const int standard = FPDFTextObj_GetStandardFontIndex(p_textObject);
    if (standard >= 0)
      entry = database->faceById(standard);
  }
  if (!entry) {
    QStringList names;
    addName(&names, nameOf(FPDFTextObj_GetFontPsName, p_textObject, 1));
    for (const QString& base : {faceBase, pdfBase}) {
      addName(&names, base);
      // PDF names may join family and style with a comma, which PostScript names do not:
      // "Arial,Bold" is therefore also tried as "Arial-Bold" and "ArialBold".
      if (base.contains(QLatin1Char(','))) {
        addName(&names, QString(base).replace(QLatin1Char(','), QLatin1Char('-')));
        addName(&names, QString(base).remove(QLatin1Char(',')));
      }
    }
    for (const QString& name : names) {
      entry = database->faceByPostScriptName(name, Qt::CaseSensitive, false);
      if (!entry)
        entry = database->faceByPostScriptName(name, Qt::CaseSensitive, true);
      if (!entry) {
        const QByteArray latin1 = name.toLatin1();
        if (FPDFFont_IsStandardFontName(latin1.constData()))
          entry = database->faceById(FPDFFont_GetStandardFontIndex(latin1.constData()));
      }
      if (entry)
        break;
    }
  }
  if (!entry) {
    QStringList families;
    for (const QString& family : {nameOf(FPDFTextObj_GetFontFamilyName, p_textObject, 1),
                                  nameOf(FPDFTextObj_GetFontFamilyName, p_textObject, 0)}) {
      QString name = stripSubsetPrefix(family);
      // Cuts the style off the family name, so that "Times-Roman" is looked up as "Times"; weight
      // and slant go into the query separately.
      name = name.section(QLatin1Char('-'), 0, 0).section(QLatin1Char(','), 0, 0);
      if (!name.isEmpty() && !families.contains(name))
        families.append(name);
    }
    ZuFTFontDatabase::StyleQuery query;
    query.familyMode = 0;
    query.caseSensitive = true;
    query.weightMode = 1;
    // A weight outside 1 to 1000, such as a negative one for unknown, is replaced by 400, the
    // regular weight.
    query.weight = weight >= 1 && weight <= 1000 ? weight : 400;
    query.ignoreItalic = 0;
    query.italic = italic;
    const QList<QStringList> passes = {families, {QStringLiteral("Arial")}};
    for (const QStringList& pass : passes) {
      if (pass.isEmpty())
        continue;
      // Comparing addresses tells the second pass from the first, whose family may itself be
      // Arial: the document's own family is thus searched by style before the nearest face is
      // asked for.
      if (pass.constFirst() == QLatin1String("Arial") && &pass != &passes.constFirst()) {
        // Before any sans serif face: fontconfig's nearest installed face of the font's
        // family and design that has the object's characters (a Times design finds a serif
        // face, a Courier one a monospaced face, a Segoe UI line no symbol face).
        QString missing;
        const int traits = FPDFTextObj_GetFontProgramTraits(p_textObject);
        entry = database->nearestFace(
            stripSubsetPrefix(pdfBase.isEmpty() ? faceBase : pdfBase),
            (traits & FPDF_ZU_PROGRAM_BOLD) ||
                (weight >= 0 && std::abs(weight - 700) < std::abs(weight - 400)),
            italic, fontDesign(p_textObject, {pdfBase, faceBase, families.value(0)}),
            objectText(p_textObject, m_textPage), &missing);
        if (entry && !missing.isEmpty())
          lacking = missing;
        if (entry)
          break;
      }
      // The retries loosen the query step by step, and the changes add up: first letter case, then
      // italics, then the weight mode. All families of the pass are tried before the next
      // loosening, so a closer style in a later family wins over a looser one in the first.
      for (int attempt = 0; attempt < 4 && !entry; ++attempt) {
        if (attempt == 1)
          query.caseSensitive = false;
        if (attempt == 2)
          query.ignoreItalic = 1;
        if (attempt == 3)
          query.weightMode = 2;
        for (const QString& family : pass) {
          query.family = family;
          entry = database->faceByStyle(query);
          if (entry)
            break;
        }
      }
      if (entry)
        break;
    }
  }
  if (!entry) {
    const bool bold = weight >= 0 && std::abs(weight - 700) < std::abs(weight - 400);
    // By the choice made here, 4 is the regular face, 5 bold, 6 bold italic and 7 italic.
    const int standard = italic ? (bold ? 6 : 7) : (bold ? 5 : 4);
    entry = database->faceById(standard);
  }
  ZuFTFace* face = entry ? library->face(entry, true) : nullptr;
  // A stand-in that lacks some of the text's characters says which, beside its name.
  QString mapped = entry && face ? entry->displayName() : QStringLiteral("-");
  // The note is added only if the nearest face search supplied the face, as lacking stays empty
  // otherwise.
  if (entry && face && !lacking.isEmpty())
    mapped += QCoreApplication::translate("ZuPDFTextEditsFromFPDFTextReconstructor", " (lacks %1)")
                  .arg(lacking);
  m_fontMapping.insert(key, mapped);
  return face;
}
