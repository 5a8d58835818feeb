#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <QTransform>
#include <QVector>

#include <atomic>
#include <functional>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_GLYPH_H

#include "text/zuftfontdatabase.h"

class QPainter;
class QThread;
class ZuFTFace;
class ZuFTGlyphRun;
class ZuProgressReportInterface;

// The kinds of a mapped glyph (ZuFTGlyphIndex::kind).
namespace ZuFTGlyphKind {
enum : int {
  NoGlyph = 0,
  Glyph = 1,
  // A character Qt classes as white space, with a glyph.
  Space = 2,
  // A tab, with or without a glyph.
  Tab = 3,
};
}

// One glyph of a mapped text.
struct ZuFTGlyphIndex {
  int glyphIndex = -1;    // 0 when the face has no glyph for the character
  void* owner = nullptr;  // whatever the caller of the mapping passed (the unit of a paragraph)
  int kind = ZuFTGlyphKind::Glyph;  // a ZuFTGlyphKind
  int codePoint = -1;
  int charCode = -1;   // the code looked up in the face's charmap
  double spacing = 0;  // extra advance after the glyph, in font sizes
};
using ZuFTGlyph = ZuFTGlyphIndex;

// A scaled glyph held in the cache; release() gives it back.
struct ZuFTCachedGlyph {
  FT_Glyph glyph = nullptr;
  FTC_Node node = nullptr;
  FTC_Manager manager = nullptr;

  bool isValid() const { return glyph != nullptr; }
  void release();
};

// FreeType's cache of faces, charmaps and scaled glyphs, with the opened faces it knows by
// their address.
class ZuFTGlyphCache {
 public:
  explicit ZuFTGlyphCache(FT_Library p_library);
  ~ZuFTGlyphCache();
  ZuFTGlyphCache(const ZuFTGlyphCache&) = delete;
  ZuFTGlyphCache& operator=(const ZuFTGlyphCache&) = delete;

  QList<ZuFTFace*>& faces() { return m_faces; }
  FTC_Manager manager() const { return m_manager; }

  FT_Face ftFace(const ZuFTFace* p_face) const;
  // The glyph of a code in the face's selected charmap; 0 when none.
  int glyphIndex(const ZuFTFace* p_face, int p_charCode) const;
  ZuFTCachedGlyph glyph(const ZuFTFace* p_face,
                        int p_glyphIndex,
                        int p_loadFlags,
                        int p_size26_6,
                        int p_height,
                        int p_xResolution,
                        int p_yResolution) const;

 private:
  static FT_Error requester(FTC_FaceID p_faceId,
                            FT_Library p_library,
                            FT_Pointer p_data,
                            FT_Face* p_face);

  FT_Library m_library;
  QList<ZuFTFace*> m_faces;
  FTC_Manager m_manager = nullptr;
  FTC_CMapCache m_cmapCache = nullptr;
  FTC_ImageCache m_imageCache = nullptr;
};

// The opened face of one database entry; its address is the cache's face id.
class ZuFTFace {
 public:
  ZuFTFace(ZuFTGlyphCache* p_cache, const ZuFTFontDBFace* p_dbFace);

  ZuFTGlyphCache* cache() const { return m_cache; }
  const ZuFTFontDBFace* dbFace() const { return m_dbFace; }
  // A handle of the library's own list, alive as long as the library: what is measured or
  // rendered with it may be kept by its address.
  bool isLasting() const { return m_lasting; }
  void setLasting(bool p_lasting) { m_lasting = p_lasting; }

  FT_Face ftFace() const;
  bool isSFNT() const;
  bool isCIDKeyed() const;
  ZuFTCachedGlyph glyph(int p_glyphIndex,
                        int p_loadFlags,
                        int p_size26_6,
                        int p_height,
                        int p_xResolution,
                        int p_yResolution) const;
  ZuFTCachedGlyph glyphImage(int p_glyphIndex,
                             int p_loadFlags,
                             int p_size26_6,
                             int p_pixelSize,
                             int p_xResolution,
                             int p_yResolution) const {
    return glyph(p_glyphIndex, p_loadFlags, p_size26_6, p_pixelSize, p_xResolution, p_yResolution);
  }

  // One record per character through the face's charmap (chosen once and kept selected);
  // the output is emptied without a usable face. Takes the engine lock.
  void mapText(const QVector<uint>& p_text, QVector<ZuFTGlyphIndex>& p_out, void* p_owner) const;
  void mapString(const QString& p_text, QVector<ZuFTGlyphIndex>& p_out, void* p_owner) const;
  void glyphIndexes(const QString& p_text, QVector<ZuFTGlyphIndex>& p_out, void* p_owner) const {
    mapString(p_text, p_out, p_owner);
  }

  // The code table of an Adobe or Apple 8-bit charmap; empty for any other.
  static QString encodingNameOf(FT_CharMap p_charmap);

 private:
  ZuFTGlyphCache* m_cache;
  const ZuFTFontDBFace* m_dbFace;
  bool m_lasting = false;
};

// A face at one point size: its line metrics, glyph boxes and advances in points.
class ZuFTFaceMetrics {
 public:
  ZuFTFaceMetrics(const ZuFTFace* p_face, double p_size);

  const ZuFTFace* face() const { return m_face; }
  double size() const { return m_size; }
  int size26_6() const { return m_size26_6; }
  bool isTricky() const { return m_tricky; }
  int unitsPerEm() const { return m_unitsPerEm; }
  double scale() const { return m_scale; }
  double ascender() const { return m_ascender; }
  double descender() const { return m_descender; }
  double height() const { return m_height; }
  double underlinePosition() const { return m_underlinePosition; }
  double underlineThickness() const { return m_underlineThickness; }
  double textHeight() const { return m_ascender - m_descender; }
  double lineGap() const { return m_height - (m_ascender - m_descender); }

  // The advance; quantised to whole thousandths of an em as PDF widths are written.
  QPointF advance(int p_glyphIndex, bool p_quantised = true) const;
  // The glyph's box, y downwards; empty when there is none.
  QRectF glyphBox(int p_glyphIndex) const;
  double capHeight() const;
  double xHeight() const;
  // The box and advance drawn for a character the face has no glyph for; false when the
  // face gives no usable one.
  bool placeholderGlyph(bool p_vertical, QRectF* p_box, QPointF* p_advance) const;
  bool missingGlyphBox(bool p_vertical, QRectF& p_box, QPointF& p_advance) const {
    return placeholderGlyph(p_vertical, &p_box, &p_advance);
  }

 private:
  double letterHeight(uint p_codePoint) const;
  QRectF measuredBox(int p_glyphIndex) const;

  const ZuFTFace* m_face;
  double m_size;
  int m_size26_6;
  bool m_tricky = false;
  int m_unitsPerEm = 0;
  double m_scale = 1;
  double m_ascender = 0;
  double m_descender = 0;
  double m_height = 0;
  double m_underlinePosition = 0;
  double m_underlineThickness = 0;
};

// The process-wide font library over FreeType: the FreeType library, the font database, the
// glyph cache with the opened faces, and the colour table of glyph images.
class ZuFTLibrary : public QObject {
  Q_OBJECT

 public:
  static ZuFTLibrary* instance();

  // Starts FreeType and the database with its standard faces. The font files are scanned on
  // a worker thread (sFontDatabaseFilled follows on this thread) or, with p_scanNow, here.
  // False when FreeType does not start.
  bool init(ZuProgressReportInterface* p_progress, bool p_scanNow = false);
  // Stops a running scan and frees the faces, the cache, the database and FreeType.
  void deinit();

  FT_Library library() const { return m_library; }
  ZuFTFontDatabase* database() const { return m_database; }
  ZuFTGlyphCache* cache() const { return m_cache; }
  bool isFontDatabaseFilled() const { return m_database && m_database->isFilled(); }
  // Blocks until the scan has ended and its faces are in the database.
  void waitForFontDatabase();
  // The same where a face is needed before the event loop hands the scan over (a text box
  // opened, a stored key read): on the GUI thread the scan is waited for and its faces taken
  // at once; sFontDatabaseFilled follows from the event loop. Elsewhere nothing happens.
  void ensureFontDatabase();
  // True while the GUI thread waits in ensureFontDatabase().
  bool isWaitingForFontDatabase() const { return m_waitingForScan.load(); }
  // A step the scan thread runs before it reads the directories; tests hold the fill with it.
  static void setScanGate(std::function<void()> p_gate);

  // Faces a stored key named that this machine lacks, each with the display name of the face
  // that stands in for it, noted as the text formats are read; taken (and forgotten) by the
  // one who tells the user.
  void noteStandIn(const QString& p_missing, const QString& p_standIn);
  QMap<QString, QString> takeStandIns();
  // The number of files the last scan took and how long it ran, in milliseconds.
  int lastScanFaceCount() const { return m_lastScanFaceCount; }
  qint64 lastScanMilliseconds() const { return m_lastScanMs; }

  static ZuFTFace* face(QList<ZuFTFace*>& p_faces, const ZuFTFontDBFace* p_dbFace, bool p_create);
  // The same through the cache's list; null without cache.
  ZuFTFace* face(const ZuFTFontDBFace* p_dbFace, bool p_create);

  void paintGlyphRun(QPainter* p_painter,
                     const ZuFTGlyphRun& p_run,
                     const QPointF& p_origin,
                     const QColor& p_colour,
                     const QTransform& p_transform,
                     bool p_clip,
                     bool p_underline,
                     bool p_strikeOut);
  QRectF textBounds(const QString& p_text, ZuFTFace* p_face, double p_size) const;
  const QVector<QRgb>& colourTable() const { return m_colourTable; }
  int colourTableBuilds() const { return m_colourTableBuilds; }

  // What layout asks of a glyph at a size again and again: its advances and box, kept once
  // read (the faces never change while the library runs).
  struct GlyphMetrics {
    bool valid = false;
    long unitsX = 0;
    long unitsY = 0;
    QRectF box;
    bool hasBox = false;
  };
  bool cachedMetrics(const ZuFTFace* p_face,
                     int p_size26_6,
                     int p_glyph,
                     GlyphMetrics* p_metrics) const;
  void storeMetrics(const ZuFTFace* p_face,
                    int p_size26_6,
                    int p_glyph,
                    const GlyphMetrics& p_metrics);

 signals:
  // The file faces are in the database.
  void sFontDatabaseFilled();

 private slots:
  void onScanFinished();

 private:
  ZuFTLibrary();
  ~ZuFTLibrary() override;
  void stopScan();
  // Takes the faces of a finished scan into |p_faces|; false while no scan has finished.
  bool takeScanResult(QList<ZuFTFontDBFace*>* p_faces);
  void updateColourTable(const QColor& p_colour);

  FT_Library m_library = nullptr;
  ZuFTFontDatabase* m_database = nullptr;
  ZuFTGlyphCache* m_cache = nullptr;
  QVector<QRgb> m_colourTable;
  int m_colourTableBuilds = 0;
  struct GlyphKey {
    const ZuFTFace* face;
    int size26_6;
    int glyph;
    bool operator==(const GlyphKey& p_other) const {
      return face == p_other.face && size26_6 == p_other.size26_6 && glyph == p_other.glyph;
    }
  };
  friend uint qHash(const GlyphKey& p_key, uint p_seed);
  QHash<GlyphKey, GlyphMetrics> m_metricsCache;
  // Rendered glyphs by face, glyph, size, transform and colour.
  struct BitmapKey {
    const ZuFTFace* face;
    int glyph;
    int size26_6;
    FT_Fixed xx, xy, yx, yy;
    QRgb colour;
    bool operator==(const BitmapKey& p_other) const {
      return face == p_other.face && glyph == p_other.glyph && size26_6 == p_other.size26_6 &&
             xx == p_other.xx && xy == p_other.xy && yx == p_other.yx && yy == p_other.yy &&
             colour == p_other.colour;
    }
  };
  struct Bitmap {
    QImage image;
    QPoint offset;  // left, -top
  };
  friend uint qHash(const BitmapKey& p_key, uint p_seed);
  QHash<BitmapKey, Bitmap> m_bitmapCache;

  // Takes no engine lock: its waits are allowed wherever the caller stands.
  QThread* m_scanThread = nullptr;
  std::atomic<bool> m_cancelScan{false};
  std::atomic<bool> m_waitingForScan{false};
  QMap<QString, QString> m_standIns;
  QMutex m_scanMutex;
  bool m_scanDone = false;
  QList<ZuFTFontDBFace*> m_scanResult;
  int m_lastScanFaceCount = 0;
  qint64 m_lastScanMs = 0;
};
