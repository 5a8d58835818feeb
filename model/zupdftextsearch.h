#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <atomic>
#include <functional>

#include "fpdf_text.h"
#include "fpdfview.h"
#include "pdf/annot/fpdf_zu_annot.h"

class QWidget;
class ZuPDFDocument;
class ZuPDFPage;

// One change of a document's page order: a page taken out at |index|, |count| pages put in
// before the page at |index|, or the page at |index| moved to stand at |target|. What the
// searches kept between runs follow.
struct ZuPDFPageOrderChange {
  enum Kind { Removed, Inserted, Moved };
  Kind kind = Removed;
  int index = 0;
  int count = 1;
  int target = 0;
  int newPageCount = 0;

  // Where the page at |p_page| stands after the change; -1 for the page taken out.
  int page(int p_page) const;
  // Where the place before page |p_place| (the page count: after the last page) is after the
  // change; a page taken out leaves its place before the page that moved up into it.
  int place(int p_place) const;
  // A kept match on page |*p_page| follows its page: false when the page was taken out, the
  // match then gone and its place kept in |*p_resumePlace|.
  bool followMatch(int* p_page, int* p_resumePlace) const;
  // A search's start page follows its page: false when the page was taken out, the start
  // then before the first character of the page that came into its place (past the last
  // page: the first page, one lap on).
  bool followStart(int* p_startPage, int* p_wrapCount) const;
};

// Searches the page text of a document, one match per call: from a start page and character,
// forward or backward, wrapping around the document's end, "finished" once it came back past
// its start. Every page is searched with the engine's own text search on the page's text page.
class ZuPDFDocumentTextSearch : public QObject {
  Q_OBJECT

 public:
  class SearchState {
   public:
    SearchState() = default;
    SearchState(const QString& p_text, int p_startPage, int p_startChar)
        : text(p_text), startPage(p_startPage), startChar(p_startChar) {}

    bool isValid() const { return !text.isEmpty() && startPage >= 0; }
    bool isMatchValid() const {
      return matchPage >= 0 && matchFirst >= 0 && matchLength > 0 && matchLast >= matchFirst;
    }
    bool isFinished() const { return finished; }
    int matchCount() const { return count; }
    void clearMatch() {
      matchPage = -1;
      matchFirst = -1;
      matchLast = -2;
      matchLength = 0;
    }

    QString text;
    int matchPage = -1;
    int matchFirst = -1;
    int matchLast = -2;
    int matchLength = 0;
    int startPage = -1;
    int startChar = 0;
    int wrapCount = 0;
    bool finished = false;
    int count = 0;
    // The match's page was taken out: the search goes on from the place where it stood (see
    // ZuPDFPageOrderChange::place), -1 when there is no such place.
    int resumePlace = -1;

    // Follows a change of the page order: the match and the start stay with their pages; a
    // match whose page goes leaves the place it stood, a start whose page goes moves to the
    // start of the page that comes into its place.
    void followPageOrder(const ZuPDFPageOrderChange& p_change);
  };

  // Where the engine's search stood after the last match: the page stays loaded and the
  // engine's search handle open, so that the next call on the same page goes on from there
  // instead of preparing the page's text again. The document owns one.
  struct Cursor {
    ~Cursor() { close(); }
    void close();
    QSharedPointer<ZuPDFPage> page;
    FPDF_SCHHANDLE handle = nullptr;
    QString text;
    unsigned long flags = 0;
    bool forward = true;
    int nextFrom = -1;
  };

  explicit ZuPDFDocumentTextSearch(ZuPDFDocument* p_document);

  // Finds the next match and stores it in |p_state|. With |p_showProgress| and a parent the
  // pages are searched off the GUI thread while a progress window shows over |p_parent| and
  // the GUI goes on; otherwise on the calling thread.
  bool findNext(SearchState& p_state,
                bool p_wholeWords,
                bool p_matchCase,
                bool p_forward,
                bool p_showProgress,
                QWidget* p_parent);

  // The search step itself, on any thread; |p_pageReached| (may be null) hears of every page
  // searched as its count since the start.
  bool step(SearchState& p_state,
            bool p_wholeWords,
            bool p_matchCase,
            bool p_forward,
            const std::function<void(int)>& p_pageReached) const;

 private:
  ZuPDFDocument* m_document;
};

// Searches the texts of comments (the pairs of a pop-up and its annotation), one match per call,
// with the rich-text document's find.
class ZuPDFAnnotationTextSearch : public QObject {
  Q_OBJECT

 public:
  struct Match {
    FPDF_ZU_ANNOTATION popup = nullptr;
    FPDF_ZU_ANNOTATION annotation = nullptr;
    int page = -1;
    int start = -1;
    int end = -1;
    bool isValid() const {
      return (popup || annotation) && page >= 0 && start >= 0 && end >= start;
    }
  };

  class SearchState {
   public:
    SearchState() = default;
    SearchState(const QString& p_text,
                FPDF_DOCUMENT p_document,
                FPDF_ZU_ANNOTATION p_startPopup,
                FPDF_ZU_ANNOTATION p_startAnnotation,
                int p_startPage,
                int p_startChar)
        : text(p_text),
          document(p_document),
          startPage(p_startPage),
          startPopup(p_startPopup),
          startAnnotation(p_startAnnotation),
          startChar(p_startChar) {}

    bool isValid() const { return !text.isEmpty() && startPage >= 0; }
    bool isMatchValid() const { return match.isValid(); }
    bool isFinished() const { return finished; }
    int matchCount() const { return count; }

    QString text;
    Match match;
    FPDF_DOCUMENT document = nullptr;
    int startPage = -1;
    FPDF_ZU_ANNOTATION startPopup = nullptr;
    FPDF_ZU_ANNOTATION startAnnotation = nullptr;
    int startChar = 0;
    int wrapCount = 0;
    bool finished = false;
    int count = 0;
    // As the page text search's state has them.
    int resumePlace = -1;
    void followPageOrder(const ZuPDFPageOrderChange& p_change);
  };

  explicit ZuPDFAnnotationTextSearch(ZuPDFDocument* p_document);

  // A state that starts at the first comment pair of page |p_pageIndex| at character 0. A
  // start without a pair is the start of its page, whatever comments it gets.
  static void startState(SearchState* p_state,
                         const QString& p_text,
                         FPDF_DOCUMENT p_document,
                         int p_pageIndex);

  bool findNext(SearchState& p_state,
                bool p_wholeWords,
                bool p_matchCase,
                bool p_forward,
                bool p_showProgress,
                QWidget* p_parent);

  // The match of |p_text| in one comment's text from character |p_from|.
  Match findInComment(const QString& p_text,
                      int p_from,
                      FPDF_ZU_ANNOTATION p_popup,
                      FPDF_ZU_ANNOTATION p_annotation,
                      int p_page,
                      bool p_wholeWords,
                      bool p_matchCase,
                      bool p_forward) const;

 private:
  ZuPDFDocument* m_document;
};
