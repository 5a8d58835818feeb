// The one place where the user interface makes, reads, changes and removes annotations:
// static functions over annotation dictionaries of a page given by document and index.
// Every function takes the engine lock for its whole run. The create functions do not
// assign ids; the caller marks the result with an annotation marking.

#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

#include "fpdf_annot.h"
#include "fpdfview.h"
#include "model/zupdftextselecttype.h"
#include "pdf/annot/fpdf_zu_annot.h"

// The review and marked states that other users set on one annotation.
struct ZuPDFAnnotationReplyStates {
  // State annotations with a marked or review model and their parsed M date, oldest first.
  QList<QPair<FPDF_ZU_ANNOTATION, QDateTime>> states;
  // Editors' review state (0 none to 6 future, 7 another text) of each author's last
  // review-state annotation, and that annotation.
  QMap<QString, int> reviewStateByAuthor;
  // Holds one entry per author, under the same author key as reviewStateByAuthor. The value is a
  // bare handle that does not keep the annotation alive, so drop the struct once an annotation in
  // it has been removed.
  QMap<QString, FPDF_ZU_ANNOTATION> reviewAnnotationByAuthor;
  // Keys 0 to 7 always present.
  QMap<int, QSet<QString>> authorsByReviewState;
  // 0 is also the starting value, so it does not prove that a marked state was found; test
  // markedStateAnnotation for null instead. These are single fields, not maps by author, because
  // an annotation gets one marked-state annotation that all users share.
  int markedState = 0;
  QString markedStateAuthor;
  FPDF_ZU_ANNOTATION markedStateAnnotation = nullptr;
};

// Has no data of its own; all state lives in the document behind the handles. Two handle kinds
// occur: FPDF_ZU_ANNOTATION names an annotation dictionary and needs no loaded page, while
// FPDF_ANNOTATION belongs to a loaded page and must be closed. The translation macro gives the
// class tr() without QObject and ends in a private section, so the public label after it is
// needed.
class ZuPDFAnnotationHelper {
  Q_DECLARE_TR_FUNCTIONS(ZuPDFAnnotationHelper)

 public:
  // The values are the markup index that the int overload of createTextMarkup() takes, so they
  // must keep their numbers. The enum is unscoped and turns into int by itself: passing Squiggly
  // selects that overload with p_kind 2.
  enum TextMarkupKind { Highlight = 0, Underline = 1, Squiggly = 2, StrikeOut = 3 };

  // Creation ----------------------------------------------------------------------------
  static FPDF_ZU_ANNOTATION createInk(FPDF_DOCUMENT p_document,
                                      int p_pageIndex,
                                      const QUuid& p_uuid,
                                      const QString& p_author,
                                      const QDateTime& p_date,
                                      const QColor& p_strokeColor,
                                      double p_width);
  // Takes no vertices, unlike createLine(), which gets both end points; the caller has to supply
  // the points in a later step. Line endings have a meaning only for the open shape, as a closed
  // polygon has no ends. In PDF a dash list of 3, 2 draws three units and skips two, and an empty
  // list means a solid line.
  static FPDF_ZU_ANNOTATION createPolygonOrPolyline(FPDF_DOCUMENT p_document,
                                                    int p_pageIndex,
                                                    const QUuid& p_uuid,
                                                    const QString& p_author,
                                                    const QDateTime& p_date,
                                                    bool p_polygon,
                                                    const QColor& p_strokeColor,
                                                    double p_width,
                                                    const QColor& p_interiorColor,
                                                    const QList<float>& p_dashes,
                                                    int p_startEnding,
                                                    int p_endEnding);
  // p_startEnding belongs to p_start and p_endEnding to p_end, so swapping the points without
  // swapping the endings turns an arrow round. Both endings are plain ints and both colours are
  // QColor, so the compiler does not notice arguments in the wrong order.
  static FPDF_ZU_ANNOTATION createLine(FPDF_DOCUMENT p_document,
                                       int p_pageIndex,
                                       const QUuid& p_uuid,
                                       const QString& p_author,
                                       const QDateTime& p_date,
                                       const QPointF& p_start,
                                       const QPointF& p_end,
                                       const QColor& p_strokeColor,
                                       double p_width,
                                       const QColor& p_interiorColor,
                                       const QList<float>& p_dashes,
                                       int p_startEnding,
                                       int p_endEnding);
  // The rectangle is a QRectF, given by corner and size, while links and text markups take an
  // FS_RECTF, given by its four edges. QRectF(10, 20, 30, 40) covers x 10 to 40 and y 20 to 60; as
  // FS_RECTF, with the PDF y axis pointing up, that is left 10, top 60, right 40, bottom 20.
  static FPDF_ZU_ANNOTATION createSquareOrCircle(FPDF_DOCUMENT p_document,
                                                 int p_pageIndex,
                                                 const QUuid& p_uuid,
                                                 const QString& p_author,
                                                 const QDateTime& p_date,
                                                 bool p_square,
                                                 const QRectF& p_rect,
                                                 const QColor& p_strokeColor,
                                                 double p_width,
                                                 const QColor& p_interiorColor,
                                                 const QList<float>& p_dashes);
  // The rectangle should enclose all quads, since PDF viewers may ignore quads that reach outside
  // it. For a link over two text lines at y 700 to 712 and 686 to 698, there are two quads and the
  // rectangle runs from 686 to 712.
  static FPDF_ZU_ANNOTATION createLink(FPDF_DOCUMENT p_document,
                                       int p_pageIndex,
                                       const QUuid& p_uuid,
                                       const QString& p_author,
                                       const QDateTime& p_date,
                                       const FS_RECTF& p_rect,
                                       const QList<FS_QUADPOINTSF>& p_quads);
  // A highlight, underline, zig-zag underline or strike-out; null for the other types.
  static FPDF_ZU_ANNOTATION createTextMarkup(FPDF_DOCUMENT p_document,
                                             int p_pageIndex,
                                             const QUuid& p_uuid,
                                             const QString& p_author,
                                             const QDateTime& p_date,
                                             ZuTextSelectType p_markup,
                                             const FS_RECTF& p_rect,
                                             const QList<FS_QUADPOINTSF>& p_quads,
                                             const QColor& p_color);
  // The same for a markup index: 0 highlight, 1 underline, 2 zig-zag underline, 3 strike-out.
  static FPDF_ZU_ANNOTATION createTextMarkup(FPDF_DOCUMENT p_document,
                                             int p_pageIndex,
                                             const QUuid& p_uuid,
                                             const QString& p_author,
                                             const QDateTime& p_date,
                                             int p_kind,
                                             const FS_RECTF& p_rect,
                                             const QList<FS_QUADPOINTSF>& p_quads,
                                             const QColor& p_color);
  // Takes a point instead of a rectangle, as a note shows as an icon. The pop-up window is an
  // annotation of its own, made by createPopup() with this result as the parent.
  static FPDF_ZU_ANNOTATION createNote(FPDF_DOCUMENT p_document,
                                       int p_pageIndex,
                                       const QUuid& p_uuid,
                                       const QString& p_author,
                                       const QDateTime& p_date,
                                       const QPointF& p_point,
                                       const QColor& p_color,
                                       int p_iconIndex);
  // Without |p_rect| the pop-up is placed beside its parent, within the page.
  static FPDF_ZU_ANNOTATION createPopup(FPDF_DOCUMENT p_document,
                                        int p_pageIndex,
                                        FPDF_ZU_ANNOTATION p_parent,
                                        const QDateTime& p_date,
                                        bool p_open,
                                        std::optional<FS_RECTF> p_rect = std::nullopt);
  // The parent comes before the page index here, the reverse of createPopup(). PDF requires a
  // reply to be on the same page as the annotation it answers, so p_pageIndex must be the parent's
  // page.
  static FPDF_ZU_ANNOTATION createResponse(FPDF_DOCUMENT p_document,
                                           FPDF_ZU_ANNOTATION p_parent,
                                           int p_pageIndex,
                                           const QUuid& p_uuid,
                                           const QString& p_author,
                                           const QDateTime& p_date,
                                           const QString& p_text);
  // |p_reviewState|: the editors' state 0 none to 6 future.
  static FPDF_ZU_ANNOTATION createReviewState(FPDF_DOCUMENT p_document,
                                              FPDF_ZU_ANNOTATION p_parent,
                                              int p_pageIndex,
                                              const QUuid& p_uuid,
                                              const QString& p_author,
                                              const QDateTime& p_date,
                                              int p_reviewState);
  // Null when the parent has a marked-state annotation already (see updateMarkedState()).
  static FPDF_ZU_ANNOTATION createMarkedState(FPDF_DOCUMENT p_document,
                                              FPDF_ZU_ANNOTATION p_parent,
                                              int p_pageIndex,
                                              const QUuid& p_uuid,
                                              const QString& p_author,
                                              const QDateTime& p_date,
                                              bool p_marked);
  // On a loaded page; the caller closes the handle.
  static FPDF_ANNOTATION createStamp(FPDF_PAGE p_page,
                                     const QUuid& p_uuid,
                                     const QString& p_author,
                                     const QDateTime& p_date);

  // Readers (empty for a null annotation) -------------------------------------------------
  static QString contents(FPDF_ZU_ANNOTATION p_annotation);
  // PDF keeps rich text in an entry separate from the plain contents, so the two can differ and
  // need separate calls.
  static QString richContents(FPDF_ZU_ANNOTATION p_annotation);
  static QString subject(FPDF_ZU_ANNOTATION p_annotation);
  // The author text is also the key of the maps in ZuPDFAnnotationReplyStates. QString keys
  // compare by case, so "Ann" and "ann" count as two authors.
  static QString author(FPDF_ZU_ANNOTATION p_annotation);
  // Gives the date as text, for callers that need it unparsed; modificationDate() gives a
  // QDateTime. PDF allows an M entry that is not a well-formed date, so the text can exist where
  // parsing fails.
  static QString modificationDateString(FPDF_ZU_ANNOTATION p_annotation);
  static QString creationDateString(FPDF_ZU_ANNOTATION p_annotation);
  // The caller chooses with p_fallback what stands in for a date that cannot be read. Passing an
  // invalid QDateTime lets it detect that case with isValid().
  static QDateTime modificationDate(FPDF_ZU_ANNOTATION p_annotation, const QDateTime& p_fallback);
  // Keeps the wording that reviewStateByAuthor loses, where every text outside the known states
  // becomes 7.
  static QString reviewStateText(FPDF_ZU_ANNOTATION p_annotation);
  static int iconIndex(FPDF_ZU_ANNOTATION p_annotation);
  // Markup in the PDF sense is wider than TextMarkupKind: notes, shapes, ink and stamps belong to
  // it too, while links and pop-ups do not.
  static bool isMarkup(FPDF_ZU_ANNOTATION p_annotation);
  // The overloads differ only in the handle type, so a literal nullptr is ambiguous and needs a
  // typed variable. PDFium numbers the appearance modes 0 normal, 1 rollover and 2 down.
  static QString appearanceStreamText(FPDF_ANNOTATION p_annotation, int p_mode);
  static QString appearanceStreamText(FPDF_ZU_ANNOTATION p_annotation, int p_mode);

  // Writers (false for a null annotation) --------------------------------------------------
  static bool setContents(FPDF_ZU_ANNOTATION p_annotation, const QString& p_text);
  static bool setRichContents(FPDF_ZU_ANNOTATION p_annotation, const QString& p_text);
  static bool setSubject(FPDF_ZU_ANNOTATION p_annotation, const QString& p_text);
  static bool setAuthor(FPDF_ZU_ANNOTATION p_annotation, const QString& p_text);
  // PDF wants this name to be unique among the annotations of a page. The call gets no page to
  // search for duplicates, so the caller must ensure it. Use one text form for a QUuid throughout,
  // because toString() adds braces by default and a name without them is a different string.
  static bool setUniqueName(FPDF_ZU_ANNOTATION p_annotation, const QString& p_text);
  // The other setters take no date, so a caller that wants a certain time recorded for an edit
  // passes it here. The date also orders reply states: if an author accepted at 10:00 and rejected
  // at 11:00, the rejection is the last state, but moving the first date to 12:00 makes the
  // acceptance the last.
  static bool setModificationDate(FPDF_ZU_ANNOTATION p_annotation, const QDateTime& p_date);
  static bool setCreationDate(FPDF_ZU_ANNOTATION p_annotation, const QDateTime& p_date);
  static bool setIconName(FPDF_ZU_ANNOTATION p_annotation, int p_index);
  // The content is PDF drawing operators, not text to display. A later regenerateAppearance() with
  // p_force replaces what was set here.
  static bool setAppearanceStream(FPDF_DOCUMENT p_document,
                                  FPDF_ZU_ANNOTATION p_annotation,
                                  int p_mode,
                                  bool p_replaceStream,
                                  const QString& p_content);
  // Regenerates a generated appearance; with |p_force| a foreign one is replaced.
  static void regenerateAppearance(FPDF_DOCUMENT p_document,
                                   FPDF_ZU_ANNOTATION p_annotation,
                                   bool p_force);

  // Structure and states -----------------------------------------------------------------
  static void collectReplyStates(ZuPDFAnnotationReplyStates& p_states,
                                 FPDF_DOCUMENT p_document,
                                 FPDF_ZU_ANNOTATION p_annotation,
                                 int p_pageIndex);
  // In PDF a state can reply to an earlier state instead of to the annotation itself, for example
  // annotation, then accepted, then rejected. Looking at direct replies alone would miss the
  // rejection.
  static void collectStateChain(FPDF_DOCUMENT p_document,
                                int p_pageIndex,
                                FPDF_ZU_ANNOTATION p_annotation,
                                QList<FPDF_ZU_ANNOTATION>& p_chain);
  // Call this before setting a marked state: with a result, pass it to updateMarkedState(); with
  // null, use createMarkedState(), which refuses a second one.
  static FPDF_ZU_ANNOTATION markedStateAnnotation(FPDF_DOCUMENT p_document,
                                                  FPDF_ZU_ANNOTATION p_annotation,
                                                  int p_pageIndex);
  // Changes the existing state annotation, so it needs no document, page or uuid. It returns
  // nothing, so a caller cannot learn of a failure from it.
  static void updateMarkedState(FPDF_ZU_ANNOTATION p_annotation,
                                FPDF_ZU_ANNOTATION p_stateAnnotation,
                                const QString& p_author,
                                const QDateTime& p_date,
                                bool p_marked);
  // The result is a set, so an annotation reached in two ways, say through two replies, appears
  // once. A QSet has no order, so do not rely on parents coming before their replies.
  static void collectDependents(FPDF_DOCUMENT p_document,
                                int p_pageIndex,
                                FPDF_ZU_ANNOTATION p_annotation,
                                bool p_withDependents,
                                QSet<FPDF_ZU_ANNOTATION>& p_dependents);
  // Handles to the removed annotations must not be used afterwards, including those kept in a
  // ZuPDFAnnotationReplyStates or a list from popupPairs(). Collect anything still needed from
  // them, such as texts for undo, before the call.
  static void removeAnnotationWithDependents(FPDF_DOCUMENT p_document,
                                             FPDF_ZU_ANNOTATION p_annotation,
                                             int p_pageIndex,
                                             bool p_withDependents);
  // Covers the whole page in one call, which suits callers that would otherwise look up the pop-up
  // of each annotation. Both halves of a pair have the same type, so the compiler does not catch a
  // mix-up.
  static void popupPairs(FPDF_DOCUMENT p_document,
                         int p_pageIndex,
                         QList<QPair<FPDF_ZU_ANNOTATION, FPDF_ZU_ANNOTATION>>& p_pairs);
  static FPDF_ZU_ANNOTATION popupOfAnnotation(FPDF_DOCUMENT p_document,
                                              int p_pageIndex,
                                              FPDF_ZU_ANNOTATION p_annotation);
  // The reverse of popupOfAnnotation(). PDF records the relation on both sides, as a pop-up entry
  // in the parent and a parent entry in the pop-up.
  static FPDF_ZU_ANNOTATION annotationOfPopup(FPDF_DOCUMENT p_document,
                                              int p_pageIndex,
                                              FPDF_ZU_ANNOTATION p_popup);
  // The topmost top-level annotation under |p_point| (page space).
  static FPDF_ZU_ANNOTATION annotationAt(FPDF_DOCUMENT p_document,
                                         int p_pageIndex,
                                         const QPointF& p_point,
                                         double p_tolerance);

  // Defaults -----------------------------------------------------------------------------
  static QColor defaultColor(int p_subtype);
  // Takes an annotation subtype, not a TextMarkupKind, although both pass as int: Highlight is 0
  // there, while PDFium's highlight subtype is 9. Check a QColor with isValid() before using its
  // parts, as an invalid one reads as black.
  static QColor defaultInteriorColor(int p_subtype);
  // The PDF stores the icon's name and not its index, so the index has meaning only inside the
  // program. Keep this and iconIndexFromName() in step when the icons change, or a note read and
  // written again gets another icon.
  static QString iconName(int p_index);
  // Names come from the file, and other programs may write ones that are not in the icon list.
  static int iconIndexFromName(const QString& p_name);

 private:
  // Takes what createResponse(), createReviewState() and createMarkedState() have in common. The
  // text, review state or marked flag is not among its parameters, so the calling function has to
  // add it to the returned annotation.
  static FPDF_ZU_ANNOTATION newReply(FPDF_DOCUMENT p_document,
                                     FPDF_ZU_ANNOTATION p_parent,
                                     int p_pageIndex,
                                     const QUuid& p_uuid,
                                     const QString& p_author,
                                     const QDateTime& p_created);
};
