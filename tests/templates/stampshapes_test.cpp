/*
 * Checks the geometry of polygon stamp layers and the replacement of date and time markers in
 * stamp text. The shape tests build layers from fixed sizes, pens and fills, read back the points
 * of their painter paths and compare them with corners worked out by hand. In the coordinates y
 * grows downwards, while phase angles turn anticlockwise from the right. One test sends a layer
 * through its stored polygon form and back at inverse scales.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "templates/zupdfstampdynamictext.h"
#include "templates/zupdfstampshape.h"

namespace {

// Returns the path's elements in drawing order, the starting move included, so a closed polygon of
// 4 sharp corners gives 5 points. This suits paths of moves and lines; a Bezier element would put
// its control points into the list.
QVector<QPointF> pathPoints(const ZuPDFStampShapePath& p_layer) {
  QVector<QPointF> points;
  for (int i = 0; i < p_layer.path.elementCount(); ++i) {
    const QPainterPath::Element e = p_layer.path.elementAt(i);
    points.append(QPointF(e.x, e.y));
  }
  return points;
}

void expectPoints(const QVector<QPointF>& p_actual, const QVector<QPointF>& p_expected) {
  // The fatal check leaves only this helper, not the calling test, and keeps the loop from
  // indexing past the end of a shorter list.
  ASSERT_EQ(p_actual.size(), p_expected.size());
  for (int i = 0; i < p_actual.size(); ++i) {
    EXPECT_NEAR(p_actual[i].x(), p_expected[i].x(), 1e-9) << "point " << i;
    EXPECT_NEAR(p_actual[i].y(), p_expected[i].y(), 1e-9) << "point " << i;
  }
}

}  // namespace

TEST(StampPresetShapes, PresetCornersMatchTheFormulas) {
  struct Case {
    const char* name;
    QSizeF size;
    int count;
    double phase;
    QVector<QPointF> corners;
  };
  // The corners are stretched to the whole box: phase 90 puts the triangle's first corner at (50,
  // 0) and the other two at y = 100, lower than a circle around the box's centre would give. Phase
  // 45 starts the rectangle at its top right corner.
  const Case cases[] = {
      {"rectangle", {150, 50}, 4, 45, {{150, 0}, {0, 0}, {0, 50}, {150, 50}}},
      {"triangle", {100, 100}, 3, 90, {{50, 0}, {0, 100}, {100, 100}}},
      {"diamond", {100, 60}, 4, 0, {{100, 30}, {50, 0}, {0, 30}, {50, 60}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ZuPDFStampShapePath layer = createStampPolygonShape(c.size, c.count, c.phase, 0, 0, false,
                                                              0, Qt::black, true, Qt::red, 0);
    QVector<QPointF> expected = c.corners;
    expected.append(c.corners.first());  // the closing line
    expectPoints(pathPoints(layer), expected);
  }
}

TEST(StampPresetShapes, BuiltInCallGivesTheOuterLineAndTheInsetMainShape) {
  const QColor dark(68, 140, 255, 224);
  // Without rounding first: the corners of both layers.
  const ZuPDFStampPresetShape sharp = createStampPresetShape(
      QSizeF(150, 50), 4, 45, 0, 0, false, 0, dark, true, dark, true, 0.2, 0.4, false, 0, 0);
  EXPECT_DOUBLE_EQ(sharp.outerLine.pen.widthF(), 2.5);
  // The path runs along the middle of the 2.5 wide stroke, so it lies 1.25 inside the box and the
  // stroke's outer edge meets 0 and 150.
  expectPoints(pathPoints(sharp.outerLine),
               {{148.75, 1.25}, {1.25, 1.25}, {1.25, 48.75}, {148.75, 48.75}, {148.75, 1.25}});
  // The outer stroke covers 0 to 2.5 and the main shape begins at 3.75, which leaves a gap of 1.25
  // between them.
  expectPoints(pathPoints(sharp.mainShape),
               {{146.25, 3.75}, {3.75, 3.75}, {3.75, 46.25}, {146.25, 46.25}, {146.25, 3.75}});
  EXPECT_TRUE(sharp.innerLine.path.isEmpty());
  // With the built-ins' rounding: 5 points per corner, cut 71.25 x 0.05 = 3.5625 from it.
  const ZuPDFStampPresetShape round = createStampPresetShape(
      QSizeF(150, 50), 4, 45, 5, 0.05, false, 0, dark, true, dark, true, 0.2, 0.4, false, 0, 0);
  const QVector<QPointF> points = pathPoints(round.mainShape);
  // 4 corners x 5 points, and the closing line back to the first point.
  ASSERT_EQ(points.size(), 21);
  // The first corner's curve runs from the incoming edge (from the bottom right corner) to the
  // outgoing one (towards the top left).
  EXPECT_NEAR(points[0].x(), 146.25, 1e-5);
  // 71.25 is half of the 142.5 wide top edge. The same length is cut from the 42.5 high side, so
  // the curve is symmetric.
  EXPECT_NEAR(points[0].y(), 3.75 + 3.5625, 1e-5);
  EXPECT_NEAR(points[4].x(), 146.25 - 3.5625, 1e-5);
  EXPECT_NEAR(points[4].y(), 3.75, 1e-5);
}

TEST(StampPresetShapes, PenKeepsTheOutlineInsideAndEmptyCasesGiveDefaultLayers) {
  const ZuPDFStampShapePath square = createStampPolygonShape(QSizeF(100, 100), 4, 45, 0, 0, true,
                                                             10, Qt::black, false, Qt::red, 0);
  const QRectF bounds = square.path.boundingRect();
  EXPECT_DOUBLE_EQ(bounds.left(), 5);
  EXPECT_DOUBLE_EQ(bounds.right(), 95);
  EXPECT_DOUBLE_EQ(bounds.top(), 5);
  EXPECT_DOUBLE_EQ(bounds.bottom(), 95);
  EXPECT_EQ(square.pen.capStyle(), Qt::FlatCap);
  EXPECT_EQ(square.pen.joinStyle(), Qt::MiterJoin);

  EXPECT_TRUE(
      createStampPolygonShape(QSizeF(100, 100), 2, 0, 0, 0, true, 1, Qt::black, true, Qt::red, 0)
          .path.isEmpty());
  // Pen and brush are both switched on, but a width of 0 and a fill of alpha 0 would draw nothing,
  // which also gives an empty path.
  EXPECT_TRUE(createStampPolygonShape(QSizeF(100, 100), 4, 45, 0, 0, true, 0, Qt::black, true,
                                      QColor(0, 0, 0, 0), 0)
                  .path.isEmpty());
  const ZuPDFStampPresetShape zeroWidth = createStampPresetShape(
      QSizeF(100, 100), 4, 45, 0, 0, true, 2, Qt::black, true, Qt::red, true, 0.1, 0, true, 0.1, 0);
  EXPECT_TRUE(zeroWidth.outerLine.path.isEmpty());
  EXPECT_TRUE(zeroWidth.innerLine.path.isEmpty());
}

TEST(StampPresetShapes, RoundingCorners) {
  const QPointF p(0, 0), c(10, 0), n(10, 10);
  EXPECT_EQ(roundStampPolygonCorner(p, c, n, 1, 0.5), QVector<QPointF>{c});
  EXPECT_EQ(roundStampPolygonCorner(p, c, n, 4, 0), QVector<QPointF>{c});
  // Full rounding cuts half of each 10 long edge, so the curve starts at (5, 0) and ends at (10,
  // 5).
  const QVector<QPointF> full = roundStampPolygonCorner(p, c, n, 3, 5.0);  // acts as 1
  ASSERT_EQ(full.size(), 3);
  EXPECT_EQ(full[0], QPointF(5, 0));
  // The middle of a quadratic curve with the corner as its control point: x = 0.25 x 5 + 0.5 x 10
  // + 0.25 x 10 = 8.75, y = 0.25 x 5 = 1.25.
  EXPECT_EQ(full[1], QPointF(8.75, 1.25));
  EXPECT_EQ(full[2], QPointF(10, 5));
}

TEST(StampPresetShapes, StoredFormRoundTripsAndDefaultPhases) {
  const ZuPDFStampShapePath layer =
      createStampPolygonShape(QSizeF(150, 50), 4, 45, 0, 0, true, 2, Qt::black, true, Qt::red, 0);
  ZuPDFStampShape stored;
  stored.fromPath(layer, 2.0);
  ASSERT_EQ(stored.polygons.size(), 1);
  // c1 .. c3, c0: the move point is not stored, the closing line brings it back.
  EXPECT_EQ(stored.polygons.first().size(), 4);
  EXPECT_DOUBLE_EQ(stored.penWidth, 4.0);
  ZuPDFStampShapePath back;
  // 0.5 undoes the factor 2.0 used for storing: the pen goes from 2 to 4 and back to 2.
  stored.toPath(0.5, back);
  EXPECT_EQ(back.path.boundingRect(), layer.path.boundingRect());
  EXPECT_DOUBLE_EQ(back.pen.widthF(), 2.0);

  // Whole degrees: 5 corners from 18 put one at 18 + 72 = 90, straight up, while 4 from 45 give a
  // flat top.
  const QList<QPair<int, int>> phases = {{3, 90}, {4, 45}, {5, 18}, {6, 30}, {7, 38},
                                         {8, 22}, {9, 10}, {10, 0}, {30, 0}};
  for (const auto& row : phases)
    EXPECT_EQ(stampDefaultRotationPhase(row.first), row.second) << row.first;
}

TEST(StampDynamicText, MarkersAreReplacedCaseSensitivelyInOrder) {
  ZuPDFStampDynamicTextRealizer realizer;
  EXPECT_EQ(realizer.realize(QString()), QString());
  EXPECT_EQ(realizer.realize(QStringLiteral("Plain")), QStringLiteral("Plain"));
  const QString year = QString::number(QDate::currentDate().year());
  EXPECT_EQ(realizer.realize(QStringLiteral("$Year$-$Year$")), year + QLatin1Char('-') + year);
  // Text between dollar signs that is not a known marker stays as it is, and so does a marker in
  // the wrong case.
  EXPECT_EQ(realizer.realize(QStringLiteral("$date$ $Month$")), QStringLiteral("$date$ $Month$"));
  const QString date = realizer.realize(QStringLiteral("$Date$"));
  EXPECT_EQ(date, QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
  EXPECT_TRUE(QRegExp(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"))
                  .exactMatch(realizer.realize(QStringLiteral("$Time$"))));
}
