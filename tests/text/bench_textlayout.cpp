// Laying out a 10,000-character document of 200 paragraphs, and one keystroke's relayout and
// repaint in a 2,000-character box, each beside Qt's QTextLayout on the same text and font.
//   bench_textlayout

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTextStream>

#include <algorithm>

#include "model/zupdflibrary.h"
#include "text/zuftlibrary.h"
#include "text/zuftstartup.h"
#include "text/zutextcursor.h"
#include "text/zutextdocument.h"

namespace {

// Both engines get this one font file, so the timings compare layout work on the same glyphs. The
// run ends with code 2 when the font database holds no face with exactly this path.
const char* const kPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The word counter runs on from one paragraph to the next, so neighbouring paragraphs need not
// begin with the same word. Each one is filled past p_length and cut back to exactly that length,
// perhaps in the middle of a word: paragraphs(200, 50) gives 200 x 50 = 10,000 characters plus the
// 199 line feeds between them.
QString paragraphs(int p_count, int p_length) {
  static const QStringList kWords = {
      QStringLiteral("lorem"),  QStringLiteral("ipsum"), QStringLiteral("dolor"),
      QStringLiteral("sit"),    QStringLiteral("amet"),  QStringLiteral("text"),
      QStringLiteral("layout"), QStringLiteral("glyph"), QStringLiteral("run")};
  QStringList result;
  int w = 0;
  for (int p = 0; p < p_count; ++p) {
    QString paragraph;
    while (paragraph.size() < p_length) {
      paragraph += kWords.at(w++ % kWords.size());
      paragraph += QLatin1Char(' ');
    }
    result.append(paragraph.left(p_length));
  }
  return result.join(QLatin1Char('\n'));
}

// The median of p_runs timings of p_work, in microseconds.
template <typename F>
double medianMicros(int p_runs, F p_work) {
  QVector<double> times;
  for (int i = 0; i < p_runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    p_work();
    times.append(timer.nsecsElapsed() / 1000.0);
  }
  std::sort(times.begin(), times.end());
  // The middle of the sorted times: index 4 of 9 runs, 25 of 51. An even count would give the
  // upper of the two middle values, and p_runs must be at least 1, since an empty list has no
  // element to read.
  return times.at(times.size() / 2);
}

// Breaks each paragraph into lines of p_width and returns the total height. Lines are placed at
// the running y, so each layout already holds its final position and is drawn at the origin. A
// null p_painter measures layout alone.
double qtLayout(const QStringList& p_paragraphs,
                const QFont& p_font,
                double p_width,
                QPainter* p_painter) {
  double y = 0;
  for (const QString& text : p_paragraphs) {
    QTextLayout layout(text, p_font);
    // Keeps the shaped glyphs after endLayout(), so that a following draw need not shape the text
    // again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(p_width);
      line.setPosition(QPointF(0, y));
      y += line.height();
    }
    layout.endLayout();
    if (p_painter)
      layout.draw(p_painter, QPointF(0, 0));
  }
  return y;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to be set before QApplication is constructed, which picks the platform plugin; a value
  // from the environment wins.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ZuPDFLibrary::instance()->start();
  ZuFTStartup::startFontLibrary(nullptr);
  ZuFTLibrary* library = ZuFTLibrary::instance();
  // The scan may still be running on its worker thread, and the search below needs the finished
  // list of faces.
  library->waitForFontDatabase();
  const ZuFTFontDBFace* entry = nullptr;
  for (const ZuFTFontDBFace* face : library->database()->fileFaces())
    if (static_cast<const ZuFTFileFontDBFace*>(face)->path() == QLatin1String(kPath))
      entry = face;
  if (!entry)
    return 2;
  ZuTextCharFormat format;
  format.setFontFace(library->face(entry, true));
  format.setSize(12);
  const int qtId = QFontDatabase::addApplicationFont(QString::fromLatin1(kPath));
  QFont font(QFontDatabase::applicationFontFamilies(qtId).value(0));
  font.setPointSizeF(12);
  QTextStream out(stdout);

  // 10,000 characters in 200 paragraphs, 400 pt wide.
  const QString big = paragraphs(200, 50);
  ZuTextDocument document;
  document.setDefaultCharFormat(format);
  document.setSizePt(QSizeF(400, 100000));
  const double ours = medianMicros(9, [&]() {
    document.setPlainText(big);
    document.layout(true);
  });
  // Neither text nor width changes between these runs, so this times a layout with nothing new to
  // work out.
  const double oursRelayout = medianMicros(9, [&]() { document.layout(true); });
  // A new width makes every paragraph break its lines again.
  double width = 400;
  // The width starts at 400, so the runs use 401, 400, 401 and so on, and none repeats the width
  // before it.
  const double oursFresh = medianMicros(9, [&]() {
    width = width == 400 ? 401 : 400;
    document.setSizePt(QSizeF(width, 100000));
    document.layout(true);
  });
  // Split outside the timed work, so that Qt's figure holds layout only.
  const QStringList bigParagraphs = big.split(QLatin1Char('\n'));
  const double qt = medianMicros(9, [&]() { qtLayout(bigParagraphs, font, 400, nullptr); });
  out << "10,000 characters, 200 paragraphs: ours " << oursFresh / 1000
      << " ms (every line broken and placed again), " << ours / 1000
      << " ms (text set, shaped and laid out), " << oursRelayout / 1000
      << " ms (unchanged, laid out again); QTextLayout " << qt / 1000 << " ms\n";

  // One keystroke in a 2,000-character box: insert, relayout and repaint.
  const QString small = paragraphs(20, 100);
  ZuTextDocument box;
  box.setDefaultCharFormat(format);
  box.setSizePt(QSizeF(300, 2000));
  box.setPlainText(small);
  box.layout(true);
  ZuTextCursor cursor(&box);
  // The same spot as in the Qt half below: paragraph 10, offset 50.
  cursor.setPosition(box.position(10, 50));
  QImage image(300, 1200, QImage::Format_ARGB32_Premultiplied);
  // The inserted characters stay, so the box grows by one with each run, from 2,000 to 2,051
  // characters; the Qt half grows its text equally.
  const double keystroke = medianMicros(51, [&]() {
    cursor.insertText(QStringLiteral("x"));
    image.fill(Qt::white);
    QPainter painter(&image);
    box.paint(&painter, QTransform(), &cursor, -1);
  });
  QStringList smallParagraphs = small.split(QLatin1Char('\n'));
  // Each run builds a new QTextLayout for all 20 paragraphs, so Qt's figure covers shaping the
  // whole box again, not just the changed paragraph.
  const double qtKeystroke = medianMicros(51, [&]() {
    smallParagraphs[10].insert(50, QLatin1Char('x'));
    image.fill(Qt::white);
    QPainter painter(&image);
    qtLayout(smallParagraphs, font, 300, &painter);
  });
  out << "keystroke in 2,000 characters (insert, relayout, repaint): ours " << keystroke / 1000
      << " ms; QTextLayout " << qtKeystroke / 1000 << " ms\n";
  out.flush();
  ZuFTStartup::stopFontLibrary();
  ZuPDFLibrary::instance()->stop();
  return 0;
}
