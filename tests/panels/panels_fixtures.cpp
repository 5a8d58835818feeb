/*
 * Builds whole PDFs in memory for the panel tests and signs some of them with OpenSSL. Object
 * bodies are written as text, numbered by their place in the list, and made into a file by
 * buildPdf. signLast then fills a gap of fixed width that signatureDictionary left, so no offset
 * moves. Later revisions go through withRevision, which only appends, so an earlier signature
 * still covers the same bytes. An Identity must be filled by makeIdentity before it signs or
 * issues.
 */
#include "tests/panels/panels_fixtures.h"

#include <QList>
#include <QMap>

#include <openssl/cms.h>
#include <openssl/x509v3.h>

#include "tests/panels/panels_test_util.h"

namespace panelstest {

namespace {

// One row of the table in commentsPdf. The name is also the key that other rows use as @name in
// extra, so it must be unique; a first letter r or s makes the annotation hidden.
struct Comment {
  const char* name;
  const char* subtype;
  const char* author;
  const char* date;  // empty: no M
  const char* extra;
};

}  // namespace

QByteArray commentsPdf() {
  // Objects: 1 catalog, 2 pages, 3-5 pages, then annotations from 6 on.
  const QList<QList<Comment>> pages = {
      {{"c1", "Text", "Alice", "D:20240105120000Z", ""},
       {"c2", "Square", "Bob", "D:20240103120000Z", ""},
       {"c3", "Circle", "Alice", "D:20240105090000Z", ""},
       {"r1", "Text", "Bob", "D:20240106120000Z", "/IRT @c1 /RT /R"},
       {"s1", "Text", "Alice", "D:20240106130000Z",
        "/IRT @c1 /State (Accepted) /StateModel (Review)"},
       {"s2", "Text", "Bob", "D:20240106140000Z",
        "/IRT @c1 /State (Rejected) /StateModel (Review)"},
       {"link", "Link", "", "", ""}},
      {{"c4", "Line", "Bob", "D:20240110120000Z", "/L [10 10 100 100]"},
       {"c5", "Highlight", "Alice", "D:20240103130000Z", "/QuadPoints [10 20 90 20 10 10 90 10]"},
       {"c6", "FreeText", "Bob", "", "/DA (/Helv 10 Tf 0 g)"},
       {"c7", "Square", "Alice", "D:20240101120000Z", ""},
       {"caret", "Caret", "Alice", "", ""}},
      {{"c8", "Text", "Bob", "D:20240110130000Z", ""},
       {"c9", "Square", "Alice", "D:20240102120000Z", ""},
       {"c10", "Circle", "Bob", "D:20240101130000Z", ""},
       {"c11", "Highlight", "Alice", "", "/QuadPoints [10 20 90 20 10 10 90 10]"},
       {"c12", "FreeText", "Bob", "D:20240105150000Z", "/DA (/Helv 10 Tf 0 g)"},
       {"r2", "Text", "Alice", "D:20240111120000Z", "/IRT @c8 /RT /R"},
       {"r3", "Text", "Bob", "D:20240112120000Z", "/IRT @r2 /RT /R"},
       {"s3", "Text", "Bob", "D:20240103120000Z", "/IRT @c9 /State (Marked) /StateModel (Marked)"},
       {"s4", "Text", "Alice", "D:20240103130000Z",
        "/IRT @c9 /State (Completed) /StateModel (Review)"}},
  };
  // All rows get their numbers before any body is written, so a row may refer to any other. The
  // numbers hold because the bodies are appended in table order behind the first five objects: c1
  // is 6, link 12, c4 13 and s4 26.
  QMap<QByteArray, int> numbers;
  int next = 6;
  for (const auto& page : pages)
    for (const Comment& comment : page)
      numbers.insert(comment.name, next++);
  QList<QByteArray> objects;
  objects << "<< /Type /Catalog /Pages 2 0 R >>"
          << "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>";
  QList<QByteArray> annotations;
  for (int p = 0; p < pages.size(); ++p) {
    QByteArray refs;
    for (const Comment& comment : pages.at(p))
      refs += QByteArray::number(numbers.value(comment.name)) + " 0 R ";
    objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [" + refs + "] >>";
    int y = 250;
    for (const Comment& comment : pages.at(p)) {
      QByteArray extra(comment.extra);
      // The blank after the name is part of the match, so @c1 does not hit the start of @c12. For
      // r1, "/IRT @c1 /RT /R" becomes "/IRT 6 0 R /RT /R".
      for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
        extra.replace("@" + it.key() + " ", QByteArray::number(it.value()) + " 0 R ");
      if (extra.endsWith("@c1") || extra.contains("@"))
        for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
          extra.replace("@" + it.key(), QByteArray::number(it.value()) + " 0 R");
      QByteArray body = "<< /Type /Annot /Subtype /" + QByteArray(comment.subtype) + " /Rect [20 " +
                        QByteArray::number(y) + " 60 " + QByteArray::number(y + 30) + "]";
      // Replies and state replies made by the program are hidden; so are these.
      if (comment.name[0] == 'r' || comment.name[0] == 's')
        body += " /F 2";
      if (*comment.author)
        body += " /T (" + QByteArray(comment.author) + ")";
      if (*comment.date)
        body += " /M (" + QByteArray(comment.date) + ")";
      body +=
          " /Contents (" + QByteArray(comment.name) + ") /Subj (S" + comment.name + ") " + extra;
      if (QByteArray(comment.subtype) == "Link")
        body += " /Dest [3 0 R /XYZ 0 300 0]";
      body += " >>";
      annotations << body;
      y -= 20;
    }
  }
  objects += annotations;
  return panelstest::buildPdf(objects);
}

// Both free functions accept null, so an Identity that was never filled can be destroyed too. The
// class forbids copying because two copies would free the same pointers.
Identity::~Identity() {
  X509_free(cert);
  EVP_PKEY_free(key);
}

// Expects an empty p_identity, as both pointers are overwritten without being freed, and a
// p_issuer that already has its key and certificate.
void makeIdentity(Identity& p_identity, const char* p_name, const Identity* p_issuer, bool p_ca) {
  p_identity.key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  // A CMS blob names its signer by issuer and serial number. A self-signed CA and a certificate it
  // issued have the same issuer name, so the serials 1 and 2 tell them apart.
  ASN1_INTEGER_set(X509_get_serialNumber(cert), p_ca ? 1 : 2);
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24 * 365);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(p_name), -1, -1, 0);
  X509_set_issuer_name(cert, p_issuer ? X509_get_subject_name(p_issuer->cert) : name);
  X509_set_pubkey(cert, p_identity.key);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, p_issuer ? p_issuer->cert : cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* basic = X509V3_EXT_conf_nid(nullptr, &context, NID_basic_constraints,
                                              p_ca ? "critical,CA:TRUE" : "CA:FALSE");
  X509_add_ext(cert, basic, -1);
  X509_EXTENSION_free(basic);
  // Has to follow every setter above, because the signature covers the names, dates, key and
  // extension.
  X509_sign(cert, p_issuer ? p_issuer->key : p_identity.key, EVP_sha256());
  p_identity.cert = cert;
}

namespace {

// Holds the place of the real range until signLast knows the offsets. Ten digits for each of the
// three numbers leave room for the final text, so no byte behind it has to move.
const QByteArray kRangePlaceholder = "/ByteRange [0 0000000000 0000000000 0000000000]";
// Two digits per byte, so the DER blob may take up to 8192 bytes.
constexpr int kHexLength = 16384;

QByteArray signatureDictionary(const char* p_subFilter) {
  return "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /" + QByteArray(p_subFilter) +
         " /M (D:20240301120000Z) /Reason (Approved) " + kRangePlaceholder + " /Contents <" +
         QByteArray(kHexLength, '0') + "> >>";
}

}  // namespace

// The field is object 4 and its signature dictionary object 5, which leaves 6 as the first free
// number for a later revision. p_subFilter changes only the name in the dictionary; the blob is a
// detached CMS signature in each case.
QByteArray signedPdf(const Identity& p_signer,
                     const Identity* p_chain,
                     const char* p_subFilter,
                     int p_skipStart,
                     int p_leaveOutEnd) {
  QList<QByteArray> objects;
  objects << "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /SigFlags 3 >> >>"
          << "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
          << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R] >>"
          << "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Signature1) /Rect [0 0 0 0] /P 3 0 R "
             "/F 132 /V 5 0 R >>"
          << signatureDictionary(p_subFilter);
  return signLast(panelstest::buildPdf(objects), p_signer, p_chain, p_skipStart, p_leaveOutEnd);
}

QByteArray signedFormPdf(const Identity& p_signer, const Identity* p_chain) {
  QList<QByteArray> objects;
  objects << "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 6 0 R] /SigFlags 3 "
             "/DA (/Helv 12 Tf 0 g) /DR << /Font << /Helv 7 0 R >> >> >> >>"
          << "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
          << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R 6 0 R] >>"
          << "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Signature1) /Rect [0 0 0 0] /P 3 0 R "
             "/F 132 /V 5 0 R >>"
          << signatureDictionary("adbe.pkcs7.detached")
          << "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Anna) /Rect [40 200 260 230] "
             "/F 4 /P 3 0 R /DA (/Helv 12 Tf 0 g) /MK << /BG [1 1 1] >> >>"
          << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
  return signLast(panelstest::buildPdf(objects), p_signer, p_chain);
}

QByteArray signLast(QByteArray p_pdf,
                    const Identity& p_signer,
                    const Identity* p_chain,
                    int p_skipStart,
                    int p_leaveOutEnd) {
  QByteArray& pdf = p_pdf;
  // open is the offset of the < and close the one just past the >, so the range leaves out the
  // brackets along with the digits. With open at 1000 in a file of 18000 bytes, close is 1000 +
  // 16384 + 2 = 17386 and the range reads [0 1000 17386 614].
  const int open = pdf.lastIndexOf("/Contents <") + 10;
  const int close = open + kHexLength + 2;
  const int end = pdf.size() - p_leaveOutEnd;
  QByteArray range = "/ByteRange [" + QByteArray::number(p_skipStart) + " " +
                     QByteArray::number(open - p_skipStart) + " " + QByteArray::number(close) +
                     " " + QByteArray::number(end - close) + "]";
  // Blanks behind the bracket bring the text to the placeholder's length, so open, close and the
  // cross-reference offsets stay right.
  range = range.leftJustified(kRangePlaceholder.size(), ' ');
  pdf.replace(pdf.lastIndexOf(kRangePlaceholder), kRangePlaceholder.size(), range);
  // Gathered only once the range is written, because the range text itself lies within the signed
  // bytes.
  const QByteArray data = pdf.mid(p_skipStart, open - p_skipStart) + pdf.mid(close, end - close);
  BIO* in = BIO_new_mem_buf(data.constData(), data.size());
  STACK_OF(X509)* extra = sk_X509_new_null();
  if (p_chain)
    sk_X509_push(extra, p_chain->cert);
  // Without CMS_BINARY, OpenSSL would turn line ends into CRLF and the digest would not match the
  // file's bytes. CMS_DETACHED leaves the signed bytes out of the blob.
  CMS_ContentInfo* cms =
      CMS_sign(p_signer.cert, p_signer.key, extra, in, CMS_DETACHED | CMS_BINARY);
  unsigned char* der = nullptr;
  const int length = i2d_CMS_ContentInfo(cms, &der);
  const QByteArray hex = QByteArray(reinterpret_cast<const char*>(der), length).toHex();
  OPENSSL_free(der);
  CMS_ContentInfo_free(cms);
  sk_X509_free(extra);
  BIO_free(in);
  // Replaces as many zeros as there are digits, so the file keeps its size; the zeros left over
  // pad the string up to the >.
  pdf.replace(open + 1, hex.size(), hex);
  return pdf;
}

QByteArray withRevision(const QByteArray& p_pdf,
                        const QList<QPair<int, QByteArray>>& p_objects,
                        const QByteArray& p_end,
                        const QByteArray& p_trailer) {
  // The last startxref is the newest one, so revisions added one after another form a chain
  // through /Prev.
  const int previousXref =
      p_pdf.mid(p_pdf.lastIndexOf("startxref") + 9).trimmed().split('\n').first().toInt();
  const int sizeAt = p_pdf.lastIndexOf("/Size ") + 6;
  int size = p_pdf.mid(sizeAt, 12).split(' ').first().toInt();
  QByteArray pdf = p_pdf;
  QByteArray entries;
  // Each object gets a cross-reference subsection of its own, such as "6 1", so the numbers need
  // not be consecutive. Its offset is the file size before the object is appended.
  for (const auto& object : p_objects) {
    entries += QByteArray::number(object.first) + " 1\n" +
               QByteArray::number(pdf.size()).rightJustified(10, '0') + " 00000 n \n";
    pdf += QByteArray::number(object.first) + " 0 obj\n" + object.second + "\nendobj\n";
    // /Size is one above the highest object number: adding object 6 takes it from 6 to 7,
    // redefining object 3 leaves it alone.
    size = qMax(size, object.first + 1);
  }
  const int xref = pdf.size();
  pdf += "xref\n0 1\n0000000000 65535 f \n" + entries + "trailer\n<< /Size " +
         QByteArray::number(size) + " /Root 1 0 R " + p_trailer + "/Prev " +
         QByteArray::number(previousXref) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n" +
         p_end;
  return pdf;
}

QByteArray withIncrementalUpdate(const QByteArray& p_pdf) {
  return withRevision(p_pdf, {{6, "<< /Producer (Later edit) >>"}}, "%%EOF\n", "/Info 6 0 R ");
}

// The new object 3 replaces the old page as a whole, so the keys that stay the same are repeated;
// without /Annots the page would lose its signature field.
QByteArray withPageChange(const QByteArray& p_pdf, const QByteArray& p_end) {
  const QByteArray drawing = "0 0 1 rg 20 20 200 100 re f";
  return withRevision(
      p_pdf,
      {{3,
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R] /Contents 6 0 R >>"},
       {6, "<< /Length " + QByteArray::number(drawing.size()) + " >>\nstream\n" + drawing +
               "\nendstream"}},
      p_end);
}

// Catalog and page are both redefined because each lists the fields by number. The first
// signature's placeholder is already filled, so signLast finds the one in object 7, and the new
// range takes in the first signature as well.
QByteArray withSecondSignature(const QByteArray& p_pdf,
                               const Identity& p_signer,
                               const Identity* p_chain) {
  const QByteArray update = withRevision(
      p_pdf,
      {{1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 6 0 R] /SigFlags 3 >> >>"},
       {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R 6 0 R] >>"},
       {6,
        "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Signature2) /Rect [0 0 0 0] /P 3 0 R "
        "/F 132 /V 7 0 R >>"},
       {7, signatureDictionary("adbe.pkcs7.detached")}});
  return signLast(update, p_signer, p_chain);
}

}  // namespace panelstest
