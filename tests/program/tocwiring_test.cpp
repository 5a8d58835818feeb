// The table of contents in the main window as the program wires it: headlines marked with the
// text select tool at the ribbon's levels, the table generated through the ribbon's command and
// its options window, read back through the engine and pdftotext, its links followed, undone
// to the byte and redone.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "appcommands/zuappcommandservices.h"
#include "appcommands/zudocumentsettingcommands.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/framework/zupdftoolids.h"
#include "fpdf_annot.h"
#include "fpdf_doc.h"
#include "fpdf_text.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentfontcache.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpagetext.h"
#include "program/zumainwidgetadapter.h"
#include "services/zumeasureunit.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "templates/zupdftableofcontentsgenerator.h"
#include "templates/zupdftocoptionseditwidget.h"
#include "tests/appcommands/boxscript.h"
#include "tests/common/enginelock.h"
#include "tests/common/text_pdf.h"
#include "tests/program/documentwidetexts.h"
#include "tests/program/mainwindowtest.h"
#include "text/zuftlibrary.h"
#include "text/zuftstartup.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "widgets/window/zucustomtitlebarwindow.h"

using testengine::locked;

namespace {

namespace S = ZuPDFViewCoordSpace;
using texttest::Line;

struct Headline {
  int page;
  int level;
  std::string text;
  double size;
};

using programtest::sendMouse;

QString simplified(QString p_text) {
  p_text.remove(QChar(0xFFFE));
  p_text.remove(QChar(0));
  p_text.replace(QChar(0x2), QLatin1Char('-'));
  return p_text.simplified();
}

// Every headline's text followed by its page number, in order, inside p_text.
void expectEntriesInOrder(const QString& p_text,
                          const std::vector<Headline>& p_headlines,
                          const std::vector<int>& p_numbers,
                          const char* p_reader) {
  const QString text = simplified(p_text);
  int from = 0;
  for (size_t i = 0; i < p_headlines.size(); ++i) {
    const QString entry = QString::fromStdString(p_headlines[i].text) + QLatin1Char(' ') +
                          QString::number(p_numbers[i]);
    const int at = text.indexOf(entry, from);
    ASSERT_GE(at, 0) << p_reader << ": entry " << i << " \"" << entry.toStdString() << "\" after "
                     << from << " in: " << text.mid(from, 300).toStdString();
    from = at + entry.size();
  }
}

class TOCWiringTest : public programtest::MainWindowTest {
 protected:
  static void SetUpTestSuite() {
    MainWindowTest::SetUpTestSuite();
    if (!ZuFTLibrary::instance()->database()) {
      ZuFTStartup::startFontLibrary(nullptr);
      ZuFTLibrary::instance()->waitForFontDatabase();
    }
  }

  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1000, 800), [](ZuSettings* p_settings) {
      p_settings->setValue(QStringLiteral("measure/unit"), 4);
    }));
  }

  void open(const std::vector<std::string>& p_contents) {
    openDocument("toc.pdf", texttest::TextDocument(p_contents), 50);
  }

  // The pages of the headlines, each headline a line of its own, with a body line per page.
  static std::vector<std::string> contentsOf(const std::vector<Headline>& p_headlines,
                                             int p_pages) {
    std::vector<std::string> contents(p_pages);
    std::vector<int> onPage(p_pages, 0);
    for (const Headline& h : p_headlines)
      contents[h.page] += Line(20, 720 - 70 * onPage[h.page]++, h.text, h.size);
    for (int p = 0; p < p_pages; ++p)
      contents[p] += Line(20, 80, "Body text of page " + std::to_string(p + 1), 10);
    return contents;
  }

  // The characters of the text on the page: first and last index.
  QPair<int, int> find(int p_page, const std::string& p_text) {
    const ZuEngineLock locker;
    QSharedPointer<ZuPDFPage> page = document->page(p_page);
    FPDF_TEXTPAGE text = locked([&] { return FPDFText_LoadPage(page->handle()); });
    const std::u16string needle(p_text.begin(), p_text.end());
    FPDF_SCHHANDLE search = locked([&] {
      return FPDFText_FindStart(text, reinterpret_cast<FPDF_WIDESTRING>(needle.c_str()), 0, 0);
    });
    QPair<int, int> range(-1, -1);
    if (locked([&] { return FPDFText_FindNext(search); }))
      range = {locked([&] { return FPDFText_GetSchResultIndex(search); }),
               locked([&] { return FPDFText_GetSchResultIndex(search); }) +
                   locked([&] { return FPDFText_GetSchCount(search); }) - 1};
    locked([&] { return FPDFText_FindClose(search); });
    locked([&] { return FPDFText_ClosePage(text); });
    return range;
  }

  QPointF charPoint(int p_page, int p_index, double p_along) {
    ZuPDFPageText::CharQuad quad;
    EXPECT_TRUE(document->page(p_page)->pageText()->charQuad(p_index, &quad));
    int page = p_page;
    return single->mapPoint(
        QPointF(quad.bounds.left() + quad.bounds.width() * p_along, quad.bounds.center().y()),
        S::PdfPage, S::Widget, &page);
  }

  // The ribbon's level, then a drag over the headline with the marking tool; a headline of
  // more than one line is dragged over from the first line's start to p_lastLine's end.
  void mark(const Headline& p_headline, const std::string& p_lastLine = std::string()) {
    ZuTOCHeadlineTagCommand::Arguments level;
    level.headlineLevel = p_headline.level;
    ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::TOCHeadlineTag, &level), 0);
    view->setActiveTool(ZuPDFToolId::MarkHeadline);
    QPair<int, int> range = find(p_headline.page, p_headline.text);
    if (!p_lastLine.empty())
      range.second = find(p_headline.page, p_lastLine).second;
    ASSERT_GE(range.first, 0) << p_headline.text;
    ASSERT_GE(range.second, range.first) << p_lastLine;
    single->goToPage(2, p_headline.page, true, false, true);
    QTest::qWait(10);
    QPointF from = charPoint(p_headline.page, range.first, 0.2);
    for (int i = 0; i < 10 && !QRectF(single->rect().adjusted(0, 20, 0, -20)).contains(from); ++i) {
      single->scrollBy(QPointF(0, from.y() - single->height() / 2.0), false);
      QTest::qWait(10);
      from = charPoint(p_headline.page, range.first, 0.2);
    }
    const QPointF to = charPoint(p_headline.page, range.second, 0.8);
    ASSERT_TRUE(QRectF(single->rect()).contains(from) && QRectF(single->rect()).contains(to))
        << p_headline.text << " " << from.x() << "," << from.y() << " in " << single->width() << "x"
        << single->height();
    sendMouse(single, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= 4; ++i)
      sendMouse(single, QEvent::MouseMove, from + (to - from) * i / 4, Qt::LeftButton);
    sendMouse(single, QEvent::MouseButtonRelease, to, Qt::NoButton);
  }

  // Runs the ribbon's table-of-contents command; p_edit works on the options window before
  // "Generate" is clicked.
  int generate(const std::function<void(ZuPDFTOCOptionsEditWidget*)>& p_edit) {
    bool clicked = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&]() {
      for (QWidget* widget : QApplication::allWidgets()) {
        auto* form = qobject_cast<ZuPDFTOCOptionsEditWidget*>(widget);
        if (!form || !form->isVisible() || clicked)
          continue;
        clicked = true;
        poll.stop();
        if (p_edit)
          p_edit(form);
        form->findChild<QPushButton*>(QStringLiteral("generateButton"))->click();
        return;
      }
    });
    poll.start();
    const int result = view->commandManager()->executeCommand(ZuCommandIds::TOCGenerate);
    EXPECT_TRUE(clicked) << "the options window showed";
    return result;
  }

  QString engineText(FPDF_DOCUMENT p_document, int p_first, int p_last) {
    const ZuEngineLock locker;
    QString all;
    for (int p = p_first; p <= p_last; ++p) {
      FPDF_PAGE page = locked([&] { return FPDF_LoadPage(p_document, p); });
      FPDF_TEXTPAGE text = locked([&] { return FPDFText_LoadPage(page); });
      const int count = locked([&] { return FPDFText_CountChars(text); });
      QVector<unsigned short> units(count + 1, 0);
      const int written = locked([&] { return FPDFText_GetText(text, 0, count, units.data()); });
      all += QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData()),
                                std::max(written - 1, 0)) +
             QLatin1Char('\n');
      locked([&] { return FPDFText_ClosePage(text); });
      locked([&] { return FPDF_ClosePage(page); });
    }
    return all;
  }

  // The destination pages of the Link annotations on the pages, in annotation order.
  std::vector<int> linkTargets(FPDF_DOCUMENT p_document, int p_first, int p_last) {
    const ZuEngineLock locker;
    std::vector<int> targets;
    for (int p = p_first; p <= p_last; ++p) {
      FPDF_PAGE page = locked([&] { return FPDF_LoadPage(p_document, p); });
      for (int i = 0; i < locked([&] { return FPDFPage_GetAnnotCount(page); }); ++i) {
        FPDF_ANNOTATION annotation = locked([&] { return FPDFPage_GetAnnot(page, i); });
        if (locked([&] { return FPDFAnnot_GetSubtype(annotation); }) == FPDF_ANNOT_LINK) {
          FPDF_LINK link = locked([&] { return FPDFAnnot_GetLink(annotation); });
          FPDF_DEST dest =
              link ? locked([&] { return FPDFLink_GetDest(p_document, link); }) : nullptr;
          targets.push_back(
              dest ? locked([&] { return FPDFDest_GetDestPageIndex(p_document, dest); }) : -2);
        }
        locked([&] { return FPDFPage_CloseAnnot(annotation); });
      }
      locked([&] { return FPDF_ClosePage(page); });
    }
    return targets;
  }

  QByteArray saved(const std::string& p_name) {
    const QString file = QString::fromStdString(dir.File(p_name));
    EXPECT_EQ(document->save(file, 0, nullptr, true, false, 4), ZuPDFDocument::SaveResult::Saved);
    // Its objects as they are, out of the object streams the save packs them into; every save
    // gets a new file identifier, the rest is compared.
    QString text =
        QString::fromLatin1(QByteArray::fromStdString(testpdf::ReadExpanded(file.toStdString())));
    EXPECT_FALSE(text.isEmpty());
    text.replace(QRegularExpression(QStringLiteral("/ID \\[[^\\]]*\\]")), QStringLiteral("/ID x"));
    return text.toLatin1();
  }
};

// What "qpdf --check" says of a saved file when it finds errors or warnings; empty when it
// finds none.
QString qpdfComplaints(const std::string& p_path) {
  QProcess qpdf;
  qpdf.setProcessChannelMode(QProcess::MergedChannels);
  qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), QString::fromStdString(p_path)});
  if (!qpdf.waitForFinished(60000))
    return QStringLiteral("qpdf did not finish");
  const QString output = QString::fromLocal8Bit(qpdf.readAll());
  return qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0 ? QString() : output;
}

// 40 headlines on three levels over 30 pages, one on the last page and one long enough to wrap.
std::vector<Headline> fortyHeadlines() {
  std::vector<Headline> headlines;
  for (int h = 0; h < 40; ++h) {
    const int level = h % 5 == 0 ? 1 : (h % 5 == 1 || h % 5 == 3 ? 2 : 3);
    std::string text =
        "Section " + std::to_string(h + 1) + " level " + std::to_string(level) + " heading";
    double size = 12;
    if (h == 7) {
      text = "A very long headline " +
             std::string("that goes on and on across the whole width of the page ") +
             "so that its entry wraps in the table";
      size = 7;
    }
    headlines.push_back({h * 29 / 39, level, text, size});
  }
  return headlines;
}

}  // namespace

TEST_F(TOCWiringTest, FortyHeadlinesOverThirtyPagesGenerateUndoAndRedo) {
  const std::vector<Headline> headlines = fortyHeadlines();
  open(contentsOf(headlines, 30));
  ASSERT_EQ(document->pageCount(), 30);
  for (const Headline& h : headlines) {
    mark(h);
    if (HasFatalFailure())
      return;
  }
  // The marks are the ones the generator collects, in document order with their levels.
  {
    ZuPDFTableOfContentsGenerator collector(view, document, ZuPDFTOCOptions());
    ASSERT_TRUE(collector.prepare());
    ASSERT_EQ(collector.headlines().size(), int(headlines.size()));
    for (size_t i = 0; i < headlines.size(); ++i) {
      EXPECT_EQ(collector.headlines()[int(i)].pageIndex, headlines[i].page) << i;
      EXPECT_EQ(collector.headlines()[int(i)].level, headlines[i].level) << i;
      EXPECT_EQ(simplified(collector.headlines()[int(i)].text).toStdString(), headlines[i].text)
          << i;
    }
  }
  const QByteArray before = saved("before.pdf");

  // More space below each level-2 entry, so that the table takes more than one page.
  int shownFirstPage = -1;
  ASSERT_EQ(
      generate([&](ZuPDFTOCOptionsEditWidget* p_form) {
        auto* level = p_form->findChild<QComboBox*>(QStringLiteral("hsTypeComboBox"));
        level->setCurrentIndex(1);
        p_form->findChild<QDoubleSpinBox*>(QStringLiteral("hsSpacingDoubleSpinBox"))->setValue(30);
        shownFirstPage =
            p_form->findChild<QSpinBox*>(QStringLiteral("insertAtPageNrSpinBox"))->value();
      }),
      0);
  EXPECT_EQ(shownFirstPage, 1);
  const int tocPages = document->pageCount() - 30;
  ASSERT_GE(tocPages, 2) << "the table runs over more than one page";
  std::vector<int> numbers;
  for (const Headline& h : headlines)
    numbers.push_back(h.page + tocPages + 1);
  // Through the engine, in the open document.
  const QString text = engineText(document->handle(), 0, tocPages - 1);
  EXPECT_TRUE(simplified(text).startsWith(QStringLiteral("Table of contents")))
      << text.left(80).toStdString();
  expectEntriesInOrder(text, headlines, numbers, "engine");
  // The long title wraps: its words stand on two lines of the table.
  {
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\\r\\n]+")));
    bool wrapped = false;
    for (const QString& line : lines)
      wrapped |= line.contains(QStringLiteral("A very long headline")) &&
                 !line.contains(QStringLiteral("wraps in the table"));
    EXPECT_TRUE(wrapped);
  }
  // Every link goes to its headline's page.
  std::vector<int> expectedTargets;
  for (const Headline& h : headlines)
    expectedTargets.push_back(h.page + tocPages);
  EXPECT_EQ(linkTargets(document->handle(), 0, tocPages - 1), expectedTargets);

  // Saved and read by pdftotext.
  const QByteArray withToc = saved("toc.pdf");
  ASSERT_FALSE(withToc.isEmpty());
  EXPECT_EQ(qpdfComplaints(dir.File("toc.pdf")).toStdString(), "");
  {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("1"),
                     QStringLiteral("-l"), QString::number(tocPages),
                     QString::fromStdString(dir.File("toc.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    EXPECT_EQ(pdftotext.exitCode(), 0);
    expectEntriesInOrder(QString::fromUtf8(pdftotext.readAllStandardOutput()), headlines, numbers,
                         "pdftotext");
  }
  {
    const ZuEngineLock locker;
    FPDF_DOCUMENT reopened =
        locked([&] { return FPDF_LoadDocument(dir.File("toc.pdf").c_str(), nullptr); });
    ASSERT_TRUE(reopened);
    EXPECT_EQ(locked([&] { return FPDF_GetPageCount(reopened); }), 30 + tocPages);
    EXPECT_EQ(linkTargets(reopened, 0, tocPages - 1), expectedTargets);
    // Every link of the table is saved without a frame, as this program draws it; without a
    // Border entry other readers frame each one.
    int links = 0;
    for (int p = 0; p < tocPages; ++p) {
      FPDF_PAGE page = locked([&] { return FPDF_LoadPage(reopened, p); });
      ASSERT_TRUE(page);
      const int count = locked([&] { return FPDFPage_GetAnnotCount(page); });
      for (int a = 0; a < count; ++a) {
        FPDF_ANNOTATION annot = locked([&] { return FPDFPage_GetAnnot(page, a); });
        if (locked([&] { return FPDFAnnot_GetSubtype(annot); }) == FPDF_ANNOT_LINK) {
          ++links;
          float h = -1, v = -1, w = -1;
          EXPECT_TRUE(locked([&] { return FPDFAnnot_GetBorder(annot, &h, &v, &w); }));
          EXPECT_EQ(std::vector<float>({h, v, w}), std::vector<float>({0, 0, 0}));
        }
        locked([&] {
          FPDFPage_CloseAnnot(annot);
          return 0;
        });
      }
      locked([&] {
        FPDF_ClosePage(page);
        return 0;
      });
    }
    EXPECT_EQ(links, int(headlines.size()));
    locked([&] { return FPDF_CloseDocument(reopened); });
  }

  // Undo takes pages and links out: the document is the one before, byte for byte.
  view->undo();
  EXPECT_EQ(document->pageCount(), 30);
  EXPECT_TRUE(linkTargets(document->handle(), 0, 29).empty());
  EXPECT_TRUE(saved("undone.pdf") == before) << "undo gives the document before the table";
  EXPECT_EQ(qpdfComplaints(dir.File("undone.pdf")).toStdString(), "");
  // Redo puts them back, also after that save.
  view->redo();
  EXPECT_EQ(document->pageCount(), 30 + tocPages);
  EXPECT_EQ(linkTargets(document->handle(), 0, tocPages - 1), expectedTargets);
  expectEntriesInOrder(engineText(document->handle(), 0, tocPages - 1), headlines, numbers,
                       "engine after redo");
  ASSERT_FALSE(saved("redone.pdf").isEmpty());
  EXPECT_EQ(qpdfComplaints(dir.File("redone.pdf")).toStdString(), "");
  {
    const ZuEngineLock locker;
    FPDF_DOCUMENT reopened =
        locked([&] { return FPDF_LoadDocument(dir.File("redone.pdf").c_str(), nullptr); });
    ASSERT_TRUE(reopened);
    EXPECT_EQ(locked([&] { return FPDF_GetPageCount(reopened); }), 30 + tocPages);
    EXPECT_EQ(linkTargets(reopened, 0, tocPages - 1), expectedTargets);
    locked([&] { return FPDF_CloseDocument(reopened); });
  }
}

namespace {

// The object numbers that a saved file refers to and holds no object for, or that lie at or
// beyond the trailer's /Size. Stream data is left out of the reading.
QStringList danglingReferences(const std::string& p_path) {
  // The objects out of their object streams, where the references can be seen.
  const QByteArray bytes = QByteArray::fromStdString(testpdf::ReadExpanded(p_path));
  if (bytes.isEmpty())
    return {QStringLiteral("not readable")};
  QByteArray text;
  for (int at = 0; at < bytes.size();) {
    const int stream = bytes.indexOf("stream", at);
    if (stream < 0 || bytes.mid(stream - 3, 3) == "end") {
      text += bytes.mid(at, stream < 0 ? -1 : stream + 6 - at);
      if (stream < 0)
        break;
      at = stream + 6;
      continue;
    }
    text += bytes.mid(at, stream + 6 - at);
    const int end = bytes.indexOf("endstream", stream);
    at = end < 0 ? bytes.size() : end;
  }
  const QString all = QString::fromLatin1(text);
  QSet<int> defined;
  QRegularExpressionMatchIterator objects =
      QRegularExpression(QStringLiteral("(\\d+)\\s+0\\s+obj\\b")).globalMatch(all);
  while (objects.hasNext())
    defined.insert(objects.next().captured(1).toInt());
  int size = 0;
  QRegularExpressionMatchIterator sizes =
      QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).globalMatch(all);
  while (sizes.hasNext())
    size = std::max(size, sizes.next().captured(1).toInt());
  QStringList dangling;
  QRegularExpressionMatchIterator references =
      QRegularExpression(QStringLiteral("(\\d+)\\s+0\\s+R\\b")).globalMatch(all);
  while (references.hasNext()) {
    const int number = references.next().captured(1).toInt();
    if (!defined.contains(number) || number >= size)
      dangling << QString::number(number);
  }
  dangling.removeDuplicates();
  return dangling;
}

// What MuPDF says of a file it reads and draws, when it says anything at all.
QString mupdfComplaints(const std::string& p_path) {
  QProcess mutool;
  mutool.start(QStringLiteral("mutool"),
               {QStringLiteral("draw"), QStringLiteral("-F"), QStringLiteral("txt"),
                QStringLiteral("-o"), QStringLiteral("/dev/null"), QString::fromStdString(p_path)});
  if (!mutool.waitForFinished(60000))
    return QStringLiteral("mutool did not finish");
  QStringList complaints;
  for (const QString& line :
       QString::fromLocal8Bit(mutool.readAllStandardError()).split(QLatin1Char('\n'))) {
    if ((line.startsWith(QLatin1String("error")) || line.startsWith(QLatin1String("warning"))) &&
        !line.contains(QLatin1String("ICC support is not available")))
      complaints << line;
  }
  return complaints.join(QLatin1Char('\n'));
}

struct DocumentWideCase {
  const char* name;
  bool footer;
  bool pageNumbers;
};
void PrintTo(const DocumentWideCase& p_case, std::ostream* p_out) {
  *p_out << p_case.name;
}

class TOCUndoWiringTest : public TOCWiringTest,
                          public ::testing::WithParamInterface<DocumentWideCase> {};

}  // namespace

// A table of contents generated, undone, redone and undone again in a document with a footer
// "Page {n} of {N}", with page numbers, with both or with neither: every save holds every
// object it refers to, MuPDF reads it without a word, and the page count is right.
TEST_P(TOCUndoWiringTest, EverySaveHoldsWhatItRefersTo) {
  using Private = ZuPDFDocumentPrivateData;
  const std::vector<Headline> headlines = {
      {0, 1, "First chapter", 14}, {1, 2, "A section of it", 12}, {2, 1, "Second chapter", 14}};
  open(contentsOf(headlines, 4));
  ASSERT_EQ(document->pageCount(), 4);
  for (const Headline& h : headlines) {
    mark(h);
    if (HasFatalFailure())
      return;
  }
  auto* texts = dynamic_cast<Private::TextDocumentsItem*>(
      document->privateData()->item(Private::TextDocumentsId));
  ASSERT_TRUE(texts);
  // The face a new text starts in, embedded with the characters it shows: new page numbers
  // need new glyphs, so the generation writes new fonts for the pages it numbers anew.
  const ZuFTFontDBFace* face = ZuFTLibrary::instance()->database()->languageFace();
  ASSERT_TRUE(face);
  if (GetParam().footer) {
    ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::documentWideTextEdit(3)), 0);
    ASSERT_NO_FATAL_FAILURE(programtest::setDocumentWideText(
        view, texts->footer(), QStringLiteral("Page {n} of {N}"), 10, 1.0, face));
    ASSERT_TRUE(view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Footer}, false,
                                            -1, -1, false, {}, -1));
  }
  if (GetParam().pageNumbers) {
    ASSERT_NO_FATAL_FAILURE(programtest::setDocumentWideText(view, texts->pageNumbering(),
                                                             QStringLiteral("0"), 9, 1.0, face));
    ASSERT_TRUE(view->applyDocumentWideText(
        false, true, ZuPDFDocumentWideTextKinds::pageNumbering(), false, -1, -1, false, {}, -1));
  }
  // The document with its texts saved and opened again, as the texts' fonts are found in a
  // file: the program knows none of them yet.
  const std::string withTexts = dir.File("texts.pdf");
  document->prepareSave();
  ASSERT_EQ(document->save(QString::fromStdString(withTexts), 0, nullptr, true, false, 4),
            ZuPDFDocument::SaveResult::Saved);
  app->queueHandOver({QStringLiteral("PDFQuillmark2"), QString::fromStdString(withTexts)});
  ZuPDFDocumentView* reopened = nullptr;
  for (int i = 0; i < 200 && !reopened; ++i) {
    QTest::qWait(20);
    for (ZuPDFDocumentView* candidate : mainWidget->findChildren<ZuPDFDocumentView*>())
      if (candidate->pdfDocument() &&
          candidate->pdfDocument()->isSameFile(QString::fromStdString(withTexts)) &&
          candidate->activeSingleView())
        reopened = candidate;
  }
  ASSERT_TRUE(reopened);
  view = reopened;
  single = view->activeSingleView();
  document = view->pdfDocument();
  QTest::qWait(50);
  ASSERT_EQ(document->pageCount(), 4);
  // Behind the first pages, as in a book: the pages before the table keep the texts that the
  // generation wrote on them anew for the new page count.
  ASSERT_EQ(generate([](ZuPDFTOCOptionsEditWidget* p_form) {
              p_form->findChild<QSpinBox*>(QStringLiteral("insertAtPageNrSpinBox"))->setValue(3);
            }),
            0);
  const int withTable = document->pageCount();
  ASSERT_GT(withTable, 4);
  const struct {
    const char* step;
    std::function<void()> run;
    int pages;
  } steps[] = {{"generated", [] {}, withTable},
               {"undone", [&] { view->undo(); }, 4},
               {"redone", [&] { view->redo(); }, withTable},
               {"undone again", [&] { view->undo(); }, 4}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.step);
    step.run();
    // The document-wide texts follow the new page count on the next passes of the event loop.
    (void)QTest::qWaitFor([&] { return document->pageCount() == step.pages; }, 5000);
    EXPECT_EQ(document->pageCount(), step.pages);
    const std::string name = std::string(step.step) + ".pdf";
    ASSERT_FALSE(saved(name).isEmpty());
    EXPECT_EQ(danglingReferences(dir.File(name)).join(' ').toStdString(), "");
    EXPECT_EQ(mupdfComplaints(dir.File(name)).toStdString(), "");
    EXPECT_EQ(qpdfComplaints(dir.File(name)).toStdString(), "");
    if (GetParam().footer) {
      QProcess pdftotext;
      pdftotext.start(QStringLiteral("pdftotext"),
                      {QString::fromStdString(dir.File(name)), QStringLiteral("-")});
      ASSERT_TRUE(pdftotext.waitForFinished(30000));
      const QString shown = QString::fromUtf8(pdftotext.readAllStandardOutput());
      EXPECT_TRUE(shown.contains(QStringLiteral("Page %1 of %1").arg(step.pages)))
          << shown.toStdString();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DocumentWideTexts,
                         TOCUndoWiringTest,
                         ::testing::Values(DocumentWideCase{"neither", false, false},
                                           DocumentWideCase{"footer", true, false},
                                           DocumentWideCase{"pageNumbers", false, true},
                                           DocumentWideCase{"both", true, true}),
                         [](const ::testing::TestParamInfo<DocumentWideCase>& p_info) {
                           return std::string(p_info.param.name);
                         });

// After the undo, a header written to the pages without an undo step of its own (as the
// number fields follow a new page count) takes the object numbers the table's objects had:
// the redo can't put the table back. It says so in a message box, the Redo command fails,
// nothing is left half redone, and the saved file refers only to objects it holds.
// A headline set on two lines, as a manual's title often is: its entry holds both lines.
TEST_F(TOCWiringTest, AHeadlineOfTwoLinesGivesAnEntryOfBoth) {
  const std::string first = "R: A Language and Environment for";
  const std::string second = "Statistical Computing";
  // Both lines in one text block, words set apart by kerning and the second line centred
  // below the first, as a typesetter writes a title.
  open(
      {"BT /F1 16 Tf 20 720 Td [(R:)-250(A)-250(Language)-250(and)-250(Environment)-250(for)]TJ "
       "60 -22 Td [(Statistical)-250(Computing)]TJ ET\n" +
           Line(20, 80, "Body text of page 1", 10),
       Line(20, 80, "Body text of page 2", 10)});
  mark({0, 1, first, 16}, second);
  if (HasFatalFailure())
    return;
  const std::string whole = first + " " + second;
  {
    ZuPDFTableOfContentsGenerator collector(view, document, ZuPDFTOCOptions());
    ASSERT_TRUE(collector.prepare());
    ASSERT_EQ(collector.headlines().size(), 1);
    EXPECT_EQ(simplified(collector.headlines()[0].text).toStdString(), whole);
  }
  ASSERT_EQ(generate(nullptr), 0);
  const int tocPages = document->pageCount() - 2;
  ASSERT_GE(tocPages, 1);
  const QString text = engineText(document->handle(), 0, tocPages - 1);
  expectEntriesInOrder(text, {{0, 1, whole, 16}}, {tocPages + 1}, "engine");
}

TEST_F(TOCWiringTest, ARedoThatCantPutTheTableBackSaysSoAndFails) {
  using Private = ZuPDFDocumentPrivateData;
  const std::vector<Headline> headlines = {{0, 1, "First chapter", 14},
                                           {2, 1, "Second chapter", 14}};
  open(contentsOf(headlines, 4));
  for (const Headline& h : headlines) {
    mark(h);
    if (HasFatalFailure())
      return;
  }
  auto* texts = dynamic_cast<Private::TextDocumentsItem*>(
      document->privateData()->item(Private::TextDocumentsId));
  ASSERT_TRUE(texts);
  // A header without text yet: the table's pages get nothing of it.
  ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::documentWideTextEdit(0)), 0);
  ASSERT_EQ(generate({}), 0);
  ASSERT_GT(document->pageCount(), 4);
  view->undo();
  ASSERT_EQ(document->pageCount(), 4);
  ASSERT_TRUE(view->undoRedoHistory()->canRedo());
  {
    ZuTextDocument text;
    ZuTextCharFormat format;
    ZuFTLibrary* library = ZuFTLibrary::instance();
    format.setFontFace(library->face(library->database()->faceById(4), true));
    format.setSize(11);
    format.setOpacity(0.5);
    text.setDefaultCharFormat(format);
    text.setPlainText(QStringLiteral("Report"));
    text.setCharFormatForAll(format);
    texts->header()->setContent(text.toByteArray(true));
  }
  ASSERT_TRUE(view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Header}, false,
                                          -1, -1, false, {}, -1));

  apptest::BoxScript boxes({apptest::clickOk()});
  EXPECT_EQ(view->commandManager()->executeCommand(ZuCommandIds::Redo),
            ZuCommandResult::NothingToDoOrFailed);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(
      boxes.texts.first().contains(QStringLiteral("The table of contents can't be put back")))
      << boxes.texts.first().toStdString();
  EXPECT_EQ(document->pageCount(), 4);
  EXPECT_FALSE(view->undoRedoHistory()->canRedo())
      << "a step that can't be redone is not offered again";
  EXPECT_TRUE(view->undoRedoHistory()->canUndo()) << "the steps before it stay";
  ASSERT_FALSE(saved("refused.pdf").isEmpty());
  EXPECT_EQ(danglingReferences(dir.File("refused.pdf")).join(' ').toStdString(), "");
  EXPECT_EQ(mupdfComplaints(dir.File("refused.pdf")).toStdString(), "");
}

TEST_F(TOCWiringTest, NoHeadlinesGiveTheMessage) {
  open({Line(20, 700, "Nothing marked here"), Line(20, 700, "nor here")});
  apptest::BoxScript boxes({apptest::clickOk()});
  EXPECT_EQ(view->commandManager()->executeCommand(ZuCommandIds::TOCGenerate), 1);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.first().contains(
      QStringLiteral("No headlines marked to create the table of contents with.")));
  EXPECT_EQ(document->pageCount(), 2);
}

namespace {

// How many pixels of the page view, inside the widget rectangle, show the colour.
int pixelsOf(ZuPDFDocumentSingleView* p_view, const QRect& p_where, const QColor& p_colour) {
  const QImage image = p_view->grab().toImage();
  int count = 0;
  const QRect area = p_where.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - p_colour.red()) <= 3 && std::abs(c.green() - p_colour.green()) <= 3 &&
          std::abs(c.blue() - p_colour.blue()) <= 3)
        ++count;
    }
  return count;
}

}  // namespace

TEST_F(TOCWiringTest, MarkedHeadlinesShowInTheColourOfTheirLevelWhileTheHeadlineToolsAreOn) {
  const std::vector<Headline> headlines = {{0, 1, "Chapter One", 24}, {0, 2, "Second Part", 24}};
  open(contentsOf(headlines, 1));
  const QColor levelOne(210, 170, 255), levelTwo(155, 163, 255);
  // The lines' places on the page are read before anything is marked: reading them later
  // would make the page text that a mark drops, which the view has to make again itself.
  const auto onPage = [&](const Headline& p_headline) {
    const QPair<int, int> range = find(0, p_headline.text);
    ZuPDFPageText::CharQuad first, last;
    EXPECT_TRUE(document->page(0)->pageText()->charQuad(range.first, &first));
    EXPECT_TRUE(document->page(0)->pageText()->charQuad(range.second, &last));
    return first.bounds.united(last.bounds);
  };
  std::map<std::string, QRectF> places;
  for (const Headline& headline : headlines)
    places[headline.text] = onPage(headline);
  const auto lineRect = [&](const Headline& p_headline) {
    const QRectF place = places[p_headline.text];
    int page = 0;
    const QPointF a = single->mapPoint(place.topLeft(), S::PdfPage, S::Widget, &page);
    page = 0;
    const QPointF b = single->mapPoint(place.bottomRight(), S::PdfPage, S::Widget, &page);
    return QRectF(a, b).normalized().adjusted(0, -8, 0, 8).toAlignedRect();
  };
  for (const Headline& headline : headlines)
    ASSERT_NO_FATAL_FAILURE(mark(headline));
  // With no input more, each line in its level's colour, the other level's colour nowhere on it.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return pixelsOf(single, lineRect(headlines[0]), levelOne) > 50 &&
               pixelsOf(single, lineRect(headlines[1]), levelTwo) > 50;
      },
      5000));
  EXPECT_GT(pixelsOf(single, lineRect(headlines[0]), levelOne), 50);
  EXPECT_EQ(pixelsOf(single, lineRect(headlines[0]), levelTwo), 0);
  EXPECT_GT(pixelsOf(single, lineRect(headlines[1]), levelTwo), 50);
  // The hand tool shows the page as it prints.
  view->setActiveTool(ZuPDFToolId::Hand);
  (void)QTest::qWaitFor([&] { return pixelsOf(single, lineRect(headlines[0]), levelOne) == 0; },
                        5000);
  EXPECT_EQ(pixelsOf(single, lineRect(headlines[0]), levelOne), 0);

  // Saved and opened again: the marks show again with the marking tool.
  ZuPDFDocumentView* first = view;
  saved("marked.pdf");
  const QString reopened = QString::fromStdString(dir.File("marked.pdf"));
  app->queueHandOver({QStringLiteral("PDFQuillmark2"), reopened});
  ZuPDFDocumentView* second = nullptr;
  for (int i = 0; i < 200 && !second; ++i) {
    QTest::qWait(20);
    for (ZuPDFDocumentView* candidate : mainWidget->findChildren<ZuPDFDocumentView*>())
      if (candidate != first && candidate->pdfDocument() &&
          candidate->pdfDocument()->filePath() == reopened && candidate->activeSingleView() &&
          candidate->isVisible())
        second = candidate;
  }
  ASSERT_TRUE(second) << "opened again in a tab of its own";
  view = second;
  single = view->activeSingleView();
  document = view->pdfDocument();
  view->setActiveTool(ZuPDFToolId::MarkHeadline);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return pixelsOf(single, lineRect(headlines[0]), levelOne) > 50 &&
               pixelsOf(single, lineRect(headlines[1]), levelTwo) > 50;
      },
      5000));
  EXPECT_GT(pixelsOf(single, lineRect(headlines[0]), levelOne), 50);
  EXPECT_GT(pixelsOf(single, lineRect(headlines[1]), levelTwo), 50);

  // Erased over the first line: its colour goes, the second stays.
  view->setActiveTool(ZuPDFToolId::EraseHeadline);
  const QPair<int, int> range = find(0, headlines[0].text);
  const QPointF from = charPoint(0, range.first, 0.2), to = charPoint(0, range.second, 0.8);
  sendMouse(single, QEvent::MouseButtonPress, from, Qt::LeftButton);
  for (int i = 1; i <= 4; ++i)
    sendMouse(single, QEvent::MouseMove, from + (to - from) * i / 4, Qt::LeftButton);
  sendMouse(single, QEvent::MouseButtonRelease, to, Qt::NoButton);
  (void)QTest::qWaitFor([&] { return pixelsOf(single, lineRect(headlines[0]), levelOne) == 0; },
                        5000);
  EXPECT_EQ(pixelsOf(single, lineRect(headlines[0]), levelOne), 0);
  EXPECT_GT(pixelsOf(single, lineRect(headlines[1]), levelTwo), 50);

  // Selected text shows in its own light blue over white.
  view->setActiveTool(ZuPDFToolId::TextSelect);
  const Headline body{0, 0, "Body text of page 1", 10};
  places[body.text] = onPage(body);
  const QPair<int, int> words = find(0, body.text);
  const QPointF start = charPoint(0, words.first, 0.2), end = charPoint(0, words.second, 0.8);
  sendMouse(single, QEvent::MouseButtonPress, start, Qt::LeftButton);
  for (int i = 1; i <= 4; ++i)
    sendMouse(single, QEvent::MouseMove, start + (end - start) * i / 4, Qt::LeftButton);
  sendMouse(single, QEvent::MouseButtonRelease, end, Qt::NoButton);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return pixelsOf(single, lineRect(body), QColor(194, 213, 255)) > 50; }, 5000));
}
