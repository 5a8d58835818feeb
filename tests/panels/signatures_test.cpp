// The digital signatures panel over files this test signs itself with OpenSSL: a self-signed
// signer, a signer of a test CA installed in a private CA folder, a file changed afterwards
// by an incremental update, a changed signed byte, damaged blobs and an unsupported format.

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "panels/zupdfdigitalsignaturessidemenu.h"
#include "panels/zupdfsignaturevalidator.h"
#include "tests/panels/panels_test_util.h"
#include "view/zupdfdocumentview.h"
#include "widgets/window/zusidemenu.h"

namespace {

using panelstest::Tab;

struct Identity {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  ~Identity() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

// A certificate for p_name signed by p_issuer (itself when null).
void makeIdentity(Identity& p_identity, const char* p_name, const Identity* p_issuer, bool p_ca) {
  p_identity.key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  X509_set_version(cert, 2);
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
  X509_sign(cert, p_issuer ? p_issuer->key : p_identity.key, EVP_sha256());
  p_identity.cert = cert;
}

// A one-page PDF with one signature field, signed over its byte ranges by p_signer.
QByteArray signedPdf(const Identity& p_signer, const Identity* p_chain, const char* p_subFilter) {
  const QByteArray placeholder = "/ByteRange [0 0000000000 0000000000 0000000000]";
  const int hexLength = 16384;
  QList<QByteArray> objects;
  objects << "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /SigFlags 3 >> >>"
          << "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
          << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R] >>"
          << "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Signature1) /Rect [0 0 0 0] /P 3 0 R "
             "/F 132 /V 5 0 R >>"
          << "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /" + QByteArray(p_subFilter) +
                 " /M (D:20240301120000Z) /Reason (Approved) " + placeholder + " /Contents <" +
                 QByteArray(hexLength, '0') + "> >>";
  QByteArray pdf = panelstest::buildPdf(objects);
  const int open = pdf.indexOf("/Contents <") + 10;
  const int close = open + hexLength + 2;
  QByteArray range = "/ByteRange [0 " + QByteArray::number(open) + " " + QByteArray::number(close) +
                     " " + QByteArray::number(pdf.size() - close) + "]";
  range = range.leftJustified(placeholder.size(), ' ');
  pdf.replace(pdf.indexOf(placeholder), placeholder.size(), range);
  const QByteArray data = pdf.left(open) + pdf.mid(close);
  BIO* in = BIO_new_mem_buf(data.constData(), data.size());
  STACK_OF(X509)* extra = sk_X509_new_null();
  if (p_chain)
    sk_X509_push(extra, p_chain->cert);
  CMS_ContentInfo* cms =
      CMS_sign(p_signer.cert, p_signer.key, extra, in, CMS_DETACHED | CMS_BINARY);
  unsigned char* der = nullptr;
  const int length = i2d_CMS_ContentInfo(cms, &der);
  const QByteArray hex = QByteArray(reinterpret_cast<const char*>(der), length).toHex();
  OPENSSL_free(der);
  CMS_ContentInfo_free(cms);
  sk_X509_free(extra);
  BIO_free(in);
  pdf.replace(open + 1, hex.size(), hex);
  return pdf;
}

// A later revision appended to the signed file.
QByteArray withIncrementalUpdate(const QByteArray& p_pdf) {
  const int previousXref =
      p_pdf.mid(p_pdf.lastIndexOf("startxref") + 9).trimmed().split('\n').first().toInt();
  QByteArray pdf = p_pdf;
  const int offset = pdf.size();
  pdf += "6 0 obj\n<< /Producer (Later edit) >>\nendobj\n";
  const int xref = pdf.size();
  pdf += "xref\n0 1\n0000000000 65535 f \n6 1\n" + QByteArray::number(offset).rightJustified(10, '0') +
         " 00000 n \ntrailer\n<< /Size 7 /Root 1 0 R /Info 6 0 R /Prev " +
         QByteArray::number(previousXref) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

class SignaturesPanelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    makeIdentity(s_ca, "Panels Test CA", nullptr, true);
    makeIdentity(s_issued, "Carol Signer", &s_ca, false);
    makeIdentity(s_selfSigned, "Dave Himself", nullptr, false);
  }

  void SetUp() override {
    ASSERT_TRUE(m_dir.isValid());
    // The private CA folder holds the test CA and nothing else.
    const QString caFolder = m_dir.filePath(QStringLiteral("ca"));
    QDir().mkpath(caFolder);
    FILE* file = fopen(QFile::encodeName(caFolder + QStringLiteral("/test-ca.pem")).constData(), "w");
    ASSERT_NE(file, nullptr);
    PEM_write_X509(file, s_ca.cert);
    fclose(file);
    qputenv("SSL_CERT_DIR", QFile::encodeName(caFolder));
  }
  void TearDown() override { qunsetenv("SSL_CERT_DIR"); }

  // The panel's one row for the file: state and text.
  QPair<int, QString> panelRow(const QByteArray& p_pdf) {
    const QString path = m_dir.filePath(QStringLiteral("signed%1.pdf").arg(m_files++));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(p_pdf);
    file.close();
    Tab tab(path);
    auto* panel =
        qobject_cast<ZuPDFDigitalSignaturesSideMenu*>(tab.openLeftPanel(QStringLiteral("dsignatures")));
    EXPECT_NE(panel, nullptr);
    if (!panel || panel->listWidget()->count() != 1)
      return {-1, QString()};
    QListWidgetItem* item = panel->listWidget()->item(0);
    return {item->data(ZuPDFDigitalSignaturesSideMenu::StateRole).toInt(),
            item->data(ZuPDFDigitalSignaturesSideMenu::TextRole).toString()};
  }

  static Identity s_ca;
  static Identity s_issued;
  static Identity s_selfSigned;
  QTemporaryDir m_dir;
  int m_files = 0;
};

Identity SignaturesPanelTest::s_ca;
Identity SignaturesPanelTest::s_issued;
Identity SignaturesPanelTest::s_selfSigned;

TEST_F(SignaturesPanelTest, EachFileShowsItsState) {
  const QByteArray issued = signedPdf(s_issued, &s_ca, "adbe.pkcs7.detached");
  QByteArray changedByte = issued;
  changedByte.replace("/MediaBox [0 0 300 300]", "/MediaBox [0 0 300 301]");
  QByteArray damaged = issued;
  const int blob = damaged.indexOf("/Contents <") + 11;
  damaged.replace(blob, 8, "00000000");
  QByteArray garbage = issued;
  garbage.replace(blob, 64, QByteArray(64, 'f'));
  const struct {
    const char* name;
    QByteArray pdf;
    int state;
    const char* text;
  } cases[] = {
      {"issued by the installed CA", issued, ZuPDFSignatureValidation::Valid, "Signed by Carol Signer"},
      {"self-signed", signedPdf(s_selfSigned, nullptr, "adbe.pkcs7.detached"),
       ZuPDFSignatureValidation::Unknown, "identity is unknown"},
      {"CAdES", signedPdf(s_issued, &s_ca, "ETSI.CAdES.detached"), ZuPDFSignatureValidation::Valid,
       "The signature is valid."},
      {"changed by a later revision", withIncrementalUpdate(issued), ZuPDFSignatureValidation::Unsafe,
       "changed after it was signed"},
      {"a signed byte changed", changedByte, ZuPDFSignatureValidation::Invalid, "invalid"},
      {"damaged blob", damaged, ZuPDFSignatureValidation::Error, "damaged"},
      {"garbage blob", garbage, ZuPDFSignatureValidation::Error, "damaged"},
      {"unsupported sub-filter", signedPdf(s_issued, &s_ca, "adbe.x509.rsa_sha1"),
       ZuPDFSignatureValidation::Error, "not supported"},
  };
  for (const auto& c : cases) {
    const QPair<int, QString> row = panelRow(c.pdf);
    EXPECT_EQ(row.first, c.state) << c.name << ": " << row.second.toStdString();
    EXPECT_TRUE(row.second.contains(QString::fromLatin1(c.text))) << c.name << ": "
                                                                  << row.second.toStdString();
  }
}

TEST_F(SignaturesPanelTest, WithoutTheCaTheSignerIsUnknown) {
  qputenv("SSL_CERT_DIR", QFile::encodeName(m_dir.filePath(QStringLiteral("empty"))));
  EXPECT_EQ(panelRow(signedPdf(s_issued, &s_ca, "adbe.pkcs7.detached")).first,
            int(ZuPDFSignatureValidation::Unknown));
}

TEST_F(SignaturesPanelTest, FillsOnceRefreshesAndShowsDetails) {
  const QString path = m_dir.filePath(QStringLiteral("once.pdf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(signedPdf(s_issued, &s_ca, "adbe.pkcs7.detached"));
  file.close();
  Tab tab(path);
  auto* panel =
      qobject_cast<ZuPDFDigitalSignaturesSideMenu*>(tab.openLeftPanel(QStringLiteral("dsignatures")));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->fillCount(), 1);
  tab.view()->leftSideMenu()->setTabOpen(QStringLiteral("dsignatures"), false);
  tab.openLeftPanel(QStringLiteral("dsignatures"));
  EXPECT_EQ(panel->fillCount(), 1);
  EXPECT_FALSE(panel->detailsAction()->isEnabled());
  panel->onActionDetailsTriggered();
  EXPECT_EQ(panel->detailsWindow(), nullptr);
  panel->refreshAction()->trigger();
  EXPECT_EQ(panel->fillCount(), 2);
  ASSERT_EQ(panel->listWidget()->count(), 1);
  panel->listWidget()->setCurrentRow(0);
  EXPECT_TRUE(panel->detailsAction()->isEnabled());
  panel->detailsAction()->trigger();
  ASSERT_NE(panel->detailsWindow(), nullptr);
  EXPECT_TRUE(panel->listWidget()->item(0)
                  ->data(ZuPDFDigitalSignaturesSideMenu::DetailsRole)
                  .toString()
                  .contains(QStringLiteral("Panels Test CA")));
  // Rows are laid out for at least 150 pixels and are never lower than 24.
  panel->listWidget()->resize(100, 300);
  const QSize size = panel->listWidget()->item(0)->sizeHint();
  EXPECT_EQ(size.width(), 150);
  EXPECT_GE(size.height(), 24);
}

}  // namespace
