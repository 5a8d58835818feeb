// A text box as a user meets it in the program wired by its own start-up registration: drawn
// with the text box tool, typed into in four scripts, a word made bold and red, moved by its
// grip, every step undone and redone, saved, reopened and edited again; poppler and MuPDF read
// and draw the same text.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <cmath>
#include <memory>

#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/undo/zucmdbasedundoredohistory.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftexteditinteractable.h"
#include "interaction/zupdftool.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpageprivatedata.h"
#include "program/zumainwidgetadapter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "tests/common/messageboxanswer.h"
#include "tests/interaction/roadprogram.h"
#include "tests/interaction/textboxprogram.h"
#include "tests/qpdf/testpdf.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftlibrary.h"
#include "text/zupdftextdocumentwriter.h"
#include "text/zutextdocument.h"
#include "view/zupdfdocumentcommands.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "view/zupdfviewservices.h"
#include "widgets/kit/zuftfontfacechooser.h"
#include "widgets/kit/zumenu.h"
#include "widgets/ribbon/zuribbon.h"
#include "widgets/ribbonitems/zutextformatitems.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

using roadtest::run;
using roadtest::settle;
using roadtest::squeezed;

// The program's main window with one document open.
class Program : public roadtest::TextBoxProgram {
 public:
  // With Fonts::Started the first Program of the process waits until the font files are scanned,
  // so its tests can search the font database at once. The registration happens once per process;
  // a later Program finds it done and its font argument has no effect.
  explicit Program(const QString& p_pdf) { start(p_pdf, Fonts::Started); }

  // Tells how far the history is undone or redone. The number of entries can't show that, since
  // undone steps stay in the list for redo.
  int undoIndex() const { return view()->undoRedoHistory()->currentIndex(); }

  // Text an input method composes and then commits.
  void compose(const QString& p_preedit, const QString& p_commit) {
    // Two events, as an input method sends them: the first shows p_preedit as text still being
    // composed, the second has an empty preedit and puts p_commit in its place. Both are delivered
    // synchronously, so they can live on the stack.
    QInputMethodEvent preedit(p_preedit, {});
    QCoreApplication::sendEvent(single(), &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(p_commit);
    QCoreApplication::sendEvent(single(), &commit);
    repaint();
  }
};

const QString Latin = QStringLiteral("Hello");
const QString Greek = QStringLiteral("Καλημέρα");
const QString Cyrillic = QStringLiteral("Привет");
// Four characters of one QChar each, so left(2) and mid(2) split the word between characters and
// size() counts them.
const QString Cjk = QStringLiteral("汉字编辑");

TEST(TextBoxRoad, DrawTypeFormatMoveUndoRedoSaveReopen) {
  QTemporaryDir dir;
  const QString original = dir.filePath(QStringLiteral("box.pdf"));
  ASSERT_TRUE(writeTestPdf(original, 1));
  const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
  {
    // The block ends this program before the saved file is opened in the next one. Each Program
    // puts its own settings into the view services and its destructor clears them, so two must not
    // be alive together.
    Program program(original);
    ASSERT_TRUE(program.ready());
    // Later counts are taken relative to these two, so the test doesn't depend on what opening the
    // document left in the history.
    const int history0 = program.historySize();
    const int index0 = program.undoIndex();

    // Draw the box.
    program.activateTool(ZuPDFToolId::TextBox);
    program.drag(QPointF(100, 700), QPointF(450, 600));
    ASSERT_EQ(program.boxes()->textDocuments().size(), 1);
    // The page's list holds this record only as long as the box exists. Undoing the drawing
    // empties the list, so the pointer is fetched again after the redo.
    ZuPDFPagePrivateData::TextDocument* record = program.boxes()->textDocuments().first();
    // The position is the box's top left corner in page coordinates, where y grows upwards: the
    // drag starts at (100, 700) and runs to x = 450, which gives the width of 350. The margins
    // allow for page points being rounded to whole widget pixels.
    EXPECT_NEAR(record->position().x(), 100, 1.5);
    EXPECT_NEAR(record->position().y(), 700, 1.5);
    EXPECT_NEAR(record->frameSize().width(), 350, 2);
    // The tool changes back by itself once the box is drawn. The drag on the grip further down
    // relies on it: with the text box tool still active it would draw a second box.
    EXPECT_EQ(program.view()->toolManager()->activeToolId(), ZuPDFToolId::HandEditor);
    ZuPDFTextEditInteractable* box = program.box();
    ASSERT_TRUE(box);
    program.repaint();
    ASSERT_TRUE(box->editor()) << "the selected box is edited in place";
    EXPECT_EQ(program.historySize(), history0 + 1);

    // Type in four scripts, each in a face that has it, chosen as the font command does.
    const ZuFTFontDBFace* latinFace = nullptr;
    const ZuFTFontDBFace* cjkFace = nullptr;
    // Family and style are both matched for DejaVu Sans, since its bold and oblique faces share
    // the family name. Starting from the regular face also makes the later check for a bold face
    // mean something.
    for (const ZuFTFontDBFace* face : ZuFTLibrary::instance()->database()->fileFaces()) {
      if (face->family() == QStringLiteral("DejaVu Sans") &&
          face->style() == QStringLiteral("Book"))
        latinFace = face;
      if (face->family().contains(QStringLiteral("WenQuanYi Zen Hei")) && !face->isBold())
        cjkFace = face;
    }
    ASSERT_TRUE(latinFace);
    ASSERT_TRUE(cjkFace);
    // Nothing is selected here, so the face applies to what is typed next and has to be set before
    // the typing.
    box->setTextFont(latinFace);
    program.type(Latin + QLatin1Char(' ') + Greek + QLatin1Char(' ') + Cyrillic + QLatin1Char(' '));
    box->setTextFont(cjkFace);
    // Qt hands a platform's input method events only to widgets with this attribute. The events
    // below are sent directly and would arrive without it, so it is checked by itself.
    EXPECT_TRUE(program.single()->testAttribute(Qt::WA_InputMethodEnabled));
    // Half of the Chinese comes through an input method and half as typed keys. The exact
    // comparison below also fails if the composed "hanzi" stays in the text beside what was
    // committed.
    program.compose(QStringLiteral("hanzi"), Cjk.left(2));
    program.type(Cjk.mid(2));
    program.pause();
    EXPECT_EQ(
        box->editor()->document()->toPlainText(),
        Latin + QLatin1Char(' ') + Greek + QLatin1Char(' ') + Cyrillic + QLatin1Char(' ') + Cjk);
    const int afterTyping = program.historySize();
    // Only growth is asked for, because how many entries the typing is gathered into is left open.
    EXPECT_GT(afterTyping, history0 + 1);

    // "Hello" bold and red.
    program.keys(Qt::Key_Home, Qt::ControlModifier);
    // Five steps to the right with Shift from the start of the text select "Hello" without the
    // blank after it.
    for (int i = 0; i < Latin.size(); ++i)
      program.keys(Qt::Key_Right, Qt::ShiftModifier);
    box->setTextStyle(0, true);
    box->setTextColor(QColor(255, 0, 0));
    program.pause();
    const ZuTextCharFormat hello = box->editor()->currentCharFormat();
    // Bold is a different font face here, not a mark on the text, so the check looks at the
    // database entry of the face in use. The first operand keeps a format without a face from
    // being dereferenced.
    EXPECT_TRUE(hello.fontFace() && hello.fontFace()->dbFace()->isBold());
    EXPECT_EQ(hello.color(), QColor(255, 0, 0));
    const int afterFormat = program.historySize();
    EXPECT_GT(afterFormat, afterTyping);

    // Move the box by its top-left grip.
    program.drag(QPointF(100, 700), QPointF(150, 650));
    // The drag goes 50 points right and 50 down, so x becomes 150 and y, growing upwards, becomes
    // 650. The whole move has to be a single history entry, however many mouse moves it took.
    EXPECT_NEAR(record->position().x(), 150, 1.5);
    EXPECT_NEAR(record->position().y(), 650, 1.5);
    EXPECT_EQ(program.historySize(), afterFormat + 1);

    // Undo every step down to before the box, then redo every one; each changes what it did.
    const QByteArray finalContent = box->editor()->content();
    // Counts the entries added since the document was opened: the drawing, the typing, the two
    // format changes and the move. Undoing exactly this many must end before the drawing.
    const int steps = program.historySize() - history0;
    for (int i = 0; i < steps; ++i) {
      program.keys(Qt::Key_Z, Qt::ControlModifier);
      program.repaint();
    }
    EXPECT_EQ(program.undoIndex(), index0) << "all steps undone";
    EXPECT_TRUE(program.boxes()->textDocuments().isEmpty());
    for (int i = 0; i < steps; ++i) {
      program.keys(Qt::Key_Y, Qt::ControlModifier);
      program.repaint();
      // The first redo has to restore the drawing, because each later step works on that box.
      // Checked here, a box that fails to come back is reported at its cause.
      if (i == 0) {
        ASSERT_EQ(program.boxes()->textDocuments().size(), 1)
            << "redo of the drawing brings the box back";
      }
    }
    // Objects given to deleteLater() can outlive plain event processing inside a test body. Asking
    // for this event type deletes them now, before the records are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(program.boxes()->textDocuments().size(), 1);
    record = program.boxes()->textDocuments().first();
    EXPECT_NEAR(record->position().x(), 150, 1.5);
    ZuTextDocument redone;
    redone.fromByteArray(record->content(), true, 0);
    EXPECT_EQ(redone.toPlainText(), Latin + QLatin1Char(' ') + Greek + QLatin1Char(' ') + Cyrillic +
                                        QLatin1Char(' ') + Cjk);
    // Stricter than the plain text above: the bytes also carry the formatting, so a bold or red
    // that redo failed to bring back shows here.
    EXPECT_EQ(record->content(), finalContent);

    // Leave the box: the text goes into the page; save.
    program.interaction()->clearSelection();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    {
      // The block lets go of this reference to the page before the document is prepared for
      // saving.
      const QSharedPointer<ZuPDFPage> page = program.view()->pdfDocument()->page(0, true);
      // The words were typed with blanks between them. squeezed() takes blanks out on both sides,
      // so the order of the characters counts and not the spacing the page reports.
      EXPECT_TRUE(squeezed(page->plainText()).contains(squeezed(Latin + Greek + Cyrillic + Cjk)))
          << qPrintable(page->plainText());
      // The text on the page is tied to its box by the record's id. This checks that the link is
      // there, beyond the words being readable.
      EXPECT_TRUE(ZuPDFTextDocumentWriter().findObjectBefore(page.data(), record->id()).found);
    }
    ZuPDFDocument* document = program.view()->pdfDocument();
    document->prepareSave();
    ASSERT_EQ(document->save(saved, 0, nullptr, true, false, -1), ZuPDFDocument::SaveResult::Saved);
    document->finishSave();
  }

  // Reopened, the box is a text box again and takes more typing.
  {
    Program program(saved);
    ASSERT_TRUE(program.ready());
    ASSERT_EQ(program.boxes()->textDocuments().size(), 1);
    program.activateTool(ZuPDFToolId::HandEditor);
    // The box was saved with its corner at (150, 650), so this point lies 50 points in from the
    // left and 10 below the top, on the first line.
    program.click(QPointF(200, 640));
    ZuPDFTextEditInteractable* box = program.box();
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->editor());
    EXPECT_TRUE(box->editor()->document()->toPlainText().startsWith(Latin));
    {
      const QSharedPointer<ZuPDFPage> page = program.view()->pdfDocument()->page(0, true);
      EXPECT_FALSE(squeezed(page->plainText()).contains(Cyrillic))
          << "the edited box is lifted out of the page";
    }
    // Nothing is saved in this block, so the tools below read the file just as the first program
    // wrote it.
    program.interaction()->clearSelection();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // poppler and MuPDF read the same text and draw the same page.
  const QString poppler = squeezed(run(QStringLiteral("pdftotext"), {saved, QStringLiteral("-")}));
  const QString mupdf =
      squeezed(run(QStringLiteral("mutool"),
                   {QStringLiteral("draw"), QStringLiteral("-F"), QStringLiteral("txt"), saved}));
  for (const QString& word : {Latin, Greek, Cyrillic, Cjk}) {
    EXPECT_TRUE(poppler.contains(word)) << qPrintable(word) << " / " << qPrintable(poppler);
    EXPECT_TRUE(mupdf.contains(word)) << qPrintable(word) << " / " << qPrintable(mupdf);
  }
  const QString popplerPng = dir.filePath(QStringLiteral("poppler"));
  // With -singlefile pdftoppm adds only ".png" to the given name and no page number. At 72 dpi one
  // pixel is one PDF point, which lets page coordinates be used as pixel positions below.
  run(QStringLiteral("pdftoppm"),
      {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
       QStringLiteral("-singlefile"), saved, popplerPng});
  const QString mupdfPng = dir.filePath(QStringLiteral("mupdf.png"));
  run(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-r"), QStringLiteral("72"),
                                 QStringLiteral("-o"), mupdfPng, saved});
  const QImage a =
      QImage(popplerPng + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
  const QImage b = QImage(mupdfPng).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(a.isNull());
  // The loop reads both images at the same x and y, so a difference in size would make the
  // comparison meaningless.
  ASSERT_EQ(a.size(), b.size());
  // The box's area (moved to 150, 650): ink in both, and few pixels that differ much.
  const QRect area(150, a.height() - 650, 350, 60);
  int inkA = 0, inkB = 0, red = 0, differing = 0, total = 0;
  // QRect's bottom() and right() are the last row and column inside it, hence <=. The area is 60
  // rows of 350 pixels, so total becomes 21000 and fewer than 1050 pixels may differ.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor ca = a.pixelColor(x, y), cb = b.pixelColor(x, y);
      inkA += ca.lightness() < 128;
      inkB += cb.lightness() < 128;
      red += ca.red() > 200 && ca.green() < 80;
      // Two renderers smooth glyph edges differently, so small differences in lightness are let
      // pass and only those above 96 of 255 count.
      differing += std::abs(ca.lightness() - cb.lightness()) > 96;
      ++total;
    }
  EXPECT_GT(inkA, 200);
  EXPECT_GT(red, 20) << "the red word";
  EXPECT_NEAR(inkA, inkB, inkA * 0.2);
  EXPECT_LT(differing, total / 20);
}

// A new box starts in the face of the user's language, and each character typed reaches the
// page in a face that has it, embedded.
TEST(TextBoxRoad, EveryScriptTypedIntoANewBoxReachesThePageEmbedded) {
  QTemporaryDir dir;
  const QString original = dir.filePath(QStringLiteral("box.pdf"));
  ASSERT_TRUE(writeTestPdf(original, 1));
  const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
  const struct {
    const char* script;
    QString text;
  } table[] = {
      {"Latin", QStringLiteral("Hello")},        {"Greek", QStringLiteral("λ")},
      {"Cyrillic", QStringLiteral("Ж")},         {"CJK (WenQuanYi Zen Hei)", QStringLiteral("漢")},
      {"CJK, simplified", QStringLiteral("编")}, {"Arabic", QStringLiteral("ب")},
  };
  {
    Program program(original);
    ASSERT_TRUE(program.ready());
    program.activateTool(ZuPDFToolId::TextBox);
    program.drag(QPointF(100, 700), QPointF(450, 600));
    ASSERT_TRUE(program.box() && program.box()->editor());
    // No face is set before the typing, unlike in the test above: finding one for each character
    // is left to the box.
    for (const auto& row : table) {
      program.type(row.text);
      program.type(QStringLiteral(" "));
    }
    program.pause();
    program.interaction()->clearSelection();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ZuPDFDocument* document = program.view()->pdfDocument();
    document->prepareSave();
    ASSERT_EQ(document->save(saved, 0, nullptr, true, false, -1), ZuPDFDocument::SaveResult::Saved);
    document->finishSave();
  }
  const QString text = squeezed(run(QStringLiteral("pdftotext"), {saved, QStringLiteral("-")}));
  // Each sample is looked for by itself, so neither the blanks nor the place of the right-to-left
  // letter in the extracted line matters.
  for (const auto& row : table)
    EXPECT_TRUE(text.contains(row.text)) << row.script << ": " << qPrintable(text);
  const QString fonts = run(QStringLiteral("pdffonts"), {saved});
  const QStringList lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // pdffonts prints two header lines first. Without this check a page with no fonts would leave
  // the loop below nothing to test, and it would pass.
  EXPECT_GT(lines.size(), 2) << qPrintable(fonts);
  for (const QString& line : lines.mid(2)) {
    const QStringList columns = line.simplified().split(QLatin1Char(' '));
    // name type [type] encoding emb sub uni object id: "emb" is the fourth column from the end.
    ASSERT_GE(columns.size(), 6) << qPrintable(line);
    // Counted from the end because a type may be one word or two, and the object ID is two
    // numbers. In "ABCDEF+Name CID TrueType Identity-H yes yes yes 12 0" there are nine words, and
    // index 9 - 5 = 4 is the first "yes", the embedding.
    EXPECT_EQ(columns.at(columns.size() - 5), QStringLiteral("yes")) << qPrintable(line);
  }
}

// Clicking into a saved box and out again, with the keyboard's arrows in between, is no change.
TEST(TextBoxRoad, EnteringAndLeavingABoxWithoutAChangeLeavesTheDocumentUnmodified) {
  QTemporaryDir dir;
  const QString original = dir.filePath(QStringLiteral("box.pdf"));
  ASSERT_TRUE(writeTestPdf(original, 1));
  const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
  {
    Program program(original);
    ASSERT_TRUE(program.ready());
    program.activateTool(ZuPDFToolId::TextBox);
    program.drag(QPointF(100, 700), QPointF(450, 600));
    ASSERT_TRUE(program.box() && program.box()->editor());
    program.type(Latin);
    program.pause();
    program.interaction()->clearSelection();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ZuPDFDocument* document = program.view()->pdfDocument();
    document->prepareSave();
    ASSERT_EQ(document->save(saved, 0, nullptr, true, false, -1), ZuPDFDocument::SaveResult::Saved);
    document->finishSave();
  }
  Program program(saved);
  ASSERT_TRUE(program.ready());
  ZuPDFDocument* document = program.view()->pdfDocument();
  // The box is saved and opened afresh so that the document starts unmodified; right after drawing
  // and typing, the flag could not show what entering a box does.
  ASSERT_FALSE(document->isModified());
  const int entries = program.historySize();
  program.activateTool(ZuPDFToolId::HandEditor);
  // The second round enters a box that has already been taken up and put back once, where a
  // leftover of the first would show.
  for (int round = 0; round < 2; ++round) {
    program.click(QPointF(200, 690));
    ASSERT_TRUE(program.box() && program.box()->editor()) << "round " << round;
    program.keys(Qt::Key_Right);
    program.keys(Qt::Key_Left);
    program.pause();
    // A point well below the box, which spans y from 700 down to 600, so the click leaves it.
    program.click(QPointF(300, 300));
    program.pause();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(program.box()) << "round " << round;
    EXPECT_FALSE(document->isModified()) << "round " << round;
    EXPECT_EQ(program.historySize(), entries) << "round " << round;
  }
  // An unmodified document is not enough: the box's text is out of the page while it is edited, so
  // it must have been put back on leaving.
  const QSharedPointer<ZuPDFPage> page = document->page(0, true);
  EXPECT_TRUE(squeezed(page->plainText()).contains(Latin)) << qPrintable(page->plainText());
}

// Dark pixels of page 1 of |p_pdf| as poppler draws it at 72 dpi.
int inkOf(const QString& p_pdf, const QString& p_dir) {
  const QString base = p_dir + QStringLiteral("/ink");
  run(QStringLiteral("pdftoppm"),
      {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
       QStringLiteral("-singlefile"), p_pdf, base});
  // Each call overwrites the same image, so only the returned count may be kept for comparison. If
  // no image could be read it has no rows and the count is 0.
  const QImage image = QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ink += image.pixelColor(x, y).lightness() < 128;
  return ink;
}

// A few CJK characters typed into a box carry the glyphs they draw, not the whole face of many
// megabytes; reopened, more characters typed into the same box are drawn and read too, though
// the face saved before lacks them.
TEST(TextBoxRoad, TypedCharactersCarryOnlyTheirGlyphsAndMoreTypedAfterReopeningStayReadable) {
  QTemporaryDir dir;
  const QString original = dir.filePath(QStringLiteral("box.pdf"));
  ASSERT_TRUE(writeTestPdf(original, 1));
  const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
  const QString resaved = dir.filePath(QStringLiteral("resaved.pdf"));
  // The first character is new to the box, while the second already stands in it, so the typing
  // needs both a glyph the saved face lacks and one it may have.
  const QString more = QStringLiteral("\u65b0\u5b57");
  const ZuFTFontDBFace* cjkFace = nullptr;
  {
    Program program(original);
    ASSERT_TRUE(program.ready());
    for (const ZuFTFontDBFace* face : ZuFTLibrary::instance()->database()->fileFaces()) {
      if (face->family().contains(QStringLiteral("WenQuanYi Zen Hei")) && !face->isBold())
        cjkFace = face;
    }
    ASSERT_TRUE(cjkFace);
    program.activateTool(ZuPDFToolId::TextBox);
    program.drag(QPointF(100, 700), QPointF(450, 600));
    ASSERT_TRUE(program.box() && program.box()->editor());
    program.box()->setTextFont(cjkFace);
    program.type(Cjk);
    program.pause();
    program.interaction()->clearSelection();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ZuPDFDocument* document = program.view()->pdfDocument();
    document->prepareSave();
    ASSERT_EQ(document->save(saved, 0, nullptr, true, false, -1), ZuPDFDocument::SaveResult::Saved);
    document->finishSave();
  }
  // The blank original's size is taken off, so the limit of 100 KiB holds for what the box adds,
  // its font included.
  EXPECT_LT(QFileInfo(saved).size() - QFileInfo(original).size(), 100 * 1024);
  const QString fonts = run(QStringLiteral("pdffonts"), {saved});
  // Six capitals and a plus sign before the name mark a font subset in PDF. The three "yes" are
  // the columns for embedded, subset and Unicode map; the last is what lets readers turn glyphs
  // back into text.
  EXPECT_TRUE(fonts.contains(QRegularExpression(
      QStringLiteral("\\n[A-Z]{6}\\+WenQuanYi\\S* +CID TrueType +Identity-H +yes +yes +yes"))))
      << qPrintable(fonts);
  EXPECT_TRUE(
      squeezed(run(QStringLiteral("pdftotext"), {saved, QStringLiteral("-")})).contains(Cjk));
  const int inkBefore = inkOf(saved, dir.path());
  EXPECT_GT(inkBefore, 100);

  {
    Program program(saved);
    ASSERT_TRUE(program.ready());
    ASSERT_EQ(program.boxes()->textDocuments().size(), 1);
    program.activateTool(ZuPDFToolId::HandEditor);
    program.click(QPointF(200, 680));
    ZuPDFTextEditInteractable* box = program.box();
    ASSERT_TRUE(box && box->editor());
    // The click leaves the caret wherever it hit, so it is sent to the end first; the checks below
    // expect the new characters after the old ones.
    program.keys(Qt::Key_End, Qt::ControlModifier);
    program.type(more);
    program.pause();
    EXPECT_EQ(box->editor()->document()->toPlainText(), Cjk + more);
    program.interaction()->clearSelection();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ZuPDFDocument* document = program.view()->pdfDocument();
    document->prepareSave();
    ASSERT_EQ(document->save(resaved, 0, nullptr, true, false, -1),
              ZuPDFDocument::SaveResult::Saved);
    document->finishSave();
  }
  EXPECT_TRUE(squeezed(run(QStringLiteral("pdftotext"), {resaved, QStringLiteral("-")}))
                  .contains(Cjk + more));
  EXPECT_TRUE(squeezed(run(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-F"),
                                                      QStringLiteral("txt"), resaved}))
                  .contains(Cjk + more));
  // Two characters more, each drawn with its glyph: a face without them would draw nothing.
  EXPECT_GT(inkOf(resaved, dir.path()), inkBefore + inkBefore / 4);
  EXPECT_LT(QFileInfo(resaved).size() - QFileInfo(original).size(), 200 * 1024);
}

}  // namespace

namespace {

// A character of the last private use plane, which no installed font draws.
const uint kNoFontHasIt = 0x10FFFD;

}  // namespace

// A character no installed face has: the user is told so, naming it, when the box is written,
// and the box keeps it (the page shows the rest).
TEST(TextBoxRoad, ACharacterNoInstalledFontHasIsNamedAndKeptInTheBox) {
  QTemporaryDir dir;
  const QString original = dir.filePath(QStringLiteral("box.pdf"));
  ASSERT_TRUE(writeTestPdf(original, 1));
  const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
  // Outside the basic plane, so the string holds two QChars, the surrogates DBFF and DFFD.
  // Handling it one QChar at a time would split the character.
  const QString odd = QString::fromUcs4(&kNoFontHasIt, 1);
  {
    Program program(original);
    ASSERT_TRUE(program.ready());
    // The test rests on this: were there a face with the character, no message would be due and
    // the checks below would fail for the wrong reason.
    ASSERT_EQ(ZuFTLibrary::instance()->database()->faceWithCharacter(kNoFontHasIt, nullptr),
              nullptr)
        << "a character some installed font has";
    program.activateTool(ZuPDFToolId::TextBox);
    program.drag(QPointF(100, 700), QPointF(450, 600));
    ASSERT_TRUE(program.box() && program.box()->editor());
    program.type(QStringLiteral("Mark "));
    // The two halves of the character in one key event, as the keyboard gives it.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, odd);
    // The key code is 0, so the character travels only in the event's text.
    QCoreApplication::sendEvent(program.single(), &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, odd);
    QCoreApplication::sendEvent(program.single(), &release);
    program.type(QStringLiteral(" here"));
    program.pause();
    // Equality, not mere presence: the words around it must all have found a face.
    EXPECT_EQ(program.box()->editor()->document()->uncoveredCharacters(), odd);
    QString told;
    int boxes = 0;
    // The answer is set up before the box is left, since leaving brings up the message and a modal
    // one would wait for a user. Both variables are filled in later, so they must live until
    // settle() has run.
    boxtest::answerNextMessageBox(ZuMessageBox::Ok, &told, &boxes);
    program.interaction()->clearSelection();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle(300);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(told.contains(QStringLiteral("U+10FFFD"))) << qPrintable(told);
    EXPECT_TRUE(told.contains(QStringLiteral("No installed font"))) << qPrintable(told);
    ASSERT_EQ(program.boxes()->textDocuments().size(), 1);
    ZuTextDocument kept;
    // Reads the box's stored content rather than the page: the page can't draw the character, but
    // the box must not lose it.
    ASSERT_TRUE(kept.fromByteArray(program.boxes()->textDocuments().first()->content(), true, 0));
    EXPECT_EQ(kept.toPlainText(), QStringLiteral("Mark ") + odd + QStringLiteral(" here"));
    ZuPDFDocument* document = program.view()->pdfDocument();
    document->prepareSave();
    ASSERT_EQ(document->save(saved, 0, nullptr, true, false, -1), ZuPDFDocument::SaveResult::Saved);
    document->finishSave();
  }
  const QString text = squeezed(run(QStringLiteral("pdftotext"), {saved, QStringLiteral("-")}));
  EXPECT_TRUE(text.contains(QStringLiteral("Mark"))) << qPrintable(text);
  EXPECT_TRUE(text.contains(QStringLiteral("here"))) << qPrintable(text);
}

// A face picked in the ribbon's font chooser, from its family list or its style list: the
// keys typed next reach the box, as the window gets them.
TEST(TextBoxRoad, AfterAPickInTheFontChooserTheKeysReachTheBox) {
  QTemporaryDir dir;
  const QString original = dir.filePath(QStringLiteral("box.pdf"));
  ASSERT_TRUE(writeTestPdf(original, 1));
  Program program(original);
  ASSERT_TRUE(program.ready());
  program.activateTool(ZuPDFToolId::TextBox);
  program.drag(QPointF(100, 700), QPointF(450, 600));
  ASSERT_TRUE(program.box() && program.box()->editor());
  // The "Edit" tab, which holds the text format controls.
  ZuRibbonMenu* ribbon = program.main()->findChild<ZuRibbonMenu*>();
  ASSERT_TRUE(ribbon);
  ribbon->activateTab(QStringLiteral("edit"));
  settle(50);
  ZuFTFontFaceChooser* chooser = nullptr;
  // The window may hold several of these ribbon items; the one whose chooser is visible is the one
  // a user could click.
  for (auto* item : program.main()->findChildren<ZuEditTextFormatCustomRibbonItem*>())
    if (item->fontFaceChooser()->isVisible())
      chooser = item->fontFaceChooser();
  ASSERT_TRUE(chooser) << "the text format controls show while a box is edited";
  QWindow* window = program.main()->window()->windowHandle();
  ASSERT_TRUE(window);
  auto typeIntoWindow = [&](const QString& p_text) {
    // Works for the letters a to z only: 'c' is 2 after 'a' and gives Key_A + 2, which is Key_C.
    // The keys go to the native window, and Qt passes them to whatever has the focus. keys() would
    // give the page the focus first and so hide that the chooser kept it.
    for (const QChar c : p_text)
      QTest::keyClick(window, Qt::Key(Qt::Key_A + (c.unicode() - 'a')));
    program.repaint();
  };
  // Shows that keys sent this way reach the box before the chooser is touched, so a later failure
  // points to the pick.
  typeIntoWindow(QStringLiteral("ab"));
  ASSERT_EQ(program.box()->editor()->document()->toPlainText(), QStringLiteral("ab"));

  // A family from the pop-up list, clicked with the mouse (the pop-up runs until then).
  bool picked = false;
  // Set before the click that opens the pop-up, as that click may not return until the pop-up
  // closes. A failed ASSERT inside leaves only the lambda, so the test itself checks picked
  // afterwards.
  QTimer::singleShot(300, [&]() {
    ASSERT_TRUE(chooser->familyPopup()->isVisible());
    // An exact match, at most one, so a longer family name that begins the same way is not taken.
    const QModelIndexList serif =
        chooser->familyProxy()->match(chooser->familyProxy()->index(0, 0), Qt::DisplayRole,
                                      QStringLiteral("DejaVu Serif"), 1, Qt::MatchExactly);
    ASSERT_EQ(serif.size(), 1);
    // A row scrolled out of sight has its rectangle outside the viewport, where the click would
    // miss it.
    chooser->familyList()->scrollTo(serif.first());
    QTest::mouseClick(chooser->familyList()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      chooser->familyList()->visualRect(serif.first()).center());
    picked = true;
  });
  QTest::mouseClick(chooser->familyButton(), Qt::LeftButton);
  settle(100);
  ASSERT_TRUE(picked);
  ASSERT_FALSE(chooser->familyPopup()->isVisible());
  typeIntoWindow(QStringLiteral("cd"));
  EXPECT_EQ(program.box()->editor()->document()->toPlainText(), QStringLiteral("abcd"))
      << "focus on "
      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                      : "none");
  EXPECT_EQ(program.box()->editor()->currentCharFormat().fontFace()->dbFace()->family(),
            QStringLiteral("DejaVu Serif"));

  // A style from the style list, chosen with the keyboard.
  QComboBox* styles = chooser->styleComboBox();
  // With a single style there would be no other one to move to.
  ASSERT_GE(styles->count(), 2);
  QTest::mouseClick(styles, Qt::LeftButton);
  settle(100);
  ASSERT_TRUE(styles->view()->isVisible());
  // Moves to a neighbouring style that exists: down, or up from the last row. With four styles and
  // index 3, 3 + 1 < 4 is false, so the key is Up.
  QTest::keyClick(styles->view(),
                  styles->currentIndex() + 1 < styles->count() ? Qt::Key_Down : Qt::Key_Up);
  QTest::keyClick(styles->view(), Qt::Key_Return);
  settle(100);
  typeIntoWindow(QStringLiteral("ef"));
  EXPECT_EQ(program.box()->editor()->document()->toPlainText(), QStringLiteral("abcdef"))
      << "focus on "
      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                      : "none");
}
