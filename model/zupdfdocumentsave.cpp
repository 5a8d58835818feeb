// Saving a ZuPDFDocument: the engine's save into a file beside the target, the qpdf steps on
// that file, and the replacement of the target.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>

#include "fpdf_formfill.h"
#include "fpdf_save.h"
#include "model/zuenginelock.h"
#include "model/zupdfdocument.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdffilewriter.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "model/zupdfscopedhandles.h"
#include "pdf/doc/fpdf_zu_doc.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "pdf/doc/fpdf_zu_objstore.h"
#include "pdf/doc/fpdf_zu_savecheck.h"
#include "pdf/doc/fpdf_zu_sharedcontent.h"
#include "qpdf/zupdffilesizereduceroptions.h"
#include "qpdf/zuqpdfrun.h"
#include "services/zugeneralprogressreporter.h"
#include "services/zuoutputfile.h"
#include "services/zuprogressreportinterface.h"
#include "services/zuwaitwatch.h"

namespace {

std::atomic<int> s_writingDocuments{0};

// Runs |p_work| under the engine lock on a thread of its own while the GUI thread's event loop
// goes on, and returns once it has ended. The loop runs only once that thread holds the lock:
// nothing the loop runs (an edit's timer) changes the document between the caller's last look
// at it and the work. The window draws and answers meanwhile; the user's input waits for the
// work's end: where a progress reporter of the GUI thread counts as work under way, the
// application keeps it (refusing clicks, keeping keys), else it stays in the window system's
// queue. |p_progress| is shown again every 50 ms, so that its window shows once its delay has
// passed. Where no event loop can run here (another thread, no application, the engine lock
// held by this thread) the work runs here.
void runWhileWindowAnswers(const std::function<void()>& p_work,
                           ZuProgressReportInterface* p_progress) {
  if (!qApp || QThread::currentThread() != qApp->thread() || ZuEngineMutex::isHeldByThisThread() ||
      !QAbstractEventDispatcher::instance()) {
    const ZuEngineLock lock;
    p_work();
    return;
  }
  std::atomic<bool> locked{false};
  QEventLoop loop;
  QThread* thread = QThread::create([&]() {
    const ZuEngineLock lock;
    locked = true;
    p_work();
  });
  QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
  thread->start();
  ZuWaitWatch::waitUntil([&]() { return locked.load(); }, "a wait for the save's thread to lock");
  QTimer ticker;
  ticker.setInterval(50);
  if (p_progress) {
    QObject::connect(&ticker, &QTimer::timeout, [p_progress]() { p_progress->reportAgain(); });
    p_progress->reportAgain();
    ticker.start();
  }
  ZuWaitWatch::beforeWait("a wait for the save's thread");
  if (!thread->isFinished()) {
    loop.exec(ZuGeneralProgressReporter::isWorkRunning() ? QEventLoop::AllEvents
                                                         : QEventLoop::ExcludeUserInputEvents);
  }
  ticker.stop();
  ZuWaitWatch::waitForThread(*thread);
  delete thread;
}

// A qpdf step's output is the document asked for: the engine opens it with |p_password| and
// finds |p_pageCount| pages.
ZuQPDFRun::OutputCheck sameDocumentCheck(const QString& p_password, int p_pageCount) {
  return [p_password, p_pageCount](const QString& p_output) {
    // Read off the GUI thread too: a long file's page tree takes about as long as its write.
    bool same = false;
    runWhileWindowAnswers(
        [&]() {
          const QByteArray password = p_password.toUtf8();
          const ZuScopedDocument written(
              FPDF_LoadDocument(QFile::encodeName(p_output).constData(),
                                password.isEmpty() ? nullptr : password.constData()));
          same = written && FPDF_GetPageCount(written.get()) == p_pageCount;
        },
        nullptr);
    return same;
  };
}

// Whether the engine's file at |p_written| holds the document: a page tree listing as many
// pages as the document's, every one of them readable, and every object it names that the
// document holds. Called with the engine lock held.
bool writtenFileHoldsDocument(const QString& p_written,
                              const QString& p_password,
                              FPDF_DOCUMENT p_source) {
  const QByteArray password = p_password.toUtf8();
  const ZuScopedDocument owned(
      FPDF_LoadDocument(QFile::encodeName(p_written).constData(),
                        password.isEmpty() ? nullptr : password.constData()));
  FPDF_DOCUMENT written = owned.get();
  if (!written)
    return false;
  int sourcePages = 0;
  FPDF_CountLoadablePages(p_source, &sourcePages);
  int writtenPages = 0;
  const int readable = FPDF_CountLoadablePages(written, &writtenPages);
  const bool whole = writtenPages == sourcePages && readable == writtenPages &&
                     FPDF_CountLostObjects(written, p_source) == 0;
  return whole;
}

// Where the links of this user's own that p_path is, or leads to, end: p_path itself when it
// is no link, or a link of another account.
QString ownLinkTarget(const QString& p_path) {
  QString path = p_path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISLNK(info.st_mode) ||
        info.st_uid != ::geteuid()) {
      break;
    }
    const QString next = QFileInfo(path).symLinkTarget();
    if (next.isEmpty())
      break;
    path = QDir::cleanPath(next);
  }
  return path;
}

}  // namespace

ZuPDFDocument::SaveResult ZuPDFDocument::save(const QString& p_path,
                                              int p_saveFlags,
                                              ZuProgressReportInterface* p_progress,
                                              bool p_asCopy,
                                              bool p_reduceSize,
                                              int p_reduceProfile) {
  ZuEngineLock locker;
  m_saveNotice.clear();
  m_saveFailureCause.clear();
  if (m_status != Loaded)
    return SaveResult::NotLoaded;
  if (p_path.isEmpty())
    return SaveResult::InvalidPath;
  // The engine still reads this file. A file that could not be opened for writing is in use
  // only when its permissions let this user write it; else its protection is the reason.
  if (QFileInfo(m_filePath) == QFileInfo(p_path) && m_openMode == DirectLoad &&
      m_path == m_filePath) {
    return m_directReason == NotWritable && QFileInfo(p_path).isWritable()
               ? SaveResult::WriteProtectedInUse
               : SaveResult::WriteProtected;
  }
  if (isBackupFileName(p_path))
    return SaveResult::BackupName;
  // An encryption the engine can't read: streams still encrypted, written out, would lose the
  // encryption that makes them readable. Streams that read as plain data were never
  // encrypted, and are written as they are, without the broken entry.
  if (FPDF_HasUnreadableEncryption(m_document) && !FPDF_StreamsReadPlain(m_document))
    return SaveResult::UnreadableEncryption;
  // A link stays a link: the file it leads to is replaced, at the end of a chain of links too.
  // Only this user's own links are followed: one that another account put into a folder it
  // may write is no choice of the user's and may lead to any file of the user's; it is
  // replaced itself.
  const QString target = ownLinkTarget(p_path);
  if (QFileInfo::exists(target) && !QFileInfo(target).isSymLink()) {
    QFile probe(target);
    if (!probe.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::ExistingOnly))
      return QFileInfo(target).isWritable() ? SaveResult::FileInUse : SaveResult::WriteProtected;
  }
  // The write takes the lock for the engine's part only: the qpdf steps wait for their process
  // in a nested event loop, and the render threads go on meanwhile.
  locker.unlock();
  const SaveResult result =
      writeToTarget(target, p_saveFlags, p_progress, p_reduceSize, p_reduceProfile);
  locker.relock();
  if (result != SaveResult::Saved) {
    m_saveNotice.clear();
    return result;
  }
  if (m_pageTreeRebuilt) {
    addSaveNotice(
        tr("The document's page tree was damaged: it led to some of its parts more "
           "than once. The file was saved with the tree rebuilt as the pages shown."));
  }

  if (!p_asCopy) {
    const bool replacedLockedFile =
        m_fileLock && QFileInfo(m_fileLock->fileName()) == QFileInfo(p_path);
    m_filePath = p_path;
    // The recent-files list of the application is told by the save command: the model can't
    // reach the application object.
    // The locked file was replaced by the saved one: it must not be removed with the lock.
    if (replacedLockedFile)
      m_removeLockedFile = false;
    unlockOriginalFile();
    lockOriginalFile();
    setModified(false);
    // The file now holds the rebuilt tree.
    m_pageTreeRebuilt = false;
  }
  return SaveResult::Saved;
}

ZuPDFDocument::SaveResult ZuPDFDocument::writeToTarget(const QString& p_targetPath,
                                                       int p_saveFlags,
                                                       ZuProgressReportInterface* p_progress,
                                                       bool p_reduceSize,
                                                       int p_reduceProfile) {
  // The file is written beside the target, through a file of ours that has no name in the
  // folder until it takes the target's: the folder may be one that another account writes.
  ZuOutputFile staged(p_targetPath);
  if (!staged.isValid()) {
    qWarning() << "[ZuPDFDocument::save] Can't create a file beside the target:"
               << staged.errorString();
    return SaveResult::IOError;
  }
  const QString staging = staged.path();
  int pageCount = 0;
  int flags = FPDF_INCREMENTAL;
  bool xfaForm = false;
  // The packer's qpdf is asked before the engine lock is taken.
  const bool namesForPacker =
      savesWholeFile(p_saveFlags, p_reduceSize) && ZuQPDFRun::dropsNameEscapes();
  {
    const ZuEngineLock lock;
    dropUnusedWriterResources();
    const int formType = FPDF_GetFormType(m_document);
    xfaForm = formType == FORMTYPE_XFA_FULL || formType == FORMTYPE_XFA_FOREGROUND;
    // The pages of the file's own page tree, which the checks of the qpdf steps count in what
    // they wrote: an XFA form's pages are the form's, not the tree's.
    FPDF_CountLoadablePagesInRange(m_document, 0, 0, &pageCount);
    flags = savesWholeFile(p_saveFlags, p_reduceSize)
                ? (p_saveFlags == FPDF_INCREMENTAL ? 0 : p_saveFlags)
                : FPDF_INCREMENTAL;
  }
  // The engine writes off the GUI thread, except an XFA form's save, whose form scripts run
  // before the write and may ask the user.
  SaveResult written = SaveResult::Saved;
  bool ownAttachmentFilter = false;
  const auto write = [&]() {
    written = writeEngineFile(staging, flags, false, namesForPacker);
    ownAttachmentFilter = FPDF_ZuHasOwnAttachmentFilter(m_document);
  };
  if (xfaForm) {
    const ZuEngineLock lock;
    write();
  } else {
    m_writing = true;
    ++s_writingDocuments;
    runWhileWindowAnswers(write, p_progress);
    --s_writingDocuments;
    m_writing = false;
  }
  if (p_progress)
    p_progress->addProgress(1);
  if (written != SaveResult::Saved)
    return written;

  if (flags != FPDF_INCREMENTAL) {
    const SaveResult packed =
        packStagedFile(staged, flags, pageCount, p_progress, namesForPacker, ownAttachmentFilter);
    if (packed != SaveResult::Saved)
      return packed;
  }

  const ZuQPDFResult reduced =
      p_reduceSize ? ZuQPDFRun::reduceFileSize(staged, p_reduceProfile, m_password, p_progress,
                                               sameDocumentCheck(m_password, pageCount))
                   : ZuQPDFResult();
  // After the security step the file opens with the new password, or with none.
  const QString securedPassword = m_plannedSecurity.mode == ZuPDFPlannedSecurity::NewPassword
                                      ? m_plannedSecurity.password
                                      : QString();
  const ZuQPDFResult secured =
      m_plannedSecurity.needsRun()
          ? ZuQPDFRun::applyPlannedSecurity(staged, m_plannedSecurity, m_password, p_progress,
                                            sameDocumentCheck(securedPassword, pageCount))
          : ZuQPDFResult();
  // The target keeps what it held: a file that can't be made as asked isn't half saved. The
  // message says what made qpdf fail, each cause once.
  if (!reduced || !secured) {
    for (const ZuQPDFResult& step : {reduced, secured}) {
      const QString cause = step.message();
      if (!cause.isEmpty() && !m_saveFailureCause.contains(cause))
        m_saveFailureCause +=
            (m_saveFailureCause.isEmpty() ? QString() : QStringLiteral(" ")) + cause;
    }
    return reduced   ? SaveResult::SecurityFailed
           : secured ? SaveResult::ReductionFailed
                     : SaveResult::ReductionAndSecurityFailed;
  }

  // A replaced file keeps its mode; a new one has the mode new files get.
  if (!staged.commit(ZuOutputFile::Replace)) {
    qWarning() << "[ZuPDFDocument::save] Can't replace the target by the saved file:"
               << staged.errorString();
    return SaveResult::IOError;
  }
  return SaveResult::Saved;
}

ZuPDFDocument::SaveResult ZuPDFDocument::writeEngineFile(const QString& p_staging,
                                                         int p_flags,
                                                         bool p_reachableOnly,
                                                         bool p_namesForPacker) {
  const ZuEngineLock lock;
  // Left out for the write only: each comes back under its number afterwards, so that undo
  // finds what it keeps.
  QVector<int> hidden;
  if (p_reachableOnly) {
    hidden.resize(FPDF_ZuFindUnreachableObjects(m_document, nullptr, 0));
    FPDF_ZuFindUnreachableObjects(m_document, hidden.data(), hidden.size());
    for (int number : qAsConst(hidden))
      FPDF_DeleteIndirectObject(m_document, number, 1, 1);
  }
  bool valid = false;
  bool written = false;
  bool diskFull = false;
  {
    ZuPDFFileWriter writer(p_staging);
    valid = writer.isValid();
    if (valid) {
      FPDF_SetNamesForPacker(p_namesForPacker);
      written = FPDF_SaveAsCopy(m_document, &writer, static_cast<FPDF_DWORD>(p_flags)) == 1;
      FPDF_SetNamesForPacker(false);
      written = writer.finish() && written;
      diskFull = writer.hasDiskFull();
    }
  }
  for (int number : qAsConst(hidden))
    FPDF_RestoreIndirectObject(m_document, number);
  if (!written)
    return !valid     ? SaveResult::IOError
           : diskFull ? SaveResult::DiskFull
                      : SaveResult::EngineFailed;
  if (!writtenFileHoldsDocument(p_staging, m_password, m_document))
    return SaveResult::IncompleteFile;
  return SaveResult::Saved;
}

ZuPDFDocument::SaveResult ZuPDFDocument::packStagedFile(ZuOutputFile& p_staging,
                                                        int p_flags,
                                                        int p_pageCount,
                                                        ZuProgressReportInterface* p_progress,
                                                        bool p_namesForPacker,
                                                        bool p_ownAttachmentFilter) {
  // qpdf numbers the objects anew and encrypts every stream with the file's stream filter:
  // an attachment with a filter of its own would be unreadable afterwards.
  QString cause;
  if (p_ownAttachmentFilter) {
    cause =
        tr("Its attachments are encrypted with a filter of their own, which packing would "
           "not keep readable.");
  } else {
    const ZuQPDFResult packed =
        ZuQPDFRun::packObjects(p_staging, m_saveObjectStreams, m_password, p_progress,
                               sameDocumentCheck(m_password, p_pageCount));
    if (packed)
      return SaveResult::Saved;
    cause = packed.message();
  }
  // Without the step the file is whole but large, and keeps every object the engine held:
  // after a blackening also the removed text, which must not leave with the file. It is
  // written again without what nothing reaches. A file written for the packer holds its
  // names as the packer reads them: it is written again as the engine writes them.
  if (m_blackened || p_namesForPacker) {
    const SaveResult rewritten = writeEngineFile(p_staging.path(), p_flags, m_blackened, false);
    if (rewritten != SaveResult::Saved)
      return rewritten;
  }
  qWarning() << "[ZuPDFDocument::save] The saved file can't be packed: written unpacked." << cause;
  addSaveNotice(tr("The file was saved without packing its objects, so it is larger than it "
                   "needs to be.") +
                (cause.isEmpty() ? QString() : QLatin1Char(' ') + cause));
  return SaveResult::Saved;
}

void ZuPDFDocument::dropUnusedWriterResources() {
  // A page with changes not written into its content yet may draw with an entry its content
  // doesn't name so far: its resources stay as they are.
  QVector<QSharedPointer<ZuPDFPage>> held;
  QVector<FPDF_PAGE> pages;
  for (const PageSlot& slot : qAsConst(m_pages)) {
    QSharedPointer<ZuPDFPage> page = slot.weak.toStrongRef();
    if (page && page->handle() && !FPDFPage_ZuHasChanges(page->handle())) {
      pages.append(page->handle());
      held.append(page);
    }
  }
  if (!pages.isEmpty())
    FPDFPage_ZuDropUnusedWriterResources(m_document, pages.data(), pages.size(), nullptr, 0);
}

void ZuPDFDocument::addSaveNotice(const QString& p_text) {
  if (!m_saveNotice.isEmpty())
    m_saveNotice += QStringLiteral("\n\n");
  m_saveNotice += p_text;
}

bool ZuPDFDocument::savesWholeFile(int p_saveFlags, bool p_reduceSize) const {
  // An update appended to a damaged file would leave the damage in it.
  if (m_blackened || m_repaired)
    return true;
  if (p_saveFlags == FPDF_INCREMENTAL)
    return false;
  // A signature covers the file's bytes as they are: they stay, the changes follow them.
  return !(p_saveFlags == 0 && !p_reduceSize && !m_plannedSecurity.needsRun() && m_fileSigned);
}

bool ZuPDFDocument::hasSignatures() const {
  return m_status == Loaded && m_fileSigned;
}

bool ZuPDFDocument::isAnyWriting() {
  return s_writingDocuments.load() > 0;
}

ZuPDFDocument::SaveResult ZuPDFDocument::saveInPlace(int p_saveFlags,
                                                     ZuProgressReportInterface* p_progress) {
  return save(m_filePath, p_saveFlags, p_progress, false, false,
              ZuPDFFileSizeReducerOptions::Maximal);
}

QString ZuPDFDocument::saveResultText(int p_code, const QString& p_path) {
  if (p_code <= int(SaveResult::Saved) || p_code > int(SaveResult::IncompleteFile))
    return QString();
  return saveResultText(static_cast<SaveResult>(p_code), p_path);
}

QString ZuPDFDocument::saveResultText(SaveResult p_result,
                                      const QString& p_path,
                                      const QString& p_cause) {
  const QString text = saveResultMessage(p_result, p_cause);
  return text.isEmpty() ? QString() : text + QStringLiteral("\n\n") + p_path;
}

QString ZuPDFDocument::saveResultMessage(SaveResult p_result, const QString& p_cause) {
  const QString security =
      tr("Failed to apply security settings (password protection and permission).");
  const QString reduction = tr("Failed to reduce file size.");
  QString text;
  switch (p_result) {
    case SaveResult::Saved:
      return QString();
    case SaveResult::NotLoaded:
      text = tr("Internal error. (FNSL)");
      break;
    case SaveResult::IOError:
      text = tr("IO Error.");
      break;
    case SaveResult::WriteProtected:
      text = tr("File is write protected. Try saving the file with another filename.");
      break;
    case SaveResult::WriteProtectedInUse:
      text =
          tr("File is write protected because it is used by another process. Try saving the "
             "file with another filename.");
      break;
    case SaveResult::EngineFailed:
      text = tr("Failed to write file.");
      break;
    case SaveResult::InvalidPath:
      text = tr("Invalid file path for saving.");
      break;
    case SaveResult::FileInUse:
      text = tr("File cannot be written because it is used by another process.");
      break;
    case SaveResult::BackupName:
      text = tr("Saving a backup file is not allowed.");
      break;
    case SaveResult::SecurityFailed:
      text = security;
      break;
    case SaveResult::ReductionFailed:
      text = reduction;
      break;
    case SaveResult::ReductionAndSecurityFailed:
      text = security + QLatin1Char('\n') + reduction;
      break;
    case SaveResult::DiskFull:
      text =
          tr("Failed to write file: the disk is full. The file was not changed; free some "
             "space on the disk or save the file in another place.");
      break;
    case SaveResult::UnreadableEncryption:
      text =
          tr("The document's encryption cannot be read, and its contents are still encrypted, "
             "so they cannot be written without damaging them. The file was not saved.");
      break;
    case SaveResult::IncompleteFile:
      text =
          tr("The document could not be written whole: the written file lacks pages or parts "
             "of the document. The file was not changed.");
      break;
  }
  if (!p_cause.isEmpty())
    text += QLatin1Char(' ') + p_cause;
  return text;
}

void ZuPDFDocument::setPlannedSecurity(const ZuPDFPlannedSecurity& p_security) {
  m_plannedSecurity = p_security;
}

void ZuPDFDocument::prepareSave() {
  {
    const ZuEngineLock locker;
    if (m_status == Loaded) {
      if (m_privateData)
        m_privateData->writeToPdf();
      for (const PageSlot& slot : m_pages) {
        const QSharedPointer<ZuPDFPage> page = slot.weak.toStrongRef();
        if (page)
          page->writePrivateData();
      }
    }
  }
  emit sBeforeSave();
}

void ZuPDFDocument::finishSave() {
  emit sAfterSave();
}

void ZuPDFDocument::beforePrint() {
  emit sBeforePrint();
}

void ZuPDFDocument::afterPrint() {
  emit sAfterPrint();
}
