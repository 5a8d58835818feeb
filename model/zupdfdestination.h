// Explicit view destinations: page, view type and the view's optional parameters, read
// from destination arrays, built from plain values and handed back to the PDF layer.

#pragma once

#include <QList>
#include <QString>

#include "fpdf_doc.h"
#include "fpdfview.h"

struct ZuPDFDestination {
  enum ViewType {
    None = 0,
    XYZ = 1,
    Fit = 2,
    FitH = 3,
    FitV = 4,
    FitR = 5,
    FitB = 6,
    FitBH = 7,
    FitBV = 8
  };

  bool valid = false;
  int pageIndex = -1;
  int viewType = None;
  double left = 0;
  bool hasLeft = false;
  double top = 0;
  bool hasTop = false;
  double right = 0;
  bool hasRight = false;
  double bottom = 0;
  bool hasBottom = false;
  double zoom = 0;
  bool hasZoom = false;

  // Reads a destination array; invalid for a null document or destination, an unknown
  // page or an unknown view. The caller holds the engine lock.
  static ZuPDFDestination fromDest(FPDF_DOCUMENT p_document, FPDF_DEST p_dest);
  // A destination of plain values; only the first four parameters count, in the order
  // of the view's PDF array. Invalid for a negative page index or view type None.
  static ZuPDFDestination fromValues(int p_pageIndex, int p_viewType, const QList<float>& p_params);

  // The parameters in the order of the view's PDF array, as the PDF layer's destination
  // setters take them: returns the count (XYZ 3, FitH/FitBH/FitV/FitBV 1, FitR 4, else 0)
  // and fills |p_hasValue| and |p_values| (four entries each).
  int layerParameters(int p_hasValue[4], float p_values[4]) const;

  bool operator==(const ZuPDFDestination& p_other) const;
  bool operator!=(const ZuPDFDestination& p_other) const { return !(*this == p_other); }
};

// Destinations of links and named destinations. Each function takes the engine lock.
namespace ZuPDFDestinationHelper {
ZuPDFDestination linkDestination(FPDF_DOCUMENT p_document, FPDF_LINK p_link);
// The link's named destination; empty for a null link or another target.
QString linkNamedDestination(FPDF_LINK p_link);
int namedDestinationCount(FPDF_DOCUMENT p_document);
// The name of the |p_index|-th named destination; empty for a bad index.
QString namedDestinationName(FPDF_DOCUMENT p_document, int p_index);
ZuPDFDestination resolveNamedDestination(FPDF_DOCUMENT p_document, const QString& p_name);
}  // namespace ZuPDFDestinationHelper
