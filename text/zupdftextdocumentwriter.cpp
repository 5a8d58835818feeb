#include "text/zupdftextdocumentwriter.h"

#include <QHash>
#include <QImage>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fpdf_annot.h"
#include "fpdf_edit.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentfontcache.h"
#include "model/zupdfimagehelper.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfscopedhandles.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "pdf/doc/fpdf_zu_image.h"
#include "pdf/doc/fpdf_zu_objstore.h"
#include "pdf/doc/fpdf_zu_sharedcontent.h"
#include "pdf/doc/fpdf_zu_text.h"
#include "services/zuguigeometry.h"
#include "text/zuftfontdbface.h"
#include "text/zuftglyphrun.h"
#include "text/zuftlibrary.h"
#include "text/zutextblock.h"
#include "text/zutextdocument.h"
#include "text/zutextline.h"

#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

namespace {

constexpr double DegreesToRadians = 0.017453292519943295;

void appendCodePoint(std::u16string& p_out, uint p_codePoint) {
  if (p_codePoint > 0xFFFF) {
    p_codePoint -= 0x10000;
    p_out.push_back(char16_t(0xD800 + (p_codePoint >> 10)));
    p_out.push_back(char16_t(0xDC00 + (p_codePoint & 0x3FF)));
  } else {
    p_out.push_back(char16_t(p_codePoint));
  }
}

// A character code of the face's charmap above 255.
bool mapsCodeAbove255(FT_Face p_face) {
  FT_UInt glyph = 0;
  for (FT_ULong code = FT_Get_First_Char(p_face, &glyph); glyph != 0;
       code = FT_Get_Next_Char(p_face, code, &glyph)) {
    if (code > 255)
      return true;
  }
  return false;
}

// A character that WinAnsiEncoding holds.
bool isWinAnsi(uint p_codePoint) {
  if ((p_codePoint >= 0x20 && p_codePoint <= 0x7E) || (p_codePoint >= 0xA0 && p_codePoint <= 0xFF))
    return true;
  static const uint extras[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018,
                                0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
                                0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
  for (uint extra : extras)
    if (extra == p_codePoint)
      return true;
  return false;
}

// A Type 1 program: embedded as simple Type1 fonts of up to 256 codes over the one program
// (a composite font needs a CFF program).
bool isType1Program(FT_Face p_face) {
  const char* format = p_face ? FT_Get_Font_Format(p_face) : nullptr;
  return format && !strcmp(format, "Type 1");
}

// Where each glyph of a Type 1 face is written: the part (a simple font of its own) and the
// code in it. Part 0 gives the characters of WinAnsiEncoding their codes there; the other glyphs,
// by their lowest character (glyphs without one last, by index), fill its free codes from 1 and
// then further parts, codes 1 to 255 each. The same face always gives the same layout, so
// parts embedded earlier are found again by their id.
struct Type1Layout {
  QVector<int> glyphSlots;  // per glyph index: part * 256 + code; -1 for none
  QVector<QVector<QByteArray>> names;
  QVector<QVector<uint>> unicodes;
};

Type1Layout makeType1Layout(FT_Face p_face) {
  Type1Layout layout;
  const int count = int(p_face->num_glyphs);
  layout.glyphSlots.fill(-1, count);
  QVector<uint> lowest(count, 0);
  // Read through the Unicode charmap; the face's own selection is put back afterwards.
  FT_CharMap saved = p_face->charmap;
  const bool unicode = saved && saved->encoding == FT_ENCODING_UNICODE;
  if (unicode || FT_Select_Charmap(p_face, FT_ENCODING_UNICODE) == 0) {
    FT_UInt glyph = 0;
    for (FT_ULong code = FT_Get_First_Char(p_face, &glyph); glyph != 0;
         code = FT_Get_Next_Char(p_face, code, &glyph))
      if (int(glyph) < count && (lowest[int(glyph)] == 0 || code < lowest[int(glyph)]))
        lowest[int(glyph)] = uint(code);
  }
  if (!unicode && saved)
    FT_Set_Charmap(p_face, saved);
  auto place = [&](int p_glyph, int p_part, int p_code) {
    while (layout.names.size() <= p_part) {
      layout.names.append(QVector<QByteArray>(256));
      layout.unicodes.append(QVector<uint>(256, 0));
    }
    char name[128] = {};
    if (FT_Get_Glyph_Name(p_face, FT_UInt(p_glyph), name, sizeof(name)) || !name[0])
      return false;
    layout.glyphSlots[p_glyph] = p_part * 256 + p_code;
    layout.names[p_part][p_code] = QByteArray(name);
    layout.unicodes[p_part][p_code] = lowest[p_glyph];
    return true;
  };
  QVector<bool> used(256, false);
  // Part 0: the characters of WinAnsiEncoding under their codes there (32 to 255 as
  // themselves, the quotes, dashes, euro sign and the like at 128 to 159).
  static const uint winAnsiHigh[32] = {
      0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  auto winAnsiCode = [&](uint p_unicode) {
    if ((p_unicode >= 32 && p_unicode < 127) || (p_unicode >= 160 && p_unicode <= 255))
      return int(p_unicode);
    for (int i = 0; i < 32; ++i)
      if (winAnsiHigh[i] == p_unicode)
        return 128 + i;
    return -1;
  };
  for (int g = 1; g < count; ++g) {
    const int code = lowest[g] ? winAnsiCode(lowest[g]) : -1;
    if (code >= 0 && !used[code] && place(g, 0, code))
      used[code] = true;
  }
  QVector<int> rest;
  for (int g = 1; g < count; ++g)
    if (layout.glyphSlots[g] < 0)
      rest.append(g);
  std::stable_sort(rest.begin(), rest.end(), [&](int a, int b) {
    const uint ka = lowest[a] ? lowest[a] : 0x110000u + uint(a);
    const uint kb = lowest[b] ? lowest[b] : 0x110000u + uint(b);
    return ka < kb;
  });
  int part = 0;
  int code = 1;
  for (int g : qAsConst(rest)) {
    while (part == 0 && code < 256 && used[code])
      ++code;
    if (code >= 256) {
      ++part;
      code = 1;
    }
    if (place(g, part, code))
      ++code;
  }
  return layout;
}

// The glyphs of one face a box writes with widths of the layout's. A font holds one width per
// glyph: a glyph written with several widths goes into several fonts over the one program.
struct GlyphWidthTable {
  bool needed = false;       // some glyph is placed apart from the face's own advance
  FPDF_FONT base = nullptr;  // the face's own font, whose program the others draw with
  QVector<QHash<uint32_t, int>> variants;  // per font: glyph -> width
  QHash<uint32_t, uint32_t> unicodes;      // glyph -> the character it is written for
  QVector<FPDF_FONT> fonts;                // per variant, once made; empty when any failed

  // The font that holds the glyph with this width; -1 for none.
  int variantOf(uint32_t p_glyph, int p_width) const {
    for (int v = 0; v < variants.size(); ++v)
      if (variants.at(v).value(p_glyph, -1) == p_width)
        return v;
    return -1;
  }
  void add(uint32_t p_glyph, int p_width, uint32_t p_unicode) {
    if (p_unicode && !unicodes.contains(p_glyph))
      unicodes.insert(p_glyph, p_unicode);
    if (variantOf(p_glyph, p_width) >= 0)
      return;
    for (QHash<uint32_t, int>& variant : variants) {
      if (!variant.contains(p_glyph)) {
        variant.insert(p_glyph, p_width);
        return;
      }
    }
    variants.append({{p_glyph, p_width}});
  }
};

// Where a box's background image lands: fitted into the box, keeping its proportions.
struct ImageMatrix {
  double a, b, c, d, e, f;
};

ImageMatrix imageMatrix(const QSize& p_imageSize,
                        const QPointF& p_origin,
                        double p_rotation,
                        const QSizeF& p_boxSize) {
  const QRectF fitted =
      ZuGuiUtils::fitRectF(QRectF(0, 0, p_imageSize.width(), p_imageSize.height()),
                           QRectF(0, 0, p_boxSize.width(), p_boxSize.height()), 1, true);
  const double c = std::cos(p_rotation * DegreesToRadians);
  const double s = std::sin(p_rotation * DegreesToRadians);
  const double bottom = fitted.top() + fitted.height();
  const double fw = fitted.width(), fh = fitted.height();
  return {fw * c,
          fw * s,
          -fh * s,
          fh * c,
          p_origin.x() + fitted.left() * c + bottom * s,
          p_origin.y() + fitted.left() * s - bottom * c};
}

// A number of content: a plain decimal with at most four places.
QByteArray contentNumber(double p_value) {
  QByteArray text = QByteArray::number(std::isfinite(p_value) ? p_value : 0.0, 'f', 4);
  while (text.endsWith('0'))
    text.chop(1);
  if (text.endsWith('.'))
    text.chop(1);
  return text == "-0" || text.isEmpty() ? QByteArray("0") : text;
}

QVector<int> pageContentStreams(FPDF_PAGE p_page) {
  QVector<int> numbers(FPDFPage_ZuGetContentStreams(p_page, nullptr, 0));
  if (!numbers.isEmpty())
    numbers.resize(FPDFPage_ZuGetContentStreams(p_page, numbers.data(), numbers.size()));
  return numbers;
}

QByteArray streamData(FPDF_DOCUMENT p_document, int p_objnum) {
  QByteArray data(int(FPDF_ZuGetStreamData(p_document, p_objnum, nullptr, 0)), '\0');
  if (!data.isEmpty())
    FPDF_ZuGetStreamData(p_document, p_objnum, data.data(), data.size());
  return data;
}

// The stream that saves the graphics state before a page's own content, for a shared
// stream after it that begins by restoring it: whatever state the page's content leaves, the
// shared stream draws from the page's initial state.
const QByteArray SaveStateContent = QByteArrayLiteral("q\n");

}  // namespace

ZuPDFTextDocumentWriter::ZuPDFTextDocumentWriter()
    : m_tag(QByteArrayLiteral("XXZUPDF_TextFrag")), m_key(QByteArrayLiteral("DocId")) {}

void ZuPDFTextDocumentWriter::setMarkNames(const QString& p_tag, const QString& p_key) {
  m_tag = p_tag.toLatin1();
  m_key = p_key.toLatin1();
}

bool ZuPDFTextDocumentWriter::marksWritten(bool p_intoAnnotation) const {
  return !p_intoAnnotation && !m_tag.isEmpty() && !m_key.isEmpty();
}

bool ZuPDFTextDocumentWriter::addMark(FPDF_DOCUMENT p_document,
                                      FPDF_PAGEOBJECT p_object,
                                      int p_id) const {
  FPDF_PAGEOBJECTMARK mark = FPDFPageObj_AddMark(p_object, m_tag.constData());
  return mark && FPDFPageObjMark_SetIntParam(p_document, p_object, mark, m_key.constData(), p_id);
}

int ZuPDFTextDocumentWriter::markedId(FPDF_PAGEOBJECT p_object) const {
  if (!p_object || m_tag.isEmpty() || m_key.isEmpty())
    return -1;
  const ZuEngineLock locker;
  FPDF_PAGEOBJECTMARK mark = FPDFPageObj_FindMark(p_object, m_tag.constData());
  int value = -1;
  if (!mark || !FPDFPageObjMark_GetParamIntValue(mark, m_key.constData(), &value))
    return -1;
  return value;
}

bool ZuPDFTextDocumentWriter::carriesId(FPDF_PAGEOBJECT p_object, int p_id) const {
  if (!p_object || m_tag.isEmpty() || m_key.isEmpty())
    return false;
  const ZuEngineLock locker;
  FPDF_PAGEOBJECTMARK mark = FPDFPageObj_FindMark(p_object, m_tag.constData());
  int value = 0;
  // An object without the mark never belongs to a box, whatever the id (the header's is -1).
  return mark && FPDFPageObjMark_GetParamIntValue(mark, m_key.constData(), &value) && value == p_id;
}

int ZuPDFTextDocumentWriter::opacityToAlpha(double p_opacity) {
  const double clamped = std::isnan(p_opacity) ? 0.0 : qBound(0.0, p_opacity, 1.0);
  return qMin(255, int(clamped * 256));
}

FPDF_FONT ZuPDFTextDocumentWriter::fontForFace(ZuPDFDocument* p_document,
                                               ZuFTFace* p_face,
                                               bool p_embed) {
  return fontForFace(p_document, p_face, p_embed, false);
}

FPDF_FONT ZuPDFTextDocumentWriter::fontForFace(ZuPDFDocument* p_document,
                                               ZuFTFace* p_face,
                                               bool p_embed,
                                               bool p_embedStandard) {
  if (!p_document || !p_face || !p_face->dbFace())
    return nullptr;
  const ZuEngineLock locker;
  ZuPDFDocumentFontCache* cache = p_document->fontCache();
  if (!cache)
    return nullptr;
  const ZuFTFontDBFace* entry = p_face->dbFace();
  const ZuFTAdobeStdFontDBFace* standard = entry->asStandardFace();
  // A standard face embedded with its program has a key of its own beside the one by name.
  const void* key = standard && p_embedStandard
                        ? static_cast<const void*>(reinterpret_cast<const char*>(entry) + 1)
                        : static_cast<const void*>(entry);
  if (FPDF_FONT known = cache->cachedFont(key))
    return known;
  ZuPDFDocumentFontCache::FontSource source;
  if (standard && p_embedStandard) {
    source.fontId = "std|" +
                    ZuFTAdobeStdFontDBFace::standardFontName(standard->standardIndex()).toLatin1() +
                    "|cid";
    source.data =
        QByteArray(reinterpret_cast<const char*>(standard->data()), int(standard->size()));
    source.sfnt = p_face->isSFNT();
    source.cid = true;
    return cache->font(key, source, p_embed);
  }
  if (standard) {
    source.standardIndex = standard->standardIndex();
    source.standardName =
        ZuFTAdobeStdFontDBFace::standardFontName(standard->standardIndex()).toLatin1();
  } else {
    QByteArray digest = entry->digest();
    if (digest.isEmpty())
      entry->computeDigest(&digest);
    source.fontId = entry->postScriptName().toLatin1() + '|' + digest.toHex();
    if (const auto* file = dynamic_cast<const ZuFTFileFontDBFace*>(entry)) {
      source.filePath = file->path();
    } else if (const auto* memory = dynamic_cast<const ZuFTMemoryFontDBFace*>(entry)) {
      source.data = QByteArray(reinterpret_cast<const char*>(memory->data()), int(memory->size()));
    }
    source.sfnt = p_face->isSFNT();
    FT_Face ftFace = p_face->ftFace();
    if (!source.sfnt && !p_face->isCIDKeyed() && isType1Program(ftFace))
      return type1PartFont(p_document, p_face, 0, p_embed);
    source.cid =
        p_face->isCIDKeyed() || (ftFace && (ftFace->num_glyphs > 256 || mapsCodeAbove255(ftFace)));
  }
  return cache->font(entry, source, p_embed);
}

namespace {

// The layouts of the Type 1 faces written so far, by font id; used under the engine lock.
QHash<QByteArray, Type1Layout>& type1Layouts() {
  static QHash<QByteArray, Type1Layout> layouts;
  return layouts;
}

QByteArray faceFontId(const ZuFTFontDBFace* p_entry) {
  QByteArray digest = p_entry->digest();
  if (digest.isEmpty())
    p_entry->computeDigest(&digest);
  return p_entry->postScriptName().toLatin1() + '|' + digest.toHex();
}

const Type1Layout* type1LayoutOf(ZuFTFace* p_face) {
  if (!p_face || !p_face->dbFace() || p_face->dbFace()->asStandardFace() || p_face->isSFNT() ||
      p_face->isCIDKeyed() || !isType1Program(p_face->ftFace()))
    return nullptr;
  const QByteArray id = faceFontId(p_face->dbFace());
  QHash<QByteArray, Type1Layout>& layouts = type1Layouts();
  auto it = layouts.find(id);
  if (it == layouts.end())
    it = layouts.insert(id, makeType1Layout(p_face->ftFace()));
  return &it.value();
}

}  // namespace

FPDF_FONT ZuPDFTextDocumentWriter::type1PartFont(ZuPDFDocument* p_document,
                                                 ZuFTFace* p_face,
                                                 int p_part,
                                                 bool p_embed) {
  if (!p_document || !p_face || !p_face->dbFace() || p_part < 0)
    return nullptr;
  const ZuEngineLock locker;
  ZuPDFDocumentFontCache* cache = p_document->fontCache();
  const Type1Layout* layout = type1LayoutOf(p_face);
  if (!cache || !layout || p_part >= layout->names.size())
    return nullptr;
  const ZuFTFontDBFace* entry = p_face->dbFace();
  if (FPDF_FONT known = cache->cachedFont(entry, p_part))
    return known;
  // The first part first: the others share its program.
  if (p_part > 0 && !cache->cachedFont(entry, 0))
    type1PartFont(p_document, p_face, 0, p_embed);
  ZuPDFDocumentFontCache::FontSource source;
  source.fontId = faceFontId(entry) + "|t1part" + QByteArray::number(p_part);
  if (const auto* file = dynamic_cast<const ZuFTFileFontDBFace*>(entry)) {
    source.filePath = file->path();
  } else if (const auto* memory = dynamic_cast<const ZuFTMemoryFontDBFace*>(entry)) {
    source.data = QByteArray(reinterpret_cast<const char*>(memory->data()), int(memory->size()));
  }
  source.type1Part = p_part;
  source.glyphNames = layout->names.at(p_part);
  source.unicodes = layout->unicodes.at(p_part);
  return cache->font(entry, source, p_embed);
}

int ZuPDFTextDocumentWriter::writeTextDocument(ZuPDFPage* p_page,
                                               int p_id,
                                               ZuTextDocument* p_textDocument,
                                               const QPointF& p_origin,
                                               double p_rotation,
                                               bool p_useSize,
                                               const QSizeF& p_size,
                                               bool p_insertAfter,
                                               FPDF_PAGEOBJECT p_anchor,
                                               bool p_regenerate,
                                               bool p_intoAnnotation,
                                               FPDF_ZU_ANNOTATION p_annotation) {
  if (!p_page || !p_textDocument || (p_intoAnnotation && !p_annotation))
    return 0;
  const ZuEngineLock locker;
  FPDF_PAGE page = p_page->handle();
  ZuPDFDocument* document = p_page->document();
  FPDF_DOCUMENT pdfDocument = document ? document->handle() : nullptr;
  if (!page || !pdfDocument)
    return 0;

  ZuScopedAnnotation annotation;
  if (p_intoAnnotation) {
    const int annotationIndex =
        FPDFDoc_GetPageAnnotIndex(pdfDocument, p_page->index(), p_annotation);
    annotation.reset(annotationIndex >= 0 ? FPDFPage_GetAnnot(page, annotationIndex) : nullptr);
    if (!annotation)
      return 0;
  }

  // Insertion point.
  int insertAt = -1;
  if (!p_intoAnnotation && p_insertAfter) {
    const int count = FPDFPage_CountObjects(page);
    if (!p_anchor) {
      insertAt = 0;
    } else {
      const int anchorIndex = FPDFPage_GetObjectIndex(page, p_anchor);
      insertAt = anchorIndex >= 0 && anchorIndex < count ? anchorIndex + 1 : count;
    }
  }
  // A box on top of the page's content goes into a stream of its own: the page's own streams
  // stay as they are, byte for byte, and go on as they were when the box is rewritten or
  // removed. Between two objects of the page, the box joins the stream of the one after it.
  // The page or the annotation takes the object; one the annotation refuses goes.
  auto insert = [&](ZuScopedPageObject p_object) {
    if (p_intoAnnotation) {
      if (FPDFAnnot_AppendObject(annotation.get(), p_object.get()))
        p_object.release();
    } else if (insertAt < 0) {
      FPDFPage_InsertObject(page, p_object.release(), 1);
    } else {
      const int at = insertAt++;
      FPDFPage_InsertObjectAtIndex(page, p_object.release(), at, 1);
    }
  };
  const bool marked = marksWritten(p_intoAnnotation);

  const QSizeF savedSize = p_textDocument->sizePt();
  const bool resized = p_useSize && savedSize != p_size;
  if (resized)
    p_textDocument->setSizePt(p_size);
  p_textDocument->layout(true);
  const double v = p_textDocument->verticalOffset();
  const double c = std::cos(p_rotation * DegreesToRadians);
  const double s = std::sin(p_rotation * DegreesToRadians);
  auto toPage = [&](double p_x, double p_y, double* p_outX, double* p_outY) {
    *p_outX = p_origin.x() + p_x * c + (p_y + v) * s;
    *p_outY = p_origin.y() + p_x * s - (p_y + v) * c;
  };
  // Text that runs past the lower edge of a box of fixed size is hidden at that edge: the box
  // did not grow there because other text of the page lies below it, and nothing may be drawn
  // over that text. Only the lower edge cuts; a word wider than the box stays whole.
  ZuScopedClipPath clip;
  if (p_useSize && p_size.isValid() && !p_intoAnnotation && p_textDocument->sizeMode() == 0 &&
      v + p_textDocument->occupiedSizePt().height() > p_size.height() + 0.01) {
    const double far = 1e5;
    if (std::abs(s) < 1e-9 || std::abs(c) < 1e-9) {
      // An upright or quarter-turned box: the kept part as a rectangle of the page.
      const QPointF a(p_origin.x() - far * c + p_size.height() * s,
                      p_origin.y() - far * s - p_size.height() * c);
      const QPointF b(p_origin.x() + far * c - far * s, p_origin.y() + far * s + far * c);
      clip.reset(FPDF_CreateClipPath(float(std::min(a.x(), b.x())), float(std::min(a.y(), b.y())),
                                     float(std::max(a.x(), b.x())), float(std::max(a.y(), b.y()))));
    } else {
      // In the box's own axes (y down), turned onto the page per object.
      clip.reset(FPDF_CreateClipPath(float(-far), float(-far), float(far), float(p_size.height())));
    }
  }
  const bool clipInBoxAxes = clip && std::abs(s) >= 1e-9 && std::abs(c) >= 1e-9;
  auto clipObject = [&](FPDF_PAGEOBJECT p_object) {
    if (!clip || !FPDFPageObj_SetClipPath(p_object, clip.get()))
      return;
    if (clipInBoxAxes)
      FPDFPageObj_TransformClipPath(p_object, c, s, s, -c, p_origin.x(), p_origin.y());
  };
  // Lines whose baseline lies past that edge, over text of the page, are not written: the box
  // keeps them (its text document is the box's content), and in the page they would show no
  // more than the tops of their letters and read into the page's line below the box.
  const QPointF alongTop(c, s), downward(s, -c);
  auto pageTextUnder = [&](double p_top, double p_bottom) {
    const int count = p_intoAnnotation ? 0 : FPDFPage_CountObjects(page);
    for (int i = 0; i < count; ++i) {
      FPDF_PAGEOBJECT object = FPDFPage_GetObject(page, i);
      if (FPDFPageObj_GetType(object) != FPDF_PAGEOBJ_TEXT || (marked && carriesId(object, p_id)))
        continue;
      QRectF bounds;
      if (!boundsInBoxAxes(object, p_origin, alongTop, downward, &bounds))
        continue;
      if (bounds.right() > 0 && bounds.left() < p_size.width() && bounds.bottom() > p_top &&
          bounds.top() < p_bottom)
        return true;
    }
    return false;
  };
  auto whollyHidden = [&](const ZuTextLine* p_line) {
    if (!clip)
      return false;
    for (const ZuTextLine::Run* run : p_line->runs())
      if (run->glyphRun && !run->glyphRun->isEmpty())
        return v + run->baselineY > p_size.height() + 0.01 &&
               pageTextUnder(v + p_line->rect().top(), v + p_line->rect().bottom());
    return false;
  };

  // A face whose characters of the box a subset of it saved earlier with the page draws, each
  // as the face lays it out, writes the box in that subset: no other copy of the face goes into
  // the file.
  struct SubsetFonts {
    QHash<ZuFTFace*, FPDF_FONT> fonts;
    ~SubsetFonts() {
      for (FPDF_FONT font : qAsConst(fonts))
        FPDFFont_Close(font);
    }
  } subsets;
  {
    QHash<ZuFTFace*, QPair<std::vector<uint32_t>, std::vector<uint32_t>>> used;
    QSet<ZuFTFace*> excluded;
    for (const ZuTextBlock* block : p_textDocument->blocks()) {
      for (const ZuTextLine* line : block->lines()) {
        for (const ZuTextLine::Run* run : line->runs()) {
          ZuFTFace* face =
              run->glyphRun && !run->glyphRun->isEmpty() ? run->format.fontFace() : nullptr;
          if (!face || excluded.contains(face))
            continue;
          FT_Face ftFace = face->ftFace();
          if (!ftFace || !face->dbFace() || face->dbFace()->asStandardFace() ||
              type1LayoutOf(face)) {
            excluded.insert(face);
            continue;
          }
          const bool symbol = ftFace->charmap && ftFace->charmap->encoding == FT_ENCODING_MS_SYMBOL;
          auto& pairs = used[face];
          for (const ZuFTLaidOutGlyph& glyph : run->glyphRun->glyphs()) {
            if (!glyph.hasGlyph || !(glyph.visible || glyph.index.kind == ZuFTGlyphKind::Space) ||
                glyph.index.glyphIndex <= 0 ||
                (symbol ? glyph.index.charCode < 0 : glyph.index.codePoint <= 0))
              continue;
            const uint32_t character =
                symbol ? uint32_t(glyph.index.charCode & 0xFFFF) : uint32_t(glyph.index.codePoint);
            pairs.first.push_back(character);
            pairs.second.push_back(uint32_t(glyph.index.glyphIndex));
          }
        }
      }
    }
    for (auto it = used.cbegin(); it != used.cend(); ++it) {
      if (excluded.contains(it.key()) || it.value().first.empty())
        continue;
      const QByteArray id = faceFontId(it.key()->dbFace());
      if (FPDF_FONT font = FPDFText_FindSubsetFontOnPage(
              page, id.constData(), id.size(), it.value().first.data(), it.value().second.data(),
              int(it.value().first.size())))
        subsets.fonts.insert(it.key(), font);
    }
  }

  int written = 0;
  std::vector<std::u16string> segments;
  std::vector<FPDF_WIDESTRING> segmentPointers;
  std::vector<float> adjustments;
  // Glyphs placed apart from their face's own advance (text rebuilt from a page keeps each
  // character where the page had it, in a stand-in of other widths) are written with the
  // widths the layout gives them, so that a reader measuring the glyphs by the font's widths
  // finds them where they are drawn: fonts over the face's program that hold those widths, a
  // glyph written with several widths in several of them. The first walk over the runs
  // collects the widths, the second writes.
  QHash<ZuFTFace*, GlyphWidthTable> widthTables;
  auto walk = [&](bool p_collect) {
    for (const ZuTextBlock* block : p_textDocument->blocks()) {
      for (const ZuTextLine* line : block->lines()) {
        if (whollyHidden(line))
          continue;
        const QList<ZuTextLine::Run*>& lineRuns = line->runs();
        for (int runIndex = 0; runIndex < lineRuns.size(); ++runIndex) {
          const ZuTextLine::Run* run = lineRuns.at(runIndex);
          if (!run->glyphRun || run->glyphRun->isEmpty())
            continue;
          const ZuTextCharFormat& format = run->format;
          ZuFTFace* face = format.fontFace();
          // A standard font by name reads its codes as WinAnsi: other characters need the face's
          // program embedded.
          bool beyondWinAnsi = false;
          if (face && face->dbFace() && face->dbFace()->asStandardFace()) {
            const int standardIndex = face->dbFace()->asStandardFace()->standardIndex();
            if (standardIndex != 12 && standardIndex != 13)
              for (const ZuFTLaidOutGlyph& glyph : run->glyphRun->glyphs())
                if (glyph.index.codePoint > 0 && !isWinAnsi(uint(glyph.index.codePoint))) {
                  beyondWinAnsi = true;
                  break;
                }
          }
          FPDF_FONT font = subsets.fonts.value(face, nullptr);
          if (!font)
            font = fontForFace(document, face, true, beyondWinAnsi);
          if (!font)
            continue;
          FT_Face ftFace = face->ftFace();
          if (!ftFace)
            continue;
          // A Type 1 face writes codes of its own, each glyph in the part that holds it; a run
          // over several parts becomes one text object per stretch of one part.
          const Type1Layout* type1 = beyondWinAnsi ? nullptr : type1LayoutOf(face);
          const bool symbol = ftFace->charmap && ftFace->charmap->encoding == FT_ENCODING_MS_SYMBOL;
          const bool kerning = FT_HAS_KERNING(ftFace);
          const double unitsPerEm = ftFace->units_per_EM > 0 ? ftFace->units_per_EM : 1000;
          double fontSize = format.size();
          if (format.flags() &
              (ZuTextCharFormat::SuperscriptStyle | ZuTextCharFormat::SubscriptStyle))
            fontSize /= 2;
          if (fontSize <= 0)
            continue;
          const ZuFTFaceMetrics metrics(face, fontSize);
          const QColor colour = format.color();

          const QVector<ZuFTLaidOutGlyph>& glyphs = run->glyphRun->glyphs();
          auto isWritten = [&](int p_index, int* p_slot) {
            const ZuFTLaidOutGlyph& glyph = glyphs.at(p_index);
            const int slot = type1 && glyph.index.glyphIndex > 0 &&
                                     glyph.index.glyphIndex < type1->glyphSlots.size()
                                 ? type1->glyphSlots.at(glyph.index.glyphIndex)
                                 : -1;
            if (p_slot)
              *p_slot = slot;
            return glyph.hasGlyph && (glyph.visible || glyph.index.kind == ZuFTGlyphKind::Space) &&
                   glyph.index.glyphIndex > 0 &&
                   (type1 ? slot >= 0
                          : (symbol ? glyph.index.charCode >= 0 : glyph.index.codePoint > 0));
          };
          // Where the layout puts the pen after each glyph: the next written glyph of the run,
          // for the last one the start of the line's next run, else its own advance.
          double nextRunStart = std::nan("");
          for (int r = runIndex + 1; r < lineRuns.size(); ++r) {
            const ZuTextLine::Run* next = lineRuns.at(r);
            if (next->glyphRun && !next->glyphRun->isEmpty()) {
              nextRunStart = next->originX + next->glyphRun->glyphs().first().pen.x();
              break;
            }
          }
          // The written width of glyph |p_index| in thousandths of the font size: where the
          // layout puts the next glyph; the face's own advance where that is behind the glyph
          // or half an em or more from its advance (a gap of the text, such as a tab, rather
          // than a glyph of another width).
          auto laidOutWidth = [&](int p_index) {
            const ZuFTLaidOutGlyph& glyph = glyphs.at(p_index);
            const double own =
                1000.0 * metrics.advance(glyph.index.glyphIndex, true).x() / fontSize;
            double next = std::nan("");
            for (int j = p_index + 1; j < glyphs.size(); ++j) {
              if (isWritten(j, nullptr)) {
                next = glyphs.at(j).pen.x();
                break;
              }
            }
            if (std::isnan(next) && !std::isnan(nextRunStart))
              next = nextRunStart - run->originX;
            if (std::isnan(next))
              next = glyph.pen.x() + glyph.advance.x() + glyph.spacing.x();
            const double laid = 1000.0 * (next - glyph.pen.x()) / fontSize;
            if (laid < 0 || std::abs(laid - own) > 500)
              return int(std::lround(own));
            // In steps of four thousandths, which keeps the fonts a glyph needs few; what the
            // step leaves goes into the adjustment after the glyph.
            return 4 * int(std::lround(laid / 4));
          };
          GlyphWidthTable* widthTable = type1 ? nullptr : &widthTables[face];
          if (p_collect) {
            // A Type 1 face writes codes of its own parts.
            if (!widthTable)
              continue;
            if (!widthTable->base)
              widthTable->base = font;
            for (int i = 0; i < glyphs.size(); ++i) {
              if (!isWritten(i, nullptr))
                continue;
              const ZuFTLaidOutGlyph& glyph = glyphs.at(i);
              if (glyph.index.kind != ZuFTGlyphKind::Space && glyph.index.spacing != 0)
                widthTable->needed = true;
              widthTable->add(uint32_t(glyph.index.glyphIndex), laidOutWidth(i),
                              glyph.index.codePoint > 0 ? uint32_t(glyph.index.codePoint) : 0);
            }
            continue;
          }
          const bool ownWidths = widthTable && !widthTable->fonts.isEmpty();
          std::vector<uint32_t> codes;
          int first = -1;
          int previous = -1;
          int piecePart = -1;
          bool anyWritten = false;
          // One text object of the glyphs collected since |first|.
          auto flush = [&]() {
            if (first < 0)
              return;
            FPDF_FONT pieceFont =
                type1 ? type1PartFont(document, face, piecePart, true)
                : ownWidths && piecePart >= 0 && piecePart < widthTable->fonts.size()
                    ? widthTable->fonts.at(piecePart)
                    : font;
            ZuScopedPageObject owned(
                pieceFont ? FPDFPageObj_CreateTextObj(pdfDocument, pieceFont, float(fontSize))
                          : nullptr);
            FPDF_PAGEOBJECT text = owned.get();
            bool set = false;
            if (text && (type1 || ownWidths)) {
              set = FPDFTextObj_SetCharCodes(text, int(codes.size()), codes.data(),
                                             adjustments.empty() ? nullptr : adjustments.data());
            } else if (text) {
              segmentPointers.clear();
              for (const std::u16string& segment : segments)
                segmentPointers.push_back(reinterpret_cast<FPDF_WIDESTRING>(segment.c_str()));
              set =
                  FPDFTextObj_SetSegments(text, int(segmentPointers.size()), segmentPointers.data(),
                                          adjustments.empty() ? nullptr : adjustments.data());
            }
            if (text && set) {
              double x = 0, y = 0;
              toPage(run->originX + glyphs.at(first).pen.x(), run->baselineY, &x, &y);
              FPDFPageObj_Transform(text, c, s, -s, c, x, y);
              FPDFPageObj_SetStrokeColor(text, colour.red(), colour.green(), colour.blue(),
                                         colour.alpha());
              FPDFPageObj_SetFillColor(text, colour.red(), colour.green(), colour.blue(),
                                       colour.alpha());
              if (marked)
                addMark(pdfDocument, text, p_id);
              clipObject(text);
              insert(std::move(owned));
              anyWritten = true;
            }
            // A text object that took no glyphs goes with its owner.
            owned.reset();
            segments.clear();
            codes.clear();
            adjustments.clear();
            first = -1;
            previous = -1;
          };
          segments.clear();
          adjustments.clear();
          int previousWidth = 0;
          for (int i = 0; i < glyphs.size(); ++i) {
            const ZuFTLaidOutGlyph& glyph = glyphs.at(i);
            int slot = -1;
            if (!isWritten(i, &slot))
              continue;
            if (type1 && slot / 256 != piecePart) {
              flush();
              piecePart = slot / 256;
            }
            std::u16string segment;
            int width = 0;
            if (type1) {
              codes.push_back(uint32_t(slot % 256));
            } else if (ownWidths) {
              width = laidOutWidth(i);
              const int variant = widthTable->variantOf(uint32_t(glyph.index.glyphIndex), width);
              if (variant != piecePart) {
                flush();
                piecePart = variant;
              }
              codes.push_back(uint32_t(glyph.index.glyphIndex));
            } else if (symbol) {
              segment.push_back(char16_t(glyph.index.charCode & 0xFFFF));
            } else {
              appendCodePoint(segment, uint(glyph.index.codePoint));
            }
            if (previous >= 0) {
              const ZuFTLaidOutGlyph& before = glyphs.at(previous);
              double adjustment = 0;
              if (ownWidths) {
                // What the written width leaves of the layout's distance (its rounding).
                adjustment = previousWidth - 1000.0 * (glyph.pen.x() - before.pen.x()) / fontSize;
              } else if (previous == i - 1) {
                if (kerning) {
                  FT_Vector kern{0, 0};
                  if (FT_Get_Kerning(ftFace, FT_UInt(before.index.glyphIndex),
                                     FT_UInt(glyph.index.glyphIndex), FT_KERNING_UNSCALED,
                                     &kern) == 0) {
                    adjustment -= 1000.0 * double(kern.x) / unitsPerEm;
                  }
                }
                if (before.index.spacing != 0)
                  adjustment -= 1000.0 * before.spacing.x() / fontSize;
                if (before.index.kind == ZuFTGlyphKind::Space) {
                  // Widened by justification beyond the space's own width.
                  const double extra =
                      before.advance.x() - metrics.advance(before.index.glyphIndex, true).x();
                  if (std::abs(extra) > 1e-9)
                    adjustment -= 1000.0 * extra / fontSize;
                }
              } else {
                // Records between the two were not written: keep this one where the layout put it.
                const double natural =
                    before.pen.x() + metrics.advance(before.index.glyphIndex, true).x();
                adjustment = -1000.0 * (glyph.pen.x() - natural) / fontSize;
              }
              adjustments.push_back(float(adjustment));
            } else {
              first = i;
            }
            segments.push_back(std::move(segment));
            previous = i;
            previousWidth = width;
          }
          flush();
          if (!anyWritten)
            continue;

          // Strike-out, then underline.
          double runX = 0, runY = 0;
          toPage(run->originX + glyphs.first().pen.x(), run->baselineY, &runX, &runY);
          const int decorations[2][2] = {{ZuTextCharFormat::StrikeOutStyle, 1},
                                         {ZuTextCharFormat::UnderlineStyle, 0}};
          for (const auto& decorationKind : decorations) {
            if (!(format.flags() & decorationKind[0]))
              continue;
            const ZuFTDecoration bar = run->glyphRun->decoration(decorationKind[1], &metrics);
            if (!bar.valid || bar.thickness <= 0 || bar.length <= 0)
              continue;
            ZuScopedPageObject owned(FPDFPageObj_CreateNewRect(
                0, float(-bar.thickness / 2), float(bar.length), float(bar.thickness)));
            FPDF_PAGEOBJECT path = owned.get();
            if (!path)
              continue;
            FPDFPageObj_Transform(path, c, s, -s, c, runX + bar.offset * s, runY - bar.offset * c);
            FPDFPageObj_SetFillColor(path, colour.red(), colour.green(), colour.blue(),
                                     colour.alpha());
            FPDFPath_SetDrawMode(path, FPDF_FILLMODE_WINDING, 0);
            if (marked)
              addMark(pdfDocument, path, p_id);
            clipObject(path);
            insert(std::move(owned));
          }
          ++written;
        }
      }
    }
  };
  walk(true);
  for (GlyphWidthTable& table : widthTables) {
    if (!table.needed || !table.base)
      continue;
    for (const QHash<uint32_t, int>& variant : qAsConst(table.variants)) {
      std::vector<uint32_t> glyphIndexes, unicodes;
      std::vector<int> widths;
      for (auto it = variant.begin(); it != variant.end(); ++it) {
        glyphIndexes.push_back(it.key());
        widths.push_back(it.value());
        unicodes.push_back(table.unicodes.value(it.key(), 0));
      }
      FPDF_FONT made = FPDFText_LoadFontWithGlyphWidths(pdfDocument, table.base,
                                                        glyphIndexes.data(), widths.data(),
                                                        unicodes.data(), int(glyphIndexes.size()));
      if (!made) {
        // Not a program of that kind: the face's own font, with its own widths.
        for (FPDF_FONT font : qAsConst(table.fonts))
          FPDFFont_Close(font);
        table.fonts.clear();
        break;
      }
      table.fonts.append(made);
    }
  }
  walk(false);
  for (const GlyphWidthTable& table : qAsConst(widthTables))
    for (FPDF_FONT font : table.fonts)
      FPDFFont_Close(font);

  clip.reset();
  annotation.reset();
  if (written > 0 && p_regenerate && !p_intoAnnotation)
    regeneratePage(p_page);
  if (resized) {
    p_textDocument->setSizePt(savedSize);
    p_textDocument->layout(true);
  }
  return written;
}

bool ZuPDFTextDocumentWriter::writeImage(ZuPDFPage* p_page,
                                         int p_id,
                                         const QString& p_imagePath,
                                         double p_opacity,
                                         const QSize& p_imageSize,
                                         const QPointF& p_origin,
                                         double p_rotation,
                                         const QSizeF& p_boxSize,
                                         bool p_insertAfter,
                                         FPDF_PAGEOBJECT p_anchor,
                                         bool p_regenerate) {
  if (!p_page)
    return false;
  const ZuEngineLock locker;
  FPDF_PAGE page = p_page->handle();
  ZuPDFDocument* document = p_page->document();
  FPDF_DOCUMENT pdfDocument = document ? document->handle() : nullptr;
  if (!page || !pdfDocument)
    return false;

  auto targetIndex = [&](int p_count) {
    if (!p_insertAfter)
      return p_count;
    if (!p_anchor)
      return 0;
    const int anchorIndex = FPDFPage_GetObjectIndex(page, p_anchor);
    return anchorIndex >= 0 && anchorIndex < p_count ? anchorIndex + 1 : p_count;
  };

  FPDF_PAGEOBJECT image = findImageObject(p_page, p_id);
  if (image) {
    const int h = targetIndex(FPDFPage_CountObjects(page));
    const int g = FPDFPage_GetObjectIndex(page, image);
    if (g != h && g >= 0 && FPDFPage_RemoveObject(page, image))
      FPDFPage_InsertObjectAtIndex(page, image, g < h ? h - 1 : h, 0);
  } else {
    if (p_imagePath.isEmpty())
      return false;
    // Another page's copy of the same picture: the new object draws its stored image.
    const int shared = sharedImage(p_imagePath);
    ZuScopedPageObject made;
    if (shared > 0)
      made.reset(FPDFImageObj_ZuNewFromStream(pdfDocument, shared));
    if (!made) {
      // The path comes with the document: its header and size are checked before any pixel
      // is decoded; the file's own compression is kept where it can be.
      made.reset(FPDFPageObj_NewImageObj(pdfDocument));
      if (!made)
        return false;
      QString refusal;
      if (ZuPDFImageHelper::setImageObjectFromPath(p_imagePath, made.get(), {page}, &refusal) !=
          ZuPDFImageHelper::SetImageDone) {
        if (!refusal.isEmpty())
          qWarning("[ZuPDFTextDocumentWriter::writeImage] the image %s can't be read: %s",
                   qUtf8Printable(p_imagePath), qUtf8Printable(refusal));
        return false;
      }
    }
    image = made.get();
    if (marksWritten(false))
      addMark(pdfDocument, image, p_id);
    const int count = FPDFPage_CountObjects(page);
    const int h = targetIndex(count);
    if (h >= count)
      FPDFPage_InsertObject(page, made.release(), 0);
    else
      FPDFPage_InsertObjectAtIndex(page, made.release(), h, 0);
  }

  const int alpha = opacityToAlpha(p_opacity);
  FPDFPageObj_SetStrokeColor(image, 255, 255, 255, alpha);
  FPDFPageObj_SetFillColor(image, 255, 255, 255, alpha);

  const ImageMatrix m = imageMatrix(p_imageSize, p_origin, p_rotation, p_boxSize);
  FPDFImageObj_SetMatrix(image, m.a, m.b, m.c, m.d, m.e, m.f);
  FPDF_PAGE pages[] = {page};
  FPDFImageObj_ResetPageCaches(pages, 1, image);

  if (p_regenerate)
    regeneratePage(p_page);
  return true;
}

bool ZuPDFTextDocumentWriter::isSharedImageContent(const QByteArray& p_data, int p_id) const {
  const QByteArray body = p_data.startsWith("Q\n") ? p_data.mid(2) : p_data;
  const QByteArray head =
      "q\n/" + m_tag + " <</" + m_key + " " + QByteArray::number(p_id) + ">> BDC\nq ";
  return body.startsWith(head) && body.endsWith(" Do Q\nEMC\nQ\n") && body.count("BDC") == 1 &&
         !body.contains("BT");
}

int ZuPDFTextDocumentWriter::sharedStreamIndex(ZuPDFPage* p_page,
                                               FPDF_PAGEOBJECT p_image,
                                               int p_id) const {
  ZuPDFDocument* document = p_page ? p_page->document() : nullptr;
  if (!p_image || !document || !document->handle() || !p_page->handle())
    return -1;
  const ZuEngineLock locker;
  const int index = FPDFPageObj_ZuGetContentStreamIndex(p_image);
  const QVector<int> streams = pageContentStreams(p_page->handle());
  if (index < 0 || index >= streams.size() || streams[index] <= 0)
    return -1;
  return isSharedImageContent(streamData(document->handle(), streams[index]), p_id) ? index : -1;
}

QVector<int> ZuPDFTextDocumentWriter::sharedStreamPositions(ZuPDFPage* p_page, int p_index) {
  FPDF_PAGE page = p_page->handle();
  FPDF_DOCUMENT document = p_page->document()->handle();
  const QVector<int> streams = pageContentStreams(page);
  if (p_index < 0 || p_index >= streams.size())
    return {};
  QVector<int> positions{p_index};
  if (p_index > 0 && streamData(document, streams[p_index]).startsWith("Q\n") &&
      streamData(document, streams[0]) == SaveStateContent)
    positions.prepend(0);
  return positions;
}

void ZuPDFTextDocumentWriter::detachSharedStream(ZuPDFPage* p_page, int p_index) {
  FPDF_PAGE page = p_page->handle();
  const QVector<int> streams = pageContentStreams(page);
  const QVector<int> positions = sharedStreamPositions(p_page, p_index);
  m_sharingDocument = p_page->document()->handle();
  // The last first: the positions before it stay as they are.
  for (int i = positions.size() - 1; i >= 0; --i)
    if (FPDFPage_ZuRemoveContentStream(page, positions[i]))
      m_detachedStreams.insert(streams[positions[i]]);
}

QVector<int> ZuPDFTextDocumentWriter::contentStreams(ZuPDFPage* p_page) {
  if (!p_page || !p_page->handle())
    return {};
  const ZuEngineLock locker;
  return pageContentStreams(p_page->handle());
}

void ZuPDFTextDocumentWriter::noteDroppedStreams(ZuPDFPage* p_page, const QVector<int>& p_before) {
  ZuPDFDocument* document = p_page ? p_page->document() : nullptr;
  if (!document || !document->handle())
    return;
  const QVector<int> now = contentStreams(p_page);
  if (m_sharingDocument != document->handle()) {
    finishSharing();
    m_sharingDocument = document->handle();
  }
  for (int number : p_before)
    if (number > 0 && !now.contains(number))
      m_detachedStreams.insert(number);
}

bool ZuPDFTextDocumentWriter::hasUnwrittenChanges(ZuPDFPage* p_page) {
  if (!p_page || !p_page->handle())
    return false;
  const ZuEngineLock locker;
  return FPDFPage_ZuHasChanges(p_page->handle());
}

bool ZuPDFTextDocumentWriter::writeSharedImage(ZuPDFPage* p_page,
                                               int p_id,
                                               const QString& p_imagePath,
                                               double p_opacity,
                                               const QSize& p_imageSize,
                                               const QPointF& p_origin,
                                               double p_rotation,
                                               const QSizeF& p_boxSize,
                                               bool p_behind) {
  if (!p_page || p_imagePath.isEmpty() || !marksWritten(false))
    return false;
  const ZuEngineLock locker;
  FPDF_PAGE page = p_page->handle();
  ZuPDFDocument* document = p_page->document();
  FPDF_DOCUMENT pdfDocument = document ? document->handle() : nullptr;
  if (!page || !pdfDocument || p_page->index() < 0)
    return false;
  // Only a "Contents" made of streams is written by reference.
  if (pageContentStreams(page).contains(0))
    return false;
  // The streams made for one document are shared within it.
  if (m_sharingDocument != pdfDocument) {
    finishSharing();
    m_sharingDocument = pdfDocument;
  }

  // The picture, stored once: the one the page draws already is kept (its picture is not
  // read again).
  FPDF_PAGEOBJECT existing = findImageObject(p_page, p_id);
  int existingIndex = sharedStreamIndex(p_page, existing, p_id);
  const int alpha = opacityToAlpha(p_opacity);
  int imageNumber = sharedImage(p_imagePath);
  if (imageNumber <= 0 && existing)
    imageNumber = FPDFImageObj_GetStreamObjNum(existing);
  if (imageNumber > 0 && !FPDF_HasLiveIndirectObject(pdfDocument, imageNumber))
    imageNumber = 0;
  if (existingIndex >= 0 && !m_opacityStates.contains(alpha)) {
    // The opacity state of the shared stream the page names, when it has this opacity.
    static const QRegularExpression stateName(QStringLiteral("/FXE(\\d+) gs"));
    const QRegularExpressionMatch match = stateName.match(QString::fromLatin1(
        streamData(pdfDocument, pageContentStreams(page).value(existingIndex))));
    if (match.hasMatch() && qRound(FPDFPageObj_ZuGetFillAlpha(existing) * 255) == alpha &&
        FPDF_HasLiveIndirectObject(pdfDocument, match.captured(1).toInt()))
      m_opacityStates.insert(alpha, match.captured(1).toInt());
  }
  if (imageNumber <= 0) {
    // Stored once for every page, with the file's own compression where it can be kept.
    {
      // The object only carries the picture into the stream that stores it.
      const ZuScopedPageObject image(FPDFPageObj_NewImageObj(pdfDocument));
      if (!image)
        return false;
      QString refusal;
      if (ZuPDFImageHelper::setImageObjectFromPath(p_imagePath, image.get(), {page}, &refusal) ==
          ZuPDFImageHelper::SetImageDone)
        imageNumber = FPDFImageObj_ZuStoreStream(pdfDocument, image.get());
      else if (!refusal.isEmpty())
        qWarning("[ZuPDFTextDocumentWriter::writeSharedImage] the image %s can't be read: %s",
                 qUtf8Printable(p_imagePath), qUtf8Printable(refusal));
    }
    if (imageNumber <= 0)
      return false;
    shareImage(p_imagePath, imageNumber);
  }
  int stateNumber = m_opacityStates.value(alpha);
  if (alpha < 255 && (stateNumber <= 0 || !FPDF_HasLiveIndirectObject(pdfDocument, stateNumber))) {
    stateNumber = FPDF_ZuNewOpacityState(pdfDocument, float(alpha / 255.0));
    if (stateNumber <= 0)
      return false;
    m_opacityStates.insert(alpha, stateNumber);
  }

  // The names are those the content writer gives out, numbered by the objects: entries no
  // content names any more are taken out with the writer's own.
  const QByteArray imageName = "FXX" + QByteArray::number(imageNumber);
  const QByteArray stateName = "FXE" + QByteArray::number(stateNumber);
  const ImageMatrix m = imageMatrix(p_imageSize, p_origin, p_rotation, p_boxSize);
  const QByteArray body = "q\n/" + m_tag + " <</" + m_key + " " + QByteArray::number(p_id) +
                          ">> BDC\nq 1 1 1 rg 1 1 1 RG " + contentNumber(m.a) + ' ' +
                          contentNumber(m.b) + ' ' + contentNumber(m.c) + ' ' + contentNumber(m.d) +
                          ' ' + contentNumber(m.e) + ' ' + contentNumber(m.f) + " cm " +
                          (alpha < 255 ? "/" + stateName + " gs " : QByteArray()) + "/" +
                          imageName + " Do Q\nEMC\nQ\n";
  // In front of content that leaves the state as it found it, the stream draws as it is;
  // after other content it first restores the state a stream before the content saved.
  const auto needsSavedState = [&]() {
    const QVector<int> ours = sharedStreamPositions(p_page, existingIndex);
    return !p_behind && !FPDFPage_ZuContentEndsInInitialState(page, ours.constData(), ours.size());
  };
  bool saveState = needsSavedState();
  QByteArray content = saveState ? "Q\n" + body : body;

  // What the page holds already: the same stream in its place stays; another goes.
  if (existingIndex >= 0) {
    const QVector<int> streams = pageContentStreams(page);
    const int number = streams.value(existingIndex);
    const bool placed = p_behind ? existingIndex == 0 : existingIndex == streams.size() - 1;
    if (placed && streamData(pdfDocument, number) == content) {
      m_sharedStreams.insert(content, number);
      return true;
    }
  } else if (existing) {
    FPDF_PAGE pages[] = {page};
    FPDFImageObj_ResetPageCaches(pages, 1, existing);
    if (FPDFPage_RemoveObject(page, existing))
      ZuScopedPageObject(existing).reset();  // out of the page, the object is ours to end
    existing = nullptr;
  }
  // Changes made to the loaded page are written first: the page reads its content anew.
  if (FPDFPage_ZuHasChanges(page)) {
    FPDFPage_GenerateContent(page, 1);
    existing = findImageObject(p_page, p_id);
    existingIndex = sharedStreamIndex(p_page, existing, p_id);
    saveState = needsSavedState();
    content = saveState ? "Q\n" + body : body;
  }
  if (!FPDFPage_ZuAddResource(page, "XObject", imageName.constData(), imageNumber) ||
      (alpha < 255 &&
       !FPDFPage_ZuAddResource(page, "ExtGState", stateName.constData(), stateNumber))) {
    return false;
  }
  if (existingIndex >= 0)
    detachSharedStream(p_page, existingIndex);

  int number = m_sharedStreams.value(content);
  if (number <= 0 || !FPDF_HasLiveIndirectObject(pdfDocument, number)) {
    number = FPDF_ZuNewContentStream(pdfDocument, content.constData(), content.size());
    m_sharedStreams.insert(content, number);
  }
  bool attached = number > 0;
  if (attached && !saveState) {
    attached = FPDFPage_ZuInsertContentStream(page, number, p_behind ? 0 : -1);
  } else if (attached) {
    if (m_saveStateStream <= 0 || !FPDF_HasLiveIndirectObject(pdfDocument, m_saveStateStream))
      m_saveStateStream = FPDF_ZuNewContentStream(pdfDocument, SaveStateContent.constData(),
                                                  SaveStateContent.size());
    attached = m_saveStateStream > 0 && FPDFPage_ZuInsertContentStream(page, number, -1);
    if (attached && !FPDFPage_ZuInsertContentStream(page, m_saveStateStream, 0)) {
      FPDFPage_ZuRemoveContentStream(page, pageContentStreams(page).size() - 1);
      attached = false;
    }
  }
  document->reloadPageContent(p_page->index());
  return attached;
}

void ZuPDFTextDocumentWriter::finishSharing() {
  // The streams and states made for sharing go as well when no page names them (a run put
  // back, a page that could not name them).
  for (int number : qAsConst(m_sharedStreams))
    m_detachedStreams.insert(number);
  for (int number : qAsConst(m_opacityStates))
    m_detachedStreams.insert(number);
  if (m_saveStateStream > 0)
    m_detachedStreams.insert(m_saveStateStream);
  m_detachedStreams.remove(0);
  if (m_sharingDocument && !m_detachedStreams.isEmpty()) {
    // Every object of the file is read for the check: a page not read yet may name them.
    const ZuEngineLock locker;
    const QVector<int> numbers(m_detachedStreams.cbegin(), m_detachedStreams.cend());
    FPDF_ZuDeleteUnreferencedObjects(m_sharingDocument, numbers.constData(), numbers.size(),
                                     nullptr);
  }
  m_detachedStreams.clear();
  m_sharedStreams.clear();
  m_opacityStates.clear();
  m_saveStateStream = 0;
  m_sharingDocument = nullptr;
}

void ZuPDFTextDocumentWriter::shareImage(const QString& p_imagePath, int p_streamObjNum) {
  m_sharedImagePath = p_streamObjNum > 0 ? p_imagePath : QString();
  m_sharedImage = p_imagePath.isEmpty() ? 0 : p_streamObjNum;
}

int ZuPDFTextDocumentWriter::sharedImage(const QString& p_imagePath) const {
  return !p_imagePath.isEmpty() && p_imagePath == m_sharedImagePath ? m_sharedImage : 0;
}

FPDF_PAGEOBJECT ZuPDFTextDocumentWriter::findImageObject(ZuPDFPage* p_page, int p_id) const {
  if (!p_page || !p_page->handle())
    return nullptr;
  const ZuEngineLock locker;
  FPDF_PAGE page = p_page->handle();
  for (int i = FPDFPage_CountObjects(page) - 1; i >= 0; --i) {
    FPDF_PAGEOBJECT object = FPDFPage_GetObject(page, i);
    if (FPDFPageObj_GetType(object) == FPDF_PAGEOBJ_IMAGE && carriesId(object, p_id))
      return object;
  }
  return nullptr;
}

ZuPDFTextDocumentWriter::ObjectBefore ZuPDFTextDocumentWriter::findObjectBefore(ZuPDFPage* p_page,
                                                                                int p_id) const {
  ObjectBefore result;
  if (!p_page || !p_page->handle())
    return result;
  const ZuEngineLock locker;
  FPDF_PAGE page = p_page->handle();
  const int count = FPDFPage_CountObjects(page);
  for (int i = 0; i < count; ++i) {
    FPDF_PAGEOBJECT object = FPDFPage_GetObject(page, i);
    const int type = FPDFPageObj_GetType(object);
    if ((type == FPDF_PAGEOBJ_TEXT || type == FPDF_PAGEOBJ_PATH || type == FPDF_PAGEOBJ_IMAGE) &&
        carriesId(object, p_id)) {
      result.found = true;
      result.before = i > 0 ? FPDFPage_GetObject(page, i - 1) : nullptr;
      break;
    }
  }
  return result;
}

bool ZuPDFTextDocumentWriter::removeImageObject(ZuPDFPage* p_page,
                                                int p_id,
                                                bool p_deleteImageStreams,
                                                bool p_regenerate) {
  if (!p_page || !p_page->handle())
    return false;
  const ZuEngineLock locker;
  FPDF_PAGE page = p_page->handle();
  FPDF_PAGEOBJECT image = findImageObject(p_page, p_id);
  if (!image)
    return false;
  if (sharedStreamIndex(p_page, image, p_id) >= 0) {
    // Drawn by a stream other pages draw as well: the page names it no more. Its picture and
    // opacity go with the resource entries no content names any more.
    if (FPDFPage_ZuHasChanges(page)) {
      FPDFPage_GenerateContent(page, 1);
      image = findImageObject(p_page, p_id);
    }
    const int index = sharedStreamIndex(p_page, image, p_id);
    if (index >= 0) {
      detachSharedStream(p_page, index);
      p_page->document()->reloadPageContent(p_page->index());
      return true;
    }
    if (!image)
      return false;
  }
  QVector<int> numbers;
  if (p_deleteImageStreams) {
    numbers << FPDFImageObj_GetStreamObjNum(image) << FPDFImageObj_GetSMaskObjNum(image)
            << FPDFImageObj_GetMetadataObjNum(image);
  }
  FPDF_PAGE pages[] = {page};
  FPDFImageObj_ResetPageCaches(pages, 1, image);
  if (!FPDFPage_RemoveObject(page, image))
    return false;
  ZuScopedPageObject(image).reset();  // out of the page, the object is ours to end
  ZuPDFDocument* document = p_page->document();
  FPDF_DOCUMENT pdfDocument = document ? document->handle() : nullptr;
  for (int number : qAsConst(numbers)) {
    if (number <= 0 || !pdfDocument)
      continue;
    // An image other pages draw as well stays for them.
    unsigned char referenced = 0;
    if (FPDF_FindReferencedObjects(pdfDocument, number, number, &referenced) && !referenced)
      FPDF_DeleteIndirectObject(pdfDocument, number, 1, 0);
  }
  if (p_regenerate)
    regeneratePage(p_page);
  return true;
}

int ZuPDFTextDocumentWriter::removeObjects(ZuPDFPage* p_page, int p_id, bool p_regenerate) {
  if (!p_page || !p_page->handle())
    return 0;
  const ZuEngineLock locker;
  FPDF_PAGE page = p_page->handle();
  int removed = 0;
  for (int i = FPDFPage_CountObjects(page) - 1; i >= 0; --i) {
    FPDF_PAGEOBJECT object = FPDFPage_GetObject(page, i);
    const int type = FPDFPageObj_GetType(object);
    if ((type == FPDF_PAGEOBJ_TEXT || type == FPDF_PAGEOBJ_PATH) && carriesId(object, p_id) &&
        FPDFPage_RemoveObject(page, object)) {
      ZuScopedPageObject(object).reset();  // out of the page, the object is ours to end
      ++removed;
    }
  }
  if (removed > 0 && p_regenerate)
    regeneratePage(p_page);
  return removed;
}

bool ZuPDFTextDocumentWriter::boundsInBoxAxes(FPDF_PAGEOBJECT p_object,
                                              const QPointF& p_origin,
                                              const QPointF& p_alongTop,
                                              const QPointF& p_downward,
                                              QRectF* p_bounds) {
  float left = 0, bottom = 0, right = 0, top = 0;
  if (!FPDFPageObj_GetBounds(p_object, &left, &bottom, &right, &top))
    return false;
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (const QPointF& corner :
       {QPointF(left, bottom), QPointF(left, top), QPointF(right, bottom), QPointF(right, top)}) {
    const QPointF d = corner - p_origin;
    const double x = QPointF::dotProduct(d, p_alongTop), y = QPointF::dotProduct(d, p_downward);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  *p_bounds = QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
  return true;
}

void ZuPDFTextDocumentWriter::regeneratePage(ZuPDFPage* p_page) {
  if (!p_page || !p_page->handle())
    return;
  const ZuEngineLock locker;
  FPDFPage_GenerateContent(p_page->handle(), 1);
  p_page->invalidateText();
  p_page->resetText();
}
