#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QSize>
#include <QSizeF>
#include <QString>

#include "model/zupdfbaseprivatedata.h"
#include "model/zupdfdocumentwidetextkind.h"

// The document's own data in the catalog: the header, footer, page number and watermark
// texts drawn on every page.
class ZuPDFDocumentPrivateData : public ZuPDFBasePrivateData {
 public:
  // The stored numbers of the four kinds, for the code that reads and writes them.
  enum Kind {
    HeaderKind = ZuPDFDocumentWideTextKinds::number(ZuPDFDocumentWideTextKind::Header),
    FooterKind = ZuPDFDocumentWideTextKinds::number(ZuPDFDocumentWideTextKind::Footer),
    PageNumberingKind =
        ZuPDFDocumentWideTextKinds::number(ZuPDFDocumentWideTextKind::PageNumbering),
    WatermarkKind = ZuPDFDocumentWideTextKinds::number(ZuPDFDocumentWideTextKind::Watermark)
  };
  enum ItemId { TextDocumentsId = 0 };
  // Anchors of page numbers and watermarks; Center is for watermarks only.
  enum Anchor {
    LeftTop = 0,
    LeftCenter = 1,
    LeftBottom = 2,
    CenterBottom = 3,
    RightBottom = 4,
    RightCenter = 5,
    RightTop = 6,
    CenterTop = 7,
    Center = 8
  };
  enum NumberFormat { ArabicNumerals = 0, RomanNumerals = 1 };
  enum Arrangement { BehindContent = 0, InFrontOfContent = 1 };

  // 1 cm in points.
  static constexpr double DefaultMargin = 28.3464566929;

  class TextDocument : public BaseTextDocument {
   public:
    explicit TextDocument(int p_kind) : BaseTextDocument(p_kind) {}
    void write(QDataStream& p_stream, bool p_noKind, bool p_flag) const override;
    bool read(QDataStream& p_stream, bool p_noKind, bool p_flag) override;

    // The text is not shown on the first page.
    bool hideOnTitlePage = false;
  };

  class HeaderFooterTextDocument : public TextDocument {
   public:
    explicit HeaderFooterTextDocument(bool p_header);
    void contentChanged() override;
    ZuTextPlacement placement(int p_pageIndex,
                              double p_pageWidth,
                              double p_pageHeight,
                              int p_pageRotation,
                              int p_sizeSource,
                              QSizeF p_givenSize) override;
    void write(QDataStream& p_stream, bool p_noKind, bool p_flag) const override;
    bool read(QDataStream& p_stream, bool p_noKind, bool p_flag) override;

    void setMargins(double p_left, double p_top, double p_right, double p_bottom);
    // Height of the laid-out text at |p_width|, in whole hundredths of a point.
    double textHeight(double p_width);

    double leftMargin = DefaultMargin;
    double topMargin = DefaultMargin;
    double rightMargin = DefaultMargin;
    double bottomMargin = DefaultMargin;

   private:
    // Width to height, both in hundredths of a point.
    QHash<int, int> m_heightCache;
  };

  class AutoPageNumberingTextDocument : public TextDocument {
   public:
    AutoPageNumberingTextDocument() : TextDocument(PageNumberingKind) {}
    void contentChanged() override;
    ZuTextPlacement placement(int p_pageIndex,
                              double p_pageWidth,
                              double p_pageHeight,
                              int p_pageRotation,
                              int p_sizeSource,
                              QSizeF p_givenSize) override;
    void write(QDataStream& p_stream, bool p_noKind, bool p_flag) const override;
    bool read(QDataStream& p_stream, bool p_noKind, bool p_flag) override;

    void setMargins(double p_horizontal, double p_vertical);
    void setAnchor(int p_anchor) { anchor = p_anchor; }
    void setNumberFormat(int p_format);
    // The number shown on the page of |p_pageIndex|.
    QString pageNumberText(int p_pageIndex) const;
    QSizeF textSize(int p_pageIndex);

    double horizontalMargin = DefaultMargin;
    double verticalMargin = DefaultMargin;
    int anchor = RightBottom;
    int numberFormat = ArabicNumerals;

   private:
    QHash<int, QSizeF> m_sizeCache;
  };

  class WatermarkTextDocument : public TextDocument {
   public:
    WatermarkTextDocument();
    ZuTextPlacement placement(int p_pageIndex,
                              double p_pageWidth,
                              double p_pageHeight,
                              int p_pageRotation,
                              int p_sizeSource,
                              QSizeF p_givenSize) override;
    void write(QDataStream& p_stream, bool p_noKind, bool p_flag) const override;
    bool read(QDataStream& p_stream, bool p_noKind, bool p_flag) override;

    void setPosition(const QPointF& p_position) { position = p_position; }
    void setFrameSize(const QSizeF& p_size) { frameSize = p_size; }
    void setContentSize(const QSizeF& p_size) { contentSize = p_size; }
    void setRotation(double p_degrees) { rotation = p_degrees; }
    void setAnchor(int p_anchor) { anchor = p_anchor; }
    void setArrangement(int p_arrangement) { arrangement = p_arrangement; }
    // Stored clamped to 0..1.
    void setOpacity(double p_opacity);
    // Vertical shift of the content inside the frame by the vertical alignment.
    double alignmentOffset() const;

    // Offset of the box centre from the anchor point.
    QPointF position;
    QSizeF frameSize;
    QSizeF contentSize;
    double rotation = 0;
    int anchor = Center;
    int arrangement = InFrontOfContent;
    // The image of an image watermark; empty for a text watermark.
    QString imagePath;
    double opacity = 1.0;
    QSize imageSize;
  };

  // The four document-wide texts; each slot owns its document or is empty.
  class TextDocumentsItem : public Item {
   public:
    TextDocumentsItem();
    ~TextDocumentsItem() override;
    void read(const QByteArray& p_bytes, bool p_flag) override;
    QByteArray write(bool p_flag) const override;

    // The slot's document, made with its defaults when the slot is empty.
    HeaderFooterTextDocument* header();
    HeaderFooterTextDocument* footer();
    AutoPageNumberingTextDocument* pageNumbering();
    WatermarkTextDocument* watermark(const QString& p_text);
    WatermarkTextDocument* watermark(const QString& p_imagePath,
                                     int p_imageWidth,
                                     int p_imageHeight);

    // The document of |p_kind|, or null; never makes one.
    TextDocument* textDocument(int p_kind) const;
    // Empties the slot holding |p_document| without deleting it; false when none did.
    bool takeTextDocument(TextDocument* p_document);
    // Puts |p_document| into the empty slot of its kind; true when it is there afterwards.
    bool setTextDocument(TextDocument* p_document);
    // Deletes the current watermark and puts |p_watermark| (may be null) in its place.
    void setWatermark(WatermarkTextDocument* p_watermark);
    void kinds(QSet<int>& p_kinds, bool p_keep) const;
    // Header, footer, page numbering and watermark, nulls included.
    QList<TextDocument*> all() const;

   private:
    // Slot index 0..3 of a kind, -1 for others.
    static int slotOf(int p_kind);
    WatermarkTextDocument* makeWatermark(const QString& p_text,
                                         const QString& p_imagePath,
                                         int p_imageWidth,
                                         int p_imageHeight);
    void deleteAll();

    // Header, footer, page numbering, watermark.
    TextDocument* m_slots[4] = {nullptr, nullptr, nullptr, nullptr};
  };

  class ItemFactory : public BaseItemFactory {
   public:
    Item* create(int p_id) const override;
  };

  explicit ZuPDFDocumentPrivateData(FPDF_DOCUMENT p_document);

  bool load(const QByteArray& p_blob, bool p_flag) override;
  QByteArray save(bool p_flag) const override;

  // A new document with its class's defaults for kinds -1 to -4, else null.
  static TextDocument* createTextDocument(int p_kind);
  // The page number in upper-case Roman numerals.
  static QString toRoman(int p_number);
};
