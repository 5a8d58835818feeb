#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QVector>

#include "pdf/annot/fpdf_zu_annot.h"

class ZuUndoRedoCmd;
class ZuUndoRedoHistoryEntry;

// One formatting property of comments, as the ribbon's comment formatting controls change it.
enum class ZuPDFCommentFormattingProperty {
  StrokeColor,
  FillColor,
  Opacity,
  StrokeWidth,
  DashPattern,
  LineStartStyle,
  LineEndStyle,
  Icon
};

// The value of one property: a colour (|hasColor| false removes a fill), a number (opacity
// 0..1, width in points), a dash pattern or a code (line ending, note icon).
struct ZuPDFCommentFormattingValue {
  bool hasColor = true;
  QColor color;
  double number = 0;
  QVector<float> pattern;
  int code = 0;
};

// The current formatting of one comment as the layer stores it.
struct ZuPDFCommentFormattingRead {
  int subtype = 0;
  QColor strokeColor;  // invalid without C
  QColor fillColor;    // invalid without IC
  double opacity = 1.0;
  double strokeWidth = 0;
  QVector<float> dashPattern;
  int lineStart = 0;
  int lineEnd = 0;
  int icon = 9;
};

namespace ZuPDFCommentFormattingEdit {

// Whether a comment of this subtype takes the property.
bool takes(int p_subtype, ZuPDFCommentFormattingProperty p_property);
ZuPDFCommentFormattingRead read(FPDF_ZU_ANNOTATION p_annotation);

// Changes the property of each annotation (page index, annotation) of the document that takes
// it and differs from the value, and returns the matching undo commands, applied, one per
// changed annotation, owned by the caller. Gives each changed annotation an id marking first.
// The caller holds the engine lock.
QList<ZuUndoRedoCmd*> apply(FPDF_DOCUMENT p_document,
                            const QList<QPair<int, FPDF_ZU_ANNOTATION>>& p_annotations,
                            ZuPDFCommentFormattingProperty p_property,
                            const ZuPDFCommentFormattingValue& p_value,
                            const QDateTime& p_now);

// Folds a quick repeat of an opacity or stroke-width change into the last executed entry:
// when it holds exactly as many commands as |p_commands|, of the same class for the same
// page, annotation id and subtype, each last updated less than 501 ms ago, those take the new
// values and dates, the new commands are deleted and the result is true.
bool fold(ZuUndoRedoHistoryEntry* p_last, QList<ZuUndoRedoCmd*>* p_commands);

}  // namespace ZuPDFCommentFormattingEdit
