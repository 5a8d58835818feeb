// A bound on what stretching one image down to its place on the page costs.

#ifndef PDF_DOC_ENGINE_ZU_STRETCH_SOURCE_H_
#define PDF_DOC_ENGINE_ZU_STRETCH_SOURCE_H_

#include "core/fxcrt/retain_ptr.h"

class CFX_DIBBase;

// Source pixels per destination pixel, along each axis, that a stretch reads at most.
int ZuStretchOversample();

// The bitmap the engine's stretch reads in place of |source| when it draws it into
// |dest_width| by |dest_height| pixels (either may be negative: a flipped stretch).
// Averaging every source pixel costs source pixels times destination columns, so a mask
// of 150 million pixels drawn a few dozen times into a few hundred pixels takes minutes:
// where an axis holds more than ZuStretchOversample() source pixels per destination pixel,
// the answer keeps evenly spaced ones (the middle of each run), enough for the average to
// stay smooth. Otherwise, and for sources with a separate alpha mask, |source| itself.
RetainPtr<const CFX_DIBBase> ZuStretchSource(const RetainPtr<const CFX_DIBBase>& source,
                                             int dest_width,
                                             int dest_height);

#endif  // PDF_DOC_ENGINE_ZU_STRETCH_SOURCE_H_
