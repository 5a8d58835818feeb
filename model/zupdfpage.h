#pragma once

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSet>
#include <QTransform>

#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_edit.h"

class ZuPDFBasePrivateData;
class ZuPDFDocument;
class ZuPDFFormEnvironment;
class ZuPDFPageText;
struct ZuPDFTextBlackenResult;
struct ZuPDFTextReconstructResult;

// One page of a ZuPDFDocument: owns the engine's page handle, knows its index, size, rotation
// and box, and renders itself. Pages come from the document's page cache as shared pointers;
// the page closes its handle when the last holder lets it go.
class ZuPDFPage : public QObject {
  Q_OBJECT

 public:
  enum LoadState {
    NotLoaded = -2,
    Closed = -1,
    Loaded = 0,
    PageError = 1,
    BadArguments = 2,
    EngineError = 3,
  };

  ZuPDFPage(ZuPDFDocument* p_document,
            int p_index,
            double p_width = 0,
            double p_height = 0,
            bool p_create = false);
  ~ZuPDFPage() override;

  int loadState() const { return m_loadState; }
  bool isLoaded() const { return m_loadState == Loaded; }
  ZuPDFDocument* document() const { return m_document; }
  FPDF_PAGE handle() const { return m_page; }
  int index() const { return m_index; }

  double width() const { return m_width; }
  double height() const { return m_height; }
  int rotation() const { return m_rotation; }
  QRectF box() const { return m_box; }
  double diagonal() const;

  void setRotation(int p_quarterTurns);

  // Loaded on a thread the document's form may not be used on: the form takes the page in
  // on its own thread, at the first request there (ZuPDFDocument::page). Under the engine lock.
  bool isFormPending() const { return m_formPending; }
  void setFormPending(bool p_pending) { m_formPending = p_pending; }
  // Whether a picture was drawn without the form's fields because the form had not taken the
  // page in yet; cleared by asking.
  // Whether the form draws anything on this page: an XFA form, or a widget of the page.
  bool hasFormContent() const;
  bool takeDrawnWithoutForm() {
    const bool drawn = m_drawnWithoutForm;
    m_drawnWithoutForm = false;
    return drawn;
  }

  // Writes the page's private data, when it has any, into the page dictionary.
  void writePrivateData();
  // The page's private data, made on first request by the registered page data flavour and
  // read from the page; null for a page that is not loaded or while no flavour is registered.
  ZuPDFBasePrivateData* privateData();
  // The page data flavour (the text and template items of pages register theirs at start).
  using PrivateDataFactory = ZuPDFBasePrivateData* (*)(FPDF_DOCUMENT p_document, FPDF_PAGE p_page);
  static void setPrivateDataFactory(PrivateDataFactory p_factory);

  // Page space to view pixels for a page drawn at |p_origin| with |p_scale| pixels per point,
  // turned by |p_viewRotation| quarter turns.
  QTransform viewTransform(const QPointF& p_origin,
                           double p_scale,
                           int p_viewRotation,
                           bool p_flipY) const;

  // The page at |p_scale| pixels per point, turned by |p_viewRotation| quarter turns; only
  // the part |p_clip| (in pixels of the full image) when a valid clip is given. A null image
  // when the page isn't loaded, the size is empty, or views are blocked and this isn't a
  // print.
  QImage render(double p_scale,
                int p_viewRotation,
                const QRectF* p_clip,
                bool p_annotations,
                bool p_printing,
                bool p_grayscale,
                const ZuPDFFormEnvironment* p_form = nullptr) const;
  // Renders as render() does into |p_target|, reusing its memory when it already has the
  // result's size (RGB32, as render()'s images, which the engine writes directly); otherwise
  // |p_target| gets a new image. False, with |p_target| unchanged, where render() gives a null
  // image. The caller must hold the only reference to |p_target|'s pixels.
  bool renderInto(QImage* p_target,
                  double p_scale,
                  int p_viewRotation,
                  const QRectF* p_clip,
                  bool p_annotations,
                  bool p_printing,
                  bool p_grayscale,
                  const ZuPDFFormEnvironment* p_form = nullptr) const;
  // The pixel size of a render with these arguments.
  QSize renderSize(double p_scale, int p_viewRotation, const QRectF* p_clip) const;

  // The page's characters in the engine's reading order, lines ended by its line breaks; an
  // empty text for a page that isn't loaded.
  QString plainText() const;

  // The page's text model, made on first request (under the engine lock); null for a page
  // that isn't loaded. The page owns it.
  ZuPDFPageText* pageText() const;
  // The page text only when it was made already; never makes one.
  ZuPDFPageText* existingPageText() const { return m_text; }
  // Drops the page's text selection.
  void invalidateText();
  // Drops the page text itself, after the page's content was generated anew; the next request
  // makes a new one.
  void resetText();
  int textCharCount() const;
  bool hasText() const { return textCharCount() > 0; }
  void selectAllText();
  // Blackens the selected text: checks the selection against the program's own text boxes
  // and signs and, unless |p_dryRun|, paints black boxes over it, cuts the selected
  // characters out of the content and writes the content anew. With |p_withSnapshots| the
  // content before the change travels in the result. Status 0 for a page that isn't loaded
  // or has no selection.
  ZuPDFTextBlackenResult blackenSelection(bool p_dryRun, bool p_withSnapshots);
  // Cuts the characters of the page text's selection out of their text objects (splitting
  // an object where a selection ends inside it) and drops objects left empty; own text
  // boxes and signs are left alone when |p_skipOwnTexts|. |p_touchedHolders| (may be null)
  // gets the object lists that changed. False when the page isn't loaded or has no text.
  bool removeSelectedText(bool p_skipOwnTexts, QSet<FPDF_PAGEOBJECTHOLDER>* p_touchedHolders);
  // The same for the characters of |p_ranges|.
  bool removeText(const QList<QPair<int, int>>& p_ranges,
                  bool p_skipOwnTexts,
                  QSet<FPDF_PAGEOBJECTHOLDER>* p_touchedHolders);
  // Cuts out of the page's content every glyph that lies at least half under one of
  // |p_areas| (page space), whatever the text page makes of it: the glyphs of every text
  // object of the page and of the form XObjects it draws, in every render mode, copies drawn
  // over each other included, and those of the texts that clip (render modes 4 to 7). Own
  // text boxes and signs are left alone when |p_skipOwnTexts|. The number of runs that could
  // not be split and went whole.
  int removeTextUnder(const QList<QPolygonF>& p_areas, bool p_skipOwnTexts);
  // Rebuilds the selected text as editable text boxes of the page that look like it (through
  // the reconstructor the text floor registers): a dry run only prepares and reports; a real
  // run writes the boxes, cuts the characters they took over out of the content and writes
  // the content anew. With |p_withSnapshots| the content before the change travels in the
  // result. Status 0 for a page that isn't loaded, has no selection or no reconstructor.
  ZuPDFTextReconstructResult reconstructSelection(bool p_dryRun, bool p_withSnapshots);
  // The decoded images of the page's image objects in content order, at their own pixel
  // size. Images beyond |p_maxPixels| pixels, and those the engine can't decode, are left
  // out; |p_skipped| (when given) gets their count.
  QList<QImage> images(qint64 p_maxPixels, int* p_skipped = nullptr) const;
  // About how many bytes the loaded page holds once rendered: its parsed objects and the
  // decoded pixels of its images, which the engine keeps with the page. 0 when not loaded.
  qint64 estimatedMemoryBytes() const;

 private:
  // The whole page's pixel size at |p_scale|, turned by |p_viewRotation|.
  QSize fullRenderSize(double p_scale, int p_viewRotation) const;
  // Renders into |p_bits| in the engine's bitmap format |p_bitmapFormat| (BGRA or BGRx).
  bool renderToMemory(uchar* p_bits,
                      int p_bitmapFormat,
                      int p_width,
                      int p_height,
                      int p_stride,
                      double p_scale,
                      int p_viewRotation,
                      const QRectF* p_clip,
                      bool p_annotations,
                      bool p_printing,
                      bool p_grayscale,
                      const ZuPDFFormEnvironment* p_form) const;
  friend class ZuPDFDocument;

  void readGeometry();
  // The document renumbers its cached pages.
  void setIndex(int p_index) { m_index = p_index; }
  // Hands this page's engine handle to |p_successor|, a new page of the same index made while
  // this one waits in its destructor for the engine lock.
  void handOverTo(ZuPDFPage* p_successor);
  // The document goes away: close the engine page now (under the engine lock).
  void closeForDocument();

  ZuPDFDocument* m_document = nullptr;
  FPDF_PAGE m_page = nullptr;
  int m_index = -1;
  int m_loadState = NotLoaded;
  // The page's private data; owned, made on first request by the page's data flavour.
  ZuPDFBasePrivateData* m_privateData = nullptr;
  // The text model; owned, made on first request.
  mutable ZuPDFPageText* m_text = nullptr;
  double m_width = 0;
  double m_height = 0;
  QRectF m_box;
  int m_rotation = 0;
  bool m_formPending = false;
  mutable bool m_drawnWithoutForm = false;
};
