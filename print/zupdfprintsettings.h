#pragma once

#include <QList>
#include <QMarginsF>
#include <QPair>
#include <QString>
#include <QValidator>

class ZuPDFDocument;
class ZuPDFPage;
class ZuPDFPrintSource;
class ZuSettings;

// The choices of one print run that the program handles itself: pages, order and subset,
// orientation, duplex, contents, print area, placement, scaling and the order of copies.
// A plain value: the dialog edits one, the print job works on its own copy.
class ZuPDFPrintSettings {
 public:
  using PageRange = QPair<int, int>;  // 0-based first and last index, both included

  enum PageRangeType { AllPages = 0, CurrentPage = 1, CustomPages = 2 };
  enum PageSubset { EveryPage = 0, EvenPages = 1, OddPages = 2 };
  enum OrientationMode { AutoOrientation = 0, Portrait = 1, Landscape = 2 };
  enum Contents { PageContent = 1, Annotations = 2, FormFields = 4 };
  enum Area { EntirePaper = 0, PrinterMargins = 1, CustomMargins = 2 };
  enum ScaleMode { NoScaling = 0, FitPrintArea = 1, ShrinkToPrintArea = 2, UserScale = 3 };

  ZuPDFPrintSettings() = default;

  // Reads the "print/…" keys of |p_settings|; the ranges are clamped to |p_pageCount| when it
  // is given. Nothing happens without a store.
  void loadFromSettings(const ZuSettings* p_settings, const int* p_pageCount);
  void saveToSettings(ZuSettings* p_settings) const;

  // Replaces the custom ranges by those of a page-range text such as "1,3-5,7,10-20".
  void parsePageRanges(const QString& p_text, const int* p_pageCount);
  QString customPageRangesText() const;
  void setCustomPageRanges(const QList<PageRange>& p_ranges) { m_customPageRanges = p_ranges; }
  const QList<PageRange>& customPageRanges() const { return m_customPageRanges; }

  // The 0-based page indices to print, in printing order, before copies are added.
  QList<int> pageNumbers(const ZuPDFPrintSource* p_source) const;

  bool isLandscapeForPage(ZuPDFDocument* p_document, int p_pageIndex) const;
  bool isLandscapeForPage(const ZuPDFPage* p_page) const;

  int pageRangeType() const { return m_pageRangeType; }
  void setPageRangeType(int p_type) { m_pageRangeType = p_type; }
  int pageSubset() const { return m_pageSubset; }
  void setPageSubset(int p_subset) { m_pageSubset = p_subset; }
  bool pageOrderReversed() const { return m_pageOrderReversed; }
  void setPageOrderReversed(bool p_reversed) { m_pageOrderReversed = p_reversed; }
  int orientationMode() const { return m_orientationMode; }
  void setOrientationMode(int p_mode) { m_orientationMode = p_mode; }
  int duplexMode() const { return m_duplexMode; }
  void setDuplexMode(int p_mode) { m_duplexMode = p_mode; }
  int contents() const { return m_contents; }
  // The page content is always printed.
  void setContents(int p_contents) { m_contents = p_contents | PageContent; }
  bool autoCenter() const { return m_autoCenter; }
  void setAutoCenter(bool p_on) { m_autoCenter = p_on; }
  bool autoRotate() const { return m_autoRotate; }
  void setAutoRotate(bool p_on) { m_autoRotate = p_on; }
  int area() const { return m_area; }
  void setArea(int p_area) { m_area = p_area; }
  // Custom margins in points, meant for portrait paper.
  QMarginsF margins() const { return m_margins; }
  void setMargins(const QMarginsF& p_margins) { m_margins = p_margins; }
  int scaleMode() const { return m_scaleMode; }
  void setScaleMode(int p_mode) { m_scaleMode = p_mode; }
  double userScale() const { return m_userScale; }
  void setUserScale(double p_scale) { m_userScale = p_scale; }
  bool copiesInterleaved() const { return m_copiesInterleaved; }
  void setCopiesInterleaved(bool p_on) { m_copiesInterleaved = p_on; }

  bool operator==(const ZuPDFPrintSettings& p_other) const;
  bool operator!=(const ZuPDFPrintSettings& p_other) const { return !(*this == p_other); }

 private:
  int m_pageRangeType = AllPages;
  QList<PageRange> m_customPageRanges{PageRange(0, 0)};
  int m_pageSubset = EveryPage;
  bool m_pageOrderReversed = false;
  int m_orientationMode = AutoOrientation;
  int m_duplexMode = 0;
  int m_contents = PageContent | Annotations | FormFields;
  bool m_autoCenter = true;
  bool m_autoRotate = true;
  int m_area = PrinterMargins;
  QMarginsF m_margins;
  int m_scaleMode = ShrinkToPrintArea;
  double m_userScale = 1.0;
  bool m_copiesInterleaved = false;
};

// Accepts what a page-range text may hold (digits, ",", "-", blanks and the letter "r") and
// rewrites a text into its normal form.
class ZuCustomPageRangeValidator : public QValidator {
  Q_OBJECT

 public:
  ZuCustomPageRangeValidator(QObject* p_parent, int p_pageCount);

  State validate(QString& p_text, int& p_pos) const override;
  void fixup(QString& p_text) const override;

  void setPageCount(int p_pageCount) { m_pageCount = p_pageCount; }

 private:
  int m_pageCount = -1;
};
