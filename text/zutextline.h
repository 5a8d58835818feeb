#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include "text/zuftglyphrun.h"
#include "text/zutextcharformat.h"

class QPainter;
class ZuTextBlockUnit;

// One laid-out line of a paragraph: its runs of equal formats placed on one baseline.
class ZuTextLine {
 public:
  struct Run {
    ZuFTGlyphRun* glyphRun = nullptr;  // owned; null for a fragment without units
    int first = 0;
    int last = -1;
    ZuTextCharFormat format;
    QPointF position;  // top-left of the run's bounds in the document
    double originX = 0;
    double baselineY = 0;
    bool hidden = false;
  };

  ZuTextLine(const QList<ZuTextBlockUnit*>* p_units, int p_first, int p_last);
  ~ZuTextLine();
  ZuTextLine(const ZuTextLine&) = delete;
  ZuTextLine& operator=(const ZuTextLine&) = delete;

  // Lays the line out at y and moves y to the next line's top.
  void layout(double& p_y,
              int p_alignment,
              double p_lineSpacing,
              const QSizeF& p_available,
              double p_tabStopDistance,
              const ZuTextCharFormat& p_emptyLineFormat,
              bool p_justifyThisLine,
              const class ZuTextBlock* p_block,
              QList<ZuFTGlyphRun*>* p_prebuiltRuns = nullptr);
  void paint(QPainter* p_painter, const QTransform& p_transform, bool p_clip) const;
  void clearRuns();
  // Moves the laid-out line down by p_dy, its hidden flags taken again against the document.
  void shiftY(double p_dy, const QRectF& p_documentRect);

  int first() const { return m_first; }
  int last() const { return m_last; }
  QRectF rect() const { return m_rect; }
  QRectF trimmedRect() const { return m_trimmedRect; }
  bool isHidden() const { return m_hidden; }
  const QList<Run*>& runs() const { return m_runs; }
  double ascent() const { return m_ascent; }
  double descent() const { return m_descent; }
  double lineGap() const { return m_lineGap; }
  double inkAscent() const { return m_inkAscent; }
  double inkDescent() const { return m_inkDescent; }
  double baseline() const { return m_baseline; }

 private:
  const QList<ZuTextBlockUnit*>* m_units;
  int m_first;
  int m_last;
  QRectF m_rect;
  QRectF m_trimmedRect;
  bool m_hidden = false;
  QList<Run*> m_runs;
  double m_ascent = 0;
  double m_descent = 0;
  double m_lineGap = 0;
  double m_inkAscent = 0;
  double m_inkDescent = 0;
  double m_baseline = 0;
};
