/*
 * Answers questions about a loaded page's characters: which one lies at a point, where the caret
 * goes next, what is selected and what text that gives. Characters are grouped into runs, outlined
 * stretches of one line and angle, which hit tests, painting, copying and markup share. A position
 * is a character index plus a fraction along that character, so 4 is its left side and 4.99999 its
 * right. The selection is kept as index ranges; its runs are built when asked for, and each change
 * is passed on to the document. Headline tags are stored as marks on the page's text objects.
 */
#include "model/zupdfpagetext.h"

#include <QHash>
#include <QTransform>

#include <cmath>

#include "fpdf_edit.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "pdf/doc/fpdf_zu_textpage.h"

namespace {

// The name under which tagRanges() writes its marks and tagOf() looks for them; with another name,
// tags already stored in documents would no longer be found.
const char kTagMark[] = "XXZUPDF_TextTag";
// Where a search for the smallest distance starts; larger than distances on a page.
constexpr double kFar = 2147483647.0;

// Tab, line feed, carriage return and space. A no-break space (160) isn't among them and so counts
// as part of a word.
bool isSpaceUnit(unsigned int p_unit) {
  return p_unit == 9 || p_unit == 10 || p_unit == 13 || p_unit == 32;
}

// Maps a box from the levelled frame, where the text runs along x, back to the page. QRectF's top
// is the smaller y, and y goes up, so the corners are lower left, lower right, upper right, upper
// left as the text is read. Caret, caps and markup quads rely on this order.
QPolygonF cornersOf(const QRectF& p_rect, const QTransform& p_back) {
  QPolygonF polygon;
  polygon << p_back.map(QPointF(p_rect.left(), p_rect.top()))
          << p_back.map(QPointF(p_rect.right(), p_rect.top()))
          << p_back.map(QPointF(p_rect.right(), p_rect.bottom()))
          << p_back.map(QPointF(p_rect.left(), p_rect.bottom()));
  return polygon;
}

// The cheap test of the bounds goes first and spares the polygon test for most shapes away from
// the point.
bool contains(const QRectF& p_bounds, const QPolygonF& p_polygon, const QPointF& p_point) {
  return p_bounds.contains(p_point) && p_polygon.containsPoint(p_point, Qt::OddEvenFill);
}

// The fraction of |p_point| along the quad's first edge, clamped to [0, 0.99999].
double fractionAt(const QPolygonF& p_quad, const QPointF& p_point) {
  const QPointF c0 = p_quad.at(0);
  const QPointF d = p_quad.at(1) - c0;
  const double length = std::hypot(d.x(), d.y());
  // A quad without width has no direction to measure along; this also avoids dividing by zero
  // below.
  if (length <= 0)
    return 0;
  const QPointF v = p_point - c0;
  // The projection on the edge as a share of its length: for an edge from (10, 0) to (20, 0) and
  // the point (13, 4) it is 3 * 10 / 100 = 0.3.
  const double f = (v.x() * d.x() + v.y() * d.y()) / (length * length);
  // Kept below 1, so that index plus fraction still rounds down to the same character.
  return qBound(0.0, f, ZuPDFPageText::RightSide);
}

QPointF centreOf(const QPolygonF& p_quad) {
  QPointF sum;
  for (const QPointF& point : p_quad)
    sum += point;
  return p_quad.isEmpty() ? sum : sum / p_quad.size();
}

// One UTF-16 unit, low byte first: 0x20AC goes out as AC 20. selectedText() reads the bytes back
// as char16_t.
void appendUnit(QByteArray* p_out, unsigned int p_unit) {
  p_out->append(char(p_unit & 0xFF));
  p_out->append(char((p_unit >> 8) & 0xFF));
}

}  // namespace

// Opens the engine's text page and takes over the selection the document kept. The ranges are set
// directly, not through setSelection(), so the document isn't told of what it has just given,
// except when nothing of it is left.
ZuPDFPageText::ZuPDFPageText(ZuPDFPage* p_page) : m_page(p_page) {
  const ZuEngineLock lock;
  if (!m_page || !m_page->handle()) {
    m_loadState = NoPage;
    return;
  }
  m_textPage = FPDFText_LoadPage(m_page->handle());
  m_loadState = m_textPage ? Loaded : LoadFailed;
  // The selection the document kept for the page while it had no text.
  if (m_loadState != Loaded || !m_page->document())
    return;
  const int n = charCount();
  const Ranges kept = m_page->document()->textSelectionOf(m_page);
  for (const Range& range : kept) {
    // Cut to the page's characters: {0, 499} on a page of 120 becomes {0, 119}, and on an empty
    // page {0, -1}, which is dropped.
    const Range clamped(std::max(range.first, 0), std::min(range.second, n - 1));
    if (clamped.first <= clamped.second)
      m_ranges.append(clamped);
  }
  m_selectionStale = true;
  // A page without the selected characters (a page of no text after Select all) has none.
  if (m_ranges.isEmpty() && !kept.isEmpty())
    m_page->document()->notePageTextSelection(m_page, m_ranges);
}

// Doesn't go through clearSelection(), which would also empty the selection the document keeps for
// the page's next text.
ZuPDFPageText::~ZuPDFPageText() {
  const ZuEngineLock lock;
  if (m_textPage)
    FPDFText_ClosePage(m_textPage);
  m_textPage = nullptr;
  qDeleteAll(m_pageRuns);
  qDeleteAll(m_selectionRuns);
  qDeleteAll(m_highlightRuns);
}

// -1 without a text page. Loops up to the count then do nothing, and tests such as |p_position >=
// n| refuse the position.
int ZuPDFPageText::charCount() const {
  if (!m_textPage)
    return -1;
  const ZuEngineLock lock;
  return FPDFText_CountChars(m_textPage);
}

// Built at the first call and kept for the life of this object, so pointers to these runs stay
// good until it is deleted. A page without characters gives the range {0, -1} and no runs.
const QList<ZuPDFPageText::Run*>& ZuPDFPageText::pageRuns() const {
  if (!m_runsBuilt && m_loadState == Loaded) {
    const ZuEngineLock lock;
    m_runsBuilt = true;
    buildRuns({{0, charCount() - 1}}, &m_pageRuns);
  }
  return m_pageRuns;
}

// Doesn't check that the text is loaded and takes no lock: the caller sees to both.
ZuPDFPageText::CharInfo ZuPDFPageText::charInfo(int p_index) const {
  CharInfo info;
  info.angle = FPDFText_GetCharAngle(m_textPage, p_index);
  info.kind = FPDFText_GetCharType(m_textPage, p_index);
  info.unicode = FPDFText_GetUnicode(m_textPage, p_index);
  return info;
}

bool ZuPDFPageText::isGenerated(int p_index) const {
  return FPDFText_GetCharType(m_textPage, p_index) == Generated;
}

// Characters the engine put in itself, such as the gap between words or a line end, part words
// just as typed blanks do.
bool ZuPDFPageText::isSpaceOrGenerated(int p_index) const {
  return isGenerated(p_index) || isSpaceUnit(FPDFText_GetUnicode(m_textPage, p_index));
}

// Works in a frame where the text is level: there the glyph's box is widened to the character's
// advance and to the height of its loose box, then turned back. Neighbouring characters thus leave
// fewer gaps, and low letters get the same line height as tall ones. False when the engine lacks
// one of the measures; |p_out| is then untouched.
bool ZuPDFPageText::charQuad(int p_index, CharQuad* p_out) const {
  if (m_loadState != Loaded || !p_out)
    return false;
  const ZuEngineLock lock;
  // A negative angle means the engine has none for this character, so there is no frame to level
  // it in.
  const double a = FPDFText_GetCharAngle(m_textPage, p_index);
  if (a < 0)
    return false;
  FS_POINTF p[4];
  double ox = 0, oy = 0, w = 0;
  FS_RECTF loose;
  if (!FPDFText_GetCharQuad(m_textPage, p_index, &p[0], &p[1], &p[2], &p[3]) ||
      !FPDFText_GetCharOrigin(m_textPage, p_index, &ox, &oy) ||
      !FPDFText_GetCharWidth(m_textPage, p_index, &w) ||
      !FPDFText_GetLooseCharBox(m_textPage, p_index, &loose)) {
    return false;
  }
  const double h = std::fabs(double(loose.bottom) - double(loose.top));
  // The loose box's lower edge (its smaller y) below the origin.
  const double dv = oy - std::min(double(loose.bottom), double(loose.top));
  // Turning by the character's angle makes its line run along x; turning by the opposite angle
  // leads back to the page.
  QTransform rotate;
  rotate.rotateRadians(a);
  QTransform back;
  back.rotateRadians(-a);
  QPolygonF quad;
  for (const FS_POINTF& point : p)
    quad << rotate.map(QPointF(point.x, point.y));
  QRectF box = quad.boundingRect();
  const QPointF origin = rotate.map(QPointF(ox, oy));
  // Each setter moves one edge and min and max only let the box grow. For level text with its
  // origin at y 100 and a loose box from 97 to 109, |dv| is 3 and |h| 12, so a glyph from 100 to
  // 107 gets a box from 97 to 109.
  box.setLeft(std::min(origin.x(), box.left()));
  box.setRight(std::max(origin.x() + w, box.right()));
  box.setTop(std::min(origin.y() - dv, box.top()));
  box.setBottom(std::max(origin.y() - dv + h, box.bottom()));
  p_out->polygon = cornersOf(box, back);
  p_out->bounds = p_out->polygon.boundingRect();
  return true;
}

// Cuts each range into runs. A run opens at the first real character that has a quad and closes at
// a generated line break, a hyphen at a line's end, a change of angle or the end of the range.
// What |p_out| held is deleted first, so it must own its runs. Without outlines the polygons and
// caps stay empty, which is enough for taking the text.
void ZuPDFPageText::buildRuns(const Ranges& p_ranges,
                              QList<Run*>* p_out,
                              bool p_withOutlines) const {
  if (!p_out)
    return;
  qDeleteAll(*p_out);
  p_out->clear();
  if (m_loadState != Loaded)
    return;
  const ZuEngineLock lock;
  const double d = m_page ? m_page->diagonal() : 0;
  const int n = charCount();
  for (const Range& range : p_ranges) {
    // Ranges may reach beyond the page's characters, as setSelection() and setHighlight() don't
    // cut them; here they are.
    const int first = std::max(range.first, 0);
    const int last = std::min(range.second, n - 1);
    bool open = false;
    int start = 0;
    double runAngle = 0;
    QTransform rotate, back;
    QRectF box;
    for (int i = first; i <= last; ++i) {
      const CharInfo info = charInfo(i);
      CharQuad quad;
      const bool hasQuad = charQuad(i, &quad);
      // Generated characters neither open a run nor widen its box, so a run's outline comes from
      // real glyphs.
      if (hasQuad && info.angle >= 0 && info.kind != Generated) {
        if (!open) {
          open = true;
          start = i;
          runAngle = info.angle;
          if (p_withOutlines) {
            rotate = QTransform();
            rotate.rotateRadians(runAngle);
            back = QTransform();
            back.rotateRadians(-runAngle);
            box = rotate.map(quad.polygon).boundingRect();
          }
        } else if (p_withOutlines) {
          box = box.united(rotate.map(quad.polygon).boundingRect());
        }
      }
      // Outside a run there is nothing to close: of a generated CR LF the CR ends the run and the
      // LF is passed over here. A generated blank inside a run mustn't end it through its own
      // angle, but as the range's last character it must go on to close it.
      if (!open || (info.unicode == 32 && info.kind == Generated && i < last))
        continue;
      // Angles are compared to five decimals of a radian, so 1.5707963 and 1.5707960 are the same:
      // both round to 157080.
      const bool angleChanged = std::round(info.angle * 1e5) != std::round(runAngle * 1e5);
      const bool lineBreak = info.kind == Generated && (info.unicode == 13 || info.unicode == 10);
      if (angleChanged || lineBreak || info.kind == Hyphen || i == last) {
        auto* run = new Run;
        run->first = start;
        // The line break or hyphen that closes a run belongs to it, and textOfRuns() puts out a
        // character for it.
        run->last = i;
        run->angle = runAngle;
        if (!p_withOutlines) {
          p_out->append(run);
          open = false;
          continue;
        }
        run->polygon = cornersOf(box, back);
        run->bounds = run->polygon.boundingRect();
        // The caps are strips as high as the run and as long as the page's diagonal, to its left
        // and right. A point in the margin beside a line thereby finds that line, however far away
        // it is.
        run->leftCap = cornersOf(QRectF(box.left() - d, box.top(), d, box.height()), back);
        run->leftCapBounds = run->leftCap.boundingRect();
        run->rightCap = cornersOf(QRectF(box.right(), box.top(), d, box.height()), back);
        run->rightCapBounds = run->rightCap.boundingRect();
        p_out->append(run);
        open = false;
      }
    }
  }
}

// The first character of the run that the engine didn't put in itself, so that a caret has a glyph
// to stand at; -1 when there is none.
int ZuPDFPageText::firstRealChar(const Run& p_run) const {
  const int n = charCount();
  for (int i = std::max(p_run.first, 0); i < n && i <= p_run.last; ++i) {
    if (!isGenerated(i))
      return i;
  }
  return -1;
}

int ZuPDFPageText::lastRealChar(const Run& p_run) const {
  const int n = charCount();
  for (int i = std::min(p_run.last, n - 1); i >= std::max(p_run.first, 0); --i) {
    if (!isGenerated(i))
      return i;
  }
  return -1;
}

// Looks first for a run under the point, then, with |p_useCaps|, for a line beside it. Gives index
// plus fraction, or -1. With |p_nearestInRun| a point in a gap between a run's characters takes
// the nearest one; without it the result there is -1, though |p_hitKind| says InRun.
double ZuPDFPageText::positionAt(const QPointF& p_point,
                                 bool p_nearestInRun,
                                 bool p_useCaps,
                                 int* p_hitKind) const {
  if (p_hitKind)
    *p_hitKind = NoHit;
  if (m_loadState != Loaded)
    return -1;
  const ZuEngineLock lock;
  const int n = charCount();
  const QList<Run*>& runs = pageRuns();
  for (const Run* run : runs) {
    if (!contains(run->bounds, run->polygon, p_point))
      continue;
    double nearest = kFar;
    double remembered = -1;
    for (int i = std::max(run->first, 0); i < n && i <= run->last; ++i) {
      if (isGenerated(i))
        continue;
      CharQuad quad;
      if (!charQuad(i, &quad))
        continue;
      if (contains(quad.bounds, quad.polygon, p_point)) {
        if (p_hitKind)
          *p_hitKind = OnChar;
        return i + fractionAt(quad.polygon, p_point);
      }
      if (p_nearestInRun) {
        // The centres decide which character is nearest; the clamped fraction then puts the caret
        // on the side facing the point, so a point beyond character 12 gives 12.99999.
        const QPointF delta = centreOf(quad.polygon) - p_point;
        const double distance = std::hypot(delta.x(), delta.y());
        if (distance < nearest) {
          nearest = distance;
          remembered = i + fractionAt(quad.polygon, p_point);
        }
      }
    }
    if (p_hitKind)
      *p_hitKind = InRun;
    // The first run that holds the point decides, even without a character found; caps of other
    // lines aren't tried.
    return remembered;
  }
  if (!p_useCaps)
    return -1;
  // Caps are so long that those of several runs can cover the point, in columns for one. The run
  // whose near end is closest wins, measured from the middle of the edge the cap shares with it.
  double best = kFar;
  double result = -1;
  bool right = false;
  for (const Run* run : runs) {
    if (contains(run->leftCapBounds, run->leftCap, p_point)) {
      // The cap's right edge touches the run: corners 2 and 3.
      const QPointF mid = (run->leftCap.at(1) + run->leftCap.at(2)) / 2;
      const double distance = std::hypot(mid.x() - p_point.x(), mid.y() - p_point.y());
      // The search through the characters is made for a nearer run alone, and a run without real
      // characters leaves the best so far in place.
      const int k = distance < best ? firstRealChar(*run) : -1;
      if (k >= 0) {
        best = distance;
        result = k;
        right = false;
      }
    } else if (contains(run->rightCapBounds, run->rightCap, p_point)) {
      const QPointF mid = (run->rightCap.at(0) + run->rightCap.at(3)) / 2;
      const double distance = std::hypot(mid.x() - p_point.x(), mid.y() - p_point.y());
      const int k = distance < best ? lastRealChar(*run) : -1;
      if (k >= 0) {
        best = distance;
        // The right side of the last real character: beside a line that ends with character 41 the
        // position is 41.99999.
        result = k + RightSide;
        right = true;
      }
    }
  }
  if (p_hitKind)
    *p_hitKind = right ? RightCap : LeftCap;
  return result;
}

// Tests whole runs, so the gaps between words count as text too.
bool ZuPDFPageText::isPointOnText(const QPointF& p_point) const {
  if (m_loadState != Loaded)
    return false;
  for (const Run* run : pageRuns()) {
    if (contains(run->bounds, run->polygon, p_point))
      return true;
  }
  return false;
}

// The caret stands on the left edge of the character for a fraction below one half, else on its
// right edge: 7.3 gives the left side of character 7, 7.99999 the right. The line goes from the
// lower to the upper corner.
bool ZuPDFPageText::caretLine(double p_position, QLineF* p_out) const {
  if (m_loadState != Loaded || !p_out)
    return false;
  const int n = charCount();
  if (p_position < 0 || p_position > n)
    return false;
  int k = int(std::floor(p_position));
  const double f = p_position - k;
  CharQuad quad;
  if (!charQuad(k, &quad))
    return false;
  *p_out = f < 0.5 ? QLineF(quad.polygon.at(0), quad.polygon.at(3))
                   : QLineF(quad.polygon.at(1), quad.polygon.at(2));
  return true;
}

// Spreads from the character to both sides until a blank. In "the cat", 5.2 lies on the "a", and
// the word goes from 4 to 6.99999. False on a blank, where |p_start| and |p_end| stay as they
// were.
bool ZuPDFPageText::wordAt(double p_position, double* p_start, double* p_end) const {
  if (m_loadState != Loaded)
    return false;
  const ZuEngineLock lock;
  const int n = charCount();
  if (p_position < 0 || p_position >= n)
    return false;
  const int k = int(std::floor(p_position));
  if (isSpaceOrGenerated(k))
    return false;
  // Without a blank on a side, the word reaches the start or the end of the page's text.
  int start = 0;
  for (int i = k - 1; i >= 0; --i) {
    if (isSpaceOrGenerated(i)) {
      start = i + 1;
      break;
    }
  }
  int end = n - 1;
  for (int i = k + 1; i < n; ++i) {
    if (isSpaceOrGenerated(i)) {
      end = i - 1;
      break;
    }
  }
  if (p_start)
    *p_start = start;
  if (p_end)
    *p_end = end + RightSide;
  return true;
}

// The common first steps of the moves by character and word: clears |*p_edge| and gives -1
// unless the text is loaded and |p_position| lies on it; else |p_move| (called with the
// character count, under the lock) gives the result.
template <typename F>
double ZuPDFPageText::moveInText(double p_position, bool* p_edge, F p_move) const {
  // Cleared up front so that callers can tell two kinds of -1 apart: with the edge set the text
  // ends there, without it the position was of no use.
  if (p_edge)
    *p_edge = false;
  if (m_loadState != Loaded)
    return -1;
  const ZuEngineLock lock;
  const int n = charCount();
  if (p_position < 0 || p_position >= n)
    return -1;
  return p_move(n);
}

// From the left half of a character goes to its right side, so 4 gives 4.99999. From the right
// half it goes on by one character at the same fraction: 4.99999 gives 5.99999.
double ZuPDFPageText::nextCharPosition(double p_position, bool* p_edge) const {
  return moveInText(p_position, p_edge, [&](int n) -> double {
    const double c = std::floor(p_position);
    if (p_position - c <= 0.5)
      return c + RightSide;
    double x = p_position + 1;
    while (x <= n) {
      const int k = int(std::floor(x));
      if (k >= n || !isGenerated(k))
        return x;
      // A generated character is stepped over to the left side of the one after it: from 4.99999
      // with character 5 generated, the result is 6.
      x = k + 1;
    }
    if (p_edge)
      *p_edge = true;
    return -1;
  });
}

// The mirror of nextCharPosition(): 4.99999 gives 4, and 4 gives 3.
double ZuPDFPageText::previousCharPosition(double p_position, bool* p_edge) const {
  return moveInText(p_position, p_edge, [&](int) -> double {
    const double c = std::floor(p_position);
    if (p_position - c > 0.5)
      return c;
    double r = p_position - 1;
    while (r >= 0) {
      const int k = int(std::floor(r));
      if (!isGenerated(k))
        return r;
      // The right side of the character before the generated one: with character 4 generated, 5
      // leads to 3.99999.
      r = k + RightSide - 1;
    }
    if (p_edge)
      *p_edge = true;
    return -1;
  });
}

double ZuPDFPageText::nextWordPosition(double p_position, bool* p_edge) const {
  return moveInText(p_position, p_edge, [&](int n) -> double {
    // Rounded, so the right side of a character counts as the start of the next one. The right
    // side of the last character rounds to |n|, which is the edge.
    const int i = qRound(p_position);
    if (i == n) {
      if (p_edge)
        *p_edge = true;
      return -1;
    }
    bool seenSpace = false;
    for (int k = i; k < n; ++k) {
      const bool space = isSpaceOrGenerated(k);
      if (space)
        seenSpace = true;
      else if (seenSpace)
        return k;
    }
    // No further word: the caret goes to the right side of the last character first, and the next
    // move from there reports the edge. In "the cat", 1.2 leads to 4, and 4 to 6.99999.
    return n - 0.00001;
  });
}

double ZuPDFPageText::previousWordPosition(double p_position, bool* p_edge) const {
  return moveInText(p_position, p_edge, [&](int) -> double {
    const int k = qRound(p_position);
    if (k == 0) {
      if (p_edge)
        *p_edge = true;
      return -1;
    }
    // Blanks just before the caret are passed first, then the word, up to the blank in front of
    // it. In "the cat", 5.2 leads to 4, and 4 leads over the blank to 0.
    bool seenWord = false;
    for (int j = k - 1; j >= 0; --j) {
      const bool space = isSpaceOrGenerated(j);
      if (!space)
        seenWord = true;
      else if (seenWord)
        return j + 1;
    }
    return 0;
  });
}

// -1 for a character in no run, such as the LF after the CR that closed one.
int ZuPDFPageText::runIndexOf(int p_charIndex) const {
  const QList<Run*>& runs = pageRuns();
  for (int r = 0; r < runs.size(); ++r) {
    if (runs.at(r)->first <= p_charIndex && p_charIndex <= runs.at(r)->last)
      return r;
  }
  return -1;
}

namespace {

// The smallest angle between two run angles, in degrees.
double angleDistanceDegrees(double p_a, double p_b) {
  // Takes the short way round the circle: angles of 350 and 10 degrees are 340 apart by
  // subtraction, but the result is 20.
  double d = std::fmod(std::fabs(p_a - p_b), 2 * M_PI);
  if (d > M_PI)
    d = 2 * M_PI - d;
  return d * 57.29577951308232;
}

}  // namespace

double ZuPDFPageText::nextLinePosition(double p_position, bool* p_edge) const {
  return neighbourLinePosition(p_position, p_edge, true);
}

double ZuPDFPageText::previousLinePosition(double p_position, bool* p_edge) const {
  return neighbourLinePosition(p_position, p_edge, false);
}

// The position in the run after (p_next) or before the run of |p_position|: below or above
// the caret when the two runs run alike, else the run's first or last real character.
double ZuPDFPageText::neighbourLinePosition(double p_position, bool* p_edge, bool p_next) const {
  if (p_edge)
    *p_edge = false;
  if (m_loadState != Loaded || p_position < 0)
    return -1;
  const ZuEngineLock lock;
  const int r = runIndexOf(int(std::floor(p_position)));
  const QList<Run*>& runs = pageRuns();
  if (r < 0)
    return -1;
  // Neighbours go by the order of runs in the text, not by their place on the page. The first and
  // the last run have none on one side, which is the edge.
  if (p_next ? r == runs.size() - 1 : r == 0) {
    if (p_edge)
      *p_edge = true;
    return -1;
  }
  const Run& neighbour = *runs.at(p_next ? r + 1 : r - 1);
  if (angleDistanceDegrees(neighbour.angle, runs.at(r)->angle) < 20) {
    QLineF caret;
    if (caretLine(p_position, &caret)) {
      // The neighbour's middle line, from the centre of its left edge to that of its right one.
      const QLineF centre((neighbour.polygon.at(0) + neighbour.polygon.at(3)) / 2,
                          (neighbour.polygon.at(1) + neighbour.polygon.at(2)) / 2);
      QPointF meet;
      // An intersection outside the two segments counts as well, and is the usual case: the caret
      // is just as high as its own line, so it has to be lengthened to reach the neighbour.
      if (caret.intersects(centre, &meet) != QLineF::NoIntersection) {
        // With caps on, a caret beyond the end of a shorter line lands at that line's last
        // character.
        const double result = positionAt(meet, true, true, nullptr);
        if (result >= 0)
          return result;
      }
    }
  }
  // Lines that run in different directions, or a crossing that hits no text: forward to the
  // neighbour's start, back to its end.
  if (p_next) {
    const int k = firstRealChar(neighbour);
    return k >= 0 ? k : -1;
  }
  const int k = lastRealChar(neighbour);
  return k >= 0 ? k + RightSide : -1;
}

// Replaces the selection by the characters the rectangle touches, one range for each unbroken
// stretch within a run. On a text that isn't loaded it still clears the old selection.
void ZuPDFPageText::selectInRect(const QRectF& p_pageRect, bool p_wholeObjects) {
  m_ranges.clear();
  m_selectionStale = true;
  if (m_loadState == Loaded) {
    const ZuEngineLock lock;
    const int n = charCount();
    const QPolygonF rectPolygon(p_pageRect);
    for (const Run* run : pageRuns()) {
      if (!run->bounds.intersects(p_pageRect) || !run->polygon.intersects(rectPolygon))
        continue;
      bool open = false;
      const int last = std::min(run->last, n - 1);
      for (int i = std::max(run->first, 0); i <= last; ++i) {
        CharQuad quad;
        // A generated or flat character neither hits nor closes the range, so a range goes on over
        // the blank between two words that were both hit. A real character that is missed closes
        // it.
        if (isGenerated(i) || !charQuad(i, &quad) || quad.bounds.width() <= 0 ||
            quad.bounds.height() <= 0) {
          if (i == last)
            open = false;
          continue;
        }
        // The bounds of slanted characters take in their surroundings, so the polygon has the last
        // word.
        const bool hit = quad.bounds.intersects(p_pageRect) && quad.polygon.intersects(rectPolygon);
        if (hit) {
          if (!open)
            m_ranges.append({i, i});
          else
            m_ranges.last().second = i;
          open = true;
        } else {
          open = false;
        }
        if (i == last)
          open = false;
      }
    }
    if (p_wholeObjects)
      extendToWholeObjects();
  }
  noteStateChange();
}

// Moves both ends of each range out to the limits of the text object they lie in: with an object
// of characters 10 to 25, {14, 18} becomes {10, 25}. An end on a character without an object
// stays, and such a character also stops the spreading.
void ZuPDFPageText::extendToWholeObjects() {
  if (m_loadState != Loaded)
    return;
  const ZuEngineLock lock;
  const int n = charCount();
  for (Range& range : m_ranges) {
    if (FPDF_PAGEOBJECT object = FPDFText_GetTextObject(m_textPage, range.first)) {
      while (range.first > 0 && FPDFText_GetTextObject(m_textPage, range.first - 1) == object)
        --range.first;
    }
    if (FPDF_PAGEOBJECT object = FPDFText_GetTextObject(m_textPage, range.second)) {
      while (range.second + 1 < n && FPDFText_GetTextObject(m_textPage, range.second + 1) == object)
        ++range.second;
    }
  }
  // Two ranges within one object have just become the same or now overlap.
  mergeRanges();
  m_selectionStale = true;
}

// Expects the ranges in text order, with ends that rise too, as a joined range takes the end of
// the later one. {0, 9} and {9, 12} become {0, 12}; {0, 4} and {5, 9} only touch and stay apart.
void ZuPDFPageText::mergeRanges() {
  Ranges merged;
  for (const Range& range : m_ranges) {
    if (merged.isEmpty() || range.first > merged.last().second)
      merged.append(range);
    else
      merged.last().second = range.second;
  }
  m_ranges = merged;
}

// Both ends are included, and a last before the first leaves nothing selected. The spreading to
// whole objects comes before noteStateChange(), so the document gets the final ranges.
void ZuPDFPageText::setSelection(int p_first, int p_last, bool p_wholeObjects) {
  m_ranges.clear();
  if (p_last >= p_first) {
    m_ranges.append({p_first, p_last});
    if (p_wholeObjects)
      extendToWholeObjects();
  }
  m_selectionStale = true;
  noteStateChange();
}

void ZuPDFPageText::selectAll() {
  m_ranges.clear();
  const int n = charCount();
  if (n > 0)
    m_ranges.append({0, n - 1});
  m_selectionStale = true;
  noteStateChange();
}

void ZuPDFPageText::clearSelection() {
  m_ranges.clear();
  m_selectionStale = true;
  noteStateChange();
}

int ZuPDFPageText::selectionFirst() const {
  return m_ranges.isEmpty() ? -1 : m_ranges.first().first;
}

int ZuPDFPageText::selectionLast() const {
  return m_ranges.isEmpty() ? -1 : m_ranges.last().second;
}

// Each method that changes m_ranges must set m_selectionStale, or the runs of the old selection
// would go on being painted and copied. In return, several changes in a row cost one building of
// runs.
void ZuPDFPageText::ensureSelectionRuns() const {
  if (!m_selectionStale)
    return;
  m_selectionStale = false;
  buildRuns(m_ranges, &m_selectionRuns);
}

const QList<ZuPDFPageText::Run*>& ZuPDFPageText::selectionPolygons() const {
  ensureSelectionRuns();
  return m_selectionRuns;
}

bool ZuPDFPageText::isPointInSelection(const QPointF& p_point) const {
  for (const Run* run : selectionPolygons()) {
    if (contains(run->bounds, run->polygon, p_point))
      return true;
  }
  return false;
}

// Writes the runs as UTF-16 units with a line feed between them, none after the last. A generated
// character becomes a blank, also the line end that closed a run, so such a line ends with a blank
// before its line feed. Characters of other kinds are left out.
void ZuPDFPageText::textOfRuns(const QList<Run*>& p_runs, QByteArray* p_out) const {
  if (m_loadState != Loaded || !p_out)
    return;
  const ZuEngineLock lock;
  const int n = charCount();
  for (int r = 0; r < p_runs.size(); ++r) {
    const Run* run = p_runs.at(r);
    for (int i = std::max(run->first, 0); i <= std::min(run->last, n - 1); ++i) {
      const int kind = FPDFText_GetCharType(m_textPage, i);
      if (kind == Normal || kind == Piece) {
        const unsigned int unit = FPDFText_GetUnicode(m_textPage, i);
        if (unit != 0)
          appendUnit(p_out, unit);
      } else if (kind == Generated) {
        appendUnit(p_out, 32);
      } else if (kind == Hyphen) {
        appendUnit(p_out, 45);
      }
    }
    if (r + 1 < p_runs.size())
      appendUnit(p_out, 10);
  }
}

void ZuPDFPageText::selectedText(QByteArray* p_out) const {
  appendSelectedText(p_out);
}

bool ZuPDFPageText::appendSelectedText(QByteArray* p_out) const {
  // Runs that are up to date are used as they stand. Otherwise throwaway runs are made and the
  // stale mark stays: stored in m_selectionRuns, runs without outlines would break painting and
  // hit tests.
  if (!m_selectionStale) {
    textOfRuns(m_selectionRuns, p_out);
    return !m_selectionRuns.isEmpty();
  }
  // A copy of many pages needs the characters only: outlines are for the pages painted.
  QList<Run*> runs;
  buildRuns(m_ranges, &runs, false);
  textOfRuns(runs, p_out);
  const bool any = !runs.isEmpty();
  qDeleteAll(runs);
  return any;
}

QString ZuPDFPageText::selectedText() const {
  QByteArray bytes;
  selectedText(&bytes);
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
}

// The number comes from outside the type, so one that fromNumber() doesn't know gives false and
// nothing is made.
bool ZuPDFPageText::annotateSelection(int p_kind,
                                      bool p_withPopup,
                                      const QColor& p_color,
                                      const QString& p_author,
                                      const QDateTime& p_time,
                                      Annotated* p_out) {
  ZuTextSelectType type = ZuTextSelectType::Select;
  return ZuTextSelectTypes::fromNumber(p_kind, &type) &&
         annotateSelection(type, p_withPopup, p_color, p_author, p_time, p_out);
}

// Makes one annotation for the whole selection, with a quad for each run and a rectangle around
// them all. False when the type makes no annotation, nothing is selected or the engine refuses;
// |p_out| is filled on success alone.
bool ZuPDFPageText::annotateSelection(ZuTextSelectType p_type,
                                      bool p_withPopup,
                                      const QColor& p_color,
                                      const QString& p_author,
                                      const QDateTime& p_time,
                                      Annotated* p_out) {
  if (!ZuTextSelectTypes::isAnnotation(p_type) || m_loadState != Loaded || !m_page ||
      !m_page->document() || !m_page->document()->handle()) {
    return false;
  }
  const ZuEngineLock lock;
  const QList<Run*>& runs = selectionPolygons();
  QRectF rect;
  QList<FS_QUADPOINTSF> quads;
  for (const Run* run : runs) {
    if (run->polygon.size() < 4)
      continue;
    rect = rect.isNull() ? run->bounds : rect.united(run->bounds);
    const QPolygonF& c = run->polygon;
    // The quad wants upper left, upper right, lower left, lower right, which are corners 3, 2, 0
    // and 1 of a run.
    quads.append(FS_QUADPOINTSF{float(c[3].x()), float(c[3].y()), float(c[2].x()), float(c[2].y()),
                                float(c[0].x()), float(c[0].y()), float(c[1].x()),
                                float(c[1].y())});
  }
  if (quads.isEmpty())
    return false;
  FPDF_DOCUMENT document = m_page->document()->handle();
  const int pageIndex = m_page->index();
  // FS_RECTF takes left, top, right, bottom with y up. QRectF's bottom is the larger y, so it goes
  // in as the top.
  const FS_RECTF annotRect{float(rect.left()), float(rect.bottom()), float(rect.right()),
                           float(rect.top())};
  const QUuid uuid = QUuid::createUuid();
  FPDF_ZU_ANNOTATION annotation =
      p_type == ZuTextSelectType::Link
          ? ZuPDFAnnotationHelper::createLink(document, pageIndex, uuid, p_author, p_time,
                                              annotRect, quads)
          : ZuPDFAnnotationHelper::createTextMarkup(document, pageIndex, uuid, p_author, p_time,
                                                    p_type, annotRect, quads, p_color);
  if (!annotation)
    return false;
  if (p_type != ZuTextSelectType::Link)
    ZuPDFAnnotationHelper::regenerateAppearance(document, annotation, false);
  Annotated made;
  made.annotation = annotation;
  made.pageIndex = pageIndex;
  made.uuid = uuid;
  made.rect = annotRect;
  made.quads = QVector<FS_QUADPOINTSF>(quads.begin(), quads.end());
  if (p_withPopup)
    made.popup = ZuPDFAnnotationHelper::createPopup(document, pageIndex, annotation, p_time, true);
  if (p_out)
    *p_out = made;
  return true;
}

// Built at once, unlike the selection, and independent of it. An empty or reversed range gives no
// runs and so takes the old highlight away.
void ZuPDFPageText::setHighlight(int p_first, int p_last) {
  buildRuns({{p_first, p_last}}, &m_highlightRuns);
  noteStateChange();
}

void ZuPDFPageText::clearHighlight() {
  qDeleteAll(m_highlightRuns);
  m_highlightRuns.clear();
  noteStateChange();
}

// A null rectangle when nothing is highlighted.
QRectF ZuPDFPageText::highlightBounds() const {
  QRectF bounds;
  for (const Run* run : m_highlightRuns)
    bounds = bounds.isNull() ? run->bounds : bounds.united(run->bounds);
  return bounds;
}

// To be called after each change of the selection or the highlight. The ranges are passed on each
// time, the highlight state when it differs from the last one told.
void ZuPDFPageText::noteStateChange() {
  if (!m_page || !m_page->document())
    return;
  // The document keeps the selection, so that it outlives this text and its page.
  m_page->document()->notePageTextSelection(m_page, m_ranges);
  const bool state = hasHighlight();
  if (state == m_hadState)
    return;
  m_hadState = state;
  m_page->document()->notePageTextState(m_page, state);
}

// ---- Headline marks ----

bool ZuPDFPageText::tagOf(FPDF_PAGEOBJECT p_object, Tag* p_tag, bool p_groupOnly) const {
  if (!p_object)
    return false;
  const int marks = FPDFPageObj_CountMarks(p_object);
  for (int m = 0; m < marks; ++m) {
    FPDF_PAGEOBJECTMARK mark = FPDFPageObj_GetMark(p_object, m);
    // Filled with zeros, so that the comparison finds an end of the string even when little was
    // written.
    char16_t name[64] = {};
    unsigned long length = 0;
    if (!mark || !FPDFPageObjMark_GetName(mark, reinterpret_cast<FPDF_WCHAR*>(name), sizeof(name),
                                          &length)) {
      continue;
    }
    if (QString::fromUtf16(name) != QLatin1String(kTagMark))
      continue;
    int tag = 0, group = 0;
    const bool hasTag = FPDFPageObjMark_GetParamIntValue(mark, "Tag", &tag);
    const bool hasGroup = FPDFPageObjMark_GetParamIntValue(mark, "Group", &group);
    if (p_groupOnly ? !hasGroup : (!hasTag || !hasGroup || tag > 6))
      return false;
    if (p_tag)
      *p_tag = {tag, group};
    return true;
  }
  return false;
}

namespace {

// Takes the first mark of the name, as tagOf() does, so the mark changed or removed is the one
// that was read.
FPDF_PAGEOBJECTMARK findTagMark(FPDF_PAGEOBJECT p_object) {
  const int marks = FPDFPageObj_CountMarks(p_object);
  for (int m = 0; m < marks; ++m) {
    FPDF_PAGEOBJECTMARK mark = FPDFPageObj_GetMark(p_object, m);
    char16_t name[64] = {};
    unsigned long length = 0;
    if (mark &&
        FPDFPageObjMark_GetName(mark, reinterpret_cast<FPDF_WCHAR*>(name), sizeof(name), &length) &&
        QString::fromUtf16(name) == QLatin1String(kTagMark)) {
      return mark;
    }
  }
  return nullptr;
}

}  // namespace

// A mark sits on a whole text object, so tagging part of one tags the rest of it too. A dry run
// stops after telling whether the ranges hold any text object, and changes nothing.
void ZuPDFPageText::tagRanges(int p_tag,
                              int p_group,
                              const Ranges& p_ranges,
                              bool p_dryRun,
                              bool* p_found) {
  if (p_found)
    *p_found = false;
  if (m_loadState != Loaded || p_ranges.isEmpty() || !m_page || !m_page->document() ||
      !m_page->document()->handle()) {
    return;
  }
  const ZuEngineLock lock;
  // The set drops repeats, as many characters share an object; the list keeps the order of the
  // text.
  QList<FPDF_PAGEOBJECT> objects;
  QSet<FPDF_PAGEOBJECT> seen;
  for (const Range& range : p_ranges) {
    for (int i = range.first; i <= range.second; ++i) {
      FPDF_PAGEOBJECT object = FPDFText_GetTextObject(m_textPage, i);
      if (object && !seen.contains(object)) {
        seen.insert(object);
        objects.append(object);
      }
    }
  }
  if (objects.isEmpty())
    return;
  if (p_found)
    *p_found = true;
  if (p_dryRun)
    return;
  for (FPDF_PAGEOBJECT object : objects) {
    // An existing mark is used again and its numbers overwritten, so tagging twice leaves one mark
    // with the latest values.
    FPDF_PAGEOBJECTMARK mark = findTagMark(object);
    if (!mark)
      mark = FPDFPageObj_AddMark(object, kTagMark);
    if (!mark)
      continue;
    FPDFPageObjMark_SetIntParam(m_page->document()->handle(), object, mark, "Tag", p_tag);
    FPDFPageObjMark_SetIntParam(m_page->document()->handle(), object, mark, "Group", p_group);
  }
  // Writes the changed marks into the page's content, once for all objects.
  FPDFPage_GenerateContent(m_page->handle(), 1);
}

QSet<ZuPDFPageText::Tag> ZuPDFPageText::tagsInRanges(const Ranges& p_ranges) const {
  QSet<Tag> tags;
  if (m_loadState != Loaded)
    return tags;
  const ZuEngineLock lock;
  QSet<FPDF_PAGEOBJECT> seen;
  for (const Range& range : p_ranges) {
    for (int i = range.first; i <= range.second; ++i) {
      FPDF_PAGEOBJECT object = FPDFText_GetTextObject(m_textPage, i);
      if (!object || seen.contains(object))
        continue;
      // Noted before the tag is read, so an object without a tag isn't examined again for each of
      // its characters.
      seen.insert(object);
      Tag tag;
      if (tagOf(object, &tag))
        tags.insert(tag);
    }
  }
  return tags;
}

// -1 on a page without groups, so that one more than the result is a group not yet in use there: 0
// on such a page.
int ZuPDFPageText::maxTagGroup() const {
  if (m_loadState != Loaded)
    return -1;
  const ZuEngineLock lock;
  int largest = -1;
  QSet<FPDF_PAGEOBJECT> seen;
  const int n = charCount();
  for (int i = 0; i < n; ++i) {
    FPDF_PAGEOBJECT object = FPDFText_GetTextObject(m_textPage, i);
    if (!object || seen.contains(object))
      continue;
    seen.insert(object);
    Tag tag;
    if (tagOf(object, &tag, true))
      largest = std::max(largest, tag.second);
  }
  return largest;
}

// Removes the marks whose tag and group together are in |p_tags|; the same tag in another group
// stays. |p_found| tells of a match in a dry run as well.
void ZuPDFPageText::removeTags(const QSet<Tag>& p_tags, bool p_dryRun, bool* p_found) {
  if (p_found)
    *p_found = false;
  if (m_loadState != Loaded || p_tags.isEmpty())
    return;
  const ZuEngineLock lock;
  QSet<FPDF_PAGEOBJECT> seen;
  bool removed = false;
  const int n = charCount();
  for (int i = 0; i < n; ++i) {
    FPDF_PAGEOBJECT object = FPDFText_GetTextObject(m_textPage, i);
    if (!object || seen.contains(object))
      continue;
    seen.insert(object);
    Tag tag;
    if (!tagOf(object, &tag) || !p_tags.contains(tag))
      continue;
    if (p_found)
      *p_found = true;
    if (!p_dryRun) {
      // The call stands before |removed| in the expression; the other way round, the first success
      // would skip the removal of all later marks.
      if (FPDF_PAGEOBJECTMARK mark = findTagMark(object))
        removed = FPDFPageObj_RemoveMark(object, mark) || removed;
    }
  }
  // Rewriting the content is left out when no mark has gone.
  if (removed)
    FPDFPage_GenerateContent(m_page->handle(), 1);
}

// Gathers the ranges of each tag and group, then builds their runs. The groups come in the order
// of the hash, which isn't that of the text.
QList<ZuPDFPageText::TagGroup> ZuPDFPageText::textTagGroups() const {
  QList<TagGroup> groups;
  if (m_loadState != Loaded)
    return groups;
  const ZuEngineLock lock;
  QHash<Tag, Ranges> ranges;
  const int n = charCount();
  bool previousTagged = false;
  Tag previousKey;
  for (int i = 0; i < n; ++i) {
    FPDF_PAGEOBJECT object = FPDFText_GetTextObject(m_textPage, i);
    // Passed over without touching |previousTagged|, so a generated blank doesn't split a
    // headline: characters 0 to 4 and 6 to 9 of one tag with no object at 5 give {0, 9}. An
    // untagged object in between does start a new range.
    if (!object)
      continue;
    Tag key;
    const bool tagged = tagOf(object, &key);
    if (tagged) {
      Ranges& list = ranges[key];
      if (list.isEmpty() || !previousTagged || previousKey != key)
        list.append({i, i});
      else
        list.last().second = i;
    }
    previousTagged = tagged;
    previousKey = key;
  }
  for (auto it = ranges.cbegin(); it != ranges.cend(); ++it) {
    TagGroup group;
    group.tag = it.key().first;
    group.group = it.key().second;
    QList<Run*> runs;
    buildRuns(it.value(), &runs);
    // The group gets copies of the runs, so the ones built here can be deleted.
    for (Run* run : runs)
      group.runs.append(*run);
    qDeleteAll(runs);
    groups.append(group);
  }
  return groups;
}
