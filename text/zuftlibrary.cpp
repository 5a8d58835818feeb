/*
 * Opens font faces through FreeType's cache manager, maps text to glyph indexes, measures glyphs
 * in points and paints laid-out runs. The single ZuFTLibrary owns the FreeType library, the font
 * database and the glyph cache, and keeps its own metrics and bitmap caches, keyed by face
 * pointer. init() scans the font directories, either at once or on a thread with a FreeType
 * library of its own; the result is handed over once under m_scanMutex, to whichever of
 * onScanFinished() and ensureFontDatabase() takes it first. Metrics lookups go from
 * ZuFTFaceMetrics to the library's cache and only then to FreeType. deinit() joins the scan before
 * it frees anything, since the scan uses the library object.
 */
#include "text/zuftlibrary.h"

#include <QChar>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QThread>

#include <cmath>
#include <memory>

#include "model/zupdflibrary.h"
#include "services/zuprogressreportinterface.h"
#include "services/zusettings.h"
#include "services/zuwaitwatch.h"
#include "text/zuftencoding.h"
#include "text/zuftfontfacecache.h"
#include "text/zuftglyphrun.h"

namespace {
// A function-local static, so the gate exists from its first use on, whichever of setScanGate()
// and init() comes first.
std::function<void()>& scanGate() {
  static std::function<void()> s_gate;
  return s_gate;
}

constexpr int kLoadNoScaleNoAdvance =
    0x201;  // FT_LOAD_NO_SCALE | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH
// Leaves scaling and hinting on, unlike the flags above; measuredBox() needs that for tricky
// fonts.
constexpr int kLoadNoAdvance = 0x200;
}  // namespace

// ---- Cached glyphs and the cache ----

void ZuFTCachedGlyph::release() {
  // The node's reference keeps the cache from evicting the glyph. The glyph itself belongs to the
  // cache, so it is not freed here, only forgotten; with the pointers cleared, a second release()
  // does nothing.
  if (node && manager)
    FTC_Node_Unref(node, manager);
  glyph = nullptr;
  node = nullptr;
  manager = nullptr;
}

ZuFTGlyphCache::ZuFTGlyphCache(FT_Library p_library) : m_library(p_library) {
  // The three zeros ask for FreeType's default limits on open faces, sizes and bytes. Without a
  // manager, ftFace() and glyph() return early with empty results.
  if (FTC_Manager_New(p_library, 0, 0, 0, &ZuFTGlyphCache::requester, nullptr, &m_manager) != 0) {
    if (m_manager)
      FTC_Manager_Done(m_manager);
    m_manager = nullptr;
    return;
  }
  // Each cache may fail by itself: without the charmap cache every lookup gives glyph 0, without
  // the image cache every glyph comes back invalid.
  if (FTC_CMapCache_New(m_manager, &m_cmapCache) != 0)
    m_cmapCache = nullptr;
  if (FTC_ImageCache_New(m_manager, &m_imageCache) != 0)
    m_imageCache = nullptr;
}

ZuFTGlyphCache::~ZuFTGlyphCache() {
  // The manager goes first because its face IDs are pointers to the ZuFTFace objects deleted
  // below. It also destroys the charmap and image caches and closes the FT_Faces, so none of these
  // is freed separately.
  if (m_manager)
    FTC_Manager_Done(m_manager);
  m_manager = nullptr;
  qDeleteAll(m_faces);
  m_faces.clear();
}

// Called back by the cache manager when it needs a face that is not open at the moment. The ID is
// the ZuFTFace pointer itself, so that object has to outlive its use in the manager.
FT_Error ZuFTGlyphCache::requester(FTC_FaceID p_faceId,
                                   FT_Library p_library,
                                   FT_Pointer,
                                   FT_Face* p_face) {
  if (!p_library)
    return FT_Err_Invalid_Library_Handle;
  const auto* face = static_cast<const ZuFTFace*>(p_faceId);
  if (!p_face || !face || !face->dbFace())
    return FT_Err_Invalid_Argument;
  return face->dbFace()->openFace(p_library, p_face, nullptr);
}

// The FT_Face stays the manager's property and can be closed when later lookups push it out.
// Callers ask for it again each time instead of storing it, and must not call FT_Done_Face on it.
FT_Face ZuFTGlyphCache::ftFace(const ZuFTFace* p_face) const {
  if (!m_manager || !p_face)
    return nullptr;
  FT_Face face = nullptr;
  if (FTC_Manager_LookupFace(m_manager, FTC_FaceID(const_cast<ZuFTFace*>(p_face)), &face) != 0)
    return nullptr;
  return face;
}

int ZuFTGlyphCache::glyphIndex(const ZuFTFace* p_face, int p_charCode) const {
  if (!m_cmapCache || !p_face)
    return 0;
  // The charmap index -1 means the face's active charmap, the one mapText() looks at or selects
  // beforehand. A character the charmap lacks gives 0.
  return int(FTC_CMapCache_Lookup(m_cmapCache, FTC_FaceID(const_cast<ZuFTFace*>(p_face)), -1,
                                  FT_UInt32(p_charCode)));
}

// A valid result holds a reference on its cache node, and the receiver has to give it back with
// release(). Glyph 0, the font's "not defined" glyph, is refused like a negative index.
ZuFTCachedGlyph ZuFTGlyphCache::glyph(const ZuFTFace* p_face,
                                      int p_glyphIndex,
                                      int p_loadFlags,
                                      int p_size26_6,
                                      int p_height,
                                      int p_xResolution,
                                      int p_yResolution) const {
  ZuFTCachedGlyph result;
  if (!p_face || !m_manager || !m_imageCache || p_glyphIndex <= 0)
    return result;
  FTC_ScalerRec scaler;
  scaler.face_id = FTC_FaceID(const_cast<ZuFTFace*>(p_face));
  scaler.width = FT_UInt(p_size26_6);
  scaler.height = FT_UInt(p_height);
  // With pixel at 0, width and height are 26.6 points combined with the resolutions: 12 pt is 768,
  // and at 72 dpi that makes 12 pixels per em. A height of 0 means the same as the width.
  scaler.pixel = 0;
  scaler.x_res = FT_UInt(p_xResolution);
  scaler.y_res = FT_UInt(p_yResolution);
  FT_Glyph glyph = nullptr;
  FTC_Node node = nullptr;
  if (FTC_ImageCache_LookupScaler(m_imageCache, &scaler, FT_ULong(p_loadFlags),
                                  FT_UInt(p_glyphIndex), &glyph, &node) != 0 ||
      !glyph) {
    if (node)
      FTC_Node_Unref(node, m_manager);
    return result;
  }
  result.glyph = glyph;
  result.node = node;
  result.manager = m_manager;
  return result;
}

// ---- Faces ----

ZuFTFace::ZuFTFace(ZuFTGlyphCache* p_cache, const ZuFTFontDBFace* p_dbFace)
    : m_cache(p_cache), m_dbFace(p_dbFace) {}

FT_Face ZuFTFace::ftFace() const {
  if (!m_cache || !m_dbFace)
    return nullptr;
  return m_cache->ftFace(this);
}

bool ZuFTFace::isSFNT() const {
  FT_Face face = ftFace();
  return face && FT_IS_SFNT(face);
}

bool ZuFTFace::isCIDKeyed() const {
  FT_Face face = ftFace();
  return face && FT_IS_CID_KEYED(face);
}

ZuFTCachedGlyph ZuFTFace::glyph(int p_glyphIndex,
                                int p_loadFlags,
                                int p_size26_6,
                                int p_height,
                                int p_xResolution,
                                int p_yResolution) const {
  if (!m_cache || !m_dbFace)
    return ZuFTCachedGlyph();
  return m_cache->glyph(this, p_glyphIndex, p_loadFlags, p_size26_6, p_height, p_xResolution,
                        p_yResolution);
}

// An empty name covers a null charmap as well as Unicode, symbol and other encodings; mapText()
// takes it to mean that there is no 8-bit table to convert through.
QString ZuFTFace::encodingNameOf(FT_CharMap p_charmap) {
  if (!p_charmap)
    return QString();
  switch (p_charmap->encoding) {
    case FT_ENCODING_ADOBE_CUSTOM:
      return QStringLiteral("AdobeCustomEncoding");
    case FT_ENCODING_ADOBE_EXPERT:
      return QStringLiteral("AdobeExpertEncoding");
    case FT_ENCODING_ADOBE_STANDARD:
      return QStringLiteral("AdobeStandardEncoding");
    case FT_ENCODING_APPLE_ROMAN:
      return QStringLiteral("MacOSRoman");
    case FT_ENCODING_ADOBE_LATIN_1:
      return QStringLiteral("AdobeLatin1Encoding");
    default:
      return QString();
  }
}

void ZuFTFace::mapString(const QString& p_text,
                         QVector<ZuFTGlyphIndex>& p_out,
                         void* p_owner) const {
  // Surrogate pairs are joined first, so p_out has one record per code point and can be shorter
  // than p_text: a character outside the basic plane takes two QChars but gets one record.
  mapText(p_text.toUcs4(), p_out, p_owner);
}

// Each code point gets a record at the same position, even when the face has no glyph for it.
// p_out is emptied only when the face cannot be opened, so callers check for that before reading
// the first record.
void ZuFTFace::mapText(const QVector<uint>& p_text,
                       QVector<ZuFTGlyphIndex>& p_out,
                       void* p_owner) const {
  const ZuEngineLock locker;
  FT_Face face = ftFace();
  if (!face) {
    p_out.clear();
    return;
  }
  // FreeType activates a Unicode charmap on opening if it finds one, and otherwise may leave none
  // active. If there is still none after this, the encoding counts as FT_ENCODING_NONE and all
  // glyph indexes stay 0.
  if (!face->charmap)
    ZuFTFontDBFace::selectUsableCharmap(face);
  const FT_Encoding encoding = face->charmap ? face->charmap->encoding : FT_ENCODING_NONE;
  // The code table only for the 8-bit charmaps (a Unicode face needs none).
  const bool unicodeLike = encoding == FT_ENCODING_UNICODE || encoding == FT_ENCODING_MS_SYMBOL;
  const QString tableName = unicodeLike ? QString() : ZuFTFace::encodingNameOf(face->charmap);
  std::unique_ptr<ZuFTEncoding> table;
  if (!tableName.isEmpty())
    table.reset(new ZuFTEncoding(ZuFTEncoding::byName(tableName)));

  p_out.resize(p_text.size());
  for (int i = 0; i < p_text.size(); ++i) {
    const uint character = p_text.at(i);
    ZuFTGlyphIndex& record = p_out[i];
    record = ZuFTGlyphIndex();
    record.codePoint = int(character);
    record.spacing = 0;
    record.owner = p_owner;
    int glyph = 0;
    int code = 0;
    if (encoding == FT_ENCODING_UNICODE || encoding == FT_ENCODING_MS_SYMBOL) {
      // Symbol fonts keep their glyphs at 0xF000 to 0xF0FF, so only the low byte of the character
      // counts: 0x41 is looked up as 0xF041, and so is 0x141.
      code = encoding == FT_ENCODING_UNICODE ? int(character) : int((character & 0xFF) | 0xF000);
      glyph = m_cache->glyphIndex(this, code);
    } else if (!tableName.isEmpty()) {
      quint32 mapped = 0;
      // A character the table cannot express leaves code and glyph at 0 and ends up as NoGlyph.
      if (table->fromUnicode(character, &mapped, false)) {
        code = int(mapped);
        glyph = m_cache->glyphIndex(this, code);
      }
    }
    record.glyphIndex = glyph;
    record.charCode = code;
    // The order matters: a tab is a Tab whether or not the font has a glyph for it, while a blank
    // counts as Space only with a glyph and is otherwise NoGlyph.
    if (character == 9)
      record.kind = ZuFTGlyphKind::Tab;
    else if (glyph != 0 && QChar::isSpace(character))
      record.kind = ZuFTGlyphKind::Space;
    else
      record.kind = glyph != 0 ? ZuFTGlyphKind::Glyph : ZuFTGlyphKind::NoGlyph;
  }
}

// ---- Metrics ----

ZuFTFaceMetrics::ZuFTFaceMetrics(const ZuFTFace* p_face, double p_size)
    : m_face(p_face), m_size(p_size), m_size26_6(int(std::round(p_size * 64))) {
  // The size in 26.6 form, 768 for 12 pt, is set even if the face does not open, as it is part of
  // the metrics cache key.
  FT_Face face = p_face ? p_face->ftFace() : nullptr;
  if (!face)
    return;
  m_tricky = FT_IS_TRICKY(face);
  m_unitsPerEm = face->units_per_EM;
  // Points per font unit: 12 pt on a 1000-unit em gives 0.012, so an ascender of 900 becomes 10.8.
  // Faces without an em size, such as pure bitmap fonts, use 1. The descender keeps FreeType's
  // sign, normally negative below the baseline.
  m_scale = m_unitsPerEm ? p_size / m_unitsPerEm : 1.0;
  m_ascender = face->ascender * m_scale;
  m_descender = face->descender * m_scale;
  m_height = face->height * m_scale;
  m_underlinePosition = face->underline_position * m_scale;
  m_underlineThickness = face->underline_thickness * m_scale;
}

// In points, with FreeType's y upwards; callers working with y downwards negate it. A glyph that
// fails to load is stored too, with valid false, so that a lasting face does not try it again on
// each call.
QPointF ZuFTFaceMetrics::advance(int p_glyphIndex, bool p_quantised) const {
  if (!m_face)
    return QPointF();
  ZuFTLibrary* library = ZuFTLibrary::instance();
  ZuFTLibrary::GlyphMetrics known;
  if (!library->cachedMetrics(m_face, m_size26_6, p_glyphIndex, &known)) {
    ZuFTCachedGlyph image =
        m_face->glyph(p_glyphIndex, kLoadNoScaleNoAdvance, m_size26_6, 0, 72, 72);
    known = ZuFTLibrary::GlyphMetrics();
    if (image.isValid()) {
      known.valid = true;
      // An FT_Glyph carries its advance as the slot's value times 1024. Loaded unscaled, the
      // slot's value is in font units, so the division restores them: 1166336 becomes 1139.
      known.unitsX = long(image.glyph->advance.x / 1024);
      known.unitsY = long(image.glyph->advance.y / 1024);
      image.release();
    }
    library->storeMetrics(m_face, m_size26_6, p_glyphIndex, known);
  }
  if (!known.valid)
    return QPointF();
  const long ux = known.unitsX;
  const long uy = known.unitsY;
  // Rounds down to whole thousandths of the em before scaling. With 1139 units on a 2048-unit em,
  // 1139000 / 2048 gives 556, which is 6.672 at 12 pt instead of about 6.674. The integer division
  // has to come before the multiplication by the size.
  if (p_quantised && m_unitsPerEm) {
    return QPointF(double(ux * 1000 / m_unitsPerEm) * m_size / 1000.0,
                   double(uy * 1000 / m_unitsPerEm) * m_size / 1000.0);
  }
  return QPointF(ux * m_scale, uy * m_scale);
}

// The box is relative to the glyph's origin on the baseline, with y downwards. An entry may exist
// without a box when only the advance was asked for; the box is then measured and added to it.
QRectF ZuFTFaceMetrics::glyphBox(int p_glyphIndex) const {
  if (!m_face)
    return QRectF();
  ZuFTLibrary* library = ZuFTLibrary::instance();
  ZuFTLibrary::GlyphMetrics known;
  const bool cached = library->cachedMetrics(m_face, m_size26_6, p_glyphIndex, &known);
  if (cached && known.hasBox)
    return known.box;
  const QRectF box = measuredBox(p_glyphIndex);
  if (!cached) {
    // The advance is read with it, so that the entry is complete.
    advance(p_glyphIndex, true);
    // Picks up the advance just stored, because the store below replaces the whole entry and would
    // lose it. For a face that is not lasting, the stores and lookups do nothing and the box is
    // measured on every call.
    library->cachedMetrics(m_face, m_size26_6, p_glyphIndex, &known);
  }
  known.box = box;
  known.hasBox = true;
  library->storeMetrics(m_face, m_size26_6, p_glyphIndex, known);
  return box;
}

QRectF ZuFTFaceMetrics::measuredBox(int p_glyphIndex) const {
  FT_BBox box;
  double factor = m_scale;
  // Ordinary outlines are read in font units. Tricky fonts get their right shape only when their
  // instructions run, which needs a scaled load: at as many points as the em has units and 72 dpi,
  // one pixel equals one font unit, so a 1000-unit em is loaded at 64000 in 26.6 form.
  if (!m_tricky) {
    ZuFTCachedGlyph image =
        m_face->glyph(p_glyphIndex, kLoadNoScaleNoAdvance, m_size26_6, 0, 72, 72);
    if (!image.isValid())
      return QRectF();
    FT_Glyph_Get_CBox(image.glyph, FT_GLYPH_BBOX_UNSCALED, &box);
    image.release();
  } else {
    ZuFTCachedGlyph image =
        m_face->glyph(p_glyphIndex, kLoadNoAdvance, m_unitsPerEm * 64, 0, 72, 72);
    if (!image.isValid())
      return QRectF();
    FT_Glyph_Get_CBox(image.glyph, FT_GLYPH_BBOX_PIXELS, &box);
    image.release();
    factor = m_unitsPerEm ? m_size / m_unitsPerEm : 1.0;
  }
  // Turning y over swaps top and bottom. With a factor of 0.012, yMax 700 and yMin -200 become a
  // top of -8.4 and a bottom of 2.4.
  return QRectF(QPointF(box.xMin * factor, -box.yMax * factor),
                QPointF(box.xMax * factor, -box.yMin * factor));
}

// How far one letter's box rises above the baseline. The result is 0 if the face does not open,
// has no glyph for the letter, or the box stays at or below the baseline.
double ZuFTFaceMetrics::letterHeight(uint p_codePoint) const {
  if (!m_face)
    return 0;
  QVector<ZuFTGlyphIndex> glyphs;
  m_face->mapText({p_codePoint}, glyphs, nullptr);
  if (glyphs.isEmpty() || glyphs.first().glyphIndex == 0)
    return 0;
  const QRectF box = glyphBox(glyphs.first().glyphIndex);
  return box.top() < 0 ? -box.top() : 0;
}

double ZuFTFaceMetrics::capHeight() const {
  // 0x58 is the letter X: the height is measured on its outline, not read from the font's tables.
  // xHeight() does the same with 0x78, the small x.
  return letterHeight(0x58);
}

double ZuFTFaceMetrics::xHeight() const {
  return letterHeight(0x78);
}

// Finds a box and an advance to stand for a character without a glyph: from the question mark,
// else from the space, else from the ascender alone. Either output pointer may be null, and what
// was found is written even when the result is false.
bool ZuFTFaceMetrics::placeholderGlyph(bool p_vertical, QRectF* p_box, QPointF* p_advance) const {
  QRectF box;
  QPointF advance;
  if (!m_face) {
    if (p_box)
      *p_box = box;
    if (p_advance)
      *p_advance = advance;
    return false;
  }
  QVector<ZuFTGlyphIndex> glyphs;
  int model = 0;
  bool isSpace = false;
  m_face->mapText({0x3F}, glyphs, nullptr);
  if (!glyphs.isEmpty() && glyphs.first().glyphIndex != 0) {
    model = glyphs.first().glyphIndex;
  } else {
    m_face->mapText({0x20}, glyphs, nullptr);
    if (!glyphs.isEmpty() && glyphs.first().glyphIndex != 0) {
      model = glyphs.first().glyphIndex;
      isSpace = true;
    }
  }
  if (model) {
    const QPointF a = this->advance(model, true);
    advance = QPointF(a.x(), -a.y());
    // A space has no ink to measure, so its box is built from the advance and the ascender.
    // Across, it takes three quarters of the advance, which leaves a gap to the next box: an
    // advance of 4 gives a width of 3.
    if (!isSpace)
      box = glyphBox(model);
    else if (p_vertical)
      box = QRectF(-1, 0, 1, std::abs(a.y()));
    else
      box = QRectF(0, -m_ascender, std::abs(a.x()) * 0.75, m_ascender);
  }
  // Box and advance are replaced together if either is unusable. With an ascender of 10,
  // horizontal text gets an advance of 4 and a box 3 wide and 10 high. Without a positive ascender
  // there is nothing to derive them from.
  if ((box.width() == 0 || box.height() == 0 || advance.isNull()) && m_ascender > 0) {
    if (p_vertical) {
      advance = QPointF(0, -0.4 * m_ascender);
      box = QRectF(-1, 0, 1, 0.4 * m_ascender);
    } else {
      advance = QPointF(0.4 * m_ascender, 0);
      box = QRectF(0, -m_ascender, 0.3 * m_ascender, m_ascender);
    }
  }
  if (p_box)
    *p_box = box;
  if (p_advance)
    *p_advance = advance;
  return box.width() != 0 && box.height() != 0 && !advance.isNull();
}

// ---- The library ----

ZuFTLibrary::ZuFTLibrary() = default;

ZuFTLibrary::~ZuFTLibrary() {
  deinit();
}

// Built on the first call and destroyed at program exit, where the destructor runs deinit() once
// more; after an earlier deinit() that finds nothing left to free.
ZuFTLibrary* ZuFTLibrary::instance() {
  static ZuFTLibrary s_library;
  return &s_library;
}

bool ZuFTLibrary::init(ZuProgressReportInterface* p_progress, bool p_scanNow) {
  // An existing library means init() has already run: a second call starts no new scan until
  // deinit() has cleared it.
  if (m_library)
    return true;
  {
    const ZuEngineLock locker;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0 || !library) {
      qWarning() << "[ZuFTLibrary::init] FreeType did not start";
      return false;
    }
    m_library = library;
  }
  m_database = new ZuFTFontDatabase(m_library, p_progress);
  m_database->setFillHook([this]() { ensureFontDatabase(); });
  m_cache = new ZuFTGlyphCache(m_library);
  m_colourTable.clear();
  // stopScan() leaves the flag set, so without this reset a scan after deinit() and a new init()
  // would be cancelled from the start.
  m_cancelScan = false;
  m_scanDone = false;

  // The directories of the settings and the program are read here, on this thread; the
  // system's are asked of fontconfig by the scan itself.
  QList<ZuFTFontDatabase::DirectoryPair> ownPairs;
  const QString programFonts =
      QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/font"));
  // Never the working folder's: it can be an unpacked download or the shared temporary folder.
  if (QFileInfo(programFonts).isDir())
    ownPairs.append({programFonts, true});
  if (ZuSettings* settings = ZuSettings::application())
    ownPairs.append(ZuFTFontDatabase::extraDirectoryPairs(
        settings->value(QStringLiteral("font/extra_font_dirs")).toString()));

  // What the last runs' scans learnt of the font files: unchanged files are not read again.
  const QString cacheFile = ZuFTFontFaceCache::defaultFile();
  // The directory list and the file name are captured by value because the thread can outlive
  // init(). The captured this pointer holds because stopScan() joins the thread before the object
  // goes.
  auto scan = [this, ownPairs, cacheFile](ZuProgressReportInterface* p_scanProgress) {
    QElapsedTimer timer;
    timer.start();
    // A FreeType library of the scan's own: nothing of it is shared with the GUI thread.
    FT_Library library = nullptr;
    QList<ZuFTFontDBFace*> faces;
    if (FT_Init_FreeType(&library) == 0 && library) {
      QList<ZuFTFontDatabase::DirectoryPair> pairs = ZuFTFontDatabase::systemDirectoryPairs();
      pairs += ownPairs;
      ZuFTFontFaceCache cache(cacheFile);
      cache.load();
      faces = ZuFTFontDatabase::scanDirectories(library, ZuFTFontDatabase::expandDirectories(pairs),
                                                p_scanProgress, &m_cancelScan, &cache);
      // A scan cut short saw only some of the files: the cache keeps its entries for the rest.
      if (!m_cancelScan.load() && !cache.save())
        qWarning().noquote() << "[ZuFTLibrary::init] the font cache was not written:" << cacheFile;
      // The face records go on to the database after this call, so they must not hold anything
      // that belongs to the scan's own library.
      FT_Done_FreeType(library);
    }
    // List and flag change under one lock, so a taker sees both or neither. If FreeType did not
    // start, the empty list still counts as a finished scan.
    QMutexLocker locker(&m_scanMutex);
    m_scanResult = faces;
    m_scanDone = true;
    m_lastScanFaceCount = faces.size();
    m_lastScanMs = timer.elapsed();
  };
  // The direct scan reports progress and has filled the database by the time init() returns. The
  // threaded one gets no progress interface.
  if (p_scanNow) {
    scan(p_progress);
    onScanFinished();
  } else {
    // Copied on the calling thread, so a later setScanGate() does not touch a scan that is already
    // started.
    const std::function<void()> gate = scanGate();
    m_scanThread = QThread::create([this, scan, gate]() {
      if (gate)
        gate();
      scan(nullptr);
      // Queued, so the adoption runs on the thread this object lives in, from its event loop. If
      // the result was taken in the meantime, the call finds m_scanDone false and returns.
      QMetaObject::invokeMethod(this, "onScanFinished", Qt::QueuedConnection);
    });
    m_scanThread->setObjectName(QStringLiteral("ZuFTFontScan"));
    m_scanThread->start(QThread::LowPriority);
  }
  if (p_progress)
    p_progress->addProgress(1);
  return true;
}

// Hands over the list and the ownership of its faces exactly once per scan. On false, p_faces is
// left as it was.
bool ZuFTLibrary::takeScanResult(QList<ZuFTFontDBFace*>* p_faces) {
  QMutexLocker locker(&m_scanMutex);
  if (!m_scanDone)
    return false;
  *p_faces = m_scanResult;
  m_scanResult.clear();
  m_scanDone = false;
  return true;
}

void ZuFTLibrary::onScanFinished() {
  QList<ZuFTFontDBFace*> faces;
  if (!takeScanResult(&faces))
    return;
  // The queued call can arrive while the thread's function is still returning, and a QThread must
  // have finished before it is deleted.
  if (m_scanThread) {
    ZuWaitWatch::waitForLockFreeThread(*m_scanThread);
    delete m_scanThread;
    m_scanThread = nullptr;
  }
  // Nobody else owns the faces once they are taken, so they are deleted here if there is no
  // database to adopt them or it is already filled.
  if (!m_database || m_database->isFilled()) {
    qDeleteAll(faces);
    return;
  }
  m_database->adoptFileFaces(faces);
  emit sFontDatabaseFilled();
}

// Adopts the result before returning and emits the signal directly. The scan's queued
// onScanFinished() then comes to nothing.
void ZuFTLibrary::waitForFontDatabase() {
  if (m_scanThread)
    ZuWaitWatch::waitForLockFreeThread(*m_scanThread);
  onScanFinished();
}

void ZuFTLibrary::ensureFontDatabase() {
  const QCoreApplication* application = QCoreApplication::instance();
  // Threads other than the application's return at once without waiting, and may find the database
  // still unfilled.
  if (!m_database || m_database->isFilled() || !application ||
      QThread::currentThread() != application->thread())
    return;
  if (m_scanThread) {
    // The scan takes no engine lock, so the wait is safe wherever the caller stands.
    m_waitingForScan = true;
    ZuWaitWatch::waitForLockFreeThread(*m_scanThread);
    m_waitingForScan = false;
  }
  QList<ZuFTFontDBFace*> faces;
  if (!takeScanResult(&faces))
    return;
  if (m_scanThread) {
    delete m_scanThread;
    m_scanThread = nullptr;
  }
  m_database->adoptFileFaces(faces);
  // The font lists hear of it from the event loop, not in the middle of what needed the faces.
  QMetaObject::invokeMethod(
      this, [this]() { emit sFontDatabaseFilled(); }, Qt::QueuedConnection);
}

// The gate runs on the scan thread just before the scan, so it must be set before init().
// stopScan() waits for that thread, so a gate that never returns would block it.
void ZuFTLibrary::setScanGate(std::function<void()> p_gate) {
  scanGate() = std::move(p_gate);
}

void ZuFTLibrary::noteStandIn(const QString& p_missing, const QString& p_standIn) {
  m_standIns.insert(p_missing, p_standIn);
}

QMap<QString, QString> ZuFTLibrary::takeStandIns() {
  QMap<QString, QString> standIns;
  // The swap empties the member, so each call returns only what was noted since the last one.
  standIns.swap(m_standIns);
  return standIns;
}

// Raises the flag before waiting, so that the scan can end early. A result that was never adopted
// is deleted here, and with m_scanDone cleared a late onScanFinished() takes nothing.
void ZuFTLibrary::stopScan() {
  m_cancelScan = true;
  if (m_scanThread) {
    ZuWaitWatch::waitForLockFreeThread(*m_scanThread);
    delete m_scanThread;
    m_scanThread = nullptr;
  }
  QMutexLocker locker(&m_scanMutex);
  qDeleteAll(m_scanResult);
  m_scanResult.clear();
  m_scanDone = false;
}

void ZuFTLibrary::deinit() {
  stopScan();
  const ZuEngineLock locker;
  // Both caches are keyed by ZuFTFace addresses that end with m_cache; left filled, they could
  // match new faces at the same addresses. The glyph cache goes before the database whose records
  // its faces refer to, and the FreeType library goes last because the others use it.
  m_colourTable.clear();
  m_metricsCache.clear();
  m_bitmapCache.clear();
  delete m_cache;
  m_cache = nullptr;
  delete m_database;
  m_database = nullptr;
  if (m_library)
    FT_Done_FreeType(m_library);
  m_library = nullptr;
}

ZuFTFace* ZuFTLibrary::face(QList<ZuFTFace*>& p_faces,
                            const ZuFTFontDBFace* p_dbFace,
                            bool p_create) {
  if (!p_dbFace)
    return nullptr;
  // Records are compared by address, so a list holds at most one ZuFTFace per database record made
  // this way, and repeated calls return the same object.
  for (ZuFTFace* face : qAsConst(p_faces)) {
    if (face->dbFace() == p_dbFace)
      return face;
  }
  if (!p_create)
    return nullptr;
  ZuFTLibrary* library = instance();
  auto* face = new ZuFTFace(library->m_cache, p_dbFace);
  // Only faces in the glyph cache's own list live as long as that cache, so only their addresses
  // may serve as keys in the metrics and bitmap caches. A face in a caller's list could be deleted
  // and its address used again.
  face->setLasting(library->m_cache && &p_faces == &library->m_cache->faces());
  p_faces.append(face);
  return face;
}

ZuFTFace* ZuFTLibrary::face(const ZuFTFontDBFace* p_dbFace, bool p_create) {
  if (!m_cache)
    return nullptr;
  return face(m_cache->faces(), p_dbFace, p_create);
}

QRectF ZuFTLibrary::textBounds(const QString& p_text, ZuFTFace* p_face, double p_size) const {
  if (!p_face)
    return QRectF();
  QVector<ZuFTGlyphIndex> glyphs;
  p_face->mapString(p_text, glyphs, nullptr);
  // The iterator points into glyphs, which therefore has to stay alive and unchanged while the run
  // is laid out.
  ZuFTVectorGlyphIndexIterator it(glyphs);
  const ZuFTGlyphRun run(&it, p_face, p_size);
  return run.bounds();
}

void ZuFTLibrary::updateColourTable(const QColor& p_colour) {
  const QRgb wanted = p_colour.rgba();
  // The last entry is the full colour, since alpha * 255 / 255 is alpha, so comparing it alone
  // shows whether the table fits.
  if (m_colourTable.size() == 256 && m_colourTable.last() == wanted)
    return;
  m_colourTable.resize(256);
  const int alpha = p_colour.alpha();
  // Entry i is the colour at coverage i: with an alpha of 128, coverage 128 gives 128 * 128 / 255
  // = 64.
  for (int i = 0; i < 256; ++i)
    m_colourTable[i] = qRgba(p_colour.red(), p_colour.green(), p_colour.blue(), alpha * i / 255);
  ++m_colourTableBuilds;
}

// p_origin is where the top left corner of the run's bounds goes, not the baseline, before
// p_transform is applied. Glyphs are drawn as coloured bitmaps, those without a glyph as boxes,
// then the decorations.
void ZuFTLibrary::paintGlyphRun(QPainter* p_painter,
                                const ZuFTGlyphRun& p_run,
                                const QPointF& p_origin,
                                const QColor& p_colour,
                                const QTransform& p_transform,
                                bool p_clip,
                                bool p_underline,
                                bool p_strikeOut) {
  if (!p_painter || p_run.isEmpty())
    return;
  const ZuEngineLock locker;
  updateColourTable(p_colour);
  const QRectF bounds = p_run.bounds();
  // Qt applies the factors from left to right: the bounds' corner to zero, then to p_origin, then
  // p_transform. With bounds starting at (0, -9) and an origin of (100, 50), the first pen
  // position lands at (100, 59) before p_transform.
  const QTransform m = QTransform::fromTranslate(-bounds.left(), -bounds.top()) *
                       QTransform::fromTranslate(p_origin.x(), p_origin.y()) * p_transform;
  // Holds only the linear part, in 16.16 fixed point: a scale of 1.5 is 98304. The shift is
  // applied when the image is drawn, so one bitmap serves a glyph wherever it stands.
  FT_Matrix matrix;
  // Glyph outlines have y upwards; the painter's y grows downwards.
  matrix.xx = FT_Fixed(std::lround(m.m11() * 65536));
  // Turning y over on both sides of the transform changes the sign of the two mixed terms and
  // leaves the diagonal alone.
  matrix.xy = FT_Fixed(std::lround(-m.m21() * 65536));
  matrix.yx = FT_Fixed(std::lround(-m.m12() * 65536));
  matrix.yy = FT_Fixed(std::lround(m.m22() * 65536));

  const QPen savedPen = p_painter->pen();
  const double side = p_run.size() * 0.05;
  const double penWidth = m.mapRect(QRectF(0, 0, side, side)).width();
  p_painter->setPen(QPen(p_colour, penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));

  for (const ZuFTLaidOutGlyph& glyph : p_run.glyphs()) {
    if (!glyph.visible || (p_clip && glyph.hidden))
      continue;
    if (glyph.hasGlyph) {
      if (!glyph.cachedGlyph.isValid())
        continue;
      // Everything that changes the pixels is in the key, including the colour, because the stored
      // images are already coloured.
      const BitmapKey key{p_run.face(),
                          glyph.index.glyphIndex,
                          int(std::lround(p_run.size() * 64)),
                          matrix.xx,
                          matrix.xy,
                          matrix.yx,
                          matrix.yy,
                          p_colour.rgba()};
      const bool keep = p_run.face() && p_run.face()->isLasting();
      auto found = keep ? m_bitmapCache.constFind(key) : m_bitmapCache.constEnd();
      Bitmap once;
      if (found == m_bitmapCache.constEnd()) {
        Bitmap rendered;
        FT_Glyph copy = nullptr;
        // Works on a copy because the transform changes the outline in place, and the original
        // belongs to the glyph cache.
        if (FT_Glyph_Copy(glyph.cachedGlyph.glyph, &copy) != 0 || !copy)
          continue;
        // The final 1 lets FreeType destroy the outline copy and put the bitmap glyph in its
        // place, so the one FT_Done_Glyph below frees whichever of the two copy points to.
        if (FT_Glyph_Transform(copy, &matrix, nullptr) == 0 &&
            FT_Glyph_To_Bitmap(&copy, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0 &&
            copy->format == FT_GLYPH_FORMAT_BITMAP) {
          const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(copy);
          const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
          // A blank glyph has an empty bitmap and leaves the image null. For a lasting face that
          // result is cached as well, so it is not rendered again.
          if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.pitch > 0 &&
              bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // This image only borrows FreeType's buffer. The conversion below makes pixels of its
            // own, and has to happen before the glyph is freed.
            QImage image(bitmap.buffer, int(bitmap.width), int(bitmap.rows), bitmap.pitch,
                         QImage::Format_Indexed8);
            image.setColorTable(m_colourTable);
            rendered.image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            rendered.offset = QPoint(bitmapGlyph->left, -bitmapGlyph->top);
          }
        }
        FT_Done_Glyph(copy);
        if (keep) {
          // Emptied as a whole before the insert, so that found points at an entry that stays.
          if (m_bitmapCache.size() > 8192)
            m_bitmapCache.clear();
          found = m_bitmapCache.insert(key, rendered);
        } else {
          once = rendered;
        }
      }
      const Bitmap& bitmap = found != m_bitmapCache.constEnd() ? found.value() : once;
      // The bitmap already contains the transform, so only the pen position goes through m; the
      // offset is added in pixels.
      if (!bitmap.image.isNull())
        p_painter->drawImage(m.map(glyph.pen) + QPointF(bitmap.offset), bitmap.image);
    } else {
      const QRectF box = glyph.box.translated(glyph.pen);
      // Mapped as a polygon, so the box follows a rotation or shear. It is outlined with the pen
      // set above and filled with whatever brush the painter has.
      QPolygonF outline = m.map(QPolygonF(box));
      p_painter->drawPolygon(outline);
    }
  }
  auto fillDecoration = [&](int p_kind) {
    const ZuFTDecoration decoration = p_run.decoration(p_kind);
    if (!decoration.valid)
      return;
    const ZuFTLaidOutGlyph& first = p_run.glyphs().first();
    // The offset names the centre line, so half the thickness goes to each side: offset 1.2 and
    // thickness 0.6 cover 0.9 to 1.5 below the baseline. first() is valid because empty runs
    // returned at the start.
    const QRectF stroke(first.pen.x(),
                        first.pen.y() + decoration.offset - decoration.thickness * 0.5,
                        decoration.length, decoration.thickness);
    QPainterPath path;
    path.addPolygon(m.map(QPolygonF(stroke)));
    path.closeSubpath();
    p_painter->fillPath(path, p_colour);
  };
  if (p_strikeOut)
    fillDecoration(1);
  if (p_underline)
    fillDecoration(0);
  p_painter->setPen(savedPen);
}

uint qHash(const ZuFTLibrary::GlyphKey& p_key, uint p_seed) {
  // Unsigned arithmetic: a large face's glyph index times the factor passes an int's range.
  return qHash(quintptr(p_key.face), p_seed) ^
         qHash(quint64(p_key.size26_6) * 31 + quint64(p_key.glyph) * 1000003, p_seed);
}

uint qHash(const ZuFTLibrary::BitmapKey& p_key, uint p_seed) {
  return qHash(quintptr(p_key.face), p_seed) ^
         qHash(quint64(p_key.glyph) * 1000003 + quint64(p_key.size26_6), p_seed) ^
         qHash(quint64(p_key.xx) * 31 + quint64(p_key.yy) + quint64(p_key.xy) * 7 +
                   quint64(p_key.yx) * 13,
               p_seed) ^
         qHash(p_key.colour, p_seed);
}

// True means that an entry exists, not that the glyph loaded: callers still check valid and
// hasBox. On false, p_metrics is left untouched.
bool ZuFTLibrary::cachedMetrics(const ZuFTFace* p_face,
                                int p_size26_6,
                                int p_glyph,
                                GlyphMetrics* p_metrics) const {
  if (!p_face || !p_face->isLasting())
    return false;
  const auto it = m_metricsCache.constFind(GlyphKey{p_face, p_size26_6, p_glyph});
  if (it == m_metricsCache.constEnd())
    return false;
  *p_metrics = it.value();
  return true;
}

void ZuFTLibrary::storeMetrics(const ZuFTFace* p_face,
                               int p_size26_6,
                               int p_glyph,
                               const GlyphMetrics& p_metrics) {
  // Faces that are not lasting are skipped without a word, so callers need not check. An existing
  // entry is replaced whole, never merged.
  if (!m_cache || !p_face || !p_face->isLasting())
    return;
  if (m_metricsCache.size() > 500000)
    m_metricsCache.clear();
  m_metricsCache.insert(GlyphKey{p_face, p_size26_6, p_glyph}, p_metrics);
}
