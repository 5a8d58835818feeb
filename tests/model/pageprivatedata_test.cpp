// A page's own data: its text boxes ("text_docs") beside its signs, their ids, their bytes in
// the page dictionary and in blobs, and where a text box stands.

#include <gtest/gtest.h>

#include <QDataStream>
#include <QIODevice>
#include <QSet>

#include <limits>
#include <memory>

#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"
#include "model/zupdfpageprivatedata.h"
#include "tests/model/model_test_util.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

using Data = ZuPDFPagePrivateData;
using modeltest::ToQ;

Data* dataOf(const QSharedPointer<ZuPDFPage>& p_page) {
  return static_cast<Data*>(p_page->privateData());
}

QList<int> idsOf(const Data::TextDocumentsItem* p_item) {
  QList<int> ids;
  for (const Data::TextDocument* textDocument : p_item->textDocuments())
    ids << textDocument->id();
  return ids;
}

class PagePrivateData : public ::testing::Test {
 protected:
  void SetUp() override { ZuPDFPagePrivateData::install(); }
  QString path(const char* p_name) const { return ToQ(dir_.File(p_name)); }
  testpdf::TempDir dir_;
};

// New boxes take ids 0 and 1; the boxes with their fields come back after a save and reopen,
// and the next new box then gets id 2. The signs item lives beside them.
// Records of a document from anywhere may carry any id, the next id to give out too: one at the
// top of the range or below zero is kept, and the ids of new boxes and signs still count up
// from zero, distinct, without overflowing.
TEST_F(PagePrivateData, IdsAtTheEndOfTheRangeDoNotOverflowTheNextIds) {
  for (const qint32 id : {std::numeric_limits<qint32>::max(), qint32(-5)}) {
    SCOPED_TRACE(id);
    Data::TextDocumentsItem boxes;
    boxes.newTextDocument();
    QByteArray bytes = boxes.write(false);
    // The count, then the first box's id.
    QDataStream patch(&bytes, QIODevice::ReadWrite);
    patch.setVersion(Data::StreamVersion);
    patch.device()->seek(4);
    patch << id;
    Data::TextDocumentsItem read;
    read.read(bytes, false);
    ASSERT_NE(read.textDocument(id), nullptr) << "the patched box was read";
    const int made = read.newTextDocument()->id();
    EXPECT_GE(made, 0);
    EXPECT_NE(made, id);

    Data::SignsItem signs;
    QByteArray signBytes;
    QDataStream out(&signBytes, QIODevice::WriteOnly);
    out.setVersion(Data::StreamVersion);
    out << id << qint32(0);
    signs.read(signBytes, false);
    const int first = signs.newSign()->id();
    const int second = signs.newSign()->id();
    EXPECT_GE(first, 0);
    EXPECT_GT(second, first);
  }
}

TEST_F(PagePrivateData, TextBoxesSurviveSavingAndIdsGoOn) {
  const QString file = path("boxes.pdf");
  ASSERT_TRUE(testpdf::WriteFile(file.toStdString(), testpdf::SimpleDocument(2, "[0 0 300 400]")));
  {
    ZuPDFDocument document(file, QString());
    ASSERT_EQ(document.status(), ZuPDFDocument::Loaded);
    const QSharedPointer<ZuPDFPage> page = document.page(1);
    Data* data = dataOf(page);
    ASSERT_NE(data, nullptr);
    Data::TextDocumentsItem* item = data->textDocumentsItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name, QStringLiteral("text_docs"));
    Data::TextDocument* first = item->newTextDocument();
    Data::TextDocument* second = item->newTextDocument();
    EXPECT_EQ(first->id(), 0);
    EXPECT_EQ(second->id(), 1);
    second->setPosition(QPointF(12.5, 380));
    second->setSize(QSizeF(100, 50));
    second->setContentSize(QSizeF(80, 20));
    second->setRotation(30);
    second->tabStopDistance = 12;
    second->verticalAlignment = 1;
    second->setContent(QByteArray("rich\0text", 9));
    data->signsItem()->newSign()->setData("sign");
    document.prepareSave();
    ASSERT_EQ(document.save(file, 0, nullptr, false, false, -1), ZuPDFDocument::SaveResult::Saved);
    document.finishSave();
  }
  ZuPDFDocument reopened(file, QString());
  ASSERT_EQ(reopened.status(), ZuPDFDocument::Loaded);
  const QSharedPointer<ZuPDFPage> first = reopened.page(0);
  EXPECT_TRUE(dataOf(first)->textDocumentsItem()->textDocuments().isEmpty());
  const QSharedPointer<ZuPDFPage> page = reopened.page(1);
  Data* data = dataOf(page);
  Data::TextDocumentsItem* item = data->textDocumentsItem();
  ASSERT_EQ(idsOf(item), (QList<int>{0, 1}));
  const Data::TextDocument* back = item->textDocument(1);
  EXPECT_EQ(back->position(), QPointF(12.5, 380));
  EXPECT_EQ(back->frameSize(), QSizeF(100, 50));
  EXPECT_EQ(back->contentSize(), QSizeF(80, 20));
  EXPECT_EQ(back->rotationValue(), 30);
  EXPECT_EQ(back->tabStopDistance, 12);
  EXPECT_EQ(back->verticalAlignment, 1);
  EXPECT_EQ(back->content(), QByteArray("rich\0text", 9));
  EXPECT_EQ(back->kind, 1);
  EXPECT_EQ(data->signsItem()->signs().size(), 1);
  EXPECT_EQ(item->newTextDocument()->id(), 2);
  QSet<int> ids{42};
  item->ids(ids, true);
  EXPECT_EQ(ids, (QSet<int>{42, 0, 1, 2}));
  item->ids(ids, false);
  EXPECT_EQ(ids, (QSet<int>{0, 1, 2}));
}

// Taking box 1 of 0, 1, 2 out: a new box gets 3, the taken one goes back between 0 and 2;
// inserting a box that is there already changes nothing.
TEST_F(PagePrivateData, TakeAndInsertKeepIdOrder) {
  Data::TextDocumentsItem item;
  item.newTextDocument();
  Data::TextDocument* middle = item.newTextDocument();
  item.newTextDocument();
  EXPECT_TRUE(item.take(middle));
  EXPECT_FALSE(item.take(middle));
  EXPECT_FALSE(item.take(nullptr));
  EXPECT_EQ(item.textDocument(1), nullptr);
  EXPECT_EQ(item.newTextDocument()->id(), 3);
  EXPECT_TRUE(item.insert(middle));
  EXPECT_EQ(idsOf(&item), (QList<int>{0, 1, 2, 3}));
  EXPECT_TRUE(item.insert(middle));
  EXPECT_EQ(idsOf(&item), (QList<int>{0, 1, 2, 3}));
  EXPECT_FALSE(item.insert(nullptr));
  EXPECT_EQ(item.textDocument(1), middle);
}

// The item's bytes: count, then each box with its kind; a count beyond the entries stops at
// the stream's end with what was read; reading keeps the next id above every id read.
TEST_F(PagePrivateData, ItemBytesAndShortStreams) {
  Data::TextDocumentsItem item;
  item.newTextDocument()->setPosition(QPointF(1, 2));
  item.newTextDocument()->setRotation(90);
  const QByteArray bytes = item.write(false);
  {
    QDataStream stream(bytes);
    stream.setVersion(19);
    qint32 count = 0, kind = -1;
    stream >> count >> kind;
    EXPECT_EQ(count, 2);
    EXPECT_EQ(kind, 0);
  }
  Data::TextDocumentsItem copy;
  copy.read(bytes, false);
  EXPECT_EQ(idsOf(&copy), (QList<int>{0, 1}));
  EXPECT_EQ(copy.textDocument(0)->position(), QPointF(1, 2));
  EXPECT_EQ(copy.textDocument(1)->rotationValue(), 90);
  EXPECT_EQ(copy.nextId(), 2);

  QByteArray claimsFive = bytes;
  QDataStream patch(&claimsFive, QIODevice::WriteOnly);
  patch.setVersion(19);
  patch << qint32(5);
  Data::TextDocumentsItem shortItem;
  shortItem.read(claimsFive, false);
  EXPECT_EQ(idsOf(&shortItem), (QList<int>{0, 1}));
  // A cut entry is dropped; those before it stay.
  shortItem.read(bytes.left(bytes.size() - 3), false);
  EXPECT_EQ(idsOf(&shortItem), (QList<int>{0}));
  EXPECT_EQ(shortItem.nextId(), 2);  // kept from before
  shortItem.read(QByteArray(), false);
  EXPECT_TRUE(shortItem.textDocuments().isEmpty());
}

// A blob of the page's data holds text boxes and signs together.
TEST_F(PagePrivateData, BlobHoldsTextBoxesAndSigns) {
  Data data(nullptr, nullptr);
  data.textDocumentsItem()->newTextDocument()->setContent("x");
  data.signsItem()->newSign();
  const QByteArray blob = data.save(true);
  Data other(nullptr, nullptr);
  ASSERT_TRUE(other.load(blob, true));
  EXPECT_EQ(other.textDocumentsItem()->textDocuments().size(), 1);
  EXPECT_EQ(other.textDocumentsItem()->textDocument(0)->content(), QByteArray("x"));
  EXPECT_EQ(other.signsItem()->signs().size(), 1);
  EXPECT_EQ(other.item(2), nullptr);
}

// Placement: the stored box, whatever the page; by size source the frame, the content moved
// down by the vertical alignment, the larger of both, or the given size.
TEST_F(PagePrivateData, PlacementBySizeSource) {
  Data::TextDocument box(0);
  box.setPosition(QPointF(100, 500));
  box.setSize(QSizeF(200, 100));
  box.setContentSize(QSizeF(150, 40));
  box.verticalAlignment = 2;
  struct Case {
    int sizeSource;
    double rotation;
    QSizeF size;
    QPointF position;
  };
  const Case cases[] = {
      {0, 0, QSizeF(200, 100), QPointF(100, 500)}, {1, 0, QSizeF(150, 40), QPointF(100, 440)},
      {1, 90, QSizeF(150, 40), QPointF(160, 500)}, {2, 0, QSizeF(200, 100), QPointF(100, 500)},
      {3, 0, QSizeF(7, 8), QPointF(100, 500)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sizeSource);
    box.setRotation(c.rotation);
    for (int pageRotation = 0; pageRotation < 4; ++pageRotation) {
      const ZuTextPlacement placed =
          box.placement(3, 595, 842, pageRotation, c.sizeSource, QSizeF(7, 8));
      EXPECT_EQ(placed.size, c.size);
      EXPECT_NEAR(placed.position.x(), c.position.x(), 1e-9);
      EXPECT_NEAR(placed.position.y(), c.position.y(), 1e-9);
      EXPECT_EQ(placed.rotation, c.rotation);
      EXPECT_FALSE(placed.hasText);
    }
  }
  // Taller content than frame: size source 2 takes the content's height and shifts by the
  // (negative) offset.
  box.setRotation(0);
  box.setContentSize(QSizeF(150, 140));
  const ZuTextPlacement larger = box.placement(0, 0, 0, 0, 2, QSizeF());
  EXPECT_EQ(larger.size, QSizeF(200, 140));
  EXPECT_NEAR(larger.position.y(), 540, 1e-9);
  EXPECT_FALSE(box.placement(0, 0, 0, 0, 9, QSizeF()).size.isValid());
  box.verticalAlignment = 1;
  EXPECT_NEAR(box.alignmentOffset(), -20, 1e-9);
}

}  // namespace
