/*
 * Describes a stamp's graphics in two forms and declares the geometry functions behind them. The
 * preset generator yields painter layers of path, pen and brush; fromPath() turns such a layer
 * into a plain record that can be stored, and toPath() builds a layer from the record again. Both
 * conversions take a scale, so a record in points can be made from, and drawn in, pixels.
 */
#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QSizeF>
#include <QVector>

// One layer of a stamp's graphics as the painter draws it.
struct ZuPDFStampShapePath {
  QPainterPath path;
  QPen pen;
  QBrush brush;
};

// The three layers the preset generator makes; a layer not generated stays default.
struct ZuPDFStampPresetShape {
  ZuPDFStampShapePath outerLine;
  ZuPDFStampShapePath mainShape;
  ZuPDFStampShapePath innerLine;
};

// The stored form of one layer, in template coordinates (points, y down).
struct ZuPDFStampShape {
  // The flags switch outline and fill on. ZuPDFStampTemplate::toImage() also wants a width above
  // zero and a visible colour, so a default record draws nothing.
  bool pen = false;
  double penWidth = 0.0;
  QColor penColor = QColor(0, 0, 0, 0);
  bool brush = false;
  QColor brushColor = QColor(0, 0, 0, 0);
  // Only points are kept, no curve segments, so a rounded corner has to be stored as a run of
  // points.
  QList<QVector<QPointF>> polygons;

  // The scale turns the layer's units into points: the editor passes points per pixel, the manager
  // 1.0 because its preset is already in points.
  void fromPath(const ZuPDFStampShapePath& p_layer, double p_scale);
  void toPath(double p_scale, ZuPDFStampShapePath& p_out) const;
};

// Size and stroke width must be in the same unit, pixels in the editor and points for built-in
// stamps. The line distances, line widths and corner strength are fractions: a slider at 10
// arrives as 0.1.
ZuPDFStampPresetShape createStampPresetShape(const QSizeF& p_size,
                                             int p_countPoints,
                                             double p_rotationPhase,
                                             int p_cornerPoints,
                                             double p_cornerStrength,
                                             bool p_stroke,
                                             double p_strokeWidth,
                                             const QColor& p_strokeColor,
                                             bool p_fill,
                                             const QColor& p_fillColor,
                                             bool p_outerLine,
                                             double p_outerLineDistance,
                                             double p_outerLineWidth,
                                             bool p_innerLine,
                                             double p_innerLineDistance,
                                             double p_innerLineWidth);
ZuPDFStampShapePath createStampPolygonShape(const QSizeF& p_size,
                                            int p_countPoints,
                                            double p_rotationPhase,
                                            int p_cornerPoints,
                                            double p_cornerStrength,
                                            bool p_pen,
                                            double p_penWidth,
                                            const QColor& p_penColor,
                                            bool p_brush,
                                            const QColor& p_brushColor,
                                            double p_offset);
QVector<QPointF> roundStampPolygonCorner(const QPointF& p_previous,
                                         const QPointF& p_corner,
                                         const QPointF& p_next,
                                         int p_points,
                                         double p_strength);
// The corner points of one polygon layer before rounding (for checks and the editor).
QVector<QPointF> stampPolygonCorners(const QSizeF& p_size,
                                     int p_countPoints,
                                     double p_rotationPhase,
                                     double p_penWidth,
                                     double p_offset);
// The phase the editor sets for a corner count.
int stampDefaultRotationPhase(int p_countPoints);
