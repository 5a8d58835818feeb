// Scanning into the new-document dialog: through the scanning helper program, so that the
// scanner driver runs in a process of its own, or in this process when there is none.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "images/twain/zuscanoptionsdialog.h"
#include "images/twain/zutwainlibrary.h"
#include "images/zuimagesservices.h"
#include "images/zupdfimagesscanstopdfwidget.h"
#include "mainwindow/zumainwidget.h"
#include "services/zuasynctask.h"
#include "services/zuownprograms.h"
#include "services/zuprivatetemp.h"
#include "services/zusettings.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {

// The slash is added only after a non-empty folder that lacks one, and the dot only before a
// non-empty suffix. "/tmp/a", "scan1" and "png" give "/tmp/a/scan1.png"; an empty folder leaves
// the relative name "scan1.png".
QString joinFilePath(const QString& p_folder, const QString& p_baseName, const QString& p_suffix) {
  QString path = p_folder;
  if (!path.isEmpty() && !path.endsWith('/'))
    path += '/';
  path += p_baseName;
  if (!p_suffix.isEmpty())
    path += '.' + p_suffix;
  return path;
}

// The helper's exit status is one byte on this platform: its negative codes arrive as the
// byte's value (255 for -1); a count of pages arrives as itself, at most 127, where a larger
// count stands for "every page listed".
constexpr int kHelperSaturatedCount = 127;

// 128 to 255 map to -128 to -1, so 254 becomes -2, while 0 to 127 stay as they are. Without this a
// failure code would pass the caller's test for a positive page count.
int signedExitCode(int p_status) {
  return p_status > 127 ? p_status - 256 : p_status;
}

}  // namespace

// The setting is read at each call, so a change counts from the next scan on. Without settings the
// x86 folder is used. An empty result means no helper was found, and on_addScanButton_clicked()
// then scans in this process.
QString ZuPDFImagesScansToPDFWidget::helperProgramPath() const {
  bool use64 = false;
  if (ZuSettings* settings = ZuSettings::application())
    use64 = settings->value(QStringLiteral("twain/use_64bit")).toBool();
  const QString folder =
      use64 ? QStringLiteral("ZuTwainInterface_x64") : QStringLiteral("ZuTwainInterface_x86");
  const QString program = QStringLiteral("ZuTwainInterface");
  // The build for the chosen word size first, then the one installed beside the program;
  // only the program's own folders, never the one the user started in.
  return ZuOwnPrograms::findOwn(
      {QStringLiteral("tools/") + folder + QLatin1Char('/') + program, folder, program});
}

void ZuPDFImagesScansToPDFWidget::on_addScanButton_clicked() {
  if (!helperProgramPath().isEmpty())
    scanWithHelperProgram();
  else
    scanInProcess();
}

// The folder is made at the first scan or edit and then shared by later ones, because list items
// refer to files in it by path. If it has vanished, this call fails and the next one makes a new
// folder.
bool ZuPDFImagesScansToPDFWidget::makeTemporaryFolder() {
  if (!m_tempDir) {
    // The scanned pages go to a folder of this user's own, in the program's temporary folder
    // when that is private.
    const auto& temp = ZuImagesServices::instance().tempFilePath;
    // The name is asked for only to learn its folder; no file of that name is made here. Without
    // the service the parent stays empty.
    const QString parent = temp ? QFileInfo(temp(QStringLiteral("tmp"))).absolutePath() : QString();
    m_tempDir.reset(new ZuPrivateTempFolder(parent));
  }
  // A folder that could not be made is tried again the next time.
  if (!m_tempDir->isValid() || !QDir(m_tempDir->path()).exists()) {
    m_tempDir.reset();
    return false;
  }
  return true;
}

// Callers run this before setBusy(true), so that a failure can return without leaving the dialog
// locked.
bool ZuPDFImagesScansToPDFWidget::prepareScan() {
  if (makeTemporaryFolder())
    return true;
  showError(tr("Failed to start scanning. Unable to create tempory directory."));
  return false;
}

// Locks or unlocks the dialog around a scan. execDialog() refuses to close the window while m_busy
// is set. Calls must come in pairs: a second true would overwrite m_cover and leave the first
// cover in place.
void ZuPDFImagesScansToPDFWidget::setBusy(bool p_busy) {
  auto* window = qobject_cast<ZuCustomTitlebarWindow*>(parentWidget());
  if (!window)
    return;
  ZuCustomTitlebar* titlebar = window->titlebar();
  if (p_busy) {
    titlebar->setMaximizeButtonEnabled(false);
    titlebar->setMinimizeButtonEnabled(false);
    titlebar->setCloseButtonEnabled(false);
    // The cover is a child of the window and not of this widget, which is disabled below and would
    // disable its children too. geometry() fits as it stands because the window is this widget's
    // parent.
    m_cover = new QFrame(window);
    m_cover->setObjectName(QStringLiteral("scanWaitCover"));
    m_cover->setFrameShape(QFrame::NoFrame);
    m_cover->setAutoFillBackground(true);
    m_cover->setStyleSheet(QStringLiteral(".QFrame{background-color: rgba(255, 255, 255, 100);} "));
    m_cover->setGeometry(geometry());
    auto* box = new QFrame(m_cover);
    box->setFrameShape(QFrame::Box);
    box->setAutoFillBackground(true);
    box->setStyleSheet(QStringLiteral(
        ".QFrame{border: 1px solid gray; background-color: rgba(230, 230, 230, 255);}"));
    auto* layout = new QVBoxLayout(box);
    auto* label = new QLabel(tr("Wait for scanning process to finish ..."), box);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    // Centres a box of 300 x 100: on a cover of 800 x 600 its corner lies at 250, 250.
    box->setGeometry(int(m_cover->width() / 2.0 - 150), int(m_cover->height() / 2.0 - 50), 300,
                     100);
    // A child added to a window that is already visible stays hidden until it is shown explicitly.
    m_cover->show();
    box->show();
    setEnabled(false);
    m_busy = true;
  } else {
    m_busy = false;
    setEnabled(true);
    delete m_cover;
    m_cover = nullptr;
    titlebar->setMaximizeButtonEnabled(true);
    titlebar->setMinimizeButtonEnabled(true);
    titlebar->setCloseButtonEnabled(true);
  }
}

// The helper gets the language and the temporary folder, leaves its pages there with their paths
// in scanned_files.dat, and returns the page count as its exit status.
void ZuPDFImagesScansToPDFWidget::scanWithHelperProgram() {
  if (!qobject_cast<ZuCustomTitlebarWindow*>(parentWidget()))
    return;
  const QString program = helperProgramPath();
  if (program.isEmpty()) {
    showError(tr("Failed to start scanning. Missing dependency. (1)"));
    return;
  }
  if (!prepareScan())
    return;
  setBusy(true);
  const auto& language = ZuImagesServices::instance().currentLanguageCode;
  const QStringList arguments{QStringLiteral("--language"), language ? language() : QString(),
                              m_tempDir->path()};
  ZuAsyncTask task(program, arguments, QVariant(), QString());
  // The exit status carries the page count, so a value other than zero must not be taken for a
  // failure.
  task.setAnyExitCodeIsSuccess(true);
  QString failure;
  connect(&task, &ZuAsyncTask::sFinished, this,
          [&failure](const ZuAsyncTask*, bool p_success, QString p_reason, bool) {
            if (!p_success)
              failure = p_reason;
          });
  task.waitForFinished();
  // A failed task counts as -1 and skips the list below. A zero or negative code from a helper
  // that ran adds no pages and shows no message here.
  const int code = task.isSuccess() ? signedExitCode(task.exitCode()) : -1;
  // A helper that crashed or never started could show nothing itself: say what happened.
  if (!task.isSuccess())
    showError(failure.isEmpty() ? tr("Error: Task exited in an unknown way.") : failure);
  if (code > 0) {
    QFile list(
        joinFilePath(m_tempDir->path(), QStringLiteral("scanned_files"), QStringLiteral("dat")));
    if (!list.open(QIODevice::ReadOnly)) {
      showError(tr("Failed to fetch scanned images. Internal error (1)"));
    } else {
      // One UTF-8 path per line. Splitting at either character gives an empty part between CR and
      // LF, which is dropped, so both line endings work.
      const QStringList paths =
          QString::fromUtf8(list.readAll())
              .split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts);
      list.close();
      // A code of 3 with five lines takes the first three, a code of 5 with three lines takes
      // three, and a code of 127 with 200 lines takes all 200.
      const int take = code >= kHelperSaturatedCount ? paths.size() : qMin(code, paths.size());
      bool added = false;
      // Canonical paths have symbolic links resolved, so the comparison holds when the temporary
      // folder is reached through a link. A page in a subfolder does not match.
      const QString folder = QDir(m_tempDir->path()).canonicalPath();
      for (int i = 0; i < take; ++i) {
        // Only pages in this dialog's own folder are taken: the list is another process's
        // output.
        if (QFileInfo(paths[i]).canonicalPath() != folder)
          continue;
        if (addImageFile(paths[i], nullptr))
          added = true;
      }
      if (added)
        updateListState();
    }
  }
  // There is no return between setBusy(true) and here; one added there would leave the dialog
  // locked and impossible to close.
  setBusy(false);
}

// Each page the driver delivers is saved as a PNG file, because the list and createDocument() work
// with paths and not with images in memory.
void ZuPDFImagesScansToPDFWidget::scanInProcess() {
  if (!qobject_cast<ZuCustomTitlebarWindow*>(parentWidget()))
    return;
  if (!prepareScan())
    return;
  ZuTWAINLibrary* library = ZuTWAINLibrary::instance();
  QWidget* choiceParent = m_mainWidget ? m_mainWidget->window() : window();
  library->choiceParent = [choiceParent]() { return choiceParent; };
  int code = 0;
  QSharedPointer<ZuTWAINSession> session = library->openSession(&code).toStrongRef();
  if (code != 0 || !session) {
    // Cancelling the choice of a scanner is no error and stays silent. A missing session with code
    // 0 is reported as -1, since 0 would name no failure.
    if (code != ZuTWAINLibrary::ChoiceCancelled)
      showError(ZuTWAINLibrary::openResultText(code == 0 ? -1 : code));
    // The strong reference is dropped before the library closes the session, here as at the end.
    session.reset();
    library->closeSessionNow();
    return;
  }
  setBusy(true);
  ZuTwainHandle list = twainDriverNewAcquisitionList();
  int status = 0;
  const int result = twainDriverAcquire(session->sourceHandle, 1000, -1, 1, 1, list, &status);
  // Tested first and left empty on purpose: a cancelled scan shows no message, whatever the result
  // value is.
  if (status == kTwainAcquireCancelled) {
  } else if (result == 0 || status != kTwainAcquireDone) {
    showError(tr("Image acquisition failed."));
  } else {
    bool added = false;
    for (int i = 0; i < twainDriverListCount(list); ++i) {
      // The list has two levels: acquisitions, and the images within each.
      for (int k = 0; k < twainDriverImageCount(list, i); ++k) {
        ZuTwainHandle handle = twainDriverImageAt(list, i, k);
        if (!handle)
          continue;
        const QImage image = dibToQImage(handle);
        if (image.isNull() || image.width() <= 0 || image.height() <= 0)
          continue;
        QString path;
        // Takes the first unused number, as the folder is shared by the dialog's scans: with scan1
        // to scan3 present the next page becomes scan4. Overwriting a file would change a page
        // that is already listed.
        for (int number = 1; number <= 1000000; ++number) {
          const QString candidate = joinFilePath(
              m_tempDir->path(), QStringLiteral("scan%1").arg(number), QStringLiteral("png"));
          if (!QFileInfo::exists(candidate)) {
            path = candidate;
            break;
          }
        }
        if (path.isEmpty() || !image.save(path, "png", -1))
          continue;
        // Passing the image spares reading the new file again for its thumbnail.
        if (addImageFile(path, &image))
          added = true;
      }
    }
    if (added)
      updateListState();
  }
  // The list is freed only now because the loops above read their image handles from it. Every
  // path after its creation comes through here.
  twainDriverFreeAcquisitionList(list, 1);
  setBusy(false);
  session.reset();
  library->closeSessionNow();
}
