// The main widget's side of getting documents into tabs and out again: the command line of
// this and of a second instance, drops and pastes, closing tabs with the save question, and
// closing the window.

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include "commands/framework/zucommandids.h"
#include "mainwindow/zudocumentgroupview.h"
#include "mainwindow/zudocumentview.h"
#include "mainwindow/zumainwidget.h"
#include "mainwindow/zumainwidgetcommands.h"
#include "mainwindow/zumainwidgetservices.h"
#include "mainwindow/zupdfdocumentviewinterface.h"
#include "mainwindow/zuplaindocumentview.h"
#include "model/zudocument.h"
#include "model/zuenginelock.h"
#include "model/zupdfdocument.h"
#include "widgets/kit/zumessagebox.h"
#include "widgets/window/zucustomtitlebarwindow.h"

namespace Ids = ZuCommandIds;

namespace {
constexpr int kImageTool = 36;
constexpr int kTextAreaTool = 35;
constexpr int kFailSound = 2;

// The import command for a path, or 0 when it is no importable file.
int importCommandFor(const QString& p_path) {
  if (p_path.endsWith(QLatin1String(".docx"), Qt::CaseInsensitive))
    return 1500;
  if (p_path.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
    return 1501;
  if (p_path.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
    return 1502;
  return 0;
}

bool isImagePath(const QString& p_path) {
  for (const QByteArray& format : QImageReader::supportedImageFormats()) {
    if (p_path.endsWith(QLatin1Char('.') + QString::fromLatin1(format), Qt::CaseInsensitive))
      return true;
  }
  return false;
}
}  // namespace

bool ZuMainWidget::addDocumentView(QWidget* p_view) {
  auto* view = qobject_cast<ZuDocumentView*>(p_view);
  ZuDocumentGroupView* group = targetGroupView();
  if (!view || !group || !group->addDocumentView(view))
    return false;
  if (ZuDocument* document = view->document())
    connect(document, &ZuDocument::sModifiedChanged, this, &ZuMainWidget::onDocumentModifiedChanged,
            Qt::UniqueConnection);
  return true;
}

ZuDocumentView* ZuMainWidget::findDocumentView(const QString& p_path) const {
  if (p_path.isEmpty())
    return nullptr;
  for (ZuDocumentGroupView* group : documentGroupViews()) {
    if (ZuDocumentView* view = group->findDocumentViewByPath(p_path))
      return view;
  }
  return nullptr;
}

ZuPDFDocumentView* ZuMainWidget::findPDFDocumentView(const QString& p_path) const {
  ZuPDFDocumentViewInterface* pdf = ZuDocumentGroupView::pdfInterfaceOf(findDocumentView(p_path));
  return pdf ? pdf->pdfDocumentView() : nullptr;
}

bool ZuMainWidget::isDocumentOpen(const QString& p_path, ZuDocument* p_except) const {
  ZuDocumentView* view = findDocumentView(p_path);
  if (!view)
    return false;
  return !p_except || view->document() != p_except;
}

int ZuMainWidget::openDocumentFiles(const QStringList& p_paths) {
  int failed = 0;
  QStringList failures;
  for (const QString& path : p_paths) {
    if (ZuDocumentView* open = findDocumentView(path)) {
      activateDocumentView(open);
      continue;
    }
    auto* document = new ZuPDFDocument(path, QString());
    if (document->status() != ZuPDFDocument::Loaded) {
      const QString reason = document->failureText();
      delete document;
      ++failed;
      qWarning("[ZuMainWidget::openDocumentFiles] %s: %s", qPrintable(path), qPrintable(reason));
      failures << tr("The file \"%1\" could not be opened: %2")
                      .arg(QDir::toNativeSeparators(path), reason);
      continue;
    }
    const auto& create = ZuMainWidgetServices::instance().createDocumentView;
    ZuDocumentView* view =
        create ? create(document, &m_commandManager, documentViewParent()) : nullptr;
    if (!view)
      view = new ZuPlainDocumentView(nullptr, document, &m_commandManager);
    if (!addDocumentView(view)) {
      delete view;
      ++failed;
      continue;
    }
    view->afterFirstShown();
  }
  // One message names every file that failed; it does not hold up the files still to come
  // (a second start may hand more over while it stands).
  if (!failures.isEmpty()) {
    ZuMessageBox* box = ZuMessageBox::showMessageNonBlocking(window(), tr("Error"),
                                                             failures.join(QStringLiteral("\n\n")),
                                                             ZuMessageBox::Ok, ZuMessageBox::Error);
    if (box) {
      // Not modal either: files handed over meanwhile still open.
      box->hide();
      box->setWindowModality(Qt::NonModal);
      box->show();
      connect(box, &ZuMessageBox::sClosing, box, [box](bool&) { box->deleteLater(); });
    }
  }
  return failed;
}

QStringList ZuMainWidget::commandLinePaths(const QStringList& p_arguments, bool p_warn) {
  QCommandLineParser parser;
  parser.parse(p_arguments);
  QStringList paths;
  for (const QString& argument : parser.positionalArguments()) {
    // Options are not defined: anything that looks like one is skipped, never opened.
    if (argument.startsWith(QLatin1Char('-'))) {
      if (p_warn)
        qWarning("[ZuMainWidget::openCommandLine] Skipping the unknown option %s.",
                 qPrintable(argument));
      continue;
    }
    // A file named relative to the folder the program started in is known by its whole path
    // (its tab, its recent-files entry, its reading position), as a second start hands it.
    const bool relative =
        !argument.contains(QLatin1String("://")) && QDir::isRelativePath(argument);
    paths << (relative ? QDir::cleanPath(QDir::current().absoluteFilePath(argument)) : argument);
  }
  // Unknown options that the parser took for options are skipped the same way.
  if (p_warn) {
    for (const QString& option : parser.unknownOptionNames())
      qWarning("[ZuMainWidget::openCommandLine] Skipping the unknown option %s.",
               qPrintable(option));
  }
  return paths;
}

void ZuMainWidget::openCommandLine(const QStringList& p_arguments) {
  const QStringList paths = commandLinePaths(p_arguments, true);
  if (paths.isEmpty())
    return;
  ZuOpenDocumentsArguments arguments;
  arguments.paths = paths;
  m_commandManager.executeCommand(Ids::OpenPDFDocumentsFromArguments, &arguments);
}

void ZuMainWidget::openFilesFromOtherInstance(const QStringList& p_arguments, bool p_restore) {
  // A window that closed (the program is ending) takes no more files.
  if (!window()->isVisible())
    return;
  if (ZuCustomTitlebarWindow* window = hostWindow()) {
    const ZuCustomWindowStates state = window->customWindowState();
    if (state == ZuResizeableTitlebarlessWindow::Minimized ||
        state == ZuResizeableTitlebarlessWindow::FullScreen)
      window->restoreCustomState();
    if (p_restore) {
      window->showMinimized();
      window->showNormal();
      window->raise();
      window->activateWindow();
      QCoreApplication::processEvents();
    } else {
      window->raise();
      window->activateWindow();
    }
  }
  // While a modal window is open nothing is opened: the window flashes and the fail sound
  // plays. Otherwise the files open even when the window manager kept the focus elsewhere.
  if (!QApplication::activeModalWidget()) {
    openCommandLine(p_arguments);
    return;
  }
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<ZuCustomTitlebarWindow*>(widget);
    if (window && window->isVisible() && window->windowModality() != Qt::NonModal)
      window->startBlink();
  }
  ZuMainWidgetServices::sound(kFailSound);
}

bool ZuMainWidget::openFiles(const QMimeData* p_data, const QPoint& p_globalPos, bool p_pasteOnly) {
  if (!p_data)
    return false;
  auto pdfViewAt = [this](const QPoint& p_pos, ZuDocumentGroupView** p_group) -> ZuDocumentView* {
    for (QWidget* w = QApplication::widgetAt(p_pos); w; w = w->parentWidget()) {
      auto* view = qobject_cast<ZuDocumentView*>(w);
      if (view && ZuDocumentGroupView::pdfInterfaceOf(view)) {
        *p_group = groupViewOf(view);
        return *p_group ? view : nullptr;
      }
    }
    return nullptr;
  };
  auto pasteInto = [&](ZuDocumentView* p_view, ZuDocumentGroupView* p_group,
                       const QMimeData* p_paste, int p_tool) {
    if (p_group != m_activeGroupView)
      makeGroupActive(p_group);
    if (m_ribbon && m_ribbon->visibleTabName() != QLatin1String("edit"))
      m_ribbon->activateTab(QStringLiteral("edit"));
    ZuDocumentGroupView::pdfInterfaceOf(p_view)->pasteAt(p_globalPos, p_paste, p_tool);
  };

  if (p_data->hasUrls()) {
    QStringList openList;
    QStringList importList;
    QList<QUrl> imageList;
    for (const QUrl& url : p_data->urls()) {
      const QString path = url.toLocalFile();
      if (path.isEmpty())
        continue;
      if (importCommandFor(path))
        importList << path;
      else if (isImagePath(path))
        imageList << QUrl::fromLocalFile(path);
      else
        openList << path;
    }
    if (!imageList.isEmpty()) {
      ZuDocumentGroupView* group = nullptr;
      if (ZuDocumentView* view = pdfViewAt(p_globalPos, &group)) {
        QMimeData images;
        images.setUrls(imageList);
        pasteInto(view, group, &images, kImageTool);
      }
    }
    if (!openList.isEmpty() && !p_pasteOnly) {
      ZuOpenDocumentsArguments arguments;
      arguments.paths = openList;
      m_commandManager.executeCommand(Ids::OpenPDFDocumentsFromArguments, &arguments);
    }
    if (!p_pasteOnly) {
      for (const QString& path : importList) {
        ZuImportDocumentArguments arguments;
        arguments.path = path;
        m_commandManager.executeCommand(importCommandFor(path), &arguments);
      }
    }
    return true;
  }
  if (!p_data->hasImage() && !p_data->hasText())
    return false;
  ZuDocumentGroupView* group = nullptr;
  if (ZuDocumentView* view = pdfViewAt(p_globalPos, &group))
    pasteInto(view, group, p_data, p_data->hasImage() ? kImageTool : kTextAreaTool);
  return true;
}

void ZuMainWidget::dragEnterEvent(QDragEnterEvent* p_event) {
  const QMimeData* mime = p_event->mimeData();
  if ((p_event->possibleActions() & Qt::MoveAction) && mime &&
      (mime->hasUrls() || mime->hasImage() || mime->hasText())) {
    p_event->setDropAction(Qt::MoveAction);
    p_event->accept();
  }
}

void ZuMainWidget::dropEvent(QDropEvent* p_event) {
  const QMimeData* mime = p_event->mimeData();
  if (!mime || !(mime->hasUrls() || mime->hasImage() || mime->hasText()))
    return;
  p_event->setDropAction(p_event->proposedAction());
  p_event->accept();
  openFiles(mime, mapToGlobal(p_event->pos()), false);
}

void ZuMainWidget::closeTabOfActiveGroup(int p_which) {
  ZuDocumentGroupView* group = targetGroupView();
  group->closeTab(p_which, true);
  if (group->tabCount() == 0)
    setSplitMode(false);
}

void ZuMainWidget::onDocumentGroupViewPreTabClose(ZuDocumentGroupView* p_groupView,
                                                  ZuDocumentView* p_docView,
                                                  bool p_isTabViewDeleted,
                                                  bool& canCloseThisTab,
                                                  bool& canContinueCloseOtherTabs) {
  if (!p_groupView || !p_docView || !p_isTabViewDeleted)
    return;
  ZuPDFDocumentViewInterface* pdf = ZuDocumentGroupView::pdfInterfaceOf(p_docView);
  if (!pdf) {
    p_docView->finishPendingEditing();
    return;
  }
  pdf->detachAllProperties();
  p_docView->finishPendingEditing();
  ZuPDFDocument* document = pdf->pdfDocument();
  // Ended from outside: the changes were kept as copies before, nobody is asked.
  if (!document || !document->isModified() || m_closingWithoutQuestions)
    return;
  switch (askToSave(p_docView, document)) {
    case SaveAnswer::Saved:
    case SaveAnswer::NotSaved:
      break;
    case SaveAnswer::SaveFailed:
      canCloseThisTab = false;
      break;
    case SaveAnswer::Cancelled:
      canCloseThisTab = false;
      canContinueCloseOtherTabs = false;
      break;
  }
}

ZuMainWidget::SaveAnswer ZuMainWidget::askToSave(ZuDocumentView* p_view,
                                                 ZuPDFDocument* p_document) {
  const int answer = ZuMessageBox::showMessage(
      window(), tr("Warning"),
      tr("%1 has been modified. Do you want to save the changes?")
          .arg(p_view->titleText(false, false, false)),
      ZuMessageBox::Yes | ZuMessageBox::No | ZuMessageBox::Cancel, ZuMessageBox::Question);
  if (answer == ZuMessageBox::No)
    return SaveAnswer::NotSaved;
  if (answer != ZuMessageBox::Yes)
    return SaveAnswer::Cancelled;
  ZuSaveDocumentViewArguments arguments;
  arguments.view = p_view;
  const int id = p_document->isOpenedInPlace() ? Ids::savePDFDocument(6) : Ids::savePDFDocument(4);
  if (m_commandManager.executeCommand(id, &arguments) != ZuCommandResult::Done)
    return SaveAnswer::SaveFailed;
  // The save command ends without saving, and without an error, when the user cancels its
  // file dialog (a document that has no file yet) or one of its questions: the changes are
  // still only in the document, which must not be closed then.
  return p_document->isModified() ? SaveAnswer::Cancelled : SaveAnswer::Saved;
}

void ZuMainWidget::onCustomTitlebarWindowWindowClosing(bool& p_preventClose) {
  if (ZuEngineMutex::isHeldByThisThread()) {
    // Asked from inside a nested loop that a holder of the engine lock opened further up (a
    // script's box): the documents it works on stay open, and their render threads, which may
    // wait for that lock, are not stopped from here. Asked again once the loop is left.
    p_preventClose = true;
    QTimer::singleShot(100, this, [this]() {
      if (ZuCustomTitlebarWindow* window = hostWindow())
        window->close();
    });
    return;
  }
  m_commandManager.executeCommand(Ids::CloseAllDocuments);
  p_preventClose = !(m_quitRequested || totalTabCount() == 0);
}

QList<ZuDocumentView*> ZuMainWidget::modifiedPDFDocumentViews() const {
  QList<ZuDocumentView*> views;
  for (ZuDocumentGroupView* group : documentGroupViews()) {
    for (ZuDocumentView* view : group->documentViews()) {
      ZuPDFDocumentViewInterface* pdf = ZuDocumentGroupView::pdfInterfaceOf(view);
      ZuPDFDocument* document = pdf ? pdf->pdfDocument() : nullptr;
      if (document && document->isModified())
        views << view;
    }
  }
  return views;
}

QStringList ZuMainWidget::saveModifiedCopies(const QString& p_folder) {
  QStringList copies;
  const QList<ZuDocumentView*> views = modifiedPDFDocumentViews();
  if (views.isEmpty())
    return copies;
  QDir().mkpath(p_folder);
  const QDir folder(p_folder);
  const QString stamp =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
  for (ZuDocumentView* view : views) {
    view->finishPendingEditing();
    ZuPDFDocument* document = ZuDocumentGroupView::pdfInterfaceOf(view)->pdfDocument();
    QString name = QFileInfo(document->filePath()).completeBaseName();
    if (name.isEmpty())
      name = document->title();
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")),
                 QStringLiteral("_"));
    if (name.trimmed().isEmpty())
      name = tr("Unnamed");
    // A new file each time: an earlier copy of the same name is never replaced.
    QString path = folder.filePath(tr("%1 (unsaved changes %2).pdf").arg(name, stamp));
    for (int n = 2; QFileInfo::exists(path); ++n)
      path = folder.filePath(tr("%1 (unsaved changes %2) %3.pdf").arg(name, stamp).arg(n));
    const ZuPDFDocument::SaveResult result = document->save(path, 0, nullptr, true, false, 0);
    if (result != ZuPDFDocument::SaveResult::Saved) {
      qWarning("[ZuMainWidget::saveModifiedCopies] %s",
               qPrintable(ZuPDFDocument::saveResultText(result, path)));
      continue;
    }
    copies << path;
  }
  return copies;
}

bool ZuMainWidget::askToSaveModifiedDocuments() {
  for (ZuDocumentView* view : modifiedPDFDocumentViews()) {
    activateDocumentView(view);
    ZuPDFDocument* document = ZuDocumentGroupView::pdfInterfaceOf(view)->pdfDocument();
    const SaveAnswer answer = askToSave(view, document);
    if (answer != SaveAnswer::Saved && answer != SaveAnswer::NotSaved)
      return false;
  }
  return true;
}

void ZuMainWidget::closeWithoutQuestions() {
  m_closingWithoutQuestions = true;
  m_quitRequested = true;
  if (ZuCustomTitlebarWindow* window = hostWindow())
    window->close();
}
