/*
 * Builds the content stream of a stamp annotation from a template and reads the header of such a
 * stream back. createStampFromTemplate drives the work: it makes the annotation with an empty
 * appearance, turns the shapes into path operators, has the text writer put each text into that
 * same appearance and collects the result, then stores the joined stream. Shapes and texts are
 * drawn in coordinates centred on the stamp, and the header's matrix carries them to the page.
 * Both add to one map of opacity states, which is stored after the stream, when all the names in
 * use are known.
 */
#include "templates/zupdfstampappearance.h"

#include <QRectF>
#include "fpdf_edit.h"

#include <cmath>

#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "templates/zupdfstampdynamictext.h"
#include "templates/zupdfstamptemplate.h"
#include "text/zuftlibrary.h"
#include "text/zupdftextdocumentwriter.h"
#include "text/zutextdocument.h"

namespace ZuPDFStampAppearance {

namespace {

// Components run from 0 to 1. Alpha is left out because rg and RG take none; selectOpacity deals
// with it.
QString colorOperands(const QColor& p_color) {
  return QStringLiteral("%1 %2 %3")
      .arg(number(p_color.redF()), number(p_color.greenF()), number(p_color.blueF()));
}

// Local coordinates of a template point.
QPointF local(const QPointF& p_point, const QSizeF& p_size) {
  // The template has its origin at the top left with y down, so y is flipped: in a 100 x 50
  // template (0, 0) becomes (-50, 25) and (100, 50) becomes (50, -25).
  return QPointF(p_point.x() - p_size.width() / 2, p_size.height() / 2 - p_point.y());
}

}  // namespace

// Fixed notation is used because PDF numbers have no exponent form. Infinity and NaN become 0, as
// their text would not be a number in the stream.
QString number(double p_value) {
  if (!std::isfinite(p_value))
    return QStringLiteral("0");
  QString text = QString::number(p_value, 'f', 6);
  if (text.contains(QLatin1Char('.'))) {
    // Trimming stops at the point, so whole numbers keep their own zeros: "100.000000" shrinks to
    // "100." and then "100", while "12.500000" gives "12.5".
    while (text.endsWith(QLatin1Char('0')))
      text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
      text.chop(1);
  }
  // A tiny negative value such as -0.0000001 is rounded to "-0.000000" and trimmed to "-0".
  if (text == QLatin1String("-0"))
    text = QStringLiteral("0");
  return text;
}

// The q opened here is closed by content(), so the stream is balanced only once it has gone
// through there. The matrix values follow the operand order of cm, which parseInfo relies on. A
// 100 x 50 stamp at (200, 300) without rotation ends in "q 1 0 0 1 200 300 cm".
QString header(double p_width, double p_height, const QTransform& p_matrix, bool) {
  const QString first = QStringLiteral("/XXZUPDF_StampInfo <</Width %1 /Height %2>> DP")
                            .arg(number(p_width), number(p_height));
  return QStringLiteral("%0 q %1 %2 %3 %4 %5 %6 cm\n")
      .arg(first, number(p_matrix.m11()), number(p_matrix.m12()), number(p_matrix.m21()),
           number(p_matrix.m22()), number(p_matrix.dx()), number(p_matrix.dy()));
}

// Values out of range are clamped, so 300 and -5 give "ZuGSs255f0". Equal opacities give equal
// names, which lets shapes and texts share a state.
QByteArray graphicsStateName(int p_strokeAlpha, int p_fillAlpha) {
  return "ZuGSs" + QByteArray::number(qBound(0, p_strokeAlpha, 255)) + 'f' +
         QByteArray::number(qBound(0, p_fillAlpha, 255));
}

namespace {

// "/name gs" for the opacities, empty when both are opaque; the state goes into the list.
QString selectOpacity(int p_strokeAlpha, int p_fillAlpha, GraphicsStates* p_states) {
  // Clamped here too, so that the numbers put into the map are the ones in the name.
  p_strokeAlpha = qBound(0, p_strokeAlpha, 255);
  p_fillAlpha = qBound(0, p_fillAlpha, 255);
  // Full opacity needs no operator: the callers wrap each piece in q and Q, so the state of an
  // earlier piece is already undone.
  if (p_strokeAlpha == 255 && p_fillAlpha == 255)
    return QString();
  const QByteArray name = graphicsStateName(p_strokeAlpha, p_fillAlpha);
  if (p_states)
    p_states->insert(name, qMakePair(p_strokeAlpha, p_fillAlpha));
  return QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(" gs\n");
}

}  // namespace

// Shapes are written in template order, so later ones paint over earlier ones. A shape with
// neither a visible fill nor a visible stroke adds nothing, not even a graphics state.
QString drawing(const ZuPDFStampTemplate& p_template, GraphicsStates* p_states) {
  QString out;
  const QSizeF size = p_template.size();
  for (const ZuPDFStampShape& shape : p_template.shapes()) {
    const bool fill = shape.brush && shape.brushColor.alpha() > 0;
    const bool stroke = shape.pen && shape.penWidth > 0 && shape.penColor.alpha() > 0;
    if (!fill && !stroke)
      continue;
    QString path;
    for (const QVector<QPointF>& polygon : shape.polygons) {
      if (polygon.isEmpty())
        continue;
      for (int i = 0; i < polygon.size(); ++i) {
        const QPointF p = local(polygon[i], size);
        path += number(p.x()) + QLatin1Char(' ') + number(p.y()) +
                (i == 0 ? QStringLiteral(" m\n") : QStringLiteral(" l\n"));
      }
      // Closing the subpath makes the stroke join the last corner to the first.
      path += QStringLiteral("h\n");
    }
    if (path.isEmpty())
      continue;
    out += QStringLiteral("q\n");
    // The part that is not painted counts as opaque: a shape with only a fill of alpha 224 selects
    // "ZuGSs255f224", whatever alpha its pen colour holds.
    out += selectOpacity(stroke ? shape.penColor.alpha() : 255,
                         fill ? shape.brushColor.alpha() : 255, p_states);
    if (fill)
      out += colorOperands(shape.brushColor) + QStringLiteral(" rg\n");
    // "0 J 0 j" means flat caps and mitred joins, the same as the painter pens of the stamp shapes
    // use.
    if (stroke)
      out += colorOperands(shape.penColor) + QStringLiteral(" RG\n") + number(shape.penWidth) +
             QStringLiteral(" w 0 J 0 j\n");
    out += path + (fill && stroke ? QStringLiteral("B\n")
                   : fill         ? QStringLiteral("f\n")
                                  : QStringLiteral("S\n"));
    out += QStringLiteral("Q\n");
  }
  return out;
}

// The line break keeps Q apart from the last operator of a body that does not end in white space.
QString content(const QString& p_header, const QString& p_body) {
  return p_header + p_body + QStringLiteral("\nQ");
}

// QTransform applies the step added last first, so a point is turned about the origin and then
// moved. Adding the quarter turns cancels the clockwise turn a viewer gives the page: one quarter
// turn and a template rotation of 30 make 60 degrees.
QTransform placement(const QPointF& p_point, int p_pageQuarterTurns, double p_templateRotation) {
  QTransform matrix;
  matrix.translate(p_point.x(), p_point.y());
  // QTransform::rotate turns counter-clockwise in a y-up space for positive angles.
  matrix.rotate(p_pageQuarterTurns * 90.0 - p_templateRotation);
  return matrix;
}

namespace {

// A forward-only reader: each method skips white space, tries to take one token and reports
// success. A failed call may already have moved the position, so the caller has to stop at the
// first false. The text is held by reference and must outlive the parser.
class Parser {
 public:
  explicit Parser(const QString& p_text) : m_text(p_text) {}
  void skip() {
    while (m_pos < m_text.size() && m_text[m_pos].isSpace())
      ++m_pos;
  }
  // Asks for no separator after the match, so ">>" is found directly behind a number, as in
  // "50>>".
  bool literal(const QString& p_expected) {
    skip();
    if (m_text.midRef(m_pos, p_expected.size()) != p_expected)
      return false;
    m_pos += p_expected.size();
    return true;
  }
  // The name runs up to the next white space, so "/Width100" does not pass as Width.
  bool name(const QString& p_expected) {
    skip();
    if (m_pos >= m_text.size() || m_text[m_pos] != QLatin1Char('/'))
      return false;
    int end = m_pos + 1;
    while (end < m_text.size() && !m_text[end].isSpace())
      ++end;
    const bool ok = m_text.midRef(m_pos + 1, end - m_pos - 1) == p_expected;
    m_pos = end;
    return ok;
  }
  // An operator is a run of letters ended by white space or the end of the text; "cm1" is refused.
  bool op(const QString& p_expected) {
    skip();
    int end = m_pos;
    while (end < m_text.size() && m_text[end].isLetter())
      ++end;
    if (end < m_text.size() && !m_text[end].isSpace())
      return false;
    const bool ok = m_text.midRef(m_pos, end - m_pos) == p_expected;
    m_pos = end;
    return ok;
  }
  bool num(double* p_value) {
    skip();
    QString digits;
    if (m_pos < m_text.size() &&
        (m_text[m_pos] == QLatin1Char('+') || m_text[m_pos] == QLatin1Char('-'))) {
      if (m_text[m_pos] == QLatin1Char('-'))
        digits += QLatin1Char('-');
      ++m_pos;
    }
    const int start = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos].isDigit())
      digits += m_text[m_pos++];
    if (m_pos == start)
      digits += QLatin1Char('0');
    bool any = m_pos > start;
    if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('.')) {
      digits += m_text[m_pos++];
      const int fraction = m_pos;
      while (m_pos < m_text.size() && m_text[m_pos].isDigit())
        digits += m_text[m_pos++];
      if (m_pos == fraction)
        digits += QLatin1Char('0');
      any = true;
    }
    // A sign alone is no number; the 0 filled in above does not count as a digit read.
    if (!any)
      return false;
    bool ok = false;
    *p_value = digits.toDouble(&ok);
    return ok;
  }
  int pos() const { return m_pos; }

 private:
  const QString& m_text;
  int m_pos = 0;
};

}  // namespace

// The chain of conditions fixes the token order and ends at the first mismatch. The result is
// written only when the whole header has matched, and a null pointer merely tests the text.
bool parseInfo(const QString& p_text, ZuPDFStampInfo* p_info) {
  Parser p(p_text);
  double w = 0, h = 0, m[6];
  if (!p.name(QStringLiteral("XXZUPDF_StampInfo")) || !p.literal(QStringLiteral("<<")) ||
      !p.name(QStringLiteral("Width")) || !p.num(&w) || !p.name(QStringLiteral("Height")) ||
      !p.num(&h) || !p.literal(QStringLiteral(">>")) || !p.op(QStringLiteral("DP")) ||
      !p.op(QStringLiteral("q")))
    return false;
  for (double& value : m)
    if (!p.num(&value))
      return false;
  if (!p.op(QStringLiteral("cm")))
    return false;
  if (p_info) {
    // The casts cut off decimals, so 99.9 would become 99; createStampFromTemplate writes sizes
    // that are already rounded.
    p_info->width = static_cast<int>(w);
    p_info->height = static_cast<int>(h);
    p_info->matrix = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
    // This is the position directly behind "cm", so with a stream from header() the rest begins
    // with the line break.
    p_info->bodyStart = p.pos();
  }
  return true;
}

namespace {

// The template's texts, realized now, as text objects of the appearance in its local
// coordinates: each laid out as the template draws it and written by the text-box writer into
// the annotation (fonts in the appearance's own resources, embedded as page text embeds
// them), then taken out of the stream again and wrapped with the text's opacity. The
// appearance's stream is left empty.
QString writtenTexts(ZuPDFPage* p_page,
                     FPDF_DOCUMENT p_document,
                     FPDF_ZU_ANNOTATION p_annot,
                     const ZuPDFStampTemplate& p_template,
                     GraphicsStates* p_states) {
  QString out;
  ZuPDFTextDocumentWriter writer;
  writer.setMarkNames(QString(), QString());
  ZuPDFStampDynamicTextRealizer realizer;
  for (const ZuPDFStampTextItem& item : p_template.texts()) {
    ZuFTFace* face = ZuPDFStampTemplate::textFace(item.fontId);
    const QString text = realizer.realize(item.text);
    if (!face || item.fontSize <= 0 || item.color.alpha() <= 0 || text.trimmed().isEmpty())
      continue;
    // The document gets the colour at full alpha because the item's own alpha is applied by
    // selectOpacity around the written text.
    QColor opaque = item.color;
    opaque.setAlpha(255);
    ZuTextDocument document;
    ZuPDFStampTemplate::setUpTextDocument(&document, face, item, text, opaque);
    // Emptied before each text so that the stream read back below holds this text alone. If that
    // fails the loop ends, and the texts collected so far are kept.
    if (!ZuPDFAnnotationHelper::setAppearanceStream(p_document, p_annot, 0, false, QString()))
      break;
    if (writer.writeTextDocument(p_page, 0, &document, local(item.position, p_template.size()), 0,
                                 false, QSizeF(), false, nullptr, false, true, p_annot) <= 0) {
      qWarning("[ZuPDFStampAppearance::writtenTexts] the text \"%s\" could not be written",
               qUtf8Printable(text));
      continue;
    }
    const QString written = ZuPDFAnnotationHelper::appearanceStreamText(p_annot, 0).trimmed();
    if (!written.isEmpty())
      out += QStringLiteral("q\n") + selectOpacity(255, item.color.alpha(), p_states) + written +
             QStringLiteral("\nQ\n");
  }
  ZuPDFAnnotationHelper::setAppearanceStream(p_document, p_annot, 0, false, QString());
  return out;
}

}  // namespace

FPDF_ZU_ANNOTATION createStampFromTemplate(ZuPDFPage* p_page,
                                           const QUuid& p_uuid,
                                           const QString& p_author,
                                           const QDateTime& p_date,
                                           const QPointF& p_point,
                                           const ZuPDFStampTemplate* p_template) {
  if (!p_page || !p_template || p_author.isEmpty() || p_template->size().isEmpty())
    return nullptr;
  // Taken before the handles are fetched and held until the return, since all later steps work on
  // them.
  const ZuEngineLock lock;
  ZuPDFDocument* pdfDocument = p_page->document();
  FPDF_DOCUMENT document = pdfDocument ? pdfDocument->handle() : nullptr;
  FPDF_PAGE page = p_page->handle();
  if (!document || !page)
    return nullptr;
  const QTransform matrix = placement(p_point, FPDFPage_GetRotation(page), p_template->rotation());
  const double w = p_template->size().width(), h = p_template->size().height();
  // The upright box around the turned stamp: a 100 x 50 stamp at (200, 300) turned by 90 degrees
  // covers x 175 to 225 and y 250 to 350.
  const QRectF box = matrix.mapRect(QRectF(-w / 2, -h / 2, w, h));
  FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(document, p_page->index(), 13);
  if (!annot)
    return nullptr;
  ZuPDFAnnotationHelper::setUniqueName(annot, p_uuid.toString());
  ZuPDFAnnotationHelper::setCreationDate(annot, p_date);
  ZuPDFAnnotationHelper::setModificationDate(annot, p_date);
  ZuPDFAnnotationHelper::setAuthor(annot, p_author);
  ZuPDFAnnotationHelper::setSubject(annot, p_template->name());
  // QRectF calls the larger y its bottom, while on the page, with y up, the larger y is the top;
  // hence the swap.
  const FS_RECTF rect{static_cast<float>(box.left()), static_cast<float>(box.bottom()),
                      static_cast<float>(box.right()), static_cast<float>(box.top())};
  FPDFAnnotDict_SetRect(annot, &rect);
  // An empty appearance with resources of its own first: the texts are written into it.
  if (!ZuPDFAnnotationHelper::setAppearanceStream(document, annot, 0, true, QString()) ||
      !FPDFAnnotDict_SetAPOwnResources(annot, 0)) {
    qWarning("[ZuPDFStampAppearance::createStampFromTemplate] the appearance could not be written");
    return annot;
  }
  GraphicsStates states;
  const QString shapes = drawing(*p_template, &states);
  const QString texts = writtenTexts(p_page, document, annot, *p_template, &states);
  const QString head = header(qRound(w), qRound(h), matrix, false);
  // Has to follow writtenTexts, which uses this same stream as its workspace and leaves it empty.
  if (!ZuPDFAnnotationHelper::setAppearanceStream(document, annot, 0, false,
                                                  content(head, shapes + texts)))
    qWarning("[ZuPDFStampAppearance::createStampFromTemplate] the appearance could not be written");
  // The map holds 0 to 255 and PDF opacities run from 0 to 1, so 224 is stored as about 0.878.
  for (auto it = states.cbegin(); it != states.cend(); ++it)
    if (!FPDFAnnotDict_SetAPExtGState(annot, 0, it.key().constData(), it.value().first / 255.0f,
                                      it.value().second / 255.0f))
      qWarning("[ZuPDFStampAppearance::createStampFromTemplate] the opacity %s could not be stored",
               it.key().constData());
  // The header's matrix already brings the drawing into page coordinates, so the bounding box
  // equals the annotation's rectangle.
  FPDFAnnotDict_SetAPBBox(annot, 0, &rect);
  FPDFAnnotDict_SetHasGeneratedAP(document, annot);
  return annot;
}

}  // namespace ZuPDFStampAppearance
