#pragma once

#include "fpdf_formfill.h"

class ZuPDFDocument;
class ZuPDFPage;

// The engine's form-fill environment of one document, as the document sees it. The form
// fields implement it; the document takes ownership of the object given to it, attaches it
// once the engine document is loaded and deletes it before the engine document closes.
class ZuPDFFormEnvironment {
 public:
  virtual ~ZuPDFFormEnvironment() = default;

  // The form handle of |p_document|'s environment: null without a document, without an
  // environment or before its init.
  static FPDF_FORMHANDLE formHandleOf(const ZuPDFDocument* p_document);

  // Binds the environment to the loaded document (under the engine lock).
  virtual void init(ZuPDFDocument* p_document) = 0;
  // The engine's form handle for drawing form fields; null before init.
  virtual FPDF_FORMHANDLE formHandle() const = 0;
  // The alpha the environment draws form-field highlights with (0 to 255); printing turns it
  // off for its render and restores this value.
  virtual unsigned char formFieldHighlightAlpha() const = 0;
  // Whether the calling thread is the one the engine's form may be used on (the thread that
  // made it); other threads only draw the pages the form has taken in already.
  virtual bool isFormThread() const { return true; }
  // Takes in a page that was loaded on another thread (ZuPDFPage::isFormPending); called on
  // the form's thread under the engine lock.
  virtual void takeInPage(ZuPDFPage*) {}
};
