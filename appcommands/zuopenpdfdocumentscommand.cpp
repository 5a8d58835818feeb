#include "appcommands/zuopenpdfdocumentscommand.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>

#include <memory>

#include "appcommands/zuappcommandservices.h"
#include "commands/framework/zucommandids.h"
#include "fpdf_doc.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfdestination.h"
#include "model/zupdfdocument.h"
#include "model/zupdflibrary.h"
#include "services/zugeneralprogressreporter.h"
#include "view/zupdfdocumentsingleview.h"
#include "view/zupdfdocumentview.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/kit/zumessageinputbox.h"

ZuOpenPDFDocumentsCommand::ZuOpenPDFDocumentsCommand(ZuMainWidget* p_mainWidget, bool p_ask)
    : ZuMainWidgetCommandBase(ZuCommandIds::OpenPDFDocumentsFromArguments + (p_ask ? 1 : 0),
                              p_mainWidget) {}

void ZuOpenPDFDocumentsCommand::showActionDestination(ZuPDFDocumentView* p_view, void* p_action) {
  if (!p_view || !p_action)
    return;
  ZuPDFDocumentSingleView* single = p_view->activeSingleView();
  ZuPDFDocument* document = p_view->pdfDocument();
  if (!single || !document)
    return;
  ZuPDFDestination destination;
  {
    const ZuEngineLock locker;
    FPDF_DEST dest = FPDFAction_GetDest(document->handle(), static_cast<FPDF_ACTION>(p_action));
    if (!dest)
      return;
    destination = ZuPDFDestination::fromDest(document->handle(), dest);
  }
  if (destination.valid)
    single->goToDestination(destination);
}

QString ZuOpenPDFDocumentsCommand::failureTable(const QList<QPair<QString, QString>>& p_failures) {
  QString rows =
      QStringLiteral(
          "<tr><td style=\"border-right: 1px solid black;border-bottom: 1px solid "
          "black;text-align:center;padding:4px;\"><b>%1</b></td><td "
          "style=\"border-bottom: 1px solid black;text-align:center;padding:4px;\"><b>%2</b>"
          "</td></tr>")
          .arg(tr("File"), tr("Error"));
  const QFontMetrics metrics(QApplication::font("QLabel"));
  for (const auto& failure : p_failures) {
    rows += QStringLiteral(
                "<tr><td style=\"border-right: 1px solid black;padding:4px;\">%1</td><td "
                "style=\"padding:4px;\">%2</td></tr>")
                .arg(metrics.elidedText(failure.first, Qt::ElideLeft, 300).toHtmlEscaped(),
                     failure.second.toHtmlEscaped());
  }
  return QStringLiteral("<table style=\"border: none;border-collapse: collapse;\">%1</table>")
      .arg(rows);
}

namespace {

// A path named relative to the current folder (as on the program's own command line) is made
// absolute: the tab, the file information and the recent files must not depend on the folder
// the program happened to start in.
QString absolutePath(const QString& p_path) {
  if (p_path.isEmpty() || QDir::isAbsolutePath(p_path) || p_path.contains(QLatin1String("://")))
    return p_path;
  return QDir::cleanPath(QDir::current().absoluteFilePath(p_path));
}

}  // namespace

int ZuOpenPDFDocumentsCommand::exec() {
  Arguments* args = nullptr;
  ZuMainWidget* mainWidget = nullptr;
  if (const int refused = checkRun(&args, &mainWidget))
    return refused;

  QStringList paths;
  QList<void*> actions;
  if (args) {
    paths = args->paths;
    actions = args->actions;
  }
  if (id() == ZuCommandIds::OpenPDFDocumentsAsk) {
    const QString filter = QStringLiteral("%1 (*.pdf)").arg(tr("PDF Files"));
    const auto& ask = ZuAppCommandServices::instance().getOpenFileNames;
    paths = ask ? ask(mainWidget->window(), filter)
                : QFileDialog::getOpenFileNames(mainWidget->window(), QString(), QString(), filter);
    actions.clear();
  }
  if (paths.isEmpty())
    return ZuCommandResult::NothingToDoOrFailed;

  QList<QPair<QString, QString>> failures;
  QStringList repaired;
  int opened = 0;
  {
    auto progress = std::make_unique<ZuGeneralProgressReporter>(
        mainWidget->window(), tr("Opening files ..."), paths.size(), 500, Qt::AlignCenter, true,
        tr("Please wait"));
    progress->setWindowMadeOnlyToShow(true);
    // A file of tens of thousands of pages takes a second to read: the window keeps drawing
    // meanwhile, and the keys pressed wait for the open's end.
    progress->setLettingEventsThrough(true);
    for (int i = 0; i < paths.size(); ++i) {
      if (!paths[i].isEmpty()) {
        void* action = i < actions.size() ? actions[i] : nullptr;
        if (openPath(mainWidget, absolutePath(paths[i]), action, &failures, &repaired,
                     progress.get()))
          ++opened;
      }
      progress->setProgress(i + 1);
    }
  }

  if (!repaired.isEmpty()) {
    // The user learns that the file on disk is still damaged, and what a save does to it.
    QString text = tr("The following files are damaged and were repaired while opening. Saving "
                      "writes the repaired document in place of the damaged file.") +
                   QStringLiteral("<br/><br/>");
    for (const QString& file : repaired)
      text += file.toHtmlEscaped() + QStringLiteral("<br/>");
    ZuMessageBox::showMessage(mainWidget->window(), tr("Info"), text, ZuMessageBox::Ok,
                              ZuMessageBox::Information, QSize(500, 0), true, Qt::RichText);
  }
  if (!failures.isEmpty()) {
    for (const auto& failure : failures)
      qWarning("[ZuOpenPDFDocumentsCommand::exec] %s: %s", qPrintable(failure.first),
               qPrintable(failure.second));
    ZuMessageBox::showMessage(mainWidget->window(), tr("Error"), failureTable(failures),
                              ZuMessageBox::Ok, ZuMessageBox::Error, QSize(500, 0), true,
                              Qt::RichText);
  }
  return opened > 0 ? ZuCommandResult::Done : ZuCommandResult::NothingToDoOrFailed;
}

bool ZuOpenPDFDocumentsCommand::openPath(ZuMainWidget* p_mainWidget,
                                         const QString& p_path,
                                         void* p_action,
                                         QList<QPair<QString, QString>>* p_failures,
                                         QStringList* p_repaired,
                                         ZuProgressReportInterface* p_progress) {
  const ZuAppCommandServices& services = ZuAppCommandServices::instance();
  auto addRecent = [&services](const QString& p_file) {
    if (services.addRecentFile)
      services.addRecentFile(p_file);
  };
  auto newEnvironment = [&services]() -> ZuPDFFormEnvironment* {
    return services.createFormEnvironment ? services.createFormEnvironment() : nullptr;
  };

  if (ZuPDFDocumentView* open = p_mainWidget->findPDFDocumentView(p_path)) {
    p_mainWidget->activateDocumentView(open);
    showActionDestination(open, p_action);
    addRecent(p_path);
    return true;
  }

  auto document = std::make_unique<ZuPDFDocument>(p_path, QString(), newEnvironment(), p_progress);
  if (document->status() == ZuPDFDocument::PasswordWrong) {
    QString message = tr("The following PDF file is encrypted.") + QStringLiteral("<br/><br/>") +
                      p_path.toHtmlEscaped() + QStringLiteral("<br/><br/>") +
                      tr("You must enter a password in order to open it.") +
                      QStringLiteral("<br/><br/>");
    bool askedOnce = false;
    while (document->status() == ZuPDFDocument::PasswordWrong) {
      const QString shown = askedOnce
                                ? message + QStringLiteral("<span style=\"color: red;\">%1</span>")
                                                .arg(tr("The entered password was wrong."))
                                : message;
      const ZuMessageInputBox::InputResult answer =
          ZuMessageInputBox::getText(p_mainWidget->window(), tr("Enter password"), shown, QString(),
                                     ZuMessageBox::NoIcon, false, 1, -1, Qt::RichText, true, true);
      document.reset();
      if (answer.cancelled)
        return false;
      document = std::make_unique<ZuPDFDocument>(p_path, answer.text, newEnvironment(), p_progress);
      askedOnce = true;
    }
  }
  if (document->status() != ZuPDFDocument::Loaded) {
    p_failures->append({p_path, document->failureText()});
    return false;
  }

  auto* view = new ZuPDFDocumentView(p_mainWidget->documentViewParent(), document.release(),
                                     p_mainWidget->commandManager());
  if (!p_mainWidget->addDocumentView(view)) {
    delete view;
    return false;
  }
  view->afterFirstShown();
  showActionDestination(view, p_action);
  addRecent(p_path);
  if (view->pdfDocument()->wasRepaired())
    p_repaired->append(p_path);
  return true;
}
