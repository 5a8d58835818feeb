#pragma once

#include <QList>
#include <QPair>
#include <QPolygonF>
#include <QSet>

#include "fpdf_text.h"
#include "fpdfview.h"
#include "pdf/doc/fpdf_zu_snapshot.h"

class ZuPDFPage;
class ZuPDFPageText;

// What the blacken operation of one page, or merged of several, found and did.
struct ZuPDFTextBlackenResult {
  // 0 page not usable, 1 checked without a code, 2 checked with codes.
  int status = 0;
  // Check codes of ZuPDFTextBlackener, each once.
  QList<int> codes;
  // Black boxes painted.
  int boxCount = 0;
  // The page contents as they were before the change, with their page indexes; owned until
  // released or handed to the undo command.
  QList<QPair<FPDF_CONTENTSNAPSHOT, int>> snapshots;
  // The pages looked at.
  QSet<int> pageIndexes;
  // Runs of text that lay only partly under a box and could not be split (the clipping
  // text of a clip path): removed whole, the part outside the box with them.
  int wholeRuns = 0;

  void merge(const ZuPDFTextBlackenResult& p_other);
  // The code list is not empty and every code is |p_code|.
  bool allCodesEqual(int p_code) const;
  void releaseSnapshots();
};

// The page's part of blackening: checks the selected characters against the program's own
// text boxes and signs and paints one opaque black box over each selected run of text.
// The page then cuts the selected characters out of its content.
class ZuPDFTextBlackener {
 public:
  enum Code {
    NothingToBlacken = 0,
    AllInOwnTexts = 1,
    PartlyInOwnTexts = 2,
  };
  using Range = QPair<int, int>;

  ZuPDFTextBlackener(ZuPDFPage* p_page, const QList<Range>& p_ranges, bool p_includeOwnObjects);

  bool isValid() const { return m_valid; }
  // True when no code was added.
  bool check();
  QList<int> codes() const { return m_codes; }
  // Paints the boxes (the engine lock held by the caller); the content is not regenerated.
  void apply();
  int boxCount() const { return m_boxCount; }
  // The outlines of the boxes painted by the last apply, in page space.
  const QList<QPolygonF>& boxes() const { return m_boxes; }

 private:
  // The ranges without the characters of own text boxes and signs (all of them when own
  // objects are included).
  QList<Range> rangesToPaint() const;

  ZuPDFPage* m_page = nullptr;
  FPDF_PAGE m_pageHandle = nullptr;
  bool m_valid = false;
  ZuPDFPageText* m_pageText = nullptr;
  FPDF_TEXTPAGE m_textPage = nullptr;
  QList<Range> m_ranges;
  QList<int> m_codes;
  int m_boxCount = 0;
  QList<QPolygonF> m_boxes;
  bool m_includeOwnObjects = false;
};
