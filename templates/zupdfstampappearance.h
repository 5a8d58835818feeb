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

class ZuPDFPage;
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
// The shapes of the template in local coordinates, as filled and stroked paths. Colours that
// are not opaque select a graphics state with their opacity; the states used are added to
// |p_states|. The texts are written as text objects when the stamp is created.
QString drawing(const ZuPDFStampTemplate& p_template, GraphicsStates* p_states = nullptr);
// The whole stream: header, body, "\nQ".
QString content(const QString& p_header, const QString& p_body);
// Parses the header; false when the text does not start with one.
bool parseInfo(const QString& p_text, ZuPDFStampInfo* p_info);
// Translation to the point, then rotation by (page quarter turns x 90 - template rotation).
QTransform placement(const QPointF& p_point, int p_pageQuarterTurns, double p_templateRotation);
// A Stamp annotation on the (loaded) page drawing the template centred on the point (PdfPage
// space): its shapes as paths, its texts, realized now, as text in their fonts, which are
// embedded as the page's own text embeds them; null when it fails. Under the engine lock.
FPDF_ZU_ANNOTATION createStampFromTemplate(ZuPDFPage* p_page,
                                           const QUuid& p_uuid,
                                           const QString& p_author,
                                           const QDateTime& p_date,
                                           const QPointF& p_point,
                                           const ZuPDFStampTemplate* p_template);
// A number as the header writes it: plain decimals, at most six, trailing zeros dropped.
QString number(double p_value);
}  // namespace ZuPDFStampAppearance
