/*
 * Checks one PDF signature against the bytes of its file and turns the outcome into a state, a
 * short text and HTML details. validate() cuts out the signed bytes, verifies the CMS data over
 * them, settles the signing time, looks for later changes and checks the signer's certificate
 * against a folder of trusted ones. A failure in format, byte range or signature ends the run
 * early; each outcome leaves through the finish lambda, which builds the texts from what was
 * gathered so far. OpenSSL's error queue is shared by these steps, so it is cleared between them
 * to keep old errors out of later messages.
 */
#include "panels/zupdfsignaturevalidator.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ts.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

#include "model/zupdfdates.h"

namespace {

// A signing time as the program shows dates: in its locale (the default one, which start-up
// sets from the settings), in local time, with the seconds and the zone; the stored time is
// not touched.
QString shownTime(const QDateTime& p_time) {
  const QLocale locale;
  const QDateTime local = p_time.toLocalTime();
  return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
         locale.toString(local.time(), QLocale::LongFormat);
}

// The context string is the key under which translations are looked up; changing it would leave
// these texts untranslated.
QString tr(const char* p_text) {
  return QCoreApplication::translate("ZuPDFSignatureValidator", p_text);
}

// The free function is a template argument, so the smart pointers need no stored deleter. F must
// return void, which BIO_free_all does and BIO_free does not.
template <typename T, void (*F)(T*)>
struct Deleter {
  void operator()(T* p) const {
    if (p)
      F(p);
  }
};
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, Deleter<CMS_ContentInfo, CMS_ContentInfo_free>>;
using StorePtr = std::unique_ptr<X509_STORE, Deleter<X509_STORE, X509_STORE_free>>;
using StoreCtxPtr = std::unique_ptr<X509_STORE_CTX, Deleter<X509_STORE_CTX, X509_STORE_CTX_free>>;
using TstPtr = std::unique_ptr<TS_TST_INFO, Deleter<TS_TST_INFO, TS_TST_INFO_free>>;

// For stacks from a get1 call, which hold a reference to each certificate: this frees the
// certificates and the stack.
void freeCerts(STACK_OF(X509) * p_certs) {
  sk_X509_pop_free(p_certs, X509_free);
}
using CertsPtr = std::unique_ptr<STACK_OF(X509), Deleter<STACK_OF(X509), freeCerts>>;
// For stacks from a get0 call, whose certificates still belong to the CMS structure: this frees
// just the stack. Using freeCerts() here would release the certificates twice.
void freeSigners(STACK_OF(X509) * p_certs) {
  sk_X509_free(p_certs);
}
using SignersPtr = std::unique_ptr<STACK_OF(X509), Deleter<STACK_OF(X509), freeSigners>>;

// Returns the first entry of the wanted kind, such as the common name. Without one, or when its
// text cannot be converted, the whole name is given on one line, like "/C=XX/O=Example", cut to
// fit the buffer.
QString nameText(X509_NAME* p_name, int p_nid) {
  if (!p_name)
    return QString();
  const int at = X509_NAME_get_index_by_NID(p_name, p_nid, -1);
  if (at >= 0) {
    ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(p_name, at));
    unsigned char* utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, data);
    // A negative length means the conversion failed and there is no buffer to free; otherwise
    // OpenSSL allocated it and it must be freed here.
    if (length >= 0) {
      QString text = QString::fromUtf8(reinterpret_cast<const char*>(utf8), length);
      OPENSSL_free(utf8);
      return text;
    }
  }
  char buffer[512];
  X509_NAME_oneline(p_name, buffer, sizeof(buffer));
  return QString::fromUtf8(buffer);
}

// Returns the oldest queued error, usually the nearest to the cause, and drops the rest. An empty
// queue gives an empty text.
QString opensslError() {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (!code)
    return QString();
  char buffer[256];
  ERR_error_string_n(code, buffer, sizeof(buffer));
  return QString::fromLatin1(buffer);
}

QDateTime asn1Time(const ASN1_TIME* p_time) {
  struct tm value {};
  // The null check must come first, because ASN1_TIME_to_tm() takes null to mean the current time.
  // The tm fields count years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
  if (!p_time || ASN1_TIME_to_tm(p_time, &value) != 1)
    return QDateTime();
  return QDateTime(QDate(value.tm_year + 1900, value.tm_mon + 1, value.tm_mday),
                   QTime(value.tm_hour, value.tm_min, value.tm_sec), Qt::UTC);
}

// The trusted store: the folder's certificate files and its bundle. Files that hold no
// certificate are skipped.
StorePtr loadStore(const QString& p_folder) {
  // A missing or empty folder still yields a store, just one without certificates; a signer then
  // ends up as unknown rather than as an error.
  StorePtr store(X509_STORE_new());
  if (!store)
    return store;
  QDir dir(p_folder);
  const QStringList files = dir.entryList(QDir::Files | QDir::Readable);
  for (const QString& name : files) {
    QFile file(dir.filePath(name));
    // Files above 4 MiB are passed over unread, which bounds the work done for a folder with other
    // content in it.
    if (file.size() > 4 * 1024 * 1024 || !file.open(QIODevice::ReadOnly))
      continue;
    const QByteArray bytes = file.readAll();
    if (!bytes.contains("-----BEGIN CERTIFICATE-----"))
      continue;
    BioPtr bio(BIO_new_mem_buf(bytes.constData(), bytes.size()));
    // A bundle holds many certificates in one file, so reading goes on until the parser returns
    // null. The store takes its own reference, hence the X509_free() after each add.
    while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
      X509_STORE_add_cert(store.get(), cert);  // duplicates are refused, which is fine
      X509_free(cert);
    }
  }
  // The read that ends each loop leaves an error in the queue, as does a refused duplicate.
  ERR_clear_error();
  return store;
}

// The signed bytes, or why there are none.
bool signedBytes(const ZuPDFSignatureData& p_signature,
                 const QByteArray& p_file,
                 QByteArray* p_data,
                 qint64* p_start,
                 qint64* p_end,
                 QString* p_problem) {
  // The range is a list of start and length pairs. [0 100 300 50] signs bytes 0 to 99 and 300 to
  // 349; the gap from 100 to 299 must be '<', 198 hex digits and '>'. This gives a start of 0 and
  // an end of 350. Needing four numbers means there is at least one such gap. The bytes are
  // appended, so the caller passes an empty array.
  const QVector<qint64>& range = p_signature.byteRange;
  if (range.size() < 4 || range.size() % 2) {
    *p_problem = tr("The signature's byte range is missing or damaged.");
    return false;
  }
  qint64 position = 0;
  for (int i = 0; i < range.size(); i += 2) {
    const qint64 start = range.at(i);
    const qint64 length = range.at(i + 1);
    // Comparing with position refuses negative starts and ranges that overlap or run backwards.
    // The length is compared with what remains after start, because start + length could overflow
    // with numbers taken from the file.
    if (start < position || length < 0 || start > p_file.size() || length > p_file.size() - start) {
      *p_problem = tr("The signature's byte range does not fit the file.");
      return false;
    }
    // Between two ranges lies the signature itself, a hexadecimal string and nothing else.
    if (i > 0) {
      const QByteArray gap = p_file.mid(position, start - position);
      // For a gap shorter than two bytes the inner part means nothing; the size test in hexOnly
      // already refuses it.
      const QByteArray inner = gap.mid(1, gap.size() - 2);
      bool hexOnly = gap.size() >= 2 && gap.startsWith('<') && gap.endsWith('>');
      for (char c : inner)
        hexOnly = hexOnly && isxdigit(static_cast<unsigned char>(c));
      if (!hexOnly) {
        *p_problem = tr("The signature's byte range leaves unsigned data inside the file.");
        return false;
      }
    }
    if (i == 0)
      *p_start = start;
    p_data->append(p_file.constData() + start, int(length));
    position = start + length;
  }
  *p_end = position;
  return true;
}

// True when a reader skips every byte of |p_bytes|: end-of-line characters and comment lines.
bool onlyCommentsAndLineEnds(const QByteArray& p_bytes) {
  // A '%' opens a comment that runs to the next CR or LF. "\r\n%%EOF\n" passes, while "\n xref"
  // fails at the space, since blanks outside a comment count as content. No bytes at all pass.
  bool comment = false;
  for (const char c : p_bytes) {
    if (c == '\r' || c == '\n')
      comment = false;
    else if (c == '%')
      comment = true;
    else if (!comment)
      return false;
  }
  return true;
}

// The objects |p_bytes| defines, by number (the last definition wins), as Latin-1 text.
QHash<int, QString> objectBodies(const QByteArray& p_bytes) {
  // The lazy body stops at the first "endobj". The lookbehind keeps a match from starting in the
  // middle of a number.
  static const QRegularExpression object(
      QStringLiteral("(?<![0-9])([0-9]+)[\\s]+[0-9]+[\\s]+obj\\b(.*?)\\bendobj"),
      QRegularExpression::DotMatchesEverythingOption);
  QHash<int, QString> bodies;
  // Latin-1 maps each byte to one character, so binary stream data neither fails to decode nor
  // shifts the text.
  auto it = object.globalMatch(QString::fromLatin1(p_bytes));
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    bodies.insert(match.captured(1).toInt(), match.captured(2));
  }
  return bodies;
}

// The entries of the dictionary an object body starts with, each value in one spelling
// (tokens joined by single spaces); empty when the body is no dictionary.
QMap<QString, QString> dictionaryEntries(const QString& p_body) {
  // The order of the alternatives matters: "<<" is tried before the hex string that also starts
  // with '<'. "<</Type/Page/Parent 3 0 R>>" and the same dictionary written with extra spaces both
  // give /Type as "/Page" and /Parent as "3 0 R", so that two revisions can be compared entry by
  // entry.
  static const QRegularExpression token(
      QStringLiteral("<<|>>|\\[|\\]|\\((?:\\\\.|[^\\\\)])*\\)|<[0-9A-Fa-f\\s]*>|/[^\\s/"
                     "\\[\\]<>()%]*|[^\\s/\\[\\]<>()%]+"));
  QStringList tokens;
  auto it = token.globalMatch(p_body);
  while (it.hasNext())
    tokens << it.next().captured(0);
  QMap<QString, QString> entries;
  if (tokens.isEmpty() || tokens.first() != QLatin1String("<<"))
    return entries;
  int at = 1;
  while (at < tokens.size() && tokens.at(at) != QLatin1String(">>")) {
    const QString key = tokens.at(at++);
    // One value: a nested dictionary or array, a reference "N G R", or one token.
    QStringList value;
    if (at < tokens.size() &&
        (tokens.at(at) == QLatin1String("<<") || tokens.at(at) == QLatin1String("["))) {
      // Dictionaries and arrays share one depth counter; the value ends when its first opener is
      // closed, or at the last token if the text breaks off.
      int depth = 0;
      do {
        const QString& t = tokens.at(at++);
        if (t == QLatin1String("<<") || t == QLatin1String("["))
          ++depth;
        else if (t == QLatin1String(">>") || t == QLatin1String("]"))
          --depth;
        value << t;
      } while (at < tokens.size() && depth > 0);
    } else if (at + 2 < tokens.size() && tokens.at(at + 2) == QLatin1String("R")) {
      // Looking two tokens ahead for the R keeps a reference together. Taken as a single token, "3
      // 0 R" would leave "0" to be read as the next key.
      value << tokens.at(at) << tokens.at(at + 1) << tokens.at(at + 2);
      at += 3;
    } else if (at < tokens.size()) {
      value << tokens.at(at++);
    }
    entries.insert(key, value.join(QLatin1Char(' ')));
  }
  return entries;
}

// What a later revision in |p_after| changed, as far as its plain objects tell.
QStringList revisionChanges(const QByteArray& p_signed, const QByteArray& p_after) {
  // The lookahead keeps names that merely begin alike from matching: /Pages, a node of the page
  // tree, is not a /Page. The signature pattern below does the same for names such as /SigRef.
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![A-Za-z0-9])"));
  static const QRegularExpression signature(
      QStringLiteral("/(Type\\s*/(Sig|DocTimeStamp)|FT\\s*/Sig)(?![A-Za-z0-9])"));
  const QHash<int, QString> added = objectBodies(p_after);
  if (added.isEmpty())
    return {};
  const QHash<int, QString> before = objectBodies(p_signed);
  // A page whose entries are the same but for its annotation list only got annotations.
  const auto withoutAnnots = [](const QString& p_body) {
    QMap<QString, QString> entries = dictionaryEntries(p_body);
    entries.remove(QStringLiteral("/Annots"));
    return entries;
  };
  static const QRegularExpression widget(QStringLiteral("/Subtype\\s*/Widget(?![A-Za-z0-9])"));
  // A widget whose entries are the same but for its value and appearance was filled in.
  const auto withoutValue = [](const QString& p_body) {
    QMap<QString, QString> entries = dictionaryEntries(p_body);
    for (const char* key : {"/V", "/AP", "/AS"})
      entries.remove(QLatin1String(key));
    return entries;
  };
  bool newSignature = false;
  bool pageChanged = false;
  bool annotationsChanged = false;
  bool formFilled = false;
  // The order of the tests decides the class. Signatures come first because a signature field is
  // often also a widget and would otherwise count as an annotation change. Pages come next, then
  // widgets, and what is left is tested as page content.
  for (auto it = added.cbegin(); it != added.cend(); ++it) {
    const QString& body = it.value();
    if (body.contains(signature)) {
      newSignature = true;
      continue;
    }
    // An object number that the signed part does not define gives an empty text. A new page thus
    // counts as a page change and a new widget as an annotation change, not as a filled-in field.
    const QString old = before.value(it.key());
    // The old body is tested too, so a page object redefined as something else is still noticed.
    if (body.contains(page) || old.contains(page)) {
      if (!old.isEmpty() && withoutAnnots(body) == withoutAnnots(old))
        annotationsChanged = true;
      else
        pageChanged = true;
      continue;
    }
    if (body.contains(widget) || old.contains(widget)) {
      if (!old.isEmpty() && withoutValue(body) == withoutValue(old))
        formFilled = true;
      else
        annotationsChanged = true;
      continue;
    }
    // A page's content stream given new bytes.
    const QRegularExpression reference(
        QStringLiteral("/Contents\\s*(\\[[^\\]]*)?(?<![0-9])%1\\s+[0-9]+\\s+R").arg(it.key()));
    // Looks for a signed page that refers to this object. Object 12 is found in "/Contents 12 0 R"
    // and in "/Contents [7 0 R 12 0 R]", but not in "/Contents [112 0 R]", where the lookbehind
    // refuses a match inside the number.
    for (const QString& other : before) {
      if (other.contains(page) && other.contains(reference)) {
        pageChanged = true;
        break;
      }
    }
  }
  // Adding a signature normally also touches a page's annotation list and the form, so those two
  // lines are left out beside it; a page change is listed in any case. Objects that fit no class,
  // such as a new catalog, lead to the general line.
  QStringList changes;
  if (pageChanged)
    changes << tr("A later revision changed a page.");
  if (newSignature)
    changes << tr("A later revision added a signature.");
  else if (annotationsChanged)
    changes << tr("A later revision changed the annotations of a page.");
  if (formFilled && !newSignature)
    changes << tr("A later revision filled in form fields.");
  if (changes.isEmpty())
    changes << tr("A later revision changed the document.");
  return changes;
}

// Why the signature does not cover the whole document a reader sees; empty when it does.
// Anything a reader parses outside the signed range counts: bytes before it, and after it
// everything but end-of-line characters and comment lines.
QStringList changesOutsideRange(const QByteArray& p_file,
                                const QByteArray& p_signed,
                                qint64 p_start,
                                qint64 p_end) {
  QStringList changes;
  if (p_start > 0)
    changes << tr("The bytes before the signed range are not signed.");
  const QByteArray after = p_file.mid(int(p_end));
  if (!onlyCommentsAndLineEnds(after)) {
    // A complete revision ends with "%%EOF", perhaps followed by line ends, so these are cut off
    // before the test. If the marker is not there, the signed part stops inside a revision and the
    // two sides are not compared object by object.
    QByteArray signedEnd = p_signed.right(64);
    while (signedEnd.endsWith('\r') || signedEnd.endsWith('\n'))
      signedEnd.chop(1);
    if (!signedEnd.endsWith("%%EOF"))
      changes << tr("The signed range ends before the end of its revision.");
    else
      changes << revisionChanges(p_signed, after);
    if (!after.contains("%%EOF"))
      changes << tr("The unsigned data after the signed range has no end-of-file marker.");
  }
  return changes;
}

}  // namespace

// An environment variable that is unset and one that is empty both lead to the default folder. The
// value is used whole, as a single path.
QString ZuPDFSignatureValidator::defaultCaFolder() {
  const QString folder = qEnvironmentVariable("SSL_CERT_DIR");
  return folder.isEmpty() ? QStringLiteral("/etc/ssl/certs") : folder;
}

ZuPDFSignatureValidation ZuPDFSignatureValidator::validate(const ZuPDFSignatureData& p_signature,
                                                           const QByteArray& p_file,
                                                           const QString& p_caFolder) {
  ZuPDFSignatureValidation result;
  QStringList notes;
  // What changed after signing, shown under the verdict.
  QStringList changeLines;
  const QString subFilter = QString::fromLatin1(p_signature.subFilter);
  // The date in the signature dictionary is the first choice for the time; a time from a time
  // stamp or from the signed attributes replaces it further down.
  QDateTime pdfTime;
  if (parsePdfDate(p_signature.time, pdfTime))
    result.signingTime = pdfTime;

  // Captures by reference, so it sees the signer, time, notes and change lines as they stand when
  // it is called. Fill them in before calling it.
  const auto finish = [&](int p_state, const QString& p_verdict) {
    result.state = p_state;
    QStringList lines;
    // The index counts from 0 but is shown from 1: index 0 without a signer name reads "Signature
    // 1".
    lines << (result.signer.isEmpty() ? tr("Signature %1").arg(p_signature.index + 1)
                                      : tr("Signed by %1").arg(result.signer));
    if (result.signingTime.isValid())
      lines << shownTime(result.signingTime);
    lines << p_verdict << changeLines;
    result.text = lines.join(QLatin1Char('\n'));
    QString details = QStringLiteral("<h3>") + p_verdict.toHtmlEscaped() + QStringLiteral("</h3>");
    for (const QString& change : changeLines)
      details += QStringLiteral("<p>") + change.toHtmlEscaped() + QStringLiteral("</p>");
    details += QStringLiteral("<table>");
    const auto row = [&](const QString& p_key, const QString& p_value) {
      // Both values go into one arg() call, which replaces the two places in a single pass, so a
      // "%2" inside a name or reason stays as it is. They are escaped because such texts come from
      // the file and would otherwise be read as HTML.
      if (!p_value.isEmpty())
        details += QStringLiteral("<tr><td><b>%1:</b></td><td>%2</td></tr>")
                       .arg(p_key.toHtmlEscaped(), p_value.toHtmlEscaped());
    };
    row(tr("Signer"), result.signer);
    row(tr("Issuer"), result.issuer);
    row(tr("Signing time"),
        result.signingTime.isValid() ? shownTime(result.signingTime) : QString());
    row(tr("Reason"), p_signature.reason);
    row(tr("Sub-filter"), subFilter);
    details += QStringLiteral("</table>");
    for (const QString& note : notes)
      details += QStringLiteral("<p>") + note.toHtmlEscaped() + QStringLiteral("</p>");
    result.details = details;
    return result;
  };

  // The sub-filter decides what the CMS data is checked against: the signed bytes themselves, an
  // embedded SHA-1 digest of them, or an embedded time-stamp token that holds their digest.
  const bool detached = subFilter == QLatin1String("adbe.pkcs7.detached") ||
                        subFilter == QLatin1String("ETSI.CAdES.detached");
  const bool sha1 = subFilter == QLatin1String("adbe.pkcs7.sha1");
  const bool timestamp = subFilter == QLatin1String("ETSI.RFC3161");
  if (!detached && !sha1 && !timestamp)
    return finish(ZuPDFSignatureValidation::Error,
                  tr("The signature format \"%1\" is not supported.").arg(subFilter));

  QByteArray data;
  qint64 start = 0;
  qint64 end = 0;
  QString problem;
  if (!signedBytes(p_signature, p_file, &data, &start, &end, &problem))
    return finish(ZuPDFSignatureValidation::Error, problem);

  ERR_clear_error();
  // d2i_CMS_ContentInfo() moves the pointer it is given, so it gets a variable of its own. It
  // reads one DER object and stops, so zeros that pad the contents after it do no harm.
  const auto* der = reinterpret_cast<const unsigned char*>(p_signature.contents.constData());
  CmsPtr cms(p_signature.contents.isEmpty()
                 ? nullptr
                 : d2i_CMS_ContentInfo(nullptr, &der, long(p_signature.contents.size())));
  if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed) {
    notes << opensslError();
    return finish(ZuPDFSignatureValidation::Error, tr("The signature data is damaged."));
  }
  SignersPtr signers;
  {
    // The signer certificates must travel in the blob; without them nobody can check it.
    BioPtr out(BIO_new(BIO_s_mem()));
    // CMS_NO_SIGNER_CERT_VERIFY leaves the certificate chain to the later check, so that a broken
    // signature and an unknown signer get different states. CMS_BINARY stops OpenSSL from
    // rewriting line ends, which would change the digest.
    const unsigned int flags = CMS_NO_SIGNER_CERT_VERIFY | CMS_BINARY;
    bool verified = false;
    if (detached) {
      // The memory BIO reads from data without copying it, so data has to stay unchanged while the
      // BIO exists.
      BioPtr content(BIO_new_mem_buf(data.constData(), data.size()));
      verified = CMS_verify(cms.get(), nullptr, nullptr, content.get(), nullptr, flags) == 1;
    } else {
      // Here the signed content is inside the CMS data and is written to out. A valid signature
      // over it says nothing yet about the file; the comparison below ties the two together.
      verified = CMS_verify(cms.get(), nullptr, nullptr, nullptr, out.get(), flags) == 1;
      if (verified) {
        char* bytes = nullptr;
        const long length = BIO_get_mem_data(out.get(), &bytes);
        const QByteArray embedded(bytes, int(length));
        if (sha1) {
          verified = embedded == QCryptographicHash::hash(data, QCryptographicHash::Sha1);
        } else {
          const auto* tstDer = reinterpret_cast<const unsigned char*>(embedded.constData());
          TstPtr tst(d2i_TS_TST_INFO(nullptr, &tstDer, long(embedded.size())));
          TS_MSG_IMPRINT* imprint = tst ? TS_TST_INFO_get_msg_imprint(tst.get()) : nullptr;
          // The token names its own digest algorithm. One that OpenSSL does not know gives null,
          // and the check then counts as failed.
          const EVP_MD* md =
              imprint ? EVP_get_digestbyobj(TS_MSG_IMPRINT_get_algo(imprint)->algorithm) : nullptr;
          unsigned char digest[EVP_MAX_MD_SIZE];
          unsigned int digestLength = 0;
          verified = md && EVP_Digest(data.constData(), size_t(data.size()), digest, &digestLength,
                                      md, nullptr) == 1;
          if (verified) {
            ASN1_OCTET_STRING* expected = TS_MSG_IMPRINT_get_msg(imprint);
            // The lengths are compared first, so memcmp() never reads past the shorter digest.
            verified = ASN1_STRING_length(expected) == int(digestLength) &&
                       memcmp(ASN1_STRING_get0_data(expected), digest, digestLength) == 0;
            if (const ASN1_GENERALIZEDTIME* time = TS_TST_INFO_get_time(tst.get()))
              result.signingTime = asn1Time(time);
          }
        }
      }
    }
    // The signer certificates are matched to the signers during CMS_verify(), so this has to come
    // after it. It also runs after a failed check, to name the signer in the result and to tell a
    // missing certificate from a bad signature.
    signers.reset(CMS_get0_signers(cms.get()));
    X509* signer =
        signers && sk_X509_num(signers.get()) > 0 ? sk_X509_value(signers.get(), 0) : nullptr;
    if (signer) {
      result.signer = nameText(X509_get_subject_name(signer), NID_commonName);
      result.issuer = nameText(X509_get_issuer_name(signer), NID_commonName);
    }
    if (!verified) {
      // The error is taken from the queue before further OpenSSL calls can add to it.
      const QString error = opensslError();
      if (!signer)
        return finish(ZuPDFSignatureValidation::Error,
                      tr("The signature data holds no signer certificate."));
      notes << error;
      return finish(ZuPDFSignatureValidation::Invalid,
                    tr("The signature is invalid: the signed data was changed or the signature "
                       "does not belong to it."));
    }
  }
  // Signing time from the signed attributes, when the signer gave one.
  if (!timestamp) {
    // Reads the first signer's attributes; the -1 starts the search at the beginning. Time stamps
    // skip this step because their time was already taken from the token.
    STACK_OF(CMS_SignerInfo)* infos = CMS_get0_SignerInfos(cms.get());
    CMS_SignerInfo* info =
        infos && sk_CMS_SignerInfo_num(infos) > 0 ? sk_CMS_SignerInfo_value(infos, 0) : nullptr;
    const int at = info ? CMS_signed_get_attr_by_NID(info, NID_pkcs9_signingTime, -1) : -1;
    if (at >= 0) {
      X509_ATTRIBUTE* attribute = CMS_signed_get_attr(info, at);
      ASN1_TYPE* value = X509_ATTRIBUTE_get0_type(attribute, 0);
      // The attribute may hold either of the two ASN.1 time types. OpenSSL keeps both in the same
      // string structure, which makes the cast below possible. A time that cannot be parsed leaves
      // the earlier one in place.
      if (value && (value->type == V_ASN1_UTCTIME || value->type == V_ASN1_GENERALIZEDTIME)) {
        const QDateTime time =
            asn1Time(reinterpret_cast<const ASN1_TIME*>(value->value.asn1_string));
        if (time.isValid())
          result.signingTime = time;
      }
    }
  }

  // Anything a reader parses outside the signed ranges was changed after signing.
  const QStringList changes = changesOutsideRange(p_file, data, start, end);

  // The signer's certificate against the trusted store.
  StorePtr store = loadStore(p_caFolder);
  X509* signer = sk_X509_value(signers.get(), 0);
  // Certificates carried in the signature only help to build the path to an issuer; trust comes
  // from the store. This may be null when there are none.
  CertsPtr chain(CMS_get1_certs(cms.get()));
  // The context borrows the store and the chain. It is declared after them and therefore destroyed
  // before them.
  StoreCtxPtr context(X509_STORE_CTX_new());
  // Stays in force when the store or the context cannot be set up, so such a failure ends in the
  // default case below and not as valid.
  int certError = X509_V_ERR_UNSPECIFIED;
  if (store && context &&
      X509_STORE_CTX_init(context.get(), store.get(), signer, chain.get()) == 1) {
    // PDF signing certificates need not be issued for a use such as TLS, so no particular purpose
    // is demanded.
    X509_STORE_CTX_set_purpose(context.get(), X509_PURPOSE_ANY);
    // The chain is checked as of the signing time: a certificate that ran from 2020 to 2022 still
    // passes for a signature dated 2021. Without a known time, the current one is used.
    if (result.signingTime.isValid())
      X509_VERIFY_PARAM_set_time(X509_STORE_CTX_get0_param(context.get()),
                                 time_t(result.signingTime.toSecsSinceEpoch()));
    certError =
        X509_verify_cert(context.get()) == 1 ? X509_V_OK : X509_STORE_CTX_get_error(context.get());
  }
  ERR_clear_error();
  // The reason goes into the details whatever the verdict becomes, so it also shows when the
  // changes below decide the state.
  if (certError != X509_V_OK)
    notes << tr("Certificate check: %1")
                 .arg(QString::fromLatin1(X509_verify_cert_error_string(certError)));

  // Later changes outrank the certificate result, so a changed document is reported as such even
  // when the signer is trusted.
  if (!changes.isEmpty()) {
    changeLines = changes;
    return finish(ZuPDFSignatureValidation::Unsafe,
                  tr("The signature is valid, but the document was changed after it was signed."));
  }
  switch (certError) {
    case X509_V_OK:
      return finish(
          timestamp ? ZuPDFSignatureValidation::Timestamp : ZuPDFSignatureValidation::Valid,
          timestamp ? tr("The document time stamp is valid.") : tr("The signature is valid."));
    // In these cases no path to a trusted issuer was found, which leaves the signer unknown. Other
    // errors, such as an expired certificate, fall to the default and count against the
    // certificate itself.
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
      return finish(ZuPDFSignatureValidation::Unknown,
                    tr("The signature is intact, but the signer's identity is unknown."));
    default:
      return finish(ZuPDFSignatureValidation::Cert,
                    tr("The signature is intact, but the signer's certificate is not valid."));
  }
}
