// Lines rebuilt from a page, in the main window as the program wires it. A word added to one:
// the longer line wraps, and its box grows downward only where the page below it is free;
// where the page's next line lies close below, the user is told once and the text stays in
// the box, hidden at its lower edge. Either way the page rendered from the saved file shows
// nothing new outside the box, and the saved text holds every word. A double click on a
// rebuilt word selects that word.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <string>
#include <vector>

#include "commands/framework/zupdftoolids.h"
#include "fpdf_text.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftexteditinteractable.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpageprivatedata.h"
#include "model/zupdfpagetext.h"
#include "pdf/doc/fpdf_zu_textpage.h"
#include "tests/appcommands/boxscript.h"
#include "tests/program/mainwindowtest.h"
#include "text/zupdftexteditor.h"
#include "text/zutextcursor.h"
#include "text/zutextdocument.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "widgets/kit/zumessagebox.h"

namespace {

namespace S = ZuPDFViewCoordSpace;

const char* const kFirstLine = "The quick brown fox jumps over the lazy dog again";

// A page of 400 x 300 points with the line |kFirstLine| at baseline 250 in |p_font| at 11 points
// and, when |p_nextLine|, a shorter line 13 points below it. A Nimbus font gets widths of its
// own, wider than the face's letters.
std::string page(bool p_nextLine, const std::string& p_font = "Helvetica") {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Contents 4 0 R /Resources << "
           "/Font << /H 5 0 R >> >> >>");
  std::string content = std::string("BT /H 11 Tf 40 250 Td (") + kFirstLine + ") Tj ";
  if (p_nextLine)
    content += "0 -13 Td (and runs into the woods where foxes wait.) Tj ";
  content += "ET\n";
  b.Stream(4, "", content);
  // A font this machine has under its own name, with letters drawn wider than its own: the
  // rebuilt line spaces the stand-in's letters out to where the page draws them.
  std::string widths;
  if (p_font.find("Nimbus") != std::string::npos) {
    widths = " /FirstChar 32 /LastChar 126 /Widths [";
    for (int code = 32; code <= 126; ++code)
      widths += code == 32 ? "250 " : "800 ";
    widths += "]";
  }
  b.Object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /" + p_font +
                  " /Encoding /WinAnsiEncoding" + widths + " >>");
  return b.Build();
}

using programtest::runTool;

// The first page of |p_file| as poppler renders it at 72 dpi (one pixel a point).
QImage rendered(const QString& p_file, const QString& p_stem) {
  return programtest::renderedPage(p_file, 1, p_stem);
}

// The first page of |p_file| as MuPDF renders it at 72 dpi.
QImage muRendered(const QString& p_file, const QString& p_png) {
  runTool(QStringLiteral("mutool"),
          {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("72"),
           QStringLiteral("-o"), p_png, p_file, QStringLiteral("1")});
  return QImage(p_png).convertToFormat(QImage::Format_RGB32);
}

// Page |p_page| of |p_file| as MuPDF renders it at 72 dpi.
QImage muRenderedPage(const QString& p_file, int p_page, const QString& p_png) {
  runTool(QStringLiteral("mutool"),
          {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("72"),
           QStringLiteral("-o"), p_png, p_file, QString::number(p_page)});
  return QImage(p_png).convertToFormat(QImage::Format_RGB32);
}

class TextBoxRoomWiringTest : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    startFontLibrary();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1000, 800)));
  }

  QPoint widgetPoint(const QPointF& p_pdfPoint) {
    int pageNr = 0;
    return single->mapPoint(p_pdfPoint, S::PdfPage, S::Widget, &pageNr).toPoint();
  }
  void sendMouse(QEvent::Type p_type, const QPoint& p_point, Qt::MouseButtons p_buttons) {
    const Qt::MouseButton button = p_type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(p_type, p_point, single->mapToGlobal(p_point), button, p_buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(single, &event);
  }
  void click(const QPoint& p_point) {
    sendMouse(QEvent::MouseMove, p_point, Qt::NoButton);
    sendMouse(QEvent::MouseButtonPress, p_point, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, p_point, Qt::NoButton);
    single->repaint();
  }
  ZuPDFPagePrivateData::TextDocument* box() {
    ZuPDFPagePrivateData::TextDocumentsItem* item =
        ZuPDFTextEditInteractable::itemOf(document->page(0).data());
    return item && item->textDocuments().size() == 1 ? item->textDocuments().first() : nullptr;
  }

  // Reconstructs the whole first line of the open page from the selection tool's toolbar.
  void reconstructFirstLine() {
    view->setActiveTool(ZuPDFToolId::TextSelect);
    ZuPDFPageText* text = document->page(0)->pageText();
    {
      const ZuEngineLock locker;
      const int count = FPDFText_CountChars(text->textPage());
      QString all;
      for (int i = 0; i < count; ++i)
        all += QChar(FPDFText_GetUnicode(text->textPage(), i));
      const int last = all.indexOf(QLatin1String("again")) + 4;
      ASSERT_GT(last, 40);
      text->setSelection(0, last, false);
    }
    apptest::BoxAnswerer answerer;
    ASSERT_TRUE(view->applyTextSelectionMarkup(single, ZuTextSelectType::Reconstruct));
    ASSERT_TRUE(box());
  }

  // Reconstructs the first line of the page, puts "very " at its start, saves, and checks the
  // messages, the box's growth, the saved text and the pixels outside the box.
  void addAWordAndSave(bool p_nextLine, int p_messages) {
    const QString stem = QString::fromStdString(dir.File("page"));
    ASSERT_NO_FATAL_FAILURE(openDocument("page.pdf", page(p_nextLine), 100));
    const QImage before = rendered(QString::fromStdString(path), stem + QStringLiteral("-before"));
    ASSERT_FALSE(before.isNull());
    apptest::BoxAnswerer answerer;
    ASSERT_NO_FATAL_FAILURE(reconstructFirstLine());
    ZuPDFPagePrivateData::TextDocument* record = box();
    const double height = record->frameSize().height();
    const QPoint inside = widgetPoint(record->position() + QPointF(20, -height / 2));
    click(inside);
    click(inside);
    QTest::keyClick(single, Qt::Key_Home);
    QTest::keyClicks(single, QStringLiteral("very "));
    single->repaint();
    click(widgetPoint(QPointF(200, 40)));
    if (p_messages > 0)
      (void)QTest::qWaitFor(
          [&] { return answerer.count(QStringLiteral("no longer fits")) >= p_messages; }, 5000);
    else
      (void)QTest::qWaitFor([&] { return record->frameSize().height() > height + 5; }, 5000);
    // No message more comes afterwards.
    QTest::qWait(100);
    EXPECT_EQ(answerer.count(QStringLiteral("no longer fits")), p_messages)
        << answerer.texts.join("|").toStdString();
    if (p_messages == 0)
      EXPECT_GT(record->frameSize().height(), height + 5) << "grown by a line";
    else
      EXPECT_LT(record->frameSize().height(), height + 5) << "no line more";

    const QString saved = stem + QStringLiteral("-saved.pdf");
    ASSERT_EQ(document->save(saved, 0, nullptr, true, false, 4), ZuPDFDocument::SaveResult::Saved);
    const QString words =
        QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {saved, QStringLiteral("-")}));
    for (const QString& word :
         QStringLiteral("very The quick brown fox jumps over the lazy dog").split(' '))
      EXPECT_TRUE(words.contains(word)) << word.toStdString() << " in " << words.toStdString();
    // The last word: in the page's text where the box shows it; where it is hidden, in the box
    // only (in the page it read into the next line).
    ZuTextDocument kept;
    ASSERT_TRUE(kept.fromByteArray(record->content(), true, 0));
    EXPECT_TRUE(kept.toPlainText().contains(QLatin1String("again")))
        << kept.toPlainText().toStdString();
    EXPECT_EQ(words.contains(QLatin1String("again")), p_messages == 0) << words.toStdString();
    // The page's next line reads as it did: a hidden word of the box is not read into it.
    if (p_nextLine) {
      const QString original = QString::fromUtf8(runTool(
          QStringLiteral("pdftotext"), {QString::fromStdString(path), QStringLiteral("-")}));
      const QString next = QStringLiteral("and runs into the woods where foxes wait.");
      EXPECT_TRUE(original.contains(next));
      EXPECT_TRUE(words.contains(next)) << words.toStdString();
    }
    // The box's final rectangle in pixels (y down from the page's top), with a pixel of slack
    // for the edges of its glyphs.
    const QPointF topLeft = record->position();
    const QSizeF size = record->frameSize();
    const QRect inBox(int(std::floor(topLeft.x())) - 1, int(std::floor(300 - topLeft.y())) - 1,
                      int(std::ceil(size.width())) + 3, int(std::ceil(size.height())) + 3);
    // Poppler's and MuPDF's pictures of the saved page change nowhere outside the box.
    const QString original = QString::fromStdString(path);
    const QImage muBefore = muRendered(original, stem + QStringLiteral("-mu-before.png"));
    const QImage muAfter = muRendered(saved, stem + QStringLiteral("-mu-after.png"));
    for (const auto& pictures :
         {std::make_pair(before, rendered(saved, stem + QStringLiteral("-after"))),
          std::make_pair(muBefore, muAfter)}) {
      const QImage& was = pictures.first;
      const QImage& after = pictures.second;
      ASSERT_FALSE(after.isNull());
      ASSERT_EQ(after.size(), was.size());
      int changed = 0;
      QPoint firstChanged;
      for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
          if (!inBox.contains(x, y) && after.pixel(x, y) != was.pixel(x, y) && changed++ == 0)
            firstChanged = QPoint(x, y);
      EXPECT_EQ(changed, 0) << (&pictures.first == &muBefore ? "mupdf" : "poppler") << " first at "
                            << firstChanged.x() << "," << firstChanged.y() << " outside the box "
                            << inBox.x() << "," << inBox.y() << " " << inBox.width() << "x"
                            << inBox.height();
    }
  }
};

// With the page's next line close below there is no room to grow: one message, the box as
// high as it was, its hidden last word in the box's text but not in the page's, where it read
// into the next line. (Before, the wrapped word was drawn below the box, over the next line.)
TEST_F(TextBoxRoomWiringTest, AWordAddedToALineAboveAnotherDrawsNothingOverIt) {
  addAWordAndSave(true, 1);
}

// With free room below, the box grows to hold the wrapped word, and no message is shown.
TEST_F(TextBoxRoomWiringTest, AWordAddedToALineWithRoomBelowGrowsItsBox) {
  addAWordAndSave(false, 0);
}

// Lines of R's reference manual rebuilt one at a time, a long word put at the start of each:
// the line wraps, the page's next line lies close below, and the wrapped text stays hidden at
// the box's lower edge. Nothing of it shows outside the box in the program's view, in
// poppler's or in MuPDF's picture of the saved page, and the next line's text reads as before.
class TextBoxManualLineTest : public TextBoxRoomWiringTest,
                              public ::testing::WithParamInterface<std::pair<int, double>> {};

TEST_P(TextBoxManualLineTest, AWordAddedToAManualLineDrawsNothingOverTheNextLine) {
  const QString manual = QStringLiteral("/usr/share/R/doc/manual/refman.pdf");
  ASSERT_TRUE(QFile::exists(manual)) << "r-doc-pdf";
  const int pageIndex = GetParam().first - 1;
  path = manual.toStdString();
  ASSERT_NO_FATAL_FAILURE(handOverPath());
  document = view->pdfDocument();
  ASSERT_TRUE(document);
  single->goToPage(2, pageIndex, true, false, true);
  QTest::qWait(300);
  QSharedPointer<ZuPDFPage> leaf = document->page(pageIndex);
  ASSERT_TRUE(leaf);
  // The page's lines by baseline, and the one at the asked share of the page's characters.
  double pageHeight = 0;
  int first = -1, last = -1;
  double lineY = 0;
  QString nextLineText;
  {
    const ZuEngineLock locker;
    pageHeight = FPDF_GetPageHeightF(leaf->handle());
    FPDF_TEXTPAGE textPage = leaf->pageText()->textPage();
    const int count = FPDFText_CountChars(textPage);
    ASSERT_GT(count, 200);
    std::vector<double> baselines(count, -1);
    for (int i = 0; i < count; ++i) {
      double x = 0, y = 0;
      if (FPDFText_GetTextObject(textPage, i) && FPDFText_GetCharOrigin(textPage, i, &x, &y))
        baselines[i] = y;
    }
    // From the asked share of the characters on, the first line of 60 characters or more
    // that fills the text's width, with another line close below it.
    int at = int(count * GetParam().second);
    double y = 0, nextY = 0;
    int next = 0;
    for (;;) {
      while (at < count && baselines[at] < 0)
        ++at;
      ASSERT_LT(at, count) << "no long line";
      y = baselines[at];
      first = at;
      last = at;
      while (last + 1 < count &&
             (baselines[last + 1] < 0 || std::abs(baselines[last + 1] - y) < 0.5))
        ++last;
      while (last > at && baselines[last] < 0)
        --last;
      next = last + 1;
      while (next < count && baselines[next] < 0)
        ++next;
      ASSERT_LT(next, count) << "no long line";
      nextY = baselines[next];
      double left = 0, right = 0, bottom = 0, top = 0;
      FPDFText_GetCharBox(textPage, last, &left, &right, &bottom, &top);
      if (last - first >= 60 && y - nextY > 0 && y - nextY < 16 &&
          right > FPDF_GetPageWidthF(leaf->handle()) * 0.75)
        break;
      at = next;
    }
    lineY = y;
    for (int i = next; i < count && (baselines[i] < 0 || std::abs(baselines[i] - nextY) < 0.5); ++i)
      if (baselines[i] >= 0)
        nextLineText += QChar(FPDFText_GetUnicode(textPage, i));
    view->setActiveTool(ZuPDFToolId::TextSelect);
    leaf->pageText()->setSelection(first, last, false);
  }
  SCOPED_TRACE(nextLineText.toStdString());
  // The line and the page's width around it in sight.
  {
    int pageNr = pageIndex;
    const QPointF a = single->mapPoint(QPointF(0, lineY + 40), S::PdfPage, S::LayoutPx, &pageNr);
    pageNr = pageIndex;
    const QPointF b = single->mapPoint(QPointF(600, lineY - 40), S::PdfPage, S::LayoutPx, &pageNr);
    single->ensureRectVisible(QRectF(a, b));
    single->repaint();
    QTest::qWait(300);
    single->repaint();
  }
  const QString stem = QString::fromStdString(dir.File("page"));
  const QImage before =
      programtest::renderedPage(manual, pageIndex + 1, stem + QStringLiteral("-before"));
  const QImage muBefore =
      muRenderedPage(manual, pageIndex + 1, stem + QStringLiteral("-mu-before.png"));
  const QImage viewBefore = single->grab().toImage().convertToFormat(QImage::Format_RGB32);
  apptest::BoxAnswerer answerer;
  ASSERT_TRUE(view->applyTextSelectionMarkup(single, ZuTextSelectType::Reconstruct));
  ZuPDFPagePrivateData::TextDocumentsItem* item = ZuPDFTextEditInteractable::itemOf(leaf.data());
  ASSERT_TRUE(item && item->textDocuments().size() == 1);
  ZuPDFPagePrivateData::TextDocument* record = item->textDocuments().first();
  const double height = record->frameSize().height();
  auto toWidget = [&](const QPointF& p_pdf) {
    int pageNr = pageIndex;
    return single->mapPoint(p_pdf, S::PdfPage, S::Widget, &pageNr).toPoint();
  };
  const QPoint inside = toWidget(record->position() + QPointF(20, -height / 2));
  click(inside);
  click(inside);
  QTest::keyClick(single, Qt::Key_Home);
  QTest::keyClicks(single, QStringLiteral("considerably lengthened "));
  single->repaint();
  {
    auto* edited = qobject_cast<ZuPDFTextEditInteractable*>(
        dynamic_cast<ZuPDFInteractionManager*>(view->interactionManager())->current().data());
    ASSERT_TRUE(edited && edited->editor() &&
                edited->editor()->document()->toPlainText().startsWith(
                    QLatin1String("considerably lengthened ")))
        << "cannot judge: the word was not typed into the box " << inside.x() << "," << inside.y()
        << " view " << single->width() << "x" << single->height() << " current " << (edited ? 1 : 0)
        << " pos " << record->position().x() << "," << record->position().y();
  }
  click(toWidget(QPointF(5, 5)));
  QTest::qWait(300);
  single->repaint();
  ASSERT_EQ(answerer.count(QStringLiteral("no longer fits")), 1)
      << "cannot judge: the line did not overflow; " << answerer.texts.join("|").toStdString();
  const QImage viewAfter = single->grab().toImage().convertToFormat(QImage::Format_RGB32);

  const QString saved = stem + QStringLiteral("-saved.pdf");
  ASSERT_EQ(document->save(saved, 0, nullptr, true, false, 4), ZuPDFDocument::SaveResult::Saved);
  const QString text = QString::fromUtf8(
      runTool(QStringLiteral("pdftotext"),
              {QStringLiteral("-f"), QString::number(pageIndex + 1), QStringLiteral("-l"),
               QString::number(pageIndex + 1), saved, QStringLiteral("-")}));
  EXPECT_TRUE(QString(text)
                  .remove(QLatin1Char(' '))
                  .contains(QString(nextLineText).remove(QLatin1Char(' '))))
      << text.toStdString();

  const QPointF topLeft = record->position();
  const QSizeF size = record->frameSize();
  const QRect inBox(int(std::floor(topLeft.x())) - 1, int(std::floor(pageHeight - topLeft.y())) - 1,
                    int(std::ceil(size.width())) + 3, int(std::ceil(size.height())) + 3);
  const QRect viewBox =
      QRect(toWidget(topLeft), toWidget(topLeft + QPointF(size.width(), -size.height())))
          .normalized()
          .adjusted(-2, -2, 2, 2);
  const struct {
    const char* reader;
    QImage was, now;
    QRect box;
  } pictures[] = {
      {"poppler", before,
       programtest::renderedPage(saved, pageIndex + 1, stem + QStringLiteral("-after")), inBox},
      {"mupdf", muBefore,
       muRenderedPage(saved, pageIndex + 1, stem + QStringLiteral("-mu-after.png")), inBox},
      {"view", viewBefore, viewAfter, viewBox},
  };
  // A pixel counts as changed where it is darker or lighter by a quarter of the range (the
  // regenerated page content moves anti-aliased edges of the page's own text by a shade).
  for (const auto& picture : pictures) {
    SCOPED_TRACE(picture.reader);
    ASSERT_EQ(picture.now.size(), picture.was.size());
    int changed = 0;
    QPoint firstChanged;
    for (int y = 0; y < picture.now.height(); ++y)
      for (int x = 0; x < picture.now.width(); ++x)
        if (!picture.box.contains(x, y) &&
            std::abs(qGray(picture.now.pixel(x, y)) - qGray(picture.was.pixel(x, y))) > 64 &&
            changed++ == 0)
          firstChanged = QPoint(x, y);
    EXPECT_EQ(changed, 0) << "first at " << firstChanged.x() << "," << firstChanged.y()
                          << " outside the box " << picture.box.x() << "," << picture.box.y() << " "
                          << picture.box.width() << "x" << picture.box.height();
  }
}

INSTANTIATE_TEST_SUITE_P(Refman,
                         TextBoxManualLineTest,
                         ::testing::Values(std::make_pair(1647, 0.3),
                                           std::make_pair(1647, 0.6),
                                           std::make_pair(1647, 0.45),
                                           std::make_pair(500, 0.5),
                                           std::make_pair(1000, 0.35)));

// A double click on a word of a rebuilt line selects that word, whole, on the box as it lies
// on the page and on the box being edited, in standard faces and in a face the page draws
// wider than the machine's face of its name. (There the gaps the narrower stand-in letters
// left inside words became spaces, "f o x", and a click on "fox" selected part of it.)
class TextBoxWordWiringTest : public TextBoxRoomWiringTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(TextBoxWordWiringTest, ADoubleClickOnARebuiltWordSelectsThatWord) {
  const QStringList words =
      QString::fromLatin1(kFirstLine).split(QLatin1Char(' '), Qt::SkipEmptyParts);
  {
    const std::string face = GetParam();
    // Where each word's characters are drawn on the page, before the line is rebuilt.
    ASSERT_NO_FATAL_FAILURE(openDocument("face.pdf", page(false, face), 100));
    QList<QRectF> wordBoxes;
    {
      const ZuEngineLock locker;
      FPDF_TEXTPAGE textPage = document->page(0)->pageText()->textPage();
      int at = 0;
      for (const QString& word : words) {
        QRectF united;
        for (int i = 0; i < word.size(); ++i, ++at) {
          double l = 0, r = 0, b = 0, t = 0;
          ASSERT_TRUE(FPDFText_GetCharBox(textPage, at, &l, &r, &b, &t));
          united |= QRectF(QPointF(l, b), QPointF(r, t));
        }
        ++at;  // the space
        wordBoxes.append(united);
      }
    }
    ASSERT_NO_FATAL_FAILURE(reconstructFirstLine());
    for (int w = 0; w < words.size(); ++w) {
      SCOPED_TRACE(words[w].toStdString());
      for (const double along : {0.2, 0.5, 0.8}) {
        // On the box as it lies on the page (left first), and on the box being edited.
        if (along == 0.2) {
          click(widgetPoint(QPointF(200, 40)));
          QTest::qWait(20);
        }
        const QRectF& r = wordBoxes[w];
        const QPoint point = widgetPoint(QPointF(r.left() + r.width() * along, r.center().y()));
        sendMouse(QEvent::MouseButtonPress, point, Qt::LeftButton);
        sendMouse(QEvent::MouseButtonRelease, point, Qt::NoButton);
        // The view paints between the two clicks, as it does for a person's.
        single->repaint();
        QMouseEvent event(QEvent::MouseButtonDblClick, point, single->mapToGlobal(point),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(single, &event);
        sendMouse(QEvent::MouseButtonRelease, point, Qt::NoButton);
        single->repaint();
        auto* edited = qobject_cast<ZuPDFTextEditInteractable*>(
            dynamic_cast<ZuPDFInteractionManager*>(view->interactionManager())->current().data());
        ASSERT_TRUE(edited && edited->editor());
        const ZuTextCursor* cursor = edited->editor()->cursor();
        const QString selected = edited->editor()->document()->toPlainText().mid(
            cursor->selectionStart(), cursor->selectionEnd() - cursor->selectionStart());
        EXPECT_EQ(selected.toStdString(), words[w].toStdString()) << "at " << along;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Faces,
                         TextBoxWordWiringTest,
                         ::testing::Values("Times-Roman",
                                           "Helvetica",
                                           "Courier",
                                           "Times-Italic",
                                           "NimbusRoman-Regular"));

}  // namespace
