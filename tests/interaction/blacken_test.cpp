// Blackening through the blacken tool and the text-select toolbar of a real document view:
// the selected characters leave the page content (split out of their text objects), black
// boxes cover their places, the program's own text boxes and signs are spared with their
// messages, other readers of the saved file find nothing of the blackened text, and undo
// gives the content stream back byte for byte.

#include "commands/framework/zupdftoolids.h"
#include "fpdf_edit.h"
#include "fpdf_text.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <memory>

#include "appcommands/zudocumentcommands.h"
#include "interaction/zupdftextselecttool.h"
#include "interaction/zupdftool.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfpageprivatedata.h"
#include "model/zupdfpagetext.h"
#include "tests/common/messageboxanswer.h"
#include "tests/common/progresstitles.h"
#include "tests/common/text_pdf.h"
#include "tests/interaction/interaction_test_util.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zumessagebox.h"

using interactiontest::Tab;
using texttest::Line;

namespace {

// Two text objects on one line, a headline whose middle word is cut out, and lines of a
// document-wide text box (header, id -1), of a sign and of a page text box (id 0), each beside
// plain text.
const std::string kContent =
    "BT /F1 12 Tf 20 170 Td (Alpha QXZ) Tj ET\n"
    "BT /F1 12 Tf 110 170 Td (JVK Omega) Tj ET\n"
    "/XXZUPDF_TextTag << /Tag 2 /Group 5 >> BDC\n" +
    Line(20, 140, "Keep KWPQ middle") + "EMC\n" +
    "/XXZUPDF_TextFrag << /DocId -1 >> BDC BT /F1 12 Tf 20 110 Td (Boxed YYOWN) Tj ET EMC\n" +
    Line(150, 110, "Plain ZZFREE") +
    "/XXZUPDF_Sign << /SignId 0 >> BDC BT /F1 12 Tf 20 80 Td (Signed VVSIG) Tj ET EMC\n" +
    Line(150, 80, "Open UUFREE") +
    "/XXZUPDF_TextFrag << /DocId 0 >> BDC BT /F1 12 Tf 20 50 Td (Framed TTBOX) Tj ET EMC\n" +
    Line(150, 50, "Loose SSFREE");

using boxtest::answerNextMessageBox;

QString run(const QString& p_program, const QStringList& p_arguments) {
  QProcess process;
  process.start(p_program, p_arguments);
  EXPECT_TRUE(process.waitForFinished(60000)) << p_program.toStdString();
  EXPECT_EQ(process.exitCode(), 0)
      << p_program.toStdString() << process.readAllStandardError().toStdString();
  return QString::fromLatin1(process.readAllStandardOutput());
}

// The decoded bytes of the first page's content streams, read by qpdf.
QByteArray contentOf(const QString& p_file) {
  const QString pages = run(QStringLiteral("qpdf"), {QStringLiteral("--show-pages"), p_file});
  QByteArray bytes;
  const int content = pages.indexOf(QStringLiteral("content:"));
  EXPECT_GE(content, 0) << pages.toStdString();
  const int nextPage = pages.indexOf(QStringLiteral("page 2"), content);
  const QString streams = pages.mid(content, nextPage < 0 ? -1 : nextPage - content);
  QRegularExpressionMatchIterator it =
      QRegularExpression(QStringLiteral("(\\d+) 0 R")).globalMatch(streams);
  while (it.hasNext()) {
    const QString number = it.next().captured(1);
    QProcess process;
    process.start(QStringLiteral("qpdf"), {QStringLiteral("--show-object=") + number,
                                           QStringLiteral("--filtered-stream-data"), p_file});
    EXPECT_TRUE(process.waitForFinished(60000));
    bytes += process.readAllStandardOutput();
  }
  return bytes;
}

// The characters of |p_text| by text-page index.
QString charsOf(ZuPDFPageText* p_text) {
  QString chars;
  const ZuEngineLock locker;
  for (int i = 0; i < p_text->charCount(); ++i)
    chars.append(QChar(FPDFText_GetUnicode(p_text->textPage(), i)));
  return chars;
}

// Selects the first six characters of |p_word| on the first page with the text selection tool,
// blackens the selection and saves the document to |p_saved|.
void blackenAndSave(Tab& p_tab, const QString& p_word, const QString& p_saved) {
  QSharedPointer<ZuPDFPage> page = p_tab.document()->page(0);
  ZuPDFPageText* text = page->pageText();
  const QString chars = charsOf(text);
  const int first = chars.indexOf(p_word);
  ASSERT_GE(first, 0) << chars.toStdString();
  p_tab.activateTool(ZuPDFToolId::TextSelect);
  text->setSelection(first, first + 6, false);
  ASSERT_TRUE(p_tab.view()->applyTextSelectionMarkup(p_tab.single(), ZuTextSelectType::Blacken));
  page.reset();
  ASSERT_EQ(p_tab.document()->save(p_saved, 0, nullptr, true, false, 0),
            ZuPDFDocument::SaveResult::Saved);
}

class BlackenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZuDocumentCommands::install();
    ZuPDFPagePrivateData::install();
    path = dir.filePath(QStringLiteral("text.pdf"));
    testpdf::WriteFile(path.toStdString(), texttest::TextDocument({kContent}, {}, "0 0 300 200"));
    tab = std::make_unique<Tab>(0, path);
    // The program's own texts of the fixture: the header and sign 0 of the first page.
    const ZuEngineLock locker;
    auto* texts = dynamic_cast<ZuPDFDocumentPrivateData::TextDocumentsItem*>(
        tab->document()->privateData()->item(ZuPDFDocumentPrivateData::TextDocumentsId));
    ASSERT_TRUE(texts);
    ASSERT_TRUE(texts->header());
    held = tab->document()->page(0);
    auto* data = dynamic_cast<ZuPDFPagePrivateData*>(held->privateData());
    ASSERT_TRUE(data && data->signsItem());
    ASSERT_EQ(data->signsItem()->newSign()->id(), 0);
    ASSERT_TRUE(data->textDocumentsItem());
    ASSERT_EQ(data->textDocumentsItem()->newTextDocument()->id(), 0);
    // Into the page dictionary, where the page's next load reads it again.
    held->writePrivateData();
    held.reset();
  }

  // The page text of the page as the document has it now; the page is held until the next call.
  ZuPDFPageText* text() {
    current = tab->document()->page(0);
    return current->pageText();
  }
  // The page's characters by text-page index.
  QString chars() {
    const ZuEngineLock locker;
    QString all;
    FPDF_TEXTPAGE page = text()->textPage();
    for (int i = 0; i < FPDFText_CountChars(page); ++i)
      all.append(QChar(FPDFText_GetUnicode(page, i)));
    return all;
  }
  int indexOf(const QString& p_word) {
    const int index = chars().indexOf(p_word);
    EXPECT_GE(index, 0) << p_word.toStdString();
    return index;
  }
  QRectF quadOf(int p_index) {
    ZuPDFPageText::CharQuad quad;
    EXPECT_TRUE(text()->charQuad(p_index, &quad));
    return quad.bounds;
  }
  QPoint charAt(int p_index, double p_along) {
    const QRectF bounds = quadOf(p_index);
    return tab->at(0, QPointF(bounds.left() + bounds.width() * p_along, bounds.center().y()));
  }
  // The place of the characters of |p_from| to the end of |p_to|.
  QRectF placeOf(const QString& p_from, const QString& p_to) {
    const int first = indexOf(p_from);
    const int last = indexOf(p_to) + p_to.size() - 1;
    QRectF place;
    for (int i = first; i <= last; ++i)
      if (chars()[i] != QLatin1Char(' '))
        place = place.united(quadOf(i));
    return place;
  }
  // Drags the blacken tool from the first character of |p_from| to the last of |p_to|.
  void blacken(const QString& p_from, const QString& p_to) {
    tab->activateTool(ZuPDFToolId::BlackenText);
    ASSERT_TRUE(qobject_cast<ZuPDFTextSelectTool*>(tab->tools()->activeTool()));
    const int first = indexOf(p_from);
    const int last = indexOf(p_to) + p_to.size() - 1;
    tab->drag(charAt(first, 0.1), charAt(last, 0.9));
  }
  int blackBoxes() {
    const ZuEngineLock locker;
    FPDF_PAGE page = tab->document()->page(0)->handle();
    int boxes = 0;
    for (int i = 0; i < FPDFPage_CountObjects(page); ++i) {
      FPDF_PAGEOBJECT object = FPDFPage_GetObject(page, i);
      unsigned int r = 1, g = 1, b = 1, a = 0;
      if (FPDFPageObj_GetType(object) == FPDF_PAGEOBJ_PATH &&
          FPDFPageObj_GetFillColor(object, &r, &g, &b, &a) && r == 0 && g == 0 && b == 0 &&
          a == 255)
        ++boxes;
    }
    return boxes;
  }
  QString save(const QString& p_name) {
    const QString saved = dir.filePath(p_name);
    EXPECT_EQ(tab->document()->save(saved, 0, nullptr, true, false, 0),
              ZuPDFDocument::SaveResult::Saved);
    return saved;
  }

  QTemporaryDir dir;
  QString path;
  std::unique_ptr<Tab> tab;
  QSharedPointer<ZuPDFPage> held;
  QSharedPointer<ZuPDFPage> current;
};

}  // namespace

// A selection across the two text objects of one line and one inside a third object: the
// characters leave the content, black boxes cover them, what stays keeps its place, no
// reader of the saved file finds them, and undo gives the content stream back byte for byte.
TEST_F(BlackenTest, SelectedTextLeavesTheContentAndUndoBringsItBack) {
  const QRectF omega = quadOf(indexOf(QStringLiteral("Omega")));
  const QRectF middle = quadOf(indexOf(QStringLiteral("middle")));
  const QRectF acrossObjects = placeOf(QStringLiteral("QXZ"), QStringLiteral("JVK"));
  const QRectF insideObject = placeOf(QStringLiteral("KWPQ"), QStringLiteral("KWPQ"));

  blacken(QStringLiteral("QXZ"), QStringLiteral("JVK"));
  EXPECT_EQ(tab->historySize(), 1);
  EXPECT_EQ(blackBoxes(), 1);
  EXPECT_FALSE(text()->hasSelection());
  EXPECT_EQ(tab->tools()->activeToolId(), ZuPDFToolId::BlackenText) << "the tool stays";
  blacken(QStringLiteral("KWPQ"), QStringLiteral("KWPQ"));
  EXPECT_EQ(tab->historySize(), 2);
  EXPECT_EQ(blackBoxes(), 2);
  EXPECT_TRUE(tab->document()->isModified());

  // The engine's text page of the changed page.
  const QString left = chars();
  for (const char* gone : {"QXZ", "JVK", "KWPQ", "Alpha Q", "K Omega", "Keep K"})
    EXPECT_FALSE(left.contains(QLatin1String(gone))) << gone << " in " << left.toStdString();
  for (const char* kept : {"Alpha", "Omega", "Keep", "middle", "YYOWN", "ZZFREE"})
    EXPECT_TRUE(left.contains(QLatin1String(kept))) << kept;
  // What stays, split off or not, is drawn where it was.
  EXPECT_NEAR(quadOf(indexOf(QStringLiteral("Omega"))).left(), omega.left(), 0.01);
  EXPECT_NEAR(quadOf(indexOf(QStringLiteral("middle"))).left(), middle.left(), 0.01);
  // Both pieces of the cut headline keep its mark.
  QString tagged;
  for (const ZuPDFPageText::TagGroup& group : text()->textTagGroups()) {
    EXPECT_EQ(group.tag, 2);
    EXPECT_EQ(group.group, 5);
    QByteArray units;
    QList<ZuPDFPageText::Run*> runs;
    for (const ZuPDFPageText::Run& run : group.runs)
      runs.append(new ZuPDFPageText::Run(run));
    text()->textOfRuns(runs, &units);
    qDeleteAll(runs);
    tagged +=
        QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData()), units.size() / 2);
  }
  EXPECT_TRUE(tagged.contains(QLatin1String("Keep")) && tagged.contains(QLatin1String("middle")))
      << tagged.toStdString();

  const QString saved = save(QStringLiteral("blackened.pdf"));
  const QString poppler = dir.filePath(QStringLiteral("poppler.txt"));
  run(QStringLiteral("pdftotext"), {saved, poppler});
  const QString mupdf = dir.filePath(QStringLiteral("mupdf.txt"));
  run(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-F"),
                                 QStringLiteral("txt"), QStringLiteral("-o"), mupdf, saved});
  for (const QString& file : {poppler, mupdf}) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << file.toStdString();
    const QString extracted = QString::fromUtf8(out.readAll());
    for (const char* gone : {"QXZ", "JVK", "KWPQ"})
      EXPECT_FALSE(extracted.contains(QLatin1String(gone))) << gone << " in " << file.toStdString();
    EXPECT_TRUE(extracted.contains(QLatin1String("Omega"))) << file.toStdString();
    EXPECT_TRUE(extracted.contains(QLatin1String("middle"))) << file.toStdString();
  }
  const QByteArray content = contentOf(saved);
  for (const char* gone : {"QXZ", "JVK", "KWPQ"})
    EXPECT_FALSE(content.contains(gone)) << content.toStdString();
  {
    // No glyph of the reopened page lies under a box.
    ZuPDFDocument reopened(saved, QString());
    QSharedPointer<ZuPDFPage> page = reopened.page(0);
    ASSERT_TRUE(page && page->isLoaded());
    ZuPDFPageText* again = page->pageText();
    for (int i = 0; i < again->charCount(); ++i) {
      ZuPDFPageText::CharQuad quad;
      if (!again->charQuad(i, &quad) || quad.bounds.isEmpty())
        continue;
      EXPECT_FALSE(acrossObjects.contains(quad.bounds.center())) << i;
      EXPECT_FALSE(insideObject.contains(quad.bounds.center())) << i;
    }
  }

  {
    // Each step with its progress window.
    progresstest::TitleRecorder windows;
    tab->view()->undo();
    tab->view()->undo();
    EXPECT_EQ(windows.titles.filter(QStringLiteral("text blackening")),
              QStringList{QStringLiteral("Undo text blackening ...")});
  }
  EXPECT_TRUE(chars().contains(QLatin1String("Alpha QXZ")));
  EXPECT_EQ(blackBoxes(), 0);
  EXPECT_EQ(contentOf(save(QStringLiteral("undone.pdf"))), QByteArray::fromStdString(kContent));
  {
    progresstest::TitleRecorder windows;
    tab->view()->redo();
    tab->view()->redo();
    EXPECT_EQ(windows.titles.filter(QStringLiteral("text blackening")),
              QStringList{QStringLiteral("Redo text blackening ...")});
  }
  EXPECT_FALSE(chars().contains(QLatin1String("KWPQ")));
  EXPECT_EQ(blackBoxes(), 2);
  EXPECT_EQ(contentOf(save(QStringLiteral("redone.pdf"))), content);
}

// The program's own text boxes (document-wide and of the page) and signs are never blackened: a
// selection only on one of them is refused with its message; one that also takes plain text asks
// first, and Yes blackens the plain text alone.
TEST_F(BlackenTest, OwnTextBoxesAndSignsAreSkipped) {
  struct Case {
    const char* own;
    const char* plain;
  } cases[] = {{"YYOWN", "ZZFREE"}, {"VVSIG", "UUFREE"}, {"TTBOX", "SSFREE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own);
    const int entries = tab->historySize();
    QString message;
    answerNextMessageBox(ZuMessageBox::Ok, &message);
    blacken(QLatin1String(c.own), QLatin1String(c.own));
    EXPECT_EQ(
        message,
        QStringLiteral("The selection belongs to a text area.\n\nHint: Dissolve the text area in "
                       "order\nto be able to blacken the text of it."));
    EXPECT_EQ(tab->historySize(), entries);
    EXPECT_TRUE(chars().contains(QLatin1String(c.own)));
    EXPECT_FALSE(text()->hasSelection());

    // Across the own text and the plain text beside it: No changes nothing, Yes blackens.
    answerNextMessageBox(ZuMessageBox::No, &message);
    blacken(QLatin1String(c.own), QLatin1String(c.plain));
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("Some parts of the selected text belongs to a text area.\nThe "
                       "concerned parts will be skipped and not blackened.")));
    EXPECT_TRUE(message.endsWith(QStringLiteral("Do you still want to continue?")));
    EXPECT_EQ(tab->historySize(), entries);
    EXPECT_TRUE(chars().contains(QLatin1String(c.plain)));
    const int boxes = blackBoxes();
    answerNextMessageBox(ZuMessageBox::Yes, &message);
    blacken(QLatin1String(c.own), QLatin1String(c.plain));
    EXPECT_EQ(tab->historySize(), entries + 1);
    EXPECT_EQ(blackBoxes(), boxes + 1);
    EXPECT_TRUE(chars().contains(QLatin1String(c.own))) << chars().toStdString();
    EXPECT_FALSE(chars().contains(QLatin1String(c.plain)));
  }
}

// An empty gesture and a selection without characters say so; the toolbar's blacken button
// of the selection tool blackens its selection.
TEST_F(BlackenTest, NothingToBlackenAndTheToolbarButton) {
  tab->activateTool(ZuPDFToolId::BlackenText);
  QString message;
  answerNextMessageBox(ZuMessageBox::Ok, &message);
  tab->drag(tab->at(0, QPointF(250, 20)), tab->at(0, QPointF(290, 30)));
  EXPECT_TRUE(message.startsWith(
      QStringLiteral("The selection does not contain any content to blacken.\n")))
      << message.toStdString();
  EXPECT_EQ(tab->historySize(), 0);

  tab->activateTool(ZuPDFToolId::TextSelect);
  tab->doubleClick(charAt(indexOf(QStringLiteral("KWPQ")) + 1, 0.5));
  ASSERT_TRUE(text()->hasSelection());
  EXPECT_TRUE(tab->view()->applyTextSelectionMarkup(tab->single(), ZuTextSelectType::Blacken));
  EXPECT_FALSE(chars().contains(QLatin1String("KWPQ")));
  EXPECT_EQ(blackBoxes(), 1);
  EXPECT_EQ(tab->historySize(), 1);
  EXPECT_EQ(tab->tools()->activeToolId(), ZuPDFToolId::TextSelect);
}

// Text drawn by a form XObject leaves the form's own content, whole objects and parts alike.
TEST(BlackenForm, TextInsideAFormXObjectLeavesTheForm) {
  ZuDocumentCommands::install();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("form.pdf"));
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3,
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Resources << "
           "/XObject << "
           "/Fm0 5 0 R >> /Font << /F1 6 0 R >> >> >>");
  b.Stream(4, "", "q 1 0 0 1 20 100 cm /Fm0 Do Q\nBT /F1 12 Tf 20 60 Td (Outside words) Tj ET\n");
  b.Stream(
      5, "/Type /XObject /Subtype /Form /BBox [0 0 250 50] /Resources << /Font << /F1 6 0 R >> >>",
      "BT /F1 12 Tf 0 20 Td (Inner FORMQXJ rest) Tj ET\n");
  b.Object(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  testpdf::WriteFile(path.toStdString(), b.Build());
  Tab tab(0, path);
  const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
  ASSERT_NO_FATAL_FAILURE(blackenAndSave(tab, QStringLiteral("FORMQXJ"), saved));
  const QString out = dir.filePath(QStringLiteral("out.txt"));
  run(QStringLiteral("pdftotext"), {saved, out});
  QFile file(out);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString extracted = QString::fromUtf8(file.readAll());
  EXPECT_FALSE(extracted.contains(QLatin1String("FORMQXJ"))) << extracted.toStdString();
  EXPECT_TRUE(extracted.contains(QLatin1String("Inner"))) << extracted.toStdString();
  EXPECT_TRUE(extracted.contains(QLatin1String("rest"))) << extracted.toStdString();
  const QString raw = run(QStringLiteral("qpdf"),
                          {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"),
                           saved, QStringLiteral("-")});
  EXPECT_FALSE(raw.contains(QLatin1String("FORMQXJ")));
}

// The blackened word leaves the file whatever draws it: each text render mode 0 to 7 (the
// clipping ones 4 to 7 also clip a rectangle drawn after them) and copies of the word drawn
// over each other, the second copy right after the first or after other text. After save no
// reader finds it, no inflated stream holds it, and the text beside it stays; undo gives the
// content back.
TEST(BlackenEveryDrawing, TheWordLeavesTheFileInEveryModeAndEveryCopy) {
  ZuDocumentCommands::install();
  struct Case {
    std::string name;
    std::string drawing;
  };
  std::vector<Case> cases;
  for (int mode = 0; mode <= 7; ++mode) {
    cases.push_back({"mode " + std::to_string(mode),
                     "q BT " + std::to_string(mode) +
                         " Tr /F1 12 Tf 20 100 Td (SECRETQ) Tj ET 0 0 1 rg 10 90 120 30 re f Q\n"});
  }
  cases.push_back(
      {"drawn twice",
       "BT /F1 12 Tf 20 100 Td (SECRETQ) Tj ET\nBT /F1 12 Tf 20.3 100 Td (SECRETQ) Tj ET\n"});
  cases.push_back({"drawn twice around other text",
                   "BT /F1 12 Tf 20 100 Td (SECRETQ) Tj ET\n" + Line(150, 100, "Middle words") +
                       "BT /F1 12 Tf 20 100 Td (SECRETQ) Tj ET\n"});
  cases.push_back({"visible over invisible",
                   "BT 3 Tr /F1 12 Tf 20 100 Td (SECRETQ) Tj ET\n"
                   "BT /F1 12 Tf 20 100 Td (SECRETQ) Tj ET\n"});
  cases.push_back({"clip copy after the visible one",
                   "BT /F1 12 Tf 20 100 Td (SECRETQ) Tj ET\n"
                   "q BT 7 Tr /F1 12 Tf 20 100 Td (SECRETQ) Tj ET 0 g 0 0 1 1 re f Q\n"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("modes.pdf"));
    const std::string content =
        Line(20, 150, "Before text") + c.drawing + Line(20, 40, "After text");
    testpdf::WriteFile(path.toStdString(), texttest::TextDocument({content}, {}, "0 0 300 200"));
    Tab tab(0, path);
    const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
    ASSERT_NO_FATAL_FAILURE(blackenAndSave(tab, QStringLiteral("SECRETQ"), saved));

    const QString poppler = dir.filePath(QStringLiteral("poppler.txt"));
    run(QStringLiteral("pdftotext"), {saved, poppler});
    const QString mupdf = dir.filePath(QStringLiteral("mupdf.txt"));
    run(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-F"),
                                   QStringLiteral("txt"), QStringLiteral("-o"), mupdf, saved});
    QStringList texts;
    for (const QString& file : {poppler, mupdf}) {
      QFile out(file);
      ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << file.toStdString();
      texts << QString::fromUtf8(out.readAll());
    }
    {
      ZuPDFDocument reopened(saved, QString());
      QSharedPointer<ZuPDFPage> again = reopened.page(0);
      ASSERT_TRUE(again && again->isLoaded());
      texts << charsOf(again->pageText());
    }
    for (const QString& extracted : texts) {
      EXPECT_FALSE(extracted.contains(QLatin1String("CRET"))) << extracted.toStdString();
      EXPECT_TRUE(extracted.contains(QLatin1String("Before text"))) << extracted.toStdString();
      EXPECT_TRUE(extracted.contains(QLatin1String("After text"))) << extracted.toStdString();
    }
    // Every stream inflated.
    const QString raw = run(QStringLiteral("qpdf"),
                            {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"),
                             saved, QStringLiteral("-")});
    EXPECT_FALSE(raw.contains(QLatin1String("CRET"))) << raw.toStdString();
    EXPECT_TRUE(raw.contains(QLatin1String("Before text")));

    tab.view()->undo();
    const QString undone = dir.filePath(QStringLiteral("undone.pdf"));
    ASSERT_EQ(tab.document()->save(undone, 0, nullptr, true, false, 0),
              ZuPDFDocument::SaveResult::Saved);
    EXPECT_EQ(contentOf(undone), QByteArray::fromStdString(content));
  }
}
