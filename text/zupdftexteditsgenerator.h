#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QTransform>
#include <QVector>

#include <cmath>

#include "fpdf_text.h"
#include "fpdfview.h"
#include "model/zupdfpageprivatedata.h"
#include "model/zupdftextreconstructresult.h"

class ZuFTFace;
class ZuPDFPage;
class ZuPDFPageText;

// The base of the generators that turn characters of a page into editable text boxes: the
// records of glyphs, characters, runs and lines, the grouping of runs by angle into lines,
// and the builder that makes one text box of a group (its rich text, its page text box
// record and its marked objects in the page content).
class ZuPDFBaseTextEditsGenerator : public ZuPDFPageTextReconstructor {
 public:
  struct Glyph {
    quint32 index = 0;
    // Relative to the pen position, y up: top() is the lowest point, bottom() the highest.
    QRectF box;
    double advance = 0;
    double kerning = 0;
    double penOffset = 0;
  };
  struct Char {
    int index = -1;
    quint32 code = 0;
    double x = 0;
    double y = 0;
    double alignedX = 0;
    double alignedY = 0;
    QColor color;
    ZuFTFace* face = nullptr;
    double size = 0;
    double ascent = 0;
    double descent = 0;
    QVector<Glyph> glyphs;
    double advance = 0;
    QRectF spaceBox;
    double spaceAdvance = 0;
    double lineHeight = 0;
    double lineGap = 0;
    double letterSpacing = 0;
    // The page's text has a space before the character (one the text page made up for a gap
    // between words): the written line keeps a space there however narrow the gap.
    bool spaceBefore = false;
    // The advance the page draws the character with (0 when unknown), and whether it shares
    // its origin with the character before it (placed after that one instead).
    double pageAdvance = 0;
    bool stacked = false;
    // The face's kerning between this character and the next that its letter spacing counts
    // on (points, 0 for none): the layout kerns only letters of one format.
    double kerningAfter = 0;
  };
  struct Run {
    QVector<Char> chars;
    double angle = 0;
    ZuFTFace* face = nullptr;
    FPDF_PAGEOBJECT textObject = nullptr;
  };
  struct Line {
    double y = 0;
    double largestAscent = 0;
    double smallestDescent = 0;
    double upperExtent = 0;
    double lowerExtent = 0;
    double largestLineGap = 0;
    double lineSpacingFactor = 1.0;
    QVector<Run*> runs;
  };

  explicit ZuPDFBaseTextEditsGenerator(ZuPDFPage* p_page);
  bool isValid() const { return m_valid; }

  QList<ZuPDFPagePrivateData::TextDocument*> generatedTextDocuments() const override {
    return m_generatedTextDocuments;
  }

  // The angle group of a run angle in degrees: [2k - 1, 2k + 1) gives k.
  static int angleKey(double p_angle) { return int(std::floor((p_angle + 1) * 0.5)); }
  // Angle groups, lines and one text box per group.
  void buildTextBoxes(QVector<Run>& p_runs);
  // The lines of one angle group, top line first, runs left to right.
  QVector<Line> groupIntoLines(const QList<Run*>& p_group) const;
  void createTextBox(QVector<Line>& p_lines,
                     double p_angle,
                     bool p_distributeGaps,
                     bool p_adjustLineSpacing);
  // The right edge of the page's text in page space (0 without text): the margin a box made
  // from a line may grow to before its text wraps.
  double textRightEdge() const;

 protected:
  // Most spaces and blank lines put in at one place; what lies beyond stays as spacing.
  static constexpr int kMaxInserted = 200;

  QList<ZuPDFPagePrivateData::TextDocument*> m_generatedTextDocuments;
  ZuPDFPagePrivateData* m_privateData = nullptr;
  ZuPDFPagePrivateData::TextDocumentsItem* m_textDocumentsItem = nullptr;
  QTransform m_outputTransform;
  ZuPDFPage* m_page = nullptr;
  FPDF_PAGE m_pageHandle = nullptr;
  bool m_valid = false;
};

// Reads the selected characters from the page's text page, leaves out what can't be used or
// belongs to the program's own text boxes and signs, maps each text object's font to a face
// of the font database, measures every character in it and hands the runs to the builder.
class ZuPDFTextEditsFromFPDFTextReconstructor : public ZuPDFBaseTextEditsGenerator {
 public:
  using Report = ZuPDFTextReconstructResult::Report;

  ZuPDFTextEditsFromFPDFTextReconstructor(ZuPDFPage* p_page, const QList<Range>& p_ranges);
  ~ZuPDFTextEditsFromFPDFTextReconstructor() override;

  bool prepare() override;
  void generate() override;
  QList<Report> reports() const override { return m_reports; }
  QMap<QString, QString> fontMapping() const override { return m_fontMapping; }
  QList<Range> usedRanges() const override;

  ZuFTFace* mapFont(FPDF_PAGEOBJECT p_textObject);
  static QString stripSubsetPrefix(const QString& p_name);

  // Registers this reconstructor as the one the pages use.
  static void install();

 private:
  ZuPDFPageText* m_pageText = nullptr;
  FPDF_TEXTPAGE m_textPage = nullptr;
  QList<Range> m_ranges;
  QList<Report> m_reports;
  QVector<Run> m_runs;
  QMap<QString, QString> m_fontMapping;
};
