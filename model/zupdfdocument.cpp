#include "model/zupdfdocument.h"

#include <QThread>
#include <atomic>
#include <climits>

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <errno.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

#include "fpdf_doc.h"
#include "fpdf_edit.h"
#include "fpdf_formfill.h"
#include "fpdf_ppo.h"
#include "fpdf_signature.h"
#include "fpdfview.h"
#include "model/zupdfdocumentfontcache.h"
#include "model/zupdfdocumenthelpers.h"
#include "model/zupdfdocumentprivatedata.h"
#include "model/zupdfformenvironment.h"
#include "model/zupdfidmarking.h"
#include "model/zupdflibrary.h"
#include "model/zupdfobjectrefs.h"
#include "model/zupdfpage.h"
#include "model/zupdfscopedhandles.h"
#include "model/zupdftext_p.h"
#include "pdf/doc/fpdf_zu_doc.h"
#include "pdf/doc/fpdf_zu_pagetree.h"
#include "pdf/doc/fpdf_zu_savecheck.h"
#include "pdf/doc/fpdf_zu_snapshot.h"
#include "qpdf/zuqpdfrun.h"
#include "services/zuprogressreportinterface.h"
#include "services/zuwaitwatch.h"

namespace {

constexpr double A4Width = 595.275590551181;
constexpr double A4Height = 841.8897637795275;

// The engine opens files with the platform's narrow-character call: on this platform the
// file-name encoding of the system.
QByteArray enginePath(const QString& p_path) {
  return QFile::encodeName(p_path);
}

// Copies |p_source| to |p_target|, which must not exist yet (not even as a link), with the
// source's mode; the copy's open file, or -1. The copy shares the source's blocks where the
// file system can (a reflink clone), and is otherwise made by the kernel without a round trip
// through user memory; neither waits for the disk.
int copyForBackup(const QString& p_source, const QString& p_target) {
  const int in = ::open(QFile::encodeName(p_source).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0)
    return -1;
  struct stat info;
  if (::fstat(in, &info) != 0) {
    ::close(in);
    return -1;
  }
  const QByteArray target = QFile::encodeName(p_target);
  const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         info.st_mode & 0777);
  if (out < 0) {
    ::close(in);
    return -1;
  }
  bool copied = ::ioctl(out, FICLONE, in) == 0;
  if (!copied) {
    off_t done = 0;
    copied = true;
    while (done < info.st_size) {
      const ssize_t n =
          ::copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(info.st_size - done), 0);
      if (n > 0) {
        done += n;
        continue;
      }
      if (n < 0 && errno == EINTR)
        continue;
      // Not offered between these file systems (or the source shrank): copy by hand.
      if (n < 0 && done == 0 &&
          (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        for (;;) {
          const ssize_t r = ::read(in, buffer.data(), static_cast<size_t>(buffer.size()));
          if (r < 0 && errno == EINTR)
            continue;
          if (r <= 0) {
            copied = r == 0;
            break;
          }
          for (ssize_t w = 0; w < r;) {
            const ssize_t written =
                ::write(out, buffer.constData() + w, static_cast<size_t>(r - w));
            if (written < 0 && errno == EINTR)
              continue;
            if (written <= 0) {
              copied = false;
              break;
            }
            w += written;
          }
          if (!copied)
            break;
        }
      } else {
        copied = false;
      }
      break;
    }
  }
  ::close(in);
  if (copied)
    return out;
  ::close(out);
  ::unlink(target.constData());
  return -1;
}

}  // namespace

ZuPDFDocument::ZuPDFDocument(const QString& p_path,
                             const QString& p_password,
                             ZuPDFFormEnvironment* p_formField,
                             ZuProgressReportInterface* p_progress)
    : m_path(p_path), m_filePath(p_path), m_formField(p_formField), m_password(p_password) {
  ZuPDFLibrary::instance()->documentMade();
  bool rebuild = false;
  // Asked once before the file is read too: a reporter that lets events through counts its
  // 50 ms from its first question, which are then those of the whole open, not of the count.
  if (p_progress)
    p_progress->isCancelRequested();
  {
    ZuEngineLock locker;
    open();
    rebuild = wantsRebuiltCopy(locker, p_progress);
  }
  if (rebuild)
    openRebuiltCopy();
  const ZuEngineLock locker;
  finishOpen();
}

ZuPDFDocument::ZuPDFDocument(const QString& p_title, const QList<QSizeF>& p_pageSizes) {
  ZuPDFLibrary::instance()->documentMade();
  QList<QSizeF> sizes = p_pageSizes;
  if (sizes.isEmpty())
    sizes.append(QSizeF(A4Width, A4Height));
  createNew(p_title, sizes);
}

ZuPDFDocument::ZuPDFDocument(const QString& p_title, double p_width, double p_height, int p_count) {
  ZuPDFLibrary::instance()->documentMade();
  QList<QSizeF> sizes;
  for (int i = 0; i < qMax(1, p_count); ++i)
    sizes.append(QSizeF(p_width, p_height));
  createNew(p_title, sizes);
}

ZuPDFDocument::~ZuPDFDocument() {
  // A search on another thread stops at its next page.
  m_cancelSearches = true;
  ZuWaitWatch::waitUntil([this]() { return m_runningSearches.load() == 0; },
                         "a wait for a search thread");
  const ZuEngineLock locker;
  m_textSearchCursor.close();
  {
    const auto holds = std::move(m_textHolds);
    m_textHolds.clear();
  }
  for (int i = 0; i < m_pages.size(); ++i) {
    PageSlot& slot = m_pages[i];
    QSharedPointer<ZuPDFPage> page = slot.weak.toStrongRef();
    if (page)
      emit sBeforePageClose(page->index());
    // A page that outlives its document must not reach the closed engine document.
    if (page)
      page->closeForDocument();
    else if (slot.page)
      slot.page->closeForDocument();
  }
  m_pages.clear();
  for (ZuPDFPage* page : m_detachedPages)
    page->closeForDocument();
  m_detachedPages.clear();
  delete m_privateData;
  m_privateData = nullptr;
  delete m_fontCache;
  m_fontCache = nullptr;
  // The kept fonts refer to their document: they go before it.
  FPDF_ZuCloseFontKeeper(m_fontKeeper);
  m_fontKeeper = nullptr;
  delete m_formField;
  m_formField = nullptr;
  if (m_document) {
    ZuPDFPageObjectIdMarking::forgetDocument(m_document);
    ZuPDFAnnotationIdMarking::forgetDocument(m_document);
    ZuPDFBookmarkIdMarking::forgetDocument(m_document);
    ZuPDFObjectRefs::forgetDocument(m_document);
    FPDF_CloseDocument(m_document);
  }
  m_document = nullptr;
  releaseFileBytes();
  // Also after detach(), which leaves the copy the engine reads from.
  if (m_backupFd >= 0) {
    ::close(m_backupFd);
    m_backupFd = -1;
    m_backupPath.clear();
  } else if (!m_backupPath.isEmpty()) {
    QFile::remove(m_backupPath);
  }
  unlockOriginalFile();
  m_status = Unloaded;
  ZuPDFLibrary::instance()->documentGone();
}

QString ZuPDFDocument::statusText(int p_status) {
  switch (p_status) {
    case NotLoadedYet:
      return tr("Document not loaded yet");
    case Unloaded:
      return tr("Document is unloaded");
    case Loaded:
      return tr("Document successfully loaded");
    case FileNotFound:
      return tr("File not found");
    case NotANormalFile:
      return tr("Not a normal file");
    case FileNotReadable:
      return tr("File not readable");
    case FileInUse:
      return tr("File is used by another process");
    case FileNotOpened:
      return tr("File could not be opened.");
    case InvalidFormat:
      return tr("Invalid file format");
    case PasswordWrong:
      return tr("Password wrong");
    case UnsupportedSecurity:
      return tr("Unsupported security scheme");
    case UnknownError:
      return tr("Unknown error");
    default:
      return QString();
  }
}

QString ZuPDFDocument::failureText() const {
  if (m_status == Loaded)
    return QString();
  if (m_status == PasswordWrong && m_password.isEmpty())
    return tr("The file is protected by a password, which is needed to open it.");
  if (m_noPages)
    return tr(
        "The file is damaged and could not be restored: it holds no page that can be "
        "shown.");
  return statusText(m_status);
}

int ZuPDFDocument::statusFromEngineError(unsigned long p_error) {
  switch (p_error) {
    case FPDF_ERR_FILE:
      return FileNotOpened;
    case FPDF_ERR_FORMAT:
      return InvalidFormat;
    case FPDF_ERR_PASSWORD:
      return PasswordWrong;
    case FPDF_ERR_SECURITY:
      return UnsupportedSecurity;
    default:
      return UnknownError;
  }
}

void ZuPDFDocument::open() {
  const QFileInfo info(m_filePath);
  if (!info.exists()) {
    m_status = FileNotFound;
    return;
  }
  // A symbolic link opens the file it leads to (QFileInfo follows links): on this system a
  // link to a document is an ordinary way to reach it. A folder, a device or a pipe is not
  // a document.
  if (!info.isFile()) {
    m_status = NotANormalFile;
    return;
  }
  if (!info.isReadable()) {
    m_status = FileNotReadable;
    return;
  }

  {
    QFile probe(m_filePath);
    if (!probe.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::ExistingOnly)) {
      m_openMode = DirectLoad;
      m_directReason = NotWritable;
    }
  }
  if (m_openMode != DirectLoad && isBackupFileName(m_filePath)) {
    m_openMode = DirectLoad;
    m_directReason = HasBackupName;
  }
  if (m_openMode != DirectLoad)
    m_openMode = info.size() < MemoryLoadLimit ? MemoryLoad : BackupLoad;

  if (m_openMode == MemoryLoad && !loadFromMemory())
    m_openMode = BackupLoad;
  if (m_openMode == BackupLoad && !loadFromBackup()) {
    m_openMode = DirectLoad;
    m_directReason = NoBackupPossible;
  }
  if (m_openMode == DirectLoad)
    loadDirect();

  if (m_document && (m_openMode == MemoryLoad || m_openMode == BackupLoad))
    lockOriginalFile();

  if (!m_document)
    m_status = statusFromEngineError(FPDF_GetLastError());
}

bool ZuPDFDocument::wantsRebuiltCopy(ZuEngineLock& p_locker,
                                     ZuProgressReportInterface* p_progress) {
  if (!m_document)
    return m_status == InvalidFormat || m_status == UnknownError;
  // A signed file keeps the bytes its signatures cover; a full XFA form has its pages from
  // the form.
  if (FPDF_GetSignatureCount(m_document) > 0 || FPDF_GetFormType(m_document) == FORMTYPE_XFA_FULL)
    return false;
  // Every page dictionary is read: some milliseconds for a thousand pages, about half a second
  // for fifty thousand. In steps of some milliseconds, between which the progress lets the
  // windows draw; the document is no one else's yet, and the engine is free for others then.
  const int pagesPerStep = p_progress ? 1000 : INT_MAX;
  int loadable = 0;
  int listed = 0;
  for (int start = 0;; start += pagesPerStep) {
    loadable += FPDF_CountLoadablePagesInRange(m_document, start, pagesPerStep, &listed);
    if (!p_progress || start + pagesPerStep >= listed)
      break;
    p_locker.unlock();
    p_progress->isCancelRequested();
    p_locker.relock();
  }
  m_loadablePages = loadable;
  m_listedPages = listed;
  return m_listedPages == 0 || m_loadablePages < m_listedPages;
}

void ZuPDFDocument::openRebuiltCopy() {
  // A name of the temporary folder for qpdf's copy, held until the copy is read.
  QTemporaryFile reserved(QDir::temp().filePath(QStringLiteral("pdfq-rebuilt-XXXXXX.pdf")));
  if (!reserved.open())
    return;
  reserved.close();
  const QString copy = reserved.fileName();
  const ZuQPDFResult copied = ZuQPDFRun::rebuildCopy(m_filePath, copy, m_password, nullptr);
  if (!copied) {
    // An encrypted file the engine can't read alone is opened with its password, asked for
    // as for any encrypted file.
    if (!m_document && copied.failure == ZuQPDFFailure::PasswordNeeded) {
      const ZuEngineLock locker;
      m_status = PasswordWrong;
    }
    return;
  }

  const ZuEngineLock locker;
  const QByteArray password = m_password.toUtf8();
  ZuScopedDocument rebuilt(FPDF_LoadDocument(enginePath(copy).constData(),
                                             password.isEmpty() ? nullptr : password.constData()));
  if (!rebuilt)
    return;
  int listed = 0;
  const int loadable = FPDF_CountLoadablePages(rebuilt.get(), &listed);
  // The copy replaces the engine's reading of the file only where it shows more of it. A
  // tree that yields no page in either is made of the file's pages afterwards; qpdf's copy
  // keeps every page object the file had for that.
  if (m_document && loadable <= m_loadablePages)
    return;
  closeEngineDocument();
  m_document = rebuilt.release();
  m_repaired = true;
  m_loadablePages = loadable;
  m_listedPages = listed;
  m_status = NotLoadedYet;
  // The copy is read through an open file, as a backup copy is, and its name goes at once.
  const int fd = ::open(enginePath(copy).constData(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    m_backupFd = fd;
    m_backupPath = QStringLiteral("/proc/self/fd/%1").arg(fd);
  }
  // A file this user can't write stays one that a save in place refuses.
  if (m_openMode != DirectLoad || m_directReason == NoBackupPossible) {
    m_openMode = BackupLoad;
    m_directReason = NoReason;
    if (!m_fileLock)
      lockOriginalFile();
  }
}

void ZuPDFDocument::closeEngineDocument() {
  if (m_document)
    FPDF_CloseDocument(m_document);
  m_document = nullptr;
  releaseFileBytes();
  if (m_backupFd >= 0) {
    ::close(m_backupFd);
    m_backupFd = -1;
  } else if (!m_backupPath.isEmpty()) {
    QFile::remove(m_backupPath);
  }
  m_backupPath.clear();
}

void ZuPDFDocument::finishOpen() {
  if (!m_document)
    return;
  if (FPDF_GetFormType(m_document) != FORMTYPE_XFA_FULL) {
    // The counts of a signed file were not taken before.
    if (m_listedPages < 0)
      m_loadablePages = FPDF_CountLoadablePages(m_document, &m_listedPages);
    if (m_loadablePages == 0) {
      const int rebuilt = FPDF_RebuildPageTree(m_document);
      if (rebuilt > 0) {
        m_repaired = true;
        m_loadablePages = m_listedPages = rebuilt;
      }
    } else if (FPDF_GetSignatureCount(m_document) == 0) {
      // A tree that loops or lists a branch twice is shown as the pages a reader's walk
      // finds: it is rebuilt as those pages, before the form environment takes the document,
      // so that no edit and no save walks it again. A signed file keeps its tree as signed.
      const int rebuilt = FPDF_RepairPageTree(m_document);
      if (rebuilt > 0) {
        m_repaired = true;
        m_pageTreeRebuilt = true;
        m_loadablePages = m_listedPages = rebuilt;
      }
    }
    // An empty document in place of the file would be saved over it: the open fails. Pages
    // the tree lists and that don't load are shown as pages that failed.
    if (m_listedPages == 0) {
      closeEngineDocument();
      unlockOriginalFile();
      m_noPages = true;
      m_status = InvalidFormat;
      return;
    }
  }
  afterLoad();
  // The repair is a change of the document until a save writes it: the title has its "*",
  // Ctrl+S is enabled, and a close asks before the repair is given up.
  if (m_repaired)
    setModified(true);
}

bool ZuPDFDocument::loadFromMemory() {
  // One read of the whole file into memory that isn't cleared first. The memory is mapped
  // with its pages made at once: a fresh buffer of some megabytes otherwise takes a page
  // fault for every 4 KiB while it is read into, which costs more than the read itself.
  QFile file(m_filePath);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
    return false;
  const qint64 size = file.size();
  static char empty = 0;
  if (size > 0) {
    const size_t mapped = static_cast<size_t>(size);
    void* memory = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (memory == MAP_FAILED)
      return false;
    m_fileBytes = static_cast<char*>(memory);
    m_fileBytesMapped = mapped;
  }
  char* bytes = m_fileBytes ? m_fileBytes : &empty;
  qint64 done = 0;
  while (done < size) {
    const qint64 n = file.read(bytes + done, size - done);
    if (n <= 0)
      break;
    done += n;
  }
  m_fileBytesSize = static_cast<size_t>(done);
  file.close();
  const QByteArray password = m_password.toUtf8();
  m_document = FPDF_LoadMemDocument(bytes, static_cast<int>(m_fileBytesSize),
                                    password.isEmpty() ? nullptr : password.constData());
  return true;
}

void ZuPDFDocument::releaseFileBytes() {
  if (m_fileBytes)
    ::munmap(m_fileBytes, m_fileBytesMapped);
  m_fileBytes = nullptr;
  m_fileBytesSize = 0;
  m_fileBytesMapped = 0;
}

bool ZuPDFDocument::loadFromBackup() {
  for (int n = 0; n < 1000; ++n) {
    const QString name = QStringLiteral("%1.%2.bak").arg(m_path).arg(n, 3, 10, QLatin1Char('0'));
    const int fd = copyForBackup(m_filePath, name);
    if (fd < 0)
      continue;
    // The copy is read through its open file only: in a folder that another account may write,
    // its name may become a link to any file meanwhile. And its name leaves the user's folder
    // at once, so that no copy stays beside the file when the program ends without closing it
    // (killed, crashed). The document reaches it as /proc/self/fd/N for as long as it lives.
    const QString byDescriptor = QStringLiteral("/proc/self/fd/%1").arg(fd);
    const QByteArray password = m_password.toUtf8();
    m_document = FPDF_LoadDocument(enginePath(byDescriptor).constData(),
                                   password.isEmpty() ? nullptr : password.constData());
    // Only our copy goes: a name that holds another file now is left alone.
    struct stat copy = {};
    struct stat named = {};
    if (::fstat(fd, &copy) == 0 && ::lstat(enginePath(name).constData(), &named) == 0 &&
        copy.st_dev == named.st_dev && copy.st_ino == named.st_ino) {
      ::unlink(enginePath(name).constData());
    }
    m_backupFd = fd;
    m_backupPath = byDescriptor;
    return true;
  }
  return false;
}

void ZuPDFDocument::loadDirect() {
  const QByteArray password = m_password.toUtf8();
  m_document = FPDF_LoadDocument(enginePath(m_filePath).constData(),
                                 password.isEmpty() ? nullptr : password.constData());
}

void ZuPDFDocument::afterLoad() {
  m_status = Loaded;
  if (!FPDF_DocumentHasValidCrossReferenceTable(m_document))
    qDebug() << "Document has invalid cross reference table.";
  // Only the file's own signatures cover bytes that a save must keep.
  m_fileSigned = FPDF_GetSignatureCount(m_document) > 0;
  // A page the tree lists twice is two pages to the reader: each listing is edited, and
  // numbered, on its own, whichever save writes it. A signed file keeps its tree as signed.
  // Before the form environment: it reads the pages as they stay.
  if (!m_fileSigned)
    FPDF_SeparateRepeatedPages(m_document);
  if (m_formField)
    m_formField->init(this);
  m_permissions = static_cast<int>(FPDF_GetDocPermissions(m_document));
  int version = 0;
  m_saveObjectStreams = FPDF_HasCrossReferenceStream(m_document) ||
                        !FPDF_GetFileVersion(m_document, &version) || version >= 15;
  m_pages = QVector<PageSlot>(FPDF_GetPageCount(m_document));
  // The geometry of all pages is read on first use, so that opening touches no page.
  m_pageGeometryDirty = true;
}

void ZuPDFDocument::createNew(const QString& p_title, const QList<QSizeF>& p_pageSizes) {
  const ZuEngineLock locker;
  m_title = p_title.trimmed().isEmpty() ? tr("Unnamed") : p_title;
  m_openMode = NewDocument;
  m_document = FPDF_CreateNewDocument();
  if (!m_document) {
    m_status = UnknownError;
    return;
  }
  m_status = Loaded;
  for (int i = 0; i < p_pageSizes.size(); ++i)
    insertPage(i, p_pageSizes[i].width(), p_pageSizes[i].height());
  setModified(true);
}

void ZuPDFDocument::lockOriginalFile() {
  unlockOriginalFile();
  m_fileLock = new QFile(m_filePath);
  m_fileLock->open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::ExistingOnly);
}

void ZuPDFDocument::unlockOriginalFile() {
  if (!m_fileLock)
    return;
  m_fileLock->close();
  if (m_removeLockedFile) {
    m_fileLock->remove();
    m_removeLockedFile = false;
  }
  delete m_fileLock;
  m_fileLock = nullptr;
}

QSharedPointer<ZuPDFPage> ZuPDFDocument::share(ZuPDFPage* p_page) {
  return QSharedPointer<ZuPDFPage>(p_page);
}

QSharedPointer<ZuPDFPage> ZuPDFDocument::page(int p_index, bool p_load) {
  const ZuEngineLock locker;
  if (m_status != Loaded || p_index < 0 || p_index >= m_pages.size())
    return {};
  PageSlot& slot = m_pages[p_index];
  QSharedPointer<ZuPDFPage> page = slot.weak.toStrongRef();
  if (page && page->isFormPending() && m_formField && m_formField->isFormThread())
    m_formField->takeInPage(page.data());
  if (page || !p_load)
    return page;
  if (slot.page) {
    // The last holder let go, but the page still waits for the lock to close: it goes on in
    // a new object, so the index never has two engine pages.
    ZuPDFPage* successor = new ZuPDFPage(nullptr, p_index);
    slot.page->handOverTo(successor);
    successor->m_document = this;
    page = share(successor);
    slot.weak = page;
    slot.page = successor;
    if (page->isFormPending() && m_formField && m_formField->isFormThread())
      m_formField->takeInPage(page.data());
    // A page with a text selection shows it as soon as it is loaded.
    if (!slot.textSelection.isEmpty())
      page->pageText();
    return page;
  }
  page = share(new ZuPDFPage(this, p_index));
  slot.weak = page;
  slot.page = page.data();
  emit sAfterPageLoaded(p_index);
  if (!m_pages[p_index].textSelection.isEmpty())
    page->pageText();
  return page;
}

quint64 ZuPDFDocument::newPageIdentity() {
  static std::atomic<quint64> s_next{1};
  return s_next++;
}

quint64 ZuPDFDocument::pageIdentity(int p_index) const {
  return p_index >= 0 && p_index < m_pages.size() ? m_pages[p_index].identity : 0;
}

quint64 ZuPDFDocument::pageContentVersion(int p_index) const {
  return p_index >= 0 && p_index < m_pages.size() ? m_pages[p_index].contentVersion : 0;
}

void ZuPDFDocument::notePageContentChanged(int p_index) {
  const ZuEngineLock locker;
  ++m_contentVersion;
  if (p_index >= m_pages.size())
    return;
  if (p_index >= 0) {
    m_pages[p_index].contentVersion = m_contentVersion;
    return;
  }
  for (PageSlot& slot : m_pages)
    slot.contentVersion = m_contentVersion;
}

int ZuPDFDocument::pageCount() const {
  const ZuEngineLock locker;
  return m_pages.size();
}

bool ZuPDFDocument::insertPage(int p_index, double p_width, double p_height) {
  const ZuEngineLock locker;
  if (m_status != Loaded || p_index < 0 || p_index > m_pages.size())
    return false;
  ZuPDFPage* created = new ZuPDFPage(this, p_index, p_width, p_height, true);
  if (!created->isLoaded()) {
    created->m_document = nullptr;
    delete created;
    return false;
  }
  QSharedPointer<ZuPDFPage> page = share(created);
  PageSlot slot;
  slot.weak = page;
  slot.page = created;
  m_pages.insert(p_index, slot);
  emit sAfterPageLoaded(p_index);
  renumberPages(p_index + 1);
  m_pageGeometryDirty = true;
  followPageOrder(ZuPDFPageOrderChange::Inserted, p_index);
  return true;
}

void ZuPDFDocument::followPageOrder(ZuPDFPageOrderChange::Kind p_kind,
                                    int p_index,
                                    int p_count,
                                    int p_target) {
  ZuPDFPageOrderChange change;
  change.kind = p_kind;
  change.index = p_index;
  change.count = p_count;
  change.target = p_target;
  change.newPageCount = m_pages.size();
  m_textSearchState.followPageOrder(change);
  m_annotationSearchState.followPageOrder(change);
  // The engine's search handle of a page taken out is of no use any more.
  if (m_runningSearches.load() == 0 && m_textSearchCursor.page &&
      m_textSearchCursor.page->index() < 0)
    m_textSearchCursor.close();
}

bool ZuPDFDocument::reloadPageContent(int p_index) {
  const ZuEngineLock locker;
  if (m_status != Loaded || p_index < 0 || p_index >= m_pages.size())
    return false;
  QSharedPointer<ZuPDFPage> page = m_pages[p_index].weak.toStrongRef();
  if (!page || !page->handle() || !FPDFPage_ReloadContent(page->handle()))
    return false;
  // Pages let go of earlier may still share the engine page: none keeps a text of the old
  // objects.
  page->resetText();
  for (ZuPDFPage* detached : m_detachedPages) {
    if (detached->handle() == page->handle())
      detached->resetText();
  }
  notePageContentChanged(p_index);
  return true;
}

bool ZuPDFDocument::unloadPage(int p_index) {
  const ZuEngineLock locker;
  if (m_status != Loaded || p_index < 0 || p_index >= m_pages.size())
    return false;
  emit sBeforePageClose(p_index);
  // A holder may keep the unloaded page: it must still close before the document does, and
  // the next request makes a new page for the index, so the old one no longer names it.
  PageSlot& slot = m_pages[p_index];
  if (slot.page) {
    slot.page->setIndex(-1);
    m_detachedPages.append(slot.page);
    releaseTextHold(slot.page);
  }
  // Still the same page with the same content.
  slot.weak.clear();
  slot.page = nullptr;
  return true;
}

void ZuPDFDocument::replaceFormField(ZuPDFFormEnvironment* p_formField) {
  const ZuEngineLock locker;
  if (p_formField == m_formField)
    return;
  delete m_formField;
  m_formField = p_formField;
  if (m_formField && m_status == Loaded)
    m_formField->init(this);
}

QList<int> ZuPDFDocument::loadedPageIndexes() const {
  const ZuEngineLock locker;
  QList<int> pages;
  for (int i = 0; i < m_pages.size(); ++i)
    if (m_pages[i].weak.toStrongRef())
      pages.append(i);
  return pages;
}

bool ZuPDFDocument::allPagesLoaded() const {
  const ZuEngineLock locker;
  for (const PageSlot& slot : m_pages) {
    if (!slot.weak.toStrongRef())
      return false;
  }
  return true;
}

void ZuPDFDocument::renumberPages(int p_from, int p_to) {
  const int last = p_to < 0 ? m_pages.size() - 1 : qMin(p_to, m_pages.size() - 1);
  for (int i = qMax(0, p_from); i <= last; ++i) {
    if (m_pages[i].page)
      m_pages[i].page->setIndex(i);
  }
}

void ZuPDFDocument::forgetPage(ZuPDFPage* p_page) {
  const int index = p_page->index();
  if (index >= 0 && index < m_pages.size() && m_pages[index].page == p_page) {
    m_pages[index].page = nullptr;
    return;
  }
  for (PageSlot& slot : m_pages) {
    if (slot.page == p_page)
      slot.page = nullptr;
  }
  m_detachedPages.removeAll(p_page);
}

void ZuPDFDocument::removeSlot(int p_index) {
  ZuPDFPage* alive = m_pages[p_index].page;
  m_pages.remove(p_index);
  // A holder may keep the page object of a deleted page; it must still close before the
  // document does, and no longer names a page of the document.
  if (alive) {
    alive->setIndex(-1);
    m_detachedPages.append(alive);
    releaseTextHold(alive);
  }
}

void ZuPDFDocument::releaseTextHold(ZuPDFPage* p_page) {
  QSharedPointer<ZuPDFPage> held = m_textHolds.take(p_page);
  if (held)
    QMetaObject::invokeMethod(
        this, [held]() mutable { held.reset(); }, Qt::QueuedConnection);
}

bool ZuPDFDocument::deletePage(int p_index) {
  return takePageOut(p_index, nullptr);
}

FPDF_REMOVEDPAGE ZuPDFDocument::deletePageKeepRemnants(int p_index) {
  FPDF_REMOVEDPAGE remnants = nullptr;
  return takePageOut(p_index, &remnants) ? remnants : nullptr;
}

bool ZuPDFDocument::takePageOut(int p_index, FPDF_REMOVEDPAGE* p_remnants) {
  const ZuEngineLock locker;
  if (m_status != Loaded || p_index < 0 || p_index >= m_pages.size())
    return false;
  emit sBeforePageClose(p_index);
  removeSlot(p_index);
  // The cache has let the page go already: the engine must follow.
  if (p_remnants) {
    if (!FPDFPage_DeleteAndKeepRemnants(m_document, p_index, p_remnants) || !*p_remnants)
      throw std::runtime_error("FPDFPage_DeleteAndKeepRemnants must succeed.");
  } else if (!FPDFPage_Delete(m_document, p_index)) {
    throw std::runtime_error("FPDFPage_Delete must succeed.");
  }
  renumberPages(p_index);
  m_pageGeometryDirty = true;
  followPageOrder(ZuPDFPageOrderChange::Removed, p_index);
  return true;
}

bool ZuPDFDocument::restorePage(int p_index, FPDF_REMOVEDPAGE* p_remnants) {
  const ZuEngineLock locker;
  if (m_status != Loaded || p_index < 0 || p_index > m_pages.size() || !p_remnants ||
      !*p_remnants) {
    return false;
  }
  if (!FPDFPage_Reattach(m_document, p_index, p_remnants))
    return false;
  // The page object is made on the next request, as for any page not held.
  m_pages.insert(p_index, PageSlot());
  renumberPages(p_index + 1);
  m_pageGeometryDirty = true;
  followPageOrder(ZuPDFPageOrderChange::Inserted, p_index);
  return true;
}

bool ZuPDFDocument::movePage(int p_from, int p_to) {
  const ZuEngineLock locker;
  if (m_status != Loaded)
    return false;
  if (p_to == p_from || p_to == p_from + 1)
    return true;
  const int count = m_pages.size();
  if (p_from < 0 || p_from >= count || p_to < 0 || p_to > count)
    return false;
  if (!FPDFPage_Move(m_document, p_from, p_to))
    return false;
  const int target = p_from < p_to ? p_to - 1 : p_to;
  const PageSlot moved = m_pages[p_from];
  m_pages.remove(p_from);
  m_pages.insert(target, moved);
  renumberPages(qMin(p_from, target), qMax(p_from, target));
  m_pageGeometryDirty = true;
  followPageOrder(ZuPDFPageOrderChange::Moved, p_from, 1, target);
  return true;
}

bool ZuPDFDocument::importPages(ZuPDFDocument* p_source,
                                int p_insertAt,
                                bool p_useRanges,
                                const QVector<ZuPDFPageRange>& p_ranges,
                                int* p_importedCount,
                                bool* p_secondResult) {
  const ZuEngineLock locker;
  if (p_importedCount)
    *p_importedCount = 0;
  if (p_secondResult)
    *p_secondResult = false;
  if (!p_source || p_source == this || m_status != Loaded || p_source->m_status != Loaded ||
      p_insertAt < 0 || p_insertAt > m_pages.size()) {
    return false;
  }
  if (p_useRanges && p_ranges.isEmpty())
    return true;
  if (p_source->m_pages.isEmpty() || !m_document || !p_source->m_document)
    return false;

  QByteArray rangeText;
  if (p_useRanges) {
    QVector<ZuPDFPageRange::Run> runs;
    ZuPDFPageRange::expandList(p_ranges, p_source->m_pages.size(), runs);
    if (runs.isEmpty())
      return false;
    QStringList items;
    for (const ZuPDFPageRange::Run& run : runs) {
      items.append(run.first == run.second
                       ? QString::number(run.first + 1)
                       : QStringLiteral("%1-%2").arg(run.first + 1).arg(run.second + 1));
    }
    rangeText = items.join(QLatin1Char(',')).toUtf8();
  }

  // The layer tells how many pages it made and whether form fields came along.
  int count = 0;
  int fieldsAdded = 0;
  FPDF_ImportPages(m_document, p_source->m_document,
                   rangeText.isEmpty() ? nullptr : rangeText.constData(), p_insertAt, &count,
                   &fieldsAdded);
  const bool second = fieldsAdded != 0;
  if (count <= 0)
    return false;

  m_pages.insert(p_insertAt, count, PageSlot());
  for (int i = p_insertAt; i < p_insertAt + count; ++i)
    m_pages[i].identity = newPageIdentity();
  renumberPages(p_insertAt + count);
  m_pageGeometryDirty = true;
  followPageOrder(ZuPDFPageOrderChange::Inserted, p_insertAt, count);
  if (p_importedCount)
    *p_importedCount = count;
  if (p_secondResult)
    *p_secondResult = second;
  return true;
}

ZuPDFDocumentPrivateData* ZuPDFDocument::privateData() {
  if (m_status != Loaded)
    return nullptr;
  if (!m_privateData)
    m_privateData = new ZuPDFDocumentPrivateData(m_document);
  return m_privateData;
}

ZuPDFDocumentFontCache* ZuPDFDocument::fontCache() {
  if (!m_document)
    return nullptr;
  if (m_fontCache && m_fontCache->document() != m_document) {
    delete m_fontCache;
    m_fontCache = nullptr;
  }
  if (!m_fontCache)
    m_fontCache = new ZuPDFDocumentFontCache(m_document);
  return m_fontCache;
}

void ZuPDFDocument::keepPageFonts(FPDF_PAGE p_page) {
  const ZuEngineLock locker;
  if (!m_document || !p_page)
    return;
  // Bounded: a long document with a different font on every page keeps the ones its recent
  // pages used.
  constexpr int kMaxFonts = 128;
  constexpr int64_t kMaxProgramBytes = 32 * 1024 * 1024;
  if (!m_fontKeeper)
    m_fontKeeper = FPDF_ZuOpenFontKeeper(m_document, kMaxFonts, kMaxProgramBytes);
  FPDF_ZuKeepPageFonts(m_fontKeeper, p_page);
}

void ZuPDFDocument::releaseKeptFonts() {
  const ZuEngineLock locker;
  FPDF_ZuClearFontKeeper(m_fontKeeper);
}

const ZuPDFPageGeometry& ZuPDFDocument::pageGeometry() {
  return pageGeometryUpTo(-1);
}

const ZuPDFPageGeometry& ZuPDFDocument::pageGeometryUpTo(int p_count) {
  // What is read already is at hand without the engine lock, which a render thread may hold.
  if (!m_pageGeometryDirty &&
      m_pageGeometryRead >=
          (p_count < 0 ? m_pageGeometry.pages.size() : qMin(p_count, m_pageGeometry.pages.size())))
    return m_pageGeometry;
  const ZuEngineLock locker;
  restartPageGeometry();
  const int count = m_pageGeometry.pages.size();
  readPageGeometry(p_count < 0 ? count : qMin(p_count, count));
  return m_pageGeometry;
}

bool ZuPDFDocument::readMorePageGeometry(int p_budgetMs) {
  ZuEngineMutex* mutex = ZuPDFLibrary::instance()->mutex();
  if (mutex && !mutex->tryLock())
    return isPageGeometryComplete();
  QElapsedTimer clock;
  clock.start();
  restartPageGeometry();
  readPageGeometry(m_pageGeometry.pages.size(), &clock, p_budgetMs);
  const bool complete = isPageGeometryComplete();
  if (mutex)
    mutex->unlock();
  return complete;
}

void ZuPDFDocument::markPageGeometryDirty() {
  const ZuEngineLock locker;
  m_pageGeometryDirty = true;
}

void ZuPDFDocument::restartPageGeometry() {
  if (!m_pageGeometryDirty)
    return;
  m_pageGeometryDirty = false;
  m_pageGeometryRead = 0;
  ++m_pageGeometryGeneration;
  ++m_pageGeometryEpoch;
  m_pageGeometry.pages.clear();
  if (m_document)
    m_pageGeometry.pages.resize(m_pages.size());
}

void ZuPDFDocument::readPageGeometry(int p_count, const QElapsedTimer* p_clock, qint64 p_deadline) {
  const int count = m_pageGeometry.pages.size();
  const int first = m_pageGeometryRead;
  if (first >= qMin(p_count, count))
    return;
  // Read while the lock is held once: the form type and the page dictionaries.
  const bool xfaPages = hasXfaPages();
  ZuPDFPageGeometryEntry* entries = m_pageGeometry.pages.data();
  bool changed = false;
  int i = first;
  for (; i < qMin(p_count, count); ++i) {
    ZuPDFPageGeometryEntry entry;
    readPageGeometryEntry(i, xfaPages, &entry);
    if (entry != entries[i]) {
      entries[i] = entry;
      changed = true;
    }
    // The clock is looked at every few pages: one page takes some microseconds.
    if (p_clock && (i - first) % 16 == 15 && p_clock->elapsed() >= p_deadline) {
      ++i;
      break;
    }
  }
  m_pageGeometryRead = i;
  // The pages after the ones read repeat the last one, so that a layout of what is known
  // places them where they most likely are.
  if (i > 0 && i < count && entries[i] != entries[i - 1]) {
    const ZuPDFPageGeometryEntry last = entries[i - 1];
    for (int k = i; k < count; ++k)
      entries[k] = last;
    changed = true;
  }
  if (changed)
    ++m_pageGeometryGeneration;
}

bool ZuPDFDocument::readPageGeometryEntry(int p_index,
                                          bool p_xfaPages,
                                          ZuPDFPageGeometryEntry* p_entry) {
  if (p_xfaPages) {
    // A full XFA form has its pages only once they are loaded.
    const QSharedPointer<ZuPDFPage> page = this->page(p_index);
    if (!page || !page->isLoaded())
      return false;
    p_entry->size = QSizeF(page->width(), page->height());
    p_entry->rotation = page->rotation();
    const QRectF box = page->box();
    p_entry->box = QRectF(box.left(), box.top(), box.right() - box.left(), box.bottom() - box.top())
                       .normalized();
    return true;
  }
  double left = 0, top = 0, right = 0, bottom = 0;
  if (!FPDF_GetPageBoundingBoxByIndex(m_document, p_index, &left, &top, &right, &bottom))
    return false;
  int rotation = 0;
  FPDF_GetPageRotationByIndex(m_document, p_index, &rotation);
  p_entry->rotation = rotation;
  // The page size is the bounding box's, turned with the page: the engine takes the
  // differences of its single-precision edges, and so does this.
  const double width = static_cast<float>(right) - static_cast<float>(left);
  const double height = static_cast<float>(top) - static_cast<float>(bottom);
  p_entry->size = rotation % 2 ? QSizeF(height, width) : QSizeF(width, height);
  p_entry->box = QRectF(left, top, right - left, bottom - top).normalized();
  return true;
}

bool ZuPDFDocument::hasXfaPages() const {
  return FPDF_GetFormType(m_document) == FORMTYPE_XFA_FULL;
}

bool ZuPDFDocument::geometryByIndex(int p_index,
                                    const std::function<void(const ZuPDFPage&)>& p_fromPage,
                                    const std::function<bool()>& p_fromPageTree) {
  const ZuEngineLock locker;
  if (m_status != Loaded || p_index < 0 || p_index >= m_pages.size())
    return false;
  if (!hasXfaPages())
    return p_fromPageTree();
  const QSharedPointer<ZuPDFPage> page = this->page(p_index);
  if (!page || !page->isLoaded())
    return false;
  p_fromPage(*page);
  return true;
}

bool ZuPDFDocument::pageSize(int p_index, double* p_width, double* p_height) {
  *p_width = 0;
  *p_height = 0;
  return geometryByIndex(
      p_index,
      [&](const ZuPDFPage& p_page) {
        *p_width = p_page.width();
        *p_height = p_page.height();
      },
      [&] { return FPDF_GetPageSizeByIndex(m_document, p_index, p_width, p_height) != 0; });
}

bool ZuPDFDocument::pageRotation(int p_index, int* p_rotation) {
  *p_rotation = 0;
  return geometryByIndex(
      p_index, [&](const ZuPDFPage& p_page) { *p_rotation = p_page.rotation(); },
      [&] { return FPDF_GetPageRotationByIndex(m_document, p_index, p_rotation) != 0; });
}

bool ZuPDFDocument::pageBox(int p_index,
                            double* p_left,
                            double* p_top,
                            double* p_right,
                            double* p_bottom) {
  *p_left = *p_top = *p_right = *p_bottom = 0;
  return geometryByIndex(
      p_index,
      [&](const ZuPDFPage& p_page) {
        const QRectF box = p_page.box();
        *p_left = box.left();
        *p_top = box.top();
        *p_right = box.right();
        *p_bottom = box.bottom();
      },
      [&] {
        return FPDF_GetPageBoundingBoxByIndex(m_document, p_index, p_left, p_top, p_right,
                                              p_bottom) != 0;
      });
}

void ZuPDFDocument::loadedPageHandles(QVector<FPDF_PAGE>& p_handles) const {
  const ZuEngineLock locker;
  p_handles.clear();
  if (m_status != Loaded)
    return;
  for (const PageSlot& slot : m_pages) {
    if (slot.page && slot.page->handle())
      p_handles.append(slot.page->handle());
  }
}

int ZuPDFDocument::pageIndexOf(FPDF_PAGE p_page) const {
  const ZuEngineLock locker;
  if (m_status != Loaded || !p_page)
    return -1;
  for (int i = 0; i < m_pages.size(); ++i) {
    if (m_pages[i].page && m_pages[i].page->handle() == p_page)
      return i;
  }
  return -1;
}

bool ZuPDFDocument::detach(const QString& p_title) {
  if (m_status != Loaded)
    return false;
  if (m_openMode == NewDocument)
    return true;
  if (m_openMode != DirectLoad && m_openMode != MemoryLoad && m_openMode != BackupLoad)
    return false;
  // The content no longer depends on the source: it is held in memory or read from the copy,
  // so the source goes with its lock. A document read directly from its file keeps the file.
  if (m_openMode == MemoryLoad || m_openMode == BackupLoad) {
    m_removeLockedFile = true;
    unlockOriginalFile();
  }
  m_path.clear();
  m_filePath.clear();
  m_openMode = NewDocument;
  m_directReason = NoReason;
  m_title = p_title.trimmed().isEmpty() ? tr("Unnamed") : p_title;
  return true;
}

QString ZuPDFDocument::documentInfo(int p_key) const {
  const ZuEngineLock locker;
  const QString key = documentInfoKey(p_key);
  if (m_status != Loaded || !m_document || key.isEmpty())
    return QString();
  const QByteArray tag = key.toLatin1();
  return ZuPDFText::readUtf16([&](FPDF_WCHAR* p_buffer, unsigned long p_length) {
    return FPDF_GetMetaText(m_document, tag.constData(), p_buffer, p_length);
  });
}

bool ZuPDFDocument::isBackupFileName(const QString& p_path, int* p_number) {
  const QString name = QFileInfo(p_path).fileName();
  if (!name.endsWith(QLatin1String(".bak"), Qt::CaseInsensitive))
    return false;
  const QString base = name.left(name.size() - 4);
  static const QRegularExpression digits(QStringLiteral("\\.([0-9]{3})$"));
  const QRegularExpressionMatch match = digits.match(base);
  if (base.size() < 5 || !match.hasMatch())
    return false;
  if (p_number)
    *p_number = match.captured(1).toInt();
  return true;
}

bool ZuPDFDocument::isOpenedInPlace() const {
  return m_status == Loaded && m_openMode == DirectLoad && m_filePath == m_path;
}

bool ZuPDFDocument::isSameFile(const QString& p_path) const {
  if (m_status != Loaded || m_openMode == NewDocument || m_filePath.isEmpty() || p_path.isEmpty())
    return false;
  // Whatever was loaded (the file itself, its bytes or a backup copy of it), the document
  // stands for the file the user opened.
  return ZuPDFDocument::namesSameFile(p_path, m_filePath);
}

bool ZuPDFDocument::namesSameFile(const QString& p_first, const QString& p_second) {
  if (p_first.isEmpty() || p_second.isEmpty())
    return false;
  // Two names of one file share device and inode, whether through a symbolic link, a hard
  // link or another spelling of the path.
  struct stat first;
  struct stat second;
  const bool firstExists = ::stat(QFile::encodeName(p_first).constData(), &first) == 0;
  const bool secondExists = ::stat(QFile::encodeName(p_second).constData(), &second) == 0;
  if (firstExists && secondExists)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  if (firstExists != secondExists)
    return false;
  // Neither exists (a file removed while it is open, a name not yet written): the same name
  // in the same folder, with the folder's links resolved where it exists.
  auto canonical = [](const QString& p_path) {
    const QFileInfo info(p_path);
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                            : folder + QLatin1Char('/') + info.fileName();
  };
  return canonical(p_first) == canonical(p_second);
}

FPDF_FORMHANDLE ZuPDFFormEnvironment::formHandleOf(const ZuPDFDocument* p_document) {
  ZuPDFFormEnvironment* environment = p_document ? p_document->formField() : nullptr;
  return environment ? environment->formHandle() : nullptr;
}
