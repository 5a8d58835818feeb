#pragma once

#include <QList>
#include <QString>

#include "fpdf_doc.h"
#include "fpdf_formfill.h"

struct ZuPDFActionSource;

// What the single view reads of a PDF action to run it: its kind, its Next actions and its data,
// from the PDF layer's action calls and the model's action helper. Tests put actions of their
// own in its place. Every call takes the engine lock itself. A JavaScript action of a link or
// bookmark runs through the document's form handle, which asks before the script runs.
class ZuPDFViewActionModel {
 public:
  // Action kinds as the views run them (the layer's PDFACTION_* codes).
  enum Kind {
    Unsupported = 0,
    GoTo = 1,
    RemoteGoTo = 2,
    Uri = 3,
    Launch = 4,
    Named = 5,
    ResetForm = 6,
    SubmitForm = 7,
    JavaScript = 8,
  };

  virtual ~ZuPDFViewActionModel();

  virtual int kind(FPDF_DOCUMENT p_document, FPDF_ACTION p_action) const;
  // The action's Next actions, in order.
  virtual QList<FPDF_ACTION> nextActions(FPDF_DOCUMENT p_document, FPDF_ACTION p_action) const;
  virtual FPDF_DEST destination(FPDF_DOCUMENT p_document, FPDF_ACTION p_action) const;
  virtual QString filePath(FPDF_ACTION p_action) const;
  virtual QString uri(FPDF_DOCUMENT p_document, FPDF_ACTION p_action) const;
  virtual QString namedActionName(FPDF_ACTION p_action) const;
  // Runs a JavaScript action of a link or bookmark through the form handle.
  virtual void runJavaScript(FPDF_FORMHANDLE p_form,
                             const ZuPDFActionSource& p_source,
                             FPDF_ACTION p_action) const;

  // The registered model (owned by the caller), or the base.
  static ZuPDFViewActionModel* instance();
  static void setInstance(ZuPDFViewActionModel* p_model);
};
