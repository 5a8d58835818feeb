#include "templates/zupdfstampappearance.h"

#include <QMutexLocker>
#include "fpdf_edit.h"
#include <QRectF>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_GLYPH_H

#include <cmath>

#include "model/zupdfannotationhelper.h"
#include "model/zupdflibrary.h"
#include "templates/zupdfstampdynamictext.h"
#include "templates/zupdfstamptemplate.h"
#include "text/zuftlibrary.h"

namespace ZuPDFStampAppearance {

namespace {

QString colorOperands(const QColor& p_color) {
  return QStringLiteral("%1 %2 %3").arg(number(p_color.redF()), number(p_color.greenF()), number(p_color.blueF()));
}

// Local coordinates of a template point.
QPointF local(const QPointF& p_point, const QSizeF& p_size) {
  return QPointF(p_point.x() - p_size.width() / 2, p_size.height() / 2 - p_point.y());
}

struct OutlineWriter {
  QString* out;
  double scale;
  QPointF origin;  // local position of the glyph origin
  QPointF last;
  QPointF map(const FT_Vector* p_v) const {
    return QPointF(origin.x() + p_v->x * scale, origin.y() + p_v->y * scale);
  }
  void point(const QPointF& p_p) { *out += number(p_p.x()) + QLatin1Char(' ') + number(p_p.y()); }
};

int moveTo(const FT_Vector* p_to, void* p_user) {
  auto* w = static_cast<OutlineWriter*>(p_user);
  w->last = w->map(p_to);
  w->point(w->last);
  *w->out += QStringLiteral(" m\n");
  return 0;
}

int lineTo(const FT_Vector* p_to, void* p_user) {
  auto* w = static_cast<OutlineWriter*>(p_user);
  w->last = w->map(p_to);
  w->point(w->last);
  *w->out += QStringLiteral(" l\n");
  return 0;
}

int conicTo(const FT_Vector* p_control, const FT_Vector* p_to, void* p_user) {
  auto* w = static_cast<OutlineWriter*>(p_user);
  const QPointF c = w->map(p_control), e = w->map(p_to);
  const QPointF c1 = w->last + (c - w->last) * (2.0 / 3.0);
  const QPointF c2 = e + (c - e) * (2.0 / 3.0);
  w->point(c1);
  *w->out += QLatin1Char(' ');
  w->point(c2);
  *w->out += QLatin1Char(' ');
  w->point(e);
  *w->out += QStringLiteral(" c\n");
  w->last = e;
  return 0;
}

int cubicTo(const FT_Vector* p_c1, const FT_Vector* p_c2, const FT_Vector* p_to, void* p_user) {
  auto* w = static_cast<OutlineWriter*>(p_user);
  w->point(w->map(p_c1));
  *w->out += QLatin1Char(' ');
  w->point(w->map(p_c2));
  *w->out += QLatin1Char(' ');
  w->last = w->map(p_to);
  w->point(w->last);
  *w->out += QStringLiteral(" c\n");
  return 0;
}

// The text's glyph outlines, lines one below the other from the box's top.
QString textOutlines(const ZuPDFStampTextItem& p_item, const QString& p_text, const QSizeF& p_size) {
  ZuFTFace* face = ZuPDFStampTemplate::textFace(p_item.fontId);
  if (!face || p_item.fontSize <= 0 || p_item.color.alpha() <= 0)
    return QString();
  FT_Face ftFace = face->ftFace();
  if (!ftFace || ftFace->units_per_EM == 0)
    return QString();
  const ZuFTFaceMetrics metrics(face, p_item.fontSize);
  const int unitsPerEm = ftFace->units_per_EM;
  // The outlines come from the glyph cache at one pixel per font unit (26.6 fixed point).
  const double scale = p_item.fontSize / unitsPerEm / 64.0;
  FT_Outline_Funcs funcs = {};
  funcs.move_to = moveTo;
  funcs.line_to = lineTo;
  funcs.conic_to = conicTo;
  funcs.cubic_to = cubicTo;
  QString out;
  const QStringList lines = p_text.split(QLatin1Char('\n'));
  for (int lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
    QVector<ZuFTGlyphIndex> glyphs;
    face->mapString(lines[lineIndex], glyphs, nullptr);
    double x = p_item.position.x();
    const double baseline = p_item.position.y() + metrics.ascender() + lineIndex * metrics.height();
    for (const ZuFTGlyphIndex& glyph : glyphs) {
      if (glyph.glyphIndex > 0 && glyph.kind == 1) {
        ZuFTCachedGlyph cached =
            face->glyph(glyph.glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING, unitsPerEm * 64, 0, 72, 72);
        if (cached.isValid() && cached.glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
          OutlineWriter writer{&out, scale, local(QPointF(x, baseline), p_size), QPointF()};
          FT_Outline_Decompose(&reinterpret_cast<FT_OutlineGlyph>(cached.glyph)->outline, &funcs, &writer);
        }
        cached.release();
      }
      if (glyph.glyphIndex >= 0)
        x += metrics.advance(glyph.glyphIndex, false).x() + glyph.spacing * p_item.fontSize;
    }
  }
  if (out.isEmpty())
    return out;
  return colorOperands(p_item.color) + QStringLiteral(" rg\n") + out + QStringLiteral("f\n");
}

}  // namespace

QString number(double p_value) {
  if (!std::isfinite(p_value))
    return QStringLiteral("0");
  QString text = QString::number(p_value, 'f', 6);
  if (text.contains(QLatin1Char('.'))) {
    while (text.endsWith(QLatin1Char('0')))
      text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
      text.chop(1);
  }
  if (text == QLatin1String("-0"))
    text = QStringLiteral("0");
  return text;
}

QString header(double p_width, double p_height, const QTransform& p_matrix, bool) {
  const QString first = QStringLiteral("/XXZUPDF_StampInfo <</Width %1 /Height %2>> DP")
                            .arg(number(p_width), number(p_height));
  return QStringLiteral("%0 q %1 %2 %3 %4 %5 %6 cm\n")
      .arg(first, number(p_matrix.m11()), number(p_matrix.m12()), number(p_matrix.m21()),
           number(p_matrix.m22()), number(p_matrix.dx()), number(p_matrix.dy()));
}

QByteArray graphicsStateName(int p_strokeAlpha, int p_fillAlpha) {
  return "ZuGSs" + QByteArray::number(qBound(0, p_strokeAlpha, 255)) + 'f' +
         QByteArray::number(qBound(0, p_fillAlpha, 255));
}

namespace {

// "/name gs" for the opacities, empty when both are opaque; the state goes into the list.
QString selectOpacity(int p_strokeAlpha, int p_fillAlpha, GraphicsStates* p_states) {
  p_strokeAlpha = qBound(0, p_strokeAlpha, 255);
  p_fillAlpha = qBound(0, p_fillAlpha, 255);
  if (p_strokeAlpha == 255 && p_fillAlpha == 255)
    return QString();
  const QByteArray name = graphicsStateName(p_strokeAlpha, p_fillAlpha);
  if (p_states)
    p_states->insert(name, qMakePair(p_strokeAlpha, p_fillAlpha));
  return QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(" gs\n");
}

}  // namespace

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
        path += number(p.x()) + QLatin1Char(' ') + number(p.y()) + (i == 0 ? QStringLiteral(" m\n") : QStringLiteral(" l\n"));
      }
      path += QStringLiteral("h\n");
    }
    if (path.isEmpty())
      continue;
    out += QStringLiteral("q\n");
    out += selectOpacity(stroke ? shape.penColor.alpha() : 255, fill ? shape.brushColor.alpha() : 255, p_states);
    if (fill)
      out += colorOperands(shape.brushColor) + QStringLiteral(" rg\n");
    if (stroke)
      out += colorOperands(shape.penColor) + QStringLiteral(" RG\n") + number(shape.penWidth) +
             QStringLiteral(" w 0 J 0 j\n");
    out += path + (fill && stroke ? QStringLiteral("B\n") : fill ? QStringLiteral("f\n") : QStringLiteral("S\n"));
    out += QStringLiteral("Q\n");
  }
  ZuPDFStampDynamicTextRealizer realizer;
  for (const ZuPDFStampTextItem& item : p_template.texts()) {
    const QString text = textOutlines(item, realizer.realize(item.text), size);
    if (!text.isEmpty())
      out += QStringLiteral("q\n") + selectOpacity(255, item.color.alpha(), p_states) + text + QStringLiteral("Q\n");
  }
  return out;
}

QString content(const ZuPDFStampTemplate& p_template, const QTransform& p_matrix, GraphicsStates* p_states) {
  return header(qRound(p_template.size().width()), qRound(p_template.size().height()), p_matrix, false) +
         drawing(p_template, p_states) + QStringLiteral("\nQ");
}

QTransform placement(const QPointF& p_point, int p_pageQuarterTurns, double p_templateRotation) {
  QTransform matrix;
  matrix.translate(p_point.x(), p_point.y());
  // QTransform::rotate turns counter-clockwise in a y-up space for positive angles.
  matrix.rotate(p_pageQuarterTurns * 90.0 - p_templateRotation);
  return matrix;
}

namespace {

class Parser {
 public:
  explicit Parser(const QString& p_text) : m_text(p_text) {}
  void skip() {
    while (m_pos < m_text.size() && m_text[m_pos].isSpace())
      ++m_pos;
  }
  bool literal(const QString& p_expected) {
    skip();
    if (m_text.midRef(m_pos, p_expected.size()) != p_expected)
      return false;
    m_pos += p_expected.size();
    return true;
  }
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
    if (m_pos < m_text.size() && (m_text[m_pos] == QLatin1Char('+') || m_text[m_pos] == QLatin1Char('-'))) {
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

bool parseInfo(const QString& p_text, ZuPDFStampInfo* p_info) {
  Parser p(p_text);
  double w = 0, h = 0, m[6];
  if (!p.name(QStringLiteral("XXZUPDF_StampInfo")) || !p.literal(QStringLiteral("<<")) ||
      !p.name(QStringLiteral("Width")) || !p.num(&w) || !p.name(QStringLiteral("Height")) || !p.num(&h) ||
      !p.literal(QStringLiteral(">>")) || !p.op(QStringLiteral("DP")) || !p.op(QStringLiteral("q")))
    return false;
  for (double& value : m)
    if (!p.num(&value))
      return false;
  if (!p.op(QStringLiteral("cm")))
    return false;
  if (p_info) {
    p_info->width = static_cast<int>(w);
    p_info->height = static_cast<int>(h);
    p_info->matrix = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
    p_info->bodyStart = p.pos();
  }
  return true;
}

FPDF_ZU_ANNOTATION createStampFromTemplate(FPDF_DOCUMENT p_document, int p_pageIndex, const QUuid& p_uuid,
                                           const QString& p_author, const QDateTime& p_date,
                                           const QPointF& p_point, const ZuPDFStampTemplate* p_template) {
  if (!p_document || !p_template || p_author.isEmpty() || p_template->size().isEmpty())
    return nullptr;
  QMutexLocker lock(ZuPDFLibrary::instance()->mutex());
  int quarterTurns = 0;
  if (FPDF_PAGE page = FPDF_LoadPage(p_document, p_pageIndex)) {
    quarterTurns = FPDFPage_GetRotation(page);
    FPDF_ClosePage(page);
  } else {
    return nullptr;
  }
  const QTransform matrix = placement(p_point, quarterTurns, p_template->rotation());
  const double w = p_template->size().width(), h = p_template->size().height();
  const QRectF box = matrix.mapRect(QRectF(-w / 2, -h / 2, w, h));
  FPDF_ZU_ANNOTATION annot = FPDFDoc_CreatePageAnnot(p_document, p_pageIndex, 13);
  if (!annot)
    return nullptr;
  ZuPDFAnnotationHelper::setUniqueName(annot, p_uuid.toString());
  ZuPDFAnnotationHelper::setCreationDate(annot, p_date);
  ZuPDFAnnotationHelper::setModificationDate(annot, p_date);
  ZuPDFAnnotationHelper::setAuthor(annot, p_author);
  ZuPDFAnnotationHelper::setSubject(annot, p_template->name());
  const FS_RECTF rect{static_cast<float>(box.left()), static_cast<float>(box.bottom()),
                      static_cast<float>(box.right()), static_cast<float>(box.top())};
  FPDFAnnotDict_SetRect(annot, &rect);
  GraphicsStates states;
  if (!ZuPDFAnnotationHelper::setAppearanceStream(p_document, annot, 0, true,
                                                  content(*p_template, matrix, &states))) {
    qWarning("[ZuPDFStampAppearance::createStampFromTemplate] the appearance could not be written");
    return annot;
  }
  for (auto it = states.cbegin(); it != states.cend(); ++it)
    if (!FPDFAnnotDict_SetAPExtGState(annot, 0, it.key().constData(), it.value().first / 255.0f,
                                      it.value().second / 255.0f))
      qWarning("[ZuPDFStampAppearance::createStampFromTemplate] the opacity %s could not be stored",
               it.key().constData());
  FPDFAnnotDict_SetAPBBox(annot, 0, &rect);
  FPDFAnnotDict_SetHasGeneratedAP(p_document, annot);
  return annot;
}

}  // namespace ZuPDFStampAppearance
