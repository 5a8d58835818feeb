#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QSet>
#include <QSharedPointer>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <QWeakPointer>

#include <atomic>
#include <functional>

#include "fpdfview.h"
#include "model/zudocument.h"
#include "model/zupdfdocumentwidetextkind.h"
#include "model/zupdfprintcopies.h"
#include "model/zupdftextsearch.h"
#include "pdf/doc/fpdf_zu_fontkeep.h"
#include "pdf/doc/fpdf_zu_pagetree.h"
#include "pdf/doc/fpdf_zu_snapshot.h"
#include "pdf/doc/fpdf_zu_writercleanup.h"
#include "qpdf/zupdfpagerange.h"
#include "qpdf/zupdfplannedsecurity.h"

class QFile;
class ZuPDFDocumentFontCache;
class ZuPDFDocumentPrivateData;
class ZuPDFFormEnvironment;
class ZuPDFPage;
class ZuPDFPageText;
class ZuEngineLock;
class ZuOutputFile;
class ZuProgressReportInterface;
class ZuProgressReportInterface;
struct ZuPDFTextBlackenResult;
struct ZuPDFTextReconstructResult;

// Size, rotation and box of one page, read from the page tree without loading the page.
struct ZuPDFPageGeometryEntry {
  QSizeF size;
  int rotation = 0;
  QRectF box;

  // Exact, number for number.
  bool operator==(const ZuPDFPageGeometryEntry& p_other) const {
    return size.width() == p_other.size.width() && size.height() == p_other.size.height() &&
           rotation == p_other.rotation && box.x() == p_other.box.x() &&
           box.y() == p_other.box.y() && box.width() == p_other.box.width() &&
           box.height() == p_other.box.height();
  }
  bool operator!=(const ZuPDFPageGeometryEntry& p_other) const { return !(*this == p_other); }
};

struct ZuPDFPageGeometry {
  QVector<ZuPDFPageGeometryEntry> pages;
};

// One open PDF document: owns the engine's document handle, the form-fill environment given
// to it, the page cache and the lock on the opened file.
class ZuPDFDocument : public ZuDocument {
  Q_OBJECT

 public:
  enum Status {
    NotLoadedYet = -2,
    Unloaded = -1,
    Loaded = 0,
    FileNotFound = 1,
    NotANormalFile = 2,
    FileNotReadable = 3,
    FileInUse = 4,
    FileNotOpened = 5,
    InvalidFormat = 6,
    PasswordWrong = 7,
    UnsupportedSecurity = 8,
    UnknownError = 9,
  };

  enum OpenMode { NewDocument = 1, DirectLoad = 2, MemoryLoad = 3, BackupLoad = 4 };

  enum DirectReason { NoReason = 0, NotWritable = 1, HasBackupName = 2, NoBackupPossible = 3 };

  // Results of save(), one for each cause; saveResultText() gives each its message. The
  // numbers are those the save has always reported.
  enum class SaveResult {
    Saved = 0,
    NotLoaded = 1,
    IOError = 2,
    WriteProtected = 3,
    WriteProtectedInUse = 4,
    EngineFailed = 5,
    InvalidPath = 6,
    FileInUse = 7,
    BackupName = 8,
    SecurityFailed = 9,
    ReductionFailed = 10,
    ReductionAndSecurityFailed = 11,
    // The engine's save stopped because the disk holding the target is full.
    DiskFull = 12,
    // The document's encryption can't be read: its streams can't be written as they are.
    UnreadableEncryption = 13,
    // The engine wrote a file with fewer readable pages than the document, or naming objects
    // the document holds and the file doesn't: it can't write what it read.
    IncompleteFile = 14,
  };

  // Files of this size and larger are loaded from a backup copy, smaller ones from memory.
  static constexpr qint64 MemoryLoadLimit = 10 * 1024 * 1024;

  // Opens the file. The document takes ownership of |p_formField|. Read status() afterwards.
  // With |p_progress|, the steps of a long open (a check of every page of a long page tree)
  // ask it between them whether to cancel, without the engine lock: a reporter that lets
  // events through keeps the windows drawing meanwhile. The open goes on to its end.
  ZuPDFDocument(const QString& p_path,
                const QString& p_password,
                ZuPDFFormEnvironment* p_formField = nullptr,
                ZuProgressReportInterface* p_progress = nullptr);
  // A new document with one page per size (one A4 page for an empty list).
  ZuPDFDocument(const QString& p_title, const QList<QSizeF>& p_pageSizes);
  // A new document of |p_count| (at least one) pages of the same size.
  ZuPDFDocument(const QString& p_title, double p_width, double p_height, int p_count);
  ~ZuPDFDocument() override;

  static QString statusText(int p_status);
  // What the user is told about a failed open: the status text, except that a file opened
  // without a password is said to need one. Empty when the document is loaded.
  QString failureText() const;
  // The status a failed load gets for the engine's last error.
  static int statusFromEngineError(unsigned long p_error);

  int status() const { return m_status; }
  // The file was damaged and is shown as rebuilt at its open: through qpdf's reconstruction
  // of its objects, or with a page tree made of the pages it holds. Every save of it writes
  // the whole document; none adds to the damaged file.
  bool wasRepaired() const { return m_repaired; }
  // What the last successful save() tells the user beside its success: a repair it wrote, a
  // step it had to leave out, and why. Empty when there is nothing to tell.
  QString saveNotice() const { return m_saveNotice; }
  FPDF_DOCUMENT handle() const { return m_document; }
  int permissions() const { return m_permissions; }
  QString title() const { return m_title; }
  int openMode() const { return m_openMode; }
  int directReason() const { return m_directReason; }
  QString path() const { return m_path; }
  QString filePath() const { return m_filePath; }
  // The copy the engine reads a large file from (/proc/self/fd/N: its name is gone), else empty.
  QString backupPath() const { return m_backupPath; }

  // The page at |p_index|, loaded when nobody holds it and |p_load| is set.
  QSharedPointer<ZuPDFPage> page(int p_index, bool p_load = true);
  int pageCount() const;
  bool insertPage(int p_index, double p_width, double p_height);
  // Removes the page for good.
  bool deletePage(int p_index);
  // Takes the page out of the page tree with a way back through restorePage(); null for bad
  // arguments.
  FPDF_REMOVEDPAGE deletePageKeepRemnants(int p_index);
  // Puts a page taken out by deletePageKeepRemnants() back at |p_index| (0 to the page count)
  // and consumes the record.
  bool restorePage(int p_index, FPDF_REMOVEDPAGE* p_remnants);
  // Moves the page at |p_from| before the page that stands at |p_to| (the page count moves it
  // to the end).
  bool movePage(int p_from, int p_to);
  // Copies the pages of |p_source| (all, or those of |p_ranges| with |p_useRanges|) in before
  // |p_insertAt|.
  bool importPages(ZuPDFDocument* p_source,
                   int p_insertAt,
                   bool p_useRanges,
                   const QVector<ZuPDFPageRange>& p_ranges,
                   int* p_importedCount = nullptr,
                   bool* p_secondResult = nullptr);
  bool unloadPage(int p_index);
  // After the stored content of page |p_index| was written anew (a content snapshot put
  // back): the loaded page reads it again in place, and every page object of this document
  // on the same engine page drops its text. False when the page isn't loaded.
  bool reloadPageContent(int p_index);

  // What a picture of a page was made from. The identity names the page itself and stays with
  // it while it moves; no other page, not even one put back by an undo, ever has it. The
  // content version changes with every change of the page's content. Both are 0 for a bad
  // index. GUI thread.
  quint64 pageIdentity(int p_index) const;
  quint64 pageContentVersion(int p_index) const;
  // The content of the page at |p_index| changed, or of every page for a negative index.
  void notePageContentChanged(int p_index = -1);
  bool allPagesLoaded() const;

  // Size in points, rotation in quarter turns and crop box of the page at |p_index|, read
  // from the page tree; a full XFA form has its pages only once they are loaded, so there the
  // page is loaded. The outputs are 0 and the result false for a bad index.
  bool pageSize(int p_index, double* p_width, double* p_height);
  bool pageRotation(int p_index, int* p_rotation);
  bool pageBox(int p_index, double* p_left, double* p_top, double* p_right, double* p_bottom);
  // The engine handles of the pages that have page objects, in page order.
  void loadedPageHandles(QVector<FPDF_PAGE>& p_handles) const;
  // The index of the cached page with engine handle |p_page|, -1.
  int pageIndexOf(FPDF_PAGE p_page) const;
  // The document forgets its file and becomes a new, unsaved one titled |p_title|; a source
  // file loaded into memory or copied is deleted.
  bool detach(const QString& p_title);
  // An entry of the document information (0 "Title" to 7 "ModDate"); empty when missing.
  QString documentInfo(int p_key) const;

  // The geometry of every page; the pages not read yet are read first.
  const ZuPDFPageGeometry& pageGeometry();
  // The geometry with at least the first |p_count| pages read (all for a negative count); it
  // has an entry for every page, and those of pages not read yet repeat the last page read.
  const ZuPDFPageGeometry& pageGeometryUpTo(int p_count);
  // Reads the geometry of further pages for about |p_budgetMs|, without waiting for the engine
  // lock when another thread holds it; true once every page is read.
  bool readMorePageGeometry(int p_budgetMs);
  // How many leading pages have their geometry read.
  int readPageGeometryCount() const { return m_pageGeometryDirty ? 0 : m_pageGeometryRead; }
  bool isPageGeometryComplete() const {
    return !m_pageGeometryDirty && m_pageGeometryRead >= m_pageGeometry.pages.size();
  }
  // Changes whenever an entry of the geometry may have changed: an equal number means the
  // same geometry.
  quint64 pageGeometryGeneration() const {
    return m_pageGeometryGeneration + (m_pageGeometryDirty ? 1 : 0);
  }
  // Changes whenever the geometry starts afresh after page changes: while it stays equal,
  // the geometry only grows by pages read.
  quint64 pageGeometryEpoch() const { return m_pageGeometryEpoch + (m_pageGeometryDirty ? 1 : 0); }
  void markPageGeometryDirty();
  bool isPageGeometryDirty() const { return m_pageGeometryDirty; }

  // True for a name like "a.pdf.007.bak"; |p_number| then gets the three digits' value.
  static bool isBackupFileName(const QString& p_path, int* p_number = nullptr);
  bool isOpenedInPlace() const;
  // True when |p_path| names the file the document was opened from or saved to (also when
  // it was loaded from a backup copy or from memory): the same device and inode, or, for a
  // file that is gone, the same canonical path.
  bool isSameFile(const QString& p_path) const;
  // True when the two names lead to one file.
  static bool namesSameFile(const QString& p_first, const QString& p_second);

  // Writes the document to |p_path|. The file at |p_path| is replaced only when
  // the save and every requested qpdf step succeeded; otherwise it stays as it was. Unless
  // |p_asCopy|, a successful save binds the document to |p_path| and clears the modified mark.
  // Called on the GUI thread without the engine lock, the engine writes and checks the file on
  // a thread of its own while the event loop goes on (as it does while qpdf runs): the window
  // draws, and the input meant for it waits for the save's end where a progress reporter of
  // the GUI thread counts as work under way, else in the window system's queue. The document
  // is read only meanwhile: the engine lock is the writer's.
  SaveResult save(const QString& p_path,
                  int p_saveFlags,
                  ZuProgressReportInterface* p_progress,
                  bool p_asCopy,
                  bool p_reduceSize,
                  int p_reduceProfile);
  SaveResult saveInPlace(int p_saveFlags, ZuProgressReportInterface* p_progress);
  // Whether the engine is writing this document's file now, on a thread of its own while the
  // GUI thread's event loop goes on (see save()); and whether any document's file is being
  // written so.
  bool isWriting() const { return m_writing.load(); }
  static bool isAnyWriting();
  // True when the file held a digital signature when it was opened. Its saves append the
  // changes to the file's bytes, so that the signatures stay valid, unless a size reduction
  // or a security step rewrites the whole file.
  bool hasSignatures() const;
  // Whether a save with these flags writes the whole file, and so packs it through qpdf (one
  // more step of 100 in the save's progress): every save but the one that appends a signed
  // file's changes to its bytes. After a blackening every save writes the whole file.
  bool savesWholeFile(int p_saveFlags, bool p_reduceSize) const;
  // The message of a save result followed by the path; empty for Saved. |p_cause|, the words
  // of what made a qpdf step fail (saveFailureCause()), follows the result's own text.
  static QString saveResultText(SaveResult p_result,
                                const QString& p_path,
                                const QString& p_cause = QString());
  // The same message without the path.
  static QString saveResultMessage(SaveResult p_result, const QString& p_cause = QString());
  // The same for a result's number; empty for numbers no result has.
  static QString saveResultText(int p_code, const QString& p_path);
  // Why the qpdf steps of the last save failed, in words for the user; empty unless that save
  // failed in its size reduction or its security step.
  QString saveFailureCause() const { return m_saveFailureCause; }
  void setPlannedSecurity(const ZuPDFPlannedSecurity& p_security);
  const ZuPDFPlannedSecurity& plannedSecurity() const { return m_plannedSecurity; }
  // The copy count the next print of this document uses.
  ZuPDFPrintCopies* printCopies() { return &m_printCopies; }

  // Writes the private data of the document and of every loaded page into the PDF, then
  // emits sBeforeSave.
  void prepareSave();
  void finishSave();
  void beforePrint();
  void afterPrint();

  // Made on first call; null when the document isn't loaded.
  ZuPDFDocumentPrivateData* privateData();
  // Makes the copies of the document-wide texts in the page content agree with the text
  // documents: |p_mode| 0 removes the earlier copy and writes anew, 1 only removes. Only the
  // kinds of |p_kinds| with |p_onlyKinds|; the pages |p_first| to |p_last| with |p_useRange|,
  // those of |p_pages| with |p_usePageList| (see zuDocumentWideTextPages), and never
  // |p_skipPage|. |p_progress| (may be null) gets one step per page and text; when it can be
  // cancelled and is, every page touched is put back as it was. The texts of a document
  // opened with them are read from its file on the first run.
  // Afterwards, unless cancelled, the pages' resources keep only the fonts, graphics states
  // and pictures of the texts that their content still draws with, and those no object
  // refers to any more leave the document.
  // Returns the pages whose content it wrote, ascending.
  QVector<int> applyDocumentWideText(ZuProgressReportInterface* p_progress,
                                     int p_mode,
                                     bool p_onlyKinds,
                                     const ZuPDFDocumentWideTextKindSet* p_kinds,
                                     bool p_useRange,
                                     int p_first,
                                     int p_last,
                                     bool p_usePageList,
                                     const QVector<int>* p_pages,
                                     int p_skipPage);
  // The pages that show a header or footer whose text holds number fields ("{n}", "{N}"),
  // which a change of the page count or order outdates; ascending.
  QVector<int> pagesWithDocumentWideTextNumberFields();
  // The fonts the text writers use in this document; made on first call, null when the
  // document isn't loaded.
  ZuPDFDocumentFontCache* fontCache();
  // Keeps the fonts of a page just loaded (under the engine lock) for the pages loaded after
  // it: a loop over the pages then makes each of the document's fonts once.
  void keepPageFonts(FPDF_PAGE p_page);
  // Lets the kept fonts go: a font dictionary of the document changed or went.
  void releaseKeptFonts();

  ZuPDFFormEnvironment* formField() const { return m_formField; }
  // Drops the form environment and binds |p_formField| (owned from now on) in its place, so
  // that the engine's form knows fields made or removed since; null leaves none.
  void replaceFormField(ZuPDFFormEnvironment* p_formField);
  // The indexes of the pages loaded now.
  QList<int> loadedPageIndexes() const;
  QString password() const { return m_password; }

  // ---- Text services over the page texts ----
  // Loaded pages: every cache slot that holds a page object; all pages: every page, loaded.
  // The document keeps the text selection of every page as character ranges, whether the
  // page is loaded or not; a page text takes its page's ranges when it is made, and a page
  // loaded while it has a selection makes its text at once (so that the view paints it). A
  // page whose text has a search highlight stays loaded until the highlight is gone.

  // A range end that stands for the last character of the page's text.
  static constexpr int TextSelectionToEnd = 0x7fffffff;

  // Every page drops its text selection.
  void invalidatePageTexts();
  // All pages: each selects all of its text, without loading a page.
  void selectAllText();
  // The pages |p_first| to |p_last| select all of their text, without loading a page.
  void selectAllTextOfPages(int p_first, int p_last);
  // Whether a page has a text selection, and which pages do, ascending.
  bool hasTextSelection() const;
  QList<int> pagesWithTextSelection() const;
  // The selection ranges kept for page |p_index| (the end may be TextSelectionToEnd).
  QList<QPair<int, int>> pageTextSelection(int p_index) const;
  // Calls |p_visit| with the page and page text of every page that has a text selection, in
  // page order: a page nobody holds is loaded for its call and let go after it, so that no
  // more than one page is loaded for the visit at a time.
  void visitTextSelection(const std::function<void(ZuPDFPage*, ZuPDFPageText*)>& p_visit);
  // The selected text of every page in page order, a line feed after each page's text but the
  // last page's. With |p_progress|, one step a page (whose questions whether to cancel may let
  // pending events through between pages); a null string when it was cancelled.
  QString selectedText(ZuProgressReportInterface* p_progress = nullptr);
  // The same onto the system clipboard (nothing when cancelled).
  void copySelectedText(ZuProgressReportInterface* p_progress = nullptr);
  int pageTextCharCount(int p_index);
  int nextPageWithText(int p_index);
  int previousPageWithText(int p_index);
  // The loaded pages that carry a page text, in page order.
  QList<QSharedPointer<ZuPDFPage>> loadedPages() const;

  // Blackening of the selected text of every page, in page order (each page's
  // blacken operation), merged into one result; the progress advances by one for each page
  // with a selection. A real run that reached a page marks the document modified.
  ZuPDFTextBlackenResult blackenSelection(bool p_dryRun,
                                          bool p_withSnapshots,
                                          ZuProgressReportInterface* p_progress);

  // Reconstruction of the selected text of every page into editable text boxes, in the same
  // way; the pages that got text boxes travel in the result.
  ZuPDFTextReconstructResult reconstructSelection(bool p_dryRun,
                                                  bool p_withSnapshots,
                                                  ZuProgressReportInterface* p_progress);

  // Headline marks.
  void tagSelectedText(int p_tag, int p_group, bool p_dryRun, QSet<int>* p_touchedPages);
  QSet<QPair<int, int>> selectedTextTags();
  void eraseTextTags(const QSet<QPair<int, int>>& p_tags, bool p_dryRun, QSet<int>* p_touchedPages);
  int largestTextTagGroup();
  int nextHeadlineId();
  void setLastHeadlineId(int p_id) { m_lastHeadlineId = p_id; }
  int lastHeadlineId() const { return m_lastHeadlineId; }

  // The search highlight.
  void clearTextHighlights();
  void highlightTextMatch(int p_page, int p_start, int p_count);
  // The highlight's bounds on the preferred page when it has one there, else on the first
  // loaded page with a highlight; |p_page| (may be null) gets that page, -1 for none.
  QRectF textHighlightRect(const int* p_preferredPage, int* p_page = nullptr);

  // The two search positions kept between runs of the search command.
  const ZuPDFDocumentTextSearch::SearchState& textSearchState() const { return m_textSearchState; }
  const ZuPDFAnnotationTextSearch::SearchState& annotationSearchState() const {
    return m_annotationSearchState;
  }
  void resetTextSearch();
  void resetAnnotationSearch();
  // While a page command changes the page order (and the views follow it), the searches
  // follow the pages themselves: a view that changes its page then is no user looking
  // elsewhere. Nested calls count.
  void beginPageOrderChange() { ++m_pageOrderChanges; }
  void endPageOrderChange() { --m_pageOrderChanges; }
  bool isChangingPageOrder() const { return m_pageOrderChanges > 0; }
  void storeTextSearchState(const ZuPDFDocumentTextSearch::SearchState& p_state);
  void storeAnnotationSearchState(const ZuPDFAnnotationTextSearch::SearchState& p_state);
  bool findNextText(ZuPDFDocumentTextSearch::SearchState& p_state,
                    bool p_wholeWords,
                    bool p_matchCase,
                    bool p_forward,
                    bool p_showProgress,
                    QWidget* p_parent);
  bool findNextAnnotationText(ZuPDFAnnotationTextSearch::SearchState& p_state,
                              bool p_wholeWords,
                              bool p_matchCase,
                              bool p_forward,
                              QWidget* p_parent);
  void setShowingTextMatch() { m_showingTextMatch = true; }
  void clearShowingTextMatch() { m_showingTextMatch = false; }
  void setShowingAnnotationMatch() { m_showingAnnotationMatch = true; }
  void clearShowingAnnotationMatch() { m_showingAnnotationMatch = false; }

  // A search thread announces itself before it starts and when its work is done; the
  // document asks running searches to stop and waits for them before it closes.
  void noteSearchThreadStarted() { ++m_runningSearches; }
  void noteSearchThreadEnded() { --m_runningSearches; }
  bool isSearchCancelled() const { return m_cancelSearches.load(); }
  // Where the page-text search stands in the engine (for the next step of the same search).
  ZuPDFDocumentTextSearch::Cursor& textSearchCursor() { return m_textSearchCursor; }

  // The page text of |p_page| now has (or no longer has) a search highlight.
  void notePageTextState(ZuPDFPage* p_page, bool p_hasState);
  // The page text of |p_page| has the selection |p_ranges| now; the selection kept for a page
  // that is no longer in the cache is not touched.
  void notePageTextSelection(const ZuPDFPage* p_page, const QList<QPair<int, int>>& p_ranges);
  // The selection kept for |p_page|; empty for a page that is not in the cache.
  QList<QPair<int, int>> textSelectionOf(const ZuPDFPage* p_page) const;

 signals:
  void sAfterPageLoaded(int p_pageNr);
  void sBeforePageClose(int p_pageNr);
  void sBeforeSave();
  void sAfterSave();
  void sBeforePrint();
  void sAfterPrint();

 private:
  // The steps of applyDocumentWideText. The content writer's resource entries that a page
  // just written no longer draws with go out of its resources; those of resources several
  // pages share go at the end of the run (finishWriterCleanup).
  void cleanUpWriterResources(FPDF_ZUWRITERCLEANUP p_cleanup, ZuPDFPage* p_page);
  void finishWriterCleanup(FPDF_ZUWRITERCLEANUP p_cleanup);
  void readAheadForWriterCleanup(FPDF_ZUWRITERCLEANUP p_cleanup);
  QVector<int> writerCleanupObjects(FPDF_ZUWRITERCLEANUP p_cleanup);
  // A cancelled run: the entries taken out and the pages' content put back.
  void putBackDocumentWideTextRun(FPDF_ZUWRITERCLEANUP p_cleanup,
                                  const QHash<int, FPDF_CONTENTSNAPSHOT>& p_before);
  void releaseContentSnapshots(QHash<int, FPDF_CONTENTSNAPSHOT>* p_snapshots);
  // The objects |p_numbers| name out of the document when nothing else refers to them.
  void deleteUnreferencedWriterObjects(const QVector<int>& p_numbers);
  friend class ZuPDFPage;

  // A cache slot: the weak reference, and the page object itself until its destructor ran
  // (a page whose last holder let go may still wait for the engine lock to close).
  struct PageSlot {
    QWeakPointer<ZuPDFPage> weak;
    ZuPDFPage* page = nullptr;
    // Unique for the life of the process: a page inserted, imported or put back gets a new one.
    quint64 identity = newPageIdentity();
    quint64 contentVersion = 0;
    // The page's text selection as character ranges (see TextSelectionToEnd).
    QList<QPair<int, int>> textSelection;
  };
  static quint64 newPageIdentity();

  void open();
  // Whether the engine's reading of the file calls for qpdf's reconstruction: the engine
  // refused the file as damaged, or its page tree lists no page or pages that don't load.
  // Counts the pages in steps under |p_locker|, which it lets go between them for
  // |p_progress| (when given).
  bool wantsRebuiltCopy(ZuEngineLock& p_locker, ZuProgressReportInterface* p_progress);
  // Has qpdf rebuild the file into a temporary copy and takes the copy in place of the
  // engine's reading when the engine reads more pages of it. Runs qpdf without the engine
  // lock: the wait for it turns the event loop.
  void openRebuiltCopy();
  // The last step of an open, under the engine lock: a page tree that yields no page is
  // made of the file's pages; a file whose tree then lists no page fails to open.
  void finishOpen();
  // Closes the engine's reading of the file and what it reads from.
  void closeEngineDocument();
  void createNew(const QString& p_title, const QList<QSizeF>& p_pageSizes);
  bool loadFromMemory();
  void releaseFileBytes();
  bool loadFromBackup();
  void loadDirect();
  void afterLoad();
  void lockOriginalFile();
  void unlockOriginalFile();
  // Starts the geometry afresh when it was marked out of date. Under the engine lock.
  void restartPageGeometry();
  // Reads the geometry of the pages from the read ones up to |p_count|, or until
  // |p_deadline| (ms of |p_clock|) when a clock is given. Under the engine lock.
  void readPageGeometry(int p_count,
                        const class QElapsedTimer* p_clock = nullptr,
                        qint64 p_deadline = 0);
  bool readPageGeometryEntry(int p_index, bool p_xfaPages, ZuPDFPageGeometryEntry* p_entry);
  // A full XFA form: its pages exist only once loaded.
  bool hasXfaPages() const;
  // A geometry read by index: from the loaded page for a full XFA form, else from the page
  // tree; false for a bad index or a page that doesn't load.
  bool geometryByIndex(int p_index,
                       const std::function<void(const ZuPDFPage&)>& p_fromPage,
                       const std::function<bool()>& p_fromPageTree);
  QSharedPointer<ZuPDFPage> share(ZuPDFPage* p_page);
  void renumberPages(int p_from, int p_to = -1);
  void forgetPage(ZuPDFPage* p_page);
  // Takes the slot at |p_index| out of the cache; a page object still alive is kept apart
  // until it closes.
  void removeSlot(int p_index);
  // A page that no longer names a page of the document (deleted or unloaded) is no longer
  // held for its selection or highlight; it is let go on the next turn of the event loop.
  void releaseTextHold(ZuPDFPage* p_page);
  // Takes the page out of the page tree for good, or with a way back into |p_remnants|.
  bool takePageOut(int p_index, FPDF_REMOVEDPAGE* p_remnants);
  // The searches kept between runs follow a change of the page order.
  void followPageOrder(ZuPDFPageOrderChange::Kind p_kind,
                       int p_index,
                       int p_count = 1,
                       int p_target = 0);
  // The packing step of a full save on the staged file (ZuQPDFRun::packObjects); where it
  // can't run, the engine's file stays, written again with |p_flags| without what nothing
  // reaches any more after a blackening, and the save's notice says why.
  // A file written for the packer (|p_namesForPacker|, see ZuQPDFRun::dropsNameEscapes) that
  // stays unpacked is written again as the engine writes it. |p_ownAttachmentFilter|: the
  // document's attachments have a crypt filter of their own (FPDF_ZuHasOwnAttachmentFilter).
  SaveResult packStagedFile(ZuOutputFile& p_staging,
                            int p_flags,
                            int p_pageCount,
                            ZuProgressReportInterface* p_progress,
                            bool p_namesForPacker,
                            bool p_ownAttachmentFilter);
  // The engine's save with |p_flags| into |p_staging|, checked to hold the whole document;
  // with |p_reachableOnly| the objects nothing reaches from the trailer are left out.
  // With |p_namesForPacker| the '#' of names is escaped twice, for a qpdf that drops one.
  SaveResult writeEngineFile(const QString& p_staging,
                             int p_flags,
                             bool p_reachableOnly,
                             bool p_namesForPacker);
  // Adds |p_text| to the save's notice.
  void addSaveNotice(const QString& p_text);
  // Takes out of the resources of the loaded pages whose content is written the entries of
  // the content writer (fonts, pictures, graphics states) that no content names any more:
  // what an edit replaced or removed leaves the file with the save. Under the engine lock.
  void dropUnusedWriterResources();
  SaveResult writeToTarget(const QString& p_targetPath,
                           int p_saveFlags,
                           ZuProgressReportInterface* p_progress,
                           bool p_reduceSize,
                           int p_reduceProfile);

  FPDF_DOCUMENT m_document = nullptr;
  int m_permissions = -4;
  QString m_title;
  int m_openMode = 0;
  int m_directReason = NoReason;
  QString m_path;
  QString m_filePath;
  QString m_backupPath;
  // The backup copy, open while the document lives; its name is gone from the folder.
  int m_backupFd = -1;
  // The file's bytes for a document loaded from memory (see loadFromMemory).
  char* m_fileBytes = nullptr;
  size_t m_fileBytesSize = 0;
  size_t m_fileBytesMapped = 0;
  QFile* m_fileLock = nullptr;
  bool m_removeLockedFile = false;
  // The file held a digital signature when it was opened.
  bool m_fileSigned = false;
  // Text was blackened since the document was opened: a save must leave no trace of it, no
  // earlier revision of the file and no object that nothing refers to any more.
  bool m_blackened = false;
  // See wasRepaired().
  bool m_repaired = false;
  // The page tree reached a node twice and was rebuilt at the open; the next save says so.
  bool m_pageTreeRebuilt = false;
  // See saveNotice().
  QString m_saveNotice;
  // See saveFailureCause().
  QString m_saveFailureCause;
  // See isWriting().
  std::atomic<bool> m_writing{false};
  // The open failed because the file, even repaired, holds no page to show.
  bool m_noPages = false;
  // The pages of the engine's reading of the file that load, and those its tree lists; -1
  // while not counted.
  int m_loadablePages = -1;
  int m_listedPages = -1;
  // A full save keeps the objects in object streams: the file read had a cross-reference
  // stream, or is of a version that knows them, or the document is new.
  bool m_saveObjectStreams = false;
  int m_status = NotLoadedYet;
  QVector<PageSlot> m_pages;
  // Page objects of deleted pages that are still held somewhere.
  QVector<ZuPDFPage*> m_detachedPages;
  bool m_pageGeometryDirty = true;
  ZuPDFPageGeometry m_pageGeometry;
  // Leading pages read; the entries after them hold the last one read.
  int m_pageGeometryRead = 0;
  quint64 m_pageGeometryGeneration = 0;
  quint64 m_pageGeometryEpoch = 0;
  ZuPDFFormEnvironment* m_formField = nullptr;
  QString m_password;
  ZuPDFPlannedSecurity m_plannedSecurity;
  ZuPDFPrintCopies m_printCopies;
  ZuPDFDocumentPrivateData* m_privateData = nullptr;
  ZuPDFDocumentFontCache* m_fontCache = nullptr;
  FPDF_ZUFONTKEEPER m_fontKeeper = nullptr;
  quint64 m_contentVersion = 0;
  // Pages whose text has a search highlight, kept loaded.
  QHash<ZuPDFPage*, QSharedPointer<ZuPDFPage>> m_textHolds;
  bool m_textHoldPrunePending = false;
  ZuPDFDocumentTextSearch::SearchState m_textSearchState;
  bool m_showingTextMatch = false;
  ZuPDFAnnotationTextSearch::SearchState m_annotationSearchState;
  bool m_showingAnnotationMatch = false;
  int m_pageOrderChanges = 0;
  int m_lastHeadlineId = -1;
  std::atomic<int> m_runningSearches{0};
  std::atomic<bool> m_cancelSearches{false};
  ZuPDFDocumentTextSearch::Cursor m_textSearchCursor;

  void pruneTextHolds();
};
