/*
 * Builds small PDF files in memory from object text, opens them through the document model, and
 * reads pages back either from the open document or, through the qpdf tool, from a saved file. In
 * a tagged document the page index goes into the page width, the drawn rectangle, the text and the
 * note, so a test can still tell which page is which after the order changed. The private data
 * classes keep one byte item per page; they take effect while a PrivateDataFlavour lives, and
 * setPrivateBytes and privateBytes reach the item through the page.
 */
#include "tests/appcommands/appcommands_test_util.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "model/zupdfbaseprivatedata.h"
#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"

namespace apptest {

std::string taggedDocument(int p_count, const std::string& p_extra, bool p_annotations) {
  testpdf::Builder b;
  b.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  // The layer imports pages only into documents with an information dictionary.
  b.Object(4, "<< /Producer (tests) >>");
  b.Trailer("/Info 4 0 R");
  std::string kids;
  std::string fields;
  // Objects 1 to 4 are the fixed ones, so page objects start at 10. Each page reserves four
  // numbers whether it uses them or not: page 0 takes 10 to 13, page 1 takes 14 to 17, with 14 the
  // page, 15 its content, 16 its note and 17 its field.
  int next = 10;
  for (int i = 0; i < p_count; ++i) {
    const int page = next++;
    const int content = next++;
    const int note = next++;
    const int field = next++;
    kids += std::to_string(page) + " 0 R ";
    std::string annots;
    if (p_annotations) {
      annots = "/Annots [" + std::to_string(note) + " 0 R";
      b.Object(note, "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents (Note " +
                         std::to_string(i) + ") /P " + std::to_string(page) + " 0 R >>");
      // Only page 1 carries the field, so with fewer than two pages the field list stays empty and
      // the catalog below gets no AcroForm.
      if (i == 1) {
        annots += " " + std::to_string(field) + " 0 R";
        fields += std::to_string(field) + " 0 R ";
        b.Object(field,
                 "<< /Type /Annot /Subtype /Widget /FT /Tx /T (field1) /V (Value 1) "
                 "/Rect [40 40 90 60] /P " +
                     std::to_string(page) + " 0 R >>");
      }
      annots += "]";
    }
    // The width holds the index that pageTags reads back: page 7 is 107 points wide. p_extra is
    // pasted in as it is, so it has to be valid dictionary entries.
    b.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(100 + i) +
                       " 200] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                       std::to_string(content) + " 0 R " + annots + " " + p_extra + " >>");
    // The streams differ from page to page in the red part, the rectangle width and the text: page
    // 12 fills with red 0.2, draws 32 points wide and prints "Page 12".
    b.Stream(content, "",
             "0." + std::to_string(i % 10) + " 0.2 0.3 rg 5 5 " + std::to_string(20 + i) +
                 " 50 re f\nBT /F1 12 Tf 10 150 Td (Page " + std::to_string(i) + ") Tj ET\n");
  }
  // The page tree and the catalog come last because the kids and the fields are known only after
  // the loop.
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(p_count) + " >>");
  if (fields.empty())
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  else
    b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields + "] >> >>");
  return b.Build();
}

// Needs at least one page: the field object is written together with page 0, while the catalog
// refers to it in any case.
std::string formDocument(int p_count) {
  testpdf::Builder b;
  std::string kids;
  int next = 10;
  // Below 10, where the page objects start, so it can't collide with a page or content number.
  const int field = 5;
  for (int i = 0; i < p_count; ++i) {
    const int page = next++;
    const int content = next++;
    kids += std::to_string(page) + " 0 R ";
    b.Object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents " +
                       std::to_string(content) + " 0 R" +
                       (i == 0 ? " /Annots [" + std::to_string(field) + " 0 R]" : std::string()) +
                       " >>");
    b.Stream(content, "", "0 0 1 rg 10 10 50 50 re f\n");
    if (i == 0) {
      b.Object(field,
               "<< /Type /Annot /Subtype /Widget /FT /Tx /T (imported) /V (Imported value) "
               "/Rect [40 40 200 60] /P " +
                   std::to_string(page) + " 0 R >>");
    }
  }
  b.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(p_count) + " >>");
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + std::to_string(field) +
                  " 0 R] >> >>");
  return b.Build();
}

std::unique_ptr<ZuPDFDocument> openTagged(const testpdf::TempDir& p_dir,
                                          int p_count,
                                          const std::string& p_extra) {
  // Counts over the whole process, so documents opened one after another in the same directory get
  // files of their own and don't overwrite each other.
  static int serial = 0;
  const std::string path = p_dir.File("tagged" + std::to_string(++serial) + ".pdf");
  if (!testpdf::WriteFile(path, taggedDocument(p_count, p_extra)))
    return nullptr;
  auto document = std::make_unique<ZuPDFDocument>(QString::fromStdString(path), QString());
  if (document->status() != ZuPDFDocument::Loaded)
    return nullptr;
  return document;
}

QVector<int> pageTags(ZuPDFDocument* p_document) {
  QVector<int> tags;
  for (const ZuPDFPageGeometryEntry& entry : p_document->pageGeometry().pages) {
    // Rounds because the width comes back as a floating-point number. Tags run from 0 to 99, so
    // page 100 and later pages of a tagged document read as -1, as does a 300-point page of
    // formDocument (300 - 100 = 200).
    const int tag = qRound(entry.box.width()) - 100;
    tags.append(tag >= 0 && tag < 100 ? tag : -1);
  }
  return tags;
}

QVector<int> identity(int p_count) {
  QVector<int> list;
  for (int i = 0; i < p_count; ++i)
    list.append(i);
  return list;
}

QVector<PageState> fileState(const QString& p_path) {
  QProcess qpdf;
  qpdf.start(QStringLiteral("qpdf"),
             {QStringLiteral("--json=2"), QStringLiteral("--json-stream-data=inline"),
              QStringLiteral("--decode-level=generalized"), QStringLiteral("--json-key=pages"),
              QStringLiteral("--json-key=qpdf"), p_path});
  // qpdf exits with 3 when it finished with warnings, and its output is still complete then, so 3
  // counts as success beside 0.
  if (!qpdf.waitForFinished(30000) || qpdf.exitStatus() != QProcess::NormalExit ||
      (qpdf.exitCode() != 0 && qpdf.exitCode() != 3)) {
    return {};
  }
  const QJsonObject root = QJsonDocument::fromJson(qpdf.readAllStandardOutput()).object();
  // In version 2 of the JSON the "qpdf" value is an array of two: a header, then the map of all
  // objects.
  const QJsonObject objects = root.value(QStringLiteral("qpdf")).toArray().at(1).toObject();
  // A reference reads like "14 0 R" and its object is filed under "obj:14 0 R". An unknown
  // reference gives an empty object, so the lookups that follow yield defaults.
  auto object = [&objects](const QJsonValue& p_ref) {
    return objects.value(QStringLiteral("obj:") + p_ref.toString()).toObject();
  };
  // qpdf marks text strings with "u:", while names such as "/Text" come without it. The note of
  // page 3 therefore ends up as "/Text|Note 3|".
  auto text = [](const QJsonValue& p_value) {
    QString s = p_value.toString();
    return s.startsWith(QLatin1String("u:")) ? s.mid(2) : s;
  };
  QVector<PageState> pages;
  for (const QJsonValue& page : root.value(QStringLiteral("pages")).toArray()) {
    PageState state;
    // Several content streams of a page are joined in order, so a state doesn't show how the
    // content was split.
    for (const QJsonValue& ref : page.toObject().value(QStringLiteral("contents")).toArray()) {
      const QJsonObject stream = object(ref).value(QStringLiteral("stream")).toObject();
      state.content +=
          QByteArray::fromBase64(stream.value(QStringLiteral("data")).toString().toLatin1());
    }
    const QJsonObject dict = object(page.toObject().value(QStringLiteral("object")))
                                 .value(QStringLiteral("value"))
                                 .toObject();
    // A page without its own entry reads as 0; a rotation inherited from the page tree isn't
    // looked up.
    state.rotate = dict.value(QStringLiteral("/Rotate")).toInt();
    // The annotations are either an array in the page itself or a reference to one, which arrives
    // as a string and is followed first.
    QJsonValue annots = dict.value(QStringLiteral("/Annots"));
    if (annots.isString())
      annots = object(annots).value(QStringLiteral("value"));
    for (const QJsonValue& ref : annots.toArray()) {
      const QJsonObject annot = object(ref).value(QStringLiteral("value")).toObject();
      state.annotations << text(annot.value(QStringLiteral("/Subtype"))) + QLatin1Char('|') +
                               text(annot.value(QStringLiteral("/Contents"))) + QLatin1Char('|') +
                               text(annot.value(QStringLiteral("/V")));
    }
    pages.append(state);
  }
  return pages;
}

// ---- Private data ----

namespace {

// Hands its bytes through unchanged in both directions and ignores the flag, so what a test stored
// can be compared byte for byte.
class BytesItem : public ZuPDFBasePrivateData::Item {
 public:
  BytesItem() : Item(QStringLiteral("TestBytes"), 1) {}
  void read(const QByteArray& p_bytes, bool) override { bytes = p_bytes; }
  QByteArray write(bool) const override { return bytes; }
  QByteArray bytes;
};

class BytesFactory : public ZuPDFBasePrivateData::BaseItemFactory {
 public:
  ZuPDFBasePrivateData::Item* create(int p_id) const override {
    return p_id == 1 ? new BytesItem() : nullptr;
  }
};

class BytesData : public ZuPDFBasePrivateData {
 public:
  BytesData(FPDF_DOCUMENT p_document, FPDF_PAGE p_page)
      : ZuPDFBasePrivateData(new BytesFactory(), p_document, p_page) {}
  bool load(const QByteArray& p_blob, bool p_flag) override {
    return manager.loadBlob(p_blob, p_flag);
  }
  QByteArray save(bool p_flag) const override { return manager.saveBlob(p_flag); }
};

ZuPDFBasePrivateData* makeBytesData(FPDF_DOCUMENT p_document, FPDF_PAGE p_page) {
  return new BytesData(p_document, p_page);
}

// The cast holds because item 1 is made by BytesFactory, so it relies on the page's data coming
// from makeBytesData. Gives null for a null page, a page without data or data without the item.
BytesItem* bytesItem(ZuPDFPage* p_page) {
  ZuPDFBasePrivateData* data = p_page ? p_page->privateData() : nullptr;
  return data ? static_cast<BytesItem*>(data->item(1)) : nullptr;
}

}  // namespace

// The factory is one static setting for all pages. The destructor clears it instead of putting an
// earlier one back, so two of these objects shouldn't overlap.
PrivateDataFlavour::PrivateDataFlavour() {
  ZuPDFPage::setPrivateDataFactory(&makeBytesData);
}

PrivateDataFlavour::~PrivateDataFlavour() {
  ZuPDFPage::setPrivateDataFactory(nullptr);
}

// Does nothing when the page has no item; read the bytes back with privateBytes to notice that.
void setPrivateBytes(ZuPDFPage* p_page, const QByteArray& p_bytes) {
  if (BytesItem* item = bytesItem(p_page))
    item->bytes = p_bytes;
}

QByteArray privateBytes(ZuPDFPage* p_page) {
  BytesItem* item = bytesItem(p_page);
  return item ? item->bytes : QByteArray("<none>");
}

}  // namespace apptest
