#pragma once

#include <QPointF>

#include "interaction/zupdftool.h"
#include "view/zupdfmeasureresults.h"

// Tools 4 to 6: measures on the pages with two clicks, a distance, the angles of a segment
// against the axes or the area of a rectangle. Draws its figure with
// labels and publishes the numbers in the unit of the setting "measure/unit", or in the scale's
// target unit while the scale conversion is on. Changes nothing in the document.
class ZuPDFMeasureTool : public ZuPDFTool, public ZuPDFMeasureToolControl {
  Q_OBJECT

 public:
  // What is measured, in the order of the tool ids.
  enum class Type { Distance = 0, Angle = 1, Area = 2 };

  ZuPDFMeasureTool(ZuPDFDocumentView* p_view, Type p_type);
  // The tool of a measuring tool id (MeasureDistance to MeasureArea); null for another id.
  static ZuPDFMeasureTool* create(int p_toolId, ZuPDFDocumentView* p_view);
  bool isImplemented() const override { return true; }
  Type type() const { return m_type; }

  ZuPDFMeasureResults results() const override { return m_results; }
  bool isScaleActive() const override { return m_scaleActive; }
  double scaleFromValue() const override { return m_scaleFromValue; }
  int scaleFromUnit() const override { return m_scaleFromUnit; }
  double scaleToValue() const override { return m_scaleToValue; }
  int scaleToUnit() const override { return m_scaleToUnit; }
  void setScaleActive(bool p_on) override;
  void setScaleFromValue(double p_value) override;
  void setScaleFromUnit(int p_unit) override;
  void setScaleToValue(double p_value) override;
  void setScaleToUnit(int p_unit) override;

  void resetMeasurement();
  // The results for A, B and the right-angle corner C, all in layout points.
  ZuPDFMeasureResults computeResults(const QPointF& p_a,
                                     const QPointF& p_b,
                                     const QPointF& p_c) const;

  void activated() override;
  void deactivated() override;
  void singleViewChanged(ZuPDFDocumentSingleView* p_old, ZuPDFDocumentSingleView* p_new) override;
  void enter(ZuPDFDocumentSingleView* p_view, QEvent* p_event) override;
  void mousePress(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void mouseMove(ZuPDFDocumentSingleView* p_view, QMouseEvent* p_event) override;
  void paint(ZuPDFDocumentSingleView* p_view, QPainter* p_painter) override;

 signals:
  void sMeasureResultsChanged(ZuPDFMeasureResults p_results);

 private:
  void takeEnd(ZuPDFDocumentSingleView* p_view, const QPointF& p_widgetPoint, bool p_snap);
  void snapEndToTenDegrees(ZuPDFDocumentSingleView* p_view);
  void repaint();
  static void drawDimension(const QPointF& p_a,
                            const QPointF& p_b,
                            double p_side,
                            QPainter* p_painter,
                            const QString& p_text);
  static void drawAngleArc(const QPointF& p_vertex,
                           const QPointF& p_point,
                           const QPointF& p_corner,
                           QPainter* p_painter,
                           const QString& p_text);

  Type m_type;
  bool m_started = false;
  bool m_finished = false;
  int m_startPage = -1;
  QPointF m_start;
  int m_endPage = -1;
  QPointF m_end;
  bool m_scaleActive = false;
  double m_scaleFromValue = 1.0;
  int m_scaleFromUnit = 1;
  double m_scaleToValue = 1.0;
  int m_scaleToUnit = 2;
  ZuPDFMeasureResults m_results;
};
