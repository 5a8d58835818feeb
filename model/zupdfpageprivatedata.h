#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QSizeF>

#include "model/zupdfbaseprivatedata.h"

class QDataStream;

// A page's own data: for now the records of the hand-made signs placed on it (item 1).
class ZuPDFPagePrivateData : public ZuPDFBasePrivateData {
 public:
  enum ItemId { SignsId = 1 };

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
    const QList<Sign*>& signs() const { return m_signs; }
    int nextId() const { return m_nextId; }

   private:
    QList<Sign*> m_signs;
    int m_nextId = 0;
  };

  // Names a sign record and its page in a change report.
  class SignReportEntity : public ZuPageAssociatedReportEntity {
   public:
    SignReportEntity(Sign* p_sign, int p_pageIndex) : ZuPageAssociatedReportEntity(p_pageIndex), sign(p_sign) {}
    Sign* sign;
  };

  class ItemFactory : public BaseItemFactory {
   public:
    Item* create(int p_id) const override;
  };

  ZuPDFPagePrivateData(FPDF_DOCUMENT p_document, FPDF_PAGE p_page);
  SignsItem* signsItem() { return static_cast<SignsItem*>(item(SignsId)); }

  // Registers this flavour as the private data of every page loaded from now on.
  static void install();
};
