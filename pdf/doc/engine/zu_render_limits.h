// Limits that keep rendering of outside values finite.

#ifndef PDF_DOC_ENGINE_ZU_RENDER_LIMITS_H_
#define PDF_DOC_ENGINE_ZU_RENDER_LIMITS_H_

// Whether the tiles of a tiling pattern, columns |min_col| to |max_col| and rows
// |min_row| to |max_row| of |width| by |height| device pixels each, are few enough to be
// drawn: tile positions stay within int, and the count stays below what a page can show.
// |as_objects| is the case in which every tile renders the pattern's content on its own,
// which is why it allows far fewer tiles.
bool ZuTileRangeIsDrawable(int min_col,
                           int max_col,
                           int min_row,
                           int max_row,
                           int width,
                           int height,
                           bool as_objects);

#endif  // PDF_DOC_ENGINE_ZU_RENDER_LIMITS_H_
