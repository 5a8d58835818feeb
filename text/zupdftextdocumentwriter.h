#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QVector>

#include "fpdfview.h"
#include "pdf/annot/fpdf_zu_annot.h"

class ZuFTFace;
class ZuPDFDocument;
class ZuPDFPage;
class ZuTextDocument;

// Writes a text box into page content: one text object per laid-out glyph run (with its
// kerning adjustments, font, size, matrix and colour), a filled bar per strike-out and
// underline, and for a watermark an image object behind the text. Every object of one box
// carries a content mark (tag, then the integer parameter key = the box's id), so that the box
// can be found, moved in the stacking order or removed again without touching anything else.
// With empty mark names the text is written unmarked; into an annotation appearance it is never
// marked.
//
// The box's top-left corner O is given in page space (y up) with a rotation θ in degrees,
// counter-clockwise; a document point (x, y down) lands at O + R(θ)·(x, −y).
//
// Every operation holds the engine lock for its whole run.
class ZuPDFTextDocumentWriter {
 public:
  // Where a box sits in the page's object list.
  struct ObjectBefore {
    // The page holds at least one object of the box.
    bool found = false;
    // The object just below the box's lowest object; null when the box starts at index 0.
    FPDF_PAGEOBJECT before = nullptr;
  };

  // Tag "XXZUPDF_TextFrag", key "DocId".
  ZuPDFTextDocumentWriter();

  void setMarkNames(const QString& p_tag, const QString& p_key);
  QByteArray markTag() const { return m_tag; }
  QByteArray markKey() const { return m_key; }

  // Writes the box |p_id| of |p_textDocument| (laid out at |p_size| while writing when
  // |p_useSize|). Without |p_insertAfter| the objects go on top of the page's list; with it
  // right after |p_anchor| when that is on the page, at the bottom without an anchor, and on
  // top for an anchor not on the page. Into an annotation every object is appended to the
  // annotation's normal appearance. |p_regenerate| regenerates the page content afterwards.
  // The number of text objects written; 0 when nothing was written or an argument is missing.
  int writeTextDocument(ZuPDFPage* p_page,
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
                        FPDF_ZU_ANNOTATION p_annotation);

  // Makes the box's background image from |p_imagePath|, or only moves and updates the one
  // the page has already (its picture is not read again). False without a page, for an empty
  // path or a picture that can't be read or stored.
  bool writeImage(ZuPDFPage* p_page,
                  int p_id,
                  const QString& p_imagePath,
                  double p_opacity,
                  const QSize& p_imageSize,
                  const QPointF& p_origin,
                  double p_rotation,
                  const QSizeF& p_boxSize,
                  bool p_insertAfter,
                  FPDF_PAGEOBJECT p_anchor,
                  bool p_regenerate);

  // Draws the box's background image through a content stream that every page drawing the
  // same picture at the same place and opacity names in its "Contents" (behind the page's
  // own content with |p_behind|, in front of it otherwise), beside the two resource entries
  // it draws with: the page's own content stays as it is. An image the page has already is
  // replaced. The page then reads its content anew (handles of its objects become invalid).
  // False without a page or picture, or when the page can't draw the shared stream (one of
  // its names is taken there); writeImage() then writes the picture into the page.
  bool writeSharedImage(ZuPDFPage* p_page,
                        int p_id,
                        const QString& p_imagePath,
                        double p_opacity,
                        const QSize& p_imageSize,
                        const QPointF& p_origin,
                        double p_rotation,
                        const QSizeF& p_boxSize,
                        bool p_behind);
  // Takes the streams that pages gave up since the last call out of the document when
  // nothing refers to them any more, and forgets the shared streams made so far.
  void finishSharing();
  // The object numbers of the page's content streams, in drawing order.
  static QVector<int> contentStreams(ZuPDFPage* p_page);
  // The streams of |p_before| the page names no more go out of the document with those
  // finishSharing() takes out, when nothing else refers to them.
  void noteDroppedStreams(ZuPDFPage* p_page, const QVector<int>& p_before);
  // Whether the page holds changes that content generation has not written yet.
  static bool hasUnwrittenChanges(ZuPDFPage* p_page);

  // Lets the images writeImage() makes for |p_imagePath| from now on draw the stored image
  // stream |p_streamObjNum| instead of a copy of their own (one image for a watermark on every
  // page); an empty path or 0 stops the sharing.
  void shareImage(const QString& p_imagePath, int p_streamObjNum);
  int sharedImage(const QString& p_imagePath) const;

  // The box's image object (the topmost one); null when none.
  FPDF_PAGEOBJECT findImageObject(ZuPDFPage* p_page, int p_id) const;
  ObjectBefore findObjectBefore(ZuPDFPage* p_page, int p_id) const;
  // Removes the image object, with |p_deleteImageStreams| also its image, soft-mask and
  // metadata streams from the document when nothing else of it refers to them any more (an
  // image other pages draw as well stays). False when the box has none.
  bool removeImageObject(ZuPDFPage* p_page, int p_id, bool p_deleteImageStreams, bool p_regenerate);
  // Removes the box's text and path objects (its image stays); how many were removed. The page
  // is regenerated only when |p_regenerate| and something was removed.
  int removeObjects(ZuPDFPage* p_page, int p_id, bool p_regenerate);
  // Regenerates the page content and lets the page's text be made anew.
  static void regeneratePage(ZuPDFPage* p_page);
  // The bounds of the page object |p_object| in a box's axes, measured from |p_origin|: x along
  // its top edge (|p_alongTop|), y down from it (|p_downward|). False when it has none.
  static bool boundsInBoxAxes(FPDF_PAGEOBJECT p_object,
                              const QPointF& p_origin,
                              const QPointF& p_alongTop,
                              const QPointF& p_downward,
                              QRectF* p_bounds);

  // The id of the object's mark of this writer; -1 when it carries none.
  int markedId(FPDF_PAGEOBJECT p_object) const;
  // Whether the object carries this writer's mark with the id |p_id|.
  bool carriesId(FPDF_PAGEOBJECT p_object, int p_id) const;

  // The document's engine font for the face, through the document's font cache (embedding the
  // face's whole font program when |p_embed| and the document has none yet); null when the face
  // has no database entry or nothing can be loaded.
  static FPDF_FONT fontForFace(ZuPDFDocument* p_document, ZuFTFace* p_face, bool p_embed);
  // The same; with |p_embedStandard| a standard face is embedded with its own program as a
  // composite font (for characters beyond what its font by name encodes).
  static FPDF_FONT fontForFace(ZuPDFDocument* p_document,
                               ZuFTFace* p_face,
                               bool p_embed,
                               bool p_embedStandard);

  // 0..255 from an opacity: clamp(opacity, 0, 1) × 256, at most 255.
  static int opacityToAlpha(double p_opacity);

 private:
  // The part |p_part| of a Type 1 face, embedded as a simple font of its own (see the font
  // cache); null for another face or a part the face doesn't have.
  static FPDF_FONT type1PartFont(ZuPDFDocument* p_document,
                                 ZuFTFace* p_face,
                                 int p_part,
                                 bool p_embed);
  bool marksWritten(bool p_intoAnnotation) const;
  // The position in the page's "Contents" of the shared stream writeSharedImage() made that
  // draws |p_image| of box |p_id|; -1 when the image is drawn otherwise.
  int sharedStreamIndex(ZuPDFPage* p_page, FPDF_PAGEOBJECT p_image, int p_id) const;
  // Whether |p_data| is the content of such a stream for box |p_id|.
  bool isSharedImageContent(const QByteArray& p_data, int p_id) const;
  // Takes the shared stream at |p_index| out of the page's "Contents", with the stream
  // before the page's content that opens its graphics state for it.
  void detachSharedStream(ZuPDFPage* p_page, int p_index);
  // The positions detachSharedStream() takes out, first to last.
  static QVector<int> sharedStreamPositions(ZuPDFPage* p_page, int p_index);
  bool addMark(FPDF_DOCUMENT p_document, FPDF_PAGEOBJECT p_object, int p_id) const;

  QByteArray m_tag;
  QByteArray m_key;
  QString m_sharedImagePath;
  int m_sharedImage = 0;
  // The shared streams by their content, the stream that saves the graphics state before a
  // page's content, the opacity states by alpha, and the streams pages gave up.
  QHash<QByteArray, int> m_sharedStreams;
  int m_saveStateStream = 0;
  QHash<int, int> m_opacityStates;
  QSet<int> m_detachedStreams;
  FPDF_DOCUMENT m_sharingDocument = nullptr;
};
