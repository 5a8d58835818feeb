#pragma once

#include "fpdf_doc.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QTransform>
#include <QUuid>

#include "pdf/annot/fpdf_zu_annot.h"

class ZuPDFStampTemplate;

// The stamp information at the head of a generated stamp appearance: natural size and the
// matrix that places the local drawing (centred on the origin, y up) on the page.
struct ZuPDFStampInfo {
  int width = 0;
  int height = 0;
  QTransform matrix;
  int bodyStart = 0;
};

namespace ZuPDFStampAppearance {
// The header "/XXZUPDF_StampInfo <</Width W /Height H>> DP q a b c d e f cm\n".
QString header(double p_width, double p_height, const QTransform& p_matrix, bool p_sixDecimals);
// The graphics states a drawing selects: name -> (stroke opacity, fill opacity), 0..255.
using GraphicsStates = QMap<QByteArray, QPair<int, int>>;
// The name of the graphics state with these opacities (0..255), e.g. "ZuGSs255f224".
QByteArray graphicsStateName(int p_strokeAlpha, int p_fillAlpha);
// The drawing of the template in local coordinates, with its texts realized now; shapes as
// filled and stroked paths, texts as glyph outlines (so every reader draws them alike).
// Colours that are not opaque select a graphics state with their opacity; the states used
// are added to |p_states|.
QString drawing(const ZuPDFStampTemplate& p_template, GraphicsStates* p_states = nullptr);
// The whole stream: header, drawing, "\nQ".
QString content(const ZuPDFStampTemplate& p_template, const QTransform& p_matrix,
                GraphicsStates* p_states = nullptr);
// Parses the header; false when the text does not start with one.
bool parseInfo(const QString& p_text, ZuPDFStampInfo* p_info);
// Translation to the point, then rotation by (page quarter turns x 90 - template rotation).
QTransform placement(const QPointF& p_point, int p_pageQuarterTurns, double p_templateRotation);
// A Stamp annotation on the page drawing the template centred on the point (PdfPage space);
// null when it fails. Under the engine lock.
FPDF_ZU_ANNOTATION createStampFromTemplate(FPDF_DOCUMENT p_document, int p_pageIndex, const QUuid& p_uuid,
                                           const QString& p_author, const QDateTime& p_date,
                                           const QPointF& p_point, const ZuPDFStampTemplate* p_template);
// A number as the header writes it: plain decimals, at most six, trailing zeros dropped.
QString number(double p_value);
}  // namespace ZuPDFStampAppearance
