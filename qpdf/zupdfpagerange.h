#pragma once

#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

// One item of a page-range text such as "1,3-5,r1": a run of pages, every step-th page of it,
// added count times. Page numbers are 1-based; -1 stands for "e", the last page.
struct ZuPDFPageRange {
  // A run of 0-based page indices {first, last}; first above last runs backwards.
  using Run = QPair<int, int>;

  int start = 1;
  bool startFromEnd = false;
  int end = 1;
  bool endFromEnd = false;
  int step = 1;
  int count = 1;
  bool valid = false;

  // Reads one item; an item that doesn't parse comes back with valid false.
  static ZuPDFPageRange parse(const QString& p_text);
  // Reads a comma-separated list into p_ranges. True when the text held at least one item and
  // every item was valid; parsing stops at the first invalid item. With a page count, an item
  // repeated more often than the document has pages is invalid too.
  static bool parseList(const QString& p_text,
                        QVector<ZuPDFPageRange>& p_ranges,
                        int p_pageCount = -1);
  // An item may be repeated at most as often as the document has pages: a larger "*count"
  // yields nothing (it would only build runs by the million).
  bool fitsPageCount(int p_pageCount) const;

  // Adds the runs of this item for a document of p_pageCount pages.
  void expand(int p_pageCount, QVector<Run>& p_runs, bool p_append) const;
  // The runs of every valid item, in list order; p_runs is emptied first.
  static void expandList(const QVector<ZuPDFPageRange>& p_ranges,
                         int p_pageCount,
                         QVector<Run>& p_runs);

  // The item as a qpdf page range of page numbers, "-" and ","; empty when it yields no page.
  QString toResolvedString(int p_pageCount) const;
  static QString listToResolvedString(const QVector<ZuPDFPageRange>& p_ranges, int p_pageCount);
};

// The texts that explain the page-range syntax to the user: the help shown from a help button
// and the tool tip of a range field, both HTML.
class ZuPDFPageRangeHelp : public QObject {
  Q_OBJECT

 public:
  static QString helpText();
  static QString toolTipText();
};
