/*
 * Declares undo commands that each hold the old and new value of a formatting change for one
 * comment. The base class implements undo, redo and the first application, and calls the subclass
 * through applyValue for the write itself, so a new property needs little more than its two values
 * and that override. Commands refer to their annotation by page, subtype and id and hold no handle
 * to it. Opacity and width commands can also take a newer value after they were made, which lets a
 * quick series of changes become one undo step.
 */
#pragma once

#include <QColor>
#include <QDateTime>
#include <QVector>

#include "commands/undo/zuundoredocmd.h"
#include "pdf/annot/fpdf_zu_annot.h"

// A change of one formatting property of one comment annotation. Undo writes the old value
// back, redo the new one; both write the modification date, regenerate the appearance and
// report the change.
class ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd : public ZuUndoRedoCmd {
 public:
  // Records the change without writing anything. The annotation must already carry |p_annotId|, or
  // undo and redo won't find it.
  ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd(int p_pageIndex,
                                                       int p_annotId,
                                                       int p_subtype,
                                                       const QDateTime& p_oldDate,
                                                       const QDateTime& p_newDate);

  void redo(ZuUndoRedoContext& p_context) override;
  void undo(ZuUndoRedoContext& p_context) override;
  // The subclasses below each override this with their own figure; that of the dash pattern
  // depends on the pattern lengths, the others are fixed.
  qint64 memoryCost() const override { return 28; }

  // Page, annotation id and subtype together identify the target. Two commands may be folded only
  // when all three agree.
  int pageIndex() const { return m_pageIndex; }
  int annotId() const { return m_annotId; }
  int subtype() const { return m_subtype; }
  // The clock time of construction or of the latest update, against which the age of a command is
  // measured for folding.
  QDateTime lastUpdateTime() const { return m_lastUpdateTime; }
  QDateTime newModificationDate() const { return m_newModificationDate; }
  // Replaces the date for redo and renews lastUpdateTime(). The date for undo can't be changed
  // after construction.
  void updateNewModificationDate(const QDateTime& p_date);
  // The first application of an edit that this command records, for its maker: writes the new
  // value and the new modification date and regenerates the appearance; reports nothing.
  // False when the annotation doesn't take the value. The caller holds the engine lock.
  bool applyNew(FPDF_DOCUMENT p_document, FPDF_ZU_ANNOTATION p_annotation);

 protected:
  // Writes the old (undo) or the new value; false when it can't handle the annotation.
  virtual bool applyValue(bool p_useOld,
                          FPDF_DOCUMENT p_document,
                          FPDF_ZU_ANNOTATION p_annotation) = 0;
  // The border width of a stroke change, with the rectangle fitted to it.
  void writeWidth(FPDF_DOCUMENT p_document, FPDF_ZU_ANNOTATION p_annotation, double p_width) const;

 private:
  // Undo passes true for |p_useOld| and redo false; the flag picks the value and the date alike,
  // so the two can't get mixed.
  void apply(ZuUndoRedoContext& p_context, bool p_useOld);

  int m_pageIndex;
  int m_annotId;
  // Decides more than the lookup: it also tells writeWidth which rectangle to fit, and some
  // subclasses whether the property applies.
  int m_subtype;
  QDateTime m_oldModificationDate;
  QDateTime m_newModificationDate;
  // Kept apart from the modification dates, because those come from the caller and end up in the
  // document.
  QDateTime m_lastUpdateTime;
};

// A change of the interior colour, including adding a fill where there was none and taking one
// away.
class ZuPDFCommentFillColorChangeUndoRedoCmd
    : public ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd {
 public:
  ZuPDFCommentFillColorChangeUndoRedoCmd(int p_pageIndex,
                                         int p_annotId,
                                         int p_subtype,
                                         const QDateTime& p_oldDate,
                                         const QDateTime& p_newDate,
                                         bool p_hasOldColor,
                                         const QColor& p_oldColor,
                                         bool p_hasNewColor,
                                         const QColor& p_newColor);
  qint64 memoryCost() const override { return 62; }

 protected:
  bool applyValue(bool p_useOld,
                  FPDF_DOCUMENT p_document,
                  FPDF_ZU_ANNOTATION p_annotation) override;

 private:
  // False means no fill on that side of the change; the colour next to it is then ignored.
  bool m_hasOldColor;
  QColor m_oldColor;
  bool m_hasNewColor;
  QColor m_newColor;
};

// A change of a note's icon. It takes effect on text annotations that are neither replies nor
// review states.
class ZuPDFCommentIconChangeUndoRedoCmd
    : public ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd {
 public:
  ZuPDFCommentIconChangeUndoRedoCmd(int p_pageIndex,
                                    int p_annotId,
                                    int p_subtype,
                                    const QDateTime& p_oldDate,
                                    const QDateTime& p_newDate,
                                    int p_oldIcon,
                                    int p_newIcon);
  qint64 memoryCost() const override { return 36; }

 protected:
  bool applyValue(bool p_useOld,
                  FPDF_DOCUMENT p_document,
                  FPDF_ZU_ANNOTATION p_annotation) override;

 private:
  // Icon codes as ZuPDFAnnotationHelper::setIconName takes them.
  int m_oldIcon;
  int m_newIcon;
};

// A change of the ending at one end of a line or polyline. Changing both ends takes two commands,
// as each holds a single pair of styles.
class ZuPDFCommentLineStartEndStyleChangeUndoRedoCmd
    : public ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd {
 public:
  ZuPDFCommentLineStartEndStyleChangeUndoRedoCmd(int p_pageIndex,
                                                 int p_annotId,
                                                 int p_subtype,
                                                 const QDateTime& p_oldDate,
                                                 const QDateTime& p_newDate,
                                                 bool p_isLineStart,
                                                 int p_oldStyle,
                                                 int p_newStyle);
  qint64 memoryCost() const override { return 37; }

 protected:
  bool applyValue(bool p_useOld,
                  FPDF_DOCUMENT p_document,
                  FPDF_ZU_ANNOTATION p_annotation) override;

 private:
  // True when the styles belong to the start, false for the end. The opposite end isn't recorded:
  // it is read from the annotation on each write and stored back unchanged.
  bool m_isLineStart;
  int m_oldStyle;
  int m_newStyle;
};

// A change of the stroke colour that may carry a border width with it, so that undo restores both
// in one step.
class ZuPDFCommentStrokeColorChangeUndoRedoCmd
    : public ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd {
 public:
  ZuPDFCommentStrokeColorChangeUndoRedoCmd(int p_pageIndex,
                                           int p_annotId,
                                           int p_subtype,
                                           const QDateTime& p_oldDate,
                                           const QDateTime& p_newDate,
                                           bool p_colorChanged,
                                           const QColor& p_oldColor,
                                           const QColor& p_newColor,
                                           bool p_widthChanged,
                                           double p_oldWidth,
                                           double p_newWidth);
  qint64 memoryCost() const override { return 78; }

 protected:
  bool applyValue(bool p_useOld,
                  FPDF_DOCUMENT p_document,
                  FPDF_ZU_ANNOTATION p_annotation) override;

 private:
  // Guards both colours below. When false they have no meaning and the annotation keeps its stroke
  // colour.
  bool m_colorChanged;
  QColor m_oldColor;
  QColor m_newColor;
  // Guards both widths in the same way, independently of the colour flag.
  bool m_widthChanged;
  double m_oldWidth;
  double m_newWidth;
};

// A change of the border's dashes. This is the one command here whose size varies, as it holds two
// whole patterns.
class ZuPDFCommentStrokeDashPatternChangeUndoRedoCmd
    : public ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd {
 public:
  ZuPDFCommentStrokeDashPatternChangeUndoRedoCmd(int p_pageIndex,
                                                 int p_annotId,
                                                 int p_subtype,
                                                 const QDateTime& p_oldDate,
                                                 const QDateTime& p_newDate,
                                                 const QVector<float>& p_oldPattern,
                                                 const QVector<float>& p_newPattern);
  qint64 memoryCost() const override;

 protected:
  bool applyValue(bool p_useOld,
                  FPDF_DOCUMENT p_document,
                  FPDF_ZU_ANNOTATION p_annotation) override;

 private:
  // Fewer than two entries stand for a border without dashes.
  QVector<float> m_oldPattern;
  QVector<float> m_newPattern;
};

// A change of the opacity, which a slider can send in quick succession. The values are kept as
// doubles from 0 to 1 and turned into 0..255 when written.
class ZuPDFCommentStrokeOpacityChangeUndoRedoCmd
    : public ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd {
 public:
  ZuPDFCommentStrokeOpacityChangeUndoRedoCmd(int p_pageIndex,
                                             int p_annotId,
                                             int p_subtype,
                                             const QDateTime& p_oldDate,
                                             const QDateTime& p_newDate,
                                             double p_oldOpacity,
                                             double p_newOpacity);
  qint64 memoryCost() const override { return 44; }
  // Folds a quick following change into this command.
  void updateNewOpacity(const QDateTime& p_date, double p_opacity);
  // Lets a newer command's value be read and handed to updateNewOpacity of the earlier one.
  double newOpacity() const { return m_newOpacity; }

 protected:
  bool applyValue(bool p_useOld,
                  FPDF_DOCUMENT p_document,
                  FPDF_ZU_ANNOTATION p_annotation) override;

 private:
  // Fixed from construction, so undo always returns to the opacity before the first folded change.
  double m_oldOpacity;
  double m_newOpacity;
};

// A change of the border width alone. Applying it also refits the rectangle of lines, polygons,
// polylines and ink.
class ZuPDFCommentStrokeWidthChangeUndoRedoCmd
    : public ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd {
 public:
  ZuPDFCommentStrokeWidthChangeUndoRedoCmd(int p_pageIndex,
                                           int p_annotId,
                                           int p_subtype,
                                           const QDateTime& p_oldDate,
                                           const QDateTime& p_newDate,
                                           double p_oldWidth,
                                           double p_newWidth);
  qint64 memoryCost() const override { return 44; }
  // Takes the width and date of a quick following change. The old width stays, and the annotation
  // itself isn't written.
  void updateNewWidth(const QDateTime& p_date, double p_width);
  double newWidth() const { return m_newWidth; }

 protected:
  bool applyValue(bool p_useOld,
                  FPDF_DOCUMENT p_document,
                  FPDF_ZU_ANNOTATION p_annotation) override;

 private:
  // Widths in points; a negative one is written as 0.
  double m_oldWidth;
  double m_newWidth;
};

// The opacity as the annotation stores it: 0 to 255, clamped, truncated toward zero.
unsigned int ZuPDFOpacityToAlpha(double p_opacity);
