#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QSharedPointer>
#include <QString>

#include "fpdfview.h"
#include "model/zupdfpageprivatedata.h"
#include "pdf/doc/fpdf_zu_snapshot.h"

class ZuPDFPage;

// What the reconstruct operation of one page, or merged of several, found and made.
struct ZuPDFTextReconstructResult {
  // A problem the preparation met: code and, for code 2, the bits of what was missing.
  struct Report {
    int code = 0;
    int detail = 0;
    bool operator==(const Report& p_other) const {
      return code == p_other.code && detail == p_other.detail;
    }
  };

  // 0 nothing reconstructable on the page, 1 prepared without reports, 2 with reports.
  int status = 0;
  QList<Report> reports;
  // PDF font key to the display name of the application face chosen for it ("-" for none).
  QMap<QString, QString> fontMapping;
  // The text boxes made, with their page indexes (owned by the pages' private data).
  QList<QPair<ZuPDFPagePrivateData::TextDocument*, int>> textDocuments;
  // The page contents as they were before the change; owned until released or handed on.
  QList<QPair<FPDF_CONTENTSNAPSHOT, int>> snapshots;
  // The pages whose private data holds the text boxes made: loaded while the result lives.
  QList<QSharedPointer<ZuPDFPage>> pages;

  void merge(const ZuPDFTextReconstructResult& p_other);
  bool allReportsHaveCode(int p_code) const;
  void releaseSnapshots();
};

// The page's reconstructor of editable text boxes from its selected text, made by the text
// floor (which holds the rich text and the fonts) through the factory it registers.
class ZuPDFPageTextReconstructor {
 public:
  using Range = QPair<int, int>;
  virtual ~ZuPDFPageTextReconstructor();
  // Collects the characters; true when nothing had to be reported.
  virtual bool prepare() = 0;
  // Builds the text boxes from what prepare() collected (page content not regenerated).
  virtual void generate() = 0;
  virtual QList<ZuPDFTextReconstructResult::Report> reports() const = 0;
  virtual QMap<QString, QString> fontMapping() const = 0;
  virtual QList<ZuPDFPagePrivateData::TextDocument*> generatedTextDocuments() const = 0;
  // The text-page characters that went into the text boxes, as ranges.
  virtual QList<Range> usedRanges() const = 0;

  using Factory = ZuPDFPageTextReconstructor* (*)(ZuPDFPage* p_page, const QList<Range>& p_ranges);
  static void setFactory(Factory p_factory);
  static Factory factory();
};
