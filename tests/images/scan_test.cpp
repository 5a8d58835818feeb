// Scanning into the new-document dialog with SANE's test backend, enabled in a private SANE
// configuration folder: through the scanning helper program, in-process when there is none,
// and the helper program's own command line, files and exit codes.

#include <QProcess>
#include <QtEndian>

#include <dlfcn.h>
#include <pthread.h>

#include <thread>

#include "images/twain/zusanethreads.h"
#include "services/zuownprograms.h"
#include "tests/images/images_fixture.h"
#include "tests/images/otherdocument_fixture.h"

using namespace imagestest;

namespace {

// The scanning environment of one test: the private SANE configuration, the unattended scan
// options and a current folder that holds the helper program (or a stand-in) or nothing.
class ScanEnvironment {
 public:
  ScanEnvironment(const QString& p_backends, const QString& p_options) {
    // SANE reads the folder's name once per process: one folder for every test, whose files
    // each test writes anew.
    static QTemporaryDir saneDir;
    const QString sane = saneDir.path();
    fx::writeFile(sane + "/dll.conf", p_backends.toUtf8());
    fx::writeFile(sane + "/test.conf", "number_of_devices 1\n");
    qputenv("SANE_CONFIG_DIR", sane.toUtf8());
    qputenv("ZU_SCAN_UNATTENDED", p_options.toUtf8());
    // The helper program allows one copy per user runtime folder: tests running side by side
    // each give theirs a folder of its own.
    m_runtime = qgetenv("XDG_RUNTIME_DIR");
    const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    m_previous = QDir::currentPath();
    m_current = m_dir.filePath(QStringLiteral("cwd"));
    QDir().mkpath(m_current);
    QDir::setCurrent(m_current);
    // The helper is looked up in the program's folder, here the same.
    ZuOwnPrograms::setProgramFolder(m_current);
  }
  ~ScanEnvironment() {
    ZuOwnPrograms::setProgramFolder(QString());
    QDir::setCurrent(m_previous);
    qunsetenv("SANE_CONFIG_DIR");
    qunsetenv("ZU_SCAN_UNATTENDED");
    if (m_runtime.isEmpty())
      qunsetenv("XDG_RUNTIME_DIR");
    else
      qputenv("XDG_RUNTIME_DIR", m_runtime);
  }
  void setOptions(const QString& p_options) { qputenv("ZU_SCAN_UNATTENDED", p_options.toUtf8()); }
  // The real helper program as the one the dialog finds.
  void useHelper() {
    QFile::link(QStringLiteral(PDFQ_SCAN_HELPER), m_current + "/ZuTwainInterface_x86");
  }
  // A stand-in helper that ends by a signal.
  void useCrashingHelper() {
    const QString path = m_current + "/ZuTwainInterface_x86";
    fx::writeFile(path, "#!/bin/sh\nkill -SEGV $$\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
  }
  QString folder(const QString& p_name) const {
    const QString path = m_dir.filePath(p_name);
    QDir().mkpath(path);
    return path;
  }

 private:
  QTemporaryDir m_dir;
  QString m_previous;
  QString m_current;
  QByteArray m_runtime;
};

namespace fx = imagefixtures;

class ScanTest : public ImagesTest {
 protected:
  // The scan folder the dialog made, noted by the driver's steps.
  QString scanFolder;
  static DialogDriver::Step waitForItems(int p_count) {
    return [p_count](ZuPDFImagesScansToPDFWidget* p_dialog) {
      return p_dialog->treeWidget->topLevelItemCount() >= p_count;
    };
  }
  static DialogDriver::Step pressCancel() {
    return [](ZuPDFImagesScansToPDFWidget* p_dialog) {
      QTimer::singleShot(0, p_dialog->cancelButton, &QPushButton::click);
      return true;
    };
  }
  static QStringList names(ZuPDFImagesScansToPDFWidget* p_dialog) {
    QStringList result;
    for (int i = 0; i < p_dialog->treeWidget->topLevelItemCount(); ++i)
      result << p_dialog->treeWidget->topLevelItem(i)->text(2);
    return result;
  }
};

}  // namespace

// Three pages in colour at 150 dpi through the helper program become three pages of the new
// document; the scan folder is gone when the dialog has closed.
TEST_F(ScanTest, HelperScansThreeColourPagesIntoTheDocument) {
  ScanEnvironment scanner(QStringLiteral("test\n"),
                          QStringLiteral("mode=Color;resolution=150;scans=3"));
  scanner.useHelper();
  QStringList scanned;
  QString folder;
  QImage first;
  DialogDriver driver({waitForItems(3),
                       [&](ZuPDFImagesScansToPDFWidget* p_dialog) {
                         scanned = names(p_dialog);
                         folder = p_dialog->temporaryFolderPath();
                         scanFolder = folder;
                         first = QImage(folder + "/scan1.png");
                         return true;
                       },
                       pressCreate()});
  mainWidget->commandManager()->executeCommand(ZuCommandIds::NewDocumentFromScannedPages);
  EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join('|').toStdString();
  EXPECT_EQ(scanned, (QStringList{"scan1.png", "scan2.png", "scan3.png"}));
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.format(), QImage::Format_RGB32);  // a colour page, not grey
  EXPECT_NEAR(first.dotsPerMeterX() * 0.0254, 150, 0.5);
  ZuPDFDocument* document = activeDocument();
  ASSERT_NE(document, nullptr);
  ASSERT_EQ(document->pageCount(), 3);
  QSharedPointer<ZuPDFPage> page = document->page(0, true);
  EXPECT_NEAR(page->width(), first.width() * 72 / 150.0, 0.05);
  // The test backend's picture is solid black.
  EXPECT_TRUE(near(pixelAt(document, 2, page->width() / 2, page->height() / 2), Qt::black));
  EXPECT_FALSE(folder.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(folder));
}

// A cancelled scan, a scanner that is gone and a helper that crashes add nothing; only the
// crash needs the main program's message (the helper says the others itself). No scan folder
// stays behind.
TEST_F(ScanTest, FailedHelperScansAddNothingAndLeaveNoFiles) {
  struct Case {
    const char* name;
    QString backends;
    QString options;
    bool crash;
    QStringList messages;
  };
  const QList<Case> cases{
      {"cancelled", "test\n", "mode=Color;cancel=1", false, {}},
      {"no device", "", "mode=Color", false, {}},
      {"crash", "test\n", "mode=Color", true, {"Error: Task crashed unexpectedly."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScanEnvironment scanner(c.backends, c.options);
    if (c.crash)
      scanner.useCrashingHelper();
    else
      scanner.useHelper();
    int items = -1;
    bool createEnabled = true;
    bool scanned = false;
    DialogDriver driver({[&](ZuPDFImagesScansToPDFWidget* p_dialog) {
                           // The first show has started the scan; the driver waits while busy.
                           if (!scanned) {
                             scanned = true;
                             return false;
                           }
                           items = p_dialog->treeWidget->topLevelItemCount();
                           scanFolder = p_dialog->temporaryFolderPath();
                           createEnabled = p_dialog->createButton->isEnabled();
                           return true;
                         },
                         pressCancel()});
    mainWidget->commandManager()->executeCommand(ZuCommandIds::NewDocumentFromScannedPages);
    EXPECT_EQ(items, 0);
    EXPECT_FALSE(createEnabled);
    EXPECT_EQ(driver.messages, c.messages);
    EXPECT_FALSE(scanFolder.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(scanFolder));
  }
}

// Without a helper program the scan runs in this process; a second scan of the same dialog
// goes on numbering its files.
TEST_F(ScanTest, InProcessScanWithoutHelper) {
  ScanEnvironment scanner(QStringLiteral("test\n"),
                          QStringLiteral("mode=Gray;resolution=75;scans=2"));
  {
    // The first dialog's driver ends with this block: left running, it would answer the
    // second dialog's message box in the place of the second driver.
    QStringList afterFirst, afterSecond;
    DialogDriver driver({waitForItems(2),
                         [&](ZuPDFImagesScansToPDFWidget* p_dialog) {
                           afterFirst = names(p_dialog);
                           EXPECT_TRUE(p_dialog->helperProgramPath().isEmpty());
                           scanner.setOptions(QStringLiteral("mode=Gray;resolution=75;scans=1"));
                           p_dialog->addScanButton->click();
                           return true;
                         },
                         waitForItems(3),
                         [&](ZuPDFImagesScansToPDFWidget* p_dialog) {
                           afterSecond = names(p_dialog);
                           scanFolder = p_dialog->temporaryFolderPath();
                           return true;
                         },
                         pressCancel()});
    mainWidget->commandManager()->executeCommand(ZuCommandIds::NewDocumentFromScannedPages);
    EXPECT_TRUE(driver.messages.isEmpty()) << driver.messages.join('|').toStdString();
    EXPECT_EQ(afterFirst, (QStringList{"scan1.png", "scan2.png"}));
    EXPECT_EQ(afterSecond, (QStringList{"scan1.png", "scan2.png", "scan3.png"}));
    EXPECT_FALSE(scanFolder.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(scanFolder));
  }
  // In-process without a scanner: the session's message.
  ScanEnvironment none(QString(), QStringLiteral("mode=Gray"));
  // The dialog scans once it is up: wait for its message (at most 10 s) before cancelling.
  const QStringList* said = nullptr;
  QElapsedTimer waited;
  waited.start();
  DialogDriver second({[&](ZuPDFImagesScansToPDFWidget*) {
                         return (said && !said->isEmpty()) || waited.elapsed() > 10000;
                       },
                       pressCancel()});
  said = &second.messages;
  mainWidget->commandManager()->executeCommand(ZuCommandIds::NewDocumentFromScannedPages);
  EXPECT_EQ(second.messages, QStringList{"No scanner device available."});
}

// The helper program's command line, files and exit codes (one byte: -1 is 255).
TEST(ScanHelperProgram, ExitCodesFilesAndMessages) {
  struct Run {
    QString backends;
    QString options;
    QStringList arguments;
    int exitCode;
    QString message;
  };
  ScanEnvironment scanner(QStringLiteral("test\n"), QString());
  const QString out = scanner.folder(QStringLiteral("out"));
  fx::writeFile(out + "/scan1.png", "x");
  fx::writeFile(out + "/scan2.png", "x");
  const QString plainFile = scanner.folder(QStringLiteral("f")) + "/file.txt";
  fx::writeFile(plainFile, "x");
  const QList<Run> runs{
      {"test\n", "scans=1", {}, 255, "Start scanning failed. Destination directory required."},
      {"test\n",
       "scans=1",
       {plainFile},
       254,
       "Start scanning failed. Destination directory does not exist."},
      {"", "scans=1", {out}, 256 - 104, "No scanner device available."},
      {"test\n", "cancel=1", {out}, 0, ""},
      {"test\n", "mode=Color;resolution=100;scans=2", {"--language", "en", out}, 2, ""},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.arguments.join(' ').toStdString());
    ScanEnvironment environment(run.backends, run.options);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(PDFQ_SCAN_HELPER), run.arguments);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), run.exitCode);
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    if (!run.message.isEmpty()) {
      EXPECT_TRUE(errors.contains(run.message)) << errors.toStdString();
    }
  }
  // The two pages went to the first free names; the list holds their full paths, CR LF ended.
  QFile list(out + "/scanned_files.dat");
  ASSERT_TRUE(list.open(QIODevice::ReadOnly));
  EXPECT_EQ(list.readAll(), (out + "/scan3.png\r\n" + out + "/scan4.png\r\n").toUtf8());
  EXPECT_FALSE(QImage(out + "/scan4.png").isNull());
}

// Packed bitmaps as the scanner layer delivers them: header kinds, palettes, row order.
TEST(ScanBitmaps, DibToQImage) {
  auto header = [](int p_size, int p_width, int p_height, int p_bits, int p_used) {
    // The fields the test writes lie in the first 40 bytes; longer headers are zeros after.
    uchar d[40] = {};
    qToLittleEndian<quint32>(quint32(p_size), d);
    if (p_size == 40) {
      qToLittleEndian<qint32>(p_width, d + 4);
      qToLittleEndian<qint32>(p_height, d + 8);
      qToLittleEndian<quint16>(1, d + 12);
      qToLittleEndian<quint16>(quint16(p_bits), d + 14);
      qToLittleEndian<quint32>(quint32(p_used), d + 32);
    } else {
      qToLittleEndian<quint16>(quint16(p_width), d + 4);
      qToLittleEndian<quint16>(quint16(p_height), d + 6);
      qToLittleEndian<quint16>(1, d + 8);
      qToLittleEndian<quint16>(quint16(p_bits), d + 10);
    }
    return QByteArray(reinterpret_cast<const char*>(d), qBound(0, p_size, 40)) +
           QByteArray(qMax(0, p_size - 40), '\0');
  };
  auto decode = [](const QByteArray& p_bytes) {
    return dibBytesToQImage(reinterpret_cast<const uint8_t*>(p_bytes.constData()), p_bytes.size());
  };
  // 8 bits, information header, colours used 0: 256 entries, pixels at 1064. Two rows of
  // width 2 (stride 4), bottom-up: the last row in the file is the top row.
  QByteArray grey = header(40, 2, 2, 8, 0);
  for (int i = 0; i < 256; ++i)
    grey += QByteArray(1, char(255 - i)) + QByteArray(1, char(i)) + QByteArray(1, char(0)) +
            QByteArray(1, char(0));
  ASSERT_EQ(grey.size(), 1064);
  grey += QByteArray("\x00\x01\x00\x00\x02\x03\x00\x00", 8);
  const QImage g = decode(grey);
  ASSERT_FALSE(g.isNull());
  EXPECT_EQ(g.colorCount(), 256);
  EXPECT_EQ(g.pixel(0, 0), qRgb(0, 2, 253));  // top row: entry 2 (blue 253, green 2)
  EXPECT_EQ(g.pixel(1, 1), qRgb(0, 1, 254));
  // 24 bits: no palette, pixels at 40, rows padded to four bytes.
  QByteArray colour = header(40, 1, 2, 24, 0);
  colour += QByteArray("\x10\x20\x30\x00\x40\x50\x60\x00", 8);
  const QImage c = decode(colour);
  ASSERT_FALSE(c.isNull());
  EXPECT_EQ(c.pixel(0, 1), qRgb(0x30, 0x20, 0x10));
  EXPECT_EQ(c.pixel(0, 0), qRgb(0x60, 0x50, 0x40));
  // The 12-byte core header with a 1-bit palette of two triples.
  QByteArray core = header(12, 8, 1, 1, 0);
  core += QByteArray("\xFF\xFF\xFF\x00\x00\x00", 6);
  core += QByteArray("\x80\x00\x00\x00", 4);
  const QImage k = decode(core);
  ASSERT_FALSE(k.isNull());
  EXPECT_EQ(k.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(k.pixel(1, 0), qRgb(255, 255, 255));
  // Refused: another header size, a bitmap cut short, a side beyond the limit.
  EXPECT_TRUE(decode(header(108, 1, 1, 24, 0) + QByteArray(4, '\0')).isNull());
  EXPECT_TRUE(decode(colour.left(colour.size() - 1)).isNull());
  EXPECT_TRUE(decode(header(40, 40000, 1, 24, 0) + QByteArray(120000, '\0')).isNull());
  EXPECT_TRUE(dibToQImage(nullptr).isNull());
}

// Scanned pages become a new tab while another document is open with its pages panel drawing
// thumbnails, three times (SANE's test backend ends each scan by cancelling its reader
// thread: see ScannerDriverThreads below); the images test repeats twenty times.
TEST_F(BesideOpenDocumentTest, ScannedPagesBecomeANewTabThreeTimes) {
  ScanEnvironment scanner(QStringLiteral("test\n"),
                          QStringLiteral("mode=Gray;resolution=50;scans=2"));
  scanner.useHelper();
  createRepeatedly(ZuCommandIds::NewDocumentFromScannedPages, 2, 3, [this]() {
    return QList<DialogDriver::Step>{[](ZuPDFImagesScansToPDFWidget* p_dialog) {
                                       return p_dialog->treeWidget->topLevelItemCount() >= 2;
                                     },
                                     pressCreateTimed()};
  });
}

// A scanner driver's thread that asks for asynchronous cancellation stays on deferred
// cancellation: SANE's drivers cancel their reader thread when a page ends, and one cancelled
// asynchronously inside the dynamic loader left its lock held, so the scanning helper's next
// scan waited for good. Threads of every other code keep what they ask for; the program and
// the helper export the definition, so that the drivers SANE loads find it.
TEST(ScannerDriverThreads, StayOnDeferredCancellation) {
  void* probe = dlopen(PDFQ_CANCEL_PROBE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(probe, nullptr) << dlerror();
  auto askAsync = reinterpret_cast<int (*)()>(dlsym(probe, "zuProbeCancelTypeAfterAskingAsync"));
  ASSERT_NE(askAsync, nullptr);
  EXPECT_TRUE(zuIsScannerDriverCode(reinterpret_cast<const void*>(askAsync)));
  EXPECT_FALSE(zuIsScannerDriverCode(reinterpret_cast<const void*>(&zuIsScannerDriverCode)));
  int driverType = -1;
  int ownType = -1;
  std::thread driver([&]() { driverType = askAsync(); });
  driver.join();
  std::thread own([&]() {
    int before = 0;
    pthread_setcanceltype(PTHREAD_CANCEL_ASYNCHRONOUS, &before);
    pthread_setcanceltype(before, &ownType);
  });
  own.join();
  EXPECT_EQ(driverType, PTHREAD_CANCEL_DEFERRED);
  EXPECT_EQ(ownType, PTHREAD_CANCEL_ASYNCHRONOUS);
  dlclose(probe);
  for (const char* program : {PDFQ_SCAN_HELPER, PDFQ_PROGRAM}) {
    SCOPED_TRACE(program);
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"),
                  {QStringLiteral("-W"), QStringLiteral("--dyn-syms"), QString::fromUtf8(program)});
    ASSERT_TRUE(readelf.waitForFinished(30000));
    const QString symbols = QString::fromUtf8(readelf.readAllStandardOutput());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("FUNC +GLOBAL +DEFAULT +[0-9]+ pthread_setcanceltype\\b"))
            .match(symbols)
            .hasMatch());
  }
}
