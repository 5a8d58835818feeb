#pragma once

#include <QImage>
#include <QLineF>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <array>
#include <functional>

#include "model/zupdfpagetext.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "templates/zupdftocoptions.h"

class QWidget;
class ZuPDFDocument;
class ZuPDFDocumentView;
class ZuPDFPage;
class ZuTextDocument;

// One marked headline of the document, in table order.
struct ZuPDFTOCHeadline {
  struct Run {
    ZuPDFPageText::Run run;
    // The distance of the run's topmost point from the top of the page as it is shown.
    double topKey = 0;
  };

  int pageIndex = -1;
  int level = 0;
  int groupId = 0;
  QList<Run> runs;
  QString text;
  // One zero-based counter per level 1 to the headline's level; -1 for a skipped level.
  QVector<int> numbers;
};

// One laid-out title or entry of the table, in the space of the new pages (points, y up).
struct ZuPDFTOCLayoutItem {
  ZuPDFTOCLayoutItem() = default;
  ~ZuPDFTOCLayoutItem();
  ZuPDFTOCLayoutItem(const ZuPDFTOCLayoutItem&) = delete;
  ZuPDFTOCLayoutItem& operator=(const ZuPDFTOCLayoutItem&) = delete;

  ZuTextDocument* textDoc = nullptr;
  QPointF textPos;
  ZuTextDocument* pageNrDoc = nullptr;
  QPointF pageNrPos;
  ZuTextDocument* numberingDoc = nullptr;
  QPointF numberingPos;
  QRectF rect;
  int pageIndex = -1;
  int targetPageIndex = -1;
  int shownTargetPageIndex = -1;
  QPointF destPoint;
  int styleIndex = -1;
  bool isTitle = false;
  QLineF leaderLine;
};

// Generates a table of contents from the headline marks of a document: collects and numbers
// the headlines (prepare), lays the table out on new pages (layout), paints a laid-out page for
// the preview (renderPage) and puts the pages with their texts, leader lines and links into the
// document, undoably (generate).
//
// Each phase also runs in slices (begin, step, finish), so that a long table is made with the
// event loop running between the slices; runWithProgress drives a phase that way behind a
// progress window.
class ZuPDFTableOfContentsGenerator : public QObject {
  Q_OBJECT

 public:
  enum Phase { Collect = 0, Layout = 1, Generate = 2 };

  ZuPDFTableOfContentsGenerator(ZuPDFDocumentView* p_view,
                                ZuPDFDocument* p_document,
                                const ZuPDFTOCOptions& p_options);
  ~ZuPDFTableOfContentsGenerator() override;

  // False without view or document or when no headline was found.
  bool prepare();
  // False without headlines, font library, or with an unusable page or content area.
  bool layout();
  // The generated page that will have the index p_pageIndex at p_scale (times the screen's
  // pixels per point); a null image when there is nothing on it.
  QImage renderPage(int p_pageIndex, double p_scale) const;
  // Inserts the laid-out table; called after a successful layout.
  bool generate();

  // The phases in slices. begin() starts the phase (false when it can't start: the phase's
  // result is then false); step() works for about p_budgetMs and returns true when the phase
  // is done; finish() gives the phase's result. progress() and total() count its units.
  bool begin(Phase p_phase);
  bool step(double p_budgetMs);
  bool finish();
  void abort();
  bool isRunning() const { return m_running; }
  Phase phase() const { return m_phase; }
  int progress() const { return m_progress; }
  int total() const { return m_total; }
  // Runs the phase in slices of about p_sliceMs on this thread with a progress window over
  // p_parent; events are processed between the slices. The phase's result.
  bool runWithProgress(Phase p_phase, QWidget* p_parent, double p_sliceMs = 5.0);
  // The longest slice of the last runWithProgress, in milliseconds.
  double longestSliceMs() const { return m_longestSliceMs; }

  ZuPDFTOCOptions& options() { return m_options; }
  const ZuPDFTOCOptions& options() const { return m_options; }
  ZuPDFDocument* document() const { return m_document; }
  ZuPDFDocumentView* view() const { return m_view; }
  const QList<ZuPDFTOCHeadline>& headlines() const { return m_headlines; }
  const QList<ZuPDFTOCLayoutItem*>& items() const { return m_items; }
  // The links the last generate made, with their page indices.
  const QList<QPair<int, FPDF_ZU_ANNOTATION>>& createdLinks() const { return m_links; }

  static QString formatNumber(int p_counter, int p_numberingType);
  static QString numberingText(
      const QVector<int>& p_numbers,
      const std::array<ZuPDFTOCHeadlineStyle, ZuPDFTOCOptions::LevelCount>& p_styles);
  // An owned document of the text in the style; null when p_width or p_height is 0. A width
  // of 0 or less fits the document to its content; a height of 0 or less takes the occupied
  // height + 1.
  static ZuTextDocument* makeTextDocument(const ZuPDFTOCHeadlineStyle& p_style,
                                          const QString& p_text,
                                          int p_horizontalAlignment,
                                          int p_verticalAlignment,
                                          double p_width,
                                          double p_height);
  // Just after the last non-blank character of the last line, on its baseline; and at the
  // first non-blank character of the first line. Document coordinates (y down).
  static QPointF textEndPoint(const ZuTextDocument* p_document);
  static QPointF textStartPoint(const ZuTextDocument* p_document);
  // A Link annotation over p_area on the page p_pageIndex that goes to p_targetPageIndex at
  // p_destPoint; null when it could not be made.
  FPDF_ZU_ANNOTATION createLink(const QRectF& p_area,
                                int p_pageIndex,
                                int p_targetPageIndex,
                                const QPointF& p_destPoint);

 private:
  void clearItems();
  bool beginCollect();
  bool stepCollect(double p_budgetMs);
  void finishCollect();
  bool beginLayout();
  bool stepLayout(double p_budgetMs);
  void finishLayoutPageNumbers(ZuPDFTOCLayoutItem* p_item);
  bool beginGenerate();
  bool stepGenerate(double p_budgetMs);
  void finishGenerate();
  void writeItem(ZuPDFTOCLayoutItem* p_item);

  ZuPDFDocumentView* m_view;
  ZuPDFDocument* m_document;
  ZuPDFTOCOptions m_options;
  QList<ZuPDFTOCHeadline> m_headlines;
  QList<ZuPDFTOCLayoutItem*> m_items;
  QList<QPair<int, FPDF_ZU_ANNOTATION>> m_links;

  // The running phase.
  bool m_running = false;
  bool m_result = false;
  Phase m_phase = Collect;
  // The steps of a phase, in their order. Layout: the widths of the numberings, the headlines
  // placed on the pages, their page numbers. Generate: the items written, the new pages'
  // contents and document-wide texts, the links reported.
  enum class Stage {
    NumberingWidths,
    Headlines,
    PageNumbers,
    WriteItems,
    PageContents,
    ReportLinks,
  };
  Stage m_stage = Stage::NumberingWidths;
  int m_index = 0;
  int m_progress = 0;
  int m_total = 0;
  double m_longestSliceMs = 0;

  // Layout state.
  QRectF m_content;  // x from left to right, y from bottom (top()) to top (bottom())
  double m_pageNrWidth = 0;
  std::array<double, ZuPDFTOCOptions::LevelCount> m_numberingWidth{};
  int m_firstPage = 0;
  int m_currentPage = 0;
  double m_y = 0;
  int m_generatedPages = 0;

  // Generation state.
  int m_genFirst = 0;
  int m_genCount = 0;
  int m_oldPageCount = 0;
  int m_lastObjectBefore = -1;
  QList<QSharedPointer<ZuPDFPage>> m_heldPages;
};
