// Saved text boxes opened in the program wired by its own start-up registration while the
// font files are still being scanned, and boxes whose font this machine does not have: each
// keeps every character through typing and saving, and the face that stands in is named.
// The boxes are written beforehand by this test program itself, run again as a child with
// every font (and one font only it has) in place.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "commands/framework/zucommandmanager.h"
#include "interaction/zupdfinteractionmanager.h"
#include "interaction/zupdftexteditinteractable.h"
#include "interaction/zupdftool.h"
#include "model/zupdfdocument.h"
#include "model/zupdfpage.h"
#include "model/zupdfpageprivatedata.h"
#include "tests/common/fontsetups.h"
#include "tests/common/messageboxanswer.h"
#include "tests/interaction/roadprogram.h"
#include "tests/interaction/textboxprogram.h"
#include "tests/qpdf/testpdf.h"
#include "text/zuftfontdatabase.h"
#include "text/zuftlibrary.h"
#include "text/zupdftexteditor.h"
#include "text/zutextblock.h"
#include "text/zutextdocument.h"
#include "view/zupdfdocumentcommands.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"

namespace {

using roadtest::run;
using roadtest::settle;
using roadtest::squeezed;

const QString Latin = QStringLiteral("Hello");
const QString Greek = QStringLiteral("Καλημέρα");
const QString Cyrillic = QStringLiteral("Привет");
const QString Cjk = QStringLiteral("汉字编辑");
const QString AbsentWords = QStringLiteral("Absent face words");

class Program : public roadtest::TextBoxProgram {
 public:
  Program(const QString& p_pdf, Fonts p_fonts) { start(p_pdf, p_fonts); }

  bool save(const QString& p_path) {
    leave();
    ZuPDFDocument* document = view()->pdfDocument();
    document->prepareSave();
    const bool saved =
        document->save(p_path, 0, nullptr, true, false, -1) == ZuPDFDocument::SaveResult::Saved;
    document->finishSave();
    return saved;
  }
  void leave() {
    interaction()->clearSelection();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Opens the page's box with a click of the hand editor, answering the message that names
  // the faces standing in (its text in *p_told when given); null when no box opened.
  ZuPDFTextEditInteractable* openBox(QString* p_told = nullptr) {
    activateTool(ZuPDFToolId::HandEditor);
    boxtest::answerNextMessageBox(ZuMessageBox::Ok, p_told);
    click(QPointF(300, 650));
    ZuPDFTextEditInteractable* opened = box();
    return opened && opened->editor() ? opened : nullptr;
  }
};

QString pdfText(const QString& p_pdf) {
  return squeezed(run(QStringLiteral("pdftotext"), {p_pdf, QStringLiteral("-")}));
}

// The file face of that PostScript name, else the first whose family, blanks left out, begins
// with it (a collection gives its first face only).
const ZuFTFontDBFace* fileFace(const QString& p_name) {
  const QList<ZuFTFontDBFace*>& faces = ZuFTLibrary::instance()->database()->fileFaces();
  for (const ZuFTFontDBFace* face : faces) {
    if (face->postScriptName() == p_name)
      return face;
  }
  for (const ZuFTFontDBFace* face : faces) {
    if (QString(face->family()).remove(QLatin1Char(' ')).startsWith(p_name) && !face->isBold())
      return face;
  }
  return nullptr;
}

// DejaVu Sans under another PostScript name, which no font of this machine has: a font only
// the child that writes the boxes is given (in its own home's font folder).
bool writeAbsentFont(const QString& p_path) {
  QFile source(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
  if (!source.open(QIODevice::ReadOnly))
    return false;
  QByteArray data = source.readAll();
  data.replace(QByteArray("DejaVuSans"), QByteArray("AbsentSans"));
  const QString wide = QStringLiteral("DejaVuSans"), absent = QStringLiteral("AbsentSans");
  QByteArray from, to;
  for (int i = 0; i < wide.size(); ++i) {
    from.append('\0').append(char(wide.at(i).unicode()));
    to.append('\0').append(char(absent.at(i).unicode()));
  }
  data.replace(from, to);
  QDir().mkpath(QFileInfo(p_path).path());
  QFile out(p_path);
  return out.open(QIODevice::WriteOnly) && out.write(data) == data.size();
}

// Holds the scan of the font files until the GUI thread waits for it (or the test ends).
class HeldScan {
 public:
  HeldScan() {
    // The library is made here, on the GUI thread, before the watcher asks it anything.
    ZuFTLibrary* library = ZuFTLibrary::instance();
    ZuFTLibrary::setScanGate([this]() {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_condition.wait(lock, [this]() { return m_released; });
    });
    m_watcher = std::thread([this, library]() {
      while (!library->isWaitingForFontDatabase()) {
        {
          std::lock_guard<std::mutex> lock(m_mutex);
          if (m_released)
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      release();
    });
  }
  ~HeldScan() {
    release();
    m_watcher.join();
    ZuFTLibrary::setScanGate(nullptr);
  }
  void release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released = true;
    m_condition.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_condition;
  bool m_released = false;
  std::thread m_watcher;
};

// Run as a child by the test below (with ZU_BOXES_DIR set): a box in DejaVu Sans and
// WenQuanYi Zen Hei, and a box in the font only the child has, each saved in a file.
TEST(TextBoxFontFill, DISABLED_WriteBoxes) {
  const QString dir = qEnvironmentVariable("ZU_BOXES_DIR");
  ASSERT_FALSE(dir.isEmpty());
  const QString blank = QDir(dir).filePath(QStringLiteral("blank.pdf"));
  ASSERT_TRUE(writeTestPdf(blank, 1));
  struct Box {
    QString file;
    QList<QPair<QString, QString>> runs;  // PostScript name, text
  };
  const QList<Box> boxes = {
      {QStringLiteral("scripts.pdf"),
       {{QStringLiteral("DejaVuSans"),
         Latin + QLatin1Char(' ') + Greek + QLatin1Char(' ') + Cyrillic + QLatin1Char(' ')},
        {QStringLiteral("WenQuanYiZenHei"), Cjk}}},
      {QStringLiteral("absent.pdf"), {{QStringLiteral("AbsentSans"), AbsentWords}}},
  };
  for (const Box& wanted : boxes) {
    Program program(blank, roadtest::RoadProgram::Fonts::Started);
    ASSERT_TRUE(program.ready());
    program.activateTool(ZuPDFToolId::TextBox);
    program.drag(QPointF(100, 700), QPointF(450, 600));
    ZuPDFTextEditInteractable* box = program.box();
    ASSERT_TRUE(box && box->editor());
    for (const auto& run : wanted.runs) {
      const ZuFTFontDBFace* face = fileFace(run.first);
      ASSERT_TRUE(face) << qPrintable(run.first);
      box->setTextFont(face);
      program.type(run.second);
    }
    program.pause();
    ASSERT_TRUE(program.save(QDir(dir).filePath(wanted.file)));
  }
}

// The boxes, written by the child with every font in place; false when the child failed.
bool writeBoxes(const QString& p_dir) {
  const QString home = QDir(p_dir).filePath(QStringLiteral("home"));
  if (!writeAbsentFont(QDir(home).filePath(QStringLiteral(".fonts/AbsentSans.ttf"))))
    return false;
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("ZU_BOXES_DIR"), p_dir);
  environment.insert(QStringLiteral("HOME"), home);
  environment.insert(QStringLiteral("XDG_CACHE_HOME"),
                     QDir(home).filePath(QStringLiteral(".cache")));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                     QDir(home).filePath(QStringLiteral(".config")));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::ForwardedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"),
               QStringLiteral("--gtest_filter=TextBoxFontFill.DISABLED_WriteBoxes")});
  return child.waitForFinished(240000) && child.exitStatus() == QProcess::NormalExit &&
         child.exitCode() == 0 &&
         QFile::exists(QDir(p_dir).filePath(QStringLiteral("scripts.pdf"))) &&
         QFile::exists(QDir(p_dir).filePath(QStringLiteral("absent.pdf")));
}

TEST(TextBoxFontFill, BoxOpenedWhileFontsAreScannedOrWithoutItsFontKeepsEveryCharacter) {
  QTemporaryDir dir;
  ASSERT_TRUE(writeBoxes(dir.path()));
  const QString scripts = dir.filePath(QStringLiteral("scripts.pdf"));
  const QString absent = dir.filePath(QStringLiteral("absent.pdf"));
  const QString written = Latin + Greek + Cyrillic + Cjk;
  ASSERT_TRUE(pdfText(scripts).contains(written)) << qPrintable(pdfText(scripts));
  ASSERT_TRUE(pdfText(absent).contains(squeezed(AbsentWords)));

  HeldScan held;
  {
    // The program starts its fonts as the start does, and the scan of the font files is
    // still running when the box is opened.
    Program program(scripts, roadtest::RoadProgram::Fonts::Scanning);
    ASSERT_TRUE(program.ready());
    EXPECT_FALSE(ZuFTLibrary::instance()->isFontDatabaseFilled());
    ASSERT_EQ(program.boxes()->textDocuments().size(), 1);
    program.activateTool(ZuPDFToolId::HandEditor);
    program.click(QPointF(300, 650));
    ZuPDFTextEditInteractable* box = program.box();
    ASSERT_TRUE(box && box->editor());
    EXPECT_EQ(squeezed(box->editor()->document()->toPlainText()), written);
    program.keys(Qt::Key_End, Qt::ControlModifier);
    program.type(QStringLiteral("Ok"));
    program.pause();
    const QString saved = dir.filePath(QStringLiteral("scripts-saved.pdf"));
    ASSERT_TRUE(program.save(saved));
    EXPECT_TRUE(pdfText(saved).contains(written + QStringLiteral("Ok")))
        << qPrintable(pdfText(saved));
  }
  {
    // A box whose face this machine lacks: the nearest installed face draws it, and the user
    // is told which one.
    Program program(absent, roadtest::RoadProgram::Fonts::Scanning);
    ASSERT_TRUE(program.ready());
    for (const ZuFTFontDBFace* face : ZuFTLibrary::instance()->database()->fileFaces())
      ASSERT_NE(face->postScriptName(), QStringLiteral("AbsentSans"));
    QString told;
    ZuPDFTextEditInteractable* box = program.openBox(&told);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->editor()->document()->toPlainText(), AbsentWords);
    settle(300);
    EXPECT_TRUE(told.contains(QStringLiteral("AbsentSans"))) << qPrintable(told);
    EXPECT_TRUE(told.contains(QStringLiteral("DejaVu Sans"))) << qPrintable(told);
    program.keys(Qt::Key_End, Qt::ControlModifier);
    program.type(QStringLiteral(" too"));
    program.pause();
    const QString saved = dir.filePath(QStringLiteral("absent-saved.pdf"));
    ASSERT_TRUE(program.save(saved));
    EXPECT_TRUE(pdfText(saved).contains(squeezed(AbsentWords + QStringLiteral(" too"))))
        << qPrintable(pdfText(saved));
  }
}

// A box in DejaVu Sans and WenQuanYi Zen Hei taken to a machine without either (a child under
// a font setup of Liberation and URW faces only), typed into there and saved, and opened here
// again. There the user is told which face stands in and what it lacks; back here the box
// shows its Chinese in WenQuanYi Zen Hei again, and the page saved from it reads every
// character. (The stand-in's key was saved in place of WenQuanYi's: back here the box drew
// empty squares, and the page lacked the Chinese for good.)
TEST(TextBoxFontFill, ABoxTakenToAMachineWithoutItsFacesShowsThemAgainBack) {
  const QString into = qEnvironmentVariable("ZU_TRIP_IN");
  const QString back = qEnvironmentVariable("ZU_TRIP_OUT");
  if (!into.isEmpty()) {
    // The machine without the faces.
    Program program(into, roadtest::RoadProgram::Fonts::Started);
    ASSERT_TRUE(program.ready());
    ASSERT_FALSE(fileFace(QStringLiteral("WenQuanYiZenHei")));
    QString told;
    ZuPDFTextEditInteractable* box = program.openBox(&told);
    ASSERT_TRUE(box);
    settle(300);
    EXPECT_TRUE(told.contains(QStringLiteral("WenQuanYiZenHei"))) << qPrintable(told);
    EXPECT_TRUE(told.contains(QStringLiteral("lacks"))) << qPrintable(told);
    program.keys(Qt::Key_End, Qt::ControlModifier);
    program.type(QStringLiteral("Ok"));
    program.pause();
    ASSERT_TRUE(program.save(back));
    return;
  }
  QTemporaryDir dir;
  ASSERT_TRUE(writeBoxes(dir.path()));
  const QString scripts = dir.filePath(QStringLiteral("scripts.pdf"));
  const QString returned = dir.filePath(QStringLiteral("returned.pdf"));
  QProcessEnvironment trip;
  trip.insert(QStringLiteral("ZU_TRIP_IN"), scripts);
  trip.insert(QStringLiteral("ZU_TRIP_OUT"), returned);
  ASSERT_NO_FATAL_FAILURE(fontsetups::runUnderSetup(
      true, "TextBoxFontFill.ABoxTakenToAMachineWithoutItsFacesShowsThemAgainBack", trip));
  ASSERT_TRUE(QFile::exists(returned));

  Program program(returned, roadtest::RoadProgram::Fonts::Started);
  ASSERT_TRUE(program.ready());
  const ZuFTFontDBFace* zenHei = fileFace(QStringLiteral("WenQuanYiZenHei"));
  ASSERT_TRUE(zenHei);
  ZuPDFTextEditInteractable* box = program.openBox();
  ASSERT_TRUE(box);
  const ZuTextDocument* text = box->editor()->document();
  EXPECT_EQ(squeezed(text->toPlainText()), Latin + Greek + Cyrillic + Cjk + QStringLiteral("Ok"));
  int inZenHei = 0;
  for (const ZuTextBlock* block : text->blocks()) {
    for (const ZuTextBlockUnit* unit : block->units()) {
      if (!Cjk.contains(unit->text()))
        continue;
      ZuFTFace* face = unit->charFormat().fontFace();
      ASSERT_TRUE(face);
      EXPECT_EQ(face->dbFace(), zenHei) << qPrintable(unit->text());
      ++inZenHei;
    }
  }
  EXPECT_EQ(inZenHei, Cjk.size());
  settle(300);
  const QString saved = dir.filePath(QStringLiteral("saved-again.pdf"));
  ASSERT_TRUE(program.save(saved));
  EXPECT_TRUE(pdfText(saved).contains(Latin + Greek + Cyrillic + Cjk + QStringLiteral("Ok")))
      << qPrintable(pdfText(saved));
}

}  // namespace
