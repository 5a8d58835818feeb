// Documents the panel tests and captures are made of.

#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace panelstest {

// Twelve comments of six kinds by Alice and Bob on three pages, with replies, review and
// marked states, and a link and a caret that the comments panel never lists. Every
// annotation's Contents is its name (c1 to c12, r1 to r3 for replies, s1 to s4 for states).
QByteArray commentsPdf();

struct Identity {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  Identity() = default;
  Identity(const Identity&) = delete;
  Identity& operator=(const Identity&) = delete;
  ~Identity();
};

// A certificate for p_name signed by p_issuer (itself when null).
void makeIdentity(Identity& p_identity, const char* p_name, const Identity* p_issuer, bool p_ca);
// A one-page PDF with one signature field, signed over its byte ranges by p_signer; the
// blob carries p_chain's certificate too when given. The byte range starts at p_skipStart
// and leaves the last p_leaveOutEnd bytes out (both 0 for a range as signers write it).
QByteArray signedPdf(const Identity& p_signer,
                     const Identity* p_chain,
                     const char* p_subFilter,
                     int p_skipStart = 0,
                     int p_leaveOutEnd = 0);
// A one-page form signed as signedPdf signs: the signature field and the text field "name"
// (value "Anna", its widget at [40 200 260 230]) on the page.
QByteArray signedFormPdf(const Identity& p_signer, const Identity* p_chain);
// Fills the last signature placeholder of p_pdf, the byte range as signedPdf makes it.
QByteArray signLast(QByteArray p_pdf,
                    const Identity& p_signer,
                    const Identity* p_chain,
                    int p_skipStart = 0,
                    int p_leaveOutEnd = 0);
// A later revision appended to the file: the objects it (re)defines by number, then what
// ends it (the end-of-file marker as a writer writes it, or anything else) and extra
// trailer entries.
QByteArray withRevision(const QByteArray& p_pdf,
                        const QList<QPair<int, QByteArray>>& p_objects,
                        const QByteArray& p_end = "%%EOF\n",
                        const QByteArray& p_trailer = QByteArray());
// A later revision that changes nothing a reader shows (a new Info dictionary).
QByteArray withIncrementalUpdate(const QByteArray& p_pdf);
// A later revision that draws on the first page of signedPdf, ended by p_end.
QByteArray withPageChange(const QByteArray& p_pdf, const QByteArray& p_end = "%%EOF\n");
// A later revision that adds a second signature field, signed by p_signer over the file.
QByteArray withSecondSignature(const QByteArray& p_pdf,
                               const Identity& p_signer,
                               const Identity* p_chain);

}  // namespace panelstest
