// What comes from outside, in the main window as the program wires it: programs lying in the
// folder the program was started from, links of a document that name local files, the
// permission prompts' answer to Return, and image files that claim a size beyond the bound.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <zlib.h>

#include <functional>
#include <memory>
#include <string>

#include "appcommands/zuappcommandservices.h"
#include "commands/framework/zucommandids.h"
#include "commands/framework/zucommandmanager.h"
#include "filetools/zupdfsecuritycheckwidgets.h"
#include "fpdf_doc.h"
#include "images/zupdfimagesscanstopdfwidget.h"
#include "model/zuimagefileprobe.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "qpdf/zupdffilesizereduceroptions.h"
#include "qpdf/zuqpdfrun.h"
#include "services/zuownprograms.h"
#include "shell/zuupdatehelper.h"
#include "templates/zuaddeditdocumentwidetextcommand.h"
#include "templates/zupdfsigntemplate.h"
#include "tests/appcommands/boxscript.h"
#include "tests/common/plantedprograms.h"
#include "tests/program/mainwindowtest.h"
#include "view/zupdfdocumentviewparts.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

using programtest::MainWindowTest;

class OutsideInputWiringTest : public MainWindowTest {
 protected:
  void SetUp() override {
    keepEverythingInside();
    startProgram(QSize(900, 700));
  }
  // The view's settings store.
  ZuSettings* settings() { return ZuSettings::application(); }
};

// Notes the addresses the desktop is asked to open.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> urls;
 public slots:
  void handle(const QUrl& p_url) { urls << p_url; }
};

// One page with two link annotations: p_first over (10 10 140 140), p_second over
// (150 150 290 290).
std::string linkDocument(const std::string& p_first, const std::string& p_second) {
  testpdf::Builder b;
  b.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
  b.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  b.Object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [4 0 R 5 0 R] >>");
  b.Object(4, "<< /Type /Annot /Subtype /Link /Rect [10 10 140 140] /Border [0 0 0] /A " + p_first +
                  " >>");
  b.Object(5, "<< /Type /Annot /Subtype /Link /Rect [150 150 290 290] /Border [0 0 0] /A " +
                  p_second + " >>");
  return b.Build();
}

// Runs the action of the page's link at p_at as a click on it does.
void followLink(ZuPDFDocument* p_document, ZuPDFDocumentSingleView* p_single, const QPointF& p_at) {
  FPDF_ACTION action = nullptr;
  {
    QSharedPointer<ZuPDFPage> page = p_document->page(0, true);
    const ZuEngineLock locker;
    FPDF_LINK link = FPDFLink_GetLinkAtPoint(page->handle(), p_at.x(), p_at.y());
    action = link ? FPDFLink_GetAction(link) : nullptr;
  }
  ASSERT_NE(action, nullptr);
  p_single->executeActions(action, ZuPDFActionSource());
}

// What a permission prompt showed when it was answered by p_answer.
struct PromptSeen {
  int count = 0;
  QString text;
};

// Answers the next permission prompt (an action's or a script's) with p_answer while it lives.
class PromptAnswerer {
 public:
  PromptAnswerer(PromptSeen* p_seen, std::function<void(QWidget* p_prompt)> p_answer) {
    QObject::connect(&m_timer, &QTimer::timeout, [this, p_seen, p_answer] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* host = qobject_cast<ZuCustomTitlebarWindow*>(w);
        QWidget* prompt = host && host->isVisible() ? host->centralWidget() : nullptr;
        auto* action = qobject_cast<ZuPDFActionSecurityCheckWidget*>(prompt);
        if (!action && !qobject_cast<ZuPDFJavaScriptSecurityCheckWidget*>(prompt))
          continue;
        m_timer.stop();
        ++p_seen->count;
        if (action)
          p_seen->text = action->actionDescriptionLabel()->text();
        p_answer(prompt);
        return;
      }
    });
    m_timer.start(10);
  }

 private:
  QTimer m_timer;
};

// Presses Return in the prompt, the window in front; a prompt the key didn't answer is
// cancelled, so that the test goes on.
void pressReturn(QWidget* p_prompt) {
  QWidget* window = p_prompt->window();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  // The key goes to the focused widget even where the platform never reports the window active.
  (void)QTest::qWaitForWindowActive(window, 1000);
  QWidget* focused = QApplication::focusWidget();
  QTest::keyClick(focused && window->isAncestorOf(focused) ? focused : p_prompt, Qt::Key_Return);
  // A shortcut clicks its button as a click is shown, a moment later.
  for (int i = 0; i < 100 && p_prompt->isVisible(); ++i)
    QTest::qWait(10);
  if (p_prompt->isVisible()) {
    ADD_FAILURE() << "Return did not answer the prompt";
    window->close();
  }
}

// The largest resident size of this process since the last reset, in MB.
qint64 peakResidentMB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:"))
      return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
  }
  return -1;
}

void resetPeakResident() {
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  if (clear.open(QIODevice::WriteOnly))
    clear.write("5");
}

// A whole grey PNG of p_width x p_height pixels, all black: its pixels take p_width x
// p_height bytes decoded but compress to a thousandth of that.
QByteArray blackPng(int p_width, int p_height) {
  auto chunk = [](QByteArray* p_out, const char* p_type, const QByteArray& p_data) {
    const quint32 length = quint32(p_data.size());
    for (int shift : {24, 16, 8, 0})
      p_out->append(char((length >> shift) & 0xff));
    QByteArray body = QByteArray(p_type) + p_data;
    p_out->append(body);
    const quint32 crc =
        quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
    for (int shift : {24, 16, 8, 0})
      p_out->append(char((crc >> shift) & 0xff));
  };
  QByteArray out("\x89PNG\r\n\x1a\n", 8);
  QByteArray header;
  for (quint32 value : {quint32(p_width), quint32(p_height)})
    for (int shift : {24, 16, 8, 0})
      header.append(char((value >> shift) & 0xff));
  header.append("\x08\x00\x00\x00\x00", 5);  // 8 bits, grey, deflate, no filter, no interlace
  chunk(&out, "IHDR", header);
  z_stream stream = {};
  deflateInit(&stream, 1);
  const QByteArray row(p_width + 1, '\0');  // filter byte 0 and the black row
  QByteArray compressed;
  char buffer[65536];
  for (int y = 0; y <= p_height; ++y) {
    const bool last = y == p_height;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
    stream.avail_in = last ? 0 : uInt(row.size());
    do {
      stream.next_out = reinterpret_cast<Bytef*>(buffer);
      stream.avail_out = sizeof(buffer);
      deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
      compressed.append(buffer, int(sizeof(buffer) - stream.avail_out));
    } while (stream.avail_out == 0);
  }
  deflateEnd(&stream);
  chunk(&out, "IDAT", compressed);
  chunk(&out, "IEND", QByteArray());
  return out;
}

}  // namespace

// Started from a folder that holds programs of the names the program starts, with a search
// path that names the working folder: the update check, an export, a size reduction and the
// scanning dialog's helper find none of them; the export says its converter is missing.
TEST_F(OutsideInputWiringTest, NothingRunsFromTheFolderTheProgramStartsIn) {
  const QString work = QString::fromStdString(dir.File("work"));
  const QString markers = QString::fromStdString(dir.File("markers"));
  QDir().mkpath(markers);
  testprograms::plantPrograms(work, markers);
  const QString previous = QDir::currentPath();
  const QByteArray searchPath = qgetenv("PATH");
  ASSERT_TRUE(QDir::setCurrent(work));
  qputenv("PATH", ".:tools/qpdf::" + searchPath);
  openDocument("doc.pdf", testpdf::SimpleDocument(2), 50);

  EXPECT_EQ(ZuUpdateHelper::instance()->checkForUpdates(), ZuUpdateHelper::NoUpdater);
  {
    apptest::BoxScript boxes({apptest::clickOk()});
    EXPECT_EQ(mainWidget->commandManager()->executeCommand(ZuCommandIds::ExportPDFDocumentBase + 2),
              1);
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("Failed to export PDF. Missing dependency. (1)"));
  }
  const QString copy = QString::fromStdString(dir.File("copy.pdf"));
  ASSERT_TRUE(QFile::copy(QString::fromStdString(path), copy));
  ZuQPDFRun::reduceFileSize(copy, ZuPDFFileSizeReducerOptions::Basic, QString(), nullptr);
  ZuPDFImagesScansToPDFWidget scans(nullptr, mainWidget, false);
  EXPECT_FALSE(scans.helperProgramPath().startsWith(work))
      << scans.helperProgramPath().toStdString();

  qputenv("PATH", searchPath);
  QDir::setCurrent(previous);
  const QStringList ran = testprograms::plantedThatRan(markers);
  EXPECT_TRUE(ran.isEmpty()) << "ran: " << ran.join(QStringLiteral(", ")).toStdString();
}

// A link to a local file is a launch, whatever the setting for websites: with launching
// refused nothing starts; asked, the prompt names the file, and Return refuses. A link of
// another scheme than http, https and mailto is a launch too.
TEST_F(OutsideInputWiringTest, LinksToFilesAreLaunches) {
  UrlRecorder opened;
  for (const char* scheme : {"file", "http", "smb"})
    QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opened, "handle");
  const QString script = QString::fromStdString(dir.File("run.sh"));
  testpdf::WriteFile(script.toStdString(), "#!/bin/sh\n");
  openDocument("links.pdf",
               linkDocument("<< /S /URI /URI (file://" + script.toStdString() + ") >>",
                            "<< /S /URI /URI (smb://host/share/run.sh) >>"),
               20);
  const QPointF fileLink(50, 50);
  const QPointF shareLink(200, 200);
  struct Case {
    QPointF link;
    int launch;  // security/launch_action: 0 ask, 1 allow, 2 refuse
    bool prompts;
    QString text;
    bool opens;
  };
  const QString launchText = QStringLiteral("This action will open/launch the following file:\n\n");
  const Case cases[] = {
      {fileLink, 2, false, QString(), false},
      {fileLink, 0, true, launchText + script, false},
      {fileLink, 1, false, QString(), true},
      {shareLink, 2, false, QString(), false},
      {shareLink, 0, true, launchText + "smb://host/share/run.sh", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString() + " launch " + std::to_string(c.launch));
    settings()->setValue(QStringLiteral("security/uri_action"), 1);
    settings()->setValue(QStringLiteral("security/launch_action"), c.launch);
    opened.urls.clear();
    PromptSeen seen;
    PromptAnswerer answerer(&seen, pressReturn);
    followLink(document, single, c.link);
    if (c.prompts || c.opens)
      (void)QTest::qWaitFor(
          [&] { return (!c.prompts || seen.count > 0) && (!c.opens || !opened.urls.isEmpty()); },
          5000);
    else
      QTest::qWait(50);  // nothing may come of the click: no prompt and nothing opened
    EXPECT_EQ(seen.count, c.prompts ? 1 : 0);
    EXPECT_EQ(seen.text, c.text);
    EXPECT_EQ(!opened.urls.isEmpty(), c.opens);
  }
  for (const char* scheme : {"file", "http", "smb"})
    QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// Every permission prompt of a document's actions and scripts opens with the refusing answer
// chosen: Return refuses and nothing is remembered.
TEST_F(OutsideInputWiringTest, ReturnRefusesInEveryPermissionPrompt) {
  openDocument("doc.pdf", testpdf::SimpleDocument(1), 20);
  const struct {
    int kind;  // 0: a script
    const char* key;
  } prompts[] = {{0, "security/javascript"},         {1, "security/goto_action"},
                 {2, "security/remote_goto_action"}, {3, "security/uri_action"},
                 {4, "security/launch_action"},      {5, "security/named_action"},
                 {6, "security/reset_form_action"}};
  ZuPDFDocumentViewParts& parts = ZuPDFDocumentViewParts::instance();
  for (const auto& p : prompts) {
    SCOPED_TRACE(p.key);
    settings()->setValue(QString::fromLatin1(p.key), 0);
    PromptSeen seen;
    PromptAnswerer answerer(&seen, pressReturn);
    const bool allowed = p.kind == 0 ? parts.askJavaScriptPermission(window.get(), view)
                                     : view->askActionPermission(
                                           window.get(), static_cast<ZuPDFActionPermission>(p.kind),
                                           QStringLiteral("x"));
    EXPECT_FALSE(allowed);
    EXPECT_EQ(seen.count, 1);
    EXPECT_EQ(settings()->value(QString::fromLatin1(p.key)).toInt(), 0);
    EXPECT_EQ(
        p.kind == 0 ? view->javaScriptSecurityDecision() : view->actionSecurityDecision(p.kind), 0);
  }
  // Return after choosing "Allow" allows: the key reaches the prompt's OK.
  PromptSeen seen;
  PromptAnswerer answerer(&seen, [](QWidget* p_prompt) {
    qobject_cast<ZuPDFActionSecurityCheckWidget*>(p_prompt)->allowRadioButton()->setChecked(true);
    pressReturn(p_prompt);
  });
  EXPECT_TRUE(view->askActionPermission(window.get(), ZuPDFActionPermission::Uri,
                                        QStringLiteral("https://example.org/")));
  EXPECT_EQ(seen.count, 1);
}

// An image file that claims 20000 x 20000 pixels is refused before its pixels are decoded, as
// a watermark, a sign's image, an image of a new document and a pasted image alike; the
// process never grows to hold the pixels.
TEST_F(OutsideInputWiringTest, ImagesBeyondTheBoundAreRefusedBeforeDecoding) {
  openDocument("doc.pdf", testpdf::SimpleDocument(1), 20);
  const QString huge = QString::fromStdString(dir.File("huge.png"));
  const QByteArray png = blackPng(20000, 20000);
  {
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
  }
  const QString tooLarge = QStringLiteral("The image is too large");
  ZuCommandManager* commands = view->commandManager();
  const std::function<QString()> uses[] = {
      // A watermark from an image file.
      [&]() {
        ZuAddEditDocumentWideTextEditCommand::imageChooser() = [huge](QWidget*) { return huge; };
        apptest::BoxScript boxes({apptest::clickOk()});
        EXPECT_EQ(commands->executeCommand(ZuCommandIds::documentWideTextEdit(11)), 1);
        return boxes.texts.value(0);
      },
      // A sign (a stamp of an image) placed on the page.
      [&]() {
        ZuPDFImageSignTemplate sign;
        sign.setName(QStringLiteral("Picture"));
        sign.setImagePath(huge);
        const QSharedPointer<ZuPDFPage> page = document->page(0, true);
        const ZuEngineLock locker;
        EXPECT_FALSE(ZuPDFSignTemplate::placeOnPage(page.data(), 8, &sign, QPointF(10, 200), 0,
                                                    true, QSizeF(100, 50), false, nullptr, true));
        return ZuImageFileProbe::probe(huge).error;
      },
      // An image of a new document.
      [&]() {
        ZuPDFImagesScansToPDFWidget images(nullptr, mainWidget, false);
        EXPECT_FALSE(images.addImageFile(huge));
        return images.lastAddError();
      },
      // A pasted image, as another program offers it.
      [&]() {
        QMimeData data;
        data.setData(QStringLiteral("image/png"), png);
        QString error;
        EXPECT_TRUE(ZuImageFileProbe::loadMimeImage(&data, &error).isNull());
        return error;
      },
  };
  // The address sanitizer's shadow memory counts in the resident size too: a decoded
  // 20000x20000 picture (1.6 GB) would still show.
#ifdef __SANITIZE_ADDRESS__
  const qint64 bound = 1000;
#else
  const qint64 bound = 300;
#endif
  for (const auto& use : uses) {
    resetPeakResident();
    const QString message = use();
    EXPECT_TRUE(message.contains(tooLarge)) << message.toStdString();
    EXPECT_LT(peakResidentMB(), bound);
  }
  ZuAddEditDocumentWideTextEditCommand::imageChooser() = nullptr;
}

#include "outsideinputwiring_test.moc"
