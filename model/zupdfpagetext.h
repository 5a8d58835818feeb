#pragma once

#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QLineF>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVector>

#include "fpdf_text.h"
#include "fpdfview.h"
#include "model/zupdftextselecttype.h"
#include "pdf/annot/fpdf_zu_annot.h"

class ZuPDFPage;

// The text model of one loaded page: the engine's text page turned into runs (stretches of
// characters on one baseline angle that end at line breaks, hyphens and range ends), hit tests
// and caret moves on them, the page's text selection as character ranges with cached run
// polygons, one highlighted range (the current search match), the selected text, markup
// annotations over the selection and the headline marks of text objects.
//
// Coordinates are page coordinates of the PDF layer (points, y grows upward). A text position
// is a character index plus a fraction: 0 for the left side of a character, 0.99999 for its
// right side; position p stands for the caret slot qRound(p). Negative means no position.
class ZuPDFPageText {
 public:
  enum LoadState { Loaded = 0, NoPage = 1, LoadFailed = 2 };
  enum HitKind { NoHit = 0, OnChar = 1, InRun = 2, LeftCap = 3, RightCap = 4 };
  enum CharKind { Normal = 0, Generated = 1, NotUnicode = 2, Hyphen = 3, Piece = 4 };

  static constexpr double RightSide = 0.99999;

  struct Run {
    int first = 0;
    int last = -1;
    double angle = 0;
    QRectF bounds;
    QPolygonF polygon;
    QPolygonF leftCap;
    QRectF leftCapBounds;
    QPolygonF rightCap;
    QRectF rightCapBounds;
  };
  struct CharQuad {
    QPolygonF polygon;
    QRectF bounds;
  };
  struct TagGroup {
    int tag = 0;
    int group = 0;
    QList<Run> runs;
  };
  using Range = QPair<int, int>;
  using Ranges = QList<Range>;
  using Tag = QPair<int, int>;

  // What annotateSelection() made on this page.
  struct Annotated {
    FPDF_ZU_ANNOTATION annotation = nullptr;
    FPDF_ZU_ANNOTATION popup = nullptr;
    int pageIndex = -1;
    QUuid uuid;
    FS_RECTF rect{0, 0, 0, 0};
    QVector<FS_QUADPOINTSF> quads;
  };

  explicit ZuPDFPageText(ZuPDFPage* p_page);
  virtual ~ZuPDFPageText();
  ZuPDFPageText(const ZuPDFPageText&) = delete;
  ZuPDFPageText& operator=(const ZuPDFPageText&) = delete;

  int loadState() const { return m_loadState; }
  FPDF_TEXTPAGE textPage() const { return m_textPage; }
  ZuPDFPage* page() const { return m_page; }
  int charCount() const;
  const Ranges& selectionRanges() const { return m_ranges; }
  // The runs of all characters, built on first use.
  const QList<Run*>& pageRuns() const;

  // Geometry.
  bool charQuad(int p_index, CharQuad* p_out) const;
  // Without |p_withOutlines| the runs have their characters only (no polygons or caps): what
  // the text of a selection needs.
  void buildRuns(const Ranges& p_ranges, QList<Run*>* p_out, bool p_withOutlines = true) const;
  double positionAt(const QPointF& p_point,
                    bool p_nearestInRun,
                    bool p_useCaps,
                    int* p_hitKind) const;
  bool isPointOnText(const QPointF& p_point) const;
  bool caretLine(double p_position, QLineF* p_out) const;
  bool wordAt(double p_position, double* p_start, double* p_end) const;

  // Caret moves; |p_edge| (may be null) is set when the move ran off the page's text.
  double nextCharPosition(double p_position, bool* p_edge) const;
  double previousCharPosition(double p_position, bool* p_edge) const;
  double nextWordPosition(double p_position, bool* p_edge) const;
  double previousWordPosition(double p_position, bool* p_edge) const;
  double nextLinePosition(double p_position, bool* p_edge) const;
  double previousLinePosition(double p_position, bool* p_edge) const;

  // Selection.
  void selectInRect(const QRectF& p_pageRect, bool p_wholeObjects);
  void setSelection(int p_first, int p_last, bool p_wholeObjects);
  void selectAll();
  void clearSelection();
  void extendToWholeObjects();
  bool hasSelection() const { return !m_ranges.isEmpty(); }
  int selectionFirst() const;
  int selectionLast() const;
  const QList<Run*>& selectionPolygons() const;
  bool isPointInSelection(const QPointF& p_point) const;
  // Append UTF-16LE code units, 2 bytes each.
  void selectedText(QByteArray* p_out) const;
  // The same; false when the selection has no run (no character with a place on the page).
  // Unless the selection's outlines are built already, none are built for it.
  bool appendSelectedText(QByteArray* p_out) const;
  void textOfRuns(const QList<Run*>& p_runs, QByteArray* p_out) const;
  QString selectedText() const;

  // Creates a markup annotation (highlight, underline, zig-zag underline, strike-out) or a
  // link over the selection, with an open pop-up when asked. False when nothing was made, and
  // for the types that make no annotation.
  bool annotateSelection(ZuTextSelectType p_type,
                         bool p_withPopup,
                         const QColor& p_color,
                         const QString& p_author,
                         const QDateTime& p_time,
                         Annotated* p_out);
  // The same for a type's number (kind 1 highlight, 2 underline, 3 zig-zag underline,
  // 4 strike-out, 5 link); false for any other number.
  bool annotateSelection(int p_kind,
                         bool p_withPopup,
                         const QColor& p_color,
                         const QString& p_author,
                         const QDateTime& p_time,
                         Annotated* p_out);

  // The search highlight.
  void setHighlight(int p_first, int p_last);
  void clearHighlight();
  bool hasHighlight() const { return !m_highlightRuns.isEmpty(); }
  QRectF highlightBounds() const;
  const QList<Run*>& highlightRuns() const { return m_highlightRuns; }

  // Headline marks of text objects.
  void tagRanges(int p_tag, int p_group, const Ranges& p_ranges, bool p_dryRun, bool* p_found);
  QSet<Tag> tagsInRanges(const Ranges& p_ranges) const;
  int maxTagGroup() const;
  void removeTags(const QSet<Tag>& p_tags, bool p_dryRun, bool* p_found);
  QList<TagGroup> textTagGroups() const;

 private:
  struct CharInfo {
    double angle = -1;
    int kind = Normal;
    unsigned int unicode = 0;
  };
  CharInfo charInfo(int p_index) const;
  bool isGenerated(int p_index) const;
  bool isSpaceOrGenerated(int p_index) const;
  int firstRealChar(const Run& p_run) const;
  int lastRealChar(const Run& p_run) const;
  int runIndexOf(int p_charIndex) const;
  template <typename F>
  double moveInText(double p_position, bool* p_edge, F p_move) const;
  double neighbourLinePosition(double p_position, bool* p_edge, bool p_next) const;
  void ensureSelectionRuns() const;
  void mergeRanges();
  void noteStateChange();
  bool tagOf(FPDF_PAGEOBJECT p_object, Tag* p_tag, bool p_groupOnly = false) const;

  int m_loadState = NoPage;
  FPDF_TEXTPAGE m_textPage = nullptr;
  ZuPDFPage* m_page = nullptr;
  mutable bool m_runsBuilt = false;
  mutable QList<Run*> m_pageRuns;
  Ranges m_ranges;
  mutable bool m_selectionStale = false;
  mutable QList<Run*> m_selectionRuns;
  QList<Run*> m_highlightRuns;
  bool m_hadState = false;
};
