/*
 * Converts points between the view's coordinate spaces by chaining one-step functions. The
 * constructor, run once through instance(), registers the steps and then has buildPaths work out
 * the node list of each pair, so transform only walks a ready list. The steps store no view state:
 * they read scale, scroll position, layout and page geometry through m_view, which transform sets
 * before it starts. The page number travels along by pointer, so a hit test in the step from 2 to
 * 5 settles the page for the steps after it.
 */
#include "view/zupdfdocsingleviewtransformgraph.h"

#include "view/zupdfdocumentsingleviewbase.h"

namespace {

using S = QPointF;

// The page the edges below PageViewPx work on: *p_pageNr, or page 0 without it, taken as the
// last page beyond the end; -1 without pages.
int edgePage(const ZuPDFDocumentSingleViewBase* p_view, const int* p_pageNr) {
  const int count = p_view->layout().pageCount;
  if (count <= 0)
    return -1;
  const int page = p_pageNr ? *p_pageNr : 0;
  if (page < 0)
    return -1;
  // Page 12 of a ten-page layout becomes 9 here; the caller's *p_pageNr keeps its 12.
  return qMin(page, count - 1);
}

}  // namespace

ZuPDFDocSingleViewTransformGraph* ZuPDFDocSingleViewTransformGraph::instance() {
  // The edge functions hold the address of this object's m_view, so the graph must stay in place
  // and not be copied.
  static ZuPDFDocSingleViewTransformGraph graph;
  return &graph;
}

// Goes through the unrotated frame: the first switch undoes p_from, the second applies p_to. Turns
// other than 1, 2 and 3 count as unrotated. p_w and p_h are the unrotated sides in both halves,
// even when the point lies in a turned frame.
QPointF ZuPDFDocSingleViewTransformGraph::rotatePointYDown(const QPointF& p_point,
                                                           int p_from,
                                                           int p_to,
                                                           double p_w,
                                                           double p_h) {
  if (p_from == p_to)
    return p_point;
  QPointF p = p_point;
  switch (p_from) {
    case 1:
      p = QPointF(p.y(), p_h - p.x());
      break;
    case 2:
      p = QPointF(p_w - p.x(), p_h - p.y());
      break;
    case 3:
      p = QPointF(p_w - p.y(), p.x());
      break;
    default:
      break;
  }
  // In a 100 x 200 frame (10, 20) turned to 1 becomes (200 - 20, 10) = (180, 10); the first switch
  // takes that back to (10, 200 - 180) = (10, 20).
  switch (p_to) {
    case 1:
      p = QPointF(p_h - p.y(), p.x());
      break;
    case 2:
      p = QPointF(p_w - p.x(), p_h - p.y());
      break;
    case 3:
      p = QPointF(p.y(), p_w - p.x());
      break;
    default:
      break;
  }
  return p;
}

// Same two halves as rotatePointYDown, but with y growing upwards a quarter turn swaps the
// formulas of 1 and 3. In a 100 x 200 frame (10, 20) turned to 1 becomes (20, 100 - 10) = (20,
// 90), and back again (100 - 90, 20).
QPointF ZuPDFDocSingleViewTransformGraph::rotatePointYUp(const QPointF& p_point,
                                                         int p_from,
                                                         int p_to,
                                                         double p_w,
                                                         double p_h) {
  if (p_from == p_to)
    return p_point;
  QPointF p = p_point;
  switch (p_from) {
    case 1:
      p = QPointF(p_w - p.y(), p.x());
      break;
    case 2:
      p = QPointF(p_w - p.x(), p_h - p.y());
      break;
    case 3:
      p = QPointF(p.y(), p_h - p.x());
      break;
    default:
      break;
  }
  switch (p_to) {
    case 1:
      p = QPointF(p.y(), p_w - p.x());
      break;
    case 2:
      p = QPointF(p_w - p.x(), p_h - p.y());
      break;
    case 3:
      p = QPointF(p_h - p.y(), p.x());
      break;
    default:
      break;
  }
  return p;
}

ZuPDFDocSingleViewTransformGraph::ZuPDFDocSingleViewTransformGraph() {
  for (int i = 0; i < N; ++i) {
    // Distance 0 to itself keeps buildPaths from finding a detour that leads back to the same
    // node.
    m_edges[i][i].weight = 0;
    m_edges[i][i].function = [](const QPointF& p, int*, bool) { return p; };
  }
  // Every edge reads the view of the running conversion.
  const ZuPDFDocumentSingleViewBase* const* view = &m_view;
  auto s = [view]() { return (*view)->scale(); };
  auto pageSize = [view](const int* nr) {
    const int page = edgePage(*view, nr);
    const ZuPDFPageGeometryCache* g = (*view)->pageGeometryWith(page);
    if (page < 0 || !g || page >= g->pages.size())
      return QSizeF();
    return g->pages[page].size;
  };
  auto pageRect = [view](const int* nr) {
    const int page = edgePage(*view, nr);
    return page < 0 ? QRectF() : (*view)->layout().pages[page].rect;
  };
  // A zero scale or an empty layout or page rectangle gives coordinate 0 instead of infinity or
  // NaN.
  auto div = [](double a, double b) { return b != 0 ? a / b : 0.0; };

  addEdge(0, 1, [view](const S& p, int*, bool) { return p + (*view)->centringOffset(); });
  addEdge(1, 0, [view](const S& p, int*, bool) { return p - (*view)->centringOffset(); });
  addEdge(1, 2, [view](const S& p, int*, bool) { return p + (*view)->scrollPosition(); });
  addEdge(2, 1, [view](const S& p, int*, bool) { return p - (*view)->scrollPosition(); });
  addEdge(2, 3, [s, div](const S& p, int*, bool) { return S(div(p.x(), s()), div(p.y(), s())); });
  addEdge(3, 2, [s](const S& p, int*, bool) { return p * s(); });
  // The layout size already contains the scale, so the point is scaled up again before dividing.
  // At scale 2 in a layout 1000 wide, x = 500 in node 2 is 250 in node 3 and 250 * 2 / 1000 = 0.5
  // in node 4.
  addEdge(3, 4, [view, s, div](const S& p, int*, bool) {
    const QSizeF l = (*view)->layout().size;
    return S(div(p.x() * s(), l.width()), div(p.y() * s(), l.height()));
  });
  addEdge(4, 3, [view, s, div](const S& p, int*, bool) {
    const QSizeF l = (*view)->layout().size;
    return S(div(l.width() * p.x(), s()), div(l.height() * p.y(), s()));
  });
  // The one edge that hit-tests and writes the page number. Without a hit test it uses the
  // caller's page, or page 0. A conversion that hit-tests and goes on past node 5 needs a page
  // pointer, because the later edges take page 0 without one.
  addEdge(2, 5, [view](const S& p, int* nr, bool hit) {
    int page;
    if (hit) {
      page = (*view)->nearestPageIndex(p);
      if (nr)
        *nr = page;
    } else {
      page = nr ? *nr : 0;
    }
    const int count = (*view)->layout().pageCount;
    // With no page to relate to, the point passes unchanged.
    if (page < 0 || count <= 0)
      return p;
    page = qMin(page, count - 1);
    return p - (*view)->layout().pages[page].rect.topLeft();
  });
  addEdge(5, 2, [pageRect](const S& p, int* nr, bool) { return p + pageRect(nr).topLeft(); });
  addEdge(5, 6, [s, div](const S& p, int*, bool) { return S(div(p.x(), s()), div(p.y(), s())); });
  addEdge(6, 5, [s](const S& p, int*, bool) { return p * s(); });
  addEdge(6, 7, [s, pageRect, div](const S& p, int* nr, bool) {
    const QRectF r = pageRect(nr);
    return S(div(p.x() * s(), r.width()), div(p.y() * s(), r.height()));
  });
  addEdge(7, 6, [s, pageRect, div](const S& p, int* nr, bool) {
    const QRectF r = pageRect(nr);
    return S(div(r.width() * p.x(), s()), div(r.height() * p.y(), s()));
  });
  // Takes the view's rotation out of the point. Node 5 is in scaled pixels, so the unrotated page
  // size is scaled too before it serves as the frame.
  addEdge(5, 8, [view, s, pageSize](const S& p, int* nr, bool) {
    const QSizeF z = pageSize(nr);
    return rotatePointYDown(p, (*view)->viewRotation(), 0, z.width() * s(), z.height() * s());
  });
  addEdge(8, 5, [view, s, pageSize](const S& p, int* nr, bool) {
    const QSizeF z = pageSize(nr);
    return rotatePointYDown(p, 0, (*view)->viewRotation(), z.width() * s(), z.height() * s());
  });
  addEdge(8, 9, [s, div](const S& p, int*, bool) { return S(div(p.x(), s()), div(p.y(), s())); });
  addEdge(9, 8, [s](const S& p, int*, bool) { return p * s(); });
  addEdge(9, 10, [pageSize, div](const S& p, int* nr, bool) {
    const QSizeF z = pageSize(nr);
    return S(div(p.x(), z.width()), div(p.y(), z.height()));
  });
  addEdge(10, 9, [pageSize](const S& p, int* nr, bool) {
    const QSizeF z = pageSize(nr);
    return S(p.x() * z.width(), p.y() * z.height());
  });
  // Its own inverse, so it serves both directions: on a page 800 high y = 100 becomes 700, and 700
  // becomes 100.
  auto flipY = [pageSize](const S& p, int* nr, bool) {
    return S(p.x(), pageSize(nr).height() - p.y());
  };
  addEdge(9, 11, flipY);
  addEdge(11, 9, flipY);
  addEdge(11, 12, [pageSize, div](const S& p, int* nr, bool) {
    const QSizeF z = pageSize(nr);
    return S(div(p.x(), z.width()), div(p.y(), z.height()));
  });
  addEdge(12, 11, [pageSize](const S& p, int* nr, bool) {
    const QSizeF z = pageSize(nr);
    return S(p.x() * z.width(), p.y() * z.height());
  });
  auto pageBox = [view](const int* nr, int* rotation) {
    const int page = edgePage(*view, nr);
    const ZuPDFPageGeometryCache* g = (*view)->pageGeometryWith(page);
    if (page < 0 || !g || page >= g->pages.size()) {
      *rotation = 0;
      return QRectF();
    }
    *rotation = g->pages[page].rotation;
    return g->pages[page].box;
  };
  // Undoes the page's own rotation and then adds the corner of its box. The box has its unrotated
  // sides: with corner (10, 10), size 100 x 200 and rotation 1, the point (20, 90) turns back to
  // (10, 20) and ends at (20, 30). The reverse edge subtracts the corner first and rotates
  // afterwards.
  addEdge(11, 13, [pageBox](const S& p, int* nr, bool) {
    int q = 0;
    const QRectF b = pageBox(nr, &q);
    return b.topLeft() + rotatePointYUp(p, q, 0, b.width(), b.height());
  });
  addEdge(13, 11, [pageBox](const S& p, int* nr, bool) {
    int q = 0;
    const QRectF b = pageBox(nr, &q);
    return rotatePointYUp(p - b.topLeft(), 0, q, b.width(), b.height());
  });
  // Mirrors y inside the box, not around zero, and is its own inverse: with top 10 and height 200,
  // y = 30 becomes 210 - 20 = 190, and 190 becomes 30.
  auto mirror = [pageBox](const S& p, int* nr, bool) {
    int q = 0;
    const QRectF b = pageBox(nr, &q);
    return S(p.x(), b.top() + b.height() - (p.y() - b.top()));
  };
  addEdge(13, 14, mirror);
  addEdge(14, 13, mirror);
  // Must come after the last addEdge, since the paths are not updated later.
  buildPaths();
}

// Adds one direction only; the way back needs an edge of its own. An edge from a node to itself is
// ignored, which keeps the identity entries set by the constructor.
void ZuPDFDocSingleViewTransformGraph::addEdge(int p_from, int p_to, EdgeFunction p_function) {
  if (p_from == p_to)
    return;
  m_edges[p_from][p_to].weight = 1;
  m_edges[p_from][p_to].function = std::move(p_function);
}

// Finds shortest paths by the Floyd-Warshall method, with -1 for "no way yet". next[i][j] is the
// first node after i on the way to j. The registered edges form a tree, so two nodes have a single
// direct route; an edge that closes a loop could reroute existing conversions.
void ZuPDFDocSingleViewTransformGraph::buildPaths() {
  int dist[N][N];
  int next[N][N];
  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j) {
      dist[i][j] = m_edges[i][j].weight;
      next[i][j] = m_edges[i][j].weight >= 0 ? j : -1;
    }
  }
  for (int k = 0; k < N; ++k) {
    for (int i = 0; i < N; ++i) {
      for (int j = 0; j < N; ++j) {
        // The -1 entries have to be ruled out before adding, or they would count as very short
        // distances.
        if (dist[i][k] >= 0 && dist[k][j] >= 0 &&
            (dist[i][j] < 0 || dist[i][k] + dist[k][j] < dist[i][j])) {
          dist[i][j] = dist[i][k] + dist[k][j];
          next[i][j] = next[i][k];
        }
      }
    }
  }
  for (int i = 0; i < N; ++i) {
    for (int j = 0; j < N; ++j) {
      m_paths[i][j].clear();
      if (i == j || next[i][j] < 0)
        continue;
      QList<int> nodes{i};
      int at = i;
      // Follows the first steps until j is reached, for example 0, 1, 2, 5, 8, 9, 11, 13 from 0 to
      // 13. The size limit ends the walk should next ever run in a circle.
      while (at != j && nodes.size() <= N) {
        at = next[at][j];
        nodes.append(at);
      }
      m_paths[i][j] = nodes;
    }
  }
}

QList<int> ZuPDFDocSingleViewTransformGraph::pathNodes(int p_from, int p_to) const {
  if (p_from < 0 || p_from >= N || p_to < 0 || p_to >= N)
    return {};
  // Answered here because buildPaths leaves the lists on the diagonal empty.
  if (p_from == p_to)
    return {p_from};
  return m_paths[p_from][p_to];
}

QPointF ZuPDFDocSingleViewTransformGraph::transform(const ZuPDFDocumentSingleViewBase* p_view,
                                                    const QPointF& p_point,
                                                    int p_from,
                                                    int p_to,
                                                    int* p_pageNr,
                                                    bool p_hitTest) {
  if (p_from == p_to)
    return p_point;
  if (!p_view || p_from < 0 || p_from >= N || p_to < 0 || p_to >= N)
    return p_point;
  // One pointer serves all edges, so a conversion for another view must not start while this one
  // is walking its path.
  m_view = p_view;
  const QList<int>& nodes = m_paths[p_from][p_to];
  QPointF point = p_point;
  for (int i = 0; i + 1 < nodes.size(); ++i)
    point = m_edges[nodes[i]][nodes[i + 1]].function(point, p_pageNr, p_hitTest);
  return point;
}
