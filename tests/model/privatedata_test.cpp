// Private data: blobs of items, items in the catalog's PieceInfo, and the document's header,
// footer, page-number and watermark texts.

#include <gtest/gtest.h>

#include <QDataStream>
#include <QIODevice>

#include <climits>
#include <functional>
#include <memory>

#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdflibrary.h"
#include "model/zupdftextlayout.h"
#include "pdf/doc/fpdf_zu_privdata.h"
#include "tests/model/model_test_util.h"
#include "tests/pdf/common/test_pdf.h"

namespace {

using Data = ZuPDFDocumentPrivateData;
using modeltest::ToQ;

// An item that keeps its bytes as they are.
class BytesItem : public ZuPDFBasePrivateData::Item {
 public:
  // The id is part of the name, so item 2 is called "item2".
  explicit BytesItem(int p_id) : Item(QStringLiteral("item%1").arg(p_id), p_id) {}
  void read(const QByteArray& p_bytes, bool p_flag) override {
    bytes = p_bytes;
    readFlag = p_flag;
  }
  // The flag is ignored, so any difference between two saved blobs would come from the blob format
  // itself.
  QByteArray write(bool) const override { return bytes; }
  QByteArray bytes;
  bool readFlag = false;
};

// Items 0 to 3 exist; other ids have no class.
class BytesFactory : public ZuPDFBasePrivateData::BaseItemFactory {
 public:
  ZuPDFBasePrivateData::Item* create(int p_id) const override {
    // Null tells the loader that the id has no class, which is how the tests get unknown ids.
    return p_id >= 0 && p_id <= 3 ? new BytesItem(p_id) : nullptr;
  }
};

// Gives the tests the bare blob format: load and save go straight to the manager, and the document
// may be null because no PDF is touched.
class BytesData : public ZuPDFBasePrivateData {
 public:
  explicit BytesData(FPDF_DOCUMENT p_document = nullptr)
      : ZuPDFBasePrivateData(new BytesFactory(), p_document, nullptr) {}
  bool load(const QByteArray& p_blob, bool p_flag) override {
    return manager.loadBlob(p_blob, p_flag);
  }
  QByteArray save(bool p_flag) const override { return manager.saveBlob(p_flag); }
  // The cast holds because the factory makes nothing but BytesItem. A lookup creates an item that
  // isn't there yet, but gives null for an absent entry or an id without a class.
  BytesItem* bytesItem(int p_id) { return static_cast<BytesItem*>(item(p_id)); }
};

// Builds the expected bytes independently of the code under test. QDataStream writes big-endian by
// default, so qint32(-2) becomes ff ff ff fe. The version is fixed so that the encoding doesn't
// follow the Qt in use.
QByteArray blobOf(const std::function<void(QDataStream&)>& p_fill) {
  QByteArray blob;
  QDataStream stream(&blob, QIODevice::WriteOnly);
  stream.setVersion(19);
  p_fill(stream);
  return blob;
}

TEST(PrivateDataBlob, RoundTripsEveryItemAndAbsentEntries) {
  struct Case {
    const char* name;
    QMap<int, QByteArray> items;  // a null byte array stands for an absent entry
  };
  // The length is given because the first byte is zero: taken as a C string, the array would be
  // empty.
  const QByteArray binary("\x00\xff\x01\n\r\x7f", 6);
  const Case cases[] = {
      {"empty", {}},
      {"one", {{0, QByteArray("abc")}}},
      {"empty bytes", {{1, QByteArray("")}}},
      {"binary and large", {{0, binary}, {2, QByteArray(70000, 'x')}}},
      {"absent entries", {{0, QByteArray("a")}, {1, QByteArray()}, {3, QByteArray()}}},
      {"all ids", {{3, "d"}, {0, "a"}, {2, "c"}, {1, "b"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The blob as the format describes it; absent entries have the length -1.
    QByteArray blob = blobOf([&](QDataStream& s) {
      // A blob is the count, then for each entry its id, its length and its bytes. QMap iterates
      // in ascending key order, so the "all ids" case, listed as 3, 0, 2, 1, is written as 0, 1,
      // 2, 3, the order a save must give too.
      s << qint32(c.items.size());
      for (auto it = c.items.constBegin(); it != c.items.constEnd(); ++it) {
        s << qint32(it.key());
        // Null and empty differ here: QByteArray("") is empty but not null, so it is written with
        // length 0 and must come back as an item without bytes.
        if (it.value().isNull()) {
          s << qint32(-1);
        } else {
          s << qint32(it.value().size());
          // Raw, because streaming the QByteArray with << would put a second length in front of
          // the bytes.
          s.writeRawData(it.value().constData(), it.value().size());
        }
      }
    });
    BytesData first;
    ASSERT_TRUE(first.load(blob, true));
    const QByteArray saved = first.save(true);
    EXPECT_EQ(saved, blob);

    BytesData second;
    // In a case without id 0, such as "empty", this item must be gone after the load, which the
    // comparison of the keys shows.
    second.bytesItem(0)->bytes = "old";  // replaced by the load
    ASSERT_TRUE(second.load(saved, true));
    // The keys are compared before any lookup, since looking up an id can add an item to the map.
    EXPECT_EQ(second.manager.items.keys(), c.items.keys());
    for (auto it = c.items.constBegin(); it != c.items.constEnd(); ++it) {
      BytesItem* item = second.bytesItem(it.key());
      if (it.value().isNull()) {
        EXPECT_EQ(item, nullptr) << it.key();
      } else {
        ASSERT_NE(item, nullptr) << it.key();
        EXPECT_EQ(item->bytes, it.value());
        EXPECT_TRUE(item->readFlag);
      }
    }
    EXPECT_EQ(second.save(false), blob);
  }
}

TEST(PrivateDataBlob, UnknownIdsAreSkippedWithTheirBytes) {
  const QByteArray blob = blobOf([](QDataStream& s) {
    // Id 7 has no class but has four bytes. The loader must step over them, or it would take
    // "skip" for the next id and lose item 1.
    s << qint32(3) << qint32(7) << qint32(4);
    s.writeRawData("skip", 4);
    s << qint32(1) << qint32(2);
    s.writeRawData("ok", 2);
    s << qint32(9) << qint32(-1);
  });
  BytesData data;
  ASSERT_TRUE(data.load(blob, false));
  // An absent entry is recorded whether or not its id has a class.
  EXPECT_EQ(data.manager.items.keys(), (QList<int>{1, 9}));
  EXPECT_EQ(data.bytesItem(1)->bytes, QByteArray("ok"));
  EXPECT_EQ(data.item(7), nullptr);
  EXPECT_EQ(data.item(9), nullptr);
}

TEST(PrivateDataBlob, DamagedBlobsAreRefusedAndChangeNothing) {
  // These are 23 bytes: 4 for the count, 11 for entry 0 (id, length, "abc") and 8 for the absent
  // entry 1. Cutting two off ends inside the last length; keeping ten ends two bytes into the
  // first length.
  const QByteArray valid = blobOf([](QDataStream& s) {
    s << qint32(2) << qint32(0) << qint32(3);
    s.writeRawData("abc", 3);
    s << qint32(1) << qint32(-1);
  });
  struct Case {
    const char* name;
    QByteArray blob;
  };
  const Case cases[] = {
      {"empty", QByteArray()},
      {"count only", blobOf([](QDataStream& s) { s << qint32(2); })},
      {"negative count", blobOf([](QDataStream& s) { s << qint32(-5); })},
      {"huge count",
       blobOf([](QDataStream& s) { s << qint32(INT_MAX) << qint32(0) << qint32(0); })},
      {"length past the end", blobOf([](QDataStream& s) {
         s << qint32(1) << qint32(0) << qint32(100);
         s.writeRawData("abc", 3);
       })},
      {"huge length",
       blobOf([](QDataStream& s) { s << qint32(1) << qint32(0) << qint32(INT_MAX); })},
      {"cut inside an entry", valid.left(valid.size() - 2)},
      {"cut inside a length", valid.left(10)},
      {"garbage", QByteArray("\x7f\xff\xff\xff\x80\x00\x00\x00garbage", 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BytesData data;
    // An item made before the load shows that a refusal comes before anything is replaced: a
    // loader that cleared its items first would lose it.
    data.bytesItem(2)->bytes = "kept";
    EXPECT_FALSE(data.load(c.blob, false));
    EXPECT_EQ(data.manager.items.keys(), QList<int>{2});
    EXPECT_EQ(data.bytesItem(2)->bytes, QByteArray("kept"));
  }
  // Every cut of a valid blob is either refused or complete.
  for (int n = 0; n < valid.size(); ++n) {
    BytesData data;
    // All of these cuts must be refused, even the one after 15 bytes: entry 0 is whole there, but
    // the count promises two entries.
    EXPECT_FALSE(data.load(valid.left(n), false)) << n;
  }
}

TEST(PrivateDataBlob, AbsentEntryIsNotRecreatedByLookup) {
  BytesData data;
  ASSERT_TRUE(
      data.load(blobOf([](QDataStream& s) { s << qint32(1) << qint32(1) << qint32(-1); }), false));
  // Id 1 has a class, so a lookup would create the item if the map had no entry for it. The
  // recorded null keeps "absent" apart from "never seen", and the save writes the length -1 again.
  EXPECT_EQ(data.item(1), nullptr);
  EXPECT_TRUE(data.manager.items.contains(1));
  EXPECT_EQ(data.save(false),
            blobOf([](QDataStream& s) { s << qint32(1) << qint32(1) << qint32(-1); }));
}

// A catalog whose "ZUPDF" entry has the given LastModified and an item string.
std::string catalogWithPieceInfo(const std::string& p_lastModified, const QByteArray& p_item) {
  testpdf::Builder builder;
  // The item goes in as a hexadecimal string, so its binary bytes need no escaping in the PDF
  // syntax.
  builder.Object(1, "<< /Type /Catalog /Pages 2 0 R /PieceInfo << /ZUPDF << /LastModified (" +
                        p_lastModified + ") /Private << >> /text_docs <" +
                        p_item.toHex().toStdString() + "> >> >> >>");
  builder.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  builder.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
  return builder.Build();
}

// Gives the bytes of the item alone, without the blob's count, id and length, as the PieceInfo
// entry holds them. The four margins differ, so a mix-up in their order would show.
QByteArray itemWithHeader(const QByteArray& p_content) {
  Data::TextDocumentsItem item;
  item.header()->setContent(p_content);
  item.header()->setMargins(1, 2, 3, 4);
  return item.write(false);
}

// Asks for the length with a null buffer first, then fetches the string into an array of that
// size. Without an entry the result is empty. The engine is called directly here, so the lock is
// taken for the length of the function.
QByteArray lastModifiedOf(FPDF_DOCUMENT p_document) {
  const ZuEngineLock locker;
  FPDF_DICTIONARY dict = FPDF_GetPieceInfo(p_document, "ZUPDF");
  if (!dict)
    return QByteArray();
  unsigned int needed = 0;
  FPDFDict_GetStringValue(dict, "LastModified", nullptr, 0, &needed);
  QByteArray bytes(static_cast<int>(needed), '\0');
  FPDFDict_GetStringValue(dict, "LastModified", bytes.data(), needed, &needed);
  return bytes;
}

TEST(PrivateDataPdf, ItemsAreReadOnlyFromACompleteEntry) {
  testpdf::TempDir dir;
  struct Case {
    const char* lastModified;
    bool read;
  };
  const Case cases[] = {{"D:20200102030405", true}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastModified);
    const QString path = ToQ(dir.File("piece.pdf"));
    ASSERT_TRUE(testpdf::WriteFile(path.toStdString(),
                                   catalogWithPieceInfo(c.lastModified, itemWithHeader("rich"))));
    ZuPDFDocument doc(path, QString());
    ASSERT_EQ(doc.status(), ZuPDFDocument::Loaded);
    auto* item = static_cast<Data::TextDocumentsItem*>(doc.privateData()->item(0));
    // The item is there in both cases. An entry with an empty LastModified counts as incomplete,
    // which shows only in the item having no header.
    ASSERT_NE(item, nullptr);
    auto* header = static_cast<Data::HeaderFooterTextDocument*>(item->textDocument(-1));
    if (!c.read) {
      EXPECT_EQ(header, nullptr);
      continue;
    }
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->content(), QByteArray("rich"));
    EXPECT_DOUBLE_EQ(header->bottomMargin, 4);
    EXPECT_EQ(item->textDocument(-2), nullptr);

    // Writing keeps the date that is there and replaces the item string.
    item->footer();
    doc.privateData()->writeToPdf();
    EXPECT_EQ(lastModifiedOf(doc.handle()), QByteArray(c.lastModified));
    // A second set of records on the same handle has to read what was written into the PDF
    // objects; the document's own records would just return the texts they already hold.
    ZuPDFDocumentPrivateData fresh(doc.handle());
    auto* reread = static_cast<Data::TextDocumentsItem*>(fresh.item(0));
    EXPECT_NE(reread->textDocument(-2), nullptr);
    EXPECT_NE(reread->textDocument(-1), nullptr);
  }
}

TEST(PrivateDataPdf, OnlyAbsentEntriesWriteNothing) {
  ZuPDFDocument doc(QStringLiteral("new"), 612, 792, 1);
  ZuPDFDocumentPrivateData* data = doc.privateData();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(
      data->load(blobOf([](QDataStream& s) { s << qint32(1) << qint32(0) << qint32(-1); }), false));
  data->writeToPdf();
  {
    const ZuEngineLock locker;
    EXPECT_EQ(FPDF_GetPieceInfo(doc.handle(), "ZUPDF"), nullptr);
  }

  // An item with nothing in it is what a missing entry reads as: it writes nothing either.
  ASSERT_TRUE(data->load(QByteArray(blobOf([](QDataStream& s) { s << qint32(0); })), false));
  auto* item = static_cast<Data::TextDocumentsItem*>(data->item(0));
  ASSERT_NE(item, nullptr);
  data->writeToPdf();
  {
    const ZuEngineLock locker;
    EXPECT_EQ(FPDF_GetPieceInfo(doc.handle(), "ZUPDF"), nullptr);
  }

  // A real item makes the entry, with a date of the form "D:" and fourteen digits.
  item->footer();
  data->writeToPdf();
  const QByteArray date = lastModifiedOf(doc.handle());
  EXPECT_TRUE(date.startsWith("D:"));
  // Two characters for "D:" and fourteen digits make 16; the length has no terminating zero in it.
  EXPECT_EQ(date.size(), 16);
}

TEST(DocumentTextDocuments, SerialisationAndDamagedBytes) {
  Data::TextDocumentsItem item;
  Data::HeaderFooterTextDocument* header = item.header();
  header->setContent(QByteArray("\x01\x02head", 6));
  header->hideOnTitlePage = true;
  header->tabStopDistance = 12.5;
  Data::AutoPageNumberingTextDocument* numbers = item.pageNumbering();
  numbers->setAnchor(Data::CenterTop);
  numbers->setNumberFormat(Data::RomanNumerals);
  numbers->setMargins(5, 6);
  // With a size, the string is the path of an image; the call with a string alone makes a text
  // watermark. The non-ASCII letter checks that the path survives the encoding.
  Data::WatermarkTextDocument* mark = item.watermark(QStringLiteral("/img/ü.png"), 30, 40);
  mark->setOpacity(0.5);
  mark->setPosition(QPointF(3, -4));
  mark->setArrangement(Data::BehindContent);
  const QByteArray bytes = item.write(false);

  Data::TextDocumentsItem copy;
  copy.read(bytes, false);
  ASSERT_NE(copy.textDocument(-1), nullptr);
  EXPECT_EQ(copy.textDocument(-2), nullptr);
  auto* h = static_cast<Data::HeaderFooterTextDocument*>(copy.textDocument(-1));
  EXPECT_EQ(h->content(), header->content());
  EXPECT_TRUE(h->hideOnTitlePage);
  EXPECT_DOUBLE_EQ(h->tabStopDistance, 12.5);
  auto* n = static_cast<Data::AutoPageNumberingTextDocument*>(copy.textDocument(-3));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->anchor, Data::CenterTop);
  EXPECT_EQ(n->numberFormat, Data::RomanNumerals);
  EXPECT_DOUBLE_EQ(n->verticalMargin, 6);
  auto* w = static_cast<Data::WatermarkTextDocument*>(copy.textDocument(-4));
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->imagePath, QStringLiteral("/img/ü.png"));
  EXPECT_EQ(w->imageSize, QSize(30, 40));
  EXPECT_DOUBLE_EQ(w->opacity, 0.5);
  EXPECT_EQ(w->position, QPointF(3, -4));
  EXPECT_EQ(w->arrangement, Data::BehindContent);
  EXPECT_EQ(w->verticalAlignment, 1);
  // Writing the copy again must give the same bytes, which also covers written fields that have no
  // check of their own above.
  EXPECT_EQ(copy.write(false), bytes);

  // Any cut gives the documents that were read whole, and never a crash.
  for (int cut = 0; cut < bytes.size(); ++cut) {
    Data::TextDocumentsItem partial;
    partial.read(bytes.left(cut), false);
    // The list can hold null for kinds that weren't read. A text that is there must have its full
    // content, so one cut off in the middle has to be dropped, not kept in part.
    for (Data::TextDocument* document : partial.all()) {
      if (document) {
        EXPECT_EQ(document->content(), copy.textDocument(document->kind)->content());
      }
    }
  }
  // An unknown kind ends the reading; an empty text reads as nothing.
  Data::TextDocumentsItem other;
  other.header();
  // The header made just before must be gone as well: a read replaces the texts even when it finds
  // none it knows.
  other.read(blobOf([](QDataStream& s) { s << qint32(-9) << 1.0; }), false);
  EXPECT_EQ(other.textDocument(-1), nullptr);
  other.read(QByteArray(), false);
  // The 5 is a marker: the call must replace what the set holds, not add to it.
  QSet<int> kinds{5};
  other.kinds(kinds, false);
  EXPECT_TRUE(kinds.isEmpty());
}

TEST(DocumentTextDocuments, KindIsWrittenUnlessAsked) {
  Data::HeaderFooterTextDocument footer(false);
  QByteArray withKind = blobOf([&](QDataStream& s) { footer.write(s, false, false); });
  QByteArray withoutKind = blobOf([&](QDataStream& s) { footer.write(s, true, false); });
  // The kind comes first as a 32-bit number, and the footer's kind -2 is ff ff ff fe. The rest is
  // the same with and without it.
  EXPECT_EQ(withKind.left(4), QByteArray("\xff\xff\xff\xfe", 4));
  EXPECT_EQ(withKind.mid(4), withoutKind);
  // Without the kind, the first value is the tab stop distance, whose default is 30.
  QDataStream in(withoutKind);
  in.setVersion(19);
  double tab = 0;
  in >> tab;
  EXPECT_DOUBLE_EQ(tab, 30.0);
}

TEST(DocumentTextDocuments, SlotsTakeOnlyTheirClass) {
  Data::TextDocumentsItem item;
  EXPECT_EQ(item.textDocument(-1), nullptr);
  Data::HeaderFooterTextDocument* header = item.header();
  EXPECT_DOUBLE_EQ(header->leftMargin, 28.3464566929);
  EXPECT_DOUBLE_EQ(header->rightMargin, 28.3464566929);
  EXPECT_EQ(item.textDocument(-1), header);

  // A footer-kind page numbering isn't a footer.
  Data::AutoPageNumberingTextDocument wrong;
  wrong.kind = -2;
  EXPECT_FALSE(item.setTextDocument(&wrong));
  EXPECT_EQ(item.textDocument(-2), nullptr);

  // Setting the text that already fills the slot succeeds, while a different header is refused as
  // long as the slot is taken. After a refusal the caller still owns its text, hence the get()
  // below.
  EXPECT_TRUE(item.setTextDocument(header));
  std::unique_ptr<Data::TextDocument> other(Data::createTextDocument(-1));
  EXPECT_FALSE(item.setTextDocument(other.get()));
  // Taking a text empties its slot and hands ownership back, so a second take fails, the other
  // header now fits, and the test deletes the first one itself.
  EXPECT_TRUE(item.takeTextDocument(header));
  EXPECT_FALSE(item.takeTextDocument(header));
  EXPECT_TRUE(item.setTextDocument(other.release()));
  delete header;
  EXPECT_EQ(Data::createTextDocument(-5), nullptr);
}

TEST(DocumentTextDocuments, WatermarkDefaultsAndOpacity) {
  Data::TextDocumentsItem item;
  Data::WatermarkTextDocument* mark = item.watermark(QStringLiteral("Draft"));
  EXPECT_DOUBLE_EQ(mark->rotation, 45);
  EXPECT_DOUBLE_EQ(mark->opacity, 0.25);
  EXPECT_EQ(mark->anchor, 8);
  EXPECT_EQ(mark->verticalAlignment, 1);
  EXPECT_TRUE(mark->imagePath.isEmpty());
  // An existing watermark is returned as it is; the call makes a new one only for an empty slot.
  EXPECT_EQ(item.watermark(QStringLiteral("other")), mark);
  // Opacity is clamped to the range 0 to 1: 1.7 becomes 1 and -0.2 becomes 0.
  mark->setOpacity(1.7);
  EXPECT_DOUBLE_EQ(mark->opacity, 1.0);
  mark->setOpacity(-0.2);
  EXPECT_DOUBLE_EQ(mark->opacity, 0.0);
  item.setWatermark(nullptr);
  EXPECT_EQ(item.textDocument(-4), nullptr);
}

// A layout with fixed sizes, in place of the rich-text model.
class FixedLayout : public ZuPDFTextLayout {
 public:
  double occupiedHeight(const QByteArray&, double, double) const override { return 12.345; }
  QSizeF occupiedSizeWithText(const QByteArray&, const QString& p_text, double) const override {
    // Ten units per character make the expected widths easy to work out: "XIV" is 30 wide and 20
    // high.
    return QSizeF(10.0 * p_text.size(), 20);
  }
  LaidOutText watermarkText(const QString&) const override {
    return {QByteArray("wm"), QSizeF(100, 50), QSizeF(90, 40)};
  }
};

TEST(DocumentTextDocuments, Placement) {
  FixedLayout layout;
  // The installed layout is a local object of this test, so the last line must uninstall it. The
  // checks in between are EXPECTs, which don't leave the test early and skip that line.
  ZuPDFTextLayout::install(&layout);
  const double a4w = 595.275590551181, a4h = 841.8897637795275;

  Data::HeaderFooterTextDocument footer(false);
  ZuTextPlacement p = footer.placement(0, a4w, a4h, 0, 0, QSizeF());
  // The layout's 12.345 is cut to two decimals, not rounded up to 12.35. The position is the
  // text's upper left corner with y counted from the bottom of the page, so y is this height plus
  // the bottom margin.
  EXPECT_DOUBLE_EQ(p.size.height(), 12.34);
  EXPECT_DOUBLE_EQ(p.position.y(), 12.34 + 28.3464566929);
  EXPECT_DOUBLE_EQ(p.position.x(), 28.3464566929);
  EXPECT_FALSE(p.hasText);

  // A header on a page turned once stands upright: its corner goes back into page space.
  Data::HeaderFooterTextDocument header(true);
  // The size passed in has the height 7, which is used in place of the layout's 12.345. Seen
  // upright, the page is a4h wide and a4w high, with the header's corner at (margin, a4w -
  // margin). Turned back, x is a4w minus the upright y and y is the upright x, so both come to the
  // margin.
  p = header.placement(0, a4w, a4h, 1, 3, QSizeF(0, 7));
  EXPECT_DOUBLE_EQ(p.rotation, 90);
  EXPECT_DOUBLE_EQ(p.size.height(), 7);
  EXPECT_DOUBLE_EQ(p.position.x(), a4w - (a4w - 28.3464566929));
  EXPECT_DOUBLE_EQ(p.position.y(), 28.3464566929);

  Data::AutoPageNumberingTextDocument numbers;
  numbers.setNumberFormat(Data::RomanNumerals);
  // Page indexes start at 0, so index 13 is page 14, "XIV". Its size is the layout's 30 by 20 with
  // one unit added each way.
  p = numbers.placement(13, a4w, a4h, 0, 0, QSizeF());
  EXPECT_TRUE(p.hasText);
  EXPECT_EQ(p.text, QStringLiteral("XIV"));
  EXPECT_EQ(p.size, QSizeF(31, 21));
  numbers.setNumberFormat(Data::ArabicNumerals);
  EXPECT_EQ(numbers.placement(13, a4w, a4h, 0, 0, QSizeF()).text, QStringLiteral("14"));
  // Margins larger than the page are the page.
  numbers.setMargins(1000, 1000);
  // The margins of 1000 are limited to 595 and 842. The text's left edge is then at 595 - 595 - 10
  // = -10 and its top at 20 + 842 = 862, outside the page.
  p = numbers.placement(0, 595, 842, 0, 3, QSizeF(10, 20));
  EXPECT_DOUBLE_EQ(p.position.x(), 595 - 595 - 10);
  EXPECT_DOUBLE_EQ(p.position.y(), 20 + 842);

  Data::TextDocumentsItem item;
  Data::WatermarkTextDocument* mark = item.watermark(QStringLiteral("Draft"));
  EXPECT_EQ(mark->content(), QByteArray("wm"));
  // The frame is the layout's 100 by 50 plus one unit each way; the content size is taken over
  // unchanged.
  EXPECT_EQ(mark->frameSize, QSizeF(101, 51));
  EXPECT_EQ(mark->contentSize, QSizeF(90, 40));
  // The default rotation of 45 degrees would move the corner; at 0 it is simply half the frame
  // from the page's centre: 300 - 50.5 = 249.5 and 400 + 25.5 = 425.5.
  mark->setRotation(0);
  p = mark->placement(0, 600, 800, 0, 0, QSizeF());
  EXPECT_NEAR(p.position.x(), 300 - 50.5, 1e-9);
  EXPECT_NEAR(p.position.y(), 400 + 25.5, 1e-9);
  const QRectF bounds = ZuPDFBasePrivateData::boundingRect(p);
  EXPECT_NEAR(bounds.center().x(), 300, 1e-9);
  EXPECT_NEAR(bounds.center().y(), 400, 1e-9);

  Data::TextDocumentsItem images;
  Data::WatermarkTextDocument* image = images.watermark(QStringLiteral("a.png"), 300, 20);
  // Each side of the frame is the larger of the image's and the text frame's: 300 against 101 for
  // the width, 20 against 51 for the height.
  EXPECT_EQ(image->frameSize, QSizeF(300, 51));
  EXPECT_EQ(image->imageSize, QSize(300, 20));
  ZuPDFTextLayout::install(nullptr);
}

}  // namespace
