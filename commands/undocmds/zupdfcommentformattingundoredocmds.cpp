/*
 * Writes one formatting change of a comment annotation into the document and takes it back again.
 * The base class owns the sequence: find the annotation by page, subtype and id, let applyValue of
 * the subclass write the old or new value, then set the matching date, regenerate the appearance,
 * report and update the views. A false from applyValue stops the sequence before the date. The
 * maker of a command calls applyNew on an annotation it already holds, while undo and redo go
 * through apply. Later updates replace just the new value and date, so one undo spans all folded
 * changes.
 */
#include "commands/undocmds/zupdfcommentformattingundoredocmds.h"

#include "commands/undocmds/zupdfannotationundoredoreport.h"
#include "commands/undocmds/zupdfannotationundoredostep.h"
#include "commands/undocmds/zuundoredodocumenttarget.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfidmarking.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"
#include "pdf/annot/fpdf_zu_annot_review.h"

namespace {
// Selects which colour of the annotation FPDFAnnotDict_SetColorIgnoringAP writes: 0 for the
// stroke, 1 for the fill.
constexpr int kStrokeColor = 0;
constexpr int kInteriorColor = 1;

// The colour setter takes an alpha together with red, green and blue. Handing it the alpha the
// annotation has now keeps a colour change from altering the opacity.
unsigned int currentAlpha(FPDF_ZU_ANNOTATION p_annotation) {
  unsigned int alpha = 255;
  // Without a readable opacity the annotation counts as opaque. The reset also covers a call that
  // fails after writing to |alpha|.
  if (!FPDFAnnotDict_GetOpacity(p_annotation, &alpha))
    alpha = 255;
  return alpha;
}
}  // namespace

// 1.0 gives 255 and 0.5 gives 127, as 127.5 is truncated. 1.7 is first cut to 1.0 and gives 255;
// -0.2 gives 0.
unsigned int ZuPDFOpacityToAlpha(double p_opacity) {
  double value = qMin(p_opacity, 1.0);
  // Has to happen before the cast: converting a negative value such as -51.0 to an unsigned
  // integer is undefined in C++.
  if (!(value > 0))
    value = 0;
  return static_cast<unsigned int>(value * 255);
}

// The last update time is the clock time of construction, not |p_newDate|. It measures how quickly
// the next change follows, whereas the two dates are values to be written into the annotation.
ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd::
    ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd(int p_pageIndex,
                                                         int p_annotId,
                                                         int p_subtype,
                                                         const QDateTime& p_oldDate,
                                                         const QDateTime& p_newDate)
    : m_pageIndex(p_pageIndex),
      m_annotId(p_annotId),
      m_subtype(p_subtype),
      m_oldModificationDate(p_oldDate),
      m_newModificationDate(p_newDate),
      m_lastUpdateTime(QDateTime::currentDateTime()) {}

// Moves the redo side forward and restarts the time window for folding, so changes 300 ms apart
// can go on folding for longer than the window itself. The old date is left alone, and undo still
// restores the date from before the first change.
void ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd::updateNewModificationDate(
    const QDateTime& p_date) {
  m_newModificationDate = p_date;
  m_lastUpdateTime = QDateTime::currentDateTime();
}

// Works on the annotation handed in, with no lookup by id. When it returns false, neither the date
// nor the appearance has been written.
bool ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd::applyNew(
    FPDF_DOCUMENT p_document,
    FPDF_ZU_ANNOTATION p_annotation) {
  if (!applyValue(false, p_document, p_annotation))
    return false;
  ZuPDFAnnotationHelper::setModificationDate(p_annotation, m_newModificationDate);
  ZuPDFAnnotationHelper::regenerateAppearance(p_document, p_annotation, true);
  return true;
}

void ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd::redo(ZuUndoRedoContext& p_context) {
  apply(p_context, false);
}

void ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd::undo(ZuUndoRedoContext& p_context) {
  apply(p_context, true);
}

// The common path of undo (|p_useOld| true) and redo (false). It ends quietly when the context is
// unusable, the id isn't found or applyValue refuses; date, appearance and views then stay as they
// are.
void ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd::apply(ZuUndoRedoContext& p_context,
                                                                 bool p_useOld) {
  const ZuPDFAnnotationUndoRedoStep step(p_context);
  if (!step.ok())
    return;
  // The annotation is looked up afresh on each run instead of being kept as a handle, because a
  // handle may not outlive the removal of its annotation by another step. The id has to stay on
  // the annotation for this to work.
  FPDF_ZU_ANNOTATION annotation = ZuPDFAnnotationIdMarking::topLevel(m_subtype).findById(
      step.document(), m_pageIndex, m_annotId);
  if (!annotation || !applyValue(p_useOld, step.document(), annotation))
    return;
  // The date travels with the value: undo brings back the one the comment had before the edit.
  ZuPDFAnnotationHelper::setModificationDate(
      annotation, p_useOld ? m_oldModificationDate : m_newModificationDate);
  // Comes after the value is written, since the appearance has to show the new state.
  ZuPDFAnnotationHelper::regenerateAppearance(step.document(), annotation, true);
  ZuPDFAnnotationUndoRedoReport report(ZuReportChangeChanged, m_pageIndex,
                                       ZuAnnotationChange::Properties);
  report.add(annotation);
  report.sendTo(step.view());
  step.view()->updateViews(true, false);
}

// Used by the width command and by a stroke colour command that changes the width too. The subtype
// is the one recorded in the command; it isn't read from the annotation again.
void ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd::writeWidth(
    FPDF_DOCUMENT p_document,
    FPDF_ZU_ANNOTATION p_annotation,
    double p_width) const {
  // A negative width is stored as 0. The width goes in before the switch because the rectangle is
  // then fitted to it.
  FPDFAnnotDict_SetBorderWidth(p_annotation, static_cast<float>(qMax(p_width, 0.0)));
  // The rectangle of these subtypes follows from their points and border, so a width change
  // without the update would leave one that no longer fits. Other subtypes keep the rectangle they
  // have.
  switch (m_subtype) {
    case FPDF_ANNOT_LINE:
      FPDFAnnotDict_UpdateLineRect(p_document, p_annotation);
      break;
    case FPDF_ANNOT_POLYGON:
    case FPDF_ANNOT_POLYLINE:
      FPDFAnnotDict_UpdatePolyRect(p_document, p_annotation);
      break;
    case FPDF_ANNOT_INK:
      FPDFAnnotDict_UpdateInkRect(p_annotation);
      break;
    default:
      break;
  }
}

// ---- Fill colour ----

ZuPDFCommentFillColorChangeUndoRedoCmd::ZuPDFCommentFillColorChangeUndoRedoCmd(
    int p_pageIndex,
    int p_annotId,
    int p_subtype,
    const QDateTime& p_oldDate,
    const QDateTime& p_newDate,
    bool p_hasOldColor,
    const QColor& p_oldColor,
    bool p_hasNewColor,
    const QColor& p_newColor)
    : ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd(p_pageIndex,
                                                           p_annotId,
                                                           p_subtype,
                                                           p_oldDate,
                                                           p_newDate),
      m_hasOldColor(p_hasOldColor),
      m_oldColor(p_oldColor),
      m_hasNewColor(p_hasNewColor),
      m_newColor(p_newColor) {}

// Having no fill is a state of its own, kept in the flag and not in the colour. Giving a fill to a
// square without one records a false old flag, so undo removes the interior colour instead of
// writing the components of an unset QColor.
bool ZuPDFCommentFillColorChangeUndoRedoCmd::applyValue(bool p_useOld,
                                                        FPDF_DOCUMENT p_document,
                                                        FPDF_ZU_ANNOTATION p_annotation) {
  if (!p_document || !p_annotation)
    return false;
  const bool has = p_useOld ? m_hasOldColor : m_hasNewColor;
  const QColor& color = p_useOld ? m_oldColor : m_newColor;
  if (has)
    FPDFAnnotDict_SetColorIgnoringAP(p_annotation, kInteriorColor, color.red(), color.green(),
                                     color.blue(), currentAlpha(p_annotation));
  else
    FPDFAnnotDict_RemoveInteriorColor(p_annotation);
  return true;
}

// ---- Icon ----

ZuPDFCommentIconChangeUndoRedoCmd::ZuPDFCommentIconChangeUndoRedoCmd(int p_pageIndex,
                                                                     int p_annotId,
                                                                     int p_subtype,
                                                                     const QDateTime& p_oldDate,
                                                                     const QDateTime& p_newDate,
                                                                     int p_oldIcon,
                                                                     int p_newIcon)
    : ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd(p_pageIndex,
                                                           p_annotId,
                                                           p_subtype,
                                                           p_oldDate,
                                                           p_newDate),
      m_oldIcon(p_oldIcon),
      m_newIcon(p_newIcon) {}

bool ZuPDFCommentIconChangeUndoRedoCmd::applyValue(bool p_useOld,
                                                   FPDF_DOCUMENT p_document,
                                                   FPDF_ZU_ANNOTATION p_annotation) {
  if (!p_document || !p_annotation)
    return false;
  // Review states and replies are text annotations as well, so the subtype alone doesn't single
  // out a note with an icon. For them no icon is written, yet the result is true and the caller
  // goes on to the date and the appearance.
  if (subtype() == FPDF_ANNOT_TEXT && !FPDFAnnotDict_IsReviewState(p_annotation) &&
      !FPDFAnnotDict_IsReply(p_annotation))
    ZuPDFAnnotationHelper::setIconName(p_annotation, p_useOld ? m_oldIcon : m_newIcon);
  return true;
}

// ---- Line endings ----

ZuPDFCommentLineStartEndStyleChangeUndoRedoCmd::ZuPDFCommentLineStartEndStyleChangeUndoRedoCmd(
    int p_pageIndex,
    int p_annotId,
    int p_subtype,
    const QDateTime& p_oldDate,
    const QDateTime& p_newDate,
    bool p_isLineStart,
    int p_oldStyle,
    int p_newStyle)
    : ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd(p_pageIndex,
                                                           p_annotId,
                                                           p_subtype,
                                                           p_oldDate,
                                                           p_newDate),
      m_isLineStart(p_isLineStart),
      m_oldStyle(p_oldStyle),
      m_newStyle(p_newStyle) {}

// Changes one end of a line or polyline and keeps the other. Any other subtype gives false, which
// leaves the annotation, its date and its appearance untouched.
bool ZuPDFCommentLineStartEndStyleChangeUndoRedoCmd::applyValue(bool p_useOld,
                                                                FPDF_DOCUMENT p_document,
                                                                FPDF_ZU_ANNOTATION p_annotation) {
  if (!p_document || !p_annotation)
    return false;
  const bool line = subtype() == FPDF_ANNOT_LINE;
  if (!line && subtype() != FPDF_ANNOT_POLYLINE)
    return false;
  int start = 0;
  int end = 0;
  // The setters take both ends at once, so the present pair is read first. With endings 0 and 4, a
  // command that sets the start to 5 writes 5 and 4.
  const bool read = line ? FPDFAnnotDict_GetLineEndings(p_annotation, &start, &end)
                         : FPDFAnnotDict_GetPolyLineEndings(p_annotation, &start, &end);
  // With no endings to read there is no pair to complete, so none is written. True still lets the
  // caller set the date.
  if (!read)
    return true;
  (m_isLineStart ? start : end) = p_useOld ? m_oldStyle : m_newStyle;
  if (line) {
    // An ending can reach beyond the line itself, so the rectangle is fitted again, but only once
    // the new pair has been stored.
    if (FPDFAnnotDict_SetLineEndings(p_annotation, start, end))
      FPDFAnnotDict_UpdateLineRect(p_document, p_annotation);
  } else if (FPDFAnnotDict_SetPolyLineEndings(p_annotation, start, end)) {
    FPDFAnnotDict_UpdatePolyRect(p_document, p_annotation);
  }
  return true;
}

// ---- Stroke colour ----

ZuPDFCommentStrokeColorChangeUndoRedoCmd::ZuPDFCommentStrokeColorChangeUndoRedoCmd(
    int p_pageIndex,
    int p_annotId,
    int p_subtype,
    const QDateTime& p_oldDate,
    const QDateTime& p_newDate,
    bool p_colorChanged,
    const QColor& p_oldColor,
    const QColor& p_newColor,
    bool p_widthChanged,
    double p_oldWidth,
    double p_newWidth)
    : ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd(p_pageIndex,
                                                           p_annotId,
                                                           p_subtype,
                                                           p_oldDate,
                                                           p_newDate),
      m_colorChanged(p_colorChanged),
      m_oldColor(p_oldColor),
      m_newColor(p_newColor),
      m_widthChanged(p_widthChanged),
      m_oldWidth(p_oldWidth),
      m_newWidth(p_newWidth) {}

// Colour and width are independent parts of one command, so a change of both is undone in a single
// step. A part whose flag is false is neither read nor written.
bool ZuPDFCommentStrokeColorChangeUndoRedoCmd::applyValue(bool p_useOld,
                                                          FPDF_DOCUMENT p_document,
                                                          FPDF_ZU_ANNOTATION p_annotation) {
  if (!p_document || !p_annotation)
    return false;
  if (m_colorChanged) {
    const QColor& color = p_useOld ? m_oldColor : m_newColor;
    FPDFAnnotDict_SetColorIgnoringAP(p_annotation, kStrokeColor, color.red(), color.green(),
                                     color.blue(), currentAlpha(p_annotation));
  }
  if (m_widthChanged)
    writeWidth(p_document, p_annotation, p_useOld ? m_oldWidth : m_newWidth);
  return true;
}

// ---- Dash pattern ----

ZuPDFCommentStrokeDashPatternChangeUndoRedoCmd::ZuPDFCommentStrokeDashPatternChangeUndoRedoCmd(
    int p_pageIndex,
    int p_annotId,
    int p_subtype,
    const QDateTime& p_oldDate,
    const QDateTime& p_newDate,
    const QVector<float>& p_oldPattern,
    const QVector<float>& p_newPattern)
    : ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd(p_pageIndex,
                                                           p_annotId,
                                                           p_subtype,
                                                           p_oldDate,
                                                           p_newDate),
      m_oldPattern(p_oldPattern),
      m_newPattern(p_newPattern) {}

// Adds 4 for each float of both patterns to the 28 of the base class: from an empty pattern to one
// of two numbers costs 28 + 4 * 2 = 36.
qint64 ZuPDFCommentStrokeDashPatternChangeUndoRedoCmd::memoryCost() const {
  return 28 + 4 * (m_oldPattern.size() + m_newPattern.size());
}

bool ZuPDFCommentStrokeDashPatternChangeUndoRedoCmd::applyValue(bool p_useOld,
                                                                FPDF_DOCUMENT p_document,
                                                                FPDF_ZU_ANNOTATION p_annotation) {
  if (!p_document || !p_annotation)
    return false;
  const QVector<float>& pattern = p_useOld ? m_oldPattern : m_newPattern;
  // A dash pattern needs at least two numbers here. {3, 2} is written with style 1 and both
  // entries; {3} or an empty pattern gives style 0 without entries, which is how undo returns to a
  // border that had no dashes.
  if (pattern.size() >= 2)
    FPDFAnnotDict_SetBorderStyle(p_annotation, 1, pattern.size(), pattern.constData());
  else
    FPDFAnnotDict_SetBorderStyle(p_annotation, 0, 0, nullptr);
  return true;
}

// ---- Opacity ----

ZuPDFCommentStrokeOpacityChangeUndoRedoCmd::ZuPDFCommentStrokeOpacityChangeUndoRedoCmd(
    int p_pageIndex,
    int p_annotId,
    int p_subtype,
    const QDateTime& p_oldDate,
    const QDateTime& p_newDate,
    double p_oldOpacity,
    double p_newOpacity)
    : ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd(p_pageIndex,
                                                           p_annotId,
                                                           p_subtype,
                                                           p_oldDate,
                                                           p_newDate),
      m_oldOpacity(p_oldOpacity),
      m_newOpacity(p_newOpacity) {}

// Changes the record and not the annotation. If 1.0 became 0.8 and a quick change to 0.6 is folded
// in, undo writes 1.0 and redo 0.6; the 0.8 is gone.
void ZuPDFCommentStrokeOpacityChangeUndoRedoCmd::updateNewOpacity(const QDateTime& p_date,
                                                                  double p_opacity) {
  updateNewModificationDate(p_date);
  m_newOpacity = p_opacity;
}

bool ZuPDFCommentStrokeOpacityChangeUndoRedoCmd::applyValue(bool p_useOld,
                                                            FPDF_DOCUMENT p_document,
                                                            FPDF_ZU_ANNOTATION p_annotation) {
  if (!p_document || !p_annotation)
    return false;
  // Conversion to 0..255 happens at the moment of writing, so the command keeps the opacity
  // exactly as it was given and repeated undo and redo add no rounding.
  FPDFAnnotDict_SetOpacity(p_annotation,
                           ZuPDFOpacityToAlpha(p_useOld ? m_oldOpacity : m_newOpacity));
  return true;
}

// ---- Width ----

ZuPDFCommentStrokeWidthChangeUndoRedoCmd::ZuPDFCommentStrokeWidthChangeUndoRedoCmd(
    int p_pageIndex,
    int p_annotId,
    int p_subtype,
    const QDateTime& p_oldDate,
    const QDateTime& p_newDate,
    double p_oldWidth,
    double p_newWidth)
    : ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd(p_pageIndex,
                                                           p_annotId,
                                                           p_subtype,
                                                           p_oldDate,
                                                           p_newDate),
      m_oldWidth(p_oldWidth),
      m_newWidth(p_newWidth) {}

// As with the opacity, the old width survives: 1 to 2 with a folded 3 leaves a command from 1 to
// 3.
void ZuPDFCommentStrokeWidthChangeUndoRedoCmd::updateNewWidth(const QDateTime& p_date,
                                                              double p_width) {
  updateNewModificationDate(p_date);
  m_newWidth = p_width;
}

bool ZuPDFCommentStrokeWidthChangeUndoRedoCmd::applyValue(bool p_useOld,
                                                          FPDF_DOCUMENT p_document,
                                                          FPDF_ZU_ANNOTATION p_annotation) {
  if (!p_document || !p_annotation)
    return false;
  // Undo needs the shared helper as much as redo does, as the rectangle has to shrink back when
  // the old width was smaller.
  writeWidth(p_document, p_annotation, p_useOld ? m_oldWidth : m_newWidth);
  return true;
}
