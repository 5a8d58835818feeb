#include "view/zupdfviewactionmodel.h"

#include <QByteArray>
#include <QMutexLocker>

#include "model/zupdflibrary.h"

namespace {
ZuPDFViewActionModel* g_model = nullptr;

// A string the engine writes into a buffer, UTF-8 or plain bytes, without trailing zeros.
QByteArray trimZeros(QByteArray p_bytes) {
  while (!p_bytes.isEmpty() && p_bytes.endsWith('\0'))
    p_bytes.chop(1);
  return p_bytes;
}
}  // namespace

ZuPDFViewActionModel::~ZuPDFViewActionModel() = default;

int ZuPDFViewActionModel::kind(FPDF_DOCUMENT, FPDF_ACTION p_action) const {
  if (!p_action)
    return Unsupported;
  QMutexLocker locker(ZuPDFLibrary::instance()->mutex());
  switch (FPDFAction_GetType(p_action)) {
    case PDFACTION_GOTO: return GoTo;
    case PDFACTION_REMOTEGOTO: return RemoteGoTo;
    case PDFACTION_URI: return Uri;
    case PDFACTION_LAUNCH: return Launch;
    default: return Unsupported;
  }
}

QList<FPDF_ACTION> ZuPDFViewActionModel::nextActions(FPDF_DOCUMENT, FPDF_ACTION) const {
  return {};
}

FPDF_DEST ZuPDFViewActionModel::destination(FPDF_DOCUMENT p_document, FPDF_ACTION p_action) const {
  if (!p_document || !p_action)
    return nullptr;
  QMutexLocker locker(ZuPDFLibrary::instance()->mutex());
  return FPDFAction_GetDest(p_document, p_action);
}

QString ZuPDFViewActionModel::filePath(FPDF_ACTION p_action) const {
  if (!p_action)
    return QString();
  QMutexLocker locker(ZuPDFLibrary::instance()->mutex());
  const unsigned long length = FPDFAction_GetFilePath(p_action, nullptr, 0);
  if (length == 0)
    return QString();
  QByteArray bytes(int(length), '\0');
  FPDFAction_GetFilePath(p_action, bytes.data(), length);
  return QString::fromUtf8(trimZeros(bytes));
}

QString ZuPDFViewActionModel::uri(FPDF_DOCUMENT p_document, FPDF_ACTION p_action) const {
  if (!p_document || !p_action)
    return QString();
  QMutexLocker locker(ZuPDFLibrary::instance()->mutex());
  const unsigned long length = FPDFAction_GetURIPath(p_document, p_action, nullptr, 0);
  if (length == 0)
    return QString();
  QByteArray bytes(int(length), '\0');
  FPDFAction_GetURIPath(p_document, p_action, bytes.data(), length);
  return QString::fromLatin1(trimZeros(bytes));
}

QString ZuPDFViewActionModel::namedActionName(FPDF_ACTION) const {
  return QString();
}

void ZuPDFViewActionModel::runJavaScript(FPDF_FORMHANDLE, const ZuPDFActionSource&, FPDF_ACTION) const {}

ZuPDFViewActionModel* ZuPDFViewActionModel::instance() {
  static ZuPDFViewActionModel base;
  return g_model ? g_model : &base;
}

void ZuPDFViewActionModel::setInstance(ZuPDFViewActionModel* p_model) {
  g_model = p_model;
}
