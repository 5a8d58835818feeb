/*
 * Converts view destinations between the PDF layer's positional parameter arrays and named fields
 * with a presence flag each. fromDest() and fromValues() check the page and view type, then share
 * setParams() to hand out the slots; layerParameters() is the reverse mapping, so the two switches
 * must agree on slot order. The helper functions take the engine lock and look up links or names,
 * and the resulting destination holds plain values with no handle into the document.
 */
#include "model/zupdfdestination.h"

#include <QByteArray>

#include <algorithm>

#include "model/zupdflibrary.h"
#include "model/zupdftext_p.h"
#include "pdf/doc/fpdf_zu_link.h"

namespace {

// The view type of a destination with up to four parameter values and whether each is
// a number (a null parameter reads as 0 without its flag).
int readView(FPDF_DEST p_dest, float p_values[4], int p_hasValue[4]) {
  // The call needs somewhere to put the count, but fromDest() goes by the flags instead and offers
  // all four slots.
  unsigned long count = 0;
  return static_cast<int>(FPDFDest_GetView(p_dest, &count, p_values, p_hasValue));
}

void setParams(ZuPDFDestination& p_dest, int p_count, const float* p_values, const int* p_has) {
  auto take = [&](int p_i, double& p_value, bool& p_flag) {
    // A slot past the count or without its flag leaves the field at 0 and marked as missing.
    if (p_i < p_count && p_has[p_i]) {
      p_value = p_values[p_i];
      p_flag = true;
    }
  };
  switch (p_dest.viewType) {
    case ZuPDFDestination::XYZ:
      take(0, p_dest.left, p_dest.hasLeft);
      take(1, p_dest.top, p_dest.hasTop);
      take(2, p_dest.zoom, p_dest.hasZoom);
      // In PDF a zoom of 0 means the same as null, to keep the current zoom. Clearing the flag
      // makes both forms compare equal.
      if (p_dest.hasZoom && p_dest.zoom == 0) {
        p_dest.hasZoom = false;
      }
      break;
    case ZuPDFDestination::FitH:
    case ZuPDFDestination::FitBH:
      take(0, p_dest.top, p_dest.hasTop);
      break;
    case ZuPDFDestination::FitV:
    case ZuPDFDestination::FitBV:
      take(0, p_dest.left, p_dest.hasLeft);
      break;
    case ZuPDFDestination::FitR:
      // The array order is left, bottom, right, top, which differs from the order of the fields.
      take(0, p_dest.left, p_dest.hasLeft);
      take(1, p_dest.bottom, p_dest.hasBottom);
      take(2, p_dest.right, p_dest.hasRight);
      take(3, p_dest.top, p_dest.hasTop);
      break;
    default:
      break;
  }
}

}  // namespace

ZuPDFDestination ZuPDFDestination::fromDest(FPDF_DOCUMENT p_document, FPDF_DEST p_dest) {
  ZuPDFDestination dest;
  if (!p_document || !p_dest)
    return dest;
  dest.pageIndex = FPDFDest_GetDestPageIndex(p_document, p_dest);
  if (dest.pageIndex < 0)
    return dest;
  float values[4];
  int hasValue[4];
  dest.viewType = readView(p_dest, values, hasValue);
  if (dest.viewType == None)
    return dest;
  // Set only once page and view are known; the returns above leave it false, even when the page
  // index is already filled in.
  dest.valid = true;
  setParams(dest, 4, values, hasValue);
  return dest;
}

ZuPDFDestination ZuPDFDestination::fromValues(int p_pageIndex,
                                              int p_viewType,
                                              const QList<float>& p_params) {
  ZuPDFDestination dest;
  const int n = std::min(p_params.size(), 4);
  dest.pageIndex = p_pageIndex;
  if (p_pageIndex < 0)
    return dest;
  dest.viewType = p_viewType;
  if (p_viewType == None)
    return dest;
  dest.valid = true;
  float values[4] = {0, 0, 0, 0};
  // Plain values can't be null, so each one given counts as present. XYZ with 10 and 20 sets left
  // and top and leaves zoom missing, as the count is 2.
  const int has[4] = {1, 1, 1, 1};
  for (int i = 0; i < n; ++i)
    values[i] = p_params.at(i);
  setParams(dest, n, values, has);
  return dest;
}

int ZuPDFDestination::layerParameters(int p_hasValue[4], float p_values[4]) const {
  for (int i = 0; i < 4; ++i) {
    p_hasValue[i] = 0;
    p_values[i] = 0;
  }
  auto put = [&](int p_i, double p_value, bool p_flag) {
    // The value is stored even when its flag is 0, so the receiver must go by the flag: a missing
    // zoom goes out as 0 with flag 0.
    p_hasValue[p_i] = p_flag ? 1 : 0;
    p_values[p_i] = static_cast<float>(p_value);
  };
  switch (viewType) {
    case XYZ:
      put(0, left, hasLeft);
      put(1, top, hasTop);
      put(2, zoom, hasZoom);
      return 3;
    case FitH:
    case FitBH:
      put(0, top, hasTop);
      return 1;
    case FitV:
    case FitBV:
      put(0, left, hasLeft);
      return 1;
    case FitR:
      put(0, left, hasLeft);
      put(1, bottom, hasBottom);
      put(2, right, hasRight);
      put(3, top, hasTop);
      return 4;
    default:
      return 0;
  }
}

bool ZuPDFDestination::operator==(const ZuPDFDestination& p_other) const {
  if (valid != p_other.valid || pageIndex != p_other.pageIndex || viewType != p_other.viewType ||
      hasLeft != p_other.hasLeft || hasTop != p_other.hasTop || hasRight != p_other.hasRight ||
      hasBottom != p_other.hasBottom || hasZoom != p_other.hasZoom) {
    return false;
  }
  // The flags are equal by now, so testing this side's is enough. A value without its flag is
  // ignored: two missing zooms match whatever numbers they hold. Present values must match
  // exactly, with no tolerance.
  return (!hasLeft || left == p_other.left) && (!hasTop || top == p_other.top) &&
         (!hasRight || right == p_other.right) && (!hasBottom || bottom == p_other.bottom) &&
         (!hasZoom || zoom == p_other.zoom);
}

namespace ZuPDFDestinationHelper {

ZuPDFDestination linkDestination(FPDF_DOCUMENT p_document, FPDF_LINK p_link) {
  if (!p_link)
    return ZuPDFDestination();
  const ZuEngineLock locker;
  // One lock covers both the lookup and fromDest(), which relies on its caller for it.
  return ZuPDFDestination::fromDest(p_document, FPDFLink_GetDest(p_document, p_link));
}

QString linkNamedDestination(FPDF_LINK p_link) {
  if (!p_link)
    return QString();
  const ZuEngineLock locker;
  return ZuPDFText::readUtf16([&](FPDF_WCHAR* p_buffer, unsigned long p_length) {
    return FPDFLink_GetNamedDest(p_link, p_buffer, p_length);
  });
}

int namedDestinationCount(FPDF_DOCUMENT p_document) {
  if (!p_document)
    return 0;
  const ZuEngineLock locker;
  return static_cast<int>(FPDF_CountNamedDests(p_document));
}

QString namedDestinationName(FPDF_DOCUMENT p_document, int p_index) {
  if (!p_document || p_index < 0)
    return QString();
  const ZuEngineLock locker;
  long length = 0;
  // Without a buffer the call just reports the size in bytes.
  FPDF_GetNamedDest(p_document, p_index, nullptr, &length);
  if (length <= 0)
    return QString();
  QByteArray bytes(static_cast<int>(length), '\0');
  // Goes in as the buffer's size and comes back as the bytes filled, or -1 when the buffer is too
  // small, hence the test for 0 or less.
  long filled = length;
  if (!FPDF_GetNamedDest(p_document, p_index, bytes.data(), &filled) || filled <= 0)
    return QString();
  bytes.truncate(static_cast<int>(filled));
  return ZuPDFText::fromUtf16LE(bytes);
}

ZuPDFDestination resolveNamedDestination(FPDF_DOCUMENT p_document, const QString& p_name) {
  if (!p_document || p_name.isEmpty())
    return ZuPDFDestination();
  const ZuEngineLock locker;
  // Kept in a variable so that the pointer stays valid during the lookup. An unknown name gives a
  // null destination, which fromDest() turns into an invalid one.
  const QByteArray name = p_name.toUtf8();
  return ZuPDFDestination::fromDest(p_document,
                                    FPDF_GetNamedDestByName(p_document, name.constData()));
}

}  // namespace ZuPDFDestinationHelper
