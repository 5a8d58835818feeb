// Header, footer and watermark in the main window as the program wires it: a footer with
// page number fields on some pages of a generated document and a turned, faded watermark on
// all of them, saved and read back by the engine and by pdftotext; the footer edited with undo
// and redo, then pages deleted and inserted while the numbers follow.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QtMath>

#include <cmath>
#include <memory>

#include "appcommands/zuappcommandservices.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "commands/undo/zucmdbasedundoredohistory.h"
#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfpagedeleteundoredocmd.h"
#include "commands/undocmds/zupdfpageinsertundoredocmd.h"
#include "commands/undocmds/zupdfpageundoredotarget.h"
#include "fpdf_edit.h"
#include "fpdf_text.h"
#include "interaction/zupdfdocumentwidetextinteractables.h"
#include "interaction/zupdfdocumentwidetextundoredocmds.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftool.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetservices.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "panels/zupdfpagessidemenu.h"
#include "panels/zupdfpagesview.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "pdf/doc/fpdf_zu_sharedcontent.h"
#include "program/zumainwidgetadapter.h"
#include "services/zugeneralprogressreporter.h"
#include "services/zusettings.h"
#include "shell/zuapplication.h"
#include "shell/zumain.h"
#include "templates/zuaddeditdocumentwidetextcommand.h"
#include "tests/appcommands/boxscript.h"
#include "tests/common/enginelock.h"
#include "tests/common/text_pdf.h"
#include "tests/program/documentwidetexts.h"
#include "tests/program/mainwindowtest.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftlibrary.h"
#include "text/zuftstartup.h"
#include "text/zupdftextdocumentwriter.h"
#include "text/zutextcharformat.h"
#include "text/zutextdocument.h"
#include "view/zupdfasyncpagerenderer.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/window/zucustomtitlebarwindow.h"
#include "widgets/window/zusidemenu.h"

using testengine::locked;

using Private = ZuPDFDocumentPrivateData;
using texttest::Line;

namespace {

constexpr int kPages = 20;

// The engine's text of a page.
QString engineText(FPDF_PAGE p_page) {
  const ZuEngineLock locker;
  FPDF_TEXTPAGE text = locked([&] { return FPDFText_LoadPage(p_page); });
  const int count = locked([&] { return FPDFText_CountChars(text); });
  QVector<unsigned short> units(count + 1, 0);
  const int written = locked([&] { return FPDFText_GetText(text, 0, count, units.data()); });
  locked([&] { return FPDFText_ClosePage(text); });
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(units.constData()),
                            std::max(written - 1, 0));
}

QString pageText(ZuPDFDocument* p_document, int p_index) {
  const QSharedPointer<ZuPDFPage> page = p_document->page(p_index, true);
  return page ? engineText(page->handle()) : QString();
}

QString pdftotext(const QString& p_path, int p_page) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-f"), QString::number(p_page), QStringLiteral("-l"),
                 QString::number(p_page), p_path, QStringLiteral("-")});
  if (!process.waitForFinished(30000))
    return QStringLiteral("<pdftotext did not finish>");
  return QString::fromUtf8(process.readAllStandardOutput());
}

// What "qpdf --check" says of a file when it finds errors or warnings; empty when it finds
// none.
std::string checkedByQpdf(const QString& p_path) {
  QProcess qpdf;
  qpdf.setProcessChannelMode(QProcess::MergedChannels);
  qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), p_path});
  if (!qpdf.waitForFinished(60000))
    return "qpdf did not finish";
  const QString output = QString::fromLocal8Bit(qpdf.readAll());
  return qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0 ? std::string()
                                                                           : output.toStdString();
}

// Indexes of the page's objects that carry the document-wide text of |p_kind|, and of the
// page's own (unmarked) text objects.
struct Layers {
  QVector<int> marked;
  QVector<int> own;
  QVector<FPDF_PAGEOBJECT> markedObjects;
};

Layers layersOf(ZuPDFPage* p_page, int p_kind) {
  Layers layers;
  ZuPDFTextDocumentWriter writer;
  const ZuEngineLock locker;
  const int count = locked([&] { return FPDFPage_CountObjects(p_page->handle()); });
  for (int i = 0; i < count; ++i) {
    FPDF_PAGEOBJECT object = locked([&] { return FPDFPage_GetObject(p_page->handle(), i); });
    const int id = writer.markedId(object);
    if (id == p_kind) {
      layers.marked.append(i);
      layers.markedObjects.append(object);
    } else if (id == -1 && !writer.carriesId(object, -1) &&
               locked([&] { return FPDFPageObj_GetType(object); }) == FPDF_PAGEOBJ_TEXT) {
      layers.own.append(i);
    }
  }
  return layers;
}

class DocumentWideTextWiring : public programtest::MainWindowTest {
 protected:
  static void SetUpTestSuite() {
    MainWindowTest::SetUpTestSuite();
    // As the program's start-up does after the engine.
    ASSERT_TRUE(ZuFTStartup::startFontLibrary(nullptr));
  }
  static void TearDownTestSuite() { ZuFTStartup::stopFontLibrary(); }

  void SetUp() override {
    keepEverythingInside();
    ASSERT_NO_FATAL_FAILURE(startProgram(QSize(1000, 800)));
  }

  void TearDown() override {
    ZuPDFPageUndoRedoServices::setInsertPagesDialog(nullptr);
    MainWindowTest::TearDown();
  }

  void open() {
    std::vector<std::string> contents;
    for (int i = 0; i < kPages; ++i)
      contents.push_back(Line(72, 600, "Body text of sheet " + std::to_string(i + 1), 14));
    ASSERT_NO_FATAL_FAILURE(openDocument("twenty.pdf", texttest::TextDocument(contents), 0));
    ASSERT_EQ(document->pageCount(), kPages);
  }

  // |p_count| pages, each with its line "Body <n>", opened as long.pdf.
  void openLong(int p_count) {
    std::vector<std::string> contents;
    for (int i = 0; i < p_count; ++i)
      contents.push_back(Line(72, 600, "Body " + std::to_string(i + 1), 14));
    ASSERT_NO_FATAL_FAILURE(openDocument("long.pdf", texttest::TextDocument(contents), 0));
  }

  Private::TextDocumentsItem* texts() {
    return dynamic_cast<Private::TextDocumentsItem*>(
        document->privateData()->item(Private::TextDocumentsId));
  }

  void setText(Private::TextDocument* p_record,
               const QString& p_text,
               double p_size,
               double p_opacity) {
    programtest::setDocumentWideText(view, p_record, p_text, p_size, p_opacity);
  }

  void runPageCommand(ZuPDFPageUndoRedoCmdBase* p_command) {
    ZuUndoRedoContext context = view->undoRedoContext();
    ASSERT_TRUE(p_command->firstRun(context));
    auto* entry = new ZuUndoRedoHistoryEntry();
    entry->addCmd(p_command);
    view->pushUndoRedoCmd(entry);
  }
};

}  // namespace

TEST_F(DocumentWideTextWiring, FooterOnSomePagesAndAWatermarkSavedReopenedEditedAndRenumbered) {
  open();
  ZuCommandManager* commands = view->commandManager();
  ASSERT_EQ(commands->executeCommand(ZuCommandIds::documentWideTextEdit(3)), 0)
      << "the ribbon's footer entry";
  ASSERT_EQ(commands->executeCommand(ZuCommandIds::documentWideTextEdit(10)), 0)
      << "add text watermark";
  ASSERT_EQ(commands->executeCommand(ZuCommandIds::documentWideTextEdit(0)), 0)
      << "the ribbon's header entry";
  // The header's kind is -1, the id an unmarked object reads as: the page's own text stays.
  setText(texts()->header(), QStringLiteral("Annual report"), 12, 1.0);
  ASSERT_TRUE(view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Header}, false,
                                          -1, -1, false, {}, -1));
  Private::HeaderFooterTextDocument* footer = texts()->footer();
  Private::WatermarkTextDocument* watermark =
      static_cast<Private::WatermarkTextDocument*>(texts()->textDocument(Private::WatermarkKind));
  ASSERT_TRUE(watermark);
  EXPECT_DOUBLE_EQ(watermark->rotation, 45) << "diagonal";
  setText(footer, QStringLiteral("Page {n} of {N}"), 10, 1.0);
  setText(watermark, QStringLiteral("Watermark"), 40, 0.3);
  watermark->setOpacity(0.3);
  // The footer on pages 2 to 19, the watermark on all pages.
  ASSERT_TRUE(view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Footer}, true, 1,
                                          kPages - 2, false, {}, -1));
  ASSERT_TRUE(view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Watermark},
                                          false, -1, -1, false, {}, -1));
  for (int i = 0; i < kPages; ++i) {
    SCOPED_TRACE(i);
    const QString text = pageText(document, i);
    EXPECT_EQ(text.contains(QStringLiteral("Page %1 of 20").arg(i + 1)), i > 0 && i < kPages - 1)
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Watermark")));
  }

  const QString saved = QString::fromStdString(dir.File("saved.pdf"));
  document->prepareSave();
  ASSERT_EQ(document->save(saved, 0, nullptr, true, false, 4), ZuPDFDocument::SaveResult::Saved);
  {
    ZuPDFDocument reopened(saved, QString());
    ASSERT_EQ(reopened.pageCount(), kPages);
    // The texts themselves come back with the file, so their boxes open again.
    auto* kept = dynamic_cast<Private::TextDocumentsItem*>(
        reopened.privateData()->item(Private::TextDocumentsId));
    ASSERT_TRUE(kept);
    ASSERT_TRUE(kept->textDocument(Private::FooterKind));
    ZuTextDocument footerText;
    footerText.fromByteArray(kept->textDocument(Private::FooterKind)->content(), true, 0);
    EXPECT_EQ(footerText.toPlainText(), QStringLiteral("Page {n} of {N}"));
    ASSERT_TRUE(kept->textDocument(Private::WatermarkKind));
    EXPECT_DOUBLE_EQ(
        static_cast<Private::WatermarkTextDocument*>(kept->textDocument(Private::WatermarkKind))
            ->opacity,
        0.3);
    for (int i = 0; i < kPages; ++i) {
      SCOPED_TRACE(i);
      const QString engine = pageText(&reopened, i);
      const QString poppler = pdftotext(saved, i + 1);
      const bool footed = i > 0 && i < kPages - 1;
      const QString number = QStringLiteral("Page %1 of 20").arg(i + 1);
      EXPECT_EQ(engine.contains(number), footed) << engine.toStdString();
      EXPECT_EQ(poppler.contains(number), footed) << poppler.toStdString();
      EXPECT_EQ(engine.contains(QStringLiteral("Page ")), footed) << "no other page's number";
      EXPECT_TRUE(poppler.contains(QStringLiteral("Body text of sheet %1").arg(i + 1)));
      EXPECT_TRUE(poppler.contains(QStringLiteral("Annual report")));
      // pdftotext breaks the turned word into pieces on lines of their own.
      EXPECT_TRUE(QString(poppler)
                      .remove(QRegularExpression(QStringLiteral("\\s")))
                      .contains(QStringLiteral("Watermark")))
          << poppler.toStdString();
      // In front of the page content, as a new watermark is arranged; turned 45 degrees and
      // drawn at 30 % opacity.
      const QSharedPointer<ZuPDFPage> page = reopened.page(i, true);
      const Layers layers = layersOf(page.data(), Private::WatermarkKind);
      ASSERT_FALSE(layers.marked.isEmpty());
      ASSERT_FALSE(layers.own.isEmpty());
      EXPECT_GT(layers.marked.first(), layers.own.last());
      const ZuEngineLock locker;
      FS_MATRIX matrix;
      ASSERT_TRUE(
          locked([&] { return FPDFPageObj_GetMatrix(layers.markedObjects.first(), &matrix); }));
      EXPECT_NEAR(std::atan2(matrix.b, matrix.a) * 180 / M_PI, 45, 0.01);
      unsigned r = 0, g = 0, b = 0, a = 0;
      ASSERT_TRUE(locked(
          [&] { return FPDFPageObj_GetFillColor(layers.markedObjects.first(), &r, &g, &b, &a); }));
      EXPECT_NEAR(a, 76, 1);
    }
  }

  // Behind the page content once the arrangement says so.
  watermark->setArrangement(Private::BehindContent);
  view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Watermark}, false, -1, -1,
                              false, {}, -1);
  {
    const Layers layers = layersOf(document->page(3, true).data(), Private::WatermarkKind);
    ASSERT_FALSE(layers.marked.isEmpty());
    EXPECT_LT(layers.marked.last(), layers.own.first());
  }

  // A new footer text goes to every page, as a document-wide text does; undo and redo follow.
  setText(footer, QStringLiteral("Sheet {n}/{N}"), 10, 1.0);
  view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Footer}, false, -1, -1,
                              false, {}, -1);
  EXPECT_TRUE(pageText(document, 5).contains(QStringLiteral("Sheet 6/20")));
  EXPECT_TRUE(pageText(document, 0).contains(QStringLiteral("Sheet 1/20")));
  view->undo();
  EXPECT_TRUE(pageText(document, 5).contains(QStringLiteral("Page 6 of 20")));
  EXPECT_FALSE(pageText(document, 5).contains(QStringLiteral("Sheet")));
  view->redo();
  EXPECT_TRUE(pageText(document, 5).contains(QStringLiteral("Sheet 6/20")));
  EXPECT_FALSE(pageText(document, 5).contains(QStringLiteral("Page 6")));

  // Deleting page 5: the pages after it move up, every footer counts 19 pages.
  runPageCommand(new ZuPDFPageDeleteUndoRedoCmd({4}));
  ASSERT_EQ(document->pageCount(), kPages - 1);
  EXPECT_TRUE(pageText(document, 0).contains(QStringLiteral("Sheet 1/19")));
  EXPECT_TRUE(pageText(document, 4).contains(QStringLiteral("Sheet 5/19")));
  EXPECT_TRUE(pageText(document, 4).contains(QStringLiteral("sheet 6"))) << "the former sixth page";
  EXPECT_TRUE(pageText(document, 18).contains(QStringLiteral("Sheet 19/19")));

  // Two empty pages in front: they get footer and watermark, the others are renumbered.
  ZuPDFPageUndoRedoServices::setInsertPagesDialog(
      [](QWidget*, const QSizeF&, ZuPDFInsertPagesChoice* p_choice) {
        p_choice->width = 400;
        p_choice->height = 500;
        p_choice->count = 2;
        return true;
      });
  runPageCommand(new ZuPDFPageInsertUndoRedoCmd(0));
  ASSERT_EQ(document->pageCount(), kPages + 1);
  EXPECT_TRUE(pageText(document, 0).contains(QStringLiteral("Sheet 1/21")));
  EXPECT_TRUE(pageText(document, 1).contains(QStringLiteral("Watermark")));
  EXPECT_TRUE(pageText(document, 2).contains(QStringLiteral("Sheet 3/21")));
  EXPECT_TRUE(pageText(document, 2).contains(QStringLiteral("sheet 1")));
  EXPECT_TRUE(pageText(document, 20).contains(QStringLiteral("Sheet 21/21")));
  for (int i = 0; i < document->pageCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pageText(document, i).count(QStringLiteral("Sheet ")), 1) << "one footer per page";
  }
  view->undo();
  ASSERT_EQ(document->pageCount(), kPages - 1);
  EXPECT_TRUE(pageText(document, 2).contains(QStringLiteral("Sheet 3/19")));
}

namespace {

template <typename Box>
Box* selectedBox(ZuPDFDocumentView* p_view) {
  auto* manager = qobject_cast<ZuPDFInteractionManager*>(p_view->interactionManager());
  if (!manager)
    return nullptr;
  for (ZuPDFInteractable* selected : manager->selectedInteractables())
    if (auto* box = qobject_cast<Box*>(selected))
      return box;
  return nullptr;
}

void settle() {
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

// Adds a header (|p_entry| 0) or a footer (3) as the ribbon's command does; *p_box is the text
// box it opens, selected.
void addBox(ZuPDFDocumentView* p_view, int p_entry, ZuPDFHeaderFooterTextEditInteractable** p_box) {
  ASSERT_EQ(p_view->commandManager()->executeCommand(ZuCommandIds::documentWideTextEdit(p_entry)),
            0);
  settle();
  *p_box = selectedBox<ZuPDFHeaderFooterTextEditInteractable>(p_view);
  ASSERT_TRUE(*p_box) << "the new " << (p_entry == 0 ? "header" : "footer")
                      << " opens as a text box";
}

// Types |p_text| into |p_box| with the keyboard once the page view has painted it as current.
void typeInBox(ZuPDFDocumentSingleView* p_single,
               ZuPDFHeaderFooterTextEditInteractable* p_box,
               const QString& p_text) {
  p_single->repaint();
  settle();
  ASSERT_TRUE(p_box->editor()) << "painted as current, the box edits in place";
  QTest::keyClicks(p_single, p_text);
  settle();
}

}  // namespace

TEST_F(DocumentWideTextWiring, TheFooterBoxIsTypedIntoOnAnyPageAndShownOnEveryPage) {
  open();
  ZuPDFDocumentSingleView* single = view->activeSingleView();
  single->goToPage(2, 6, true, false, false);
  settle();
  ZuPDFHeaderFooterTextEditInteractable* box = nullptr;
  ASSERT_NO_FATAL_FAILURE(addBox(view, 3, &box));
  EXPECT_EQ(box->pageIndex(), single->actualPageNr());
  ASSERT_NO_FATAL_FAILURE(typeInBox(single, box, QStringLiteral("Page {n} of {N}")));
  EXPECT_EQ(box->editor()->document()->toPlainText(), QStringLiteral("Page {n} of {N}"));
  // Closing the box writes the footer on every page.
  view->interactionManager()->clearSelection();
  settle();
  for (int i : {0, 6, kPages - 1})
    EXPECT_TRUE(pageText(document, i).contains(QStringLiteral("Page %1 of 20").arg(i + 1))) << i;
  view->undo();
  EXPECT_FALSE(pageText(document, 3).contains(QStringLiteral("Page"))) << "the typing is undone";
  view->redo();
  EXPECT_TRUE(pageText(document, 3).contains(QStringLiteral("Page 4 of 20")));

  // The left edge dragged 50 points to the right on another page: a new left margin everywhere.
  Private::HeaderFooterTextDocument* footer = texts()->footer();
  const double before = footer->leftMargin;
  single->goToPage(2, 2, true, false, false);
  settle();
  QSharedPointer<ZuPDFInteractable> opened =
      ZuPDFInteractableFactory(view).forTextDocument(footer, 2);
  auto* second = qobject_cast<ZuPDFHeaderFooterTextEditInteractable*>(opened.data());
  ASSERT_TRUE(second);
  ASSERT_EQ(second->grips().size(), 8);
  EXPECT_TRUE(second->grips()[1].active && second->grips()[5].active && second->grips()[3].active);
  EXPECT_FALSE(second->grips()[7].active) << "a footer's top edge follows its text";
  const QPointF left = second->grips()[1].position;
  second->gripDragStarted(single, 1, Qt::NoModifier);
  const_cast<QList<ZuPDFInteractableHandle>&>(second->grips())[1].position = left + QPointF(50, 0);
  second->gripDragMoved(single, 1, left, left, Qt::NoModifier);
  second->gripDragFinished(single, 1, Qt::NoModifier);
  EXPECT_NEAR(footer->leftMargin, before + 50, 0.01);
  opened.reset();
  settle();
  const QSharedPointer<ZuPDFPage> page = document->page(9, true);
  const Layers layers = layersOf(page.data(), Private::FooterKind);
  ASSERT_FALSE(layers.markedObjects.isEmpty());
  {
    const ZuEngineLock locker;
    float l = 0, b = 0, r = 0, t = 0;
    ASSERT_TRUE(locked(
        [&] { return FPDFPageObj_GetBounds(layers.markedObjects.first(), &l, &b, &r, &t); }));
    EXPECT_NEAR(l, before + 50, 2) << "page 10's footer starts at the new margin";
  }
  view->undo();
  EXPECT_NEAR(footer->leftMargin, before, 0.01) << "the drag is one undo step";
}

TEST_F(DocumentWideTextWiring, TheRibbonCommandsAddOrOpenAndWarnAsTheirKindSays) {
  open();
  ZuCommandManager* commands = view->commandManager();
  ZuCmdBasedUndoRedoHistory* history = view->undoRedoHistory();
  const int start = history->entryCount();
  // The header entry adds a header, then opens the same header: one undo step only.
  ASSERT_EQ(commands->executeCommand(ZuCommandIds::documentWideTextEdit(0)), 0);
  Private::TextDocument* header = texts()->textDocument(Private::HeaderKind);
  ASSERT_TRUE(header);
  EXPECT_EQ(history->entryCount(), start + 1);
  EXPECT_EQ(view->toolManager()->activeToolId(), ZuPDFToolId::HandEditor);
  settle();
  EXPECT_TRUE(selectedBox<ZuPDFHeaderFooterTextEditInteractable>(view));
  view->interactionManager()->clearSelection();
  settle();
  ASSERT_EQ(commands->executeCommand(ZuCommandIds::documentWideTextEdit(0)), 0);
  EXPECT_EQ(texts()->textDocument(Private::HeaderKind), header);
  EXPECT_EQ(history->entryCount(), start + 1) << "opening an existing header records nothing";
  view->interactionManager()->clearSelection();
  settle();

  {
    // Editing a watermark that does not exist.
    apptest::BoxScript boxes({apptest::clickOk()});
    EXPECT_EQ(commands->executeCommand(ZuCommandIds::documentWideTextEdit(12)), 1);
    for (int i = 0; i < 50 && boxes.answered() < 1; ++i)
      QTest::qWait(10);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(
        "No watermark exist in the document, add a new one first to edit it."));
  }
  {
    // An image watermark from a file that is no image.
    const QString bad = QString::fromStdString(dir.File("not-an-image.png"));
    testpdf::WriteFile(bad.toStdString(), "this is text");
    ZuAddEditDocumentWideTextEditCommand::imageChooser() = [bad](QWidget*) { return bad; };
    apptest::BoxScript boxes({apptest::clickOk()});
    EXPECT_EQ(commands->executeCommand(ZuCommandIds::documentWideTextEdit(11)), 1);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("Failed to load image from file."));
    EXPECT_TRUE(boxes.texts[0].contains("Invalid file format."));
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("(%1)").arg(bad)));
    EXPECT_EQ(texts()->textDocument(Private::WatermarkKind), nullptr)
        << "no watermark is left behind";
  }
  // A watermark from the ribbon's template list.
  auto arguments =
      std::make_unique<ZuAddEditDocumentWideTextEditCommand::Arguments>(QStringLiteral("Draft"));
  ASSERT_EQ(commands->executeCommand(ZuCommandIds::documentWideTextEdit(10), arguments.get()), 0);
  auto* watermark =
      static_cast<Private::WatermarkTextDocument*>(texts()->textDocument(Private::WatermarkKind));
  ASSERT_TRUE(watermark);
  EXPECT_DOUBLE_EQ(watermark->rotation, 45);
  {
    apptest::BoxScript boxes({apptest::clickOk()});
    EXPECT_EQ(commands->executeCommand(ZuCommandIds::documentWideTextEdit(10)), 1);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("A watermark already exists in the document"));
  }
  view->interactionManager()->clearSelection();
  settle();
  // With undo switched off the footer is still made and opened, and nothing is recorded.
  ZuSettings::application()->setValue(QStringLiteral("undo_redo/disabled"), true);
  const int before = history->entryCount();
  ASSERT_EQ(commands->executeCommand(ZuCommandIds::documentWideTextEdit(3)), 0);
  EXPECT_TRUE(texts()->textDocument(Private::FooterKind));
  EXPECT_EQ(history->entryCount(), before);
  settle();
  EXPECT_TRUE(selectedBox<ZuPDFHeaderFooterTextEditInteractable>(view));
  ZuSettings::application()->setValue(QStringLiteral("undo_redo/disabled"), false);
}

namespace {

// A handle dragged to |p_to| (PDF page space) and let go, as the interaction manager does it.
void dragGrip(ZuPDFInteractable* p_box,
              ZuPDFDocumentSingleView* p_view,
              int p_grip,
              const QPointF& p_to,
              Qt::KeyboardModifiers p_modifiers = Qt::NoModifier,
              bool p_release = true) {
  const QPointF start = p_box->grips()[p_grip].position;
  p_box->gripDragStarted(p_view, p_grip, p_modifiers);
  const_cast<QList<ZuPDFInteractableHandle>&>(p_box->grips())[p_grip].position = p_to;
  p_box->gripDragMoved(p_view, p_grip, start, start, p_modifiers);
  if (p_release)
    p_box->gripDragFinished(p_view, p_grip, p_modifiers);
}

double angleOf(const QPointF& p_vector) {
  return std::atan2(p_vector.y(), p_vector.x()) * 180 / M_PI;
}

}  // namespace

TEST_F(DocumentWideTextWiring, OpeningAHeaderAndClickingAwayChangesNothing) {
  open();
  ZuCommandManager* commands = view->commandManager();
  ZuCmdBasedUndoRedoHistory* history = view->undoRedoHistory();
  ASSERT_EQ(commands->executeCommand(ZuCommandIds::documentWideTextEdit(0)), 0);
  view->interactionManager()->clearSelection();
  settle();
  setText(texts()->header(), QStringLiteral("Quarterly figures"), 12, 1.0);
  ASSERT_TRUE(view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Header}, false,
                                          -1, -1, false, {}, -1));
  settle();
  // As after a save.
  document->setModified(false);
  const int entries = history->entryCount();
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(commands->executeCommand(ZuCommandIds::documentWideTextEdit(0)), 0);
    settle();
    ASSERT_TRUE(selectedBox<ZuPDFHeaderFooterTextEditInteractable>(view));
    view->interactionManager()->clearSelection();
    settle();
    EXPECT_FALSE(document->isModified()) << "round " << round;
    EXPECT_EQ(history->entryCount(), entries) << "round " << round;
  }
  EXPECT_TRUE(pageText(document, 0).contains(QStringLiteral("Quarterly figures")));
}

TEST_F(DocumentWideTextWiring, BoxHandlesSetOffsetsMarginsAndGeometryForEveryPage) {
  open();
  ZuPDFDocumentSingleView* single = view->activeSingleView();
  ZuPDFInteractableFactory factory(view);

  // Page numbers anchored in the middle of the bottom edge move only up and down.
  Private::AutoPageNumberingTextDocument* numbers = texts()->pageNumbering();
  numbers->setAnchor(Private::CenterBottom);
  {
    QSharedPointer<ZuPDFInteractable> box = factory.forTextDocument(numbers, 1);
    ASSERT_TRUE(box);
    const QPointF corner = box->grips()[0].position;
    EXPECT_TRUE(box->grips()[0].active);
    EXPECT_FALSE(box->grips()[4].active);
    dragGrip(box.data(), single, 0, corner + QPointF(100, 40));
    EXPECT_NEAR(box->grips()[0].position.x(), corner.x(), 0.01) << "x stays";
    EXPECT_NEAR(box->grips()[0].position.y(), corner.y() + 40, 0.01);
    EXPECT_DOUBLE_EQ(numbers->horizontalMargin, 0) << "the x offset of a centred number is 0";
    EXPECT_NEAR(numbers->verticalMargin, Private::DefaultMargin + 40, 0.01);
  }
  // Dragged past the right edge it stops where the box touches it.
  numbers->setAnchor(Private::LeftBottom);
  {
    QSharedPointer<ZuPDFInteractable> box = factory.forTextDocument(numbers, 1);
    const double width = box->grips()[4].position.x() - box->grips()[0].position.x();
    dragGrip(box.data(), single, 0, QPointF(900, 200), Qt::NoModifier, false);
    EXPECT_NEAR(box->grips()[4].position.x(), 612, 0.01)
        << "the box's right side on the page's edge";
    EXPECT_NEAR(box->grips()[0].position.x(), 612 - width, 0.01);
    box->gripDragFinished(single, 0, Qt::NoModifier);
  }

  // The header's top edge moves the whole box; its height stays and its bottom margin is 0.
  Private::HeaderFooterTextDocument* header = texts()->header();
  setText(header, QStringLiteral("Header line"), 12, 1.0);
  {
    QSharedPointer<ZuPDFInteractable> box = factory.forTextDocument(header, 3);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->grips()[7].active && box->grips()[1].active && box->grips()[5].active);
    EXPECT_FALSE(box->grips()[3].active);
    const double height = box->grips()[7].position.y() - box->grips()[3].position.y();
    const QPointF top = box->grips()[7].position;
    dragGrip(box.data(), single, 7, top - QPointF(0, 30));
    EXPECT_NEAR(box->grips()[7].position.y() - box->grips()[3].position.y(), height, 0.05);
    EXPECT_NEAR(header->topMargin, Private::DefaultMargin + 30, 0.05);
    EXPECT_DOUBLE_EQ(header->bottomMargin, 0);
  }

  // The watermark: its anchor changed from the menu keeps it in place; turned with Shift it
  // snaps to 22.5 degrees; sized with Ctrl it keeps its aspect, with Shift it becomes square.
  ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::documentWideTextEdit(10)), 0);
  view->interactionManager()->clearSelection();
  settle();
  auto* watermark =
      static_cast<Private::WatermarkTextDocument*>(texts()->textDocument(Private::WatermarkKind));
  ASSERT_TRUE(watermark);
  QSharedPointer<ZuPDFInteractable> opened = factory.forTextDocument(watermark, 2);
  auto* box = qobject_cast<ZuPDFWatermarkTextEditInteractable*>(opened.data());
  ASSERT_TRUE(box);
  const QPolygonF placed = box->placedPolygon(0, QSizeF());
  QMenu menu;
  box->onRequestAddContextMenuOptionsExtraActions(&menu);
  QAction* leftTop = nullptr;
  for (QAction* action : menu.actions())
    if (action->menu() && action->text() == QStringLiteral("Anchoring"))
      for (QAction* entry : action->menu()->actions())
        if (entry->text() == QStringLiteral("Left Top"))
          leftTop = entry;
  ASSERT_TRUE(leftTop);
  leftTop->trigger();
  EXPECT_EQ(watermark->anchor, Private::LeftTop);
  const QPolygonF after = box->placedPolygon(0, QSizeF());
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(QLineF(after[i], placed[i]).length(), 0, 0.01) << "corner " << i;

  const QPointF centre = (placed[0] + placed[1] + placed[2] + placed[3]) / 4;
  dragGrip(
      box, single, 5,
      centre + QPointF(std::cos(qDegreesToRadians(100.0)), std::sin(qDegreesToRadians(100.0))) * 80,
      Qt::ShiftModifier);
  const double turned = angleOf(box->grips()[3].position - box->grips()[0].position);
  EXPECT_NEAR(std::remainder(turned, 22.5), 0, 0.01) << turned;
  EXPECT_NEAR(watermark->rotation, turned, 0.01);

  const auto sides = [box]() {
    return QSizeF(QLineF(box->grips()[0].position, box->grips()[3].position).length(),
                  QLineF(box->grips()[0].position, box->grips()[1].position).length());
  };
  const QSizeF before = sides();
  const QPointF far = box->grips()[2].position +
                      (box->grips()[2].position - box->grips()[0].position) * 0.5 + QPointF(7, -3);
  dragGrip(box, single, 2, far, Qt::ControlModifier, false);
  EXPECT_NEAR(sides().width() / sides().height(), before.width() / before.height(), 0.01)
      << "Ctrl keeps the aspect";
  dragGrip(box, single, 2, far, Qt::ShiftModifier, false);
  EXPECT_NEAR(sides().width(), sides().height(), 0.01) << "Shift makes it square";
  dragGrip(box, single, 2, box->grips()[0].position, Qt::NoModifier);
  EXPECT_GE(watermark->frameSize.width(), 0.1 - 1e-6);
  EXPECT_GE(watermark->frameSize.height(), 0.1 - 1e-6);
}

TEST_F(DocumentWideTextWiring, TheRunHidesTheTitlePageNumbersPagesAndRemovesAnImageWatermark) {
  open();
  Private::HeaderFooterTextDocument* header = texts()->header();
  setText(header, QStringLiteral("Title page hides me"), 12, 1.0);
  ASSERT_TRUE(view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Header}, false,
                                          -1, -1, false, {}, -1));
  ASSERT_TRUE(pageText(document, 0).contains(QStringLiteral("Title page hides me")));
  header->hideOnTitlePage = true;
  view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Header}, true, 0, 4, false,
                              {}, -1);
  EXPECT_FALSE(pageText(document, 0).contains(QStringLiteral("Title page")))
      << "the earlier copy goes";
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(pageText(document, i).count(QStringLiteral("Title page hides me")), 1) << i;

  // The number of page index 9 in the first character format of the stored sample.
  Private::AutoPageNumberingTextDocument* numbers = texts()->pageNumbering();
  setText(numbers, QStringLiteral("0"), 17, 1.0);
  view->applyDocumentWideText(false, true, ZuPDFDocumentWideTextKinds::pageNumbering(), false, -1,
                              -1, true, {9, 9, 3}, -1);
  {
    const QSharedPointer<ZuPDFPage> page = document->page(9, true);
    const Layers layers = layersOf(page.data(), Private::PageNumberingKind);
    ASSERT_EQ(layers.markedObjects.size(), 1);
    EXPECT_TRUE(pageText(document, 9).contains(QStringLiteral("10")));
    const ZuEngineLock locker;
    float size = 0;
    ASSERT_TRUE(
        locked([&] { return FPDFTextObj_GetFontSize(layers.markedObjects.first(), &size); }));
    EXPECT_NEAR(size, 17, 0.01);
  }
  EXPECT_EQ(
      layersOf(document->page(3, true).data(), Private::PageNumberingKind).markedObjects.size(), 1);
  EXPECT_TRUE(
      layersOf(document->page(4, true).data(), Private::PageNumberingKind).markedObjects.isEmpty());

  // An image watermark behind the content, then removed alone.
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(QColor(200, 30, 30));
  const QString image = QString::fromStdString(dir.File("mark.png"));
  ASSERT_TRUE(picture.save(image));
  ZuAddEditDocumentWideTextEditCommand::imageChooser() = [image](QWidget*) { return image; };
  ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::documentWideTextEdit(11)), 0);
  view->interactionManager()->clearSelection();
  settle();
  auto* watermark =
      static_cast<Private::WatermarkTextDocument*>(texts()->textDocument(Private::WatermarkKind));
  ASSERT_TRUE(watermark);
  watermark->setArrangement(Private::BehindContent);
  view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Watermark}, false, -1, -1,
                              false, {}, -1);
  ZuPDFTextDocumentWriter writer;
  {
    const QSharedPointer<ZuPDFPage> page = document->page(6, true);
    FPDF_PAGEOBJECT imageObject = writer.findImageObject(page.data(), Private::WatermarkKind);
    ASSERT_TRUE(imageObject);
    const ZuEngineLock locker;
    EXPECT_EQ(locked([&] { return FPDFPage_GetObjectIndex(page->handle(), imageObject); }), 0)
        << "behind the page content";
  }
  // Opacity changes within 500 ms: the image is rewritten once, with the last value.
  {
    const QSharedPointer<ZuPDFPage> page = document->page(6, true);
    const auto imageAlpha = [&]() {
      FPDF_PAGEOBJECT imageObject = writer.findImageObject(page.data(), Private::WatermarkKind);
      const ZuEngineLock locker;
      unsigned r = 0, g = 0, b = 0, a = 0;
      locked([&] { return FPDFPageObj_GetFillColor(imageObject, &r, &g, &b, &a); });
      return int(a);
    };
    const int start = imageAlpha();
    QSharedPointer<ZuPDFInteractable> opened =
        ZuPDFInteractableFactory(view).forTextDocument(watermark, 6);
    auto* box = qobject_cast<ZuPDFWatermarkTextEditInteractable*>(opened.data());
    ASSERT_TRUE(box);
    QElapsedTimer changing;
    changing.start();
    for (double opacity : {0.5, 0.6, 0.7}) {
      box->setTextOpacity(opacity);
      QTest::qWait(50);
    }
    // The look is only worth something while the half second since the last change runs.
    if (changing.elapsed() < 450)
      EXPECT_EQ(imageAlpha(), start) << "not yet rewritten";
    else
      ADD_FAILURE() << "cannot judge: the three changes took " << changing.elapsed() << " ms";
    for (int i = 0; i < 500 && imageAlpha() != 179; ++i)
      QTest::qWait(10);
    EXPECT_EQ(imageAlpha(), 179) << "0.7 of 256";
    EXPECT_DOUBLE_EQ(watermark->opacity, 0.7);
  }
  view->applyDocumentWideText(true, true, {ZuPDFDocumentWideTextKind::Watermark}, false, -1, -1,
                              false, {}, -1);
  for (int i : {0, 6, kPages - 1}) {
    SCOPED_TRACE(i);
    const QSharedPointer<ZuPDFPage> page = document->page(i, true);
    EXPECT_FALSE(writer.findImageObject(page.data(), Private::WatermarkKind));
    EXPECT_TRUE(layersOf(page.data(), Private::WatermarkKind).marked.isEmpty());
    if (i > 0 && i <= 4) {
      EXPECT_TRUE(pageText(document, i).contains(QStringLiteral("Title page hides me")))
          << "the header stays";
    }
  }
}

TEST_F(DocumentWideTextWiring, AClickOnTheFooterInTheHandEditorOpensItsBox) {
  open();
  ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::documentWideTextEdit(3)), 0);
  setText(texts()->footer(), QStringLiteral("Page {n} of {N}"), 10, 1.0);
  view->interactionManager()->clearSelection();
  settle();
  ASSERT_TRUE(view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Footer}, false,
                                          -1, -1, false, {}, -1));
  ZuPDFDocumentSingleView* single = view->activeSingleView();
  single->goToPage(2, 0, true, false, false);
  settle();
  const QPolygonF corners = [&]() {
    QSharedPointer<ZuPDFInteractable> box =
        ZuPDFInteractableFactory(view).forTextDocument(texts()->footer(), 0);
    return qobject_cast<ZuPDFHeaderFooterTextEditInteractable*>(box.data())
        ->placedPolygon(0, QSizeF());
  }();
  settle();
  const QPointF centre = (corners[0] + corners[2]) / 2;
  EXPECT_TRUE(ZuPDFDocumentWideTextEditInteractable::atPoint(view, 0, centre))
      << "the hit test finds the footer";
  EXPECT_FALSE(ZuPDFDocumentWideTextEditInteractable::atPoint(view, 0, QPointF(300, 400)));
  view->setActiveTool(ZuPDFToolId::HandEditor);
  int page = 0;
  const QPoint at =
      single->mapPoint(centre, ZuPDFViewCoordSpace::PdfPage, ZuPDFViewCoordSpace::Widget, &page)
          .toPoint();
  ASSERT_TRUE(single->rect().contains(at)) << at.x() << "," << at.y();
  QTest::mouseMove(single, at);
  QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, at);
  settle();
  EXPECT_TRUE(selectedBox<ZuPDFHeaderFooterTextEditInteractable>(view))
      << "the click opens the footer's box";
}

TEST_F(DocumentWideTextWiring, CancellingTheWriteBackLeavesPagesAndTextAsTheyWere) {
  // Enough pages for the run to outlast the 500 ms before its window shows.
  ASSERT_NO_FATAL_FAILURE(openLong(20000));
  ZuPDFHeaderFooterTextEditInteractable* box = nullptr;
  ASSERT_NO_FATAL_FAILURE(addBox(view, 3, &box));
  ASSERT_NO_FATAL_FAILURE(typeInBox(single, box, QStringLiteral("Never written")));
  const int entries = view->undoRedoHistory()->entryCount();
  // The user presses Cancel in the progress window as soon as it shows.
  bool clicked = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&clicked]() {
    for (QWidget* top : QApplication::topLevelWidgets())
      for (QPushButton* button : top->findChildren<QPushButton*>())
        if (!clicked && button->isVisible() && button->text() == QStringLiteral("Cancel")) {
          clicked = true;
          button->click();
        }
  });
  poll.start(20);
  view->interactionManager()->clearSelection();
  settle();
  poll.stop();
  ASSERT_TRUE(clicked) << "the progress window offered Cancel";
  for (int i : {0, 300, 19999})
    EXPECT_FALSE(pageText(document, i).contains(QStringLiteral("Never written"))) << i;
  ZuTextDocument stored;
  stored.fromByteArray(texts()->footer()->content(), true, 0);
  EXPECT_FALSE(stored.toPlainText().contains(QStringLiteral("Never written")))
      << "the text went back";
  EXPECT_EQ(view->undoRedoHistory()->entryCount(), entries)
      << "no undo step for what did not happen";
}

// The pages panel's thumbnails are drawn again as soon as a header is written on the pages,
// and when it is taken off again: no change report names those pages.
TEST_F(DocumentWideTextWiring, ThumbnailsAreDrawnAgainWhenAHeaderIsAppliedAndRemoved) {
  open();
  view->leftSideMenu()->setTabOpen(QStringLiteral("pages"), true);
  auto* panel = qobject_cast<ZuPDFPagesSideMenu*>(view->sidePanel(false, QStringLiteral("pages")));
  ASSERT_TRUE(panel);
  // The renders done once the first thumbnail shows and nothing is pending.
  const auto settled = [panel]() {
    ZuPDFPagesScene* scene = panel->pagesView()->pagesScene();
    ZuPDFAsyncPageRenderer* renderer = panel->pagesView()->pageRenderer();
    for (int i = 0; i < 200; ++i) {
      QTest::qWait(20);
      renderer = panel->pagesView()->pageRenderer();
      if (scene && scene->pageItem(0) && !scene->pageItem(0)->thumbnail()->image().isNull() &&
          renderer && !renderer->hasPendingJobs() && !renderer->hasResults())
        break;
    }
    QTest::qWait(100);
    return renderer ? renderer->renderCount() : -1;
  };
  const int first = settled();
  ASSERT_GT(first, 0);
  ZuCommandManager* commands = view->commandManager();
  ASSERT_EQ(commands->executeCommand(ZuCommandIds::documentWideTextEdit(0)), 0) << "the header";
  setText(texts()->header(), QStringLiteral("HEADER HEADER HEADER"), 40, 1.0);
  ASSERT_TRUE(view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Header}, false,
                                          -1, -1, false, {}, -1));
  const int headed = settled();
  EXPECT_GT(headed, first) << "the thumbnails are drawn with the header";
  ASSERT_TRUE(view->applyDocumentWideText(true, true, {ZuPDFDocumentWideTextKind::Header}, false,
                                          -1, -1, false, {}, -1));
  EXPECT_GT(settled(), headed) << "the thumbnails are drawn without it";
}

// Ctrl+S pressed while the progress window of a long footer shows (the run lets events
// through for its Cancel button) waits for the run to end and saves then: the saved file has
// the footer on every page and the title no "*".
TEST_F(DocumentWideTextWiring, ASavePressedDuringTheRunWaitsForItsEnd) {
  // Enough pages for the run to outlast the 500 ms before its window shows.
  constexpr int kMany = 20000;
  ASSERT_NO_FATAL_FAILURE(openLong(kMany));
  ZuPDFHeaderFooterTextEditInteractable* box = nullptr;
  ASSERT_NO_FATAL_FAILURE(addBox(view, 3, &box));
  ASSERT_NO_FATAL_FAILURE(typeInBox(single, box, QStringLiteral("Page {n} of {N}")));
  // The user presses Ctrl+S as soon as the progress window shows.
  bool pressed = false;
  bool savedDuringRun = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&]() {
    for (QWidget* top : QApplication::topLevelWidgets())
      for (QPushButton* button : top->findChildren<QPushButton*>())
        if (!pressed && button->isVisible() && button->text() == QStringLiteral("Cancel")) {
          pressed = true;
          QTest::keyClick(single, Qt::Key_S, Qt::ControlModifier);
          savedDuringRun = !document->isModified();
        }
  });
  poll.start(20);
  view->interactionManager()->clearSelection();
  settle();
  poll.stop();
  ASSERT_TRUE(pressed) << "the progress window showed";
  EXPECT_FALSE(savedDuringRun) << "the save ran inside the run";
  for (int i = 0; i < 100 && document->isModified(); ++i)
    QTest::qWait(50);
  EXPECT_FALSE(document->isModified());
  EXPECT_FALSE(window->windowTitle().contains(QLatin1Char('*')))
      << window->windowTitle().toStdString();
  ZuPDFDocument reopened(QString::fromStdString(path), QString());
  ASSERT_EQ(reopened.status(), ZuPDFDocument::Loaded);
  for (int i : {0, kMany / 2, kMany - 1})
    EXPECT_TRUE(
        pageText(&reopened, i).contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(kMany)))
        << i;
}

// An undo or redo step of a footer rewrites every page once: nothing it leaves behind
// writes a page again afterwards (the change it reports names every page, and an on-page box
// made for each of them once wrote its page back when it went).
TEST_F(DocumentWideTextWiring, UndoAndRedoOfAFooterWriteEachPageOnce) {
  open();
  ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::documentWideTextEdit(3)), 0);
  view->interactionManager()->clearSelection();
  settle();
  setText(texts()->footer(), QStringLiteral("Page {n} of {N}"), 10, 1.0);
  ASSERT_TRUE(view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Footer}, false,
                                          -1, -1, false, {}, -1));
  settle();
  const auto versions = [&]() {
    QVector<quint64> all;
    for (int i = 0; i < kPages; ++i)
      all.append(document->pageContentVersion(i));
    return all;
  };
  for (const char* step : {"undo", "redo"}) {
    SCOPED_TRACE(step);
    const QVector<quint64> before = versions();
    if (QByteArray(step) == "undo")
      view->undo();
    else
      view->redo();
    const QVector<quint64> written = versions();
    for (int i = 0; i < kPages; ++i)
      EXPECT_NE(written[i], before[i]) << "page " << i << " is written by the step";
    settle();
    QTest::qWait(100);
    settle();
    EXPECT_EQ(versions(), written) << "no page is written again after the step";
    EXPECT_EQ(pageText(document, 7).contains(QStringLiteral("Page 8 of 20")),
              QByteArray(step) == "redo");
  }
}

// The progress window of a long run has the user's keys while it shows: a Ctrl+S pressed in
// it while the footer is written, and one pressed while the footer's undo step runs (which
// lets events through too), each wait for their run to end and save then.
TEST_F(DocumentWideTextWiring, SavesPressedInTheProgressWindowRunAfterTheRunAndItsUndo) {
  // Enough pages for each run to outlast the 500 ms before its window shows.
  constexpr int kMany = 20000;
  ASSERT_NO_FATAL_FAILURE(openLong(kMany));
  ZuPDFHeaderFooterTextEditInteractable* box = nullptr;
  ASSERT_NO_FATAL_FAILURE(addBox(view, 3, &box));
  ASSERT_NO_FATAL_FAILURE(typeInBox(single, box, QStringLiteral("Page {n} of {N}")));
  // Once a progress window shows: the event loop's turns while it shows are counted, and
  // Ctrl+S goes to the widget of that window that has the focus (the window itself else).
  int turns = 0;
  bool pressed = false;
  bool savedDuringRun = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&]() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible() || !ZuGeneralProgress::isProgressWindow(top))
        continue;
      ++turns;
      if (pressed)
        continue;
      pressed = true;
      QWidget* focus = QApplication::focusWidget();
      const QFileInfo before(QString::fromStdString(path));
      QTest::keyClick(focus && focus->window() == top ? focus : top, Qt::Key_S,
                      Qt::ControlModifier);
      const QFileInfo after(QString::fromStdString(path));
      savedDuringRun =
          after.lastModified() != before.lastModified() || after.size() != before.size();
    }
  });
  poll.start(20);
  const auto saved = [&]() {
    ZuPDFDocument reopened(QString::fromStdString(path), QString());
    int footed = 0;
    for (int i : {0, kMany / 2, kMany - 1})
      footed +=
          pageText(&reopened, i).contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(kMany))
              ? 1
              : 0;
    return footed;
  };

  view->interactionManager()->clearSelection();
  settle();
  ASSERT_TRUE(pressed) << "the progress window showed";
  EXPECT_FALSE(savedDuringRun) << "the save ran inside the run";
  for (int i = 0; i < 200 && document->isModified(); ++i)
    QTest::qWait(50);
  EXPECT_FALSE(document->isModified());
  EXPECT_EQ(saved(), 3) << "saved with the footer";

  // The footer's undo step through its key, and Ctrl+S in its progress window.
  turns = 0;
  pressed = false;
  QTest::keyClick(single, Qt::Key_Z, Qt::ControlModifier);
  settle();
  poll.stop();
  ASSERT_TRUE(pressed) << "the undo step's progress window showed";
  EXPECT_GT(turns, 3) << "the event loop ran while the undo step worked";
  EXPECT_FALSE(savedDuringRun) << "the save ran inside the undo step";
  for (int i = 0; i < 200 && document->isModified(); ++i)
    QTest::qWait(50);
  EXPECT_FALSE(document->isModified());
  EXPECT_FALSE(window->windowTitle().contains(QLatin1Char('*')))
      << window->windowTitle().toStdString();
  EXPECT_EQ(saved(), 0) << "saved as the undo step left the pages";
}

// An image watermark on 300 pages is one stored image that every page draws through one
// stored stream: pdfimages lists one image object, and the file grows by less than the
// picture's own size and a tenth, the pages' own content untouched. Taking the watermark off
// some pages, and then off all, leaves every reference of the saved file resolving and the
// file as large as it was.
TEST_F(DocumentWideTextWiring, AnImageWatermarkOnEveryPageIsStoredOnce) {
  constexpr int kMany = 300;
  std::vector<std::string> contents;
  for (int i = 0; i < kMany; ++i)
    contents.push_back(Line(72, 600, "Sheet " + std::to_string(i + 1), 14));
  ASSERT_NO_FATAL_FAILURE(openDocument("many.pdf", texttest::TextDocument(contents), 0));
  ASSERT_EQ(document->pageCount(), kMany);
  const auto save = [&](const std::string& p_name) {
    const QString file = QString::fromStdString(dir.File(p_name));
    // As the save command saves: the texts go into the file with the pages.
    document->prepareSave();
    EXPECT_EQ(document->save(file, 0, nullptr, true, false, 4), ZuPDFDocument::SaveResult::Saved);
    return file;
  };
  const qint64 before = QFileInfo(save("before.pdf")).size();

  // A photograph-like picture of its own size on disk.
  QImage picture(400, 300, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x + 2 * y) % 256));
  const QString image = QString::fromStdString(dir.File("mark.jpg"));
  ASSERT_TRUE(picture.save(image, "JPEG", 85));
  const qint64 imageSize = QFileInfo(image).size();
  ZuAddEditDocumentWideTextEditCommand::imageChooser() = [image](QWidget*) { return image; };
  ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::documentWideTextEdit(11)), 0);
  view->interactionManager()->clearSelection();
  settle();
  auto* watermark =
      static_cast<Private::WatermarkTextDocument*>(texts()->textDocument(Private::WatermarkKind));
  ASSERT_TRUE(watermark);
  ASSERT_TRUE(view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Watermark},
                                          false, -1, -1, false, {}, -1));
  const QString marked = save("marked.pdf");
  const qint64 after = QFileInfo(marked).size();
  // One picture, one graphics state and one stream drawing them for all pages (a copy a page
  // would be 300 pictures); each page only names that stream and the two entries it draws
  // with.
  EXPECT_LT(after - before, imageSize + imageSize / 10)
      << "before " << before << ", after " << after << ", picture " << imageSize;
  EXPECT_EQ(checkedByQpdf(marked), "") << "qpdf --check";

  QProcess pdfimages;
  pdfimages.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), marked});
  ASSERT_TRUE(pdfimages.waitForFinished(60000));
  QSet<QString> objects;
  int drawn = 0;
  for (const QString& line :
       QString::fromUtf8(pdfimages.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    const QStringList fields = line.simplified().split(QLatin1Char(' '));
    if (fields.size() < 12 || !fields[0].at(0).isDigit())
      continue;
    ++drawn;
    objects.insert(fields[10]);  // the object number
  }
  EXPECT_EQ(drawn, kMany) << "every page draws the watermark";
  EXPECT_EQ(objects.size(), 1) << "one image object for all pages";
  {
    // Read from the file, the watermark written again onto every page is the one the pages
    // name already: the file stays as it is.
    ZuPDFDocument reopened(marked, QString());
    const ZuPDFDocumentWideTextKindSet kinds{ZuPDFDocumentWideTextKind::Watermark};
    EXPECT_EQ(
        reopened.applyDocumentWideText(nullptr, 0, true, &kinds, false, -1, -1, false, nullptr, -1)
            .size(),
        kMany);
    const QString again = QString::fromStdString(dir.File("again.pdf"));
    reopened.prepareSave();
    ASSERT_EQ(reopened.save(again, 0, nullptr, true, false, 4), ZuPDFDocument::SaveResult::Saved);
    EXPECT_LE(QFileInfo(again).size(), after + 64) << "marked " << after;
    EXPECT_GE(QFileInfo(again).size(), after - 64) << "marked " << after;
  }

  // Hidden on the title page, then taken off every page: the saves refer to nothing missing.
  watermark->hideOnTitlePage = true;
  ASSERT_TRUE(view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Watermark},
                                          false, -1, -1, false, {}, -1));
  const QString hidden = save("hidden.pdf");
  ASSERT_TRUE(view->applyDocumentWideText(true, true, {ZuPDFDocumentWideTextKind::Watermark}, false,
                                          -1, -1, false, {}, -1));
  const QString removed = save("removed.pdf");
  for (const QString& file : {marked, hidden, removed}) {
    SCOPED_TRACE(file.toStdString());
    EXPECT_EQ(checkedByQpdf(file), "") << "qpdf --check";
    QProcess mutool;
    mutool.start(QStringLiteral("mutool"),
                 {QStringLiteral("draw"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                  QStringLiteral("-F"), QStringLiteral("txt"), file});
    ASSERT_TRUE(mutool.waitForFinished(120000));
    const QString complaints = QString::fromUtf8(mutool.readAllStandardError());
    EXPECT_FALSE(complaints.contains(QStringLiteral("error"), Qt::CaseInsensitive) ||
                 complaints.contains(QStringLiteral("out of range")))
        << complaints.toStdString();
  }
  QProcess list;
  list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), hidden});
  ASSERT_TRUE(list.waitForFinished(60000));
  EXPECT_EQ(QString::fromUtf8(list.readAllStandardOutput()).count(QStringLiteral(" image ")),
            kMany - 1)
      << "the other pages keep the image the title page gave up";
  // Taken off every page, the picture, the watermark's graphics state and its stream leave
  // the file, and the pages name only their own content again: the file is as large as it
  // was before but for the watermark's record in the catalog (the document still has it).
  QFile file(removed);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_FALSE(bytes.contains("/Subtype /Image") || bytes.contains("/Subtype/Image"));
  EXPECT_FALSE(bytes.contains("/FXX")) << "no page names the picture";
  EXPECT_FALSE(bytes.contains("/ExtGState")) << "nor its graphics state";
  EXPECT_LE(QFileInfo(removed).size(), before + 512)
      << "before " << before << ", removed " << QFileInfo(removed).size();
}

namespace {

// The data lines of a poppler listing (pdfimages -list, pdffonts) of a file: one per image
// drawn or font used.
QStringList popplerListing(const QString& p_tool, const QString& p_file) {
  QProcess process;
  process.start(p_tool, p_tool == QLatin1String("pdfimages")
                            ? QStringList{QStringLiteral("-list"), p_file}
                            : QStringList{p_file});
  if (!process.waitForFinished(60000))
    return {QStringLiteral("<%1 did not finish>").arg(p_tool)};
  QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
  // Two heading lines, then the data.
  lines = lines.mid(2);
  lines.removeAll(QString());
  return lines;
}

}  // namespace

// A JPEG or a PNG as the watermark's picture on 50 pages is stored once, as the file's own
// data: the JPEG as its DCT data, the PNG as its compressed data with the PNG predictor. The
// file grows by about one picture and some bytes a page, and pdfimages lists one image
// object drawn on every page.
class WatermarkPictureWiring : public DocumentWideTextWiring {
 protected:
  void storedOnce(const QImage& p_picture,
                  const char* p_name,
                  const char* p_format,
                  int p_quality,
                  const char* p_stored,
                  const char* p_encoding) {
    constexpr int kPages = 50;
    // What each page adds beside the picture: its names of the shared stream, the picture
    // and the graphics state, in the page's dictionary and its content array.
    constexpr int kPerPage = 32;
    std::vector<std::string> contents;
    for (int i = 0; i < kPages; ++i)
      contents.push_back(Line(72, 600, "Sheet " + std::to_string(i + 1), 14));
    ASSERT_NO_FATAL_FAILURE(openDocument("fifty.pdf", texttest::TextDocument(contents), 0));
    ASSERT_EQ(document->pageCount(), kPages);
    const auto save = [&](const std::string& p_file) {
      const QString file = QString::fromStdString(dir.File(p_file));
      document->prepareSave();
      EXPECT_EQ(document->save(file, 0, nullptr, true, false, 4), ZuPDFDocument::SaveResult::Saved);
      return file;
    };
    const qint64 before = QFileInfo(save("before.pdf")).size();

    const QString image = QString::fromStdString(dir.File(p_name));
    {
      QImageWriter writer(image, p_format);
      writer.setQuality(p_quality);
      ASSERT_TRUE(writer.write(p_picture));
    }
    QFile picture(image);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    const QByteArray bytes = picture.readAll();
    ZuAddEditDocumentWideTextEditCommand::imageChooser() = [image](QWidget*) { return image; };
    ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::documentWideTextEdit(11)), 0);
    view->interactionManager()->clearSelection();
    settle();
    ASSERT_TRUE(texts()->textDocument(Private::WatermarkKind));
    ASSERT_TRUE(view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Watermark},
                                            false, -1, -1, false, {}, -1));
    const QString marked = save("marked.pdf");
    const qint64 growth = QFileInfo(marked).size() - before;
    EXPECT_LT(growth, bytes.size() * 6 / 5 + kPages * kPerPage)
        << "before " << before << ", grown by " << growth << ", picture " << bytes.size();
    EXPECT_EQ(checkedByQpdf(marked), "") << "qpdf --check";
    const QStringList listed = popplerListing(QStringLiteral("pdfimages"), marked);
    EXPECT_EQ(listed.size(), kPages) << "every page draws the watermark";
    QSet<QString> objects, encodings;
    for (const QString& line : listed) {
      const QStringList fields = line.simplified().split(QLatin1Char(' '));
      ASSERT_GE(fields.size(), 12);
      encodings.insert(fields[8]);
      objects.insert(fields[10]);
    }
    EXPECT_EQ(objects.size(), 1) << "one image object for all pages";
    EXPECT_EQ(encodings, QSet<QString>{QString::fromLatin1(p_encoding)})
        << QStringList(encodings.values()).join(' ').toStdString();
    const std::string plain = dir.File("plain.pdf");
    ASSERT_EQ(testpdf::Run({"qpdf", "--object-streams=disable", marked.toStdString(), plain}), 0);
    const std::string stored = testpdf::ReadFile(plain);
    EXPECT_NE(stored.find(p_stored), std::string::npos);
    if (QByteArray(p_format) == "JPEG") {
      EXPECT_NE(stored.find(bytes.mid(0, 4000).toStdString()), std::string::npos)
          << "the file's own bytes";
    }
  }
};

TEST_F(WatermarkPictureWiring, AJpegIsStoredOnceAsItsOwnData) {
  // Noise that a JPEG of quality 50 keeps at some 30 KB (stored again at the writer's
  // default quality it would take more).
  QImage noise(600, 400, QImage::Format_RGB32);
  quint32 state = 12345;
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) {
      state = state * 1103515245u + 12345u;
      noise.setPixel(x, y,
                     qRgb(int(x * 255 / noise.width()), int((state >> 16) & 0x3F) + 96,
                          int(y * 255 / noise.height())));
    }
  storedOnce(noise, "mark.jpg", "JPEG", 50, "/DCTDecode", "jpeg");
}

TEST_F(WatermarkPictureWiring, APngIsStoredOnceWithItsPredictor) {
  // A smooth picture, whose row filters keep the PNG small.
  QImage smooth(400, 300, QImage::Format_RGB32);
  for (int y = 0; y < smooth.height(); ++y)
    for (int x = 0; x < smooth.width(); ++x)
      smooth.setPixel(x, y, qRgb((x * 255) / 399, (y * 255) / 299, ((x + y) * 255) / 699));
  storedOnce(smooth, "mark.png", "PNG", -1, "/Predictor 15", "image");
}

// A watermark picture on pages of two sizes, a turned page and a page whose content leaves a
// scaled transformation behind, in front of the content and behind it: pages placed alike
// name one stream, the picture stands centred on every page at its opacity, the pages' own
// content stays as it was, and the saved file read again draws the picture where it was.
// Taken off, the file is as large as it was before.
TEST_F(DocumentWideTextWiring, AWatermarkPictureStandsCentredOnEveryKindOfPage) {
  const struct {
    double width, height;
    int rotate;
    std::string content;
  } sheets[] = {
      {612, 792, 0, "BT /F1 14 Tf 72 600 Td (Sheet one) Tj ET\n"},
      {612, 792, 0, "2 0 0 2 0 0 cm BT /F1 14 Tf 36 300 Td (Sheet two) Tj ET\n"},
      {842, 595, 0, "BT /F1 14 Tf 72 500 Td (Sheet three) Tj ET\n"},
      {612, 792, 90, "BT /F1 14 Tf 72 600 Td (Sheet four) Tj ET\n"},
      {612, 792, 0, "BT /F1 14 Tf 72 600 Td (Sheet five) Tj ET\n"},
  };
  constexpr int kSheets = 5;
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [10 0 R 12 0 R 14 0 R 16 0 R 18 0 R] /Count 5 >>");
  b.Object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  for (int i = 0; i < kSheets; ++i) {
    b.Object(10 + 2 * i,
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(int(sheets[i].width)) +
                 " " + std::to_string(int(sheets[i].height)) + "] /Rotate " +
                 std::to_string(sheets[i].rotate) + " /Contents " + std::to_string(11 + 2 * i) +
                 " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
    b.Stream(11 + 2 * i, "", sheets[i].content);
  }
  ASSERT_NO_FATAL_FAILURE(openDocument("kinds.pdf", b.Build(), 0));
  ASSERT_EQ(document->pageCount(), kSheets);
  const auto save = [&](const std::string& p_name) {
    const QString file = QString::fromStdString(dir.File(p_name));
    EXPECT_EQ(document->save(file, 0, nullptr, true, false, 4), ZuPDFDocument::SaveResult::Saved);
    return file;
  };
  const qint64 before = QFileInfo(save("before.pdf")).size();

  QImage picture(120, 80, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, 90));
  const QString image = QString::fromStdString(dir.File("mark.jpg"));
  ASSERT_TRUE(picture.save(image, "JPEG", 90));
  ZuAddEditDocumentWideTextEditCommand::imageChooser() = [image](QWidget*) { return image; };
  ASSERT_EQ(view->commandManager()->executeCommand(ZuCommandIds::documentWideTextEdit(11)), 0);
  view->interactionManager()->clearSelection();
  settle();
  auto* watermark =
      static_cast<Private::WatermarkTextDocument*>(texts()->textDocument(Private::WatermarkKind));
  ASSERT_TRUE(watermark);

  ZuPDFTextDocumentWriter writer;
  // The streams of the page's "Contents", and what the watermark's picture looks like there.
  struct Drawn {
    QVector<int> streams;
    QPointF centre;
    int alpha = -1;
    int index = -1;
    int count = 0;
  };
  const auto drawnOn = [&](ZuPDFDocument* p_document, int p_index) {
    Drawn drawn;
    const QSharedPointer<ZuPDFPage> page = p_document->page(p_index, true);
    if (!page)
      return drawn;
    FPDF_PAGEOBJECT drawnPicture = writer.findImageObject(page.data(), Private::WatermarkKind);
    const ZuEngineLock locker;
    FPDF_PAGE handle = page->handle();
    drawn.streams.resize(locked([&] { return FPDFPage_ZuGetContentStreams(handle, nullptr, 0); }));
    locked([&] {
      return FPDFPage_ZuGetContentStreams(handle, drawn.streams.data(), drawn.streams.size());
    });
    drawn.count = locked([&] { return FPDFPage_CountObjects(handle); });
    if (!drawnPicture)
      return drawn;
    float left = 0, bottom = 0, right = 0, top = 0;
    locked([&] { return FPDFPageObj_GetBounds(drawnPicture, &left, &bottom, &right, &top); });
    drawn.centre = QPointF((left + right) / 2, (bottom + top) / 2);
    drawn.alpha = qRound(locked([&] { return FPDFPageObj_ZuGetFillAlpha(drawnPicture); }) * 255);
    drawn.index = locked([&] { return FPDFPage_GetObjectIndex(handle, drawnPicture); });
    return drawn;
  };
  const auto storedData = [&](ZuPDFDocument* p_document, int p_objnum) {
    const ZuEngineLock locker;
    QByteArray data(int(locked([&] {
                      return FPDF_ZuGetStreamData(p_document->handle(), p_objnum, nullptr, 0);
                    })),
                    '\0');
    locked([&] {
      return FPDF_ZuGetStreamData(p_document->handle(), p_objnum, data.data(), data.size());
    });
    return data;
  };

  for (const int arrangement : {Private::InFrontOfContent, Private::BehindContent}) {
    SCOPED_TRACE(arrangement == Private::BehindContent ? "behind" : "in front");
    const bool behind = arrangement == Private::BehindContent;
    watermark->setArrangement(arrangement);
    ASSERT_TRUE(view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Watermark},
                                            false, -1, -1, false, {}, -1));
    const QString saved = save(behind ? "behind.pdf" : "front.pdf");
    EXPECT_EQ(checkedByQpdf(saved), "");
    QProcess mutool;
    mutool.start(QStringLiteral("mutool"),
                 {QStringLiteral("draw"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                  QStringLiteral("-F"), QStringLiteral("txt"), saved});
    ASSERT_TRUE(mutool.waitForFinished(120000));
    const QString complaints = QString::fromUtf8(mutool.readAllStandardError());
    EXPECT_FALSE(complaints.contains(QStringLiteral("error"), Qt::CaseInsensitive) ||
                 complaints.contains(QStringLiteral("cannot find")) ||
                 complaints.contains(QStringLiteral("unbalanced"), Qt::CaseInsensitive))
        << complaints.toStdString();

    ZuPDFDocument reopened(saved, QString());
    QVector<int> drawing;
    for (int i = 0; i < kSheets; ++i) {
      SCOPED_TRACE(i);
      const Drawn drawn = drawnOn(document, i);
      ASSERT_FALSE(drawn.streams.isEmpty());
      EXPECT_NEAR(drawn.centre.x(), sheets[i].width / 2, 0.5);
      EXPECT_NEAR(drawn.centre.y(), sheets[i].height / 2, 0.5);
      EXPECT_EQ(drawn.alpha, 64) << "opacity 0.25";
      EXPECT_EQ(drawn.index, behind ? 0 : drawn.count - 1);
      // The page's own content is named as it was, its bytes untouched.
      EXPECT_TRUE(drawn.streams.contains(11 + 2 * i));
      EXPECT_EQ(storedData(document, 11 + 2 * i).toStdString(), sheets[i].content);
      drawing.append(behind ? drawn.streams.first() : drawn.streams.last());
      // Read again from the file, the picture is where it was.
      const Drawn read = drawnOn(&reopened, i);
      EXPECT_NEAR(read.centre.x(), drawn.centre.x(), 0.01);
      EXPECT_NEAR(read.centre.y(), drawn.centre.y(), 0.01);
      EXPECT_EQ(read.alpha, 64);
      EXPECT_EQ(read.index, drawn.index);
    }
    EXPECT_EQ(drawing[0], drawing[4]) << "placed alike: one stream";
    EXPECT_EQ(QSet<int>(drawing.begin(), drawing.end()).size(), behind ? 3 : 4)
        << "a stream for each size and turn; in front of the scaled content one that restores "
           "the state first";
    const Drawn scaled = drawnOn(document, 1);
    EXPECT_EQ(storedData(document, scaled.streams.first()) == "q\n", !behind)
        << "the state saved before the content that changes it";
    EXPECT_EQ(scaled.streams.size(), behind ? 2 : 3);
    EXPECT_EQ(drawnOn(document, 0).streams.size(), 2);
  }

  // Text on the picture goes on top of it in a stream of each page's own: the picture's
  // stream stays shared.
  watermark->setArrangement(Private::InFrontOfContent);
  setText(watermark, QStringLiteral("Draft"), 30, 1.0);
  ASSERT_TRUE(view->applyDocumentWideText(false, true, {ZuPDFDocumentWideTextKind::Watermark},
                                          false, -1, -1, false, {}, -1));
  const QString texted = save("texted.pdf");
  EXPECT_EQ(checkedByQpdf(texted), "");
  ZuPDFDocument textedRead(texted, QString());
  QVector<int> pictureStreams;
  for (int i = 0; i < kSheets; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(pageText(&textedRead, i).contains(QStringLiteral("Draft")));
    const Drawn drawn = drawnOn(document, i);
    EXPECT_EQ(drawn.alpha, 64);
    EXPECT_LT(drawn.index, drawn.count - 1) << "the text over the picture";
    EXPECT_EQ(storedData(document, 11 + 2 * i).toStdString(), sheets[i].content);
    const QSharedPointer<ZuPDFPage> page = document->page(i, true);
    FPDF_PAGEOBJECT drawnPicture = writer.findImageObject(page.data(), Private::WatermarkKind);
    const ZuEngineLock locker;
    const int index = locked([&] { return FPDFPageObj_ZuGetContentStreamIndex(drawnPicture); });
    pictureStreams.append(drawn.streams.value(index));
  }
  EXPECT_EQ(pictureStreams[0], pictureStreams[4]);
  EXPECT_GT(pictureStreams[0], 0);

  ASSERT_TRUE(view->applyDocumentWideText(true, true, {ZuPDFDocumentWideTextKind::Watermark}, false,
                                          -1, -1, false, {}, -1));
  const QString removed = save("removed.pdf");
  EXPECT_EQ(checkedByQpdf(removed), "");
  EXPECT_FALSE(pdftotext(removed, 1).contains(QStringLiteral("Draft")));
  EXPECT_LE(QFileInfo(removed).size(), before + 64)
      << "before " << before << ", removed " << QFileInfo(removed).size();
  for (int i = 0; i < kSheets; ++i) {
    SCOPED_TRACE(i);
    const Drawn drawn = drawnOn(document, i);
    EXPECT_EQ(drawn.alpha, -1) << "no picture";
    EXPECT_EQ(drawn.streams, QVector<int>{11 + 2 * i});
    EXPECT_EQ(storedData(document, 11 + 2 * i).toStdString(), sheets[i].content);
  }

  // Undone step by step, the text goes and the picture comes back, then the picture goes
  // with the watermark; done again, they come back, the picture shared as before.
  const auto pictures = [&]() {
    QVector<int> drawing;
    for (int i = 0; i < kSheets; ++i) {
      const Drawn drawn = drawnOn(document, i);
      EXPECT_EQ(storedData(document, 11 + 2 * i).toStdString(), sheets[i].content);
      if (drawn.alpha < 0)
        continue;
      EXPECT_NEAR(drawn.centre.x(), sheets[i].width / 2, 0.5);
      EXPECT_NEAR(drawn.centre.y(), sheets[i].height / 2, 0.5);
      drawing.append(drawn.streams.last());
    }
    return drawing;
  };
  view->undo();
  settle();
  EXPECT_EQ(pictures().size(), kSheets);
  EXPECT_FALSE(pageText(document, 0).contains(QStringLiteral("Draft")));
  view->undo();
  settle();
  EXPECT_EQ(texts()->textDocument(Private::WatermarkKind), nullptr);
  EXPECT_TRUE(pictures().isEmpty());
  view->redo();
  settle();
  const QVector<int> again = pictures();
  ASSERT_EQ(again.size(), kSheets);
  EXPECT_EQ(again[0], again[4]);
  view->redo();
  settle();
  EXPECT_TRUE(pageText(document, 0).contains(QStringLiteral("Draft")));
  EXPECT_EQ(pictures().size(), kSheets);
  const QString redone = save("redone.pdf");
  EXPECT_EQ(checkedByQpdf(redone), "");
  EXPECT_EQ(popplerListing(QStringLiteral("pdfimages"), redone).size(), kSheets);

  // Two pages inserted at the end get the watermark and draw the picture the others draw;
  // a page deleted and brought back draws it again.
  ZuPDFPageUndoRedoServices::setInsertPagesDialog(
      [](QWidget*, const QSizeF&, ZuPDFInsertPagesChoice* p_choice) {
        p_choice->width = 612;
        p_choice->height = 792;
        p_choice->count = 2;
        return true;
      });
  runPageCommand(new ZuPDFPageInsertUndoRedoCmd(kSheets));
  ASSERT_EQ(document->pageCount(), kSheets + 2);
  runPageCommand(new ZuPDFPageDeleteUndoRedoCmd({0}));
  ASSERT_EQ(document->pageCount(), kSheets + 1);
  view->undo();
  settle();
  ASSERT_EQ(document->pageCount(), kSheets + 2);
  for (int i = 0; i < kSheets + 2; ++i) {
    SCOPED_TRACE(i);
    const Drawn drawn = drawnOn(document, i);
    EXPECT_EQ(drawn.alpha, 64);
    EXPECT_NEAR(drawn.centre.x(), i < kSheets ? sheets[i].width / 2 : 306, 0.5);
  }
  const QString grown = save("grown.pdf");
  EXPECT_EQ(checkedByQpdf(grown), "");
  QSet<QString> objects;
  const QStringList listed = popplerListing(QStringLiteral("pdfimages"), grown);
  for (const QString& line : listed)
    objects.insert(line.simplified().split(QLatin1Char(' ')).value(10));
  EXPECT_EQ(listed.size(), kSheets + 2);
  EXPECT_EQ(objects.size(), 1) << "one picture for the pages inserted too";
}

// A header at half opacity, a numbered footer and an image watermark on every page, then all
// three taken off again: the saved file draws no picture, uses the fonts it used before, holds
// none of the texts' graphics states and is about as large as before, not larger.
TEST_F(DocumentWideTextWiring, TakingTheTextsOffTakesTheirFontsGraphicsStatesAndPictureOut) {
  open();
  const auto save = [&](const std::string& p_name) {
    const QString file = QString::fromStdString(dir.File(p_name));
    EXPECT_EQ(document->save(file, 0, nullptr, true, false, 4), ZuPDFDocument::SaveResult::Saved);
    return file;
  };
  const QString original = save("original.pdf");
  const QStringList fontsBefore = popplerListing(QStringLiteral("pdffonts"), original);

  QImage picture(200, 150, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.setPixel(x, y, qRgb((x * 5 + y) % 256, (x * y) % 256, (2 * x + y) % 256));
  const QString image = QString::fromStdString(dir.File("mark.jpg"));
  ASSERT_TRUE(picture.save(image, "JPEG", 85));
  ZuAddEditDocumentWideTextEditCommand::imageChooser() = [image](QWidget*) { return image; };

  ZuCommandManager* commands = view->commandManager();
  ASSERT_EQ(commands->executeCommand(ZuCommandIds::documentWideTextEdit(0)), 0) << "header";
  ASSERT_EQ(commands->executeCommand(ZuCommandIds::documentWideTextEdit(3)), 0) << "footer";
  ASSERT_EQ(commands->executeCommand(ZuCommandIds::documentWideTextEdit(11)), 0)
      << "image watermark";
  view->interactionManager()->clearSelection();
  settle();
  setText(texts()->header(), QStringLiteral("Annual report"), 12, 0.5);
  setText(texts()->footer(), QStringLiteral("Page {n} of {N}"), 10, 1.0);
  const ZuPDFDocumentWideTextKindSet kinds = ZuPDFDocumentWideTextKinds::pageLocal();
  ASSERT_TRUE(view->applyDocumentWideText(false, true, kinds, false, -1, -1, false, {}, -1));
  const QString marked = save("marked.pdf");
  EXPECT_EQ(popplerListing(QStringLiteral("pdfimages"), marked).size(), kPages);
  // The texts' standard face is the Helvetica the pages already use, shared, not a new font.
  EXPECT_GE(popplerListing(QStringLiteral("pdffonts"), marked).size(), fontsBefore.size());
  EXPECT_TRUE(pdftotext(marked, 3).contains(QStringLiteral("Page 3 of 20")));

  ASSERT_TRUE(view->applyDocumentWideText(true, true, kinds, false, -1, -1, false, {}, -1));
  const QString removed = save("removed.pdf");
  EXPECT_EQ(popplerListing(QStringLiteral("pdfimages"), removed).join('\n').toStdString(), "");
  EXPECT_EQ(popplerListing(QStringLiteral("pdffonts"), removed), fontsBefore);
  QFile file(removed);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_FALSE(bytes.contains("/Subtype /Image") || bytes.contains("/Subtype/Image"));
  EXPECT_FALSE(bytes.contains("/ca 0.5")) << "the header's graphics state";
  EXPECT_FALSE(bytes.contains("/FXF") || bytes.contains("/FXX"))
      << "no font or picture entry of the texts is left";
  EXPECT_LE(
      QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/ExtGState"))),
      1)
      << "the pages' own content keeps one graphics state, shared";
  // The pages' own content, written anew with the texts, stays so: its operators and its one
  // default graphics state, shared by every page.
  const qint64 before = QFileInfo(original).size();
  const qint64 after = QFileInfo(removed).size();
  EXPECT_LT(after, before + kPages * 128) << "before " << before << ", after " << after;
  EXPECT_LT(after, QFileInfo(marked).size());
  EXPECT_TRUE(pdftotext(removed, 3).contains(QStringLiteral("Body text of sheet 3")));
  EXPECT_FALSE(pdftotext(removed, 3).contains(QStringLiteral("Page 3")));

  // Written again on the same loaded pages, the texts draw with resources of their own
  // again: no content names an entry that went.
  ASSERT_TRUE(view->applyDocumentWideText(false, true, kinds, false, -1, -1, false, {}, -1));
  const QString again = save("again.pdf");
  QProcess mutool;
  mutool.start(QStringLiteral("mutool"),
               {QStringLiteral("draw"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                QStringLiteral("-F"), QStringLiteral("txt"), again});
  ASSERT_TRUE(mutool.waitForFinished(120000));
  const QString complaints = QString::fromUtf8(mutool.readAllStandardError());
  EXPECT_FALSE(complaints.contains(QStringLiteral("error"), Qt::CaseInsensitive) ||
               complaints.contains(QStringLiteral("cannot find")))
      << complaints.toStdString();
  EXPECT_EQ(popplerListing(QStringLiteral("pdfimages"), again).size(), kPages);
  EXPECT_TRUE(pdftotext(again, 3).contains(QStringLiteral("Page 3 of 20")));
  EXPECT_TRUE(pdftotext(again, 3).contains(QStringLiteral("Annual report")));
}
// Keys pressed while a footer is written on 1,000 pages, and while it is undone and redone,
// are neither lost nor run in the middle of the work: Ctrl+S 1 s after the footer is asked
// for, then Ctrl+Z three times and Ctrl+Y three times 300 ms apart and Ctrl+S again, each to
// the widget with the focus then (the progress window's, while it shows). The file saved last
// has the footer on every page, and the window's title shows no change left.
TEST_F(DocumentWideTextWiring, KeysPressedDuringLongWorkAreNotLost) {
  constexpr int kLong = 1000;
  std::vector<std::string> contents;
  // Pages of a manual: thirty lines of text each.
  for (int i = 0; i < kLong; ++i) {
    std::string page;
    for (int line = 0; line < 30; ++line)
      page += Line(72, 760 - 20 * line,
                   "Line " + std::to_string(line + 1) + " of sheet " + std::to_string(i + 1) +
                       ": the quick brown fox jumps over the lazy dog",
                   10);
    contents.push_back(page);
  }
  ASSERT_NO_FATAL_FAILURE(openDocument("thousand.pdf", texttest::TextDocument(contents), 0));
  ZuPDFHeaderFooterTextEditInteractable* box = nullptr;
  ASSERT_NO_FATAL_FAILURE(addBox(view, 3, &box));
  ASSERT_NO_FATAL_FAILURE(typeInBox(single, box, QStringLiteral("Page {n} of {N}")));

  // The user's keys, each at its time, whatever the program is doing then.
  QElapsedTimer clock;
  clock.start();
  struct Key {
    int atMs;
    Qt::Key key;
  };
  std::vector<Key> keys = {{1000, Qt::Key_S}};
  for (int i = 0; i < 3; ++i)
    keys.push_back({1300 + 300 * i, Qt::Key_Z});
  for (int i = 0; i < 3; ++i)
    keys.push_back({2200 + 300 * i, Qt::Key_Y});
  keys.push_back({3100, Qt::Key_S});
  size_t next = 0;
  QTimer presser;
  QObject::connect(&presser, &QTimer::timeout, [&]() {
    while (next < keys.size() && clock.elapsed() >= keys[next].atMs) {
      // Taken first: the program may take the next keys while it works on this one.
      const Key key = keys[next++];
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : single;
      const qint64 at = clock.elapsed();
      QTest::keyClick(target, key.key, Qt::ControlModifier);
      std::printf("Ctrl+%c at %lld ms to %s took %lld ms\n", char(key.key),
                  static_cast<long long>(at), target->metaObject()->className(),
                  static_cast<long long>(clock.elapsed() - at));
    }
  });
  presser.start(10);
  // Closing the box writes the footer on every page.
  view->interactionManager()->clearSelection();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const qint64 applied = clock.elapsed();
  // Until every key was pressed and what they asked for has run, however long the machine
  // takes for it.
  for (int i = 0; i < 15000 && (next < keys.size() || ZuGeneralProgressReporter::isWorkRunning() ||
                                app->hasPendingShortcuts());
       ++i)
    QTest::qWait(20);
  presser.stop();
  settle();
  std::printf("footer on %d pages written in %lld ms, all done after %lld ms\n", kLong,
              static_cast<long long>(applied), static_cast<long long>(clock.elapsed()));
  ASSERT_EQ(next, keys.size());
  EXPECT_FALSE(app->hasPendingShortcuts());

  EXPECT_FALSE(window->windowTitle().contains(QLatin1Char('*')))
      << window->windowTitle().toStdString();
  EXPECT_FALSE(document->isModified());
  EXPECT_FALSE(view->undoRedoHistory()->canRedo()) << "every undone step was redone";
  ZuPDFDocument reopened(QString::fromStdString(path), QString());
  ASSERT_EQ(reopened.status(), ZuPDFDocument::Loaded);
  ASSERT_EQ(reopened.pageCount(), kLong);
  int footed = 0;
  for (int i = 0; i < kLong; ++i)
    footed += pageText(&reopened, i).contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(kLong))
                  ? 1
                  : 0;
  EXPECT_EQ(footed, kLong);
}

// A header on a long manual, as a user works on: a click on the page while it is written and
// Ctrl+S right after; then three undos and three redos, 300 ms apart while each takes its
// time, and Ctrl+S. Each save holds what the view shows then: the header on every page.
TEST_F(DocumentWideTextWiring, AClickDuringTheRunAndUndoRedoPressedMeanwhileLoseNoSave) {
  constexpr int kLong = 1500;
  std::vector<std::string> contents;
  for (int i = 0; i < kLong; ++i) {
    std::string page;
    // Each line in four text objects, as a typeset manual draws them: the run rewrites every
    // page's objects, and with one object a line it ends before its window shows (500 ms
    // after its first report), so that the click would come after it.
    for (int line = 0; line < 30; ++line) {
      const std::string pieces[] = {"Line " + std::to_string(line + 1),
                                    "of sheet " + std::to_string(i + 1) + ":",
                                    "the quick brown fox", "jumps over the lazy dog"};
      int x = 72;
      for (const std::string& piece : pieces) {
        page += Line(x, 740 - 20 * line, piece, 10);
        x += 6 * static_cast<int>(piece.size()) + 4;
      }
    }
    contents.push_back(page);
  }
  ASSERT_NO_FATAL_FAILURE(openDocument("manual.pdf", texttest::TextDocument(contents), 0));
  const QString header = QStringLiteral("Manual header");
  auto headed = [&](ZuPDFDocument* p_document) {
    int count = 0;
    for (int i = 0; i < kLong; ++i)
      count += pageText(p_document, i).contains(header) ? 1 : 0;
    return count;
  };
  auto savedHeaded = [&]() {
    ZuPDFDocument reopened(QString::fromStdString(path), QString());
    return reopened.status() == ZuPDFDocument::Loaded && reopened.pageCount() == kLong
               ? headed(&reopened)
               : -1;
  };
  // The user's input, each at its time after |clock| started, whatever the program does then.
  struct Input {
    int atMs;
    Qt::Key key;  // Qt::Key_unknown: a click on the middle of the page
  };
  QElapsedTimer clock;
  std::vector<Input> inputs;
  size_t next = 0;
  QTimer presser;
  QObject::connect(&presser, &QTimer::timeout, [&]() {
    while (next < inputs.size() && clock.elapsed() >= inputs[next].atMs) {
      const Input input = inputs[next++];
      if (input.key == Qt::Key_unknown) {
        const QPoint middle = single->rect().center();
        QTest::mouseMove(single, middle);
        QTest::mouseClick(single, Qt::LeftButton, Qt::NoModifier, middle);
      } else {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : single;
        QTest::keyClick(target, input.key, Qt::ControlModifier);
      }
    }
  });
  auto waitForAll = [&]() {
    for (int i = 0;
         i < 15000 && (next < inputs.size() || ZuGeneralProgressReporter::isWorkRunning() ||
                       app->hasPendingShortcuts());
         ++i)
      QTest::qWait(20);
    settle();
  };

  ZuPDFHeaderFooterTextEditInteractable* box = nullptr;
  ASSERT_NO_FATAL_FAILURE(addBox(view, 0, &box));
  ASSERT_NO_FATAL_FAILURE(typeInBox(single, box, header));
  // A click that reached the page during the run would act inside it, on pages it rewrites.
  struct PressesInWork : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* p_event) override {
      if (p_event->type() == QEvent::MouseButtonPress && ZuGeneralProgressReporter::isWorkRunning())
        ++count;
      return false;
    }
  } pressesInWork;
  single->installEventFilter(&pressesInWork);
  // The click as soon as the progress window shows, Ctrl+S 100 ms later.
  bool shown = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&]() {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (!shown && top->isVisible() && ZuGeneralProgress::isProgressWindow(top)) {
        shown = true;
        const int now = static_cast<int>(clock.elapsed());
        inputs = {{now, Qt::Key_unknown}, {now + 100, Qt::Key_S}};
      }
  });
  clock.start();
  watcher.start(10);
  presser.start(10);
  // Closing the box writes the header on every page.
  view->interactionManager()->clearSelection();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  watcher.stop();
  ASSERT_TRUE(shown) << "the progress window showed; pages with the header already: "
                     << headed(document);
  waitForAll();
  ASSERT_EQ(next, inputs.size());
  single->removeEventFilter(&pressesInWork);
  EXPECT_EQ(pressesInWork.count, 0) << "the click during the run was refused";
  EXPECT_FALSE(app->hasPendingShortcuts());
  EXPECT_FALSE(document->isModified()) << "the save after the click ran";
  EXPECT_FALSE(window->windowTitle().contains(QLatin1Char('*')))
      << window->windowTitle().toStdString();
  EXPECT_EQ(savedHeaded(), kLong);

  inputs.clear();
  for (int i = 0; i < 3; ++i)
    inputs.push_back({300 * i, Qt::Key_Z});
  for (int i = 0; i < 3; ++i)
    inputs.push_back({900 + 300 * i, Qt::Key_Y});
  inputs.push_back({1800, Qt::Key_S});
  next = 0;
  clock.restart();
  waitForAll();
  presser.stop();
  ASSERT_EQ(next, inputs.size());
  EXPECT_FALSE(view->undoRedoHistory()->canRedo()) << "every undone step was redone";
  EXPECT_FALSE(document->isModified());
  EXPECT_EQ(headed(document), kLong) << "the view shows the header on every page";
  EXPECT_EQ(savedHeaded(), kLong) << "the file holds what the view shows";
}
