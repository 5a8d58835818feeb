#include "model/zupdfdocumentwidetext.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include "model/zupdfdocument.h"
#include "model/zupdfdocumentfontcache.h"
#include "model/zupdflibrary.h"
#include "model/zupdfpage.h"
#include "pdf/doc/fpdf_zu_edit.h"
#include "pdf/doc/fpdf_zu_objstore.h"
#include "pdf/doc/fpdf_zu_snapshot.h"
#include "pdf/doc/fpdf_zu_writercleanup.h"
#include "services/zuprogressreportinterface.h"

namespace {
ZuPDFDocumentWideTextPainter*& installedPainter() {
  static ZuPDFDocumentWideTextPainter* s_painter = nullptr;
  return s_painter;
}
}  // namespace

ZuPDFDocumentWideTextPainter::~ZuPDFDocumentWideTextPainter() = default;

ZuPDFDocumentWideTextPainter* ZuPDFDocumentWideTextPainter::instance() {
  return installedPainter();
}

void ZuPDFDocumentWideTextPainter::install(ZuPDFDocumentWideTextPainter* p_painter) {
  installedPainter() = p_painter;
}

QVector<int> zuDocumentWideTextPages(int p_pageCount,
                                     bool p_useRange,
                                     int p_first,
                                     int p_last,
                                     bool p_usePageList,
                                     const QVector<int>* p_pages) {
  int first = 0;
  int last = p_pageCount - 1;
  if (p_useRange) {
    if (p_last < p_first || p_last < 0 || p_first >= p_pageCount)
      return {};
    first = qBound(0, p_first, p_pageCount - 1);
    last = qBound(0, p_last, p_pageCount - 1);
  }
  if (last < first)
    return {};
  QVector<int> result;
  if (p_usePageList) {
    if (!p_pages)
      return {};
    // The range only serves the checks above; entries outside the document are no pages.
    QSet<int> distinct;
    for (int index : *p_pages)
      if (index >= 0 && index < p_pageCount)
        distinct.insert(index);
    result = QVector<int>(distinct.begin(), distinct.end());
    std::sort(result.begin(), result.end());
    return result;
  }
  result.reserve(last - first + 1);
  for (int i = first; i <= last; ++i)
    result.append(i);
  return result;
}

QVector<QPair<int, int>> ZuDocumentWideTextFields::find(const QString& p_text) {
  QVector<QPair<int, int>> fields;
  static const QRegularExpression kField(QStringLiteral("\\{[nN]\\}"));
  QRegularExpressionMatchIterator matches = kField.globalMatch(p_text);
  while (matches.hasNext()) {
    const QRegularExpressionMatch match = matches.next();
    fields.append({match.capturedStart(), match.capturedLength()});
  }
  return fields;
}

bool ZuDocumentWideTextFields::contains(const QString& p_text) {
  return p_text.contains(QLatin1String("{n}")) || p_text.contains(QLatin1String("{N}"));
}

QString ZuDocumentWideTextFields::expand(const QString& p_text, int p_pageIndex, int p_pageCount) {
  QString result = p_text;
  const QVector<QPair<int, int>> fields = find(p_text);
  for (int i = fields.size() - 1; i >= 0; --i) {
    const bool count = result.at(fields[i].first + 1) == QLatin1Char('N');
    result.replace(fields[i].first, fields[i].second,
                   QString::number(count ? p_pageCount : p_pageIndex + 1));
  }
  return result;
}

QVector<int> ZuPDFDocument::applyDocumentWideText(ZuProgressReportInterface* p_progress,
                                                  int p_mode,
                                                  bool p_onlyKinds,
                                                  const ZuPDFDocumentWideTextKindSet* p_kinds,
                                                  bool p_useRange,
                                                  int p_first,
                                                  int p_last,
                                                  bool p_usePageList,
                                                  const QVector<int>* p_pages,
                                                  int p_skipPage) {
  // The texts of a document opened with them are read from the file here when nothing asked
  // for them before: they follow page changes as well.
  ZuPDFDocumentPrivateData* data = privateData();
  if (!data)
    return {};
  auto* item = dynamic_cast<ZuPDFDocumentPrivateData::TextDocumentsItem*>(
      data->item(ZuPDFDocumentPrivateData::TextDocumentsId));
  if (!item)
    return {};
  const int pageCount = this->pageCount();
  const QVector<int> pages =
      zuDocumentWideTextPages(pageCount, p_useRange, p_first, p_last, p_usePageList, p_pages);
  if (pages.isEmpty())
    return {};
  QList<ZuPDFDocumentPrivateData::TextDocument*> documents;
  for (ZuPDFDocumentPrivateData::TextDocument* document : item->all()) {
    if (!document)
      continue;
    if (p_onlyKinds &&
        (!p_kinds || !ZuPDFDocumentWideTextKinds::contains(*p_kinds, document->kind)))
      continue;
    documents.append(document);
  }
  if (documents.isEmpty())
    return {};
  if (p_progress)
    p_progress->setTotal(pages.size() * documents.size());
  ZuPDFDocumentWideTextPainter* painter = ZuPDFDocumentWideTextPainter::instance();
  if (!painter) {
    qWarning("[ZuPDFDocument::applyDocumentWideText] No text writer is installed.");
    return {};
  }

  // A run that can be cancelled keeps every page's content as it was before the run touched
  // it, so that a cancel puts all of them back.
  QHash<int, FPDF_CONTENTSNAPSHOT> before;
  QSet<int> painted;
  FPDF_ZUWRITERCLEANUP cleanup = nullptr;
  {
    const ZuEngineLock locker;
    cleanup = FPDF_ZuBeginWriterCleanup(handle());
  }
  bool cancelled = false;
  // The page worked on last stays open until the next one is: the fonts and other resources
  // the pages share then live on in the engine and are not read anew for every page.
  QSharedPointer<ZuPDFPage> previous;
  for (int d = 0; d < documents.size() && !cancelled; ++d) {
    painter->begin(documents[d], p_mode);
    for (int index : pages) {
      if (index == p_skipPage)
        continue;
      if (p_progress && p_progress->isCancelRequested()) {
        cancelled = true;
        break;
      }
      const QSharedPointer<ZuPDFPage> page = this->page(index, true);
      if (page && page->handle()) {
        if (p_progress && p_progress->isCancellable() && !before.contains(index)) {
          const ZuEngineLock locker;
          before.insert(index, FPDFPage_SaveContentSnapshot(page->handle(), 0));
        }
        painter->paintPage(page.data(), index, pageCount);
        // Once the page has its last text of the run, what its earlier texts drew with goes.
        if (d == documents.size() - 1)
          cleanUpWriterResources(cleanup, page.data());
        readAheadForWriterCleanup(cleanup);
        notePageContentChanged(index);
        painted.insert(index);
        previous = page;
      }
      if (p_progress)
        p_progress->addProgress(1);
    }
    painter->end();
  }
  previous.reset();

  if (cancelled)
    putBackDocumentWideTextRun(cleanup, before);
  releaseContentSnapshots(&before);
  QVector<int> written(painted.cbegin(), painted.cend());
  std::sort(written.begin(), written.end());
  if (!cancelled) {
    finishWriterCleanup(cleanup);
    deleteUnreferencedWriterObjects(writerCleanupObjects(cleanup));
  }
  {
    const ZuEngineLock locker;
    FPDF_ZuEndWriterCleanup(cleanup);
  }
  return written;
}

void ZuPDFDocument::cleanUpWriterResources(FPDF_ZUWRITERCLEANUP p_cleanup, ZuPDFPage* p_page) {
  const ZuEngineLock locker;
  FPDFPage_ZuCleanUpWriterResources(p_cleanup, p_page->handle());
}

void ZuPDFDocument::finishWriterCleanup(FPDF_ZUWRITERCLEANUP p_cleanup) {
  // Resources several pages share lose what none of them draws with now; the loaded pages
  // among them forget those names.
  const ZuEngineLock locker;
  QVector<FPDF_PAGE> handles;
  loadedPageHandles(handles);
  FPDF_ZuFinishWriterCleanup(p_cleanup, handles.data(), handles.size());
}

void ZuPDFDocument::readAheadForWriterCleanup(FPDF_ZUWRITERCLEANUP p_cleanup) {
  // A few hundred objects a page: the file's objects are read by the run's end, which then
  // checks what still refers to the entries taken out without a long stop.
  constexpr int kObjectsPerPage = 400;
  const ZuEngineLock locker;
  FPDF_ZuWriterCleanupReadAhead(p_cleanup, kObjectsPerPage);
}

QVector<int> ZuPDFDocument::writerCleanupObjects(FPDF_ZUWRITERCLEANUP p_cleanup) {
  const ZuEngineLock locker;
  QVector<int> numbers(FPDF_ZuWriterCleanupObjects(p_cleanup, nullptr, 0), 0);
  FPDF_ZuWriterCleanupObjects(p_cleanup, numbers.data(), numbers.size());
  return numbers;
}

void ZuPDFDocument::putBackDocumentWideTextRun(FPDF_ZUWRITERCLEANUP p_cleanup,
                                               const QHash<int, FPDF_CONTENTSNAPSHOT>& p_before) {
  {
    const ZuEngineLock locker;
    FPDF_ZuRevertWriterCleanup(p_cleanup);
  }
  for (auto it = p_before.begin(); it != p_before.end(); ++it) {
    if (!it.value())
      continue;
    {
      const QSharedPointer<ZuPDFPage> page = this->page(it.key(), true);
      if (page && page->handle()) {
        const ZuEngineLock locker;
        FPDFPage_RestoreContentSnapshot(page->handle(), it.value());
        page->resetText();
      }
    }
    // The loaded page no longer matches its stored content: it is read afresh.
    unloadPage(it.key());
    notePageContentChanged(it.key());
  }
  qWarning(
      "[ZuPDFDocument::applyDocumentWideText] Cancelled; %d page(s) were put back as they were.",
      static_cast<int>(p_before.size()));
}

void ZuPDFDocument::releaseContentSnapshots(QHash<int, FPDF_CONTENTSNAPSHOT>* p_snapshots) {
  const ZuEngineLock locker;
  for (auto it = p_snapshots->begin(); it != p_snapshots->end(); ++it)
    FPDF_ReleaseContentSnapshot(&it.value());
  p_snapshots->clear();
}

void ZuPDFDocument::deleteUnreferencedWriterObjects(const QVector<int>& p_numbers) {
  if (p_numbers.isEmpty() || !handle())
    return;
  const ZuEngineLock locker;
  // When nothing else refers to them, they go out of the document too.
  int fonts = 0;
  FPDF_ZuDeleteUnreferencedObjects(handle(), p_numbers.constData(), p_numbers.size(), &fonts);
  // A font that went is embedded again by the next text that needs it.
  if (fonts) {
    if (ZuPDFDocumentFontCache* cache = fontCache())
      cache->clear();
    releaseKeptFonts();
  }
}

QVector<int> ZuPDFDocument::pagesWithDocumentWideTextNumberFields() {
  ZuPDFDocumentWideTextPainter* painter = ZuPDFDocumentWideTextPainter::instance();
  ZuPDFDocumentPrivateData* data = painter ? privateData() : nullptr;
  if (!data)
    return {};
  auto* item = dynamic_cast<ZuPDFDocumentPrivateData::TextDocumentsItem*>(
      data->item(ZuPDFDocumentPrivateData::TextDocumentsId));
  if (!item)
    return {};
  QVector<int> kinds;
  for (int kind : {ZuPDFDocumentPrivateData::HeaderKind, ZuPDFDocumentPrivateData::FooterKind}) {
    const ZuPDFDocumentPrivateData::TextDocument* document = item->textDocument(kind);
    if (document && painter->hasNumberFields(document))
      kinds.append(kind);
  }
  if (kinds.isEmpty())
    return {};
  QVector<int> pages;
  const int count = pageCount();
  for (int index = 0; index < count; ++index) {
    const QSharedPointer<ZuPDFPage> page = this->page(index, true);
    if (!page)
      continue;
    for (int kind : kinds) {
      if (painter->hasCopy(page.data(), kind)) {
        pages.append(index);
        break;
      }
    }
  }
  return pages;
}
