#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "fpdfview.h"
#include "model/zuchangereport.h"

class QDataStream;

// Where a text box stands on one page.
struct ZuTextPlacement {
  // The box's top-left corner in page space (points, y up).
  QPointF position;
  // Degrees, counter-clockwise.
  double rotation = 0;
  QSizeF size;
  // The box shows text made for this page (its page number).
  bool hasText = false;
  QString text;
};

// How far below the top of its frame a box's content starts for |p_verticalAlignment|
// (0 top, 1 centre, 2 bottom).
double zuVerticalAlignmentOffset(int p_verticalAlignment,
                                 double p_frameHeight,
                                 double p_contentHeight);

// Puts |p_item| into |p_items|, which are in ascending id order, after those of an equal id;
// nothing when it is there already. True when it is in the list afterwards.
template <typename T>
bool zuInsertById(QList<T*>& p_items, T* p_item) {
  if (!p_item)
    return false;
  if (p_items.contains(p_item))
    return true;
  int at = 0;
  while (at < p_items.size() && p_items[at]->id() <= p_item->id())
    ++at;
  p_items.insert(at, p_item);
  return true;
}

// The program's own data inside a PDF: numbered, named items, each stored as a string under its
// name in the "ZUPDF" entry of the "PieceInfo" dictionary of a page or of the catalog. Items are
// read from the file when first asked for and written back by writeToPdf(); all items together
// can also be packed into one blob and unpacked again.
class ZuPDFBasePrivateData {
 public:
  // Version of the data streams of blobs and items.
  static constexpr int StreamVersion = 19;
  // The application name of the program's "PieceInfo" entry.
  static const char* const ApplicationName;

  class Item {
   public:
    Item(const QString& p_name, int p_id) : name(p_name), id(p_id) {}
    virtual ~Item();
    // Replaces the item's content from |p_bytes| (which may be empty or damaged).
    virtual void read(const QByteArray& p_bytes, bool p_flag);
    virtual QByteArray write(bool p_flag) const;

    // The item's key in the PDF dictionary.
    QString name;
    int id;
  };

  class BaseItemFactory {
   public:
    virtual ~BaseItemFactory();
    // A new item for a known id, else null.
    virtual Item* create(int p_id) const;
  };

  class ItemManager {
   public:
    // Takes |p_factory|. Exactly one of |p_document| (the catalog's data) and |p_page| (a
    // page's data) is set.
    ItemManager(BaseItemFactory* p_factory, FPDF_DOCUMENT p_document, FPDF_PAGE p_page);
    virtual ~ItemManager();
    ItemManager(const ItemManager&) = delete;
    ItemManager& operator=(const ItemManager&) = delete;

    // The item of |p_id|, made and read from the PDF on first request; null for an id without
    // a class and for an id that a blob recorded as absent.
    Item* item(int p_id);
    void readItem(int p_id);
    // Writes every item (p_all) or the item of |p_id| into the PDF.
    void writeItems(bool p_all, int p_id);
    // Replaces all items by those of |p_blob|. False, with the items left as they were, when
    // the blob is damaged.
    bool loadBlob(const QByteArray& p_blob, bool p_flag);
    QByteArray saveBlob(bool p_flag) const;
    void clear();

    FPDF_DOCUMENT document = nullptr;
    FPDF_PAGE page = nullptr;
    BaseItemFactory* factory = nullptr;
    QMap<int, Item*> items;
  };

  // Base of the rich texts that items keep: the serialised text document with the settings
  // every flavour has.
  class BaseTextDocument {
   public:
    explicit BaseTextDocument(int p_kind) : kind(p_kind) {}
    // Called after setContent() replaced the content.
    virtual void contentChanged();
    virtual ~BaseTextDocument();
    // Where the box stands on a page of the given size (of its box in page space) and quarter
    // turns; a |p_sizeSource| of 3 takes |p_givenSize| in place of the laid-out size.
    virtual ZuTextPlacement placement(int p_pageIndex,
                                      double p_pageWidth,
                                      double p_pageHeight,
                                      int p_pageRotation,
                                      int p_sizeSource,
                                      QSizeF p_givenSize) = 0;
    virtual void write(QDataStream& p_stream, bool p_noKind, bool p_flag) const;
    // Mirrors write(); the kind read (unless p_noKind) is discarded. False when the stream
    // ended early or is damaged.
    virtual bool read(QDataStream& p_stream, bool p_noKind, bool p_flag);

    QByteArray content() const { return m_content; }
    void setContent(const QByteArray& p_content);

    double tabStopDistance = 30.0;
    // 0 top, 1 centre, 2 bottom.
    int verticalAlignment = 0;
    // -1 header, -2 footer, -3 page numbering, -4 watermark; a page text box's id.
    int kind;

   private:
    QByteArray m_content;
  };

  // Names a text document of the private data and its page in a change report.
  class BaseTextDocumentReportEntity : public ZuPageAssociatedReportEntity {
   public:
    BaseTextDocumentReportEntity(BaseTextDocument* p_textDocument, int p_pageIndex)
        : ZuPageAssociatedReportEntity(p_pageIndex), textDocument(p_textDocument) {}
    BaseTextDocument* textDocument;
  };

  // Takes |p_factory|; see ItemManager.
  ZuPDFBasePrivateData(BaseItemFactory* p_factory, FPDF_DOCUMENT p_document, FPDF_PAGE p_page);
  virtual ~ZuPDFBasePrivateData();
  ZuPDFBasePrivateData(const ZuPDFBasePrivateData&) = delete;
  ZuPDFBasePrivateData& operator=(const ZuPDFBasePrivateData&) = delete;

  // Replaces all items from a blob of save(); false (nothing changed) for a damaged blob.
  virtual bool load(const QByteArray& p_blob, bool p_flag);
  virtual QByteArray save(bool p_flag) const;

  Item* item(int p_id) { return manager.item(p_id); }
  void writeToPdf() { manager.writeItems(true, -1); }

  // The four corners of a placed box, starting at its position.
  static QPolygonF boxPolygon(const ZuTextPlacement& p_placement);
  static QRectF boundingRect(const ZuTextPlacement& p_placement);

  // Reads |p_length| raw bytes into |p_bytes|; false without reading when fewer are left or
  // the stream failed. A length of 0 or less gives an empty array.
  static bool readBytes(QDataStream& p_stream, qint32 p_length, QByteArray& p_bytes);
  // Writes an int32 length and the raw bytes.
  static void writeBytes(QDataStream& p_stream, const QByteArray& p_bytes);

  ItemManager manager;
};
