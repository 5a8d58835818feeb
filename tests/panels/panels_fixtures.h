// Documents the panel tests and captures are made of.

#pragma once

#include <QByteArray>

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
// blob carries p_chain's certificate too when given.
QByteArray signedPdf(const Identity& p_signer, const Identity* p_chain, const char* p_subFilter);
// A later revision appended to the file.
QByteArray withIncrementalUpdate(const QByteArray& p_pdf);

}  // namespace panelstest
