/*
 * Changes one formatting property on a set of PDF comments and produces the undo commands for it.
 * apply filters the annotations with takes, settles an id for each, lets commandFor compare the
 * wanted value with what read finds, and writes the new value through the command itself. The old
 * values have to be read before that write, since the command holds them for undo. fold is a
 * separate step for quick runs of opacity or width changes: it puts the new values into the
 * commands of the last history entry, so that no further entry is needed.
 */
#include "commands/undocmds/zupdfcommentformattingedit.h"

#include <QtMath>

#include "commands/undo/zuundoredohistoryentry.h"
#include "commands/undocmds/zupdfcommentformattingundoredocmds.h"
#include "model/zupdfannotationhelper.h"
#include "model/zupdfidmarking.h"
#include "pdf/annot/fpdf_zu_annot_geometry.h"

namespace {

using Property = ZuPDFCommentFormattingProperty;

constexpr int kStrokeColor = 0;
constexpr int kInteriorColor = 1;
// The test uses >=, so a change 500 ms after the last update still folds and one after 501 ms does
// not.
constexpr qint64 kFoldMilliseconds = 501;

// An annotation without this colour gives an invalid QColor, which stands for "none" in the
// comparisons below. The alpha is dropped, since opacity is a property of its own.
QColor colorOf(FPDF_ZU_ANNOTATION p_annotation, int p_type) {
  unsigned int r = 0, g = 0, b = 0, a = 255;
  if (!FPDFAnnotDict_GetColor(p_annotation, p_type, &r, &g, &b, &a))
    return QColor();
  return QColor(int(r), int(g), int(b));
}

// Two missing colours are equal; a missing and a present one differ. rgb() leaves the alpha out,
// so transparency plays no part.
bool sameColor(const QColor& p_a, const QColor& p_b) {
  if (!p_a.isValid() || !p_b.isValid())
    return p_a.isValid() == p_b.isValid();
  return p_a.rgb() == p_b.rgb();
}

// Ink is left out on purpose of the callers' tests: it has a border width but takes neither fill
// nor dashes, so they name it separately where it belongs.
bool isShape(int p_subtype) {
  return p_subtype == FPDF_ANNOT_SQUARE || p_subtype == FPDF_ANNOT_CIRCLE ||
         p_subtype == FPDF_ANNOT_POLYGON || p_subtype == FPDF_ANNOT_LINE ||
         p_subtype == FPDF_ANNOT_POLYLINE;
}

// The command for one annotation, null when nothing changes.
ZuUndoRedoCmd* commandFor(int p_pageIndex,
                          int p_id,
                          FPDF_ZU_ANNOTATION p_annotation,
                          Property p_property,
                          const ZuPDFCommentFormattingValue& p_value,
                          const QDateTime& p_now) {
  const ZuPDFCommentFormattingRead now = ZuPDFCommentFormattingEdit::read(p_annotation);
  const QDateTime oldDate = ZuPDFAnnotationHelper::modificationDate(p_annotation, QDateTime());
  const int subtype = now.subtype;
  switch (p_property) {
    case Property::StrokeColor: {
      // For the other subtypes, such as highlights and text notes, a colour change leaves the
      // border width alone.
      const bool outlined = subtype == FPDF_ANNOT_INK || isShape(subtype);
      if (!p_value.hasColor) {
        // No stroke: an outlined comment loses its border width and keeps C.
        if (!outlined || now.strokeWidth <= 0)
          return nullptr;
        return new ZuPDFCommentStrokeColorChangeUndoRedoCmd(p_pageIndex, p_id, subtype, oldDate,
                                                            p_now, false, QColor(), QColor(), true,
                                                            now.strokeWidth, 0);
      }
      if (!p_value.color.isValid())
        return nullptr;
      // A border of no width gets one back with its colour, 2 points.
      const bool raise = outlined && now.strokeWidth <= 0;
      // Raising the width is a change even if the colour stays: choosing red for a red border of
      // width 0 still gives a command, which brings the width to 2.
      if (!raise && sameColor(now.strokeColor, p_value.color))
        return nullptr;
      return new ZuPDFCommentStrokeColorChangeUndoRedoCmd(
          p_pageIndex, p_id, subtype, oldDate, p_now, true,
          now.strokeColor.isValid() ? now.strokeColor : QColor(Qt::black), p_value.color, raise,
          now.strokeWidth, raise ? 2.0 : now.strokeWidth);
    }
    case Property::FillColor: {
      const bool has = p_value.hasColor && p_value.color.isValid();
      // An invalid colour means no fill on either side, so clearing a fill that isn't there gives
      // no command.
      if (sameColor(now.fillColor, has ? p_value.color : QColor()))
        return nullptr;
      return new ZuPDFCommentFillColorChangeUndoRedoCmd(p_pageIndex, p_id, subtype, oldDate, p_now,
                                                        now.fillColor.isValid(), now.fillColor, has,
                                                        p_value.color);
    }
    case Property::Opacity: {
      const double opacity = qBound(0.0, p_value.number, 1.0);
      // Compared as alpha values, the form in which read gets the opacity, so a difference too
      // small to alter the alpha gives no command. A request of 1.4 has already become 1.0 here.
      if (ZuPDFOpacityToAlpha(opacity) == ZuPDFOpacityToAlpha(now.opacity))
        return nullptr;
      return new ZuPDFCommentStrokeOpacityChangeUndoRedoCmd(p_pageIndex, p_id, subtype, oldDate,
                                                            p_now, now.opacity, opacity);
    }
    case Property::StrokeWidth: {
      const double width = qMax(p_value.number, 0.0);
      // qFuzzyCompare does not work when one of the values is 0, which is a normal width here, so
      // 1 is added to both sides.
      if (qFuzzyCompare(1.0 + width, 1.0 + now.strokeWidth))
        return nullptr;
      return new ZuPDFCommentStrokeWidthChangeUndoRedoCmd(p_pageIndex, p_id, subtype, oldDate,
                                                          p_now, now.strokeWidth, width);
    }
    case Property::DashPattern: {
      // A pattern of fewer than two lengths is a solid line.
      const QVector<float> pattern =
          p_value.pattern.size() >= 2 ? p_value.pattern : QVector<float>();
      // read gives an empty pattern for a solid border, so asking for the single length {3} on a
      // solid line changes nothing.
      if (pattern == now.dashPattern)
        return nullptr;
      return new ZuPDFCommentStrokeDashPatternChangeUndoRedoCmd(p_pageIndex, p_id, subtype, oldDate,
                                                                p_now, now.dashPattern, pattern);
    }
    case Property::LineStartStyle:
    case Property::LineEndStyle: {
      // Both ends share one command class, and this flag tells it which end the two codes belong
      // to.
      const bool start = p_property == Property::LineStartStyle;
      const int old = start ? now.lineStart : now.lineEnd;
      if (old == p_value.code)
        return nullptr;
      return new ZuPDFCommentLineStartEndStyleChangeUndoRedoCmd(p_pageIndex, p_id, subtype, oldDate,
                                                                p_now, start, old, p_value.code);
    }
    case Property::Icon:
      if (now.icon == p_value.code)
        return nullptr;
      return new ZuPDFCommentIconChangeUndoRedoCmd(p_pageIndex, p_id, subtype, oldDate, p_now,
                                                   now.icon, p_value.code);
  }
  return nullptr;
}

}  // namespace

namespace ZuPDFCommentFormattingEdit {

// Judges by subtype alone. commandFor relies on this test having been made: it would build a fill
// command for an ink comment if asked.
bool takes(int p_subtype, ZuPDFCommentFormattingProperty p_property) {
  switch (p_property) {
    case Property::StrokeColor:
    case Property::Opacity:
      return p_subtype == FPDF_ANNOT_TEXT || p_subtype == FPDF_ANNOT_INK || isShape(p_subtype) ||
             p_subtype == FPDF_ANNOT_HIGHLIGHT || p_subtype == FPDF_ANNOT_UNDERLINE ||
             p_subtype == FPDF_ANNOT_SQUIGGLY || p_subtype == FPDF_ANNOT_STRIKEOUT;
    case Property::StrokeWidth:
      return p_subtype == FPDF_ANNOT_INK || isShape(p_subtype);
    case Property::FillColor:
    case Property::DashPattern:
      return isShape(p_subtype);
    case Property::LineStartStyle:
    case Property::LineEndStyle:
      return p_subtype == FPDF_ANNOT_LINE || p_subtype == FPDF_ANNOT_POLYLINE;
    case Property::Icon:
      return p_subtype == FPDF_ANNOT_TEXT;
  }
  return false;
}

ZuPDFCommentFormattingRead read(FPDF_ZU_ANNOTATION p_annotation) {
  ZuPDFCommentFormattingRead values;
  if (!p_annotation)
    return values;
  values.subtype = FPDFAnnotDict_GetSubtype(p_annotation);
  values.strokeColor = colorOf(p_annotation, kStrokeColor);
  values.fillColor = colorOf(p_annotation, kInteriorColor);
  unsigned int alpha = 255;
  // If no opacity can be read, the default of the struct stays. An alpha of 51 gives 51 / 255 =
  // 0.2.
  if (FPDFAnnotDict_GetOpacity(p_annotation, &alpha))
    values.opacity = alpha / 255.0;
  values.strokeWidth = FPDFAnnotDict_GetBorderWidth(p_annotation);
  const int dashes = FPDFAnnotDict_IsBorderDashed(p_annotation)
                         ? FPDFAnnotDict_GetBorderDashCount(p_annotation)
                         : 0;
  if (dashes > 0) {
    // The vector needs its full size first, because the call writes through the raw pointer. If
    // the call fails, the vector is emptied, or its unfilled lengths would pass for a real
    // pattern.
    values.dashPattern.resize(dashes);
    if (!FPDFAnnotDict_GetBorderDashes(p_annotation, values.dashPattern.data()))
      values.dashPattern.clear();
  }
  if (values.subtype == FPDF_ANNOT_LINE)
    FPDFAnnotDict_GetLineEndings(p_annotation, &values.lineStart, &values.lineEnd);
  else if (values.subtype == FPDF_ANNOT_POLYLINE)
    FPDFAnnotDict_GetPolyLineEndings(p_annotation, &values.lineStart, &values.lineEnd);
  if (values.subtype == FPDF_ANNOT_TEXT)
    values.icon = ZuPDFAnnotationHelper::iconIndex(p_annotation);
  return values;
}

// The caller owns the returned commands, whose changes are already in the document. Annotations
// that are null, unsuited or unchanged are left out, so the list can be shorter than the input.
QList<ZuUndoRedoCmd*> apply(FPDF_DOCUMENT p_document,
                            const QList<QPair<int, FPDF_ZU_ANNOTATION>>& p_annotations,
                            ZuPDFCommentFormattingProperty p_property,
                            const ZuPDFCommentFormattingValue& p_value,
                            const QDateTime& p_now) {
  QList<ZuUndoRedoCmd*> commands;
  if (!p_document)
    return commands;
  for (const auto& entry : p_annotations) {
    FPDF_ZU_ANNOTATION annotation = entry.second;
    if (!annotation)
      continue;
    const int subtype = FPDFAnnotDict_GetSubtype(annotation);
    if (!takes(subtype, p_property))
      continue;
    const ZuPDFAnnotationIdMarking marking = ZuPDFAnnotationIdMarking::topLevel(subtype);
    // The command refers to its annotation by id, so the id must be settled before idOf is called.
    // This comes before the comparison of values and so happens even when no command follows.
    if (!marking.assignId(p_document, entry.first, annotation, false, 0))
      continue;
    ZuUndoRedoCmd* command =
        commandFor(entry.first, marking.idOf(annotation), annotation, p_property, p_value, p_now);
    if (!command)
      continue;
    // The cast is unchecked: each class that commandFor creates has to derive from this base,
    // including any added later.
    if (!static_cast<ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd*>(command)->applyNew(
            p_document, annotation)) {
      delete command;
      continue;
    }
    commands.append(command);
  }
  return commands;
}

// True means that the new commands were merged and deleted and the list is empty. False leaves the
// history entry and the list untouched, and the caller still owns the commands.
bool fold(ZuUndoRedoHistoryEntry* p_last, QList<ZuUndoRedoCmd*>* p_commands) {
  if (!p_last || p_commands->isEmpty() || p_last->commands().size() != p_commands->size())
    return false;
  const QDateTime now = QDateTime::currentDateTime();
  for (int i = 0; i < p_commands->size(); ++i) {
    ZuUndoRedoCmd* fresh = p_commands->at(i);
    ZuUndoRedoCmd* previous = p_last->commands().at(i);
    const bool opacity = dynamic_cast<ZuPDFCommentStrokeOpacityChangeUndoRedoCmd*>(fresh) &&
                         dynamic_cast<ZuPDFCommentStrokeOpacityChangeUndoRedoCmd*>(previous);
    const bool width = dynamic_cast<ZuPDFCommentStrokeWidthChangeUndoRedoCmd*>(fresh) &&
                       dynamic_cast<ZuPDFCommentStrokeWidthChangeUndoRedoCmd*>(previous);
    if (!opacity && !width)
      return false;
    auto* old = static_cast<ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd*>(previous);
    auto* made = static_cast<ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd*>(fresh);
    // Commands are compared index by index, so the same annotations in another order do not fold.
    if (old->pageIndex() != made->pageIndex() || old->annotId() != made->annotId() ||
        old->subtype() != made->subtype() ||
        old->lastUpdateTime().msecsTo(now) >= kFoldMilliseconds)
      return false;
  }
  // Starts only after every pair has passed, so a mismatch further down can't leave the entry half
  // updated.
  for (int i = 0; i < p_commands->size(); ++i) {
    auto* fresh =
        static_cast<ZuPDFAnnotationSimpleBaseChangeFormattingUndoRedoCmd*>(p_commands->at(i));
    ZuUndoRedoCmd* previous = p_last->commands().at(i);
    const QDateTime date = fresh->newModificationDate();
    // Only the new value and date are handed over. An opacity change from 1.0 to 0.8 followed by
    // one from 0.8 to 0.6 becomes 1.0 to 0.6, and one undo takes back both.
    if (auto* o = dynamic_cast<ZuPDFCommentStrokeOpacityChangeUndoRedoCmd*>(previous))
      o->updateNewOpacity(
          date, static_cast<ZuPDFCommentStrokeOpacityChangeUndoRedoCmd*>(fresh)->newOpacity());
    else if (auto* w = dynamic_cast<ZuPDFCommentStrokeWidthChangeUndoRedoCmd*>(previous))
      w->updateNewWidth(date,
                        static_cast<ZuPDFCommentStrokeWidthChangeUndoRedoCmd*>(fresh)->newWidth());
  }
  qDeleteAll(*p_commands);
  p_commands->clear();
  p_last->setCostDirty();
  return true;
}

}  // namespace ZuPDFCommentFormattingEdit
