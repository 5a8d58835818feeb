/*
 * Reads PDF actions for the views through the engine and the action helper, and starts their
 * scripts. Callers reach it through instance(), which yields a registered replacement or the
 * built-in model; the methods keep no state of their own between calls.
 */
#include "view/zupdfviewactionmodel.h"

#include <QByteArray>

#include "model/zupdfaction.h"
#include "model/zupdfdocumenthelpers.h"
#include "model/zupdflibrary.h"
#include "pdf/annot/fpdf_zu_formfill.h"
#include "pdf/doc/fpdf_zu_action.h"

namespace {
// Not owned; null selects the built-in model.
ZuPDFViewActionModel* g_model = nullptr;
}  // namespace

ZuPDFViewActionModel::~ZuPDFViewActionModel() = default;

int ZuPDFViewActionModel::kind(FPDF_DOCUMENT, FPDF_ACTION p_action) const {
  if (!p_action)
    return Unsupported;
  const ZuEngineLock locker;
  const int type = static_cast<int>(FPDFAction_GetType(p_action));
  // Engine codes outside 1 to 8 become Unsupported, so callers can switch on Kind alone. The enum
  // values must stay equal to the engine's codes.
  return type >= GoTo && type <= JavaScript ? type : Unsupported;
}

// Returns direct successors only; a caller that wants the whole chain has to ask again for each
// one. Null entries are left out, so the list can be shorter than the engine's count.
QList<FPDF_ACTION> ZuPDFViewActionModel::nextActions(FPDF_DOCUMENT, FPDF_ACTION p_action) const {
  QList<FPDF_ACTION> next;
  if (!p_action)
    return next;
  const ZuEngineLock locker;
  const int count = FPDFAction_GetSubActionCount(p_action);
  for (int i = 0; i < count; ++i) {
    if (FPDF_ACTION action = FPDFAction_GetSubAction(p_action, i))
      next.append(action);
  }
  return next;
}

FPDF_DEST ZuPDFViewActionModel::destination(FPDF_DOCUMENT p_document, FPDF_ACTION p_action) const {
  if (!p_document || !p_action)
    return nullptr;
  const ZuEngineLock locker;
  return FPDFAction_GetDest(p_document, p_action);
}

QString ZuPDFViewActionModel::filePath(FPDF_ACTION p_action) const {
  return ZuPDFActionHelper::filePath(p_action);
}

QString ZuPDFViewActionModel::uri(FPDF_DOCUMENT p_document, FPDF_ACTION p_action) const {
  return ZuPDFActionHelper::uri(p_document, p_action);
}

QString ZuPDFViewActionModel::namedActionName(FPDF_ACTION p_action) const {
  return ZuPDFActionHelper::namedActionName(p_action);
}

void ZuPDFViewActionModel::runJavaScript(FPDF_FORMHANDLE p_form,
                                         const ZuPDFActionSource& p_source,
                                         FPDF_ACTION p_action) const {
  if (!p_form || !p_action)
    return;
  // The engine's runner asks the form environment's script decision before the script runs.
  const ZuEngineLock locker;
  // The source's kind picks the engine call. If the handle for that kind is null, or the kind is
  // another one, nothing runs.
  if (p_source.kind == ZuPDFActionSource::Link && p_source.link)
    FORM_DoLinkJavaScriptAction(p_form, p_source.link, p_action);
  else if (p_source.kind == ZuPDFActionSource::Bookmark && p_source.bookmark)
    FORM_DoBookmarkJavaScriptAction(p_form, p_source.bookmark, p_action);
}

ZuPDFViewActionModel* ZuPDFViewActionModel::instance() {
  static ZuPDFViewActionModel base;
  return g_model ? g_model : &base;
}

// The previous model is not deleted. A registered model must outlive its use here; passing null
// before destroying it brings the built-in one back.
void ZuPDFViewActionModel::setInstance(ZuPDFViewActionModel* p_model) {
  g_model = p_model;
}
