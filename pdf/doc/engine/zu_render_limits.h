// Limits that keep the parsing and rendering of outside values finite.

#ifndef PDF_DOC_ENGINE_ZU_RENDER_LIMITS_H_
#define PDF_DOC_ENGINE_ZU_RENDER_LIMITS_H_

// Whether the tiles of a tiling pattern, columns |min_col| to |max_col| and rows
// |min_row| to |max_row| of |width| by |height| device pixels each, drawn into a clip of
// |clip_width| by |clip_height| pixels, are there and few enough to be drawn: neither
// range is empty, tile positions stay within int (so do the loop counters over them), the
// count stays below what a page can show, and bitmap tiles cover the clip at most 64
// times over (steps far below the cell stack millions of tiles on a few pixels).
// |as_objects| is the case in which every tile renders the pattern's content on its own,
// which is why it allows far fewer tiles.
bool ZuTileRangeIsDrawable(int min_col,
                           int max_col,
                           int min_row,
                           int max_row,
                           int width,
                           int height,
                           int clip_width,
                           int clip_height,
                           bool as_objects);

// The column (or row) of tiles |size| pixels wide that starts at |origin| and holds the
// clip edge |edge|, one less when |before| says the edge lies before the origin (at or
// before it for the far edges): the tile range of an aligned pattern. Computed without
// overflow and saturated to int.
int ZuAlignedTileIndex(int edge, int origin, int size, bool before);

// Form XObjects that draw one another (or themselves) a few times each multiply to
// billions of parses from a few kilobytes of content, so a content parse (of a page, or
// of a form parsed on its own) parses a bounded number of forms in all. |root| is the
// parse's set of data in progress, which its nested form parses share.
// A new content parse begins under |root| on this thread.
void ZuFormParsesBegin(const void* root);
// Whether one more form may be parsed under |root|, counting it. A root that isn't the
// one this thread began last (parses that take turns) begins again.
bool ZuFormParseAllowed(const void* root);
// Forms one content parse parses at most.
int ZuMaxFormParses();

#endif  // PDF_DOC_ENGINE_ZU_RENDER_LIMITS_H_
