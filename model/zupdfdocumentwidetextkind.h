#pragma once

#include <QSet>

// The four document-wide texts every page shows. The numbers are the text documents' kinds
// as the document's own data and the "DocId" mark of the page content written for them hold
// them, so they never change; on-page text boxes use the positive kinds.
enum class ZuPDFDocumentWideTextKind : int {
  Header = -1,
  Footer = -2,
  PageNumbering = -3,
  Watermark = -4,
};

inline uint qHash(ZuPDFDocumentWideTextKind p_kind, uint p_seed = 0) {
  return ::qHash(static_cast<int>(p_kind), p_seed);
}

// A choice of document-wide texts, as a run that applies or removes them takes it.
using ZuPDFDocumentWideTextKindSet = QSet<ZuPDFDocumentWideTextKind>;

namespace ZuPDFDocumentWideTextKinds {

constexpr int number(ZuPDFDocumentWideTextKind p_kind) {
  return static_cast<int>(p_kind);
}
// Whether a stored text-document kind is one of the four.
constexpr bool isDocumentWide(int p_number) {
  return p_number <= number(ZuPDFDocumentWideTextKind::Header) &&
         p_number >= number(ZuPDFDocumentWideTextKind::Watermark);
}
// The set of a stored text-document kind: empty for an on-page text box's kind.
inline ZuPDFDocumentWideTextKindSet setOf(int p_number) {
  if (!isDocumentWide(p_number))
    return {};
  return {static_cast<ZuPDFDocumentWideTextKind>(p_number)};
}
// Whether |p_set| holds the stored text-document kind |p_number|.
inline bool contains(const ZuPDFDocumentWideTextKindSet& p_set, int p_number) {
  return isDocumentWide(p_number) &&
         p_set.contains(static_cast<ZuPDFDocumentWideTextKind>(p_number));
}
// The texts laid out on each page alone, which a new page takes on; the page number depends
// on the pages before it as well.
inline ZuPDFDocumentWideTextKindSet pageLocal() {
  return {ZuPDFDocumentWideTextKind::Header, ZuPDFDocumentWideTextKind::Footer,
          ZuPDFDocumentWideTextKind::Watermark};
}
inline ZuPDFDocumentWideTextKindSet pageNumbering() {
  return {ZuPDFDocumentWideTextKind::PageNumbering};
}
inline ZuPDFDocumentWideTextKindSet all() {
  return {ZuPDFDocumentWideTextKind::Header, ZuPDFDocumentWideTextKind::Footer,
          ZuPDFDocumentWideTextKind::PageNumbering, ZuPDFDocumentWideTextKind::Watermark};
}

}  // namespace ZuPDFDocumentWideTextKinds
