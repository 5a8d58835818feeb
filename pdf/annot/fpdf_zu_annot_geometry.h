// Geometry of annotation dictionaries that the document model's annotation helper needs:
// quadrilaterals of links and text markup, ink strokes, line end points, vertices, line
// endings and the fitting of Rect. Every call is made under the engine lock.
//
// Each accessor refuses (0, or -1 for an index) other subtypes, a null dictionary and null
// buffers.

#ifndef PDF_ANNOT_FPDF_ZU_ANNOT_GEOMETRY_H_
#define PDF_ANNOT_FPDF_ZU_ANNOT_GEOMETRY_H_

#include <stddef.h>

#include "pdf/annot/fpdf_zu_annot.h"

#ifdef __cplusplus
extern "C" {
#endif

// Line-ending style codes of LE.
#define FPDF_ZU_LINEENDING_NONE 0
#define FPDF_ZU_LINEENDING_SQUARE 1
#define FPDF_ZU_LINEENDING_CIRCLE 2
#define FPDF_ZU_LINEENDING_DIAMOND 3
#define FPDF_ZU_LINEENDING_OPENARROW 4
#define FPDF_ZU_LINEENDING_CLOSEDARROW 5
#define FPDF_ZU_LINEENDING_ROPENARROW 6
#define FPDF_ZU_LINEENDING_RCLOSEDARROW 7
#define FPDF_ZU_LINEENDING_BUTT 8
#define FPDF_ZU_LINEENDING_SLASH 9

// Link and text markup: replaces QuadPoints by |count| > 0 quadrilaterals. 1; else 0.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetQuadPoints(FPDF_ZU_ANNOTATION annot,
                                                                int count,
                                                                const FS_QUADPOINTSF* quads);
// Whole quadrilaterals of QuadPoints; 0 without.
FPDF_EXPORT size_t FPDF_CALLCONV FPDFAnnotDict_CountQuadPoints(FPDF_ZU_ANNOTATION annot);
// Copies quadrilateral |index|. 1; 0 out of range.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetQuadPoints(FPDF_ZU_ANNOTATION annot,
                                                                size_t index,
                                                                FS_QUADPOINTSF* quad);

// Ink: appends a stroke; its index, or -1.
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_AddInkStroke(FPDF_ZU_ANNOTATION annot,
                                                         const FS_POINTF* points,
                                                         size_t count);
// Entries of InkList; 0 without.
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetInkStrokeCount(FPDF_ZU_ANNOTATION annot);
// Points of stroke |stroke|; 0 for a bad index.
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetInkStrokePointCount(FPDF_ZU_ANNOTATION annot,
                                                                   int stroke);
// Copies the stroke's points (|points| holds the count). 1; 0 for a bad index.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetInkStrokePoints(FPDF_ZU_ANNOTATION annot,
                                                                     int stroke,
                                                                     FS_POINTF* points);
// Fits Rect around the strokes with half the border width. 1; 0 for another subtype.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_UpdateInkRect(FPDF_ZU_ANNOTATION annot);

// Line: L.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetLine(FPDF_ZU_ANNOTATION annot,
                                                          FS_POINTF* start,
                                                          FS_POINTF* end);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetLine(FPDF_ZU_ANNOTATION annot,
                                                          FS_POINTF start,
                                                          FS_POINTF end);
// Line: LE from two style codes; the reader gives 0 for missing or unknown names.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetLineEndings(FPDF_ZU_ANNOTATION annot,
                                                                 int start_style,
                                                                 int end_style);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetLineEndings(FPDF_ZU_ANNOTATION annot,
                                                                 int* start_style,
                                                                 int* end_style);
// Line: fits Rect around the line. 1; 0 for another subtype, no document, no L or a border
// width of 0 or less.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_UpdateLineRect(FPDF_DOCUMENT document,
                                                                 FPDF_ZU_ANNOTATION annot);

// Polygon and polyline: Vertices and LE.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_AppendVertex(FPDF_ZU_ANNOTATION annot,
                                                               FS_POINTF point);
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetVertexCount(FPDF_ZU_ANNOTATION annot);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetVertices(FPDF_ZU_ANNOTATION annot,
                                                              FS_POINTF* points);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetPolyLineEndings(FPDF_ZU_ANNOTATION annot,
                                                                     int start_style,
                                                                     int end_style);
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetPolyLineEndings(FPDF_ZU_ANNOTATION annot,
                                                                     int* start_style,
                                                                     int* end_style);

#ifdef __cplusplus
}
#endif

#endif  // PDF_ANNOT_FPDF_ZU_ANNOT_GEOMETRY_H_
