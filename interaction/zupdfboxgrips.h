#pragma once

#include <QList>
#include <QPointF>
#include <QPolygonF>

#include "interaction/zupdfgeometry.h"
#include "interaction/zupdfinteractablehandle.h"

// The geometry of a turnable box on a page with eight grips (top-left corner, bottom-left,
// bottom-right, top-right, top middle, the rotation grip above it, top middle, top-left
// again), as text boxes, signs and the watermark use it. Page space, y up.
namespace ZuPDFBoxGrips {

using ZuPDFGeometry::degrees;
using ZuPDFGeometry::length;
using ZuPDFGeometry::unit;

// A box by its top-left corner, the unit vectors along its top edge and down its left edge,
// and its side lengths.
struct Frame {
  QPointF origin;
  QPointF right;
  QPointF down;
  double width = 0;
  double height = 0;
};

// The box of |p_corners| (top-left, bottom-left, bottom-right, top-right) after grip
// |p_grip| went to |p_position|: grip 0 moves the box; grip 2 sizes it from the fixed
// top-left corner |p_fixed| (Shift keeps it square, Ctrl its proportions), about
// |*p_centre| when given; grip 5 turns it about its centre (Shift in steps of 22.5 degrees).
// False for any other grip.
bool draggedFrame(const QPolygonF& p_corners,
                  int p_grip,
                  const QPointF& p_position,
                  const QPointF& p_fixed,
                  Qt::KeyboardModifiers p_modifiers,
                  const QPointF* p_centre,
                  Frame* p_frame);

// The eight grips of a box: the move grips at the top-left corner, the rotation grip, and
// the size grip at the bottom-right corner when |p_resizable|.
void describeGrips(QList<ZuPDFInteractableHandle>* p_handles, bool p_resizable);
// Moves the grips to |p_points|, as many as both have.
void placeGrips(QList<ZuPDFInteractableHandle>* p_handles, const QPolygonF& p_points);

}  // namespace ZuPDFBoxGrips
