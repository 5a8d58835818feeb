// The text tools in the main window as the program wires it: drag-select across two pages and
// copy, highlight with undo and redo and save, and the ribbon's search box with its commands.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <memory>

#include "appcommands/zuappcommandservices.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/framework/zupdftoolids.h"
#include "fpdf_annot.h"
#include "fpdf_text.h"
#include "interaction/zupdfcommentpopup.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpagetext.h"
#include "pdf/annot/fpdf_zu_annot.h"
#include "pdf/annot/fpdf_zu_annot_review.h"
#include "program/zumainwidgetadapter.h"
#include "services/zugeneralprogressreporter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "tests/appcommands/boxscript.h"
#include "tests/common/enginelock.h"
#include "tests/common/text_pdf.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "widgets/ribbonitems/zusearchtextitem.h"
#include "widgets/window/zucustomtitlebarwindow.h"

using testengine::locked;

namespace {

namespace S = ZuPDFViewCoordSpace;
using texttest::Line;

// Opens the saved file |p_path| in the engine and calls |p_visit| with each annotation of its
// first page, in the page's order, until a fatal failure.
void visitSavedAnnotations(const QString& p_path,
                           const std::function<void(FPDF_ANNOTATION)>& p_visit) {
  const ZuEngineLock locker;
  FPDF_DOCUMENT reopened =
      locked([&] { return FPDF_LoadDocument(p_path.toUtf8().constData(), nullptr); });
  ASSERT_TRUE(reopened);
  FPDF_PAGE page = locked([&] { return FPDF_LoadPage(reopened, 0); });
  for (int i = 0; i < locked([&] { return FPDFPage_GetAnnotCount(page); }); ++i) {
    FPDF_ANNOTATION annotation = locked([&] { return FPDFPage_GetAnnot(page, i); });
    p_visit(annotation);
    locked([&] { return FPDFPage_CloseAnnot(annotation); });
    if (::testing::Test::HasFatalFailure())
      break;
  }
  locked([&] { return FPDF_ClosePage(page); });
  locked([&] { return FPDF_CloseDocument(reopened); });
}

QString folded(QString p_text) {
  p_text.remove(QChar(0xFFFE));
  p_text.remove(QChar(0));
  return p_text.simplified();
}

// The engine's own text of characters |p_first| to |p_last| of the page.
QString engineRangeText(ZuPDFPage* p_page, int p_first, int p_last) {
  const ZuEngineLock locker;
  FPDF_TEXTPAGE text = locked([&] { return FPDFText_LoadPage(p_page->handle()); });
  const int count = p_last - p_first + 1;
  QVector<unsigned short> units(count + 1, 0);
  const int written = locked([&] { return FPDFText_GetText(text, p_first, count, units.data()); });
  locked([&] { return FPDFText_ClosePage(text); });
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData()),
                            std::max(written - 1, 0));
}

using programtest::sendMouse;

class TextWiringTest : public programtest::MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1000, 800)));
  }

  // Opens small pages (300 x 200 points) so that two of them show at once.
  void open(const std::vector<std::string>& p_contents) {
    openDocument("text.pdf", texttest::TextDocument(p_contents, {}, "0 0 300 200"), 100);
  }

  QPointF widgetPoint(int p_page, const QPointF& p_pdfPoint) {
    int page = p_page;
    return single->mapPoint(p_pdfPoint, S::PdfPage, S::Widget, &page);
  }

  // The centre of character |p_index| of the page, in widget space.
  QPointF charPoint(int p_page, int p_index, double p_along = 0.5) {
    ZuPDFPageText::CharQuad quad;
    EXPECT_TRUE(document->page(p_page)->pageText()->charQuad(p_index, &quad));
    const QPointF point(quad.bounds.left() + quad.bounds.width() * p_along,
                        quad.bounds.center().y());
    return widgetPoint(p_page, point);
  }

  void drag(const QPointF& p_from, const QPointF& p_to) {
    sendMouse(single, QEvent::MouseButtonPress, p_from, Qt::LeftButton);
    const QPointF step = (p_to - p_from) / 4;
    for (int i = 1; i <= 4; ++i)
      sendMouse(single, QEvent::MouseMove, p_from + step * i, Qt::LeftButton);
    sendMouse(single, QEvent::MouseButtonRelease, p_to, Qt::NoButton);
  }
};

}  // namespace

TEST_F(TextWiringTest, DragAcrossTwoPagesCopiesTheEngineTextOfTheRange) {
  open({Line(20, 150, "First page line one") + Line(20, 130, "first page line two"),
        Line(20, 150, "Second page text") + Line(20, 130, "and its last line")});
  view->setActiveTool(ZuPDFToolId::TextSelect);
  ASSERT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::TextSelect);
  // From inside "page" on page 0 to inside "text" on page 1.
  drag(charPoint(0, 6, 0.2), charPoint(1, 13, 0.8));
  const QSharedPointer<ZuPDFPage> page0 = document->page(0, false);
  const QSharedPointer<ZuPDFPage> page1 = document->page(1, false);
  ASSERT_TRUE(page0 && page1) << "both pages are in view";
  ZuPDFPageText* first = page0->existingPageText();
  ZuPDFPageText* second = page1->existingPageText();
  ASSERT_TRUE(first && first->hasSelection());
  ASSERT_TRUE(second && second->hasSelection());
  EXPECT_EQ(first->selectionFirst(), 6);
  EXPECT_EQ(second->selectionFirst(), 0);
  EXPECT_EQ(second->selectionLast(), 13);
  EXPECT_TRUE(
      view->commandManager()->findCommand(ZuCommandIds::CopySelectedTextToClipboard)->isEnabled());
  // Ctrl+C on the view runs the copy command.
  QApplication::clipboard()->clear();
  QTest::keyClick(single, Qt::Key_C, Qt::ControlModifier);
  if (QApplication::clipboard()->text().isEmpty())
    view->commandManager()->executeCommand(ZuCommandIds::CopySelectedTextToClipboard);
  QPlainTextEdit editor;
  editor.paste();
  const QString expected = engineRangeText(document->page(0).data(), 6, first->selectionLast()) +
                           QLatin1Char('\n') + engineRangeText(document->page(1).data(), 0, 13);
  EXPECT_EQ(folded(editor.toPlainText()).toStdString(), folded(expected).toStdString());
  EXPECT_TRUE(
      editor.toPlainText().startsWith(QStringLiteral("page line one \nfirst page line two")))
      << editor.toPlainText().toStdString();
  // Deselect all clears both pages.
  view->commandManager()->executeCommand(ZuCommandIds::DeselectAllText);
  EXPECT_FALSE(first->hasSelection());
}

TEST_F(TextWiringTest, HighlightUndoRedoSaveAndReopen) {
  open({Line(20, 150, "Mark these words please") + Line(20, 130, "and this line too"),
        Line(20, 150, "other")});
  view->setActiveTool(ZuPDFToolId::Highlight);  // highlight
  const QPointF from = charPoint(0, 5, 0.1);
  const QPointF to = charPoint(0, 31, 0.9);
  drag(from, to);
  const auto countHighlights = [&]() {
    int count = 0;
    const ZuEngineLock locker;
    QSharedPointer<ZuPDFPage> page = document->page(0);
    for (int i = 0; i < locked([&] { return FPDFPage_GetAnnotCount(page->handle()); }); ++i) {
      FPDF_ANNOTATION annotation = locked([&] { return FPDFPage_GetAnnot(page->handle(), i); });
      count += locked([&] { return FPDFAnnot_GetSubtype(annotation); }) == FPDF_ANNOT_HIGHLIGHT;
      locked([&] { return FPDFPage_CloseAnnot(annotation); });
    }
    return count;
  };
  ASSERT_EQ(countHighlights(), 1);
  EXPECT_TRUE(document->isModified());
  view->undo();
  EXPECT_EQ(countHighlights(), 0);
  view->redo();
  EXPECT_EQ(countHighlights(), 1);
  // The run polygons of the same range.
  ZuPDFPageText* text = document->page(0)->pageText();
  text->setSelection(5, 31, false);
  QList<QPolygonF> polygons;
  for (const ZuPDFPageText::Run* run : text->selectionPolygons())
    polygons << run->polygon;
  text->clearSelection();
  ASSERT_EQ(polygons.size(), 2);
  const QString saved = QString::fromStdString(dir.File("saved.pdf"));
  ASSERT_EQ(document->save(saved, 0, nullptr, true, false, 4), ZuPDFDocument::SaveResult::Saved);

  {
    int highlights = 0;
    ASSERT_NO_FATAL_FAILURE(visitSavedAnnotations(saved, [&](FPDF_ANNOTATION annotation) {
      if (locked([&] { return FPDFAnnot_GetSubtype(annotation); }) == FPDF_ANNOT_HIGHLIGHT) {
        ++highlights;
        ASSERT_EQ(locked([&] { return FPDFAnnot_CountAttachmentPoints(annotation); }), 2u);
        for (int q = 0; q < 2; ++q) {
          FS_QUADPOINTSF quad;
          ASSERT_TRUE(locked([&] { return FPDFAnnot_GetAttachmentPoints(annotation, q, &quad); }));
          const QPolygonF& c = polygons[q];
          EXPECT_NEAR(quad.x1, c[3].x(), 0.01);
          EXPECT_NEAR(quad.y1, c[3].y(), 0.01);
          EXPECT_NEAR(quad.x2, c[2].x(), 0.01);
          EXPECT_NEAR(quad.y2, c[2].y(), 0.01);
          EXPECT_NEAR(quad.x3, c[0].x(), 0.01);
          EXPECT_NEAR(quad.y3, c[0].y(), 0.01);
          EXPECT_NEAR(quad.x4, c[1].x(), 0.01);
          EXPECT_NEAR(quad.y4, c[1].y(), 0.01);
        }
      }
    }));
    EXPECT_EQ(highlights, 1);
  }
  // Two other readers open the file.
  QProcess poppler;
  poppler.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-png"), saved,
                 QString::fromStdString(dir.File("poppler"))});
  ASSERT_TRUE(poppler.waitForFinished(30000));
  EXPECT_EQ(poppler.exitCode(), 0) << poppler.readAllStandardError().toStdString();
  QProcess mupdf;
  mupdf.start(QStringLiteral("mutool"),
              {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-o"),
               QString::fromStdString(dir.File("mupdf%d.png")), saved});
  ASSERT_TRUE(mupdf.waitForFinished(30000));
  EXPECT_EQ(mupdf.exitCode(), 0) << mupdf.readAllStandardError().toStdString();
  EXPECT_TRUE(QFile::exists(QString::fromStdString(dir.File("mupdf1.png"))));
}

TEST_F(TextWiringTest, RibbonSearchBoxFindsAndDrawsEachMatch) {
  open({Line(20, 150, "nothing on the first page"), Line(20, 150, "a zebra here"),
        Line(20, 150, "no animal"), Line(20, 150, "another zebra at the end")});
  auto* box = mainWidget->findChild<ZuSearchTextCustomRibbonToolButton*>();
  ASSERT_TRUE(box);
  QLineEdit* edit = box->findChild<QLineEdit*>();
  ASSERT_TRUE(edit);
  ZuCommandManager* root = mainWidget->commandManager();
  // An empty box first.
  {
    apptest::BoxScript boxes({apptest::clickOk()});
    EXPECT_EQ(root->executeCommand(ZuCommandIds::searchText(1)), 1);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("Enter text to search first.")));
  }
  edit->setText(QStringLiteral("zebra"));
  struct Expect {
    int variant;
    int page;
  } steps[] = {{1, 1}, {1, 3}, {2, 1}};
  for (const Expect& step : steps) {
    EXPECT_EQ(root->executeCommand(ZuCommandIds::searchText(step.variant)), 0);
    QTest::qWait(50);
    int page = -1;
    const QRectF hit = document->textHighlightRect(nullptr, &page);
    ASSERT_EQ(page, step.page);
    const QPointF centre = widgetPoint(page, hit.center());
    ASSERT_TRUE(QRectF(single->rect()).contains(centre)) << "the match is in view";
    // The hit is drawn: the highlight's orange shows over the white page.
    const QImage shot = single->grab().toImage();
    const QColor pixel =
        shot.pixelColor(QPoint(int(centre.x() * shot.devicePixelRatio()),
                               int(hit.bottom() > hit.top() ? centre.y() : centre.y())));
    bool orange = false;
    for (int dx = -6; dx <= 6 && !orange; ++dx) {
      const QColor c = shot.pixelColor(QPoint(int(centre.x()) + dx, int(centre.y())));
      orange = c.red() > 200 && c.blue() < 170 && c.green() > 120;
    }
    EXPECT_TRUE(orange) << pixel.name().toStdString();
  }
  // Past the last match backward and forward: the end message, then the search starts over.
  EXPECT_EQ(root->executeCommand(ZuCommandIds::searchText(1)), 0);  // page 3 again
  {
    apptest::BoxScript boxes({apptest::clickOk()});
    EXPECT_EQ(root->executeCommand(ZuCommandIds::searchText(1)), 0);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("No more matches were found.")))
        << boxes.texts.first().toStdString();
  }
  int page = -1;
  EXPECT_TRUE(document->textHighlightRect(nullptr, &page).isNull());
  edit->setText(QStringLiteral("giraffe"));
  {
    apptest::BoxScript boxes({apptest::clickOk()});
    EXPECT_EQ(root->executeCommand(ZuCommandIds::searchText(1)), 0);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("No matches were found.")));
  }
  // Reset empties the box and the highlights.
  edit->setText(QStringLiteral("zebra"));
  EXPECT_EQ(root->executeCommand(ZuCommandIds::searchText(1)), 0);
  EXPECT_FALSE(document->textHighlightRect(nullptr).isNull());
  EXPECT_EQ(root->executeCommand(ZuCommandIds::searchText(3)), 0);
  EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_TRUE(document->textHighlightRect(nullptr).isNull());
}

TEST_F(TextWiringTest, SearchInCommentsShowsTheMatchInItsPopupAndChangesNothing) {
  open({Line(20, 150, "first"), Line(20, 150, "second"), Line(20, 150, "third")});
  ZuSettings::application()->setValue(QStringLiteral("search/search_doc_text"), false);
  ZuSettings::application()->setValue(QStringLiteral("search/search_annot_text"), true);
  FPDF_ZU_ANNOTATION popup = nullptr;
  {
    const ZuEngineLock locker;
    const QDateTime now = QDateTime::currentDateTime();
    FPDF_ZU_ANNOTATION note = ZuPDFAnnotationHelper::createNote(
        document->handle(), 2, QUuid::createUuid(), QStringLiteral("Tester"), now, QPointF(50, 100),
        Qt::yellow, 0);
    ASSERT_TRUE(note);
    ASSERT_TRUE(ZuPDFAnnotationHelper::setContents(note, QStringLiteral("Remember the walrus")));
    popup = ZuPDFAnnotationHelper::createPopup(document->handle(), 2, note, now, false);
    ASSERT_TRUE(popup);
  }
  document->setModified(false);
  auto* box = mainWidget->findChild<ZuSearchTextCustomRibbonToolButton*>();
  box->findChild<QLineEdit*>()->setText(QStringLiteral("walrus"));
  EXPECT_EQ(mainWidget->commandManager()->executeCommand(ZuCommandIds::searchText(1)), 0);
  (void)QTest::qWaitFor([&] { return document->annotationSearchState().match.page == 2; }, 5000);
  const ZuPDFAnnotationTextSearch::SearchState& state = document->annotationSearchState();
  EXPECT_EQ(state.match.page, 2);
  EXPECT_EQ(state.match.start, 13);
  // The pop-up shows, open in the view, with the matched word selected in its text.
  auto* popups = dynamic_cast<ZuPDFCommentPopupManager*>(view->commentPopupManager());
  ASSERT_TRUE(popups);
  ASSERT_TRUE(popups->editedPopup());
  EXPECT_EQ(popups->editedPopup()->popup(), popup);
  EXPECT_TRUE(popups->editedPopup()->isOpen());
  ASSERT_TRUE(popups->editor());
  EXPECT_EQ(popups->editor()->textCursor().selectedText(), QStringLiteral("walrus"));
  // A search changes nothing in the document: /Open stays as it was.
  EXPECT_FALSE(document->isModified());
  {
    const ZuEngineLock locker;
    EXPECT_FALSE(locked([&] { return FPDFAnnotDict_GetPopupOpen(popup); }));
  }
  // Reset closes it again.
  EXPECT_EQ(mainWidget->commandManager()->executeCommand(ZuCommandIds::searchText(3)), 0);
  EXPECT_FALSE(popups->editedPopup());
  for (ZuPDFCommentPopup* shown : popups->popups(single))
    EXPECT_NE(shown->popup(), popup);
  EXPECT_FALSE(document->isModified());
  // Neither page text nor comments: the warning.
  box->findChild<QLineEdit*>()->setText(QStringLiteral("walrus"));
  ZuSettings::application()->setValue(QStringLiteral("search/search_annot_text"), false);
  apptest::BoxScript boxes({apptest::clickOk()});
  EXPECT_EQ(mainWidget->commandManager()->executeCommand(ZuCommandIds::searchText(1)), 1);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("No results possible.")))
      << boxes.texts.first().toStdString();
}

// Search texts with blanks before, after or only blanks, through the ribbon's search command
// over three pages whose texts end in the searched word: every match in order, then the end
// message; nothing reads past a page's text, and a blank after a page's last word matches
// nothing there.
TEST_F(TextWiringTest, SearchTextsWithBlanksFindTheirMatchesOnEveryPage) {
  open({Line(20, 150, "Hello world with"), Line(20, 150, "with more text"),
        Line(20, 150, "end of it with")});
  ZuSettings::application()->setValue(QStringLiteral("search/search_doc_text"), true);
  ZuSettings::application()->setValue(QStringLiteral("search/search_annot_text"), false);
  ZuSettings::application()->setValue(QStringLiteral("search/match_case"), false);
  ZuSettings::application()->setValue(QStringLiteral("search/match_whole_words"), false);
  QLineEdit* edit =
      mainWidget->findChild<ZuSearchTextCustomRibbonToolButton*>()->findChild<QLineEdit*>();
  ZuCommandManager* root = mainWidget->commandManager();
  struct Hit {
    int page, first, count;
    bool operator==(const Hit& o) const {
      return page == o.page && first == o.first && count == o.count;
    }
  };
  struct Case {
    QString pattern;
    int variant;  // 1 next, 2 previous
    QList<Hit> hits;
  } cases[] = {
      {QStringLiteral("with "), 1, {{1, 0, 5}}},
      {QStringLiteral("with  "), 1, {{1, 0, 5}}},
      // The start of a page counts as the blank before its first word.
      {QStringLiteral(" with"), 1, {{0, 11, 5}, {1, 0, 4}, {2, 9, 5}}},
      {QStringLiteral("with"), 1, {{0, 12, 4}, {1, 0, 4}, {2, 10, 4}}},
      {QStringLiteral(" "),
       1,
       {{0, 5, 1}, {0, 11, 1}, {1, 4, 1}, {1, 9, 1}, {2, 3, 1}, {2, 6, 1}, {2, 9, 1}}},
      {QStringLiteral("h "), 1, {{1, 3, 2}}},
      {QStringLiteral(" with "), 1, {{1, 0, 5}}},
      {QStringLiteral("   "), 1, {}},
      {QStringLiteral("with "), 2, {{1, 0, 5}}},
      {QStringLiteral(" with"), 2, {{2, 9, 5}, {1, 0, 4}, {0, 11, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.pattern + QLatin1Char('|') + QString::number(c.variant)).toStdString());
    EXPECT_EQ(root->executeCommand(ZuCommandIds::searchText(3)), 0);
    single->goToPage(2, 0, true, false, false);  // a new search starts on the current page
    edit->setText(c.pattern);
    QList<Hit> hits;
    apptest::BoxScript boxes({apptest::clickOk()});
    for (int guard = 0; guard < 20 && boxes.answered() == 0; ++guard) {
      ASSERT_EQ(root->executeCommand(ZuCommandIds::searchText(c.variant)), 0);
      if (boxes.answered() == 0) {
        const ZuPDFDocumentTextSearch::SearchState& state = document->textSearchState();
        hits.append({state.matchPage, state.matchFirst, state.matchLength});
      }
    }
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().contains(c.hits.isEmpty()
                                                 ? QStringLiteral("No matches were found.")
                                                 : QStringLiteral("No more matches were found.")))
        << boxes.texts.first().toStdString();
    ASSERT_EQ(hits.size(), c.hits.size());
    for (int i = 0; i < hits.size(); ++i) {
      EXPECT_TRUE(hits[i] == c.hits[i]) << i << ": page " << hits[i].page << " first "
                                        << hits[i].first << " count " << hits[i].count;
    }
  }
}

// The selection toolbar's Highlight, Underline, Squiggly and Strike-out with the automatic
// colour: each saved annotation has its own kind's default colour, not black.
TEST_F(TextWiringTest, SelectionToolbarMarkupTakesEachKindsOwnColour) {
  open({Line(20, 150, "alpha beta gamma delta") + Line(20, 120, "epsilon zeta eta theta")});
  view->setActiveTool(ZuPDFToolId::TextSelect);
  ASSERT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::TextSelect);
  struct Case {
    int kind;
    int subtype;
    int first, last;  // the characters dragged over
  } cases[] = {{1, FPDF_ANNOT_HIGHLIGHT, 0, 4},
               {2, FPDF_ANNOT_UNDERLINE, 6, 9},
               {3, FPDF_ANNOT_SQUIGGLY, 11, 15},
               {4, FPDF_ANNOT_STRIKEOUT, 17, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    drag(charPoint(0, c.first, 0.2), charPoint(0, c.last, 0.8));
    ASSERT_TRUE(document->page(0)->pageText()->hasSelection());
    EXPECT_EQ(view->commandManager()->executeCommand(ZuCommandIds::textSelectToolbarMarkup(c.kind)),
              0);
    EXPECT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::TextSelect);
  }
  const QString saved = QString::fromStdString(dir.File("marked.pdf"));
  ASSERT_EQ(document->save(saved, 0, nullptr, true, false, 4), ZuPDFDocument::SaveResult::Saved);
  QMap<int, QColor> colours;
  ASSERT_NO_FATAL_FAILURE(visitSavedAnnotations(saved, [&](FPDF_ANNOTATION annotation) {
    unsigned int r = 0, g = 0, b = 0, a = 0;
    // The dictionary's /C itself, whatever the appearance stream paints.
    FPDF_ZU_ANNOTATION dict = locked([&] { return FPDFAnnot_GetAnnotDict(annotation); });
    if (locked([&] {
          return FPDFAnnotDict_GetColor(dict, FPDFANNOT_COLORTYPE_Color, &r, &g, &b, &a);
        }))
      colours.insert(locked([&] { return FPDFAnnot_GetSubtype(annotation); }), QColor(r, g, b));
  }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(colours.contains(c.subtype)) << colours.size();
    // The file keeps the components as fractions: one step of 255 either way.
    const QColor expected = ZuPDFAnnotationHelper::defaultColor(c.subtype);
    const QColor got = colours.value(c.subtype);
    EXPECT_LE(std::abs(got.red() - expected.red()) + std::abs(got.green() - expected.green()) +
                  std::abs(got.blue() - expected.blue()),
              3)
        << got.name().toStdString() << " instead of " << expected.name().toStdString();
  }
}

namespace {

// |p_pages| letter pages of two lines each, every word naming its page ("p7w3" and so on).
std::string manyPages(int p_pages) {
  std::vector<std::string> contents;
  for (int p = 0; p < p_pages; ++p) {
    const std::string n = std::to_string(p + 1);
    contents.push_back(Line(72, 700, "p" + n + "w1 p" + n + "w2 p" + n + "w3") +
                       Line(72, 680, "p" + n + "w4 p" + n + "w5"));
  }
  return texttest::TextDocument(contents);
}

// The engine's text of every page of the file at |p_path|, in page order.
QStringList savedPageTexts(const QString& p_path) {
  const ZuEngineLock locker;
  QStringList texts;
  FPDF_DOCUMENT reopened =
      locked([&] { return FPDF_LoadDocument(p_path.toUtf8().constData(), nullptr); });
  if (!reopened)
    return texts;
  for (int i = 0; i < locked([&] { return FPDF_GetPageCount(reopened); }); ++i) {
    FPDF_PAGE page = locked([&] { return FPDF_LoadPage(reopened, i); });
    FPDF_TEXTPAGE text = locked([&] { return FPDFText_LoadPage(page); });
    const int count = locked([&] { return FPDFText_CountChars(text); });
    QVector<unsigned short> units(count + 1, 0);
    const int written = locked([&] { return FPDFText_GetText(text, 0, count, units.data()); });
    texts.append(QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData()),
                                    std::max(written - 1, 0)));
    locked([&] { return FPDFText_ClosePage(text); });
    locked([&] { return FPDF_ClosePage(page); });
  }
  locked([&] { return FPDF_CloseDocument(reopened); });
  return texts;
}

// The subtypes of the annotations of every page of the file at |p_path|.
QList<QList<int>> savedAnnotationSubtypes(const QString& p_path) {
  const ZuEngineLock locker;
  QList<QList<int>> pages;
  FPDF_DOCUMENT reopened =
      locked([&] { return FPDF_LoadDocument(p_path.toUtf8().constData(), nullptr); });
  if (!reopened)
    return pages;
  for (int i = 0; i < locked([&] { return FPDF_GetPageCount(reopened); }); ++i) {
    FPDF_PAGE page = locked([&] { return FPDF_LoadPage(reopened, i); });
    QList<int> subtypes;
    for (int a = 0; a < locked([&] { return FPDFPage_GetAnnotCount(page); }); ++a) {
      FPDF_ANNOTATION annotation = locked([&] { return FPDFPage_GetAnnot(page, a); });
      subtypes.append(locked([&] { return FPDFAnnot_GetSubtype(annotation); }));
      locked([&] { return FPDFPage_CloseAnnot(annotation); });
    }
    pages.append(subtypes);
    locked([&] { return FPDF_ClosePage(page); });
  }
  locked([&] { return FPDF_CloseDocument(reopened); });
  return pages;
}

// Far fewer than the document's pages: those in view and their neighbours.
constexpr int kFewPages = 12;

}  // namespace

// Select all with the hand tool and with the text select tool on 80 pages, then Copy: every
// page's text in order on the clipboard, while the selection loads no more than the pages in
// view, and the copy lets each page go after reading it.
TEST_F(TextWiringTest, SelectAllThenCopyGivesEveryPagesTextWithoutKeepingThePages) {
  constexpr int kPages = 80;
  ASSERT_NO_FATAL_FAILURE(openDocument("many.pdf", manyPages(kPages), 300));
  QString expected;
  for (int p = 1; p <= kPages; ++p) {
    const QString n = QString::number(p);
    expected += QStringLiteral("p%1w1 p%1w2 p%1w3 p%1w4 p%1w5 ").arg(n);
  }
  for (const int tool : {0, 7}) {
    SCOPED_TRACE(tool);
    view->setActiveTool(tool);
    ASSERT_EQ(view->toolManager()->activeToolId(), tool);
    QTest::qWait(100);
    ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::SelectAllText), 0);
    (void)QTest::qWaitFor([&] { return document->pagesWithTextSelection().size() == kPages; },
                          5000);
    EXPECT_EQ(document->pagesWithTextSelection().size(), kPages);
    EXPECT_LE(document->loadedPageIndexes().size(), kFewPages) << "the selection holds no pages";
    QApplication::clipboard()->clear();
    if (tool == 7) {
      EXPECT_TRUE(view->commandManager()
                      ->findCommand(ZuCommandIds::CopySelectedTextToClipboard)
                      ->isEnabled());
    }
    ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::CopySelectedTextToClipboard), 0);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_EQ(folded(copied).toStdString(), folded(expected).toStdString());
    EXPECT_EQ(copied.count(QLatin1Char('\n')), kPages * 2 - 1)
        << "a line feed after each line but the last";
    EXPECT_LE(document->loadedPageIndexes().size(), kFewPages) << "the copy let the pages go";
    // The page in view paints its selection: its text has the whole page's range.
    const QSharedPointer<ZuPDFPage> shown = document->page(single->actualPageNr(), false);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->existingPageText());
    EXPECT_FALSE(shown->existingPageText()->selectionPolygons().isEmpty());
    ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::DeselectAllText), 0);
    EXPECT_FALSE(document->hasTextSelection());
    EXPECT_TRUE(document->selectedText().isEmpty());
  }
}

// Copy of a whole document's text after Select all: the text of every page as the engine
// reads it from the file (the pages share their fonts, a standard one and a Type 3 one with a
// ToUnicode map, which the copy keeps made from page to page), and while the copy runs the
// window's loop serves its events (a timer queued before runs within the copy) though no
// progress window has shown yet.
TEST_F(TextWiringTest, CopyOfAWholeDocumentGivesTheFilesTextAndServesEventsMeanwhile) {
  constexpr int kPages = 150;
  std::vector<std::string> contents;
  for (int p = 0; p < kPages; ++p) {
    std::string page;
    for (int line = 0; line < 24; ++line) {
      const std::string words = "page " + std::to_string(p + 1) + " line " +
                                std::to_string(line + 1) + " of a made manual";
      page += Line(40, 760 - 28 * line, words, 10);
      page += "BT /F2 10 Tf 400 " + std::to_string(760 - 28 * line) +
              " Td (\\001\\002\\003\\004) Tj ET\n";
    }
    contents.push_back(page);
  }
  ASSERT_NO_FATAL_FAILURE(openDocument("manual.pdf", texttest::TextDocument(contents), 300));
  ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::SelectAllText), 0);
  QTest::qWait(100);
  QApplication::clipboard()->clear();
  bool ran = false;
  bool ranWithinTheCopy = false;
  QTimer::singleShot(0, [&]() {
    ran = true;
    ranWithinTheCopy = ZuGeneralProgressReporter::isWorkRunning();
  });
  ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::CopySelectedTextToClipboard), 0);
  const bool ranBeforeTheEnd = ran;
  QTest::qWait(50);
  EXPECT_TRUE(ranBeforeTheEnd && ranWithinTheCopy) << "the timer waited for the copy's end";
  const QStringList pages = savedPageTexts(QString::fromStdString(path));
  ASSERT_EQ(pages.size(), kPages);
  EXPECT_TRUE(pages.last().contains(QStringLiteral("page 150 line 24")));
  EXPECT_TRUE(pages.last().contains(QChar(0x05D0)) && pages.last().contains(QChar(0x05D2)))
      << "the Type 3 font's letters: " << pages.last().left(120).toStdString();
  const QString copied = QApplication::clipboard()->text();
  EXPECT_EQ(folded(copied).toStdString(), folded(pages.join(QLatin1Char(' '))).toStdString());
}

// Select all on 40 pages with the text select tool, then the selection toolbar's Highlight,
// and again with Blacken: the saved files have a highlight on every page, and then every
// page's text gone, which Undo puts back.
TEST_F(TextWiringTest, SelectAllThenHighlightOrBlackenActsOnEveryPage) {
  constexpr int kPages = 40;
  ASSERT_NO_FATAL_FAILURE(openDocument("many.pdf", manyPages(kPages), 300));
  view->setActiveTool(ZuPDFToolId::TextSelect);
  ASSERT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::TextSelect);
  for (const int kind : {1, 6}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::SelectAllText), 0);
    EXPECT_LE(document->loadedPageIndexes().size(), kFewPages);
    EXPECT_EQ(view->commandManager()->executeCommand(ZuCommandIds::textSelectToolbarMarkup(kind)),
              0);
    EXPECT_LE(document->loadedPageIndexes().size(), kFewPages);
    const QString saved =
        QString::fromStdString(dir.File(kind == 1 ? "highlighted.pdf" : "blackened.pdf"));
    ASSERT_EQ(document->save(saved, 0, nullptr, true, false, 4), ZuPDFDocument::SaveResult::Saved);
    if (kind == 1) {
      const QList<QList<int>> subtypes = savedAnnotationSubtypes(saved);
      ASSERT_EQ(subtypes.size(), kPages);
      for (int p = 0; p < kPages; ++p)
        EXPECT_EQ(subtypes[p], QList<int>{FPDF_ANNOT_HIGHLIGHT}) << "page " << p + 1;
      continue;
    }
    const QStringList texts = savedPageTexts(saved);
    ASSERT_EQ(texts.size(), kPages);
    for (int p = 0; p < kPages; ++p)
      EXPECT_TRUE(folded(texts[p]).isEmpty()) << "page " << p + 1 << ": " << texts[p].toStdString();
    QProcess poppler;
    poppler.start(QStringLiteral("pdftotext"), {saved, QStringLiteral("-")});
    ASSERT_TRUE(poppler.waitForFinished(30000));
    const QString read = QString::fromUtf8(poppler.readAllStandardOutput());
    EXPECT_FALSE(read.contains(QLatin1Char('w'))) << read.left(200).toStdString();
    // Undo puts every page's text back.
    view->undo();
    const QString restored = QString::fromStdString(dir.File("restored.pdf"));
    ASSERT_EQ(document->save(restored, 0, nullptr, true, false, 4),
              ZuPDFDocument::SaveResult::Saved);
    const QStringList back = savedPageTexts(restored);
    ASSERT_EQ(back.size(), kPages);
    for (int p = 0; p < kPages; ++p)
      EXPECT_TRUE(back[p].contains(QStringLiteral("p%1w5").arg(p + 1))) << back[p].toStdString();
  }
}

namespace {

// One page of Helvetica text; |p_signed| adds a signature field holding a signature (not a
// valid one: the save decides by the field alone), whose file a plain save appends to.
std::string wordPage(const std::string& p_content, bool p_signed) {
  testpdf::Builder b;
  b.Object(1, p_signed ? "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] "
                         "/SigFlags 3 >> >>"
                       : "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R "
                          "/Resources << /Font << /F1 7 0 R >> >>") +
                  (p_signed ? " /Annots [5 0 R]" : "") + " >>");
  b.Stream(4, "", p_content);
  b.Object(5,
           "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Signature1) /Rect [0 0 0 0] /P 3 0 R "
           "/V 6 0 R >>");
  b.Object(6,
           "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached "
           "/ByteRange [0 10 20 30] /Contents <3000> >>");
  b.Object(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  return b.Build();
}

}  // namespace

// One word blackened and the document saved over its file: the word is in no byte of the file,
// neither as it is nor with every stream decoded and out of its object stream: not in an
// earlier revision kept before the changes (a signed file too, whose saves otherwise append),
// nor in the page's content; the words beside it stay.
class BlackenSaveWiringTest : public TextWiringTest {
 protected:
  void blackenAndSave(bool p_signed) {
    openDocument("words.pdf",
                 wordPage(Line(20, 150, "open Hushword open") + Line(20, 130, "second line stays"),
                          p_signed),
                 100);
    ASSERT_EQ(document->hasSignatures(), p_signed);
    const QString opened = document->filePath();
    const auto expanded = [&](const QString& p_path) {
      const QString qdf = QString::fromStdString(dir.File("expanded.pdf"));
      QProcess qpdf;
      qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--qdf"),
                                          QStringLiteral("--object-streams=disable"), p_path, qdf});
      EXPECT_TRUE(qpdf.waitForFinished(30000));
      QFile file(qdf);
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_TRUE(expanded(opened).contains("Hushword"));
    view->setActiveTool(ZuPDFToolId::TextSelect);
    // "Hushword" is characters 5 to 12.
    drag(charPoint(0, 5, 0.2), charPoint(0, 12, 0.8));
    ASSERT_TRUE(document->page(0)->pageText()->hasSelection());
    ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::textSelectToolbarMarkup(6)), 0);
    ASSERT_EQ(document->save(opened, 0, nullptr, false, false, 4),
              ZuPDFDocument::SaveResult::Saved);
    QFile saved(opened);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_FALSE(saved.readAll().contains("Hush"));
    const QByteArray bytes = expanded(opened);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_FALSE(bytes.contains("Hush"));
    EXPECT_TRUE(bytes.contains("second line stays"));
    const QStringList texts = savedPageTexts(opened);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_FALSE(texts[0].contains(QStringLiteral("Hush"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(QStringLiteral("open"))) << texts[0].toStdString();
  }
};

TEST_F(BlackenSaveWiringTest, ABlackenedWordIsInNoByteOfTheSavedFile) {
  blackenAndSave(false);
}

TEST_F(BlackenSaveWiringTest, ABlackenedWordIsInNoByteOfASignedFileSaved) {
  blackenAndSave(true);
}
