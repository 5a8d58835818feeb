// Geometry of annotation dictionaries: quadrilaterals of links and text markup, ink
// strokes, line end points, vertices, line endings and the fitting of Rect around ink,
// lines, polygons and polylines. Every call is made under the engine lock.
//
// Each accessor is gated by subtype: for another subtype, a null dictionary or null buffers
// it returns 0 (-1 for an index) and writes nothing. Calls that fill arrays without a
// capacity take buffers of at least the count that the matching count call returns.
// Arrays that these calls create are direct objects of the annotation dictionary.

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

// Quadrilaterals (Link, Highlight, Underline, Squiggly, StrikeOut) ----------------------

// Empties QuadPoints (made when missing) and writes the |count| quadrilaterals; a normal
// appearance BBox inside their bounding rectangle becomes that rectangle. 1; 0 for another
// subtype, null |quads| or |count| <= 0.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetQuadPoints(FPDF_ZU_ANNOTATION annot,
                                                                int count,
                                                                const FS_QUADPOINTSF* quads);
// The whole quadrilaterals of QuadPoints; 0 without them or for another subtype.
FPDF_EXPORT size_t FPDF_CALLCONV FPDFAnnotDict_CountQuadPoints(FPDF_ZU_ANNOTATION annot);
// Copies quadrilateral |index| into |*quad|. 1; 0 for another subtype, null |quad| or an
// index not below the count.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetQuadPoints(FPDF_ZU_ANNOTATION annot,
                                                                size_t index,
                                                                FS_QUADPOINTSF* quad);

// Ink strokes (Ink) -----------------------------------------------------------------------
// A stroke is an entry of InkList; calls on a stroke fail for a bad index and for an entry
// that is no array.

// Appends a stroke of |count| points to InkList (made when missing). The new stroke's
// index; -1 for another subtype, null |points|, |count| 0 or above INT_MAX, or a full list.
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_AddInkStroke(FPDF_ZU_ANNOTATION annot,
                                                         const FS_POINTF* points,
                                                         size_t count);
// Empties InkList, which stays. 1; 0 without InkList or for another subtype.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_ClearInkList(FPDF_ZU_ANNOTATION annot);
// Appends |count| points to the stroke. 1; 0 for a bad stroke, null |points|, or |count| 0
// or above INT_MAX.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_AppendInkStrokePoints(FPDF_ZU_ANNOTATION annot,
                                                                        int stroke,
                                                                        const FS_POINTF* points,
                                                                        size_t count);
// Entries of InkList; 0 without it or for another subtype.
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetInkStrokeCount(FPDF_ZU_ANNOTATION annot);
// Whole points of the stroke; 0 for a bad stroke.
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetInkStrokePointCount(FPDF_ZU_ANNOTATION annot,
                                                                   int stroke);
// Copies the stroke's points into |points|, which holds the point count. 1; 0 for a bad
// stroke or null |points|.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetInkStrokePoints(FPDF_ZU_ANNOTATION annot,
                                                                     int stroke,
                                                                     FS_POINTF* points);
// Overwrites the stroke's points in place from |points|, which holds the point count; the
// count stays. 1; 0 for a bad stroke or null |points|.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetInkStrokePoints(FPDF_ZU_ANNOTATION annot,
                                                                     int stroke,
                                                                     const FS_POINTF* points);
// Fits Rect around every stroke point, grown by half the border width (0 0 0 0 without
// points or with a negative width). 1; 0 for another subtype.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_UpdateInkRect(FPDF_ZU_ANNOTATION annot);

// Lines (Line) ----------------------------------------------------------------------------

// Reads the end points from L. 1; 0 for another subtype, null pointers or fewer than four
// entries.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetLine(FPDF_ZU_ANNOTATION annot,
                                                          FS_POINTF* start,
                                                          FS_POINTF* end);
// Writes L = [x1 y1 x2 y2], in place when L has at most four entries. 1; 0 for another
// subtype.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetLine(FPDF_ZU_ANNOTATION annot,
                                                          FS_POINTF start,
                                                          FS_POINTF end);
// Writes LE from two FPDF_ZU_LINEENDING_* codes, in place when LE has fewer than three
// entries. 1; 0 for another subtype or a code outside the table.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetLineEndings(FPDF_ZU_ANNOTATION annot,
                                                                 int start_style,
                                                                 int end_style);
// The codes of LE's two names (FPDF_ZU_LINEENDING_NONE for a missing entry or an unknown
// name). 1; 0 for another subtype or null pointers (nothing written then).
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetLineEndings(FPDF_ZU_ANNOTATION annot,
                                                                 int* start_style,
                                                                 int* end_style);
// Fits Rect around the drawn line, grown by 1.0606601 times the border width. 1; 0 for
// another subtype, no document, or a line that draws nothing (fewer than four entries of L,
// a border width of 0 or less), when Rect is left as it was.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_UpdateLineRect(FPDF_DOCUMENT document,
                                                                 FPDF_ZU_ANNOTATION annot);

// Polygons and polylines (Polygon, PolyLine) ----------------------------------------------

// Appends a vertex to Vertices (made when missing). 1; 0 for another subtype.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_AppendVertex(FPDF_ZU_ANNOTATION annot,
                                                               FS_POINTF point);
// Overwrites vertex |index|. 1; 0 for another subtype, no Vertices or an index without
// both numbers.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetVertex(FPDF_ZU_ANNOTATION annot,
                                                            int index,
                                                            FS_POINTF point);
// Whole vertices of Vertices; 0 without it or for another subtype.
FPDF_EXPORT int FPDF_CALLCONV FPDFAnnotDict_GetVertexCount(FPDF_ZU_ANNOTATION annot);
// Copies vertex |index|. 1; 0 for another subtype, null |point| or an index not below the
// count.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetVertex(FPDF_ZU_ANNOTATION annot,
                                                            int index,
                                                            FS_POINTF* point);
// Copies every vertex into |points|, which holds the count. 1; 0 for another subtype, null
// |points| or no Vertices.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetVertices(FPDF_ZU_ANNOTATION annot,
                                                              FS_POINTF* points);
// Overwrites every vertex in place from |points|, which holds the count; the count stays.
// 1; 0 for another subtype, null |points| or no Vertices.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetVertices(FPDF_ZU_ANNOTATION annot,
                                                              const FS_POINTF* points);
// As FPDFAnnotDict_SetLineEndings() (a polygon keeps LE but does not draw it).
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_SetPolyLineEndings(FPDF_ZU_ANNOTATION annot,
                                                                     int start_style,
                                                                     int end_style);
// As FPDFAnnotDict_GetLineEndings().
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_GetPolyLineEndings(FPDF_ZU_ANNOTATION annot,
                                                                     int* start_style,
                                                                     int* end_style);
// Fits Rect around the drawn outline as FPDFAnnotDict_UpdateLineRect(). 1; 0 for another
// subtype, no document, or an outline that draws nothing (fewer than two vertices, a
// polyline with a border width of 0 or less, a polygon with neither border nor interior
// colour), when Rect is left as it was.
FPDF_EXPORT FPDF_BOOL FPDF_CALLCONV FPDFAnnotDict_UpdatePolyRect(FPDF_DOCUMENT document,
                                                                 FPDF_ZU_ANNOTATION annot);

#ifdef __cplusplus
}
#endif

#endif  // PDF_ANNOT_FPDF_ZU_ANNOT_GEOMETRY_H_
