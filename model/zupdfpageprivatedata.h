#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QSizeF>

#include "model/zupdfbaseprivatedata.h"

class QDataStream;

// A page's own data: the free text boxes placed on it (item 0, "text_docs") and the records of
// the hand-made signs (item 1, "signs").
class ZuPDFPagePrivateData : public ZuPDFBasePrivateData {
 public:
  enum ItemId { TextDocumentsId = 0, SignsId = 1 };

  // A free text box of the page; its kind is its id on the page (0, 1, 2, ...).
  class TextDocument : public BaseTextDocument {
   public:
    explicit TextDocument(int p_id) : BaseTextDocument(p_id) {}
    int id() const { return kind; }
    // The stored box: sizeSource 0 its frame, 1 its content (moved down by the vertical
    // alignment), 2 the larger of both, 3 |p_givenSize|. The page's size and rotation don't
    // matter: the box stands in page space as stored.
    ZuTextPlacement placement(int p_pageIndex,
                              double p_pageWidth,
                              double p_pageHeight,
                              int p_pageRotation,
                              int p_sizeSource,
                              QSizeF p_givenSize) override;
    void write(QDataStream& p_stream, bool p_noKind, bool p_flag) const override;
    bool read(QDataStream& p_stream, bool p_noKind, bool p_flag) override;

    QPointF position() const { return m_position; }
    void setPosition(const QPointF& p_position) { m_position = p_position; }
    double rotationValue() const { return m_rotation; }
    void setRotation(double p_degrees) { m_rotation = p_degrees; }
    QSizeF frameSize() const { return m_frameSize; }
    void setSize(const QSizeF& p_size) { m_frameSize = p_size; }
    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF& p_size) { m_contentSize = p_size; }
    // How far the content stands below the frame's top by the vertical alignment.
    double alignmentOffset() const;

   private:
    // Top-left corner in page space (points, y up).
    QPointF m_position;
    QSizeF m_frameSize;
    QSizeF m_contentSize;
    // Degrees, counter-clockwise.
    double m_rotation = 0;
  };

  // The page's text boxes, ordered by id, and the id the next one gets.
  class TextDocumentsItem : public Item {
   public:
    TextDocumentsItem();
    ~TextDocumentsItem() override;
    void read(const QByteArray& p_bytes, bool p_flag) override;
    QByteArray write(bool p_flag) const override;

    // A new box with the next id, appended; the item owns it.
    TextDocument* newTextDocument();
    // Puts a taken box back in id order; true when it is in the list afterwards.
    bool insert(TextDocument* p_textDocument);
    // Removes the box without deleting it; false when it wasn't there.
    bool take(TextDocument* p_textDocument);
    TextDocument* textDocument(int p_id) const;
    void ids(QSet<int>& p_ids, bool p_keep) const;
    const QList<TextDocument*>& textDocuments() const { return m_textDocuments; }
    int nextId() const { return m_nextId; }

   private:
    QList<TextDocument*> m_textDocuments;
    int m_nextId = 0;
  };

  // A placed sign: its box (top-left corner in page space, points, y up), its rotation in
  // degrees counter-clockwise about that corner, and a copy of its template's bytes.
  class Sign {
   public:
    explicit Sign(int p_id) : m_id(p_id) {}
    int id() const { return m_id; }
    QPointF position() const { return m_position; }
    void setPosition(const QPointF& p_position) { m_position = p_position; }
    QSizeF size() const { return m_size; }
    void setSize(const QSizeF& p_size) { m_size = p_size; }
    double rotation() const { return m_rotation; }
    void setRotation(double p_rotation) { m_rotation = p_rotation; }
    QByteArray data() const { return m_data; }
    void setData(const QByteArray& p_data) { m_data = p_data; }

    void write(QDataStream& p_stream, bool p_noId) const;
    // False when the stream ended early or a length runs past its end.
    bool read(QDataStream& p_stream, bool p_noId);

   private:
    int m_id;
    QPointF m_position;
    QSizeF m_size;
    double m_rotation = 0;
    QByteArray m_data;
  };

  // The page's sign records, ordered by id, and the id the next one gets.
  class SignsItem : public Item {
   public:
    SignsItem();
    ~SignsItem() override;
    void read(const QByteArray& p_bytes, bool p_flag) override;
    QByteArray write(bool p_flag) const override;

    Sign* newSign();
    Sign* sign(int p_id) const;
    bool take(Sign* p_sign);
    bool insert(Sign* p_sign);
    void ids(QSet<int>& p_ids, bool p_keep) const;
    const QList<Sign*>& signs() const { return m_signs; }
    int nextId() const { return m_nextId; }

   private:
    QList<Sign*> m_signs;
    int m_nextId = 0;
  };

  // Names a sign record and its page in a change report.
  class SignReportEntity : public ZuPageAssociatedReportEntity {
   public:
    SignReportEntity(Sign* p_sign, int p_pageIndex)
        : ZuPageAssociatedReportEntity(p_pageIndex), sign(p_sign) {}
    Sign* sign;
  };

  class ItemFactory : public BaseItemFactory {
   public:
    Item* create(int p_id) const override;
  };

  ZuPDFPagePrivateData(FPDF_DOCUMENT p_document, FPDF_PAGE p_page);

  // All items as one blob and back (the undo commands of page operations keep them so).
  bool load(const QByteArray& p_blob, bool p_flag) override;
  QByteArray save(bool p_flag) const override;
  TextDocumentsItem* textDocumentsItem() {
    return static_cast<TextDocumentsItem*>(item(TextDocumentsId));
  }
  SignsItem* signsItem() { return static_cast<SignsItem*>(item(SignsId)); }

  // Registers this flavour as the private data of every page loaded from now on.
  static void install();
};
