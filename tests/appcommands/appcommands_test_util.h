// Documents, page snapshots and a private-data flavour for the command tests.

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <string>

#include "tests/pdf/common/test_pdf.h"

class ZuPDFDocument;
class ZuPDFPage;

namespace apptest {

// A document whose page i has a MediaBox of (100 + i) x 200 points, a content stream that
// names the page, and, with p_annotations, a text note "Note i" on every page and on page 1
// a text field "field1" with the value "Value 1". p_extra goes into every page dictionary.
std::string taggedDocument(int p_count,
                           const std::string& p_extra = "",
                           bool p_annotations = false);
// A document of p_count pages with an AcroForm of one text field on its first page; its pages
// are 300 x 300 points.
std::string formDocument(int p_count);

// Writes a tagged document into p_dir and opens it.
std::unique_ptr<ZuPDFDocument> openTagged(const testpdf::TempDir& p_dir,
                                          int p_count,
                                          const std::string& p_extra = "");
// The original index of each page (its width - 100), -1 for a page of another width.
QVector<int> pageTags(ZuPDFDocument* p_document);
QVector<int> identity(int p_count);

// What a saved file holds per page, read with qpdf: the bytes of the content streams, the
// rotation, each annotation as "subtype|contents|value".
struct PageState {
  QByteArray content;
  int rotate = 0;
  QStringList annotations;
  bool operator==(const PageState& p_other) const {
    return content == p_other.content && rotate == p_other.rotate &&
           annotations == p_other.annotations;
  }
};
// Empty when qpdf failed.
QVector<PageState> fileState(const QString& p_path);

// Registers a page data flavour of one item (id 1) holding bytes for the life of the object.
class PrivateDataFlavour {
 public:
  PrivateDataFlavour();
  ~PrivateDataFlavour();
};
void setPrivateBytes(ZuPDFPage* p_page, const QByteArray& p_bytes);
QByteArray privateBytes(ZuPDFPage* p_page);

}  // namespace apptest
