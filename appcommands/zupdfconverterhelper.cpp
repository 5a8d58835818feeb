#include "appcommands/zupdfconverterhelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <memory>

#include "appcommands/zuappcommandservices.h"
#include "mainwindow/zumainwidget.h"
#include "model/zupdfdocument.h"
#include "qpdf/zupdfplannedsecurity.h"
#include "services/zugeneralprogressreporter.h"
#include "services/zuguiutils.h"
#include "services/zuownprograms.h"
#include "services/zuprivatetemp.h"
#include "view/zupdfdocumentview.h"
#include "view/zupdfdocumentviewparts.h"
#include "widgets/kit/zumessagebox.h"

namespace {

using Format = ZuPDFConverterHelper::Format;

// The one table of the formats: the number their commands add to the first id, the suffix
// the converter is given, and whether the converter also reads the format.
constexpr struct {
  Format format;
  const char* suffix;
  bool imports;
} kFormats[] = {
    {Format::Docx, "docx", true},       {Format::Rtf, "rtf", true},
    {Format::Txt, "txt", true},         {Format::Xls, "xls", false},
    {Format::PageImages, "png", false}, {Format::DocumentImages, "png", false},
};
constexpr int kMaxTemporaryNumber = 999999;
// The engine's save flag that writes the copy without the document's security.
constexpr int kSaveWithoutSecurity = 3;
constexpr int kNoReductionProfile = 4;

QString converterRelativePath() {
  return QStringLiteral("tools/ZuPDFConverter/ZuPDFConverter");
}

QString joinFilePath(const QString& p_folder, const QString& p_base, const QString& p_suffix) {
  QString path = p_folder.isEmpty() ? p_base : p_folder + QLatin1Char('/') + p_base;
  return p_suffix.isEmpty() ? path : path + QLatin1Char('.') + p_suffix;
}

// The program's temporary folder, where the private folders of the conversions are made when
// it is private itself.
QString temporaryFolder() {
  const auto& temp = ZuAppCommandServices::instance().tempFilePath;
  return temp ? QFileInfo(temp(QStringLiteral("tmp"))).absolutePath() : QDir::tempPath();
}

ZuMainWidget* asMainWidget(QWidget* p_widget) {
  return qobject_cast<ZuMainWidget*>(p_widget);
}

// An exit of the converter with a text of its own.
struct KnownFailure {
  ZuPDFConverterHelper::Exit exit;
  QString text;
};

// The message of a failed conversion: the text of the direction's own exit code or of a
// conversion error, else |p_failed| with the code; then the file, and the converter's last
// word on what was missing or went wrong (LibreOffice not installed, say).
QString failureText(const ZuAsyncTask& p_task,
                    const KnownFailure& p_own,
                    const QString& p_conversionError,
                    const QString& p_failed,
                    const QString& p_path) {
  using H = ZuPDFConverterHelper;
  const int code = p_task.exitCode();
  const H::Exit exit = H::exitOf(code);
  QString text;
  if (exit == p_own.exit)
    text = p_own.text;
  else if (exit == H::Exit::ConversionError)
    text = p_conversionError;
  else
    text =
        p_failed + QStringLiteral(" (") + H::tr("Error") + QString::number(code) + QLatin1Char(')');
  text += QStringLiteral("\n\n") + p_path;
  const QString reason = p_task.stderrText().trimmed();
  if (!reason.isEmpty())
    text += QStringLiteral("\n\n") + reason.section(QLatin1Char('\n'), -1);
  return text;
}

}  // namespace

ZuPDFConverterHelper::Exit ZuPDFConverterHelper::exitOf(int p_status) {
  for (Exit exit :
       {Exit::Success, Exit::InputNotOpened, Exit::OutputNotCreated, Exit::ConversionError}) {
    if ((p_status & 0xFF) == (static_cast<int>(exit) & 0xFF))
      return exit;
  }
  return Exit::Other;
}

QString ZuPDFConverterHelper::exportFailureText(ExportFailure p_failure, const QString& p_cause) {
  switch (p_failure) {
    case ExportFailure::NoTemporaryCopy:
      return tr("Export failed.") + QLatin1Char(' ') +
             tr("No temporary file could be made for the copy of the document that is "
                "converted.");
    case ExportFailure::CopyNotSaved:
      return tr("Export failed.") + QLatin1Char(' ') +
             tr("The copy of the document that is converted could not be written:") +
             QLatin1Char(' ') + p_cause;
  }
  return tr("Export failed.");
}

bool ZuPDFConverterHelper::formatOf(int p_number, bool p_import, Format* p_format) {
  for (const auto& entry : kFormats) {
    if (static_cast<int>(entry.format) == p_number && (entry.imports || !p_import)) {
      *p_format = entry.format;
      return true;
    }
  }
  return false;
}

QString ZuPDFConverterHelper::suffixOf(Format p_format) {
  for (const auto& entry : kFormats)
    if (entry.format == p_format)
      return QString::fromLatin1(entry.suffix);
  return QString();
}

ZuPDFConverterHelper::ZuPDFConverterHelper() : QObject(nullptr) {
  // The converter that came with the program, never one of the folder the user started in.
  m_converterPath = ZuOwnPrograms::findOwn({converterRelativePath()});
}

void ZuPDFConverterHelper::showError(QWidget* p_mainWidget, const QString& p_text) const {
  ZuMessageBox::showMessage(p_mainWidget ? p_mainWidget->window() : nullptr, tr("Error"), p_text,
                            ZuMessageBox::Ok, ZuMessageBox::Error);
}

QStringList ZuPDFConverterHelper::exportArguments(const QString& p_suffix,
                                                  bool p_overwrite,
                                                  bool p_extractImages,
                                                  const QString& p_temporary,
                                                  const QString& p_output) {
  QStringList arguments{QStringLiteral("--in-fmt=PDF"),
                        QStringLiteral("--out-fmt=") + p_suffix.toUpper()};
  if (p_overwrite)
    arguments << QStringLiteral("--overwrite");
  if (p_extractImages)
    arguments << QStringLiteral("--extract-images");
  arguments << p_temporary << p_output;
  return arguments;
}

QStringList ZuPDFConverterHelper::importArguments(const QString& p_suffix,
                                                  const QString& p_source,
                                                  const QString& p_temporary) {
  return {QStringLiteral("--in-fmt=") + p_suffix.toUpper(), QStringLiteral("--out-fmt=PDF"),
          p_source, p_temporary};
}

QString ZuPDFConverterHelper::suggestedName(const QString& p_filePath,
                                            const QString& p_title,
                                            const QString& p_suffix) {
  QString name = p_filePath;
  if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
    name.chop(4);
  if (!name.isEmpty() && ZuPDFDocument::isBackupFileName(name))
    name.chop(8);
  if (name.isEmpty())
    name = p_title;
  return name + QLatin1Char('.') + p_suffix;
}

QString ZuPDFConverterHelper::freeTemporaryPath(const QString& p_folder,
                                                ZuMainWidget* p_mainWidget) {
  if (p_folder.isEmpty())
    return QString();
  for (int i = 0; i <= kMaxTemporaryNumber; ++i) {
    const QString path = QDir(p_folder).filePath(QStringLiteral("tmp.%1.pdf.idt").arg(i));
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
      continue;
    if (p_mainWidget && p_mainWidget->isDocumentOpen(path, nullptr))
      continue;
    return path;
  }
  return QString();
}

bool ZuPDFConverterHelper::exportDocument(ZuPDFDocument* p_document,
                                          ZuPDFDocumentView* p_view,
                                          int p_format,
                                          QWidget* p_mainWidget) {
  if (!p_document || !p_view)
    return false;
  // A number no format has is a failure: nothing was exported.
  Format format = Format::Docx;
  if (!formatOf(p_format, false, &format))
    return false;
  QWidget* window = p_mainWidget ? p_mainWidget->window() : nullptr;
  if (m_converterPath.isEmpty() || !QFileInfo(m_converterPath).isFile()) {
    showError(p_mainWidget, tr("Failed to export PDF. Missing dependency. (1)"));
    return false;
  }
  QString suffix = suffixOf(format);
  const bool images = format == Format::PageImages || format == Format::DocumentImages;
  const QString suggested = suggestedName(p_document->filePath(), p_document->title(), suffix);

  QString filter;
  QString selected;
  if (!images) {
    const QString upper = suffix.toUpper();
    filter = QStringLiteral("%1 (%2);;%3 (*.%4)")
                 .arg(tr("All Files"), QStringLiteral("*.*"),
                      upper + QLatin1Char(' ') + tr("Files"), suffix);
    selected = QStringLiteral("%1 (*.%2)").arg(upper + QLatin1Char(' ') + tr("Files"), suffix);
  } else {
    filter = QStringLiteral("%1 (%2);;%3 (%4);;%5 (%6);;%7 (%8);;%9 (%10)")
                 .arg(tr("All Files"), QStringLiteral("*.*"), tr("PNG Files"),
                      QStringLiteral("*.png"), tr("JPEG Files"), QStringLiteral("*.jpeg *.jpg"),
                      tr("TIFF Files"), QStringLiteral("*.tiff *.tif"), tr("BMP Files"))
                 .arg(QStringLiteral("*.bmp"));
    selected = QStringLiteral("%1 (%2)").arg(tr("PNG Files"), QStringLiteral("*.png"));
  }
  const auto& ask = ZuAppCommandServices::instance().getSaveFileName;
  const QString output =
      ask ? ask(window, tr("Choose output filename"), suggested, filter)
          : QFileDialog::getSaveFileName(window, tr("Choose output filename"), suggested, filter,
                                         &selected, QFileDialog::DontConfirmOverwrite);
  if (output.isNull())
    return true;
  if (output.isEmpty())
    return false;

  QString folder, base, chosenSuffix;
  ZuGuiUtils::splitFilePath(output, &folder, &base, &chosenSuffix);
  if (images) {
    chosenSuffix = chosenSuffix.toLower();
    static const QStringList allowed{"png", "jpeg", "jpg", "tiff", "tif", "bmp"};
    if (!allowed.contains(chosenSuffix)) {
      showError(p_mainWidget,
                tr("Image format not supported.\nOnly PNG,JPEG,TIFF and BMP files are allowed."));
      return false;
    }
    suffix = chosenSuffix;
  }

  bool exists = false;
  if (format == Format::PageImages) {
    for (int n = 1; n <= p_document->pageCount() && !exists; ++n)
      exists =
          QFileInfo::exists(joinFilePath(folder, base + QStringLiteral("_p%1").arg(n), suffix));
  } else if (format == Format::DocumentImages) {
    for (int n = 1; n <= p_document->pageCount() && !exists; ++n)
      for (int k = 1; k <= 100 && !exists; ++k)
        exists = QFileInfo::exists(
            joinFilePath(folder, base + QStringLiteral("_p%1_i%2").arg(n).arg(k), suffix));
  } else {
    exists = QFileInfo::exists(output);
  }
  bool overwrite = false;
  if (exists) {
    const int answer = ZuMessageBox::showMessage(
        window, tr("Warning"),
        images ? tr("Some or all output files already exists, override them?")
               : tr("The output file already exists, override it?"),
        ZuMessageBox::Yes | ZuMessageBox::No | ZuMessageBox::Cancel, ZuMessageBox::Question);
    if (answer == ZuMessageBox::Yes)
      overwrite = true;
    else if (answer != ZuMessageBox::No)
      return true;
  }
  ZuMainWidget* main = asMainWidget(p_mainWidget);
  if (main && main->isDocumentOpen(output, nullptr)) {
    showError(p_mainWidget, tr("File cannot be written because it is opened in this application.") +
                                QStringLiteral("\n\n") + output);
    return false;
  }

  ZuGeneralProgressReporter progress(
      window, tr("Please wait"), 100, 0, Qt::AlignCenter, true,
      tr("Exporting to ") + suffix.toUpper() + QStringLiteral(" ..."));
  progress.generalProgress()->setCancelButtonVisible(true);

  // The copy holds the document without its security: it is made for this user alone, in a
  // folder of the user's own, and goes with the folder when the export is over.
  ZuPrivateTempFolder work(temporaryFolder());
  const QString temporary = freeTemporaryPath(work.path(), nullptr);
  if (temporary.isEmpty() || !ZuPrivateTemp::createExclusiveFile(temporary)) {
    progress.generalProgress()->destroyWindow();
    showError(p_mainWidget, exportFailureText(ExportFailure::NoTemporaryCopy));
    return false;
  }

  // The copy is written without the document's security and without the planned one.
  const ZuPDFPlannedSecurity kept = p_document->plannedSecurity();
  p_document->setPlannedSecurity(ZuPDFPlannedSecurity());
  p_document->prepareSave();
  if (ZuPDFInteractionManagerBase* interaction = p_view->interactionManager())
    interaction->clearSelection();
  p_view->updateViews(true, true);
  const ZuPDFDocument::SaveResult saved = p_document->save(
      temporary, kSaveWithoutSecurity, &progress, true, false, kNoReductionProfile);
  p_document->finishSave();
  p_document->setPlannedSecurity(kept);
  if (saved != ZuPDFDocument::SaveResult::Saved) {
    QFile::remove(temporary);
    showError(p_mainWidget, exportFailureText(ExportFailure::CopyNotSaved,
                                              ZuPDFDocument::saveResultMessage(
                                                  saved, p_document->saveFailureCause())));
    return false;
  }

  ZuAsyncTask task(
      m_converterPath,
      exportArguments(suffix, overwrite, format == Format::DocumentImages, temporary, output),
      QVariant(), output);
  task.setProgressInterface(new ZuPDFConverterAsyncTaskProgressImplementation);
  connect(&task, &ZuAsyncTask::sProgressMade, this,
          [&progress](const ZuAsyncTask*, double p_value) {
            int value = 0;
            if (p_value > 0)
              value = int(qMin(100.0, p_value * 100.0));
            progress.setProgress(value);
          });
  bool cancelled = false;
  connect(progress.generalProgress(), &ZuGeneralProgress::sCancelRequested, this, [&]() {
    cancelled = true;
    task.stop();
  });
  task.start();
  task.waitForFinished();
  const bool success = task.isSuccess();
  if (!success && !cancelled) {
    const QString text = failureText(
        task, {Exit::OutputNotCreated, tr("Export failed. Unable to create output file.")},
        tr("Export failed. Conversion error."), tr("Export failed."), output);
    QFile::remove(temporary);
    progress.generalProgress()->destroyWindow();
    showError(p_mainWidget, text);
    return false;
  }
  QFile::remove(temporary);
  return success;
}

bool ZuPDFConverterHelper::importDocument(int p_format,
                                          QWidget* p_mainWidget,
                                          bool p_hasPath,
                                          const QString& p_path) {
  Format format = Format::Docx;
  if (!formatOf(p_format, true, &format))
    return false;
  QWidget* window = p_mainWidget ? p_mainWidget->window() : nullptr;
  if (m_converterPath.isEmpty() || !QFileInfo(m_converterPath).isFile()) {
    showError(p_mainWidget, tr("Failed to import PDF. Missing dependency. (1)"));
    return false;
  }
  const QString suffix = suffixOf(format);
  const QString upper = suffix.toUpper();
  QString source = p_hasPath ? p_path : QString();
  if (source.isNull()) {
    const QString type = upper + QLatin1Char(' ') + tr("Files");
    const QString filter =
        QStringLiteral("%1 (%2);;%3 (%4)")
            .arg(tr("All Files"), QStringLiteral("*.*"), type, QStringLiteral("*.") + suffix);
    QString selected = QStringLiteral("%1 (%2)").arg(type, QStringLiteral("*.") + suffix);
    const auto& ask = ZuAppCommandServices::instance().getOpenFileNames;
    if (ask) {
      const QStringList chosen = ask(window, filter);
      source = chosen.isEmpty() ? QString() : chosen.first();
    } else {
      source = QFileDialog::getOpenFileName(window, QString(), QString(), filter, &selected);
    }
    if (source.isNull())
      return true;
  }
  if (source.isEmpty())
    return false;

  ZuGeneralProgressReporter progress(window, tr("Please wait"), 2, 0, Qt::AlignCenter, true,
                                     tr("Importing ") + upper + QStringLiteral(" ..."));
  ZuMainWidget* main = asMainWidget(p_mainWidget);
  // The converted document goes into a folder of this user's own, which lasts as long as the
  // document that is read from it.
  auto work = std::make_shared<ZuPrivateTempFolder>(temporaryFolder());
  const QString temporary = freeTemporaryPath(work->path(), main);
  if (temporary.isEmpty())
    return false;

  ZuAsyncTask task(m_converterPath, importArguments(suffix, source, temporary), QVariant(),
                   temporary);
  task.start();
  task.waitForFinished();
  progress.addProgress(1);
  if (!task.isSuccess()) {
    const QString text =
        failureText(task, {Exit::InputNotOpened, tr("Import failed. Unable to open file.")},
                    tr("Import failed. Conversion error."), tr("Import failed."), source);
    progress.addProgress(1);
    QFile::remove(temporary);
    progress.generalProgress()->destroyWindow();
    showError(p_mainWidget, text);
    return false;
  }

  bool opened = false;
  if (main) {
    const auto& environment = ZuAppCommandServices::instance().createFormEnvironment;
    auto* document = new ZuPDFDocument(temporary, QString(), environment ? environment() : nullptr);
    QString base;
    ZuGuiUtils::splitFilePath(source, nullptr, &base, nullptr);
    if (document->status() == ZuPDFDocument::Loaded &&
        document->detach(base + QLatin1Char('.') + suffix)) {
      // The connection holds the folder until the document goes.
      connect(document, &QObject::destroyed, [work]() {});
      auto* view =
          new ZuPDFDocumentView(main->documentViewParent(), document, main->commandManager());
      if (main->addDocumentView(view)) {
        view->afterFirstShown();
        document->setModified(true);
        opened = true;
      } else {
        delete view;
      }
    } else {
      delete document;
    }
  }
  progress.addProgress(1);
  if (opened) {
    if (const auto& addRecent = ZuAppCommandServices::instance().addRecentFile)
      addRecent(source);
  } else {
    QFile::remove(temporary);
  }
  return opened;
}

void ZuPDFConverterAsyncTaskProgressImplementation::handleStdout(const ZuAsyncTask* p_task,
                                                                 const QString& p_all,
                                                                 const QString& p_new) {
  if (p_all.isEmpty())
    return;
  const int newStart = p_all.size() - p_new.size();
  QStringList lines;  // newest first
  int end = p_all.size();
  for (int pos = p_all.size() - 1; pos >= 0; --pos) {
    const QChar c = p_all.at(pos);
    if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
      continue;
    if (end > pos + 1)
      lines.append(p_all.mid(pos + 1, end - pos - 1));
    end = pos;
    if (pos < newStart)
      break;
  }
  for (const QString& line : lines)
    parseProgressLine(p_task, line);
}

bool ZuPDFConverterAsyncTaskProgressImplementation::parseProgressLine(const ZuAsyncTask* p_task,
                                                                      const QString& p_line) {
  static const QString head = QStringLiteral("Progress:");
  static const QString tail = QStringLiteral("page(s) done.");
  if (!p_task || !p_line.startsWith(head) || !p_line.endsWith(tail))
    return false;
  const QString middle =
      p_line.mid(head.size(), p_line.size() - head.size() - tail.size()).trimmed();
  const QStringList parts = middle.split(QStringLiteral("of"), Qt::SkipEmptyParts);
  if (parts.size() < 2)
    return false;
  bool okDone = false, okTotal = false;
  const int done = parts.at(0).trimmed().toInt(&okDone);
  const int total = parts.at(1).trimmed().toInt(&okTotal);
  if (!okDone || !okTotal || total <= 0)
    return false;
  emit sProgressMade(double(qMax(0, qMin(done, total))) / total);
  return true;
}
