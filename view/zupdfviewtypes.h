#pragma once

#include <QMetaType>
#include <QPointF>

// The six page layouts of a single view; 1, 3 and 5 scroll continuously through all pages.
namespace ZuPDFViewMode {
enum : int {
  SinglePage = 0,
  Floating = 1,
  MultiPage = 2,
  FloatingMultiPage = 3,
  MultiPageCover = 4,
  FloatingMultiPageCover = 5,
  Count = 6,
};
}

// The zoom rule a single view keeps while its size or page changes.
namespace ZuPDFViewConstraint {
enum : int { None = 0, CompletePage = 1, FitWidth = 2, FitHeight = 3 };
}

// Flags of a view change; the changes of one turn of the event loop arrive together.
using ZuPDFViewChangeCauses = int;
namespace ZuPDFViewChangeCause {
enum : int {
  ViewSize = 1,
  ScrollPosition = 2,
  Zoom = 4,
  ViewMode = 8,
  ViewRotation = 16,
  ActualPage = 64,
  ViewStateRestored = 1024,
};
}

// The fifteen coordinate spaces of a single view, from widget pixels to PDF user space.
namespace ZuPDFViewCoordSpace {
enum : int {
  Widget = 0,
  Viewport = 1,
  LayoutPx = 2,
  LayoutPt = 3,
  LayoutNorm = 4,
  PageViewPx = 5,
  PageViewPt = 6,
  PageViewNorm = 7,
  PagePx = 8,
  PagePt = 9,
  PageNorm = 10,
  PagePtYUp = 11,
  PageNormYUp = 12,
  PdfPage = 13,
  PdfPageFlipped = 14,
  Count = 15,
};
}

// The state of one single view: an entry of its view history and the reading position kept
// per document file.
struct ZuPDFViewState {
  int rotation = 0;
  int viewMode = 0;
  double zoom = 1.0;
  QPointF scrollPosition;
  int actualPage = 0;
  int viewConstraint = 0;

  bool operator==(const ZuPDFViewState& p_other) const {
    return rotation == p_other.rotation && viewMode == p_other.viewMode && zoom == p_other.zoom &&
           scrollPosition == p_other.scrollPosition && actualPage == p_other.actualPage &&
           viewConstraint == p_other.viewConstraint;
  }
  bool operator!=(const ZuPDFViewState& p_other) const { return !(*this == p_other); }
};
Q_DECLARE_METATYPE(ZuPDFViewState)
