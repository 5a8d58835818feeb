#pragma once

#include <QList>
#include <QPointF>

#include <functional>

class ZuPDFDocumentSingleViewBase;

// The fifteen coordinate spaces of a single view as the nodes of a graph whose edges are small
// conversion functions; the path between every pair is found once. One graph for the program,
// used from the GUI thread only.
class ZuPDFDocSingleViewTransformGraph {
 public:
  using EdgeFunction =
      std::function<QPointF(const QPointF& p_point, int* p_pageNr, bool p_hitTest)>;

  static ZuPDFDocSingleViewTransformGraph* instance();

  // The point itself when |p_from| equals |p_to|; otherwise the point run through the path's
  // edges, which read |p_view|'s state.
  QPointF transform(const ZuPDFDocumentSingleViewBase* p_view,
                    const QPointF& p_point,
                    int p_from,
                    int p_to,
                    int* p_pageNr,
                    bool p_hitTest);

  // Quarter-turn rotations of a point in a frame whose unrotated size is (p_w, p_h).
  static QPointF rotatePointYDown(const QPointF& p_point,
                                  int p_from,
                                  int p_to,
                                  double p_w,
                                  double p_h);
  static QPointF rotatePointYUp(const QPointF& p_point,
                                int p_from,
                                int p_to,
                                double p_w,
                                double p_h);

  // The nodes that the path from |p_from| to |p_to| passes, both ends included.
  QList<int> pathNodes(int p_from, int p_to) const;

 private:
  static constexpr int N = 15;
  struct Edge {
    int weight = -1;
    EdgeFunction function;
  };

  ZuPDFDocSingleViewTransformGraph();
  void addEdge(int p_from, int p_to, EdgeFunction p_function);
  void buildPaths();

  Edge m_edges[N][N];
  QList<int> m_paths[N][N];
  const ZuPDFDocumentSingleViewBase* m_view = nullptr;
};
