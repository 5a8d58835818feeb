// One grip an interactable shows while it is selected: the squares or circles at the corners
// and edge centres of a box, at the end points of a line or at the vertices of a polygon.
// The interactables build a list of these; their shared paint, hover and press code draws
// them, shows their cursor and starts a grip drag with the handle's index.

#pragma once

#include <QPointF>

#include "model/zupdfdocumenthelpers.h"

struct ZuPDFInteractableHandle {
  // Connection bits: a line goes from handle i to handle i + 1 when i has LineToNext and
  // i + 1 has LineFromPrevious (for a closed figure also from the last to the first).
  enum Connection { LineFromPrevious = 1, LineToNext = 2, BothLines = 3 };

  ZuPDFInteractableHandle() = default;
  ZuPDFInteractableHandle(const QPointF& p_position,
                          ZuCursor p_cursor,
                          int p_index,
                          int p_shape = 0,
                          int p_connection = BothLines,
                          double p_paintSize = 6.0,
                          double p_hitSize = 10.0,
                          bool p_visible = true,
                          bool p_active = true,
                          bool p_staysOnPage = false)
      : position(p_position),
        cursor(p_cursor),
        index(p_index),
        shape(p_shape),
        connection(p_connection),
        paintSize(p_paintSize),
        hitSize(p_hitSize),
        visible(p_visible),
        active(p_active),
        staysOnPage(p_staysOnPage) {}

  // PDF user space of the object's page.
  QPointF position;
  // Widget pixels of the single view, refreshed whenever the handles are painted or hit.
  QPointF viewPosition;
  // Shown while the mouse is over the handle.
  ZuCursor cursor;
  // Handed to the grip drag: 0 to 7 from the top-left clockwise for a box, -1 for a handle
  // that moves the whole object, the vertex number for vertices.
  int index = -1;
  // 0 a filled square, anything else a filled circle.
  int shape = 0;
  int connection = BothLines;
  // Side or diameter of the painted handle, centred on the view position.
  double paintSize = 6.0;
  // Side of the square around the view position in which the mouse hits the handle.
  double hitSize = 10.0;
  // Painted only when visible; takes part in hover and press only when active.
  bool visible = true;
  bool active = true;
  // A dragged handle that stays on its page (set by the interactables that need it).
  bool staysOnPage = false;
};
