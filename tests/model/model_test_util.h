// Documents for the model's tests and the benchmark.

#pragma once

#include <QImage>
#include <QString>

#include <string>

#include "fpdfview.h"

namespace modeltest {

// A page with text, strokes, fills and an annotation with an appearance, for render
// comparisons. |page_entries| goes into every page dictionary (e.g. "/Rotate 90").
std::string RichDocument(int page_count, const std::string& page_entries = "");

// The engine's own render of |page| into a white BGRA bitmap, as an RGBA image.
QImage EngineRender(FPDF_PAGE page,
                    int width,
                    int height,
                    int x0,
                    int y0,
                    int full_width,
                    int full_height,
                    int rotation,
                    int flags);

QString ToQ(const std::string& path);

// The child's part of the full-disk save test (save_test.cpp), which runs this program anew
// with "--save-on-full-disk ORIGINAL DISK UID GID"; its exit code.
int saveOnFullDiskChild(const char* p_original, const char* p_disk);

}  // namespace modeltest
