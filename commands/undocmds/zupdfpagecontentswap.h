#pragma once

#include "pdf/doc/fpdf_zu_snapshot.h"

// One step of a command that keeps a page's content as it was before and after a change.
// Undo saves the page's present content into |*p_after| and restores |*p_before|; redo restores
// |*p_after| and releases it. False (the page left as it is) when redo has no content to
// restore.
bool zuSwapPageContentSnapshots(FPDF_PAGE p_page,
                                FPDF_CONTENTSNAPSHOT* p_before,
                                FPDF_CONTENTSNAPSHOT* p_after,
                                bool p_undo);
