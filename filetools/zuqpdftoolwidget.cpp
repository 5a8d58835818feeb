/*
 * Locates qpdf, hosts a tool widget in a modal window, and supplies the steps for taking in input
 * files and reporting runs. Input paths go through checkPasswordProtection, whose results
 * verifyFiles turns into files with page counts, and what fails there can be listed by
 * reportAddedFiles. Both checking steps queue qpdf tasks and block in runChecks until these are
 * done. The output files of runs are owned here by run number, from makeOutputFile until
 * takeOutputFile or dropOutputFiles. The state and the located program path are shared by these
 * steps, so an empty path ends the tool on its first show.
 */
#include "filetools/zuqpdftoolwidget.h"

#include <QProgressBar>

#include <QLabel>

#include <QHBoxLayout>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QShowEvent>
#include <QTimer>
#include <QTreeWidgetItem>

#include "model/zupdflibrary.h"
#include "qpdf/zuqpdfargumentfile.h"
#include "qpdf/zuqpdfrun.h"
#include "services/zuasynctask.h"
#include "services/zuguiutils.h"
#include "services/zuoutputfile.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessageinputbox.h"
#include "widgets/window/zucustomtitlebar.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace {
// Limits the stderr lines of a report. A failed run's reason and the blank line after it come on
// top, so such a tip can hold 22 lines before its closing count.
constexpr int kToolTipLines = 20;
constexpr int kListedFiles = 10;
}  // namespace

// A missing program is reported here, but the widget is still built completely with an empty
// m_qpdf, because a constructor cannot close its window. The first showEvent does that.
ZuQPDFToolWidget::ZuQPDFToolWidget(const QString& p_missingMessage, QWidget* p_parent)
    : QWidget(p_parent) {
  m_qpdf = ZuQPDFRun::locateProgram();
  if (m_qpdf.isEmpty()) {
    ZuMessageBox::showMessage(window(), tr("Error"), p_missingMessage, ZuMessageBox::Ok,
                              ZuMessageBox::Error);
    m_qpdf = QString();
  }
  const char* icons[9] = {nullptr,
                          ":img/misc/skipped.svg",
                          ":img/misc/in_queue.svg",
                          ":img/misc/parse_file.svg",
                          ":img/misc/processing.svg",
                          ":img/misc/close.svg",
                          ":img/misc/error.svg",
                          ":img/misc/success_warning.svg",
                          ":img/misc/success.svg"};
  // Slot 0 has no picture and keeps its null icon, so the loop starts at 1. The order of the array
  // must match the status numbers, since statusIcon uses the status directly as the index.
  for (int i = 1; i < 9; ++i)
    m_statusIcons[i] = QIcon(QString::fromLatin1(icons[i]));
}

// Blocks in a local event loop until the window closes. The widget that p_create returns becomes
// the central widget and is deleted together with the window, so the caller must not keep a
// pointer to it.
void ZuQPDFToolWidget::execInWindow(QWidget* p_caller,
                                    const QString& p_title,
                                    const std::function<ZuQPDFToolWidget*(QWidget*)>& p_create) {
  // Both blockers are scoped objects that must stay alive until the function returns, so that they
  // span the nested event loop below.
  ZuPDFLibrary::JsPumpBlocker pumpBlocker;
  ZuPDFLibrary::ViewRenderBlocker renderBlocker;
  QWidget* parent = p_caller ? p_caller->window() : nullptr;
  auto* window = new ZuCustomTitlebarWindow(parent);
  ZuQPDFToolWidget* widget = p_create(window);
  window->setCentralWidget(widget);
  window->setWindowTitle(p_title);
  window->titlebar()->setMaximizeButtonVisible(true);
  window->titlebar()->setIconMenuButtonVisible(false);
  window->titlebar()->setFullscreenButtonVisible(false);
  window->setResizeable(true);
  window->setWindowModality(Qt::ApplicationModal);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setClosesOnEscape(true);
  QEventLoop loop;
  QPointer<ZuQPDFToolWidget> guard(widget);
  // The lambda refers to locals of this function, which stay valid because loop.exec() keeps it
  // from returning. While the tool is Running the close is refused and the loop goes on.
  connect(window, &ZuResizeableTitlebarlessWindow::sClosing, widget, [&](bool& p_prevent) {
    if (guard && guard->processingState() == Running) {
      p_prevent = true;
      return;
    }
    loop.quit();
  });
  // Ends the wait also when the window is destroyed without a close, for example along with its
  // parent. Without it the loop would have nothing left to end it.
  connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
  // Big enough for the file list beside the settings, small enough for a low screen.
  window->resize(960, 680);
  window->show();
  ZuCustomTitlebarWindow::centerOnScreen(window);
  loop.exec();
}

void ZuQPDFToolWidget::showEvent(QShowEvent* p_event) {
  QWidget::showEvent(p_event);
  if (!m_firstShow)
    return;
  m_firstShow = false;
  // Deferred to the next pass of the event loop, because show() runs before loop.exec() in
  // execInWindow and a quit() issued before exec() would be lost.
  QTimer::singleShot(0, this, [this]() {
    setMinimumSize(0, 0);
    if (m_qpdf.isEmpty())
      ZuGuiUtils::closeHostWindow(this);
  });
}

// Each limit is exclusive, so 1023 is shown as plain bytes and 1024 is the first size in Kb. The
// division is done in floating point: 1536 bytes are passed on as 1.5, not 1.
QString ZuQPDFToolWidget::formatFileSize(qint64 p_bytes) {
  if (p_bytes < 1024)
    return QStringLiteral("%1b").arg(p_bytes);
  if (p_bytes < 1048576)
    return QStringLiteral("%1Kb").arg(ZuGuiUtils::formatShownNumber(p_bytes / 1024.0, 'h', 2));
  if (p_bytes < 1073741824)
    return QStringLiteral("%1Mb").arg(ZuGuiUtils::formatShownNumber(p_bytes / 1048576.0, 'h', 2));
  return QStringLiteral("%1Gb").arg(ZuGuiUtils::formatShownNumber(p_bytes / 1073741824.0, 'h', 2));
}

QString ZuQPDFToolWidget::statusText(int p_status, double p_progress) {
  switch (p_status) {
    case Skipped:
      return tr("Skipped");
    case Queued:
      return tr("In queue ...");
    case Analyzing:
      return tr("Analyze input");
    case Processing:
      // The cast truncates, so a progress of 0.999 shows 99% and 100% appears only when the
      // progress reaches 1.
      return QStringLiteral("%1%").arg(int(p_progress * 100));
    case Canceled:
      return tr("Canceled");
    case Error:
      return tr("Error");
    case DoneWithWarnings:
      return tr("Done (Warning)");
    case Done:
      return tr("Done");
    default:
      return QString();
  }
}

QIcon ZuQPDFToolWidget::statusIcon(int p_status) const {
  // The range test keeps the index inside the array; 0 and unknown values give a null icon, as
  // statusText gives them an empty text.
  return p_status > 0 && p_status < 9 ? m_statusIcons[p_status] : QIcon();
}

void ZuQPDFToolWidget::showStatus(QTreeWidgetItem* p_item,
                                  int p_column,
                                  int p_status,
                                  double p_progress) const {
  p_item->setText(p_column, statusText(p_status, p_progress));
  p_item->setIcon(p_column, statusIcon(p_status));
}

// Splits before counting, so *p_total is the number of lines in the whole text, not of those
// returned. "a\r\nb\r\n" gives "a" and "b" with a total of 2: the empty piece after the last line
// break is dropped and the carriage returns are cut. An empty text gives 0. p_total must not be
// null.
QStringList ZuQPDFToolWidget::firstLines(const QString& p_text, int p_count, int* p_total) {
  QStringList lines = p_text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty())
    lines.removeLast();
  for (QString& line : lines)
    if (line.endsWith(QLatin1Char('\r')))
      line.chop(1);
  *p_total = lines.size();
  return lines.mid(0, p_count);
}

// Builds the tip for a finished task from its stderr text, and for a failed one puts the reason
// first. With 25 stderr lines, a success shows 20 of 25; a failure counts 22 of 27. Both end with
// "5 more line(s)", because the two extra lines are added to both sides.
QString ZuQPDFToolWidget::taskReport(const ZuAsyncTask* p_task,
                                     bool p_success,
                                     const QString& p_reason,
                                     const QString& p_written,
                                     const QString& p_output) {
  int total = 0;
  const QStringList lines = firstLines(p_task->stderrText(), kToolTipLines, &total);
  QString tip;
  int shown = 0;
  if (p_success) {
    tip = lines.join(QLatin1Char('\n'));
    shown = lines.size();
  } else {
    // The reason and the blank line after it count as two lines of the message.
    tip = p_reason;
    shown = 1;
    if (total > 0) {
      tip += QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
      shown = lines.size() + 2;
      total += 2;
    }
  }
  if (total > shown)
    tip += QStringLiteral("\n(") + QStringLiteral("%1 more line(s)").arg(total - shown) +
           QStringLiteral(")\n");
  // Done last so that the reason and the stderr lines both name the output the user knows instead
  // of the path written to. The empty test matters, since replacing an empty string would insert
  // p_output between all characters.
  if (!p_written.isEmpty() && p_written != p_output)
    tip.replace(p_written, p_output);
  return tip;
}

// p_suffix is given without its dot. "/tmp", "a" and "pdf" give "/tmp/a.pdf"; the folder "/" gets
// no second slash, and an empty folder gives just the file name.
QString ZuQPDFToolWidget::joinFilePath(const QString& p_folder,
                                       const QString& p_base,
                                       const QString& p_suffix) {
  QString path = p_base;
  if (!p_folder.isEmpty())
    path = p_folder.endsWith(QLatin1Char('/')) ? p_folder + p_base
                                               : p_folder + QLatin1Char('/') + p_base;
  return p_suffix.isEmpty() ? path : path + QLatin1Char('.') + p_suffix;
}

QString ZuQPDFToolWidget::fileNameOf(const QString& p_path) {
  QString folder, base, suffix;
  ZuGuiUtils::splitFilePath(p_path, &folder, &base, &suffix);
  return joinFilePath(QString(), base, suffix);
}

// Tasks must be in the queue before the call, because the maximum of the dialog is read from it
// once. Callers read the task results right after this returns.
void ZuQPDFToolWidget::runChecks(ZuAsyncTaskQueue* p_queue, const QString& p_label) {
  // The null button text leaves the dialog without a cancel button, so the checks run to their
  // end.
  QProgressDialog dialog(p_label, QString(), 0, p_queue->taskCount(), this);
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setWindowFlag(Qt::FramelessWindowHint);
  dialog.setMinimumDuration(0);
  dialog.setValue(0);
  dialog.show();
  dialog.move(mapToGlobal(rect().center()) - QPoint(dialog.width() / 2, dialog.height() / 2));
  // Lets the dialog be painted before the first task starts.
  QCoreApplication::processEvents();
  // The dialog is the context object, so the connection ends with it and the queue cannot call
  // into a dead dialog later.
  connect(p_queue, &ZuAsyncTaskQueue::sTaskFinished, &dialog,
          [&dialog, p_queue]() { dialog.setValue(p_queue->finishedTaskCount()); });
  p_queue->start();
  p_queue->exec();
}

// Asks qpdf about each path, then prompts for the password of those that need one. A file whose
// check failed is returned with checkFailed set. One whose prompt is cancelled is left out of the
// results, so verifyFiles neither accepts it nor lists it as unverified.
QList<InputFileCheckResult> ZuQPDFToolWidget::checkPasswordProtection(const QStringList& p_paths) {
  QList<InputFileCheckResult> results;
  ZuAsyncTaskQueue queue(1);
  for (const QString& path : p_paths) {
    auto* task =
        new ZuAsyncTask(m_qpdf, {QStringLiteral("--requires-password"), path}, path, QString());
    // With --requires-password the exit code is the answer: 0 means a password is needed, 2 that
    // the file is not encrypted, 3 that it opens with the password given, if any. All three
    // therefore count as a successful run, and other codes end up as checkFailed.
    task->setSuccessExitCodes({0, 2, 3});
    queue.addTask(task);
  }
  runChecks(&queue, tr("Check password protection on files ..."));
  for (ZuAsyncTask* task : queue.tasks()) {
    if (!task->userData().isValid())
      continue;
    const QString path = task->userData().toString();
    InputFileCheckResult result;
    result.path = path;
    if (!task->isSuccess()) {
      result.checkFailed = true;
      results << result;
      continue;
    }
    if (task->exitCode() != 0) {
      results << result;
      continue;
    }
    // The prompt is shown as rich text, so the path is escaped; a "<" or "&" in a file name would
    // otherwise be read as markup.
    QString message = tr("The following PDF file is encrypted.") + QStringLiteral("<br/><br/>") +
                      path.toHtmlEscaped() + QStringLiteral("<br/><br/>") +
                      tr("You must enter a password in order to open it.") +
                      QStringLiteral("<br/><br/>");
    bool marked = false;
    while (true) {
      const ZuMessageInputBox::InputResult answer =
          ZuMessageInputBox::getText(window(), tr("Enter password"), message, QString(),
                                     ZuMessageBox::NoIcon, false, 1, -1, Qt::RichText, true, false);
      if (answer.cancelled)
        break;
      // The password reaches qpdf through an argument file, never on its command line.
      ZuQPDFArgumentFile arguments;
      // Declared after the argument file, which has to exist until the check below has finished.
      // Each attempt gets a new one.
      bool right = false;
      if (arguments.write({QStringLiteral("--password=") + answer.text,
                           QStringLiteral("--requires-password"), path}) == ZuQPDFFailure::None) {
        ZuAsyncTask check(m_qpdf, {arguments.argument()});
        check.setSuccessExitCodes({0, 2, 3});
        check.start();
        check.waitForFinished();
        // Code 3 alone proves the password; 0 is a successful run too, but means that the file
        // still asks for one.
        right = check.isSuccess() && check.exitCode() == 3;
      }
      if (right) {
        result.password = answer.text;
        result.hasPassword = true;
        results << result;
        break;
      }
      // The message is kept between attempts, so the flag stops the red line from being added
      // again after every wrong password.
      if (!marked) {
        message += QStringLiteral("<span style=\"color: red;\">%1</span>")
                       .arg(tr("The entered password was wrong."));
        marked = true;
      }
    }
  }
  return results;
}

// Reads the page count of each file with qpdf and returns those that have at least one page. The
// others are appended to *p_unverified, which is not cleared first: failed checks and unwritable
// argument files come before files whose run failed.
QList<ZuQPDFToolWidget::VerifiedFile> ZuQPDFToolWidget::verifyFiles(
    const QList<InputFileCheckResult>& p_checks,
    const QString& p_label,
    QStringList* p_unverified) {
  ZuAsyncTaskQueue queue(1);
  QList<ZuQPDFArgumentFile*> files;
  QList<InputFileCheckResult> order;
  for (const InputFileCheckResult& check : p_checks) {
    if (check.checkFailed) {
      *p_unverified << check.path;
      continue;
    }
    QStringList arguments;
    if (check.hasPassword)
      arguments << QStringLiteral("--password=") + check.password;
    // A file that qpdf reads with warnings still exits with 0 and so can be accepted.
    arguments << QStringLiteral("--warning-exit-0") << QStringLiteral("--show-npages")
              << check.path;
    auto* file = new ZuQPDFArgumentFile;
    files << file;
    if (file->write(arguments) != ZuQPDFFailure::None) {
      *p_unverified << check.path;
      continue;
    }
    // The task carries the index its check is about to get in order, so the append must follow
    // directly. If the second of three files is skipped above, the third gets index 1 in both
    // places.
    queue.addTask(new ZuAsyncTask(m_qpdf, {file->argument()}, order.size(), QString()));
    order << check;
  }
  if (queue.taskCount() > 0)
    runChecks(&queue, p_label);
  // The argument files are read by the running tasks, so they can be deleted only after runChecks.
  // The list also holds those whose write failed.
  qDeleteAll(files);
  QList<VerifiedFile> verified;
  for (ZuAsyncTask* task : queue.tasks()) {
    const InputFileCheckResult& check = order.at(task->userData().toInt());
    bool ok = false;
    const int pages = task->stdoutText().trimmed().toInt(&ok);
    if (!task->isSuccess() || !ok || pages <= 0) {
      *p_unverified << check.path;
      continue;
    }
    verified << VerifiedFile{check, pages};
  }
  return verified;
}

// Stays silent when nothing was skipped or refused. Skipped files alone give an information box;
// any unverified file turns it into a warning, with the skipped text placed first if there is one.
void ZuQPDFToolWidget::reportAddedFiles(bool p_skipped,
                                        const QStringList& p_unverified,
                                        const QString& p_someSkippedText,
                                        const QString& p_notAddedText) {
  if (!p_skipped && p_unverified.isEmpty())
    return;
  QString text;
  if (p_skipped)
    text = p_someSkippedText + QLatin1Char('\n');
  if (p_unverified.isEmpty()) {
    ZuMessageBox::showMessage(window(), tr("Info"), text, ZuMessageBox::Ok,
                              ZuMessageBox::Information, QSize(600, 0));
    return;
  }
  if (p_skipped)
    text += QLatin1Char('\n');
  text += p_notAddedText + QStringLiteral("\n\n");
  for (int i = 0; i < p_unverified.size() && i < kListedFiles; ++i)
    text += p_unverified.at(i) + QLatin1Char('\n');
  // With 13 unverified files, 10 are listed and this line speaks of 3 more.
  if (p_unverified.size() > kListedFiles)
    text += QStringLiteral("( ") +
            tr("%1 more file(s) ...").arg(p_unverified.size() - kListedFiles) +
            QStringLiteral(" )\n");
  text += QLatin1Char('\n') + tr("There can be different reasons for this problem:") +
          QLatin1Char('\n') +
          tr("- The file is opened in this or another application and has to be closed first.") +
          QLatin1Char('\n') + tr("- The file is not a valid PDF.") + QLatin1Char('\n') +
          tr("- The file is damaged and could not be restored.") + QStringLiteral("\n\n");
  ZuMessageBox::showMessage(window(), tr("Warning"), text, ZuMessageBox::Ok, ZuMessageBox::Warning,
                            QSize(600, 0));
}

void ZuQPDFToolWidget::addStatusAndProgress(QHBoxLayout* p_row) {
  m_statusArea = new QWidget(this);
  auto* status = new QHBoxLayout(m_statusArea);
  status->setContentsMargins(0, 0, 0, 0);
  status->addStretch();
  m_statusPicture = new QLabel(m_statusArea);
  m_statusPicture->setAlignment(Qt::AlignCenter);
  m_statusText = new QLabel(m_statusArea);
  QFont bold = m_statusText->font();
  bold.setBold(true);
  bold.setPointSize(10);
  m_statusText->setFont(bold);
  status->addWidget(m_statusPicture);
  status->addWidget(m_statusText);
  status->addStretch();
  p_row->addWidget(m_statusArea, 1);
  m_progress = new QProgressBar(this);
  // A hidden widget takes no room in the layout, so the status area has the whole width until the
  // bar is shown.
  m_progress->hide();
  p_row->addWidget(m_progress, 1);
}

// Needs the labels made by addStatusAndProgress. In any state but Finished it clears them, so
// calling it after a state change also removes an old result.
void ZuQPDFToolWidget::showFinishInfo(bool p_warnings) {
  if (m_state != Finished) {
    m_statusPicture->clear();
    m_statusText->clear();
    return;
  }
  m_statusPicture->setPixmap(QPixmap(p_warnings
                                         ? QStringLiteral(":img/misc/success_warning_24x24.png")
                                         : QStringLiteral(":img/misc/success_24x24.png")));
  m_statusText->setText(tr("All processing finished"));
}

// Defined where ZuOutputFile is a complete type, which destroying the owned output files requires.
ZuQPDFToolWidget::~ZuQPDFToolWidget() = default;

// Returns a pointer that the widget still owns, or null if the file is not valid, in which case an
// earlier file of the same run stays in place. A valid one replaces and destroys that earlier
// file.
ZuOutputFile* ZuQPDFToolWidget::makeOutputFile(int p_run, const QString& p_target) {
  auto file = std::make_unique<ZuOutputFile>(p_target);
  if (!file->isValid())
    return nullptr;
  ZuOutputFile* made = file.get();
  m_outputFiles[p_run] = std::move(file);
  return made;
}

// Hands ownership to the caller and forgets the run, so a second call for it returns null, as does
// a run that never had a file. The pointer is moved out before the erase, which would otherwise
// destroy the file.
std::unique_ptr<ZuOutputFile> ZuQPDFToolWidget::takeOutputFile(int p_run) {
  const auto found = m_outputFiles.find(p_run);
  if (found == m_outputFiles.end())
    return nullptr;
  std::unique_ptr<ZuOutputFile> file = std::move(found->second);
  m_outputFiles.erase(found);
  return file;
}

// Destroys the files not yet taken; pointers from makeOutputFile to them are invalid afterwards.
void ZuQPDFToolWidget::dropOutputFiles() {
  m_outputFiles.clear();
}
